/*
 * Pins the tables of editable object fields and the rules by which a field's text is checked and
 * stored. The catalogue tests look at row positions, name uniqueness and the JSON schema built
 * from the rows. The value tests run tables of kind, input and expected result through outcome(),
 * which folds a stored text, a refusal and a JSON library error into one string, so a single
 * comparison covers success and failure alike. The last test builds collections at their size
 * limits and one past them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "model/fields/object_fields.hpp"

namespace model {
namespace {

using nlohmann::json;
using K = ObjectFieldKind;

// The refusal text expected whatever the kind and whichever rule was broken. JSON that cannot be
// parsed is the exception in these tables and shows up as "json error".
constexpr const char* kInvalid = "Invalid canonical object field value";

// The stored text, or the refusal's message.
std::string outcome(ObjectFieldKind kind, const std::string& text) {
    try {
        // The "=" keeps an empty stored text apart from a message: the flag "false" is stored as
        // "" and comes out as "=".
        return "=" + normalize_object_field_value(kind, text);
    } catch (const nlohmann::json::exception&) {
        // nlohmann's exceptions do not derive from std::runtime_error, so they need a handler of
        // their own. The fixed text keeps the library's message wording out of the tables.
        return "json error";
    } catch (const std::runtime_error& error) {
        return error.what();
    }
}

TEST(ObjectFieldCatalogue, RowsThatCodeAddressesByIndex) {
    const auto elements = element_object_fields();
    const auto relationships = relationship_object_fields();
    // The counts are asserted rather than expected because the test goes on to index as far as row
    // 39 and row 30; a shorter table must stop it here.
    ASSERT_EQ(elements.size(), 40u);
    ASSERT_EQ(relationships.size(), 31u);
    // Named constants and bare numbers both stand for positions, so a row inserted or moved ahead
    // of one of these shifts it and fails the check.
    EXPECT_EQ(elements[kElementNameField].name, "name");
    EXPECT_EQ(elements[kElementDescriptionField].name, "description");
    EXPECT_EQ(elements[kElementShapeField].name, "shape");
    EXPECT_EQ(elements[6].property_key, "fill");
    EXPECT_EQ(elements[37].property_key, "stereotypes");
    EXPECT_EQ(elements[39].name, "stateDescription");
    EXPECT_EQ(relationships[kRelationshipBaseTypeField].name, "baseType");
    EXPECT_EQ(relationships[5].property_key, "edge_arrow_type");
    EXPECT_EQ(relationships[30].name, "repeatGuard");

    for (const auto& rows : {elements, relationships}) {
        // A new set for each table: names must be unique within a table, but elements and
        // relationships may share one.
        std::set<std::string_view> names;
        for (const CanonicalObjectField& row : rows) EXPECT_TRUE(names.insert(row.name).second) << row.name;
    }
    std::size_t native = 0;
    // Adding the bool counts the rows whose property_key is empty, that is, those not tied to a
    // property. Adding such a row, or giving one a key, changes the totals below.
    for (const CanonicalObjectField& row : elements) native += row.property_key.empty();
    EXPECT_EQ(native, 2u);
    native = 0;
    for (const CanonicalObjectField& row : relationships) native += row.property_key.empty();
    EXPECT_EQ(native, 4u);
}

TEST(ObjectFieldCatalogue, EditSchemaNamesEveryFieldWithItsJsonType) {
    const json schema = make_object_field_edit_schema("edit_element_fields", "elementId", element_object_fields());
    EXPECT_EQ(schema["required"], json::array({"op", "elementId", "changes"}));
    EXPECT_EQ(schema["additionalProperties"], false);
    EXPECT_EQ(schema["properties"]["op"], json({{"const", "edit_element_fields"}}));
    EXPECT_EQ(schema["properties"]["elementId"], json({{"type", "string"}}));
    // Both schema and changes are const, and operator[] on a const json must not be given an
    // absent key. The fields looked up below therefore have to exist in the schema.
    const json& changes = schema["properties"]["changes"];
    EXPECT_EQ(changes["minProperties"], 1);
    // The upper bound equals the number of rows, so one edit can change every field at once, while
    // the minimum of 1 rules out an empty edit.
    EXPECT_EQ(changes["maxProperties"], 40);
    EXPECT_EQ(changes["additionalProperties"], false);
    EXPECT_EQ(changes["properties"].size(), 40u);
    // One or more samples of each JSON type. Opacity is a string here, and the value rules accept
    // both "0.5" and "50%" for it.
    const std::pair<const char*, const char*> types[] = {
        {"opacity", "string"},   {"strokeWidth", "number"}, {"mediaWidth", "number"},
        {"markdown", "boolean"}, {"business", "boolean"},   {"style", "object"},
        {"classes", "array"},    {"members", "array"},      {"activityStereotypes", "array"},
        {"name", "string"},
    };
    for (const auto& [field, type] : types) {
        // Each type is paired with "null", so null is allowed for a field whatever its normal
        // type.
        EXPECT_EQ(changes["properties"][field]["type"], json::array({type, "null"})) << field;
    }

    const json relation =
        make_object_field_edit_schema("edit_relationship_fields", "relationshipId", relationship_object_fields());
    EXPECT_EQ(relation["properties"]["changes"]["maxProperties"], 31);
    EXPECT_EQ(relation["properties"]["changes"]["properties"].size(), 31u);
    EXPECT_EQ(relation["properties"]["changes"]["properties"]["width"]["type"], json::array({"number", "null"}));
}

// One row of a value table, shared by the plain text and the JSON tests.
struct ValueCase {
    ObjectFieldKind kind;
    std::string text;
    std::string expected;  // "=" and the stored text, or the message
};

TEST(ObjectFieldValues, PerKindRules) {
    // Numbers run from 0 to 10000 and are rewritten in short form: "3.000" becomes "3", "-0"
    // becomes "0" and "0.00001" becomes "1e-05". The whole text must be the number, so a space on
    // either side or a leading plus is refused. Opacity goes up to 1 or 100% and keeps its percent
    // sign. A false flag is stored as empty text. Named values match by exact case, as "Rect" and
    // "rect" show. The cast to 21 checks that a kind outside the known ones is refused rather than
    // passed through.
    const ValueCase cases[] = {
        {K::Text, "", "="},
        {K::Text, "any text", "=any text"},
        {K::NonBlankText, "", kInvalid},
        {K::NonBlankText, " \t", kInvalid},
        {K::NonBlankText, std::string(4096, 'n'), "=" + std::string(4096, 'n')},
        {K::NonBlankText, std::string(4097, 'n'), kInvalid},
        {K::Flag, "true", "=true"},
        {K::Flag, "false", "="},
        {K::Flag, "False", kInvalid},
        {K::Flag, "1", kInvalid},
        {K::Flag, "yes", kInvalid},
        {K::Flag, "", kInvalid},
        {K::Number, "0", "=0"},
        {K::Number, "-0", "=0"},
        {K::Number, "3.000", "=3"},
        {K::Number, "2.50", "=2.5"},
        {K::Number, "0.00001", "=1e-05"},
        {K::Number, "10000", "=10000"},
        {K::Number, "1e2", "=100"},
        {K::Number, "10000.5", kInvalid},
        {K::Number, "-1", kInvalid},
        {K::Number, " 5", kInvalid},
        {K::Number, "5 ", kInvalid},
        {K::Number, "+5", kInvalid},
        {K::Number, "0x10", kInvalid},
        {K::Number, "inf", kInvalid},
        {K::Number, "nan", kInvalid},
        {K::Number, "", kInvalid},
        {K::Opacity, "0.5", "=0.5"},
        {K::Opacity, "50%", "=50%"},
        {K::Opacity, "100%", "=100%"},
        {K::Opacity, "1.5", kInvalid},
        {K::Opacity, "101%", kInvalid},
        {K::Opacity, "%", kInvalid},
        {K::Opacity, "50%%", kInvalid},
        {K::Opacity, "", kInvalid},
        {K::Color, "#ff0000", "=#ff0000"},
        {K::Color, "red", "=red"},
        {K::Color, "not a colour", kInvalid},
        {K::Color, "", kInvalid},
        {K::NodeShape, "Rect", "=Rect"},
        {K::NodeShape, "rect", kInvalid},
        {K::NodeShape, "RoundedRect", "=RoundedRect"},
        {K::LineStyle, "Dotted", "=Dotted"},
        {K::LineStyle, "dotted", kInvalid},
        {K::Arrowhead, "None", "=None"},
        {K::Arrowhead, "none", kInvalid},
        {K::Direction, "LR", "=LR"},
        {K::Direction, "TD", kInvalid},
        {K::LinkTarget, "_blank", "=_blank"},
        {K::LinkTarget, "blank", kInvalid},
        {K::RelationKind, "", "="},
        {K::RelationKind, "None", "=None"},
        {K::RelationKind, "Link", "=Link"},
        {K::RelationKind, "link", kInvalid},
        {K::RelationKind, "Links", kInvalid},
        {K::Cardinality, "md_parent", "=md_parent"},
        {K::Cardinality, "zero_or_more", "=zero_or_more"},
        {K::Cardinality, "Many", kInvalid},
        {K::Curve, "linear", "=linear"},
        {K::Curve, "step-after_2", "=step-after_2"},
        {K::Curve, std::string(64, 'c'), "=" + std::string(64, 'c')},
        {K::Curve, std::string(65, 'c'), kInvalid},
        {K::Curve, "two words", kInvalid},
        {K::Curve, "", kInvalid},
        {K::MediaKind, "image", "=image"},
        {K::MediaKind, "Image", kInvalid},
        {K::LabelPosition, "none", "=none"},
        {K::LabelPosition, "top", kInvalid},
        {K::IconFrame, "rounded", "=rounded"},
        {K::IconFrame, "round", kInvalid},
        {static_cast<K>(21), "x", kInvalid},
        // Every value is valid UTF-8 without NUL.
        {K::Text, std::string("a\0b", 3), kInvalid},
        {K::Text, "\xC3", kInvalid},
        // Texts are bounded at 64 KiB, JSON values at 2 MiB.
        {K::Text, std::string(65536, 't'), "=" + std::string(65536, 't')},
        {K::Text, std::string(65537, 't'), kInvalid},
    };
    for (const ValueCase& c : cases) {
        // Texts over 40 bytes are shown by length only, so a failing 64 KiB case does not flood
        // the output.
        const std::string shown = c.text.size() > 40 ? std::to_string(c.text.size()) + " bytes" : c.text;
        EXPECT_EQ(outcome(c.kind, c.text), c.expected)
            << "kind " << static_cast<int>(c.kind) << ", text '" << shown << "'";
    }
}

TEST(ObjectFieldValues, JsonValuesAreCheckedAndStoredCanonically) {
    const std::string long_key(129, 'k');
    const ValueCase cases[] = {
        {K::StyleMap, R"({ "b": "1", "a": "2" })", R"(={"a":"2","b":"1"})"},
        {K::StyleMap, "{}", "="},
        {K::StyleMap, "null", kInvalid},
        {K::StyleMap, R"({"a": ""})", R"(={"a":""})"},
        {K::StyleMap, R"({"a": 1})", kInvalid},
        {K::StyleMap, R"(["a"])", kInvalid},
        {K::StyleMap, "{\"" + long_key + "\": \"v\"}", kInvalid},
        {K::StyleMap, R"({" ": "v"})", kInvalid},
        {K::StyleMap, R"({"a": "\u00e9"})", "={\"a\":\"\xC3\xA9\"}"},
        {K::StyleMap, "{\"a\": \"1\"} x", "json error"},
        {K::StyleMap, "", "json error"},
        {K::StringList, R"(["x", "x"])", R"(=["x","x"])"},
        {K::StringList, "[]", "="},
        {K::StringList, R"(["x", ""])", kInvalid},
        {K::StringList, R"(["x", 1])", kInvalid},
        {K::StringList, R"({"x": "y"})", kInvalid},
        {K::StringList, "[/* c */ \"x\"]", "json error"},
        {K::Members, "[]", "="},
        {K::Members, R"([{"kind":"raw","text":"x","id":"m1"}])", R"(=[{"id":"m1","kind":"raw","text":"x"}])"},
        {K::Members, R"([{"kind":"raw","text":"x"}])", kInvalid},  // its id would have to be repaired
        {K::Members, R"([{"kind":"raw","id":"m1"},{"kind":"raw","id":"m1"}])", kInvalid},
        {K::Members, R"([{"text":"x","id":"m1"}])", kInvalid},
        {K::Members, R"([{"kind":"raw","text":"x","id":" "}])", kInvalid},
        {K::Attributes, R"([{"name":"id","id":"a1","custom":true}])", R"(=[{"custom":true,"id":"a1","name":"id"}])"},
        {K::Attributes, R"({"name":"id"})", kInvalid},
        {K::Attributes, R"([{"name":5,"id":"a1"}])", kInvalid},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(outcome(c.kind, c.text), c.expected) << "kind " << static_cast<int>(c.kind) << ", " << c.text;
    }
}

TEST(ObjectFieldValues, CollectionSizeLimits) {
    auto strings = [](int count) {
        json list = json::array();
        for (int i = 0; i < count; ++i) list.push_back("s");
        return list.dump();
    };
    // The ids run from m1 upwards because a repeated id is refused by itself, which would hide
    // whether the count was the cause.
    auto members = [](int count) {
        json list = json::array();
        for (int i = 0; i < count; ++i) list.push_back({{"kind", "divider"}, {"id", "m" + std::to_string(i + 1)}});
        return list.dump();
    };
    // Each key must differ, since assigning to an existing key would leave the map smaller than
    // count.
    auto styles = [](int count) {
        json map = json::object();
        for (int i = 0; i < count; ++i) map["k" + std::to_string(i)] = "v";
        return map.dump();
    };
    // Each pair brackets the limit: 128 entries pass and 129 are refused.
    EXPECT_NE(outcome(K::StringList, strings(128)), kInvalid);
    EXPECT_EQ(outcome(K::StringList, strings(129)), kInvalid);
    EXPECT_NE(outcome(K::Members, members(128)), kInvalid);
    EXPECT_EQ(outcome(K::Members, members(129)), kInvalid);
    EXPECT_NE(outcome(K::StyleMap, styles(128)), kInvalid);
    EXPECT_EQ(outcome(K::StyleMap, styles(129)), kInvalid);

    // A JSON value may be far longer than a text value, up to 2 MiB.
    const std::string big = "[\"" + std::string(100000, 'x') + "\"]";
    EXPECT_EQ(outcome(K::StringList, big), kInvalid);  // the one string is over 4096 bytes
    // The opening part has 4 bytes and the closing bracket 1, so 2097152 - 5 spaces bring the text
    // to exactly 2 MiB.
    std::string padded = "[\"x\"" + std::string(2097152 - 5, ' ') + "]";
    ASSERT_EQ(padded.size(), 2097152u);
    EXPECT_EQ(outcome(K::StringList, padded), R"(=["x"])");
    // One more space is still valid JSON with the same content, so only the length can cause the
    // refusal. The limit thus applies to the text as given, not to the five bytes that would be
    // stored.
    padded.insert(1, " ");
    EXPECT_EQ(outcome(K::StringList, padded), kInvalid);
}

}  // namespace
}  // namespace model
