/*
 * Checks how the look of class boxes, packages, notes and relations is worked out from inline
 * colour specs, style definitions and built-in defaults. Most tests run a table of cases or start
 * from a default style object, call one function that writes into it, and then look at both the
 * fields that changed and those that stayed unset. Expected colours mostly go through the same CSS
 * parser as the code under test, so they compare as parsed values. The last test covers the
 * visibility mark before a declaration keyword and pins the sizes of some keyword lists.
 */
#include "diagram/classdiag/class_styles.hpp"
#include "diagram/classdiag/declaration_keywords.hpp"

#include "diagram/css_color.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::classdiag {
namespace {

// The parse result is dereferenced without a check, so pass only names that the lenient parser
// accepts.
glm::vec4 color(std::string_view name) { return *parse_css_color(name, CssColorMode::Lenient); }

TEST(InlineColorSpec, HashHashFormBecomesLineParts) {
    struct Case {
        const char* spec;
        const char* normalised;
    };
    // Text before ## stays as the fill, a bracketed word becomes line.word and the rest becomes
    // line:colour. With no fill a lone # stands in front, so ##blue gives #;line:blue. A ## with
    // nothing after it is dropped together with the blank before it, and an unclosed bracket
    // leaves the whole spec as it was.
    const Case cases[] = {
        {"#pink##[dashed]red", "#pink;line.dashed;line:red"},
        {"##blue", "#;line:blue"},
        {"#pink ##", "#pink"},
        {"##[bold]", "#;line.bold"},
        {"#pink##[dashed", "#pink##[dashed"},
        {"#pink", "#pink"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalise_inline_color_spec(c.spec), c.normalised) << c.spec;
}

TEST(InlineColorSpec, AppliesFillStrokeTextAndLineStyle) {
    ClassBoxStyle s;
    apply_inline_color_spec("#pink##[dashed]red", s);
    EXPECT_EQ(s.fill, (StyleColor{color("pink"), true}));
    EXPECT_EQ(s.stroke, (StyleColor{color("red"), true}));
    EXPECT_EQ(s.line_style, model::StrokePattern::Dashed);

    ClassBoxStyle only_stroke;
    apply_inline_color_spec("##blue", only_stroke);
    EXPECT_FALSE(only_stroke.fill.set);
    EXPECT_EQ(only_stroke.stroke.rgba, color("blue"));

    // Bold is a stroke width of 2, not a line pattern, and sets no colour.
    ClassBoxStyle bold;
    apply_inline_color_spec("##[bold]", bold);
    EXPECT_TRUE(bold.stroke_width_set);
    EXPECT_EQ(bold.stroke_width, 2.0f);
    EXPECT_FALSE(bold.fill.set || bold.stroke.set);

    // A spec without a leading # and an empty spec must both leave the style equal to a default
    // one.
    ClassBoxStyle untouched;
    apply_inline_color_spec("pink", untouched);
    apply_inline_color_spec("", untouched);
    EXPECT_EQ(untouched, ClassBoxStyle{});

    ClassBoxStyle text;
    apply_inline_color_spec("#back:white;text:green;line.dotted", text);
    EXPECT_EQ(text.fill.rgba, color("white"));
    EXPECT_EQ(text.text_color.rgba, color("green"));
    EXPECT_EQ(text.line_style, model::StrokePattern::Dotted);
}

TEST(StyleValue, WidthsFontSizesAndTransparentColors) {
    struct Case {
        const char* stroke_width;
        const char* font_size;
        bool width_set;
        float width;
        std::int32_t font;
    };
    // The two columns are parsed independently. A width may have a leading blank, but " 14" as a
    // font size gives 0, as do a negative size and the unit pt. A width of 0 counts as not set.
    const Case cases[] = {
        {"0", "-3px", false, 0.0f, 0}, {" 2px", " 14", true, 2.0f, 0}, {"1.5", "14px", true, 1.5f, 14},
        {"x", "14pt", false, 0.0f, 0},
    };
    for (const Case& c : cases) {
        StyleDefinition d;
        d.stroke_width = c.stroke_width;
        d.font_size = c.font_size;
        ClassBoxStyle s;
        apply_style_value(d, s);
        EXPECT_EQ(s.stroke_width_set, c.width_set) << c.stroke_width;
        EXPECT_EQ(s.stroke_width, c.width) << c.stroke_width;
        EXPECT_EQ(s.font_size, c.font) << c.font_size;
        EXPECT_EQ(s.label_font_size, c.font) << c.font_size;
    }
    // The word transparent leaves the fill unset, so it does not count as a colour of its own.
    StyleDefinition clear;
    clear.fill = "transparent";
    clear.stroke = "rgb(1,2,3)";
    ClassBoxStyle s;
    apply_style_value(clear, s);
    EXPECT_FALSE(s.fill.set);
    EXPECT_TRUE(s.stroke.set);
}

TEST(ResolveClassStyle, LaterSourcesOverrideEarlierOnes) {
    // The default definition paints fill, stroke and text red. The stroke then passes through the
    // hot definitions and ends black from the suffix, the text turns green through the included
    // class, and the fill turns white through the class's own style. The name missing matches no
    // definition and is skipped.
    std::vector<ClassStyleDef> defs(4);
    defs[0].name = "default";
    defs[0].style.fill = "red";
    defs[0].style.stroke = "red";
    defs[0].style.color = "red";
    defs[1].name = "hot";
    defs[1].style.stroke = "blue";
    defs[2].name = "hot";
    defs[2].style.stroke = "yellow";
    defs[3].name = "inc";
    defs[3].style.color = "green";
    ClassInfo c("A");
    c.css_classes = {"hot", "missing"};
    c.included_css_classes = {"inc"};
    c.style = StyleDefinition{};
    c.style->fill = "white";
    c.raw_suffix = "##black";
    ClassBoxStyle s = resolve_class_style(c, defs);
    EXPECT_EQ(s.fill.rgba, color("white"));
    EXPECT_EQ(s.stroke.rgba, color("black"));
    EXPECT_EQ(s.text_color.rgba, color("green"));
    EXPECT_EQ(s.spot_color, glm::vec4(0.0f));

    // A spot colour that cannot be parsed falls back to the colour of the stereotype, here
    // interface.
    c.spot = diagram::StereotypeSpot{"A", "notacolor"};
    c.stereotype = "interface";
    EXPECT_EQ(resolve_class_style(c, defs).spot_color, color("#B4A7E5"));
    c.spot->colour = "#FF0000";
    EXPECT_EQ(resolve_class_style(c, defs).spot_color, color("#FF0000"));
    // Six hex digits are accepted without their #.
    c.spot->colour = "0000FF";
    EXPECT_EQ(resolve_class_style(c, defs).spot_color, color("#0000FF"));
    // With neither a usable colour nor a known stereotype, the result is the same default that an
    // empty stereotype gets.
    c.spot->colour = "bogus";
    c.stereotype = "other";
    EXPECT_EQ(resolve_class_style(c, defs).spot_color, color("#ADD1B2"));
    EXPECT_EQ(spot_colour_of(""), "#ADD1B2");
    EXPECT_EQ(spot_colour_of("record"), "#FF8F00");
}

TEST(ClassRenderStyles, PackagesNotesAndIndex) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("A")};
    m.namespaces.resize(3);
    // Two entries share the id p. Styles are kept by position, so there are three, while
    // package_index maps p to the first of them.
    m.namespaces[0].id = "p";
    m.namespaces[0].label = "P";
    // A package does not take the rgb() form as its fill, although a class stroke does in the test
    // above.
    m.namespaces[0].fill = "rgb(1,2,3)";
    m.namespaces[0].keyword = "cloud";
    m.namespaces[1].id = "p";
    m.namespaces[1].fill = "#00ff00";
    m.namespaces[1].stereotype = "s";
    m.namespaces[2].id = "q";
    m.notes.resize(2);
    m.notes[1].fill = "pink";
    const ClassRenderStyles styles = class_render_styles(m);
    ASSERT_EQ(styles.class_styles.size(), 1u);
    ASSERT_EQ(styles.package_styles.size(), 3u);
    EXPECT_FALSE(styles.package_styles[0].fill.set);
    EXPECT_EQ(styles.package_styles[0].shape_keyword, "cloud");
    EXPECT_EQ(styles.package_styles[0].header_text, "P");
    EXPECT_TRUE(styles.package_styles[1].fill.set);
    EXPECT_EQ(styles.package_styles[1].header_text, "<<s>> ");
    EXPECT_EQ(styles.package_index.at("p"), 0u);
    EXPECT_EQ(styles.package_index.at("q"), 2u);
    ASSERT_EQ(styles.note_colors.size(), 2u);
    EXPECT_FALSE(styles.note_colors[0].set);
    EXPECT_EQ(styles.note_colors[1].rgba, color("pink"));
}

TEST(RelationLayoutHints, DirectionHintsAndWrittenOrder) {
    struct Case {
        const char* from;
        const char* to;
        std::uint8_t hint;
        ClassRelationKind kind;
        bool reversed;
    };
    // A non-zero hint decides before the kind does: 1 and 3 reverse a plain link, and 2 keeps an
    // inheritance unreversed. With hint 0 the kind decides, so inheritance is reversed and a link
    // is not. A relation from A to itself stays unreversed in both rows.
    const Case cases[] = {
        {"A", "A", 1, ClassRelationKind::Link, false},         {"A", "B", 1, ClassRelationKind::Link, true},
        {"A", "B", 3, ClassRelationKind::Link, true},          {"A", "B", 2, ClassRelationKind::Inheritance, false},
        {"A", "B", 0, ClassRelationKind::Inheritance, true},   {"A", "B", 0, ClassRelationKind::Link, false},
        {"A", "A", 0, ClassRelationKind::Inheritance, false},
    };
    std::vector<ClassRelation> relations;
    for (const Case& c : cases) {
        ClassRelation r;
        r.from = c.from;
        r.to = c.to;
        r.direction_hint = static_cast<EdgeDirectionHint>(c.hint);
        r.kind = c.kind;
        r.min_length = 3;
        relations.push_back(r);
    }
    const std::vector<RelationLayoutHint> hints = relation_layout_hints(relations);
    ASSERT_EQ(hints.size(), std::size(cases));
    for (std::size_t i = 0; i < hints.size(); ++i) {
        EXPECT_EQ(hints[i].reversed, cases[i].reversed) << i;
        EXPECT_EQ(hints[i].min_length, 3);
    }
}

TEST(DeclarationKeywords, VisibilityMarkBeforeAKeyword) {
    struct Case {
        const char* text;
        structure::MemberVisibility visibility;
        const char* rest;
    };
    using V = structure::MemberVisibility;
    // The mark is split off only when a whole lower-case keyword follows, so interfaceX and Class
    // leave the text untouched. A brace may follow abstract directly, but circle{ is not split.
    const Case cases[] = {
        {"-class Foo", V::Private, "class Foo"}, {"+abstract{", V::Public, "abstract{"},
        {"~enum E", V::Package, "enum E"},       {"#interfaceX", V::None, "#interfaceX"},
        {"#circle{", V::None, "#circle{"},       {"+Class Foo", V::None, "+Class Foo"},
        {"+", V::None, "+"},                     {"", V::None, ""},
        {"#diamond x", V::Protected, "diamond x"}, {"class A", V::None, "class A"},
    };
    for (const Case& c : cases) {
        DeclarationMark mark = declaration_visibility_mark(c.text);
        EXPECT_EQ(mark.visibility, c.visibility) << c.text;
        EXPECT_EQ(mark.rest, c.rest) << c.text;
    }
    // These sizes and positions must be updated together with the keyword lists.
    EXPECT_EQ(class_declaration_keyword_forms().size(), 32u);
    EXPECT_EQ(mermaid::gantt_keywords().size(), 18u);
    EXPECT_EQ(mermaid::gantt_keywords()[11], "inclusiveEndDates");
    EXPECT_EQ(mermaid::gantt_task_keywords().size(), 8u);
    EXPECT_EQ(mermaid::gantt_task_keywords().back(), "weekends");
}

}  // namespace
}  // namespace diagram::classdiag
