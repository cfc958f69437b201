// Entry point of a fuzz target built as a plain test program: it feeds the
// target each file of the seed folder named on the command line, then a few
// fixed hostile inputs (empty, single bytes, 64 KB of 0xFF, a long line
// without an end). A target that crashes or fails one of its checks ends the
// program abnormally, which fails its test; so does a seed that cannot be
// read. With the libFuzzer build the same targets run under libFuzzer's own
// entry point instead.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

void Feed(const std::string &input)
{
    // Each input gets a buffer of exactly its size, so that a read past its
    // end reaches memory the address sanitizer guards.
    std::vector<std::uint8_t> bytes(input.begin(), input.end());
    LLVMFuzzerTestOneInput(bytes.empty() ? nullptr : bytes.data(), bytes.size());
}

std::vector<std::string> HostileInputs()
{
    std::string longLine;
    for (int i = 0; i < 100000; ++i)
        longLine += "9;-1.5e308;";
    return {std::string(),
            std::string(1, '\0'),
            std::string(1, '\n'),
            std::string(1, '9'),
            std::string(64 * 1024, '\xff'),
            longLine};
}

} // namespace

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    int fed = 0;
    for (int a = 1; a < argc; ++a) {
        std::vector<fs::path> seeds;
        for (const fs::directory_entry &entry : fs::directory_iterator(argv[a]))
            if (entry.is_regular_file())
                seeds.push_back(entry.path());
        if (seeds.empty()) {
            std::fprintf(stderr, "%s: no seeds in %s\n", argv[0], argv[a]);
            return 1;
        }
        std::sort(seeds.begin(), seeds.end());
        for (const fs::path &seed : seeds) {
            std::ifstream in(seed, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "%s: cannot read %s\n", argv[0], seed.c_str());
                return 1;
            }
            std::printf("%s\n", seed.filename().c_str());
            std::fflush(stdout);
            Feed(std::string(std::istreambuf_iterator<char>(in), {}));
            ++fed;
        }
    }
    for (const std::string &input : HostileInputs()) {
        std::printf("hostile input of %zu bytes\n", input.size());
        std::fflush(stdout);
        Feed(input);
        ++fed;
    }
    std::printf("%d inputs, no finding\n", fed);
    return 0;
}
