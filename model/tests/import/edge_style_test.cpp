/*
 * Covers the conversion between an edge's link style and the string properties that store it.
 * Reading is lenient and falls back to unset values on text it cannot use. Writing merges into the
 * existing properties and, apart from the stereotype, leaves keys alone when the style has nothing
 * to put there. A full round trip and a text with broken UTF-8 complete the picture.
 */
#include "model/import/edge_style.hpp"

#include <gtest/gtest.h>

namespace model {
namespace {

using diagram::plantuml::LinkStyle;

TEST(EdgeStyleProperties, ReadsFlagsOnlyForExactTrue) {
    const PropertyMap props{{"edge_dashed", "true"}, {"edge_bold", "yes"}, {"edge_dotted", "True"},
                            {"edge_hidden", "1"},    {"edge_node_label", "true"}};
    const LinkStyle style = read_edge_style_properties(props);
    EXPECT_TRUE(style.dashed);
    EXPECT_TRUE(style.node);
    EXPECT_FALSE(style.bold);
    EXPECT_FALSE(style.dotted);
    EXPECT_FALSE(style.hidden);
}

TEST(EdgeStyleProperties, WidthAndStereotypeReading) {
    struct Case {
        const char* width;
        float expected;
    };
    // The whole text has to be a number, so "2px" gives 0 and not 2. "nan" also gives 0, while a
    // negative width is passed through.
    for (const Case& c : {Case{"2px", 0.0f}, Case{"0.5", 0.5f}, Case{"-3", -3.0f}, Case{"", 0.0f},
                          Case{"nan", 0.0f}, Case{"1e1", 10.0f}}) {
        EXPECT_FLOAT_EQ(read_edge_style_properties({{"edge_width", c.width}}).thickness, c.expected) << c.width;
    }
    struct StereoCase {
        const char* text;
        const char* expected;
    };
    // Only the first string of a JSON array is used. Other JSON and malformed text such as an
    // unclosed array give an empty text without throwing.
    for (const StereoCase& c : {StereoCase{R"(["a","b"])", "a"}, StereoCase{"[]", ""}, StereoCase{"a", ""},
                                StereoCase{R"({"a":1})", ""}, StereoCase{"[1]", ""}, StereoCase{"[\"x\"", ""}}) {
        EXPECT_EQ(read_edge_style_properties({{"stereotypes", c.text}}).third_text, c.expected) << c.text;
    }
}

TEST(EdgeStyleProperties, StoreMergesAndOnlyStereotypesFollowTheStyle) {
    PropertyMap props{{"edge_color", "red"}, {"stereotypes", R"(["old"])"}, {"edge_bold", "true"},
                      {"edge_width", "3"}};
    LinkStyle style;
    style.dotted = true;
    style.thickness = 0.0f;
    // A false flag or a zero width does not erase its key, so `edge_bold` and the width 3 survive.
    // An empty `third_text` does remove the old stereotype. Reading this map back therefore gives
    // a style that is both bold and dotted.
    write_edge_style_properties(style, props);
    EXPECT_EQ(props, (PropertyMap{{"edge_color", "red"}, {"edge_bold", "true"}, {"edge_width", "3"},
                                  {"edge_dotted", "true"}}));
}

TEST(EdgeStyleProperties, RoundTripWritesExactlyTheSetKeys) {
    LinkStyle style;
    style.color = "#f00";
    style.second_text = "blue";
    style.thickness = 1.5f;
    style.plain = true;
    style.single = true;
    style.third_text = "uses \xC3\xA9";
    PropertyMap props;
    write_edge_style_properties(style, props);
    EXPECT_EQ(props, (PropertyMap{{"edge_color", "#f00"},
                                  {"edge_text_color", "blue"},
                                  {"edge_width", "1.5"},
                                  {"stereotypes", "[\"uses \xC3\xA9\"]"},
                                  {"edge_plain", "true"},
                                  {"edge_single", "true"}}));
    // 1.5 has an exact binary form and a short decimal one, so the style can be compared for
    // equality after passing through text.
    EXPECT_EQ(read_edge_style_properties(props), style);
}

TEST(EdgeStyleProperties, InvalidUtf8StereotypeIsStoredWithoutThrowing) {
    LinkStyle style;
    style.third_text = "bad\xFF";
    PropertyMap props;
    EXPECT_NO_THROW(write_edge_style_properties(style, props));
    // The JSON library throws by default when it writes invalid UTF-8. Here the bad byte becomes
    // U+FFFD, the bytes EF BF BD, so such a text does not survive a round trip unchanged.
    EXPECT_EQ(find_property(props, "stereotypes"), "[\"bad\xEF\xBF\xBD\"]");
}

}  // namespace
}  // namespace model
