// inQuotes: a text between double quotes, as log lines and error messages show a value.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    out.append(text);
    out.push_back('"');
    return out;
}

} // namespace engine
