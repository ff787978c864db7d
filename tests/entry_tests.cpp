#include "entry_reader.h"

#include "scratch_file.h"
#include "text_compare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct EntryCase {
    const char* name;
    std::string input;
    int entry;
    std::string left;  // what the next read starts with
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(ReadEntryTest, TakesTheEntryAndWhatGoesWithIt)
{
    const EntryCase& c = GetParam();
    std::FILE* file = streamHolding(c.input);
    ASSERT_NE(file, nullptr);
    Input in{file};
    EXPECT_EQ(readEntry(in), c.entry);
    const std::string left = readRest(file);
    closeStreams({file});
    EXPECT_SAME_TEXT(left, c.left);
    EXPECT_EQ(in.error, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ReadEntryTest,
    testing::Values(
        EntryCase{"Rock", "1\n2\n", 1, "2\n"}, EntryCase{"Paper", "2\n", 2, ""},
        EntryCase{"ScissorsAtTheEndOfTheInput", "3", 3, ""},
        EntryCase{"BlanksAndLineEndsBefore", " \t\r\n\v\f\n3\n", 3, ""},
        EntryCase{"SignAndLeadingZeros", "+002\n", 2, ""},
        // The one character behind the number goes with it, whatever it is.
        EntryCase{"NextEntryTypedAhead", "1 3\n", 1, "3\n"},
        EntryCase{"SpaceThenLineEnd", "2 \n3", 2, "\n3"}, EntryCase{"Comma", "1,2", 1, "2"},
        EntryCase{"DecimalPoint", "1.5\n", 1, "5\n"},
        EntryCase{"LetterThenMore", "3xy\n", 3, "y\n"},
        // What is refused takes the rest of its line with it.
        EntryCase{"Zero", "0 3\n1\n", refusedEntry, "1\n"},
        EntryCase{"ZeroThenLetters", "0xy\n1\n", refusedEntry, "1\n"},
        EntryCase{"Four", "4\n", refusedEntry, ""},
        EntryCase{"Nineteen", "19\n1\n", refusedEntry, "1\n"},
        EntryCase{"OneOnceWrappedInThirtyTwoBits", "4294967297\n1\n", refusedEntry, "1\n"},
        EntryCase{"OneOnceWrappedPastTheRangeOfInt", "21474836481\n1\n", refusedEntry, "1\n"},
        // Out of range, though their digits add up to a move.
        EntryCase{"Ten", "10\n1\n", refusedEntry, "1\n"},
        EntryCase{"Twelve", "12\n1\n", refusedEntry, "1\n"},
        EntryCase{"Twenty", "20\n1\n", refusedEntry, "1\n"},
        // The control bytes just beside the blanks, which run from tab to
        // carriage return, and below the space.
        EntryCase{"BackspaceBefore", "\b1\n2\n", refusedEntry, "2\n"},
        EntryCase{"ShiftOutBefore",
                  "\x0e"
                  "1\n2\n",
                  refusedEntry, "2\n"},
        EntryCase{"EscapeBefore",
                  "\x1b"
                  "2\n3\n",
                  refusedEntry, "3\n"},
        EntryCase{"UnitSeparatorBefore",
                  "\x1f"
                  "1\n2\n",
                  refusedEntry, "2\n"},
        EntryCase{"NegativeOne", "-1\n1\n", refusedEntry, "1\n"},
        EntryCase{"MinusZero", "-0\n", refusedEntry, ""},
        EntryCase{"WordBeforeAnEntry", "rock 1\n2\n", refusedEntry, "2\n"},
        EntryCase{"LoneSign", "+\n3\n", refusedEntry, "3\n"},
        EntryCase{"TwoSigns", "++1\n3\n", refusedEntry, "3\n"},
        EntryCase{"SignsOfBothKinds", "+-1\n3\n", refusedEntry, "3\n"},
        // Only a line feed ends a refused line.
        EntryCase{"CarriageReturnInsideARefusedLine", "x\r1\n2\n", refusedEntry, "2\n"},
        EntryCase{"LineCutShortByTheEnd", "paper", refusedEntry, ""},
        EntryCase{"NumberCutShortByTheEnd", "7", refusedEntry, ""},
        // No entry at all: the input has ended.
        EntryCase{"NothingLeft", "", noEntry, ""},
        EntryCase{"OnlyBlanksLeft", " \n\t\n", noEntry, ""}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

}  // namespace
