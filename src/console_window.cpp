#include "console_window.h"

#if defined(_WIN32)
#include "console_api.h"

#include <array>
#endif

bool windowClosesWithProgram(const ConsoleFacts& facts)
{
    return facts.processesOnConsole == 1 && facts.inputIsConsole && facts.outputIsConsole;
}

#if defined(_WIN32)

namespace {

bool isConsole(const ConsoleApi& console, DWORD stream)
{
    DWORD mode = 0;
    return console.getConsoleMode(console.getStdHandle(stream), &mode) != 0;
}

ConsoleFacts consoleFacts(const ConsoleApi& console)
{
    // With room for two, the count says whether anyone else shares the console.
    std::array<DWORD, 2> processes{};
    return {console.getConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())),
            isConsole(console, STD_INPUT_HANDLE), isConsole(console, STD_OUTPUT_HANDLE)};
}

BOOL WINAPI readConsole(HANDLE input, LPVOID buffer, DWORD size, LPDWORD read)
{
    return ReadConsoleA(input, buffer, size, read, nullptr);
}

}  // namespace

void holdOwnWindowOpen(const ConsoleApi& console, std::FILE* screen)
{
    if (!windowClosesWithProgram(consoleFacts(console))) {
        return;
    }
    if (std::fputs("Press Enter to close this window.\n", screen) == EOF ||
        std::fflush(screen) != 0) {
        return;
    }
    // Straight from the console, past anything typed ahead: only a fresh
    // Enter closes the window. A line longer than the buffer comes in pieces,
    // the last of which ends in the line feed.
    const HANDLE input = console.getStdHandle(STD_INPUT_HANDLE);
    console.flushConsoleInputBuffer(input);
    std::array<char, 64> line{};
    DWORD read = 0;
    while (console.readConsole(input, line.data(), static_cast<DWORD>(line.size()), &read) != 0 &&
           read != 0 && line[read - 1] != '\n') {
    }
}

void holdOwnWindowOpen()
{
    static const ConsoleApi windows{GetStdHandle, GetConsoleMode, GetConsoleProcessList,
                                    FlushConsoleInputBuffer, readConsole};
    holdOwnWindowOpen(windows, stdout);
}

#else

void holdOwnWindowOpen() {}

#endif
