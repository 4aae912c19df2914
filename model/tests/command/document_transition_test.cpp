/*
 * Checks a command that carries a document between two whole states, and how it merges with edits
 * made to the live document in between. Start and target are both built from the small document,
 * the command is made from the pair, and it then runs on a separate live document. The first tests
 * cover the plain round trip and what the command reports about itself. The merge table then runs
 * apply, undo and redo with a second edit slipped in, and compares the document after the undo and
 * after the redo with what should have survived.
 */
#include "model/command/document_transition.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command_fixture.hpp"

namespace model::command {
namespace {

using testing::small_document;
using testing::stored_node;
using testing::yaml_of;

using Edit = std::function<void(CanonicalDocument&)>;

// The values are positional, so a change in the order of Element's fields has to be followed here.
// Everything but the id, the kind and the name stays empty.
Element element(const char* id, const char* name) { return Element{id, ElementKind::Generic, name, "", {}, {}, "", "", ""}; }

// The id has to be one the document holds, because the lookup result is dereferenced without a
// check. The reference points into the document, so writes through it change that document.
View& view(CanonicalDocument& doc, const char* id) { return *doc.find_mutable_view(id); }

// The command of an edit made on a copy of the small document.
DocumentTransitionCommand transition_of(const CanonicalDocument& before, const Edit& edit) {
    // The edit runs on a copy, so the caller's document stays the unchanged starting state that
    // the command and the later comparisons need.
    CanonicalDocument after = before;
    edit(after);
    return DocumentTransitionCommand(before, std::move(after), "Edit groups", "edit_view_groups");
}

// Listed in "main" with a stored node, a comment and a placement.
void add_listed_element(CanonicalDocument& doc, const char* id) {
    // The id ties five entries together: the element, its listing, its layout node, its comment
    // and its placement. The comment and the placement are pushed last, which is what lets the
    // merge table find them again with back().
    doc.add_element(element(id, "Added"));
    View& main = view(doc, "main");
    main.element_ids.push_back(id);
    main.layout.nodes[id] = stored_node(300, 300);
    main.trivia.push_back({{TriviaTarget::element, id, ""}, TriviaSlot::before, TriviaKind::comment, "%% added",
                           std::nullopt, ""});
    main.placements.push_back({{TriviaTarget::element, id, ""}, {}, {ObjectKind::none, ""}});
}

// Each case changes another part of the document, so that together they cover changed, added,
// removed and reordered entries with no foreign edit in the way.
TEST(DocumentTransition, FromTheStartingDocumentReachesTheTargetAndBack) {
    struct Case {
        const char* name;
        Edit edit;
    };
    const std::vector<Case> cases = {
        {"rename", [](CanonicalDocument& d) { d.find_mutable_element("a")->name = "A2"; }},
        {"relabel", [](CanonicalDocument& d) { d.find_mutable_relationship("r2")->label = "then"; }},
        {"delete element",
         [](CanonicalDocument& d) {
             // The edit takes out what hangs on "c" by hand: the relationship "r2", the listing,
             // the stored edge, and the last comment and placement of the view. The two pop_back
             // calls depend on the order in which the fixture lists those entries.
             d.remove_element("c");
             d.remove_relationship("r2");
             View& main = view(d, "main");
             main.element_ids = {"a", "b", "n"};
             main.relationship_ids = {"r1"};
             main.layout.edges.erase("r2");
             main.trivia.pop_back();
             main.placements.pop_back();
         }},
        {"add listed element", [](CanonicalDocument& d) { add_listed_element(d, "x"); }},
        {"reorder", [](CanonicalDocument& d) {
             // No record changes its content here, so the order alone has to be carried over. The
             // listing goes from a, b, c, n to c, b, a, n, and the document's own element order is
             // swapped separately.
             std::vector<Element> elements = d.elements();
             std::swap(elements[0], elements[2]);
             d.set_elements(std::move(elements));
             view(d, "main").element_ids = {"c", "b", "a", "n"};
         }},
        {"layout",
         [](CanonicalDocument& d) {
             // Mixes the ways a layout can differ: "a" moves from (0, 0) to (7, 7), "c" gets a new
             // value, and one node and one edge lose their entries.
             View& main = view(d, "main");
             main.layout.nodes["a"] = stored_node(7, 7);
             main.layout.nodes["c"] = stored_node(9, 9);
             main.layout.nodes.erase("b");
             main.layout.edges.erase("r1");
         }},
        {"view fields",
         [](CanonicalDocument& d) {
             // The second view is changed in its properties, regions and name, which shows that a
             // transition reaches past "main" and past listings and layout.
             View& side = view(d, "side");
             side.properties["direction"] = "LR";
             side.regions.push_back({"g", ViewType::Generic});
             side.name = "Side 2";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case keeps one edit from leaking into the next.
        const CanonicalDocument before = small_document();
        DocumentTransitionCommand command = transition_of(before, c.edit);
        CanonicalDocument live = before;
        // The helper leaves the document in its applied state and returns the text of that state.
        // That is why the text can be compared with the target, and why one more revert is needed
        // to get back to the start.
        const std::string after = testing::expect_undoes_exactly(live, command);
        EXPECT_EQ(after, yaml_of(command.after()));
        command.revert(live);
        // Compares the documents themselves and not their text, so a difference that the text
        // would not show also fails.
        EXPECT_TRUE(live == before);
    }
}

// The edit drops an element and a relationship, adds an element and changes a listing, so every
// answer below has something to report.
TEST(DocumentTransition, DescribesItself) {
    CanonicalDocument before = small_document();
    DocumentTransitionCommand command = transition_of(before, [](CanonicalDocument& d) {
        d.remove_element("c");
        d.remove_relationship("r2");
        d.add_element(element("x", "X"));
        view(d, "side").element_ids = {"a", "x"};
    });
    EXPECT_EQ(command.label(), "Edit groups");
    EXPECT_EQ(command.type_name(), "edit_view_groups");
    EXPECT_EQ(command.layout_impact(), LayoutImpact::Structural);
    EXPECT_TRUE(command.requires_full_relayout());
    EXPECT_TRUE(command.edits_model());
    // The edit also removes the relationship "r2", yet the set holds just the element.
    EXPECT_EQ(command.removed_ids(), (IdSet{"c"}));
    // "a" is listed by both views, once in the set.
    EXPECT_EQ(command.affected_ids(), (IdSet{"a", "b", "c", "n", "x"}));

    CanonicalDocument live = before;
    command.apply(live);
    // Asked again after the apply, because the answer must come from the two stored states and not
    // from what the live document still holds.
    EXPECT_EQ(command.removed_ids(), (IdSet{"c"}));
    // The copy is taken from a command that has already run, and it must be able to undo what the
    // original applied.
    const auto copy = command.clone();
    EXPECT_EQ(copy->label(), "Edit groups");
    EXPECT_EQ(copy->type_name(), "edit_view_groups");
    copy->revert(live);
    EXPECT_TRUE(live == before);
}

// What another command changes between the transition and its undo or redo.
TEST(DocumentTransition, MergesWithLaterChangesOfTheLiveDocument) {
    // One row of the merge table: the transition's own edit, the foreign edit, and a check that
    // receives the document as it was after the undo and as it is after the redo.
    struct Case {
        const char* name;
        Edit transition;
        Edit later;  // on the live document after apply
        std::function<void(const CanonicalDocument& reverted, const CanonicalDocument& reapplied)> check;
        // False puts the foreign edit between apply and undo. True puts it between undo and redo,
        // for rows about what a redo does to a value changed after the undo.
        bool later_after_revert = false;
    };
    const std::vector<Case> cases = {
        {"untouched element renamed later keeps the name",
         [](CanonicalDocument& d) { d.find_mutable_element("a")->name = "A2"; },
         [](CanonicalDocument& d) { d.find_mutable_element("b")->name = "B-later"; },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             // The foreign rename of "b" has to survive both directions, while "a" switches
             // between "Alpha" and "A2". Writing back the whole stored document would lose
             // "B-later".
             EXPECT_EQ(reverted.find_element("b")->name, "B-later");
             EXPECT_EQ(reverted.find_element("a")->name, "Alpha");
             EXPECT_EQ(reapplied.find_element("b")->name, "B-later");
             EXPECT_EQ(reapplied.find_element("a")->name, "A2");
         }},
        {"element both changed follows the transition",
         [](CanonicalDocument& d) { d.find_mutable_element("a")->name = "A2"; },
         [](CanonicalDocument& d) { d.find_mutable_element("a")->description = "later"; },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             // Elements are merged as whole records and not field by field. The transition changed
             // just the name, but the description set later goes with it, on the undo and on the
             // redo.
             EXPECT_EQ(reverted.find_element("a")->description, "");
             EXPECT_EQ(reverted.find_element("a")->name, "Alpha");
             EXPECT_EQ(reapplied.find_element("a")->name, "A2");
             EXPECT_EQ(reapplied.find_element("a")->description, "");
         }},
        {"deleted element goes even when changed after an undo",
         [](CanonicalDocument& d) { d.remove_element("c"); },
         [](CanonicalDocument& d) { d.find_mutable_element("c")->name = "changed"; },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             EXPECT_EQ(reverted.find_element("c")->name, "changed");
             // A removal does not compare the record first: "c" is called "changed" by now and is
             // deleted all the same. A removed layout entry behaves differently, as a later row
             // shows.
             EXPECT_EQ(reapplied.find_element("c"), nullptr);
         },
         true},
        {"untouched element deleted later stays deleted",
         [](CanonicalDocument& d) { d.find_mutable_element("a")->name = "A2"; },
         [](CanonicalDocument& d) { d.remove_element("b"); },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             // The undo must not bring "b" back merely because the starting state contains it.
             EXPECT_EQ(reverted.find_element("b"), nullptr);
             EXPECT_EQ(reapplied.find_element("b"), nullptr);
         }},
        {"element created later survives, after the transition's",
         [](CanonicalDocument& d) { d.add_element(element("t", "From the transition")); },
         [](CanonicalDocument& d) { d.add_element(element("z", "Later")); },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             EXPECT_EQ(reverted.elements().back().id, "z");
             EXPECT_EQ(reverted.find_element("t"), nullptr);
             // Guards the index below, since size() - 2 would wrap around on an unsigned value if
             // there were fewer than two elements.
             ASSERT_GE(reapplied.elements().size(), 2u);
             // The redo may not simply append "t". It goes back in front of "z", so the list ends
             // in t, z just as it did before the undo.
             EXPECT_EQ(reapplied.elements()[reapplied.elements().size() - 2].id, "t");
             EXPECT_EQ(reapplied.elements().back().id, "z");
         }},
        {"relationship created later survives",
         [](CanonicalDocument& d) { d.find_mutable_relationship("r1")->label = "went"; },
         [](CanonicalDocument& d) { d.add_relationship({"r9", RelationshipKind::Flow, "c", "a", "", "", {}}); },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             EXPECT_NE(reverted.find_relationship("r9"), nullptr);
             EXPECT_EQ(reverted.find_relationship("r1")->label, "go");
             // The relationship created later also keeps its place at the end, behind those the
             // transition knows.
             EXPECT_EQ(reapplied.relationships().back().id, "r9");
         }},
        {"node moved later keeps its place",
         [](CanonicalDocument& d) { view(d, "main").layout.nodes["a"] = stored_node(7, 7); },
         [](CanonicalDocument& d) { view(d, "main").layout.nodes["b"] = stored_node(55, 55); },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             // Layout is merged node by node: "b" stays at (55, 55) in both directions although
             // the transition changed "a" in the same map.
             EXPECT_EQ(reverted.find_view("main")->layout.nodes.at("b"), stored_node(55, 55));
             EXPECT_EQ(reverted.find_view("main")->layout.nodes.at("a"), stored_node(0, 0));
             EXPECT_EQ(reapplied.find_view("main")->layout.nodes.at("b"), stored_node(55, 55));
             EXPECT_EQ(reapplied.find_view("main")->layout.nodes.at("a"), stored_node(7, 7));
         }},
        {"node the transition moved comes back on undo",
         [](CanonicalDocument& d) { view(d, "main").layout.nodes["a"] = stored_node(7, 7); },
         [](CanonicalDocument& d) { view(d, "main").layout.nodes["a"] = stored_node(55, 55); },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             // Both edits moved the same node, so the transition wins: (0, 0), then (7, 7), then
             // (55, 55) by the later edit, back to (0, 0) on undo and to (7, 7) on redo.
             EXPECT_EQ(reverted.find_view("main")->layout.nodes.at("a"), stored_node(0, 0));
             EXPECT_EQ(reapplied.find_view("main")->layout.nodes.at("a"), stored_node(7, 7));
         }},
        {"removed entry of a listed node comes back on undo and goes on redo",
         [](CanonicalDocument& d) { view(d, "main").layout.nodes.erase("a"); },
         [](CanonicalDocument& d) { view(d, "main").layout.nodes["a"] = stored_node(55, 55); },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             // The undo sets the entry back; the redo finds it equal to the
             // value it started from and erases it.
             EXPECT_EQ(reverted.find_view("main")->layout.nodes.at("a"), stored_node(0, 0));
             EXPECT_EQ(reapplied.find_view("main")->layout.nodes.count("a"), 0u);
         }},
        {"removed entry of a listed node changed after undo survives redo",
         [](CanonicalDocument& d) { view(d, "main").layout.nodes.erase("a"); },
         [](CanonicalDocument& d) { view(d, "main").layout.nodes["a"] = stored_node(55, 55); },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             // The undo put the entry back at (0, 0) and the later edit moved it to (55, 55). The
             // redo no longer finds the value it started from, so it leaves the entry in place.
             EXPECT_EQ(reverted.find_view("main")->layout.nodes.at("a"), stored_node(55, 55));
             EXPECT_EQ(reapplied.find_view("main")->layout.nodes.at("a"), stored_node(55, 55));
         },
         true},
        {"views are neither added nor removed",
         [](CanonicalDocument& d) {
             // The target has a view that the live document lacks, and applying the transition
             // must not create it. The view "own", added by the foreign edit, has to outlast both
             // directions.
             View extra;
             extra.id = "extra";
             d.add_view(extra);
         },
         [](CanonicalDocument& d) {
             View own;
             own.id = "own";
             own.name = "Own";
             d.add_view(own);
         },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             EXPECT_EQ(reverted.find_view("extra"), nullptr);
             EXPECT_EQ(reapplied.find_view("extra"), nullptr);
             ASSERT_NE(reapplied.find_view("own"), nullptr);
             EXPECT_EQ(reapplied.find_view("own")->name, "Own");
         }},
        // An element another command created and listed keeps its listing,
        // layout, comment and placement, so it does not drop out of the
        // diagram.
        {"element listed later stays listed",
         [](CanonicalDocument& d) { d.find_mutable_element("a")->name = "A2"; },
         [](CanonicalDocument& d) { add_listed_element(d, "z"); },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             for (const CanonicalDocument* doc : {&reverted, &reapplied}) {
                 const View& main = *doc->find_view("main");
                 EXPECT_EQ(main.element_ids, (std::vector<std::string>{"a", "b", "c", "n", "z"}));
                 EXPECT_EQ(main.layout.nodes.count("z"), 1u);
                 ASSERT_FALSE(main.trivia.empty());
                 EXPECT_EQ(main.trivia.back().anchor.owner, "z");
                 ASSERT_FALSE(main.placements.empty());
                 EXPECT_EQ(main.placements.back().statement.owner, "z");
             }
         }},
        {"listing the transition dropped stays dropped",
         [](CanonicalDocument& d) { view(d, "side").element_ids = {"a"}; },
         [](CanonicalDocument& d) { view(d, "side").element_ids.push_back("c"); },
         [](const CanonicalDocument& reverted, const CanonicalDocument& reapplied) {
             // The listing "side" starts as a, b. The transition cuts it to a, and the later edit
             // makes it a, c. Undo brings "b" back in its old place and keeps "c", giving a, b, c.
             // Redo drops "b" again and leaves a, c.
             EXPECT_EQ(reverted.find_view("side")->element_ids, (std::vector<std::string>{"a", "b", "c"}));
             EXPECT_EQ(reapplied.find_view("side")->element_ids, (std::vector<std::string>{"a", "c"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanonicalDocument before = small_document();
        DocumentTransitionCommand command = transition_of(before, c.transition);
        CanonicalDocument live = before;
        command.apply(live);
        // Exactly one of the two conditional calls runs the foreign edit, before or after the
        // undo.
        if (!c.later_after_revert) c.later(live);
        command.revert(live);
        if (c.later_after_revert) c.later(live);
        // A copy is needed because the redo goes on changing the live document.
        const CanonicalDocument reverted = live;
        command.apply(live);
        c.check(reverted, live);
        // Redo and undo from here repeat themselves byte for byte.
        command.revert(live);
        testing::expect_undoes_exactly(live, *command.clone(), false);
    }
}

// With "side" missing from the starting state there is nothing to compare the live view with, so
// no merge is possible. The node that the live document placed at (3, 3) gives way to the target's
// view.
TEST(DocumentTransition, ViewLackingFromTheStartTakesTheTargetWhole) {
    CanonicalDocument before = small_document();
    before.remove_view("side");
    CanonicalDocument after = small_document();
    view(after, "side").layout.nodes["a"] = stored_node(1, 2);
    DocumentTransitionCommand command(before, after, "Edit activity flow", "edit_activity");
    CanonicalDocument live = small_document();
    view(live, "side").layout.nodes["c"] = stored_node(3, 3);
    command.apply(live);
    EXPECT_TRUE(*live.find_view("side") == *after.find_view("side"));
    EXPECT_EQ(command.label(), "Edit activity flow");
    EXPECT_EQ(command.type_name(), "edit_activity");
}

}  // namespace
}  // namespace model::command
