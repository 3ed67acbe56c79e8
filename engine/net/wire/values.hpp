// Remote-call arguments and creation data: a short list of typed values, and its wire form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/net/wire/byte_io.hpp"

namespace engine::net {

struct NetVec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const NetVec3&) const = default;
};
struct NetQuat {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const NetQuat&) const = default;
};

using NetValue = std::variant<std::monostate, bool, std::int32_t, float, std::string, NetVec3, NetQuat>;
using NetValues = std::vector<NetValue>;

// Writes count and values; false (and nothing trustworthy written) when the list breaks the limits.
bool encodeValues(ByteWriter& w, const NetValues& values);
// Checks a list in place and returns its bytes, so that a relay passes it on without decoding.
std::span<const std::uint8_t> skipValues(ByteReader& r);
bool decodeValues(std::span<const std::uint8_t> bytes, NetValues& out);
// The encoding of an empty list.
inline constexpr std::uint8_t emptyValues[1] = {0};

} // namespace engine::net
