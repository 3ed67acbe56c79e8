// The settings files: defaults, the user's overrides, and one line for every missing or refused value.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/app/settings.hpp"
#include "engine/core/log.hpp"

using namespace engine;

namespace {

// The tests write a defaults file and sometimes a user file, pass both to loadSettings() with this
// schema, and check the values returned together with the lines logged. A user value that is
// accepted replaces the default, a refused one leaves it in place, and a refused or missing
// default leaves the setting empty. Several tests load more than once, rewriting the files and
// clearing the sink between loads so that the lines belong to the latest one. The last test needs
// no files and tries single values against each kind of rule.
constexpr std::array<SettingRule, 3> kSchema = {{
    {"versionFile", SettingKind::WebAddress},
    {"gameId", SettingKind::Id},
    {"server", SettingKind::Endpoint},
}};

struct SettingsFiles : ::testing::Test {
    // The process id and the test name give each test its own directory, so test processes running
    // side by side do not overwrite each other's files. It is declared first because the two paths
    // below are built from it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kestrune-settings-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string defaults = (dir / "defaults.json").string();
    std::string user = (dir / "user" / "settings.json").string();
    Log log;
    std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();

    void SetUp() override {
        // This creates the user file's folder but not the file, since opening a stream for writing
        // does not create folders. Tests start with defaults only and write the user file when
        // they need one.
        std::filesystem::create_directories(dir / "user");
        log.addSink(sink);
        write(
            defaults,
            R"({"versionFile": "https://example.org/v.txt", "gameId": "house-1", "server": "rooms.example.org:7777"})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // load() reads it. An existing file is replaced, not added to.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    Settings load() { return loadSettings(kSchema, defaults, user, log); }
    // Only the text of each entry is kept, in logging order, so tests can compare it as a plain
    // list.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& e : sink->entries()) out.push_back(e.line);
        return out;
    }
};

} // namespace

TEST_F(SettingsFiles, DefaultsWithoutAUserFileSayNothing) {
    const Settings s = load();
    EXPECT_EQ(s.get("versionFile"), "https://example.org/v.txt");
    EXPECT_EQ(s.get("server"), "rooms.example.org:7777");
    // A name outside the schema reads as empty.
    EXPECT_EQ(s.get("nothing"), "");
    EXPECT_TRUE(lines().empty());
}

TEST_F(SettingsFiles, TheUserFileOverridesWhatItNames) {
    // The server is left out on purpose: it must come from the defaults, and without a log line.
    write(user, R"({"versionFile": "http://127.0.0.1:8080/v.txt", "gameId": ""})");
    const Settings s = load();
    EXPECT_EQ(s.get("versionFile"), "http://127.0.0.1:8080/v.txt") << "plain http to this machine, for tests";
    EXPECT_EQ(s.get("gameId"), "") << "empty switches the service off";
    EXPECT_EQ(s.get("server"), "rooms.example.org:7777");
    EXPECT_TRUE(lines().empty());
}

TEST_F(SettingsFiles, RefusedValuesKeepTheDefaultWithOneLineEach) {
    // Each field breaks a different rule: plain http to another machine, a space in an id, a
    // number where text is needed, and a name the schema lacks.
    write(user, R"({
        "versionFile": "http://example.org/v.txt",
        "gameId": "a b",
        "server": 7777,
        "colour": "red"
    })");
    const Settings s = load();
    EXPECT_EQ(s.get("versionFile"), "https://example.org/v.txt");
    EXPECT_EQ(s.get("gameId"), "house-1");
    EXPECT_EQ(s.get("server"), "rooms.example.org:7777");
    // The whole list is compared, so the order and the number of lines matter as well as their
    // wording.
    const std::vector<std::string> expected = {
        "settings: " + user +
            ": field \"versionFile\" must be an https address (plain http only to this machine), not "
            "\"http://example.org/v.txt\"; using \"https://example.org/v.txt\"",
        "settings: " + user +
            ": field \"gameId\" must be an id of at most 128 letters, digits and - _ . : / ~ @, not \"a b\"; "
            "using \"house-1\"",
        "settings: " + user +
            ": field \"server\" must be an address or id in quotes, not 7777; using "
            "\"rooms.example.org:7777\"",
        "settings: " + user + ": field \"colour\" is no setting; ignored",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(SettingsFiles, BrokenFilesAreNamedAndNeverStopTheGame) {
    write(user, "{ not json");
    Settings s = load();
    EXPECT_EQ(s.get("gameId"), "house-1");
    ASSERT_EQ(lines().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The detail inside the parentheses is left unchecked.
    EXPECT_EQ(lines()[0].rfind("settings: " + user + ": not valid JSON (", 0), 0u) << lines()[0];
    EXPECT_NE(lines()[0].find("; using the defaults"), std::string::npos) << lines()[0];

    sink->clear();
    // This is valid JSON but an array, which gets a different message from text that cannot be
    // parsed.
    write(user, "[1, 2]");
    s = load();
    EXPECT_EQ(lines(), std::vector<std::string>{"settings: " + user +
                                                ": must hold one object of settings; using the defaults"});

    sink->clear();
    // A refused default has nothing behind it to fall back on, so the value becomes empty and its
    // line says that the service stays off. The user file is removed so that only the defaults add
    // lines.
    write(defaults, R"({"versionFile": "file:///etc/passwd", "gameId": "house-1"})");
    std::filesystem::remove(user);
    s = load();
    EXPECT_EQ(s.get("versionFile"), "");
    EXPECT_EQ(s.get("server"), "");
    const std::vector<std::string> expected = {
        "settings: " + defaults +
            ": field \"versionFile\" must be an https address (plain http only to this machine), not "
            "\"file:///etc/passwd\"; the service stays off",
        "settings: " + defaults + ": field \"server\" is missing; the service stays off",
    };
    EXPECT_EQ(lines(), expected);

    sink->clear();
    // With both files gone there is one line for the whole file, not one for each setting in the
    // schema.
    std::filesystem::remove(defaults);
    s = load();
    EXPECT_EQ(s.get("gameId"), "");
    EXPECT_EQ(lines(),
              std::vector<std::string>{"settings: " + defaults +
                                       ": cannot be read (missing or not a file); every service stays off"});
}

TEST(SettingChecks, EachKindByExample) {
    struct Case {
        SettingKind kind;
        const char* value;
        bool ok;
    };
    const Case cases[] = {
        {SettingKind::WebAddress, "https://example.org/a?b=c", true},
        {SettingKind::WebAddress, "HTTPS://example.org", true},
        {SettingKind::WebAddress, "http://localhost:9/x", true},
        {SettingKind::WebAddress, "http://[::1]:9/x", true},
        {SettingKind::WebAddress, "http://127.0.0.1.example.org/x", false},
        {SettingKind::WebAddress, "http://localhost@evil.example/x", false},
        {SettingKind::WebAddress, "http://example.org", false},
        {SettingKind::WebAddress, "javascript:alert(1)", false},
        {SettingKind::WebAddress, "https://exa mple.org", false},
        {SettingKind::Id, "ca-app-pub-1234/5678", true},
        {SettingKind::Id, "id;rm -rf", false},
        {SettingKind::Endpoint, "localhost:27960", true},
        {SettingKind::Endpoint, "[::1]:443", true},
        {SettingKind::Endpoint, "host:0", false},
        {SettingKind::Endpoint, "host:65536", false},
        {SettingKind::Endpoint, "host", false},
        {SettingKind::Endpoint, "user@host:80", false},
        {SettingKind::Endpoint, "::1:80", false},
    };
    // An empty expectation means that the value fits its kind; otherwise the text says what was
    // wanted.
    for (const Case& c : cases) EXPECT_EQ(settingExpectation(c.kind, c.value).empty(), c.ok) << c.value;
    const Endpoint e = parseEndpoint("[::1]:443");
    EXPECT_TRUE(e.ok);
    // The brackets only mark where the host ends, so they are not part of it.
    EXPECT_EQ(e.host, "::1");
    EXPECT_EQ(e.port, 443);
}
