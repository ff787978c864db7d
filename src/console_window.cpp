#include "console_window.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <array>
#include <cstdio>
#endif

bool windowClosesWithProgram(const ConsoleFacts& facts)
{
    return facts.processesOnConsole == 1 && facts.inputIsConsole && facts.outputIsConsole;
}

#if defined(_WIN32)

namespace {

bool isConsole(DWORD stream)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

ConsoleFacts consoleFacts()
{
    // With room for two, the count says whether anyone else shares the console.
    std::array<DWORD, 2> processes{};
    return {GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())),
            isConsole(STD_INPUT_HANDLE), isConsole(STD_OUTPUT_HANDLE)};
}

}  // namespace

void holdOwnWindowOpen()
{
    if (!windowClosesWithProgram(consoleFacts())) {
        return;
    }
    if (std::fputs("Press Enter to close this window.\n", stdout) == EOF ||
        std::fflush(stdout) != 0) {
        return;
    }
    // Straight from the console, past anything typed ahead: only a fresh
    // Enter closes the window.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    std::array<char, 64> line{};
    DWORD read = 0;
    while (ReadConsoleA(input, line.data(), static_cast<DWORD>(line.size()), &read, nullptr) != 0 &&
           read != 0 && line[read - 1] != '\n') {
    }
}

#else

void holdOwnWindowOpen() {}

#endif
