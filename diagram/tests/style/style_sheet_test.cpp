/*
 * Checks how a FlowchartStyleSheet is resolved onto a DiagramGraph. A test sets own values on
 * nodes or edges, fills the sheet through the fixture's helpers, calls apply() and reads the graph
 * back, so everything must be set before apply(). For nodes a style statement beats the node's own
 * value, which beats its classes; for edges, link rules take the place of style statements.
 * Results appear both in plain fields such as fill and in the style member.
 */
#include "diagram/style/style_sheet.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"

namespace diagram {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
// The color "#f9f" stands for "#ff99ff", and 0x99 is 153, with 153 / 255 = 0.6. The tests compare
// colors exactly, without a tolerance.
const glm::vec4 kPink{1, 0.6f, 1, 1};

// A graph with nodes a, b, c, one subgraph "grp" and three edges a->b, b->c, c->a.
class StyleSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            DiagramNode node;
            node.name = name;
            graph.add_node(std::move(node));
        }
        DiagramSubgraph sg;
        sg.name = "grp";
        graph.add_subgraph(std::move(sg));
        // These are node ids, which count from 1 in the order of adding, so a is 1. Positions in
        // graph.edges count from 0.
        for (auto [from, to] : {std::pair{1u, 2u}, {2u, 3u}, {3u, 1u}}) {
            DiagramEdge edge;
            edge.from = from;
            edge.to = to;
            graph.add_edge(std::move(edge));
        }
    }

    // The lookup result is dereferenced at once, so the name must be that of a node in the graph.
    DiagramNode& node(const char* name) { return *graph.find_node_by_name_mut(name); }
    void class_rule(std::string name, StyleDeclarations d) { sheet.class_rules.push_back({std::move(name), std::move(d)}); }
    // The name may also be that of a subgraph, as with "grp" below.
    void style_rule(std::string node_name, StyleDeclarations d) {
        sheet.node_rules.push_back({std::move(node_name), std::move(d), {}, 0});
    }
    // The index is the position of the edge, counted from 0. A default rule reaches every edge,
    // whatever its index.
    void link_rule(std::uint64_t index, bool is_default, StyleDeclarations d, std::string curve = {}) {
        LinkStyleRule rule;
        rule.index = index;
        rule.is_default = is_default;
        rule.declarations = std::move(d);
        rule.curve = std::move(curve);
        sheet.link_rules.push_back(std::move(rule));
    }
    void apply() { apply_style_sheet(graph, sheet); }

    DiagramGraph graph;
    FlowchartStyleSheet sheet;
};

TEST_F(StyleSheetTest, EmptySheetMirrorsOwnValues) {
    node("a").fill = kRed;
    node("a").style.stroke = kBlue;  // a stale styled value without a base value
    apply();
    // The plain field is the source and style the result: fill is copied over, and the stale
    // stroke is cleared because node a has no stroke of its own.
    EXPECT_EQ(node("a").style.fill, kRed);
    EXPECT_EQ(node("a").style.stroke, std::nullopt);
    EXPECT_EQ(node("b").style, ResolvedStyle{});
}

TEST_F(StyleSheetTest, StyleStatementOverOwnValueOverClasses) {
    // Node a has class and statement, b has class and own value, and c has all three. The
    // statement replaces only the fill it names, so a still takes stroke and width from the class.
    class_rule("warn", {{"fill", "red"}, {"stroke", "blue"}, {"stroke-width", "3"}});
    sheet.class_assignments["a"] = {"warn"};
    sheet.class_assignments["b"] = {"warn"};
    sheet.class_assignments["c"] = {"warn"};
    style_rule("a", {{"fill", "#f9f"}});
    node("b").fill = kGreen;
    node("c").fill = kGreen;
    style_rule("c", {{"fill", "#f9f"}});
    apply();
    EXPECT_EQ(node("a").fill, kPink);
    EXPECT_EQ(node("a").stroke, kBlue);
    EXPECT_EQ(node("a").stroke_width, 3.0f);
    EXPECT_EQ(node("b").fill, kGreen);
    EXPECT_EQ(node("c").fill, kPink);
}

TEST_F(StyleSheetTest, ClassOrderAndSharedNames) {
    // Two rules with one name add up, so a gets both fill and stroke. Where x and y both set the
    // fill, the later one wins, and a class without a rule is ignored.
    class_rule("hot", {{"fill", "red"}});
    class_rule("hot", {{"stroke", "blue"}});
    class_rule("x", {{"fill", "red"}});
    class_rule("y", {{"fill", "blue"}});
    sheet.class_assignments["a"] = {"hot"};
    sheet.class_assignments["b"] = {"x", "y"};
    sheet.class_assignments["c"] = {"missing"};
    apply();
    EXPECT_EQ(node("a").fill, kRed);
    EXPECT_EQ(node("a").stroke, kBlue);
    EXPECT_EQ(node("b").fill, kBlue);
    EXPECT_EQ(node("c").style, ResolvedStyle{});
}

TEST_F(StyleSheetTest, DefaultClassAndItsOptOut) {
    // The class named "default" reaches nodes without any assignment. Its opacity is also recorded
    // in class_opacity, and no_default_class keeps both values away from b.
    class_rule("default", {{"stroke-width", "4px"}, {"opacity", "0.5"}});
    node("b").no_default_class = 1;
    apply();
    EXPECT_EQ(node("a").stroke_width, 4.0f);
    EXPECT_EQ(node("a").class_opacity, 0.5f);
    EXPECT_EQ(node("b").stroke_width, 0.0f);
    EXPECT_EQ(node("b").class_opacity, std::nullopt);
    EXPECT_EQ(graph.subgraphs[0].stroke_width, 0.0f);  // never on subgraphs
}

TEST_F(StyleSheetTest, MergesOpacityFontAndDashes) {
    class_rule("k", {{"opacity", "0.2"}, {"font-size", "20px"}, {"font-weight", "bold"},
                     {"stroke-dasharray", "4 2"}});
    sheet.class_assignments["a"] = {"k"};
    sheet.class_assignments["b"] = {"k"};
    style_rule("a", {{"font-weight", "normal"}});
    // Font, opacity and dashes set in style count as the node's own values, unlike style.stroke,
    // which is overwritten from the plain field.
    node("a").style.font.family = ui2::text::FontRole::monospace;
    node("b").style.opacity = 0.9f;
    node("b").style.stroke_dasharray = std::vector<float>{1, 1};
    apply();
    const FontSpec& f = node("a").style.font;
    // The font merges field by field: size from the class, weight from the style statement over
    // the class's bold, and family from the node itself.
    EXPECT_EQ(f.size, 20);
    EXPECT_EQ(f.weight, ui2::text::FontWeight::Regular);
    EXPECT_EQ(f.family, ui2::text::FontRole::monospace);
    EXPECT_EQ(node("a").style.opacity, 0.2f);
    EXPECT_EQ(node("a").style.stroke_dasharray, (std::vector<float>{4, 2}));
    EXPECT_EQ(node("b").style.opacity, 0.9f);
    // The class value is recorded even though b's own opacity of 0.9 wins.
    EXPECT_EQ(node("b").class_opacity, 0.2f);
    EXPECT_EQ(node("b").style.stroke_dasharray, (std::vector<float>{1, 1}));
}

TEST_F(StyleSheetTest, SupersededNodesAreLeftAlone) {
    style_rule("a", {{"fill", "red"}});
    // A hidden node is passed over, so its fill stays at the initial zeros despite the matching
    // rule.
    node("a").hidden = 1;
    apply();
    EXPECT_EQ(node("a").fill, glm::vec4(0.0f));
}

TEST_F(StyleSheetTest, SubgraphsTakeAssignedClassesAndStyles) {
    class_rule("default", {{"fill", "blue"}});
    class_rule("box", {{"stroke", "red"}});
    sheet.class_assignments["grp"] = {"box"};
    style_rule("grp", {{"color", "green"}});
    apply();
    const DiagramSubgraph& sg = graph.subgraphs[0];
    EXPECT_EQ(sg.stroke, kRed);
    // The name "green" is (0, 128, 0), not the full green of "#0f0" that kGreen holds.
    EXPECT_EQ(sg.text_color, glm::vec4(0, 128.0f / 255.0f, 0, 1));
    // The default class sets a blue fill, which must not reach the subgraph.
    EXPECT_EQ(sg.fill, glm::vec4(0.0f));
}

// One row of the media test. With own_style_opacity set, a style statement of 0.3 is added for the
// node.
struct MediaCase {
    std::uint8_t is_icon;
    IconForm form;
    bool own_style_opacity;
    std::optional<float> expected_opacity;
};

TEST_F(StyleSheetTest, MediaNodesTakeDefaultOpacity) {
    const MediaCase cases[] = {
        {0, IconForm::Node, false, std::nullopt},     // image: its own opacity is replaced by the unset default
        {1, IconForm::None, false, 0.8f},             // plain icon keeps its own
        {1, IconForm::Rounded, false, std::nullopt},  // icon on a shape behaves like an image
        {0, IconForm::Node, true, 0.3f},              // an explicit style statement is kept
    };
    for (const auto& c : cases) {
        // Each row builds its own graph and sheet, so the fixture's nodes play no part. The node
        // starts at 0.8, which survives only for the plain icon.
        DiagramGraph g;
        DiagramNode n;
        n.name = "img";
        n.style.opacity = 0.8f;
        n.media = NodeMedia{};
        n.media->is_icon = c.is_icon;
        n.media->form = c.form;
        g.add_node(std::move(n));
        FlowchartStyleSheet s;
        if (c.own_style_opacity) s.node_rules.push_back({"img", {{"opacity", "0.3"}}, {}, 0});
        apply_style_sheet(g, s);
        // is_icon is a std::uint8_t, which a stream would print as a character; the cast makes it
        // a number.
        EXPECT_EQ(g.nodes[0].style.opacity, c.expected_opacity) << int(c.is_icon) << "/" << static_cast<int>(c.form);
    }
}

TEST_F(StyleSheetTest, EdgeClassesLoseToOwnValues) {
    class_rule("x", {{"stroke", "blue"}, {"stroke-width", "5"}, {"fill", "red"}});
    graph.edges[0].name = "e0";
    graph.edges[0].color = kRed;
    graph.edges[1].name = "e1";
    // Edges are assigned classes by their name, while the link rule below finds its edge by
    // position.
    sheet.class_assignments["e0"] = {"x"};
    sheet.class_assignments["e1"] = {"x"};
    link_rule(0, false, {{"stroke", "#0f0"}});
    apply();
    // Three values compete for edge 0: blue from the class, its own red, and green from the link
    // rule, which wins. The width comes from the class, as nothing else sets one.
    EXPECT_EQ(graph.edges[0].color, kGreen);
    EXPECT_EQ(graph.edges[0].width, 5.0f);
    EXPECT_EQ(graph.edges[1].color, kBlue);
    EXPECT_EQ(graph.edges[1].style.stroke, kBlue);
}

TEST_F(StyleSheetTest, LinkRulesByPositionAfterDefaults) {
    link_rule(2, false, {{"stroke-width", "2"}}, "linear");
    // The default rule is added after the rule for edge 2 but is still applied first. Edge 2 ends
    // with width 2 and "linear" over the default's 1 and "basis", and keeps the default's red and
    // dashes.
    link_rule(0, true, {{"stroke", "red"}, {"stroke-width", "1"}, {"stroke-dasharray", "3 3"}}, "basis");
    // No edge has position 7, so this rule changes nothing.
    link_rule(7, false, {{"stroke", "blue"}});
    apply();
    EXPECT_EQ(graph.edges[0].interpolate, "basis");
    EXPECT_EQ(graph.edges[1].interpolate, "basis");
    EXPECT_EQ(graph.edges[2].interpolate, "linear");
    EXPECT_EQ(graph.edges[2].width, 2.0f);
    EXPECT_EQ(graph.edges[1].width, 1.0f);
    for (const DiagramEdge& e : graph.edges) {
        EXPECT_EQ(e.color, kRed);
        EXPECT_EQ(e.style.stroke_dasharray, (std::vector<float>{3, 3}));
    }
}

TEST(ApplyEdgeDeclarations, IgnoresFillAndOpacity) {
    DiagramEdge edge;
    edge.style.font.size = 10;
    // Only the weight of the font is declared, so the size of 10 set before must survive. The
    // color goes to both text_color and style.color.
    apply_edge_declarations(edge, {{"fill", "red"}, {"opacity", "0.5"}, {"stroke-opacity", "0.4"},
                                   {"color", "blue"}, {"font-weight", "bold"}});
    EXPECT_EQ(edge.style.fill, std::nullopt);
    EXPECT_EQ(edge.style.opacity, std::nullopt);
    EXPECT_EQ(edge.style.stroke_opacity, 0.4f);
    EXPECT_EQ(edge.text_color, kBlue);
    EXPECT_EQ(edge.style.color, kBlue);
    EXPECT_EQ(edge.style.font.size, 10);
    EXPECT_EQ(edge.style.font.weight, ui2::text::FontWeight::Bold);
}

}  // namespace
}  // namespace diagram
