/*
 * Checks the commands that delete elements, dissolve groups and delete relationships, on a fixture
 * document extended with nested groups. Each command works out at construction, from the document
 * as it then stands, what it will remove and touch; the tests read that plan first, then apply the
 * command, inspect the result and revert it. Particular attention goes to what a deletion drags
 * along: notes, relationships, view listings, layout entries, sequence properties and the anchors
 * of other notes. Undo has to bring these back in their old places and not merely back into the
 * document.
 */
#include "model/command/deletion_commands.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.hpp"

namespace model::command {
namespace {

using testing::small_document;
using Ids = std::vector<std::string>;

// Ids in document order, so that a comparison also notices an element which came back in the wrong
// place.
Ids element_ids(const CanonicalDocument& doc) {
    Ids ids;
    for (const Element& element : doc.elements()) ids.push_back(element.id);
    return ids;
}

Ids relationship_ids(const CanonicalDocument& doc) {
    Ids ids;
    for (const Relationship& relationship : doc.relationships()) ids.push_back(relationship.id);
    return ids;
}

// The fixture with a group g holding a and b, inside a parent group p, and a
// note relationship r3 from the note n to c.
CanonicalDocument grouped_document() {
    CanonicalDocument doc = small_document();
    Element group{"g", ElementKind::Generic, "Group", "", {}, {}, "", "", ""};
    mark_as_group(group);
    // Copied after the group mark was set, so the parent is a group as well.
    Element parent = group;
    parent.id = "p";
    parent.name = "Parent";
    doc.add_element(group);
    doc.add_element(parent);
    doc.add_relationship({"m1", RelationshipKind::Composition, "g", "a", "", "", {}});
    doc.add_relationship({"m2", RelationshipKind::Composition, "g", "b", "", "", {}});
    doc.add_relationship({"pg", RelationshipKind::Composition, "p", "g", "", "", {}});
    doc.add_relationship({"r3", RelationshipKind::Association, "n", "c", "", "", {}});
    View& main = *doc.find_mutable_view("main");
    // Puts the groups at the front of the view. An undo that merely appended them again would
    // leave a different order.
    main.element_ids.insert(main.element_ids.begin(), {"p", "g"});
    main.relationship_ids.insert(main.relationship_ids.end(), {"m1", "m2", "pg", "r3"});
    main.layout.nodes["g"] = testing::stored_node(-10, -10);
    // Gives g an anchored gap beside its layout entry, so that deleting g has both kinds of view
    // data to handle.
    main.trivia.push_back({{TriviaTarget::element, "g", ""}, TriviaSlot::before, TriviaKind::gap, "", std::nullopt, ""});
    return doc;
}

TEST(DeletionCommands, UndoExactlyAndDescribeThemselves) {
    struct Case {
        const char* label;
        std::string_view type_name;
        IdSet affected;
        IdSet removed;
        std::function<std::unique_ptr<ICanonicalCommand>(const CanonicalDocument&)> make;
    };
    // The first case asks for a, x, a and b: the unknown x is ignored, the second a counts once,
    // and the note n goes along, which makes three. Deleting both groups leaves their members in
    // place. Deleting r1 takes the note n with it and then r3, which starts at that note, while a
    // and b are only affected.
    const std::vector<Case> cases = {
        {"Delete 3 elements", "delete_elements", {"a", "b", "n"}, {"a", "b", "n"},
         [](const CanonicalDocument& doc) {
             return std::make_unique<DeleteElementsCommand>(Ids{"a", "x", "a", "b"}, doc);
         }},
        {"Delete element 'Gamma'", "delete_elements", {"c"}, {"c"},
         [](const CanonicalDocument& doc) { return std::make_unique<DeleteElementsCommand>(Ids{"c"}, doc); }},
        {"Delete 2 elements", "delete_elements", {"g", "p"}, {"g", "p"},
         [](const CanonicalDocument& doc) { return std::make_unique<DeleteElementsCommand>(Ids{"g", "p"}, doc); }},
        {"Ungroup 'Group'", "ungroup", {"g", "a", "b", "p"}, {"g"},
         [](const CanonicalDocument& doc) { return std::make_unique<UngroupCommand>("g", doc); }},
        {"Ungroup 'Parent'", "ungroup", {"p", "g"}, {"p"},
         [](const CanonicalDocument& doc) { return std::make_unique<UngroupCommand>("p", doc); }},
        {"Delete relationship ''", "delete_relationship", {"b", "c"}, {"r2"},
         [](const CanonicalDocument& doc) { return std::make_unique<DeleteRelationshipCommand>("r2", doc); }},
        {"Delete relationship 'go'", "delete_relationship", {"a", "b"}, {"r1", "n", "r3"},
         [](const CanonicalDocument& doc) { return std::make_unique<DeleteRelationshipCommand>("r1", doc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanonicalDocument doc = grouped_document();
        auto command = c.make(doc);
        EXPECT_EQ(command->label(), c.label);
        EXPECT_EQ(command->type_name(), c.type_name);
        EXPECT_EQ(command->layout_impact(), LayoutImpact::Structural);
        EXPECT_EQ(command->affected_ids(), c.affected);
        EXPECT_EQ(command->removed_ids(), c.removed);
        // Returns with the command applied. The checks for missing ids and the revert below depend
        // on that.
        testing::expect_undoes_exactly(doc, *command);
        for (const std::string& id : c.removed) {
            EXPECT_EQ(doc.find_element(id), nullptr) << id;
            EXPECT_EQ(doc.find_relationship(id), nullptr) << id;
        }
        command->revert(doc);
        // Compared with a freshly built document, order included.
        EXPECT_EQ(element_ids(doc), element_ids(grouped_document()));
        EXPECT_EQ(relationship_ids(doc), relationship_ids(grouped_document()));
    }
}

TEST(DeletionCommands, DeletingElementsCascadesOneLevel) {
    CanonicalDocument doc = grouped_document();
    DeleteElementsCommand remove(Ids{"a"}, doc);
    // The requested ids come first, followed by those that the cascade adds.
    EXPECT_EQ(remove.deleted_ids(), (Ids{"a", "n"}));
    remove.apply(doc);
    // r1 touched a, r3 the note; m1 was a's membership link.
    EXPECT_EQ(relationship_ids(doc), (Ids{"r2", "m2", "pg"}));
    // Covers each view and not just "main", since a listing or a layout entry left behind would
    // name an element that no longer exists.
    for (const View& view : doc.views()) {
        EXPECT_EQ(std::count(view.element_ids.begin(), view.element_ids.end(), "a"), 0) << view.id;
        EXPECT_EQ(view.layout.nodes.count("a"), 0u) << view.id;
    }
}

TEST(DeletionCommands, NothingToDeleteChangesNothing) {
    CanonicalDocument doc = small_document();
    const std::string text = testing::yaml_of(doc);
    DeleteElementsCommand elements(Ids{"x"}, doc);
    UngroupCommand ungroup("x", doc);
    DeleteRelationshipCommand relationship("x", doc);
    EXPECT_EQ(elements.label(), "Delete 0 elements");
    EXPECT_EQ(ungroup.label(), "Ungroup ''");
    EXPECT_EQ(relationship.label(), "Delete relationship ''");
    // The three commands run one after another on the same document, so each must leave it
    // unchanged for the next one to start from the same text.
    for (ICanonicalCommand* command : std::vector<ICanonicalCommand*>{&elements, &ungroup, &relationship}) {
        command->apply(doc);
        command->revert(doc);
        EXPECT_EQ(testing::yaml_of(doc), text) << command->label();
        // The ungroup command is exempt: the test leaves open which ids it reports when the group
        // does not exist.
        EXPECT_TRUE(command->removed_ids().empty() || command == &ungroup) << command->label();
    }
}

TEST(DeletionCommands, UngroupingMovesMembersUpOrFreesThem) {
    CanonicalDocument doc = grouped_document();
    UngroupCommand inner("g", doc);
    inner.apply(doc);
    // The membership link keeps its id and only changes its source from g to p. The link from p to
    // g disappears together with g.
    EXPECT_EQ(doc.find_relationship("m1")->source, "p");
    EXPECT_EQ(doc.find_relationship("m2")->source, "p");
    EXPECT_EQ(doc.find_relationship("pg"), nullptr);
    inner.revert(doc);
    EXPECT_EQ(doc.find_relationship("m1")->source, "g");

    // Nothing holds p, so there is no group to hand g to. Its link is removed and g stays as a
    // free element.
    UngroupCommand outer("p", doc);
    outer.apply(doc);
    EXPECT_EQ(doc.find_relationship("pg"), nullptr);
    EXPECT_NE(doc.find_element("g"), nullptr);
}

// A C4 dynamic view's sequence loses the entries of deleted relationships;
// a value that does not read stays, and the deletion still completes.
TEST(DeletionCommands, SequenceEntriesOfDeletedRelationships) {
    struct Case {
        const char* sequence;
        // Expected property text, or no value if the property itself must be gone. Removing r2
        // from a sequence that holds only r2 leaves nothing to store, so the property is dropped
        // and not written as an empty object.
        std::optional<std::string> after;
    };
    const std::vector<Case> cases = {
        {R"({"r1":1,"r2":2})", R"({"r1":1})"},
        {R"({"r2":3})", std::nullopt},
        {"{not json", "{not json"},
        {"[1,2]", "[1,2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        CanonicalDocument doc = small_document();
        // Sets the sequence in each view, including "side", which has no r2 among its listed
        // relationships. Its entry must go all the same.
        for (View& view : doc.mutable_views()) {
            view.type = ViewType::C4Dynamic;
            view.properties["c4_dynamic_sequence"] = c.sequence;
        }
        DeleteRelationshipCommand remove("r2", doc);
        // The unreadable sequences are the reason for this check: parsing them must not raise an
        // error out of apply or revert.
        EXPECT_NO_THROW(testing::expect_undoes_exactly(doc, remove));
        EXPECT_EQ(doc.find_relationship("r2"), nullptr);
        for (const View& view : doc.views()) {
            const std::string* value = find_property_value(view.properties, "c4_dynamic_sequence");
            EXPECT_EQ(value ? std::optional<std::string>(*value) : std::nullopt, c.after) << view.id;
            EXPECT_TRUE(view.relationship_ids.empty() || view.relationship_ids == Ids{"r1"}) << view.id;
        }
    }
}

// Undo brings back a layout entry of a relationship that a view kept
// without listing it.
TEST(DeletionCommands, UnlistedEdgeLayoutComesBack) {
    CanonicalDocument doc = small_document();
    const EdgeLayout saved = doc.find_view("side")->layout.edges.at("r2");
    // Removes r2 in two ways, directly and through the element c that it touches. The commands are
    // built inside the loop, so the second is planned on the document that the first revert has
    // restored.
    for (auto make : std::vector<std::function<std::unique_ptr<ICanonicalCommand>()>>{
             [&] { return std::make_unique<DeleteRelationshipCommand>("r2", doc); },
             [&] { return std::make_unique<DeleteElementsCommand>(Ids{"c"}, doc); }}) {
        auto command = make();
        command->apply(doc);
        EXPECT_EQ(doc.find_view("side")->layout.edges.count("r2"), 0u);
        command->revert(doc);
        ASSERT_EQ(doc.find_view("side")->layout.edges.count("r2"), 1u) << command->label();
        EXPECT_EQ(doc.find_view("side")->layout.edges.at("r2"), saved);
        // The layout entry returns, but r2 must not become listed in a view that did not list it
        // before.
        EXPECT_EQ(doc.find_view("side")->relationship_ids, Ids{"r1"});
    }
}

TEST(DeletionCommands, SurvivingNotesFollowTheAnchorsOfDeletedNotes) {
    CanonicalDocument doc = small_document();
    Element first{"n1", ElementKind::Note, "N1", "", {}, {}, "", "", ""};
    first.properties["import_name"] = "N1";
    first.properties["note_anchors"] = R"(["a"])";
    Element second{"n2", ElementKind::Note, "N2", "", {}, {}, "", "", ""};
    // Refers to the first note by its import name "N1" and not by its id "n1".
    second.properties["note_anchors"] = R"(["N1","b"])";
    doc.add_element(first);
    doc.add_element(second);
    DeleteElementsCommand remove(Ids{"n1"}, doc);
    // The second note survives but its text changes, so it counts as affected.
    EXPECT_EQ(remove.affected_ids(), (IdSet{"n1", "n2"}));
    testing::expect_undoes_exactly(doc, remove);
    // The deleted note's own anchor takes the place of its name: "N1","b" becomes "a","b".
    EXPECT_EQ(find_property(doc.find_element("n2")->properties, "note_anchors"), R"(["a","b"])");
}

}  // namespace
}  // namespace model::command
