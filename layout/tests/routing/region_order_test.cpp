/*
 * Checks how the concurrent regions of a composite state become ordering constraints for the
 * layout, and which scopes are reported for engines that cannot honour a region axis. The model
 * supplies each scope's axis and the diagram direction, while the region ids and their order come
 * from the lane subgraphs in the graph. Constraints are compared as text, so pair order and kind
 * are checked together.
 */
#include "layout/routing/region_order.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/statediag/state_model.hpp"
#include "tests/support/diagram_fixtures.hpp"

namespace {

using diagram::layout::statediag::region_order_constraints;
using diagram::layout::statediag::scopes_with_unsupported_region_axis;
using diagram::statediag::CompositeInfo;
using diagram::statediag::StateDiagramModel;
using layout::testing::add_subgraph;
using Constraints = std::vector<layout::LayoutConstraint>;

std::string dump(const Constraints& constraints) {
    std::string out;
    for (const auto& c : constraints)
        out += "(" + c.from + "," + c.to + "," + std::to_string(static_cast<int>(c.kind)) + ")";
    return out;
}

// The axis is a plain number so that the case tables can feed it directly. The regions are only
// counted, so default-built entries will do.
CompositeInfo scope(std::string id, std::size_t regions, std::uint8_t axis) {
    CompositeInfo info;
    info.id = std::move(id);
    info.regions.resize(regions);
    info.region_axis = static_cast<diagram::statediag::RegionAxis>(axis);
    return info;
}

// Composite "S" with region subgraphs A, B, C in graph order, a plain child
// between them, and a region of another parent.
diagram::DiagramGraph regions_graph() {
    // Insertion order matters, since the expected chains follow it. The plain child and the lane
    // under T must not appear in any constraint for S.
    diagram::DiagramGraph graph;
    const auto s = add_subgraph(graph, "S");
    const auto other = add_subgraph(graph, "T");
    const auto lane = diagram::SubgraphKind::ConcurrencyLane;
    add_subgraph(graph, "A", {}, s, lane);
    add_subgraph(graph, "plain", {}, s);
    add_subgraph(graph, "B", {}, s, lane);
    add_subgraph(graph, "elsewhere", {}, other, lane);
    add_subgraph(graph, "C", {}, s, lane);
    return graph;
}

TEST(RegionOrderConstraints, ByAxisAndDirection) {
    struct Case {
        std::uint8_t axis;
        std::uint8_t direction;
        const char* expected;
    };
    // Three regions give two constraints, one for each neighbouring pair. Some directions swap the
    // ends of each pair: axis 2 with direction 2 yields (B,A) and (C,B) instead of (A,B) and
    // (B,C).
    const Case cases[] = {
        {2, 1, "(A,B,0)(B,C,0)"}, {2, 3, "(A,B,0)(B,C,0)"}, {2, 0, "(A,B,1)(B,C,1)"},
        {2, 2, "(B,A,1)(C,B,1)"}, {1, 0, ""},               {1, 2, ""},
        {1, 1, "(A,B,1)(B,C,1)"}, {1, 3, "(B,A,1)(C,B,1)"}, {0, 1, ""},
        {3, 0, ""},
    };
    const diagram::DiagramGraph graph = regions_graph();
    for (const Case& c : cases) {
        StateDiagramModel model;
        model.direction = static_cast<diagram::Direction>(c.direction);
        model.composites.push_back(scope("S", 3, c.axis));
        EXPECT_EQ(dump(region_order_constraints(model, graph)), c.expected)
            << "axis " << int(c.axis) << " direction " << int(c.direction);
    }
}

TEST(RegionOrderConstraints, ScopesWithoutTwoRegionsGiveNothing) {
    diagram::DiagramGraph graph = regions_graph();
    const auto lone = add_subgraph(graph, "Lone");
    add_subgraph(graph, "only", {}, lone, diagram::SubgraphKind::ConcurrencyLane);
    StateDiagramModel model;
    model.direction = diagram::Direction::left_right;
    // In turn: a scope listing one region, one with a single lane in the graph, one with no
    // subgraph, and one that qualifies.
    model.composites = {scope("S", 1, 2), scope("Lone", 2, 2), scope("Missing", 2, 2), scope("S", 2, 2)};
    // Only the last scope counts, whatever its regions list says beyond two.
    EXPECT_EQ(dump(region_order_constraints(model, graph)), "(A,B,0)(B,C,0)");
}

TEST(RegionOrderConstraints, OnlyOtherEnginesListScopesWithAnAxis) {
    StateDiagramModel model;
    model.composites = {scope("a", 2, 1), scope("b", 1, 2), scope("c", 3, 0), scope("d", 2, 2)};
    for (const int kind : {0, 9, -1, 10})
        EXPECT_TRUE(scopes_with_unsupported_region_axis(model, static_cast<layout::LayoutEngineKind>(kind)).empty());
    // The result holds indices into composites. Scope b has one region and c has axis 0, which
    // leaves 0 and 3.
    for (const int kind : {1, 2, 7, 8})
        EXPECT_EQ(scopes_with_unsupported_region_axis(model, static_cast<layout::LayoutEngineKind>(kind)),
                  (std::vector<std::size_t>{0, 3}));
}

}  // namespace
