#ifndef RPS_TESTS_WINDOWS_PROCESS_H
#define RPS_TESTS_WINDOWS_PROCESS_H

// What the Windows tests need to start rps.exe and give it files.

#include "scratch_file.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

inline std::wstring widened(const char* text)
{
    return {text, text + std::strlen(text)};
}

// The folder of this test program, where rps.exe stands too.
inline std::wstring ownFolder()
{
    std::array<wchar_t, MAX_PATH> own{};
    const DWORD length = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
    std::wstring path(own.data(), length);
    path.erase(path.find_last_of(L"\\/") + 1);
    return path;
}

inline std::wstring programPath()
{
    return ownFolder() + widened(RPS_PROGRAM_NAME);
}

// A scratch file of the test's own, in the temporary folder, gone once its
// last handle is closed: even when the test crashes, nothing is left behind.
inline HANDLE scratchFileHandle(SECURITY_ATTRIBUTES& inherited)
{
    const std::wstring name = scratchFileName();
    if (name.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                       nullptr);
}

// Handles, closed when the run is over however it ends.
class Handles {
public:
    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles()
    {
        for (HANDLE handle : handles_) {
            CloseHandle(handle);
        }
    }
    HANDLE keep(HANDLE handle)
    {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            handles_.push_back(handle);
        }
        return handle;
    }
    void close(HANDLE handle)
    {
        const auto kept = std::find(handles_.begin(), handles_.end(), handle);
        if (kept != handles_.end()) {
            CloseHandle(handle);
            handles_.erase(kept);
        }
    }

private:
    std::vector<HANDLE> handles_;
};

#endif
