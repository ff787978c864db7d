#include "rules.h"

#include <cassert>
#include <cstdlib>
#include <ctime>

int greater(char first, char second)
{
    if (first == second) {
        return sameMoves;
    }
    if (first == 'r' && second == 's') {
        return firstWins;
    }
    if (first == 's' && second == 'r') {
        return secondWins;
    }
    if (first == 'p' && second == 'r') {
        return firstWins;
    }
    if (first == 'r' && second == 'p') {
        return secondWins;
    }
    if (first == 's' && second == 'p') {
        return firstWins;
    }
    // Paper against scissors; and any letter that is no move, which the
    // match counts as the player's round.
    return secondWins;
}

int generateRandomNumber(int n)
{
    assert(n >= 1);
    // A game's draw, not a secret: the library generator seeded from the
    // clock is what the computer's move is meant to be.
    std::srand(static_cast<unsigned>(std::time(nullptr)));  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    return std::rand() % n;                                 // NOLINT(cert-msc30-c,cert-msc50-cpp)
}
