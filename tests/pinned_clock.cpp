// Loaded into the program under test, this makes its calendar clock stand at
// the second given in RPS_PINNED_SECOND, so that the computer's draws are known.

#include <cstdlib>
#include <ctime>

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" std::time_t time(std::time_t* result)
{
    const char* second = std::getenv("RPS_PINNED_SECOND");
    const std::time_t now = second != nullptr ? std::strtoll(second, nullptr, 10) : 0;
    if (result != nullptr) {
        *result = now;
    }
    return now;
}
