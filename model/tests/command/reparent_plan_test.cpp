/*
 * Tests how a set of elements is moved to another parent group in a view. Membership is a
 * composition relationship from group to member, so a move is planned as deleting the old link,
 * creating a new one and listing it in the view. The plan tests start from a document, while the
 * last ones call the helpers for parent walks and list order directly, with hand-made parent maps.
 */
#include "model/command/reparent_plan.hpp"

#include <gtest/gtest.h>

#include "command_fixture.hpp"
#include "model/command/canonical_command.hpp"

namespace model {
namespace {

using Ids = std::vector<std::string>;

// Groups g (holding a) and h (holding b and c) in the main view; k is an
// empty group.
CanonicalDocument grouped() {
    CanonicalDocument doc = command::testing::small_document();
    for (const char* id : {"g", "h", "k"}) {
        Element group{id, ElementKind::Generic, std::string("Group ") + id, "", {}, {}, "", "", ""};
        mark_as_group(group);
        doc.add_element(group);
    }
    doc.add_relationship({"ga", RelationshipKind::Composition, "g", "a", "", "", {}});
    doc.add_relationship({"hb", RelationshipKind::Composition, "h", "b", "", "", {}});
    doc.add_relationship({"hc", RelationshipKind::Composition, "h", "c", "", "", {}});
    View& main = *doc.find_mutable_view("main");
    // The document and the view keep separate lists, so a new link has to be entered in both, just
    // as the plans follow create_relationship with add_relationship_to_view.
    main.element_ids.insert(main.element_ids.end(), {"g", "h", "k"});
    main.relationship_ids.insert(main.relationship_ids.end(), {"ga", "hb", "hc"});
    return doc;
}

TEST(ReparentPlan, PlansDeleteCreateAndListCommands) {
    struct Case {
        const char* what;
        Ids ids;
        std::string parent;
        std::vector<std::string_view> types;
        Ids emptied;
    };
    // Moving h and b to k gives one new link: b travels inside h and keeps its own link. Taking c,
    // a and b out empties h because both of its members leave. Putting g under its own member a
    // would form a cycle, so nothing is planned.
    const std::vector<Case> cases = {
        {"into an empty group from none", {"n"}, "k", {"create_relationship", "add_relationship_to_view"}, {}},
        {"the only member leaves", {"a"}, "k",
         {"delete_relationship", "create_relationship", "add_relationship_to_view"}, {"g"}},
        {"already there", {"a"}, "g", {}, {}},
        {"out of every group", {"c", "a", "b"}, "", {"delete_relationship", "delete_relationship", "delete_relationship"},
         {"g", "h"}},
        {"a group into its own member", {"g"}, "a", {}, {}},
        {"a group with its member", {"h", "b"}, "k", {"create_relationship", "add_relationship_to_view"}, {}},
        {"missing ids", {"zz"}, "k", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanonicalDocument doc = grouped();
        std::vector<std::string> asked;
        const ReparentPlan plan = build_reparent_plan(doc, "main", c.ids, c.parent, [&](std::string_view text) {
            asked.emplace_back(text);
            return "link-" + std::to_string(asked.size());
        });
        std::vector<std::string_view> types;
        for (const auto& command : plan.commands) types.push_back(command->type_name());
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(plan.emptied_groups, c.emptied);

        // Applied in order, the plan reverts to the document it started from.
        std::vector<std::unique_ptr<command::ICanonicalCommand>> commands;
        for (const auto& command : plan.commands) commands.push_back(command->clone());
        command::CompositeCanonicalCommand step(std::move(commands));
        // A plan without commands changes nothing, so the last argument is false for those cases.
        command::testing::expect_undoes_exactly(doc, step, !c.types.empty());
    }
}

TEST(ReparentPlan, NamesNewLinksAfterTheEnds) {
    CanonicalDocument doc = grouped();
    doc.find_mutable_element("k")->name = "Backend";
    doc.find_mutable_element("c")->name = "API";
    // An empty name falls back to the element's id, which gives "Backend to a".
    doc.find_mutable_element("a")->name = "";
    std::vector<std::string> asked;
    build_reparent_plan(doc, "main", {"c", "a"}, "k", [&](std::string_view text) {
        asked.emplace_back(text);
        return std::string(text);
    });
    EXPECT_EQ(asked, (Ids{"Backend to API", "Backend to a"}));
}

TEST(ReparentPlan, NothingForViewsWithoutGroups) {
    CanonicalDocument doc = grouped();
    doc.find_mutable_view("main")->type = ViewType::SequenceDiagram;
    EXPECT_TRUE(build_reparent_plan(doc, "main", {"a"}, "k", [](std::string_view) { return "x"; }).commands.empty());
    // An unknown view id gives an empty plan, not an error.
    EXPECT_TRUE(build_reparent_plan(doc, "gone", {"a"}, "k", [](std::string_view) { return "x"; }).commands.empty());
}

TEST(ReparentPlan, CyclicParentsEndTheWalks) {
    const ParentLookup cyclic = [](const std::string& id) { return id == "x" ? std::string("y") : std::string("x"); };
    // The parent of y is x, so placing x under y would close a loop and no change is planned.
    EXPECT_TRUE(plan_parent_changes({"x"}, "y", cyclic, 4).empty());
    ChildParentMap parents{{"x", "y"}, {"y", "x"}};
    EXPECT_FALSE(is_ancestor_or_self(parents, "x", "z"));
    EXPECT_EQ(reorder_for_parent_changes({"x", "y", "z"}, parents, {{"z", ""}}, "x").size(), 3u);
}

TEST(ReparentPlan, ReorderKeepsBlocksNested) {
    struct Case {
        const char* what;
        ChildParentMap parents;
        Ids expected;
    };
    // X moves together with its child x1. The block lands directly after P when a and b are
    // outside, and after b when they already belong to P.
    const std::vector<Case> cases = {
        {"siblings outside", {{"x1", "X"}}, {"P", "X", "x1", "a", "b"}},
        {"siblings inside", {{"x1", "X"}, {"a", "P"}, {"b", "P"}}, {"P", "a", "b", "X", "x1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The call writes the new parent into the map, so each case works on a copy.
        ChildParentMap parents = c.parents;
        EXPECT_EQ(reorder_for_parent_changes({"P", "a", "b", "X", "x1"}, parents, {{"X", ""}}, "P"), c.expected);
        EXPECT_EQ(parents.at("X"), "P");
    }
    ChildParentMap parents{{"a", "P"}, {"b", "P"}};
    // A change pairs an id with its old parent, and the empty last argument means no parent. a
    // leaves P and is placed behind what remains of P's block, P and b.
    EXPECT_EQ(reorder_for_parent_changes({"P", "a", "b", "c"}, parents, {{"a", "P"}}, ""), (Ids{"P", "b", "a", "c"}));
}

}  // namespace
}  // namespace model
