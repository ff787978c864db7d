#ifndef RPS_ENTRY_READER_H
#define RPS_ENTRY_READER_H

#include "checked_streams.h"

// What readEntry gives besides an entry number.
inline constexpr int refusedEntry = 0;  // no entry; the rest of its line is dropped
inline constexpr int noEntry = -1;      // the input ended, or failed (in.error says)

// Reads the player's entry: one decimal number after any white space, with
// an optional sign, and the one character right behind it, whatever that is.
// Gives the number when it is an entry number (1 to 3), else refusedEntry.
[[nodiscard]] int readEntry(Input& in);

#endif
