/*
 * Checks how per-node class lists become "class ids name" statements. The plan helper builds the
 * nodes, runs the planner and formats its result, so most cases compare finished text. Nodes
 * sharing a class are merged into one statement as long as every node still receives its classes
 * in its own order.
 */
#include "diagram/style/class_assignments.hpp"

#include <gtest/gtest.h>

namespace diagram {
namespace {

using Lists = std::vector<std::vector<std::string>>;

// Plans the nodes n0, n1, ... with the given class lists and writes each statement.
std::vector<std::string> plan(const Lists& lists, std::vector<std::string> ids = {}) {
    std::vector<NodeClasses> nodes;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        nodes.push_back({i < ids.size() ? ids[i] : "n" + std::to_string(i), lists[i]});
    }
    // The assignments hold views into the nodes, so they are turned into owned strings here,
    // before the local vector goes away.
    std::vector<std::string> out;
    for (const ClassAssignment& a : plan_class_assignments(nodes)) out.push_back(format_class_statement(a));
    return out;
}

struct PlanCase {
    const char* what;
    Lists lists;
    std::vector<std::string> expected;
};

// In the reordered case n0 needs x before y and n1 needs y before x, so no shared order exists and
// even n2 gets separate statements.
TEST(PlanClassAssignments, Forms) {
    const PlanCase cases[] = {
        {"nothing", {}, {}},
        {"no classes", {{}, {}}, {}},
        {"grouped", {{"x", "y"}, {"y"}, {"x", "y"}}, {"class n0,n2 x", "class n0,n1,n2 y"}},
        {"reordered node", {{"x", "y"}, {"y", "x"}, {"x", "y"}},
         {"class n0 x", "class n0 y", "class n1 y", "class n1 x", "class n2 x", "class n2 y"}},
        {"repeat in a row", {{"x", "x"}, {"x"}}, {"class n0,n1 x"}},
        {"repeat later", {{"x", "y", "x"}}, {"class n0 x", "class n0 y", "class n0 x"}},
        {"new classes never out of order", {{"a"}, {"b", "c"}}, {"class n0 a", "class n1 b", "class n1 c"}},
        {"empty node skipped", {{"a"}, {}, {"a"}}, {"class n0,n2 a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plan(c.lists), c.expected) << c.what;
    }
}

TEST(PlanClassAssignments, DuplicateIdsAreWrittenTwice) {
    EXPECT_EQ(plan({{"k"}, {"k"}}, {"a", "a"}), std::vector<std::string>{"class a,a k"});
}

TEST(PlanClassAssignments, ViewsPointIntoInput) {
    const std::vector<std::string> classes{"hot"};
    const std::vector<NodeClasses> nodes{{"id1", classes}};
    const auto result = plan_class_assignments(nodes);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].ids[0].data(), nodes[0].id.data());
    // Comparing with the outer vector means the node must refer to that list, not copy it.
    EXPECT_EQ(result[0].class_name.data(), classes[0].data());
}

}  // namespace
}  // namespace diagram
