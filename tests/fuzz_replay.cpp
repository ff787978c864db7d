// Runs the fuzz target once on each input file, as libFuzzer would on a
// crash it reproduces, so that the seeds and every input kept beside them
// are checked by the ordinary suite with any compiler. A folder stands for
// the files in it; the target stops the program on the first broken input.

#include "fuzz_match.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::filesystem::path> inputFiles(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        if (!std::filesystem::is_directory(named)) {
            files.push_back(named);
            continue;
        }
        std::vector<std::filesystem::path> inFolder;
        for (const auto& entry : std::filesystem::directory_iterator(named)) {
            inFolder.push_back(entry.path());
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::filesystem::path> files = inputFiles(argc, argv);
    if (files.empty()) {
        (void)std::fprintf(stderr, "fuzz_replay: no input files\n");
        return 2;
    }
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        if (!in.is_open() || in.bad()) {
            (void)std::fprintf(stderr, "fuzz_replay: cannot read %s\n", file.string().c_str());
            return 2;
        }
        (void)std::printf("%s: %zu bytes\n", file.string().c_str(), bytes.size());
        (void)std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    if (fuzzInputsChecked() != files.size()) {
        (void)std::fprintf(stderr, "fuzz_replay: the target checked %zu of %zu inputs\n",
                           fuzzInputsChecked(), files.size());
        return 1;
    }
    return 0;
}
