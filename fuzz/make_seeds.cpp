// Writes the room fuzzer's seed streams into a folder, one file each.
#include <cstdio>
#include <string>

#include "fuzz/room_stream.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    auto seeds = kestrune_fuzz::seedStreams();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::string path = std::string(argv[1]) + "/seed" + std::to_string(i);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        std::fwrite(seeds[i].data(), 1, seeds[i].size(), f);
        std::fclose(f);
    }
    return 0;
}
