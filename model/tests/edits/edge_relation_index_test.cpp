/*
 * Checks the lookup in both directions between graph edges and relationship ids, and that a miss
 * on a persisted relationship is logged.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/log_message.hpp"
#include "diagram/graph.hpp"
#include "model/edits/edge_relation_index.hpp"

namespace {

TEST(EdgeRelationIndex, LaterEdgeWinsAndMissesWarn) {
    diagram::DiagramGraph graph;
    // Edge ids count from 1 here. Edge 2 has no relationship and is not indexed, and edge 3
    // replaces edge 1 as the answer for "r".
    for (const char* id : {"r", "", "r"}) {
        diagram::DiagramEdge e;
        e.relationship_id = id;
        graph.add_edge(std::move(e));
    }
    const app::EdgeRelationIndex index(graph);
    EXPECT_EQ(index.relationship_by_edge.size(), 2u);
    EXPECT_EQ(index.edge_for_relationship("r"), std::optional<std::uint32_t>(3));
    EXPECT_EQ(index.relationship_for_edge(2), std::nullopt);

    std::vector<std::string> lines;
    app::set_log_sink([&](int, const std::string& text) { lines.push_back(text); });
    EXPECT_EQ(index.edge_for_persisted_relationship("R", "t"), std::nullopt);
    // Raising the level mutes the second miss, so one line is expected.
    app::set_min_log_level(app::kLogError);
    EXPECT_EQ(index.edge_for_persisted_relationship("R", "t"), std::nullopt);
    app::set_min_log_level(app::kLogDebug);
    // The sink refers to the local vector, so it must be removed before the test returns.
    app::set_log_sink({});
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
