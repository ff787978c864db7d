#include "console_window.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include "console_api.h"
#else
#include "terminal_api.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>
#endif
#include "scratch_file.h"
#include "text_compare.h"
#include "transcript.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct WindowCase {
    const char* name;
    ConsoleFacts facts;
    bool closesWithProgram;
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowTest : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowTest, HoldsOnlyAWindowOfTheGamesOwn)
{
    const WindowCase& c = GetParam();
    EXPECT_EQ(windowClosesWithProgram(c.facts), c.closesWithProgram);
}

INSTANTIATE_TEST_SUITE_P(
    Consoles, WindowTest,
    testing::Values(WindowCase{"DoubleClickedInExplorer", {1, true, true}, true},
                    WindowCase{"StartedFromAShell", {2, true, true}, false},
                    WindowCase{"StartedByAScriptInAShell", {3, true, true}, false},
                    WindowCase{"NoConsole", {0, false, false}, false},
                    WindowCase{"OwnWindowWithInputRedirected", {1, false, true}, false},
                    WindowCase{"OwnWindowWithOutputRedirected", {1, true, false}, false}),
    testing::PrintToStringParamName());

struct TerminalCase {
    const char* name;
    TerminalFacts facts;
    bool closesWithProgram;
};

void PrintTo(const TerminalCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalTest : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalTest, HoldsOnlyATerminalOfTheGamesOwn)
{
    const TerminalCase& c = GetParam();
    EXPECT_EQ(terminalClosesWithProgram(c.facts), c.closesWithProgram);
}

// The game is process 300; a shell that started it leads session 200.
INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalTest,
    testing::Values(TerminalCase{"StartedByATerminalWindow", {300, 300, 300, 300}, true},
                    TerminalCase{"StartedFromAShell", {300, 200, 200, 200}, false},
                    TerminalCase{"LeaderWithoutATerminal", {300, 300, -1, -1}, false},
                    TerminalCase{"LeaderWithInputRedirected", {300, 300, -1, 300}, false},
                    TerminalCase{"LeaderWithOutputRedirected", {300, 300, 300, -1}, false},
                    TerminalCase{"LeaderWithInputFromAnotherSession", {300, 300, 200, 300}, false},
                    TerminalCase{"LeaderWithOutputToAnotherSession", {300, 300, 300, 200}, false}),
    [](const testing::TestParamInfo<TerminalCase>& info) { return info.param.name; });

// The player types as soon as the request is on the screen: a flush after
// it would drop their Enter.
bool requestShown(std::FILE* screen)
{
    return screen != nullptr && std::fflush(screen) == 0 && std::ftell(screen) > 0;
}

#if !defined(_WIN32)
// A terminal that the test stands in for, in canonical mode: what was typed
// before the hold, what the player types once asked, and every read and
// flush, recorded.
struct TerminalScript {
    bool ownTerminal;
    bool inputIsTerminal;
    bool outputIsTerminal;
    std::string typedAhead;
    std::string typedWhenAsked;
    // A failed read after so many successful ones; -1 for none.
    int readsBeforeFailure = -1;
};

struct ScriptedTerminal {
    TerminalScript script;
    std::string pending;
    bool asked = false;
    std::vector<std::string> reads;
    int flushes = 0;
    int readsOfAnotherFd = 0;
    int failedReads = 0;
    std::FILE* screen = nullptr;
};
ScriptedTerminal terminal;

constexpr pid_t gameProcess = 300;
constexpr pid_t shellSession = 200;

pid_t scriptedProcessId()
{
    return gameProcess;
}

pid_t scriptedSessionId(pid_t process)
{
    return process == 0 && terminal.script.ownTerminal ? gameProcess : shellSession;
}

pid_t scriptedTerminalSession(int fd)
{
    const bool isTerminal = (fd == STDIN_FILENO && terminal.script.inputIsTerminal) ||
                            (fd == STDOUT_FILENO && terminal.script.outputIsTerminal);
    if (!isTerminal) {
        errno = ENOTTY;
        return -1;
    }
    return scriptedSessionId(0);
}

int scriptedFlush(int fd, int queue)
{
    if (fd != STDIN_FILENO || queue != TCIFLUSH) {
        errno = EINVAL;
        return -1;
    }
    ++terminal.flushes;
    if (!terminal.asked && requestShown(terminal.screen)) {
        terminal.asked = true;
        terminal.pending = terminal.script.typedWhenAsked;
    }
    terminal.pending.clear();
    return 0;
}

// Gives at most one line, as much of it as fits; the player types once the
// typed-ahead lines are gone, and then no more: past that the input has
// ended, and reads give nothing.
ssize_t scriptedRead(int fd, void* buffer, std::size_t size)
{
    if (fd != STDIN_FILENO) {
        ++terminal.readsOfAnotherFd;
        errno = EBADF;
        return -1;
    }
    if (terminal.pending.empty() && !terminal.asked) {
        terminal.asked = true;
        terminal.pending = terminal.script.typedWhenAsked;
    }
    if (terminal.script.readsBeforeFailure >= 0 &&
        terminal.reads.size() >= static_cast<std::size_t>(terminal.script.readsBeforeFailure)) {
        // A hold that reads on past a failure is let go at last with a line end.
        if (++terminal.failedReads > 10) {
            static_cast<char*>(buffer)[0] = '\n';
            return 1;
        }
        errno = EIO;
        return -1;
    }
    if (terminal.pending.empty()) {
        terminal.reads.emplace_back();
        // Likewise a hold that reads on past the end, with its reads recorded.
        if (terminal.reads.size() > 10) {
            static_cast<char*>(buffer)[0] = '\n';
            return 1;
        }
        return 0;
    }
    const std::size_t lineEnd = std::min(terminal.pending.find('\n'), terminal.pending.size() - 1);
    const std::size_t taken = std::min(lineEnd + 1, size);
    std::copy_n(terminal.pending.data(), taken, static_cast<char*>(buffer));
    terminal.reads.push_back(terminal.pending.substr(0, taken));
    terminal.pending.erase(0, taken);
    return static_cast<ssize_t>(taken);
}

const TerminalApi scriptedTerminal{scriptedProcessId, scriptedSessionId, scriptedTerminalSession,
                                   scriptedFlush, scriptedRead};

struct TerminalHoldCase {
    const char* name;
    TerminalScript script;
    std::string screen;
    std::vector<std::string> reads;
    int flushes;
    bool screenTakesWrites = true;
    int failedReads = 0;
};

void PrintTo(const TerminalHoldCase& c, std::ostream* os)
{
    *os << c.name;
}

class TerminalHoldTest : public testing::TestWithParam<TerminalHoldCase> {};

TEST_P(TerminalHoldTest, WaitsForAFreshEnterOnATerminalOfItsOwn)
{
    const TerminalHoldCase& c = GetParam();
    terminal = ScriptedTerminal{};
    terminal.script = c.script;
    terminal.pending = c.script.typedAhead;
    // A stream open for reading alone fails every write, as a screen that is gone does.
    std::FILE* screen = c.screenTakesWrites ? scratchFile() : std::fopen("/dev/null", "r");
    ASSERT_NE(screen, nullptr);
    terminal.screen = screen;
    holdOwnTerminalOpen(scriptedTerminal, screen);
    const std::string shown = readAll(screen);
    closeStreams({screen});
    EXPECT_SAME_TEXT(shown, c.screen);
    EXPECT_EQ(terminal.reads, c.reads);
    EXPECT_EQ(terminal.flushes, c.flushes);
    EXPECT_EQ(terminal.readsOfAnotherFd, 0);
    EXPECT_EQ(terminal.failedReads, c.failedReads);
}

const std::string& askedToPressEnter = transcript::holdRequest;
const std::string longTerminalLine = std::string(100, 'x') + "\n";

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalHoldTest,
    testing::Values(
        TerminalHoldCase{"OwnTerminalPastWhatWasTypedAhead",
                         {true, true, true, "1\n2\n", "\n"},
                         askedToPressEnter,
                         {"\n"},
                         1},
        TerminalHoldCase{"OwnTerminalWithALineLongerThanOneRead",
                         {true, true, true, "", longTerminalLine},
                         askedToPressEnter,
                         {longTerminalLine.substr(0, 64), longTerminalLine.substr(64)},
                         1},
        // Ctrl+D at the request: the input has ended, and nothing more is read.
        TerminalHoldCase{
            "OwnTerminalWhoseInputEnds", {true, true, true, "", ""}, askedToPressEnter, {""}, 1},
        TerminalHoldCase{"OwnTerminalWhoseReadFailsPartWayThroughALine",
                         {true, true, true, "", longTerminalLine, 1},
                         askedToPressEnter,
                         {longTerminalLine.substr(0, 64)},
                         1,
                         true,
                         1},
        // Nobody was asked to press Enter, so nothing is waited for.
        TerminalHoldCase{"OwnTerminalWhoseRequestCannotBeWritten",
                         {true, true, true, "", "\n"},
                         "",
                         {},
                         1,
                         false},
        TerminalHoldCase{"StartedFromAShell", {false, true, true, "", "\n"}, "", {}, 0},
        TerminalHoldCase{"InputRedirected", {true, false, true, "", "\n"}, "", {}, 0},
        TerminalHoldCase{"OutputRedirected", {true, true, false, "", "\n"}, "", {}, 0}),
    [](const testing::TestParamInfo<TerminalHoldCase>& info) { return info.param.name; });
#endif

#if defined(_WIN32)
// A console that the test stands in for, in line mode as Windows gives it:
// what was typed before the hold, what the player types once asked, and
// every read, recorded.
struct Script {
    DWORD processes;
    bool inputIsConsole;
    bool outputIsConsole;
    std::string typedAhead;
    std::string typedWhenAsked;
    // How the console then fails the hold: reads that succeed with nothing
    // once all is read, or a failed read after so many successful ones.
    bool readsNothingAtTheEnd = false;
    int readsBeforeFailure = -1;
};

struct ScriptedConsole {
    Script script;
    std::string pending;
    bool asked = false;
    std::vector<std::string> reads;
    int readsOfAnotherHandle = 0;
    int readsPastWhatWasTyped = 0;
    bool failed = false;
    std::FILE* screen = nullptr;
};
ScriptedConsole console;

char inputToken;
char outputToken;
char errorToken;

HANDLE WINAPI scriptedStdHandle(DWORD stream)
{
    switch (stream) {
    case STD_INPUT_HANDLE:
        return &inputToken;
    case STD_OUTPUT_HANDLE:
        return &outputToken;
    default:
        return &errorToken;
    }
}

BOOL WINAPI scriptedConsoleMode(HANDLE handle, LPDWORD mode)
{
    *mode = 0;
    return static_cast<BOOL>((handle == &inputToken && console.script.inputIsConsole) ||
                             (handle == &outputToken && console.script.outputIsConsole));
}

DWORD WINAPI scriptedProcessList(LPDWORD processes, DWORD size)
{
    for (DWORD i = 0; i < std::min(size, console.script.processes); ++i) {
        processes[i] = 100 + i;
    }
    return console.script.processes;
}

BOOL WINAPI scriptedFlush(HANDLE input)
{
    if (input != &inputToken) {
        return FALSE;
    }
    if (!console.asked && requestShown(console.screen)) {
        console.asked = true;
        console.pending = console.script.typedWhenAsked;
    }
    console.pending.clear();
    return TRUE;
}

// Gives at most one line, as much of it as fits; the player types once the
// typed-ahead lines are gone, and then no more.
BOOL WINAPI scriptedRead(HANDLE input, LPVOID buffer, DWORD size, LPDWORD read)
{
    if (input != &inputToken) {
        ++console.readsOfAnotherHandle;
        return FALSE;
    }
    if (console.pending.empty() && !console.asked) {
        console.asked = true;
        console.pending = console.script.typedWhenAsked;
    }
    const bool failing =
        console.script.readsBeforeFailure >= 0 &&
        console.reads.size() >= static_cast<std::size_t>(console.script.readsBeforeFailure);
    if (console.pending.empty() && console.script.readsNothingAtTheEnd && console.reads.empty()) {
        console.reads.emplace_back();
        *read = 0;
        return TRUE;
    }
    if (failing && !console.failed) {
        console.failed = true;
        return FALSE;
    }
    if (console.pending.empty() || console.failed) {
        // A hold that reads on past the end is let go at last with a line end,
        // so that the test can tell of it.
        if (++console.readsPastWhatWasTyped > 10) {
            static_cast<char*>(buffer)[0] = '\n';
            *read = 1;
            return TRUE;
        }
        return FALSE;
    }
    const std::size_t lineEnd = std::min(console.pending.find('\n'), console.pending.size() - 1);
    const std::size_t taken = std::min<std::size_t>(lineEnd + 1, size);
    std::copy_n(console.pending.data(), taken, static_cast<char*>(buffer));
    console.reads.push_back(console.pending.substr(0, taken));
    console.pending.erase(0, taken);
    *read = static_cast<DWORD>(taken);
    return TRUE;
}

const ConsoleApi scripted{scriptedStdHandle, scriptedConsoleMode, scriptedProcessList,
                          scriptedFlush, scriptedRead};

struct HoldCase {
    const char* name;
    Script script;
    std::string screen;
    std::vector<std::string> reads;
    bool screenTakesWrites = true;
};

void PrintTo(const HoldCase& c, std::ostream* os)
{
    *os << c.name;
}

class HoldTest : public testing::TestWithParam<HoldCase> {};

TEST_P(HoldTest, WaitsForAFreshEnterInAWindowOfItsOwn)
{
    const HoldCase& c = GetParam();
    console = ScriptedConsole{};
    console.script = c.script;
    console.pending = c.script.typedAhead;
    // A stream open for reading alone fails every write, as a screen that is gone does.
    std::FILE* screen = c.screenTakesWrites ? scratchFile() : std::fopen("NUL", "r");
    ASSERT_NE(screen, nullptr);
    console.screen = screen;
    holdOwnWindowOpen(scripted, screen);
    const std::string shown = readAll(screen);
    closeStreams({screen});
    EXPECT_SAME_TEXT(shown, c.screen);
    EXPECT_EQ(console.reads, c.reads);
    EXPECT_EQ(console.readsOfAnotherHandle, 0);
    EXPECT_EQ(console.readsPastWhatWasTyped, 0);
}

const std::string& request = transcript::holdRequest;
const std::string longLine = std::string(100, 'x') + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Consoles, HoldTest,
    testing::Values(
        HoldCase{"OwnWindowPastWhatWasTypedAhead",
                 {1, true, true, "1\r\n2\r\n", "\r\n"},
                 request,
                 {"\r\n"}},
        HoldCase{"OwnWindowWithALineLongerThanOneRead",
                 {1, true, true, "", longLine},
                 request,
                 {longLine.substr(0, 64), longLine.substr(64)}},
        HoldCase{"OwnWindowWhoseReadGivesNothing", {1, true, true, "", "", true}, request, {""}},
        HoldCase{"OwnWindowWhoseReadFailsPartWayThroughALine",
                 {1, true, true, "", longLine, false, 1},
                 request,
                 {longLine.substr(0, 64)}},
        // Nobody was asked to press Enter, so nothing is waited for.
        HoldCase{
            "OwnWindowWhoseRequestCannotBeWritten", {1, true, true, "", "\r\n"}, "", {}, false},
        HoldCase{"SharedConsole", {2, true, true, "", "\r\n"}, "", {}},
        HoldCase{"InputRedirected", {1, false, true, "", "\r\n"}, "", {}},
        HoldCase{"OutputRedirected", {1, true, false, "", "\r\n"}, "", {}}),
    testing::PrintToStringParamName());
#endif

}  // namespace
