/*
 * Takes a class diagram through the Dagre engine and checks the geometry that comes back.
 * request_for() builds graph and request and adds the table that turns frame names into graph ids;
 * run_class_layout then yields boxes, frames and routes under those ids. The main test runs once
 * with an edge router and once without, and both runs have to meet the same conditions. On a
 * shared request the structure call must come first, because run_class_layout empties the request.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "diagram/classdiag/class_graph.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "layout/class/class_layout_request.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/routing/class_layout.hpp"
#include "layout/routing/libavoid_edge_router.hpp"

namespace {

namespace cd = diagram::classdiag;
using namespace diagram::layout::classdiag;

cd::ClassRelation relation(std::string from, std::string to) {
    cd::ClassRelation r;
    r.from = std::move(from);
    r.to = std::move(to);
    return r;
}

// A small shop: a package of two classes, a loose class, an association
// class, a note and a turned relation.
cd::ClassDiagramModel shop_model() {
    cd::ClassDiagramModel model;
    for (const char* id : {"Order", "Line", "Customer", "Product", "Pricing"}) model.classes.emplace_back(id);
    cd::ClassNamespace shop;
    shop.id = "shop";
    shop.label = "shop";
    shop.class_ids = {"Order", "Line"};
    model.namespaces.push_back(shop);
    cd::ClassRelation owns = relation("Order", "Line");
    owns.kind = cd::ClassRelationKind::Composition;
    owns.multiplicity_to = "1..*";
    model.relations.push_back(owns);
    cd::ClassRelation places = relation("Customer", "Order");
    // The engine gets this edge turned round, but its route has to come back in the direction of
    // the graph edge.
    places.direction_hint = diagram::EdgeDirectionHint::Up;
    model.relations.push_back(places);
    model.relations.push_back(relation("Line", "Product"));
    // Joins the relation added just before, which is thereby split at a junction node.
    model.assoc_bindings.push_back({"Line", "Product", "Pricing", ".."});
    cd::ClassNote note;
    note.text = "checked nightly";
    note.target = "Customer";
    note.position = diagram::NoteSide::Right;
    model.notes.push_back(note);
    return model;
}

struct Laid {
    cd::ClassDiagramModel model;
    diagram::DiagramGraph graph;
    cd::RelationByEdge relation_by_edge;
    ClassLayoutRequest request;
};

Laid request_for(cd::ClassDiagramModel model) {
    Laid out;
    out.model = std::move(model);
    out.graph = cd::build_class_graph(out.model, &out.relation_by_edge);
    ClassLayoutConfig config;
    config.text_metrics = diagram::layout::thread_metrics_fn(ui2::text::FontRole::ui);
    out.request = build_class_layout_request(out.model, out.graph, config, &out.relation_by_edge);
    // The engine knows a frame by its name, while the result lists frames by the graph's id; this
    // table leads from one to the other.
    for (const diagram::DiagramSubgraph& s : out.graph.subgraphs) out.request.subgraph_ids[s.name] = s.id;
    out.request.graph = &out.graph;
    return out;
}

// The point has to be near the line of a side and also within the box widened by the tolerance,
// which rules out points further along that line. For a box of 100 by 50 at the origin, (101, 20)
// passes, while (101, 80) and the centre fail.
bool on_border(glm::vec2 p, const ui2::Rect& box, float tolerance = 1.5f) {
    const bool inside_x = p.x >= box.x - tolerance && p.x <= box.x + box.width + tolerance;
    const bool inside_y = p.y >= box.y - tolerance && p.y <= box.y + box.height + tolerance;
    const bool on_x = std::abs(p.x - box.x) <= tolerance || std::abs(p.x - box.x - box.width) <= tolerance;
    const bool on_y = std::abs(p.y - box.y) <= tolerance || std::abs(p.y - box.y - box.height) <= tolerance;
    return inside_x && inside_y && (on_x || on_y);
}

// Shared borders count as contained, and no tolerance is given for rounding.
bool contains(const ui2::Rect& outer, const ui2::Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(ClassLayout, GroupsWithoutEngineBoxesFitTheirMembers) {
    diagram::geometry::Bounds member;
    member.include_rect({10.0f, 10.0f}, {100.0f, 50.0f});
    // The member reaches from 10 to 110 across and from 10 to 60 down. The frame adds 16 at the
    // left and right, 20 above and 12 below: x = 10 - 16 = -6, width = 100 + 32 = 132, height = 50
    // + 20 + 12 = 82.
    const ui2::Rect plain = fit_group_around(member, 0.0f);
    EXPECT_EQ((std::vector<float>{plain.x, plain.y, plain.width, plain.height}),
              (std::vector<float>{-6.0f, -10.0f, 132.0f, 82.0f}));
    // A band of 30 replaces the 20 above the member and is not added to it: y = 10 - 30 = -20, and
    // the height grows by 10 to 92.
    const ui2::Rect titled = fit_group_around(member, 30.0f);
    EXPECT_EQ((std::vector<float>{titled.x, titled.y, titled.width, titled.height}),
              (std::vector<float>{-6.0f, -20.0f, 132.0f, 92.0f}));
}

TEST(ClassLayout, AnInputWithoutNodesIsNotLaidOut) {
    Laid laid = request_for(shop_model());
    // Only the nodes go; edges and groups stay in the request, and still no route or render data
    // may come out.
    laid.request.input.nodes.clear();
    const layout::DagreEngine engine{layout::DagreParameters{}};
    const ClassLayoutResult result = run_class_layout(laid.request, engine);
    EXPECT_TRUE(result.layout.nodes.empty());
    EXPECT_TRUE(result.layout.edge_routes.empty());
    EXPECT_FALSE(result.layout.laid_out);
    EXPECT_TRUE(result.render_data.qualifier_sizes.empty());
}

// The name becomes the suffix of the test's name, where googletest accepts only letters, digits
// and underscores.
struct RouterCase {
    const char* name;
    bool with_router;
};

class ClassLayoutRouted : public ::testing::TestWithParam<RouterCase> {};

TEST_P(ClassLayoutRouted, EveryBoxPlacedAndEveryRelationEndsOnItsBoxes) {
    Laid laid = request_for(shop_model());
    const layout::DagreEngine engine{layout::DagreParameters{}};
    diagram::layout::LibavoidEdgeRouter router{diagram::layout::RouterSelection{}};
    // The request holds a plain pointer, so the router has to live until both layout calls are
    // done. Without it the edges still have to get routes that end on their boxes.
    if (GetParam().with_router) laid.request.router = &router;

    const diagram::layout::StructureLayout structure = run_class_structure_request(laid.request, engine);
    EXPECT_TRUE(structure.layered_data.has_value());
    EXPECT_TRUE(structure.layout.edge_routes.empty());
    EXPECT_FALSE(laid.request.input.nodes.empty());  // the structure entry leaves the request alone
    const ClassLayoutResult result = run_class_layout(laid.request, engine);
    // The full layout takes the contents out of the request, and the qualifier sizes turn up in
    // the result instead. A second run on this request would find no nodes and lay out nothing.
    EXPECT_TRUE(laid.request.input.nodes.empty());
    EXPECT_TRUE(laid.request.edges.empty());
    EXPECT_TRUE(laid.request.render_data.qualifier_sizes.empty());

    const diagram::layout::LayoutResult& layout = result.layout;
    EXPECT_TRUE(layout.laid_out);
    // There is an entry for each relation, although none in this model has a qualifier.
    EXPECT_EQ(result.render_data.qualifier_sizes.size(), laid.model.relations.size());
    for (const diagram::DiagramNode& node : laid.graph.nodes) {
        // Hidden nodes are passed over, so the test says nothing about whether they get a box.
        if (node.hidden != 0) continue;
        EXPECT_TRUE(layout.nodes.contains(node.id)) << node.name;
        EXPECT_EQ(layout.node_ids_by_name.at(node.name), node.id);
    }
    // The package frame holds its members.
    const diagram::DiagramSubgraph* shop = laid.graph.find_subgraph_by_name("__pkg__shop");
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(layout.subgraph_boxes.contains(shop->id));
    for (const std::uint32_t member : shop->members)
        EXPECT_TRUE(contains(layout.subgraph_boxes.at(shop->id), layout.nodes.at(member))) << member;
    // The structure holds the same boxes and frames, unrouted.
    EXPECT_EQ(structure.layout.node_ids_by_name, layout.node_ids_by_name);
    for (const auto& [id, box] : layout.nodes) {
        ASSERT_TRUE(structure.layout.nodes.contains(id)) << id;
        // Routing must not move a box: the positions of both results agree.
        EXPECT_FLOAT_EQ(structure.layout.nodes.at(id).x, box.x) << id;
        EXPECT_FLOAT_EQ(structure.layout.nodes.at(id).y, box.y) << id;
    }
    EXPECT_TRUE(structure.layout.subgraph_boxes.contains(shop->id));
    // Relation edges run from their source box to their target box.
    for (const auto& [edge_id, relation] : laid.relation_by_edge) {
        // The ends are read from the graph edge and not from the relation, since a relation with
        // an association class runs through a junction.
        const diagram::DiagramEdge* edge = laid.graph.find_edge(edge_id);
        ASSERT_NE(edge, nullptr);
        const auto route = layout.edge_routes.find(edge_id);
        ASSERT_NE(route, layout.edge_routes.end()) << relation;
        ASSERT_GE(route->second.size(), 2u) << relation;
        EXPECT_TRUE(on_border(route->second.front(), layout.nodes.at(edge->from))) << GetParam().name << " " << relation;
        EXPECT_TRUE(on_border(route->second.back(), layout.nodes.at(edge->to))) << GetParam().name << " " << relation;
    }
}

INSTANTIATE_TEST_SUITE_P(Routers, ClassLayoutRouted,
                         ::testing::Values(RouterCase{"router", true}, RouterCase{"fallback", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
