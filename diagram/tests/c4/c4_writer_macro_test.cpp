/*
 * Pins the exact macro text that the C4 functions return for Mermaid and for PlantUML, and checks
 * the lookups for view keywords, include lines, setting keys and boundary contents. The macro
 * tests share one path: a builder fills a model value, a table pairs it with one expected string
 * per dialect, and a loop passes it to the text function once for each dialect. Comparison is by
 * whole string, so a change in argument order, quoting or spacing fails a case. The remaining
 * tests call the functions directly on small values or models. The tests share no state and can
 * run in any order.
 */
#include "diagram/c4/c4_macro_arguments.hpp"
#include "diagram/c4/c4_view_types.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace c4 = diagram::c4;
using diagram::text::Dialect;
using structure::C4BoundaryKind;
using structure::C4ElementKind;
using structure::C4LayoutDirection;
using structure::C4RelationDirection;

// Takes the positional macro arguments in the order they appear in the text: label, technology,
// description. Fields without a parameter, such as tags, sprite, link and parent, keep their
// defaults until a test sets them on the result.
c4::C4Element element(C4ElementKind kind, std::string alias, std::string label = {}, std::string techn = {},
                      std::string descr = {}) {
    c4::C4Element e;
    e.kind = kind;
    e.alias = std::move(alias);
    e.label = std::move(label);
    e.techn = std::move(techn);
    e.descr = std::move(descr);
    return e;
}

// Leaves index, direction, variant and appearance at their defaults, so a test that sets one of
// them sees only that field's effect on the text.
c4::C4Relationship relation(std::string from, std::string to, std::string label = {}, std::string techn = {}) {
    c4::C4Relationship r;
    r.from = std::move(from);
    r.to = std::move(to);
    r.label = std::move(label);
    r.techn = std::move(techn);
    return r;
}

struct TextCase {
    std::string name;
    std::string mermaid;
    std::string plantuml;
};

TEST(C4MacroArguments, ElementTexts) {
    // The table further down copies these elements, so each field has to be set before the table
    // is built.
    c4::C4Element tagged = element(C4ElementKind::System, "s");
    tagged.tags = "ext";
    c4::C4Element typed = element(C4ElementKind::Person, "u");
    typed.techn = "Staff";
    // The fields are assigned in a different order from the one expected in the text, which shows
    // that the writer imposes its own argument order.
    c4::C4Element shaped = element(C4ElementKind::System, "s", "S");
    shaped.base_shape = "hexagon";
    shaped.sprite = "db";
    shaped.link = "https://x";
    shaped.tags = "a+b";
    // A system macro has no positional technology argument here, so this value is expected as the
    // named argument $type="T".
    shaped.techn = "T";
    // Holds one expected text per dialect, even where both are equal, so a difference between the
    // dialects is visible side by side.
    struct Case {
        const char* name;
        c4::C4Element element;
        const char* mermaid;
        const char* plantuml;
    };
    // A gap before a later positional argument is filled with an empty string: a container with
    // label API and description Serves gives "API", "", "Serves", as otherwise the description
    // would move into the technology slot. Empty arguments at the end are left out, and named
    // arguments need no filler. The exception is a typed person in PlantUML, which gets an empty
    // label before $type. A double quote inside a label becomes #quot; in Mermaid, while PlantUML
    // switches the outer quotes to single ones.
    const Case cases[] = {
        {"label and description", element(C4ElementKind::Container, "api", "API", "", "Serves"),
         "Container(api, \"API\", \"\", \"Serves\")", "Container(api, \"API\", \"\", \"Serves\")"},
        {"technology only", element(C4ElementKind::Container, "api", "", "Go"), "Container(api, \"\", \"Go\")",
         "Container(api, \"\", \"Go\")"},
        {"full container", element(C4ElementKind::Container, "api", "API", "Go", "Serves the app"),
         "Container(api, \"API\", \"Go\", \"Serves the app\")", "Container(api, \"API\", \"Go\", \"Serves the app\")"},
        {"tags only", tagged, "System(s, $tags=\"ext\")", "System(s, $tags=\"ext\")"},
        {"person with a type", typed, "Person(u, $type=\"Staff\")", "Person(u, \"\", $type=\"Staff\")"},
        {"description without label", element(C4ElementKind::Person, "u", "", "", "A user"),
         "Person(u, \"\", \"A user\")", "Person(u, \"\", \"A user\")"},
        {"named order", shaped,
         "System(s, \"S\", $sprite=\"db\", $link=\"https://x\", $tags=\"a+b\", $type=\"T\", $baseShape=\"hexagon\")",
         "System(s, \"S\", $sprite=\"db\", $link=\"https://x\", $tags=\"a+b\", $type=\"T\", $baseShape=\"hexagon\")"},
        {"instance names differ", element(C4ElementKind::ContainerInstance, "i"), "Container_Instance(i)",
         "ContainerInstance(i)"},
        {"quoting differs", element(C4ElementKind::System, "s", "say \"hi\""), "System(s, \"say #quot;hi#quot;\")",
         "System(s, 'say \"hi\"')"},
    };
    for (const Case& c : cases) {
        // The case name is streamed into the failure message, because the line number of a failed
        // check is the same for each row.
        EXPECT_EQ(c4::element_macro_text(c.element, Dialect::mermaid), c.mermaid) << c.name;
        EXPECT_EQ(c4::element_macro_text(c.element, Dialect::plantuml), c.plantuml) << c.name;
    }
}

TEST(C4MacroArguments, BoundaryTexts) {
    // The alias is always b, so the rows differ only in kind, label and the fields set afterwards.
    const auto boundary = [](C4BoundaryKind kind, std::string label) {
        c4::C4Boundary b;
        b.kind = kind;
        b.alias = "b";
        b.label = std::move(label);
        return b;
    };
    // The same type value is given to a system and to a generic boundary because PlantUML writes
    // it only for the generic one, while Mermaid writes it for both.
    c4::C4Boundary system = boundary(C4BoundaryKind::System, "Shop");
    system.type = "team";
    c4::C4Boundary generic = boundary(C4BoundaryKind::Generic, "Shop");
    generic.type = "team";
    // A deployment node uses its third position for the technology, so the type set here must not
    // appear in either text. The text side changes only the PlantUML macro name, giving Node_L,
    // and is lost in Mermaid.
    c4::C4Boundary node = boundary(C4BoundaryKind::DeploymentNode, "Node");
    node.techn = "k8s";
    node.type = "ignored";
    node.text_side = c4::C4TextSide::left;
    // Set in the order sprite, description, tags, link but expected as link, tags, description,
    // sprite, so the text can't simply follow the order of assignment.
    c4::C4Boundary named = boundary(C4BoundaryKind::Enterprise, "E");
    named.sprite = "s";
    named.descr = "d";
    named.tags = "t";
    named.link = "l";
    struct Case {
        const char* name;
        c4::C4Boundary boundary;
        const char* mermaid;
        const char* plantuml;
    };
    // Unlike an element's label, an empty boundary label is still written as "", as the third row
    // shows.
    const Case cases[] = {
        {"type of a system boundary", system, "System_Boundary(b, \"Shop\", \"team\")", "System_Boundary(b, \"Shop\")"},
        {"type of a generic boundary", generic, "Boundary(b, \"Shop\", \"team\")", "Boundary(b, \"Shop\", \"team\")"},
        {"empty label", boundary(C4BoundaryKind::Generic, ""), "Boundary(b, \"\")", "Boundary(b, \"\")"},
        {"deployment node", node, "Deployment_Node(b, \"Node\", \"k8s\")", "Node_L(b, \"Node\", \"k8s\")"},
        {"named order", named, "Enterprise_Boundary(b, \"E\", $link=\"l\", $tags=\"t\", $descr=\"d\", $sprite=\"s\")",
         "Enterprise_Boundary(b, \"E\", $link=\"l\", $tags=\"t\", $descr=\"d\", $sprite=\"s\")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c4::boundary_macro_text(c.boundary, Dialect::mermaid), c.mermaid) << c.name;
        EXPECT_EQ(c4::boundary_macro_text(c.boundary, Dialect::plantuml), c.plantuml) << c.name;
    }
}

TEST(C4MacroArguments, RelationTexts) {
    // Needs its own expected order per dialect: Mermaid writes the sprite before the link,
    // PlantUML the link before the sprite.
    c4::C4Relationship linked = relation("a", "b");
    linked.sprite = "s";
    linked.link = "l";
    c4::C4Relationship indexed = relation("a", "b", "x");
    indexed.index = 3;
    // Index 0 counts as not set and leaves no $index argument in the text, unlike index 3, which
    // is written as a quoted number.
    c4::C4Relationship zero = relation("a", "b", "x");
    zero.index = 0;
    c4::C4Relationship expression = relation("a", "b", "x");
    expression.index = 3;
    // With both a number and an expression present the expression wins: the default macro gives
    // $index=Index(), and the 3 does not appear. The expression is a call, so it is written
    // without quotes.
    expression.index_macro = c4::C4IndexMacro{};
    c4::C4Relationship set_index = relation("a", "b", "x");
    set_index.index_macro = c4::C4IndexMacro{c4::C4IndexMacroKind::SetIndex, 5, 2};
    // Mermaid keeps BiRel and loses the direction, while PlantUML appends it as BiRel_D. A plain
    // relation keeps its direction in both dialects, which the down case covers.
    c4::C4Relationship bi_down = relation("a", "b", "x");
    bi_down.bidirectional = true;
    bi_down.direction = C4LayoutDirection::Down;
    // Both neighbor variants become a plain Rel in Mermaid, so the backward sense of the second is
    // lost there too. The simple Back variant survives in both dialects.
    c4::C4Relationship neighbor = relation("a", "b", "x");
    neighbor.variant = C4RelationDirection::Neighbor;
    c4::C4Relationship back_neighbor = relation("a", "b", "x");
    back_neighbor.variant = C4RelationDirection::BackNeighbor;
    c4::C4Relationship back = relation("a", "b", "x");
    back.variant = C4RelationDirection::Back;
    c4::C4Relationship down = relation("a", "b", "x");
    down.direction = C4LayoutDirection::Down;
    c4::C4Relationship full = relation("a", "b", "Uses", "JSON");
    full.descr = "d";
    full.tags = "t";
    struct Case {
        const char* name;
        c4::C4Relationship relation;
        const char* mermaid;
        const char* plantuml;
    };
    // A relation with nothing set shows the base difference between the dialects: Mermaid writes
    // an empty label as "", while PlantUML ends the call after the two aliases. Once a technology
    // follows, PlantUML needs the empty label as well.
    const Case cases[] = {
        {"nothing set", relation("a", "b"), "Rel(a, b, \"\")", "Rel(a, b)"},
        {"technology only", relation("a", "b", "", "Go"), "Rel(a, b, \"\", \"Go\")", "Rel(a, b, \"\", \"Go\")"},
        {"sprite and link", linked, "Rel(a, b, \"\", $sprite=\"s\", $link=\"l\")", "Rel(a, b, $link=\"l\", $sprite=\"s\")"},
        {"full", full, "Rel(a, b, \"Uses\", \"JSON\", $descr=\"d\", $tags=\"t\")",
         "Rel(a, b, \"Uses\", \"JSON\", $descr=\"d\", $tags=\"t\")"},
        {"index number", indexed, "Rel(a, b, \"x\", $index=\"3\")", "Rel(a, b, \"x\", $index=\"3\")"},
        {"index zero", zero, "Rel(a, b, \"x\")", "Rel(a, b, \"x\")"},
        {"index expression wins", expression, "Rel(a, b, \"x\", $index=Index())", "Rel(a, b, \"x\", $index=Index())"},
        {"set index with step", set_index, "Rel(a, b, \"x\", $index=SetIndex(5, 2))",
         "Rel(a, b, \"x\", $index=SetIndex(5, 2))"},
        {"bidirectional down", bi_down, "BiRel(a, b, \"x\")", "BiRel_D(a, b, \"x\")"},
        {"neighbor", neighbor, "Rel(a, b, \"x\")", "Rel_Neighbor(a, b, \"x\")"},
        {"back neighbor", back_neighbor, "Rel(a, b, \"x\")", "Rel_Back_Neighbor(a, b, \"x\")"},
        {"back", back, "Rel_Back(a, b, \"x\")", "Rel_Back(a, b, \"x\")"},
        {"down", down, "Rel_D(a, b, \"x\")", "Rel_D(a, b, \"x\")"},
    };
    for (const Case& c : cases) {
        // The ends are passed apart from the relation. These cases hand over the relation's own
        // ends, so the text names the same aliases as the model.
        EXPECT_EQ(c4::relation_macro_text(c.relation, c.relation.from, c.relation.to, Dialect::mermaid), c.mermaid)
            << c.name;
        EXPECT_EQ(c4::relation_macro_text(c.relation, c.relation.from, c.relation.to, Dialect::plantuml), c.plantuml)
            << c.name;
    }
}

TEST(C4MacroArguments, IndexExpressionTexts) {
    using K = c4::C4IndexMacroKind;
    // Arguments equal to the default of 1 are left out: {Index, 1, 1} gives Index(), {Index, 2, 1}
    // gives Index(2) and {SetIndex, 5, 1} gives SetIndex(5). Negative values are written as they
    // are.
    EXPECT_EQ(c4::index_expression_text({K::Index, 1, 1}), "Index()");
    EXPECT_EQ(c4::index_expression_text({K::Index, 2, 1}), "Index(2)");
    EXPECT_EQ(c4::index_expression_text({K::SetIndex, 5, 1}), "SetIndex(5)");
    EXPECT_EQ(c4::index_expression_text({K::SetIndex, -5, 3}), "SetIndex(-5, 3)");
    // LastIndex takes no arguments, so both nines must be ignored.
    EXPECT_EQ(c4::index_expression_text({K::LastIndex, 9, 9}), "LastIndex()");
}

TEST(C4MacroArguments, StyleAndLayoutSettings) {
    c4::C4ElementStyle background;
    background.bg_color = "#fff";
    EXPECT_EQ(c4::update_element_style_text("UpdateElementStyle", "api", background, Dialect::mermaid),
              "UpdateElementStyle(api, $bgColor=\"#fff\")");
    c4::C4ElementStyle shape;
    // The shape is itself a macro call and is written bare, whereas colors and the thickness are
    // quoted.
    shape.shape_override = "RoundedBoxShape()";
    shape.border_thickness = "2";
    EXPECT_EQ(c4::update_element_style_text("UpdateElementStyle", "api", shape, Dialect::plantuml),
              "UpdateElementStyle(api, $shape=RoundedBoxShape(), $borderThickness=\"2\")");
    // A style with nothing set gives an empty string instead of a call without settings, so a
    // caller can test for emptiness to skip the statement.
    EXPECT_EQ(c4::update_element_style_text("UpdateElementStyle", "api", {}, Dialect::mermaid), "");

    c4::C4Relationship styled = relation("a", "b");
    // The flag, not the value, decides whether an offset is written. That is why the offset of 0
    // set further down still appears as $offsetX="0".
    styled.appearance.has_offset_y = true;
    styled.appearance.offset_y = -40;
    EXPECT_EQ(c4::update_rel_style_text(styled, Dialect::mermaid), "UpdateRelStyle(a, b, $offsetY=\"-40\")");
    styled.appearance.text_color = "red";
    styled.appearance.line_color = "blue";
    styled.appearance.has_offset_x = true;
    styled.appearance.offset_x = 0;
    EXPECT_EQ(c4::update_rel_style_text(styled, Dialect::mermaid),
              "UpdateRelStyle(a, b, $textColor=\"red\", $lineColor=\"blue\", $offsetX=\"0\", $offsetY=\"-40\")");
    EXPECT_EQ(c4::update_rel_style_text(relation("a", "b"), Dialect::mermaid), "");

    struct Case {
        std::int32_t shapes;
        std::int32_t boundaries;
        const char* mermaid;
        const char* plantuml;
    };
    // The pair 4 and 2 is the default and gives no text. Mermaid writes only the value that
    // differs, so 4 and 1 gives just the boundary count, while PlantUML writes both as soon as one
    // differs. Values are not clamped: -1 is written as -1.
    const Case cases[] = {
        {4, 2, "", ""},
        {4, 1, "UpdateLayoutConfig($c4BoundaryInRow=\"1\")", "UpdateLayoutConfig($c4ShapeInRow=\"4\", $c4BoundaryInRow=\"1\")"},
        {3, 2, "UpdateLayoutConfig($c4ShapeInRow=\"3\")", "UpdateLayoutConfig($c4ShapeInRow=\"3\", $c4BoundaryInRow=\"2\")"},
        {-1, 7, "UpdateLayoutConfig($c4ShapeInRow=\"-1\", $c4BoundaryInRow=\"7\")",
         "UpdateLayoutConfig($c4ShapeInRow=\"-1\", $c4BoundaryInRow=\"7\")"},
    };
    for (const Case& c : cases) {
        c4::C4LayoutConfig layout;
        layout.shapes_in_row = c.shapes;
        layout.boundaries_in_row = c.boundaries;
        EXPECT_EQ(c4::update_layout_config_text(layout, Dialect::mermaid), c.mermaid) << c.shapes << c.boundaries;
        EXPECT_EQ(c4::update_layout_config_text(layout, Dialect::plantuml), c.plantuml) << c.shapes << c.boundaries;
    }
}

TEST(C4ViewTypes, KeywordsAndIncludes) {
    EXPECT_EQ(c4::c4_view_keyword(3), "C4Dynamic");
    // View numbers without a row of their own fall back to the context view, for the keyword as
    // well as for the include path.
    EXPECT_EQ(c4::c4_view_keyword(7), "C4Context");
    EXPECT_EQ(c4::c4_view_keyword(9), "C4Context");
    EXPECT_EQ(c4::c4_view_include(200), "<C4/C4_Context>");
    EXPECT_EQ(c4::c4_include_line(3), "!include <C4/C4_Dynamic>");
    EXPECT_EQ(c4::c4_include_line(4), "!include <C4/C4_Deployment>");
    // Walks the table itself, so a newly added view is checked for a round trip through its
    // keyword and its include line without a new test line.
    for (const c4::C4ViewRow& row : c4::c4_view_rows()) {
        EXPECT_EQ(c4::c4_view_from_keyword(row.keyword), row.view);
        EXPECT_EQ(c4::c4_view_from_include_line(c4::c4_include_line(row.view)), row.view);
    }
    // Keyword lookup is exact: a different case, a missing last letter or an empty string gives no
    // view, not the context fallback used in the other direction.
    EXPECT_EQ(c4::c4_view_from_keyword("c4context"), std::nullopt);
    EXPECT_EQ(c4::c4_view_from_keyword("C4Deployment"), 4);
    EXPECT_EQ(c4::c4_view_from_keyword("C4Deploymen"), std::nullopt);
    EXPECT_EQ(c4::c4_view_from_keyword(""), std::nullopt);
    EXPECT_EQ(c4::c4_view_from_include_line("!include <C4/C4_Component>"), 2);
    // Include lines must match to the character. A second space in the middle or one at the end is
    // enough for no match.
    EXPECT_EQ(c4::c4_view_from_include_line("!include  <C4/C4_Component>"), std::nullopt);
    EXPECT_EQ(c4::c4_view_from_include_line("!include <C4/C4_Component> "), std::nullopt);
    EXPECT_EQ(c4::c4_view_from_include_line(""), std::nullopt);
}

TEST(C4ViewTypes, SettingKeys) {
    EXPECT_EQ(c4::c4_setting_key("legend"), "@setting:legend");
    EXPECT_EQ(c4::lay_setting_key(1), "@setting:lay1");
    EXPECT_EQ(c4::lay_setting_key(12), "@setting:lay12");
    EXPECT_EQ(c4::lay_setting_key(0), "@setting:lay0");
    struct Case {
        const char* key;
        std::optional<diagram::text::DocumentPart> part;
    };
    // A lay key needs at least one digit after the prefix and nothing but digits, so lay07 is
    // accepted while lay, lay1a and layout are not. The legend key must match exactly, including
    // case and the absence of a trailing space.
    const Case cases[] = {
        {"@setting:lay", std::nullopt},  {"@setting:lay07", 5},        {"@setting:lay1", 5},
        {"@setting:lay1a", std::nullopt}, {"@setting:legend", 6},       {"@setting:Legend", std::nullopt},
        {"@setting:layout", std::nullopt}, {"", std::nullopt},           {"@setting:legend ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c4::c4_setting_key_part(c.key), c.part) << c.key;
}

TEST(C4ViewTypes, InterfaceTouchAndBoundaryContents) {
    c4::C4DiagramModel model;
    // The actor is the interface figure here and the person is not, so the first two checks show
    // that either end alone is enough. The alias x belongs to no element and must count as not
    // touching.
    model.elements.push_back(element(C4ElementKind::Actor, "actor"));
    model.elements.push_back(element(C4ElementKind::Person, "u"));
    EXPECT_TRUE(c4::relation_touches_interface(model, relation("actor", "u")));
    EXPECT_TRUE(c4::relation_touches_interface(model, relation("u", "actor")));
    EXPECT_FALSE(c4::relation_touches_interface(model, relation("u", "x")));

    const auto boundary = [](std::string alias, std::string parent) {
        c4::C4Boundary b;
        b.alias = std::move(alias);
        b.parent = std::move(parent);
        return b;
    };
    c4::C4DiagramModel cycle;
    // Two boundaries that are each other's parent would keep an unguarded walk going forever. Both
    // functions must end and report that nothing is held.
    cycle.boundaries = {boundary("A", "B"), boundary("B", "A")};
    EXPECT_FALSE(c4::boundary_has_elements(cycle, "A"));
    // The result has one flag per boundary, in the order of the model's boundary list.
    EXPECT_EQ(c4::boundaries_holding_elements(cycle), (std::vector<bool>{false, false}));

    c4::C4DiagramModel nested;
    // The single element sits in inner, which sits in outer, so both count as holding it. Only the
    // boundary named empty stays false.
    nested.boundaries = {boundary("outer", ""), boundary("inner", "outer"), boundary("empty", "")};
    nested.elements.push_back(element(C4ElementKind::System, "s"));
    nested.elements.back().parent = "inner";
    EXPECT_TRUE(c4::boundary_has_elements(nested, "outer"));
    EXPECT_TRUE(c4::boundary_has_elements(nested, "inner"));
    EXPECT_FALSE(c4::boundary_has_elements(nested, "empty"));
    EXPECT_FALSE(c4::boundary_has_elements(nested, "outer", 3));
    EXPECT_TRUE(c4::boundary_has_elements(nested, ""));  // through outer
    EXPECT_EQ(c4::boundaries_holding_elements(nested), (std::vector<bool>{true, true, false}));
}

// A parent chain as long as this would overflow the stack of a recursive walk.
TEST(C4ViewTypes, LongParentChainIsWalkedWithoutRecursion) {
    // Deep enough that one stack frame per level would be a real problem. It also punishes a walk
    // restarted from each boundary: 200000 chains of growing length would add up to about 20
    // billion steps.
    constexpr int kDepth = 200000;
    c4::C4DiagramModel model;
    model.boundaries.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i) {
        c4::C4Boundary b;
        b.alias = "b" + std::to_string(i);
        // The first boundary has no parent and so becomes the root of the single chain b0, b1, b2
        // and so on.
        if (i > 0) b.parent = "b" + std::to_string(i - 1);
        model.boundaries.push_back(std::move(b));
    }
    model.elements.push_back(element(C4ElementKind::System, "s"));
    // The only element is put in the innermost boundary, so b0 can be true only if the result
    // travels the whole chain.
    model.elements.back().parent = "b" + std::to_string(kDepth - 1);
    EXPECT_TRUE(c4::boundary_has_elements(model, "b0"));
    const std::vector<bool> holding = c4::boundaries_holding_elements(model);
    // Every boundary is an ancestor or the direct parent of the element, so the number of true
    // flags must equal the depth.
    EXPECT_EQ(std::count(holding.begin(), holding.end(), true), kDepth);
}

}  // namespace
