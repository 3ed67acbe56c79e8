// The log file: appended across runs, rotated to one older file at its size cap, never a line split.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/core/log.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes lines through FileSink and reads the files back byte for byte to see when the log rotates
// and what is kept. Each test gets a fresh temporary directory, removed again in TearDown.
// numbered() makes lines of equal size, so a cap in bytes turns into a known number of lines. The
// newest lines are expected in kestrune.log, the ones before them in kestrune.log.1.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct LogFile : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrune-log-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, which afterwards holds the directory's name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "kestrune.log";
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw for a file system error, so a failed
        // clean-up does not fail the test.
        fs::remove_all(dir, ec);
    }
    // "line 0007\n" and friends: 10 bytes each.
    static std::string numbered(int i) {
        char text[16];
        // Nine characters; the sink adds the newline that makes ten. The width holds up to 9999.
        std::snprintf(text, sizeof text, "line %04d", i);
        return text;
    }
};

} // namespace

TEST_F(LogFile, RotatesAtItsCapKeepingOneOlderFileAndEveryRecentLine) {
    constexpr std::uint64_t cap = 100; // ten lines
    {
        FileSink sink(file.string(), cap);
        ASSERT_TRUE(sink.isOpen());
        for (int i = 0; i < 35; ++i) sink.write(LogLevel::Info, numbered(i));
    }
    // 35 lines: 0-9, 10-19, 20-29 filled files in turn; 30-34 are the current file, 20-29 the older one.
    std::string current = readAll(file), older = readAll(dir / "kestrune.log.1");
    EXPECT_EQ(current, "line 0030\nline 0031\nline 0032\nline 0033\nline 0034\n");
    std::string expectedOlder;
    for (int i = 20; i < 30; ++i) expectedOlder += numbered(i) + "\n";
    EXPECT_EQ(older, expectedOlder);
    EXPECT_FALSE(fs::exists(dir / "kestrune.log.2"));
}

TEST_F(LogFile, AppendsAcrossRunsAndCountsWhatTheFileAlreadyHolds) {
    {
        FileSink first(file.string(), 100);
        for (int i = 0; i < 8; ++i) first.write(LogLevel::Info, numbered(i));
    }
    // Opens a file that already holds 80 bytes. A sink counting from zero would see only 11 + 10 =
    // 21 bytes below and would not rotate.
    FileSink second(file.string(), 100);
    second.write(LogLevel::Warning, "x");      // "warning: x\n", 11 bytes: 80 + 11 fits
    second.write(LogLevel::Info, numbered(8)); // 101 would not
    // The first 80 bytes are the eight lines of the first run, so the rest is what the second run
    // appended.
    EXPECT_EQ(readAll(dir / "kestrune.log.1").substr(80), "warning: x\n");
    EXPECT_EQ(readAll(file), "line 0008\n");
}

TEST_F(LogFile, ALineLongerThanTheCapStillGoesInWhole) {
    // Each line takes 41 bytes with its newline, against a cap of 16. The second write moves the
    // first line to the older file and then goes whole into a new one.
    FileSink sink(file.string(), 16);
    const std::string longLine(40, 'z');
    sink.write(LogLevel::Info, longLine);
    sink.write(LogLevel::Info, longLine);
    EXPECT_EQ(readAll(file), longLine + "\n");
    EXPECT_EQ(readAll(dir / "kestrune.log.1"), longLine + "\n");
}
