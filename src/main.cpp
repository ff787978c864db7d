/*
 * Binds the match to the standard streams and clock-seeded picks, returning its exit status.
 */
#include "console_window.h"
#include "rps.h"
#include "rules.h"

#include <cstdio>

int main()
{
    return playThenHold(Streams{stdin, stdout, stderr}, generateRandomNumber, holdOwnWindowOpen);
}
