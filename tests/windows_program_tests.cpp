// Runs the built rps.exe as a Windows console does: its standard input a
// pipe, its output and errors in the C runtime's text mode. The computer's
// moves cannot be pinned here, so they are read from the output, and every
// other byte must follow from them.

#include "transcript.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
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

std::string readFile(const wchar_t* name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct ProgramRun {
    std::string out;
    std::string err;
    DWORD status = 0;
};

ProgramRun run(const std::string& input)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherited, 0));
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    const wchar_t* outName = L"rps-output.txt";
    const wchar_t* errName = L"rps-errors.txt";
    HANDLE out = CreateFileW(outName, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = CreateFileW(errName, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(out, INVALID_HANDLE_VALUE);
    EXPECT_NE(err, INVALID_HANDLE_VALUE);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring path = programPath();
    std::wstring commandLine = L"\"" + path + L"\"";
    const BOOL started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    EXPECT_TRUE(started) << "CreateProcess failed: " << GetLastError();
    CloseHandle(readEnd);
    CloseHandle(out);
    CloseHandle(err);

    // The whole input fits in the pipe: written, then closed, as the end of the input.
    DWORD written = 0;
    EXPECT_TRUE(
        WriteFile(writeEnd, input.data(), static_cast<DWORD>(input.size()), &written, nullptr));
    CloseHandle(writeEnd);

    ProgramRun result;
    if (started) {
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        GetExitCodeProcess(process.hProcess, &result.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    result.out = readFile(outName);
    result.err = readFile(errName);
    return result;
}

// Every line end must be "\r\n"; the text with them as "\n".
std::string withUnixLineEnds(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            plain.push_back('\n');
            ++i;
            continue;
        }
        EXPECT_NE(text[i], '\n') << "a bare line feed at byte " << i;
        EXPECT_NE(text[i], '\r') << "a bare carriage return at byte " << i;
        plain.push_back(text[i]);
    }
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
    const ProgramRun r = run("1\r\n2\r\n3\r\n");
    const std::string out = withUnixLineEnds(r.out);
    const std::vector<char> computer = computerMoves(out);
    ASSERT_EQ(computer.size(), 3U) << out;
    const std::vector<transcript::Round> rounds = roundsOf("rps", computer);
    const transcript::Round& last = rounds.back();
    const std::string& verdict = last.playerScore > last.computerScore ? transcript::playerWinsMatch
                                 : last.playerScore < last.computerScore
                                     ? transcript::computerWinsMatch
                                     : transcript::drawnMatch;
    EXPECT_EQ(out, transcript::wholeMatch(rounds, verdict));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0U);
}

TEST(WindowsProgram, RefusesAnEntryAndSaysWhenTheInputEnds)
{
    const ProgramRun r = run("4\r\n2\r\n");
    const std::string out = withUnixLineEnds(r.out);
    const std::vector<char> computer = computerMoves(out);
    ASSERT_EQ(computer.size(), 1U) << out;
    const transcript::Round round = roundsOf("p", computer).front();
    EXPECT_EQ(out, transcript::banner + transcript::roundOpening() + transcript::refusal +
                       transcript::prompt +
                       transcript::roundClosing(round.player, round.computer, round.outcome,
                                                round.playerScore, round.computerScore) +
                       transcript::roundOpening() + "\n");
    EXPECT_EQ(r.err, "rps: input ended before the match was over\r\n");
    EXPECT_EQ(r.status, 1U);
}

}  // namespace
