// Little-endian writing and bounds-checked reading of the wire's bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace engine::net {

static_assert(std::endian::native == std::endian::little, "the wire is little-endian; so is every target we build");

// Appends to a caller's buffer; clearing it between messages keeps its capacity, so a warm writer
// allocates nothing.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out(out) {}
    void u8(std::uint8_t v) { out.push_back(v); }
    void u16(std::uint16_t v) { raw(&v, 2); }
    void u32(std::uint32_t v) { raw(&v, 4); }
    void i32(std::int32_t v) { raw(&v, 4); }
    void u64(std::uint64_t v) { raw(&v, 8); }
    void f32(float v) { raw(&v, 4); }
    // Strings carry a 16-bit length; callers keep them under the protocol's limits.
    void str(std::string_view s) {
        u16(static_cast<std::uint16_t>(s.size()));
        raw(s.data(), s.size());
    }
    void raw(const void* p, std::size_t n) {
        auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    std::size_t size() const { return out.size(); }
    std::vector<std::uint8_t>& buffer() { return out; }

private:
    std::vector<std::uint8_t>& out;
};

// Reads from a view of one message. A read past the end, or a string over its limit, clears ok()
// and yields zeros: decoders check ok() once at the end instead of after every field.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> in) : in(in) {}
    bool ok() const { return good; }
    bool atEnd() const { return pos == in.size(); }
    std::size_t remaining() const { return in.size() - pos; }
    void fail() { good = false; }

    std::uint8_t u8() {
        std::uint8_t v = 0;
        take(&v, 1);
        return v;
    }
    std::uint16_t u16() {
        std::uint16_t v = 0;
        take(&v, 2);
        return v;
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        take(&v, 4);
        return v;
    }
    std::int32_t i32() {
        std::int32_t v = 0;
        take(&v, 4);
        return v;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        take(&v, 8);
        return v;
    }
    float f32() {
        float v = 0;
        take(&v, 4);
        return v;
    }
    // A view into the message; valid as long as the message is.
    std::string_view str(std::size_t maxLength) {
        std::size_t n = u16();
        if (!good || n > maxLength || n > remaining()) {
            good = false;
            return {};
        }
        std::string_view s(reinterpret_cast<const char*>(in.data() + pos), n);
        pos += n;
        return s;
    }
    std::span<const std::uint8_t> bytes(std::size_t n) {
        if (!good || n > remaining()) {
            good = false;
            return {};
        }
        auto s = in.subspan(pos, n);
        pos += n;
        return s;
    }
    std::size_t offset() const { return pos; }
    std::span<const std::uint8_t> whole() const { return in; }

private:
    void take(void* p, std::size_t n) {
        if (!good || n > remaining()) {
            good = false;
            std::memset(p, 0, n);
            return;
        }
        std::memcpy(p, in.data() + pos, n);
        pos += n;
    }
    std::span<const std::uint8_t> in;
    std::size_t pos = 0;
    bool good = true;
};

} // namespace engine::net
