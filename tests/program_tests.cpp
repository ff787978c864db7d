// Runs the built program as a user would: on piped input or a terminal, with
// its calendar clock pinned so that the computer's picks are known. Every
// program it starts is killed and reaped before its test ends, and what it
// collects from one is bounded.

#include "program_under_test.h"
#include "text_compare.h"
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
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int rock = 0;
constexpr int paper = 1;
constexpr int scissors = 2;

// How long the program may stay silent before the test gives up on it.
constexpr int silenceLimitMs = 10000;
// Far above any real transcript (the largest here is about 4 MiB): past it
// the program is a runaway, stopped before it fills the memory.
constexpr std::size_t outputLimit = std::size_t{32} << 20;

int libraryPick(std::time_t second)
{
    std::srand(static_cast<unsigned>(second));
    return std::rand() % 3;
}

// A clock second at which the program picks this number and the seconds on
// either side pick another, so that a clock read one second off shows.
std::time_t secondPicking(int pick)
{
    for (std::time_t second = 2;; ++second) {
        if (libraryPick(second) == pick && libraryPick(second - 1) != pick &&
            libraryPick(second + 1) != pick) {
            return second;
        }
    }
}

class Environment {
public:
    explicit Environment(int computerPick)
    {
        const char* given = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions = given != nullptr ? given : "";
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.rfind("LD_PRELOAD=", 0) != 0 && text.rfind("QEMU_SET_ENV=", 0) != 0 &&
                text.rfind("ASAN_OPTIONS=", 0) != 0) {
                entries_.push_back(text);
            }
        }
        entries_.push_back(std::string(RPS_PRELOAD_SETTING) + RPS_PINNED_CLOCK);
        entries_.push_back("RPS_PINNED_SECOND=" + std::to_string(secondPicking(computerPick)));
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

// A file descriptor, closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    [[nodiscard]] int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd readEnd;
    Fd writeEnd;
};

void makePipe(Pipe& ends)
{
    int fds[2]{-1, -1};
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0) << std::strerror(errno);
    ends.readEnd.reset(fds[0]);
    ends.writeEnd.reset(fds[1]);
}

// A started program, killed and reaped when the test lets go of it. Only a
// real process id is ever signalled or waited for.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        kill();
        wait(nullptr);
    }
    void adopt(pid_t pid) { pid_ = pid; }
    // Whether the program has not ended yet; an ended one is reaped.
    [[nodiscard]] bool running()
    {
        if (pid_ <= 0) {
            return false;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            return true;
        }
        pid_ = -1;
        return false;
    }
    void kill() const
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
        }
    }
    // The wait status, or nullopt when no program runs.
    std::optional<int> wait(rusage* usage)
    {
        if (pid_ <= 0) {
            return std::nullopt;
        }
        int status = 0;
        pid_t ended = -1;
        do {
            ended = wait4(pid_, &status, 0, usage);
        } while (ended < 0 && errno == EINTR);
        pid_ = -1;
        return ended > 0 ? std::optional<int>(status) : std::nullopt;
    }

private:
    pid_t pid_ = -1;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

// The argument vector of a command, for exec.
std::vector<char*> argumentsOf(std::vector<std::string>& command)
{
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    for (std::string& word : command) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    return arguments;
}

// Starts the program, through the emulator where there is one; a failed
// start fails the test at once.
void spawnProgram(SpawnActions& actions, Environment& environment, Child& child,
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
    posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF));
    std::vector<std::string> command{RPS_PROGRAM_COMMAND};
    std::vector<char*> arguments = argumentsOf(command);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, arguments[0], actions.get(), &attributes, arguments.data(),
                                   environment.get());
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(failed, 0) << "cannot start " << arguments[0] << ": " << std::strerror(failed);
    ASSERT_GT(pid, 0);
    child.adopt(pid);
}

int exitStatus(std::optional<int> status)
{
    if (!status) {
        return -1;
    }
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;
    long peakKiB = 0;
    std::size_t inputLeft = 0;  // bytes of the input never sent: the program had stopped reading
};

struct Launch {
    std::optional<std::string> input;  // none: standard input is closed
    int computerPick = rock;
    const char* outputPath = nullptr;  // a file to write to instead of a pipe
    const char* inputPath = nullptr;   // a file to read from instead of a pipe
    // So many copies of a piece go before the input, made as they are sent:
    // a large input held here would count in the program's peak memory, which
    // starts from this process's.
    std::size_t leadCopies = 0;
    std::string leadPiece{};
    // The reader of the output goes away once the program has written.
    bool readerLeaves = false;
    // The program ignores SIGPIPE, as under many process supervisors.
    bool sigpipeIgnored = false;
    // The input is all in a non-blocking pipe before the program starts, and
    // the pipe stays open: a read past it fails with EAGAIN.
    bool nonBlockingInput = false;
    // Standard error is the same pipe as standard output, as with 2>&1.
    bool errorsWithOutput = false;
};

// What the program reads, sent a piece at a time as the pipe takes it.
class InputFeed {
public:
    explicit InputFeed(const Launch& launch)
        : input_(launch.input.value_or("")), leadLeft_(launch.leadCopies * launch.leadPiece.size())
    {
        // Whole pieces, at least one, so that a chunk is never empty.
        const std::string& piece = launch.leadPiece;
        if (!piece.empty()) {
            do {
                lead_ += piece;
            } while (lead_.size() + piece.size() <= leadChunk);
        }
    }
    [[nodiscard]] bool done() const { return left() == 0; }
    [[nodiscard]] std::size_t left() const { return leadLeft_ + input_.size() - sent_; }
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

// Feeds the input without blocking and collects both outputs meanwhile, so
// that neither side can block the other however much there is.
void run(const Launch& launch, ProgramRun& result)
{
    // A reader that goes away shows as EPIPE, not as this process's end.
    ASSERT_NE(std::signal(SIGPIPE, SIG_IGN), SIG_ERR);
    Pipe in;
    Pipe out;
    Pipe err;
    ASSERT_NO_FATAL_FAILURE(makePipe(in));
    ASSERT_NO_FATAL_FAILURE(makePipe(out));
    if (!launch.errorsWithOutput) {
        ASSERT_NO_FATAL_FAILURE(makePipe(err));
    }
    SpawnActions actions;
    if (launch.inputPath != nullptr) {
        posix_spawn_file_actions_addopen(actions.get(), 0, launch.inputPath, O_RDONLY, 0);
    } else if (launch.input) {
        posix_spawn_file_actions_adddup2(actions.get(), in.readEnd.get(), 0);
    } else {
        posix_spawn_file_actions_addclose(actions.get(), 0);
    }
    if (launch.outputPath != nullptr) {
        posix_spawn_file_actions_addopen(actions.get(), 1, launch.outputPath, O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(actions.get(), out.writeEnd.get(), 1);
    }
    posix_spawn_file_actions_adddup2(
        actions.get(), launch.errorsWithOutput ? out.writeEnd.get() : err.writeEnd.get(), 2);
    Fd heldOpen;
    if (launch.nonBlockingInput) {
        const std::string& input = launch.input.value_or("");
        ASSERT_EQ(write(in.writeEnd.get(), input.data(), input.size()),
                  static_cast<ssize_t>(input.size()));
        ASSERT_EQ(fcntl(in.readEnd.get(), F_SETFL, O_NONBLOCK), 0) << std::strerror(errno);
        heldOpen.reset(in.writeEnd.release());
    }
    Environment environment(launch.computerPick);
    Child child;
    ASSERT_NO_FATAL_FAILURE(spawnProgram(actions, environment, child, launch.sigpipeIgnored));
    in.readEnd.reset();
    out.writeEnd.reset();
    err.writeEnd.reset();
    fcntl(in.writeEnd.get(), F_SETFL, O_NONBLOCK);

    InputFeed feed(launch);
    if (feed.done() || launch.nonBlockingInput) {
        in.writeEnd.reset();
    }
    Fd* sources[2] = {&out.readEnd, &err.readEnd};
    std::string* sinks[2] = {&result.out, &result.err};
    while (out.readEnd.isOpen() || err.readEnd.isOpen()) {
        pollfd fds[3] = {{in.writeEnd.get(), POLLOUT, 0},
                         {out.readEnd.get(), POLLIN, 0},
                         {err.readEnd.get(), POLLIN, 0}};
        if (poll(fds, 3, silenceLimitMs) <= 0) {
            ADD_FAILURE() << "the program neither wrote nor ended for " << silenceLimitMs << " ms";
            break;
        }
        if (fds[0].revents != 0 && (!feed.sendSome(in.writeEnd.get()) || feed.done())) {
            in.writeEnd.reset();
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i + 1].revents != 0) {
                char buffer[4096];
                const ssize_t n = read(sources[i]->get(), buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                }
                if (n <= 0 || (i == 0 && launch.readerLeaves)) {
                    sources[i]->reset();
                }
            }
        }
        if (result.out.size() + result.err.size() > outputLimit) {
            ADD_FAILURE() << "the program wrote more than " << outputLimit << " bytes";
            break;
        }
    }
    // A program that has not ended by now never will by itself.
    if (out.readEnd.isOpen() || err.readEnd.isOpen()) {
        child.kill();
    }
    in.writeEnd.reset();
    rusage usage{};
    result.status = exitStatus(child.wait(&usage));
    result.peakKiB = usage.ru_maxrss;
    result.inputLeft = launch.nonBlockingInput ? 0 : feed.left();
}

const std::string& drawn = transcript::drawnRound;
const std::string& you = transcript::playerWins;
const std::string& computer = transcript::computerWins;

TEST(Program, PlaysAWholeMatchOnPipedInput)
{
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run({"1\n2\n3\n", rock}, r));
    EXPECT_SAME_TEXT(r.out, transcript::rockMatch);
    EXPECT_SAME_TEXT(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// What a slip in the reading of entries would take for a move: a number whose
// digits add up to one, and the control bytes just below and above the blanks.
TEST(Program, RefusesNumbersAndBytesThatOnlyLookLikeMoves)
{
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run({"10\n\b1\n\x1b"
                                 "2\n1\n2\n3\n",
                                 rock},
                                r));
    EXPECT_SAME_TEXT(r.out, transcript::withRefusals(1, 3));
    EXPECT_SAME_TEXT(r.err, "");
    EXPECT_EQ(r.status, 0);
}

struct ClockCase {
    const char* name;
    int pick;
    std::vector<transcript::Round> rounds;
    std::string verdict;
};

void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClockTest : public testing::TestWithParam<ClockCase> {};

// Rock against each move the clock second can give.
TEST_P(ClockTest, PicksTheComputersMoveFromTheClock)
{
    const ClockCase& c = GetParam();
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run({"1\n1\n1\n", c.pick}, r));
    EXPECT_SAME_TEXT(r.out, transcript::wholeMatch(c.rounds, c.verdict));
    EXPECT_SAME_TEXT(r.err, "");
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Program, ClockTest,
    testing::Values(
        ClockCase{"Rock",
                  rock,
                  {{'r', 'r', drawn, 1, 1}, {'r', 'r', drawn, 2, 2}, {'r', 'r', drawn, 3, 3}},
                  transcript::drawnMatch},
        ClockCase{
            "Paper",
            paper,
            {{'r', 'p', computer, 0, 1}, {'r', 'p', computer, 0, 2}, {'r', 'p', computer, 0, 3}},
            transcript::computerWinsMatch},
        ClockCase{"Scissors",
                  scissors,
                  {{'r', 's', you, 1, 0}, {'r', 's', you, 2, 0}, {'r', 's', you, 3, 0}},
                  transcript::playerWinsMatch}),
    testing::PrintToStringParamName());

using transcript::afterOneRound;
using transcript::firstPrompt;
using transcript::inputEnded;
using transcript::readError;
using transcript::writeError;

// Standard input as the program may be given it, whose first read fails.
struct ReadErrorCase {
    const char* name;
    Launch launch;
    std::string reason;
};

void PrintTo(const ReadErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

Launch inputClosed()
{
    return {std::nullopt, rock};
}

Launch inputFrom(const char* path)
{
    Launch launch{"", rock};
    launch.inputPath = path;
    return launch;
}

// As a shell or a parent can leave it: the entry in front of the failed read
// is not played, and the game waits for nothing more.
Launch nonBlockingInput(const std::string& input)
{
    Launch launch{input, rock};
    launch.nonBlockingInput = true;
    return launch;
}

class ReadErrorTest : public testing::TestWithParam<ReadErrorCase> {};

TEST_P(ReadErrorTest, StopsAtTheFirstPromptAndNamesTheError)
{
    const ReadErrorCase& c = GetParam();
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run(c.launch, r));
    EXPECT_SAME_TEXT(r.out, firstPrompt + "\n");
    EXPECT_SAME_TEXT(r.err, readError(c.reason));
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Program, ReadErrorTest,
    testing::Values(ReadErrorCase{"StandardInputClosed", inputClosed(), "Bad file descriptor"},
                    ReadErrorCase{"StandardInputADirectory", inputFrom("/"), "Is a directory"},
                    ReadErrorCase{"NonBlockingInputWithNothingInIt", nonBlockingInput("1"),
                                  "Resource temporarily unavailable"}),
    testing::PrintToStringParamName());

TEST(Program, SaysWhenTheInputEndsBeforeTheMatchIsOver)
{
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run({"1\n2\n", rock}, r));
    EXPECT_SAME_TEXT(
        r.out, transcript::rockMatch.substr(0, transcript::rockMatch.rfind(transcript::prompt) +
                                                   transcript::prompt.size()) +
                   "\n");
    EXPECT_SAME_TEXT(r.err, inputEnded);
    EXPECT_EQ(r.status, 1);
}

// As in `rps >log 2>&1`: the line feed behind the last prompt comes first.
TEST(Program, EndsItsLastLineBeforeTheMessageOnASharedPipe)
{
    Launch launch{"1\n", rock};
    launch.errorsWithOutput = true;
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run(launch, r));
    EXPECT_SAME_TEXT(r.out, afterOneRound + "\n" + inputEnded);
    EXPECT_EQ(r.status, 1);
}

TEST(Program, FailsWhenTheOutputCannotBeWritten)
{
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run({"1\n2\n3\n", rock, "/dev/full"}, r));
    EXPECT_SAME_TEXT(r.err, writeError("No space left on device"));
    EXPECT_EQ(r.status, 1);
}

// Far more refused lines than the pipes hold, so that a program that read on
// past the failed write would take them all.
constexpr std::size_t endless = std::size_t{1} << 21;

struct ReaderGoneCase {
    const char* name;
    bool sigpipeIgnored;
    std::string err;
    int status;
};

void PrintTo(const ReaderGoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReaderGoneTest : public testing::TestWithParam<ReaderGoneCase> {};

// The output's reader goes away part-way through refused input; the program
// reads no more, whether the signal or the failed write stops it.
TEST_P(ReaderGoneTest, StopsRefusedInputAtOnce)
{
    const ReaderGoneCase& c = GetParam();
    Launch launch{"", rock};
    launch.leadCopies = endless;
    launch.leadPiece = "y\n";
    launch.readerLeaves = true;
    launch.sigpipeIgnored = c.sigpipeIgnored;
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run(launch, r));
    // What the reader took before it went: the start of the answers.
    std::string answers = firstPrompt;
    while (answers.size() < r.out.size()) {
        answers += transcript::refusal + transcript::prompt;
    }
    EXPECT_FALSE(r.out.empty());
    EXPECT_SAME_TEXT(r.out, answers.substr(0, r.out.size()));
    EXPECT_SAME_TEXT(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_GT(r.inputLeft, endless);
}

INSTANTIATE_TEST_SUITE_P(
    Program, ReaderGoneTest,
    testing::Values(ReaderGoneCase{"SigpipeIgnored", true, writeError("Broken pipe"), 1},
                    ReaderGoneCase{"SigpipeAtItsDefault", false, "", 128 + SIGPIPE}),
    testing::PrintToStringParamName());

// Far more output than a pipe holds comes back while the input is still being sent.
TEST(Program, AnswersAHundredThousandRefusedLines)
{
    Launch launch{"1\n2\n3\n", rock};
    launch.leadCopies = 100000;
    launch.leadPiece = "x\n";
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run(launch, r));
    EXPECT_SAME_TEXT(r.out, transcript::withRefusals(1, 100000));
    EXPECT_SAME_TEXT(r.err, "");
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
    // Twice the margin below, which a line held whole would pass.
    launch.leadCopies = std::size_t{8} << 20;
    launch.leadPiece = std::string(1, GetParam());
    // The program starts as a copy of this process, whose peak it inherits.
    rusage own{};
    getrusage(RUSAGE_SELF, &own);
    ProgramRun r;
    ASSERT_NO_FATAL_FAILURE(run(launch, r));
    EXPECT_SAME_TEXT(r.out, transcript::withRefusals(1, 1));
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

// Reads from the terminal until the screen holds `expected`, and no longer
// once the program has ended or the screen can no longer match.
void readScreenUntil(int terminal, std::string& screen, const std::string& expected)
{
    while (screen.size() < expected.size() && expected.compare(0, screen.size(), screen) == 0) {
        pollfd fd{terminal, POLLIN, 0};
        if (poll(&fd, 1, silenceLimitMs) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t n =
            read(terminal, buffer, std::min(sizeof buffer, expected.size() - screen.size()));
        if (n <= 0) {
            break;
        }
        screen.append(buffer, static_cast<std::size_t>(n));
    }
    ASSERT_SAME_TEXT(screen, expected);
}

// Reads what more comes until the program closes the terminal; false when
// it falls silent without doing so.
bool readScreenToItsEnd(int terminal, std::string& screen)
{
    while (screen.size() <= outputLimit) {
        pollfd fd{terminal, POLLIN, 0};
        if (poll(&fd, 1, silenceLimitMs) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) {
            return true;
        }
        screen.append(buffer, static_cast<std::size_t>(n));
    }
    return false;
}

// A pseudo-terminal: the side that the test reads and types at, and the
// device that the program is given.
void openTerminal(Fd& terminal, Fd& device)
{
    int fds[2]{-1, -1};
    ASSERT_EQ(openpty(&fds[0], &fds[1], nullptr, nullptr, nullptr), 0) << std::strerror(errno);
    terminal.reset(fds[0]);
    device.reset(fds[1]);
}

// Where the player types: on the terminal itself, or into a pipe while the
// screen is a terminal (where the C library alone would not show the prompt).
enum class Keyboard { terminal, pipe };

void PrintTo(Keyboard keyboard, std::ostream* os)
{
    *os << (keyboard == Keyboard::terminal ? "TypedOnTheTerminal" : "TypedIntoAPipe");
}

class PromptTest : public testing::TestWithParam<Keyboard> {};

TEST_P(PromptTest, ShowsEachPromptOnTheTerminalBeforeWaiting)
{
    Fd terminal;
    Fd device;
    ASSERT_NO_FATAL_FAILURE(openTerminal(terminal, device));
    // Raw, so that the screen holds the program's bytes alone: no echo, no CR.
    termios mode{};
    tcgetattr(device.get(), &mode);
    cfmakeraw(&mode);
    tcsetattr(device.get(), TCSANOW, &mode);
    Pipe keyPipe;
    if (GetParam() == Keyboard::pipe) {
        ASSERT_NO_FATAL_FAILURE(makePipe(keyPipe));
    }
    const bool typedOnTerminal = GetParam() == Keyboard::terminal;
    const int keysIn = typedOnTerminal ? device.get() : keyPipe.readEnd.get();
    const int keysOut = typedOnTerminal ? terminal.get() : keyPipe.writeEnd.get();

    SpawnActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), keysIn, 0);
    posix_spawn_file_actions_adddup2(actions.get(), device.get(), 1);
    posix_spawn_file_actions_adddup2(actions.get(), device.get(), 2);
    posix_spawn_file_actions_addclose(actions.get(), terminal.get());
    posix_spawn_file_actions_addclose(actions.get(), device.get());
    Environment environment(rock);
    Child child;
    ASSERT_NO_FATAL_FAILURE(spawnProgram(actions, environment, child));
    device.reset();
    keyPipe.readEnd.reset();

    const std::string& match = transcript::rockMatch;
    const std::string& prompt = transcript::prompt;
    std::string screen;
    std::size_t promptEnd = 0;
    for (const char* entry : {"1\n", "2\n", "3\n"}) {
        promptEnd = match.find(prompt, promptEnd) + prompt.size();
        ASSERT_NO_FATAL_FAILURE(
            readScreenUntil(terminal.get(), screen, match.substr(0, promptEnd)));
        ASSERT_EQ(write(keysOut, entry, 2), 2);
    }
    ASSERT_NO_FATAL_FAILURE(readScreenUntil(terminal.get(), screen, match));
    // Then the program ends, with nothing more on the screen.
    if (!readScreenToItsEnd(terminal.get(), screen)) {
        ADD_FAILURE() << "the program did not end after its verdict";
        child.kill();
    }
    EXPECT_SAME_TEXT(screen, match);
    EXPECT_EQ(exitStatus(child.wait(nullptr)), 0);
}

INSTANTIATE_TEST_SUITE_P(Program, PromptTest, testing::Values(Keyboard::terminal, Keyboard::pipe),
                         testing::PrintToStringParamName());

// As a terminal window starts it: the program leads a session of its own,
// whose controlling terminal is its input and output. The whole match and
// an Enter more are typed ahead, a line at a time as the terminal gives
// them; the Enter typed ahead is dropped, and only a fresh one ends the game.
// Starts the program as the leader of a session of its own whose terminal
// is DEVICE, on all its standard streams, with SIGPIPE at its default; a
// failed start ends the child with 127. The terminal is taken by
// TIOCSCTTY, which posix_spawn cannot do, and not by opening the device
// again: a chroot's /dev/pts may refuse a user their own pseudo-terminal.
void spawnOnTerminal(int device, int terminal, Environment& environment, Child& child)
{
    std::vector<std::string> command{RPS_PROGRAM_COMMAND};
    std::vector<char*> arguments = argumentsOf(command);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0) << "cannot fork: " << std::strerror(errno);
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        if (setsid() >= 0 && ioctl(device, TIOCSCTTY, 0) == 0 && dup2(device, 0) == 0 &&
            dup2(device, 1) == 1 && dup2(device, 2) == 2 && close(device) == 0 &&
            close(terminal) == 0 && sigaction(SIGPIPE, &defaultAction, nullptr) == 0) {
            execve(arguments[0], arguments.data(), environment.get());
        }
        _exit(127);
    }
    child.adopt(pid);
}

// Whether a process that leads its session is told so by its terminal:
// qemu-user answers TIOCGSID with 0, so that no program under it can tell.
bool terminalTellsItsSession()
{
    Fd terminal;
    Fd device;
    openTerminal(terminal, device);
    const pid_t pid = fork();
    if (pid == 0) {
        pid_t session = -1;
        const bool told = setsid() >= 0 && ioctl(device.get(), TIOCSCTTY, 0) == 0 &&
                          ioctl(device.get(), TIOCGSID, &session) == 0 && session == getpid();
        _exit(told ? 0 : 1);
    }
    int status = -1;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(Program, AsksForEnterOnATerminalOfItsOwn)
{
    if (!terminalTellsItsSession()) {
        GTEST_SKIP()
            << "this system (qemu-user, say) tells no process that it leads its terminal's session";
    }
    Fd terminal;
    Fd device;
    ASSERT_NO_FATAL_FAILURE(openTerminal(terminal, device));
    // Lines as typed, but no echo and no CR, so that the screen holds the
    // program's bytes alone.
    termios mode{};
    tcgetattr(device.get(), &mode);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(device.get(), TCSANOW, &mode);
    Environment environment(rock);
    Child child;
    ASSERT_NO_FATAL_FAILURE(spawnOnTerminal(device.get(), terminal.get(), environment, child));
    device.reset();

    const std::string typedAhead = "1\n2\n3\n\n";
    ASSERT_EQ(write(terminal.get(), typedAhead.data(), typedAhead.size()),
              static_cast<ssize_t>(typedAhead.size()));
    const std::string asked = transcript::rockMatch + transcript::holdRequest;
    std::string screen;
    ASSERT_NO_FATAL_FAILURE(readScreenUntil(terminal.get(), screen, asked));
    ASSERT_TRUE(child.running()) << "the program ended before a fresh Enter";
    ASSERT_EQ(write(terminal.get(), "\n", 1), 1);
    if (!readScreenToItsEnd(terminal.get(), screen)) {
        ADD_FAILURE() << "the program did not end after a fresh Enter";
        child.kill();
    }
    EXPECT_SAME_TEXT(screen, asked);
    EXPECT_EQ(exitStatus(child.wait(nullptr)), 0);
}

}  // namespace
