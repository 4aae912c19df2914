/*
 * Fixes the form of ids that join a part and a node with a separator character, and of the group
 * keys that share this form. Tables of ids go through splitting and joining, then ids are filtered
 * by part and parts looked up by name.
 */
#include "app/views/part_ids.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(PartIds, SplitAtTheFirstSeparatorWhenBothHalvesHoldSomething) {
    struct Case {
        std::string_view id;
        // Nothing when the id does not split; the group is then empty too, as "group" with nothing
        // after the separator shows. Only the exact, lower-case part name makes a group key.
        std::optional<PartNodeId> parts;
        std::string_view group;
    };
    const Case cases[] = {
        {"part\x1Fnode", PartNodeId{"part", "node"}, ""},
        {"part\x1Fnode\x1Fmore", PartNodeId{"part", "node\x1Fmore"}, ""},
        {"\x1Fnode", std::nullopt, ""},
        {"part\x1F", std::nullopt, ""},
        {"plain", std::nullopt, ""},
        {"group\x1Fg1", PartNodeId{"group", "g1"}, "g1"},
        {"group\x1F", std::nullopt, ""},
        {"groups\x1Fg1", PartNodeId{"groups", "g1"}, ""},
        {"Group\x1Fg1", PartNodeId{"Group", "g1"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id));
        EXPECT_EQ(split_part_node_id(c.id), c.parts);
        EXPECT_EQ(group_id_from_key(c.id), c.group);
    }
    EXPECT_EQ(make_part_node_id("p", "n"), "p\x1Fn");
    EXPECT_EQ(group_key("g1"), "group\x1Fg1");
    // A part named "group" makes ids that read as group keys.
    EXPECT_EQ(group_id_from_key(make_part_node_id("group", "n")), "n");
}

TEST(PartIds, NodeIdsOfOnePart) {
    EXPECT_EQ(node_id_in_part("p\x1Fn", "p"), "n");
    EXPECT_EQ(node_id_in_part("p\x1Fn", "q"), "");
    EXPECT_EQ(node_id_in_part("p\x1Fn", "P"), "");
    EXPECT_EQ(node_id_in_part("pn", "p"), "");
    // The literals are broken after the separator because a, b, c and d are hex digits and would
    // be read into the escape.
    const std::unordered_set<std::string> ids{"p\x1F" "a", "p\x1F" "b", "q\x1F" "c", "plain", "\x1F" "d", "p\x1F"};
    EXPECT_EQ(node_ids_in_part(ids, "p"), (std::unordered_set<std::string>{"a", "b"}));
    EXPECT_TRUE(node_ids_in_part({}, "p").empty());
}

TEST(PartIds, FindMixedPartTakesTheFirstMatch) {
    MixedState mixed;
    mixed.parts.push_back({"", std::monostate{}});
    mixed.parts.push_back({"a", FlowchartFamilyState{}});
    mixed.parts.push_back({"a", ClassState{}});
    // The later part of the same name stays out of reach, and an empty name is matched like the
    // others.
    EXPECT_EQ(find_mixed_part(mixed, "a"), &mixed.parts[1]);
    EXPECT_EQ(find_mixed_part(mixed, ""), &mixed.parts[0]);
    EXPECT_EQ(find_mixed_part(std::as_const(mixed), "b"), nullptr);
    EXPECT_EQ(find_mixed_part(MixedState{}, "a"), nullptr);
}

}  // namespace
}  // namespace app
