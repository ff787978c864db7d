#ifndef RPS_TESTS_PINNED_CLOCK_H
#define RPS_TESTS_PINNED_CLOCK_H

#include <ctime>

// Sets the second at which the calendar clock of a program linked with
// pinned_clock.cpp stands, so that the computer's draws are known.
void pinClock(std::time_t second);

#endif
