/*
 * Checks the parent and descendant queries on composite records: parent map, children-first order,
 * leaf sets and descendant tests. The tests build a StateDiagramModel from literal records through
 * composite and model_of, hand it to free functions and compare whole maps, sets or id sequences.
 * The nesting test also puts its descendant questions to a StateHierarchy built from the same
 * model, so both routes must agree. Later tests edit records between questions or feed in
 * inconsistent ones, where record order decides the result.
 */
#include "diagram/statediag/state_hierarchy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::statediag {
namespace {

using Strings = std::vector<std::string>;

CompositeInfo composite(std::string id, std::string parent, Strings members) {
    CompositeInfo c;
    c.id = std::move(id);
    c.parent = std::move(parent);
    c.members = std::move(members);
    return c;
}

StateDiagramModel model_of(std::vector<CompositeInfo> composites) {
    StateDiagramModel model;
    model.composites = std::move(composites);
    return model;
}

Strings ids_in_order(const std::vector<CompositeInfo>& records) {
    Strings out;
    for (const CompositeInfo& c : records) out.push_back(c.id);
    return out;
}

TEST(StateHierarchy, EmptyModelHasNothing) {
    const StateDiagramModel model;
    EXPECT_TRUE(composite_ids(model).empty());
    EXPECT_TRUE(composite_parent_map(model).empty());
    EXPECT_FALSE(has_descendant_in("A", model, {"A"}));
    EXPECT_TRUE(leaf_descendants("A", model).empty());
    EXPECT_TRUE(order_composites_children_first({}).empty());
}

TEST(StateHierarchy, NestedCompositesAndTheirLeaves) {
    const StateDiagramModel model =
        model_of({composite("Outer", "root", {"Inner", "X"}), composite("Inner", "Outer", {"Y"})});
    // Outer has no entry although its parent field says "root", because no composite record has
    // that id.
    EXPECT_EQ(composite_parent_map(model), (StateParentMap{{"Inner", "Outer"}, {"X", "Outer"}, {"Y", "Inner"}}));
    EXPECT_EQ(ids_in_order(order_composites_children_first(model.composites)), (Strings{"Inner", "Outer"}));
    EXPECT_EQ(leaf_descendants("Outer", model), (StateIdSet{"X", "Y"}));
    EXPECT_EQ(leaf_descendants("Inner", model), (StateIdSet{"Y"}));
    // X is a plain state: it has no leaves, and it does not count as its own leaf.
    EXPECT_TRUE(leaf_descendants("X", model).empty());
    // A table of (id, ids, result): the id itself is never tested.
    struct Case {
        std::string id;
        StateIdSet ids;
        bool result;
    };
    // One match in ids is enough, so the unknown "Q" does no harm beside "Inner". Inner also shows
    // that a nested composite counts as a descendant here, while leaf_descendants leaves it out.
    const std::vector<Case> cases = {
        {"Outer", {"Y"}, true},       {"Outer", {"Outer"}, false}, {"Outer", {"Inner", "Q"}, true},
        {"Inner", {"X"}, false},      {"X", {"X"}, false},         {"Unknown", {"Y"}, false},
        {"Outer", {}, false},
    };
    const StateHierarchy hierarchy(model);
    for (const Case& c : cases) {
        EXPECT_EQ(has_descendant_in(c.id, model, c.ids), c.result) << c.id;
        EXPECT_EQ(hierarchy.has_descendant_in(c.id, c.ids), c.result) << c.id;
    }
}

// Answers kept from an earlier question never outlive a change of the records.
TEST(StateHierarchy, DescendantQuestionsFollowChangedRecords) {
    StateDiagramModel model = model_of({composite("A", "root", {"x"}), composite("B", "root", {"y"})});
    EXPECT_TRUE(has_descendant_in("A", model, {"x"}));
    EXPECT_FALSE(has_descendant_in("B", model, {"x"}));
    model.composites[1].members.push_back("z");
    // Both composites now list z, and A owns it because its record comes first. Dropping x from A
    // must turn the earlier true answer into false.
    model.composites[0].members = {"z"};
    EXPECT_FALSE(has_descendant_in("A", model, {"x"}));
    EXPECT_TRUE(has_descendant_in("A", model, {"z"}));
    // With B below A, y is reached in two steps, A to B to y.
    model.composites[1].parent = "A";
    model.composites[0].members.push_back("B");
    EXPECT_TRUE(has_descendant_in("A", model, {"y"}));
    // The same id in another model must be answered from that model's records: here A holds y and
    // has no z.
    const StateDiagramModel other = model_of({composite("A", "root", {"y"})});
    EXPECT_TRUE(has_descendant_in("A", other, {"y"}));
    EXPECT_FALSE(has_descendant_in("A", other, {"z"}));
}

TEST(StateHierarchy, FirstListingCompositeOwnsAState) {
    const StateDiagramModel model = model_of({composite("A", "root", {"S"}), composite("B", "root", {"S"})});
    EXPECT_EQ(composite_parent_map(model), (StateParentMap{{"S", "A"}}));
    EXPECT_EQ(leaf_descendants("B", model), StateIdSet{});
}

TEST(StateHierarchy, LoopsAreCutAtTheirFirstRecord) {
    // Each record names the other as parent and member. A comes first, so it stays on top and its
    // own link to B is dropped; B then sits below A, and the order lists each id once.
    const StateDiagramModel loop = model_of({composite("A", "B", {"B"}), composite("B", "A", {"A"})});
    EXPECT_EQ(composite_parent_map(loop), (StateParentMap{{"B", "A"}}));
    EXPECT_EQ(ids_in_order(order_composites_children_first(loop.composites)), (Strings{"B", "A"}));
    EXPECT_TRUE(has_descendant_in("A", loop, {"B"}));
    EXPECT_FALSE(has_descendant_in("B", loop, {"A"}));
    // A composite that names itself as parent is top level.
    const StateDiagramModel self = model_of({composite("root", "root", {"a"})});
    EXPECT_EQ(composite_parent_map(self), (StateParentMap{{"a", "root"}}));
    EXPECT_EQ(ids_in_order(order_composites_children_first(self.composites)), (Strings{"root"}));
}

TEST(StateHierarchy, ParentThatDoesNotListItIsReachedLast) {
    // C names P as its parent, but P lists only x. The parent map and the leaves of P still follow
    // C's parent field, while the order places C after P instead of before it.
    const StateDiagramModel model =
        model_of({composite("P", "root", {"x"}), composite("Q", "root", {}), composite("C", "P", {"y"})});
    EXPECT_EQ(composite_parent_map(model).at("C"), "P");
    EXPECT_EQ(ids_in_order(order_composites_children_first(model.composites)), (Strings{"P", "Q", "C"}));
    EXPECT_EQ(leaf_descendants("P", model), (StateIdSet{"x", "y"}));
}

}  // namespace
}  // namespace diagram::statediag
