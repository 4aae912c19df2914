/*
 * Checks which node geometry and edge routes count as valid, how layouts compare, and what a
 * layout reset removes. The helpers take the geometry origin as a raw number, so that tests can
 * also use values outside the named ones. The reset tests share a document with two views holding
 * the same nodes and edges, so differing results come from the view type or from the reset's
 * arguments. The last test pins down the mapping from trivia targets to object kinds by number.
 */
#include "model/fields/layout_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace model {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The defaults are finite and carry a position but no size; a test then spoils one aspect at a
// time. y and w are fixed because no case varies them.
NodeLayout node(std::uint8_t origin, bool position = true, bool size = false, float x = 1.0f, float h = 1.0f) {
    NodeLayout n;
    n.x = x;
    n.y = 2.0f;
    n.w = 3.0f;
    n.h = h;
    n.has_position = position;
    n.has_size = size;
    n.origin = static_cast<GeometryOrigin>(origin);
    return n;
}

// Passing an empty list gives an edge without a route, which must differ from the single-point
// default.
EdgeLayout edge(std::uint8_t origin, std::vector<LayoutPoint> points = {{1.0f, 2.0f}}) {
    EdgeLayout e;
    e.waypoints = std::move(points);
    e.origin = static_cast<GeometryOrigin>(origin);
    return e;
}

TEST(LayoutRules, NodeGeometryValidity) {
    struct Case {
        NodeLayout node;
        bool valid;
    };
    // Having either a position or a size is enough, but not having neither. Origins 1 and 2 are
    // refused, while 0, 3 and the out-of-range 200 pass. Numbers must be finite: the infinite
    // height is refused even though has_size is false, and the largest float is accepted.
    const Case cases[] = {
        {node(0, false, true), true},
        {node(0, false, false), false},
        {node(1), false},
        {node(2, true, true), false},
        {node(3), true},
        {node(200), true},
        {node(0, true, false, kNaN), false},
        {node(0, true, false, 1.0f, kInf), false},
        {node(0, true, false, std::numeric_limits<float>::max()), true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(is_valid_node_geometry(cases[i].node), cases[i].valid) << "case " << i;
    }
}

TEST(LayoutRules, EdgeRouteValidity) {
    // Edges are stricter about origin than nodes: 0 is refused here although nodes accept it, and
    // so is 4. The route also needs at least one point, and one NaN coordinate spoils the whole of
    // it.
    EXPECT_FALSE(is_valid_edge_route(edge(0)));
    EXPECT_TRUE(is_valid_edge_route(edge(3)));
    EXPECT_FALSE(is_valid_edge_route(edge(3, {})));
    EXPECT_FALSE(is_valid_edge_route(edge(4)));
    EXPECT_FALSE(is_valid_edge_route(edge(3, {{1.0f, 1.0f}, {kNaN, 0.0f}})));
}

TEST(LayoutRules, EdgeRouteEquality) {
    EdgeLayout a = edge(3, {{1.0f, 2.0f}});
    EdgeLayout b = a;
    EXPECT_TRUE(a == b);
    b.locked = true;
    EXPECT_FALSE(a == b);
    EdgeLayout n1 = edge(3, {{kNaN, 2.0f}});
    EdgeLayout n2 = n1;
    // NaN never equals itself, so a route containing one differs even from its own copy. Comparing
    // layouts to detect changes would therefore always report a difference for it.
    EXPECT_FALSE(n1 == n2);
}

TEST(LayoutRules, EmptyIgnoresVersion) {
    ViewLayout layout;
    layout.version = 7;
    EXPECT_TRUE(layout.empty());
    layout.edges.emplace("e", edge(3));
    EXPECT_FALSE(layout.empty());
}

// Entry names carry their origin: "n2" is the node with origin 2 and "e2" the edge. After a reset,
// the remaining names show directly which origins survived.
class ClearSeededLayout : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [id, type] : {std::pair{"plain", ViewType::Generic}, std::pair{"mixed", ViewType::Mixed}}) {
            View view;
            view.id = id;
            view.type = type;
            for (std::uint8_t origin = 0; origin < 4; ++origin) {
                view.layout.nodes.emplace("n" + std::to_string(origin), node(origin));
                view.layout.edges.emplace("e" + std::to_string(origin), edge(origin));
            }
            doc.add_view(std::move(view));
        }
    }
    std::vector<std::string> nodes(const char* view) const { return keys(doc.find_view(view)->layout.nodes); }
    std::vector<std::string> edges(const char* view) const { return keys(doc.find_view(view)->layout.edges); }
    template <class Map>
    static std::vector<std::string> keys(const Map& map) {
        // Sorted, so the expected lists hold whatever order the map iterates in.
        std::vector<std::string> out;
        for (const auto& entry : map) out.push_back(entry.first);
        std::sort(out.begin(), out.end());
        return out;
    }
    CanonicalDocument doc;
};

TEST_F(ClearSeededLayout, FullResetKeepsSeededNodesOfMixedViewsOnly) {
    // No view id means every view. Origins 1 and 2 go, with one exception: in the mixed view the
    // node of origin 1 stays, though the edge of that origin does not.
    doc.clear_seeded_layout(kFullLayoutReset, std::nullopt);
    EXPECT_EQ(nodes("plain"), (std::vector<std::string>{"n0", "n3"}));
    EXPECT_EQ(edges("plain"), (std::vector<std::string>{"e0", "e3"}));
    EXPECT_EQ(nodes("mixed"), (std::vector<std::string>{"n0", "n1", "n3"}));
    EXPECT_EQ(edges("mixed"), (std::vector<std::string>{"e0", "e3"}));
}

TEST_F(ClearSeededLayout, SeededResetOfOneView) {
    // This mode removes origin 1 alone, and from the named view even though it is mixed; the
    // exception for nodes applies to the full reset.
    doc.clear_seeded_layout(kSeededLayoutReset, std::string("mixed"));
    EXPECT_EQ(nodes("mixed"), (std::vector<std::string>{"n0", "n2", "n3"}));
    EXPECT_EQ(edges("mixed"), (std::vector<std::string>{"e0", "e2", "e3"}));
    EXPECT_EQ(nodes("plain").size(), 4u);
}

TEST_F(ClearSeededLayout, UnknownModeOrViewChangesNothing) {
    // Comparing whole documents shows that nothing at all was touched. This works because the
    // fixture's coordinates are finite; a NaN would make the copies unequal.
    const CanonicalDocument before = doc;
    doc.clear_seeded_layout(2, std::nullopt);
    doc.clear_seeded_layout(kFullLayoutReset, std::string("missing"));
    EXPECT_TRUE(doc == before);
}

TEST(LayoutRules, TriviaTargetObjectKinds) {
    // Targets are given by number, so renumbering the enumeration breaks this test. 255 shows that
    // a value far outside the range maps to none instead of failing.
    const std::vector<std::pair<int, ObjectKind>> cases = {
        {0, ObjectKind::none},      {5, ObjectKind::stream},    {8, ObjectKind::element},
        {9, ObjectKind::relation},  {11, ObjectKind::relation}, {15, ObjectKind::relation},
        {17, ObjectKind::element},  {18, ObjectKind::stream},   {19, ObjectKind::element},
        {21, ObjectKind::element},  {22, ObjectKind::stream},   {23, ObjectKind::none},
        {24, ObjectKind::stream},   {25, ObjectKind::none},     {26, ObjectKind::none},
        {255, ObjectKind::none},
    };
    for (const auto& [kind, expected] : cases) {
        EXPECT_EQ(trivia_target_object_kind(static_cast<TriviaTarget>(kind)), expected) << kind;
    }
    // The totals cover the numbers from 0 to 26 that the table above leaves out: 9 + 3 + 6 = 18
    // have an object kind and the remaining 9 of the 27 map to none.
    int elements = 0, relations = 0, streams = 0;
    for (int kind = 0; kind < 27; ++kind) {
        switch (trivia_target_object_kind(static_cast<TriviaTarget>(kind))) {
            case ObjectKind::element: ++elements; break;
            case ObjectKind::relation: ++relations; break;
            case ObjectKind::stream: ++streams; break;
            default: break;
        }
    }
    EXPECT_EQ(elements, 9);
    EXPECT_EQ(relations, 3);
    EXPECT_EQ(streams, 6);
}

}  // namespace
}  // namespace model
