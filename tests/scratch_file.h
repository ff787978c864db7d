#ifndef RPS_TESTS_SCRATCH_FILE_H
#define RPS_TESTS_SCRATCH_FILE_H

// A temporary file for a test's stream, gone once it is closed. Windows'
// tmpfile makes its files in the root folder, under names that test
// programs running side by side can both take.

#include <cstdio>
#include <initializer_list>

#if defined(_WIN32)
#include <windows.h>

#include <array>
#endif

inline std::FILE* scratchFile()
{
#if defined(_WIN32)
    std::array<wchar_t, MAX_PATH + 1> folder{};
    std::array<wchar_t, MAX_PATH + 1> name{};
    if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
        GetTempFileNameW(folder.data(), L"rps", 0, name.data()) == 0) {
        return nullptr;
    }
    // Opened anew, deleted when closed.
    return _wfopen(name.data(), L"w+bD");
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

#endif
