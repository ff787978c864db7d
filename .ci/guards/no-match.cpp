// A program for the package checks of the guards: with a buffer on the
// stack and a fortifiable call, for hardening-check to find, and no match
// for play-match to find, as it only prints a number.
#include <cstdio>

int main(int count, char** /*arguments*/)
{
    char line[64];
    std::snprintf(line, sizeof line - count % 2, "%d", count);
    return static_cast<int>(std::puts(line) < 0);
}
