/*
 * Checks how the look of C4 elements, boundaries and relationships is worked out. Style text is
 * first gathered into slots, where each slot takes the first source in order that fills it; the
 * render functions then turn the slots into colours, line kinds and flags. Most slot tests use
 * made-up words such as "own" or "tag" as values, so a result names the source that won.
 * StyledModel supplies the PlantUML model with tag styles, and the last test runs a whole model
 * through collect_render_styles.
 */
#include "diagram/c4/c4_styles.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace c4 = diagram::c4;
using structure::C4BoundaryKind;
using structure::C4ElementKind;

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};

// A PlantUML model whose tag styles give each source a distinct colour.
struct StyledModel {
    c4::C4DiagramModel model;

    StyledModel() {
        model.notation = c4::C4Notation::PlantUml;
        // Must happen before tag() is called, which reaches through plantuml without a check.
        model.plantuml.emplace();
    }
    c4::C4TagStyle& tag(std::string name, c4::C4TagScope scope) {
        c4::C4TagStyle& style = model.plantuml->tag_styles.emplace_back();
        style.name = std::move(name);
        style.scope = scope;
        return style;
    }
    // The reference points into the model. The tests finish with it before adding another element,
    // since adding one may move the earlier ones.
    c4::C4Element& element(C4ElementKind kind, std::string tags = "") {
        c4::C4Element& e = model.elements.emplace_back();
        e.kind = kind;
        e.tags = std::move(tags);
        return e;
    }
    c4::C4Boundary& boundary(C4BoundaryKind kind, std::string tags = "") {
        c4::C4Boundary& b = model.boundaries.emplace_back();
        b.kind = kind;
        b.tags = std::move(tags);
        return b;
    }
};

TEST(C4Styles, ElementSourcesInOrder) {
    StyledModel m;
    // The order of sources for own: its style gives the fill and beats #00f; the hot tag gives the
    // border "first", ahead of cold and of the later hot definition; the style for the kind,
    // person, gives the text colour.
    m.tag("hot", c4::C4TagScope::element).style = {.bg_color = "#00f", .border_color = "first"};
    m.tag("cold", c4::C4TagScope::element).style.border_color = "second";
    m.tag("hot", c4::C4TagScope::element).style.border_color = "later definition";
    m.tag("person", c4::C4TagScope::element_style).style.font_color = "red";
    m.tag("", c4::C4TagScope::element).style.shadowing = "true";
    m.tag("hot", c4::C4TagScope::rel).style.shadowing = "relationship tags do not count";

    c4::C4Element& own = m.element(C4ElementKind::Person, "hot+cold");
    own.style.bg_color = "own";
    const c4::C4StyleSlots slots = c4::element_style_slots(m.model, own);
    EXPECT_EQ(slots.fill, "own");
    EXPECT_EQ(slots.border, "first");
    EXPECT_EQ(slots.text, "red");
    // Neither candidate applies: the style with the empty name is not for an element that has
    // tags, and the second hot entry is scoped to relationships.
    EXPECT_EQ(slots.shadowing, "");

    // The person style does not extend to the external variant.
    EXPECT_EQ(c4::element_style_slots(m.model, m.element(C4ElementKind::PersonExt)).text, "");
    // An interface without tags does pick up the style with the empty name.
    EXPECT_EQ(c4::element_style_slots(m.model, m.element(C4ElementKind::Interface)).shadowing, "true");
    EXPECT_EQ(c4::element_style_slots(m.model, m.element(C4ElementKind::Interface, "cold")).border, "second");
}

TEST(C4Styles, NewBoxStyleTradesFillAndText) {
    StyledModel m;
    m.model.plantuml->box_style = c4::C4BoxStyle::NewStyle;
    c4::C4Element& e = m.element(C4ElementKind::System);
    e.style.bg_color = "blue";
    e.style.font_color = "white";
    const c4::C4ElementRenderStyle style = c4::element_render_style(m.model, e);
    // The new style swaps the two roles: white, given as font colour, becomes the fill, and blue,
    // given as background, becomes the text.
    EXPECT_EQ(style.fill, kWhite);
    EXPECT_EQ(style.text, kBlue);
}

TEST(C4Styles, BoundaryPrecedence) {
    StyledModel m;
    // Sources from strongest to weakest: the boundary's own style, its tags, the boundary style
    // for its kind, the boundary style with the empty name, then the element style called
    // boundary. Lower sources fill the same slots with other words, so a wrong order shows up in
    // the result.
    m.tag("zone", c4::C4TagScope::boundary).style.border_color = "tag";
    m.tag("system", c4::C4TagScope::boundary_style).style = {.bg_color = "system", .border_color = "x"};
    m.tag("", c4::C4TagScope::boundary_style).style = {.bg_color = "y", .font_color = "any", .border_color = "z"};
    m.tag("boundary", c4::C4TagScope::element_style).style = {.bg_color = "q", .shadowing = "boundary"};
    m.tag("node", c4::C4TagScope::element_style).style.bg_color = "node";

    c4::C4Boundary& system = m.boundary(C4BoundaryKind::System, "zone");
    system.style.font_color = "own";
    const c4::C4StyleSlots s = c4::boundary_style_slots(m.model, system);
    EXPECT_EQ(s.text, "own");
    EXPECT_EQ(s.border, "tag");
    EXPECT_EQ(s.fill, "system");
    // Only the weakest source sets shadowing, so this shows that the search reaches the end of the
    // chain.
    EXPECT_EQ(s.shadowing, "boundary");

    const c4::C4StyleSlots generic = c4::boundary_style_slots(m.model, m.boundary(C4BoundaryKind::Generic));
    // No boundary style is defined for the generic kind, so the one with the empty name applies,
    // ahead of "q" from the element style.
    EXPECT_EQ(generic.fill, "y");

    // A deployment node takes element styles only.
    const c4::C4StyleSlots node = c4::boundary_style_slots(m.model, m.boundary(C4BoundaryKind::DeploymentNode, "zone"));
    EXPECT_EQ(node.fill, "node");
    // Neither the zone tag, which is scoped to boundaries, nor "z" from the general boundary style
    // may reach a deployment node.
    EXPECT_EQ(node.border, "");
}

TEST(C4Styles, MermaidModelsTakeOnlyTheirOwnStyles) {
    c4::C4DiagramModel model;
    c4::C4Element& e = model.elements.emplace_back();
    e.style.bg_color = "ff0000";  // bare hex reads only in PlantUML
    e.style.border_color = "#f00";
    EXPECT_EQ(c4::element_render_style(model, e).fill, std::nullopt);
    EXPECT_EQ(c4::element_render_style(model, e).border, kRed);
    model.notation = c4::C4Notation::PlantUml;
    // Only the notation changed since the check above, so the same text now reads as a colour.
    EXPECT_EQ(c4::element_render_style(model, e).fill, kRed);

    c4::C4Relationship& r = model.relationships.emplace_back();
    r.appearance.line_color = "red";
    r.tags = "t";
    // The model is marked PlantUML here but has no plantuml part, so the tag "t" finds no styles
    // and only the relationship's own colour remains.
    const c4::C4RelStyleSlots slots = c4::relationship_style_slots(model, r);
    EXPECT_EQ(slots.line_color, "red");
    EXPECT_EQ(slots.line_style, "");
}

TEST(C4Styles, RelationshipSources) {
    StyledModel m;
    m.tag("async", c4::C4TagScope::rel).rel_style = {.line_style = "DashedLine()", .line_color = "tag"};
    m.tag("async", c4::C4TagScope::element).rel_style.line_thickness = "element tags do not count";
    // The model-wide update comes last: its "y" loses to the relationship's own red and its "x" to
    // the async tag, while text colour and thickness come from it because no stronger source sets
    // them.
    m.model.plantuml->rel_style_update = {.line_style = "x", .line_color = "y", .text_color = "blue",
                                          .line_thickness = "2"};
    c4::C4Relationship& r = m.model.relationships.emplace_back();
    r.tags = "async";
    r.appearance.line_color = "red";
    const c4::C4RelStyleSlots slots = c4::relationship_style_slots(m.model, r);
    EXPECT_EQ(slots.line_color, "red");
    EXPECT_EQ(slots.line_style, "DashedLine()");
    EXPECT_EQ(slots.text_color, "blue");
    EXPECT_EQ(slots.line_thickness, "2");
    const c4::C4RelRenderStyle style = c4::relationship_render_style(m.model, r);
    EXPECT_EQ(style.line, kRed);
    EXPECT_EQ(style.text, kBlue);
    EXPECT_EQ(style.thickness, 2.0f);
    EXPECT_TRUE(style.dashed);
    EXPECT_FALSE(style.dotted || style.bold);
}

TEST(C4Styles, TextTests) {
    // The whole text must be a plain, finite number above zero. A unit, a leading blank or a plus
    // sign gives the fallback passed as second argument, here 0.
    const std::pair<const char*, float> numbers[] = {{"2", 2.0f}, {"1.5e1", 15.0f}, {"2px", 0.0f}, {" 2", 0.0f},
                                                     {"+2", 0.0f}, {"0", 0.0f},    {"-1", 0.0f},  {"inf", 0.0f},
                                                     {"", 0.0f}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(c4::parse_positive_float(text, 0.0f), value) << text;

    // The macro names work with or without parentheses, but the short word roundedBox only without
    // them.
    const std::pair<const char*, c4::C4BoxShape> shapes[] = {
        {"RoundedBoxShape()", c4::C4BoxShape::rounded}, {"roundedBox", c4::C4BoxShape::rounded},
        {"roundedBox()", c4::C4BoxShape::unset},        {"SharpCornerShape", c4::C4BoxShape::sharp},
        {"EightSidedShape()", c4::C4BoxShape::eight_sided}, {"", c4::C4BoxShape::unset}};
    for (const auto& [text, shape] : shapes) EXPECT_EQ(c4::parse_box_shape(text), shape) << text;

    // Empty text leaves the line unset, while text that is not recognised means solid. The short
    // words are case-sensitive, so "Dotted" ends up solid.
    const std::pair<const char*, c4::C4LineStyle> lines[] = {{"SolidLine()", c4::C4LineStyle::solid},
                                                             {"", c4::C4LineStyle::unset},
                                                             {"DashedLine()", c4::C4LineStyle::dashed},
                                                             {"dotted", c4::C4LineStyle::dotted},
                                                             {"Dotted", c4::C4LineStyle::solid}};
    for (const auto& [text, line] : lines) {
        c4::C4StyleSlots slots;
        slots.border_style = text;
        EXPECT_EQ(c4::resolve_element_render_style(slots, false).line, line) << text;
    }
    // Blanks around the word and its case do not matter, but nothing except "true" turns the
    // shadow on.
    for (const auto& [text, shadow] : {std::pair{" TRUE\t", true}, {"True", true}, {"yes", false}, {"1", false}}) {
        c4::C4StyleSlots slots;
        slots.shadowing = text;
        EXPECT_EQ(c4::resolve_element_render_style(slots, false).shadow, shadow) << text;
    }
    EXPECT_TRUE(c4::is_bold_line("BoldLine()"));
    EXPECT_FALSE(c4::is_dashed_line("BoldLine()"));
}

TEST(C4Styles, WholeModelFollowsModelOrder) {
    StyledModel m;
    m.element(C4ElementKind::Person).style.bg_color = "red";
    m.element(C4ElementKind::System);
    m.boundary(C4BoundaryKind::Generic).style.border_color = "blue";
    m.model.relationships.emplace_back();
    const c4::C4RenderStyles styles = c4::collect_render_styles(m.model);
    ASSERT_EQ(styles.elements.size(), 2u);
    EXPECT_EQ(styles.elements[0].fill, kRed);
    // An element without styles still gets a default entry, so that the style at an index belongs
    // to the model item at the same index.
    EXPECT_EQ(styles.elements[1], c4::C4ElementRenderStyle{});
    ASSERT_EQ(styles.boundaries.size(), 1u);
    EXPECT_EQ(styles.boundaries[0].border, kBlue);
    EXPECT_EQ(styles.relationships.size(), 1u);
    EXPECT_EQ(styles.legend.size(), 4u);  // Person, System, Boundary, Relationship
}

}  // namespace
