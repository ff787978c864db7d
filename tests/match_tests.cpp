#include "failing_streams.h"
#include "rps.h"
#include "scratch_file.h"
#include "text_compare.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using transcript::Round;
using transcript::roundClosing;
using transcript::roundOpening;
using transcript::wholeMatch;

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

void pinPicks(std::vector<int> picks)
{
    pinnedPicks = std::move(picks);
    picksTaken = 0;
    pickArguments.clear();
}

// What had been written when the program came to its hold, and how often it did.
struct HoldSeen {
    int holds = 0;
    long out = -1;
    long err = -1;
};
HoldSeen holdSeen;
Streams heldStreams{};

void recordHold()
{
    ++holdSeen.holds;
    holdSeen.out = std::ftell(heldStreams.out);
    holdSeen.err = std::ftell(heldStreams.err);
}

// Plays a match on the given input, with the computer's draws pinned, and
// the whole program's hold recorded when asked for.
Outcome play(const std::string& input, std::vector<int> draws, bool withHold = false)
{
    pinPicks(std::move(draws));
    std::FILE* in = streamHolding(input);
    std::FILE* out = scratchFile();
    std::FILE* err = scratchFile();
    if (in == nullptr || out == nullptr || err == nullptr) {
        closeStreams({in, out, err});
        ADD_FAILURE() << "the test's streams cannot be made";
        return {"", "", -1};
    }
    holdSeen = HoldSeen{};
    // The whole program closes its output, which the test reads through a stream of its own.
    std::FILE* given = withHold ? anotherStreamOn(out) : out;
    if (given == nullptr) {
        closeStreams({in, out, err});
        ADD_FAILURE() << "the test's streams cannot be made";
        return {"", "", -1};
    }
    heldStreams = Streams{in, given, err};
    const int status = withHold ? playThenHold(heldStreams, pinnedPick, recordHold)
                                : playMatch(heldStreams, pinnedPick);
    Outcome outcome{readAll(out), readAll(err), status};
    closeStreams({in, out, err});
    return outcome;
}

void expectFullMatch(const Outcome& outcome, const std::string& expected)
{
    EXPECT_SAME_TEXT(outcome.out, expected);
    EXPECT_SAME_TEXT(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(pickArguments, (std::vector<int>{3, 3, 3}));
}

const std::string& ended = transcript::inputEnded;
const std::string& drawn = transcript::drawnRound;
const std::string& you = transcript::playerWins;
const std::string& computer = transcript::computerWins;

TEST(Match, WritesTheWholeTranscriptOfADrawnMatch)
{
    expectFullMatch(play("1\n2\n3\n", {0, 0, 0}), transcript::rockMatch);
}

TEST(Match, TranscriptPiecesAgreeWithTheWrittenOutMatch)
{
    EXPECT_SAME_TEXT(
        wholeMatch({{'r', 'r', drawn, 1, 1}, {'p', 'r', you, 2, 1}, {'s', 'r', computer, 2, 2}},
                   transcript::drawnMatch),
        transcript::rockMatch);
}

// A window of the game's own is held open once all is said, the reason for an
// unfinished match included.
TEST(MatchThenHold, HoldsTheWindowOnceTheMatchIsOver)
{
    const Outcome played = play("1\n2\n3\n", {0, 0, 0}, true);
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(holdSeen.holds, 1);
    EXPECT_EQ(holdSeen.out, static_cast<long>(transcript::rockMatch.size()));

    const Outcome stopped = play("1\n", {0, 0, 0}, true);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(holdSeen.holds, 1);
    EXPECT_EQ(holdSeen.out, static_cast<long>(stopped.out.size()));
    EXPECT_EQ(holdSeen.err, static_cast<long>(stopped.err.size()));
    EXPECT_FALSE(stopped.err.empty());
}

struct MatchCase {
    const char* name;
    std::string input;
    std::vector<int> draws;
    std::vector<Round> rounds;
    std::string verdict;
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
    testing::PrintToStringParamName());

// Entries refused at the prompt of one round of the written-out match:
// each is answered with a prompt of its own, and the round plays on.
struct RefusalCase {
    const char* name;
    std::string input;
    int round;
    int refusals;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, AnswersEachRefusalAndPlaysOn)
{
    const RefusalCase& c = GetParam();
    expectFullMatch(play(c.input, {0, 0, 0}), transcript::withRefusals(c.round, c.refusals));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    testing::Values(RefusalCase{"InTheFirstRound", "0\n1\n2\n3\n", 1, 1},
                    RefusalCase{"SeveralInARow", "x\n9\n\n-3\n1\n2\n3\n", 1, 3},
                    RefusalCase{"InTheMiddleOfTypedAheadEntries", "1 5 3\n2\n3\n", 2, 1},
                    RefusalCase{"InTheLastRound", "1\n2\n33\n3\n", 3, 1}),
    testing::PrintToStringParamName());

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
    EXPECT_SAME_TEXT(outcome.out, c.out);
    EXPECT_SAME_TEXT(outcome.err, ended);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(pickArguments.size(), c.draws);
}

using transcript::afterOneRound;
using transcript::afterRefusal;
using transcript::firstPrompt;
const std::string afterTwoRounds =
    afterOneRound + roundClosing('p', 'r', you, 2, 1) + roundOpening();

INSTANTIATE_TEST_SUITE_P(
    Ends, EndOfInputTest,
    testing::Values(EndCase{"EmptyInput", "", firstPrompt + "\n", 0},
                    EndCase{"OnlyWhiteSpace", " \n\t\r\n\n", firstPrompt + "\n", 0},
                    EndCase{"AfterOneRound", "1\n", afterOneRound + "\n", 1},
                    EndCase{"AfterTwoRoundsTypedAhead", "1 2", afterTwoRounds + "\n", 2},
                    EndCase{"AfterARefusedEntry", "5\n", afterRefusal + "\n", 0},
                    EndCase{"InsideARefusedLine", "five", afterRefusal + "\n", 0},
                    EndCase{"AfterALoneSign", "-", afterRefusal + "\n", 0}),
    testing::PrintToStringParamName());

#if defined(__GLIBC__)
using namespace failing_streams;

struct Failed {
    std::string written;
    std::string err;
    int status;
    std::vector<Call> calls;
};

// Plays a match against rock on these streams, and takes what the output
// holds before the test's own close could flush anything more into it. The
// whole program closes the output itself.
Failed playOnFailingStreams(FailingStreams& streams, int buffering, bool wholeProgram = false)
{
    pinPicks({0, 0, 0});
    std::FILE* in = scriptedInput(streams);
    std::FILE* out = limitedOutput(streams);
    std::FILE* err = scratchFile();
    if (in == nullptr || out == nullptr || err == nullptr ||
        std::setvbuf(out, nullptr, buffering, std::size_t{1} << 16) != 0) {
        closeStreams({in, out, err});
        ADD_FAILURE() << "the test's streams cannot be made";
        return {"", "", -1, {}};
    }
    errno = ENOTTY;
    const int status = wholeProgram ? playThenHold(Streams{in, out, err}, pinnedPick, [] {})
                                    : playMatch(Streams{in, out, err}, pinnedPick);
    Failed failed{streams.output.written, readAll(err), status, streams.calls};
    closeStreams({in, wholeProgram ? nullptr : out, err});
    return failed;
}

Failed playOnFailingStreams(std::vector<Read> reads, LimitedOutput output, int buffering = _IOFBF)
{
    FailingStreams streams{{std::move(reads)}, std::move(output), {}};
    return playOnFailingStreams(streams, buffering);
}

// The message for an error number; a call that failed without one is
// named as an input/output error.
std::string readError(int error)
{
    return transcript::readError(std::strerror(error == 0 ? EIO : error));
}

std::string writeError(int error)
{
    return transcript::writeError(std::strerror(error == 0 ? EIO : error));
}

struct FailureCase {
    const char* name;
    std::vector<Read> reads;
    std::size_t room;
    std::string out;
    std::string err;
    std::size_t picks;
    int writeError = ENOSPC;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, StopsAtTheFirstFailureAndNamesIt)
{
    const FailureCase& c = GetParam();
    const Failed failed = playOnFailingStreams(c.reads, outputWithRoom(c.room, c.writeError));
    EXPECT_SAME_TEXT(failed.written, c.out);
    EXPECT_SAME_TEXT(failed.err, c.err);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(pickArguments.size(), c.picks);
    EXPECT_EQ(afterFirstFailure(failed.calls).reads, 0U);
}

const std::string refusedForEver = [] {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += "y\n";
    }
    return text;
}();
const std::string& rockMatch = transcript::rockMatch;

// Each place where a failure can strike, with each thing that can fail there.
// The output is fully buffered: a write fails at the flush before the program
// would wait for the player, or at the last one.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    testing::Values(
        FailureCase{"InputEndsAtTheFirstPrompt", {}, plenty, firstPrompt + "\n", ended, 0},
        FailureCase{"ReadFailsAtTheFirstPrompt",
                    {failure(EIO)},
                    plenty,
                    firstPrompt + "\n",
                    readError(EIO),
                    0},
        FailureCase{
            "ReadFailsWithoutAReason", {failure(0)}, plenty, firstPrompt + "\n", readError(EIO), 0},
        FailureCase{"WriteFailsAtTheFirstPrompt",
                    {{"1\n2\n3\n"}},
                    20,
                    firstPrompt.substr(0, 20),
                    writeError(ENOSPC),
                    0},
        FailureCase{"WriteFailsWithoutAReason",
                    {{"1\n2\n3\n"}},
                    20,
                    firstPrompt.substr(0, 20),
                    writeError(EIO),
                    0,
                    0},
        FailureCase{"InputEndsAfterARound", {{"1\n"}}, plenty, afterOneRound + "\n", ended, 1},
        FailureCase{"ReadFailsAfterARound",
                    {{"1\n"}, failure(EIO)},
                    plenty,
                    afterOneRound + "\n",
                    readError(EIO),
                    1},
        // The entry in front of the failed read is not played, whatever the
        // next reads would give; the first failure is the one named.
        FailureCase{"ReadFailsBehindAnEntryThenOtherwise",
                    {{"1"}, failure(EIO), failure(EBADF)},
                    plenty,
                    firstPrompt + "\n",
                    readError(EIO),
                    0},
        FailureCase{"WriteFailsAfterARound",
                    {{"1\n2\n3\n"}},
                    afterOneRound.size() - 1,
                    afterOneRound.substr(0, afterOneRound.size() - 1),
                    writeError(ENOSPC),
                    1},
        FailureCase{"WriteFailsAtTheLastFlush",
                    {{"1\n2\n3\n"}},
                    rockMatch.size() - 1,
                    rockMatch.substr(0, rockMatch.size() - 1),
                    writeError(ENOSPC),
                    3},
        // A line cut short by the end is still refused; a failed read stops at once.
        FailureCase{
            "InputEndsInsideARefusedLine", {{"five"}}, plenty, afterRefusal + "\n", ended, 0},
        FailureCase{"ReadFailsInsideARefusedLine",
                    {{"five"}, failure(EIO)},
                    plenty,
                    firstPrompt + "\n",
                    readError(EIO),
                    0},
        FailureCase{"ReadFailsWithoutAReasonInsideARefusedLine",
                    {{"five"}, failure(0)},
                    plenty,
                    firstPrompt + "\n",
                    readError(EIO),
                    0},
        FailureCase{"WriteFailsInsideEndlessRefusedLines",
                    {{refusedForEver}},
                    afterRefusal.size() + 3,
                    (afterRefusal + transcript::refusal).substr(0, afterRefusal.size() + 3),
                    writeError(ENOSPC),
                    0},
        // The line feed behind the last prompt cannot be written either: what
        // stopped the match came first.
        FailureCase{"InputEndsWhileTheOutputIsFull",
                    {{"1\n"}},
                    afterOneRound.size(),
                    afterOneRound,
                    ended,
                    1},
        FailureCase{"ReadFailsWhileTheOutputIsFull",
                    {{"1\n"}, failure(EIO)},
                    afterOneRound.size(),
                    afterOneRound,
                    readError(EIO),
                    1}),
    testing::PrintToStringParamName());

// The whole program closes its output at the end, as a file system may
// report a lost write only then; a match that failed before keeps the
// reason of its first failure.
struct CloseCase {
    const char* name;
    std::string input;
    std::size_t room;
    int closeError;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CloseTest : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseTest, ClosesTheOutputAndNamesTheFirstFailure)
{
    const CloseCase& c = GetParam();
    LimitedOutput output = outputWithRoom(c.room);
    output.closeError = c.closeError;
    FailingStreams streams{{{{c.input}}}, std::move(output), {}};
    const Failed played = playOnFailingStreams(streams, _IOFBF, true);
    EXPECT_TRUE(streams.output.closed);
    EXPECT_SAME_TEXT(played.written, c.out);
    EXPECT_SAME_TEXT(played.err, c.err);
    EXPECT_EQ(played.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Close, CloseTest,
    testing::Values(CloseCase{"OfAFinishedMatch", "1\n2\n3\n", plenty, noFailure, rockMatch, "", 0},
                    CloseCase{"FailingAfterAFinishedMatch", "1\n2\n3\n", plenty, EDQUOT, rockMatch,
                              writeError(EDQUOT), 1},
                    CloseCase{"FailingWithoutAReason", "1\n2\n3\n", plenty, 0, rockMatch,
                              writeError(EIO), 1},
                    CloseCase{"FailingAfterTheInputEnded", "1\n", plenty, EDQUOT,
                              afterOneRound + "\n", ended, 1},
                    CloseCase{"FailingAfterAFailedWrite", "1\n2\n3\n", 20, EDQUOT,
                              firstPrompt.substr(0, 20), writeError(ENOSPC), 1}),
    testing::PrintToStringParamName());

// Every read and every write of a few matches made to fail in turn, once or
// from then on, with the input given a byte a read. The outcome must be the
// match as it would have gone up to the failure and no further: the same
// transcript to that point, the failure named, status 1, and nothing read
// after it; after a failed write, nothing written either.
struct SweptMatch {
    const char* name;
    std::string input;
};

// A read may fail behind a sign, inside a number or behind it, at the start
// of a line or inside a refused one; played on, the halves of a number cut
// in two would make two moves.
const SweptMatch sweptMatches[] = {{"a whole match", "1\n2\n3\n"},
                                   {"a refused entry", "x\n1\n2\n3\n"},
                                   {"an early end", "1\n"},
                                   {"signs and a number of two digits", "+1\n02\n-3\n3\n"}};

std::vector<Read> byteByByte(const std::string& input)
{
    std::vector<Read> reads;
    for (const char c : input) {
        reads.push_back({std::string(1, c)});
    }
    reads.push_back({});  // the end
    return reads;
}

// The same reads with the one numbered `at` failing, once or from then on.
std::vector<Read> failingAt(std::vector<Read> reads, std::size_t at, int error, bool forEver)
{
    if (forEver) {
        reads.resize(at);
    }
    reads.insert(reads.begin() + static_cast<std::ptrdiff_t>(at), failure(error));
    return reads;
}

std::vector<Call> callsOfKind(const std::vector<Call>& calls, bool reads)
{
    std::vector<Call> kind;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(kind),
                 [reads](const Call& call) { return call.read == reads; });
    return kind;
}

// Whether the input had ended when the program made the write numbered `at`.
bool endedBeforeWrite(const std::vector<Call>& calls, std::size_t at)
{
    std::size_t writes = 0;
    for (const Call& call : calls) {
        if (call.ended) {
            return true;
        }
        if (!call.read && writes++ == at) {
            return false;
        }
    }
    return false;
}

TEST(FailureSweep, EachReadFailingStopsTheMatchThere)
{
    for (const SweptMatch& match : sweptMatches) {
        const Failed clean =
            playOnFailingStreams(byteByByte(match.input), outputWithRoom(plenty), _IOLBF);
        const std::vector<Call> reads = callsOfKind(clean.calls, true);
        for (const int error : {EIO, EINTR, EAGAIN}) {
            for (std::size_t at = 0; at < reads.size(); ++at) {
                for (const bool forEver : {false, true}) {
                    SCOPED_TRACE(std::string(match.name) + ", read " + std::to_string(at) +
                                 " failing with " + std::strerror(error) +
                                 (forEver ? " from then on" : " once"));
                    const Failed failed =
                        playOnFailingStreams(failingAt(byteByByte(match.input), at, error, forEver),
                                             outputWithRoom(plenty), _IOLBF);
                    EXPECT_SAME_TEXT(failed.written,
                                     clean.written.substr(0, reads[at].written) + "\n");
                    EXPECT_SAME_TEXT(failed.err, readError(error));
                    EXPECT_EQ(failed.status, 1);
                    EXPECT_EQ(afterFirstFailure(failed.calls).reads, 0U);
                    EXPECT_EQ(pickArguments.size(),
                              transcript::computerMoves(failed.written).size());
                }
            }
            // A failure past the reads that the match makes changes nothing.
            const Failed unneeded =
                playOnFailingStreams(failingAt(byteByByte(match.input), reads.size(), error, false),
                                     outputWithRoom(plenty), _IOLBF);
            EXPECT_SAME_TEXT(unneeded.written, clean.written) << match.name;
            EXPECT_EQ(unneeded.status, clean.status) << match.name;
        }
    }
}

TEST(FailureSweep, EachWriteFailingStopsTheMatchThere)
{
    for (const SweptMatch& match : sweptMatches) {
        for (const int buffering : {_IOFBF, _IOLBF, _IONBF}) {
            const Failed clean =
                playOnFailingStreams(byteByByte(match.input), outputWithRoom(plenty), buffering);
            const std::vector<Call> writes = callsOfKind(clean.calls, false);
            for (std::size_t at = 0; at <= writes.size(); ++at) {
                for (const bool recovers : {true, false}) {
                    SCOPED_TRACE(std::string(match.name) + ", buffering " +
                                 std::to_string(buffering) + ", write " + std::to_string(at) +
                                 (recovers ? " failing once" : " failing from then on"));
                    LimitedOutput output = outputWithRoom(plenty, EPIPE, recovers);
                    output.failingCall = at;
                    const Failed failed =
                        playOnFailingStreams(byteByByte(match.input), output, buffering);
                    if (at == writes.size()) {
                        // A write the match never makes.
                        EXPECT_SAME_TEXT(failed.written, clean.written);
                        EXPECT_SAME_TEXT(failed.err, clean.err);
                        EXPECT_EQ(failed.status, clean.status);
                        continue;
                    }
                    EXPECT_SAME_TEXT(failed.written, clean.written.substr(0, writes[at].written));
                    // The end of the input, when it came first, is what stopped the match.
                    EXPECT_SAME_TEXT(failed.err,
                                     endedBeforeWrite(clean.calls, at) ? ended : writeError(EPIPE));
                    EXPECT_EQ(failed.status, 1);
                    EXPECT_EQ(afterFirstFailure(failed.calls).calls, 0U);
                }
            }
        }
    }
}
#endif

}  // namespace
