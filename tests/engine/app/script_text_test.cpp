// The words of a script line: quotes, comments, ${NAME} from the environment, and what is refused.
#include <gtest/gtest.h>

#include <map>

#include "engine/app/script_text.hpp"

using namespace engine;

// The parser is tested alone, with no runtime or scene: parseScript() takes the text and a lookup
// for variables, and gives back the lines as words with their line numbers. When a line is
// malformed the result is empty, and the error holds the line and the reason. The tests cover
// splitting, line counting and refusals in turn.
TEST(ScriptText, LinesSplitIntoWords) {
    const std::map<std::string, std::string> env = {{"TRACK", "2"}, {"NAME", "Asha \"A\" # Rao"}};
    auto lookup = [&env](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // A # starts a comment only at the start of a word, so "C#" stays whole. A backslash escapes
    // only inside quotes, and a $ without a brace is plain text. Tabs and a trailing carriage
    // return separate words, while a pair of quotes makes an empty word.
    const Case cases[] = {
        {"press Play", {"press", "Play"}},
        {"  press\t \"Quick Race\"  \r", {"press", "Quick Race"}},
        {"type \"say \\\"hi\\\" \\\\ o/\"", {"type", "say \"hi\" \\ o/"}},
        {"type a\\b", {"type", "a\\b"}},
        {"expect profile playerName \"\"", {"expect", "profile", "playerName", ""}},
        {"press Play # and then some", {"press", "Play"}},
        {"type C#", {"type", "C#"}},
        {"type \"# not a comment\"", {"type", "# not a comment"}},
        {"press track${TRACK}x", {"press", "track2x"}},
        {"type ${NAME}", {"type", "Asha \"A\" # Rao"}}, // a value is never split or read as quotes
        {"type $HOME", {"type", "$HOME"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptSyntaxError error;
        auto lines = parseScript(c.text, lookup, error);
        ASSERT_TRUE(lines) << error.what;
        ASSERT_EQ(lines->size(), 1u);
        EXPECT_EQ((*lines)[0].words, c.words);
    }
}

TEST(ScriptText, BlankAndCommentLinesAreSkippedButCounted) {
    ScriptSyntaxError error;
    auto lines = parseScript("# boot\n\nwait 1\n   # indented comment\r\nprint scene", nullptr, error);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].number, 3);
    EXPECT_EQ((*lines)[1].number, 5);
}

TEST(ScriptText, RefusalsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* what;
    };
    const Case cases[] = {
        {"wait 1\npress \"Play", 2, "a quote is not closed"},
        {"type ${UNSET_FOR_SURE}", 1, "${UNSET_FOR_SURE} is not set in the environment"},
        {"\n\ntype ${}", 3, "${ must be followed by a variable name and }"},
        {"type ${A B}", 1, "${ must be followed by a variable name and }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptSyntaxError error;
        // This lookup knows no variable, so a well-formed name fails as unset, while "${}" and
        // "${A B}" are refused for their form.
        EXPECT_FALSE(parseScript(
            c.text, [](const std::string&) { return std::nullopt; }, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.what, c.what);
    }
}
