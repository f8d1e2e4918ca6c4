#pragma once
// Reading and writing stored JSON text without trusting it: a parse that refuses nesting far
// beyond any stored layout (a deep file would overflow the stack when copied or destroyed),
// a walk over the members of checked text without building a tree, value reads that never
// throw and say what they could not take, and the compact text form the save files use.
// Engine-free: only the standard library and nlohmann-json.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace JsonText {

// Problems met while reading stored values; each line names the key and what was read instead.
struct ReadIssues {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    bool Empty() const { return lines.empty(); }
};

using Json = nlohmann::ordered_json;

// Stored layouts nest a handful of levels; this leaves room for any sane hand edit.
inline constexpr int kMaxDepth = 64;

namespace detail {
// Validates syntax and depth with the library's own lexer, building nothing.
struct DepthCheck : nlohmann::json_sax<Json> {
    int depth = 0, maxDepth = kMaxDepth;
    bool tooDeep = false;
    std::string error;
    bool Open() {
        if (++depth <= maxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error = e.what();
        return false;
    }
};
}  // namespace detail

// True when text is one well-formed JSON value nested at most maxDepth deep; why says otherwise.
inline bool Check(std::string_view text, std::string* why = nullptr, int maxDepth = kMaxDepth) {
    detail::DepthCheck check;
    check.maxDepth = maxDepth;
    bool ok = Json::sax_parse(text.begin(), text.end(), &check, nlohmann::detail::input_format_t::json, true, false);
    if (ok) return true;
    if (why) *why = check.tooDeep ? "nested more than " + std::to_string(maxDepth) + " levels deep" : "not valid JSON (" + check.error + ")";
    return false;
}

// The tree of checked text, or none (why says what is wrong).
inline std::optional<Json> Parse(std::string_view text, std::string* why = nullptr, int maxDepth = kMaxDepth) {
    if (!Check(text, why, maxDepth)) return std::nullopt;
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        if (why) *why = "not valid JSON";
        return std::nullopt;
    }
    return parsed;
}

// ---- walking checked text (Check passed), without building a tree ----

inline size_t SkipSpace(std::string_view t, size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    return i;
}

// One past the end of the value starting at i.
inline size_t SkipValue(std::string_view t, size_t i) {
    if (i >= t.size()) return i;
    if (t[i] == '"') {
        for (++i; i < t.size(); ++i) {
            if (t[i] == '\\') ++i;
            else if (t[i] == '"') return i + 1;
        }
        return t.size();
    }
    if (t[i] == '{' || t[i] == '[') {
        int depth = 0;
        for (; i < t.size(); ++i) {
            char c = t[i];
            if (c == '"') {
                i = SkipValue(t, i) - 1;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) return i + 1;
            }
        }
        return t.size();
    }
    while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' && t[i] != '\t' && t[i] != '\n' && t[i] != '\r')
        ++i;
    return i;
}

inline std::string_view Trim(std::string_view t) {
    size_t b = SkipSpace(t, 0), e = t.size();
    while (e > b && (t[e - 1] == ' ' || t[e - 1] == '\t' || t[e - 1] == '\n' || t[e - 1] == '\r')) --e;
    return t.substr(b, e - b);
}

// The text of a string token; keys and ids with escapes go through the library.
inline std::string Unquote(std::string_view token) {
    if (token.size() >= 2 && token.find('\\') == std::string_view::npos) return std::string(token.substr(1, token.size() - 2));
    Json value = Json::parse(token.begin(), token.end(), nullptr, false);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// Calls visit(key, value text) for each member of a checked object; false when it is no object.
template <class Visit>
inline bool Members(std::string_view object, Visit&& visit) {
    object = Trim(object);
    if (object.empty() || object[0] != '{') return false;
    size_t i = SkipSpace(object, 1);
    while (i < object.size() && object[i] == '"') {
        size_t keyEnd = SkipValue(object, i);
        std::string key = Unquote(object.substr(i, keyEnd - i));
        size_t valueStart = SkipSpace(object, SkipSpace(object, keyEnd) + 1);  // past the colon
        size_t valueEnd = SkipValue(object, valueStart);
        visit(key, object.substr(valueStart, valueEnd - valueStart));
        i = SkipSpace(object, valueEnd);
        if (i < object.size() && object[i] == ',') i = SkipSpace(object, i + 1);
    }
    return true;
}

// Calls visit(element text) for each element of a checked array; false when it is no array.
template <class Visit>
inline bool Elements(std::string_view array, Visit&& visit) {
    array = Trim(array);
    if (array.empty() || array[0] != '[') return false;
    size_t i = SkipSpace(array, 1);
    while (i < array.size() && array[i] != ']') {
        size_t end = SkipValue(array, i);
        visit(array.substr(i, end - i));
        i = SkipSpace(array, end);
        if (i < array.size() && array[i] == ',') i = SkipSpace(array, i + 1);
    }
    return true;
}

inline const char* KindOf(std::string_view value) {
    if (value.empty()) return "missing";
    switch (value[0]) {
        case '{': return "an object";
        case '[': return "an array";
        case '"': return "a text";
        case 't':
        case 'f': return "a flag";
        case 'n': return "null";
        default: return "a number";
    }
}

// ---- writing ----

// A text as the save writer writes it: plain texts as they are, the rest escaped by the library
// (invalid UTF-8 replaced rather than failing the whole save).
inline void AppendQuoted(std::string& out, const std::string& text) {
    bool plain = true;
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---- value reads that never throw ----

// Whole number of a stored value, truncated toward zero and held inside 32 bits.
inline int IntValue(const Json& v, const std::string& where, ReadIssues* issues) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    auto saturated = [&](int value) {
        if (issues) issues->Add(where + " is " + v.dump() + ", outside the 32-bit range; read as " + std::to_string(value));
        return value;
    };
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(hi) ? saturated(static_cast<int>(hi)) : static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < lo) return saturated(static_cast<int>(lo));
        if (i > hi) return saturated(static_cast<int>(hi));
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isnan(d)) {
            if (issues) issues->Add(where + " is not a number; read as 0");
            return 0;
        }
        d = std::trunc(d);
        if (d < static_cast<double>(lo)) return saturated(static_cast<int>(lo));
        if (d > static_cast<double>(hi)) return saturated(static_cast<int>(hi));
        return static_cast<int>(d);
    }
    if (issues) issues->Add(where + " is " + std::string(v.type_name()) + ", not a number; read as 0");
    return 0;
}

inline bool BoolValue(const Json& v, const std::string& where, ReadIssues* issues) {
    if (v.is_boolean()) return v.get<bool>();
    if (issues) issues->Add(where + " is " + std::string(v.type_name()) + ", not true or false; read as false");
    return false;
}

inline std::string TextValue(const Json& v, const std::string& where, ReadIssues* issues) {
    if (v.is_string()) return v.get<std::string>();
    if (issues) issues->Add(where + " is " + std::string(v.type_name()) + ", not a text; read as empty");
    return {};
}

// A float preference value held inside the float range.
inline std::optional<float> FloatValue(const Json& v, const std::string& where, ReadIssues* issues) {
    if (!v.is_number()) {
        if (issues) issues->Add(where + " is " + std::string(v.type_name()) + ", not a number; ignored");
        return std::nullopt;
    }
    double d = v.get<double>();
    constexpr double top = std::numeric_limits<float>::max();
    if (std::isnan(d)) {
        if (issues) issues->Add(where + " is not a number; ignored");
        return std::nullopt;
    }
    if (d > top || d < -top) {
        float held = d > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
        if (issues) issues->Add(where + " is " + v.dump() + ", outside the float range; read as " + std::to_string(held));
        return held;
    }
    return static_cast<float>(d);
}

// Adds stored counters without wrapping: a sum beyond 32 bits stays at the nearest end.
inline int SaturatingAdd(int a, int b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(sum);
}

}  // namespace JsonText
