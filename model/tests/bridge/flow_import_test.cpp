/*
 * Tests the import of a diagram graph into a model document, both on a first run and when the same
 * document is imported into again. Elements are matched between runs by the import name stored on
 * them, while flows and compositions are rebuilt each time and given their former ids. The summary
 * ties node names and edge positions to document ids, and many checks go through it. The
 * single-run tests cover how groups, proxies, notes, node texts and the view header come out as
 * elements, relationships and properties.
 */
#include <gtest/gtest.h>

#include "flow_fixtures.hpp"
#include "model/bridge/flow_import.hpp"
#include "model/ulid.hpp"

using app::model_bridge::DiagramImportSummary;
using flow_test::GraphBuilder;
using flow_test::Importer;

namespace {

std::vector<std::string> relationship_ids_of(const model::CanonicalDocument& document, model::RelationshipKind kind) {
    std::vector<std::string> ids;
    for (const model::Relationship& r : document.relationships()) {
        if (r.kind == kind) ids.push_back(r.id);
    }
    return ids;
}

TEST(FlowImport, MissingViewChangesNothing) {
    Importer importer;
    GraphBuilder g;
    g.edge("a", "b");
    std::mt19937 random(1);
    // Called directly, as Importer::run always names the view "v". An unknown view gives an empty
    // summary and no elements; the view is not created on the way.
    const auto summary = app::model_bridge::diagram_to_model(g.graph, importer.document, "nope", 0, random, nullptr,
                                                             {}, {});
    EXPECT_TRUE(summary.element_id_by_name.empty());
    EXPECT_TRUE(summary.relationship_id_by_edge.empty());
    EXPECT_TRUE(importer.document.elements().empty());
}

TEST(FlowImport, ReimportKeepsIdsAndStoredRoutes) {
    Importer importer;
    GraphBuilder g;
    g.edge("a", "b", "go");
    g.subgraph("grp", {"a"});
    const DiagramImportSummary first = importer.run(g.graph);
    // The three are a, b and the group.
    EXPECT_EQ(first.elements_created, 3);
    ASSERT_EQ(first.relationship_id_by_edge.size(), 1u);
    const std::string flow_id = first.relationship_id_by_edge[0];
    // The label of the edge becomes the id of its flow; edges without a label get one made from
    // their ends, such as "a-to-b".
    EXPECT_EQ(flow_id, "go");
    const auto compositions = relationship_ids_of(importer.document, model::RelationshipKind::Composition);
    ASSERT_EQ(compositions.size(), 1u);

    model::EdgeLayout route;
    route.waypoints = {{1, 2}, {3, 4}};
    route.origin = model::GeometryOrigin::Stored;
    // The flow gets a stored route and the composition the same points marked as computed, so that
    // only the origin can explain why one is kept and the other lost.
    importer.mutable_view().layout.edges[flow_id] = route;
    model::EdgeLayout computed = route;
    computed.origin = model::GeometryOrigin::Computed;
    importer.mutable_view().layout.edges[compositions[0]] = computed;

    const DiagramImportSummary second = importer.run(g.graph);
    EXPECT_EQ(second.elements_created, 0);
    EXPECT_EQ(second.elements_removed, 0);
    EXPECT_EQ(second.elements_updated, 0);
    // The flow and the composition both count as created although they get their old ids back,
    // because relationships are built anew on each run. Elements are reused instead, so their
    // three counters stay at 0.
    EXPECT_EQ(second.relationships_created, 2);
    EXPECT_EQ(second.relationship_id_by_edge[0], flow_id);
    EXPECT_EQ(relationship_ids_of(importer.document, model::RelationshipKind::Composition), compositions);
    EXPECT_EQ(first.element_id_by_name, second.element_id_by_name);
    EXPECT_EQ(importer.view().layout.edges.count(flow_id), 1u);
    // Only stored routes survive the rebuild.
    EXPECT_EQ(importer.view().layout.edges.count(compositions[0]), 0u);
}

TEST(FlowImport, RenamedNodeReplacesElementAndLabelChangeUpdates) {
    Importer importer;
    GraphBuilder g;
    g.node("a", "Alpha");
    g.node("b");
    importer.run(g.graph);
    // A copy of the id, needed after the element itself has been removed.
    const std::string a_id = importer.element_named("a")->id;
    // Makes sure a layout entry exists under the old id, so that the last checks can show it goes
    // together with its element.
    importer.mutable_view().layout.nodes[a_id].has_position = true;

    GraphBuilder relabelled;
    relabelled.node("a", "Alpha 2");
    relabelled.node("b");
    const auto updated = importer.run(relabelled.graph);
    EXPECT_EQ(updated.elements_updated, 1);
    EXPECT_EQ(importer.element_named("a")->name, "Alpha 2");
    EXPECT_EQ(importer.element_named("a")->id, a_id);

    GraphBuilder renamed;
    // The label is the same but the name is not. Identity goes by name, so this is one removal and
    // one creation, not an update, and the new element does not inherit the id.
    renamed.node("c", "Alpha 2");
    renamed.node("b");
    const auto summary = importer.run(renamed.graph);
    EXPECT_EQ(summary.elements_removed, 1);
    EXPECT_EQ(summary.elements_created, 1);
    EXPECT_EQ(summary.removed_element_ids.count(a_id), 1u);
    EXPECT_EQ(importer.document.find_element(a_id), nullptr);
    EXPECT_EQ(importer.view().layout.nodes.count(a_id), 0u);
    EXPECT_EQ(importer.view().element_ids.size(), 2u);
}

TEST(FlowImport, ParallelEdgesGetTheirIdsBackInOrder) {
    Importer importer;
    GraphBuilder g;
    g.node("a", "A");
    g.node("b", "B");
    g.edge("a", "b");
    g.edge("a", "b");
    const auto first = importer.run(g.graph);
    EXPECT_EQ(first.relationship_id_by_edge[0], "a-to-b");
    // Both edges have the same ends, so the plain id is already taken and the second edge gets a
    // number added.
    EXPECT_EQ(first.relationship_id_by_edge[1], "a-to-b-2");

    // The third edge comes after the two known ones. Edges with equal ends take back the old ids
    // in order, so the first two keep theirs and the new one gets the next number.
    g.edge("a", "b");
    const auto second = importer.run(g.graph);
    EXPECT_EQ(second.relationship_id_by_edge[0], first.relationship_id_by_edge[0]);
    EXPECT_EQ(second.relationship_id_by_edge[1], first.relationship_id_by_edge[1]);
    EXPECT_EQ(second.relationship_id_by_edge[2], "a-to-b-3");
}

TEST(FlowImport, ProxyNodesReachTheGroupElement) {
    Importer importer;
    GraphBuilder g;
    g.subgraph("grp", {"x"});
    g.proxy("grp");
    diagram::DiagramEdge e;
    e.from = g.node("y");
    // The name leads to the proxy node, since a subgraph is not a node. An edge that ends at a
    // group holds the id of such a node.
    e.to = g.graph.find_node_by_name("grp")->id;
    g.graph.add_edge(std::move(e));
    const auto summary = importer.run(g.graph);
    EXPECT_EQ(summary.elements_created, 3);  // x, y and the group
    const model::Element* group = importer.element_named("grp");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(model::is_group_element(*group));
    // The flow must end at the group's element: the proxy has none of its own, as the count of
    // three above shows.
    const model::Relationship* flow = importer.document.find_relationship(summary.relationship_id_by_edge[0]);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->target, group->id);
}

// The node n is listed once in s1 and twice in s2. With plain subgraphs it belongs to a single
// group, giving 1 composition; with lanes it belongs to each lane that lists it, giving 2. The
// repeat inside s2 adds nothing in either case.
struct MembershipCase {
    const char* name;
    diagram::SubgraphKind kind;
    std::size_t memberships;
};

class FlowImportMembership : public ::testing::TestWithParam<MembershipCase> {};

TEST_P(FlowImportMembership, NodeListedInTwoSubgraphs) {
    Importer importer;
    GraphBuilder g;
    g.subgraph("s1", {"n"}, GetParam().kind);
    g.subgraph("s2", {"n", "n"}, GetParam().kind);
    importer.run(g.graph);
    EXPECT_EQ(relationship_ids_of(importer.document, model::RelationshipKind::Composition).size(),
              GetParam().memberships);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FlowImportMembership,
                         ::testing::Values(MembershipCase{"plain", diagram::SubgraphKind::Plain, 1},
                                           MembershipCase{"lanes", diagram::SubgraphKind::ConcurrencyLane, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlowImport, NestedSubgraphListedThroughProxyGetsOneComposition) {
    // In both rounds the parent id alone makes inner a child of outer. The second round also lists
    // inner's proxy as a member of outer, so the same nesting is stated twice and must still give
    // one composition.
    for (bool parent_lists_proxy : {false, true}) {
        Importer importer;
        GraphBuilder g;
        // The outer subgraph has to be made first, as its id is passed on as the parent of the
        // inner one.
        const std::uint32_t outer = g.subgraph("outer", {});
        g.subgraph("inner", {"x"}, diagram::SubgraphKind::Plain, outer);
        if (parent_lists_proxy) {
            const std::uint32_t proxy = g.proxy("inner");
            g.graph.find_subgraph_mut(outer)->members.push_back(proxy);
        }
        importer.run(g.graph);
        const std::string outer_id = importer.element_named("outer")->id;
        const std::string inner_id = importer.element_named("inner")->id;
        int links = 0;
        for (const model::Relationship& r : importer.document.relationships()) {
            if (r.kind == model::RelationshipKind::Composition && r.source == outer_id && r.target == inner_id) ++links;
        }
        EXPECT_EQ(links, 1) << parent_lists_proxy;
    }
}

TEST(FlowImport, ElementsWithoutImportNameSurvive) {
    Importer importer;
    // Without an import name the element does not count as made from the text, so no run may
    // remove it, whatever the graph holds.
    model::Element manual;
    manual.id = "manual";
    importer.document.add_element(manual);
    importer.mutable_view().element_ids.push_back("manual");
    GraphBuilder g;
    g.edge("a", "b");
    importer.run(g.graph);
    model::Relationship dependency;
    dependency.id = "dep";
    dependency.kind = model::RelationshipKind::Dependency;
    dependency.source = "manual";
    // The dependency joins the manual element to an imported one by id, so the id has to be read
    // after the first run.
    dependency.target = importer.element_named("a")->id;
    importer.document.add_relationship(dependency);
    importer.mutable_view().relationship_ids.push_back("dep");

    GraphBuilder same;
    same.edge("a", "b");
    importer.run(same.graph);
    // The dependency is listed in the view like the flow, but only the flow is rebuilt from the
    // text; a still has its id, so both ends remain valid.
    EXPECT_NE(importer.document.find_relationship("dep"), nullptr);

    // An empty graph removes what the text made and keeps the rest.
    const auto summary = importer.run(diagram::DiagramGraph{});
    EXPECT_EQ(summary.elements_removed, 2);
    EXPECT_EQ(importer.view().element_ids, std::vector<std::string>{"manual"});
    EXPECT_TRUE(importer.view().relationship_ids.empty());
    // The dependency was not made from the text either, but its target a is gone, and a
    // relationship does not outlive its end.
    EXPECT_EQ(importer.document.find_relationship("dep"), nullptr);
    EXPECT_NE(importer.document.find_element("manual"), nullptr);
}

TEST(FlowImport, NodeTextCases) {
    GraphBuilder g;
    diagram::DiagramNode fork;
    fork.name = "f";
    fork.label = "shown";
    // The label of a structural node does not become the element's name, so "shown" is dropped.
    // The next node is structural as well, but its role as label anchor lets its label through.
    fork.is_structural = 1;
    g.graph.add_node(std::move(fork));
    diagram::DiagramNode anchor;
    anchor.name = "l";
    anchor.label = "label";
    anchor.is_structural = 1;
    anchor.ensure_activity_info().role = diagram::ActivityRole::LabelAnchor;
    g.graph.add_node(std::move(anchor));
    diagram::DiagramNode image;
    image.name = "img";
    // A node with media and no label ends up with an empty name; its own name "img" is not put in
    // its place.
    image.media = diagram::NodeMedia{};
    g.graph.add_node(std::move(image));
    // With neither name nor label there is nothing to form a readable id from, so this element
    // gets a generated ULID, which is 26 characters long.
    g.graph.add_node(diagram::DiagramNode{});

    Importer importer;
    importer.run(g.graph);
    EXPECT_EQ(importer.element_named("f")->name, "");
    EXPECT_EQ(importer.element_named("l")->name, "label");
    EXPECT_EQ(importer.element_named("img")->name, "");
    // The other nodes all have names, so an empty import name can only find this element.
    const model::Element* nameless = importer.element_named("");
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(nameless->id.size(), 26u);
    EXPECT_TRUE(model::is_ulid(nameless->id));
}

TEST(FlowImport, NoteLinkFollowsItsEdge) {
    Importer importer;
    GraphBuilder g;
    const std::uint32_t edge = g.edge("a", "b", "go");
    diagram::DiagramEdge dangling;
    // No node has the id 99, so no relationship can be made for this edge. Its place in the
    // summary is kept with an empty id, so that the entries still line up with the edges.
    dangling.from = 99;
    dangling.to = g.node("b");
    const std::uint32_t unknown_edge = g.graph.add_edge(std::move(dangling));
    diagram::DiagramNode note;
    note.name = "n1";
    // The note refers to an edge of the graph, and the import has to turn this into the id of the
    // relationship made for it. For the second note there is no such relationship, so the property
    // is left out and not written empty.
    note.ensure_note_info().link_edge = edge;
    g.graph.add_node(std::move(note));
    diagram::DiagramNode lost;
    lost.name = "n2";
    lost.ensure_note_info().link_edge = unknown_edge;
    g.graph.add_node(std::move(lost));

    const auto summary = importer.run(g.graph);
    const model::Element* n1 = importer.element_named("n1");
    EXPECT_EQ(n1->kind, model::ElementKind::Note);
    EXPECT_EQ(model::find_property(n1->properties, "note_link"), summary.relationship_id_by_edge[0]);
    EXPECT_TRUE(summary.relationship_id_by_edge[1].empty());
    EXPECT_FALSE(model::has_property(importer.element_named("n2")->properties, "note_link"));
}

TEST(FlowImport, ViewHeaderIsWrittenEveryTime) {
    Importer importer;
    GraphBuilder g;
    // The cast gives a direction for which the import has no text. The property must still be
    // written, with an empty value, so its presence is checked separately from its content.
    g.graph.direction = static_cast<diagram::Direction>(7);
    g.graph.title = "T";
    g.graph.footer = "foot";
    importer.run(g.graph);
    const model::PropertyMap& p = importer.view().properties;
    ASSERT_TRUE(model::has_property(p, "direction"));
    EXPECT_EQ(model::find_property(p, "direction"), "");
    EXPECT_EQ(model::find_property(p, "title"), "T");
    EXPECT_EQ(model::find_property(p, "chrome_footer"), "foot");
}

TEST(FlowImport, SubgraphPropertiesAndGroupOrder) {
    Importer importer;
    GraphBuilder g;
    g.node("m");
    g.node("other");
    const std::uint32_t s = g.subgraph("grp", {"m"});
    diagram::DiagramSubgraph& sg = *g.graph.find_subgraph_mut(s);
    sg.direction = diagram::Direction::left_right;
    // Colour parts from 0 to 1 are written as two hex digits each: (1, 0, 0, 1) becomes "#FF0000",
    // with no alpha part for this opaque colour.
    sg.fill2 = glm::vec4(1, 0, 0, 1);
    // The graph holds the gradient as a number, the element as a word: 2 comes out as
    // "left-to-right".
    sg.gradient = 2;
    sg.stroke_pattern = model::StrokePattern::Dotted;
    sg.style.fill = glm::vec4(0, 0, 1, 1);
    importer.run(g.graph);
    const model::Element* group = importer.element_named("grp");
    const model::PropertyMap& p = group->properties;
    EXPECT_EQ(model::find_property(p, "sg_direction"), "LR");
    EXPECT_EQ(model::find_property(p, "fill"), "#0000FF");
    EXPECT_EQ(model::find_property(p, "fill2"), "#FF0000");
    EXPECT_EQ(model::find_property(p, "gradient"), "left-to-right");
    EXPECT_EQ(model::find_property(p, "stroke_pattern"), "Dotted");
    EXPECT_EQ(model::find_property(p, "is_group"), "true");
    // The group comes first in the view although both nodes were added to the graph before it; the
    // nodes follow in graph order.
    const std::vector<std::string> expected = {group->id, importer.element_named("m")->id,
                                               importer.element_named("other")->id};
    EXPECT_EQ(importer.view().element_ids, expected);
}

}  // namespace
