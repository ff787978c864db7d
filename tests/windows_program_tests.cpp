// Runs the built rps.exe as a Windows console does: its standard input a
// pipe, its output and errors in the C runtime's text mode. The computer's
// moves cannot be pinned here, so they are read from the output, and every
// other byte must follow from them.

#include "text_compare.h"
#include "transcript.h"
#include "windows_process.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace {

// All that the file holds; the program's handle shared its position.
std::string readBack(HANDLE file)
{
    std::string text;
    // The program wrote through an inherited duplicate of this handle, so the position stands at
    // the end of its output. Without the rewind the first read would find nothing.
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return text;
    }
    std::array<char, 4096> buffer{};
    DWORD read = 0;
    // At the end of a file ReadFile succeeds with zero bytes, so both conditions are needed. Of
    // 5000 bytes the passes append 4096, then 904, and the third ends the loop.
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) != 0 &&
           read != 0) {
        text.append(buffer.data(), read);
    }
    return text;
}

// The raw bytes of both streams, carriage returns included, and the exit code.
struct ProgramRun {
    std::string out;
    std::string err;
    DWORD status = 0;
};

constexpr DWORD runLimitMs = 20000;

// Fills a result passed by reference, since ASSERT_ macros return without a value and so need a
// void function. The caller must check for a fatal failure before it uses the result.
void run(const std::string& input, ProgramRun& result)
{
    Handles handles;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherited, 0));
    handles.keep(readEnd);
    // Only the read end may be inherited. If the program held a write end of its own input, it
    // would never see that input end and would wait until the limit.
    SetHandleInformation(handles.keep(writeEnd), HANDLE_FLAG_INHERIT, 0);
    // Files rather than pipes take the output, so the program cannot block on a full pipe while
    // nobody reads during the wait.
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
    // A failed write must not return from here, as the program is already running and has still to
    // be waited for.
    EXPECT_TRUE(
        WriteFile(writeEnd, input.data(), static_cast<DWORD>(input.size()), &written, nullptr));
    // Closing through the list also takes the handle off it, so the destructor does not close it a
    // second time.
    handles.close(writeEnd);
    handles.close(readEnd);
    if (WaitForSingleObject(process.hProcess, runLimitMs) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the program did not end within " << runLimitMs << " ms";
        // TerminateProcess only starts the ending, so a second wait is needed before the exit code
        // and files are final. What was written until then is still read back.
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
        // At the last byte compare sees one character only, so a final '\r' does not match and
        // counts as bare. "a\r\nb\n" gives "a\nb\n" with the bare end at byte 4.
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

// What the whole run shows, from the rounds that it played.
std::string wholeMatchOf(const std::vector<transcript::Round>& rounds)
{
    // The verdict is taken from the last round, so there must be at least one.
    return transcript::wholeMatch(rounds, transcript::verdictOf(rounds.back()));
}

std::string refusedThenEndedAfterARound(const std::vector<transcript::Round>& rounds)
{
    const transcript::Round& round = rounds.front();
    return transcript::afterRefusal +
           transcript::roundClosing(round.player, round.computer, round.outcome, round.playerScore,
                                    round.computerScore) +
           transcript::roundOpening() + "\n";
}

// The expected output is a function, not a text, because the computer's moves are known only after
// the run. The player's moves list accepted entries only.
struct PipedCase {
    const char* name;
    std::string input;
    std::string playerMoves;
    std::string (*out)(const std::vector<transcript::Round>& rounds);
    std::string err;
    DWORD status;
};

// PrintToStringParamName builds the test's name from this, so each case's name must be unique and
// hold only characters that googletest allows there.
void PrintTo(const PipedCase& c, std::ostream* os)
{
    *os << c.name;
}

class PipedTest : public testing::TestWithParam<PipedCase> {};

TEST_P(PipedTest, WritesCrlfLineEndsAndTheTranscriptOfItsMoves)
{
    const PipedCase& c = GetParam();
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run(c.input, r));
    const std::string out = withUnixLineEnds(r.out);
    const std::vector<char> computer = transcript::computerMoves(out);
    // Each accepted entry must have met one computer move before the two lists are paired into
    // rounds.
    ASSERT_EQ(computer.size(), c.playerMoves.size()) << text_compare::escaped(out, 0, 400);
    EXPECT_SAME_TEXT(out, c.out(transcript::roundsOf(c.playerMoves, computer)));
    EXPECT_SAME_TEXT(withUnixLineEnds(r.err), c.err);
    EXPECT_EQ(r.status, c.status);
}

// Entries 1, 2 and 3 stand for r, p and s. In the second case 4 is refused and 2 plays p, so one
// round is complete when the input ends, and the status is 1.
INSTANTIATE_TEST_SUITE_P(
    WindowsProgram, PipedTest,
    testing::Values(PipedCase{"AWholeMatch", "1\r\n2\r\n3\r\n", "rps", wholeMatchOf, "", 0},
                    PipedCase{"ARefusedEntryAndTheEndOfTheInput", "4\r\n2\r\n", "p",
                              refusedThenEndedAfterARound, transcript::inputEnded, 1}),
    testing::PrintToStringParamName());

// A string of the version resource's US English table, empty when it has none.
std::string versionString(const std::vector<char>& info, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    // The value points into info and needs no freeing. Its length counts characters with the
    // closing null, hence the check for zero before one is subtracted.
    if (VerQueryValueW(info.data(), path.c_str(), &value, &length) == 0 || length == 0) {
        return {};
    }
    const std::wstring text(static_cast<const wchar_t*>(value), length - 1);
    // Each wide character is cut to one char, which keeps ASCII text intact.
    return {text.begin(), text.end()};
}

TEST(WindowsProgram, SaysWhatItIsInItsVersionResource)
{
    const std::wstring path = programPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_NE(size, 0U) << "rps.exe has no version resource: " << GetLastError();
    std::vector<char> info(size);
    ASSERT_NE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()), 0);
    EXPECT_EQ(versionString(info, L"ProductName"), "rps");
    EXPECT_EQ(versionString(info, L"ProductVersion"), RPS_VERSION);
    EXPECT_EQ(versionString(info, L"FileVersion"), RPS_VERSION);
    EXPECT_EQ(versionString(info, L"OriginalFilename"), "rps.exe");
    EXPECT_EQ(versionString(info, L"LegalCopyright"), RPS_COPYRIGHT);

    void* value = nullptr;
    UINT length = 0;
    ASSERT_NE(VerQueryValueW(info.data(), L"\\", &value, &length), 0);
    // For this root block the length is in bytes, not in characters as for the strings.
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // Each half packs two 16-bit numbers: 0x00010002 and 0x00030000 give "1.2.3". The fourth
    // number is not compared.
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, RPS_VERSION);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

}  // namespace
