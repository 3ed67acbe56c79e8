// Text forms of profile values.
#include "engine/store/profile_value.hpp"

#include <charconv>

namespace engine {

// Converts profile values to text and back. Going out, toText looks at which alternative the
// variant holds; coming in, parseValue settles the type name first and then hands the text to the
// parser for that type. The link between variant and enum is purely positional: ValueType starts
// at 1, so alternative 0 becomes Int, and the alternatives must stay in the enum's order.
ValueType typeOf(const ProfileValue& value) {
    static_assert(std::variant_size_v<ProfileValue> == 3);
    return static_cast<ValueType>(value.index() + 1);
}

std::string toText(const ProfileValue& value) {
    if (auto i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (auto f = std::get_if<float>(&value)) return formatFloat(*f);
    return std::get<std::string>(value);
}

std::string_view typeName(ValueType type) {
    switch (type) {
    case ValueType::Int:
        return "int";
    case ValueType::Float:
        return "float";
    case ValueType::String:
        return "string";
    }
    return "unknown";
}

// Compares against typeName, so both directions share one spelling. The match is exact: "Int"
// gives nullopt.
std::optional<ValueType> parseTypeName(std::string_view name) {
    for (ValueType type : {ValueType::Int, ValueType::Float, ValueType::String})
        if (typeName(type) == name) return type;
    return std::nullopt;
}

std::string formatFloat(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
    std::int32_t value = 0;
    // from_chars stops at the first character it cannot use and still reports success, hence the
    // check on the end pointer: "12ab" reads 12 with two characters left and is refused, while
    // "2147483648" fails through ec.
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    float value = 0.0f;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// `why` is written only on failure. A string takes its text unchanged, even when empty.
std::optional<ProfileValue> parseValue(std::string_view type, std::string_view text, std::string& why) {
    const std::optional<ValueType> parsed = parseTypeName(type);
    if (!parsed) {
        why = "unknown type \"" + std::string(type) + "\"";
    } else if (*parsed == ValueType::Int) {
        if (auto value = parseInt32(text)) return ProfileValue(*value);
        why = "not a 32-bit int: \"" + std::string(text) + "\"";
    } else if (*parsed == ValueType::Float) {
        if (auto value = parseFloat(text)) return ProfileValue(*value);
        why = "not a float: \"" + std::string(text) + "\"";
    } else {
        return ProfileValue(std::string(text));
    }
    return std::nullopt;
}

} // namespace engine
