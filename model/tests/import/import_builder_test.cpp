/*
 * Exercises the builder that importers use to assemble a document with one view, along with two
 * helpers for direction codes and for naming relationship ends. Ids are drawn in call order from
 * one pool that starts with the ids already taken, so the order of calls decides who gets a
 * suffix. Elements can be registered under their source name, and later connections look them up
 * by it. finish() then hands over the document and fills the view with its elements and
 * relationships.
 */
#include "model/import/import_builder.hpp"

#include <gtest/gtest.h>

#include "model/ulid.hpp"

namespace model {
namespace {

class ImportBuilderTest : public ::testing::Test {
protected:
    ImportContext context{"Orders", {}, 1700000000000};
    // A fixed seed, and a new engine for each test because the test library builds a new fixture
    // each time.
    std::mt19937 random{7};
};

TEST_F(ImportBuilderTest, DocumentAndViewIdsComeFromTheTitle) {
    ImportBuilder builder(context, random);
    View& view = builder.view(ViewType::ClassDiagram);
    // The document takes "orders" first, so the view made from the same title gets the suffix.
    EXPECT_EQ(view.id, "orders-2");
    EXPECT_EQ(view.name, "Orders");
    // A second call changes the type of the one view and keeps its id; it neither adds a view nor
    // uses up "orders-3".
    builder.view(ViewType::ERDiagram);
    const CanonicalDocument doc = builder.finish();
    EXPECT_EQ(doc.id, "orders");
    ASSERT_EQ(doc.views().size(), 1u);
    EXPECT_EQ(doc.views()[0].id, "orders-2");
    EXPECT_EQ(doc.views()[0].type, ViewType::ERDiagram);
}

TEST_F(ImportBuilderTest, EmptyTitleGivesUlidsSharingTheTimePart) {
    context.title.clear();
    ImportBuilder builder(context, random);
    const std::string view_id = builder.view(ViewType::Generic).id;
    const CanonicalDocument doc = builder.finish();
    ASSERT_TRUE(is_ulid(doc.id));
    ASSERT_TRUE(is_ulid(view_id));
    EXPECT_NE(doc.id, view_id);
    // The first ten characters of a ULID encode its time and the rest is random, so ids made for
    // one import agree here and differ as a whole.
    EXPECT_EQ(doc.id.substr(0, 10), view_id.substr(0, 10));
}

TEST_F(ImportBuilderTest, TakenIdsAreAvoidedIgnoringCase) {
    context.taken_ids = {"ORDERS", "a"};
    ImportBuilder builder(context, random);
    EXPECT_EQ(builder.document().id, "orders-2");
    EXPECT_EQ(builder.make_element(ElementKind::Generic, "A", "").id, "a-2");
}

TEST_F(ImportBuilderTest, ElementIdsAndImportNames) {
    ImportBuilder builder(context, random);
    struct Case {
        std::string name;
        std::string key;
        std::string id;  // empty: a ULID
    };
    // The id comes from the name, and from the key only when the name is empty. "!!!" is not empty
    // but has no usable characters, so it becomes "item" and the key "k" is not tried. With name
    // and key both empty there is nothing to build on and a ULID is used.
    const Case cases[] = {
        {"Order", "o", "order"},
        {"Order", "o2", "order-2"},
        {"", "Foo", "foo"},
        {"!!!", "k", "item"},
        {"???", "k", "item-2"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const Element e = builder.make_element(ElementKind::Note, c.name, c.key);
        if (c.id.empty()) {
            EXPECT_TRUE(is_ulid(e.id)) << e.id;
        } else {
            EXPECT_EQ(e.id, c.id) << c.name;
        }
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.kind, ElementKind::Note);
        // The key is recorded even when it is empty, so the property is present on each element
        // made with a key argument.
        ASSERT_TRUE(has_property(e.properties, "import_name"));
        EXPECT_EQ(find_property(e.properties, "import_name"), c.key);
    }
}

TEST_F(ImportBuilderTest, ClassNamesMapToTheLatestElement) {
    ImportBuilder builder(context, random);
    builder.add_class_element("A", builder.make_element(ElementKind::Generic, "A", "A"));
    const std::string second = builder.add_class_element("A", builder.make_element(ElementKind::Generic, "A", "A"));
    ASSERT_NE(builder.find_element_id("A"), nullptr);
    // Both elements stay in the document, but the name now leads to the later one; the earlier can
    // be reached only by its id.
    EXPECT_EQ(*builder.find_element_id("A"), second);
    EXPECT_EQ(builder.find_element_id("B"), nullptr);
    EXPECT_EQ(builder.document().elements().size(), 2u);
}

TEST_F(ImportBuilderTest, RelationshipsNeedBothEnds) {
    ImportBuilder builder(context, random);
    const std::string a = builder.add_class_element("A", builder.make_element(ElementKind::Generic, "Alpha", "A"));
    const std::string b = builder.add_class_element("B", builder.make_element(ElementKind::Generic, "", "B"));
    PropertyMap props{{"k", "v"}};

    // A null end means no relationship is made. The general call leaves no trace in the id list,
    // whereas the flow call below adds an empty entry for its failure.
    EXPECT_FALSE(builder.add_relationship(&a, nullptr, RelationshipKind::Composition, "x", props));
    EXPECT_TRUE(builder.relationship_ids().empty());

    EXPECT_FALSE(builder.add_flow_relationship(builder.find_element_id("A"), builder.find_element_id("Z"), "", {}));
    const auto unlabelled = builder.add_flow_relationship(&a, &b, "", props);
    const auto labelled1 = builder.add_flow_relationship(&a, &b, "uses", {});
    const auto labelled2 = builder.add_relationship(&b, &a, RelationshipKind::Composition, "uses", {});
    const std::string ghost = "ghost";
    // Only a null pointer is refused. An id that no element has is accepted, and it stands in for
    // the missing name in "alpha-to-ghost".
    const auto dangling = builder.add_flow_relationship(&a, &ghost, "", {});
    // Checked before the optionals are dereferenced below.
    ASSERT_TRUE(unlabelled && labelled1 && labelled2 && dangling);
    // "B" has no name, so its id stands in for it.
    EXPECT_EQ(*unlabelled, "alpha-to-b");
    EXPECT_EQ(*labelled1, "uses");
    EXPECT_EQ(*labelled2, "uses-2");
    EXPECT_EQ(*dangling, "alpha-to-ghost");
    // The list has one entry for each flow call, in call order, with an empty string for the
    // failed one. "uses-2" is absent because it was added through the general call.
    EXPECT_EQ(builder.relationship_ids(),
              (std::vector<std::string>{"", "alpha-to-b", "uses", "alpha-to-ghost"}));

    const CanonicalDocument doc = builder.finish();
    const Relationship* r = doc.find_relationship("alpha-to-b");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, RelationshipKind::Flow);
    EXPECT_EQ(r->source, a);
    EXPECT_EQ(r->target, b);
    EXPECT_EQ(r->properties, props);
    EXPECT_EQ(doc.find_relationship("uses-2")->kind, RelationshipKind::Composition);
}

TEST_F(ImportBuilderTest, PlainElementsCarryNoImportName) {
    ImportBuilder builder(context, random);
    const Element named = builder.make_element(ElementKind::Generic, "Orders");
    // The overload without a key draws from the same id pool but stores no import name.
    EXPECT_EQ(named.id, "orders-2");  // the document took "orders"
    EXPECT_FALSE(has_property(named.properties, "import_name"));
    const Element unnamed = builder.make_element(ElementKind::Generic, "");
    EXPECT_TRUE(is_ulid(unnamed.id)) << unnamed.id;
    EXPECT_EQ(unnamed.name, "");
}

TEST_F(ImportBuilderTest, ConnectKeysResolvesRegisteredNames) {
    ImportBuilder builder(context, random);
    builder.add_class_element("a", builder.make_element(ElementKind::Generic, "A", "a"));
    builder.add_class_element("b", builder.make_element(ElementKind::Generic, "B", "b"));
    EXPECT_EQ(builder.connect_keys("a", "b", "", {}), std::optional<std::string>("a-to-b"));
    EXPECT_EQ(builder.connect_keys("a", "nobody", "x", {}), std::nullopt);
    EXPECT_EQ(builder.connect_keys("b", "a", "back", {{"k", "v"}}), std::optional<std::string>("back"));
    // The failed second call keeps its place, so position i still belongs to connection i. The
    // document itself holds just the two that succeeded.
    EXPECT_EQ(builder.relationship_ids(), (std::vector<std::string>{"a-to-b", "", "back"}));
    const CanonicalDocument doc = builder.finish();
    ASSERT_EQ(doc.relationships().size(), 2u);
    EXPECT_EQ(doc.relationships()[1].kind, RelationshipKind::Flow);
    EXPECT_EQ(doc.relationships()[1].source, "b");
    EXPECT_EQ(find_property(doc.relationships()[1].properties, "k"), "v");
}

TEST_F(ImportBuilderTest, FinishListsEverythingInDocumentOrder) {
    ImportBuilder builder(context, random);
    const std::string a = builder.add_class_element("A", builder.make_element(ElementKind::Generic, "A", "A"));
    builder.add_element(builder.make_element(ElementKind::Note, "note", "n1"));
    const std::string b = builder.add_class_element("B", builder.make_element(ElementKind::Generic, "B", "B"));
    builder.add_relationship(&a, &b, RelationshipKind::Composition, "", {});
    builder.add_flow_relationship(&b, &a, "back", {});
    builder.view(ViewType::ClassDiagram).properties.emplace("direction", "TB");
    const CanonicalDocument doc = builder.finish();
    ASSERT_EQ(doc.views().size(), 1u);
    const View& view = doc.views()[0];
    // The view follows the order of insertion and includes the note, which was added without being
    // registered under a name.
    EXPECT_EQ(view.element_ids, (std::vector<std::string>{"a", "note", "b"}));
    // The composition is listed here too, although the builder's own id list records flows only.
    EXPECT_EQ(view.relationship_ids, (std::vector<std::string>{"a-to-b", "back"}));
    // Properties set on the view beforehand are kept by finish().
    EXPECT_EQ(find_property(view.properties, "direction"), "TB");
}

TEST_F(ImportBuilderTest, FinishWithoutViewAddsAnUntitledGenericView) {
    ImportBuilder builder(context, random);
    const CanonicalDocument doc = builder.finish();
    ASSERT_EQ(doc.views().size(), 1u);
    // The title "Orders" is not used for this view: a view gets its id and name from the title
    // only through view().
    EXPECT_EQ(doc.views()[0].id, "");
    EXPECT_EQ(doc.views()[0].type, ViewType::Generic);
    EXPECT_EQ(doc.views()[0].name, "");
}

TEST(DirectionText, CodesRoundTripAndOthersFallBack) {
    for (int code = 0; code < 4; ++code) {
        const auto d = static_cast<diagram::Direction>(code);
        EXPECT_EQ(parse_direction_text(direction_text(d)), d);
    }
    EXPECT_EQ(direction_text(diagram::Direction::left_right), "LR");
    // 4 is one past the last direction and gives no code.
    EXPECT_EQ(direction_text(static_cast<diagram::Direction>(4)), "");
    // The match is exact, with case and length, so "lr", "LRX" and " LR" all miss. "TD" is no
    // synonym either; it gives top to bottom just through the fallback.
    for (const char* text : {"", "TD", "lr", "L", "LRX", " LR"}) {
        EXPECT_EQ(parse_direction_text(text), diagram::Direction::top_bottom) << text;
    }
}

TEST(ViewRelationshipsWithNames, KeepsNamedEndsInViewOrder) {
    Relationship r1{"r1", RelationshipKind::Flow, "a", "b", "", "", {}};
    Relationship r2{"r2", RelationshipKind::Flow, "a", "x", "", "", {}};
    Relationship r3{"r3", RelationshipKind::Flow, "b", "b", "", "", {}};
    ResolvedView view;
    view.relationships = {&r3, &r2, &r1};
    const std::unordered_map<std::string, std::string> names{{"a", "A"}, {"b", "B"}};
    const auto rows = view_relationships_with_names(view, names);
    // "r2" is left out because its target "x" has no name in the map. The rows follow the view's
    // order, r3 before r1, and not the order of the ids.
    ASSERT_EQ(rows.size(), 2u);
    // Rows refer to the relationship itself and not to a copy, so it must outlive them.
    EXPECT_EQ(rows[0].relationship, &r3);
    EXPECT_EQ(rows[0].source_name, rows[0].target_name);
    EXPECT_EQ(*rows[0].source_name, "B");
    EXPECT_EQ(rows[1].relationship, &r1);
    EXPECT_EQ(*rows[1].source_name, "A");
    EXPECT_EQ(*rows[1].target_name, "B");
}

}  // namespace
}  // namespace model
