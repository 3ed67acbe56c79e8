// Profile values: defaults, types, case, persistence across reopening, and which writes reach the file.
#include "store_fixture.hpp"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <sys/stat.h>

namespace engine::test {
namespace {

using ProfileTest = StoreTest;

TEST_F(ProfileTest, MissingKeysReadAsDefaults) {
    auto fileProfile = open();
    auto memoryProfile = Profile::inMemory();
    // A profile on file and one in memory must answer alike. The entries are checked last, so they
    // also show that reading a missing key does not create it.
    for (Profile* profile : {fileProfile.get(), memoryProfile.get()}) {
        EXPECT_EQ(profile->getInt("coins"), 0);
        EXPECT_EQ(profile->getFloat("hud"), 0.0f);
        EXPECT_EQ(profile->getString("playerName"), "");
        EXPECT_EQ(profile->getStringRef("playerName"), "");
        EXPECT_FALSE(profile->hasKey("coins"));
        EXPECT_TRUE(profile->entries().empty());
    }
    EXPECT_TRUE(fileProfile->isPersistent());
    EXPECT_EQ(fileProfile->statusMessage(), "");
    EXPECT_EQ(fileProfile->path(), file);
    EXPECT_TRUE(sink->entries().empty());
}

TEST_F(ProfileTest, InMemoryProfileSavesNothingByRequest) {
    auto profile = Profile::inMemory();
    profile->setInt("coins", 10);
    EXPECT_EQ(profile->getInt("coins"), 10);
    EXPECT_FALSE(profile->isPersistent());
    // Running in memory by request is no trouble to report. The same state after an unusable path
    // does carry a message.
    EXPECT_EQ(profile->statusMessage(), "");
    EXPECT_EQ(profile->path(), "");
}

TEST_F(ProfileTest, KeysAreCaseSensitive) {
    {
        auto profile = open();
        profile->setInt("coins", 5);
        profile->setInt("Coins", 7);
        EXPECT_FALSE(profile->hasKey("COINS"));
        EXPECT_EQ(profile->getInt("COINS"), 0);
    }
    auto profile = open();
    EXPECT_EQ(profile->getInt("coins"), 5);
    EXPECT_EQ(profile->getInt("Coins"), 7);
    EXPECT_EQ(profile->entries().size(), 2u);
}

// Types are not converted: "12" read as an int gives 0, not 12, and the int 7 read as a float
// gives 0.0. A read under the wrong type leaves the stored value alone.
TEST_F(ProfileTest, ReadingUnderAnotherTypeGivesThatTypesDefault) {
    auto profile = open();
    profile->setString("s", "12");
    profile->setInt("i", 7);
    profile->setFloat("f", 1.5f);

    EXPECT_EQ(profile->getInt("s"), 0);
    EXPECT_EQ(profile->getFloat("s"), 0.0f);
    EXPECT_EQ(profile->getFloat("i"), 0.0f);
    EXPECT_EQ(profile->getString("i"), "");
    EXPECT_EQ(profile->getInt("f"), 0);
    EXPECT_EQ(profile->getString("f"), "");
    // The value is still there under its own type.
    EXPECT_EQ(profile->getString("s"), "12");
    EXPECT_TRUE(profile->hasKey("i"));
}

TEST_F(ProfileTest, WritingAnotherTypeReplacesTheValue) {
    {
        auto profile = open();
        profile->setString("k", "text");
        profile->setFloat("k", 2.5f);
        profile->setInt("k", 3);
        EXPECT_EQ(profile->getString("k"), "");
        EXPECT_EQ(profile->getFloat("k"), 0.0f);
    }
    auto profile = open();
    auto entries = profile->entries();
    // A key holds one value of one type, so three writes under three types leave a single entry,
    // that of the last.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "k");
    EXPECT_EQ(entries[0].type, ValueType::Int);
    EXPECT_EQ(entries[0].value, "3");
    EXPECT_EQ(profile->getInt("k"), 3);
}

TEST_F(ProfileTest, ExtremeValuesSurviveReopeningExactly) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}, {"zero", 0}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"negativeZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"tenth", 0.1f},
    };
    // The strings with a zero byte are built with an explicit length: 10 counts three letters, the
    // zero byte and six letters. Without it they would end at the zero byte and the case would
    // test nothing.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"", "the empty key is a key"},
        {"empty", ""},
        {"unicode \xF0\x9F\x8F\x8E", "Mai Chal Raha hu ok! \xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"lines", "one\ttwo\nthree\r\n"},
        {"long", std::string(100000, 'x')},
    };
    {
        auto profile = open();
        for (const auto& [key, value] : ints) profile->setInt(key, value);
        for (const auto& [key, value] : floats) profile->setFloat(key, value);
        // Kept out of the table because its bits are not compared, only that it is still a NaN.
        profile->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        for (const auto& [key, value] : strings) profile->setString(key, value);
    }
    auto profile = open();
    for (const auto& [key, value] : ints) EXPECT_EQ(profile->getInt(key), value) << key;
    // Compared by bits because -0.0f == 0.0f is true, which would hide a lost sign.
    for (const auto& [key, value] : floats)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(profile->getFloat(key)), std::bit_cast<std::uint32_t>(value))
            << key;
    EXPECT_TRUE(std::isnan(profile->getFloat("nan")));
    for (const auto& [key, value] : strings) {
        EXPECT_TRUE(profile->hasKey(key)) << key;
        EXPECT_EQ(profile->getString(key), value) << key;
    }
    // 3 ints, 7 floats, the NaN and 6 strings make 17. A smaller count would mean that two keys
    // had been merged, a larger one that a key had been split or added.
    EXPECT_EQ(profile->entries().size(), ints.size() + floats.size() + 1 + strings.size());
}

TEST_F(ProfileTest, SqlLookingKeysAndValuesAreStoredVerbatim) {
    // Each text serves as key and as value. Besides quotes that could end an SQL string, there are
    // names that look like bound parameters (?1, :key, @value) and the wildcards of LIKE.
    const std::vector<std::string> texts = {
        "'); DROP TABLE profile; --",
        "Robert'); DELETE FROM profile WHERE ('1'='1",
        "\"quoted\" 'single'",
        "''",
        "?1",
        ":key",
        "@value $x",
        "%_",
        "\\",
        "x' OR '1'='1",
    };
    {
        auto profile = open();
        for (const auto& text : texts) profile->setString(text, text);
        // A witness: had one of the DROP or DELETE texts been run as SQL, this row would be
        // missing after reopening.
        profile->setInt("coins", 500);
    }
    auto profile = open();
    for (const auto& text : texts) EXPECT_EQ(profile->getString(text), text);
    EXPECT_EQ(profile->getInt("coins"), 500);
    EXPECT_EQ(profile->entries().size(), texts.size() + 1);
}

TEST_F(ProfileTest, StringReferenceFollowsTheStoredValue) {
    auto profile = open();
    profile->setString("playerName", "Asha");
    const std::string& name = profile->getStringRef("playerName");
    profile->setInt("other", 1); // other keys do not move it
    EXPECT_EQ(name, "Asha");
    // Missing keys share one empty string, so the reference returned for them does not point at a
    // temporary.
    EXPECT_EQ(&profile->getStringRef("missing"), &profile->getStringRef("alsoMissing"));
}

// Size and modification time of a file, or zeros when it is absent.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp(const std::string& path) {
    struct stat info {};
    // An absent file compares equal to itself, so a journal that does not exist before or after
    // the writes counts as untouched.
    if (stat(path.c_str(), &info) != 0) return {};
    // Seconds and nanoseconds are joined into one 64-bit number, so 2 s and 5 ns give 2000000005.
    // Whole seconds would miss a write made soon after the first stamp.
    return {info.st_size, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

// first brings the profile into a state, second is the write being measured, and secondWrites says
// whether that write must reach storage.
struct WriteCase {
    const char* name;
    std::function<void(Profile&)> first;
    std::function<void(Profile&)> second;
    bool secondWrites;
};

TEST_F(ProfileTest, OnlyChangedWritesReachTheFile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Plain == would get two cases wrong. NaN differs from itself, so the same NaN would be
    // written every time, while 0.0f equals -0.0f, so that change would be lost. A default set on
    // a missing key must be written too, because hasKey changes.
    const std::vector<WriteCase> cases = {
        {"same int", [](Profile& p) { p.setInt("k", 5); }, [](Profile& p) { p.setInt("k", 5); }, false},
        {"same float", [](Profile& p) { p.setFloat("k", 0.5f); }, [](Profile& p) { p.setFloat("k", 0.5f); },
         false},
        {"same NaN", [=](Profile& p) { p.setFloat("k", nan); }, [=](Profile& p) { p.setFloat("k", nan); },
         false},
        {"same string", [](Profile& p) { p.setString("k", "Asha"); },
         [](Profile& p) { p.setString("k", "Asha"); }, false},
        {"other int", [](Profile& p) { p.setInt("k", 5); }, [](Profile& p) { p.setInt("k", 6); }, true},
        {"other float", [](Profile& p) { p.setFloat("k", 0.5f); }, [](Profile& p) { p.setFloat("k", 0.25f); },
         true},
        {"zero over negative zero", [](Profile& p) { p.setFloat("k", -0.0f); },
         [](Profile& p) { p.setFloat("k", 0.0f); }, true},
        {"other string", [](Profile& p) { p.setString("k", "a"); }, [](Profile& p) { p.setString("k", "b"); },
         true},
        {"same number, other type", [](Profile& p) { p.setFloat("k", 0.0f); },
         [](Profile& p) { p.setInt("k", 0); }, true},
        {"empty string over int 0", [](Profile& p) { p.setInt("k", 0); },
         [](Profile& p) { p.setString("k", ""); }, true},
        {"default into a missing key", [](Profile&) {}, [](Profile& p) { p.setInt("k", 0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        auto profile = open();
        c.first(*profile);
        // Taken after the first write, so that only the second one is counted.
        const std::int64_t writes = profile->storageWrites();
        const FileStamp wal = stamp(file + "-wal");
        const FileStamp db = stamp(file);
        // An unchanged write is repeated 300 times, as by code that sets its values in every
        // frame. A changed write runs once, because repeating it would make it an unchanged one.
        for (int frame = 0; frame < (c.secondWrites ? 1 : 300); ++frame) c.second(*profile);
        EXPECT_EQ(profile->storageWrites(), writes + (c.secondWrites ? 1 : 0));
        if (!c.secondWrites) {
            // Beyond the row count: the files themselves are not touched.
            EXPECT_EQ(stamp(file + "-wal"), wal);
            EXPECT_EQ(stamp(file), db);
        }
        EXPECT_TRUE(profile->hasKey("k"));
    }
}

} // namespace
} // namespace engine::test
