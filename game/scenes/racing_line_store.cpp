// Reading and writing content/tracks/racing_lines.json.
#include "game/scenes/racing_line_store.hpp"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/data/text_file.hpp"
#include "game/scenes/content_file.hpp"
#include "game/scenes/race_world_file.hpp"
#include "game/scenes/racing_line.hpp"
#include "game/scenes/track_builder.hpp"

namespace game {

namespace {

using nlohmann::json;

// Looks up racing lines worked out beforehand, so that a race start need not work them out again.
// A line is found by a hash of what it depends on: the method's version, the margin and the
// points, so a changed track finds no entry and its line is computed afresh. The text writer and
// the lookup share one exact layout, spacing included, and must be changed together.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a: each byte is xored in before the multiplication, which wraps at 64 bits. The hash
// carries on from h, so the order of the calls is part of the key.
void mix(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * kFnvPrime;
}

void mixFloat(std::uint64_t& h, float v) {
    // The bit pattern is hashed, so the smallest change of a value changes the key; even 0 and -0
    // differ.
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    mix(h, &bits, sizeof bits);
}

// Padded to 16 digits, so a key has one spelling and the text search can match it.
std::string hex(std::uint64_t v) {
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "%016" PRIx64, v);
    return buffer;
}

} // namespace

std::uint64_t racingLineKey(const std::vector<TrackSample>& points, float margin) {
    std::uint64_t h = kFnvOffset;
    const std::uint32_t version = kRacingLineVersion;
    mix(h, &version, sizeof version);
    const std::uint64_t count = points.size();
    mix(h, &count, sizeof count);
    mixFloat(h, margin);
    for (const TrackSample& s : points) {
        // Hashed field by field, so padding or other members of a sample cannot affect the key.
        for (int i = 0; i < 3; ++i) mixFloat(h, s.position[i]);
        for (int i = 0; i < 3; ++i) mixFloat(h, s.forward[i]);
        mixFloat(h, s.width);
    }
    return h;
}

std::optional<std::vector<float>> storedRacingLine(const std::string& path, std::uint64_t key,
                                                   std::size_t count) {
    std::string error;
    const std::optional<std::string> text = engine::readTextFile(path, error);
    // An unreadable file counts as no stored line, and the caller falls back to computing.
    if (!text) return std::nullopt;
    // Read at every race start: the one entry is looked up in the text as racingLinesText lays it out, not
    // through a parse of the whole file; anything else there is none (the tests hold the file to it).
    const std::string_view all = *text;
    const std::size_t at = all.find("\"key\": \"" + hex(key) + "\"");
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t open = all.find("\"offsets\": [", at);
    // The next key marks where this entry ends; offsets found beyond it belong to another track.
    const std::size_t next = all.find("\"key\"", at + 1);
    if (open == std::string_view::npos || (next != std::string_view::npos && open > next)) return std::nullopt;
    const char* p = all.data() + open + std::strlen("\"offsets\": [");
    const char* const end = all.data() + all.size();
    std::vector<float> out;
    out.reserve(count);
    for (;;) {
        while (p < end && (*p == ' ' || *p == '\n' || *p == ',')) ++p;
        if (p < end && *p == ']') break;
        float v = 0.0f;
        const std::from_chars_result r = std::from_chars(p, end, v);
        // Text that ends before the closing bracket fails to parse here, which ends the loop. A
        // number beyond count rejects the entry, as a list too short does below.
        if (r.ec != std::errc() || out.size() == count) return std::nullopt;
        out.push_back(v);
        p = r.ptr;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

std::string racingLinesText(const std::vector<StoredRacingLine>& lines) {
    std::string out = "{\n  \"lines\": [";
    for (std::size_t l = 0; l < lines.size(); ++l) {
        out += l == 0 ? "\n" : ",\n";
        out += "    { \"track\": " + json(lines[l].track).dump() + ", \"key\": \"" + hex(lines[l].key) +
               "\",\n      \"offsets\": [";
        for (std::size_t i = 0; i < lines[l].offsets.size(); ++i) {
            char buffer[32];
            // Nine significant digits bring every float back exactly.
            std::snprintf(buffer, sizeof(buffer), "%.9g", static_cast<double>(lines[l].offsets[i]));
            if (i > 0) out += i % 8 == 0 ? ",\n        " : ", ";
            out += buffer;
        }
        out += "] }";
    }
    out += "\n  ]\n}\n";
    return out;
}

std::vector<StoredRacingLine> workedOutRacingLines(const RaceWorldFile& world, std::string& error) {
    std::vector<StoredRacingLine> lines;
    for (const TrackLayout& layout : world.layouts) {
        if (!layout.racingLine) continue;
        const std::vector<TrackSample> points = waypointSamples(layout);
        if (points.empty()) {
            // One failed layout discards the lines already made. An empty result alone is no
            // failure, since no layout may ask for a line; the error tells them apart.
            error = layout.name + ": the loop cannot be built";
            return {};
        }
        // Key and offsets must come from the same points and margin that racingLineFor is given,
        // or the lookup misses.
        lines.push_back({layout.name, racingLineKey(points, layout.racingLineMargin),
                         racingLineOffsets(points, layout.racingLineMargin)});
    }
    return lines;
}

std::string defaultRacingLinesPath() {
    return contentPath("tracks/racing_lines.json");
}

std::vector<float> racingLineFor(const std::vector<TrackSample>& points, float margin, const std::string& path) {
    // The point count is passed along so a stored line is taken only with one offset per point.
    if (std::optional<std::vector<float>> stored = storedRacingLine(path, racingLineKey(points, margin), points.size()))
        return std::move(*stored);
    return racingLineOffsets(points, margin);
}

} // namespace game
