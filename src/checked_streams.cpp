#include "checked_streams.h"

#include <cerrno>
#include <cstdarg>

namespace {

// Every checked call clears errno first, as stdio leaves values behind on
// success (ENOTTY from its terminal check); some streams fail without
// setting it at all.
int errorOfFailedCall()
{
    return errno != 0 ? errno : EIO;
}

// The one place that keeps the output silent after its first failure.
template <typename Call> void callKeepingFirstFailure(Output& out, Call call)
{
    if (out.error != 0) {
        return;
    }
    errno = 0;
    if (!call(out.stream)) {
        out.error = errorOfFailedCall();
    }
}

}  // namespace

// A stream may give more after a failed read, but not what the player
// typed: a byte of it is lost. So the first failure ends the reading.
int readByte(Input& in)
{
    if (in.error != 0) {
        return EOF;
    }
    errno = 0;
    const int c = std::getc(in.stream);
    if (c == EOF && std::ferror(in.stream) != 0) {
        in.error = errorOfFailedCall();
    }
    return c;
}

// fputs and fprintf, unlike glibc's fwrite, report a failed flush of a
// line-buffered stream.
void writeText(Output& out, const char* text)
{
    callKeepingFirstFailure(out,
                            [text](std::FILE* stream) { return std::fputs(text, stream) != EOF; });
}

void writeFormatted(Output& out, const char* format, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list values;
    va_start(values, format);
    callKeepingFirstFailure(
        out, [&](std::FILE* stream) { return std::vfprintf(stream, format, values) >= 0; });
    va_end(values);
}

bool flushOutput(Output& out)
{
    callKeepingFirstFailure(out, [](std::FILE* stream) { return std::fflush(stream) == 0; });
    return out.error == 0;
}

int closeOutput(std::FILE* stream)
{
    errno = 0;
    return std::fclose(stream) != 0 ? errorOfFailedCall() : 0;
}
