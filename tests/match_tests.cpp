#include "rps.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using transcript::Round;
using transcript::roundClosing;
using transcript::roundOpening;
using transcript::wholeMatch;
using transcript::withRefusals;

// What the computer draws in the match under test, one number a round.
std::vector<int> pinnedPicks;
std::size_t picksTaken = 0;
std::vector<int> pickArguments;

int pinnedPick(int n)
{
    pickArguments.push_back(n);
    return pinnedPicks.at(picksTaken++);
}

struct Outcome {
    std::string out;
    std::string err;
    int status;
};

std::string readAll(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

void pinDraws(std::vector<int> draws)
{
    pinnedPicks = std::move(draws);
    picksTaken = 0;
    pickArguments.clear();
}

// A stream to read the given text from.
std::FILE* streamHolding(const std::string& text)
{
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

// Plays a match on the given input, with the computer's draws pinned.
Outcome play(const std::string& input, std::vector<int> draws)
{
    pinDraws(std::move(draws));
    std::FILE* in = streamHolding(input);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = playMatch(Console{in, out, err}, pinnedPick);
    Outcome outcome{readAll(out), readAll(err), status};
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return outcome;
}

void expectFullMatch(const Outcome& outcome, const std::string& expected)
{
    EXPECT_EQ(outcome.out, expected);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(pickArguments, (std::vector<int>{3, 3, 3}));
}

const std::string& drawn = transcript::drawnRound;
const std::string& you = transcript::playerWins;
const std::string& computer = transcript::computerWins;

TEST(Match, WritesTheWholeTranscriptOfADrawnMatch)
{
    expectFullMatch(play("1\n2\n3\n", {0, 0, 0}), transcript::rockMatch);
}

TEST(Match, TranscriptPiecesAgreeWithTheWrittenOutMatch)
{
    EXPECT_EQ(
        wholeMatch({{'r', 'r', drawn, 1, 1}, {'p', 'r', you, 2, 1}, {'s', 'r', computer, 2, 2}},
                   transcript::drawnMatch),
        transcript::rockMatch);
}

struct MatchCase {
    const char* name;
    std::string input;
    std::vector<int> draws;
    std::vector<Round> rounds;
    const std::string& verdict;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class WholeMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(WholeMatchTest, WritesExactlyThisTranscript)
{
    const MatchCase& c = GetParam();
    expectFullMatch(play(c.input, c.draws), wholeMatch(c.rounds, c.verdict));
}

// The first three matches take every pairing of moves once.
INSTANTIATE_TEST_SUITE_P(
    Matches, WholeMatchTest,
    testing::Values(
        MatchCase{"EveryRoundDrawn",
                  "1\n2\n3\n",
                  {0, 1, 2},
                  {{'r', 'r', drawn, 1, 1}, {'p', 'p', drawn, 2, 2}, {'s', 's', drawn, 3, 3}},
                  transcript::drawnMatch},
        MatchCase{"PlayerTakesEveryRound",
                  "1\n2\n3\n",
                  {2, 0, 1},
                  {{'r', 's', you, 1, 0}, {'p', 'r', you, 2, 0}, {'s', 'p', you, 3, 0}},
                  transcript::playerWinsMatch},
        MatchCase{
            "ComputerTakesEveryRound",
            "1\n2\n3\n",
            {1, 2, 0},
            {{'r', 'p', computer, 0, 1}, {'p', 's', computer, 0, 2}, {'s', 'r', computer, 0, 3}},
            transcript::computerWinsMatch},
        MatchCase{"OneRoundEachAndADraw",
                  "2\n2\n1\n",
                  {0, 1, 1},
                  {{'p', 'r', you, 1, 0}, {'p', 'p', drawn, 2, 1}, {'r', 'p', computer, 2, 2}},
                  transcript::drawnMatch},
        MatchCase{"ComputerWinsWithADrawnRound",
                  "3\n3\n3\n",
                  {0, 2, 0},
                  {{'s', 'r', computer, 0, 1}, {'s', 's', drawn, 1, 2}, {'s', 'r', computer, 1, 3}},
                  transcript::computerWinsMatch},
        MatchCase{"EntriesTypedAheadOnOneLine",
                  "3 1 2\n",
                  {1, 0, 2},
                  {{'s', 'p', you, 1, 0}, {'r', 'r', drawn, 2, 1}, {'p', 's', computer, 2, 2}},
                  transcript::drawnMatch},
        MatchCase{"SpaceBeforeEachLineEnd",
                  "1 \n1 \n2 \n",
                  {2, 1, 0},
                  {{'r', 's', you, 1, 0}, {'r', 'p', computer, 1, 1}, {'p', 'r', you, 2, 1}},
                  transcript::playerWinsMatch},
        MatchCase{"LineEndsAndBlanksBeforeTheNumber",
                  "\n\n  1\n\t\r\n2\r\n\v\f 3\n",
                  {2, 1, 0},
                  {{'r', 's', you, 1, 0}, {'p', 'p', drawn, 2, 1}, {'s', 'r', computer, 2, 2}},
                  transcript::drawnMatch},
        MatchCase{"LastEntryWithoutLineEnd",
                  "2\n2\n2",
                  {0, 0, 0},
                  {{'p', 'r', you, 1, 0}, {'p', 'r', you, 2, 0}, {'p', 'r', you, 3, 0}},
                  transcript::playerWinsMatch},
        MatchCase{
            "InputLeftOverAfterTheMatch",
            "1\n1\n1\n1\n2\n",
            {1, 1, 1},
            {{'r', 'p', computer, 0, 1}, {'r', 'p', computer, 0, 2}, {'r', 'p', computer, 0, 3}},
            transcript::computerWinsMatch}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

struct InputCase {
    const char* name;
    std::string input;
    int round;     // where the refusals stand
    int refusals;  // how many
};

void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryTest : public testing::TestWithParam<InputCase> {};

// Every case enters 1, 2 and 3 in the end, against rock each round.
TEST_P(EntryTest, RefusesWhatIsNotAnEntryAndPlaysOn)
{
    const InputCase& c = GetParam();
    expectFullMatch(play(c.input, {0, 0, 0}), withRefusals(c.round, c.refusals));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryTest,
    testing::Values(InputCase{"Zero", "0\n1\n2\n3\n", 1, 1},
                    InputCase{"Four", "4\n1\n2\n3\n", 1, 1},
                    InputCase{"MinusOne", "-1\n1\n2\n3\n", 1, 1},
                    InputCase{"ThirtyDigits", "123456789012345678901234567890\n1\n2\n3\n", 1, 1},
                    InputCase{"PastTheRangeOfInt", "2147483648\n1\n2\n3\n", 1, 1},
                    InputCase{"FarBelowTheRangeOfInt", "-99999999999999999999\n1\n2\n3\n", 1, 1},
                    InputCase{"Word", "rock\n1\n2\n3\n", 1, 1},
                    InputCase{"WordsThenAnEntryOnTheSameLine", "paper please 2\n1\n2\n3\n", 1, 1},
                    InputCase{"LoneMinus", "-\n1\n2\n3\n", 1, 1},
                    InputCase{"LonePlus", "+\n1\n2\n3\n", 1, 1},
                    InputCase{"SignApartFromItsNumber", "- 1\n1\n2\n3\n", 1, 1},
                    InputCase{"NulByte", std::string("\0\n1\n2\n3\n", 8), 1, 1},
                    InputCase{"NonAsciiBytes", "\xc3\xa9\xff\n1\n2\n3\n", 1, 1},
                    InputCase{"SeveralInARow", "x\n9\n\n-3\n1\n2\n3\n", 1, 3},
                    InputCase{"CarriageReturnLineEnds", "7\r\n1\r\n2\r\n3\r\n", 1, 1},
                    InputCase{"InTheMiddleOfTypedAheadEntries", "1 5 3\n2\n3\n", 2, 1},
                    InputCase{"SecondCharacterAfterANumber", "1xy\n2\n3\n", 2, 1},
                    InputCase{"InTheLastRound", "1\n2\n33\n3\n", 3, 1},
                    // Forms of 1, 2 and 3 that are entries like the plain digits.
                    InputCase{"SignsAndLeadingZeros", "+1\n02\n+0003\n", 1, 0},
                    InputCase{"LetterRightBehindTheNumber", "1x\n2y\n3z\n", 1, 0}),
    [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

struct EndCase {
    const char* name;
    std::string input;
    std::string out;
    std::size_t draws;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class EndOfInputTest : public testing::TestWithParam<EndCase> {};

TEST_P(EndOfInputTest, StopsTheMatchAndSaysSo)
{
    const EndCase& c = GetParam();
    const Outcome outcome = play(c.input, {0, 0, 0});
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, "rps: input ended before the match was over\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(pickArguments.size(), c.draws);
}

const std::string firstPrompt = transcript::banner + roundOpening();
const std::string afterOneRound =
    firstPrompt + roundClosing('r', 'r', drawn, 1, 1) + roundOpening();
const std::string afterTwoRounds =
    afterOneRound + roundClosing('p', 'r', you, 2, 1) + roundOpening();
const std::string afterRefusal = firstPrompt + transcript::refusal + transcript::prompt;

INSTANTIATE_TEST_SUITE_P(
    Ends, EndOfInputTest,
    testing::Values(EndCase{"EmptyInput", "", firstPrompt + "\n", 0},
                    EndCase{"OnlyWhiteSpace", " \n\t\r\n\n", firstPrompt + "\n", 0},
                    EndCase{"AfterOneRound", "1\n", afterOneRound + "\n", 1},
                    EndCase{"AfterTwoRoundsTypedAhead", "1 2", afterTwoRounds + "\n", 2},
                    EndCase{"AfterARefusedEntry", "5\n", afterRefusal + "\n", 0},
                    EndCase{"InsideARefusedLine", "five", afterRefusal + "\n", 0},
                    EndCase{"AfterALoneSign", "-", afterRefusal + "\n", 0}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

#if defined(__GLIBC__)
// Streams that fail part-way, as a device or a closed pipe does. glibc lets
// a stream run on functions of the test's own.

// Serves `text`, then fails every read with EIO.
struct FailingInput {
    std::string text;
    std::size_t taken = 0;
};

ssize_t readThenFail(void* cookie, char* buffer, std::size_t size)
{
    auto& input = *static_cast<FailingInput*>(cookie);
    if (input.taken == input.text.size()) {
        errno = EIO;
        return -1;
    }
    const std::size_t n = std::min(size, input.text.size() - input.taken);
    std::copy_n(input.text.data() + input.taken, n, buffer);
    input.taken += n;
    return static_cast<ssize_t>(n);
}

// Takes `room` bytes, then fails with ENOSPC, as a full disk does. glibc
// counts a short write to such a stream as failed, so the one that fills the
// room fails too.
struct FullOutput {
    std::size_t room;
    std::string written;
};

ssize_t writeUntilFull(void* cookie, const char* data, std::size_t size)
{
    auto& output = *static_cast<FullOutput*>(cookie);
    const std::size_t n = std::min(size, output.room - output.written.size());
    output.written.append(data, n);
    if (n < size) {
        errno = ENOSPC;
    }
    return n == 0 ? -1 : static_cast<ssize_t>(n);
}

// What stops the match: the input ends, or a read fails once the input is
// read through, or a write fails once the output has taken its room.
enum class Failing { endOfInput, input, output };

struct FailureCase {
    const char* name;
    std::string input;
    Failing failing;
    std::size_t room;
    std::string out;
    std::string err;
    std::size_t draws;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, StopsAtTheFirstFailureAndNamesIt)
{
    const FailureCase& c = GetParam();
    pinDraws({0, 0, 0});
    FailingInput failingInput{c.input};
    std::FILE* in = c.failing == Failing::input
                        ? fopencookie(&failingInput, "r", {readThenFail, nullptr, nullptr, nullptr})
                        : streamHolding(c.input);
    FullOutput fullOutput{c.room, {}};
    std::FILE* out = fopencookie(&fullOutput, "w", {nullptr, writeUntilFull, nullptr, nullptr});
    std::FILE* err = std::tmpfile();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);

    const int status = playMatch(Console{in, out, err}, pinnedPick);
    const std::string message = readAll(err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(fullOutput.written, c.out);
    EXPECT_EQ(message, c.err);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(pickArguments.size(), c.draws);
}

const std::string ended = "rps: input ended before the match was over\n";
const std::string readError = std::string("rps: read error: ") + std::strerror(EIO) + "\n";
const std::string writeError = std::string("rps: write error: ") + std::strerror(ENOSPC) + "\n";
constexpr std::size_t plenty = 1 << 20;
const std::string refusedForEver = [] {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += "y\n";
    }
    return text;
}();

// Each place where a failure can strike, with each thing that can fail there.
// A write fails at the flush before the program would wait for the player.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    testing::Values(
        FailureCase{"InputEndsAtTheFirstPrompt", "", Failing::endOfInput, plenty,
                    firstPrompt + "\n", ended, 0},
        FailureCase{"ReadFailsAtTheFirstPrompt", "", Failing::input, plenty, firstPrompt + "\n",
                    readError, 0},
        FailureCase{"WriteFailsAtTheFirstPrompt", "1\n2\n3\n", Failing::output, 20,
                    firstPrompt.substr(0, 20), writeError, 0},
        FailureCase{"InputEndsAfterARound", "1\n", Failing::endOfInput, plenty,
                    afterOneRound + "\n", ended, 1},
        FailureCase{"ReadFailsAfterARound", "1\n", Failing::input, plenty, afterOneRound + "\n",
                    readError, 1},
        FailureCase{"WriteFailsAfterARound", "1\n2\n3\n", Failing::output, afterOneRound.size() - 1,
                    afterOneRound.substr(0, afterOneRound.size() - 1), writeError, 1},
        // A line cut short by the end is still refused; a failed read stops at once.
        FailureCase{"InputEndsInsideARefusedLine", "five", Failing::endOfInput, plenty,
                    afterRefusal + "\n", ended, 0},
        FailureCase{"ReadFailsInsideARefusedLine", "five", Failing::input, plenty,
                    firstPrompt + "\n", readError, 0},
        FailureCase{"WriteFailsInsideEndlessRefusedLines", refusedForEver, Failing::output,
                    afterRefusal.size() + 3,
                    (afterRefusal + transcript::refusal).substr(0, afterRefusal.size() + 3),
                    writeError, 0},
        // The line feed behind the last prompt cannot be written either: the
        // end of the input is still what stopped the match.
        FailureCase{"InputEndsWhileTheOutputIsFull", "1\n", Failing::endOfInput,
                    afterOneRound.size(), afterOneRound, ended, 1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });
#endif

}  // namespace
