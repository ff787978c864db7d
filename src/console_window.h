#ifndef RPS_CONSOLE_WINDOW_H
#define RPS_CONSOLE_WINDOW_H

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

// What POSIX tells of the terminal that the program runs in: the program's
// process id, the id of its session, and the session whose controlling
// terminal standard input and output are (-1 for one that is none).
struct TerminalFacts {
    long process;
    long session;
    long inputTerminalSession;
    long outputTerminalSession;
};

// True when the program leads its session and both its input and its output
// are that session's terminal, as when a terminal window or a desktop's menu
// entry starts it alone: that window closes the instant the program ends. A
// shell that starts it leads the session itself.
bool terminalClosesWithProgram(const TerminalFacts& facts);

// Where the window closes with the program, on Windows or on a terminal of
// its own, asks the player to press Enter and waits for it, so that the
// verdict can be read.
void holdOwnWindowOpen();

#endif
