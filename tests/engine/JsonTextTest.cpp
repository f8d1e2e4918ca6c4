// The checker of stored JSON takes what the library's parser takes, says where text goes wrong,
// and its index walks sections and records as the text holds them.
#include <gtest/gtest.h>

#include "common/JsonText.h"

namespace {

using JsonText::Document;
using JsonText::Json;
using JsonText::Value;

struct Verdict {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    // A string with its own length, not a C string, because some texts hold zero bytes that would
    // otherwise cut them short.
    std::string text;
    bool valid;
};

class CheckVerdict : public testing::TestWithParam<Verdict> {};

TEST_P(CheckVerdict, AgreesWithTheLibrary) {
    const Verdict& c = GetParam();
    std::string why;
    EXPECT_EQ(JsonText::Check(c.text, &why), c.valid) << why;
    EXPECT_EQ(Json::accept(c.text), c.valid) << "the table itself follows the library";
    // Building the index has to accept and refuse the same texts as the plain check.
    EXPECT_EQ(Document::Read(c.text, 2).has_value(), c.valid);
    if (!c.valid) {
        EXPECT_NE(why.find("not valid JSON ("), std::string::npos) << why;
    }
}

// Some rows differ by little. 1e-400 shrinks to zero and is taken, while 1e400 and 400 nines
// exceed a double and are refused; thirty digits still fit. A zero byte after the value ends the
// text, so the junk behind it is not read, but inside a string it is a fault. A whole byte order
// mark is skipped and a partial one refused. The UTF-8 rows cover an overlong form, an encoded
// surrogate, a code point above U+10FFFF and a cut sequence.
INSTANTIATE_TEST_SUITE_P(
    Texts, CheckVerdict,
    testing::Values(
        Verdict{"EmptyObject", "{}", true}, Verdict{"SpacedMembers", " {\"a\" : [1 , 2] ,\n\"b\":{}}\r\n\t", true},
        Verdict{"Numbers", "[0,-0,12,1.5,-2.5e3,1E+2,1e-400,123456789012345678901234567890]", true},
        Verdict{"Escapes", R"(["\"\\\/\b\f\n\r\t","\u00e9\ud83d\ude00"])", true},
        Verdict{"Utf8", "[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x7f\"]", true}, Verdict{"ByteOrderMark", "\xEF\xBB\xBF{\"a\":1}", true},
        Verdict{"Scalars", "true", true}, Verdict{"ZeroFilledTail", std::string("{}\0\0junk", 8), true},
        Verdict{"Nothing", "", false}, Verdict{"OnlySpace", "  ", false}, Verdict{"Unclosed", "{\"game\":{\"coins\":12", false},
        Verdict{"KeyWithoutValue", "{\"a\"}", false}, Verdict{"TrailingCommaObject", "{\"a\":1,}", false},
        Verdict{"TrailingCommaArray", "[1,]", false}, Verdict{"LeadingZero", "01", false}, Verdict{"BarePoint", "1.", false},
        Verdict{"NoIntegerPart", ".5", false}, Verdict{"LoneMinus", "-", false}, Verdict{"EmptyExponent", "1e+", false},
        Verdict{"InfiniteNumber", "[1e400]", false}, Verdict{"HugeInteger", std::string(400, '9'), false},
        Verdict{"ControlCharacter", "\"a\x01\"", false}, Verdict{"UnknownEscape", R"("\x")", false},
        Verdict{"ShortUnicodeEscape", R"("\u12")", false}, Verdict{"LoneHighSurrogate", R"("\ud800")", false},
        Verdict{"LoneLowSurrogate", R"("\udc00")", false}, Verdict{"HighSurrogateThenLetter", R"("\ud800\u0041")", false},
        Verdict{"OverlongUtf8", "\"\xc0\x80\"", false}, Verdict{"EncodedSurrogate", "\"\xed\xa0\x80\"", false},
        Verdict{"BeyondUnicode", "\"\xf4\x90\x80\x80\"", false}, Verdict{"CutUtf8", "\"\xe2\x82\"", false},
        Verdict{"Garbage", "\xff\xfe garbage", false}, Verdict{"CutLiteral", "tru", false}, Verdict{"TextAfterValue", "{} x", false},
        Verdict{"ExtraClose", "[1]]", false}, Verdict{"UnclosedText", "\"abc", false}, Verdict{"HalfByteOrderMark", "\xEF\xBB{}", false},
        Verdict{"NulInText", std::string("\"a\0b\"", 5), false}, Verdict{"SingleQuotes", "['a']", false}),
    [](const testing::TestParamInfo<Verdict>& info) { return info.param.name; });

TEST(JsonTextCheck, NestingIsBoundedAndFaultsSayWhere) {
    auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
    std::string why;
    // The bound itself is still allowed: 64 levels pass and 65 fail.
    EXPECT_TRUE(JsonText::Check(nested(JsonText::kMaxDepth), &why)) << why;
    EXPECT_FALSE(JsonText::Check(nested(JsonText::kMaxDepth + 1), &why));
    EXPECT_EQ(why, "nested more than 64 levels deep");
    EXPECT_FALSE(JsonText::Check("{\"a\":[1,2}", &why));
    // Positions count from zero, so in this ten-byte text the closing brace is byte 9. For text
    // that stops early, the position is its length, as in the four bytes below.
    EXPECT_EQ(why, "not valid JSON (expected ',' or ']' at byte 9)");
    EXPECT_FALSE(JsonText::Check("[\"ab", &why));
    EXPECT_EQ(why, "not valid JSON (unexpected end of text at byte 4)");
}

// Collects "key=text" for each member, or "text" for each element.
std::vector<std::string> Walk(const Value& value) {
    std::vector<std::string> out;
    // Both walks can be called on any value: an array adds nothing here and an object adds nothing
    // below, so the result holds one kind only.
    value.Members([&](std::string_view key, const Value& member) { out.push_back(std::string(key) + "=" + std::string(member.Text())); });
    value.Elements([&](const Value& element) { out.emplace_back(element.Text()); });
    return out;
}

TEST(JsonTextDocument, IndexWalksMembersElementsAndParts) {
    const std::string text = "\xEF\xBB\xBF {\"save\" : {\"levels\":[{\"id\":\"a\\\"b\",\"data\":{\"x\":[1,[2]]}}, 7],\"coins\":5},"
                             "\"a\":1,\"a\":2,\"deep\":{\"b\":{\"c\":{\"d\":{}}}}} ";
    auto document = Document::Read(text, 4);
    ASSERT_TRUE(document);
    // The mark takes three bytes and the space one, so the root starts at 4; with the trailing
    // space, five bytes are not part of it.
    EXPECT_EQ(document->Text(), text.substr(4, text.size() - 5)) << "the root's text, without the mark or the spaces";
    std::vector<std::string> top = Walk(document->Root());
    ASSERT_EQ(top.size(), 4u) << "a repeated key is listed as often as the text holds it";
    EXPECT_EQ(top[1], "a=1");
    EXPECT_EQ(top[2], "a=2");

    std::optional<Value> save, levels, deep;
    document->Root().Members([&](std::string_view key, const Value& v) {
        if (key == "save") save = v;
        if (key == "deep") deep = v;
    });
    ASSERT_TRUE(save && deep);
    save->Members([&](std::string_view key, const Value& v) {
        if (key == "levels") levels = v;
    });
    ASSERT_TRUE(levels);
    // An element's text is the source as written, with its escapes, but without the space that
    // stood before the 7.
    EXPECT_EQ(Walk(*levels), (std::vector<std::string>{R"({"id":"a\"b","data":{"x":[1,[2]]}})", "7"}));
    levels->Elements([&](const Value& entry) {
        if (!entry.IsObject()) return;
        std::vector<std::string> members = Walk(entry);
        EXPECT_EQ(members, (std::vector<std::string>{R"(id="a\"b")", R"(data={"x":[1,[2]]})"})) << "keys unescaped, values as text";
    });
    // Four levels indexed: the values on the fourth are text only.
    std::optional<Value> d;
    // The walk goes from deep through b and c, so the value kept is that of d.
    deep->Members([&](std::string_view, const Value& b) {
        b.Members([&](std::string_view, const Value& c) { c.Members([&](std::string_view, const Value& v) { d = v; }); });
    });
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Text(), "{}");
    // Below the indexed depth a value has its text but cannot be walked, and Members says so by
    // returning false.
    EXPECT_FALSE(d->Members([](std::string_view, const Value&) {}));

    // A part shares the text until compacted; both walk as the whole did.
    Document part = save->AsDocument();
    // Made while the whole document still exists. After the reset below, both the compacted copy
    // and the part that shared the text must still read the same.
    Document own = part.Compact();
    document.reset();
    EXPECT_EQ(own.Text(), R"({"levels":[{"id":"a\"b","data":{"x":[1,[2]]}}, 7],"coins":5})");
    EXPECT_EQ(Walk(own.Root()), Walk(part.Root()));
    EXPECT_EQ(own, part);
}

}  // namespace

// The block and word forms of the plain-byte run stop at the first byte a text cannot take as it
// stands, wherever it falls in a block, and run to the end when there is none.
TEST(JsonTextPlainRun, StopsAtTheFirstSpecialByteAtAnyOffset) {
    using Skip = const char* (*)(const char*, const char*);
    // Each form takes the start and end of a range and returns where the plain run stops, so one
    // loop can test them all.
    std::vector<std::pair<const char*, Skip>> forms = {{"words", JsonText::detail::SkipPlainWords}};
#if defined(__SSE2__)
    forms.emplace_back("blocks", JsonText::detail::SkipPlainBlocks);
#endif
    // The quote, the backslash, control bytes and bytes from 0x80 up. The zero byte is added
    // separately because it would be easy to lose in a literal.
    const std::string specials = std::string("\"\\\x01\x1f\x80\xc3\xff", 7) + std::string(1, '\0');
    for (auto [name, skip] : forms) {
        // Forty bytes cover two 16-byte blocks and a remainder, so the stop falls at every
        // position within a block and a word.
        for (size_t length = 0; length <= 40; ++length) {
            std::string run(length, ' ');  // every plain byte from the space to the tilde, but the two below
            // Steps of 7, wrapped at 95, keep the bytes between the space and the tilde but vary
            // them: index 13 gives '{' and index 14 wraps round to '#'.
            for (size_t i = 0; i < length; ++i) run[i] = static_cast<char>(' ' + (i * 7) % 95);
            for (char& c : run)
                if (c == '"' || c == '\\') c = 'z';
            EXPECT_EQ(skip(run.data(), run.data() + length) - run.data(), static_cast<ptrdiff_t>(length)) << name << " plain " << length;
            for (char special : specials) {
                // The tail puts plain bytes after the special one, so stopping there cannot be
                // mistaken for reaching the end.
                std::string text = run + special + "tail of plain bytes";
                EXPECT_EQ(skip(text.data(), text.data() + text.size()) - text.data(), static_cast<ptrdiff_t>(length))
                    << name << " byte " << int(static_cast<unsigned char>(special)) << " after " << length;
            }
        }
    }
}

// Texts whose escapes, UTF-8 sequences and faulty bytes fall on each side of a 16-byte block and
// an 8-byte word: the checker's verdict is the library's, and the index holds the same text.
TEST(JsonTextPlainRun, TextsAcrossBlockEdgesAgreeWithTheLibrary) {
    const std::vector<std::string> inserts = {
        "\\n", "\\\"", "\\\\", "\\u00e9", "\\ud83d\\ude00", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\x7f",  // taken
        "\\x", "\\u12", "\\ud800", "\xc0\x80", "\x80", "\xe2\x82", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x01", "\x1f",
        std::string(1, '\0'), "\\"};  // refused
    for (const std::string& insert : inserts) {
        // Up to 34 bytes in front move each insert across the edges at 8, 16, 24 and 32, so some
        // sequences are split by an edge.
        for (size_t before = 0; before <= 34; ++before) {
            std::string inner = std::string(before, 'k') + insert + "ata";
            for (const std::string& text : {"[\"" + inner + "\",1]", "{\"" + inner + "\":true}", "\"" + inner})
                if (JsonText::Check(text) != Json::accept(text)) ADD_FAILURE() << "after " << before << " bytes: " << testing::PrintToString(text);
            // The same text serves as key and as value, so one document tests both the unescaped
            // key and the raw value.
            std::string member = "{\"" + inner + "\":[\"" + inner + "\"]}";
            auto document = Document::Read(member, 2);
            ASSERT_EQ(document.has_value(), Json::accept(member)) << testing::PrintToString(member);
            // A refused text has no index to compare; the matching verdict above is all there is
            // to check.
            if (!document) continue;
            Json expected = Json::parse(member);
            document->Root().Members([&](std::string_view key, const Value& value) {
                EXPECT_EQ(std::string(key), expected.begin().key()) << "key after " << before;
                EXPECT_EQ(Json::parse(value.Text()), expected.begin().value());
            });
        }
    }
}

// Containers of both kinds open to the bound and one past it, with members and elements at every
// level; the index reaches the innermost level when asked to.
TEST(JsonTextCheck, DeepMixedNestingToTheBound) {
    // Even levels are objects and odd ones arrays, so a depth of 2 gives {"k":[0,1]}. Closers go
    // in at the front because the innermost container has to close first.
    auto nested = [](int depth) {
        std::string open, close;
        for (int level = 0; level < depth; ++level) {
            bool object = level % 2 == 0;
            open += object ? "{\"k\":" : "[0,";
            close.insert(0, object ? "}" : "]");
        }
        return open + "1" + close;
    };
    std::string why;
    EXPECT_TRUE(JsonText::Check(nested(JsonText::kMaxDepth), &why)) << why;
    EXPECT_FALSE(JsonText::Check(nested(JsonText::kMaxDepth + 1), &why));
    EXPECT_EQ(why, "nested more than 64 levels deep");
    // The requested depth is far more than the text has, so every level gets indexed.
    auto document = Document::Read(nested(JsonText::kMaxDepth), 1000);
    ASSERT_TRUE(document);
    Value innermost = document->Root();
    int levels = 0;
    // Goes into the last child as long as that is a container. The count also rises on the final
    // pass, which finds no container, so 63 descents give 64 levels.
    for (bool descended = true; descended; ++levels) {
        descended = false;
        // Collected first and assigned after both walks, so the value being walked is not replaced
        // in the middle of its own walk.
        std::optional<Value> last;
        innermost.Members([&](std::string_view, const Value& member) { last = member; });
        innermost.Elements([&](const Value& element) { last = element; });
        if (last && (last->IsObject() || last->IsArray())) innermost = *last, descended = true;
    }
    EXPECT_EQ(levels, JsonText::kMaxDepth);
    // The 64th level has index 63, which is odd, so the innermost container is an array.
    EXPECT_EQ(innermost.Text(), "[0,1]");
}

TEST(JsonTextDocument, KeysWithEscapesOrUtf8AreUnescaped) {
    auto document = Document::Read(R"({"caf\u00e9":1,"café":2,"a\"b":3,"plain":4})", 1);
    ASSERT_TRUE(document);
    // The escaped and the directly written é give the same key bytes, yet both members are listed,
    // in the order of the text.
    EXPECT_EQ(Walk(document->Root()), (std::vector<std::string>{"café=1", "café=2", "a\"b=3", "plain=4"}));
}
