// The strict JSON text parser: one pass, containers on a stack of their own, values built in place.
#include "engine/data/json_text.hpp"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {

using Json = nlohmann::json;

std::string JsonTextProblem::describe() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

namespace {

// Bytes a string holds as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainStringByte = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

constexpr std::uint64_t kEveryByte = 0x0101010101010101; // times a byte: that byte eight times
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kEightSpaces = kEveryByte * ' ';

std::uint64_t word(const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// Whether any of eight bytes is other than plain in a string: below 0x20, a quote, a backslash or from
// 0x80. Never misses one; may see one that is not there (a borrow across bytes), which only slows the scan.
bool wordNeedsCare(std::uint64_t w) {
    const std::uint64_t quotes = w ^ (kEveryByte * '"');
    const std::uint64_t backslashes = w ^ (kEveryByte * '\\');
    return (((w - kEveryByte * 0x20) & ~w) | ((quotes - kEveryByte) & ~quotes) |
            ((backslashes - kEveryByte) & ~backslashes) | w) &
           kHighBits;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// strtod on the number's text, for the numbers from_chars leaves alone (beyond a double's range either way):
// a value that rounds to zero is strtod's zero, as nlohmann keeps it. strtod reads the locale's decimal
// point.
double strtodOf(const char* begin, const char* end) {
    std::string digits(begin, end);
    const char point = *std::localeconv()->decimal_point;
    if (point != '.')
        for (char& c : digits)
            if (c == '.') c = point;
    return std::strtod(digits.c_str(), nullptr);
}

class Parser {
public:
    Parser(std::string_view text, std::size_t deepestNesting, JsonTextProblem& problem)
        : begin(text.data()), p(text.data()), end(text.data() + text.size()), deepest(deepestNesting),
          problem(problem) {}

    bool parse(Json& root);

private:
    bool fail(const char* at, std::string what, JsonTextProblem::Kind kind = JsonTextProblem::Kind::Syntax);
    void skipSpace() {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            if (*p++ == '\n') // the indentation of the next line, eight spaces at a time
                while (end - p >= 8 && word(p) == kEightSpaces) p += 8;
    }
    bool literal(std::string_view text) {
        if (static_cast<std::size_t>(end - p) < text.size() || std::string_view(p, text.size()) != text)
            return false;
        p += text.size();
        return true;
    }
    bool string(std::string& out);
    bool escape(std::string& out);
    bool utf8Sequence();
    bool number(Json& slot);
    bool key(Json& object, Json*& slot);

    const char* const begin;
    const char* p;
    const char* const end;
    const std::size_t deepest;
    JsonTextProblem& problem;
};

bool Parser::fail(const char* at, std::string what, JsonTextProblem::Kind kind) {
    problem.kind = kind;
    problem.offset = static_cast<std::size_t>(at - begin);
    problem.line = 1;
    const char* lineStart = begin;
    for (const char* c = begin; c != at; ++c)
        if (*c == '\n') {
            ++problem.line;
            lineStart = c + 1;
        }
    problem.column = static_cast<std::size_t>(at - lineStart) + 1;
    problem.what = std::move(what);
    return false;
}

// From just after the opening quote to just after the closing one. Runs of plain bytes are copied whole.
bool Parser::string(std::string& out) {
    const char* run = p;
    for (;;) {
        while (end - p >= 8 && !wordNeedsCare(word(p))) p += 8;
        while (p != end && kPlainStringByte[static_cast<unsigned char>(*p)]) ++p;
        if (p == end) return fail(p, "a string is not closed");
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"') {
            out.append(run, p);
            ++p;
            return true;
        }
        if (c == '\\') {
            out.append(run, p);
            if (!escape(out)) return false;
            run = p;
        } else if (c < 0x20) {
            return fail(p, "a control character in a string must be escaped");
        } else if (!utf8Sequence()) {
            return false;
        }
    }
}

// At the backslash: the escape decoded onto `out`, p just after it.
bool Parser::escape(std::string& out) {
    const char* at = p++;
    if (p == end) return fail(p, "a string is not closed");
    switch (*p++) {
    case '"':
        out += '"';
        return true;
    case '\\':
        out += '\\';
        return true;
    case '/':
        out += '/';
        return true;
    case 'b':
        out += '\b';
        return true;
    case 'f':
        out += '\f';
        return true;
    case 'n':
        out += '\n';
        return true;
    case 'r':
        out += '\r';
        return true;
    case 't':
        out += '\t';
        return true;
    case 'u':
        break;
    default:
        return fail(at, "an unknown escape in a string");
    }
    const auto hex4 = [&](std::uint32_t& code) {
        if (end - p < 4) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int v = hexValue(*p++);
            if (v < 0) return false;
            code = code << 4 | static_cast<std::uint32_t>(v);
        }
        return true;
    };
    std::uint32_t code = 0;
    if (!hex4(code)) return fail(at, "\\u must be followed by four hexadecimal digits");
    if (code >= 0xDC00 && code <= 0xDFFF) return fail(at, "a low surrogate without a high one before it");
    if (code >= 0xD800 && code <= 0xDBFF) {
        std::uint32_t low = 0;
        if (end - p < 2 || p[0] != '\\' || p[1] != 'u' || (p += 2, !hex4(low)) || low < 0xDC00 ||
            low > 0xDFFF)
            return fail(at, "a high surrogate without a low one after it");
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, code);
    return true;
}

// At a byte from 0x80: one well-formed UTF-8 character (no overlong forms, no surrogates, none above
// U+10FFFF) stepped over, its bytes left in the run being copied.
bool Parser::utf8Sequence() {
    const unsigned char lead = static_cast<unsigned char>(*p);
    int more = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return fail(p, "a string holds a byte that is not UTF-8");
    }
    const char* at = p++;
    for (int i = 0; i < more; ++i, ++p) {
        const unsigned char c = p == end ? 0 : static_cast<unsigned char>(*p);
        if (c < low || c > high) return fail(at, "a string holds a byte that is not UTF-8");
        low = 0x80;
        high = 0xBF;
    }
    return true;
}

// Powers of ten a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A number's type as nlohmann gives it: no fraction or exponent and no '-' is unsigned, with '-' signed,
// either one a double from the same text when it overflows; the rest are doubles.
bool Parser::number(Json& slot) {
    const char* start = p;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (p == end || !isDigit(*p)) return fail(p, "a digit must follow '-'");
    // The digits before and after the point as one whole number, while 19 of them surely fit.
    std::uint64_t significand = 0;
    int digitCount = 0;
    const auto digit = [&] {
        significand = significand * 10 + static_cast<std::uint64_t>(*p++ - '0');
        ++digitCount;
    };
    const char* wholeEnd = nullptr; // where the digits too many for the significand start
    if (*p == '0') {
        digit();
        wholeEnd = p;
    } else {
        while (p != end && isDigit(*p) && digitCount < 19) digit();
        wholeEnd = p;
        while (p != end && isDigit(*p)) ++p;
    }
    const bool longWhole = p != wholeEnd;
    const char* digitsEnd = p;
    int fractionDigits = 0;
    bool whole = true;
    if (p != end && *p == '.') {
        ++p;
        if (p == end || !isDigit(*p)) return fail(p, "a digit must follow the decimal point");
        while (p != end && isDigit(*p) && digitCount < 19) {
            digit();
            ++fractionDigits;
        }
        while (p != end && isDigit(*p)) {
            ++p;
            digitCount = 20; // too many for the quick way
        }
        whole = false;
    }
    int exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool exponentNegative = p != end && *p == '-';
        if (p != end && (*p == '+' || *p == '-')) ++p;
        if (p == end || !isDigit(*p)) return fail(p, "a digit must follow the exponent's 'e'");
        while (p != end && isDigit(*p)) {
            if (exponent < 10000) exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (exponentNegative) exponent = -exponent;
        whole = false;
    }
    if (whole) {
        std::uint64_t magnitude = significand;
        bool fits = true;
        if (longWhole) { // beyond 19 digits: exact, or it overflows
            const char* d = wholeEnd;
            for (; d != digitsEnd && fits; ++d) {
                const auto next = static_cast<std::uint64_t>(*d - '0');
                fits = magnitude <= (std::numeric_limits<std::uint64_t>::max() - next) / 10;
                magnitude = magnitude * 10 + next;
            }
        }
        if (fits && !negative) {
            slot = static_cast<Json::number_unsigned_t>(magnitude);
            return true;
        }
        constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
        if (fits && magnitude <= kMostNegative) {
            slot = magnitude == kMostNegative ? std::numeric_limits<Json::number_integer_t>::min()
                                              : -static_cast<Json::number_integer_t>(magnitude);
            return true;
        }
    }
    // The quick way, exact like strtod: a significand and a power of ten that a double both holds exactly
    // give the correctly rounded value in one multiplication or division.
    const int scale = exponent - fractionDigits;
    if (!longWhole && digitCount <= 19 && significand <= (std::uint64_t{1} << 53) && scale >= -22 &&
        scale <= 22) {
        double value = static_cast<double>(significand);
        value = scale < 0 ? value / kExactPowersOfTen[static_cast<std::size_t>(-scale)]
                          : value * kExactPowersOfTen[static_cast<std::size_t>(scale)];
        slot = negative ? -value : value;
        return true;
    }
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(start, p, value);
    if (read.ec != std::errc()) value = strtodOf(start, p);
    if (!std::isfinite(value)) {
        const std::string_view text(start, static_cast<std::size_t>(p - start));
        return fail(start,
                    (text.size() > 40 ? std::string(text.substr(0, 37)) + "..." : std::string(text)) +
                        " is beyond a double's range",
                    JsonTextProblem::Kind::NumberTooLarge);
    }
    slot = value;
    return true;
}

// At the key's opening quote: the key read, its ':' passed, and `slot` the place of its value in `object`.
bool Parser::key(Json& object, Json*& slot) {
    if (p == end || *p != '"') return fail(p, "expected a key in double quotes");
    ++p;
    std::string name;
    if (!string(name)) return false;
    skipSpace();
    if (p == end || *p != ':') return fail(p, "expected ':' after a key");
    ++p;
    skipSpace();
    // A key given twice keeps its last value, as nlohmann does.
    slot = &object.get_ref<Json::object_t&>()[std::move(name)];
    return true;
}

bool Parser::parse(Json& root) {
    if (end - p >= 3 && std::string_view(p, 3) == "\xEF\xBB\xBF") p += 3;
    // The open lists and objects, innermost last; values go into the innermost one.
    std::vector<Json*> open;
    Json* slot = &root;
    skipSpace();
    for (;;) {
        // A value at p, into *slot.
        if (p == end) return fail(p, "expected a value, found the end of the text");
        switch (*p) {
        case '{':
        case '[': {
            if (open.size() >= deepest)
                return fail(p, "lists and objects nest deeper than " + std::to_string(deepest) + " levels",
                            JsonTextProblem::Kind::TooDeep);
            const bool list = *p++ == '[';
            *slot = Json(list ? Json::value_t::array : Json::value_t::object);
            skipSpace();
            if (p != end && *p == (list ? ']' : '}')) {
                ++p;
                break;
            }
            open.push_back(slot);
            if (list) {
                auto& entries = slot->get_ref<Json::array_t&>();
                entries.reserve(4); // most lists are points and colours: one allocation, not three
                slot = &entries.emplace_back();
            } else if (!key(*slot, slot)) {
                return false;
            }
            continue;
        }
        case '"': {
            ++p;
            std::string text;
            if (!string(text)) return false;
            *slot = std::move(text);
            break;
        }
        case 't':
            if (!literal("true")) return fail(p, "expected a value");
            *slot = true;
            break;
        case 'f':
            if (!literal("false")) return fail(p, "expected a value");
            *slot = false;
            break;
        case 'n':
            if (!literal("null")) return fail(p, "expected a value");
            break; // the slot is null already
        default:
            if (*p != '-' && !isDigit(*p)) return fail(p, "expected a value");
            if (!number(*slot)) return false;
            break;
        }
        // After a value: close what ends here, up to the next value of an open list or object.
        for (;;) {
            skipSpace();
            if (open.empty()) {
                if (p != end) return fail(p, "expected the end of the text after the value");
                return true;
            }
            Json& container = *open.back();
            const bool list = container.is_array();
            if (p != end && *p == ',') {
                ++p;
                skipSpace();
                if (list) {
                    slot = &container.get_ref<Json::array_t&>().emplace_back();
                } else if (!key(container, slot)) {
                    return false;
                }
                break;
            }
            if (p != end && *p == (list ? ']' : '}')) {
                ++p;
                open.pop_back();
                continue;
            }
            return fail(p, list ? "expected ',' or ']'" : "expected ',' or '}'");
        }
    }
}

} // namespace

bool parseJsonText(std::string_view text, Json& out, JsonTextProblem& problem, std::size_t deepestNesting) {
    Json value;
    if (!Parser(text, deepestNesting, problem).parse(value)) return false;
    out = std::move(value);
    problem = {};
    return true;
}

} // namespace engine
