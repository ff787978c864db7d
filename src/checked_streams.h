#ifndef RPS_CHECKED_STREAMS_H
#define RPS_CHECKED_STREAMS_H

#include <cstdio>

// A stream and the error number of the first call on it that failed, 0 while
// none has. The number is taken at the failing call itself, as any later
// call may change errno. Two types, so that input is never written nor
// output read.
struct Input {
    std::FILE* stream;
    int error = 0;
};

struct Output {
    std::FILE* stream;
    int error = 0;
};

// The next byte, or EOF when the input has ended or a read failed.
int readByte(Input& in);

// Once a call on the output has failed nothing more is written, so that the
// reason kept is that of the first failure.
void writeText(Output& out, const char* text);
void writeLine(Output& out, const char* text);

#if defined(__GNUC__)
#define RPS_PRINTF_FORMAT __attribute__((format(printf, 2, 3)))
#else
#define RPS_PRINTF_FORMAT
#endif

// As printf; the compiler checks the format against its arguments.
void writeFormatted(Output& out, const char* format, ...) RPS_PRINTF_FORMAT;

// Returns false when the output has failed, now or before.
bool flushOutput(Output& out);

#endif
