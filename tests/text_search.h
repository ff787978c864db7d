#ifndef RPS_TESTS_TEXT_SEARCH_H
#define RPS_TESTS_TEXT_SEARCH_H

// Where a piece stands in a text, for the tests and the fuzz target alike.

#include <cstddef>
#include <string_view>
#include <vector>

// The offset of each occurrence of piece in text, in order.
inline std::vector<std::size_t> placesOf(std::string_view text, std::string_view piece)
{
    std::vector<std::size_t> places;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + 1)) {
        places.push_back(at);
    }
    return places;
}

inline bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

#endif
