#include "rps.h"

#include "checked_streams.h"
#include "entry_reader.h"
#include "rules.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int roundCount = 3;

// Each line's text carries its line feed: the legend is a line of its own
// followed by an empty one.
const char* const legendLine = "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n\n";
const char* const prompt = "\tPlayer's turn: ";

// What a match holds from its start to its verdict.
struct Match {
    int playerScore = 0;
    int computerScore = 0;
};

// Why a match stopped before its end.
enum class Stop { none, inputEnded, readFailed, writeFailed };

// The player's entry counts from firstEntry; the computer's pick, from 0 to
// moveCount - 1, is a position in the table itself.
char moveOfEntry(int entry)
{
    return moveLetters[static_cast<std::size_t>(entry - firstEntry)];
}

char moveOfPick(int pick)
{
    return moveLetters[static_cast<std::size_t>(pick)];
}

// The prompt must be on the screen before the program waits for the entry,
// and a screen that cannot be written to is no use waiting for.
bool writePrompt(Output& out)
{
    writeText(out, prompt);
    return flushOutput(out);
}

Stop readPlayerEntry(Input& in, Output& out, int& choice)
{
    if (!writePrompt(out)) {
        return Stop::writeFailed;
    }
    choice = readEntry(in);
    while (choice == refusedEntry) {
        writeText(out, "\tPlease enter 1, 2 or 3.\n");
        if (!writePrompt(out)) {
            return Stop::writeFailed;
        }
        choice = readEntry(in);
    }
    if (choice == noEntry) {
        return in.error != 0 ? Stop::readFailed : Stop::inputEnded;
    }
    return Stop::none;
}

void writeBanner(Output& out)
{
    writeText(out, "\tWelcome to the Rock Paper Scissors\n");
    writeText(out, "\t----------------------------------\n\n");
}

void writePlayerMove(Output& out, char playerMove)
{
    writeText(out, " -----------------\n");
    writeFormatted(out, "| You choose: %c   |\n", playerMove);
    writeText(out, " -----------------\n\n");
}

void writeComputerMove(Output& out, char computerMove)
{
    writeText(out, " --------------------\n");
    writeFormatted(out, "| Computer choose: %c |\n", computerMove);
    writeText(out, " --------------------\n\n");
}

// The computer's move is the first that the judge weighs.
void scoreRound(Output& out, char computerMove, char playerMove, Match& match)
{
    const int result = greater(computerMove, playerMove);
    if (result == firstWins) {
        ++match.computerScore;
        writeText(out, "\t\tComputer Got It!\n\n");
    } else if (result == sameMoves) {
        ++match.computerScore;
        ++match.playerScore;
        writeText(out, "\t\tIt's a draw. Both got 1 point!\n\n");
    } else {
        ++match.playerScore;
        writeText(out, "\t\tYou Got It!\n\n");
    }
}

void writeScore(Output& out, const Match& match)
{
    writeText(out, " -------------\n");
    writeFormatted(out, "| You: %d      |\n", match.playerScore);
    writeFormatted(out, "| Computer: %d |\n", match.computerScore);
    writeText(out, " -------------\n\n");
}

Stop playRound(Input& in, Output& out, ComputerPick computerPick, Match& match)
{
    writeText(out, legendLine);
    int choice = 0;
    const Stop stop = readPlayerEntry(in, out, choice);
    if (stop != Stop::none) {
        return stop;
    }
    const char playerMove = moveOfEntry(choice);
    writePlayerMove(out, playerMove);

    writeText(out, legendLine);
    writeText(out, "\tComputer's turn\n");
    const char computerMove = moveOfPick(computerPick(moveCount));
    writeComputerMove(out, computerMove);

    scoreRound(out, computerMove, playerMove, match);
    writeScore(out, match);
    writeText(out, "===========================================================\n\n");
    return Stop::none;
}

void writeFinalScore(Output& out, const Match& match)
{
    writeText(out, " -----------------\n");
    writeText(out, "|   Final Score   |\n");
    writeText(out, " -----------------\n");
    writeText(out, "|  You | Computer |\n");
    writeText(out, "|------|----------|\n");
    writeFormatted(out, "|   %d  |    %d     |\n", match.playerScore, match.computerScore);
    writeText(out, " -----------------\n\n");
}

void writeVerdict(Output& out, const Match& match)
{
    if (match.playerScore > match.computerScore) {
        writeText(out, "\n\t -------------------\n");
        writeText(out, "\t| You Win the match |\n");
        writeText(out, "\t -------------------\n");
    } else if (match.playerScore < match.computerScore) {
        writeText(out, "\n\t ------------------------\n");
        writeText(out, "\t| Computer Win the match |\n");
        writeText(out, "\t ------------------------\n");
    } else {
        writeText(out, "\n\t -------------\n");
        writeText(out, "\t| It's a draw |\n");
        writeText(out, "\t -------------\n");
    }
}

// After a stop at a prompt, so that the shell's prompt starts a line of its own.
void endLastLine(Stop stop, Output& out)
{
    if (stop == Stop::inputEnded || stop == Stop::readFailed) {
        writeText(out, "\n");
        flushOutput(out);
    }
}

// In one call, so that another program's output on the same unbuffered
// stream cannot cut the line in two. Where it fails too, nothing is left to
// say so. error is the errno of a failed read or write.
void writeStopReason(Stop stop, int error, std::FILE* err)
{
    Output errors{err};
    switch (stop) {
    case Stop::none:
        break;
    case Stop::inputEnded:
        writeText(errors, "rps: input ended before the match was over\n");
        break;
    case Stop::readFailed:
        writeFormatted(errors, "rps: read error: %s\n", std::strerror(error));
        break;
    case Stop::writeFailed:
        writeFormatted(errors, "rps: write error: %s\n", std::strerror(error));
        break;
    }
}

}  // namespace

int playMatch(Streams streams, ComputerPick computerPick)
{
    Match match;
    Input in{streams.in};
    Output out{streams.out};

    writeBanner(out);
    Stop stop = Stop::none;
    for (int round = 0; round < roundCount && stop == Stop::none; ++round) {
        stop = playRound(in, out, computerPick, match);
    }
    if (stop == Stop::none) {
        writeFinalScore(out, match);
        writeVerdict(out, match);
        // A match whose transcript was lost has not succeeded.
        if (!flushOutput(out)) {
            stop = Stop::writeFailed;
        }
    }
    endLastLine(stop, out);
    writeStopReason(stop, stop == Stop::readFailed ? in.error : out.error, streams.err);
    return stop == Stop::none ? 0 : 1;
}

int playThenHold(Streams streams, ComputerPick computerPick, void (*hold)())
{
    const int status = playMatch(streams, computerPick);
    hold();
    // A match that has already failed keeps the reason of its first failure.
    const int closeError = closeOutput(streams.out);
    if (closeError != 0 && status == 0) {
        writeStopReason(Stop::writeFailed, closeError, streams.err);
        return 1;
    }
    return status;
}
