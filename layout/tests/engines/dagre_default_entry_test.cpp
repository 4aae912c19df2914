/*
 * Runs the Dagre engine with its own layered layout on one flowchart that has a cycle, a group and
 * a locked node. Apart from the locked node's position it checks how boxes lie to each other, not
 * their coordinates, so a change of spacing need not break it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/engines/dagre_engine.hpp"
#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::moved_to;
using layout::testing::node;

// Shared borders count as inside.
bool inside(glm::vec2 outerPos, glm::vec2 outerSize, glm::vec2 pos, glm::vec2 size) {
    return outerPos.x <= pos.x && outerPos.y <= pos.y && pos.x + size.x <= outerPos.x + outerSize.x &&
           pos.y + size.y <= outerPos.y + outerSize.y;
}

// The Dagre engine with its own layered layout on a small flowchart: a
// decision with two branches, a group round the work, and the end pinned.
TEST(DagreDefaultEntry, LaysOutAFlowchartKeepingTheLockedNodeAndFramingTheGroup) {
    const DagreEngine engine{DagreParameters{}};
    LayoutInput in;
    in.nodes = {node("start", 80, 40), node("check", 100, 50), node("work", 90, 40), node("retry", 70, 30),
                node("end", 80, 40)};
    // check, work and retry form a cycle, so the ranks cannot run downwards along every edge.
    in.edges = {edge("start", "check"), edge("check", "work"), edge("work", "retry"), edge("retry", "check"),
                edge("check", "end"), edge("work", "end")};
    in.groups = {group("loop", {"work", "retry"})};
    // The second argument gives positions by node id, and true locks the node there.
    const auto out = engine.layout(in, {{"end", moved_to({600, 500}, true)}});

    EXPECT_EQ(out.status, LayoutStatus::complete);
    ASSERT_EQ(out.nodes.size(), 5u);
    EXPECT_EQ(out.nodes.at("end").position, glm::vec2(600, 500));
    const std::vector<std::string> ids{"start", "check", "work", "retry", "end"};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const NodeBox& a = out.nodes.at(ids[i]);
        // Starting behind i tests each pair once, ten for five nodes. Two boxes are apart when one
        // ends before the other begins on either axis; touching is allowed.
        for (std::size_t j = i + 1; j < ids.size(); ++j) {
            const NodeBox& b = out.nodes.at(ids[j]);
            const bool apart = a.position.x + a.size.x <= b.position.x || b.position.x + b.size.x <= a.position.x ||
                               a.position.y + a.size.y <= b.position.y || b.position.y + b.size.y <= a.position.y;
            EXPECT_TRUE(apart) << ids[i] << " and " << ids[j];
        }
    }
    // Ranks run down the page: the decision sits below the start.
    EXPECT_LT(out.nodes.at("start").position.y, out.nodes.at("check").position.y);
    ASSERT_EQ(out.groups.count("loop"), 1u);
    const GroupBox& frame = out.groups.at("loop");
    for (const char* member : {"work", "retry"}) {
        const NodeBox& box = out.nodes.at(member);
        EXPECT_TRUE(inside(frame.position, frame.size, box.position, box.size)) << member;
    }
    ASSERT_TRUE(out.layered_data.has_value());
    // Edges at the locked node count too, though their paths may be empty.
    EXPECT_EQ(out.layered_data->edge_paths.size(), in.edges.size());
}

}  // namespace
