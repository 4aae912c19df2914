/*
 * Checks where transition labels land on edge routes and which subgraph a node belongs to. A
 * label's measure and its route meet in a LayoutResult under one edge id, and the placed labels
 * come back through an output vector. The subgraph test builds a small graph and asks by node id,
 * where 0 means no container.
 */
#include "diagram/layout/state_labels.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/graph.hpp"

namespace {

using diagram::layout::LayoutResult;
using diagram::layout::statediag::PlacedLabel;
using diagram::layout::statediag::transition_label_size;
using diagram::layout::statediag::TransitionLabelMeasure;

std::vector<PlacedLabel> place(const std::vector<glm::vec2>& route, TransitionLabelMeasure m) {
    LayoutResult r;
    r.edge_routes[m.edge_id] = route;
    std::vector<PlacedLabel> out{PlacedLabel{}};  // cleared first
    r.place_transition_labels(std::vector<TransitionLabelMeasure>{m}, out);
    return out;
}

TEST(TransitionLabels, SizeStacksTheLineOverTheBox) {
    // The width is the larger of the two, and the height adds a gap of 4: 12 + 4 + 20 = 36. An
    // empty line drops the gap too.
    EXPECT_EQ(transition_label_size({1, 30, 12, 40, 20}), glm::vec2(40, 36));
    EXPECT_EQ(transition_label_size({1, 50, 12, 40, 20}), glm::vec2(50, 36));
    EXPECT_EQ(transition_label_size({1, 0, 0, 40, 20}), glm::vec2(40, 20));
}

TEST(TransitionLabels, PlacedAtTheMiddleOfTheRoute) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> route;
        TransitionLabelMeasure measure;
        PlacedLabel placed;
    };
    // Labels stay 8 clear of the route. With a line the height is 36, so above y = 50 the label
    // starts at 50 - 8 - 36 = 6, which puts the line's centre at 12 and the box at 22. Beside a
    // vertical run it is centred on the point, 90 - 18 = 72, and the line is left-aligned: 8 + 30
    // / 2 = 23.
    const Case cases[] = {
        // Above a horizontal segment whose middle is (100, 50).
        {"no line", {{50, 50}, {150, 50}}, {4, 0, 0, 40, 20}, {4, 80, 22, 40, 20, 100, 22}},
        {"with a line", {{50, 50}, {150, 50}}, {4, 30, 12, 40, 20}, {4, 80, 22, 40, 20, 100, 12}},
        // Right of a vertical segment: halfway along the whole route, (0, 90).
        {"vertical", {{0, 0}, {0, 100}, {0, 20}}, {4, 30, 12, 40, 20}, {4, 8, 88, 40, 20, 23, 78}},
        {"coincident points", {{5, 5}, {5, 5}}, {4, 0, 0, 40, 20}, {4, 13, -5, 40, 20, 13, -5}},
        {"bend", {{0, 0}, {60, 0}, {60, 40}}, {4, 0, 0, 10, 10}, {4, 45, -18, 10, 10, 50, -18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = place(c.route, c.measure);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], c.placed);
    }
}

TEST(TransitionLabels, RoutesOfFewerThanTwoPointsGetNoLabel) {
    // A single point has no segment to sit on, and edge 9 below has no route entry at all.
    EXPECT_TRUE(place({{1, 1}}, {4, 0, 0, 10, 10}).empty());
    LayoutResult r;
    std::vector<PlacedLabel> out;
    r.place_transition_labels(std::vector<TransitionLabelMeasure>{{9, 0, 0, 10, 10}}, out);
    EXPECT_TRUE(out.empty());
}

TEST(ContainingSubgraph, ByMembershipOrTheContainersParent) {
    diagram::DiagramGraph graph;
    auto node = [&](const char* name, bool proxy) {
        diagram::DiagramNode n;
        n.name = name;
        n.hidden = proxy ? 1 : 0;  // stands for the subgraph of its name
        return graph.add_node(std::move(n));
    };
    auto subgraph = [&](const char* name, std::vector<std::uint32_t> members, std::uint32_t parent) {
        diagram::DiagramSubgraph s;
        s.name = name;
        s.members = std::move(members);
        s.parent_id = parent;
        return graph.add_subgraph(std::move(s));
    };
    // The hidden node "inner" is looked up by name and yields the parent of that subgraph. No
    // subgraph is called "lost", no member list holds "alone", and 999 is not a node id.
    const auto a = node("a", false);
    const auto inner = node("inner", true);
    const auto lost = node("lost", true);
    const auto alone = node("alone", false);
    const auto outer_id = subgraph("outer", {}, 0);
    const auto inner_id = subgraph("inner", {a}, outer_id);
    subgraph("again", {a}, 0);
    EXPECT_EQ(diagram::layout::containing_subgraph(graph, a), inner_id);  // the first listing it
    EXPECT_EQ(diagram::layout::containing_subgraph(graph, inner), outer_id);
    EXPECT_EQ(diagram::layout::containing_subgraph(graph, lost), 0u);
    EXPECT_EQ(diagram::layout::containing_subgraph(graph, alone), 0u);
    EXPECT_EQ(diagram::layout::containing_subgraph(graph, 999), 0u);
}

}  // namespace
