/*
 * Checks that lookup by id in CanonicalDocument stays right through additions, removals,
 * reordering and direct edits, and that enum names and property helpers keep their fallbacks. Many
 * lookups are compared by address with the record in elements() or views(), so a stale position
 * shows up. expect_indexed makes that comparison for every element of a document, and order_of
 * turns the element sequence into a string the placement table can state.
 */
#include <gtest/gtest.h>

#include "model/canonical_document.hpp"

namespace model {
namespace {

Element element(const std::string& id, const std::string& name = {}) {
    Element e;
    e.id = id;
    e.name = name;
    return e;
}

TEST(KindNames, Fallbacks) {
    EXPECT_EQ(element_kind_name(static_cast<ElementKind>(10)), "Generic");
    EXPECT_EQ(element_kind_name(static_cast<ElementKind>(200)), "Generic");
    EXPECT_EQ(element_kind_name(ElementKind::Queue), "Queue");
    EXPECT_EQ(relationship_kind_name(static_cast<RelationshipKind>(11)), "Flow");
    EXPECT_EQ(view_type_name(static_cast<ViewType>(13)), "Generic");
    EXPECT_EQ(view_type_name(ViewType::Mixed), "Mixed");
}

TEST(ViewTypeNames, ParseTable) {
    struct Case {
        std::string name;
        ViewType type;
        // The type alone does not tell a recognised name from an unknown one: "Flowchart" and
        // "Fragment" also give Generic. In this table only "sequencediagram" and "" set unknown,
        // and only "Fragment" sets fragment.
        int fragment, unknown;
    };
    const Case cases[] = {{"SequenceDiagram", ViewType::SequenceDiagram, 0, 0},
                          {"sequencediagram", ViewType::Generic, 0, 1},
                          {"Flowchart", ViewType::Generic, 0, 0},
                          {"Fragment", ViewType::Generic, 1, 0},
                          {"", ViewType::Generic, 0, 1},
                          {"C4Deployment", ViewType::C4Deployment, 0, 0},
                          {"Generic", ViewType::Generic, 0, 0}};
    for (const Case& c : cases) {
        const ViewTypeParse p = parse_view_type(c.name);
        EXPECT_EQ(p.type, c.type) << c.name;
        EXPECT_EQ(p.fragment, c.fragment) << c.name;
        EXPECT_EQ(p.unknown, c.unknown) << c.name;
    }
}

TEST(Document, IndexesFollowEveryChange) {
    CanonicalDocument doc;
    EXPECT_TRUE(doc.add_element(element("a", "first")));
    Element again = element("a", "second");
    EXPECT_FALSE(doc.add_element(std::move(again)));
    EXPECT_EQ(again.name, "second");  // a refused record is not moved from
    EXPECT_EQ(doc.find_element("a")->name, "first");
    // Elements and relationships have separate id spaces: an element already holds "a", yet the
    // relationship is accepted.
    Relationship r;
    r.id = "a";
    EXPECT_TRUE(doc.add_relationship(r));
    doc.add_element(element("b"));
    doc.add_element(element("c"));
    doc.remove_element("b");
    EXPECT_EQ(doc.find_element("b"), nullptr);
    EXPECT_EQ(doc.find_element("c"), &doc.elements()[1]);
    doc.remove_elements({});
    doc.remove_elements({"a", "zz"});
    EXPECT_EQ(doc.elements().size(), 1u);
    // Unlike add_element, set_elements takes duplicate ids. All three records stay, lookup finds
    // the last "x", and removing "x" below drops both, leaving y at position 0.
    doc.set_elements({element("x"), element("y"), element("x", "dup")});
    EXPECT_EQ(doc.elements().size(), 3u);
    EXPECT_EQ(doc.find_element("x")->name, "dup");
    doc.remove_element("x");
    EXPECT_EQ(doc.elements().size(), 1u);
    EXPECT_EQ(doc.find_element("y"), &doc.elements()[0]);
    EXPECT_EQ(doc.find_mutable_relationship("a")->id, "a");
    EXPECT_TRUE(doc.add_element(element("")));
    EXPECT_FALSE(doc.add_element(element("", "second empty")));
}

// Every id is found at the last record that holds it.
void expect_indexed(const CanonicalDocument& doc, const std::string& what) {
    // Searching from i onward is enough: record i holds the id itself, so the last holder is at i
    // or after it.
    for (std::size_t i = 0; i < doc.elements().size(); ++i) {
        const std::string& id = doc.elements()[i].id;
        std::size_t last = i;
        for (std::size_t j = i; j < doc.elements().size(); ++j) {
            if (doc.elements()[j].id == id) last = j;
        }
        EXPECT_EQ(doc.find_element(id), &doc.elements()[last]) << what << ": " << id;
    }
}

std::string order_of(const CanonicalDocument& doc) {
    std::string out;
    // A record with a name gets an apostrophe, which tells the duplicate "x'" from the first "x"
    // once they have moved.
    for (const Element& e : doc.elements()) out += (out.empty() ? "" : " ") + e.id + (e.name.empty() ? "" : "'");
    return out;
}

TEST(Document, PlacementsAndRemovalsKeepTheIndexInStep) {
    struct Case {
        const char* what;
        std::vector<Element> start;
        std::vector<IdPosition> positions;
        const char* placed;
        const char* removed_b;  // then "b" removed
    };
    const std::vector<Element> abcde = {element("a"), element("b"), element("c"), element("d"), element("e")};
    // A position is the index the element ends at: "e" to 1 turns a b c d e into a e b c d.
    // Positions past the end, 7 for "a" and 9 for "b", put both last in the order of those
    // numbers.
    const Case cases[] = {
        {"forward", abcde, {{"e", 1}}, "a e b c d", "a e c d"},
        {"backward", abcde, {{"a", 3}}, "b c d a e", "c d a e"},
        {"ties keep the current order", abcde, {{"e", 1}, {"d", 1}}, "a d e b c", "a d e c"},
        {"past the others", abcde, {{"b", 9}, {"a", 7}}, "c d e a b", "c d e a"},
        {"first position of an id, missing ids skipped", abcde, {{"c", 0}, {"c", 4}, {"zz", 0}}, "c a b d e",
         "c a d e"},
        {"already in place", abcde, {{"b", 1}, {"d", 3}}, "a b c d e", "a c d e"},
        {"duplicates move together", {element("x"), element("b"), element("x", "dup")}, {{"x", 0}}, "x x' b", "x x'"},
    };
    for (const Case& c : cases) {
        CanonicalDocument doc;
        doc.set_elements(c.start);
        doc.place_elements(c.positions);
        EXPECT_EQ(order_of(doc), c.placed) << c.what;
        expect_indexed(doc, c.what);

        // The copy needs an index that leads into its own elements. If it shared state with doc,
        // the removal below would show in its order or its addresses.
        const CanonicalDocument copy = doc;
        doc.remove_element("b");
        EXPECT_EQ(order_of(doc), c.removed_b) << c.what;
        expect_indexed(doc, c.what);
        EXPECT_EQ(order_of(copy), c.placed) << c.what;
        expect_indexed(copy, c.what);

        doc.remove_elements({"a", "e"});
        expect_indexed(doc, c.what);
        // Accepted only if "a" has left the index, since a known id is refused.
        EXPECT_TRUE(doc.add_element(element("a")));
        expect_indexed(doc, c.what);
    }
}

TEST(Document, ReplaceViewsLeavesOneView) {
    CanonicalDocument doc;
    for (const char* id : {"a", "b", "c"}) {
        View v;
        v.id = id;
        doc.add_view(v);
    }
    View fresh;
    fresh.id = "new";
    // The second argument replaces the id of the new view, so "new" gives way to "b".
    doc.replace_views(fresh, "b");
    ASSERT_EQ(doc.views().size(), 1u);
    EXPECT_EQ(doc.views()[0].id, "b");
    EXPECT_EQ(doc.find_view("b"), &doc.views()[0]);
    EXPECT_EQ(doc.find_view("a"), nullptr);
}

TEST(Document, ViewLookupSurvivesDirectEdits) {
    CanonicalDocument doc;
    View v1, v2;
    v1.id = "one";
    v2.id = "two";
    doc.add_view(v1);
    doc.add_view(v2);
    // The swap bypasses the document and leaves "one" at position 1 although it was added at 0.
    // Lookup has to cope with that and, after the clear below, return null.
    std::swap(doc.mutable_views()[0], doc.mutable_views()[1]);
    ASSERT_NE(doc.find_view("one"), nullptr);
    EXPECT_EQ(doc.find_view("one")->id, "one");
    EXPECT_FALSE(doc.add_view(v1));
    doc.mutable_views().clear();
    EXPECT_EQ(doc.find_view("two"), nullptr);
}

TEST(Properties, SetAndGroupHelpers) {
    PropertyMap p;
    EXPECT_TRUE(set_property(p, "k", "v"));
    EXPECT_FALSE(set_property(p, "k", "v"));
    // An empty value erases the key, and that counts as a change; insert_or_assign_property below
    // stores the empty value instead.
    EXPECT_TRUE(set_property(p, "k", ""));
    EXPECT_FALSE(has_property(p, "k"));
    insert_or_assign_property(p, "e", "");
    EXPECT_TRUE(has_property(p, "e"));
    Element e;
    EXPECT_TRUE(mark_as_group(e));
    EXPECT_FALSE(mark_as_group(e));
    EXPECT_TRUE(is_group_element(e));
}

TEST(ElementImportName, ANonEmptyPropertyElseTheId) {
    Element element;
    element.id = "e-1";
    EXPECT_EQ(element.import_name(), "e-1");
    element.properties["import_name"] = "";
    EXPECT_EQ(element.import_name(), "e-1");
    element.properties["import_name"] = "Api";
    EXPECT_EQ(element.import_name(), "Api");
}

}  // namespace
}  // namespace model
