/*
 * Merges a freshly read document into one view of a kept document and checks what survives.
 * Elements are matched by import name and relationships by kind and ends; a match keeps its id,
 * tags and stored layout and takes its content from the reading. What the reading no longer has
 * leaves the view, and leaves the document too unless another view lists it. References inside the
 * reading, such as comment anchors, placements and note links, are rewritten from the reading's
 * ids to the kept ones. The tests build both sides in memory with the same small builder, mostly
 * giving the two sides different ids so that a mix-up shows.
 */
#include "app/edits/merge_reading.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace app {
namespace {

using model::RelationshipKind;

// A document with one view "v" of the given type, built by name: an
// element's id is what the test gives, its import name the text's name.
struct Doc {
    model::CanonicalDocument document;

    explicit Doc(model::ViewType type = model::ViewType::ClassDiagram, const std::string& view_id = "v") {
        document.id = "doc";
        view(view_id, type);
    }
    // Returns the view with this id and adds it first if it is missing, so the tests can fill a
    // second view without declaring it. The type counts only when the view is created.
    model::View& view(const std::string& id, model::ViewType type = model::ViewType::ClassDiagram) {
        if (model::View* found = document.find_mutable_view(id)) return *found;
        model::View v;
        v.id = id;
        v.type = type;
        document.add_view(std::move(v));
        // The local view has been moved from, so the caller gets the one the document holds.
        return *document.find_mutable_view(id);
    }
    // Adds the element and lists it in the view. An empty import name leaves the property out,
    // which the merge treats differently from a property that is present but empty. An empty name
    // falls back to the import name.
    Doc& element(const std::string& id, const std::string& import_name, const std::string& name = {},
                 const std::string& view_id = "v") {
        model::Element e;
        e.id = id;
        e.name = name.empty() ? import_name : name;
        if (!import_name.empty()) e.properties["import_name"] = import_name;
        document.add_element(std::move(e));
        view(view_id).element_ids.push_back(id);
        return *this;
    }
    // Source and target are element ids of this same document, not import names.
    Doc& relationship(const std::string& id, RelationshipKind kind, const std::string& source,
                      const std::string& target, const std::string& label = {}, const std::string& view_id = "v") {
        model::Relationship r;
        r.id = id;
        r.kind = kind;
        r.source = source;
        r.target = target;
        r.label = label;
        document.add_relationship(std::move(r));
        view(view_id).relationship_ids.push_back(id);
        return *this;
    }
    // The id must exist, as the lookup result is dereferenced unchecked; the same goes for the "v"
    // view below.
    model::Element& at(const std::string& id) { return *document.find_mutable_element(id); }
    model::View& v() { return *document.find_mutable_view("v"); }
};

// Fixed seed and clock make runs repeatable. The reserved ids are names that new elements must not
// take although the kept document does not hold them.
ReadingMergeReport merge(const Doc& fresh, Doc& kept, std::vector<std::string> reserved = {}) {
    std::mt19937 random(1);
    return merge_reading_into_view(fresh.document, kept.document, "v", 0, random, reserved);
}

// Gives "id:label" in view order, and "?" for an id the document does not know, so a dangling
// entry shows up in the comparison.
std::vector<std::string> labels_of(const model::CanonicalDocument& document, const model::View& view) {
    std::vector<std::string> out;
    for (const std::string& id : view.relationship_ids) {
        const model::Relationship* r = document.find_relationship(id);
        out.push_back(r == nullptr ? "?" : id + ":" + r->label);
    }
    return out;
}

// The Stored origin marks a position as the user's rather than the layout's.
model::NodeLayout placed(float x) {
    model::NodeLayout node;
    node.x = x;
    node.has_position = true;
    node.origin = model::GeometryOrigin::Stored;
    return node;
}

model::EdgeLayout routed() {
    model::EdgeLayout edge;
    edge.waypoints = {{1, 2}, {3, 4}};
    edge.origin = model::GeometryOrigin::Stored;
    return edge;
}

TEST(MergeReading, ALabelChangeKeepsIdTagsAndLayout) {
    Doc kept;
    kept.element("c-1", "A", "Old label").element("c-2", "B");
    kept.at("c-1").tags = {"reviewed"};
    // The reading has no such key. Properties are replaced as a set, so it must be gone
    // afterwards, while tags, which a text cannot express, stay.
    kept.at("c-1").properties["stale_key"] = "x";
    kept.v().layout.nodes["c-1"] = placed(40);

    Doc fresh;
    fresh.element("a", "A", "New label");
    fresh.at("a").kind = model::ElementKind::Component;
    fresh.at("a").description = "said";
    fresh.at("a").colour = "#f00";
    fresh.element("b", "B");

    const ReadingMergeReport report = merge(fresh, kept);
    const model::Element& a = kept.at("c-1");
    EXPECT_EQ(a.name, "New label");
    EXPECT_EQ(a.kind, model::ElementKind::Component);
    EXPECT_EQ(a.description, "said");
    EXPECT_EQ(a.colour, "#f00");
    EXPECT_EQ(a.tags, (std::vector<std::string>{"reviewed"}));
    EXPECT_FALSE(model::has_property(a.properties, "stale_key"));
    EXPECT_EQ(kept.v().layout.nodes.at("c-1").x, 40);
    EXPECT_EQ(kept.v().element_ids, (std::vector<std::string>{"c-1", "c-2"}));
    // Counts matched elements, not changed ones: B is the same on both sides and still counts.
    EXPECT_EQ(report.updated_count, 2);
    EXPECT_EQ(report.added_count, 0);
    EXPECT_TRUE(report.removed_ids.empty());
    EXPECT_EQ(report.import_ids, (std::unordered_map<std::string, std::string>{{"A", "c-1"}, {"B", "c-2"}}));
}

TEST(MergeReading, ARenameMakesANewElementAndReportsTheOldOneRemoved) {
    Doc kept;
    // "plain" has no import name at all, so it did not come from a text and the merge leaves it
    // alone. "blank" gets an empty one below, which counts as coming from a text, and is removed
    // because no fresh element matches it.
    kept.element("c-1", "A").element("c-2", "B").element("plain", "");
    kept.element("blank", "");
    kept.at("blank").properties["import_name"] = "";
    kept.v().layout.nodes["c-1"] = placed(10);
    kept.relationship("r1", RelationshipKind::Association, "c-1", "c-2");
    // Puts "plain" first on purpose, so that its move to the end can be seen.
    kept.v().element_ids = {"plain", "c-1", "c-2", "blank"};

    Doc fresh;
    fresh.element("b", "B").element("renamed", "Z", "Zed");

    const ReadingMergeReport report = merge(fresh, kept);
    EXPECT_EQ(report.removed_ids, (std::unordered_set<std::string>{"c-1", "blank"}));
    EXPECT_EQ(report.removed_count, 2);
    EXPECT_EQ(report.added_count, 1);
    EXPECT_EQ(kept.document.find_element("c-1"), nullptr);
    EXPECT_EQ(kept.v().layout.nodes.count("c-1"), 0u);
    // A new id is made from the element's name, in lower case: "Zed" gives "zed", not "z" from its
    // import name.
    ASSERT_NE(kept.document.find_element("zed"), nullptr);
    EXPECT_EQ(model::find_property(kept.document.find_element("zed")->properties, "import_name"), "Z");
    // Listed elements in reading order; the element without a name after them.
    EXPECT_EQ(kept.v().element_ids, (std::vector<std::string>{"c-2", "zed", "plain"}));
    // The relationship hung on the removed c-1, so it goes along with it.
    EXPECT_TRUE(kept.v().relationship_ids.empty());
    EXPECT_EQ(kept.document.find_relationship("r1"), nullptr);
}

TEST(MergeReading, NewIdsAvoidTheDocumentTheStaleElementsAndTheReservedIds) {
    Doc kept;
    kept.element("b", "OldB");
    Doc fresh;
    // "b" is still taken by OldB although that element is about to be removed, so B gets b-2.
    // "shared" clashes with the reserved "SHARED", case ignored, and becomes shared-2. An empty
    // name falls back to the import name, giving "n", and when neither yields a usable character
    // the id is "element".
    fresh.element("f1", "B", "b").element("f2", "Shared", "shared").element("f3", "N").element("f4", "!!", "?");
    // Cleared afterwards because the builder fills an empty name with the import name.
    fresh.at("f3").name.clear();

    const ReadingMergeReport report = merge(fresh, kept, {"SHARED"});
    EXPECT_EQ(kept.v().element_ids, (std::vector<std::string>{"b-2", "shared-2", "n", "element"}));
    EXPECT_EQ(report.removed_ids, (std::unordered_set<std::string>{"b"}));
}

TEST(MergeReading, DuplicateFreshNamesMapToTheLaterNewElement) {
    Doc kept;
    Doc fresh;
    // Both have the import name X and the kept document has none, so both are added. The map can
    // hold only one id for X, and the later one wins.
    fresh.element("f1", "X", "first").element("f2", "X", "second");
    fresh.relationship("fr", RelationshipKind::Dependency, "f1", "f2");

    const ReadingMergeReport report = merge(fresh, kept);
    EXPECT_EQ(report.added_count, 2);
    EXPECT_EQ(report.import_ids.at("X"), "second");
    EXPECT_EQ(kept.v().element_ids, (std::vector<std::string>{"second", "first"}));
    const model::Relationship* r = kept.document.find_relationship(kept.v().relationship_ids.at(0));
    ASSERT_NE(r, nullptr);
    // Ends are translated by import name. Both f1 and f2 are X, so the relationship becomes a loop
    // on "second".
    EXPECT_EQ(r->source, "second");
    EXPECT_EQ(r->target, "second");
}

TEST(MergeReading, RelationshipsKeepTheirIdsByKindAndEnds) {
    struct Case {
        const char* what;
        std::vector<std::pair<RelationshipKind, std::string>> fresh;  // A -> B, kind and label
        std::vector<std::string> expected;
        bool route_kept;
    };
    // Labels play no part in matching: with x and y swapped, rx simply takes the label y. A
    // composition cannot continue a dependency, so it gets a new id from its label and rx loses
    // its route. The third dependency finds nothing left to continue and has no label, so its id
    // comes from its ends: "a-to-b".
    const Case cases[] = {
        {"same order", {{RelationshipKind::Dependency, "x"}, {RelationshipKind::Dependency, "y"}}, {"rx:x", "ry:y"}, true},
        {"x and y swapped", {{RelationshipKind::Dependency, "y"}, {RelationshipKind::Dependency, "x"}}, {"rx:y", "ry:x"}, true},
        {"kind changed", {{RelationshipKind::Composition, "x"}}, {"x:x"}, false},
        {"one more", {{RelationshipKind::Dependency, "x"}, {RelationshipKind::Dependency, "y"}, {RelationshipKind::Dependency, ""}},
         {"rx:x", "ry:y", "a-to-b:"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc kept;
        kept.element("A", "A", "a").element("B", "B", "b");
        kept.relationship("rx", RelationshipKind::Dependency, "A", "B", "x");
        kept.relationship("ry", RelationshipKind::Dependency, "A", "B", "y");
        kept.v().layout.edges["rx"] = routed();
        kept.v().layout.edges["ry"] = routed();
        // Has waypoints like rx, but they were computed and not stored, so they are not worth
        // keeping.
        kept.v().layout.edges["ry"].origin = model::GeometryOrigin::Computed;

        Doc fresh;
        fresh.element("fa", "A", "a").element("fb", "B", "b");
        int n = 0;
        for (const auto& [kind, label] : c.fresh) fresh.relationship("f" + std::to_string(n++), kind, "fa", "fb", label);

        const ReadingMergeReport report = merge(fresh, kept);
        EXPECT_EQ(labels_of(kept.document, kept.v()), c.expected);
        EXPECT_EQ(report.relationship_count, static_cast<std::int32_t>(c.fresh.size()));
        EXPECT_EQ(kept.v().layout.edges.count("rx"), c.route_kept ? 1u : 0u);
        // A route without stored waypoints goes either way.
        EXPECT_EQ(kept.v().layout.edges.count("ry"), 0u);
        // Relationships that no fresh one continued are gone from the document as well, not just
        // from the view.
        EXPECT_EQ(kept.document.relationships().size(), c.fresh.size());
    }
}

TEST(MergeReading, RelationshipsToElementsOutsideTheMergeAreDropped) {
    Doc kept;
    kept.element("A", "A").element("plain", "");
    // One end is an element the merge does not touch. "plain" itself stays, but the relationship
    // has no counterpart in the reading and goes.
    kept.relationship("r", RelationshipKind::Association, "A", "plain");
    Doc fresh;
    fresh.element("fa", "A").element("nameless", "");
    // An element without an import name is never brought over, so this relationship has an end
    // with no counterpart and is dropped too.
    fresh.relationship("fr", RelationshipKind::Association, "fa", "nameless");
    merge(fresh, kept);
    EXPECT_TRUE(kept.v().relationship_ids.empty());
    EXPECT_TRUE(kept.document.relationships().empty());
    EXPECT_NE(kept.document.find_element("plain"), nullptr);
    EXPECT_EQ(kept.document.find_element("nameless"), nullptr);
}

// Elements and relationships that another view lists stay in the document,
// so that view keeps no dangling ids.
TEST(MergeReading, AnotherViewKeepsWhatItLists) {
    Doc kept;
    kept.element("A", "A").element("B", "B").element("C", "C");
    kept.relationship("ab", RelationshipKind::Association, "A", "B", "old");
    kept.relationship("bc", RelationshipKind::Association, "B", "C");
    // View "w" holds on to B, C and bc. View "u" lists only the relationship ab and not its ends,
    // so ab must survive by that listing alone.
    kept.view("w").element_ids = {"B", "C"};
    kept.view("w").relationship_ids = {"bc"};
    kept.view("u").relationship_ids = {"ab"};

    Doc fresh;
    fresh.element("fa", "A").element("fd", "D");
    fresh.relationship("f1", RelationshipKind::Association, "fa", "fd");
    const ReadingMergeReport report = merge(fresh, kept);

    EXPECT_EQ(kept.v().element_ids, (std::vector<std::string>{"A", "d"}));
    // B and C left the view "v" but are still in the document, and only elements that leave the
    // document are reported.
    EXPECT_TRUE(report.removed_ids.empty());
    for (const model::View& view : kept.document.views()) {
        SCOPED_TRACE(view.id);
        for (const std::string& id : view.element_ids) EXPECT_NE(kept.document.find_element(id), nullptr) << id;
        for (const std::string& id : view.relationship_ids) {
            const model::Relationship* r = kept.document.find_relationship(id);
            ASSERT_NE(r, nullptr) << id;
            EXPECT_NE(kept.document.find_element(r->source), nullptr) << id;
            EXPECT_NE(kept.document.find_element(r->target), nullptr) << id;
        }
    }
    // The fresh relationship runs from A to D, so it does not continue ab, and ab keeps its old
    // label.
    EXPECT_EQ(kept.document.find_relationship("ab")->label, "old");
}

TEST(MergeReading, ARelationshipAnotherViewListsIsRewrittenInPlaceWhenClaimed) {
    Doc kept;
    kept.element("A", "A").element("B", "B");
    kept.relationship("ab", RelationshipKind::Association, "A", "B", "old");
    kept.view("w").relationship_ids = {"ab"};
    kept.view("w").element_ids = {"A", "B"};

    Doc fresh;
    fresh.element("fa", "A").element("fb", "B");
    fresh.relationship("f1", RelationshipKind::Association, "fa", "fb", "new");
    merge(fresh, kept);
    // The same relationship is shared by both views: it is updated rather than copied, so view "w"
    // shows the new label as well.
    EXPECT_EQ(kept.v().relationship_ids, (std::vector<std::string>{"ab"}));
    EXPECT_EQ(kept.document.relationships().size(), 1u);
    EXPECT_EQ(kept.document.find_relationship("ab")->label, "new");
}

TEST(MergeReading, MembersKeepTheirIdsAndStatementsFollowTheCanonicalIds) {
    Doc kept;
    kept.element("cls", "Shop");
    kept.at("cls").properties["members"] = R"([{"id":"m1","name":"a"},{"id":"m2","name":"b"}])";
    kept.element("nt", "N1");
    kept.at("nt").kind = model::ElementKind::Note;
    kept.relationship("link", RelationshipKind::Association, "cls", "cls");

    Doc fresh;
    fresh.element("fc", "Shop");
    // The same members in a new order under the reading's own numbering: m1 is now b, which the
    // kept class calls m2, m2 is a, kept as m1, and m3 is new and becomes m-c.
    fresh.at("fc").properties["members"] = R"([{"id":"m1","name":"b"},{"id":"m2","name":"a"},{"id":"m3","name":"c"}])";
    fresh.element("fn", "N1");
    fresh.at("fn").kind = model::ElementKind::Note;
    // A note names the relationship it is attached to by the reading's id, so this has to be
    // translated to "link".
    fresh.at("fn").properties["note_link"] = "fr";
    fresh.relationship("fr", RelationshipKind::Association, "fc", "fc");
    model::View& view = fresh.v();
    view.properties["direction"] = "LR";
    // A comment on member m1 of fc. After the merge it must sit on cls and m2, since that is the
    // id b has there; leaving m1 would move the comment to a.
    view.trivia.push_back({{model::TriviaTarget::member, "fc", "m1"}, {}, {}, "%% on b", {}, "fc"});
    view.trivia.push_back({{model::TriviaTarget::title, "fc", "m1"}, {}, {}, "%% title", {}, ""});
    // Statement owner, scope and next object each carry a reading id: fr must become "link" and fc
    // "cls".
    view.placements.push_back({{model::TriviaTarget::relation, "fr", ""},
                               {model::ObjectKind::element, "fc"},
                               {model::ObjectKind::relation, "fr"}});

    merge(fresh, kept);
    EXPECT_EQ(model::find_property(kept.at("cls").properties, "members"),
              R"([{"id":"m2","name":"b"},{"id":"m1","name":"a"},{"id":"m-c","name":"c"}])");
    const model::View& merged = kept.v();
    EXPECT_EQ(model::find_property(merged.properties, "direction"), "LR");
    ASSERT_EQ(merged.trivia.size(), 2u);
    EXPECT_EQ(merged.trivia[0].anchor, (model::TriviaAnchor{model::TriviaTarget::member, "cls", "m2"}));
    EXPECT_EQ(merged.trivia[0].read_scope, "cls");
    // A view-wide anchor keeps its owner and part.
    EXPECT_EQ(merged.trivia[1].anchor, (model::TriviaAnchor{model::TriviaTarget::title, "fc", "m1"}));
    ASSERT_EQ(merged.placements.size(), 1u);
    EXPECT_EQ(merged.placements[0].statement.owner, "link");
    EXPECT_EQ(merged.placements[0].scope.id, "cls");
    EXPECT_EQ(merged.placements[0].next.id, "link");
    EXPECT_EQ(model::find_property(kept.at("nt").properties, "note_link"), "link");
}

TEST(MergeReading, AnUnknownViewOrAReadingWithoutViewsChangesNothing) {
    Doc kept;
    kept.element("A", "A");
    // A full copy, so the last check compares the whole document and not just the counts in the
    // report.
    const model::CanonicalDocument before = kept.document;
    Doc fresh;
    fresh.element("fb", "B");
    std::mt19937 random(1);
    EXPECT_EQ(merge_reading_into_view(fresh.document, kept.document, "nope", 0, random, {}).added_count, 0);
    model::CanonicalDocument viewless;
    EXPECT_EQ(merge_reading_into_view(viewless, kept.document, "v", 0, random, {}).removed_count, 0);
    EXPECT_TRUE(kept.document == before);
}

TEST(MergeReading, OnlyTheTextKindsMerge) {
    // Walks the enum by number: 1 to 4 and 7 to 10 merge, while 0, 5, 6, 11 and 12 do not.
    // Reordering or inserting view types shifts these ranges, so they have to be updated together.
    for (int type = 0; type <= 12; ++type) {
        const auto view_type = static_cast<model::ViewType>(type);
        const bool expected = (type >= 1 && type <= 4) || (type >= 7 && type <= 10);
        EXPECT_EQ(merges_reading_into_view(view_type), expected) << type;
    }
}

}  // namespace
}  // namespace app
