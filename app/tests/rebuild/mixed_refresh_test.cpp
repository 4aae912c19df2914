/*
 * Checks the refresh that follows a move in a mixed diagram: routes inside the parts, part bounds,
 * group frames and the links between parts are brought up to date without a new layout.
 * RefreshScene builds two parts whose base layout equals the drawn one, so a box that differs from
 * its base counts as moved. Edges inside a part are routed again when a box has moved, while links
 * go by whether an end has a stored position. The parts are handled first and in order, so an
 * error in one of them leaves the frames and links as they were.
 */
#include "app/rebuild/mixed_refresh.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "mixed_fixture.hpp"

namespace app::detail {
namespace {

using testing::MixedDocument;
using Route = std::vector<glm::vec2>;

// Marker routes that fit no pair of boxes in the scene. Comparing with them tells whether a route
// was kept or made anew, so they have to differ from anything the router would return.
const Route kOldLink13{{9, 9}, {8, 8}};
const Route kOldLink24{{7, 7}, {6, 6}};
const Route kOldEdge{{1, 1}, {2, 2}};

// Part "a" draws e1 above e2, part "b" e3 above e4, each with one edge and
// the base layout where the rebuild left it; links run e1 to e3 and e2 to
// e4 along routes of their own.
struct RefreshScene {
    RefreshScene() {
        mixed.parts.push_back(part("a", "A", "e1", "e2", 0));
        mixed.parts.push_back(part("b", "B", "e3", "e4", 400));
        for (const char* id : {"e1", "e2", "e3", "e4"}) doc.element(id);
        doc.relate("r13", "e1", "e3");
        doc.relate("r24", "e2", "e4");
        mixed.links.push_back(link("r13", kOldLink13));
        mixed.links.push_back(link("r24", kOldLink24));
    }

    static MixedPart part(const std::string& id, const std::string& prefix, const std::string& top,
                          const std::string& bottom, float x) {
        MixedPart made = testing::flowchart_part(
            id, {{prefix + "1", top, {x, 0, 80, 40}}, {prefix + "2", bottom, {x, 200, 80, 40}}});
        FlowchartState& state = *graph_state_part(made.state);
        // The base takes the boxes as they are now. Boxes moved afterwards differ from it, and
        // nodes added afterwards are not in this copy.
        state.base_layout.nodes = state.layout.nodes;
        testing::add_drawn_edge(state, prefix + "1", prefix + "2", kOldEdge);
        // From the top of the upper box to the bottom of the lower one: 200 + 40 = 240.
        made.bounds = {x, 0, 80, 240};
        return made;
    }

    static MixedLink link(const std::string& id, Route route) {
        MixedLink made;
        made.id = id;
        made.points = std::move(route);
        return made;
    }

    FlowchartState& state(std::size_t part) { return *graph_state_part(mixed.parts[part].state); }
    std::uint32_t node(std::size_t part, const std::string& key) { return state(part).node_index.at(key); }

    // A drag as the part's behaviour does it: the drawn box and the stored position.
    void move(std::size_t part, const std::string& key, glm::vec2 to) {
        diagram::layout::NodeBox& box = state(part).layout.nodes.at(node(part, key));
        box.x = to.x;
        box.y = to.y;
        state(part).overrides.set_position(node(part, key), to);
    }

    // Looks a link up by id, since a refresh may drop links and shift the positions in the list.
    const Route& link_route(const std::string& id) {
        for (const MixedLink& l : mixed.links) {
            if (l.id == id) return l.points;
        }
        throw std::out_of_range(id);
    }

    // The view is added on the first call only, so a test can refresh more than once. The second
    // document is optional and stands for the one being shown.
    void refresh(const model::CanonicalDocument* shown = nullptr) {
        if (doc.document.find_view(doc.view.id) == nullptr) doc.document.add_view(doc.view);
        MixedRefreshInputs inputs;
        inputs.document = &doc.document;
        inputs.shown = shown;
        inputs.layout_config = &config;
        refresh_mixed_regions(mixed, inputs);
    }

    MixedState mixed;
    MixedDocument doc;
    diagram::layout::LayoutConfig config;
};

struct MixedRefresh : ::testing::Test, RefreshScene {};

TEST_F(MixedRefresh, MovesRerouteTheirEdgesAndTheLinksOfPinnedEnds) {
    struct Case {
        const char* what;
        bool move_e1;    // dragged to (0, -100), which stores its position
        bool pin_e4;     // a stored position it did not move from
        bool link13_rerouted;
        bool link24_rerouted;
    };
    // The last case separates the two rules: e4 is pinned where it already stands, so its link is
    // routed again while the edge inside its part keeps its route.
    const Case cases[] = {
        {"nothing moved or stored", false, false, false, false},
        {"e1 moved", true, false, true, false},
        {"e4 stored, not moved", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefreshScene fixture;
        if (c.move_e1) fixture.move(0, "A1", {0, -100});
        if (c.pin_e4) fixture.state(1).overrides.set_position(fixture.node(1, "B2"), {400, 200});
        // Copied before the refresh, because part "b" must come out with the same boxes and edge
        // routes in all the cases.
        const diagram::layout::LayoutResult other_before = fixture.state(1).layout;
        fixture.refresh();

        const Route& edge = fixture.state(0).layout.edge_routes.begin()->second;
        if (c.move_e1) {
            ASSERT_GE(edge.size(), 2u);
            // The moved box spans y from -100 to -60, so the edge down to e2 starts at its bottom
            // side.
            EXPECT_EQ(edge.front().y, -60.0f) << "leaves the moved box";
            // The bounds now reach from -100 to e2's bottom at 240, which makes the height 340.
            EXPECT_EQ(fixture.mixed.parts[0].bounds, (ui2::Rect{0, -100, 80, 340}));
        } else {
            EXPECT_EQ(edge, kOldEdge);
            EXPECT_EQ(fixture.mixed.parts[0].bounds, (ui2::Rect{0, 0, 80, 240}));
        }
        EXPECT_EQ(fixture.state(1).layout.nodes, other_before.nodes) << "the other part keeps its geometry";
        EXPECT_EQ(fixture.state(1).layout.edge_routes, other_before.edge_routes);
        ASSERT_EQ(fixture.mixed.links.size(), 2u);
        EXPECT_EQ(fixture.link_route("r13") != kOldLink13, c.link13_rerouted);
        EXPECT_EQ(fixture.link_route("r24") != kOldLink24, c.link24_rerouted);
        if (c.link13_rerouted) {
            // The middle of the moved box's right side: x is 0 + 80 and y is -100 + 20 = -80.
            EXPECT_EQ(fixture.link_route("r13").front(), glm::vec2(80, -80)) << "from the moved box's side";
        }
    }
}

TEST_F(MixedRefresh, RoutesStartOverFromTheBaseAndNewNodesNeverCountAsMoved) {
    FlowchartState& a = state(0);
    // Added after the base boxes were copied, so there is no earlier place to compare it with. It
    // must not be taken for a moved node, or its edge would be routed again.
    const std::uint32_t fresh = testing::add_drawn_node(a, {"A3", "e5", {200, 100, 40, 40}});
    diagram::DiagramEdge edge;
    edge.from = fresh;
    edge.to = node(0, "A1");
    const std::uint32_t id = a.graph.add_edge(std::move(edge));
    a.base_layout.edge_routes[id] = kOldEdge;
    // The drawn routes of both edges are changed here while the base routes stay. A refresh that
    // worked on from the drawn routes would keep these points instead of returning to the base.
    a.layout.edge_routes[id] = {{5, 5}, {6, 6}};
    a.layout.edge_routes[a.graph.edges.front().id] = {{3, 3}, {4, 4}};
    refresh();
    EXPECT_EQ(a.layout.edge_routes.at(id), kOldEdge);
    EXPECT_EQ(a.layout.edge_routes.at(a.graph.edges.front().id), kOldEdge);
    // The new box ends at x 200 + 40 = 240 and lies within the old height, so only the width
    // grows, from 80 to 240.
    EXPECT_EQ(mixed.parts[0].bounds, (ui2::Rect{0, 0, 240, 240})) << "the new node counts in the bounds";
}

TEST_F(MixedRefresh, WithoutFramesOrLinksOnlyThePartsAreRefreshed) {
    mixed.links.clear();
    // The group has two drawn members but no frame yet. A refresh updates the frames that are
    // there and does not create new ones.
    doc.group("g", {"e1", "e3"});
    move(0, "A1", {0, -100});
    refresh();
    EXPECT_TRUE(mixed.groups.empty());
    EXPECT_TRUE(mixed.links.empty());
    EXPECT_EQ(state(0).layout.edge_routes.begin()->second.front().y, -60.0f);
}

TEST_F(MixedRefresh, FramesFollowTheirMembersAndLinksOfGoneRelationshipsDrop) {
    doc.group("g", {"e1", "e3"}, "G");
    // The frame starts with a placeholder rectangle, so the final value can only come from the
    // refresh.
    mixed.groups.push_back({"g", "G", {0, 0, 1, 1}, 0, 2});
    // The relationship of this link is added only to the shown document further down, while the
    // one called "gone" is in neither document.
    mixed.links.push_back(link("elsewhere", {{0, 0}, {1, 1}}));
    mixed.links.push_back(link("gone", {{0, 0}, {1, 1}}));
    MixedDocument shown;
    for (const char* id : {"e1", "e2", "e3", "e4"}) shown.element(id);
    shown.relate("elsewhere", "e2", "e3");
    move(0, "A1", {0, -100});
    refresh(&shown.document);

    ASSERT_EQ(mixed.groups.size(), 1u);
    // The members e1 at (0, -100) and e3 at (400, 0) span 480 by 140. With 24 at the sides and
    // bottom and 50 at the top this becomes 528 by 214, starting at (-24, -150).
    EXPECT_EQ(mixed.groups[0].frame, (ui2::Rect{-24, -150, 528, 214})) << "around e1 moved and e3";
    std::vector<std::string> ids;
    for (const MixedLink& l : mixed.links) ids.push_back(l.id);
    // A link stays if either document has its relationship: r13 and r24 are only in the edited
    // one, "elsewhere" only in the shown one.
    EXPECT_EQ(ids, (std::vector<std::string>{"r13", "r24", "elsewhere"}));
    EXPECT_EQ(link_route("elsewhere"), (Route{{0, 0}, {1, 1}})) << "neither end pinned: the route stays";
}

TEST_F(MixedRefresh, APartWithoutADiagramStopsTheRefreshAfterThePartsBeforeIt) {
    // The insertion moves part "b" from index 1 to index 2, which is why the checks below use
    // state(2).
    mixed.parts.insert(mixed.parts.begin() + 1, MixedPart{"empty", std::monostate{}, {1, 2, 3, 4}});
    move(0, "A1", {0, -100});
    state(2).layout.edge_routes.begin()->second = {{3, 3}, {4, 4}};
    try {
        refresh();
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Mixed region has no rendered graph");
    }
    // The refresh is not all or nothing. Parts before the one without a diagram keep their new
    // routes, so a caller that catches the error holds a partly refreshed state.
    EXPECT_EQ(state(0).layout.edge_routes.begin()->second.front().y, -60.0f) << "the first part was refreshed";
    EXPECT_EQ(state(2).layout.edge_routes.begin()->second, (Route{{3, 3}, {4, 4}})) << "the last one was not";
    // The links come after the parts, so even the link of the moved e1 has its old route.
    EXPECT_EQ(link_route("r13"), kOldLink13);
}

TEST(RefreshRegionBounds, AroundNodesAndFramesOrAsBefore) {
    MixedPart drawn = testing::flowchart_part("a", {{"N", "n", {10, 20, 30, 40}}});
    graph_state_part(drawn.state)->layout.subgraph_boxes[1] = {-5, 50, 10, 100};
    MixedPart bare = testing::flowchart_part("b", {});
    MixedPart none{"c", std::monostate{}, {}};
    struct Case {
        const char* what;
        MixedPart* part;
        ui2::Rect want;
    };
    const Case cases[] = {
        {"nodes and frames", &drawn, {-5, 20, 45, 130}},
        {"no box", &bare, {7, 7, 7, 7}},
        {"no diagram", &none, {7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value no case would compute, so a part with nothing to measure shows that its former
        // bounds were kept and not reset to zero.
        c.part->bounds = {7, 7, 7, 7};
        refresh_region_bounds(*c.part);
        EXPECT_EQ(c.part->bounds, c.want);
    }
}

}  // namespace
}  // namespace app::detail
