// The profile file's troubles: damaged files moved aside, unusable paths, reset with backup, default path.
#include "store_fixture.hpp"

#include <functional>
#include <sqlite3.h>

namespace engine::test {
namespace {

using ProfileFileTest = StoreTest;

// Changes the file through a plain SQLite connection, past the checks of Profile, to produce
// contents its setters would not write. The ASSERT leaves only this function, so a caller runs on
// after a failed open.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // The message stays null when the statement succeeds, and sqlite3_free accepts null.
    sqlite3_free(message);
    // Closing the last connection to a WAL database moves the journal into the main file. The
    // tests read and compare that file alone, so the change must have arrived there.
    sqlite3_close(db);
}

// One way to spoil a profile file. make is called on an empty folder and must leave a finished,
// closed file at the given path, because the test takes its bytes right afterwards.
struct Damage {
    const char* name;
    std::function<void(const std::string& file)> make;
};

// Writes through a profile of its own, closed before returning.
void withProfile(const std::string& file, const std::function<void(Profile&)>& body) {
    Log log;
    // The temporary owner returned by open lives until the end of this statement, so body works on
    // an open profile, and the file is closed before log goes away.
    body(*Profile::open(file, log));
}

void fillRealProfile(const std::string& file) {
    Log log;
    auto profile = Profile::open(file, log);
    // 400 values of 100 bytes come to about 40000 bytes, which is enough to spread over more than
    // the three pages of 4096 bytes that the overwriting case needs.
    for (int i = 0; i < 400; ++i) profile->setString("key" + std::to_string(i), std::string(100, 'v'));
}

std::vector<Damage> damages() {
    return {
        {"text file",
         [](const std::string& file) { writeFile(file, std::string(3000, 'x') + "not a database\n"); }},
        {"truncated header",
         [](const std::string& file) { writeFile(file, std::string("SQLite format 3\0", 16)); }},
        {"overwritten pages",
         [](const std::string& file) {
             // The first 4096 bytes stay intact, so the file still opens with a valid SQLite
             // header and the damage shows only when later pages are read. Bytes 4096 to 12287 get
             // a repeatable pattern.
             fillRealProfile(file);
             std::string bytes = readFile(file);
             // Guards the loop below, which would otherwise write past the end of a shorter file.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 131 % 251);
             writeFile(file, bytes);
         }},
        {"another program's database",
         [](const std::string& file) { runSql(file, "CREATE TABLE scores(name, points)"); }},
        {"other columns",
         [](const std::string& file) { runSql(file, "CREATE TABLE profile(key TEXT PRIMARY KEY, v)"); }},
        {"value not of its type",
         [](const std::string& file) {
             // The row is first written properly as an int. The update then changes only the
             // value, so the stored type no longer matches it.
             withProfile(file, [](Profile& p) { p.setInt("coins", 10); });
             runSql(file, "UPDATE profile SET value = 'ten' WHERE key = 'coins'");
         }},
        // Written by another program in SQLite's default rollback-journal mode: opening it in WAL mode
        // would rewrite the header (bytes 18, 19, 27 and 95) before the bad row is found.
        {"wrong type in a rollback-journal file",
         [](const std::string& file) {
             runSql(file, "CREATE TABLE profile(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL "
                          "CHECK (type BETWEEN 1 AND 3), value) WITHOUT ROWID;"
                          "INSERT INTO profile VALUES ('coins', 1, 'ten')");
         }},
        {"int out of range in a rollback-journal file",
         [](const std::string& file) {
             // 4294967296 is 2 to the power of 32. SQLite's 64-bit integers hold it, but cut to 32
             // bits it would read as 0, a believable balance, so the range has to be checked
             // before narrowing.
             runSql(file, "CREATE TABLE profile(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                          "value) WITHOUT ROWID; INSERT INTO profile VALUES ('coins', 1, 4294967296)");
         }},
        {"unknown type",
         [](const std::string& file) {
             withProfile(file, [](Profile& p) { p.setInt("coins", 10); });
             runSql(file, "PRAGMA ignore_check_constraints = ON; UPDATE profile SET type = 9");
         }},
    };
}

TEST_F(ProfileFileTest, DamagedFileIsMovedAsideKeptAsItWasAndAFreshProfileStarts) {
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.name);
        // Files moved aside by an earlier case would be counted again below, where exactly one is
        // expected.
        fs::remove_all(dir);
        fs::create_directories(dir);
        damage.make(file);
        // Taken before the profile is opened. Comparing it with the file moved aside shows that
        // inspecting the damaged file wrote nothing into it.
        const std::string damagedBytes = readFile(file);
        sink->clear();

        auto profile = open();

        EXPECT_TRUE(profile->isPersistent());
        EXPECT_TRUE(profile->entries().empty());
        auto aside = filesMatching(R"(profile\.db\.damaged-\d{8}-\d{6})");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), damagedBytes);
        auto warnings = lines(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        // The space after the path matters. The new name begins with the old path, so searching
        // for the path alone would succeed even if the warning named only the moved file.
        EXPECT_NE(warnings[0].find(file + " "), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside[0]), std::string::npos) << warnings[0];
        EXPECT_TRUE(lines(LogLevel::Error).empty());

        profile->setInt("coins", 3);
        profile.reset();
        EXPECT_EQ(open()->getInt("coins"), 3);
        // Still the one warning from the first open: the fresh file was accepted when it was
        // opened again.
        EXPECT_EQ(lines(LogLevel::Warning).size(), 1u);
    }
}

TEST_F(ProfileFileTest, EveryDamagedCopyIsKeptEvenWithinOneSecond) {
    for (const char* text : {"first damage", "second damage", "third damage"}) {
        writeFile(file, std::string(4096, '#') + text);
        // The returned profile is dropped at once, which closes the file before the next round
        // overwrites it.
        open();
    }
    // Damage within the same second gives the same time stamp, so later copies may carry a counter
    // such as -1. Without it, one copy would replace another.
    auto aside = filesMatching(R"(profile\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& path : aside) contents.push_back(readFile(path).substr(4096));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
}

TEST_F(ProfileFileTest, EmptyFileIsTakenAsAFreshProfile) {
    // SQLite takes a file of zero bytes as a new, empty database, so this is neither damage nor
    // worth a log line.
    writeFile(file, "");
    auto profile = open();
    EXPECT_TRUE(profile->isPersistent());
    EXPECT_TRUE(sink->entries().empty());
    EXPECT_TRUE(filesMatching(R"(.*damaged.*)").empty());
}

TEST_F(ProfileFileTest, MissingFoldersOfTheFileAreCreated) {
    const std::string nested = dir + "/a/b/profile.db";
    open(nested)->setInt("coins", 1);
    EXPECT_EQ(open(nested)->getInt("coins"), 1);
    EXPECT_TRUE(sink->entries().empty());
}

TEST_F(ProfileFileTest, UnusablePathRunsInMemoryWithOneErrorLine) {
    writeFile(dir + "/plain-file", "a file, not a folder");
    fs::create_directories(dir + "/a-folder");
    const std::vector<std::string> paths = {
        dir + "/plain-file/profile.db",        // the parent is a regular file
        dir + "/plain-file/deeper/profile.db", // and so is an ancestor
        "/proc/kestrune-no-such/profile.db",   // /proc refuses new folders, even to root
        dir + "/a-folder",                     // the path is a folder
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        sink->clear();
        auto profile = open(path);

        EXPECT_FALSE(profile->isPersistent());
        EXPECT_EQ(profile->statusMessage(), "Profile could not be saved: running on a temporary profile");
        EXPECT_EQ(profile->path(), path);
        auto errors = lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        // Counts entries of every level, so the error is the only line. The same check after the
        // writes below shows that setting values in memory does not log again.
        EXPECT_EQ(sink->entries().size(), 1u);

        profile->setInt("coins", 40); // the game goes on
        profile->setString("playerName", "Asha");
        EXPECT_EQ(profile->getInt("coins"), 40);
        EXPECT_EQ(profile->getString("playerName"), "Asha");
        EXPECT_EQ(sink->entries().size(), 1u);
    }
    // Whatever blocks the path belongs to someone else: it must not be moved aside or replaced to
    // make room, as a damaged profile file would be.
    EXPECT_EQ(readFile(dir + "/plain-file"), "a file, not a folder");
    EXPECT_TRUE(fs::is_empty(dir + "/a-folder"));
}

TEST_F(ProfileFileTest, ResetKeepsABackupAndEmptiesTheProfile) {
    auto profile = open();
    profile->setInt("coins", 2500);
    profile->setString("playerName", "Asha");

    std::string backup;
    ASSERT_TRUE(profile->reset(&backup));

    EXPECT_EQ(filesMatching(R"(profile\.db\.backup-\d{8}-\d{6})"), std::vector<std::string>{backup});
    EXPECT_TRUE(profile->entries().empty());
    EXPECT_TRUE(profile->isPersistent());
    profile->setInt("coins", 1);
    // This is the smart pointer's reset, which closes the file, and not Profile::reset, which was
    // called through the arrow above.
    profile.reset();

    auto reopened = open();
    EXPECT_FALSE(reopened->hasKey("playerName"));
    EXPECT_EQ(reopened->getInt("coins"), 1);
    auto saved = open(backup);
    EXPECT_EQ(saved->getInt("coins"), 2500);
    EXPECT_EQ(saved->getString("playerName"), "Asha");
    EXPECT_TRUE(lines(LogLevel::Warning).empty());
    EXPECT_TRUE(lines(LogLevel::Error).empty());
}

TEST_F(ProfileFileTest, ResetInMemoryClearsWithoutBackup) {
    auto profile = Profile::inMemory();
    profile->setInt("coins", 1);
    // Filled beforehand to show that reset clears the text when there is no backup, instead of
    // leaving an old path in it.
    std::string backup = "unchanged?";
    EXPECT_TRUE(profile->reset(&backup));
    EXPECT_EQ(backup, "");
    EXPECT_FALSE(profile->hasKey("coins"));
}

TEST_F(ProfileFileTest, DefaultPathFollowsXdgThenHomeAndMakesTheFolder) {
    struct Case {
        std::string xdg, home, expected;
    };
    const std::vector<Case> cases = {
        {dir + "/xdg", dir + "/home", dir + "/xdg/kestrune/profile.db"},
        {"", dir + "/home", dir + "/home/.local/share/kestrune/profile.db"},
        {"relative/xdg", dir + "/home", dir + "/home/.local/share/kestrune/profile.db"}, // XDG wants absolute
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg);
        // The call also creates the folder, as the next check expects. A relative XDG value is
        // passed over in favour of the home folder, so nothing may appear in the working
        // directory.
        EXPECT_EQ(defaultProfilePath(c.xdg, c.home), c.expected);
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path()));
    }
    EXPECT_FALSE(fs::exists("relative"));
}

} // namespace
} // namespace engine::test
