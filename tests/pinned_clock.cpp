// Stands in for the C library's calendar clock, which the draw reads on
// every call: the clock stands at one second, so that the computer's draws
// are known. Linked into a test program, which moves it by pinClock; or
// loaded into the program under test, where it stands at the second given
// in RPS_PINNED_SECOND.

#include "pinned_clock.h"

#include <cstdlib>
#include <ctime>

namespace {

std::time_t secondGiven()
{
    const char* second = std::getenv("RPS_PINNED_SECOND");
    return second != nullptr ? std::strtoll(second, nullptr, 10) : 0;
}

std::time_t pinnedSecond = secondGiven();

std::time_t pinnedTime(std::time_t* result)
{
    if (result != nullptr) {
        *result = pinnedSecond;
    }
    return pinnedSecond;
}

}  // namespace

void pinClock(std::time_t second)
{
    pinnedSecond = second;
}

#if defined(_WIN32)
// There time() calls the C runtime's _time64, by name or through the DLL's
// import entry, and the link of the test program wraps both (--wrap): each
// call comes here instead.
extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
std::time_t __wrap__time64(std::time_t* result)
{
    return pinnedTime(result);
}
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
std::time_t (*__wrap___imp__time64)(std::time_t*) = __wrap__time64;
}
#else
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" std::time_t time(std::time_t* result)
{
    return pinnedTime(result);
}
#endif
