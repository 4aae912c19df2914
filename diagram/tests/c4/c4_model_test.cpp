/*
 * Checks the helpers that answer questions about a C4 model without building a graph: the order in
 * which items are written, kind names and shapes, stereotypes, relationship numbers, note
 * placement and deployment depth. Small models are put together by model_of from alias and parent
 * pairs, with relation adding links where needed. Parents are names, not pointers, so a model can
 * hold duplicates, unknown parents and cycles, and several checks pin down what happens then.
 * Results refer to items by their position in the model's vectors.
 */
#include "diagram/c4/c4_model.hpp"
#include "diagram/c4/c4_writing_order.hpp"
#include "diagram/graph.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;

// Each pair is an alias and the alias of its parent, with an empty parent for the top level. List
// order becomes the index that the expected values refer to.
c4::C4DiagramModel model_of(std::vector<std::pair<std::string, std::string>> elements,
                            std::vector<std::pair<std::string, std::string>> boundaries) {
    c4::C4DiagramModel model;
    for (auto& [alias, parent] : elements) {
        c4::C4Element e;
        e.alias = alias;
        e.parent = parent;
        model.elements.push_back(std::move(e));
    }
    for (auto& [alias, parent] : boundaries) {
        c4::C4Boundary b;
        b.alias = alias;
        b.parent = parent;
        model.boundaries.push_back(std::move(b));
    }
    return model;
}

// "e0" for element 0, "b1" for boundary 1.
std::vector<std::string> order_names(const c4::C4DiagramModel& model) {
    std::vector<std::string> out;
    for (const auto& item : c4::c4_items_in_writing_order(model)) {
        out.push_back((item.kind == c4::C4WritingItemKind::Element ? "e" : "b") + std::to_string(item.index));
    }
    return out;
}

TEST(C4WritingOrder, BoundariesOpenBeforeTheirFirstElement) {
    struct Case {
        const char* name;
        c4::C4DiagramModel model;
        std::vector<std::string> expected;
    };
    // In "nested", a is written first, then x forces its boundaries open from the outside in: b0,
    // b1, e1. In the cyclic case p and q are each other's parent, yet each opens once. An unknown
    // parent leaves the element at the top level, and the boundary that holds nothing follows it.
    const Case cases[] = {
        {"flat", model_of({{"a", ""}, {"b", ""}}, {}), {"e0", "e1"}},
        {"nested", model_of({{"a", ""}, {"x", "inner"}}, {{"outer", ""}, {"inner", "outer"}}),
         {"e0", "b0", "b1", "e1"}},
        {"empty boundaries go before the next group or last",
         model_of({{"a", "full"}}, {{"empty", ""}, {"full", ""}, {"tail", ""}}), {"b0", "b1", "e0", "b2"}},
        {"cyclic parents terminate", model_of({{"a", "p"}}, {{"p", "q"}, {"q", "p"}}), {"b0", "b1", "e0"}},
        {"parent naming no boundary", model_of({{"a", "nowhere"}}, {{"b", ""}}), {"e0", "b0"}},
        {"empty model", model_of({}, {}), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(order_names(c.model), c.expected) << c.name;
}

TEST(C4ModelHelpers, NoteKeysAndDirections) {
    // The number passed in is used only when the note has no alias of its own.
    EXPECT_EQ(c4::note_key({"", "t", "", diagram::NoteSide::Floating}, 3), "__c4_note_3");
    EXPECT_EQ(c4::note_key({"n", "t", "", diagram::NoteSide::Floating}, 3), "n");

    c4::C4Relationship relationship;
    relationship.direction = structure::C4LayoutDirection::Down;
    EXPECT_TRUE(c4::has_layout_direction(relationship));
    // An arrow set on the relationship cancels the layout direction, even though the direction
    // field still says Down.
    relationship.arrow.emplace();
    EXPECT_FALSE(c4::has_layout_direction(relationship));
}

TEST(C4ModelHelpers, BoxStyleFromLines) {
    struct Case {
        std::vector<std::string> lines;
        c4::C4BoxStyle expected;
    };
    // Blanks are allowed before the directive and around "=", but not between "!" and the name, so
    // the third case counts as no directive. The value must be 1. When both styles are switched
    // on, the new style wins.
    const Case cases[] = {
        {{"!ROUNDED_STYLE=1", "  !NEW_C4_STYLE = 1"}, c4::C4BoxStyle::NewStyle},
        {{"\t!ROUNDED_STYLE\t=\t1", "!NEW_C4_STYLE=0"}, c4::C4BoxStyle::Rounded},
        {{"! NEW_C4_STYLE=1"}, c4::C4BoxStyle::Default},
        {{}, c4::C4BoxStyle::Default},
    };
    for (const Case& c : cases) EXPECT_EQ(c4::box_style_from_lines(c.lines), c.expected);
}

TEST(C4ModelHelpers, LookupsFindTheFirstAlias) {
    auto model = model_of({{"a", "p1"}, {"a", "p2"}}, {{"b", ""}});
    // With two elements of the same alias, the parent tells which one was found: p1 belongs to the
    // first. Elements and boundaries are looked up separately, so "b" is not an element.
    ASSERT_NE(model.find_element("a"), nullptr);
    EXPECT_EQ(model.find_element("a")->parent, "p1");
    EXPECT_EQ(model.find_element("b"), nullptr);
    EXPECT_NE(model.find_boundary_mut("b"), nullptr);
}

}  // namespace

namespace {

using structure::C4BoundaryKind;
using structure::C4ElementKind;

c4::C4Relationship relation(std::string from, std::string to) {
    c4::C4Relationship r;
    r.from = std::move(from);
    r.to = std::move(to);
    return r;
}

TEST(C4Kinds, NamesFamiliesAndFallbacks) {
    // The two kinds share a display name but must stay distinct: only DescriptionComponent is a
    // plain element with a PlantUML keyword, while Component is a box with an empty keyword.
    EXPECT_EQ(c4::element_kind_display_name(C4ElementKind::DescriptionComponent), "Component");
    EXPECT_EQ(c4::element_kind_display_name(C4ElementKind::Component), "Component");
    EXPECT_EQ(c4::element_shape_family(C4ElementKind::DescriptionComponent), c4::C4ShapeFamily::plain_element);
    EXPECT_EQ(c4::element_shape_family(C4ElementKind::Component), c4::C4ShapeFamily::box);
    EXPECT_EQ(c4::plantuml_element_keyword(C4ElementKind::DescriptionComponent), "component");
    EXPECT_EQ(c4::plantuml_element_keyword(C4ElementKind::Component), "");
    // An unknown code still gets a usable name and shape, so callers need no range check of their
    // own.
    EXPECT_EQ(c4::element_kind_display_name(static_cast<C4ElementKind>(200)), "Element");
    EXPECT_EQ(c4::element_shape_family(static_cast<C4ElementKind>(200)), c4::C4ShapeFamily::box);
    EXPECT_EQ(c4::element_shape_family(C4ElementKind::ContainerDbInstance), c4::C4ShapeFamily::database);
    EXPECT_EQ(c4::element_shape_family(C4ElementKind::ComponentQueueExt), c4::C4ShapeFamily::queue);
    EXPECT_EQ(c4::element_shape_family(C4ElementKind::PersonExt), c4::C4ShapeFamily::person);

    // For an unknown boundary kind only the display name has a default. The bracket label and the
    // stereotype stay empty.
    const auto odd = static_cast<C4BoundaryKind>(9);
    EXPECT_EQ(c4::boundary_kind_display_name(odd), "Boundary");
    EXPECT_EQ(c4::boundary_kind_bracket_label(odd), "");
    c4::C4Boundary b;
    b.kind = odd;
    EXPECT_EQ(c4::boundary_stereotype(b), "");
    b.kind = C4BoundaryKind::DeploymentNodeExt;
    // The escapes are the UTF-8 bytes of the double angle quotation marks around "node".
    EXPECT_EQ(c4::boundary_stereotype(b), "\xC2\xABnode\xC2\xBB");
    EXPECT_EQ(c4::boundary_kind_bracket_label(b.kind), "[External Deployment Node]");

    // The plain PlantUML kinds are exactly codes 25 to 28. Going through all 256 values of a byte
    // also covers codes that name no kind.
    for (int code = 0; code < 256; ++code) {
        const auto kind = static_cast<C4ElementKind>(code);
        EXPECT_EQ(c4::is_plantuml_element_kind(kind), code >= 25 && code <= 28) << code;
    }
}

TEST(C4Model, StereotypesFollowTheHeaderSwitches) {
    struct Case {
        const char* name;
        c4::C4Notation notation;
        std::optional<c4::C4PlantUmlExtras> extras;
        bool expected;
    };
    // Each set of extras changes a single field from its default, so a differing result can be
    // traced to that one switch.
    c4::C4PlantUmlExtras hide_stereotype;
    hide_stereotype.stereotype_mode = c4::C4Visibility::hide;
    c4::C4PlantUmlExtras show_legend;
    show_legend.legend_mode = c4::C4Visibility::show;
    c4::C4PlantUmlExtras with_legend;
    with_legend.layout_with_legend = true;
    c4::C4PlantUmlExtras hide_legend;
    hide_legend.legend_mode = c4::C4Visibility::hide;
    // PlantUML shows stereotypes by default. Hiding them or asking for a legend in either way
    // turns them off, but hiding the legend does not. Mermaid never shows them in this table.
    const Case cases[] = {
        {"mermaid", c4::C4Notation::Mermaid, std::nullopt, false},
        {"plantuml without extras", c4::C4Notation::PlantUml, std::nullopt, true},
        {"HIDE_STEREOTYPE", c4::C4Notation::PlantUml, hide_stereotype, false},
        {"SHOW_LEGEND", c4::C4Notation::PlantUml, show_legend, false},
        {"LAYOUT_WITH_LEGEND", c4::C4Notation::PlantUml, with_legend, false},
        {"HIDE_LEGEND alone", c4::C4Notation::PlantUml, hide_legend, true},
    };
    for (const Case& c : cases) {
        c4::C4DiagramModel model;
        model.notation = c.notation;
        model.plantuml = c.extras;
        EXPECT_EQ(c4::shows_stereotypes(model), c.expected) << c.name;
        const c4::C4HeaderStyle style = c4::header_style_of(model);
        // The style code keeps the notation in the low bits and sets 0x100 when stereotypes are
        // shown, so a PlantUML model with and without them gives two different codes.
        EXPECT_EQ(style.code(), static_cast<unsigned>(c.notation) | (c.expected ? 0x100u : 0u)) << c.name;
    }
}

TEST(C4Model, RelationshipNumbers) {
    struct Case {
        const char* name;
        c4::C4Notation notation;
        bool dynamic;
        std::int32_t second_index;
        std::vector<std::int32_t> expected;
    };
    // A result of 0 means that no number is shown, and an index of 0 means that none was given. An
    // explicit index does not advance the counter: with 7 on the second relationship, the third
    // gets 2 and not 3 or 8. Mermaid numbers a dynamic diagram by position alone.
    const Case cases[] = {
        {"Mermaid C4Dynamic ignores indexes", c4::C4Notation::Mermaid, true, 7, {1, 2, 3}},
        {"Mermaid C4Context", c4::C4Notation::Mermaid, false, 7, {0, 0, 0}},
        {"PlantUML dynamic", c4::C4Notation::PlantUml, true, 0, {1, 2, 3}},
        {"PlantUML dynamic with an explicit index", c4::C4Notation::PlantUml, true, 7, {1, 7, 2}},
        {"PlantUML static shows explicit indexes only", c4::C4Notation::PlantUml, false, 7, {0, 7, 0}},
    };
    for (const Case& c : cases) {
        c4::C4DiagramModel model;
        model.notation = c.notation;
        model.dynamic = c.dynamic;
        model.relationships = {relation("a", "b"), relation("b", "c"), relation("c", "a")};
        model.relationships[1].index = c.second_index;
        EXPECT_EQ(c4::relationship_numbers(model), c.expected) << c.name;
    }
}

TEST(C4Model, IndexMacrosAndStepsDriveTheCounter) {
    c4::C4DiagramModel model;
    model.notation = c4::C4Notation::PlantUml;
    model.dynamic = true;
    model.relationships = {relation("a", "b"), relation("b", "c"), relation("c", "d"), relation("d", "e"),
                           relation("e", "f")};
    // The second number is the step added after use, which is how the counter gets from 10 to 15.
    // LastIndex on the next relationship repeats 10 and leaves the counter at 15.
    model.relationships[1].index_macro = c4::C4IndexMacro{c4::C4IndexMacroKind::SetIndex, 10, 5};
    model.relationships[2].index_macro = c4::C4IndexMacro{c4::C4IndexMacroKind::LastIndex, 1, 1};
    // Steps change the counter before the relationship takes its number: 15 plus 2 gives 17. The
    // last one sets the counter to -4, and a shown number does not go below 0.
    model.relationships[3].index_steps = {{c4::C4IndexStepKind::Increment, 2}};
    model.relationships[4].index_steps = {{c4::C4IndexStepKind::SetIndex, -4}};
    // 1; SetIndex(10, 5) gives 10 and continues at 15; LastIndex 10; +2 gives 17; a negative number shows 0.
    EXPECT_EQ(c4::relationship_numbers(model), (std::vector<std::int32_t>{1, 10, 10, 17, 0}));
}

TEST(C4Model, NoteLinksAndGroups) {
    // B holds C; a sits in B, c in C, top at the top level.
    c4::C4DiagramModel model = model_of({{"a", "B"}, {"c", "C"}, {"top", ""}}, {{"B", ""}, {"C", "B"}});
    model.notation = c4::C4Notation::PlantUml;
    model.plantuml.emplace();
    model.plantuml->notes = {{"N", "of a", "a", {}}, {"", "free", "", {}}, {"M", "of c", "c", {}}};
    model.relationships = {relation("c", "N"), relation("M", "top")};

    // A relationship with a note at one end is a note link. The result holds the note's position
    // and the alias at the opposite end; the ASSERT guards the accesses that follow.
    const auto link = c4::note_link_of(model, model.relationships[0]);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->note_index, 0u);
    EXPECT_EQ(link->other, "c");
    // Here the note is the starting end, so both directions must be recognized.
    EXPECT_TRUE(c4::is_note_link(model, model.relationships[1]));
    EXPECT_EQ(c4::note_link_of(model, model.relationships[1])->other, "top");

    // A note goes into the innermost boundary that holds everything it is attached to. For N, a
    // lies in B and c in C within B, so B is common to both. For M, top lies in no boundary, so
    // nothing is common and the group is empty.
    const auto& notes = model.plantuml->notes;
    EXPECT_EQ(c4::note_group(model, notes[0]), "B");  // of a in B, linked from c in B's child C
    EXPECT_EQ(c4::note_group(model, notes[1]), "");   // no target, no links
    EXPECT_EQ(c4::note_group(model, notes[2]), "");   // of c in C, linked from top
    EXPECT_EQ(c4::note_key(notes[1], 1), "__c4_note_1");
}

TEST(C4Model, DeploymentDepthIsBoundedOnCycles) {
    // inner sits in outer, which sits in sys. x and y are each other's parent, so following
    // parents from either one would not end by itself.
    c4::C4DiagramModel model = model_of({}, {{"sys", ""}, {"outer", "sys"}, {"inner", "outer"}, {"x", "y"}, {"y", "x"}});
    model.boundaries[0].kind = C4BoundaryKind::System;
    // The loop starts at 1 to keep sys a System boundary, with deployment nodes below it.
    for (std::size_t i = 1; i < model.boundaries.size(); ++i) model.boundaries[i].kind = C4BoundaryKind::DeploymentNode;
    EXPECT_EQ(c4::deployment_depth(model, model.boundaries[2]), 2);
    // The exact depth on a cycle is left open; what matters is that the call returns.
    EXPECT_GE(c4::deployment_depth(model, model.boundaries[3]), 2);  // finite
}

TEST(C4Model, ElementNodes) {
    // An ordinary kind becomes a plain rectangle without element info. The actor below is a plain
    // PlantUML element and carries its keyword in that info, which is checked for null before use.
    const diagram::DiagramNode plain = c4::element_node(C4ElementKind::Container, "api", "API");
    EXPECT_EQ(plain.name, "api");
    EXPECT_EQ(plain.label, "API");
    EXPECT_EQ(plain.shape, model::NodeShape::Rect);
    EXPECT_EQ(plain.element_info(), nullptr);

    const diagram::DiagramNode actor = c4::element_node(C4ElementKind::Actor, "u", "User");
    ASSERT_NE(actor.element_info(), nullptr);
    EXPECT_EQ(actor.element_info()->element_kind, "actor");
}

TEST(C4Model, HeaderDirectives) {
    const std::vector<std::string> lines{"title x", "  !NO_LAY_ROTATE = 1"};
    // The directive is found on any line, with blanks before it and around "=".
    EXPECT_TRUE(c4::no_lay_rotate_in_lines(lines));
    // The directive counts only with the value 1; naming it with 0 leaves rotation on.
    EXPECT_FALSE(c4::no_lay_rotate_in_lines(std::vector<std::string>{"!NO_LAY_ROTATE=0"}));
    const std::vector<c4::C4HeaderEntry> entries{{"k", "!NO_LAY_ROTATE=1", 0}};
    // Header entries are searched by their text, the second field, and not by their key.
    EXPECT_TRUE(c4::no_lay_rotate_in_header(entries));
    EXPECT_EQ(c4::default_property_header(), (std::vector<std::string>{"Property", "Value"}));
}

}  // namespace
