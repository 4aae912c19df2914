/*
 * Checks how capture_view_layout writes the geometry of a laid-out diagram state into a view's
 * stored layout, and how the two collect_routes functions gather routes into a map. A capture test
 * builds a Fixture, puts its starting entries into a one-view document through document_with, runs
 * the capture and compares the entries that are left. The state is indexed by graph ids, while the
 * stored layout is keyed by element ids such as ea and by edge keys such as r1. What becomes of an
 * existing entry depends on its origin, its lock and which of its parts are filled in.
 */
#include "app/rebuild/view_capture.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

namespace app {
namespace {

using model::GeometryOrigin;

// Nodes a, b and c (c without an element), the framed subgraph G, and the
// edges a->b ("r1"), b->a ("r2", routed with no points) and a->a ("r3",
// not routed).
struct Fixture {
    FlowchartState state;
    std::uint32_t a = 0, b = 0, c = 0, g = 0, ab = 0, ba = 0, aa = 0;

    Fixture() {
        for (const char* name : {"a", "b", "c"}) {
            diagram::DiagramNode node;
            node.name = name;
            state.node_index[name] = state.graph.add_node(std::move(node));
        }
        a = state.node_index["a"];
        b = state.node_index["b"];
        c = state.node_index["c"];
        diagram::DiagramSubgraph frame;
        frame.name = "G";
        g = state.graph.add_subgraph(std::move(frame));
        // Maps node and subgraph names to element ids. Leaving c out is what lets a test see that
        // a laid-out node without an element gives no entry.
        state.node_elements = {{"a", "ea"}, {"b", "eb"}, {"G", "eg"}};
        ab = edge(a, b, "r1");
        ba = edge(b, a, "r2");
        aa = edge(a, a, "r3");
        state.layout.nodes[a] = {10, 20, 80, 40, 0};
        // Zero width with a height of 5 is the edge case for has_size, which holds when just one
        // side is non-zero.
        state.layout.nodes[b] = {10, 120, 0, 5, 0};
        state.layout.nodes[c] = {200, 20, 60, 30, 0};
        state.layout.subgraph_boxes[g] = {0, 0, 300, 200};
        state.layout.edge_routes[ab] = {{50, 60}, {50, 120}};
        // An entry with an empty route differs from no entry at all, which is the state of aa; a
        // capture has to cope with both.
        state.layout.edge_routes[ba] = {};
    }

    // Adds an edge and links its graph id to a key. The id has to come from add_edge, and a key
    // may be linked more than once: a later test draws r1 with a second edge.
    std::uint32_t edge(std::uint32_t from, std::uint32_t to, const std::string& key) {
        diagram::DiagramEdge e;
        e.from = from;
        e.to = to;
        const std::uint32_t id = state.graph.add_edge(std::move(e));
        state.edge_index.link(id, key);
        return id;
    }
};

model::NodeLayout node_entry(float x, float y, float w, float h, bool has_position, bool has_size,
                             GeometryOrigin origin) {
    model::NodeLayout entry;
    entry.x = x;
    entry.y = y;
    entry.w = w;
    entry.h = h;
    entry.has_position = has_position;
    entry.has_size = has_size;
    entry.origin = origin;
    return entry;
}

model::EdgeLayout route_entry(std::vector<model::LayoutPoint> points, GeometryOrigin origin, bool locked = false) {
    return model::EdgeLayout{std::move(points), locked, origin};
}

// Builds a document whose one view is v. The layout is taken by value, so a test can still compare
// against its own copy after the capture has changed the document.
model::CanonicalDocument document_with(model::ViewLayout layout) {
    model::CanonicalDocument document;
    model::View view;
    view.id = "v";
    view.layout = std::move(layout);
    document.add_view(std::move(view));
    return document;
}

// lock_seeded is false in the entries a test starts from; expected entries pass true where the
// capture itself settled the place of a locked node.
model::NodeLayout locked(model::NodeLayout entry, bool lock_seeded = false) {
    entry.locked = true;
    entry.lock_seeded = lock_seeded;
    return entry;
}

model::NodeLayout z_ordered(model::NodeLayout entry, std::int32_t z_order) {
    entry.z_order = z_order;
    return entry;
}

// Runs one entry of a through one capture per case. Computed entries give way to the laid-out box,
// a stored or unset position lacking a size gets just the size, and a transient one gets nothing:
// position 1, 2 without a size becomes 1, 2, 80, 40, while the transient 5, 6 stays without a
// size.
TEST(ViewCapture, NodeEntriesFollowTheirOrigin) {
    struct Case {
        const char* name;
        std::optional<model::NodeLayout> stored;  // of a
        model::NodeLayout want;
    };
    const model::NodeLayout nothing = node_entry(0, 0, 0, 0, false, false, GeometryOrigin::Unset);
    const Case cases[] = {
        {"none: the laid-out box", std::nullopt, node_entry(10, 20, 80, 40, true, true, GeometryOrigin::Computed)},
        {"computed: erased and written anew", node_entry(1, 2, 3, 4, true, true, GeometryOrigin::Computed),
         node_entry(10, 20, 80, 40, true, true, GeometryOrigin::Computed)},
        {"stored with a size: kept", node_entry(1, 2, 3, 4, true, true, GeometryOrigin::Stored),
         node_entry(1, 2, 3, 4, true, true, GeometryOrigin::Stored)},
        {"stored position without a size: the position stays", node_entry(1, 2, 0, 0, true, false,
                                                                          GeometryOrigin::Stored),
         node_entry(1, 2, 80, 40, true, true, GeometryOrigin::Stored)},
        {"unset position without a size: sized, still unset", node_entry(1, 2, 0, 0, true, false,
                                                                        GeometryOrigin::Unset),
         node_entry(1, 2, 80, 40, true, true, GeometryOrigin::Unset)},
        {"transient position: kept", node_entry(5, 6, 0, 0, true, false, GeometryOrigin::NotPersisted),
         node_entry(5, 6, 0, 0, true, false, GeometryOrigin::NotPersisted)},
        {"unset with a size: kept", node_entry(0, 0, 7, 8, false, true, GeometryOrigin::Unset),
         node_entry(0, 0, 7, 8, false, true, GeometryOrigin::Unset)},
        // A lock pins the node where it is drawn.
        {"a lock alone: pinned at the box", locked(nothing),
         locked(node_entry(10, 20, 80, 40, true, true, GeometryOrigin::Unset), true)},
        {"a lock on a captured place: the place is kept as the user's",
         locked(node_entry(1, 2, 3, 4, true, true, GeometryOrigin::Computed)),
         locked(node_entry(1, 2, 3, 4, true, true, GeometryOrigin::Stored), true)},
        // Unlocking dropped the place the lock had stored: none comes back.
        {"a z-order alone: kept", z_ordered(node_entry(0, 0, 0, 0, false, false, GeometryOrigin::Stored), 5),
         z_ordered(node_entry(0, 0, 0, 0, false, false, GeometryOrigin::Stored), 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        model::ViewLayout layout;
        if (c.stored) layout.nodes["ea"] = *c.stored;
        model::CanonicalDocument document = document_with(layout);
        capture_view_layout(document, "v", FlowchartFamilyState{f.state});
        const model::View& view = *document.find_view("v");
        ASSERT_EQ(view.layout.nodes.count("ea"), 1u);
        EXPECT_EQ(view.layout.nodes.at("ea"), c.want);
    }
}

// Relayout after relayout, the layout moving the nodes each time: what the
// user holds stays, what a capture wrote follows the layout.
TEST(ViewCapture, SuccessiveCapturesKeepLocksAndStoredPlaces) {
    model::ViewLayout layout;
    layout.nodes["ea"] = locked(node_entry(0, 0, 0, 0, false, false, GeometryOrigin::Unset));
    layout.nodes["eb"] = node_entry(7, 8, 0, 0, true, false, GeometryOrigin::Stored);
    layout.nodes["eg"] = z_ordered(node_entry(0, 0, 0, 0, false, false, GeometryOrigin::Unset), 3);
    // Declared outside the loop so that each capture starts from the entries which the one before
    // it left.
    model::CanonicalDocument document = document_with(layout);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        // The fixture is rebuilt each time, so the shift counts from the original boxes and does
        // not add up: a lies at x 10, 110 and 210 in the three runs.
        Fixture f;
        const float dx = 100.0f * static_cast<float>(run);
        f.state.layout.nodes[f.a].x += dx;
        f.state.layout.nodes[f.b].x += dx;
        f.state.layout.edge_routes[f.ab] = {{50 + dx, 60}, {50 + dx, 120}};
        capture_view_layout(document, "v", FlowchartFamilyState{f.state});
        const model::ViewLayout& now = document.find_view("v")->layout;
        // Pinned where the first layout drew it.
        EXPECT_EQ(now.nodes.at("ea"), locked(node_entry(10, 20, 80, 40, true, true, GeometryOrigin::Unset), true));
        // The first capture fills in b's 0 by 5 size; after that the entry is complete, and the
        // later shifts leave its position 7, 8 alone.
        EXPECT_EQ(now.nodes.at("eb"), node_entry(7, 8, 0, 5, true, true, GeometryOrigin::Stored));
        EXPECT_EQ(now.nodes.at("eg"), layout.nodes.at("eg"));
        EXPECT_EQ(now.edges.at("r1"), route_entry({{50 + dx, 60}, {50 + dx, 120}}, GeometryOrigin::Computed));
    }
}

TEST(ViewCapture, SizesFramesAndNodesWithoutElements) {
    Fixture f;
    f.state.layout.nodes[f.a] = {10, 20, 0, 0, 0};
    model::CanonicalDocument document = document_with({});
    capture_view_layout(document, "v", FlowchartFamilyState{f.state});
    const auto& nodes = document.find_view("v")->layout.nodes;
    // A 0 by 5 box has a size; 0 by 0 has none.
    EXPECT_TRUE(nodes.at("eb").has_size);
    // The entry exists, as at would throw otherwise, but its size is not marked as set.
    EXPECT_FALSE(nodes.at("ea").has_size);
    EXPECT_EQ(nodes.at("eg"), node_entry(0, 0, 300, 200, true, true, GeometryOrigin::Computed));
    EXPECT_EQ(nodes.size(), 3u);  // c has no element

    // A frame whose element has any entry is left alone.
    model::ViewLayout layout;
    // Blank in position and size, yet its presence alone keeps the capture from writing the
    // frame's box.
    layout.nodes["eg"] = node_entry(0, 0, 0, 0, false, false, GeometryOrigin::Unset);
    model::CanonicalDocument framed = document_with(layout);
    capture_view_layout(framed, "v", FlowchartFamilyState{f.state});
    EXPECT_EQ(framed.find_view("v")->layout.nodes.at("eg"), layout.nodes.at("eg"));
}

// For routes the origin decides. Stored and NotPersisted points stay, while Unset and Computed
// ones are replaced and lose their lock, so a lock by itself does not hold a route the way it
// holds a node.
TEST(ViewCapture, RoutesFollowTheirOrigin) {
    struct Case {
        const char* name;
        std::optional<model::EdgeLayout> stored;  // of r1
        model::EdgeLayout want;
    };
    const std::vector<model::LayoutPoint> laid_out{{50, 60}, {50, 120}};
    // Three points against the fixture's two, so a route that was kept cannot be mistaken for one
    // that was captured.
    const std::vector<model::LayoutPoint> old{{1, 1}, {2, 2}, {3, 3}};
    const Case cases[] = {
        {"none", std::nullopt, route_entry(laid_out, GeometryOrigin::Computed)},
        {"computed, locked", route_entry(old, GeometryOrigin::Computed, true),
         route_entry(laid_out, GeometryOrigin::Computed)},
        {"a drag's", route_entry(old, GeometryOrigin::NotPersisted), route_entry(old, GeometryOrigin::NotPersisted)},
        {"the user's", route_entry(old, GeometryOrigin::Stored, true), route_entry(old, GeometryOrigin::Stored, true)},
        {"unset", route_entry(old, GeometryOrigin::Unset, true), route_entry(laid_out, GeometryOrigin::Computed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        model::ViewLayout layout;
        if (c.stored) layout.edges["r1"] = *c.stored;
        // An empty route is not captured: r2's entry keeps its points.
        layout.edges["r2"] = route_entry(old, GeometryOrigin::Unset);
        model::CanonicalDocument document = document_with(layout);
        capture_view_layout(document, "v", FlowchartFamilyState{f.state});
        const auto& edges = document.find_view("v")->layout.edges;
        EXPECT_EQ(edges.at("r1"), c.want);
        EXPECT_EQ(edges.at("r2"), route_entry(old, GeometryOrigin::Unset));
        EXPECT_EQ(edges.count("r3"), 0u);
    }
}

TEST(ViewCapture, CollectedRoutesKeepTheFirstEdgeOfAKey) {
    Fixture f;
    // A fourth edge drawing r1 again, routed elsewhere.
    const std::uint32_t again = f.edge(f.b, f.c, "r1");
    f.state.layout.edge_routes[again] = {{0, 0}, {9, 9}};
    // Starts with a leftover entry to show that collecting replaces the map's content instead of
    // adding to it.
    RoutedEdgeCaptures routes{{"stale", {}}};
    collect_routes_by_edge_id(routes, f.state.layout, f.state.edge_index, GeometryOrigin::NotPersisted);
    ASSERT_EQ(routes.size(), 1u);
    // Two edges are linked to r1; the points are those of ab, which was added first, and not 0, 0
    // to 9, 9.
    EXPECT_EQ(routes.at("r1").waypoints, (std::vector<glm::vec2>{{50, 60}, {50, 120}}));
    EXPECT_EQ(routes.at("r1").origin, GeometryOrigin::NotPersisted);
    EXPECT_FALSE(routes.at("r1").locked);

    // The map still holds r1 here. None of the listed keys has points to offer, the unknown key is
    // skipped without an error, and the old entry goes.
    collect_routes_by_edge_key(routes, f.state.layout, f.state.edge_index, GeometryOrigin::Computed,
                               {"r2", "r3", "unknown"});
    EXPECT_TRUE(routes.empty());
    collect_routes_by_edge_key(routes, f.state.layout, f.state.edge_index, GeometryOrigin::Computed, {"r1"});
    ASSERT_EQ(routes.size(), 1u);
}

// Serves to make a variant valueless: emplace destroys the held value before it constructs the new
// one, and the throw in this conversion happens in between.
struct ThrowsOnConversion {
    operator MarkdownState() const { throw std::runtime_error("no state"); }
};

TEST(ViewCapture, WhatIsCapturedFromWhichState) {
    Fixture f;
    // A view that is not there: nothing happens.
    model::CanonicalDocument document = document_with({});
    capture_view_layout(document, "other", FlowchartFamilyState{f.state});
    EXPECT_TRUE(document.find_view("v")->layout.empty());

    // Computed entries go even when the state captures nothing.
    model::ViewLayout layout;
    layout.nodes["ea"] = node_entry(1, 2, 3, 4, true, true, GeometryOrigin::Computed);
    layout.nodes["eb"] = node_entry(1, 2, 3, 4, true, true, GeometryOrigin::Stored);
    for (DiagramState state : {DiagramState{}, DiagramState{GanttState{}}, DiagramState{SequenceState{}}}) {
        model::CanonicalDocument gantt = document_with(layout);
        capture_view_layout(gantt, "v", state);
        // The Computed entry ea is gone and the Stored entry eb remains.
        EXPECT_EQ(gantt.find_view("v")->layout.nodes.size(), 1u);
    }

    // Every graph-based part of a mixed view is captured.
    MixedState mixed;
    // An empty part ahead of the graph-based one must not end the walk over the parts.
    mixed.parts.push_back({"p0", std::monostate{}});
    mixed.parts.push_back({"p1", ErState{f.state, {}}});
    model::CanonicalDocument parts = document_with({});
    capture_view_layout(parts, "v", mixed);
    EXPECT_EQ(parts.find_view("v")->layout.nodes.size(), 3u);

    DiagramState valueless;
    EXPECT_THROW(valueless.emplace<MarkdownState>(ThrowsOnConversion{}), std::runtime_error);
    // A valueless state is reported by an exception and not treated like an empty one.
    EXPECT_THROW(capture_view_layout(parts, "v", valueless), std::bad_variant_access);
}

}  // namespace
}  // namespace app
