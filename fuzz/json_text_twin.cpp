// Both JSON parsers over the same bytes, and a comparison of their values that sees number types and bits.
#include "fuzz/json_text_twin.hpp"

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/json_text.hpp"

namespace kestrune_fuzz {

namespace {

using Json = nlohmann::json;
using Kind = engine::JsonTextProblem::Kind;

// nlohmann's == calls 1 and 1.0 equal, and -0.0 and 0.0: here they differ. Without recursion, since
// fuzzed texts nest thousands deep.
bool identical(const Json& a, const Json& b) {
    // Pairs still to be compared, as pointers into the two values, which nobody changes meanwhile.
    // The last pair added is taken first; the order has no effect on the answer.
    std::vector<std::pair<const Json*, const Json*>> todo{{&a, &b}};
    while (!todo.empty()) {
        // Copied out, not bound by reference: pop_back destroys the element.
        const auto [x, y] = todo.back();
        todo.pop_back();
        // Besides telling 1 from 1.0, this lets the get_ref calls below read y as the type found
        // in x; on another type they would throw.
        if (x->type() != y->type()) return false;
        switch (x->type()) {
        case Json::value_t::number_float:
            // 0.0 and -0.0 differ only in the sign bit, which the bit patterns show and a
            // comparison of doubles hides.
            if (std::bit_cast<std::uint64_t>(x->get<double>()) !=
                std::bit_cast<std::uint64_t>(y->get<double>()))
                return false;
            break;
        case Json::value_t::array: {
            const auto& xs = x->get_ref<const Json::array_t&>();
            const auto& ys = y->get_ref<const Json::array_t&>();
            if (xs.size() != ys.size()) return false;
            for (std::size_t i = 0; i < xs.size(); ++i) todo.emplace_back(&xs[i], &ys[i]);
            break;
        }
        case Json::value_t::object: {
            const auto& xs = x->get_ref<const Json::object_t&>();
            const auto& ys = y->get_ref<const Json::object_t&>();
            if (xs.size() != ys.size()) return false;
            // nlohmann's default object is a map sorted by key, so walking both in step pairs
            // equal keys whatever their order in the text. The sizes are equal, so j needs no end
            // test of its own.
            for (auto i = xs.begin(), j = ys.begin(); i != xs.end(); ++i, ++j) {
                if (i->first != j->first) return false;
                todo.emplace_back(&i->second, &j->second);
            }
            break;
        }
        default: // null, booleans, strings, whole numbers
            if (*x != *y) return false;
            break;
        }
    }
    return true;
}

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::None:
        return "accepts";
    case Kind::Syntax:
        return "refuses it as no JSON";
    case Kind::NumberTooLarge:
        return "refuses a number too large";
    case Kind::TooDeep:
        return "refuses it as nested too deep";
    }
    return "?";
}

std::string shown(const Json& v) {
    // By default dump throws on a string that is not valid UTF-8; replacing the bad bytes lets the
    // report be written.
    std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() > 200 ? text.substr(0, 200) + "..." : text;
}

} // namespace

std::string jsonTextDisagreement(std::string_view bytes) {
    Json theirs;
    Kind theirKind = Kind::None;
    std::string theirWhy;
    try {
        theirs = Json::parse(bytes);
    } catch (const Json::parse_error& e) {
        // The two exception types become the two kinds of refusal that can match ours: "[1," is a
        // syntax error, 1e999 a number too large.
        theirKind = Kind::Syntax;
        theirWhy = e.what();
    } catch (const Json::out_of_range& e) {
        theirKind = Kind::NumberTooLarge;
        theirWhy = e.what();
    }

    Json ours;
    engine::JsonTextProblem problem;
    const bool accepted = engine::parseJsonText(bytes, ours, problem);
    const Kind ourKind = accepted ? Kind::None : problem.kind;
    // nlohmann ends the text at a NUL byte after the value; ours refuses it there, and reads the same
    // value from the text before it.
    if (theirKind == Kind::None && ourKind == Kind::Syntax && problem.offset < bytes.size() &&
        bytes[problem.offset] == '\0') {
        // For the four bytes of "[1]" and a NUL, the offset is 3, and the text before it is the
        // "[1]" that both sides must read alike.
        Json before;
        engine::JsonTextProblem beforeProblem;
        if (!engine::parseJsonText(bytes.substr(0, problem.offset), before, beforeProblem))
            return "nlohmann reads up to a NUL byte, ours refuses the text before it";
        if (!identical(theirs, before))
            return "values before a NUL differ: nlohmann " + shown(theirs) + ", ours " + shown(before);
        return {};
    }
    // Must come before the kinds are compared: a refusal that left its kind at None would there
    // look the same as nlohmann accepting the text.
    if (!accepted &&
        (ourKind == Kind::None || problem.line == 0 || problem.column == 0 || problem.what.empty()))
        return "ours refuses without saying where and why";
    // Only the kinds have to match, not wording or position. Nothing above sets theirKind to
    // TooDeep, so a refusal by ours for depth is always reported.
    if (ourKind != theirKind)
        return std::string("nlohmann ") + kindName(theirKind) +
               (theirWhy.empty() ? "" : " (" + theirWhy + ")") + ", ours " + kindName(ourKind) +
               (accepted ? "" : " (" + problem.describe() + ")");
    if (accepted && !identical(theirs, ours))
        return "values differ: nlohmann " + shown(theirs) + ", ours " + shown(ours);
    return {};
}

} // namespace kestrune_fuzz
