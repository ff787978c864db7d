#include "console_window.h"

#include <gtest/gtest.h>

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
    [](const testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

}  // namespace
