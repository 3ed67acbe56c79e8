// The JSON text parser against nlohmann's at the grammar's edges and on every content file; its refusals.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/data/json_text.hpp"
#include "fuzz/json_text_twin.hpp"

using engine::JsonTextProblem;
using Json = nlohmann::json;
using Type = Json::value_t;
using Kind = JsonTextProblem::Kind;

namespace {

// Checks a JSON parser in two ways: against nlohmann's own parser, and against outcomes written
// down by hand. A table of edge cases and every JSON file under the content directory go through
// both checks, so agreement between two parsers that are wrong in the same way still shows up as a
// failure. The last test turns to refusals: the line, column and wording of the message, the
// untouched output value, and the nesting limit a caller may pass. Parsing hands its result back
// through a value and a problem that the caller supplies, and parsedAs folds these into one Kind
// to compare.
struct Text {
    std::string text;
    Kind outcome;
    // The default doubles as "not checked": nlohmann keeps discarded for a value that failed to
    // parse, so an accepted row has no use for it. Refused rows leave the field out.
    Type type = Type::discarded; // of the value accepted, when it matters
};

// Gives one result for both outcomes. On success the kind is taken as None without looking at the
// problem, and on refusal the kind comes from the problem, which is new for each call.
Kind parsedAs(std::string_view text, Json& value) {
    JsonTextProblem problem;
    return engine::parseJsonText(text, value, problem) ? Kind::None : problem.kind;
}

} // namespace

// The s suffix is needed for rows that hold a NUL. Built from a plain literal, "1\0" would end at
// the NUL and become the valid text "1"; with the suffix the string keeps both bytes and must be
// refused.
TEST(JsonText, AgreesWithNlohmannAtEveryEdgeOfTheGrammar) {
    using namespace std::string_literals;
    // The integer rows sit on the limits of 64 bits. 18446744073709551615 is 2^64 - 1 and stays
    // unsigned, and one more becomes a double; -9223372036854775808 is -2^63 and stays signed, and
    // one less becomes a double. A minus sign alone picks the signed type, as "-0" shows. A number
    // too small for a double is accepted and rounds towards zero, but one too large is refused: a
    // 1 with 400 zeros is 1e400, past the largest double of about 1.8e308.
    const Text texts[] = {
        // Numbers and their types.
        {"0", Kind::None, Type::number_unsigned},
        {"-0", Kind::None, Type::number_integer},
        {"-0.0", Kind::None, Type::number_float},
        {"18446744073709551615", Kind::None, Type::number_unsigned},
        {"18446744073709551616", Kind::None, Type::number_float},
        {"-9223372036854775808", Kind::None, Type::number_integer},
        {"-9223372036854775809", Kind::None, Type::number_float},
        {"123456789012345678901234567890", Kind::None, Type::number_float},
        {"1E+2", Kind::None, Type::number_float},
        {"1e-2", Kind::None, Type::number_float},
        {"0.1", Kind::None, Type::number_float},
        {"2.2250738585072011e-308", Kind::None, Type::number_float}, // below the smallest normal double
        {"2.4703282292062328e-324", Kind::None, Type::number_float}, // rounds up to the smallest double
        {"2.4703282292062327e-324", Kind::None, Type::number_float}, // rounds down to zero, as strtod does
        {"-1e-400", Kind::None, Type::number_float},
        {"1.7976931348623157e308", Kind::None, Type::number_float},
        {"0e99999999999999999999", Kind::None, Type::number_float},
        {"1.7976931348623159e308", Kind::NumberTooLarge},
        {"[1, -1e999]", Kind::NumberTooLarge},
        {"1" + std::string(400, '0'), Kind::NumberTooLarge},
        {"01", Kind::Syntax},
        {"-01", Kind::Syntax},
        {"+1", Kind::Syntax},
        {".5", Kind::Syntax},
        {"1.", Kind::Syntax},
        {"1.e5", Kind::Syntax},
        {"1e", Kind::Syntax},
        {"1e+", Kind::Syntax},
        {"-", Kind::Syntax},
        {"0x10", Kind::Syntax},
        {"NaN", Kind::Syntax},
        {"Infinity", Kind::Syntax},
        {"-Infinity", Kind::Syntax},
        // Strings: escapes, surrogates, UTF-8 and control characters.
        {R"("\"\\\/\b\f\n\r\t")", Kind::None, Type::string},
        {R"("\u0000 \u00e9 \u20AC \ud83d\ude00")", Kind::None, Type::string},
        {R"("\ud800")", Kind::Syntax},
        {R"("\ud800\u0041")", Kind::Syntax},
        {R"("\udc00")", Kind::Syntax},
        {R"("\u12")", Kind::Syntax},
        {R"("\u12G4")", Kind::Syntax},
        {R"("\x41")", Kind::Syntax},
        {R"("\')", Kind::Syntax},
        {"\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \x7f\"", Kind::None, Type::string},
        {"\"\xc0\xaf\"", Kind::Syntax},         // overlong '/'
        {"\"\xe0\x80\xaf\"", Kind::Syntax},     // overlong again
        {"\"\xed\xa0\x80\"", Kind::Syntax},     // a surrogate written in UTF-8
        {"\"\xf4\x90\x80\x80\"", Kind::Syntax}, // above U+10FFFF
        {"\"\xf5\x80\x80\x80\"", Kind::Syntax},
        {"\"\x80\"", Kind::Syntax},
        {"\"\xc3\"", Kind::Syntax},
        {"\"a run of plain bytes, then \\\" and \xe2\x82\xac past eight\"", Kind::None, Type::string},
        {"\"eight ok\x01 then more\"", Kind::Syntax},
        {"\"a\tb\"", Kind::Syntax},
        {"\"a\nb\"", Kind::Syntax},
        {"\"a\0b\""s, Kind::Syntax},
        {"\"abc", Kind::Syntax},
        {"'abc'", Kind::Syntax},
        // Literals, whitespace and what may follow the value.
        {" \t\r\n[true, false, null] \n", Kind::None, Type::array},
        {"\xef\xbb\xbf{}", Kind::None, Type::object},
        {" \xef\xbb\xbf{}", Kind::Syntax},
        {"\xef\xbb{}", Kind::Syntax},
        {"True", Kind::Syntax},
        {"nul", Kind::Syntax},
        {"truex", Kind::Syntax},
        {"\f1", Kind::Syntax},
        {"1\v", Kind::Syntax},
        {"1 2", Kind::Syntax},
        {"{} x", Kind::Syntax},
        {"1\0"s, Kind::Syntax}, // nlohmann stops at the NUL and takes the 1
        {"{} \0 junk"s, Kind::Syntax},
        {"\0"s, Kind::Syntax},
        {"", Kind::Syntax},
        {"  ", Kind::Syntax},
        // Lists and objects.
        {R"({"b": [1, {"c": []}], "a": {}, "": "empty key"})", Kind::None, Type::object},
        {R"({"a": 1, "a": [2], "b": 0, "a": {"x": true}})", Kind::None, Type::object}, // the last one wins
        {"[[[[]]]]", Kind::None, Type::array},
        {"[1,]", Kind::Syntax},
        {R"({"a": 1,})", Kind::Syntax},
        {"[,1]", Kind::Syntax},
        {"[1 2]", Kind::Syntax},
        {R"({"a" 1})", Kind::Syntax},
        {R"({"a": })", Kind::Syntax},
        {R"({a: 1})", Kind::Syntax},
        {R"({1: 1})", Kind::Syntax},
        {"[1, 2", Kind::Syntax},
        {"[1}", Kind::Syntax},
        {R"({"a": 1])", Kind::Syntax},
        {"]", Kind::Syntax},
        {"[1] // note", Kind::Syntax},
        {"/* note */ [1]", Kind::Syntax},
    };
    for (const Text& t : texts) {
        // The same few checks run for each row, so a failure needs the row's text beside it to be
        // traced.
        SCOPED_TRACE(testing::Message() << '"' << t.text << '"');
        // An empty string means the two parsers agree; otherwise the string itself appears in the
        // failure.
        EXPECT_EQ(kestrune_fuzz::jsonTextDisagreement(t.text), "");
        // Made anew for each row, so a type left by the row before cannot satisfy the check below.
        Json value;
        EXPECT_EQ(parsedAs(t.text, value), t.outcome);
        if (t.type != Type::discarded) {
            EXPECT_EQ(value.type(), t.type);
        }
    }
}

// The directory is the source root joined to "/content" as one literal at compile time, so the
// test doesn't depend on where it is run from. If the directory is missing, the iterator throws
// and the test fails.
TEST(JsonText, ReadsEveryContentFileAsNlohmannDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTRUNE_SOURCE_DIR "/content")) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode hands the parser the bytes as they are on disk, with no line ends translated
        // on platforms that do so.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        // A file that is empty or can't be opened leaves the text empty. The parser refuses empty
        // text as a syntax error, so such a file fails the test and isn't passed over.
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(kestrune_fuzz::jsonTextDisagreement(text.str()), "");
        Json value;
        EXPECT_EQ(parsedAs(text.str(), value), Kind::None);
        ++files;
    }
    // Without a lower bound, a tree with no JSON files would pass, since the loop would check
    // nothing.
    EXPECT_GE(files, 8) << "the cars, the tracks, the town, the settings";
}

TEST(JsonText, ARefusalSaysWhereAndLeavesTheValueAlone) {
    // Lines and columns count from 1, and columns count bytes from the start of the line. In the
    // first row the second line is two spaces, "a" in quotes, a colon, a space and [1,] so the
    // closing bracket stands at column 11. A missing comma is reported where the next token
    // starts, here on the following line, and a number out of range at its first character.
    const struct {
        std::string_view text;
        const char* problem;
    } refusals[] = {
        {"{\n  \"a\": [1,]\n}", "line 2, column 11: expected a value"},
        {"{\"a\": 1\n\"b\": 2}", "line 2, column 1: expected ',' or '}'"},
        {"[\"caf\xc3\"]", "line 1, column 6: a string holds a byte that is not UTF-8"},
        {"[0,\n 2e999]", "line 2, column 2: 2e999 is beyond a double's range"},
        {"[1] x", "line 1, column 5: expected the end of the text after the value"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        // A value that no row could produce, to show that a refusal writes nothing. The last row
        // matters most here: [1] has been read in full before the stray x is found.
        Json value = "before";
        JsonTextProblem problem;
        EXPECT_FALSE(engine::parseJsonText(r.text, value, problem));
        EXPECT_EQ(problem.describe(), r.problem);
        EXPECT_EQ(value, "before");
    }

    // Nesting beyond the caller's limit is refused where the first list or object too deep opens.
    Json value;
    JsonTextProblem problem;
    // Depth counts what is open at once, not how many lists there are. The outer list is level 1
    // and its three children are each level 2, so a limit of 2 is just enough.
    EXPECT_TRUE(engine::parseJsonText("[[1], {\"a\": 2}, []]", value, problem, 2));
    // The outer list is level 1, the list at column 5 level 2, and the object at column 9 level 3,
    // one too many. The empty list inside that object is deeper still, but the report names the
    // object.
    EXPECT_FALSE(engine::parseJsonText("[1, [2, {\"a\": []}]]", value, problem, 2));
    EXPECT_EQ(problem.kind, Kind::TooDeep);
    EXPECT_EQ(problem.describe(), "line 1, column 9: lists and objects nest deeper than 2 levels");
}
