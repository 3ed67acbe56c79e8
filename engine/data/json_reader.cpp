// The JSON field reader: parsing, the checks of each kind of field, and the wording of their problems.
#include "engine/data/json_reader.hpp"

#include <cmath>
#include <cstdio>

#include "engine/data/json_text.hpp"
#include "engine/data/text_file.hpp"

namespace engine {

using Json = nlohmann::json;

namespace {

// Nine significant digits are enough to tell any two floats apart, while short values stay short:
// 0.5 gives "0.5". The longest result, such as -1.23456789e-308, fits the buffer easily.
std::string shortNumber(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.9g", v);
    return buffer;
}

// Cut short when long, never inside a character of several bytes.
std::string shortened(std::string text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) return text;
    // 37 bytes and the three dots make 40. UTF-8 continuation bytes have the bits 10xxxxxx, so the
    // loop backs up from them to the byte that starts the character.
    std::size_t cut = kLongest - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

// The value as the file wrote it, on one line.
std::string shown(const Json& v) {
    // The replace handler matters: by default dump() throws on a string that is not valid UTF-8,
    // and this runs while a problem is being worded.
    return shortened(v.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Lists and objects nested deeper than `limit` somewhere in the text, strings skipped. Exact for valid
// JSON, where the parser counts the same; asked only of text the parser refused.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[1]]" reaches 2 and passes, while the third bracket of "[[["
            // returns true.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

bool plainFileName(const std::string& name) {
    // Both kinds of slash are refused on every platform, so a name cannot lead out of its folder.
    // A zero byte is refused because C file functions would end the name there.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

const char* countWord(std::size_t n) {
    switch (n) {
    case 2:
        return "two";
    case 3:
        return "three";
    case 4:
        return "four";
    default:
        return "several";
    }
}

} // namespace

std::string quoted(std::string_view text) {
    // A JSON string's dump brings its own quotes and escapes: a line break in the text comes out
    // as a backslash and an n.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool NumberRange::contains(double v) const {
    // NaN lies in no range, not even an unbounded one. An open end leaves out the bound itself:
    // with an open minimum of 0, 0 fails and 0.001 passes.
    if (std::isnan(v)) return false;
    if (minOpen ? !(v > min) : !(v >= min)) return false;
    if (maxOpen ? !(v < max) : !(v <= max)) return false;
    return true;
}

bool NumberRange::bounded() const {
    return std::isfinite(min) || std::isfinite(max);
}

// Worded to follow "must be". From 0 to 1 with both ends closed gives "between 0 and 1"; with only
// the lower end open it gives "positive and at most 1".
std::string NumberRange::describe() const {
    const bool low = std::isfinite(min), high = std::isfinite(max);
    if (!low && !high) return "a number";
    const std::string upper = (maxOpen ? "below " : "at most ") + shortNumber(max);
    const std::string lower =
        min == 0.0 && minOpen ? "positive" : (minOpen ? "above " : "at least ") + shortNumber(min);
    if (low && !high) return lower;
    if (!low) return upper;
    if (!minOpen && !maxOpen) return "between " + shortNumber(min) + " and " + shortNumber(max);
    return lower + " and " + upper;
}

bool JsonFile::parse(std::string_view text, Json& out) {
    JsonTextProblem problem;
    if (parseJsonText(text, out, problem, kDeepestNesting)) return true;
    // Too deep a nesting anywhere in the text is its problem, even after an earlier fault: the bracket
    // count over the whole text decides, as it did before parsing.
    if (problem.kind == JsonTextProblem::Kind::TooDeep || nestsDeeperThan(text, kDeepestNesting))
        failFile("nests lists and objects deeper than " + std::to_string(kDeepestNesting) + " levels");
    else if (problem.kind == JsonTextProblem::Kind::NumberTooLarge)
        failFile("holds a number too large to read (" + problem.describe() + ")");
    else
        failFile("not valid JSON (" + problem.describe() + ")");
    return false;
}

bool JsonFile::load(Json& out) {
    std::string error;
    const std::optional<std::string> text = readTextFile(fileName, error);
    if (!text) {
        // The reader's message is kept as it comes, without the file name that failFile() puts in
        // front.
        if (problem.empty()) problem = error;
        return false;
    }
    return parse(*text, out);
}

void JsonFile::fail(std::string_view object, std::string_view field, std::string_view what) {
    // The first problem stays and later ones are dropped, since they may only follow from it. A
    // full line reads like: cars.json: van: field "mass" must be positive, not -1.
    if (!problem.empty()) return;
    problem = fileName + ": ";
    if (!object.empty()) problem.append(object).append(": ");
    // A field's name may come from the file itself (a key that is no setting): escaped, it stays one line.
    problem.append("field ").append(quoted(field)).append(" ").append(what);
}

void JsonFile::failFile(std::string_view what) {
    if (problem.empty()) problem = fileName + ": " + std::string(what);
}

void JsonFile::failWith(std::string line) {
    if (problem.empty()) problem = std::move(line);
}

// Only pointers to the file, the value and the defaults are kept, so all three must outlive this
// object and stay where they are.
JsonObject::JsonObject(JsonFile& file, const Json& value, std::string label, std::string prefix,
                       const Json* defaults)
    : owner(&file), value(&value), name(std::move(label)), prefix(std::move(prefix)), defaults(defaults) {}

const Json* JsonObject::lookup(std::string_view field) const {
    if (value->is_object()) {
        auto it = value->find(field);
        // A null written in the file ends the search here, so it hides a default of the same name
        // instead of falling back to it.
        if (it != value->end()) return it->is_null() ? nullptr : &*it;
    }
    if (defaults && defaults->is_object()) {
        auto it = defaults->find(field);
        if (it != defaults->end() && !it->is_null()) return &*it;
    }
    return nullptr;
}

std::string JsonObject::path(std::string_view field) const {
    return prefix + std::string(field);
}

// A default counts as present and a null does not. Unlike find(), this still answers after the
// file has a problem.
bool JsonObject::has(std::string_view field) const {
    return value->is_object() && lookup(field);
}

// The named-field readers below start here. Null means the field is absent, is null, or the file
// already has a problem; a reader then returns without touching its output, so a value set
// beforehand survives.
const Json* JsonObject::find(std::string_view field, Need need) {
    if (!owner->ok()) return nullptr;
    const Json* v = value->is_object() ? lookup(field) : nullptr;
    if (!v && need == Need::Required) fail(field, "is missing");
    return v;
}

void JsonObject::fail(std::string_view field, std::string_view what) {
    owner->fail(name, path(field), what);
}

void JsonObject::expected(std::string_view field, std::string_view what, const Json& found) {
    fail(field, "must be " + std::string(what) + ", not " + shown(found));
}

bool JsonObject::number(std::string_view field, float& out, NumberRange range, Need need) {
    const Json* v = find(field, need);
    if (!v) return false;
    if (!v->is_number()) {
        expected(field, "a number", *v);
        return false;
    }
    const double d = v->get<double>();
    // The range is checked on the double, before rounding to float could move a value across a
    // bound.
    if (!range.contains(d)) {
        expected(field, range.describe(), *v);
        return false;
    }
    // 1e39 is an ordinary double but becomes infinite as a float, whose largest value is about
    // 3.4e38.
    if (!std::isfinite(static_cast<float>(d))) {
        expected(field, "a number of a size a float holds", *v);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonObject::integer(std::string_view field, int& out, NumberRange range, Need need) {
    const Json* v = find(field, need);
    if (!v) return false;
    // This asks how the value is stored, so a number held as floating point, such as 3.0, is
    // refused although it is whole.
    if (!v->is_number_integer()) {
        expected(field, "a whole number", *v);
        return false;
    }
    const double d = v->get<double>();
    if (!range.contains(d)) {
        expected(field, range.describe(), *v);
        return false;
    }
    // A double holds every 32-bit int exactly, so the comparison is exact at both limits:
    // 2147483647 passes and 2147483648 does not. It must come before the conversion below, which
    // would not keep a larger value.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
        expected(field,
                 "a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                     std::to_string(std::numeric_limits<int>::max()),
                 *v);
        return false;
    }
    out = static_cast<int>(v->get<long long>());
    return true;
}

bool JsonObject::text(std::string_view field, std::string& out, Need need) {
    const Json* v = find(field, need);
    if (!v) return false;
    // The type test has to come first, because get_ref throws when the value is not a string.
    if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
        expected(field, "a non-empty string", *v);
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool JsonObject::choice(std::string_view field, std::string& out,
                        std::initializer_list<std::string_view> options, Need need) {
    const Json* v = find(field, need);
    if (!v) return false;
    // The wording grows while the options are tried, so it is complete only once all of them have
    // failed to match.
    std::string expectation = "one of ";
    for (std::string_view o : options) {
        if (v->is_string() && v->get_ref<const std::string&>() == o) {
            out = std::string(o);
            return true;
        }
        // "one of " is 7 characters, so anything longer already holds an option and needs a comma
        // before the next.
        if (expectation.size() > 7) expectation += ", ";
        expectation += quoted(o);
    }
    expected(field, expectation, *v);
    return false;
}

bool JsonObject::fileName(std::string_view field, std::string& out, Need need) {
    const Json* v = find(field, need);
    if (!v) return false;
    if (!v->is_string() || !plainFileName(v->get_ref<const std::string&>())) {
        expected(field, "the name of a file in the same folder", *v);
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool JsonObject::flag(std::string_view field, bool& out, Need need) {
    const Json* v = find(field, need);
    if (!v) return false;
    if (!v->is_boolean()) {
        expected(field, "true or false", *v);
        return false;
    }
    out = v->get<bool>();
    return true;
}

// Reads exactly `count` numbers into consecutive floats, which is why callers pass the address of
// a vector's first component. `what` replaces the general wording of the list when it is given.
bool JsonObject::numbers(std::string_view field, const Json& v, float* out, std::size_t count,
                         NumberRange range, const char* what) {
    // Worded only when it is needed: content files hold thousands of these lists.
    const auto refuse = [&] {
        std::string expectation =
            what ? std::string(what) : std::string("a list of ") + countWord(count) + " numbers";
        // For three numbers from 0 to 1 this gives "a list of three numbers, each between 0 and
        // 1".
        if (range.bounded()) expectation += ", each " + range.describe();
        expected(field, expectation, v);
        return false;
    };
    if (!v.is_array() || v.size() != count) return refuse();
    // Values gather here first, so a bad third number does not leave `out` half written. The
    // array's size limits `count` to 4.
    float read[4] = {};
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].is_number() || !range.contains(v[i].get<double>()) ||
            !std::isfinite(static_cast<float>(v[i].get<double>())))
            return refuse();
        read[i] = static_cast<float>(v[i].get<double>());
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = read[i];
    return true;
}

bool JsonObject::vec2(std::string_view field, glm::vec2& out, NumberRange range, Need need) {
    const Json* v = find(field, need);
    return v && numbers(field, *v, &out.x, 2, range, nullptr);
}

bool JsonObject::vec3(std::string_view field, glm::vec3& out, NumberRange range, Need need) {
    const Json* v = find(field, need);
    return v && numbers(field, *v, &out.x, 3, range, nullptr);
}

bool JsonObject::interval(std::string_view field, glm::vec2& out, NumberRange range, Need need) {
    const Json* v = find(field, need);
    if (!v) return false;
    glm::vec2 read;
    if (!numbers(field, *v, &read.x, 2, range, nullptr)) return false;
    // Equal ends are allowed: [2, 2] passes and [3, 1] is refused. `out` is written only after
    // this check.
    if (read.x > read.y) {
        expected(field, "a list of two numbers, the smaller first", *v);
        return false;
    }
    out = read;
    return true;
}

bool JsonObject::readColour(std::string_view field, const Json& v, glm::vec4& out) {
    const char* what = "a colour [r, g, b] or [r, g, b, a]";
    // Starting from ones makes a colour of three numbers opaque: [1, 0, 0] is read as (1, 0, 0,
    // 1).
    glm::vec4 read(1.0f);
    // Anything but a list of four is checked as three, so a wrong length or type is refused inside
    // numbers() with the colour wording.
    const std::size_t count = v.is_array() && v.size() == 4 ? 4 : 3;
    if (!numbers(field, v, &read.x, count, NumberRange::between(0.0, 1.0), what)) return false;
    out = read;
    return true;
}

bool JsonObject::colour(std::string_view field, glm::vec4& out, Need need) {
    const Json* v = find(field, need);
    return v && readColour(field, *v, out);
}

const Json* JsonObject::list(std::string_view field, Need need, std::size_t atLeast, std::size_t atMost) {
    const Json* v = find(field, need);
    if (!v) return nullptr;
    if (!v->is_array() || v->size() < atLeast || v->size() > atMost) {
        std::string what;
        // Limits of 2 and 2 give "a list of exactly 2 entries", and 1 and 4 give "a list of 1 to 4
        // entries". The largest size_t stands for no upper limit.
        if (atMost != std::numeric_limits<std::size_t>::max())
            what = atLeast == atMost ? "a list of exactly " + std::to_string(atLeast) + " entries"
                                     : "a list of " + std::to_string(atLeast) + " to " +
                                           std::to_string(atMost) + " entries";
        else if (atLeast == 0)
            what = "a list";
        else if (atLeast == 1)
            what = "a non-empty list";
        else
            what = "a list of at least " + std::to_string(atLeast) + " entries";
        expected(field, what, *v);
        return nullptr;
    }
    return v;
}

// A missing list, a field that is no list and an index past the end all give null without
// recording a problem. The list may also come from the defaults.
const Json* JsonObject::at(std::string_view listField, std::size_t index) const {
    const Json* list = owner->ok() && value->is_object() ? lookup(listField) : nullptr;
    return list && list->is_array() && index < list->size() ? &(*list)[index] : nullptr;
}

bool JsonObject::vec3At(std::string_view listField, std::size_t index, glm::vec3& out, NumberRange range) {
    // False may therefore mean just that there is no such entry. A bad entry is reported under a
    // name such as "points[2]".
    const Json* v = at(listField, index);
    return v &&
           numbers(std::string(listField) + "[" + std::to_string(index) + "]", *v, &out.x, 3, range, nullptr);
}

bool JsonObject::colourAt(std::string_view listField, std::size_t index, glm::vec4& out) {
    const Json* v = at(listField, index);
    return v && readColour(std::string(listField) + "[" + std::to_string(index) + "]", *v, out);
}

std::optional<JsonObject> JsonObject::object(std::string_view field, Need need) {
    const Json* v = find(field, need);
    if (!v) return std::nullopt;
    if (!v->is_object()) {
        expected(field, "an object", *v);
        return std::nullopt;
    }
    // An object over an object of the defaults merges with it field by field.
    const Json* under = nullptr;
    // With {"x": 1} in the file over {"x": 0, "y": 2} in the defaults, x reads 1 and y reads 2.
    // When the object itself came from the defaults, there is nothing further to lay under it.
    if (defaults && defaults->is_object())
        if (auto it = defaults->find(field); it != defaults->end() && it->is_object() && &*it != v)
            under = &*it;
    return JsonObject(*owner, *v, name, path(field) + ".", under);
}

std::optional<JsonObject> JsonObject::section(std::string_view field, Need need) {
    std::optional<JsonObject> nested = object(field, need);
    if (!nested) return std::nullopt;
    // The field moves from the prefix into the label. For "radius" in "wheel" of "van", object()
    // reports van: field "wheel.radius", while a section reports van.wheel: field "radius". The
    // defaults found by object() are passed on.
    return JsonObject(*owner, nested->json(), name.empty() ? path(field) : name + "." + path(field), {},
                      nested->defaults);
}

std::optional<JsonObject> JsonObject::entry(const Json& list, std::string_view listField, std::size_t index,
                                            std::string label) {
    // An index past the end gives nothing and records no problem, unlike an entry of the wrong
    // type.
    if (!owner->ok() || !list.is_array() || index >= list.size()) return std::nullopt;
    const Json& v = list[index];
    if (!v.is_object()) {
        expected(std::string(listField) + "[" + std::to_string(index) + "]", "an object", v);
        return std::nullopt;
    }
    // Problems inside the entry carry the label given by the caller, not this object's name, and
    // this object's defaults are not handed down.
    return JsonObject(*owner, v, std::move(label));
}

} // namespace engine
