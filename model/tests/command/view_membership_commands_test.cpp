/*
 * Tests commands that change what a view contains or what type it has: elements, relationships,
 * regions and region assignments. A table first checks label, type name, affected ids and exact
 * undo; the tests after it take lists that already hold the id, lack it or have changed since the
 * command was built. Editing or deleting an element through a view also reaches the document, so
 * relationships and other views are examined as well.
 */
#include "model/command/view_membership_commands.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.hpp"

namespace model::command {
namespace {

using testing::small_document;
using Ids = std::vector<std::string>;

Element named(const char* id, const char* name) { return Element{id, ElementKind::Generic, name, "", {}, {}, "", "", ""}; }

TEST(ViewMembershipCommands, UndoExactlyAndDescribeThemselves) {
    struct Case {
        const char* label;
        std::string_view type_name;
        IdSet affected;
        std::function<std::unique_ptr<ICanonicalCommand>(const CanonicalDocument&)> make;
    };
    // SetViewElementCommand picks its label from the document and the new value: b exists, so it
    // is an edit; x does not, so it is a creation; no value means a deletion, named after the
    // stored Beta.
    const std::vector<Case> cases = {
        {"Add element to view", "add_element_to_view", {"c"},
         [](const CanonicalDocument&) { return std::make_unique<AddElementToViewCommand>("side", "c"); }},
        {"Add relationship to view", "add_relationship_to_view", {"b", "c"},
         [](const CanonicalDocument& doc) { return std::make_unique<AddRelationshipToViewCommand>("side", "r2", doc); }},
        {"Remove element from view", "remove_element_from_view", {"b"},
         [](const CanonicalDocument& doc) { return std::make_unique<RemoveElementFromViewCommand>("main", "b", doc); }},
        {"Edit element 'Beta 2'", "set_view_element", {"b"},
         [](const CanonicalDocument& doc) {
             return std::make_unique<SetViewElementCommand>("side", "b", named("b", "Beta 2"), doc);
         }},
        {"Create element 'New'", "set_view_element", {"x"},
         [](const CanonicalDocument& doc) {
             return std::make_unique<SetViewElementCommand>("side", "x", named("x", "New"), doc);
         }},
        {"Delete element 'Beta'", "set_view_element", {"b"},
         [](const CanonicalDocument& doc) {
             return std::make_unique<SetViewElementCommand>("main", "b", std::nullopt, doc);
         }},
        {"add region", "add_region", {},
         [](const CanonicalDocument&) {
             return std::make_unique<AddRegionToViewCommand>("main", ViewRegion{"block_er", ViewType::ERDiagram});
         }},
        {"remove region", "remove_region", {},
         [](const CanonicalDocument& doc) { return std::make_unique<RemoveRegionFromViewCommand>("main", "r-0", doc); }},
        {"change view type", "set_view_type", {},
         [](const CanonicalDocument&) {
             // The caller states the old type, which undo writes back, so it has to be the type
             // main really has.
             return std::make_unique<SetViewTypeCommand>("main", ViewType::Generic, ViewType::Mixed);
         }},
        {"move to region", "reassign_element_region", {"a"},
         [](const CanonicalDocument&) { return std::make_unique<ReassignElementRegionCommand>("a", "r-0", "r-1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanonicalDocument doc = small_document();
        View& main = *doc.find_mutable_view("main");
        main.regions = {{"r-0", ViewType::ClassDiagram}, {"r-1", ViewType::ERDiagram}};
        // The last case moves a from r-0 to r-1, so a has to start in r-0 for the undo to restore
        // the same text.
        doc.find_mutable_element("a")->properties["region_id"] = "r-0";
        auto command = c.make(doc);
        EXPECT_EQ(command->label(), c.label);
        EXPECT_EQ(command->type_name(), c.type_name);
        EXPECT_EQ(command->layout_impact(), LayoutImpact::Structural);
        EXPECT_TRUE(command->requires_full_relayout());
        EXPECT_EQ(command->affected_ids(), c.affected);
        testing::expect_undoes_exactly(doc, *command);
    }
}

// Undo takes off what the command added, not an entry that was there before.
TEST(ViewMembershipCommands, AddingAgainRevertsOnlyTheAddedEntry) {
    CanonicalDocument doc = small_document();
    AddElementToViewCommand element("side", "a");
    AddRelationshipToViewCommand relationship("side", "r1", doc);
    AddRegionToViewCommand region("main", ViewRegion{"block", ViewType::ClassDiagram});
    // The same id is added with another type after the command was built. The final check expects
    // the ERDiagram entry, so undo must take off the ClassDiagram one and not the first match for
    // block.
    doc.find_mutable_view("main")->regions.push_back({"block", ViewType::ERDiagram});
    for (ICanonicalCommand* command : std::vector<ICanonicalCommand*>{&element, &relationship, &region}) {
        testing::expect_undoes_exactly(doc, *command);
        // expect_undoes_exactly ends with the command applied, so one more revert is needed before
        // the lists are compared.
        command->revert(doc);
    }
    EXPECT_EQ(doc.find_view("side")->element_ids, (Ids{"a", "b"}));
    EXPECT_EQ(doc.find_view("side")->relationship_ids, Ids{"r1"});
    EXPECT_EQ(doc.find_view("main")->regions, (std::vector<ViewRegion>{{"block", ViewType::ERDiagram}}));
}

TEST(ViewMembershipCommands, RemovalOfAnUnlistedIdRevertsToNothing) {
    CanonicalDocument doc = small_document();
    RemoveElementFromViewCommand element("side", "c", doc);
    RemoveRegionFromViewCommand region("side", "none", doc);
    const std::string text = testing::yaml_of(doc);
    for (ICanonicalCommand* command : std::vector<ICanonicalCommand*>{&element, &region}) {
        command->apply(doc);
        command->revert(doc);
    }
    EXPECT_EQ(testing::yaml_of(doc), text);
}

TEST(ViewMembershipCommands, RemovedElementReturnsToItsPlaceOrTheEnd) {
    CanonicalDocument doc = small_document();
    // b stands at index 3, so the first revert puts it back between y and z.
    doc.find_mutable_view("main")->element_ids = {"n", "x", "y", "b", "z"};
    RemoveElementFromViewCommand remove("main", "b", doc);
    remove.apply(doc);
    remove.revert(doc);
    EXPECT_EQ(doc.find_view("main")->element_ids, (Ids{"n", "x", "y", "b", "z"}));
    remove.apply(doc);
    // The list now has two entries and index 3 lies past its end, so b is appended instead.
    doc.find_mutable_view("main")->element_ids = {"n", "x"};
    remove.revert(doc);
    EXPECT_EQ(doc.find_view("main")->element_ids, (Ids{"n", "x", "b"}));
}

// Deleting an element through a view leaves no relationship pointing at it.
TEST(ViewMembershipCommands, DeletingThroughAViewTakesTheRelationshipsAlong) {
    CanonicalDocument doc = small_document();
    SetViewElementCommand remove("main", "b", std::nullopt, doc);
    // Both relationships have b as an end, so they go with it and are reported as removed too.
    EXPECT_EQ(remove.removed_ids(), (IdSet{"b", "r1", "r2"}));
    testing::expect_undoes_exactly(doc, remove);
    EXPECT_TRUE(doc.relationships().empty());
    // Every view is checked, not just main, because a deleted relationship may be listed or routed
    // in side as well.
    for (const View& view : doc.views()) {
        EXPECT_TRUE(view.relationship_ids.empty()) << view.id;
        EXPECT_TRUE(view.layout.edges.empty()) << view.id;
    }
    // Revert brings back r1 as the first relationship and the stored route of r2 in side, a view
    // the command was not given.
    remove.revert(doc);
    EXPECT_EQ(doc.relationships().front().id, "r1");
    EXPECT_EQ(doc.find_view("side")->layout.edges.count("r2"), 1u);
}

TEST(ViewMembershipCommands, EditsOfOneElementFoldIntoTheFirst) {
    CanonicalDocument doc = small_document();
    const std::string before = testing::yaml_of(doc);
    SetViewElementCommand first("main", "a", named("a", "One"), doc);
    first.apply(doc);
    // Built after the first was applied, so its own old state is One. The merge has to take only
    // the new state Two from it and keep the old state of first.
    SetViewElementCommand second("main", "a", named("a", "Two"), doc);
    ASSERT_TRUE(first.can_merge(second));
    EXPECT_FALSE(first.can_merge(SetViewElementCommand("side", "a", named("a", "Two"), doc)));
    EXPECT_FALSE(first.can_merge(AddElementToViewCommand("main", "a")));
    first.merge(second);
    EXPECT_EQ(first.label(), "Edit element 'Two'");
    first.apply(doc);
    EXPECT_EQ(doc.find_element("a")->name, "Two");
    first.revert(doc);
    EXPECT_EQ(testing::yaml_of(doc), before);
}

TEST(ViewMembershipCommands, NothingHappensWithoutTheView) {
    CanonicalDocument doc = small_document();
    SetViewElementCommand edit("side", "a", named("a", "Other"), doc);
    doc.remove_view("side");
    const std::string text = testing::yaml_of(doc);
    // Without its view, the command does not even rename the element.
    edit.apply(doc);
    edit.revert(doc);
    EXPECT_EQ(testing::yaml_of(doc), text);
}

TEST(ViewMembershipCommands, EraseIdAndRegionAssignment) {
    // Each exact match goes, so both a entries vanish, while ab stays.
    Ids ids{"a", "b", "a", "ab"};
    erase_id(ids, "a");
    EXPECT_EQ(ids, (Ids{"b", "ab"}));
    Element element = named("e", "E");
    set_region_assignment(element, "r");
    EXPECT_EQ(find_property(element.properties, "region_id"), "r");
    // An empty region removes the property instead of storing empty text.
    set_region_assignment(element, "");
    EXPECT_FALSE(has_property(element.properties, "region_id"));
}

}  // namespace
}  // namespace model::command
