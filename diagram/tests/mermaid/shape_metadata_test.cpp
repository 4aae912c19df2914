/*
 * Checks how shape metadata such as "shape: rect, label: x" is parsed into entries, decoded,
 * looked up by key and quoted for writing, and how shape names map to shape numbers and back. The
 * parser leaves each value undecoded next to its quote mark, and metadata_value_text later turns
 * the two into readable text. The quoting test runs the path in reverse, from plain text through
 * quoting and parsing to the same text.
 */
#include "diagram/mermaid/shape_metadata.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace diagram::parser {
namespace {

std::string dump_entries(std::string_view text) {
    std::string out;
    for (const ShapeMetadataEntry& e : parse_shape_metadata(text)) {
        out += "[" + std::string(e.key) + "|" + metadata_value_text(e) + "|" + std::string(e.text) + "]";
    }
    return out;
}

// A comma or a line end separates entries, but not inside quotes, and an unclosed quote takes the
// rest of the text, comma included. The first colon ends the key, so fa:fa-user stays whole. An
// opening brace is skipped, while a closing one stays in the value.
TEST(ShapeMetadata, Entries) {
    const std::pair<const char*, const char*> cases[] = {
        {" shape: rect, label: \"A, B\" ", "[shape|rect|shape: rect][label|A, B|label: \"A, B\"]"},
        {"shape rect", ""},
        {"shape: rect\nlabel: x", "[shape|rect|shape: rect][label|x|label: x]"},
        {"icon: fa:fa-user", "[icon|fa:fa-user|icon: fa:fa-user]"},
        {"label:", "[label||label:]"},
        {"label: 'it''s'", "[label|it's|label: 'it''s']"},
        {"label: \"a\\\"b\"", "[label|a\"b|label: \"a\\\"b\"]"},
        {"label: \"x\" junk, form: square", "[label|x|label: \"x\"][form|square|form: square]"},
        {"label: \"open, rest", "[label|open, rest|label: \"open, rest]"},
        {"{ a: 1", "[a|1|a: 1]"},
        {"a: 1 }", "[a|1 }|a: 1 }]"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(dump_entries(text), want) << text;
    auto entries = parse_shape_metadata("a: 1, b: 2, a: 3");
    // The key a occurs twice, with 1 and 3, and the lookup returns the first.
    EXPECT_EQ(find_metadata_value(entries, "a"), std::optional<std::string_view>("1"));
    EXPECT_EQ(find_metadata_value(entries, "c"), std::nullopt);
}

TEST(ShapeMetadata, DoubleQuotedEscapes) {
    const std::pair<const char*, const char*> cases[] = {
        {"\\u00e9", "\xC3\xA9"},
        {"\\xe9", "\xC3\xA9"},
        {"\\q", "\\q"},
        {"\\x4", "\\x4"},
        {"a\\", "a\\"},
        {"\\t\\n\\\\\\/\\ ", "\t\n\\/ "},
        {"\\N\\_\\L\\P", "\xC2\x85\xC2\xA0\xE2\x80\xA8\xE2\x80\xA9"},
        {"\\U0001F600", "\xF0\x9F\x98\x80"},
        // No invalid UTF-8 and no NUL byte from escapes.
        {"\\U00110000", "\xEF\xBF\xBD"},
        {"\\UFFFFFFFF", "\xEF\xBF\xBD"},
        {"\\uD800", "\xEF\xBF\xBD"},
        {"a\\0b", "a\xEF\xBF\xBD" "b"},
        {"\\x00", "\xEF\xBF\xBD"},
    };
    for (const auto& [value, want] : cases) {
        ShapeMetadataEntry e;
        // The entry is filled by hand with the text between the quotes, so decoding is tested
        // apart from the parser.
        e.value = value;
        e.quote = '"';
        EXPECT_EQ(metadata_value_text(e), want) << value;
    }
}

TEST(ShapeMetadata, QuotingReadsBack) {
    EXPECT_EQ(quote_metadata_value(""), "\"\"");
    // The second text holds a line break and a comma, which would split the entry if quoting
    // failed to protect them.
    for (std::string text : {std::string("a\\b\"c"), std::string("line\nbreak, comma"), std::string("\\")}) {
        std::string block = "label: " + quote_metadata_value(text);
        auto entries = parse_shape_metadata(block);
        ASSERT_EQ(entries.size(), 1u) << text;
        EXPECT_EQ(metadata_value_text(entries[0]), text);
    }
}

TEST(ShapeNames, Table) {
    std::set<std::string_view> names;
    int approximate = 0;
    for (const ShapeNameRow& row : kShapeNames) {
        EXPECT_FALSE(row.name.empty());
        // insert reports false for a name already in the set, so a duplicate row fails here with
        // its name.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_LE(row.shape, 56);
        approximate += row.exact ? 0 : 1;
    }
    EXPECT_EQ(approximate, 5);
    EXPECT_EQ(shape_of_name("database"), 5);
    EXPECT_EQ(shape_of_name("Rect"), std::nullopt);
    EXPECT_EQ(shape_of_name("state"), 1);
    EXPECT_EQ(approximated_shape_name("state"), std::optional<std::string_view>("state"));
    EXPECT_EQ(approximated_shape_name("rect"), std::nullopt);
    EXPECT_EQ(shape_name_of(13), std::optional<std::string_view>("fr-rect"));
    EXPECT_EQ(shape_name_of(12), std::optional<std::string_view>("dbl-circ"));
    EXPECT_EQ(shape_name_of(0), std::optional<std::string_view>("rect"));
    // 14, 16 and 17 lie inside the number range but have no name, and 57 is above the highest
    // shape a row may hold.
    for (std::uint32_t none : {14u, 16u, 17u, 57u}) EXPECT_EQ(shape_name_of(none), std::nullopt) << none;
}

}  // namespace
}  // namespace diagram::parser
