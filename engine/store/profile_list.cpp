// Listing the profile for scripts: escaping and JSON.
#include "engine/store/profile_list.hpp"

#include <cmath>
#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// The result carries its own quotes, so callers add none. The replace handler matters because
// dump() by default throws on text that is not valid UTF-8.
std::string jsonString(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Decides from the declared type first, so a string entry holding "12" stays quoted. A float's
// text is parsed back because JSON has no literal for NaN or infinity.
bool isJsonNumber(const Profile::Entry& entry) {
    if (entry.type == ValueType::Int) return true;
    if (entry.type != ValueType::Float) return false;
    auto value = parseFloat(entry.value);
    return value && std::isfinite(*value);
}

} // namespace

std::string escapeListField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where plain char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the < 0x20
        // test and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        // Escaping the backslash itself keeps a literal backslash followed by "t" distinct from an
        // escaped tab.
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                // Backslash, x, two digits and the terminator: byte 0x1b gives "\x1b".
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", byte);
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out;
}

void writeListLines(const std::vector<Profile::Entry>& entries, std::ostream& out) {
    for (const Profile::Entry& entry : entries)
        out << escapeListField(entry.key) << '\t' << typeName(entry.type) << '\t'
            << escapeListField(entry.value) << '\n';
}

void writeListJson(const std::vector<Profile::Entry>& entries, std::ostream& out) {
    out << '{';
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Profile::Entry& entry = entries[i];
        // No comma before the first entry, so an empty list gives {}.
        if (i) out << ',';
        out << jsonString(entry.key) << ":{\"type\":" << jsonString(typeName(entry.type))
            << ",\"value\":" << (isJsonNumber(entry) ? entry.value : jsonString(entry.value)) << '}';
    }
    out << "}\n";
}

} // namespace engine
