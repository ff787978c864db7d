#include "console_window.h"

#include <array>
#include <cstdio>

#if defined(_WIN32)
#include "console_api.h"
#else
#include "terminal_api.h"

#include <termios.h>
#include <unistd.h>
#endif

bool windowClosesWithProgram(const ConsoleFacts& facts)
{
    return facts.processesOnConsole == 1 && facts.inputIsConsole && facts.outputIsConsole;
}

bool terminalClosesWithProgram(const TerminalFacts& facts)
{
    return facts.session == facts.process && facts.inputTerminalSession == facts.process &&
           facts.outputTerminalSession == facts.process;
}

namespace {

// Nobody who was not asked waits: a request that cannot be written holds nothing.
bool askForEnter(std::FILE* screen)
{
    return std::fputs("Press Enter to close this window.\n", screen) != EOF &&
           std::fflush(screen) == 0;
}

}  // namespace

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
    // Straight from the console, past anything typed ahead: only a fresh
    // Enter closes the window. What was typed is dropped before the request
    // shows, as an Enter pressed once it shows is the fresh one. A line
    // longer than the buffer comes in pieces, the last of which ends in the
    // line feed.
    const HANDLE input = console.getStdHandle(STD_INPUT_HANDLE);
    console.flushConsoleInputBuffer(input);
    if (!askForEnter(screen)) {
        return;
    }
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

namespace {

TerminalFacts terminalFacts(const TerminalApi& terminal)
{
    const pid_t process = terminal.getProcessId();
    return {process, terminal.getSessionId(0), terminal.getTerminalSession(STDIN_FILENO),
            terminal.getTerminalSession(STDOUT_FILENO)};
}

}  // namespace

void holdOwnTerminalOpen(const TerminalApi& terminal, std::FILE* screen)
{
    if (!terminalClosesWithProgram(terminalFacts(terminal))) {
        return;
    }
    // Straight from the terminal, past anything typed ahead and past what the
    // C library read ahead of the match's last entry: only a fresh Enter
    // closes the window. What was typed is dropped before the request shows,
    // as an Enter pressed once it shows is the fresh one. The end of the
    // input or a failed read ends the wait too, and changes nothing of the
    // match's end.
    terminal.flushInput(STDIN_FILENO, TCIFLUSH);
    if (!askForEnter(screen)) {
        return;
    }
    std::array<char, 64> line{};
    ssize_t taken = 0;
    while ((taken = terminal.readInput(STDIN_FILENO, line.data(), line.size())) > 0 &&
           line[static_cast<std::size_t>(taken) - 1] != '\n') {
    }
}

void holdOwnWindowOpen()
{
    static const TerminalApi posix{getpid, getsid, tcgetsid, tcflush, ::read};
    holdOwnTerminalOpen(posix, stdout);
}

#endif
