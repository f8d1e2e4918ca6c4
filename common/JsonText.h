#pragma once
// Reading and writing stored JSON text without trusting it: a parse that refuses nesting far
// beyond any stored layout (a deep file would overflow the stack when copied or destroyed),
// a document whose text is checked and indexed in one pass so readers walk it without a tree,
// value reads that never throw and say what they could not take, and the compact text form the
// save files use.
// Engine-free: only the standard library and nlohmann-json.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    bool keyPlain;  // the key holds no escape (nor any byte beyond ASCII): its text is the token's inside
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
    static std::optional<Document> Read(std::string text, int indexLevels, std::string* why = nullptr);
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

// Bytes that stand for themselves inside a text.
inline bool Plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// The first byte at or after p, before end, that is not plain (a quote, a backslash, a control
// byte or a byte of a UTF-8 sequence), or end. Most of a text's bytes are plain: taking them a
// block at a time spares the branch per byte that a short text's length makes unpredictable.
// Eight bytes a word, for processors without a vector form below.
inline const char* SkipPlainWords(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            uint64_t quote = word ^ (ones * '"'), backslash = word ^ (ones * '\\');
            // The high bit of each byte below a space, equal to a quote or a backslash, or of 0x80 and
            // above. A borrow can mark a byte past a marked one, never one before: the lowest is exact.
            uint64_t special = (((word - ones * 0x20) & ~word) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | word) & highs;
            if (special) return p + std::countr_zero(special) / 8;
            p += 8;
        }
    }
    while (p < end && Plain(static_cast<unsigned char>(*p))) ++p;
    return p;
}

#if defined(__SSE2__)
// Sixteen bytes a block, then words for the rest.
inline const char* SkipPlainBlocks(const char* p, const char* end) {
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(' ');
    while (end - p >= 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Compared as signed bytes, those of 0x80 and above are below a space as well.
        __m128i special = _mm_or_si128(_mm_cmplt_epi8(block, space), _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)));
        if (int mask = _mm_movemask_epi8(special)) return p + std::countr_zero(static_cast<unsigned>(mask));
        p += 16;
    }
    return SkipPlainWords(p, end);
}
inline const char* SkipPlain(const char* p, const char* end) { return SkipPlainBlocks(p, end); }
#else
inline const char* SkipPlain(const char* p, const char* end) { return SkipPlainWords(p, end); }
#endif

// Accepts what the library's parser accepts (a byte-order mark first, strict UTF-8 in texts,
// paired surrogate escapes, finite numbers), recording the values of the first levels.
// One loop over the tokens with the open containers on a stack of its own, so that the read
// position stays in a register, and the text's closing NUL (a std::string always has one) as a
// sentinel: no token takes a NUL byte, so the token tests need no bounds test of their own. Save
// files hold no white space; it is skipped only where a token test fails on it.
class Scanner {
public:
    Scanner(const std::string& text, std::vector<Span>& nodes, int indexLevels)
        : start_(text.c_str()), end_(text.c_str() + text.size()), nodes_(nodes), indexLevels_(indexLevels) {}

    bool Run() {
        // The containers around the read position by depth: the span of each (kUnrecorded below
        // the index) and whether it is an object.
        uint32_t openNode[kMaxDepth];
        bool openObject[kMaxDepth];
        const char* p = start_;
        if (end_ - p >= 3 && std::string_view(p, 3) == "\xEF\xBB\xBF") p += 3;
        uint32_t keyBegin = 0, keyEnd = 0;
        bool keyPlain = false;
        int depth = 0;
        uint32_t node = kUnrecorded;

    value:  // a value at `depth`, after the key from keyBegin to keyEnd when in an object
    {
        p = Space(p);
        const char c = *p;
        node = kUnrecorded;
        if (depth <= indexLevels_) [[unlikely]] {
            node = static_cast<uint32_t>(nodes_.size());
            bool member = depth > 0 && openObject[depth - 1];
            nodes_.push_back({Offset(p), 0, member ? keyBegin : 0, member ? keyEnd : 0, 0, depth < indexLevels_, member && keyPlain});
        }
        if (c == '{' || c == '[') {
            if (depth >= kMaxDepth) return tooDeep = true, false;
            const bool object = c == '{';
            openNode[depth] = node;
            openObject[depth] = object;
            ++depth;
            p = Space(p + 1);
            if (*p == (object ? '}' : ']')) {
                ++p;
                goto close;
            }
            if (object) goto key;
            goto value;
        }
        if (!(p = Scalar(p))) return false;
        if (node != kUnrecorded) [[unlikely]] {
            nodes_[node].end = Offset(p);
            nodes_[node].after = node + 1;
        }
        goto next;
    }

    close:  // p is past the bracket that closed the innermost container
        --depth;
        if (openNode[depth] != kUnrecorded) [[unlikely]] {
            nodes_[openNode[depth]].end = Offset(p);
            nodes_[openNode[depth]].after = static_cast<uint32_t>(nodes_.size());
        }

    next:  // after a value
        if (depth == 0) goto done;
        if (openObject[depth - 1]) goto nextInObject;

    nextInArray:  // after an element: a comma and another, or the closing bracket
        if (*p == ',') {
            ++p;
            goto value;
        }
        if (*p == ']') {
            ++p;
            goto close;
        }
        if (IsSpace(*p)) {
            p = SkipSpace(p);
            goto nextInArray;
        }
        return Fail(p, "expected ',' or ']'");

    nextInObject:  // after a member: a comma and another, or the closing brace
        if (*p == ',') {
            ++p;
            goto key;
        }
        if (*p == '}') {
            ++p;
            goto close;
        }
        if (IsSpace(*p)) {
            p = SkipSpace(p);
            goto nextInObject;
        }
        return Fail(p, "expected ',' or '}'");

    key:  // a member's key, its colon, then its value
    {
        p = Space(p);
        if (*p != '"') return Fail(p, "expected a key");
        keyBegin = Offset(p);
        const char* stop = SkipPlain(p + 1, end_);
        keyPlain = *stop == '"';
        if (keyPlain) p = stop + 1;
        else if (!(p = StringRest(stop))) return false;
        keyEnd = Offset(p);
        p = Space(p);
        if (*p != ':') return Fail(p, "expected ':'");
        ++p;
        goto value;
    }

    done:
        p = SkipSpace(p);
        // As the library reads it, a NUL byte ends the text: a zero-filled tail leaves the value whole.
        return p == end_ || *p == '\0' || Fail(p, "text after the value");
    }

    std::string Why() const {
        return tooDeep ? "nested more than " + std::to_string(kMaxDepth) + " levels deep" : "not valid JSON (" + error + ")";
    }

private:
    static constexpr uint32_t kUnrecorded = std::numeric_limits<uint32_t>::max();
    bool tooDeep = false;
    std::string error;
    const char* const start_;
    const char* const end_;
    std::vector<Span>& nodes_;
    const int indexLevels_;

    uint32_t Offset(const char* p) const { return static_cast<uint32_t>(p - start_); }
    // Says what went wrong at p; null, for the readers below that give the position past what they read.
    [[gnu::noinline, gnu::cold]] const char* Fault(const char* p, const char* what) {
        error = std::string(p == end_ ? "unexpected end of text" : what) + " at byte " + std::to_string(Offset(p));
        return nullptr;
    }
    bool Fail(const char* p, const char* what) { return Fault(p, what) != nullptr; }
    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    static const char* SkipSpace(const char* p) {
        while (IsSpace(*p)) ++p;
        return p;
    }
    // One comparison passes over a token's first byte.
    [[gnu::always_inline]] static const char* Space(const char* p) { return static_cast<unsigned char>(*p) <= ' ' ? SkipSpace(p) : p; }
    // Tested one by one rather than through a jump table: each test is predicted on its own.
    [[gnu::always_inline]] const char* Scalar(const char* p) {
        const char c = *p;
        if (Digit(c) || c == '-') return Number(p);
        if (c == '"') return String(p);
        if (c == 'f') return Literal(p, "false");
        if (c == 't') return Literal(p, "true");
        if (c == 'n') return Literal(p, "null");
        return Fault(p, "unexpected character");
    }
    [[gnu::always_inline]] const char* Literal(const char* p, std::string_view word) {
        if (static_cast<size_t>(end_ - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0) return Fault(p, "invalid literal");
        return p + word.size();
    }
    static bool Digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
    static const char* Digits(const char* p) {
        while (Digit(*p)) ++p;
        return p;
    }
    [[gnu::always_inline]] const char* Number(const char* p) {
        const char* begin = p;
        if (*p == '-') ++p;
        if (!Digit(*p)) return Fault(p, "invalid number");
        const char* intBegin = p;
        p = *p == '0' ? p + 1 : Digits(p);
        const char* intEnd = p;
        if (*p == '.') {
            ++p;
            if (!Digit(*p)) return Fault(p, "invalid number");
            p = Digits(p);
        }
        bool exponent = (*p | 0x20) == 'e';
        if (exponent) {
            ++p;
            if (*p == '+' || *p == '-') ++p;
            if (!Digit(*p)) return Fault(p, "invalid number");
            p = Digits(p);
        }
        // Fewer than 309 digits before the point and no exponent: always a finite double.
        if ((exponent || intEnd - intBegin > 300) && Overflows(begin, intBegin, intEnd, p)) return Fault(begin, "number out of range");
        return p;
    }
    // The number from begin to end is beyond a double: out of range one way or the other, and too
    // large when the value's decimal exponent is positive.
    [[gnu::noinline]] static bool Overflows(const char* begin, const char* intBegin, const char* intEnd, const char* end) {
        double value = 0;
        if (std::from_chars(begin, end, value).ec != std::errc::result_out_of_range) return false;
        long magnitude = 0;
        const char* q = intBegin;
        while (q < intEnd && *q == '0') ++q;
        if (q < intEnd) magnitude = intEnd - q;
        else {  // 0.000ddd: leading zeros of the fraction count down
            q = intEnd;
            if (q < end && *q == '.')
                for (++q; q < end && *q == '0'; ++q) --magnitude;
        }
        const char* e = intEnd;
        while (e < end && *e != 'e' && *e != 'E') ++e;
        long exponent = 0;
        if (e < end) {
            ++e;
            bool negative = *e == '-';
            if (*e == '+' || *e == '-') ++e;
            for (; e < end; ++e) exponent = std::min(exponent * 10 + (*e - '0'), 100000L);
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
    // The code of the "\u" escape at p, moving p past it; -1 when there is none.
    int Escape4(const char*& p) const {
        if (end_ - p < 6 || p[0] != '\\' || p[1] != 'u') return -1;
        int code = 0;
        for (int i = 2; i < 6; ++i) {
            int digit = Hex(p[i]);
            if (digit < 0) return -1;
            code = code * 16 + digit;
        }
        p += 6;
        return code;
    }
    bool Continuation(const char* p, int at, unsigned char low, unsigned char high) const {
        if (end_ - p <= at) return false;
        auto c = static_cast<unsigned char>(p[at]);
        return c >= low && c <= high;
    }
    // A text from its opening quote at p.
    [[gnu::always_inline]] const char* String(const char* p) {
        p = SkipPlain(p + 1, end_);
        if (*p == '"') return p + 1;
        return StringRest(p);
    }
    // A text's escapes and UTF-8 sequences from p, and its end.
    [[gnu::noinline]] const char* StringRest(const char* p) {
        while (true) {
            p = SkipPlain(p, end_);
            if (p == end_) return Fault(p, "");
            auto c = static_cast<unsigned char>(*p);
            if (c == '"') return p + 1;
            if (c < 0x20) return Fault(p, "control character in a text");
            if (c == '\\') {
                if (end_ - p < 2) return Fault(end_, "");
                char e = p[1];
                if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
                    p += 2;
                    continue;
                }
                if (e != 'u') return Fault(p, "invalid escape in a text");
                int code = Escape4(p);
                if (code < 0) return Fault(p, "invalid \\u escape in a text");
                if (code >= 0xDC00 && code <= 0xDFFF) return Fault(p, "unpaired surrogate escape in a text");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    int low = Escape4(p);
                    if (low < 0xDC00 || low > 0xDFFF) return Fault(p, "unpaired surrogate escape in a text");
                }
                continue;
            }
            // UTF-8: the well-formed sequences only (no overlong forms, surrogates or beyond U+10FFFF).
            int length = 0;
            bool ok = false;
            if (c >= 0xC2 && c <= 0xDF) length = 2, ok = Continuation(p, 1, 0x80, 0xBF);
            else if (c == 0xE0) length = 3, ok = Continuation(p, 1, 0xA0, 0xBF) && Continuation(p, 2, 0x80, 0xBF);
            else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
                length = 3, ok = Continuation(p, 1, 0x80, 0xBF) && Continuation(p, 2, 0x80, 0xBF);
            else if (c == 0xED) length = 3, ok = Continuation(p, 1, 0x80, 0x9F) && Continuation(p, 2, 0x80, 0xBF);
            else if (c == 0xF0)
                length = 4, ok = Continuation(p, 1, 0x90, 0xBF) && Continuation(p, 2, 0x80, 0xBF) && Continuation(p, 3, 0x80, 0xBF);
            else if (c >= 0xF1 && c <= 0xF3)
                length = 4, ok = Continuation(p, 1, 0x80, 0xBF) && Continuation(p, 2, 0x80, 0xBF) && Continuation(p, 3, 0x80, 0xBF);
            else if (c == 0xF4)
                length = 4, ok = Continuation(p, 1, 0x80, 0x8F) && Continuation(p, 2, 0x80, 0xBF) && Continuation(p, 3, 0x80, 0xBF);
            if (!ok) return Fault(p, "invalid UTF-8 in a text");
            p += length;
        }
    }
};
}  // namespace detail

inline std::optional<Document> Document::Read(std::string text, int indexLevels, std::string* why) {
    if (text.size() >= std::numeric_limits<uint32_t>::max()) {
        if (why) *why = "too large";
        return std::nullopt;
    }
    auto indexed = std::make_shared<IndexedText>();
    indexed->text = std::move(text);
    // About one indexed value per 32 bytes in a save file; growing past that costs a copy or two.
    if (indexLevels > 0) indexed->spans.reserve(indexed->text.size() / 32 + 1);
    detail::Scanner scanner(indexed->text, indexed->spans, indexLevels);
    if (!scanner.Run()) {
        if (why) *why = scanner.Why();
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
        if (spans[child].keyPlain || token.find('\\') == std::string_view::npos) {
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

// True when text is one well-formed JSON value nested at most kMaxDepth deep; why says otherwise.
inline bool Check(const std::string& text, std::string* why = nullptr) {
    std::vector<Span> nothing;
    detail::Scanner scanner(text, nothing, -1);
    if (scanner.Run()) return true;
    if (why) *why = scanner.Why();
    return false;
}

// The tree of checked text, or none (why says what is wrong).
inline std::optional<Json> Parse(const std::string& text, std::string* why = nullptr) {
    if (!Check(text, why)) return std::nullopt;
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

// A whole number as the library writes it, without a temporary string: the save writer puts
// one out for every grid cell.
inline void AppendInteger(std::string& out, long long value) {
    char digits[24];
    auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

inline void AppendFlag(std::string& out, bool value) {
    if (value) out.append("true", 4);
    else out.append("false", 5);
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
