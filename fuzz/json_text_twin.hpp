// Our JSON text parser beside nlohmann's over the same bytes: the input of the JSON text fuzzer.
#pragma once

#include <string>
#include <string_view>

namespace kestrune_fuzz {

// Empty when both parsers accept the bytes with the same value (every number of the same type and, for
// doubles, the same bits) or both refuse them for the same reason (a syntax error, or a number beyond a
// double's range), or when ours refuses a NUL byte after the value, which nlohmann takes for the end of
// the text, and reads the same value from the bytes before it; otherwise what differs.
std::string jsonTextDisagreement(std::string_view bytes);

} // namespace kestrune_fuzz
