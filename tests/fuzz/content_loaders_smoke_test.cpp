// The content fuzzer's entry point, briefly: the shipped files and the kept refusals, then seeded random
// mutations of them.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "fuzz/content_loaders.hpp"
#include "tests/fuzz/text_edits.hpp"

TEST(ContentFuzzSmoke, SeedsAndTheirMutationsAreReadOrRefusedWithinTheirPromises) {
    std::vector<std::string> seeds;
    for (const std::string& path : kestrune_fuzz::contentSeedFiles(KESTRUNE_SOURCE_DIR)) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        seeds.push_back(text.str());
    }
    ASSERT_GE(seeds.size(), 10u) << "the shipped files and the refused ones";
    for (const std::string& s : seeds) kestrune_fuzz::readAsEveryContentFile(s);

    // Edits that keep most of a file's shape, so the readers get past the first brace.
    const std::vector<std::string> pieces = {"1e999", "-1", "0",  "1e12", "true",      "null",
                                             "[",     "]",  "{}", "\"\"", "2147483648"};
    std::mt19937 rng(18);
    for (int i = 0; i < 3000; ++i) {
        std::string s = seeds[rng() % seeds.size()];
        kestrune_fuzz_smoke::editText(s, rng, pieces);
        kestrune_fuzz::readAsEveryContentFile(s);
    }
    SUCCEED();
}
