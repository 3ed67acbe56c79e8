// Strict JSON text (RFC 8259) read into an nlohmann::json value, the one nlohmann's own parser gives.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Why a text was refused, and where: the first byte that breaks the grammar, or the number's first byte.
struct JsonTextProblem {
    enum class Kind {
        None,
        Syntax,         // not JSON at all
        NumberTooLarge, // JSON, but a number beyond a double's range, such as 1e999
        TooDeep,        // lists and objects nested deeper than the caller allows
    };
    Kind kind = Kind::None;
    std::size_t offset = 0; // bytes from the start of the text
    std::size_t line = 0;   // from 1, lines ended by '\n'
    std::size_t column = 0; // from 1, in bytes
    std::string what;       // "expected ',' or ']'", "1e999 is beyond a double's range", ...

    // "line 3, column 7: expected ':' after a key"
    std::string describe() const;
};

// Parses the whole of `text` (a UTF-8 byte order mark before it is skipped) into `out`.
// Accepts the texts nlohmann::json::parse accepts and gives the same value, number types
// included: whole numbers without '-' are unsigned, with '-' signed, and become doubles from the same
// text when they do not fit; doubles are rounded as strtod rounds them; of keys given twice the last
// one wins. One difference: nlohmann takes a NUL byte after the value for the end of the text and
// ignores what follows; here the NUL is refused like any other byte there. On refusal `out` is left as it was
// and `problem` says why. Lists and objects nested deeper than `deepestNesting` are refused where the first
// one too deep opens; the parse itself keeps its own stack, so any depth is safe to read.
bool parseJsonText(std::string_view text, nlohmann::json& out, JsonTextProblem& problem,
                   std::size_t deepestNesting = std::numeric_limits<std::size_t>::max());

} // namespace engine
