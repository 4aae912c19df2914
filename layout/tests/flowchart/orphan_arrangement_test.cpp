/*
 * Checks which diagram kinds chain their unconnected nodes and which `before` constraints that
 * chaining adds to a LayoutInput. The linking tests build nodes with numeric ids, run
 * arrange_orphans on the input in place and look at the constraints left in it.
 */
#include "layout/flowchart/orphan_arrangement.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "layout/layout_input.hpp"
#include "tests/support/engine_fixtures.hpp"

namespace diagram::layout {
namespace {

using Links = std::vector<std::pair<std::string, std::string>>;

Links links_of(const ::layout::LayoutInput& input) {
    Links out;
    for (const auto& c : input.rank_constraints) {
        // A wrong kind is recorded but the pair is still collected, so the caller's comparison
        // runs too.
        EXPECT_EQ(c.kind, ::layout::RankConstraintKind::before);
        out.emplace_back(c.from, c.to);
    }
    return out;
}

::layout::LayoutInput orphans(int count) {
    ::layout::LayoutInput input;
    for (int i = 0; i < count; ++i) input.nodes.push_back(::layout::testing::node(std::to_string(i)));
    return input;
}

TEST(OrphanArrangement, OnlyComponentAndClassDiagramsChain) {
    EXPECT_EQ(orphan_arrangement_for_kind(DiagramType::PlantumlComponent), OrphanArrangement::Chained);
    EXPECT_EQ(orphan_arrangement_for_kind(DiagramType::PlantumlClass), OrphanArrangement::Chained);
    for (DiagramType kind : {DiagramType::PlantumlSequence, DiagramType::PlantumlActivity, DiagramType::Flowchart})
        EXPECT_EQ(orphan_arrangement_for_kind(kind), OrphanArrangement::ToEngine);
}

TEST(OrphanArrangement, LinksOrphansCPlacesApart) {
    struct Case {
        int count;
        Links expected;
    };
    // Node i links to i + c while that index exists, where c matches the square root of the count
    // rounded up. Five orphans give c = 3, hence 0-3 and 1-4; two give c = 2, and there is no
    // index 2 to link to.
    const Case cases[] = {
        {1, {}},
        {2, {}},
        {3, {{"0", "2"}}},
        {4, {{"0", "2"}, {"1", "3"}}},
        {5, {{"0", "3"}, {"1", "4"}}},
        {9, {{"0", "3"}, {"1", "4"}, {"2", "5"}, {"3", "6"}, {"4", "7"}, {"5", "8"}}},
    };
    for (const Case& c : cases) {
        ::layout::LayoutInput input = orphans(c.count);
        flowchart::arrange_orphans(input, OrphanArrangement::Chained);
        EXPECT_EQ(links_of(input), c.expected) << c.count << " orphans";
    }
}

TEST(OrphanArrangement, LeavesTheInputAloneUnlessChained) {
    ::layout::LayoutInput input = orphans(5);
    // Five orphans would get two links if chained, so the empty list comes from the mode.
    flowchart::arrange_orphans(input, OrphanArrangement::ToEngine);
    EXPECT_TRUE(input.rank_constraints.empty());
}

TEST(OrphanArrangement, NodesWithEdgesAndOtherGroupsAreNeverLinked) {
    ::layout::LayoutInput input = orphans(7);
    input.edges.push_back(::layout::testing::edge("0", "1"));
    // 2, 3, 4 in g (3 listed by h too: the first group wins); 5, 6 in h.
    input.groups.push_back(::layout::testing::group("g", {"2", "3", "4"}));
    // Were 3 counted here as well, h would hold three orphans and gain the link 3-6; with just 5
    // and 6 left there is nothing to link.
    input.groups.push_back(::layout::testing::group("h", {"3", "5", "6"}));
    flowchart::arrange_orphans(input, OrphanArrangement::Chained);
    EXPECT_EQ(links_of(input), (Links{{"2", "4"}}));
}

}  // namespace
}  // namespace diagram::layout
