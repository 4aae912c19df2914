/*
 * Checks the inline style text that follows a PlantUML element or arrow, such as
 * "#pink;line:red;line.dashed". The tests follow its path: measure how far the spec reaches, split
 * it into parts, resolve the parts to colours for a shape or a line, and map the line style to
 * stroke, model and link settings. The remaining tests cover rewriting a spec in one canonical
 * spelling, where text that does not resolve must come back unchanged.
 */
#include "diagram/plantuml/inline_style.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace pp = diagram::parser::plantuml;
using pp::LineStyle;

TEST(InlineStyleExtent, StopsWhereTheSpecEnds) {
    struct Case {
        const char* text;
        // Extra characters that end the spec, on top of the built-in ones. With ":;" the text
        // "#pink;line:red" ends after "#pink", at 5.
        const char* stops;
        std::size_t length;
    };
    // A colon continues the spec after a known key alone. "#pink;line:red text" gives 5 + 1 + 8 =
    // 14 and ends at the space, while "#pink;foo:bar" ends at the colon after 5 + 1 + 3 = 9.
    // Lengths count bytes, so the two-byte letter in the "#r" row adds 2. That literal is split in
    // two because a hex escape would otherwise take in the following "d".
    const Case cases[] = {
        {"#pink;line:red text", "", 14},
        {"#pink;line:red", ":;", 5},
        {"#pink;foo:bar", "", 9},
        {"#red{", "", 4},
        {"#back:red;#text:blue", "", 20},  // "#" before a key is allowed
        {"#LINE.Dashed:red;header:x", "", 25},
        {"#line.wavy:red", "", 10},
        {"#line.:red", "", 6},
        {"#red\tx", "", 4},
        {"#r\xC3\xA9" "d:x", "", 5},
        {"", "", 0},
        {"#pink", "", 5},
        {"#red-blue]", "]", 9},
    };
    for (const Case& c : cases) EXPECT_EQ(pp::color_spec_length(c.text, c.stops), c.length) << c.text;
}

struct ParseCase {
    const char* text;
    pp::InlineStyleSpec spec;
};

TEST(InlineStyleSpec, SplitsIntoParts) {
    // The plain colour can come from the first part alone, so ";pink" leaves color empty and puts
    // "pink" in extras. Unrecognised parts go to extras without their leading "#", and empty parts
    // are dropped. A repeated line colour takes the later value. For line styles order does not
    // decide between dashed and bold: dashed wins either way, and it also survives a later dotted.
    // A key must touch its colon, and the value starts after the first one, so "text:x:y" gives
    // "x:y".
    const ParseCase cases[] = {
        {"#pink;line:red;line.dashed;text:blue", {"pink", "", "red", "blue", LineStyle::dashed, {}}},
        {"line.dotted:green", {"", "", "green", "", LineStyle::dotted, {}}},
        {"#line.wavy", {"", "", "", "", LineStyle::none, {"line.wavy"}}},
        {"back:", {"", "", "", "", LineStyle::none, {"back:"}}},
        {"back :red", {"", "", "", "", LineStyle::none, {"back :red"}}},
        {"header:red", {"", "", "", "", LineStyle::none, {"header:red"}}},
        {"BACK:red", {"", "red", "", "", LineStyle::none, {}}},
        {";pink", {"", "", "", "", LineStyle::none, {"pink"}}},
        {"#;pink", {"", "", "", "", LineStyle::none, {"pink"}}},
        {"#", {}},
        {"", {}},
        {"#back:yellow;line.bold", {"", "yellow", "", "", LineStyle::bold, {}}},
        {"line.bold;line.dashed", {"", "", "", "", LineStyle::dashed, {}}},
        {"line.dashed;line.bold", {"", "", "", "", LineStyle::dashed, {}}},
        {"line.dashed;line.dotted", {"", "", "", "", LineStyle::dashed, {}}},
        {"line.bold;line.dotted", {"", "", "", "", LineStyle::dotted, {}}},
        {"#red;blue", {"red", "", "", "", LineStyle::none, {"blue"}}},
        {"line:a;line:b", {"", "", "b", "", LineStyle::none, {}}},
        {" #red-blue ; #text:a b ", {"red-blue", "", "", "a b", LineStyle::none, {}}},
        {"#red;#;;#foo", {"red", "", "", "", LineStyle::none, {"foo"}}},
        {"text:x:y", {"", "", "", "x:y", LineStyle::none, {}}},
    };
    for (const ParseCase& c : cases) {
        // Names the failing row, since the expectations below print the fields but not the input.
        SCOPED_TRACE(c.text);
        const pp::InlineStyleSpec spec = pp::parse_inline_style_spec(c.text);
        EXPECT_EQ(spec.color, c.spec.color);
        EXPECT_EQ(spec.back, c.spec.back);
        EXPECT_EQ(spec.line, c.spec.line);
        EXPECT_EQ(spec.text, c.spec.text);
        EXPECT_EQ(spec.line_style, c.spec.line_style);
        EXPECT_EQ(spec.extras, c.spec.extras);
    }
}

TEST(InlineStyleSpec, ResolvesForShapesAndLines) {
    // The colours are compared exactly, so the channels are written as n / 255 and not as rounded
    // decimals.
    const glm::vec4 pink(1.0f, 192.0f / 255.0f, 203.0f / 255.0f, 1.0f);
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 zero(0.0f);

    const pp::ResolvedInlineStyle shape = pp::resolve_inline_style(pp::parse_inline_style_spec("#pink;line:red"), false);
    EXPECT_TRUE(shape.valid);
    EXPECT_TRUE(shape.fill.valid);
    EXPECT_EQ(shape.fill.first, pink);
    EXPECT_EQ(shape.line_color, red);

    // The same text read for a line: pink is neither used as a fill nor reported as an error,
    // because line:red already gives the colour.
    const pp::ResolvedInlineStyle line = pp::resolve_inline_style(pp::parse_inline_style_spec("#pink;line:red"), true);
    EXPECT_TRUE(line.valid);
    EXPECT_FALSE(line.fill.valid);
    EXPECT_EQ(line.line_color, red);

    // A line takes its plain colour as the line colour.
    EXPECT_EQ(pp::resolve_inline_style(pp::parse_inline_style_spec("#red;line.dotted"), true).line_color, red);

    struct Validity {
        const char* text;
        bool for_line;
        bool valid;
    };
    // One bad part makes the whole style invalid, even beside a good colour. A line also refuses a
    // back colour and a gradient, which a shape accepts. Empty text is valid for a shape.
    const Validity validity[] = {
        {"#back:pink", true, false},  {"#back:pink", false, true},  {"#nonsense", false, false},
        {"#nonsense", true, false},   {"#red;text:bogus", false, false}, {"#red;foo", false, false},
        {"#red-blue", false, true},   {"#red-blue", true, false},   {"#back:red;nonsense", false, false},
        {"", false, true},
    };
    for (const Validity& v : validity)
        EXPECT_EQ(pp::resolve_inline_style(pp::parse_inline_style_spec(v.text), v.for_line).valid, v.valid)
            << v.text << (v.for_line ? " (line)" : " (shape)");

    // Back wins over the plain colour for a shape.
    const pp::ResolvedInlineStyle back = pp::resolve_inline_style(pp::parse_inline_style_spec("#red;back:pink"), false);
    EXPECT_EQ(back.fill.first, pink);
    // A colour that was not given stays all zero, alpha included, which tells it apart from opaque
    // black.
    EXPECT_EQ(back.text_color, zero);
}

TEST(InlineStyleSpec, FillOnly) {
    // A gradient or a back colour still counts as fill only. A line or text colour, a line style,
    // an unknown part or empty text does not.
    const std::pair<const char*, bool> cases[] = {
        {"#pink", true},         {"#red|blue", true},       {"#back:pink", true},      {"#pink;line:red", false},
        {"#pink;text:red", false}, {"#pink;line.bold", false}, {"#nonsense", false}, {"", false},
        {"#pink;foo", false},
    };
    for (const auto& [text, fill_only] : cases) EXPECT_EQ(pp::read_fill_only_style(text).fill_only, fill_only) << text;
    EXPECT_TRUE(pp::read_fill_only_style("#pink").fill.valid);
}

TEST(InlineStyleSpec, LineStyleMappings) {
    struct Case {
        LineStyle style;
        std::uint8_t dash;
        bool bold;
        model::LineStyle model;
        bool dashed, dotted, thick;
    };
    // Bold is a separate flag and leaves dash at 0. The row with value 7 lies outside the listed
    // styles and must behave like none.
    const Case cases[] = {
        {LineStyle::none, 0, false, model::LineStyle::Invisible, false, false, false},
        {LineStyle::dashed, 1, false, model::LineStyle::Dashed, true, false, false},
        {LineStyle::dotted, 2, false, model::LineStyle::Dotted, false, true, false},
        {LineStyle::bold, 0, true, model::LineStyle::Thick, false, false, true},
        {static_cast<LineStyle>(7), 0, false, model::LineStyle::Invisible, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        const pp::LineStroke stroke = pp::line_style_stroke(c.style);
        EXPECT_EQ(stroke.dash, c.dash);
        EXPECT_EQ(stroke.bold, c.bold);
        // The second argument is the fallback. Invisible is passed because none of the three real
        // styles maps to it, so getting it back shows that the fallback was used.
        EXPECT_EQ(pp::model_line_style(c.style, model::LineStyle::Invisible), c.model);
        const diagram::plantuml::LinkStyle link = pp::make_link_style(c.style);
        EXPECT_EQ(link.dashed, c.dashed);
        EXPECT_EQ(link.dotted, c.dotted);
        EXPECT_EQ(link.bold, c.thick);
        // Thickness and colour stay unset even for bold, which is carried by its flag alone.
        EXPECT_EQ(link.thickness, 0.0f);
        EXPECT_TRUE(link.color.empty());
    }
}

TEST(InlineStyleText, CanonicalSpelling) {
    // Colours become six upper-case hex digits, so "#00f" turns into 0000FF. Parts are put in a
    // fixed order of back, line colour, line style, text, with a single "#" in front. If one part
    // cannot be resolved, as in "#pink;foo", the whole text is left as it was, including the
    // colours that could be.
    const std::pair<const char*, const char*> cases[] = {
        {"#pink;line:red;line.dashed;text:blue", "#FFC0CB;line:FF0000;line.dashed;text:0000FF"},
        {"#pink;foo", "#pink;foo"},
        {"#nonsense", "#nonsense"},
        {"#back:yellow;line.bold", "#back:FFFF00;line.bold"},
        {"text:red;line.dotted;back:#red-blue;line:#00f", "#back:FF0000-0000FF;line:0000FF;line.dotted;text:FF0000"},
        {"#red\\blue", "#FF0000\\0000FF"},
        {"line:red-blue", "line:red-blue"},  // a line has no gradient
        {"line.dashed", "#line.dashed"},
        {"#", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::string canonical = pp::canonical_inline_style_text(text);
        EXPECT_EQ(canonical, expected);
        // Canonical text must map to itself, so a second pass changes nothing.
        EXPECT_EQ(pp::canonical_inline_style_text(canonical), canonical);
    }

    std::string out;
    // An empty value adds nothing, not even the leading "#". The first real property then brings
    // the "#", and the next one is joined with ";".
    pp::append_style_property(out, "back", "");
    EXPECT_EQ(out, "");
    pp::append_style_property(out, "back", "red");
    pp::append_style_property(out, "text", "blue");
    EXPECT_EQ(out, "#back:red;text:blue");
}

TEST(InlineStyleText, CanonicalColourWords) {
    // Words are rewritten one by one, so "#pink;foo" stays while the "##red" after it changes.
    // Runs of spaces shrink to one, leading spaces go, and a lone "#" is dropped although "##" is
    // kept. A bracketed style such as "[dashed]" is carried over in front of the colour.
    const std::pair<const char*, const char*> cases[] = {
        {"#pink  ##[dashed]blue", "#FFC0CB ##[dashed]0000FF"},
        {"##blue", "##0000FF"},
        {"##[dashed]", "##[dashed]"},
        {"##[dashed]nonsense", "##[dashed]nonsense"},
        {"##[dashed", "##[dashed"},
        {"##", "##"},
        {"  #red   x  # y", "#FF0000 x y"},
        {"#pink;foo ##red", "#pink;foo ##FF0000"},
        {"a\tb", "a\tb"},  // only a space separates words
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(pp::canonical_color_words(text), expected) << text;
}

}  // namespace
