#include "entry_reader.h"

#include "entry_cases.h"
#include "failing_streams.h"
#include "scratch_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class ReadEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(ReadEntryTest, TakesEachEntryInTurn)
{
    const EntryCase& c = GetParam();
    std::FILE* file = streamHolding(c.input);
    ASSERT_NE(file, nullptr);
    Input in{file};
    std::vector<int> entries;
    // One read more than the case expects, which must find the end.
    for (std::size_t i = 0; i <= c.entries.size(); ++i) {
        const int entry = readEntry(in);
        if (entry == noEntry) {
            break;
        }
        entries.push_back(entry);
    }
    closeStreams({file});
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(in.error, 0);
}

INSTANTIATE_TEST_SUITE_P(Reader, ReadEntryTest, testing::ValuesIn(entryCases),
                         testing::PrintToStringParamName());

#if defined(__GLIBC__)
// The C library keeps no failure: a stream may give more after one, which a
// reader that went on would take for what the player typed next.
TEST(Reader, ReadsNothingMoreOnceAReadHasFailed)
{
    using namespace failing_streams;
    FailingStreams streams{{{{"1"}, failure(EAGAIN), {"2\n3\n"}}}, outputWithRoom(plenty), {}};
    std::FILE* file = scriptedInput(streams);
    ASSERT_NE(file, nullptr);
    Input in{file};
    EXPECT_EQ(readEntry(in), noEntry);
    EXPECT_EQ(readEntry(in), noEntry);
    EXPECT_EQ(readByte(in), EOF);
    closeStreams({file});
    EXPECT_EQ(in.error, EAGAIN);
    EXPECT_EQ(afterFirstFailure(streams.calls).reads, 0U);
}
#endif

}  // namespace
