// The text of a player script: lines of words, quoting, comments and ${NAME} from the environment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptLine {
    int number = 0;                 // 1-based line of the file
    std::vector<std::string> words; // the command and its arguments, never empty
};

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
// The process environment.
std::optional<std::string> processEnvironment(const std::string& name);

struct ScriptSyntaxError {
    int line = 0;
    std::string what;
};

// Words are split at spaces and tabs. "..." keeps spaces in a word (\" and \\ inside it stand for " and \).
// A # that starts a word outside quotes begins a comment to the end of the line; blank and comment-only lines
// are skipped. ${NAME} (letters, digits, _) is replaced by the variable's value inside a word, quoted or not;
// the value is taken as it is, never split or read as quotes or comments. An unset variable, an unclosed
// quote or a stray ${ is an error.
std::optional<std::vector<ScriptLine>>
parseScript(std::string_view text, const EnvironmentLookup& environment, ScriptSyntaxError& error);

} // namespace engine
