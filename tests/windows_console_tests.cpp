// Runs the built rps.exe alone on a console, as a double-click in Explorer
// does, with Windows' own console behind it: the keys are written into the
// console's input and the screen is read back from its buffer.
//
// A test program started by ctest has no console to give. So each test runs
// again in a process of its own, started on a new console without a window
// (which needs no display), and that process hands its console to rps.exe
// and leaves it, so that rps.exe is alone on it. It keeps its handles to the
// console, which keep the console, and the screen, after rps.exe has ended.

#include "text_compare.h"
#include "text_search.h"
#include "transcript.h"
#include "windows_process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace {

const wchar_t* const onOwnConsoleMark = L"RPS_TEST_ON_OWN_CONSOLE";
constexpr DWORD testLimitMs = 40000;
constexpr DWORD stepLimitMs = 15000;

bool onOwnConsole()
{
    return GetEnvironmentVariableW(onOwnConsoleMark, nullptr, 0) != 0;
}

HANDLE inheritable(HANDLE handle, Handles& handles)
{
    HANDLE copy = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                        DUPLICATE_SAME_ACCESS) == 0) {
        return nullptr;
    }
    return handles.keep(copy);
}

// Runs the current test again on a console of its own; its report goes to
// this program's output.
void runAgainOnOwnConsole()
{
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::wstring self = ownFolder() + widened(RPS_TEST_PROGRAM_NAME);
    std::wstring commandLine = L"\"" + self + L"\" --gtest_filter=" +
                               widened(test.test_suite_name()) + L"." + widened(test.name());
    Handles handles;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = inheritable(GetStdHandle(STD_OUTPUT_HANDLE), handles);
    startup.hStdError = inheritable(GetStdHandle(STD_ERROR_HANDLE), handles);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(SetEnvironmentVariableW(onOwnConsoleMark, L"1"));
    const BOOL started = CreateProcessW(self.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    const DWORD startError = GetLastError();
    SetEnvironmentVariableW(onOwnConsoleMark, nullptr);
    ASSERT_TRUE(started) << "CreateProcess failed: " << startError;
    handles.keep(process.hThread);
    handles.keep(process.hProcess);
    if (WaitForSingleObject(process.hProcess, testLimitMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 255);
        WaitForSingleObject(process.hProcess, INFINITE);
        FAIL() << "the test did not end on its own console within " << testLimitMs << " ms";
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, 0U) << "the test failed on its own console, as reported above";
}

// rps.exe alone on this process's console, its output on the console's
// screen and its input the console's keyboard or the given file.
class GameOnThisConsole {
public:
    explicit GameOnThisConsole(HANDLE inputFile = nullptr)
    {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        keyboard_ = handles_.keep(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                              OPEN_EXISTING, 0, nullptr));
        screen_ = handles_.keep(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                            OPEN_EXISTING, 0, nullptr));
        if (keyboard_ == INVALID_HANDLE_VALUE || screen_ == INVALID_HANDLE_VALUE) {
            return;
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = inputFile != nullptr ? inputFile : keyboard_;
        startup.hStdOutput = screen_;
        startup.hStdError = screen_;
        const std::wstring path = programPath();
        std::wstring commandLine = L"\"" + path + L"\"";
        // Held until this process has left the console.
        if (CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                           CREATE_SUSPENDED, nullptr, nullptr, &startup, &process_) == 0) {
            return;
        }
        handles_.keep(process_.hThread);
        handles_.keep(process_.hProcess);
        started_ = FreeConsole() != 0 && ResumeThread(process_.hThread) != static_cast<DWORD>(-1);
    }
    GameOnThisConsole(const GameOnThisConsole&) = delete;
    GameOnThisConsole& operator=(const GameOnThisConsole&) = delete;
    ~GameOnThisConsole()
    {
        if (process_.hProcess != nullptr && !hasEnded(0)) {
            TerminateProcess(process_.hProcess, 255);
            WaitForSingleObject(process_.hProcess, INFINITE);
        }
    }

    bool started() const { return started_; }

    // Each key pressed and let go, as the player types it.
    bool type(const std::string& keys) const
    {
        std::vector<INPUT_RECORD> records;
        for (const char key : keys) {
            INPUT_RECORD record{};
            record.EventType = KEY_EVENT;
            KEY_EVENT_RECORD& event = record.Event.KeyEvent;
            event.wRepeatCount = 1;
            event.wVirtualKeyCode =
                key == '\r' ? VK_RETURN
                            : static_cast<WORD>(std::toupper(static_cast<unsigned char>(key)));
            event.uChar.AsciiChar = key;
            event.bKeyDown = TRUE;
            records.push_back(record);
            event.bKeyDown = FALSE;
            records.push_back(record);
        }
        DWORD written = 0;
        return WriteConsoleInputA(keyboard_, records.data(), static_cast<DWORD>(records.size()),
                                  &written) != 0 &&
               written == records.size();
    }

    // The screen from its top to the cursor, each line without the blanks
    // that fill it to the right.
    std::string screen() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (GetConsoleScreenBufferInfo(screen_, &info) == 0) {
            return "(the screen cannot be read)";
        }
        std::string text;
        std::vector<char> row(static_cast<std::size_t>(info.dwSize.X));
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD read = 0;
            ReadConsoleOutputCharacterA(screen_, row.data(), static_cast<DWORD>(row.size()),
                                        COORD{0, y}, &read);
            std::string line(row.data(), read);
            line.erase(line.find_last_not_of(' ') + 1);
            text += line;
            if (y < info.dwCursorPosition.Y) {
                text += '\n';
            }
        }
        return text;
    }

    DWORD waitingInput() const
    {
        DWORD events = 0;
        GetNumberOfConsoleInputEvents(keyboard_, &events);
        return events;
    }

    bool hasEnded(DWORD limitMs) const
    {
        return WaitForSingleObject(process_.hProcess, limitMs) == WAIT_OBJECT_0;
    }

    DWORD status() const
    {
        DWORD status = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &status);
        return status;
    }

    // Looks again every few milliseconds until the condition holds or the
    // game has ended; the limit only keeps a broken game from holding the
    // test for ever.
    template <typename Condition> bool waitUntil(Condition holds) const
    {
        const ULONGLONG giveUp = GetTickCount64() + stepLimitMs;
        while (!holds()) {
            if (hasEnded(0) || GetTickCount64() > giveUp) {
                return holds();
            }
            Sleep(10);
        }
        return true;
    }

private:
    Handles handles_;
    HANDLE keyboard_ = INVALID_HANDLE_VALUE;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// The console moves a tab on to the next column of eight.
std::string withTabsExpanded(const std::string& text)
{
    std::string shown;
    std::size_t column = 0;
    for (const char c : text) {
        if (c == '\t') {
            shown.append(8 - column % 8, ' ');
            column += 8 - column % 8;
        } else {
            shown.push_back(c);
            column = c == '\n' ? 0 : column + 1;
        }
    }
    return shown;
}

// What the screen shows of a match of the player's entries, each echoed by
// the console as it is typed or not at all when read from a file.
std::string matchOnScreen(const std::string& entries, const std::string& screen, bool echoed)
{
    const std::vector<char> computer = transcript::computerMoves(screen);
    std::string playerMoves;
    for (const char entry : entries) {
        playerMoves.push_back(transcript::moveOf(entry - '0'));
    }
    const std::vector<transcript::Round> rounds = transcript::roundsOf(playerMoves, computer);
    if (rounds.size() != entries.size()) {
        return "(a match of " + std::to_string(entries.size()) + " rounds)";
    }
    std::string text = transcript::wholeMatch(rounds, transcript::verdictOf(rounds.back()));
    if (echoed) {
        // Each entry behind its prompt, with the Enter's line feed.
        std::size_t at = 0;
        for (const char entry : entries) {
            at = text.find(transcript::prompt, at) + transcript::prompt.size();
            text.insert(at, std::string{entry, '\n'});
        }
    }
    return withTabsExpanded(text);
}

const std::string& request = transcript::holdRequest;

TEST(WindowsConsole, OwnWindowAsksForAFreshEnterAfterTheVerdict)
{
    if (!onOwnConsole()) {
        runAgainOnOwnConsole();
        return;
    }
    GameOnThisConsole game;
    ASSERT_TRUE(game.started()) << "rps.exe could not be started alone on a console";
    // The whole match and an Enter more, typed before the game asks for any.
    ASSERT_TRUE(game.type("1\r2\r3\r\r"));
    ASSERT_TRUE(game.waitUntil([&] { return endsWith(game.screen(), request); }))
        << "no request after the verdict; the screen:\n"
        << game.screen();
    EXPECT_SAME_TEXT(game.screen(), matchOnScreen("123", game.screen(), true) + request);

    // The Enter typed ahead is dropped: the input empties, and what is typed
    // now is echoed while the game waits on.
    ASSERT_TRUE(game.waitUntil([&] { return game.waitingInput() == 0; }));
    ASSERT_TRUE(game.type("x"));
    EXPECT_TRUE(game.waitUntil([&] { return endsWith(game.screen(), request + "x"); }))
        << game.screen();
    EXPECT_EQ(game.status(), STILL_ACTIVE) << "the window closed on the Enter typed ahead";

    ASSERT_TRUE(game.type("\r"));
    ASSERT_TRUE(game.hasEnded(stepLimitMs)) << "the window did not close on Enter";
    EXPECT_EQ(game.status(), 0U);
}

TEST(WindowsConsole, OwnWindowWithInputFromAFileClosesWithoutAsking)
{
    if (!onOwnConsole()) {
        runAgainOnOwnConsole();
        return;
    }
    Handles handles;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE moves = handles.keep(scratchFileHandle(inherited));
    ASSERT_NE(moves, INVALID_HANDLE_VALUE);
    const std::string entries = "1\r\n2\r\n3\r\n";
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(moves, entries.data(), static_cast<DWORD>(entries.size()), &written, nullptr));
    ASSERT_NE(SetFilePointer(moves, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);

    GameOnThisConsole game(moves);
    ASSERT_TRUE(game.started()) << "rps.exe could not be started alone on a console";
    ASSERT_TRUE(game.hasEnded(stepLimitMs)) << "the game waited; the screen:\n" << game.screen();
    EXPECT_EQ(game.status(), 0U);
    EXPECT_SAME_TEXT(game.screen(), matchOnScreen("123", game.screen(), false));
}

}  // namespace
