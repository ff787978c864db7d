/*
 * Holds the expected output as string constants and small builders that join them, so that a test
 * can compare a run byte for byte. Moves go through roundsOf, which scores them into Round
 * records. wholeMatch then renders those records between the banner and the final score, with a
 * verdict that verdictOf can pick from the last one. In the other direction, movesAfter and
 * computerMoves read the moves back out of a transcript, which lets an expected text be built for
 * a run whose computer moves were not known beforehand. rockMatch repeats the wording by hand
 * instead of using the constants, so a change to a text has to be made there as well.
 */
#ifndef RPS_TESTS_TRANSCRIPT_H
#define RPS_TESTS_TRANSCRIPT_H

// The texts of the game, the one home of each for every test: a match's,
// to build the whole transcript that a test expects, and the messages on
// standard error and of the hold of a window on Windows.

#include "text_search.h"

#include <string>
#include <vector>

namespace transcript {

inline const std::string banner = "\tWelcome to the Rock Paper Scissors\n"
                                  "\t----------------------------------\n"
                                  "\n";

// Stands twice in a round: roundOpening puts it before the player's prompt and roundClosing before
// the computer's turn. A match of three rounds therefore holds it six times.
inline const std::string legend = "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n"
                                  "\n";

// Has no newline at its end. What the player types is not part of the output, so the next text, a
// refusal or the box with the player's move, follows on the same line.
inline const std::string prompt = "\tPlayer's turn: ";

inline const std::string refusal = "\tPlease enter 1, 2 or 3.\n";

// The blank line that ends each of these three outcomes is the one that parts it from the score
// box, as roundClosing adds none of its own between them.
inline const std::string computerWins = "\t\tComputer Got It!\n\n";
inline const std::string drawnRound = "\t\tIt's a draw. Both got 1 point!\n\n";
inline const std::string playerWins = "\t\tYou Got It!\n\n";

// The three match verdicts begin with a newline of their own. It comes on top of the blank line
// that ends finalScore, so two empty lines stand between the score table and the verdict.
inline const std::string playerWinsMatch = "\n\t -------------------\n"
                                           "\t| You Win the match |\n"
                                           "\t -------------------\n";
inline const std::string computerWinsMatch = "\n\t ------------------------\n"
                                             "\t| Computer Win the match |\n"
                                             "\t ------------------------\n";
inline const std::string drawnMatch = "\n\t -------------\n"
                                      "\t| It's a draw |\n"
                                      "\t -------------\n";

// The space at the end belongs to both choice headings: movesAfter takes the character right
// behind a heading as the move, and without that space it would collect blanks.
inline const std::string playerChoice = "| You choose: ";
inline const std::string computerChoice = "| Computer choose: ";
inline const std::string finalScoreHeading = "|   Final Score   |\n";

inline const std::string inputEnded = "rps: input ended before the match was over\n";

// The reason goes in unchanged and the newline is added here, so it is passed without one.
inline std::string readError(const std::string& reason)
{
    return "rps: read error: " + reason + "\n";
}

inline std::string writeError(const std::string& reason)
{
    return "rps: write error: " + reason + "\n";
}

inline const std::string holdRequest = "Press Enter to close this window.\n";

// The move letter of an entry number, 1 to 3.
inline char moveOf(int entry)
{
    // The entry must be 1 to 3, as nothing checks it: 1 gives r, 2 gives p and 3 gives s, while 4
    // would give the literal's closing null character and 0 would read before its start.
    return "rps"[entry - 1];
}

// A round up to the point where the program waits for the player.
inline std::string roundOpening()
{
    return legend + prompt;
}

// A round from the player's entry on.
inline std::string roundClosing(char playerMove, char computerMove, const std::string& outcome,
                                int playerScore, int computerScore)
{
    // Starts right behind the prompt, with no newline first. The outcome and both scores are
    // printed as given, so the caller has to make them agree with the moves; the scores are the
    // totals after this round, not the points won in it.
    std::string text = " -----------------\n";
    text += playerChoice + playerMove + "   |\n";
    text += " -----------------\n\n";
    text += legend;
    text += "\tComputer's turn\n";
    text += " --------------------\n";
    text += computerChoice + computerMove + " |\n";
    text += " --------------------\n\n";
    text += outcome;
    text += " -------------\n";
    // The padding is fixed, which lines the borders up for scores of one digit; a score of 10
    // pushes the right border out by one column.
    text += "| You: " + std::to_string(playerScore) + "      |\n";
    text += "| Computer: " + std::to_string(computerScore) + " |\n";
    text += " -------------\n\n";
    text += "===========================================================\n\n";
    return text;
}

inline std::string finalScore(int playerScore, int computerScore)
{
    std::string text = " -----------------\n";
    text += finalScoreHeading;
    text += " -----------------\n";
    text += "|  You | Computer |\n";
    text += "|------|----------|\n";
    // Fixed padding here too, matching the column heads only while both scores have one digit.
    text += "|   " + std::to_string(playerScore) + "  |    " + std::to_string(computerScore) +
            "     |\n";
    text += " -----------------\n\n";
    return text;
}

// A round in which the player's entry was taken at the first prompt.
struct Round {
    char player;
    char computer;
    std::string outcome;
    // Both scores are running totals that include this round, which is why the last round alone is
    // enough for the final score and the verdict.
    int playerScore;
    int computerScore;
};

inline std::string wholeMatch(const std::vector<Round>& rounds, const std::string& verdict)
{
    std::string text = banner;
    for (const Round& r : rounds) {
        text += roundOpening() +
                roundClosing(r.player, r.computer, r.outcome, r.playerScore, r.computerScore);
    }
    // There must be at least one round, since back() on an empty vector is undefined. The verdict
    // is not derived from this score but taken from the caller.
    const Round& last = rounds.back();
    return text + finalScore(last.playerScore, last.computerScore) + verdict;
}

// The moves that a transcript shows after each heading.
inline std::string movesAfter(const std::string& heading, const std::string& text)
{
    std::string moves;
    for (const std::size_t at : placesOf(text, heading)) {
        // at() throws std::out_of_range when the text ends right after a heading, so a transcript
        // cut off there fails instead of yielding a made-up move.
        moves.push_back(text.at(at + heading.size()));
    }
    return moves;
}

// The computer's moves as a transcript shows them, for the runs in which
// they cannot be pinned.
inline std::vector<char> computerMoves(const std::string& text)
{
    const std::string moves = movesAfter(computerChoice, text);
    return {moves.begin(), moves.end()};
}

inline bool beats(char first, char second)
{
    // Equal moves give false in either order, so false alone does not mean that the second move
    // wins; roundsOf sorts out draws before it asks.
    return (first == 'r' && second == 's') || (first == 'p' && second == 'r') ||
           (first == 's' && second == 'p');
}

// The rounds that these moves make, with the running score.
inline std::vector<Round> roundsOf(const std::string& playerMoves,
                                   const std::vector<char>& computer)
{
    std::vector<Round> rounds;
    int you = 0;
    int it = 0;
    // Stops at the shorter of the two lists, so a move without a counterpart makes no round, and
    // an empty list gives no rounds at all.
    for (std::size_t i = 0; i < computer.size() && i < playerMoves.size(); ++i) {
        const char player = playerMoves[i];
        // Points at one of the shared texts and is copied only when the round is stored. It starts
        // as the draw, so the first branch below has just the scores to change.
        const std::string* outcome = &drawnRound;
        if (player == computer[i]) {
            // A draw gives a point to both sides. The player's r, p, s against three rocks runs
            // 1:1, then 2:1, then 2:2.
            ++you;
            ++it;
        } else if (beats(player, computer[i])) {
            ++you;
            outcome = &playerWins;
        } else {
            ++it;
            outcome = &computerWins;
        }
        rounds.push_back({player, computer[i], *outcome, you, it});
    }
    return rounds;
}

// Where a match stands when it waits for the player: at the first prompt,
// after a drawn round against rock, and after a refused entry.
inline const std::string firstPrompt = banner + roundOpening();
inline const std::string afterOneRound =
    firstPrompt + roundClosing('r', 'r', drawnRound, 1, 1) + roundOpening();
inline const std::string afterRefusal = firstPrompt + refusal + prompt;

// Returns a reference to one of the constants, not a copy. A last round at 2:2 picks drawnMatch,
// and one at 2:1 picks playerWinsMatch.
inline const std::string& verdictOf(const Round& last)
{
    return last.playerScore > last.computerScore   ? playerWinsMatch
           : last.playerScore < last.computerScore ? computerWinsMatch
                                                   : drawnMatch;
}

// The player enters 1, 2, 3 and the computer plays rock every time: a draw,
// a round to the player, a round to the computer, and a drawn match. Written
// out in full, so that the pieces above are checked against it too.
inline const std::string rockMatch = "\tWelcome to the Rock Paper Scissors\n"
                                     "\t----------------------------------\n"
                                     "\n"
                                     "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n"
                                     "\n"
                                     "\tPlayer's turn: "
                                     " -----------------\n"
                                     "| You choose: r   |\n"
                                     " -----------------\n"
                                     "\n"
                                     "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n"
                                     "\n"
                                     "\tComputer's turn\n"
                                     " --------------------\n"
                                     "| Computer choose: r |\n"
                                     " --------------------\n"
                                     "\n"
                                     "\t\tIt's a draw. Both got 1 point!\n"
                                     "\n"
                                     " -------------\n"
                                     "| You: 1      |\n"
                                     "| Computer: 1 |\n"
                                     " -------------\n"
                                     "\n"
                                     "===========================================================\n"
                                     "\n"
                                     "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n"
                                     "\n"
                                     "\tPlayer's turn: "
                                     " -----------------\n"
                                     "| You choose: p   |\n"
                                     " -----------------\n"
                                     "\n"
                                     "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n"
                                     "\n"
                                     "\tComputer's turn\n"
                                     " --------------------\n"
                                     "| Computer choose: r |\n"
                                     " --------------------\n"
                                     "\n"
                                     "\t\tYou Got It!\n"
                                     "\n"
                                     " -------------\n"
                                     "| You: 2      |\n"
                                     "| Computer: 1 |\n"
                                     " -------------\n"
                                     "\n"
                                     "===========================================================\n"
                                     "\n"
                                     "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n"
                                     "\n"
                                     "\tPlayer's turn: "
                                     " -----------------\n"
                                     "| You choose: s   |\n"
                                     " -----------------\n"
                                     "\n"
                                     "Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n"
                                     "\n"
                                     "\tComputer's turn\n"
                                     " --------------------\n"
                                     "| Computer choose: r |\n"
                                     " --------------------\n"
                                     "\n"
                                     "\t\tComputer Got It!\n"
                                     "\n"
                                     " -------------\n"
                                     "| You: 2      |\n"
                                     "| Computer: 2 |\n"
                                     " -------------\n"
                                     "\n"
                                     "===========================================================\n"
                                     "\n"
                                     " -----------------\n"
                                     "|   Final Score   |\n"
                                     " -----------------\n"
                                     "|  You | Computer |\n"
                                     "|------|----------|\n"
                                     "|   2  |    2     |\n"
                                     " -----------------\n"
                                     "\n"
                                     "\n"
                                     "\t -------------\n"
                                     "\t| It's a draw |\n"
                                     "\t -------------\n";

// The written-out match with entries refused at the prompt of one round.
inline std::string withRefusals(int round, int refusals)
{
    // Works on a copy, so rockMatch stays as it is for other tests.
    std::string text = rockMatch;
    std::size_t at = 0;
    // Rounds count from 1, and rockMatch has three prompts, so round must be 1 to 3. Each search
    // starts behind the prompt found before; after the last one, at is the offset just past that
    // round's prompt, where the player's entry is awaited.
    for (int i = 0; i < round; ++i) {
        at = text.find(prompt, at) + prompt.size();
    }
    std::string refused;
    for (int i = 0; i < refusals; ++i) {
        // The prompt comes again after each refusal, so the inserted text ends in a prompt and the
        // round's move box still follows one. With no refusals the match comes back unchanged.
        refused += refusal + prompt;
    }
    return text.insert(at, refused);
}

}  // namespace transcript

#endif
