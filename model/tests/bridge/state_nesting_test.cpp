/*
 * Pins how nested composite states are stored as JSON text in a view's nested_states property, how
 * that text is read back, and how edits rewrite it. The plain tests call the writer and reader
 * directly, while the edit fixture stores text in a view, asks for a removal or move and decodes
 * the returned change. The edit calls report a new value and leave the view as it was. A further
 * fixture builds a small document to ask which states a composite owns and which transitions cross
 * its border. The closing tests cover the parent map, the descendant search and the scope held in
 * pseudo-state names.
 */
#include "model/bridge/state_nesting.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/statediag/state_hierarchy.hpp"

namespace {

namespace sd = diagram::statediag;
using app::model_bridge::NestedStatesChange;
using Strings = std::vector<std::string>;

// The parent is stored as given and not derived from other records, so nesting B in A takes both B
// in A's members and "A" as B's parent.
sd::CompositeInfo nesting(std::string id, Strings members, std::string parent = "root",
                          std::vector<Strings> regions = {}, Strings region_ids = {}) {
    sd::CompositeInfo n;
    n.id = std::move(id);
    n.members = std::move(members);
    n.parent = std::move(parent);
    n.regions = std::move(regions);
    n.region_ids = std::move(region_ids);
    return n;
}

// The fallback is not valid JSON, so a writer that returns no text shows up as a plain mismatch in
// the comparison.
std::string json_of(const std::vector<sd::CompositeInfo>& nestings) {
    return app::model_bridge::nestings_to_json(nestings).value_or("<none>");
}

TEST(NestingsJsonTest, WritesTheStoredForm) {
    // An empty list gives no text at all rather than "[]". An edit that drops the last composite
    // reports its result the same way.
    EXPECT_FALSE(app::model_bridge::nestings_to_json({}));
    EXPECT_EQ(json_of({nesting("Active", {"Idle", "Busy"}, "root", {{"Idle"}, {"Busy"}})}),
              R"([{"children":["Idle","Busy"],"direction":"TB","id":"Active","parent_scope":"root","region_ids":["r1","r2"],"regions":[["Idle"],["Busy"]]}])");
    // Without regions the region_ids key is left out, while regions is still written as an empty
    // list.
    EXPECT_EQ(json_of({nesting("A", {})}), R"([{"children":[],"direction":"TB","id":"A","parent_scope":"root","regions":[]}])");

    // A direction value the writer has no name for becomes an empty string instead of failing. The
    // region_axis key appears because Stacked was set; the default axis in the cases above leaves
    // it out.
    sd::CompositeInfo odd = nesting("A", {});
    odd.direction = static_cast<diagram::Direction>(7);
    odd.region_axis = diagram::statediag::RegionAxis::Stacked;
    EXPECT_EQ(json_of({odd}),
              R"([{"children":[],"direction":"","id":"A","parent_scope":"root","region_axis":"Stacked","regions":[]}])");
}

TEST(NestingsJsonTest, RegionIdsAreCompletedToTheRegionCount) {
    struct Case {
        std::size_t regions;
        Strings given;
        Strings written;
    };
    // The region count decides the length. Surplus ids are cut, and missing, empty or repeated
    // ones are replaced by generated names: the second "left" becomes r1. Generated numbers stay
    // clear of those in use, so after r4 the empty id becomes r5.
    const Case cases[] = {
        {2, {"left", "left"}, {"left", "r1"}},
        {3, {"a"}, {"a", "r1", "r2"}},
        {2, {"x", "y", "z"}, {"x", "y"}},
        {2, {"r4", ""}, {"r4", "r5"}},
    };
    for (const Case& c : cases) {
        // The regions themselves are empty here, since their number alone drives the completion.
        const auto back = app::model_bridge::nestings_from_json(
            json_of({nesting("A", {}, "root", std::vector<Strings>(c.regions, Strings{}), c.given)}));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].region_ids, c.written);
    }
}

TEST(NestingsJsonTest, NestedCompositesAreWrittenFirstAndLoopsOnce) {
    // B is a member of A and is written ahead of it although it was listed last; C keeps its place
    // behind A. The reader preserves the order of the text, so the ids show the order of writing.
    const auto ordered = app::model_bridge::nestings_from_json(
        json_of({nesting("A", {"x", "B"}), nesting("C", {}), nesting("B", {"y"}, "A")}));
    Strings ids;
    for (const auto& n : ordered) ids.push_back(n.id);
    EXPECT_EQ(ids, (Strings{"B", "A", "C"}));

    // A and B contain each other. Both must still come out once, B first, as when a walk from A
    // writes its member B and does not enter A again.
    const auto loop = app::model_bridge::nestings_from_json(json_of({nesting("A", {"B"}, "B"), nesting("B", {"A"}, "A")}));
    ids.clear();
    for (const auto& n : loop) ids.push_back(n.id);
    EXPECT_EQ(ids, (Strings{"B", "A"}));
}

TEST(NestingsJsonTest, RoundTripKeepsFields) {
    // The fields differ from their defaults, so one lost on the way would show in the comparison.
    // The region ids are distinct and match the region count, or the writer would replace them.
    sd::CompositeInfo n = nesting("A", {"x", "y"}, "P", {{"x"}, {"y"}}, {"one", "two"});
    n.direction = diagram::Direction::left_right;
    n.region_axis = diagram::statediag::RegionAxis::SideBySide;
    const auto back = app::model_bridge::nestings_from_json(json_of({n}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], n);
}

TEST(NestingsJsonTest, ReadingStopsAtTheFirstUnreadableItem) {
    struct Case {
        const char* text;
        Strings ids;
    };
    // A wrong type discards its record and what follows it: with 5 in second place, B is lost
    // although it could be read. A null regions member is tolerated, and reading goes on to B.
    const Case cases[] = {
        {"", {}},
        {"[]", {}},
        {"nonsense", {}},
        {R"({"id":"A"})", {}},
        {R"([{"id":"A"},5,{"id":"B"}])", {"A"}},
        {R"([{"id":"A","regions":null},{"id":"B"}])", {"A", "B"}},
        {R"([{"id":"A"},{"id":"B","regions":["x"]}])", {"A"}},
        {R"([{"id":"A"},{"id":3}])", {"A"}},
        {R"([{"id":"A"},{"id":"B","children":[1]}])", {"A"}},
        {R"([{"id":"A"},{"id":"B","region_axis":true}])", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Strings ids;
        for (const auto& n : app::model_bridge::nestings_from_json(c.text)) ids.push_back(n.id);
        EXPECT_EQ(ids, c.ids);
    }
    // Text of the right type that names no known value is not an error. The record is kept and the
    // two fields fall back to their defaults, because the names must match in case as well.
    const auto defaults = app::model_bridge::nestings_from_json(R"([{"id":"A","region_axis":"sidebyside","direction":"lr"}])");
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0].direction, diagram::Direction::top_bottom);
    EXPECT_EQ(defaults[0].region_axis, diagram::statediag::RegionAxis::None);
}

TEST(NestingsJsonTest, WhatIsNotReadIsNoted) {
    struct Case {
        const char* text;
        std::size_t kept;
        const char* note;  // empty: none
    };
    // Empty text and null mean that nothing was stored, so they produce no note, unlike text that
    // is not a list. Entries are counted from one: a bad second item of three reads "entry 2 of
    // 3", with one record kept. The wording changes between singular and plural with the number
    // kept.
    const Case cases[] = {
        {"", 0, ""},
        {"null", 0, ""},
        {R"([{"id":"A"}])", 1, ""},
        {"nonsense", 0, "nested_states: the stored text is not a JSON list; nothing is read"},
        {R"({"id":"A"})", 0, "nested_states: the stored text is not a JSON list; nothing is read"},
        {R"([{"id":"A"},5,{"id":"B"}])", 1,
         "nested_states: reading stopped at entry 2 of 3 (a member has the wrong type); the entry before it is kept"},
        {R"([{"id":"A"},{"id":"B"},{"id":"C","children":[1]}])", 2,
         "nested_states: reading stopped at entry 3 of 3 (a member has the wrong type); "
         "the 2 entries before it are kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Strings notes;
        EXPECT_EQ(app::model_bridge::nestings_from_json(c.text, &notes).size(), c.kept);
        // An empty expected text stands for an empty list of notes, not for one blank note.
        EXPECT_EQ(notes, *c.note ? Strings{c.note} : Strings{});
    }
}

TEST(NestingsJsonTest, InvalidUtf8DoesNotThrow) {
    std::optional<std::string> text;
    // The byte C3 opens a two-byte UTF-8 sequence that is not completed. The writer must replace
    // it instead of letting the JSON library throw; it reads back as U+FFFD, the bytes EF BF BD.
    EXPECT_NO_THROW(text = app::model_bridge::nestings_to_json({nesting("bad\xC3", {"ok"})}));
    ASSERT_TRUE(text);
    const auto back = app::model_bridge::nestings_from_json(*text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].id, "bad\xEF\xBF\xBD");
}

class NestedStatesEditTest : public ::testing::Test {
protected:
    // Going through the writer gives the same text form the edits produce, so an edit without
    // effect compares equal to what is stored.
    void store(const std::vector<sd::CompositeInfo>& nestings) {
        view.properties["nested_states"] = json_of(nestings);
    }

    // A change without a value means that no composite is left, which is returned as an empty
    // list. The expectation catches edits that were refused or had no effect.
    std::vector<sd::CompositeInfo> after(const NestedStatesChange& change) {
        EXPECT_TRUE(change.changed);
        return change.value ? app::model_bridge::nestings_from_json(*change.value) : std::vector<sd::CompositeInfo>{};
    }

    // The result points into the given list. A temporary list may be passed only if the pointer is
    // used within the same full expression. An unknown id gives nullptr.
    const sd::CompositeInfo* find(const std::vector<sd::CompositeInfo>& nestings, std::string_view id) {
        for (const auto& n : nestings) {
            if (n.id == id) return &n;
        }
        return nullptr;
    }

    model::View view;
};

TEST_F(NestedStatesEditTest, RemovingACompositeSplicesItsChildrenIntoTheParent) {
    // Region z of A names a state that is not in A's members, to show that the splice works on
    // both lists separately. In the members, B in "p, B, q" gives way to x, y, B2 at the same
    // position.
    store({nesting("A", {"p", "B", "q"}, "root", {{"z"}, {"B"}}), nesting("B", {"x", "y", "B2"}, "A"),
           nesting("B2", {"w"}, "B")});
    const auto edited = after(app::model_bridge::remove_from_nested_states(view, {"B"}));
    ASSERT_EQ(edited.size(), 2u);
    const sd::CompositeInfo* a = find(edited, "A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->members, (Strings{"p", "x", "y", "B2", "q"}));
    EXPECT_EQ(a->regions, (std::vector<Strings>{{"z"}, {"x", "y", "B2"}}));
    // A nested composite that moves up has to have its own parent field rewritten too, or it would
    // still name the removed B.
    EXPECT_EQ(find(edited, "B2")->parent, "A");

    // The view still holds the original text, so this starts afresh. Since x is removed in the
    // same call, it must not come back through the splice of B's children.
    const auto with_child = after(app::model_bridge::remove_from_nested_states(view, {"B", "x"}));
    EXPECT_EQ(find(with_child, "A")->members, (Strings{"p", "y", "B2", "q"}));
}

TEST_F(NestedStatesEditTest, RemovalEdgeCases) {
    store({nesting("A", {"s", "t", "s"})});
    // A state listed twice loses both entries.
    EXPECT_EQ(find(after(app::model_bridge::remove_from_nested_states(view, {"s"})), "A")->members, Strings{"t"});
    // Removing the last composite is a change without a value, which differs from the default
    // result meaning nothing changed.
    EXPECT_EQ(app::model_bridge::remove_from_nested_states(view, {"A"}), (NestedStatesChange{true, std::nullopt}));
    EXPECT_EQ(app::model_bridge::remove_from_nested_states(view, {"nobody"}).changed, false);
    // A view without the property has nothing to edit and gives the default result.
    model::View bare;
    EXPECT_EQ(app::model_bridge::remove_from_nested_states(bare, {"A"}), NestedStatesChange{});
}

TEST_F(NestedStatesEditTest, MovingIntoRegionsAndOut) {
    store({nesting("K", {}, "root", {{}, {}, {}}), nesting("L", {"a", "b", "M"}), nesting("M", {}, "L")});
    // Region index 7 lies beyond the three regions of K and falls back to the last one, index 2.
    // The moved states join K's members as well and leave L.
    const auto into = after(app::model_bridge::move_in_nested_states(view, {"a", "b"}, "K", 7));
    EXPECT_EQ(find(into, "K")->members, (Strings{"a", "b"}));
    EXPECT_EQ(find(into, "K")->regions[2], (Strings{"a", "b"}));
    EXPECT_EQ(find(into, "L")->members, Strings{"M"});

    // An empty target means the top level, so M gets "root" as its parent.
    const auto out = after(app::model_bridge::move_in_nested_states(view, {"M"}, "", 0));
    EXPECT_EQ(find(out, "M")->parent, "root");
    EXPECT_EQ(find(out, "L")->members, (Strings{"a", "b"}));

    // A target that has no composite record still takes the state out of its old composite; there
    // is then no record to add it to.
    const auto nowhere = after(app::model_bridge::move_in_nested_states(view, {"a"}, "plain", 0));
    EXPECT_EQ(find(nowhere, "L")->members, (Strings{"b", "M"}));
}

TEST_F(NestedStatesEditTest, MovingACompositeIntoItselfOrADescendantIsRefused) {
    store({nesting("A", {"B"}), nesting("B", {"C"}, "A"), nesting("C", {}, "B")});
    const std::string before = view.properties["nested_states"];
    // The targets are A itself, its child and its grandchild. One forbidden state refuses the
    // whole call, so x is not moved either.
    for (const char* target : {"A", "B", "C"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(app::model_bridge::move_in_nested_states(view, {"x", "A"}, target, 0), NestedStatesChange{});
    }
    EXPECT_EQ(view.properties["nested_states"], before);
    // Moving C up to its grandparent closes no loop and stays allowed.
    EXPECT_TRUE(app::model_bridge::move_in_nested_states(view, {"C"}, "A", 0).changed);
}

TEST_F(NestedStatesEditTest, EditsNoteStoredRecordsTheyCannotKeep) {
    // Record B cannot be read, so the rewritten text will lack it. The note is how a caller learns
    // of that loss, and both removing and moving must give it.
    view.properties["nested_states"] = R"([{"id":"A","children":["x","y"]},{"id":"B","children":[7]}])";
    const Strings expected{
        "nested_states: reading stopped at entry 2 of 2 (a member has the wrong type); the entry before it is kept"};
    Strings notes;
    EXPECT_EQ(find(after(app::model_bridge::remove_from_nested_states(view, {"x"}, &notes)), "A")->members,
              Strings{"y"});
    EXPECT_EQ(notes, expected);
    notes.clear();
    EXPECT_EQ(find(after(app::model_bridge::move_in_nested_states(view, {"y"}, "", 0, &notes)), "A")->members,
              Strings{"x"});
    EXPECT_EQ(notes, expected);

    store({nesting("A", {"x"})});
    notes.clear();
    app::model_bridge::remove_from_nested_states(view, {"x"}, &notes);
    EXPECT_TRUE(notes.empty());
}

TEST_F(NestedStatesEditTest, UnchangedTextIsNotFlagged) {
    store({nesting("A", {"s"})});
    // Writing back what was read yields identical text. The change is then unflagged, yet its
    // value still carries the text.
    const NestedStatesChange same = app::model_bridge::nested_states_change(view, app::model_bridge::read_nested_states(view));
    EXPECT_FALSE(same.changed);
    EXPECT_EQ(same.value, view.properties["nested_states"]);
}

// Composite K holds s; a start point of K, the top-level start point and a
// top-level plain state t.
class StateQueriesTest : public ::testing::Test {
protected:
    // Element ids differ from the import names on purpose: the nested record speaks of K and
    // "[*]_start_K", while the queries take and return ids such as k and ks. The document receives
    // the records last, once the lists and the view are filled.
    void SetUp() override {
        add("k", "K");
        add("s", "s");
        add("t", "t");
        add("ks", "[*]_start_K");
        add("ke", "[*]_end_K_r1");
        add("rs", "[*]_start_root");
        add("root", "root");
        connect("r1", "ks", "t");
        connect("r2", "ks", "s");
        connect("r3", "ks", "rs");
        connect("r4", "t", "ke");
        view.id = "v";
        view.properties["nested_states"] = json_of({nesting("K", {"s", "[*]_start_K", "[*]_end_K_r1"})});
        document.set_elements(elements);
        document.set_relationships(relationships);
        document.add_view(view);
    }

    void add(std::string id, std::string import_name) {
        model::Element element;
        element.id = id;
        element.properties["import_name"] = std::move(import_name);
        elements.push_back(element);
        view.element_ids.push_back(id);
    }

    void connect(std::string id, std::string source, std::string target) {
        model::Relationship relationship;
        relationship.id = id;
        relationship.source = std::move(source);
        relationship.target = std::move(target);
        relationships.push_back(relationship);
        view.relationship_ids.push_back(id);
    }

    std::vector<model::Element> elements;
    std::vector<model::Relationship> relationships;
    model::View view;
    model::CanonicalDocument document;
};

TEST_F(StateQueriesTest, OwnedPseudoStates) {
    EXPECT_EQ(app::model_bridge::owned_pseudo_states(document, "v", "k"), (Strings{"ks", "ke"}));
    // The element whose import name is "root" stands for the top level and owns the start point
    // that carries root in its name.
    EXPECT_EQ(app::model_bridge::owned_pseudo_states(document, "v", "root"), Strings{"rs"});
    EXPECT_TRUE(app::model_bridge::owned_pseudo_states(document, "v", "s").empty());
    EXPECT_TRUE(app::model_bridge::owned_pseudo_states(document, "nope", "k").empty());
}

TEST_F(StateQueriesTest, ParentsAndCrossingTransitions) {
    // States at the top level, such as t and rs, have no entry instead of an empty parent.
    const auto parents = app::model_bridge::state_parent_ids(document, "v");
    EXPECT_EQ(parents, (std::unordered_map<std::string, std::string>{{"s", "k"}, {"ks", "k"}, {"ke", "k"}}));
    // r1 leaves K for t and r4 enters K from t, while r2 stays inside K. r3 also joins different
    // scopes but is not reported; both its ends are pseudo-states.
    EXPECT_EQ(app::model_bridge::scope_crossing_transitions(document, "v"),
              (std::unordered_set<std::string>{"r1", "r4"}));
    EXPECT_TRUE(app::model_bridge::scope_crossing_transitions(document, "nope").empty());
}

TEST(StateHierarchyTest, ParentMapCutsLoopsAndDescendantsFollowIt) {
    // X and Y have no record of their own and get their parents from the member lists. Self names
    // itself as parent and gets no entry.
    const std::vector<sd::CompositeInfo> composites = {nesting("Outer", {"Inner", "X"}), nesting("Inner", {"Y"}, "Outer"),
                                                       nesting("Self", {}, "Self")};
    EXPECT_EQ(sd::composite_parent_map(composites),
              (sd::StateParentMap{{"Inner", "Outer"}, {"X", "Outer"}, {"Y", "Inner"}}));
    // Y is reached through Inner, two levels down. The starting state does not count as its own
    // descendant, as the next lines show.
    EXPECT_TRUE(sd::has_descendant_in("Outer", composites, {"Y"}));
    EXPECT_FALSE(sd::has_descendant_in("Outer", composites, {"Outer"}));
    EXPECT_FALSE(sd::has_descendant_in("X", composites, {"X"}));

    // B under A is kept; A under B would close the loop and is left out, so following the map
    // upwards comes to an end.
    const std::vector<sd::CompositeInfo> loop = {nesting("A", {"B"}, "B"), nesting("B", {"A"}, "A")};
    EXPECT_EQ(sd::composite_parent_map(loop), (sd::StateParentMap{{"B", "A"}}));
}

TEST(PseudoStateScopeTest, Scopes) {
    // An end point loses a trailing "_r" with digits, so "K_r12" gives K, but "K_r" and "K_rx"
    // stay whole. A history name keeps even "_r1". Ids without a prefix or without a scope give
    // empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"[*]_start_K", "K"}, {"[*]_end_K_r12", "K"}, {"[*]_end_K_r", "K_r"}, {"[*]_end_K_rx", "K_rx"},
        {"[H]_K", "K"},       {"[H*]_K_r1", "K_r1"},  {"K", ""},             {"[*]", ""},
    };
    for (const auto& [id, scope] : cases) EXPECT_EQ(sd::pseudo_state_scope(id), scope) << id;
}

}  // namespace
