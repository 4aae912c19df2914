/*
 * Checks how anchors stored on a note are read, and how notes that survive a deletion are
 * re-anchored when the notes they were attached to disappear. Anchors are a JSON array of import
 * names kept in a property. Planning takes the document while the doomed elements are still in it,
 * since their own anchors say where the survivors move to. The result is a list of old and new
 * values, one entry per note that has to change.
 */
#include "model/fields/note_anchors.hpp"

#include <gtest/gtest.h>

namespace model {
namespace {

// An empty import name or null anchors leave the property out altogether, so that absence can be
// tested apart from unusable content.
Element note(std::string id, std::string import_name, const char* anchors) {
    Element e;
    e.id = std::move(id);
    e.kind = ElementKind::Note;
    if (!import_name.empty()) e.properties.emplace("import_name", std::move(import_name));
    if (anchors) e.properties.emplace("note_anchors", anchors);
    return e;
}

TEST(NoteAnchors, ReadsStringItemsOfAnArray) {
    struct Case {
        const char* stored;
        std::vector<std::string> anchors;
    };
    // Items that are not strings are skipped one by one, so "a" and "b" survive beside 1 and null.
    // Anything other than an array, including malformed text, reads as no anchors and raises no
    // error.
    for (const Case& c : {Case{R"(["a", 1, null, "b"])", {"a", "b"}}, Case{R"({"a":"b"})", {}},
                          Case{R"("a")", {}}, Case{"not json", {}}, Case{nullptr, {}}, Case{"[]", {}}}) {
        EXPECT_EQ(note_anchors(note("n", "", c.stored)), c.anchors) << (c.stored ? c.stored : "(absent)");
    }
}

struct ReanchorCase {
    // Also used as the suffix of the gtest name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::vector<Element> deleted_notes;  // deleted along with "gone" (not a note)
    const char* survivor_anchors;
    // An empty string is different from null: it means that an entry is planned and leaves the
    // note with no anchors.
    const char* expected;  // null: no plan entry
};

class Reanchor : public ::testing::TestWithParam<ReanchorCase> {};

TEST_P(Reanchor, SurvivingNoteFollowsDeletedNotes) {
    const ReanchorCase& c = GetParam();
    CanonicalDocument doc;
    // An id that matches no element is included to show that planning ignores it.
    std::unordered_set<std::string> deleted{"gone", "no-such-id"};
    Element gone;
    gone.id = "gone";
    // "gone" has an import name like a note's, yet it is a plain element, so anchors naming "G"
    // must stay.
    gone.properties.emplace("import_name", "G");
    doc.add_element(gone);
    for (const Element& e : c.deleted_notes) {
        doc.add_element(e);
        deleted.insert(e.id);
    }
    doc.add_element(note("survivor", "S", c.survivor_anchors));
    const std::vector<NoteReanchor> plan = plan_note_reanchoring(doc, deleted);
    if (c.expected == nullptr) {
        EXPECT_TRUE(plan.empty());
        return;
    }
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0], (NoteReanchor{"survivor", c.survivor_anchors, c.expected}));
}

// A deleted note is replaced by the first of its own anchors, repeatedly until a kept name is
// reached: A gives B, and B gives C. With no anchor to follow, or in a cycle such as A to B to A,
// the name is dropped, so ["A","X"] becomes ["X"]. Duplicates that arise are kept. A deleted note
// without an import name cannot be referred to, so its id "a" in an anchor list means nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reanchor,
    ::testing::Values(
        ReanchorCase{"MovesToFirstAnchor", {note("a", "A", R"(["B","Z"])")}, R"(["A", "X"])", R"(["B","X"])"},
        ReanchorCase{"FollowsChains",
                     {note("a", "A", R"(["B"])"), note("b", "B", R"(["C"])")},
                     R"(["A"])",
                     R"(["C"])"},
        ReanchorCase{"DropsAnchorsOfUnanchoredNotes", {note("a", "A", nullptr)}, R"(["A"])", ""},
        ReanchorCase{"KeepsDuplicates", {note("a", "A", R"(["B"])")}, R"(["A","B"])", R"(["B","B"])"},
        ReanchorCase{"KeepsAnchorsOnDeletedNonNotes", {}, R"(["G"])", nullptr},
        ReanchorCase{"IgnoresNotesWithoutImportName", {note("a", "", R"(["B"])")}, R"(["a"])", nullptr},
        ReanchorCase{"CycleLeavesNoDeletedKey",
                     {note("a", "A", R"(["B"])"), note("b", "B", R"(["A"])")},
                     R"(["A","X"])",
                     R"(["X"])"},
        ReanchorCase{"SelfAnchoredNote", {note("a", "A", R"(["A"])")}, R"(["A"])", ""},
        ReanchorCase{"FirstNoteOfAnImportNameWins",
                     {note("a1", "A", R"(["P"])"), note("a2", "A", R"(["Q"])")},
                     R"(["A"])",
                     R"(["P"])"},
        ReanchorCase{"UnreadableAnchorsAreLeftAlone", {note("a", "A", R"(["B"])")}, R"({"x":"A"})", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReanchorPlan, EmptyWhenNoNoteIsDeletedAndSkipsDeletedNotes) {
    CanonicalDocument doc;
    doc.add_element(note("a", "A", R"(["B"])"));
    doc.add_element(note("b", "B", R"(["A"])"));
    doc.add_element(note("c", "C", R"(["A"])"));
    EXPECT_TRUE(plan_note_reanchoring(doc, {"zz"}).empty());
    // "b" is anchored to a deleted note as well, but it is being deleted itself, so just "c" gets
    // an entry.
    const std::vector<NoteReanchor> plan = plan_note_reanchoring(doc, {"a", "b"});
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].note_id, "c");
}

}  // namespace
}  // namespace model
