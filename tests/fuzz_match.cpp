// Feeds arbitrary bytes to the player's side of a match and checks that the
// match either runs to its verdict or stops cleanly at the end of the input.

#include "fuzz_match.h"

#include "rps.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

std::size_t picksTaken = 0;
std::size_t inputsChecked = 0;

int cyclingPick(int n)
{
    if (n != 3) {
        std::abort();
    }
    return static_cast<int>(picksTaken++ % 3);
}

std::size_t count(std::string_view text, std::string_view piece)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size())) {
        ++found;
    }
    return found;
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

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
    const std::string_view transcript(outText, outSize);
    const std::string_view message(errText, errSize);

    const std::size_t rounds = count(transcript, "| You choose: ");
    require(rounds == picksTaken, "one draw a round");
    require(count(transcript, "| You choose: r   |") + count(transcript, "| You choose: p   |") +
                    count(transcript, "| You choose: s   |") ==
                rounds,
            "the player's move is a move");
    if (status == 0) {
        require(rounds == 3, "a finished match has three rounds");
        require(message.empty(), "a finished match says nothing on standard error");
        require(count(transcript, "|   Final Score   |") == 1, "one final table");
        require(endsWith(transcript, "match |\n\t -------------------\n") ||
                    endsWith(transcript, "match |\n\t ------------------------\n") ||
                    endsWith(transcript, "draw |\n\t -------------\n"),
                "a verdict ends the match");
    } else {
        require(status == 1, "status is 0 or 1");
        require(rounds < 3, "an unfinished match has fewer than three rounds");
        require(message == "rps: input ended before the match was over\n", "the message");
        require(count(transcript, "Final Score") == 0, "no final table");
        require(endsWith(transcript, "\tPlayer's turn: \n"), "stops at a prompt");
    }
    std::free(outText);
    std::free(errText);
    ++inputsChecked;
    return 0;
}

std::size_t fuzzInputsChecked()
{
    return inputsChecked;
}
