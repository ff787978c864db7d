// Feeds arbitrary bytes to the player's side of a match and checks that the
// match either runs to its verdict or stops cleanly at the end of the input.

#include "fuzz_match.h"

#include "rps.h"
#include "text_search.h"
#include "transcript.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Starts again at 0 with each input, so it is both the place in the computer's cycle of draws and
// the number of draws in this match.
std::size_t picksTaken = 0;
std::size_t inputsChecked = 0;

int cyclingPick(int n)
{
    // A match must ask for a pick out of exactly three moves, and any other range stops the run.
    if (n != 3) {
        std::abort();
    }
    return static_cast<int>(picksTaken++ % 3);
}

// Aborts instead of returning, so that a fuzzer or the replay stops on the input that broke the
// rule; unlike assert, it still checks under NDEBUG.
void require(bool holds, const char* what)
{
    if (!holds) {
        (void)std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without this the draws would depend on the inputs run before, and a failing input might not
    // fail again on its own.
    picksTaken = 0;
    char* outText = nullptr;
    std::size_t outSize = 0;
    char* errText = nullptr;
    std::size_t errSize = 0;
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    require(in != nullptr && out != nullptr && err != nullptr, "streams open");

    const int status = playMatch(Streams{in, out, err}, cyclingPick);
    // Closing a memory stream sets its text and size.
    require(std::fclose(in) == 0 && std::fclose(out) == 0 && std::fclose(err) == 0,
            "streams closed");
    // Built from the size, so that a zero byte in the output would not cut the text short.
    const std::string text(outText, outSize);
    const std::string message(errText, errSize);

    // The computer draws rock, paper, scissors in turn.
    const std::string played = transcript::movesAfter(transcript::playerChoice, text);
    require(played.size() == picksTaken, "one draw a round");
    require(played.find_first_not_of("rps") == std::string::npos, "the player's move is a move");
    if (status == 0) {
        require(played.size() == 3, "a finished match has three rounds");
        require(message.empty(), "a finished match says nothing on standard error");
        // The score is worked out afresh from the moves: "prs" against rock, paper, scissors gives
        // 1-0, 1-1, then 2-2, as a drawn round gives both a point. The size check above ensures
        // that there is a last round.
        const transcript::Round last = transcript::roundsOf(played, {'r', 'p', 's'}).back();
        require(endsWith(text, transcript::finalScore(last.playerScore, last.computerScore) +
                                   transcript::verdictOf(last)),
                "the final score and the verdict follow from the moves");
        require(placesOf(text, transcript::finalScoreHeading).size() == 1, "one final table");
    } else {
        require(status == 1, "status is 0 or 1");
        require(played.size() < 3, "an unfinished match has fewer than three rounds");
        require(message == transcript::inputEnded, "the message");
        require(placesOf(text, transcript::finalScoreHeading).empty(), "no final table");
        require(endsWith(text, transcript::prompt + "\n"), "stops at a prompt");
    }
    // The caller owns the buffers of open_memstream once the streams are closed.
    std::free(outText);
    std::free(errText);
    ++inputsChecked;
    return 0;
}

std::size_t fuzzInputsChecked()
{
    return inputsChecked;
}
