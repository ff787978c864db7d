#ifndef RPS_TESTS_ENTRY_CASES_H
#define RPS_TESTS_ENTRY_CASES_H

// The player's entries: each input with what the reader gives for it, entry
// after entry, until the input ends.

#include "entry_reader.h"

#include <ostream>
#include <string>
#include <vector>

constexpr int refused = refusedEntry;

struct EntryCase {
    const char* name;
    std::string input;
    std::vector<int> entries;  // in turn, until the input ends
};

inline void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.name;
}

inline const std::vector<EntryCase> entryCases = {
    // Forms of 1, 2 and 3.
    {"Rock", "1\n2\n", {1, 2}},
    {"Paper", "2\n", {2}},
    {"ScissorsAtTheEndOfTheInput", "3", {3}},
    {"BlanksAndLineEndsBefore", " \t\r\n\v\f\n3\n", {3}},
    {"SignAndLeadingZeros", "+002\n", {2}},
    {"SignsAndLeadingZeros", "+1\n02\n+0003\n", {1, 2, 3}},
    {"NextEntryTypedAhead", "1 3\n", {1, 3}},
    // The one character behind a number goes with it, whatever it is.
    {"SpaceThenLineEnd", "2 \n3", {2, 3}},
    {"Comma", "1,2", {1, 2}},
    {"CommasBetweenEntries", "1,2,3\n", {1, 2, 3}},
    {"DecimalPoint", "1.5\n2\n3\n", {1, refused, 2, 3}},
    {"LetterRightBehindTheNumber", "1x\n2y\n3z\n", {1, 2, 3}},
    {"LetterThenMore", "3xy\n", {3, refused}},
    {"SecondCharacterAfterANumber", "1xy\n2\n3\n", {1, refused, 2, 3}},
    // The bytes just beside the digits.
    {"SlashBehind", "1/2\n", {1, 2}},
    {"ColonBehind", "3:1\n", {3, 1}},
    {"BytesBesideTheDigitsBetweenEntries", "1/2:3\n", {1, 2, 3}},
    // What is refused takes the rest of its line with it.
    {"Zero", "0\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"ZeroThenAMoveOnTheSameLine", "0 3\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"ZeroThenLetters", "0xy\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"Four", "4\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"Nineteen", "19\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"ThirtyDigits", "123456789012345678901234567890\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"PastTheRangeOfInt", "2147483648\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"OneOnceWrappedInThirtyTwoBits", "4294967297\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"OneOnceWrappedPastTheRangeOfInt", "21474836481\n1\n2\n3\n", {refused, 1, 2, 3}},
    // Out of range, though their digits add up to a move.
    {"NumbersWhoseDigitsAddUpToAMove",
     "10\n12\n20\n1\n2\n3\n",
     {refused, refused, refused, 1, 2, 3}},
    {"MinusOne", "-1\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"MinusZero", "-0\n", {refused}},
    {"FarBelowTheRangeOfInt", "-99999999999999999999\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"LoneMinus", "-\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"LonePlus", "+\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"TwoSigns", "++1\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"SignsOfBothKinds", "+-1\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"MinusApartFromItsNumber", "- 1\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"PlusApartFromItsNumber", "+ 1\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"Word", "rock\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"WordsThenAnEntryOnTheSameLine", "paper please 2\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"WordBeforeAnEntry", "rock 1\n2\n", {refused, 2}},
    // The control bytes just beside the blanks, which run from tab to
    // carriage return, and below the space; the bytes just above the space
    // and the digits.
    {"ControlBytesBesideTheBlanks",
     "\b1\n\x0e"
     "1\n\x1f"
     "1\n1\n2\n3\n",
     {refused, refused, refused, 1, 2, 3}},
    {"EscapeBefore",
     "\x1b"
     "2\n3\n",
     {refused, 3}},
    {"BytesJustAboveTheBlanks",
     "!1\n\x7f"
     "1\n1\n2\n3\n",
     {refused, refused, 1, 2, 3}},
    {"BytesBesideTheDigitsBefore", "/1\n:1\n1\n2\n3\n", {refused, refused, 1, 2, 3}},
    {"NulByte", std::string("\0\n1\n2\n3\n", 8), {refused, 1, 2, 3}},
    {"NonAsciiBytes", "\xc3\xa9\xff\n1\n2\n3\n", {refused, 1, 2, 3}},
    // A byte of all ones, which a char would turn into EOF.
    {"ByteFFFirstOnALine", "\xff\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"ByteFFInsideARefusedLine",
     "x\xff"
     "1\n1\n2\n3\n",
     {refused, 1, 2, 3}},
    {"ByteOrderMarkBeforeTheFirstMove",
     "\xef\xbb\xbf"
     "1\n1\n2\n3\n",
     {refused, 1, 2, 3}},
    {"SeveralInARow", "x\n9\n\n-3\n1\n2\n3\n", {refused, refused, refused, 1, 2, 3}},
    {"InTheMiddleOfTypedAheadEntries", "1 5 3\n2\n3\n", {1, refused, 2, 3}},
    {"InTheLastRound", "1\n2\n33\n3\n", {1, 2, refused, 3}},
    // Only a line feed ends a refused line.
    {"CarriageReturnLineEnds", "7\r\n1\r\n2\r\n3\r\n", {refused, 1, 2, 3}},
    {"CarriageReturnInsideARefusedLine", "x\r1\n1\n2\n3\n", {refused, 1, 2, 3}},
    {"LineCutShortByTheEnd", "paper", {refused}},
    {"NumberCutShortByTheEnd", "7", {refused}},
    // No entry at all: the input has ended.
    {"NothingLeft", "", {}},
    {"OnlyBlanksLeft", " \n\t\n", {}},
};

#endif
