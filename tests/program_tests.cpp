// Runs the built program as a user would: on piped input or a terminal, with
// its calendar clock pinned so that the computer's draws are known.

#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int rock = 0;
constexpr int scissors = 2;
constexpr int pollTimeoutMs = 20000;

// The first clock second at which the program's draw gives this number.
std::time_t secondDrawing(int drawn)
{
    for (std::time_t second = 1;; ++second) {
        std::srand(static_cast<unsigned>(second));
        if (std::rand() % 3 == drawn) {
            return second;
        }
    }
}

class Environment {
public:
    explicit Environment(int computerDraw)
    {
        const char* given = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions = given != nullptr ? given : "";
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.rfind("LD_PRELOAD=", 0) != 0 && text.rfind("ASAN_OPTIONS=", 0) != 0) {
                entries_.push_back(text);
            }
        }
        entries_.push_back(std::string("LD_PRELOAD=") + RPS_PINNED_CLOCK);
        entries_.push_back("RPS_PINNED_SECOND=" + std::to_string(secondDrawing(computerDraw)));
        // A preloaded library comes before the sanitizer runtime, which it would refuse.
        entries_.push_back("ASAN_OPTIONS=" + asanOptions + ":verify_asan_link_order=0");
        for (std::string& text : entries_) {
            pointers_.push_back(text.data());
        }
        pointers_.push_back(nullptr);
    }
    char** get() { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

pid_t spawnProgram(posix_spawn_file_actions_t& actions, Environment& environment,
                   bool ignoreSigpipe = false)
{
    // The test ignores SIGPIPE; the program keeps the default unless asked,
    // as an ignored signal stays ignored across exec.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (!ignoreSigpipe) {
        sigaddset(&defaults, SIGPIPE);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    char program[] = RPS_PROGRAM;
    char* arguments[] = {program, nullptr};
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, program, &actions, &attributes, arguments, environment.get());
    posix_spawnattr_destroy(&attributes);
    EXPECT_EQ(failed, 0) << std::strerror(failed);
    return pid;
}

int exitStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;
    long peakKiB = 0;
};

struct Launch {
    std::optional<std::string> input;  // none: standard input is closed
    int computerDraw = rock;
    const char* outputPath = nullptr;  // a file to write to instead of a pipe
    const char* inputPath = nullptr;   // a file to read from instead of a pipe
    // So many copies of a piece go before the input, made as they are sent:
    // a large input held here would count in the program's peak memory, which
    // starts from this process's.
    std::size_t leadCopies = 0;
    std::string leadPiece{};
    // The reader of the output goes away once the program has written, and
    // the program ignores SIGPIPE, as under many process supervisors.
    bool readerLeaves = false;
};

// What the program reads, sent a piece at a time as the pipe takes it.
class InputFeed {
public:
    explicit InputFeed(const Launch& launch)
        : input_(launch.input.value_or("")), leadLeft_(launch.leadCopies * launch.leadPiece.size())
    {
        const std::string& piece = launch.leadPiece;
        while (!piece.empty() && lead_.size() + piece.size() <= leadChunk) {
            lead_ += piece;
        }
    }
    [[nodiscard]] bool done() const { return leadLeft_ == 0 && sent_ == input_.size(); }
    // Returns false when the program no longer reads.
    bool sendSome(int fd)
    {
        const char* data = input_.data() + sent_;
        std::size_t size = input_.size() - sent_;
        if (leadLeft_ != 0) {
            // The lead is sent in whole chunks of pieces, resumed where the last write stopped.
            const std::size_t offset = leadSent_ % lead_.size();
            data = lead_.data() + offset;
            size = std::min(leadLeft_, lead_.size() - offset);
        }
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            return errno == EAGAIN;
        }
        const auto taken = static_cast<std::size_t>(n);
        if (leadLeft_ != 0) {
            leadLeft_ -= taken;
            leadSent_ += taken;
        } else {
            sent_ += taken;
        }
        return true;
    }

private:
    static constexpr std::size_t leadChunk = 1 << 16;
    std::string input_;
    std::size_t leadLeft_;
    std::size_t leadSent_ = 0;
    std::size_t sent_ = 0;
    std::string lead_;
};

void makePipe(int ends[2])
{
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0) << std::strerror(errno);
}

// Feeds the input without blocking and collects both outputs meanwhile, so
// that neither side can block the other however much there is.
ProgramRun run(const Launch& launch)
{
    std::signal(SIGPIPE, SIG_IGN);
    int in[2]{-1, -1};
    int out[2]{-1, -1};
    int err[2]{-1, -1};
    makePipe(in);
    makePipe(out);
    makePipe(err);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (launch.inputPath != nullptr) {
        posix_spawn_file_actions_addopen(&actions, 0, launch.inputPath, O_RDONLY, 0);
    } else if (launch.input) {
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    } else {
        posix_spawn_file_actions_addclose(&actions, 0);
    }
    if (launch.outputPath != nullptr) {
        posix_spawn_file_actions_addopen(&actions, 1, launch.outputPath, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    Environment environment(launch.computerDraw);
    const pid_t pid = spawnProgram(actions, environment, launch.readerLeaves);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    close(out[1]);
    close(err[1]);

    ProgramRun result;
    InputFeed feed(launch);
    if (feed.done()) {
        close(in[1]);
        in[1] = -1;
    }
    while (out[0] != -1 || err[0] != -1) {
        pollfd fds[3] = {{in[1], POLLOUT, 0}, {out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        const int ready = poll(fds, 3, pollTimeoutMs);
        if (ready <= 0) {
            ADD_FAILURE() << "the program neither wrote nor ended";
            kill(pid, SIGKILL);
            break;
        }
        if (fds[0].revents != 0 && (!feed.sendSome(in[1]) || feed.done())) {
            close(in[1]);
            in[1] = -1;
        }
        int* sources[2] = {&out[0], &err[0]};
        std::string* sinks[2] = {&result.out, &result.err};
        for (int i = 0; i < 2; ++i) {
            if (fds[i + 1].revents != 0) {
                char buffer[4096];
                const ssize_t n = read(*sources[i], buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                }
                if (n <= 0 || (i == 0 && launch.readerLeaves)) {
                    close(*sources[i]);
                    *sources[i] = -1;
                }
            }
        }
    }
    if (in[1] != -1) {
        close(in[1]);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.status = exitStatus(status);
    result.peakKiB = usage.ru_maxrss;
    return result;
}

TEST(Program, PlaysAWholeMatchOnPipedInput)
{
    const ProgramRun r = run({"1\n2\n3\n", rock});
    EXPECT_EQ(r.out, transcript::rockMatch);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(Program, DrawsItsMoveFromTheClock)
{
    const ProgramRun r = run({"1\n1\n1\n", scissors});
    const std::string& you = transcript::playerWins;
    EXPECT_EQ(r.out, transcript::wholeMatch(
                         {{'r', 's', you, 1, 0}, {'r', 's', you, 2, 0}, {'r', 's', you, 3, 0}},
                         transcript::playerWinsMatch));
    EXPECT_EQ(r.status, 0);
}

const std::string firstPrompt = transcript::banner + transcript::roundOpening();

TEST(Program, NamesTheReadErrorWhenStandardInputIsClosed)
{
    const ProgramRun r = run({std::nullopt, rock});
    EXPECT_EQ(r.out, firstPrompt + "\n");
    EXPECT_EQ(r.err, "rps: read error: Bad file descriptor\n");
    EXPECT_EQ(r.status, 1);
}

TEST(Program, NamesTheReadErrorWhenStandardInputIsADirectory)
{
    Launch launch{"", rock};
    launch.inputPath = "/";
    const ProgramRun r = run(launch);
    EXPECT_EQ(r.out, firstPrompt + "\n");
    EXPECT_EQ(r.err, "rps: read error: Is a directory\n");
    EXPECT_EQ(r.status, 1);
}

TEST(Program, SaysWhenTheInputEndsBeforeTheMatchIsOver)
{
    const ProgramRun r = run({"1\n2\n", rock});
    EXPECT_EQ(r.out,
              transcript::rockMatch.substr(0, transcript::rockMatch.rfind(transcript::prompt) +
                                                  transcript::prompt.size()) +
                  "\n");
    EXPECT_EQ(r.err, "rps: input ended before the match was over\n");
    EXPECT_EQ(r.status, 1);
}

TEST(Program, FailsWhenTheOutputCannotBeWritten)
{
    const ProgramRun r = run({"1\n2\n3\n", rock, "/dev/full"});
    EXPECT_EQ(r.err, "rps: write error: No space left on device\n");
    EXPECT_EQ(r.status, 1);
}

constexpr std::size_t endless = std::size_t{1} << 24;

TEST(Program, StopsRefusedInputAtOnceWhenTheOutputCannotBeWritten)
{
    Launch launch{"", rock, "/dev/full"};
    launch.leadCopies = endless;
    launch.leadPiece = "y\n";
    const ProgramRun r = run(launch);
    EXPECT_EQ(r.err, "rps: write error: No space left on device\n");
    EXPECT_EQ(r.status, 1);
}

TEST(Program, StopsWhenItsReaderHasGoneAndSigpipeIsIgnored)
{
    Launch launch{"", rock};
    launch.leadCopies = endless;
    launch.leadPiece = "y\n";
    launch.readerLeaves = true;
    const ProgramRun r = run(launch);
    EXPECT_EQ(r.err, "rps: write error: Broken pipe\n");
    EXPECT_EQ(r.status, 1);
}

// Far more output than a pipe holds comes back while the input is still being sent.
TEST(Program, AnswersAHundredThousandRefusedLines)
{
    Launch launch{"1\n2\n3\n", rock};
    launch.leadCopies = 100000;
    launch.leadPiece = "x\n";
    const ProgramRun r = run(launch);
    EXPECT_EQ(r.out, transcript::withRefusals(1, 100000));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer);
#else
constexpr bool sanitized = false;
#endif

class EndlessLineTest : public testing::TestWithParam<char> {};

// The rest of a refused line is read through, never held.
TEST_P(EndlessLineTest, KeepsMemorySmall)
{
    Launch launch{"\n1\n2\n3\n", rock};
    launch.leadCopies = std::size_t{64} << 20;
    launch.leadPiece = std::string(1, GetParam());
    // The program starts as a copy of this process, whose peak it inherits.
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    const ProgramRun r = run(launch);
    EXPECT_EQ(r.out, transcript::withRefusals(1, 1));
    EXPECT_EQ(r.status, 0);
    if (sanitized) {
        GTEST_SKIP() << "the sanitizers' own memory would swamp the figure";
    }
    EXPECT_LT(r.peakKiB, std::max(own.ru_maxrss, 4096L) + 4096);
}

INSTANTIATE_TEST_SUITE_P(Program, EndlessLineTest, testing::Values('x', '7'),
                         [](const testing::TestParamInfo<char>& info) {
                             return info.param == 'x' ? "Letters" : "Digits";
                         });

// Reads from the terminal until the screen holds exactly `expected`.
void readScreenUntil(int terminal, std::string& screen, const std::string& expected)
{
    while (screen.size() < expected.size()) {
        pollfd fd{terminal, POLLIN, 0};
        if (poll(&fd, 1, pollTimeoutMs) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        screen.append(buffer, static_cast<std::size_t>(n));
    }
    ASSERT_EQ(screen, expected);
}

// Where the player types: on the terminal itself, or into a pipe while the
// screen is a terminal (where the C library alone would not show the prompt).
enum class Keyboard { terminal, pipe };

void PrintTo(Keyboard keyboard, std::ostream* os)
{
    *os << (keyboard == Keyboard::terminal ? "terminal" : "pipe");
}

class PromptTest : public testing::TestWithParam<Keyboard> {};

TEST_P(PromptTest, ShowsEachPromptOnTheTerminalBeforeWaiting)
{
    int terminal = -1;
    int device = -1;
    ASSERT_EQ(openpty(&terminal, &device, nullptr, nullptr, nullptr), 0);
    // Raw, so that the screen holds the program's bytes alone: no echo, no CR.
    termios mode{};
    tcgetattr(device, &mode);
    cfmakeraw(&mode);
    tcsetattr(device, TCSANOW, &mode);
    int keys[2]{device, terminal};
    if (GetParam() == Keyboard::pipe) {
        makePipe(keys);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, keys[0], 0);
    posix_spawn_file_actions_adddup2(&actions, device, 1);
    posix_spawn_file_actions_adddup2(&actions, device, 2);
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addclose(&actions, device);
    Environment environment(rock);
    const pid_t pid = spawnProgram(actions, environment);
    posix_spawn_file_actions_destroy(&actions);
    close(device);
    if (keys[0] != device) {
        close(keys[0]);
    }

    const std::string& match = transcript::rockMatch;
    const std::string& prompt = transcript::prompt;
    std::string screen;
    std::size_t promptEnd = 0;
    for (const char* entry : {"1\n", "2\n", "3\n"}) {
        promptEnd = match.find(prompt, promptEnd) + prompt.size();
        readScreenUntil(terminal, screen, match.substr(0, promptEnd));
        if (HasFatalFailure()) {
            break;
        }
        ASSERT_EQ(write(keys[1], entry, 2), 2);
    }
    if (!HasFatalFailure()) {
        readScreenUntil(terminal, screen, match);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (keys[1] != terminal) {
        close(keys[1]);
    }
    close(terminal);
}

INSTANTIATE_TEST_SUITE_P(Program, PromptTest, testing::Values(Keyboard::terminal, Keyboard::pipe),
                         [](const testing::TestParamInfo<Keyboard>& info) {
                             return info.param == Keyboard::terminal ? "TypedOnTheTerminal"
                                                                     : "TypedIntoAPipe";
                         });

}  // namespace
