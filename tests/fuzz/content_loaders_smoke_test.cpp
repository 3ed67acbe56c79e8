// The content fuzzer's entry point, briefly: the shipped files and the kept refusals, then seeded random
// mutations of them.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "fuzz/content_loaders.hpp"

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
    const char* const pieces[] = {"1e999", "-1", "0",  "1e12", "true",      "null",
                                  "[",     "]",  "{}", "\"\"", "2147483648"};
    std::mt19937 rng(18);
    for (int i = 0; i < 3000; ++i) {
        std::string s = seeds[rng() % seeds.size()];
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const std::size_t at = rng() % s.size();
            switch (rng() % 3) {
            case 0:
                s[at] = static_cast<char>(rng());
                break;
            case 1:
                s.erase(at, 1 + rng() % 8);
                break;
            default:
                s.insert(at, pieces[rng() % std::size(pieces)]);
                break;
            }
        }
        kestrune_fuzz::readAsEveryContentFile(s);
    }
    SUCCEED();
}
