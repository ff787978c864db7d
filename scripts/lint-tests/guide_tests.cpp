// The guides quote the game's texts: the README, rps(6), the Windows
// README.txt, the autopkgtests, the benchmark's dialogue in C, which writes
// them all, and the scripts that look for them in a match (play-match and
// its check, the dialogue with the arm64 guest's console, and the match
// played from the desktop entry). Each quote
// is checked against the text that the tests know, so that a changed text
// fails here until every copy follows, and not only in the slow steps that
// run those scripts. Every file of the project's folders that quotes a text
// must have a row, and the checker itself is tried on guides of its own.

#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct Guide {
    const char* path;  // from the top of the source tree
    std::vector<std::string> texts;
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

// What a guide of these texts must hold: every line of each, but the blank.
std::vector<std::string> quotesOf(const std::vector<std::string>& texts)
{
    std::vector<std::string> quotes;
    for (const std::string& text : texts) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (!withoutLayout(line).empty()) {
                quotes.push_back(withoutLayout(line));
            }
        }
    }
    return quotes;
}

// The quotes of these texts that a guide's contents lack.
std::vector<std::string> missingQuotes(const std::string& contents,
                                       const std::vector<std::string>& texts)
{
    const std::string prose = reflowed(contents);
    std::vector<std::string> missing;
    for (const std::string& quote : quotesOf(texts)) {
        if (prose.find(reflowed(quote)) == std::string::npos) {
            missing.push_back(quote);
        }
    }
    return missing;
}

enum class Reading { read, leftOut, missing };

// A guide as the tree at TOP holds it. The release tarball leaves out
// debian/, so a guide there may be absent where the whole of debian/ is;
// any other guide that cannot be read is missing, and fails.
Reading readGuide(const std::string& top, const std::string& path, std::string& contents)
{
    std::ifstream file(top + "/" + path, std::ios::binary);
    if (!file) {
        const bool ofDebian = path.rfind("debian/", 0) == 0;
        const bool treeHasDebian = std::ifstream(top + "/debian/control").good();
        return ofDebian && !treeHasDebian ? Reading::leftOut : Reading::missing;
    }
    std::ostringstream read;
    read << file.rdbuf();
    contents = read.str();
    return Reading::read;
}

// What the check of a guide found in a tree: that the tree leaves it out,
// or what is wrong with it (nothing, for a guide that quotes every text).
struct GuideCheck {
    bool leftOut = false;
    std::vector<std::string> faults;
};

GuideCheck checkGuide(const std::string& top, const Guide& guide)
{
    GuideCheck check;
    std::string contents;
    switch (readGuide(top, guide.path, contents)) {
    case Reading::leftOut:
        check.leftOut = true;
        break;
    case Reading::missing:
        check.faults.push_back(std::string("cannot read ") + guide.path);
        break;
    case Reading::read:
        for (const std::string& quote : missingQuotes(contents, guide.texts)) {
            check.faults.push_back(std::string(guide.path) + " does not quote \"" + quote + "\"");
        }
        break;
    }
    return check;
}

using namespace transcript;

const std::vector<Guide>& guides()
{
    static const std::vector<Guide> rows{
        {"README.md", {prompt, refusal, inputEnded, holdRequest}},
        {"doc/rps.6.in", {prompt, refusal, inputEnded, readError(""), writeError(""), holdRequest}},
        {"packaging/windows-readme.txt",
         {holdRequest, prompt, refusal, inputEnded, readError(""), writeError("")}},
        {"debian/tests/refused-entry-and-end-of-input", {prompt, refusal, inputEnded}},
        {"debian/tests/whole-match",
         {computerChoice, boxLine(playerWinsMatch), boxLine(computerWinsMatch)}},
        {"benchmark/dialogue.c",
         {banner, legend, prompt, refusal, computerWins, drawnRound, playerWins, finalScoreHeading,
          playerWinsMatch, computerWinsMatch, drawnMatch}},
        {"scripts/play-match",
         {boxLine(playerWinsMatch), boxLine(computerWinsMatch), boxLine(drawnMatch)}},
        {"scripts/desktop-match", {boxLine(playerWinsMatch), holdRequest}},
        {"scripts/lint-tests/check_play_match.sh",
         {boxLine(playerWinsMatch), boxLine(computerWinsMatch), boxLine(drawnMatch), prompt,
          drawnRound}},
        {".ci/fresh/guest-console.exp",
         {prompt, boxLine(playerWinsMatch), boxLine(computerWinsMatch), boxLine(drawnMatch)}},
        // The guest's side of the console, as the guards' stand-in plays it.
        {".ci/guards/guest.bats", {prompt, boxLine(playerWinsMatch)}},
    };
    return rows;
}

// Every text of the game that a guide may quote.
std::vector<std::string> gameTexts()
{
    return {banner,
            legend,
            prompt,
            refusal,
            computerWins,
            drawnRound,
            playerWins,
            playerWinsMatch,
            computerWinsMatch,
            drawnMatch,
            playerChoice,
            computerChoice,
            finalScoreHeading,
            inputEnded,
            readError(""),
            writeError(""),
            holdRequest};
}

// The files of the tree at TOP that quote a line of these texts with a word
// in it (a box's border is no quote), in the folders where the project keeps
// its own files, each folder's files alone: not the build folders, which
// hold copies of the texts, nor src/, where they come from. The tests' own home of
// the texts and the record of past releases are no guides either.
std::set<std::string> filesQuoting(const std::string& top, const std::vector<std::string>& texts)
{
    std::vector<std::string> keys;
    for (const std::string& quote : quotesOf(texts)) {
        if (std::any_of(quote.begin(), quote.end(),
                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; })) {
            keys.push_back(reflowed(quote));
        }
    }
    const std::set<std::string> notGuides{"CHANGELOG.md", "tests/transcript.h"};
    std::set<std::string> found;
    for (const std::string folder :
         {"", ".ci", ".ci/fresh", ".ci/guards", ".ci/steps", "benchmark", "debian/tests", "doc",
          "packaging", "scripts", "scripts/lint-tests", "tests"}) {
        // A folder that the tree lacks (debian/tests in the tarball) has nothing.
        std::error_code error;
        std::filesystem::directory_iterator entry(std::filesystem::path(top) / folder, error);
        for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
            const std::string path =
                (folder.empty() ? "" : folder + "/") + entry->path().filename().string();
            std::string contents;
            if (!entry->is_regular_file() || notGuides.count(path) != 0 ||
                readGuide(top, path, contents) != Reading::read) {
                continue;
            }
            const std::string prose = reflowed(contents);
            if (std::any_of(keys.begin(), keys.end(), [&prose](const std::string& key) {
                    return prose.find(key) != std::string::npos;
                })) {
                found.insert(path);
            }
        }
    }
    return found;
}

// A case's name as GoogleTest takes it: letters, digits and '_' alone.
std::string caseName(const char* words)
{
    std::string name;
    for (const char c : std::string(words)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

class GuideTest : public testing::TestWithParam<Guide> {};

TEST_P(GuideTest, QuotesTheGamesTextsAsTheyAre)
{
    const GuideCheck check = checkGuide(RPS_SOURCE_DIR, GetParam());
    if (check.leftOut) {
        GTEST_SKIP() << GetParam().path << " is not in a release tarball";
    }
    EXPECT_EQ(check.faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Guides, GuideTest, testing::ValuesIn(guides()),
                         [](const testing::TestParamInfo<Guide>& info) {
                             return caseName(info.param.path);
                         });

TEST(Guides, EveryFileThatQuotesATextHasARow)
{
    std::set<std::string> rows;
    for (const Guide& guide : guides()) {
        std::string contents;
        if (readGuide(RPS_SOURCE_DIR, guide.path, contents) == Reading::read) {
            rows.insert(guide.path);
        }
    }
    EXPECT_EQ(filesQuoting(RPS_SOURCE_DIR, gameTexts()), rows);
}

// A system of .ci/systems where the newcomer's walk runs, as the README
// names it: "debian-12" as "Debian 12", with its guests' architectures.
struct WalkedSystem {
    std::string system;
    std::string named;
    std::vector<std::string> guests;

    bool operator==(const WalkedSystem& other) const
    {
        return system == other.system && named == other.named && guests == other.guests;
    }
};

void PrintTo(const WalkedSystem& s, std::ostream* os)
{
    *os << s.system << " (" << s.named << ")";
}

struct SystemsTable {
    std::vector<WalkedSystem> walked;
    std::vector<std::string> faults;
};

// The systems of a table in the form of .ci/systems whose walk is yes. Its
// columns are found by the names in its header, the comment line that starts
// "# system" as scripts/package finds that of .ci/architectures, so that a
// column inserted anywhere moves none of those read here.
SystemsTable readSystems(const std::string& table)
{
    SystemsTable read;
    std::map<std::string, std::size_t> columns;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        const std::vector<std::string> fields{std::istream_iterator<std::string>(words),
                                              std::istream_iterator<std::string>()};
        if (line.rfind("# system ", 0) == 0) {
            for (std::size_t i = 1; i < fields.size(); ++i) {
                columns[fields[i]] = i - 1;
            }
            continue;
        }
        if (fields.empty() || line[0] == '#') {
            continue;
        }
        std::map<std::string, std::string> row;
        for (const char* const name : {"system", "vendor", "guests", "walk"}) {
            const auto column = columns.find(name);
            if (column == columns.end() || column->second >= fields.size()) {
                read.faults.push_back("no " + std::string(name) + " in the row \"" + line + "\"");
            } else {
                row[name] = fields[column->second];
            }
        }
        if (row.size() < 4 || row["walk"] != "yes") {
            continue;
        }
        WalkedSystem walked{row["system"], row["vendor"], {}};
        walked.named[0] =
            static_cast<char>(std::toupper(static_cast<unsigned char>(walked.named[0])));
        walked.named += " " + walked.system.substr(walked.system.find('-') + 1);
        std::istringstream archs(row["guests"] == "-" ? "" : row["guests"]);
        for (std::string arch; std::getline(archs, arch, ',');) {
            walked.guests.push_back(arch);
        }
        read.walked.push_back(walked);
    }
    return read;
}

// The README names the systems on which the game is proven, and the
// architectures of their guests, as .ci/systems has them, for each system
// where the newcomer's walk runs.
TEST(Guides, TheReadmeNamesTheSystemsOfTheTable)
{
    std::string systems;
    std::string readme;
    ASSERT_EQ(readGuide(RPS_SOURCE_DIR, ".ci/systems", systems), Reading::read);
    ASSERT_EQ(readGuide(RPS_SOURCE_DIR, "README.md", readme), Reading::read);
    const std::string prose = reflowed(readme);
    const SystemsTable table = readSystems(systems);
    EXPECT_EQ(table.faults, std::vector<std::string>{});
    EXPECT_FALSE(table.walked.empty()) << ".ci/systems has no system with a walk";
    for (const WalkedSystem& walked : table.walked) {
        EXPECT_NE(prose.find(walked.named), std::string::npos)
            << "README.md does not name " << walked.named << " of .ci/systems";
        for (const std::string& arch : walked.guests) {
            EXPECT_NE(prose.find(arch), std::string::npos)
                << "README.md does not name the guest architecture " << arch << " of "
                << walked.system;
        }
    }
}

// The reader of .ci/systems on tables of its own.
struct SystemsCase {
    const char* what;
    std::string table;
    std::vector<WalkedSystem> walked;
    std::vector<std::string> faults;
};

void PrintTo(const SystemsCase& c, std::ostream* os)
{
    *os << c.what;
}

class SystemsTableTest : public testing::TestWithParam<SystemsCase> {};

TEST_P(SystemsTableTest, ReadsTheColumnsByTheirNames)
{
    const SystemsCase& c = GetParam();
    const SystemsTable read = readSystems(c.table);
    EXPECT_EQ(read.walked, c.walked) << c.what;
    EXPECT_EQ(read.faults, c.faults) << c.what;
}

// Rows of .ci/systems' own, and a legend line that names a column too.
const std::string tableLegend = "#   system  the name that scripts, steps and logs use\n";
const std::string walkedRow = "debian-12  debian  bookworm  0022  arm64,armhf  yes  -\n";
const std::string unwalkedRow = "debian-unstable  debian  unstable  0022  -  no  sbuild alone\n";
const WalkedSystem debian12{"debian-12", "Debian 12", {"arm64", "armhf"}};

INSTANTIATE_TEST_SUITE_P(
    Guides, SystemsTableTest,
    testing::Values(
        SystemsCase{"the columns of .ci/systems",
                    tableLegend + "# system  vendor  suite  umask  guests  walk  why\n" +
                        walkedRow + unwalkedRow,
                    {debian12},
                    {}},
        SystemsCase{"a column inserted before those read",
                    "# system  mirror  vendor  suite  umask  guests  walk  why\n"
                    "debian-12  m  debian  bookworm  0022  arm64,armhf  yes  -\n",
                    {debian12},
                    {}},
        SystemsCase{"the columns in another order, and no guests",
                    "# system  walk  guests  vendor  why\nubuntu-24.04  yes  -  ubuntu  -\n",
                    {{"ubuntu-24.04", "Ubuntu 24.04", {}}},
                    {}},
        SystemsCase{
            "no header",
            "debian-12 yes\n",
            {},
            {"no system in the row \"debian-12 yes\"", "no vendor in the row \"debian-12 yes\"",
             "no guests in the row \"debian-12 yes\"", "no walk in the row \"debian-12 yes\""}},
        SystemsCase{
            "a row short of the walk",
            "# system  vendor  suite  umask  guests  walk  why\ndebian-12  debian  x  0022  -\n",
            {},
            {"no walk in the row \"debian-12  debian  x  0022  -\""}}),
    [](const testing::TestParamInfo<SystemsCase>& info) { return caseName(info.param.what); });

// The checker on guides of its own, each the contents of a file.
struct QuoteCase {
    const char* what;
    std::string contents;
    std::vector<std::string> texts;
    std::vector<std::string> missing;
};

void PrintTo(const QuoteCase& c, std::ostream* os)
{
    *os << c.what;
}

class GuideCheckTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(GuideCheckTest, FindsTheQuotesThatAGuideLacks)
{
    const QuoteCase& c = GetParam();
    EXPECT_EQ(missingQuotes(c.contents, c.texts), c.missing) << c.what;
}

const std::string twoLines = "\tFirst line\n\tSecond line\n";

INSTANTIATE_TEST_SUITE_P(
    Guides, GuideCheckTest,
    testing::Values(
        QuoteCase{"both lines, laid out otherwise",
                  "First line and then,\n  Second\tline",
                  {twoLines},
                  {}},
        QuoteCase{"the first line alone", "we quote First line here", {twoLines}, {"Second line"}},
        QuoteCase{"the second line alone", "Second line", {twoLines}, {"First line"}},
        QuoteCase{
            "a line with its words split", "First li ne, Second line", {twoLines}, {"First line"}},
        QuoteCase{"the second of two texts lacking", "One", {"One\n", "Two\n"}, {"Two"}},
        QuoteCase{"the banner without its rule, its blank line no quote",
                  banner.substr(0, banner.find('\n')),
                  {banner},
                  {"----------------------------------"}},
        QuoteCase{"a box's words",
                  "echo '" + boxLine(playerWinsMatch) + "'",
                  {playerWinsMatch},
                  {"-------------------", "-------------------"}},
        QuoteCase{"no text at all", "", {}, {}}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return caseName(info.param.what); });

// A tree of the case's own, holding debian/ as a checkout does, or not, as
// the release tarball does, and a README.md that quotes these texts.
std::string tree(const std::string& name, bool withDebian, const std::string& readme)
{
    std::string top = RPS_BINARY_DIR "/guide-trees/" + name;
    std::filesystem::remove_all(top);
    std::filesystem::create_directories(withDebian ? top + "/debian" : top);
    if (withDebian) {
        std::ofstream(top + "/debian/control") << "Source: rps\n";
    }
    std::ofstream(top + "/README.md") << readme;
    return top;
}

TEST(Guides, TheCheckOfAGuideFailsForAQuoteLackingOrAGuideMissing)
{
    const std::string checkout = tree("checkout", true, "quotes First line");
    const std::string tarball = tree("tarball", false, "quotes First line");
    const std::vector<std::string> none;
    for (const std::string& top : {checkout, tarball}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(checkGuide(top, {"README.md", {"First line\n"}}).faults, none);
        EXPECT_EQ(checkGuide(top, {"README.md", {twoLines}}).faults,
                  std::vector<std::string>{"README.md does not quote \"Second line\""});
        const GuideCheck missing = checkGuide(top, {"doc/rps.6.in", {twoLines}});
        EXPECT_FALSE(missing.leftOut);
        EXPECT_EQ(missing.faults, std::vector<std::string>{"cannot read doc/rps.6.in"});
    }
    // Of debian/, missing in a checkout, and left out of the tarball.
    const GuideCheck fromCheckout = checkGuide(checkout, {"debian/tests/whole-match", {twoLines}});
    EXPECT_FALSE(fromCheckout.leftOut);
    EXPECT_EQ(fromCheckout.faults,
              std::vector<std::string>{"cannot read debian/tests/whole-match"});
    const GuideCheck fromTarball = checkGuide(tarball, {"debian/tests/whole-match", {twoLines}});
    EXPECT_TRUE(fromTarball.leftOut);
    EXPECT_EQ(fromTarball.faults, none);
}

}  // namespace
