/*
 * Checks the commands that create and update single elements and relationships. The records handed
 * to an update come from the document at hand, with a changed copy as the new state. A table runs
 * the commands through apply and undo and compares their labels, impact and affected ids. Further
 * tests cover taken ids and missing records, where nothing may change, and the merging of
 * successive updates, directly and through the history. The last ones follow an update's side
 * effects on comments, relationship ends and notes that refer to an element or to one of its
 * members.
 */
#include "model/command/element_commands.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.hpp"
#include "model/command/command_history.hpp"

namespace model::command {
namespace {

using testing::small_document;

// Only the id, the kind and the name are set. The rest stays empty and follows the field order of
// Element.
Element element(const char* id, const char* name) { return Element{id, ElementKind::Generic, name, "", {}, {}, "", "", ""}; }

// Returns an edited copy and leaves the document alone, so a caller can pass the stored record as
// the old state and this one as the new. The id must exist, since the lookup is dereferenced
// directly.
Element changed(const CanonicalDocument& doc, const char* id, const std::function<void(Element&)>& change) {
    Element copy = *doc.find_element(id);
    change(copy);
    return copy;
}

// The callback's parameter type picks the overload: a lambda taking Relationship& does not convert
// to a function taking Element&, and the other way round.
Relationship changed(const CanonicalDocument& doc, const std::string& id,
                     const std::function<void(Relationship&)>& change) {
    Relationship copy = *doc.find_relationship(id);
    change(copy);
    return copy;
}

// Builds the JSON text of a member list. The pair m1, size gives
// [{"id":"m1","kind":"structured","name":"size"}]. Ids and names go in unescaped, so they must not
// contain quotes or backslashes.
std::string members(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::string text = "[";
    for (const auto& [id, name] : list) {
        // The text is longer than the opening bracket once a member has been written, so the comma
        // goes between members and not before the first.
        if (text.size() > 1) text += ",";
        text += std::string(R"({"id":")") + id + R"(","kind":"structured","name":")" + name + R"("})";
    }
    return text + "]";
}

TEST(ElementCommands, UndoExactlyAndDescribeThemselves) {
    struct Case {
        const char* label;
        std::string_view type_name;
        LayoutImpact impact;
        IdSet affected;
        // Builds the command from the document of the running case, so that the old state it
        // stores matches the record it is applied to.
        std::function<std::unique_ptr<ICanonicalCommand>(const CanonicalDocument&)> make;
    };
    const std::vector<Case> cases = {
        {"Create element 'New'", "create_element", LayoutImpact::Structural, {"x"},
         [](const CanonicalDocument&) { return std::make_unique<CreateElementCommand>("x", element("x", "New")); }},
        {"Update element 'Alpha'", "update_element", LayoutImpact::Fields, {"a"},
         [](const CanonicalDocument& doc) {
             // The label names the element as it was before the update, and a changed "fill"
             // property counts as a change of fields, not of structure.
             return std::make_unique<UpdateElementCommand>(
                 "a", *doc.find_element("a"), changed(doc, "a", [](Element& e) { e.properties["fill"] = "red"; }));
         }},
        {"Create relationship ''", "create_relationship", LayoutImpact::Structural, {"c"},
         [](const CanonicalDocument&) {
             // Both ends are "c", so the affected set holds a single id. The empty label shows up
             // as empty quotes in the command's label.
             return std::make_unique<CreateRelationshipCommand>(
                 "loop", Relationship{"loop", RelationshipKind::Flow, "c", "c", "", "", {}});
         }},
        {"Update relationship 'go'", "update_relationship", LayoutImpact::Fields, {"a", "b"},
         [](const CanonicalDocument& doc) {
             return std::make_unique<UpdateRelationshipCommand>(
                 "r1", *doc.find_relationship("r1"), changed(doc, "r1", [](Relationship& r) { r.label = "went"; }));
         }},
        {"Update relationship ''", "update_relationship", LayoutImpact::Structural, {"b", "c", "a"},
         [](const CanonicalDocument& doc) {
             // Moving the target from "c" to "a" affects the old end as well as the new one, hence
             // three ids. A changed end is structural, while the changed label in the row above is
             // not.
             return std::make_unique<UpdateRelationshipCommand>(
                 "r2", *doc.find_relationship("r2"), changed(doc, "r2", [](Relationship& r) { r.target = "a"; }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CanonicalDocument doc = small_document();
        auto command = c.make(doc);
        EXPECT_EQ(command->label(), c.label);
        EXPECT_EQ(command->type_name(), c.type_name);
        EXPECT_EQ(command->layout_impact(), c.impact);
        EXPECT_EQ(command->affected_ids(), c.affected);
        testing::expect_undoes_exactly(doc, *command);
    }
}

// A creation over a taken id changes nothing, and neither does its undo:
// the record that was there stays.
TEST(ElementCommands, CreatingOverATakenIdLeavesTheRecordAlone) {
    CanonicalDocument doc = small_document();
    const std::string text = testing::yaml_of(doc);
    CreateElementCommand element_command("a", element("a", "Impostor"));
    CreateRelationshipCommand relationship_command("r1", Relationship{"r1", RelationshipKind::Flow, "c", "a", "x", "", {}});
    for (ICanonicalCommand* command : std::vector<ICanonicalCommand*>{&element_command, &relationship_command}) {
        command->apply(doc);
        EXPECT_EQ(testing::yaml_of(doc), text) << command->label();
        // Undoing a creation normally removes the record. Here the apply did nothing, so an undo
        // that removed by id alone would delete the original "Alpha" or "go".
        command->revert(doc);
        EXPECT_EQ(testing::yaml_of(doc), text) << command->label();
    }
    EXPECT_EQ(doc.find_element("a")->name, "Alpha");
    EXPECT_EQ(doc.find_relationship("r1")->label, "go");
}

// Two updates of one element merge when they touched the same keys. The name has a key of its own
// and each property counts under its name.
TEST(ElementCommands, ChangedKeysDecideMerging) {
    const CanonicalDocument doc = small_document();
    const Element a = *doc.find_element("a");
    const auto update = [&](const std::function<void(Element&)>& change) {
        return UpdateElementCommand("a", a, changed(doc, "a", change));
    };
    const auto rename = update([](Element& e) { e.name = "A2"; });
    EXPECT_EQ(rename.changed_keys(), IdHashSet{std::string(name_change_key)});
    EXPECT_TRUE(rename.can_merge(update([](Element& e) { e.name = "A3"; })));
    EXPECT_FALSE(rename.can_merge(update([](Element& e) { e.properties["color"] = "red"; })));
    const auto describe = update([](Element& e) { e.description = "d"; });
    // A changed description yields no key, and neither do changed tags. The two empty sets are
    // equal, so these updates merge although they touch different fields.
    EXPECT_TRUE(describe.changed_keys().empty());
    EXPECT_TRUE(describe.can_merge(update([](Element& e) { e.tags = {"t"}; })));
    EXPECT_FALSE(update([](Element& e) { e.properties["color"] = "red"; })
                     .can_merge(update([](Element& e) { e.properties["fill"] = "red"; })));
    EXPECT_FALSE(rename.can_merge(UpdateElementCommand("b", a, a)));

    PropertyMap before{{"keep", "1"}, {"gone", "2"}, {"edit", "3"}};
    PropertyMap after{{"keep", "1"}, {"edit", "4"}, {"new", "5"}};
    // "keep" has the same value on both sides and is left out. "gone" was removed, "edit" went
    // from 3 to 4 and "new" was added, so those three are reported.
    EXPECT_EQ(changed_property_keys(before, after, false), (IdHashSet{"gone", "edit", "new"}));
}

TEST(ElementCommands, MergedRenamesUndoToTheFirstName) {
    CanonicalDocument doc = small_document();
    const std::string before = testing::yaml_of(doc);
    CommandHistory history;
    for (const char* name : {"A2", "A3"}) {
        // The old state is read from the document in each round, so the second update runs from A2
        // to A3 and not from Alpha.
        std::unique_ptr<ICanonicalCommand> update = std::make_unique<UpdateElementCommand>(
            "a", *doc.find_element("a"), changed(doc, "a", [&](Element& e) { e.name = name; }));
        // Applying and pushing are separate steps. The push merges the second update into the
        // first, which leaves one entry running from Alpha to A3.
        CommandHistory::apply_command(*update, doc);
        history.push(update);
    }
    ASSERT_EQ(history.size(), 1u);
    // The merged entry keeps the old state of the first update, and with it the label and the name
    // that the undo restores.
    EXPECT_EQ(history.current_label(), "Update element 'Alpha'");
    history.undo(doc);
    EXPECT_EQ(testing::yaml_of(doc), before);
    history.redo(doc);
    EXPECT_EQ(doc.find_element("a")->name, "A3");

    CanonicalDocument relationships = small_document();
    UpdateRelationshipCommand first("r1", *relationships.find_relationship("r1"),
                                    changed(relationships, "r1", [](Relationship& r) { r.label = "x"; }));
    // Both updates start from the same stored record because the first has not been applied. After
    // the merge, the first goes from "go" to "y" and its own target "x" is gone.
    UpdateRelationshipCommand second("r1", *relationships.find_relationship("r1"),
                                     changed(relationships, "r1", [](Relationship& r) { r.label = "y"; }));
    ASSERT_TRUE(first.can_merge(second));
    first.merge(second);
    first.apply(relationships);
    EXPECT_EQ(relationships.find_relationship("r1")->label, "y");
    EXPECT_EQ(first.label(), "Update relationship 'go'");
}

TEST(ElementCommands, UpdatesOfAMissingRecordDoNothing) {
    CanonicalDocument doc = small_document();
    // The updates are built while the records still exist, because they need the old state. The
    // records are removed afterwards.
    UpdateElementCommand element_update("a", *doc.find_element("a"), element("a", "Other"));
    UpdateRelationshipCommand relationship_update("r1", *doc.find_relationship("r1"),
                                                  changed(doc, "r1", [](Relationship& r) { r.label = "z"; }));
    doc.remove_element("a");
    doc.remove_relationship("r1");
    const std::string text = testing::yaml_of(doc);
    for (ICanonicalCommand* command : std::vector<ICanonicalCommand*>{&element_update, &relationship_update}) {
        command->apply(doc);
        // The revert matters as much as the apply: it holds a full copy of the old record and must
        // not use it to bring the deleted one back.
        command->revert(doc);
        EXPECT_EQ(testing::yaml_of(doc), text) << command->label();
    }
}

// A removed member's gap goes and its comment moves to the end; undo puts
// both back.
TEST(ElementCommands, RemovedMembersParkTheirTrivia) {
    CanonicalDocument doc = small_document();
    // The members are set before the update is built, so that its old state already contains "m2"
    // and the update really removes it.
    doc.find_mutable_element("a")->properties["members"] = members({{"m1", "size"}, {"m2", "colour"}});
    View& main = *doc.find_mutable_view("main");
    main.trivia.push_back({{TriviaTarget::member, "a", "m2"}, TriviaSlot::before, TriviaKind::gap, "", std::nullopt, ""});
    main.trivia.push_back(
        {{TriviaTarget::member, "a", "m2"}, TriviaSlot::after, TriviaKind::comment, "%% m2", std::nullopt, ""});
    main.trivia.push_back(
        {{TriviaTarget::member, "a", "m1"}, TriviaSlot::after, TriviaKind::comment, "%% m1", std::nullopt, ""});
    // Taken after the three pushes: the gap of "m2" is at count - 3, its comment at count - 2 and
    // the comment of "m1" at count - 1.
    const std::size_t count = main.trivia.size();
    UpdateElementCommand update("a", *doc.find_element("a"), changed(doc, "a", [](Element& e) {
                                    e.properties["members"] = members({{"m1", "size"}});
                                }));
    testing::expect_undoes_exactly(doc, update);
    const auto& trivia = doc.find_view("main")->trivia;
    ASSERT_EQ(trivia.size(), count - 1);
    // With the gap gone, the later entries move up by one. The comment of "m2" keeps its place in
    // the list and just its anchor changes to the end, while the comment of "m1" still belongs to
    // its member.
    EXPECT_EQ(trivia[count - 3].anchor, (TriviaAnchor{TriviaTarget::end, "", ""}));
    EXPECT_EQ(trivia[count - 3].text, "%% m2");
    EXPECT_EQ(trivia[count - 2].anchor, (TriviaAnchor{TriviaTarget::member, "a", "m1"}));
}

// A member renamed under its id takes the relationship ends and notes
// attached to it along.
TEST(ElementCommands, RenamedMembersKeepTheirAttachments) {
    CanonicalDocument doc = small_document();
    doc.find_mutable_view("main")->type = ViewType::ClassDiagram;
    doc.find_mutable_element("a")->properties["members"] = members({{"m1", "size"}, {"m2", "colour"}});
    // The relationship end and the note refer to a member by its name and not by its id, so a
    // rename would leave them pointing at nothing unless the update rewrites them.
    doc.find_mutable_relationship("r1")->properties["class_member_from"] = "size";
    Element& note = *doc.find_mutable_element("n");
    note.properties["note_anchors"] = R"(["Alpha"])";
    note.properties["note_member"] = "colour";
    UpdateElementCommand update("a", *doc.find_element("a"), changed(doc, "a", [](Element& e) {
                                    // One update does two things: "m1" keeps its id and is renamed
                                    // from size to length, and "m2" disappears.
                                    e.properties["members"] = members({{"m1", "length"}});
                                }));
    testing::expect_undoes_exactly(doc, update);
    EXPECT_EQ(find_property(doc.find_relationship("r1")->properties, "class_member_from"), "length");
    // The note was attached to "colour", the member that was removed. There is no new name to
    // follow, so the property is dropped.
    EXPECT_FALSE(has_property(doc.find_element("n")->properties, "note_member"));
}

TEST(ElementCommands, RenamesRewriteTheImportNameWhereItIsUsed) {
    struct Case {
        const char* what;
        const char* import_name;  // on the element before and after
        const char* comment_after;
    };
    const std::vector<Case> cases = {
        {"name is the reference", "", "@drilldown Omega other.mmd"},
        {"import name stays", "alpha", "@drilldown Alpha other.mmd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanonicalDocument doc = small_document();
        // An empty text means that the property is not set at all, which differs from setting it
        // to an empty value.
        if (*c.import_name) doc.find_mutable_element("a")->properties["import_name"] = c.import_name;
        // Pushed last, so that back() finds this comment again after the update.
        doc.find_mutable_view("main")->trivia.push_back({{TriviaTarget::element, "a", ""}, TriviaSlot::before,
                                                         TriviaKind::comment, "@drilldown Alpha other.mmd",
                                                         std::nullopt, ""});
        UpdateElementCommand update("a", *doc.find_element("a"),
                                    changed(doc, "a", [](Element& e) { e.name = "Omega"; }));
        testing::expect_undoes_exactly(doc, update);
        EXPECT_EQ(doc.find_view("main")->trivia.back().text, c.comment_after);
    }
}

}  // namespace
}  // namespace model::command
