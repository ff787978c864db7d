/* The game's dialogue as a C programmer would write it at its plainest:
 * printf and puts, scanf for the entries, no checks on the output. It is
 * the yardstick that scripts/benchmark measures rps against. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* Plays three rounds of rock paper scissors on standard input and output. Each round turns the
   player's number into a letter through the table, draws the computer's letter from the same
   table, and lets greater decide who scores. The two running scores live in main and settle the
   verdict after the loop. Input that stops giving numbers ends the program early with status 1. */
static const char moves[3] = {'r', 'p', 's'};

static int greater(char first, char second)
{
    if (first == second) return -1;
    if (first == 'r' && second == 's') return 1;
    if (first == 's' && second == 'r') return 0;
    if (first == 'p' && second == 'r') return 1;
    if (first == 'r' && second == 'p') return 0;
    if (first == 's' && second == 'p') return 1;
    /* Of the nine pairs of moves, only paper against scissors gets this far. */
    return 0;
}

static int generateRandomNumber(int n)
{
    /* Seeding from the clock's seconds on each call means that draws within one second agree. */
    srand((unsigned)time(NULL));
    return rand() % n;
}

int main(void)
{
    int playerScore = 0, computerScore = 0;
    puts("\tWelcome to the Rock Paper Scissors");
    puts("\t----------------------------------\n");
    for (int round = 0; round < 3; ++round) {
        int choice = 0;
        puts("Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n");
        printf("\tPlayer's turn: ");
        /* The prompt has no line feed, so a line-buffered stdout could hold it back while scanf
           waits. */
        fflush(stdout);
        while (scanf("%d", &choice) == 1 && (choice < 1 || choice > 3)) {
            puts("\tPlease enter 1, 2 or 3.");
            printf("\tPlayer's turn: ");
            fflush(stdout);
        }
        /* A failed scanf leaves choice as it was: 0 at first, or the last refused number. With 7
           and then the end of input, choice is still 7 and the match stops here. */
        if (choice < 1 || choice > 3) return 1;
        char playerMove = moves[choice - 1];
        puts(" -----------------");
        printf("| You choose: %c   |\n", playerMove);
        puts(" -----------------\n");
        puts("Press 1 for Rock, Press 2 for Paper, Press 3 for Scissors\n");
        puts("\tComputer's turn");
        char computerMove = moves[generateRandomNumber(3)];
        puts(" --------------------");
        printf("| Computer choose: %c |\n", computerMove);
        puts(" --------------------\n");
        /* The computer's move goes first, so 1 is its win: paper against the player's rock gives
           1. */
        int result = greater(computerMove, playerMove);
        if (result == 1) {
            ++computerScore;
            puts("\t\tComputer Got It!\n");
        } else if (result == -1) {
            ++computerScore;
            ++playerScore;
            puts("\t\tIt's a draw. Both got 1 point!\n");
        } else {
            ++playerScore;
            puts("\t\tYou Got It!\n");
        }
        puts(" -------------");
        /* At most one point a round keeps each score to one digit, which the box's fixed width
           relies on. */
        printf("| You: %d      |\n", playerScore);
        printf("| Computer: %d |\n", computerScore);
        puts(" -------------\n");
        puts("===========================================================\n");
    }
    puts(" -----------------");
    puts("|   Final Score   |");
    puts(" -----------------");
    puts("|  You | Computer |");
    puts("|------|----------|");
    printf("|   %d  |    %d     |\n", playerScore, computerScore);
    puts(" -----------------\n");
    if (playerScore > computerScore) {
        puts("\n\t -------------------");
        puts("\t| You Win the match |");
        puts("\t -------------------");
    } else if (playerScore < computerScore) {
        puts("\n\t ------------------------");
        puts("\t| Computer Win the match |");
        puts("\t ------------------------");
    } else {
        puts("\n\t -------------");
        puts("\t| It's a draw |");
        puts("\t -------------");
    }
    return 0;
}
