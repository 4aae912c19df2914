/*
 * Checks the helpers that deletion and its undo are built on: repairing statement placements,
 * moving trivia away from deleted owners, and capturing and restoring positions in the document
 * and in its views. They are called directly, with the ids of the deleted objects passed in, so
 * odd states can be set up that a full command would hardly produce. The restoring half must cope
 * with a document that changed after the capture.
 */
#include "model/command/deletion_snapshot.hpp"

#include <gtest/gtest.h>

#include "command_fixture.hpp"

namespace model::command {
namespace {

using testing::small_document;
using Ids = std::vector<std::string>;

ObjectRef element_ref(const char* id) { return {ObjectKind::element, id}; }

TEST(DeletionSnapshot, PlacementsSkipDeletedStatementsAndGroups) {
    struct Case {
        const char* what;
        StatementPlacement placement;
        // The placement expected after the repair, or no value if the placement itself must be
        // removed.
        std::optional<StatementPlacement> repaired;
    };
    const TriviaAnchor of_c{TriviaTarget::element, "c", ""};
    // The view lists g, b, x, d, e, c, where g holds b, x and d, and b, x and h count as deleted.
    // From b, a placement inside g passes over x and lands on d. Without a group it also passes
    // over d, which belongs to g, and lands on e. A deleted scope clears the next statement too.
    // An id that the view does not list has no place to search from, so next becomes empty.
    const std::vector<Case> cases = {
        {"statement deleted", {{TriviaTarget::element, "b", ""}, {}, element_ref("c")}, std::nullopt},
        {"next skips to the survivor of the same group", {of_c, element_ref("g"), element_ref("b")},
         StatementPlacement{of_c, element_ref("g"), element_ref("d")}},
        {"no group: only ungrouped survivors", {of_c, {}, element_ref("b")},
         StatementPlacement{of_c, {}, element_ref("e")}},
        {"scope deleted", {of_c, element_ref("h"), element_ref("x")}, StatementPlacement{of_c, {}, {}}},
        {"stream refs never name the deleted", {of_c, {ObjectKind::stream, "b"}, {ObjectKind::stream, "b"}},
         StatementPlacement{of_c, {ObjectKind::stream, "b"}, {ObjectKind::stream, "b"}}},
        {"relation next moves on", {of_c, {}, {ObjectKind::relation, "r1"}},
         StatementPlacement{of_c, {}, {ObjectKind::relation, "r2"}}},
        {"deleted next not listed", {of_c, {}, element_ref("h")}, StatementPlacement{of_c, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanonicalDocument doc;
        for (const char* id : {"g", "b", "x", "d", "e", "c"}) doc.add_element({id, ElementKind::Generic, id, "", {}, {}, "", "", ""});
        mark_as_group(*doc.find_mutable_element("g"));
        doc.add_relationship({"gb", RelationshipKind::Composition, "g", "b", "", "", {}});
        doc.add_relationship({"gx", RelationshipKind::Composition, "g", "x", "", "", {}});
        doc.add_relationship({"gd", RelationshipKind::Composition, "g", "d", "", "", {}});
        View view;
        view.id = "v";
        view.element_ids = {"g", "b", "x", "d", "e", "c"};
        // Here r1 and r2 are mere ids in the view, with no relationships behind them, so the
        // search for the next relation has to rely on this list.
        view.relationship_ids = {"gb", "gx", "gd", "r1", "r2"};
        view.placements = {c.placement};
        doc.add_view(view);
        View& live = *doc.find_mutable_view("v");
        // Runs while the deleted ids are still listed in the view, because their place in the list
        // is where the search for a survivor begins. The id r2x resembles r2 but must not count as
        // a match for it.
        repair_placements(doc, live, {"b", "x", "h"}, {"r2x", "r1"});
        if (c.repaired) {
            ASSERT_EQ(live.placements.size(), 1u);
            EXPECT_EQ(live.placements.front(), *c.repaired);
        } else {
            EXPECT_TRUE(live.placements.empty());
        }
    }
}

TEST(DeletionSnapshot, TriviaOfDeletedOwnersGoesToTheEnd) {
    std::vector<ViewTrivia> trivia = {
        {{TriviaTarget::element, "b", ""}, TriviaSlot::before, TriviaKind::gap, "", std::nullopt, ""},
        {{TriviaTarget::element, "b", ""}, TriviaSlot::after, TriviaKind::comment, "%% b", std::nullopt, "s"},
        {{TriviaTarget::title, "b", ""}, TriviaSlot::before, TriviaKind::gap, "", std::nullopt, ""},
        {{TriviaTarget::relation, "r", ""}, TriviaSlot::before, TriviaKind::verbatim, "x", std::nullopt, ""},
    };
    detach_trivia(trivia, {"b"}, {"r"});
    // Of four entries the gap of b is dropped, since blank space has no use once its owner is
    // gone. The comment and the verbatim text move to the end.
    ASSERT_EQ(trivia.size(), 3u);
    EXPECT_EQ(trivia[0].anchor, (TriviaAnchor{TriviaTarget::end, "", ""}));
    // The comment was placed after b, but at the end of the view it takes the slot before. Its
    // read scope is kept.
    EXPECT_EQ(trivia[0].slot, TriviaSlot::before);
    EXPECT_EQ(trivia[0].read_scope, "s");
    EXPECT_EQ(trivia[1].anchor.target, TriviaTarget::title);  // names no object
    EXPECT_EQ(trivia[2].anchor.target, TriviaTarget::end);
}

TEST(DeletionSnapshot, PositionsComeBackOrAfterTheRest) {
    CanonicalDocument doc = small_document();
    // The unknown zz and the repeated b leave no record, so each known id has exactly one
    // position.
    const PositionSnapshot snapshot = capture_positions(doc, {"b", "zz", "b", "n"}, {});
    EXPECT_EQ(snapshot.elements, (std::vector<IdPosition>{{"b", 1}, {"n", 3}}));
    doc.remove_elements({"b", "n", "c"});
    // Added in the reverse order, which gives a, n, b. Restoring puts b back at 1; n was at 3, but
    // only three elements remain, so it goes last.
    doc.add_element({"n", ElementKind::Note, "Note", "", {}, {}, "", "", ""});
    doc.add_element({"b", ElementKind::Generic, "Beta", "", {}, {}, "", "", ""});
    restore_positions(doc, snapshot);
    Ids ids;
    for (const Element& element : doc.elements()) ids.push_back(element.id);
    EXPECT_EQ(ids, (Ids{"a", "b", "n"}));
    // Lookup by id must follow the reordering and find the element in its new slot.
    EXPECT_EQ(doc.find_element("n"), &doc.elements()[2]);
}

TEST(DeletionSnapshot, RestoreToleratesChangedViews) {
    CanonicalDocument doc = small_document();
    std::vector<ViewSnapshot> snapshots = capture_view_snapshots(doc, {"b", "c"}, {"r2"});
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].edges.size(), 1u);  // kept layout of an unlisted edge
    EXPECT_FALSE(snapshots[1].edges[0].listed);
    View& main = *doc.find_mutable_view("main");
    main.element_ids = {"b", "n"};  // b listed again already, a and c gone
    // The snapshot of this view now has no target, and restoring has to skip it.
    doc.remove_view("side");
    restore_view_snapshots(doc, snapshots);
    // The b that is already listed is not added twice, c comes back, and a stays away because it
    // was not part of the capture.
    EXPECT_EQ(doc.find_view("main")->element_ids, (Ids{"b", "n", "c"}));
    EXPECT_EQ(doc.find_view("main")->relationship_ids, (Ids{"r1", "r2"}));
}

}  // namespace
}  // namespace model::command
