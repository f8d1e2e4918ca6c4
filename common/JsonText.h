#pragma once
// Reading and writing stored JSON text without trusting it: a parse that refuses nesting far
// beyond any stored layout (a deep file would overflow the stack when copied or destroyed),
// a document whose text is checked and indexed in one pass so readers walk it without a tree,
// value reads that never throw and say what they could not take, and the compact text form the
// save files use.
// Engine-free: only the standard library and nlohmann-json.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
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

// ---- checked text with its first levels indexed ----

// Where a value of checked text lies.
struct Span {
    uint32_t begin, end;        // the value's bytes
    uint32_t keyBegin, keyEnd;  // the key's token, quotes included, for an object member
    uint32_t after;             // the first span past this value's own
    bool childrenIndexed;
};

// Checked text and the spans of its indexed values, shared by the documents cut from it.
struct IndexedText : std::enable_shared_from_this<IndexedText> {
    std::string text;
    std::vector<Span> spans;
};

// One value of a Document: its text, and the members or elements of an indexed container.
class Document;

class Value {
public:
    std::string_view Text() const;
    // The value as a document of its own. It shares the text it was cut from, so nothing is
    // copied; Document::Compact gives it text of its own when the rest should be let go.
    Document AsDocument() const;
    bool IsObject() const { return First() == '{'; }
    bool IsArray() const { return First() == '['; }
    // Calls visit(key, value) for each member of an object, in text order, the key unescaped as a
    // std::string_view valid during the call; false when the value is no object. Only the levels
    // the document indexed can be walked.
    template <class Visit>
    bool Members(Visit&& visit) const;
    // Calls visit(value) for each element of an array, in order; false when it is no array.
    template <class Visit>
    bool Elements(Visit&& visit) const;

private:
    friend class Document;
    Value(const IndexedText* indexed, uint32_t span) : indexed_(indexed), span_(span) {}
    char First() const { return indexed_->text[indexed_->spans[span_].begin]; }
    const IndexedText* indexed_;
    uint32_t span_;
};

// JSON text checked in one pass that also records where the values of its first levels lie, so
// that readers find sections and records without a tree and without reading the text again.
class Document {
public:
    // Levels below the root to index: 0 indexes the root alone.
    static std::optional<Document> Read(std::string text, int indexLevels, std::string* why = nullptr, int maxDepth = kMaxDepth);
    std::string_view Text() const { return Root().Text(); }
    Value Root() const { return Value(indexed_.get(), root_); }
    // The same value with text of its own, letting go of the text it was cut from.
    Document Compact() const;
    // Documents are equal when their texts are.
    bool operator==(const Document& other) const { return Text() == other.Text(); }

private:
    friend class Value;
    Document(std::shared_ptr<const IndexedText> indexed, uint32_t root) : indexed_(std::move(indexed)), root_(root) {}
    std::shared_ptr<const IndexedText> indexed_;
    uint32_t root_ = 0;
};

namespace detail {
// Accepts what the library's parser accepts (a byte-order mark first, strict UTF-8 in texts,
// paired surrogate escapes, finite numbers), recording the values of the first levels.
class Scanner {
public:
    Scanner(std::string_view text, std::vector<Span>& nodes, int indexLevels, int maxDepth)
        : start_(text.data()), p_(text.data()), end_(text.data() + text.size()), nodes_(nodes), indexLevels_(indexLevels),
          maxDepth_(maxDepth) {}

    bool Run() {
        if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
        SkipSpace();
        if (!Value(0, 0, 0)) return false;
        SkipSpace();
        // As the library reads it, a NUL byte ends the text: a zero-filled tail leaves the value whole.
        return p_ == end_ || *p_ == '\0' || Fail("text after the value");
    }
    std::string Why(int maxDepth) const {
        return tooDeep ? "nested more than " + std::to_string(maxDepth) + " levels deep" : "not valid JSON (" + error + ")";
    }

private:
    bool tooDeep = false;
    std::string error;
    const char* const start_;
    const char* p_;
    const char* const end_;
    std::vector<Span>& nodes_;
    const int indexLevels_, maxDepth_;

    uint32_t Offset() const { return static_cast<uint32_t>(p_ - start_); }
    [[gnu::noinline, gnu::cold]] bool Fail(const char* what) {
        error = std::string(p_ == end_ ? "unexpected end of text" : what) + " at byte " + std::to_string(Offset());
        return false;
    }
    [[gnu::always_inline]] void SkipSpace() {
        // Save files hold no white space: one comparison passes over a token's first byte.
        while (p_ < end_ && static_cast<unsigned char>(*p_) <= ' ' && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool Value(int level, uint32_t keyBegin, uint32_t keyEnd) {
        if (level > indexLevels_) return Unrecorded(level);
        size_t node = nodes_.size();
        nodes_.push_back({Offset(), 0, keyBegin, keyEnd, 0, level < indexLevels_});
        if (!Unrecorded(level)) return false;
        nodes_[node].end = Offset();
        nodes_[node].after = static_cast<uint32_t>(nodes_.size());
        return true;
    }
    bool Unrecorded(int level) {
        if (p_ == end_) return Fail("");
        if (*p_ == '{') return Object(level);
        if (*p_ == '[') return Array(level);
        return Scalar();
    }
    // Tested one by one rather than through a jump table: each test is predicted on its own.
    [[gnu::always_inline]] bool Scalar() {
        char c = *p_;
        if (Digit(c) || c == '-') return Number();
        if (c == '"') return String();
        if (c == 'f') return Literal("false");
        if (c == 't') return Literal("true");
        if (c == 'n') return Literal("null");
        return Fail("unexpected character");
    }
    // A member or element: scalars below the index are taken here, saving a call per token.
    [[gnu::always_inline]] bool Member(int level, uint32_t keyBegin, uint32_t keyEnd) {
        if (level > indexLevels_ && p_ < end_ && *p_ != '{' && *p_ != '[') return Scalar();
        return Value(level, keyBegin, keyEnd);
    }
    bool Open(int level) {
        if (level + 1 <= maxDepth_) return ++p_, true;
        tooDeep = true;
        return false;
    }
    bool Object(int level) {
        if (!Open(level)) return false;
        SkipSpace();
        if (p_ < end_ && *p_ == '}') return ++p_, true;
        while (true) {
            if (p_ == end_ || *p_ != '"') return Fail("expected a key");
            uint32_t keyBegin = Offset();
            if (!String()) return false;
            uint32_t keyEnd = Offset();
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return Fail("expected ':'");
            ++p_;
            SkipSpace();
            if (!Member(level + 1, keyBegin, keyEnd)) return false;
            if (After next = Separator('}', "expected ',' or '}'"); next != After::More) return next == After::Closed;
        }
    }
    bool Array(int level) {
        if (!Open(level)) return false;
        SkipSpace();
        if (p_ < end_ && *p_ == ']') return ++p_, true;
        while (true) {
            if (!Member(level + 1, 0, 0)) return false;
            if (After next = Separator(']', "expected ',' or ']'"); next != After::More) return next == After::Closed;
        }
    }
    // What follows a member or an element: a comma and more, or the closing bracket.
    enum class After { More, Closed, Fault };
    [[gnu::always_inline]] After Separator(char close, const char* expected) {
        SkipSpace();
        if (p_ < end_ && *p_ == ',') {
            ++p_;
            SkipSpace();
            return After::More;
        }
        if (p_ < end_ && *p_ == close) return ++p_, After::Closed;
        Fail(expected);
        return After::Fault;
    }
    [[gnu::always_inline]] bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return Fail("invalid literal");
        p_ += word.size();
        return true;
    }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    [[gnu::always_inline]] bool Number() {
        const char* begin = p_;
        if (*p_ == '-') ++p_;
        if (p_ == end_ || !Digit(*p_)) return Fail(p_ == begin ? "unexpected character" : "invalid number");
        const char* intBegin = p_;
        if (*p_ == '0') ++p_;
        else
            while (p_ < end_ && Digit(*p_)) ++p_;
        const char* intEnd = p_;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return Fail("invalid number");
            while (p_ < end_ && Digit(*p_)) ++p_;
        }
        bool exponent = p_ < end_ && (*p_ == 'e' || *p_ == 'E');
        if (exponent) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return Fail("invalid number");
            while (p_ < end_ && Digit(*p_)) ++p_;
        }
        // Fewer than 309 digits before the point and no exponent: always a finite double.
        if (exponent || intEnd - intBegin > 300) {
            double value = 0;
            auto [stop, fault] = std::from_chars(begin, p_, value);
            if (fault == std::errc::result_out_of_range && Overflows(intBegin, intEnd)) {
                p_ = begin;
                return Fail("number out of range");
            }
        }
        return true;
    }
    // Out of range one way or the other: too large when the value's decimal exponent is positive.
    bool Overflows(const char* intBegin, const char* intEnd) const {
        long magnitude = 0;
        const char* q = intBegin;
        while (q < intEnd && *q == '0') ++q;
        if (q < intEnd) magnitude = intEnd - q;
        else {  // 0.000ddd: leading zeros of the fraction count down
            q = intEnd;
            if (q < p_ && *q == '.')
                for (++q; q < p_ && *q == '0'; ++q) --magnitude;
        }
        const char* e = intEnd;
        while (e < p_ && *e != 'e' && *e != 'E') ++e;
        long exponent = 0;
        if (e < p_) {
            ++e;
            bool negative = *e == '-';
            if (*e == '+' || *e == '-') ++e;
            for (; e < p_; ++e) exponent = std::min(exponent * 10 + (*e - '0'), 100000L);
            if (negative) exponent = -exponent;
        }
        return magnitude + exponent > 0;
    }
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // The four hex digits after "\u" at p_; -1 when they are not.
    int Escape4() {
        if (end_ - p_ < 6 || p_[0] != '\\' || p_[1] != 'u') return -1;
        int code = 0;
        for (int i = 2; i < 6; ++i) {
            int digit = Hex(p_[i]);
            if (digit < 0) return -1;
            code = code * 16 + digit;
        }
        p_ += 6;
        return code;
    }
    bool Continuation(int at, unsigned char low, unsigned char high) const {
        if (end_ - p_ <= at) return false;
        auto c = static_cast<unsigned char>(p_[at]);
        return c >= low && c <= high;
    }
    // Bytes that stand for themselves inside a text.
    static bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }
    [[gnu::always_inline]] bool String() {
        ++p_;
        while (p_ < end_ && Plain(static_cast<unsigned char>(*p_))) ++p_;
        if (p_ < end_ && *p_ == '"') return ++p_, true;
        return StringRest();
    }
    // A text's escapes and UTF-8 sequences, and its end.
    [[gnu::noinline]] bool StringRest() {
        while (true) {
            while (p_ < end_ && Plain(static_cast<unsigned char>(*p_))) ++p_;
            if (p_ == end_) return Fail("");
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') return ++p_, true;
            if (c < 0x20) return Fail("control character in a text");
            if (c == '\\') {
                if (end_ - p_ < 2) return Fail("");
                char e = p_[1];
                if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
                    p_ += 2;
                    continue;
                }
                if (e != 'u') return Fail("invalid escape in a text");
                int code = Escape4();
                if (code < 0) return Fail("invalid \\u escape in a text");
                if (code >= 0xDC00 && code <= 0xDFFF) return Fail("unpaired surrogate escape in a text");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    int low = Escape4();
                    if (low < 0xDC00 || low > 0xDFFF) return Fail("unpaired surrogate escape in a text");
                }
                continue;
            }
            // UTF-8: the well-formed sequences only (no overlong forms, surrogates or beyond U+10FFFF).
            int length = 0;
            bool ok = false;
            if (c >= 0xC2 && c <= 0xDF) length = 2, ok = Continuation(1, 0x80, 0xBF);
            else if (c == 0xE0) length = 3, ok = Continuation(1, 0xA0, 0xBF) && Continuation(2, 0x80, 0xBF);
            else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
                length = 3, ok = Continuation(1, 0x80, 0xBF) && Continuation(2, 0x80, 0xBF);
            else if (c == 0xED) length = 3, ok = Continuation(1, 0x80, 0x9F) && Continuation(2, 0x80, 0xBF);
            else if (c == 0xF0) length = 4, ok = Continuation(1, 0x90, 0xBF) && Continuation(2, 0x80, 0xBF) && Continuation(3, 0x80, 0xBF);
            else if (c >= 0xF1 && c <= 0xF3)
                length = 4, ok = Continuation(1, 0x80, 0xBF) && Continuation(2, 0x80, 0xBF) && Continuation(3, 0x80, 0xBF);
            else if (c == 0xF4) length = 4, ok = Continuation(1, 0x80, 0x8F) && Continuation(2, 0x80, 0xBF) && Continuation(3, 0x80, 0xBF);
            if (!ok) return Fail("invalid UTF-8 in a text");
            p_ += length;
        }
    }
};
}  // namespace detail

inline std::optional<Document> Document::Read(std::string text, int indexLevels, std::string* why, int maxDepth) {
    if (text.size() >= std::numeric_limits<uint32_t>::max()) {
        if (why) *why = "too large";
        return std::nullopt;
    }
    auto indexed = std::make_shared<IndexedText>();
    indexed->text = std::move(text);
    // About one indexed value per 32 bytes in a save file; growing past that costs a copy or two.
    if (indexLevels > 0) indexed->spans.reserve(indexed->text.size() / 32 + 1);
    detail::Scanner scanner(indexed->text, indexed->spans, indexLevels, maxDepth);
    if (!scanner.Run()) {
        if (why) *why = scanner.Why(maxDepth);
        return std::nullopt;
    }
    indexed->spans.shrink_to_fit();
    return Document(std::move(indexed), 0);
}

inline Document Document::Compact() const {
    const Span& top = indexed_->spans[root_];
    if (root_ == 0 && top.begin == 0 && top.end == indexed_->text.size() && top.after == indexed_->spans.size()) return *this;
    auto own = std::make_shared<IndexedText>();
    own->text = indexed_->text.substr(top.begin, top.end - top.begin);
    own->spans.assign(indexed_->spans.begin() + root_, indexed_->spans.begin() + top.after);
    for (Span& span : own->spans) {
        span.begin -= top.begin;
        span.end -= top.begin;
        if (span.keyEnd) span.keyBegin -= top.begin, span.keyEnd -= top.begin;
        span.after -= root_;
    }
    own->spans[0].keyBegin = own->spans[0].keyEnd = 0;
    return Document(std::move(own), 0);
}

inline Document Value::AsDocument() const { return Document(indexed_->shared_from_this(), span_); }

inline std::string_view Value::Text() const {
    const Span& span = indexed_->spans[span_];
    return std::string_view(indexed_->text).substr(span.begin, span.end - span.begin);
}

// The text of a string token; keys and ids with escapes go through the library.
inline std::string Unquote(std::string_view token) {
    if (token.size() >= 2 && token.find('\\') == std::string_view::npos) return std::string(token.substr(1, token.size() - 2));
    Json value = Json::parse(token.begin(), token.end(), nullptr, false);
    return value.is_string() ? value.get<std::string>() : std::string();
}

template <class Visit>
bool Value::Members(Visit&& visit) const {
    const std::vector<Span>& spans = indexed_->spans;
    if (!IsObject() || !spans[span_].childrenIndexed) return false;
    std::string_view text(indexed_->text);
    for (uint32_t child = span_ + 1; child < spans[span_].after; child = spans[child].after) {
        std::string_view token = text.substr(spans[child].keyBegin, spans[child].keyEnd - spans[child].keyBegin);
        if (token.find('\\') == std::string_view::npos) {
            visit(token.substr(1, token.size() - 2), Value(indexed_, child));
        } else {
            std::string key = Unquote(token);
            visit(std::string_view(key), Value(indexed_, child));
        }
    }
    return true;
}

template <class Visit>
bool Value::Elements(Visit&& visit) const {
    const std::vector<Span>& spans = indexed_->spans;
    if (!IsArray() || !spans[span_].childrenIndexed) return false;
    for (uint32_t child = span_ + 1; child < spans[span_].after; child = spans[child].after) visit(Value(indexed_, child));
    return true;
}

// True when text is one well-formed JSON value nested at most maxDepth deep; why says otherwise.
inline bool Check(std::string_view text, std::string* why = nullptr, int maxDepth = kMaxDepth) {
    std::vector<Span> nothing;
    detail::Scanner scanner(text, nothing, -1, maxDepth);
    if (scanner.Run()) return true;
    if (why) *why = scanner.Why(maxDepth);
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

// What a value's text holds, for log lines.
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
