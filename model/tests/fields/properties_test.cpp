/*
 * Checks the document's element, relationship and view collections together with the helpers that
 * read and write property maps. The collection tests cover refused duplicates, what a removal
 * leaves untouched, and lookups by id. The property tests separate an absent key from an empty
 * value and fix which writes count as a change. Two tests count heap allocations, so their ids,
 * keys and values are long enough that a temporary std::string would have to allocate.
 */
#include <gtest/gtest.h>

#include "allocation_counter.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/import_name.hpp"

namespace model {
namespace {

using test_support::allocations_during;

Element element(std::string id, std::string name = {}) {
    Element e;
    e.id = std::move(id);
    e.name = std::move(name);
    return e;
}

// A refused add must not consume its argument. std::move is only a cast, so the caller can still
// read the name and properties of the rejected element.
TEST(Collections, DuplicateAddLeavesDocumentAndArgumentAlone) {
    CanonicalDocument doc;
    ASSERT_TRUE(doc.add_element(element("a", "first")));
    Element again = element("a", "second");
    again.properties.emplace("k", "v");
    EXPECT_FALSE(doc.add_element(std::move(again)));
    EXPECT_EQ(again.name, "second");
    EXPECT_EQ(again.properties.size(), 1u);
    ASSERT_EQ(doc.elements().size(), 1u);
    EXPECT_EQ(doc.find_element("a")->name, "first");
}

TEST(Collections, RemovalKeepsOrderAndOtherCollections) {
    CanonicalDocument doc;
    for (const char* id : {"a", "b", "c"}) doc.add_element(element(id));
    doc.add_relationship(Relationship{"r", RelationshipKind::Flow, "a", "b", "", "", {}});
    View view;
    view.id = "v";
    view.element_ids = {"a", "b"};
    doc.add_view(std::move(view));

    // Removal does not cascade: the relationship still targets "b" and the view still lists it, so
    // whoever removes an element has to deal with the ids left behind.
    doc.remove_element("b");
    ASSERT_EQ(doc.elements().size(), 2u);
    // "c" moved from index 2 to index 1. Comparing addresses shows that the lookup follows the
    // shift and returns the stored element itself.
    EXPECT_EQ(doc.find_element("c"), &doc.elements()[1]);
    EXPECT_EQ(doc.find_element("b"), nullptr);
    EXPECT_EQ(doc.find_relationship("r")->target, "b");
    EXPECT_EQ(doc.find_view("v")->element_ids.size(), 2u);

    // Removing ids that are not there is a no-op.
    doc.remove_element("zz");
    doc.remove_elements({"x"});
    EXPECT_EQ(doc.elements().size(), 2u);
    EXPECT_EQ(CanonicalDocument().find_element(""), nullptr);
}

TEST(Collections, LookupsDoNotAllocate) {
    CanonicalDocument doc;
    for (int i = 0; i < 50; ++i) doc.add_element(element("element-with-a-long-identifier-" + std::to_string(i)));
    View view;
    view.id = "a-view-with-a-long-identifier";
    doc.add_view(std::move(view));
    const std::string_view id = "element-with-a-long-identifier-42";
    const Element* found = nullptr;
    // Hits and misses are both counted. The result is kept in found and checked afterwards,
    // because test assertions may allocate themselves.
    EXPECT_EQ(allocations_during([&] {
                  found = doc.find_element(id);
                  doc.find_element("element-with-a-long-identifier-missing");
                  doc.find_relationship(id);
                  doc.find_view("a-view-with-a-long-identifier");
                  doc.find_view("missing-view-with-a-long-identifier");
              }),
              0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, id);
}

// The return value tells whether the map changed. An empty value erases the key, so it returns
// false when the key is absent and true when there was something to remove. Keys are
// case-sensitive, and the empty key is a valid one.
TEST(Properties, SetPropertyRules) {
    PropertyMap p;
    EXPECT_FALSE(set_property(p, "k", ""));
    EXPECT_TRUE(p.empty());
    EXPECT_TRUE(set_property(p, "k", "v"));
    EXPECT_FALSE(set_property(p, "k", "v"));
    EXPECT_TRUE(set_property(p, "k", "w"));
    EXPECT_EQ(find_property(p, "k"), "w");
    EXPECT_TRUE(set_property(p, "K", "upper"));
    EXPECT_EQ(p.size(), 2u);
    EXPECT_TRUE(set_property(p, "k", ""));
    EXPECT_FALSE(has_property(p, "k"));
    EXPECT_TRUE(set_property(p, "", "empty key"));
    EXPECT_EQ(find_property(p, ""), "empty key");
}

TEST(Properties, EmptyValueIsPresentButReadsEmpty) {
    PropertyMap p;
    // Unlike set_property, this call stores an empty value. find_property then reads as empty
    // text, and it takes the pointer from find_property_value, null only for an absent key, to
    // tell the two states apart.
    insert_or_assign_property(p, "e", "");
    EXPECT_TRUE(has_property(p, "e"));
    EXPECT_EQ(find_property(p, "e"), "");
    ASSERT_NE(find_property_value(p, "e"), nullptr);
    EXPECT_TRUE(find_property_value(p, "e")->empty());
    EXPECT_EQ(find_property_value(p, "absent"), nullptr);
    EXPECT_TRUE(erase_property(p, "e"));
    EXPECT_FALSE(erase_property(p, "e"));
}

TEST(Properties, OnlyExactTrueIsAFlag) {
    struct Case {
        const char* value;  // null: key absent
        bool flag;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"TRUE", false}, Case{"True", false},
                          Case{"1", false}, Case{" true", false}, Case{"true", true}}) {
        PropertyMap p;
        if (c.value) p.emplace("is_group", c.value);
        EXPECT_EQ(property_is_true(p, "is_group"), c.flag) << (c.value ? c.value : "(absent)");
        // The map is passed by position as the sixth member, so a change to the order of Element's
        // members affects this line.
        EXPECT_EQ(is_group_element(Element{"x", {}, {}, {}, {}, p, {}, {}, {}}), c.flag);
    }
}

TEST(Properties, ReadersAndNoOpWritesDoNotAllocate) {
    PropertyMap p;
    // The first write has to allocate, so it happens before counting starts. The writes counted
    // below change nothing: an equal value, and an erase of an absent key.
    set_property(p, "a-rather-long-property-key-name", "a-rather-long-property-value-text");
    EXPECT_EQ(allocations_during([&] {
                  find_property(p, "a-rather-long-property-key-name");
                  find_property_value(p, "another-long-property-key-that-is-absent");
                  has_property(p, "a-rather-long-property-key-name");
                  property_is_true(p, "a-rather-long-property-key-name");
                  erase_property(p, "another-long-property-key-that-is-absent");
                  set_property(p, "a-rather-long-property-key-name", "a-rather-long-property-value-text");
                  set_property(p, "another-long-property-key-that-is-absent", "");
              }),
              0);
}

// A non-empty import_name wins; an absent or empty one falls back to the name. The text is
// returned untrimmed, as " padded " shows.
TEST(ImportName, KeyElseName) {
    struct Case {
        const char* import_name;  // null: key absent
        const char* name;
        const char* expected;
    };
    for (const Case& c : {Case{"svc", "Billing Service", "svc"}, Case{"", "Billing", "Billing"},
                          Case{nullptr, "Billing", "Billing"}, Case{nullptr, "", ""},
                          Case{" padded ", "n", " padded "}}) {
        Element e = element("id", c.name);
        if (c.import_name) e.properties.emplace("import_name", c.import_name);
        EXPECT_EQ(import_name_of(e), c.expected);
    }
}

}  // namespace
}  // namespace model
