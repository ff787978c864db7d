// Linked into the programs of unit tests: a case that runs past its share of
// processor time is caught in a loop that never ends, and is stopped at once,
// instead of waiting out its timeout. Processor time, unlike the clock on the
// wall, does not grow when the machine is busy. POSIX only; elsewhere the
// timeout alone stops it.
#if __has_include(<sys/resource.h>) && __has_include(<unistd.h>)
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#ifndef RPS_PROCESSOR_SECONDS
#define RPS_PROCESSOR_SECONDS 1
#endif

namespace {

extern "C" void stopRunawayTest(int /*signal*/)
{
    static const char message[] =
        "\nthe test has used its processor time: caught in a loop that never ends?\n";
    // Nothing is left to do should the message fail too.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

bool limitProcessorTime()
{
    rlimit limit{};
    if (std::signal(SIGXCPU, stopRunawayTest) == SIG_ERR || getrlimit(RLIMIT_CPU, &limit) != 0) {
        return false;
    }
    const rlim_t seconds = RPS_PROCESSOR_SECONDS;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= seconds) {
        return true;
    }
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY || limit.rlim_max > seconds ? seconds : limit.rlim_max;
    return setrlimit(RLIMIT_CPU, &limit) == 0;
}

[[maybe_unused]] const bool limited = limitProcessorTime();

}  // namespace
#endif
