// Splitting a player script into lines of words.
#include "engine/app/script_text.hpp"

#include <cstdlib>

namespace engine {

namespace {

// A digit may not come first: "A1" is a name, "1A" is not.
bool nameChar(char c, bool first) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (!first && c >= '0' && c <= '9');
}

// One line into words; false with `error` set.
bool splitLine(std::string_view line, const EnvironmentLookup& environment, std::vector<std::string>& words,
               std::string& error) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Tested only where a word would start, so the # in a#b is an ordinary character.
        if (i >= n || line[i] == '#') break;
        std::string word;
        // Quotes switch this on and off within a word and do not end it: a"b c"d is the single
        // word ab cd, and "" is an empty word.
        bool quoted = false;
        while (i < n) {
            const char c = line[i];
            if (!quoted && (c == ' ' || c == '\t' || c == '\r')) break;
            if (c == '"') {
                quoted = !quoted;
                ++i;
            } else if (quoted && c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                // Only these two pairs are escapes; a backslash before any other character is
                // kept.
                word += line[i + 1];
                i += 2;
            } else if (c == '$' && i + 1 < n && line[i + 1] == '{') {
                std::size_t end = i + 2;
                while (end < n && nameChar(line[end], end == i + 2)) ++end;
                // Catches a name cut off by the end of the line, a character that cannot be in a
                // name, and an empty ${}.
                if (end >= n || line[end] != '}' || end == i + 2) {
                    error = "${ must be followed by a variable name and }";
                    return false;
                }
                const std::string name(line.substr(i + 2, end - i - 2));
                // An empty function would throw when called, so having no lookup counts as the
                // variable not being set.
                std::optional<std::string> value = environment ? environment(name) : std::nullopt;
                if (!value) {
                    error = "${" + name + "} is not set in the environment";
                    return false;
                }
                // A variable set to an empty value can leave an empty word, which still counts as
                // an argument.
                word += *value;
                i = end + 1;
            } else {
                word += c;
                ++i;
            }
        }
        // Lines are split one at a time, so a quote cannot run on into the next line.
        if (quoted) {
            error = "a quote is not closed";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

} // namespace

// A variable that is set but empty gives an empty string, not nullopt.
std::optional<std::string> processEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

// Gives all the lines or none: the first bad line ends the parse with its number and reason.
std::optional<std::vector<ScriptLine>>
parseScript(std::string_view text, const EnvironmentLookup& environment, ScriptSyntaxError& error) {
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t start = 0;
    // The start may equal the size: after a final newline one more empty line is read, and it is
    // dropped for having no words.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        ScriptLine line;
        line.number = number;
        std::string why;
        if (!splitLine(text.substr(start, end - start), environment, line.words, why)) {
            error = {number, why};
            return std::nullopt;
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

} // namespace engine
