// The one-pass checker and index of stored JSON against the library's parser: both accept the
// same texts, and every indexed value holds the text of the value the library sees there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/JsonText.h"
#include "FuzzSupport.h"

namespace {
using JsonText::Json;

// The library's verdict with the same nesting bound: its own parser, counting containers.
struct DepthBound : nlohmann::json_sax<Json> {
    int depth = 0;
    bool Open() { return ++depth <= JsonText::kMaxDepth; }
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
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

bool LibraryAccepts(const std::string& text) {
    DepthBound bound;
    return Json::sax_parse(text.begin(), text.end(), &bound, nlohmann::detail::input_format_t::json, true, false);
}

// Each indexed value's text parses to the library's value at the same place, member by member.
void Compare(const JsonText::Value& value, const Json& expected, int levels) {
    if (Json::parse(value.Text(), nullptr, false) != expected) std::abort();
    if (levels == 0) return;
    if (expected.is_object()) {
        // A repeated key: the library keeps the first place and the last value, as seen here.
        Json seen = Json::object();
        bool walked = value.Members([&](std::string_view key, const JsonText::Value& member) { seen[std::string(key)] = Json::parse(member.Text()); });
        if (!walked || seen != expected) std::abort();
        value.Members([&](std::string_view key, const JsonText::Value& member) {
            const Json& same = expected[std::string(key)];
            if (Json::parse(member.Text()) == same) Compare(member, same, levels - 1);
        });
    } else if (expected.is_array()) {
        size_t count = 0;
        bool walked = value.Elements([&](const JsonText::Value& element) {
            if (count >= expected.size()) std::abort();
            Compare(element, expected[count++], levels - 1);
        });
        if (!walked || count != expected.size()) std::abort();
    } else if (value.Members([](std::string_view, const JsonText::Value&) {}) || value.Elements([](const JsonText::Value&) {})) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::AddDictionary(argc, argv, WG_SAVE_DICT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    bool accepted = JsonText::Check(text);
    if (accepted != LibraryAccepts(text)) std::abort();
    auto document = JsonText::Document::Read(text, 3);
    if (document.has_value() != accepted) std::abort();
    if (!document) return 0;
    Json expected = Json::parse(text);
    Compare(document->Root(), expected, 3);
    // A part let go of its whole keeps its text and its index.
    document->Root().Elements([&](const JsonText::Value& element) {
        JsonText::Document own = element.AsDocument().Compact();
        if (own.Text() != element.Text()) std::abort();
        Compare(own.Root(), Json::parse(own.Text()), 2);
    });
    return 0;
}
