#ifndef RPS_RULES_H
#define RPS_RULES_H

#include <array>

// The three moves, in the order that entry numbers select them: entry n is
// the letter at position n - 1.
inline constexpr int moveCount = 3;
inline constexpr std::array<char, moveCount> moveLetters{'r', 'p', 's'};
inline constexpr int firstEntry = 1;
inline constexpr int lastEntry = moveCount;

// What greater gives for two move letters.
inline constexpr int sameMoves = -1;
inline constexpr int firstWins = 1;
inline constexpr int secondWins = 0;

// Judges two move letters from moveLetters: sameMoves, firstWins or
// secondWins.
int greater(char first, char second);

// A number from 0 to n - 1, for n of at least 1. The generator is seeded
// from the calendar second on every call, so calls within one second agree.
int generateRandomNumber(int n);

#endif
