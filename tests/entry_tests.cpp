#include "entry_reader.h"

#include "failing_streams.h"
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
        // The bytes just beside the digits.
        EntryCase{"SlashBehind", "1/2\n", 1, "2\n"}, EntryCase{"ColonBehind", "3:1\n", 3, "1\n"},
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
        EntryCase{"ExclamationMarkBefore", "!1\n2\n", refusedEntry, "2\n"},
        EntryCase{"DeleteBefore",
                  "\x7f"
                  "1\n2\n",
                  refusedEntry, "2\n"},
        EntryCase{"SlashBefore", "/1\n2\n", refusedEntry, "2\n"},
        EntryCase{"ColonBefore", ":3\n2\n", refusedEntry, "2\n"},
        // A byte of all ones, which a char would turn into EOF.
        EntryCase{"ByteFFFirstOnALine", "\xff\n2\n", refusedEntry, "2\n"},
        EntryCase{"NegativeOne", "-1\n1\n", refusedEntry, "1\n"},
        EntryCase{"MinusZero", "-0\n", refusedEntry, ""},
        EntryCase{"WordBeforeAnEntry", "rock 1\n2\n", refusedEntry, "2\n"},
        EntryCase{"LoneSign", "+\n3\n", refusedEntry, "3\n"},
        EntryCase{"TwoSigns", "++1\n3\n", refusedEntry, "3\n"},
        EntryCase{"PlusApartFromItsNumber", "+ 1\n3\n", refusedEntry, "3\n"},
        EntryCase{"SignsOfBothKinds", "+-1\n3\n", refusedEntry, "3\n"},
        // Only a line feed ends a refused line.
        EntryCase{"CarriageReturnInsideARefusedLine", "x\r1\n2\n", refusedEntry, "2\n"},
        EntryCase{"LineCutShortByTheEnd", "paper", refusedEntry, ""},
        EntryCase{"NumberCutShortByTheEnd", "7", refusedEntry, ""},
        // No entry at all: the input has ended.
        EntryCase{"NothingLeft", "", noEntry, ""},
        EntryCase{"OnlyBlanksLeft", " \n\t\n", noEntry, ""}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

#if defined(__GLIBC__)
// The C library keeps no failure: a stream may give more after one, which a
// reader that went on would take for what the player typed next.
TEST(Reader, ReadsNothingMoreOnceAReadHasFailed)
{
    using namespace failing_streams;
    FailingStreams streams{{{{"1"}, failure(EAGAIN), {"2\n3\n"}}}, outputWithRoom(plenty), {}};
    std::FILE* file = scriptedInput(streams);
    ASSERT_NE(file, nullptr);
    Input in{file};
    EXPECT_EQ(readEntry(in), noEntry);
    EXPECT_EQ(readEntry(in), noEntry);
    EXPECT_EQ(readByte(in), EOF);
    closeStreams({file});
    EXPECT_EQ(in.error, EAGAIN);
    EXPECT_EQ(afterFirstFailure(streams.calls).reads, 0U);
}
#endif

}  // namespace
