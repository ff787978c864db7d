#ifndef RPS_TESTS_SCRATCH_FILE_H
#define RPS_TESTS_SCRATCH_FILE_H

// Temporary files for a test's streams, each gone once it is closed. Windows'
// tmpfile makes its files in the root folder, under names that test
// programs running side by side can both take.

#include <cstdio>
#include <initializer_list>
#include <string>

#if defined(_WIN32)
#include <windows.h>

#include <array>
#include <io.h>
#else
#include <unistd.h>
#endif

#if defined(_WIN32)
// A new file of the test's own in the temporary folder, named by Windows so
// that no other takes the name; empty when none can be made.
inline std::wstring scratchFileName()
{
    std::array<wchar_t, MAX_PATH + 1> folder{};
    std::array<wchar_t, MAX_PATH + 1> name{};
    if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
        GetTempFileNameW(folder.data(), L"rps", 0, name.data()) == 0) {
        return {};
    }
    return name.data();
}
#endif

inline std::FILE* scratchFile()
{
#if defined(_WIN32)
    const std::wstring name = scratchFileName();
    // Opened anew, deleted when closed.
    return name.empty() ? nullptr : _wfopen(name.c_str(), L"w+bD");
#else
    return std::tmpfile();
#endif
}

// Closes a test's own streams; how a close went changes nothing a test
// checks, and a stream that the program under test saw fail may fail it.
inline void closeStreams(std::initializer_list<std::FILE*> streams)
{
    for (std::FILE* stream : streams) {
        if (stream != nullptr) {
            (void)std::fclose(stream);
        }
    }
}

// Another stream on the same open file, sharing its offset, for a program
// that closes the stream it is given; null when it cannot be made.
inline std::FILE* anotherStreamOn(std::FILE* file)
{
#if defined(_WIN32)
    const int descriptor = _dup(_fileno(file));
    std::FILE* stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "w+b");
    if (stream == nullptr && descriptor >= 0) {
        _close(descriptor);
    }
#else
    const int descriptor = dup(fileno(file));
    std::FILE* stream = descriptor < 0 ? nullptr : fdopen(descriptor, "w+");
    if (stream == nullptr && descriptor >= 0) {
        close(descriptor);
    }
#endif
    return stream;
}

// A scratch file that holds text, ready to be read from its start; null
// when it cannot be made.
inline std::FILE* streamHolding(const std::string& text)
{
    std::FILE* file = scratchFile();
    if (file == nullptr) {
        return nullptr;
    }
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        closeStreams({file});
        return nullptr;
    }
    std::rewind(file);
    return file;
}

// What is left to read in a stream.
inline std::string readRest(std::FILE* file)
{
    std::string text;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

// All that a stream holds, from its start.
inline std::string readAll(std::FILE* file)
{
    std::rewind(file);
    return readRest(file);
}

#endif
