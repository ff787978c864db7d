#ifndef RPS_RPS_H
#define RPS_RPS_H

#include <cstdio>

// The streams a match talks through: the player's entries come from in, the
// transcript goes to out, and the reason for an unfinished match to err.
struct Streams {
    std::FILE* in;
    std::FILE* out;
    std::FILE* err;
};

// Where the computer's move comes from: a number from 0 to n - 1.
using ComputerPick = int (*)(int n);

// Plays one match of three rounds and returns the exit status: 0 when the
// match was played to its end and all of it written, 1 otherwise.
int playMatch(Streams streams, ComputerPick computerPick);

// The whole program: the match, then hold, which may keep the window open
// until the player has read how the match ended, then the close of out.
// Gives the match's status, or 1 when the close of a finished match fails.
int playThenHold(Streams streams, ComputerPick computerPick, void (*hold)());

#endif
