// The guides quote the game's texts: the README, rps(6), the Windows
// README.txt, the autopkgtests, the benchmark's dialogue in C, which writes
// them all, and the scripts that look for them in a match (play-match and
// its check, and the dialogue with the arm64 guest's console). Each quote
// is checked against the text that the tests know, so that a changed text
// fails here until every copy follows, and not only in the slow steps that
// run those scripts.

#include "transcript.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Guide {
    const char* path;  // from the top of the source tree
    std::vector<std::string> texts;
    bool inCheckout = false;  // the release tarball leaves it out
};

void PrintTo(const Guide& g, std::ostream* os)
{
    *os << g.path;
}

// A line of a text as a guide quotes it: without the tabs and spaces around
// it that lay it out on the screen. Each line of a text is a quote of its
// own, as a program that writes the text may write it a line at a time.
std::string withoutLayout(const std::string& text)
{
    const char* const layout = " \t\n";
    const std::size_t first = text.find_first_not_of(layout);
    const std::size_t last = text.find_last_not_of(layout);
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Prose reflows a text across lines: every run of white space as one space.
std::string reflowed(const std::string& text)
{
    std::string flat;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank) {
            flat += c;
        } else if (flat.empty() || flat.back() != ' ') {
            flat += ' ';
        }
    }
    return flat;
}

// The line of a box that holds its words.
std::string boxLine(const std::string& box)
{
    const std::size_t start = box.find('|');
    return box.substr(start, box.find('\n', start) - start);
}

class GuideTest : public testing::TestWithParam<Guide> {};

TEST_P(GuideTest, QuotesTheGamesTextsAsTheyAre)
{
    const Guide& guide = GetParam();
    std::ifstream file(std::string(RPS_SOURCE_DIR "/") + guide.path, std::ios::binary);
    if (!file && guide.inCheckout) {
        GTEST_SKIP() << guide.path << " is not in a release tarball";
    }
    ASSERT_TRUE(file) << "cannot read " << guide.path;
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string prose = reflowed(contents.str());
    std::vector<std::string> quotes;
    for (const std::string& text : guide.texts) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (!withoutLayout(line).empty()) {
                quotes.push_back(withoutLayout(line));
            }
        }
    }
    for (const std::string& quote : quotes) {
        EXPECT_NE(prose.find(reflowed(quote)), std::string::npos)
            << guide.path << " does not quote \"" << quote << "\"";
    }
}

using namespace transcript;

INSTANTIATE_TEST_SUITE_P(
    Guides, GuideTest,
    testing::Values(
        Guide{"README.md", {prompt, refusal, inputEnded, holdRequest}},
        Guide{"doc/rps.6.in", {prompt, refusal, inputEnded, readError(""), writeError("")}},
        Guide{"packaging/windows-readme.txt",
              {holdRequest, prompt, refusal, inputEnded, readError(""), writeError("")}},
        Guide{"debian/tests/refused-entry-and-end-of-input", {prompt, refusal, inputEnded}, true},
        Guide{"debian/tests/whole-match",
              {computerChoice, boxLine(playerWinsMatch), boxLine(computerWinsMatch)},
              true},
        Guide{"benchmark/dialogue.c",
              {banner, legend, prompt, refusal, computerWins, drawnRound, playerWins,
               finalScoreHeading, playerWinsMatch, computerWinsMatch, drawnMatch}},
        Guide{"scripts/play-match",
              {boxLine(playerWinsMatch), boxLine(computerWinsMatch), boxLine(drawnMatch)}},
        Guide{"tests/check_play_match.sh",
              {boxLine(playerWinsMatch), boxLine(computerWinsMatch), boxLine(drawnMatch), prompt,
               drawnRound}},
        Guide{"scripts/guest-console.exp",
              {prompt, boxLine(playerWinsMatch), boxLine(computerWinsMatch), boxLine(drawnMatch)}}),
    [](const testing::TestParamInfo<Guide>& info) {
        std::string name;
        for (const char c : std::string(info.param.path)) {
            name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });

}  // namespace
