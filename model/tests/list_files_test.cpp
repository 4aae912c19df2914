/*
 * Exercises the YAML list files for elements and relationships by writing records, reading the
 * text back and comparing. A read returns ok, an error text and the records, so ok is checked
 * before the records mean anything. Elements and relationships have separate writer and reader
 * pairs, each taking a schema version on writing.
 */
#include <gtest/gtest.h>

#include "model/canonical_document.hpp"
#include "model/list_files.hpp"

namespace model {
namespace {

Element element(const std::string& id, const std::string& name = {}) {
    Element e;
    e.id = id;
    e.name = name;
    return e;
}

TEST(ListFiles, EmptyListText) {
    EXPECT_EQ(write_elements_yaml(1, {}), "schema_version: 1\nelements: []");
    const ElementListReadResult r = read_elements_yaml(write_elements_yaml(1, {}));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.elements.empty());
}

TEST(ListFiles, RoundTripKeepsOrderAndDuplicates) {
    Element a = element("a", "A");
    a.tags = {"t"};
    a.properties = {{"k", "v"}};
    // The id "a" occurs twice with different names; all three entries must come back in this
    // order, not merged by id.
    const std::vector<Element> elements = {a, element("b"), element("a", "again")};
    const ElementListReadResult r = read_elements_yaml(write_elements_yaml(3, elements));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.elements, elements);
    Relationship rel;
    rel.id = "r";
    rel.source = "a";
    // No element here has this id: the reader keeps the end as text without resolving it.
    rel.target = "nowhere";
    const RelationshipListReadResult rr = read_relationships_yaml(write_relationships_yaml(1, {rel}));
    ASSERT_TRUE(rr.ok) << rr.error;
    EXPECT_EQ(rr.relationships, std::vector<Relationship>{rel});
}

TEST(ListFiles, ReadShapes) {
    struct Case {
        const char* text;
        bool ok;
        std::size_t count;
    };
    // A wrong shape around the records reads as an empty list and version 99 is accepted, but
    // broken YAML or an id that is not a scalar fails the whole read.
    const Case cases[] = {{"", true, 0},           {"elements: {}", true, 0},
                          {"elements: 5", true, 0}, {"schema_version: 99\nelements: [{id: a}]", true, 1},
                          {"elements: [", false, 0}, {"elements: [{id: [1]}]", false, 0},
                          {"- a", true, 0}};
    for (const Case& c : cases) {
        const ElementListReadResult r = read_elements_yaml(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        if (c.ok) EXPECT_EQ(r.elements.size(), c.count) << c.text;
        else EXPECT_EQ(r.error.rfind("YAML parse error: ", 0), 0u) << r.error;
    }
    EXPECT_FALSE(read_relationships_yaml("relationships: [plain]").ok);
}

}  // namespace
}  // namespace model
