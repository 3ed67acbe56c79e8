// The JSON text fuzzer's entry point, briefly: the shipped files, then seeded random edits of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "fuzz/json_text_twin.hpp"
#include "tests/fuzz/text_edits.hpp"

// Reads each .json file under the content folder into memory as a seed, then puts 3000 randomly
// edited copies through jsonTextDisagreement. An empty answer means agreement; the first other
// answer ends the test and prints the text that caused it.
TEST(JsonTextFuzzSmoke, SeedsAndTheirMutationsReadAsNlohmannReadsThem) {
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTRUNE_SOURCE_DIR "/content")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        seeds.push_back(text.str());
    }
    // An empty list has to stop the test here, since the modulo below would divide by zero.
    ASSERT_FALSE(seeds.empty());
    // Pieces at the edges of the grammar, so edits reach numbers, escapes and UTF-8 and not only the first
    // brace.
    const std::vector<std::string> pieces = {"1e999",
                                             "-0",
                                             "01",
                                             "\\u",
                                             "\\ud800",
                                             "\\udc00",
                                             "\xed\xa0\x80",
                                             "\xc3",
                                             "\xf4\x90",
                                             "1e-400",
                                             "18446744073709551616",
                                             ",",
                                             "]",
                                             "}",
                                             "\"",
                                             "\\",
                                             "\t",
                                             std::string(1, '\0')};
    // The generator gives the same numbers on each run, but which file an index picks also depends
    // on the order the directory walk found them, which the standard leaves open. The printed text
    // is therefore the surer way to repeat a failure.
    std::mt19937 rng(19);
    for (int i = 0; i < 3000; ++i) {
        // A copy, so edits never pile up on a seed.
        std::string s = seeds[rng() % seeds.size()];
        kestrune_fuzz_smoke::editText(s, rng, pieces);
        ASSERT_EQ(kestrune_fuzz::jsonTextDisagreement(s), "") << s;
    }
}
