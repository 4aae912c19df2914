/*
 * Imports small flowchart graphs together with their extras (style, class and link statements,
 * metadata) and checks which property keys end up on elements, relationships and the view. The
 * tests built on MermaidFixture fill graph and extras first, call run(), then read keys back from
 * the importer's document. Statements flagged as included are kept under keys of their own, apart
 * from the local ones. The last test starts from parsed text instead, imports it again to see that
 * nothing changes, and follows the result through the export.
 */
#include <gtest/gtest.h>

#include "flow_fixtures.hpp"
#include "model/bridge/flow_export.hpp"
#include "model/bridge/flow_mermaid_styles.hpp"

using namespace app::model_bridge;
using flow_test::GraphBuilder;
using flow_test::Importer;
using Decl = diagram::parser::StyleDeclaration;

namespace {

// Importer, graph and extras live together, so a test can run, change the extras and run again
// over the same document.
struct MermaidFixture {
    Importer importer;
    GraphBuilder g;
    diagram::parser::flowchart::FlowchartExtras extras;

    DiagramImportSummary run() { return importer.run(g.graph, &extras); }
    // The element is dereferenced without a check, so the name must belong to a node or subgraph
    // that run() has already imported.
    std::string_view node_key(const std::string& name, std::string_view key) {
        return model::find_property(importer.element_named(name)->properties, key);
    }
    // The index i counts edges in graph order; the summary turns it into a relationship id, so
    // pass the summary of the latest run.
    std::string_view edge_key(const DiagramImportSummary& s, std::size_t i, std::string_view key) {
        return model::find_property(importer.document.find_relationship(s.relationship_id_by_edge[i])->properties, key);
    }
    std::string_view view_key(std::string_view key) { return model::find_property(importer.view().properties, key); }
};

TEST(MermaidStyles, ClassOnlyNodeKeepsNoFill) {
    MermaidFixture f;
    f.g.node("a");
    // The graph node already carries the red of its class. The import must still store only the
    // class name on the element and leave the colour to the view's definition.
    f.g.graph.nodes[0].fill = glm::vec4(1, 0, 0, 1);
    f.extras.class_defs.push_back({"hot", {Decl{"fill", "#f00"}}, 1, false});
    f.extras.node_classes["a"] = {"hot"};
    f.run();
    EXPECT_EQ(f.node_key("a", "element_css_classes"), R"(["hot"])");
    EXPECT_EQ(f.node_key("a", "fill"), "");
    EXPECT_EQ(f.view_key("class_style_defs"), R"([{"name":"hot","fill":"#ff0000"}])");
}

TEST(MermaidStyles, StyleStatementsLocalAndIncluded) {
    MermaidFixture f;
    f.g.node("a");
    f.g.node("b");
    // The last value is the included flag. Node a has two local statements and the later one wins,
    // so #f00 then #00f ends as blue.
    f.extras.styles.push_back({"a", {Decl{"fill", "#f00"}}, "", 1, false});
    f.extras.styles.push_back({"a", {Decl{"fill", "#00f"}}, "", 2, false});
    f.extras.styles.push_back({"b", {Decl{"fill", "#0f0"}}, "", 3, true});
    f.run();
    // The same colour is written in two forms: upper case in the plain key, lower case inside the
    // JSON.
    EXPECT_EQ(f.node_key("a", "fill"), "#0000FF");
    EXPECT_EQ(f.node_key("a", "element_style_props"), R"({"fill":"#0000ff"})");
    EXPECT_EQ(f.node_key("b", "fill"), "#00FF00");
    // The colour of b comes from an included statement, so it shows in fill but must not appear
    // among the local statements.
    EXPECT_EQ(f.node_key("b", "element_style_props"), "");
    EXPECT_EQ(f.node_key("b", "included_style_props"), R"({"fill":"#00ff00"})");
}

TEST(MermaidStyles, IncludedClassAssignmentsAreKeptApart) {
    MermaidFixture f;
    f.g.node("a");
    // The list holds x twice and the included assignment below accounts for one of them. That
    // leaves y and x as local classes and x alone as included.
    f.extras.node_classes["a"] = {"x", "y", "x"};
    f.extras.class_assignments.push_back({{"a"}, "x", 1, true});
    f.extras.class_defs.push_back({"x", {Decl{"fill", "#f00"}}, 1, false});
    // Same class name as the local definition, but included: the two are stored side by side and
    // their declarations are not merged.
    f.extras.class_defs.push_back({"x", {Decl{"stroke", "#00f"}}, 2, true});
    f.run();
    EXPECT_EQ(f.node_key("a", "element_css_classes"), R"(["y","x"])");
    EXPECT_EQ(f.node_key("a", "included_css_classes"), R"(["x"])");
    EXPECT_EQ(f.view_key("class_style_defs"), R"([{"name":"x","fill":"#ff0000"}])");
    EXPECT_EQ(f.view_key("included_class_style_defs"), R"([{"name":"x","stroke":"#0000ff"}])");
}

TEST(MermaidStyles, LinkStylesAndCurves) {
    MermaidFixture f;
    f.g.edge("a", "b");
    f.g.edge("b", "c");
    f.g.graph.edges[0].name = "e1";
    f.extras.edge_metadata["e1"] = "curve: basis, animate: true";
    // With the second value true the style is the default for all edges; with false it applies to
    // the edge whose index comes first.
    f.extras.link_styles.push_back({0, true, {Decl{"stroke", "#f00"}}, "linear", "", 1, 0, false});
    f.extras.link_styles.push_back({0, false, {Decl{"stroke-width", "3px"}}, "step", "", 2, 1, false});
    f.extras.link_styles.push_back({0, true, {Decl{"color", "#0f0"}}, "cardinal", "", 3, 2, true});
    f.extras.markdown_edges = {1};
    const auto s = f.run();
    // Edge 0 takes its colour from the default and its width from its own statement, yet only the
    // width counts as a local style of this edge.
    EXPECT_EQ(f.edge_key(s, 0, "edge_color"), "#FF0000");
    EXPECT_EQ(f.edge_key(s, 0, "edge_width"), "3");
    EXPECT_EQ(f.edge_key(s, 0, "element_style_props"), R"({"stroke-width":"3px"})");
    EXPECT_EQ(f.edge_key(s, 0, "included_style_props"), R"({"color":"#00ff00"})");
    // Four curves compete here: basis from the metadata, linear and cardinal from the defaults,
    // step from the edge's own statement. The edge's own statement wins.
    EXPECT_EQ(f.edge_key(s, 0, "edge_interpolate"), "step");
    // The curve has been taken out of the metadata, so only animate remains. Edge 1 has no
    // metadata and gets no such key.
    EXPECT_EQ(f.edge_key(s, 0, "mermaid_shape_data"), R"({"animate":"true"})");
    EXPECT_EQ(f.edge_key(s, 1, "edge_color"), "#FF0000");
    EXPECT_EQ(f.edge_key(s, 1, "element_style_props"), "");
    EXPECT_EQ(f.edge_key(s, 1, "edge_is_markdown"), "true");
    EXPECT_EQ(f.edge_key(s, 1, "mermaid_shape_data"), "");
    EXPECT_EQ(f.view_key("link_style_default"), R"({"stroke":"#ff0000"})");
    EXPECT_EQ(f.view_key("link_style_default_curve"), "linear");
    EXPECT_EQ(f.view_key("included_default_curve"), "cardinal");
}

TEST(MermaidStyles, ShapeWordsAndGroupMarkdown) {
    MermaidFixture f;
    f.g.node("r");
    f.g.node("c");
    f.g.subgraph("s", {});
    // The word rect leaves no key behind, while choice is kept as written.
    f.extras.node_shape_names = {{"r", "rect"}, {"c", "choice"}};
    f.extras.node_metadata["c"] = "shape: choice, label: 'x'";
    f.extras.markdown_subgraphs = {"s"};
    f.run();
    EXPECT_EQ(f.node_key("r", "mermaid_shape"), "");
    EXPECT_EQ(f.node_key("c", "mermaid_shape"), "choice");
    // The metadata text is parsed and stored as JSON with sorted keys, so label comes before shape
    // although the text has them the other way round.
    EXPECT_EQ(f.node_key("c", "mermaid_shape_data"), R"({"label":"x","shape":"choice"})");
    EXPECT_EQ(f.node_key("s", "node_is_markdown"), "true");
}

TEST(MermaidStyles, NoStatementsEraseEverything) {
    MermaidFixture f;
    f.g.edge("a", "b");
    f.extras.styles.push_back({"a", {Decl{"fill", "#f00"}}, "", 1, false});
    f.extras.class_defs.push_back({"x", {Decl{"fill", "#f00"}}, 1, false});
    f.extras.link_styles.push_back({0, true, {Decl{"stroke", "#f00"}}, "", "", 1, 0, false});
    f.run();
    // Fresh extras drop all statements while the graph stays the same, so the second run has to
    // erase what the first one stored.
    f.extras = diagram::parser::flowchart::FlowchartExtras{};
    const auto s = f.run();
    EXPECT_EQ(f.node_key("a", "fill"), "");
    EXPECT_EQ(f.node_key("a", "element_style_props"), "");
    EXPECT_EQ(f.edge_key(s, 0, "edge_color"), "");
    // Checked with has_property because the key itself must be gone; a key left with empty text
    // would fail here.
    for (const char* key : {"class_style_defs", "included_class_style_defs", "link_style_default"}) {
        EXPECT_FALSE(model::has_property(f.importer.view().properties, key)) << key;
    }
}

TEST(MermaidStyles, InvalidUtf8NeverThrows) {
    MermaidFixture f;
    // The bytes FF and FE cannot occur in UTF-8. They are put into names, labels, classes and keys
    // alike, so each of these paths has to cope with them.
    const std::string bad = "bad\xff\xfe";
    f.g.node(bad);
    f.g.edge(bad, "b");
    f.g.graph.edges[0].name = "e" + bad;
    f.extras.node_metadata[bad] = "label: '" + bad + "'";
    f.extras.edge_metadata["e" + bad] = "label: '" + bad + "'";
    f.extras.node_classes[bad] = {bad};
    f.extras.class_defs.push_back({bad, {Decl{"fill", "#f00"}}, 1, false});
    DiagramImportSummary s;
    EXPECT_NO_THROW(s = f.run());
    // Each bad byte becomes one replacement character, EF BF BD in UTF-8, so two bad bytes give
    // two of them.
    EXPECT_EQ(f.node_key(bad, "mermaid_shape_data"), "{\"label\":\"bad\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_FALSE(f.node_key(bad, "element_css_classes").empty());
    EXPECT_FALSE(f.view_key("class_style_defs").empty());
}

}  // namespace

namespace {

TEST(MermaidStyles, ParsedTextRoundTrip) {
    const char* text =
        "flowchart LR\n"
        "  a[Start] --> b{Choice}\n"
        "  subgraph s [Group]\n"
        "    b\n"
        "  end\n"
        "  style a fill:#f00\n"
        "  classDef hot stroke:#0f0\n"
        "  class b hot\n";
    auto parsed = diagram::parser::flowchart::read_flowchart(text, 0, "");
    // An assertion that ends the test, since all that follows works on the parsed graph.
    ASSERT_TRUE(diagram::parser::flowchart::flowchart_reading_ok(parsed));
    Importer importer;
    const auto first = importer.run(parsed.graph, &parsed.extras);
    // The nodes a and b and the subgraph s: a subgraph becomes an element too.
    EXPECT_EQ(first.elements_created, 3);
    EXPECT_EQ(model::find_property(importer.element_named("a")->properties, "fill"), "#FF0000");
    EXPECT_EQ(model::find_property(importer.element_named("b")->properties, "element_css_classes"), R"(["hot"])");
    EXPECT_EQ(model::find_property(importer.element_named("b")->properties, "node_shape"), "Diamond");

    // A copy is needed because the second import changes importer.document in place.
    const model::CanonicalDocument before = importer.document;
    const auto second = importer.run(parsed.graph, &parsed.extras);
    EXPECT_EQ(second.elements_created + second.elements_removed + second.elements_updated, 0);
    EXPECT_EQ(importer.document, before);

    const model::ResolvedView resolved = importer.resolved();
    const auto build = view_to_diagram(resolved, nullptr, {});
    EXPECT_EQ(build.graph.direction, diagram::Direction::left_right);
    ASSERT_EQ(build.graph.subgraphs.size(), 1u);
    EXPECT_EQ(build.graph.subgraphs[0].label, "Group");
    const diagram::DiagramNode* a = build.graph.find_node_by_name("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->label, "Start");
    EXPECT_EQ(a->fill, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(build.graph.edges.size(), 1u);

    auto relabelled = diagram::parser::flowchart::read_flowchart(
        "flowchart LR\n  a[Begin] --> b{Choice}\n  style a fill:#f00\n  classDef hot stroke:#0f0\n  class b hot\n", 0, "");
    const auto third = importer.run(relabelled.graph, &relabelled.extras);
    EXPECT_EQ(third.elements_updated, 1);  // the label of a; b keeps its classes
    EXPECT_EQ(third.elements_removed, 1);  // the subgraph left the text
}

}  // namespace
