#ifndef RPS_CHECKED_STREAMS_H
#define RPS_CHECKED_STREAMS_H

#include <array>
#include <cstddef>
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
// reason kept is that of the first failure. Each write is one call of the C
// library, so that a line of the transcript costs one: the texts carry their
// own line feeds. It is fputs, which reports a failed flush of a line-buffered
// stream that glibc's fwrite counts as written.
void writeText(Output& out, const char* text);

// The pieces' lengths are known where they are written: a string literal is
// a C array, whose size counts its terminating null.
namespace joined {

template <typename Piece> struct Length;
template <std::size_t N> struct Length<char[N]> {  // NOLINT(modernize-avoid-c-arrays)
    static constexpr std::size_t value = N - 1;
};
template <> struct Length<char> {
    static constexpr std::size_t value = 1;
};

template <std::size_t N>
char* append(char* at, const char (&text)[N])  // NOLINT(modernize-avoid-c-arrays)
{
    for (std::size_t i = 0; i + 1 < N; ++i) {
        *at++ = text[i];
    }
    return at;
}

inline char* append(char* at, char c)
{
    *at = c;
    return at + 1;
}

}  // namespace joined

// String literals and single characters, joined on the stack and written in
// one call: a line of the transcript with its move letter or score in it.
template <typename... Pieces> void writeJoined(Output& out, const Pieces&... pieces)
{
    // With room for the terminating null, which the value-initialised array holds.
    std::array<char, (joined::Length<Pieces>::value + ...) + 1> line{};
    char* at = line.data();
    ((at = joined::append(at, pieces)), ...);
    writeText(out, line.data());
}

// Returns false when the output has failed, now or before.
bool flushOutput(Output& out);

#endif
