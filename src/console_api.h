#ifndef RPS_CONSOLE_API_H
#define RPS_CONSOLE_API_H

// Windows only: the hold on a console given by its functions.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>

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
