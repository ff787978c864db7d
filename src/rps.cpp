#include "rps.h"

#include "checked_streams.h"
#include "console_window.h"
#include "entry_reader.h"
#include "rules.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int roundCount = 3;

const char* const legend = "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n";
const char* const prompt = "\tPlayer's turn: ";

// What a match holds from its start to its verdict.
struct Match {
    MoveTable moves = moveLetters;
    int playerScore = 0;
    int computerScore = 0;
};

// Why a match stopped before its end.
enum class Stop { none, inputEnded, readFailed, writeFailed };

char letterOf(const Match& match, int choice)
{
    return match.moves[static_cast<std::size_t>(choice - firstEntry)];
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
        writeLine(out, "\tPlease enter 1, 2 or 3.");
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
    writeLine(out, "\tWelcome to the Rock Paper Scissors");
    writeLine(out, "\t----------------------------------\n");
}

void writePlayerMove(Output& out, char playerMove)
{
    writeLine(out, " -----------------");
    writeFormatted(out, "| You choose: %c   |\n", playerMove);
    writeLine(out, " -----------------\n");
}

void writeComputerMove(Output& out, char computerMove)
{
    writeLine(out, " --------------------");
    writeFormatted(out, "| Computer choose: %c |\n", computerMove);
    writeLine(out, " --------------------\n");
}

void scoreRound(Output& out, char computerMove, char playerMove, Match& match)
{
    const int result = greater(computerMove, playerMove);
    if (result == 1) {
        ++match.computerScore;
        writeLine(out, "\t\tComputer Got It!\n");
    } else if (result == -1) {
        ++match.computerScore;
        ++match.playerScore;
        writeLine(out, "\t\tIt's a draw. Both got 1 point!\n");
    } else {
        ++match.playerScore;
        writeLine(out, "\t\tYou Got It!\n");
    }
}

void writeScore(Output& out, const Match& match)
{
    writeLine(out, " -------------");
    writeFormatted(out, "| You: %d      |\n", match.playerScore);
    writeFormatted(out, "| Computer: %d |\n", match.computerScore);
    writeLine(out, " -------------\n");
}

Stop playRound(Input& in, Output& out, ComputerPick computerPick, Match& match)
{
    writeLine(out, legend);
    int choice = 0;
    const Stop stop = readPlayerEntry(in, out, choice);
    if (stop != Stop::none) {
        return stop;
    }
    const char playerMove = letterOf(match, choice);
    writePlayerMove(out, playerMove);

    writeLine(out, legend);
    writeLine(out, "\tComputer's turn");
    // The pick counts from 0, an entry number from 1.
    choice = computerPick(moveCount) + firstEntry;
    const char computerMove = letterOf(match, choice);
    writeComputerMove(out, computerMove);

    scoreRound(out, computerMove, playerMove, match);
    writeScore(out, match);
    writeLine(out, "===========================================================\n");
    return Stop::none;
}

void writeFinalScore(Output& out, const Match& match)
{
    writeLine(out, " -----------------");
    writeLine(out, "|   Final Score   |");
    writeLine(out, " -----------------");
    writeLine(out, "|  You | Computer |");
    writeLine(out, "|------|----------|");
    writeFormatted(out, "|   %d  |    %d     |\n", match.playerScore, match.computerScore);
    writeLine(out, " -----------------\n");
}

void writeVerdict(Output& out, const Match& match)
{
    if (match.playerScore > match.computerScore) {
        writeLine(out, "\n\t -------------------");
        writeLine(out, "\t| You Win the match |");
        writeLine(out, "\t -------------------");
    } else if (match.playerScore < match.computerScore) {
        writeLine(out, "\n\t ------------------------");
        writeLine(out, "\t| Computer Win the match |");
        writeLine(out, "\t ------------------------");
    } else {
        writeLine(out, "\n\t -------------");
        writeLine(out, "\t| It's a draw |");
        writeLine(out, "\t -------------");
    }
}

// One line on standard error, for the first thing that stopped the match.
// Should that line fail too, there is nowhere left to say so.
void reportStop(Stop stop, const Input& in, Output& out, std::FILE* err)
{
    if (stop == Stop::inputEnded || stop == Stop::readFailed) {
        // The shell's prompt would otherwise start behind ours.
        writeText(out, "\n");
        flushOutput(out);
    }
    Output errors{err};
    switch (stop) {
    case Stop::none:
        break;
    case Stop::inputEnded:
        writeText(errors, "rps: input ended before the match was over\n");
        break;
    case Stop::readFailed:
        writeFormatted(errors, "rps: read error: %s\n", std::strerror(in.error));
        break;
    case Stop::writeFailed:
        writeFormatted(errors, "rps: write error: %s\n", std::strerror(out.error));
        break;
    }
}

}  // namespace

int playMatch(Console console, ComputerPick computerPick)
{
    Match match;
    Input in{console.in};
    Output out{console.out};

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
    reportStop(stop, in, out, console.err);
    return stop == Stop::none ? 0 : 1;
}

int playThenHold(Console console, ComputerPick computerPick, void (*hold)())
{
    const int status = playMatch(console, computerPick);
    hold();
    return status;
}

#ifndef RPS_NO_MAIN
int main()
{
    return playThenHold(Console{stdin, stdout, stderr}, generateRandomNumber, holdOwnWindowOpen);
}
#endif
