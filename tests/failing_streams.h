#ifndef RPS_TESTS_FAILING_STREAMS_H
#define RPS_TESTS_FAILING_STREAMS_H

// Streams that fail part-way, as a device, a closed pipe or a non-blocking
// input with nothing in it does. glibc lets a stream run on functions of the
// test's own. An error number may be 0: the call fails and leaves errno as
// it was.

// Any header of the C library says whether it is glibc.
#include <cstdio>

#if defined(__GLIBC__)
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace failing_streams {

constexpr int noFailure = -1;
constexpr std::size_t plenty = 1 << 20;

// One read of the input: the text it gives, at most a buffer's worth at a
// time, or a failure with `error`. A read of no text is the input's end.
struct Read {
    std::string text;
    int error = noFailure;
};

inline Read failure(int error)
{
    return {"", error};
}

// A call the program made on one of the streams, with how much of the
// output had been taken by then.
struct Call {
    bool read;
    bool failed;
    bool ended;
    std::size_t written;
};

// Serves its reads in turn; past the last one the input ends, or a last
// failure fails again and again.
struct ScriptedInput {
    std::vector<Read> reads;
    std::size_t next = 0;
    std::size_t offset = 0;  // into the text of reads[next]
};

// Takes `room` bytes, then fails with `error`, as a full disk does; glibc
// counts a short write to such a stream as failed, so the one that fills the
// room fails too. The write numbered `failingCall` fails too, whatever the
// room. Once failed it fails every write, or, when it `recovers`, takes them.
struct LimitedOutput {
    std::size_t room = 0;
    int error = ENOSPC;
    bool recovers = false;
    std::size_t failingCall = std::string::npos;
    // The close fails with this error, unless it is noFailure.
    int closeError = noFailure;
    std::string written;
    std::size_t calls = 0;
    bool failed = false;
    bool closed = false;
};

inline LimitedOutput outputWithRoom(std::size_t room, int error = ENOSPC, bool recovers = false)
{
    LimitedOutput output;
    output.room = room;
    output.error = error;
    output.recovers = recovers;
    return output;
}

struct FailingStreams {
    ScriptedInput input;
    LimitedOutput output;
    std::vector<Call> calls;
};

inline ssize_t readScripted(void* cookie, char* buffer, std::size_t size)
{
    auto& streams = *static_cast<FailingStreams*>(cookie);
    ScriptedInput& input = streams.input;
    const std::size_t written = streams.output.written.size();
    if (input.next == input.reads.size()) {
        if (input.reads.empty() || input.reads.back().error == noFailure) {
            streams.calls.push_back({true, false, true, written});
            return 0;
        }
        --input.next;
    }
    const Read& read = input.reads[input.next];
    if (read.error != noFailure) {
        ++input.next;
        streams.calls.push_back({true, true, false, written});
        if (read.error != 0) {
            errno = read.error;
        }
        return -1;
    }
    const std::size_t n = std::min(size, read.text.size() - input.offset);
    std::copy_n(read.text.data() + input.offset, n, buffer);
    input.offset += n;
    if (input.offset == read.text.size()) {
        ++input.next;
        input.offset = 0;
    }
    streams.calls.push_back({true, false, n == 0, written});
    // As stdio's terminal check leaves it, which must never be taken for a reason.
    errno = ENOTTY;
    return static_cast<ssize_t>(n);
}

inline ssize_t writeWithinRoom(void* cookie, const char* data, std::size_t size)
{
    auto& streams = *static_cast<FailingStreams*>(cookie);
    LimitedOutput& output = streams.output;
    const std::size_t call = output.calls++;
    const std::size_t before = output.written.size();
    if (output.failed && output.recovers) {
        output.written.append(data, size);
        streams.calls.push_back({false, false, false, before});
        return static_cast<ssize_t>(size);
    }
    const bool failing = output.failed || call == output.failingCall;
    const std::size_t n = failing ? 0 : std::min(size, output.room - output.written.size());
    output.written.append(data, n);
    if (n < size) {
        output.failed = true;
        if (output.error != 0) {
            errno = output.error;
        }
    }
    streams.calls.push_back({false, n < size, false, before});
    // Never negative: glibc takes the result of a stream's own write for a count.
    return static_cast<ssize_t>(n);
}

inline int closeLimited(void* cookie)
{
    LimitedOutput& output = static_cast<FailingStreams*>(cookie)->output;
    output.closed = true;
    if (output.closeError == noFailure) {
        return 0;
    }
    if (output.closeError != 0) {
        errno = output.closeError;
    }
    return -1;
}

inline std::FILE* scriptedInput(FailingStreams& streams)
{
    return fopencookie(&streams, "r", {readScripted, nullptr, nullptr, nullptr});
}

inline std::FILE* limitedOutput(FailingStreams& streams)
{
    return fopencookie(&streams, "w", {nullptr, writeWithinRoom, nullptr, closeLimited});
}

// The calls after the first failed one, and the reads among them.
struct AfterFailure {
    std::size_t calls = 0;
    std::size_t reads = 0;
};

inline AfterFailure afterFirstFailure(const std::vector<Call>& calls)
{
    const auto first =
        std::find_if(calls.begin(), calls.end(), [](const Call& call) { return call.failed; });
    AfterFailure after;
    if (first != calls.end()) {
        after.calls = static_cast<std::size_t>(calls.end() - first - 1);
        after.reads = static_cast<std::size_t>(
            std::count_if(first + 1, calls.end(), [](const Call& call) { return call.read; }));
    }
    return after;
}

}  // namespace failing_streams
#endif

#endif
