#ifndef RPS_CONSOLE_WINDOW_H
#define RPS_CONSOLE_WINDOW_H

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#endif

// What Windows tells of the console that the program runs in.
struct ConsoleFacts {
    unsigned long processesOnConsole;  // 0 when there is no console
    bool inputIsConsole;
    bool outputIsConsole;
};

// True when the console window was made for this program alone, as for a
// double-click in Explorer, and the player types and reads in it: that window
// closes the instant the program ends.
bool windowClosesWithProgram(const ConsoleFacts& facts);

// Where the window closes with the program (only ever on Windows), asks the
// player to press Enter and waits for it, so that the verdict can be read.
void holdOwnWindowOpen();

#if defined(_WIN32)
// The console functions that the hold calls, so that a test can stand in for
// the console.
struct ConsoleApi {
    HANDLE(WINAPI* getStdHandle)(DWORD stream);
    BOOL(WINAPI* getConsoleMode)(HANDLE console, LPDWORD mode);
    DWORD(WINAPI* getConsoleProcessList)(LPDWORD processes, DWORD count);
    BOOL(WINAPI* flushConsoleInputBuffer)(HANDLE input);
    // ReadConsoleA with no control of its own
    BOOL(WINAPI* readConsole)(HANDLE input, LPVOID buffer, DWORD size, LPDWORD read);
};

// The hold on the given console, its request written to screen.
void holdOwnWindowOpen(const ConsoleApi& console, std::FILE* screen);
#endif

#endif
