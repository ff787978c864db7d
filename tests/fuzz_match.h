#ifndef RPS_TESTS_FUZZ_MATCH_H
#define RPS_TESTS_FUZZ_MATCH_H

#include <cstddef>
#include <cstdint>

// The fuzz target over the player's input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// How many inputs the target has checked to their end, so that a replay can
// tell that it ran them.
std::size_t fuzzInputsChecked();

#endif
