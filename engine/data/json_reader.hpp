// Reading JSON data files field by field: each field checked for its type and range, and the first problem
// worded with the file, the object, the field, the value found and what was expected, e.g.
//   content/cars.json: car 3 "peyote": field "mass" must be positive, not -5
#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// The numbers a field accepts: an interval whose ends may be open or unbounded.
struct NumberRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minOpen = false; // the minimum itself is refused
    bool maxOpen = false;

    static constexpr NumberRange any() { return {}; }
    static constexpr NumberRange positive() {
        return {0.0, std::numeric_limits<double>::infinity(), true, false};
    }
    static constexpr NumberRange nonNegative() { return atLeast(0.0); }
    static constexpr NumberRange atLeast(double lo) {
        return {lo, std::numeric_limits<double>::infinity(), false, false};
    }
    static constexpr NumberRange between(double lo, double hi) { return {lo, hi, false, false}; }
    // Above 0 and at most `hi`, or below it when `hiOpen`.
    static constexpr NumberRange positiveUpTo(double hi, bool hiOpen = false) {
        return {0.0, hi, true, hiOpen};
    }
    // From `lo` (included) to below `hi`.
    static constexpr NumberRange fromBelow(double lo, double hi) { return {lo, hi, false, true}; }

    bool contains(double value) const;
    bool bounded() const;
    // What a message asks for: "positive", "at least 0", "between 0 and 1", ...
    std::string describe() const;
};

enum class Need { Required, Optional };

// A text as messages show it: in double quotes, escaped so that it stays on one line.
std::string quoted(std::string_view text);

// One data file and its first problem. Later problems are dropped: they are mostly echoes of the first.
class JsonFile {
public:
    explicit JsonFile(std::string name) : fileName(std::move(name)) {}

    const std::string& name() const { return fileName; }
    bool ok() const { return problem.empty(); }
    const std::string& error() const { return problem; }

    // Deeper than any data file needs, and shallow enough that the recursive copies and printing of a
    // value never run out of stack.
    static constexpr int kDeepestNesting = 64;

    // Parses text read elsewhere. Text that is not JSON, holds a number too large for a double (such as
    // 1e999) or nests lists and objects deeper than kDeepestNesting is the file's problem and gives false.
    bool parse(std::string_view text, nlohmann::json& out);
    // Reads the file named by name() and parses it.
    bool load(nlohmann::json& out);

    // "<file>: <object>: field "<field>" <what>"; without an object for the file's top level.
    void fail(std::string_view object, std::string_view field, std::string_view what);
    // "<file>: <what>", for a problem of the whole file.
    void failFile(std::string_view what);
    // The problem of a file this one names (a circuit's track file), as that file's reader worded it.
    void failWith(std::string line);

private:
    std::string fileName;
    std::string problem;
};

// Parses `text` under the name `fileName`, or loads the file `path`, and returns what `read(file, doc)` makes
// of it. A text that does not parse reads as null, its problem already the file's, so that `read` hands
// back the refusal in the loader's own result.
template <class Read> auto readJsonText(std::string_view text, const std::string& fileName, Read&& read) {
    JsonFile file(fileName);
    nlohmann::json doc;
    file.parse(text, doc);
    return read(file, doc);
}
template <class Read> auto readJsonFile(const std::string& path, Read&& read) {
    JsonFile file(path);
    nlohmann::json doc;
    file.load(doc);
    return read(file, doc);
}

// One object of a file, named in messages by its label ("car 3 \"peyote\"", "ramp"; none at the top
// level), its fields shown under a prefix inside nested objects ("wheel.radius").
//
// Every reader leaves `out` as it was unless it returns true. An optional field that is absent returns
// false without a problem; so does any read once the file has a problem.
class JsonObject {
public:
    // Fields that `value` lacks are read from `defaults` when given: an object laid beneath it, nested
    // objects field by field, as `value` merge-patched over a copy of `defaults` would read (a null in
    // `value` takes the default away), without making that copy.
    JsonObject(JsonFile& file, const nlohmann::json& value, std::string label = {}, std::string prefix = {},
               const nlohmann::json* defaults = nullptr);

    JsonFile& file() const { return *owner; }
    const nlohmann::json& json() const { return *value; }
    const std::string& label() const { return name; }
    // A field's name as messages show it: the prefix, then the field.
    std::string path(std::string_view field) const;

    // Present and not null.
    bool has(std::string_view field) const;
    // The field's value, or null: a required field that is absent is a problem.
    const nlohmann::json* find(std::string_view field, Need need = Need::Required);
    // A problem with one of this object's fields.
    void fail(std::string_view field, std::string_view what);
    // "must be <expected>, not <the value found>".
    void expected(std::string_view field, std::string_view expected, const nlohmann::json& found);

    bool number(std::string_view field, float& out, NumberRange range = NumberRange::any(),
                Need need = Need::Required);
    // A whole number that fits an int.
    bool integer(std::string_view field, int& out, NumberRange range = NumberRange::any(),
                 Need need = Need::Required);
    bool text(std::string_view field, std::string& out, Need need = Need::Required);
    // A text that is one of `options`.
    bool choice(std::string_view field, std::string& out, std::initializer_list<std::string_view> options,
                Need need = Need::Required);
    // The name of a file in the same folder as this one: no folder part, not "." or "..".
    bool fileName(std::string_view field, std::string& out, Need need = Need::Required);
    bool flag(std::string_view field, bool& out, Need need = Need::Required);
    // A list of exactly two, three or four numbers, each within the range.
    bool vec2(std::string_view field, glm::vec2& out, NumberRange range = NumberRange::any(),
              Need need = Need::Required);
    bool vec3(std::string_view field, glm::vec3& out, NumberRange range = NumberRange::any(),
              Need need = Need::Required);
    // [lo, hi] with lo no greater than hi, each within the range.
    bool interval(std::string_view field, glm::vec2& out, NumberRange range = NumberRange::any(),
                  Need need = Need::Required);
    // An opaque colour [r, g, b] or one with its opacity [r, g, b, a], each between 0 and 1.
    bool colour(std::string_view field, glm::vec4& out, Need need = Need::Required);

    // A list under the field with at least `atLeast` and at most `atMost` entries.
    const nlohmann::json* list(std::string_view field, Need need = Need::Required, std::size_t atLeast = 0,
                               std::size_t atMost = std::numeric_limits<std::size_t>::max());
    // The point at entry `index` of a list: shown as "points[2]".
    bool vec3At(std::string_view listField, std::size_t index, glm::vec3& out,
                NumberRange range = NumberRange::any());
    // The colour at entry `index` of a list of colours.
    bool colourAt(std::string_view listField, std::size_t index, glm::vec4& out);

    // A nested object under the field, its fields shown as "<field>.<name>".
    std::optional<JsonObject> object(std::string_view field, Need need = Need::Required);
    // A nested object named in messages by the field itself, as a section of the file ("ramp: field
    // "length""); a section within a section is named by both ("look.buildings").
    std::optional<JsonObject> section(std::string_view field, Need need = Need::Required);
    // Entry `index` of a list as an object of its own, under a label of its own ("checkpoint 3").
    std::optional<JsonObject> entry(const nlohmann::json& list, std::string_view listField, std::size_t index,
                                    std::string label);

private:
    // The field's value here or, when absent here, in the defaults; null when neither has one.
    const nlohmann::json* lookup(std::string_view field) const;
    const nlohmann::json* at(std::string_view listField, std::size_t index) const;
    bool readColour(std::string_view field, const nlohmann::json& v, glm::vec4& out);
    bool numbers(std::string_view field, const nlohmann::json& v, float* out, std::size_t count,
                 NumberRange range, const char* what);

    JsonFile* owner;
    const nlohmann::json* value;
    std::string name;
    std::string prefix;
    const nlohmann::json* defaults;
};

} // namespace engine
