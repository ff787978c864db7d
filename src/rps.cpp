#include "rps.h"

#include "rules.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int roundCount = 3;
constexpr int firstEntry = 1;
constexpr int lastEntry = moveCount;

// What readEntry gives besides an entry of 1 to 3.
constexpr int refusedEntry = 0;
constexpr int noEntry = -1;  // the input ended or could not be read

const char* const legend = "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n";
const char* const prompt = "\tPlayer's turn: ";

struct Score {
    int playerScore = 0;
    int computerScore = 0;
};

// Why a match stopped before its end.
enum class Stop { none, inputEnded, readFailed, writeFailed };

// A stream and the error number of the first call on it that failed, 0 while
// none has. The number is taken at the failing call itself, as any later call
// may change errno. Two types, so that input is never written nor output read.
struct Input {
    std::FILE* stream;
    int error = 0;
};

struct Output {
    std::FILE* stream;
    int error = 0;
};

int errorOfFailedCall()
{
    return errno != 0 ? errno : EIO;
}

int readByte(Input& in)
{
    const int c = std::getc(in.stream);
    if (c == EOF && std::ferror(in.stream) != 0 && in.error == 0) {
        in.error = errorOfFailedCall();
    }
    return c;
}

// Once a write has failed nothing more is written, so that the reason
// reported is the first one.
void checkWrite(Output& out, bool written)
{
    if (!written) {
        out.error = errorOfFailedCall();
    }
}

void writeText(Output& out, const char* text)
{
    if (out.error == 0) {
        checkWrite(out, std::fputs(text, out.stream) != EOF);
    }
}

void writeLine(Output& out, const char* text)
{
    writeText(out, text);
    if (out.error == 0) {
        checkWrite(out, std::fputc('\n', out.stream) != EOF);
    }
}

// Returns false when the output has failed, now or before.
bool flushOutput(Output& out)
{
    if (out.error == 0) {
        checkWrite(out, std::fflush(out.stream) == 0);
    }
    return out.error == 0;
}

// A box row with a letter or a score in it, formatted here first so that its
// write is checked like every other; every such row is short.
using Row = std::array<char, 32>;

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

void discardRestOfLine(Input& in, int last)
{
    while (last != '\n' && last != EOF) {
        last = readByte(in);
    }
}

// The rest of a refused line is dropped. A line cut short by the end of the
// input is still refused, but a failed read ends the match there.
int refuseRestOfLine(Input& in, int last)
{
    discardRestOfLine(in, last);
    return in.error != 0 ? noEntry : refusedEntry;
}

// Reads one signed decimal number after any white space, and the character
// behind it. The digits are read one at a time and the value stops growing
// once it is out of range, so no length of number can overflow it.
int readEntry(Input& in)
{
    int c = readByte(in);
    while (isBlank(c)) {
        c = readByte(in);
    }
    if (c == EOF) {
        return noEntry;
    }
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        c = readByte(in);
    }
    if (!isDigit(c)) {
        return refuseRestOfLine(in, c);
    }
    int value = 0;
    for (; isDigit(c); c = readByte(in)) {
        if (value <= lastEntry) {
            value = value * 10 + (c - '0');
        }
    }
    // c is now the character behind the number, already read and so discarded.
    if (negative || value < firstEntry || value > lastEntry) {
        return refuseRestOfLine(in, c);
    }
    return value;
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
    Row row{};
    std::snprintf(row.data(), row.size(), "| You choose: %c   |\n", playerMove);
    writeText(out, row.data());
    writeLine(out, " -----------------\n");
}

void writeComputerMove(Output& out, char computerMove)
{
    writeLine(out, " --------------------");
    Row row{};
    std::snprintf(row.data(), row.size(), "| Computer choose: %c |\n", computerMove);
    writeText(out, row.data());
    writeLine(out, " --------------------\n");
}

void scoreRound(Output& out, char computerMove, char playerMove, Score& score)
{
    const int result = greater(computerMove, playerMove);
    if (result == 1) {
        ++score.computerScore;
        writeLine(out, "\t\tComputer Got It!\n");
    } else if (result == -1) {
        ++score.computerScore;
        ++score.playerScore;
        writeLine(out, "\t\tIt's a draw. Both got 1 point!\n");
    } else {
        ++score.playerScore;
        writeLine(out, "\t\tYou Got It!\n");
    }
}

void writeScore(Output& out, const Score& score)
{
    writeLine(out, " -------------");
    Row row{};
    std::snprintf(row.data(), row.size(), "| You: %d      |\n", score.playerScore);
    writeText(out, row.data());
    std::snprintf(row.data(), row.size(), "| Computer: %d |\n", score.computerScore);
    writeText(out, row.data());
    writeLine(out, " -------------\n");
}

Stop playRound(Input& in, Output& out, Draw draw, const MoveTable& moves, Score& score)
{
    writeLine(out, legend);
    int choice = 0;
    const Stop stop = readPlayerEntry(in, out, choice);
    if (stop != Stop::none) {
        return stop;
    }
    const char playerMove = moves[choice - 1];
    writePlayerMove(out, playerMove);

    writeLine(out, legend);
    writeLine(out, "\tComputer's turn");
    choice = draw(moveCount) + 1;
    const char computerMove = moves[choice - 1];
    writeComputerMove(out, computerMove);

    scoreRound(out, computerMove, playerMove, score);
    writeScore(out, score);
    writeLine(out, "===========================================================\n");
    return Stop::none;
}

void writeFinalScore(Output& out, const Score& score)
{
    writeLine(out, " -----------------");
    writeLine(out, "|   Final Score   |");
    writeLine(out, " -----------------");
    writeLine(out, "|  You | Computer |");
    writeLine(out, "|------|----------|");
    Row row{};
    std::snprintf(row.data(), row.size(), "|   %d  |    %d     |\n", score.playerScore,
                  score.computerScore);
    writeText(out, row.data());
    writeLine(out, " -----------------\n");
}

void writeVerdict(Output& out, const Score& score)
{
    if (score.playerScore > score.computerScore) {
        writeLine(out, "\n\t -------------------");
        writeLine(out, "\t| You Win the match |");
        writeLine(out, "\t -------------------");
    } else if (score.playerScore < score.computerScore) {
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
void reportStop(Stop stop, const Input& in, Output& out, std::FILE* err)
{
    if (stop == Stop::inputEnded || stop == Stop::readFailed) {
        // The shell's prompt would otherwise start behind ours.
        writeText(out, "\n");
        flushOutput(out);
    }
    switch (stop) {
    case Stop::none:
        break;
    case Stop::inputEnded:
        std::fputs("rps: input ended before the match was over\n", err);
        break;
    case Stop::readFailed:
        std::fprintf(err, "rps: read error: %s\n", std::strerror(in.error));
        break;
    case Stop::writeFailed:
        std::fprintf(err, "rps: write error: %s\n", std::strerror(out.error));
        break;
    }
}

}  // namespace

int playMatch(Console console, Draw draw)
{
    const MoveTable moves = moveLetters;
    Score score;
    Input in{console.in};
    Output out{console.out};

    writeBanner(out);
    Stop stop = Stop::none;
    for (int round = 0; round < roundCount && stop == Stop::none; ++round) {
        stop = playRound(in, out, draw, moves, score);
    }
    if (stop == Stop::none) {
        writeFinalScore(out, score);
        writeVerdict(out, score);
        // A match whose transcript was lost has not succeeded.
        if (!flushOutput(out)) {
            stop = Stop::writeFailed;
        }
    }
    reportStop(stop, in, out, console.err);
    return stop == Stop::none ? 0 : 1;
}

#ifndef RPS_NO_MAIN
int main()
{
    return playMatch(Console{stdin, stdout, stderr}, generateRandomNumber);
}
#endif
