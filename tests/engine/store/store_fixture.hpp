// Shared by the store tests: a temporary folder per test and a log whose lines the test reads.
#pragma once

#include "engine/core/log.hpp"
#include "engine/store/profile.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace engine::test {

namespace fs = std::filesystem;

// Gives each store test its own folder, a profile path inside it and a log that writes to memory.
// The constructor makes the folder and attaches the sink, open() hands the path and log to
// Profile, and tests then look at the results through lines(), filesMatching() and readFile(). The
// destructor removes the folder with whatever the test left there. A file that cannot be opened
// reads as an empty string.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // bytes can be read back at once.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        std::string pattern = (fs::temp_directory_path() / "kestrune-store-XXXXXX").string();
        // mkdtemp overwrites the six X in place, so pattern holds the real path only after this
        // call.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
        dir = pattern;
        file = (fs::path(dir) / "profile.db").string();
        log.addSink(sink);
    }
    ~StoreTest() override {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        fs::remove_all(dir, ignored);
    }

    std::unique_ptr<Profile> open() { return Profile::open(file, log); }
    std::unique_ptr<Profile> open(const std::string& path) { return Profile::open(path, log); }

    std::vector<std::string> lines(LogLevel level) const {
        std::vector<std::string> found;
        for (const auto& entry : sink->entries())
            if (entry.level == level) found.push_back(entry.line);
        return found;
    }

    // Names in the folder that match `pattern`, e.g. the copies kept beside the profile.
    std::vector<std::string> filesMatching(const std::string& pattern) const {
        std::vector<std::string> found;
        std::regex re(pattern);
        for (const auto& item : fs::directory_iterator(dir))
            if (std::regex_match(item.path().filename().string(), re)) found.push_back(item.path().string());
        // Directory iteration has no set order; sorting lets tests compare by position.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::string dir;
    std::string file;
    Log log;
    std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
};

} // namespace engine::test
