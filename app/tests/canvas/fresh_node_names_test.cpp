/*
 * Checks that a fresh name starts at the number one past the count of known names and climbs until
 * neither the diagram nor the reserved set holds it.
 */
#include "app/canvas/fresh_node_names.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

FlowchartState with_names(std::initializer_list<const char*> names) {
    FlowchartState state;
    for (const char* name : names) state.node_elements.emplace(name, std::string("e-") + name);
    return state;
}

TEST(FreshNodeNames, SkipsNamesTheDiagramOrTheSetHolds) {
    struct Case {
        const char* what;
        FlowchartState state;
        std::unordered_set<std::string> reserved;
        std::string node;
        std::string group;
    };
    // With node_1 and node_3 the count is 2, so node_3 is tried first, found taken, and node_4 is
    // returned. group_3 is free at once because the stems differ.
    const Case cases[] = {
        {"empty diagram", with_names({}), {}, "node_1", "group_1"},
        {"count plus one first", with_names({"A", "B", "node_3"}), {}, "node_4", "group_4"},
        {"the count's name is taken", with_names({"node_1", "node_3"}), {}, "node_4", "group_3"},
        {"reserved names", with_names({"A"}), {"node_2", "node_3", "group_2"}, "node_4", "group_3"},
        {"case counts", with_names({"A", "B", "C", "Node_4"}), {}, "node_5", "group_5"},
        {"case sensitive", with_names({"A", "B", "Node_4"}), {}, "node_4", "group_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fresh_node_name(c.state, c.reserved), c.node);
        EXPECT_EQ(fresh_group_name(c.state, c.reserved), c.group);
    }
    // The stem comes from the caller: one name in the diagram gives lane_2.
    EXPECT_EQ(make_fresh_node_name(with_names({"A"}), "lane", {}), "lane_2");
}

}  // namespace
}  // namespace app
