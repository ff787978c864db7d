#ifndef RPS_TESTS_TEXT_COMPARE_H
#define RPS_TESTS_TEXT_COMPARE_H

// Compares texts of any size and keeps the failure message small: both
// lengths, the first offset at which they differ and a short, escaped window
// of each side around it. A line diff of two large texts can exhaust memory.
// A text changed in the game alone fails many tests at once; the message
// names the file where the tests' copy has to follow it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace text_compare {

inline std::string escaped(const std::string& text, std::size_t from, std::size_t length)
{
    std::string shown;
    for (std::size_t i = from; i < std::min(text.size(), from + length); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\\') {
            shown += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            shown += hex;
        } else {
            shown.push_back(static_cast<char>(c));
        }
    }
    return shown;
}

inline testing::AssertionResult sameText(const char* actualExpression,
                                         const char* expectedExpression, const std::string& actual,
                                         const std::string& expected)
{
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    const auto differing = std::mismatch(
        actual.begin(),
        actual.begin() + static_cast<std::ptrdiff_t>(std::min(actual.size(), expected.size())),
        expected.begin());
    const auto at = static_cast<std::size_t>(differing.first - actual.begin());
    constexpr std::size_t before = 24;
    constexpr std::size_t window = 64;
    const std::size_t from = at > before ? at - before : 0;
    return testing::AssertionFailure()
           << actualExpression << " differs from " << expectedExpression << " at byte " << at
           << ".\n  lengths: " << actual.size() << " and " << expected.size() << "\n  from byte "
           << from << ":\n    actual:   \"" << escaped(actual, from, window)
           << "\"\n    expected: \"" << escaped(expected, from, window)
           << "\"\n  the game's texts that the tests expect are built by tests/transcript.h";
}

}  // namespace text_compare

#define EXPECT_SAME_TEXT(actual, expected)                                                         \
    EXPECT_PRED_FORMAT2(text_compare::sameText, actual, expected)
#define ASSERT_SAME_TEXT(actual, expected)                                                         \
    ASSERT_PRED_FORMAT2(text_compare::sameText, actual, expected)

#endif
