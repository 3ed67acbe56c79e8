// Encoding, checking and decoding of value lists.
#include "engine/net/wire/values.hpp"


#include "engine/net/wire/protocol.hpp"

namespace engine::net {

namespace {
// Turns a list of typed values into bytes and back. The wire form is one count byte, then for each
// value a tag byte and its payload, with nothing after the tag for an empty value. The encoder,
// the in-place checker and the decoder each spell out this layout, so a new tag or payload has to
// change in all three together.
enum Tag : std::uint8_t { Null = 0, Bool = 1, Int = 2, Float = 3, String = 4, Vec3 = 5, Quat = 6 };

// Gathers the lambdas' call operators into one visitor; an exact match beats a conversion, so an
// int32 is not taken for a bool or a float.
template <class... F> struct Overload : F... {
    using F::operator()...;
};
template <class... F> Overload(F...) -> Overload<F...>;
} // namespace

bool encodeValues(ByteWriter& w, const NetValues& values) {
    if (values.size() > limits::valueCount) return false;
    // The writer may already hold earlier message fields, so the size limit is measured from here.
    std::size_t start = w.size();
    w.u8(static_cast<std::uint8_t>(values.size()));
    bool ok = true;
    for (const NetValue& v : values)
        std::visit(Overload{
                       [&](std::monostate) { w.u8(Null); },
                       [&](bool b) {
                           w.u8(Bool);
                           w.u8(b ? 1 : 0);
                       },
                       [&](std::int32_t i) {
                           w.u8(Int);
                           w.i32(i);
                       },
                       [&](float f) {
                           w.u8(Float);
                           w.f32(f);
                       },
                       [&](const std::string& s) {
                           // Cutting the string keeps the write bounded, but the whole list still
                           // reports failure.
                           if (s.size() > limits::stringValue) ok = false;
                           w.u8(String);
                           w.str(s.substr(0, limits::stringValue));
                       },
                       [&](const NetVec3& p) {
                           w.u8(Vec3);
                           w.f32(p.x), w.f32(p.y), w.f32(p.z);
                       },
                       [&](const NetQuat& q) {
                           w.u8(Quat);
                           w.f32(q.x), w.f32(q.y), w.f32(q.z), w.f32(q.w);
                       },
                   },
                   v);
    // Strings are what can reach this limit: sixteen quaternions take 1 + 16 * 17 = 273 bytes,
    // while four full strings pass 1024.
    return ok && w.size() - start <= limits::valueBytes;
}

std::span<const std::uint8_t> skipValues(ByteReader& r) {
    std::size_t start = r.offset();
    std::size_t n = r.u8();
    if (n > limits::valueCount) r.fail();
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        switch (r.u8()) {
        case Null: break;
        case Bool:
            // Stricter than decodeValues, which takes any nonzero byte as true.
            if (r.u8() > 1) r.fail();
            break;
        case Int: r.i32(); break;
        case Float: r.f32(); break;
        case String: r.str(limits::stringValue); break;
        case Vec3: r.bytes(12); break;
        case Quat: r.bytes(16); break;
        default: r.fail();
        }
    }
    if (!r.ok() || r.offset() - start > limits::valueBytes) {
        r.fail();
        return {};
    }
    // The reader now stands just past the list, ready for whatever follows it.
    return r.whole().subspan(start, r.offset() - start);
}

bool decodeValues(std::span<const std::uint8_t> bytes, NetValues& out) {
    out.clear();
    ByteReader r(bytes);
    std::size_t n = r.u8();
    if (n > limits::valueCount) return false;
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        switch (r.u8()) {
        case Null: out.emplace_back(); break;
        case Bool: out.emplace_back(r.u8() != 0); break;
        case Int: out.emplace_back(r.i32()); break;
        case Float: out.emplace_back(r.f32()); break;
        case String: out.emplace_back(std::string(r.str(limits::stringValue))); break;
        case Vec3: {
            NetVec3 v;
            // The comma operator fixes the read order as x, y, z.
            v.x = r.f32(), v.y = r.f32(), v.z = r.f32();
            out.emplace_back(v);
            break;
        }
        case Quat: {
            NetQuat q;
            q.x = r.f32(), q.y = r.f32(), q.z = r.f32(), q.w = r.f32();
            out.emplace_back(q);
            break;
        }
        default: return false;
        }
    }
    // Leftover bytes are an error too; on false, out may still hold the values read so far.
    return r.ok() && r.atEnd();
}

} // namespace engine::net
