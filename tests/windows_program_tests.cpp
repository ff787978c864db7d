// Runs the built rps.exe as a Windows console does: its standard input a
// pipe, its output and errors in the C runtime's text mode. The computer's
// moves cannot be pinned here, so they are read from the output, and every
// other byte must follow from them.

#include "text_compare.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring widened(const char* text)
{
    return {text, text + std::strlen(text)};
}

// rps.exe stands beside this test program.
std::wstring programPath()
{
    std::array<wchar_t, MAX_PATH> own{};
    const DWORD length = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
    std::wstring path(own.data(), length);
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + widened(RPS_PROGRAM_NAME);
}

// A scratch file of the test's own, in the temporary folder, gone once its
// last handle is closed: even when the test crashes, nothing is left behind.
HANDLE scratchFileHandle(SECURITY_ATTRIBUTES& inherited)
{
    std::array<wchar_t, MAX_PATH + 1> folder{};
    std::array<wchar_t, MAX_PATH + 1> name{};
    if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
        GetTempFileNameW(folder.data(), L"rps", 0, name.data()) == 0) {
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(name.data(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                       nullptr);
}

// All that the file holds; the program's handle shared its position.
std::string readBack(HANDLE file)
{
    std::string text;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return text;
    }
    std::array<char, 4096> buffer{};
    DWORD read = 0;
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) != 0 &&
           read != 0) {
        text.append(buffer.data(), read);
    }
    return text;
}

struct ProgramRun {
    std::string out;
    std::string err;
    DWORD status = 0;
};

// Handles, closed when the run is over however it ends.
class Handles {
public:
    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles()
    {
        for (HANDLE handle : handles_) {
            CloseHandle(handle);
        }
    }
    HANDLE keep(HANDLE handle)
    {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            handles_.push_back(handle);
        }
        return handle;
    }
    void close(HANDLE handle)
    {
        const auto kept = std::find(handles_.begin(), handles_.end(), handle);
        if (kept != handles_.end()) {
            CloseHandle(handle);
            handles_.erase(kept);
        }
    }

private:
    std::vector<HANDLE> handles_;
};

constexpr DWORD runLimitMs = 20000;

void run(const std::string& input, ProgramRun& result)
{
    Handles handles;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherited, 0));
    handles.keep(readEnd);
    SetHandleInformation(handles.keep(writeEnd), HANDLE_FLAG_INHERIT, 0);
    HANDLE out = handles.keep(scratchFileHandle(inherited));
    HANDLE err = handles.keep(scratchFileHandle(inherited));
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    ASSERT_NE(err, INVALID_HANDLE_VALUE);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring path = programPath();
    std::wstring commandLine = L"\"" + path + L"\"";
    ASSERT_TRUE(CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               nullptr, &startup, &process))
        << "CreateProcess failed: " << GetLastError();
    handles.keep(process.hThread);
    handles.keep(process.hProcess);

    // The whole input fits in the pipe: written, then closed, as the end of the input.
    DWORD written = 0;
    EXPECT_TRUE(
        WriteFile(writeEnd, input.data(), static_cast<DWORD>(input.size()), &written, nullptr));
    handles.close(writeEnd);
    handles.close(readEnd);
    if (WaitForSingleObject(process.hProcess, runLimitMs) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the program did not end within " << runLimitMs << " ms";
        TerminateProcess(process.hProcess, 255);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &result.status);
    result.out = readBack(out);
    result.err = readBack(err);
}

// Every line end must be "\r\n"; the text with them as "\n".
std::string withUnixLineEnds(const std::string& text)
{
    std::string plain;
    std::size_t bare = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            plain.push_back('\n');
            ++i;
            continue;
        }
        if ((text[i] == '\n' || text[i] == '\r') && bare == std::string::npos) {
            bare = i;
        }
        plain.push_back(text[i]);
    }
    EXPECT_EQ(bare, std::string::npos)
        << "a bare line end at byte " << bare << ": " << text_compare::escaped(text, bare, 40);
    return plain;
}

std::vector<char> computerMoves(const std::string& transcript)
{
    const std::string heading = "| Computer choose: ";
    std::vector<char> moves;
    for (std::size_t at = transcript.find(heading); at != std::string::npos;
         at = transcript.find(heading, at + 1)) {
        moves.push_back(transcript.at(at + heading.size()));
    }
    return moves;
}

bool beats(char first, char second)
{
    return (first == 'r' && second == 's') || (first == 'p' && second == 'r') ||
           (first == 's' && second == 'p');
}

// The rounds that these moves make, with the running score.
std::vector<transcript::Round> roundsOf(const std::string& playerMoves,
                                        const std::vector<char>& computer)
{
    std::vector<transcript::Round> rounds;
    int you = 0;
    int it = 0;
    for (std::size_t i = 0; i < computer.size() && i < playerMoves.size(); ++i) {
        const char player = playerMoves[i];
        const std::string* outcome = &transcript::drawnRound;
        if (player == computer[i]) {
            ++you;
            ++it;
        } else if (beats(player, computer[i])) {
            ++you;
            outcome = &transcript::playerWins;
        } else {
            ++it;
            outcome = &transcript::computerWins;
        }
        rounds.push_back({player, computer[i], *outcome, you, it});
    }
    return rounds;
}

TEST(WindowsProgram, PlaysAWholeMatchOnPipedInputWithCrlfLineEnds)
{
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run("1\r\n2\r\n3\r\n", r));
    const std::string out = withUnixLineEnds(r.out);
    const std::vector<char> computer = computerMoves(out);
    ASSERT_EQ(computer.size(), 3U) << text_compare::escaped(out, 0, 400);
    const std::vector<transcript::Round> rounds = roundsOf("rps", computer);
    const transcript::Round& last = rounds.back();
    const std::string& verdict = last.playerScore > last.computerScore ? transcript::playerWinsMatch
                                 : last.playerScore < last.computerScore
                                     ? transcript::computerWinsMatch
                                     : transcript::drawnMatch;
    EXPECT_SAME_TEXT(out, transcript::wholeMatch(rounds, verdict));
    EXPECT_SAME_TEXT(r.err, "");
    EXPECT_EQ(r.status, 0U);
}

TEST(WindowsProgram, RefusesAnEntryAndSaysWhenTheInputEnds)
{
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run("4\r\n2\r\n", r));
    const std::string out = withUnixLineEnds(r.out);
    const std::vector<char> computer = computerMoves(out);
    ASSERT_EQ(computer.size(), 1U) << text_compare::escaped(out, 0, 400);
    const transcript::Round round = roundsOf("p", computer).front();
    EXPECT_SAME_TEXT(out, transcript::banner + transcript::roundOpening() + transcript::refusal +
                              transcript::prompt +
                              transcript::roundClosing(round.player, round.computer, round.outcome,
                                                       round.playerScore, round.computerScore) +
                              transcript::roundOpening() + "\n");
    EXPECT_SAME_TEXT(r.err, "rps: input ended before the match was over\r\n");
    EXPECT_EQ(r.status, 1U);
}

}  // namespace
