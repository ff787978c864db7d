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

// Where the window closes with the program (only ever on Windows), asks the
// player to press Enter and waits for it, so that the verdict can be read.
void holdOwnWindowOpen();

#endif
