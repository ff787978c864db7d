#ifndef RPS_CHECKED_STREAMS_H
#define RPS_CHECKED_STREAMS_H

#include <cstdio>

// A stream and the errno of its first failed call, 0 while none has failed.
// Two types, so that input cannot be written to nor output read.
struct Input {
    std::FILE* stream;
    int error = 0;
};

struct Output {
    std::FILE* stream;
    int error = 0;
};

// The next byte, or EOF when the input has ended or a read has failed, now
// or before.
int readByte(Input& in);

// Once a write has failed nothing more is written, so that the reason kept
// is that of the first failure. Each write is one call of the C library,
// and a text carries its own line feeds, so that a line of the transcript
// costs one call.
void writeText(Output& out, const char* text);

// A line with a move letter, a score or a reason in it, formatted as by
// printf, whose checks of the format the compiler makes here too.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void writeFormatted(Output& out, const char* format, ...);  // NOLINT(cert-dcl50-cpp): printf's own form

// Returns false when the output has failed, now or before.
bool flushOutput(Output& out);

// Closes the stream, as some file systems (NFS, a quota, FUSE) report a
// failed write only then. Gives the errno of a failed close, else 0.
int closeOutput(std::FILE* stream);

#endif
