// The three value types of the profile and their text forms (listing, the profile command).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The numbers are what the store's file keeps in its type column: never renumber them.
enum class ValueType : std::int8_t { Int = 1, Float = 2, String = 3 };

// One stored value; its alternative is its type, in the order of ValueType.
using ProfileValue = std::variant<std::int32_t, float, std::string>;

ValueType typeOf(const ProfileValue& value);
// The value as the listing shows it: ints in decimal, floats by formatFloat, strings as they are.
std::string toText(const ProfileValue& value);

// "int", "float" or "string".
std::string_view typeName(ValueType type);
std::optional<ValueType> parseTypeName(std::string_view name);

// Shortest text that reads back to the same float ("0.1", "1e+20", "-0", "inf", "nan").
std::string formatFloat(float value);

// The whole text must be the number: no spaces, no trailing letters, nothing out of range.
std::optional<std::int32_t> parseInt32(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

// A value from a type name and its text, as `profile set` takes them; nullopt with `why` set otherwise.
std::optional<ProfileValue> parseValue(std::string_view type, std::string_view text, std::string& why);

} // namespace engine
