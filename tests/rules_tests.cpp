#include "rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>

namespace {

// While set, the calendar clock of this test program stands at that second.
std::optional<std::time_t> pinnedSecond;

}  // namespace

namespace {

std::time_t pinnedOrRealSecond(std::time_t* result)
{
    const std::time_t now =
        pinnedSecond ? *pinnedSecond
                     : std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    if (result != nullptr) {
        *result = now;
    }
    return now;
}

}  // namespace

// Stands in for the C library's clock, which the draw reads on every call.
#if defined(_WIN32)
// There time() calls the C runtime's _time64, by name or through the DLL's
// import entry, and the link of this program wraps both (--wrap): each call
// comes here instead.
extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
std::time_t __wrap__time64(std::time_t* result)
{
    return pinnedOrRealSecond(result);
}
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
std::time_t (*__wrap___imp__time64)(std::time_t*) = __wrap__time64;
}
#else
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" std::time_t time(std::time_t* result)
{
    return pinnedOrRealSecond(result);
}
#endif

namespace {

struct Judgement {
    char first;
    char second;
    int result;
};

void PrintTo(const Judgement& j, std::ostream* os)
{
    *os << j.first << " against " << j.second;
}

class JudgeTest : public testing::TestWithParam<Judgement> {};

TEST_P(JudgeTest, DecidesEachPairOfMoves)
{
    const Judgement& j = GetParam();
    EXPECT_EQ(greater(j.first, j.second), j.result);
}

INSTANTIATE_TEST_SUITE_P(AllNinePairs, JudgeTest,
                         testing::Values(Judgement{'r', 'r', -1}, Judgement{'r', 'p', 0},
                                         Judgement{'r', 's', 1}, Judgement{'p', 'r', 1},
                                         Judgement{'p', 'p', -1}, Judgement{'p', 's', 0},
                                         Judgement{'s', 'r', 0}, Judgement{'s', 'p', 1},
                                         Judgement{'s', 's', -1}));

class DrawTest : public testing::Test {
protected:
    void TearDown() override { pinnedSecond.reset(); }
};

TEST_F(DrawTest, StaysWithinRangeForEveryClockSecond)
{
    for (const int n : {1, 2, 3, 1000}) {
        std::set<int> seen;
        for (std::time_t second = 0; second < 500; ++second) {
            pinnedSecond = second;
            const int drawn = generateRandomNumber(n);
            ASSERT_GE(drawn, 0) << "n " << n << ", second " << second;
            ASSERT_LT(drawn, n) << "n " << n << ", second " << second;
            seen.insert(drawn);
        }
        // The clock drives the draw: over many seconds every outcome of a small n shows up.
        if (n <= 3) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(n)) << "n " << n;
        }
    }
}

// The computer's move is the one the library's generator gives for the second
// it is drawn in: not the second before it nor the one after, and with every
// bit of today's seconds, which no longer fit in 16 bits.
TEST_F(DrawTest, IsTheGeneratorsNumberForTheSecondOfTheDraw)
{
    for (const std::time_t first : {std::time_t{1000}, std::time_t{1798156800}}) {
        for (std::time_t second = first; second < first + 100; ++second) {
            std::srand(static_cast<unsigned>(second));
            const int expected = std::rand() % 3;
            pinnedSecond = second;
            EXPECT_EQ(generateRandomNumber(3), expected) << "second " << second;
        }
    }
}

TEST_F(DrawTest, DependsOnlyOnTheSecondNotOnEarlierDraws)
{
    for (std::time_t second = 0; second < 100; ++second) {
        pinnedSecond = second;
        const int first = generateRandomNumber(3);
        // Whatever else used the generator in between, the draw seeds it afresh.
        std::srand(12345);
        (void)std::rand();
        EXPECT_EQ(generateRandomNumber(3), first) << "second " << second;
    }
}

TEST_F(DrawTest, TwoCallsWithinOneRealSecondAgree)
{
    // Retried only when the real clock ticked over between the two calls.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::time_t before = time(nullptr);
        const int first = generateRandomNumber(3);
        const int second = generateRandomNumber(3);
        if (time(nullptr) == before) {
            EXPECT_EQ(first, second);
            return;
        }
    }
    FAIL() << "the clock ticked over during every attempt";
}

}  // namespace
