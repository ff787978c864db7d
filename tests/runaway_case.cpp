// A unit case caught in a loop that never ends, in a program of its own
// that is linked as every unit test program is: its processor-time limit
// must stop the case, saying so, well before the case gives up by itself.
// ctest runs it alone, and passes it on the limit's message only.

#include <gtest/gtest.h>

#include <ctime>

#ifndef RPS_PROCESSOR_SECONDS
#define RPS_PROCESSOR_SECONDS 1
#endif

TEST(RunawayCase, IsStoppedByTheProcessorTimeLimit)
{
    // Half a second of processor time past the limit, which, like clock(),
    // counts from the program's start.
    const std::clock_t giveUp = (2 * RPS_PROCESSOR_SECONDS + 1) * CLOCKS_PER_SEC / 2;
    volatile unsigned long spins = 0;
    for (std::clock_t used = 0; used != static_cast<std::clock_t>(-1) && used < giveUp;
         used = std::clock()) {
        spins = spins + 1;
    }
    FAIL() << "still running after " << static_cast<double>(giveUp) / CLOCKS_PER_SEC
           << " s of processor time";
}
