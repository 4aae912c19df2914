/*
 * Checks the JSON form of styles: single objects, objects merged into existing JSON, and arrays of
 * named class styles. Values are normalized as in the text form. Unreadable input gives an empty
 * result, std::nullopt for one style and an empty list for classes, and text that is not valid
 * UTF-8 is written with replacement characters.
 */
#include "diagram/style/style_json.hpp"

#include "util/json.hpp"

#include <gtest/gtest.h>

#include "util/json_text.hpp"

namespace diagram {
namespace {

TEST(StyleFromJsonText, ReadsStringMembers) {
    // The number 2 is ignored because only string members are read. "name" is left out of extra,
    // since class arrays use that member for the class name.
    auto s = style_from_json_text(R"({"fill":"red","stroke-width":2,"name":"x","FILL":"blue"})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->fill, "#ff0000");
    EXPECT_TRUE(s->stroke_width.empty());
    EXPECT_EQ(s->extra, (std::vector<std::pair<std::string, std::string>>{{"FILL", "blue"}}));

    auto empty = style_from_json_text("{}");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(StyleFromJsonText, RejectsWhatIsNotOneObject) {
    for (const char* text : {"", "{} x", R"({"fill":})", R"("fill")", "[]", "{/*c*/}", "nul"}) {
        EXPECT_EQ(style_from_json_text(text), std::nullopt) << text;
    }
}

TEST(StyleToJsonText, FixedMemberOrder) {
    StyleDefinition s;
    s.set_property("z-index", "2");
    s.set_property("font-size", "12px");
    s.set_property("opacity", "0.5");
    s.set_property("fill", "#F00");
    s.set_property("color", "white");
    // The order matches the text writer, not the order of the calls above.
    EXPECT_EQ(style_to_json_text(s),
              R"({"fill":"#ff0000","color":"#ffffff","font-size":"12px","opacity":"0.5","z-index":"2"})");
    EXPECT_EQ(style_to_json_text(StyleDefinition{}), "{}");

    auto back = style_from_json_text(R"({"fill":"#F00"})");
    ASSERT_TRUE(back);
    EXPECT_EQ(style_to_json_text(*back), R"({"fill":"#ff0000"})");
}

TEST(StyleToJson, KeepsPositionOfExistingMember) {
    // ordered_json keeps insertion order: stroke is replaced in place, fill is new and goes last,
    // and "keep" is untouched.
    nlohmann::ordered_json object = {{"stroke", "old"}, {"keep", 1}};
    StyleDefinition s;
    s.fill = "#000000";
    s.stroke = "#ffffff";
    style_to_json(object, s);
    EXPECT_EQ(object.dump(), R"({"stroke":"#ffffff","keep":1,"fill":"#000000"})");
}

TEST(StyleToJsonText, InvalidUtf8DoesNotThrow) {
    StyleDefinition s;
    // E9 opens a three-byte UTF-8 sequence that never follows, and a default dump() would throw on
    // it. The output has U+FFFD, the bytes EF BF BD, instead.
    s.set_extra_property("font-family", "Caf\xE9");  // Latin-1 byte
    std::string text;
    ASSERT_NO_THROW(text = style_to_json_text(s));
    EXPECT_EQ(text, "{\"font-family\":\"Caf\xEF\xBF\xBD\"}");

    ClassStyleDefinition def{"k\xFF", s, 3, true};
    ASSERT_NO_THROW(text = class_styles_to_json_text({def}));
    EXPECT_EQ(class_styles_from_json_text(text).size(), 1u);
}

TEST(JsonText, StrictDumpReportsInvalidUtf8) {
    // Starts non-empty to show that a failed dump clears the output.
    std::string out = "stale";
    EXPECT_FALSE(util::try_dump_json_strict(nlohmann::ordered_json("a\xC3"), out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(util::try_dump_json_strict(nlohmann::json{{"k", "\xC3\xA9"}}, out));
    EXPECT_EQ(out, "{\"k\":\"\xC3\xA9\"}");
    EXPECT_EQ(util::dump_json_replacing(nlohmann::json("\xFF")), "\"\xEF\xBF\xBD\"");
}

TEST(StyleToJsonText, NonAsciiStaysUtf8) {
    StyleDefinition s;
    s.set_extra_property("content", "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(style_to_json_text(s), "{\"content\":\"\xC3\xA9t\xC3\xA9\"}");
}

TEST(ClassStyles, ArrayRoundTrip) {
    ClassStyleDefinition hot{"hot", {}, 7, true};
    hot.style.fill = "#ff0000";
    EXPECT_EQ(class_styles_to_json_text({hot}), R"([{"name":"hot","fill":"#ff0000"}])");
    EXPECT_EQ(class_styles_to_json_text({}), "[]");

    // Entries that are no object or lack a non-empty string name are skipped. The two named "a"
    // both stay, in order.
    auto read = class_styles_from_json_text(
        R"([1, {"fill":"red"}, {"name":""}, {"name":5}, {"name":"a","color":"#000"}, {"name":"a"}])");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "a");
    EXPECT_EQ(read[0].style.color, "#000000");
    EXPECT_EQ(read[0].line, 0);
    EXPECT_FALSE(read[0].included);
    EXPECT_EQ(read[1].name, "a");

    for (const char* text : {"", "{}", "[", R"({"name":"a"})"}) {
        EXPECT_TRUE(class_styles_from_json_text(text).empty()) << text;
    }
}

}  // namespace
}  // namespace diagram
