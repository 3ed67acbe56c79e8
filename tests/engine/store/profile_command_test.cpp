// The profile command: list, get, set, reset and its answers to bad arguments.
#include "engine/store/profile_command.hpp"

#include "store_fixture.hpp"

#include <sstream>

namespace engine::test {
namespace {

// What one run of the command left behind. The tests in this file see three codes: 0 for success,
// 1 for a profile file that cannot be used and 2 for bad arguments. Output and errors are caught
// in separate streams, so a test can also check which of the two a message went to.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class ProfileCommandTest : public StoreTest {
protected:
    // Each run is given a path and not an open profile, so a get after a set has to find the value
    // through that path. runAt serves the tests that need a file other than the fixture's, such as
    // a backup.
    Outcome run(const std::vector<std::string>& args) { return runAt(args, file); }
    Outcome runAt(const std::vector<std::string>& args, const std::string& path) {
        std::ostringstream out, err;
        int code = runProfileCommand(args, path, out, err);
        return {code, out.str(), err.str()};
    }
};

TEST_F(ProfileCommandTest, SetThenGetPrintsTheStoredValue) {
    struct Case {
        std::string type, input, printed;
    };
    // The third column differs from the second where a float is printed in its own form: 1e-3
    // comes back as 0.001, and 3.4028235e38, the largest finite float, gains a plus in its
    // exponent. The sign of -0 must survive. 12x is fine as a string, though the bad-argument test
    // below refuses it as an int.
    const std::vector<Case> cases = {
        {"int", "42", "42"},
        {"int", "-2147483648", "-2147483648"},
        {"float", "0.1", "0.1"},
        {"float", "1e-3", "0.001"},
        {"float", "3", "3"},
        {"float", "-0", "-0"},
        {"float", "3.4028235e38", "3.4028235e+38"},
        {"string", "hello world", "hello world"},
        {"string", "", ""},
        {"string", "'); DROP TABLE profile; --", "'); DROP TABLE profile; --"},
        {"string", "12x", "12x"},
    };
    // The cases share one key, so each set after the first also replaces the value of the case
    // before it, twice with a change of type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + " " + c.input);
        Outcome set = run({"set", "key", c.type, c.input});
        EXPECT_EQ(set.code, 0);
        EXPECT_EQ(set.out + set.err, "");
        Outcome get = run({"get", "key"});
        EXPECT_EQ(get.code, 0);
        EXPECT_EQ(get.out, c.printed + "\n");
        EXPECT_EQ(get.err, "");
    }
}

TEST_F(ProfileCommandTest, SetValuesReadBackInTheGameWithTheirType) {
    run({"set", "coins", "int", "1500"});
    run({"set", "hud", "float", "0.1"});
    run({"set", "playerName", "string", "Asha"});
    auto profile = open();
    EXPECT_EQ(profile->getInt("coins"), 1500);
    // Exact comparison is intended: the text 0.1 has to become the same float as the literal 0.1f.
    EXPECT_EQ(profile->getFloat("hud"), 0.1f);
    EXPECT_EQ(profile->getString("playerName"), "Asha");
}

// A missing key is no error for get. It prints the same 0 as a stored int 0, so a caller who must
// tell them apart needs list.
TEST_F(ProfileCommandTest, GetOfAKeyNeverWrittenPrintsZero) {
    Outcome get = run({"get", "coins"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "0\n");
}

TEST_F(ProfileCommandTest, ListPrintsOneSortedLinePerKey) {
    run({"set", "b", "int", "2"});
    run({"set", "a", "string", "two words"});
    run({"set", "C", "float", "1.5"});
    Outcome list = run({"list"});
    EXPECT_EQ(list.code, 0);
    // The order is by byte, neither by insertion nor as in a dictionary: C (0x43) comes before a
    // (0x61), although b was written first.
    EXPECT_EQ(list.out, "C\tfloat\t1.5\na\tstring\ttwo words\nb\tint\t2\n");
    EXPECT_EQ(run({"list"}).out, list.out);
}

TEST_F(ProfileCommandTest, ListEscapesKeysAndValuesSoEveryEntryIsOneLine) {
    // Printed raw, this key would end its line and forge a second entry, "fake" with the int 5.
    // The backslash in the value must be doubled as well, or a real backslash followed by n would
    // look the same as an escaped newline.
    run({"set", "name\nfake\tint\t5", "string", "two\nlines\\and\ttab\r\x01"});
    run({"set", "caf\xc3\xa9", "string", "\xc3\xa9t\xc3\xa9"});
    Outcome list = run({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "caf\xc3\xa9\tstring\t\xc3\xa9t\xc3\xa9\n"
                        "name\\nfake\\tint\\t5\tstring\ttwo\\nlines\\\\and\\ttab\\r\\x01\n");
}

TEST_F(ProfileCommandTest, ListAsJsonKeepsTypesAndEveryCharacter) {
    run({"set", "coins", "int", "-500"});
    run({"set", "hud", "float", "0.1"});
    run({"set", "big", "float", "1e20"});
    run({"set", "odd", "float", "nan"});
    run({"set", "say \"hi\"\n", "string", "a\\b\x01"});
    run({"set", "raw", "string", "\xff"}); // not UTF-8
    Outcome list = run({"list", "--json"});
    EXPECT_EQ(list.code, 0);
    // Two values cannot be written as they are. JSON has no number for NaN, so it becomes the
    // string "nan" while the type still says float. The lone byte 0xff is replaced by U+FFFD, the
    // bytes ef bf bd, which keeps the output valid UTF-8.
    EXPECT_EQ(list.out, "{\"big\":{\"type\":\"float\",\"value\":1e+20},"
                        "\"coins\":{\"type\":\"int\",\"value\":-500},"
                        "\"hud\":{\"type\":\"float\",\"value\":0.1},"
                        "\"odd\":{\"type\":\"float\",\"value\":\"nan\"},"
                        "\"raw\":{\"type\":\"string\",\"value\":\"\xef\xbf\xbd\"},"
                        "\"say \\\"hi\\\"\\n\":{\"type\":\"string\",\"value\":\"a\\\\b\\u0001\"}}\n");
    EXPECT_EQ(run({"list", "--json"}).out, list.out);
    EXPECT_EQ(run({"list", "--yaml"}).code, 2);
}

TEST_F(ProfileCommandTest, ResetEmptiesTheProfileAndSaysWhereTheBackupIs) {
    run({"set", "coins", "int", "900"});
    Outcome reset = run({"reset"});
    EXPECT_EQ(reset.code, 0);
    auto backups = filesMatching(R"(profile\.db\.backup-\d{8}-\d{6})");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(reset.out.find(backups[0]), std::string::npos) << reset.out;
    EXPECT_EQ(run({"list"}).out, "");
    // The backup is itself a profile the command can open, and it still holds the value from
    // before the reset.
    EXPECT_EQ(runAt({"get", "coins"}, backups[0]).out, "900\n");
}

TEST_F(ProfileCommandTest, BadArgumentsPrintUsageAndReturnTwoWithoutTouchingTheFile) {
    // The numbers sit just past the limits: 2147483648 and -2147483649 are each one step outside a
    // 32-bit int, and 1e99 is too large for a float. The empty text is refused for int and float,
    // though it is a valid string.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob"},
        {"LIST"},
        {"list", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"reset", "now"},
        {"set", "k", "int"},
        {"set", "k", "int", "1", "2"},
        {"set", "k", "bool", "1"},
        {"set", "k", "int", "12x"},
        {"set", "k", "int", ""},
        {"set", "k", "int", " 1"},
        {"set", "k", "int", "1.0"},
        {"set", "k", "int", "2147483648"},
        {"set", "k", "int", "-2147483649"},
        {"set", "k", "float", "abc"},
        {"set", "k", "float", "1.5f"},
        {"set", "k", "float", "1e99"},
        {"set", "k", "float", ""},
    };
    for (const auto& args : cases) {
        std::string words;
        // The brackets make empty arguments and spaces visible in a failure message, as in
        // [set][k][int][].
        for (const auto& a : args) words += "[" + a + "]";
        SCOPED_TRACE(words);
        Outcome bad = run(args);
        EXPECT_EQ(bad.code, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_NE(bad.err.find("usage: kestrune profile "), std::string::npos) << bad.err;
    }
    // Arguments have to be checked before the profile is opened, because opening a missing file
    // creates it.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ProfileCommandTest, UnusableProfileFileFailsWithTheReason) {
    // A regular file stands where the folder should be, so the profile can be neither opened nor
    // created. Profile::open falls back to memory in this case, but the command has to fail: a set
    // that returned 0 would have saved nothing.
    writeFile(dir + "/plain-file", "");
    const std::string path = dir + "/plain-file/profile.db";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"set", "k", "int", "1"}, {"reset"}, {"list"}, {"get", "k"}}) {
        SCOPED_TRACE(args[0]);
        Outcome outcome = runAt(args, path);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.err.find("error: Profile file " + path), std::string::npos) << outcome.err;
    }
}

TEST_F(ProfileCommandTest, DamagedFileWarningReachesTheUser) {
    writeFile(file, std::string(2048, 'x'));
    Outcome list = run({"list"});
    // Damage is not a failure of the command: it goes on with a fresh profile, returns 0 and
    // leaves the warning in the error stream.
    EXPECT_EQ(list.code, 0);
    EXPECT_NE(list.err.find("warning: Profile file " + file), std::string::npos) << list.err;
}

} // namespace
} // namespace engine::test
