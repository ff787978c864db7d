#ifndef RPS_TERMINAL_API_H
#define RPS_TERMINAL_API_H

// POSIX only: the hold on a terminal given by its functions.

#include <cstddef>
#include <cstdio>
#include <sys/types.h>

// The terminal functions that the hold calls, so that a test can stand in
// for the terminal.
struct TerminalApi {
    pid_t (*getProcessId)();
    pid_t (*getSessionId)(pid_t process);
    pid_t (*getTerminalSession)(int fd);
    int (*flushInput)(int fd, int queue);
    ssize_t (*readInput)(int fd, void* buffer, std::size_t size);
};

// The hold on the given terminal, its request written to screen.
void holdOwnTerminalOpen(const TerminalApi& terminal, std::FILE* screen);

#endif
