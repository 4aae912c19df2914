/*
 * Tests how geometry saved in a view is carried into a layout: waypoints become edge routes, and
 * node positions become seeds. Saved entries are keyed by relationship or element id, whereas the
 * layout uses edge numbers and graph names, so each test sets up both sides and checks which
 * entries get across. This depends on the entry's origin, on whether it has points, and for groups
 * on whether a size was saved.
 */
#include <gtest/gtest.h>

#include "app/log_message.hpp"
#include "flow_fixtures.hpp"
#include "model/bridge/flow_layout.hpp"

using namespace app::model_bridge;

namespace {

// Keeps document, view and graph in step. Add the relationships first and call index() last,
// because the resolved view is empty until then.
struct LayoutFixture {
    model::CanonicalDocument document = flow_test::document_with_view();
    diagram::DiagramGraph graph;
    model::ResolvedView view;

    LayoutFixture() {
        for (const char* id : {"a", "b"}) {
            model::Element e;
            e.id = id;
            document.add_element(e);
            document.find_mutable_view("v")->element_ids.push_back(id);
        }
    }

    void relationship(const std::string& id, model::GeometryOrigin origin, std::vector<model::LayoutPoint> points) {
        model::Relationship r;
        r.id = id;
        r.source = "a";
        r.target = "b";
        document.add_relationship(r);
        model::View& v = *document.find_mutable_view("v");
        v.relationship_ids.push_back(id);
        // Unset without points stands for a relationship that has no layout entry at all.
        if (origin != model::GeometryOrigin::Unset || !points.empty()) {
            model::EdgeLayout layout;
            layout.origin = origin;
            layout.waypoints = std::move(points);
            v.layout.edges[id] = layout;
        }
        diagram::DiagramEdge edge;
        // The edge is tied to its relationship by this id alone; its ends are not set. Edges are
        // numbered from 1 in the order of these calls.
        edge.relationship_id = id;
        graph.add_edge(std::move(edge));
    }
    app::EdgeRelationIndex index() {
        view = model::resolve_view(document, "v", {});
        return app::EdgeRelationIndex(graph);
    }
};

TEST(StoredWaypoints, OriginsAndSkips) {
    LayoutFixture f;
    f.relationship("computed", model::GeometryOrigin::Computed, {{1, 1}});  // edge 1
    f.relationship("stored", model::GeometryOrigin::Stored, {{2, 2}});      // edge 2
    f.relationship("routed", model::GeometryOrigin::Stored, {{3, 3}});      // edge 3
    f.relationship("empty", model::GeometryOrigin::Stored, {});             // edge 4
    f.relationship("unset", model::GeometryOrigin::Unset, {{5, 5}});        // edge 5
    const app::EdgeRelationIndex index = f.index();

    diagram::layout::LayoutResult plain;
    // Without computed routes only edges 2 and 3 remain: 1 is computed, 4 has no points and 5 has
    // no origin.
    collect_edge_overrides_into_layout(f.view, index, plain, false);
    EXPECT_EQ(plain.edge_routes.size(), 2u);
    EXPECT_EQ(plain.edge_routes.count(1), 0u);

    diagram::layout::LayoutResult fresh;
    fresh.edge_routes[3] = {glm::vec2(9, 9)};
    fresh.edge_routes[4] = {glm::vec2(8, 8)};
    diagram::layout::LayoutResult all = fresh;
    // With the flag set, computed points are taken too, and a saved route replaces one already
    // there: edge 3 goes from (9, 9) to (3, 3). Edge 5 is left out even so.
    collect_edge_overrides_into_layout(f.view, index, all, true);
    EXPECT_EQ(all.edge_routes.at(3), std::vector<glm::vec2>{glm::vec2(3, 3)});
    EXPECT_EQ(all.edge_routes.at(1), std::vector<glm::vec2>{glm::vec2(1, 1)});
    EXPECT_EQ(all.edge_routes.count(5), 0u);

    // This one only fills gaps: edges 3 and 4 keep the routes they had, while 1 and 2 had none and
    // get their saved points.
    collect_non_incident_edge_overrides_into_layout(f.view, index, fresh);
    EXPECT_EQ(fresh.edge_routes.at(3), std::vector<glm::vec2>{glm::vec2(9, 9)});
    EXPECT_EQ(fresh.edge_routes.at(4), std::vector<glm::vec2>{glm::vec2(8, 8)});
    EXPECT_EQ(fresh.edge_routes.at(1), std::vector<glm::vec2>{glm::vec2(1, 1)});
    EXPECT_EQ(fresh.edge_routes.at(2), std::vector<glm::vec2>{glm::vec2(2, 2)});
}

TEST(StoredWaypoints, EntriesOutsideTheViewAreNeverVisited) {
    LayoutFixture f;
    // A usable entry in itself, but no relationship of the view has this id, so it must be passed
    // over without a callback or a log line.
    f.document.find_mutable_view("v")->layout.edges["elsewhere"].waypoints = {{1, 1}};
    f.document.find_mutable_view("v")->layout.edges["elsewhere"].origin = model::GeometryOrigin::Stored;
    const app::EdgeRelationIndex index = f.index();
    int calls = 0;
    std::vector<std::string> lines;
    app::set_log_sink([&](int, const std::string& text) { lines.push_back(text); });
    for_each_edge_waypoints(f.view, index, true, [&](std::uint32_t, std::vector<glm::vec2>) { ++calls; }, {});
    // The sink refers to a local variable, so it has to be taken out before the test returns.
    app::set_log_sink({});
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(lines.empty());
}

TEST(CollectPositionSeeds, SeededAndDerivedBoxes) {
    model::ViewLayout layout;
    model::NodeLayout user;
    user.x = 1;
    user.y = 2;
    user.has_position = true;
    user.origin = model::GeometryOrigin::Stored;
    model::NodeLayout seeded = user;
    seeded.origin = model::GeometryOrigin::Computed;
    model::NodeLayout sized = user;
    sized.w = 30;
    sized.h = 40;
    sized.has_size = true;
    layout.nodes = {{"u", user}, {"s", seeded}, {"g", user}, {"h", sized}};

    diagram::DiagramGraph graph;
    diagram::DiagramNode member;
    member.name = "m";
    const std::uint32_t m = graph.add_node(std::move(member));
    for (const char* name : {"g", "h"}) {
        diagram::DiagramSubgraph sg;
        sg.name = name;
        sg.framed = 1;
        sg.members = {m};
        graph.add_subgraph(std::move(sg));
    }
    // The list below holds pointers into this vector, so it must not grow after that.
    std::vector<model::Element> elements(5);
    const char* ids[] = {"u", "s", "g", "h", "nameless"};
    for (int i = 0; i < 5; ++i) elements[i].id = ids[i];
    layout.nodes["nameless"] = user;
    // The null entry must be skipped without disturbing those after it.
    std::vector<const model::Element*> list = {&elements[0], &elements[1], nullptr, &elements[2], &elements[3],
                                               &elements[4]};
    // Here the graph name equals the id, except for one element that has a saved position but no
    // name, and so gets no seed.
    const GraphNameOf name_of = [](const model::Element& e) { return e.id == "nameless" ? std::string() : e.id; };

    const auto all = collect_all_position_seeds(layout, list, name_of, graph);
    // Both g and h have a position and are groups in the graph, but g has no saved size and is
    // therefore left out.
    EXPECT_EQ(all.positions().size(), 3u);  // u, s and the sized group h
    EXPECT_EQ(all.sizes().size(), 1u);
    EXPECT_EQ(all.positions().count("g"), 0u);
    const auto user_only = collect_user_position_seeds(layout, list, name_of, graph);
    // Here the origin decides as well: s differs from u only in being computed, and is dropped.
    EXPECT_EQ(user_only.positions().count("s"), 0u);
    EXPECT_EQ(user_only.positions().at("u"), glm::vec2(1, 2));
}

}  // namespace
