/*
 * Checks the conversion of an ER diagram into a canonical document and back, along with the JSON
 * text that holds an entity's attributes. Fixture tests import a diagram into the shared
 * `document`, compare the stored property strings, then resolve the first view and export it to a
 * diagram again. Some of them edit the document between the two steps, so that the exporter meets
 * data the importer did not write. `document` must therefore be assigned before the export or
 * element helpers are used. The attribute tests without the fixture call the writer and parser
 * directly.
 */
#include "model/bridge/er_bridge.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

namespace er = diagram::erdiag;
using Strings = std::vector<std::string>;

er::ErEntity entity(std::string name) {
    er::ErEntity e;
    e.name = std::move(name);
    return e;
}

er::ErRelationship relation(std::string first, std::string second, std::string label = "has") {
    er::ErRelationship r;
    r.first = std::move(first);
    r.second = std::move(second);
    r.label = std::move(label);
    return r;
}

// `keys` is a bit set: the expectations below pair 1 with PK, 2 with FK and 4 with UK, so 5 means
// PK and UK together. An `id` left empty is filled in by the writer.
er::ErAttribute attribute(std::string type, std::string name, std::uint8_t keys = 0, std::string id = {}) {
    er::ErAttribute a;
    a.type = std::move(type);
    a.name = std::move(name);
    a.keys = keys;
    a.id = std::move(id);
    return a;
}

diagram::StyleDefinition fill(std::string colour) {
    diagram::StyleDefinition style;
    style.fill = std::move(colour);
    return style;
}

class ErBridgeTest : public ::testing::Test {
protected:
    // Returns the new document without storing it; each test assigns it to `document` itself. The
    // call also refills `ids` and advances `random`.
    model::CanonicalDocument import(const er::ErDiagramModel& diagram) {
        return app::model_bridge::er_diagram_to_model(diagram, context, random, &ids);
    }

    er::ErDiagramModel round_trip(const er::ErDiagramModel& diagram) {
        document = import(diagram);
        return export_view();
    }

    // Works on whatever `document` holds now, so edits made after the import are seen. It takes
    // the first view, which must exist, and passes no note list; a test that needs the notes calls
    // the exporter itself.
    er::ErDiagramModel export_view() {
        const model::ResolvedView view = model::resolve_view(document, document.views().front().id, {});
        return app::model_bridge::view_to_er_state(view);
    }

    // `at` throws on a bad index, so a wrong element count fails the test instead of reading past
    // the end.
    const model::Element& element(std::size_t index) { return document.elements().at(index); }

    model::ImportContext context{"Shop", {}, 0};
    // The fixed seed makes runs repeatable, and each test gets a fresh fixture, so no test depends
    // on how many numbers another one drew. Expectations compare ids with each other rather than
    // with literals.
    std::mt19937 random{3};
    // Starts with a leftover entry so that the tests comparing the list show that an import
    // replaces its contents instead of appending to them.
    Strings ids{"stale"};
    model::CanonicalDocument document;
};

TEST_F(ErBridgeTest, EntityPropertiesAreWrittenOnlyWhenPresent) {
    er::ErDiagramModel diagram;
    diagram.entities.push_back(entity("Plain"));
    er::ErEntity rich = entity("Rich");
    // An alias that is set but empty differs from no alias: it must be stored as an empty string
    // and come back as a set value.
    rich.alias = "";
    rich.classes = {"hot"};
    // A style that is present without any settings is stored as `{}`, which keeps it apart from an
    // entity that has no style.
    rich.style = diagram::StyleDefinition{};
    rich.included_classes = {"base"};
    rich.included_style = fill("#ffffff");
    rich.attributes = {attribute("int", "id", 1)};
    diagram.entities.push_back(rich);
    document = import(diagram);

    // ASSERT rather than EXPECT, because the lines after it index into the list and must not run
    // when the size is wrong.
    ASSERT_EQ(document.elements().size(), 2u);
    EXPECT_EQ(element(0).kind, model::ElementKind::Generic);
    EXPECT_EQ(element(0).name, "Plain");
    EXPECT_EQ(element(0).properties, (model::PropertyMap{{"import_name", "Plain"}}));
    // The attributes are compared as exact text, so member order and defaults count. The attribute
    // had no id and became `a1`, key bit 1 became `["PK"]`, and the empty comment and note are
    // still written.
    EXPECT_EQ(element(1).properties,
              (model::PropertyMap{
                  {"import_name", "Rich"},
                  {"entity_alias", ""},
                  {"element_css_classes", R"(["hot"])"},
                  {"element_style_props", "{}"},
                  {"included_css_classes", R"(["base"])"},
                  {"included_style_props", R"({"fill":"#ffffff"})"},
                  {"attributes",
                   R"([{"comment":"","id":"a1","keys":["PK"],"name":"id","note":"","nullable":true,"type":"int"}])"},
              }));

    const er::ErDiagramModel back = export_view();
    ASSERT_EQ(back.entities.size(), 2u);
    EXPECT_FALSE(back.entities[0].alias);
    EXPECT_FALSE(back.entities[0].style);
    EXPECT_TRUE(back.entities[0].attributes.empty());
    const er::ErEntity& r = back.entities[1];
    ASSERT_TRUE(r.alias);
    EXPECT_EQ(*r.alias, "");
    EXPECT_EQ(r.classes, Strings{"hot"});
    ASSERT_TRUE(r.style);
    EXPECT_TRUE(r.style->empty());
    EXPECT_EQ(r.included_classes, Strings{"base"});
    EXPECT_EQ(r.included_style, fill("#ffffff"));
    ASSERT_EQ(r.attributes.size(), 1u);
    EXPECT_EQ(r.attributes[0].name, "id");
    EXPECT_EQ(r.attributes[0].keys, 1);
}

TEST_F(ErBridgeTest, RelationshipEndsAndLineStyleRoundTrip) {
    er::ErDiagramModel diagram;
    diagram.entities = {entity("A"), entity("B")};
    er::ErRelationship plain = relation("A", "B", "owns");
    er::ErRelationship marked = relation("B", "A", "");
    marked.first_cardinality = 3;
    marked.second_cardinality = 1;
    marked.dotted = true;
    diagram.relationships = {plain, marked};
    document = import(diagram);

    ASSERT_EQ(document.relationships().size(), 2u);
    const model::Relationship& first = document.relationships()[0];
    EXPECT_EQ(first.kind, model::RelationshipKind::Flow);
    EXPECT_EQ(first.label, "owns");
    // A cardinality that was not set is stored as `md_parent` instead of being left out. The
    // distinction matters on export: `md_parent` reads back as no value, while a missing property
    // reads back as cardinality 0.
    EXPECT_EQ(first.properties, (model::PropertyMap{{"crow_foot_from", "md_parent"},
                                                    {"crow_foot_to", "md_parent"},
                                                    {"edge_line_style", "Solid"}}));
    EXPECT_EQ(document.relationships()[1].properties,
              (model::PropertyMap{{"crow_foot_from", "one_or_more"},
                                  {"crow_foot_to", "zero_or_one"},
                                  {"edge_line_style", "Dashed"}}));
    // One id per relationship, in diagram order.
    EXPECT_EQ(ids, (Strings{first.id, document.relationships()[1].id}));

    const er::ErDiagramModel back = export_view();
    ASSERT_EQ(back.relationships.size(), 2u);
    EXPECT_EQ(back.relationships[0].first, "A");
    EXPECT_EQ(back.relationships[0].second, "B");
    EXPECT_FALSE(back.relationships[0].first_cardinality);
    EXPECT_FALSE(back.relationships[0].dotted);
    EXPECT_EQ(back.relationships[0].relationship_id, first.id);
    EXPECT_EQ(back.relationships[0].key, "@relation:" + first.id);
    EXPECT_EQ(back.relationships[1].first_cardinality, std::optional<er::ErCardinality>(3));
    EXPECT_EQ(back.relationships[1].second_cardinality, std::optional<er::ErCardinality>(1));
    EXPECT_TRUE(back.relationships[1].dotted);
}

TEST_F(ErBridgeTest, UnknownStoredWordsReadAsDefaults) {
    er::ErDiagramModel diagram;
    diagram.entities = {entity("A"), entity("B")};
    diagram.relationships = {relation("A", "B")};
    document = import(diagram);
    model::Relationship changed = document.relationships()[0];
    // Three kinds of deviation at once: an unknown word, a missing `crow_foot_to`, and a line
    // style in the wrong case. Both cardinalities fall back to 0, and `dashed` does not match the
    // stored form `Dashed`, so the line is not dotted.
    changed.properties = {{"crow_foot_from", "lots"}, {"edge_line_style", "dashed"}};
    document.set_relationships({changed});
    // Matching is case sensitive here too: `RL` is the stored form, so `rl` falls back to top to
    // bottom.
    document.mutable_views().front().properties["direction"] = "rl";

    const er::ErDiagramModel back = export_view();
    ASSERT_EQ(back.relationships.size(), 1u);
    EXPECT_EQ(back.relationships[0].first_cardinality, std::optional<er::ErCardinality>(0));
    EXPECT_EQ(back.relationships[0].second_cardinality, std::optional<er::ErCardinality>(0));
    EXPECT_FALSE(back.relationships[0].dotted);
    EXPECT_EQ(back.direction, diagram::Direction::top_bottom);
}

TEST_F(ErBridgeTest, SharedNameAttachesToLaterEntityAndMissingEndsMakeNothing) {
    er::ErDiagramModel diagram;
    // Both entities named A become elements with their own ids. Relationships name their ends by
    // text, so the name has to settle on one of them, and the later one wins.
    diagram.entities = {entity("A"), entity("A"), entity("B")};
    diagram.relationships = {relation("A", "B"), relation("A", "Nobody")};
    document = import(diagram);

    ASSERT_EQ(document.elements().size(), 3u);
    EXPECT_NE(element(0).id, element(1).id);
    ASSERT_EQ(document.relationships().size(), 1u);
    EXPECT_EQ(document.relationships()[0].source, element(1).id);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], document.relationships()[0].id);
    // A relationship whose end is not found still takes a slot, holding an empty id. Position i in
    // `ids` thus keeps matching relationship i of the diagram, even though the document has fewer
    // relationships.
    EXPECT_EQ(ids[1], "");
}

TEST_F(ErBridgeTest, ViewHeaderAndClassDefinitions) {
    er::ErDiagramModel diagram;
    diagram.direction = diagram::Direction::right_left;
    diagram.title = "Orders";
    diagram.acc_descr = "about";
    // The third value is the source line and the fourth marks an included definition.
    diagram.class_defs = {{"own", fill("#f00"), 4, false}, {"inc", fill("#0f0"), 2, true}};
    document = import(diagram);

    const model::View& view = document.views().front();
    EXPECT_EQ(view.type, model::ViewType::ERDiagram);
    // The accessibility title was never set, so no property is written for it. Own and included
    // definitions go to separate lists, and neither list records the line number.
    EXPECT_EQ(view.properties, (model::PropertyMap{{"direction", "RL"},
                                                   {"title", "Orders"},
                                                   {"acc_description", "about"},
                                                   {"class_style_defs", R"([{"name":"own","fill":"#f00"}])"},
                                                   {"included_class_style_defs", R"([{"name":"inc","fill":"#0f0"}])"}}));

    const er::ErDiagramModel back = export_view();
    EXPECT_EQ(back.direction, diagram::Direction::right_left);
    EXPECT_EQ(back.title, "Orders");
    EXPECT_EQ(back.acc_title, "");
    EXPECT_EQ(back.acc_descr, "about");
    ASSERT_EQ(back.class_defs.size(), 2u);
    // Included definitions come out first, so the order own, inc turns into inc, own. The line
    // that was 4 reads back as 0 because it was not stored.
    EXPECT_EQ(back.class_defs[0].name, "inc");
    EXPECT_TRUE(back.class_defs[0].included);
    EXPECT_EQ(back.class_defs[1].name, "own");
    EXPECT_FALSE(back.class_defs[1].included);
    EXPECT_EQ(back.class_defs[1].line, 0);
}

TEST_F(ErBridgeTest, ExportUsesElementNamesAndDropsRelationshipsLeavingTheView) {
    er::ErDiagramModel diagram;
    diagram.entities = {entity("A"), entity("B")};
    diagram.relationships = {relation("A", "B")};
    document = import(diagram);

    std::vector<model::Element> elements = document.elements();
    // Only the name changes; the `import_name` property still says A, so the export has to take
    // the element's name.
    elements[0].name = "Renamed";
    // Changing the kind does not remove the element from the export: B is still expected as an
    // entity.
    elements[1].kind = model::ElementKind::Note;
    model::Element outside;
    outside.id = "outside";
    // Added to the document but not to the view, so it must not show up among the exported
    // entities.
    elements.push_back(outside);
    document.set_elements(elements);
    model::Relationship dangling;
    dangling.id = "dangling";
    dangling.source = elements[0].id;
    dangling.target = "outside";
    std::vector<model::Relationship> relationships = document.relationships();
    relationships.push_back(dangling);
    document.set_relationships(relationships);
    // The view lists this relationship explicitly, so its absence from the export can only come
    // from its target lying outside the view.
    document.mutable_views().front().relationship_ids.push_back("dangling");

    const er::ErDiagramModel back = export_view();
    ASSERT_EQ(back.entities.size(), 2u);
    EXPECT_EQ(back.entities[0].name, "Renamed");
    EXPECT_EQ(back.entities[1].name, "B");
    ASSERT_EQ(back.relationships.size(), 1u);
    EXPECT_EQ(back.relationships[0].first, "Renamed");
}

TEST_F(ErBridgeTest, StoredDefinitionListsKeepTheReadableItems) {
    // Importing an empty diagram still creates a view, which the next line relies on.
    document = import(er::ErDiagramModel{});
    model::PropertyMap& properties = document.mutable_views().front().properties;
    // Unusable items are skipped one by one: an empty name, a missing name and a bare number are
    // dropped, yet the item after them is read. Within that item the numeric stroke width is
    // ignored and the fill kept. Attribute lists behave differently and stop at the first bad
    // entry.
    properties["class_style_defs"] = R"([{"name":""},{"fill":"#000000"},3,{"name":"ok","stroke-width":2,"fill":"#ffffff"}])";
    // Text that is not JSON yields no included definitions and does not disturb the other list.
    properties["included_class_style_defs"] = "not json";
    const er::ErDiagramModel back = export_view();
    ASSERT_EQ(back.class_defs.size(), 1u);
    EXPECT_EQ(back.class_defs[0].name, "ok");
    EXPECT_EQ(back.class_defs[0].style, fill("#ffffff"));
}

TEST(StoredAttributesTest, WritesTheDocumentedForm) {
    er::ErAttribute email = attribute("string", "email", 4, "a1");
    email.comment = "login";
    email.nullable = false;
    email.note = "unique";
    // `key_spelling` is written only when it has entries; the attributes in the other cases leave
    // it empty and their text lacks the member.
    email.key_spelling = {"UK"};
    EXPECT_EQ(model::write_stored_attributes({email}),
              R"([{"comment":"login","id":"a1","key_spelling":["UK"],"keys":["UK"],"name":"email","note":"unique","nullable":false,"type":"string"}])");
    EXPECT_EQ(model::write_stored_attributes({}), "[]");
    EXPECT_EQ(model::write_stored_attributes({attribute("t", "n", 5)}),
              R"([{"comment":"","id":"a1","keys":["PK","UK"],"name":"n","note":"","nullable":true,"type":"t"}])");
}

// Ids already in use are reserved before new ones are handed out. x has none and cannot take `a1`,
// which y holds, so it gets `a2`; y keeps `a1`; z repeats `a1` and gets the next free one, `a3`.
TEST(StoredAttributesTest, RepeatedAndEmptyIdsAreRenumbered) {
    const std::string text =
        model::write_stored_attributes({attribute("t", "x"), attribute("t", "y", 0, "a1"), attribute("t", "z", 0, "a1")});
    Strings read_ids;
    for (const er::ErAttribute& a : model::parse_stored_attributes(text)) read_ids.push_back(a.id);
    EXPECT_EQ(read_ids, (Strings{"a2", "a1", "a3"}));
}

// The byte 0xFF never occurs in valid UTF-8. It is stored as the replacement character U+FFFD,
// whose three bytes are EF BF BD, so one bad name does not prevent the list from being saved.
TEST(StoredAttributesTest, InvalidUtf8IsReplacedInsteadOfThrowing) {
    std::string text;
    EXPECT_NO_THROW(text = model::write_stored_attributes({attribute("t", "bad\xff")}));
    const auto read = model::parse_stored_attributes(text);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "bad\xEF\xBF\xBD");
}

TEST(StoredAttributesTest, ReadingKeepsWhatItCouldRead) {
    // `first_keys` and `first_nullable` describe the first attribute read and are not compared
    // when nothing was read.
    struct Case {
        const char* text;
        Strings names;
        std::uint8_t first_keys;
        bool first_nullable;
    };
    // A faulty `keys` value is tolerated: `pk` and 3 are ignored and the repeated FK sets the same
    // bit, giving 2, while a plain string gives 0. A wrong type in `name` or `nullable`, or an
    // entry that is not an object, ends the reading: that entry and those after it are lost, those
    // before it stay.
    const Case cases[] = {
        {"", {}, 0, true},
        {"null", {}, 0, true},
        {"{}", {}, 0, true},
        {"not json", {}, 0, true},
        {R"([{"name":"a"}])", {"a"}, 0, true},
        {R"([{"name":"a","nullable":false}])", {"a"}, 0, false},
        {R"([{"name":"a","keys":["pk","FK",3,"FK"]}])", {"a"}, 2, true},
        {R"([{"name":"a","keys":"PK","type":"int"}])", {"a"}, 0, true},
        {R"([{"name":"a"},"x",{"name":"b"}])", {"a"}, 0, true},
        {R"([{"name":"a"},{"name":"b","nullable":"no"}])", {"a"}, 0, true},
        {R"([{"name":"a"},{"name":7}])", {"a"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = model::parse_stored_attributes(c.text);
        Strings names;
        for (const er::ErAttribute& a : read) names.push_back(a.name);
        EXPECT_EQ(names, c.names);
        if (!read.empty()) {
            EXPECT_EQ(read[0].keys, c.first_keys);
            EXPECT_EQ(read[0].nullable, c.first_nullable);
        }
    }
}

}  // namespace

namespace {

TEST(StoredAttributes, WhatIsNotReadIsNoted) {
    struct Case {
        const char* text;
        std::size_t kept;
        const char* note;  // empty: none
    };
    // Empty text and `null` count as no attributes and stay silent, while an object or broken JSON
    // is reported. Entries are counted from 1, so with a, "x", b the reading stops at entry 2 of 3
    // and one is kept. The whole note is compared, so rewording the reason in parentheses breaks
    // these cases.
    const Case cases[] = {
        {"", 0, ""},
        {"null", 0, ""},
        {R"([{"name":"a"}])", 1, ""},
        {"{}", 0, "attributes: the stored text is not a JSON list; nothing is read"},
        {"not json", 0, "attributes: the stored text is not a JSON list; nothing is read"},
        {R"(["x"])", 0,
         "attributes: reading stopped at entry 1 of 1 (cannot use value() with string); nothing is kept"},
        {R"([{"name":"a"},"x",{"name":"b"}])", 1,
         "attributes: reading stopped at entry 2 of 3 (cannot use value() with string); the entry before it is kept"},
        {R"([{"name":"a"},{"name":"b"},{"name":7}])", 2,
         "attributes: reading stopped at entry 3 of 3 (type must be string, but is number); "
         "the 2 entries before it are kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Strings notes;
        EXPECT_EQ(model::parse_stored_attributes(c.text, &notes).size(), c.kept);
        // Compares the whole list, so a case without a note requires an empty list and the others
        // exactly one entry.
        EXPECT_EQ(notes, *c.note ? Strings{c.note} : Strings{});
    }
}

}  // namespace

TEST_F(ErBridgeTest, ExportNotesAttributesItCannotRead) {
    er::ErDiagramModel diagram;
    er::ErEntity customer = entity("Customer");
    customer.attributes = {attribute("int", "id"), attribute("string", "name")};
    diagram.entities.push_back(customer);
    diagram.entities.push_back(entity("Order"));
    document = import(diagram);
    model::Element* stored = document.find_mutable_element(element(0).id);
    ASSERT_NE(stored, nullptr);
    // Replaces the text the import wrote with one whose second entry has a boolean type, so that
    // only the first attribute can be read.
    model::insert_or_assign_property(stored->properties, "attributes",
                                     R"([{"name":"id","type":"int"},{"name":"name","type":false}])");

    const model::ResolvedView view = model::resolve_view(document, document.views().front().id, {});
    Strings notes;
    // Passes the note list directly, which `export_view` does not do.
    const er::ErDiagramModel back = app::model_bridge::view_to_er_state(view, &notes);
    ASSERT_EQ(back.entities.size(), 2u);
    ASSERT_EQ(back.entities[0].attributes.size(), 1u);  // what was read is kept
    EXPECT_EQ(back.entities[0].attributes[0].name, "id");
    // The exporter puts the element's id in front of the parser's note, which tells the reader
    // which entity lost attributes. The second entity has none stored and adds no note.
    EXPECT_EQ(notes, Strings{"element " + element(0).id +
                             ": attributes: reading stopped at entry 2 of 2 (type must be string, but is boolean); "
                             "the entry before it is kept"});
}
