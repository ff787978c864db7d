#include "rps.h"

#include "rules.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr int roundCount = 3;
constexpr int firstEntry = 1;
constexpr int lastEntry = moveCount;

// What readEntry gives besides an entry of 1 to 3.
constexpr int refusedEntry = 0;
constexpr int inputEnded = -1;

const char* const legend = "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n";
const char* const prompt = "\tPlayer's turn: ";

struct Score {
    int playerScore = 0;
    int computerScore = 0;
};

void write(std::FILE* out, const char* text)
{
    std::fputs(text, out);
}

void writeLine(std::FILE* out, const char* text)
{
    write(out, text);
    std::fputc('\n', out);
}

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

void discardRestOfLine(std::FILE* in, int last)
{
    while (last != '\n' && last != EOF) {
        last = std::getc(in);
    }
}

// Reads one signed decimal number after any white space, and the character
// behind it. The digits are read one at a time and the value stops growing
// once it is out of range, so no length of number can overflow it.
int readEntry(std::FILE* in)
{
    int c = std::getc(in);
    while (isBlank(c)) {
        c = std::getc(in);
    }
    if (c == EOF) {
        return inputEnded;
    }
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        c = std::getc(in);
    }
    if (!isDigit(c)) {
        discardRestOfLine(in, c);
        return refusedEntry;
    }
    int value = 0;
    for (; isDigit(c); c = std::getc(in)) {
        if (value <= lastEntry) {
            value = value * 10 + (c - '0');
        }
    }
    // c is now the character behind the number, already read and so discarded.
    if (negative || value < firstEntry || value > lastEntry) {
        discardRestOfLine(in, c);
        return refusedEntry;
    }
    return value;
}

// The prompt must be on the screen before the program waits for the entry.
void writePrompt(std::FILE* out)
{
    write(out, prompt);
    std::fflush(out);
}

int readPlayerEntry(Console console)
{
    writePrompt(console.out);
    int entry = readEntry(console.in);
    while (entry == refusedEntry) {
        writeLine(console.out, "\tPlease enter 1, 2 or 3.");
        writePrompt(console.out);
        entry = readEntry(console.in);
    }
    return entry;
}

void writeBanner(std::FILE* out)
{
    writeLine(out, "\tWelcome to the Rock Paper Scissors");
    writeLine(out, "\t----------------------------------\n");
}

void writePlayerMove(std::FILE* out, char playerMove)
{
    writeLine(out, " -----------------");
    std::fprintf(out, "| You choose: %c   |\n", playerMove);
    writeLine(out, " -----------------\n");
}

void writeComputerMove(std::FILE* out, char computerMove)
{
    writeLine(out, " --------------------");
    std::fprintf(out, "| Computer choose: %c |\n", computerMove);
    writeLine(out, " --------------------\n");
}

void scoreRound(std::FILE* out, char computerMove, char playerMove, Score& score)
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

void writeScore(std::FILE* out, const Score& score)
{
    writeLine(out, " -------------");
    std::fprintf(out, "| You: %d      |\n", score.playerScore);
    std::fprintf(out, "| Computer: %d |\n", score.computerScore);
    writeLine(out, " -------------\n");
}

// Returns false when the input ended before the player's entry.
bool playRound(Console console, Draw draw, const MoveTable& moves, Score& score)
{
    std::FILE* const out = console.out;
    writeLine(out, legend);
    int choice = readPlayerEntry(console);
    if (choice == inputEnded) {
        return false;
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
    return true;
}

void writeFinalScore(std::FILE* out, const Score& score)
{
    writeLine(out, " -----------------");
    writeLine(out, "|   Final Score   |");
    writeLine(out, " -----------------");
    writeLine(out, "|  You | Computer |");
    writeLine(out, "|------|----------|");
    std::fprintf(out, "|   %d  |    %d     |\n", score.playerScore, score.computerScore);
    writeLine(out, " -----------------\n");
}

void writeVerdict(std::FILE* out, const Score& score)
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

void reportUnfinishedMatch(Console console)
{
    // The shell's prompt would otherwise start behind ours.
    std::fputc('\n', console.out);
    std::fflush(console.out);
    std::fputs("rps: input ended before the match was over\n", console.err);
}

// A full disk or a closed stream shows only here, as the stream's error
// state; a match whose transcript was lost has not succeeded.
bool flushOutput(Console console)
{
    errno = 0;
    if (std::fflush(console.out) == 0 && std::ferror(console.out) == 0) {
        return true;
    }
    const int error = errno;
    std::fprintf(console.err, "rps: write error%s%s\n", error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
    return false;
}

}  // namespace

int playMatch(Console console, Draw draw)
{
    const MoveTable moves = moveLetters;
    Score score;

    writeBanner(console.out);
    bool finished = true;
    for (int round = 0; round < roundCount && finished; ++round) {
        finished = playRound(console, draw, moves, score);
    }
    if (finished) {
        writeFinalScore(console.out, score);
        writeVerdict(console.out, score);
    } else {
        reportUnfinishedMatch(console);
    }
    const bool written = flushOutput(console);
    return finished && written ? 0 : 1;
}

#ifndef RPS_NO_MAIN
int main()
{
    return playMatch(Console{stdin, stdout, stderr}, generateRandomNumber);
}
#endif
