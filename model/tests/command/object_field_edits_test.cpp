/*
 * Checks the conversion between JSON edit requests and records of numbered field changes, in which
 * an absent value means clearing the field. The reader tests go from JSON to records, the writer
 * tests go back, and one round trip joins the two. A further group compares two states of an
 * element or relationship and expects one edit operation, none, or a refusal. Refusals are
 * compared by message text through one helper, which also pins the order of the checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "model/command/object_field_edits.hpp"

namespace model::command {
namespace {

using nlohmann::json;

constexpr const char* kShape = "An object field edit requires an operation, target and changes";
constexpr const char* kBounded = "Use bounded named object field changes";
constexpr const char* kInvalid = "Invalid canonical object field value";

// Turns the outcome of a call into text, so one comparison covers success and failure. The json
// handler has to come first: json::exception derives from std::exception, and the general handler
// would otherwise take it and lose the "json: " prefix.
std::string message_of(const std::function<void()>& run) {
    try {
        run();
    } catch (const json::exception& error) {
        return std::string("json: ") + error.what();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "accepted";
}

json element_edit(json changes) {
    return {{"op", "edit_element_fields"}, {"elementId", "e1"}, {"changes", std::move(changes)}};
}

TEST(ObjectFieldEditReader, ReadsAndNormalisesInNameOrder) {
    // In nlohmann's brace syntax {"a", "b"} becomes an array, while a list of pairs whose first
    // item is a string becomes an object, so classes is an array here and style an object.
    const ElementFieldsEdit edit = parse_element_fields_edit(element_edit(
        {{"fill", nullptr}, {"strokeWidth", 2.50}, {"markdown", false}, {"classes", {"a", "b"}},
         {"style", {{"b", "1"}, {"a", "2"}}}, {"label", ""}, {"name", "Orders"}}));
    EXPECT_EQ(edit.target, "e1");
    // The order follows the JSON field names, not the numbers: classes (11) comes before fill (6),
    // and name (0) comes fifth. Collections are kept as compact JSON text with sorted keys.
    const std::vector<ObjectFieldChange> expected = {
        {11, R"(["a","b"])"},         // classes
        {6, std::nullopt},            // fill: null clears
        {3, std::nullopt},            // label: the empty text clears
        {5, std::nullopt},            // markdown false normalises to nothing
        {0, "Orders"},                // name
        {9, "2.5"},                   // strokeWidth
        {10, R"({"a":"2","b":"1"})"},  // style
    };
    EXPECT_EQ(edit.changes, expected);

    const RelationshipFieldsEdit relation = parse_relationship_fields_edit(
        {{"op", "edit_relationship_fields"}, {"relationshipId", "r1"}, {"changes", {{"width", 3}, {"baseType", "Dependency"}}}});
    EXPECT_EQ(relation.target, "r1");
    // Relationships number their fields separately from elements, so 8 is the width here. baseType
    // sorts before width, which puts 27 ahead of 8.
    EXPECT_EQ(relation.changes, (std::vector<ObjectFieldChange>{{27, "Dependency"}, {8, "3"}}));
}

TEST(ObjectFieldEditReader, Refusals) {
    json fourth = element_edit({{"fill", "red"}});
    fourth["extra"] = 1;
    json wrong_op = element_edit({{"fill", "red"}});
    wrong_op["op"] = "edit_relationship_fields";
    json number_id = element_edit({{"fill", "red"}});
    number_id["elementId"] = 5;
    // Another member takes the place of op, so the count stays at three and the shape check on it
    // passes; the failed lookup of op then surfaces as the library's own message.
    json no_op = element_edit({{"fill", "red"}});
    no_op.erase("op");
    no_op["other"] = 1;
    json too_many = json::object();
    // The loop makes 41 names, f0 to f40, one more than the 40 the schema allows. The expected
    // message is the bound's and not the one for an unknown field, so the size is checked before
    // the names.
    for (int i = 0; i < 41; ++i) too_many["f" + std::to_string(i)] = nullptr;

    // JSON type and value are separate checks: strokeWidth "2" is refused for being text, while -1
    // has the right type and fails as a value.
    const std::pair<json, std::string> cases[] = {
        {json::array(), kShape},
        {fourth, kShape},
        {wrong_op, kShape},
        {number_id, kShape},
        {no_op, "json: [json.exception.out_of_range.403] key 'op' not found"},
        {element_edit(json::object()), kBounded},
        {element_edit(json::array({1})), kBounded},
        {element_edit(too_many), kBounded},
        {element_edit({{"TextColor", "red"}}), "Unknown canonical object field: TextColor"},
        {element_edit({{"markdown", "true"}}),
         "json: [json.exception.type_error.302] type must be boolean, but is string"},
        {element_edit({{"strokeWidth", "2"}}), "Numeric object fields require JSON numbers"},
        {element_edit({{"classes", "a"}}), "Object collection field requires structured JSON"},
        {element_edit({{"style", json::array()}}), "Object collection field requires structured JSON"},
        {element_edit({{"fill", 1}}), "json: [json.exception.type_error.302] type must be string, but is number"},
        {element_edit({{"fill", "no colour"}}), kInvalid},
        {element_edit({{"strokeWidth", -1}}), kInvalid},
        {element_edit({{"members", {{{"kind", "raw"}}}}}), kInvalid},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(message_of([&] { parse_element_fields_edit(value); }), expected) << value.dump();
    }
}

TEST(ObjectFieldEditWriter, WritesTheJsonTypeOfEachRow) {
    // Values are stored as text, and the field's number decides the JSON type written: "true"
    // becomes a boolean, "3.000" a number and the text of field 10 an object. An absent value and
    // the empty text of field 6 both become null.
    const ElementFieldsEdit edit{"e1", {{5, "true"}, {11, std::nullopt}, {9, "3.000"}, {10, R"({"a":"1"})"},
                                        {6, ""}, {0, "Orders"}}};
    EXPECT_EQ(element_fields_edit_to_json(edit),
              json::parse(R"({"op":"edit_element_fields","elementId":"e1","changes":{"markdown":true,"classes":null,)"
                          R"("strokeWidth":3,"style":{"a":"1"},"fill":null,"name":"Orders"}})"));

    const std::pair<ElementFieldsEdit, std::string> refused[] = {
        {{"e1", {{40, "x"}}}, "Unknown canonical object field"},
        {{"e1", {{6, "red"}, {6, "red"}}}, "Repeated canonical object field"},
        // A Flag is "true" or "false"; anything else is no record to write.
        {{"e1", {{5, "yes"}}}, kInvalid},
        {{"e1", {{5, "True"}}}, kInvalid},
        {{"e1", {{9, "wide"}}}, kInvalid},
        {{"e1", {{10, "{"}}}, "json: "},
    };
    for (const auto& [record, expected] : refused) {
        const std::string message = message_of([&] { element_fields_edit_to_json(record); });
        // Only the start is compared, because the broken text "{" leads to a parse message whose
        // remainder is the library's wording.
        EXPECT_EQ(message.substr(0, expected.size()), expected);
    }
    // A stored "false" is written as false, not as null, although the reader turns false into an
    // absent value. Such a record would therefore not come back unchanged from a round trip.
    EXPECT_EQ(element_fields_edit_to_json({"e1", {{5, "false"}}})["changes"]["markdown"], false);

    // Written records read back to the same changes, in field-name order.
    const RelationshipFieldsEdit relation{"r1", {{8, "2"}, {0, "uses"}, {3, "Dotted"}}};
    const RelationshipFieldsEdit back = parse_relationship_fields_edit(relationship_fields_edit_to_json(relation));
    EXPECT_EQ(back.changes, (std::vector<ObjectFieldChange>{{0, "uses"}, {3, "Dotted"}, {8, "2"}}));
}

TEST(ObjectFieldEditSchemas, BothOperations) {
    const json element = element_fields_edit_schema();
    EXPECT_EQ(element["properties"]["op"]["const"], "edit_element_fields");
    EXPECT_EQ(element["required"][1], "elementId");
    EXPECT_EQ(element["properties"]["changes"]["maxProperties"], 40);
    const json relation = relationship_fields_edit_schema();
    EXPECT_EQ(relation["properties"]["op"]["const"], "edit_relationship_fields");
    EXPECT_EQ(relation["required"][1], "relationshipId");
    EXPECT_EQ(relation["properties"]["changes"]["maxProperties"], 31);
}

Element shared_element() {
    Element element;
    element.id = "e1";
    element.name = "Orders";
    element.properties = {{"fill", "#fff"}, {"node_is_markdown", "true"}, {"node_shape", "Rect"}};
    return element;
}

// EXPECT_EQ records a wrong count but does not stop, so at(0) is used: it throws on an empty list
// where operator[] would be undefined. std::get likewise throws if the operation is of another
// type.
ElementFieldsEdit only_element_edit(const std::vector<RegistryOperation>& operations) {
    EXPECT_EQ(operations.size(), 1u);
    return std::get<ElementFieldsEdit>(operations.at(0));
}

TEST(FieldEditsFromUpdates, ElementUpdates) {
    const Element before = shared_element();
    EXPECT_TRUE(element_update_registry_operations(before, before).empty());

    Element fill = before;
    fill.properties["fill"] = "red";
    fill.name = "Orders v2";
    const ElementFieldsEdit edit = only_element_edit(element_update_registry_operations(before, fill));
    EXPECT_EQ(edit.target, "e1");
    // Edits built from two states are ordered by field number, unlike the reader's: name (0)
    // precedes fill (6) here, though fill sorts first by name.
    EXPECT_EQ(edit.changes, (std::vector<ObjectFieldChange>{{0, "Orders v2"}, {6, "red"}}));

    Element plain = before;
    plain.properties.erase("node_is_markdown");
    EXPECT_EQ(only_element_edit(element_update_registry_operations(before, plain)).changes,
              (std::vector<ObjectFieldChange>{{5, std::nullopt}}));

    // A changed value is carried in its normal form.
    Element width = before;
    width.properties["stroke_width"] = "2.50";
    EXPECT_EQ(only_element_edit(element_update_registry_operations(before, width)).changes,
              (std::vector<ObjectFieldChange>{{9, "2.5"}}));

    // Each of these copies differs from before in one thing the edit cannot carry, so the update
    // is refused as a whole.
    Element tagged = before;
    tagged.tags.push_back("t");
    Element kind = before;
    kind.kind = ElementKind::Person;
    Element metadata = before;
    metadata.properties["c4_element_kind"] = "System";
    Element renamed = before;
    renamed.id = "e2";
    for (const Element* after : {&tagged, &kind, &metadata, &renamed}) {
        EXPECT_EQ(message_of([&] { element_update_registry_operations(before, *after); }),
                  "The object edit contains unsupported metadata, identity or topology changes");
    }
    // fill can be edited, so the bad colour gets the message for values and not the one for
    // unsupported changes.
    Element bad_fill = before;
    bad_fill.properties["fill"] = "no colour";
    EXPECT_EQ(message_of([&] { element_update_registry_operations(before, bad_fill); }), kInvalid);
}

TEST(FieldEditsFromUpdates, MermaidShapeMemoryChangesCountAsShapeChanges) {
    Element before = shared_element();
    before.properties["mermaid_shape_data"] = R"({"shape":"rect","label":"x"})";

    // The new state dropped the memorised shape: the edit re-sets the shape.
    Element after = before;
    after.properties["mermaid_shape_data"] = R"({"label":"x"})";
    EXPECT_EQ(only_element_edit(element_update_registry_operations(before, after)).changes,
              (std::vector<ObjectFieldChange>{{4, "Rect"}}));
    // The extra spaces make this text differ from the compact form used above, yet one edit still
    // results: the memory is compared as parsed JSON.
    after.properties["mermaid_shape_data"] = R"({ "label": "x" })";
    EXPECT_EQ(only_element_edit(element_update_registry_operations(before, after)).changes.size(), 1u);

    // Setting the shape alone would drop the memory, so keeping it is refused.
    after = before;
    after.properties["node_shape"] = "Hexagon";
    EXPECT_EQ(message_of([&] { element_update_registry_operations(before, after); }),
              "The object edit contains unsupported metadata, identity or topology changes");

    // Malformed memory is a parse error when the shape changed, plain text otherwise.
    before.properties["mermaid_shape_data"] = "{shape";
    after = before;
    after.properties["mermaid_shape_data"] = "{shape2";
    EXPECT_EQ(message_of([&] { element_update_registry_operations(before, after); }).substr(0, 26),
              "json: [json.exception.pars");
    // Both states hold the same malformed text here, so it is not parsed and the fill change goes
    // through.
    after = before;
    after.properties["fill"] = "red";
    EXPECT_EQ(only_element_edit(element_update_registry_operations(before, after)).changes,
              (std::vector<ObjectFieldChange>{{6, "red"}}));
}

TEST(FieldEditsFromUpdates, RelationshipUpdates) {
    Relationship before;
    before.id = "r1";
    before.kind = RelationshipKind::Association;
    before.source = "a";
    before.target = "b";
    before.properties = {{"edge_color", "red"}};
    EXPECT_TRUE(relationship_update_registry_operations(before, before).empty());

    Relationship after = before;
    after.kind = RelationshipKind::Dependency;
    after.target = "c";
    after.properties.erase("edge_color");
    const auto operations = relationship_update_registry_operations(before, after);
    ASSERT_EQ(operations.size(), 1u);
    const auto& edit = std::get<RelationshipFieldsEdit>(operations[0]);
    EXPECT_EQ(edit.target, "r1");
    // Kind, end and property changes share one edit, again in number order: the new target is 2,
    // the erased edge_color 6 and the kind 27.
    EXPECT_EQ(edit.changes, (std::vector<ObjectFieldChange>{{2, "c"}, {6, std::nullopt}, {27, "Dependency"}}));

    const char* kRefused = "The relationship edit contains unsupported metadata or identity changes";
    Relationship renamed = before;
    renamed.id = "r2";
    Relationship direction = before;
    direction.direction = "back";
    Relationship metadata = before;
    metadata.properties["puml_arrow"] = "->";
    for (const Relationship* changed : {&renamed, &direction, &metadata}) {
        EXPECT_EQ(message_of([&] { relationship_update_registry_operations(before, *changed); }), kRefused);
    }
    // A kind can be changed, as shown above, but Flow is not an accepted value here, hence the
    // message for values.
    Relationship flow = before;
    flow.kind = RelationshipKind::Flow;
    EXPECT_EQ(message_of([&] { relationship_update_registry_operations(before, flow); }), kInvalid);
}

TEST(FieldEditsFromUpdates, OptionalPropertyValue) {
    const PropertyMap properties = {{"a", ""}, {"b", "x"}};
    // A property stored as empty text is distinct from a missing one; testing the text for
    // emptiness would merge the two.
    EXPECT_EQ(optional_property_value(properties, "a"), std::optional<std::string>(""));
    EXPECT_EQ(optional_property_value(properties, "b"), std::optional<std::string>("x"));
    EXPECT_EQ(optional_property_value(properties, "c"), std::nullopt);
}

}  // namespace
}  // namespace model::command
