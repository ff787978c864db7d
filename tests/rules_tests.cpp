#include "rules.h"

#include "pinned_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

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

TEST(DrawTest, StaysWithinRangeForEveryClockSecond)
{
    for (const int n : {1, 2, 3, 1000}) {
        std::set<int> seen;
        for (std::time_t second = 0; second < 500; ++second) {
            pinClock(second);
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
TEST(DrawTest, IsTheGeneratorsNumberForTheSecondOfTheDraw)
{
    for (const std::time_t first : {std::time_t{1000}, std::time_t{1798156800}}) {
        for (std::time_t second = first; second < first + 100; ++second) {
            std::srand(static_cast<unsigned>(second));
            const int expected = std::rand() % 3;
            pinClock(second);
            EXPECT_EQ(generateRandomNumber(3), expected) << "second " << second;
        }
    }
}

TEST(DrawTest, DependsOnlyOnTheSecondNotOnEarlierDraws)
{
    for (std::time_t second = 0; second < 100; ++second) {
        pinClock(second);
        const int first = generateRandomNumber(3);
        // Whatever else used the generator in between, the draw seeds it afresh.
        std::srand(12345);
        (void)std::rand();
        EXPECT_EQ(generateRandomNumber(3), first) << "second " << second;
    }
}

}  // namespace
