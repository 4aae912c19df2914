/*
 * Checks that a batch of numbered field changes is applied to a copy of an element or
 * relationship, or refused as a whole. A change pairs a row number with a value, or with no value
 * to clear the field. Some rows address native fields such as the name, others a property, and the
 * numbering differs between elements and relationships. The edit also names its target id, which
 * must match the object passed in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "model/command/object_field_edits.hpp"
#include "model/fields/object_field_changes.hpp"

namespace model {
namespace {

using command::ElementFieldsEdit;
using command::ObjectFieldChange;
using command::RelationshipFieldsEdit;

// The refusals tested here share this one message, so the case label in a failure is what tells
// them apart.
constexpr const char* kInvalid = "Invalid canonical object field value";

// Setting an empty string and clearing are separate requests: the first carries a value, the
// second std::nullopt.
ObjectFieldChange set(std::uint32_t field, std::string value) { return {field, std::move(value)}; }
ObjectFieldChange clear(std::uint32_t field) { return {field, std::nullopt}; }

Element sample_element() {
    Element element;
    element.id = "e1";
    element.name = "Orders";
    element.description = "keeps orders";
    element.properties = {{"node_is_markdown", "true"}, {"fill", "#fff"}};
    return element;
}

Relationship sample_relationship(RelationshipKind kind = RelationshipKind::Association) {
    Relationship relationship;
    relationship.id = "r1";
    relationship.kind = kind;
    relationship.source = "a";
    relationship.target = "b";
    relationship.label = "uses";
    return relationship;
}

// Returns "accepted" when nothing is thrown, so a change that wrongly goes through shows up
// readably in the failed comparison.
std::string refusal(const std::function<void()>& apply) {
    try {
        apply();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "accepted";
}

TEST(ElementFieldChanges, NativeAndPropertyRows) {
    const Element before = sample_element();
    // Values are normalised on the way in: "false" for the markdown flag removes the property
    // instead of storing it, and "2.50" is stored as "2.5". Clearing the description leaves an
    // empty string, as it is a native field and not a property.
    const Element after = apply_element_field_changes(
        before, {"e1", {set(0, "Orders v2"), clear(1), set(5, "false"), set(9, "2.50"), set(22, "pkg")}});
    EXPECT_EQ(after.name, "Orders v2");
    EXPECT_EQ(after.description, "");
    EXPECT_FALSE(has_property(after.properties, "node_is_markdown"));
    EXPECT_EQ(find_property(after.properties, "stroke_width"), "2.5");
    EXPECT_EQ(find_property(after.properties, "class_package_alias"), "pkg");
    EXPECT_EQ(find_property(after.properties, "fill"), "#fff");
    EXPECT_EQ(before, sample_element()) << "the input stays as it was";

    // Setting what is stored already gives an equal element.
    EXPECT_EQ(apply_element_field_changes(before, {"e1", {set(6, "#fff"), set(0, "Orders")}}), before);
}

TEST(ElementFieldChanges, Refusals) {
    const Element element = sample_element();
    std::vector<ObjectFieldChange> too_many;
    // Makes 41 clears with row numbers kept in range by the modulo: 2 to 39, then 0, 1 and 2
    // again.
    for (std::uint32_t row = 2; row < 43; ++row) too_many.push_back(clear(row % 40));
    // Element rows end at 39, so 40 is already refused. A repeated row is refused even when both
    // changes carry the same value. The name may be neither cleared nor emptied, unlike the
    // description.
    const std::pair<const char*, ElementFieldsEdit> cases[] = {
        {"other target", {"e2", {set(6, "#000")}}},
        {"no changes", {"e1", {}}},
        {"41 changes", {"e1", too_many}},
        {"repeated row", {"e1", {set(6, "#000"), set(6, "#000")}}},
        {"row beyond the catalogue", {"e1", {set(40, "x")}}},
        {"name cleared", {"e1", {clear(0)}}},
        {"name empty", {"e1", {set(0, "")}}},
        {"refused value", {"e1", {set(9, "wide")}}},
    };
    for (const auto& [what, edit] : cases) {
        EXPECT_EQ(refusal([&] { apply_element_field_changes(element, edit); }), kInvalid) << what;
    }
}

TEST(ElementFieldChanges, NewShapeDropsTheMermaidShapeMemory) {
    struct Case {
        const char* name;
        std::optional<std::string> data;      // "mermaid_shape_data" before
        std::optional<std::string> expected;  // and after
    };
    // Only the "shape" member is taken out of the stored JSON, and the property goes too if
    // nothing remains. Text that is malformed, not an object or without that member must come back
    // unchanged; the spaces in { "label": "x" } would be lost if it were written out again.
    const Case cases[] = {
        {"shape and label", R"({"shape":"rect","label":"x"})", R"({"label":"x"})"},
        {"shape only", R"({"shape":"rect"})", std::nullopt},
        {"malformed", "{shape", "{shape"},
        {"no shape member", R"({ "label": "x" })", R"({ "label": "x" })"},
        {"not an object", R"(["shape"])", R"(["shape"])"},
        {"absent", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Setting and clearing the shape are both run, since either one makes the remembered
        // Mermaid shape outdated.
        for (const std::optional<std::string>& shape : {std::optional<std::string>("Hexagon"),
                                                        std::optional<std::string>()}) {
            SCOPED_TRACE(std::string(c.name) + (shape ? " / set" : " / cleared"));
            Element element = sample_element();
            element.properties["node_shape"] = "Rect";
            element.properties["mermaid_shape"] = "rect";
            if (c.data) element.properties["mermaid_shape_data"] = *c.data;
            // Row 4 is the node shape. The optional goes straight into the change, so the same
            // line covers a set and a clear.
            const Element after = apply_element_field_changes(element, {"e1", {{4, shape}}});
            EXPECT_EQ(optional_property_value(after.properties, "node_shape"), shape);
            EXPECT_FALSE(has_property(after.properties, "mermaid_shape"));
            const std::string* data = find_property_value(after.properties, "mermaid_shape_data");
            // An absent property becomes std::nullopt, which keeps it distinct from one that is
            // present but empty.
            EXPECT_EQ(data ? std::optional<std::string>(*data) : std::nullopt, c.expected);
        }
    }
}

TEST(RelationshipFieldChanges, NativeRowsAndBaseType) {
    const Relationship before = sample_relationship();
    // Row numbers mean something else here than for elements: row 0 is the label, which may be
    // cleared, while the element name in row 0 may not. Row 27 changes the relationship kind, and
    // row 3 sets a property.
    const Relationship after = apply_relationship_field_changes(
        before, {"r1", {clear(0), set(1, "c"), set(2, "d"), set(27, "Dependency"), set(3, "Dotted")}});
    EXPECT_EQ(after.label, "");
    EXPECT_EQ(after.source, "c");
    EXPECT_EQ(after.target, "d");
    EXPECT_EQ(after.kind, RelationshipKind::Dependency);
    EXPECT_EQ(find_property(after.properties, "edge_line_style"), "Dotted");

    // The base type rule works one way: a Flow may become an Association, but "Flow" is refused
    // below as a new value.
    const Relationship flow = sample_relationship(RelationshipKind::Flow);
    EXPECT_EQ(apply_relationship_field_changes(flow, {"r1", {set(27, "Association")}}).kind,
              RelationshipKind::Association);

    const Relationship composition = sample_relationship(RelationshipKind::Composition);
    // Source and target must stay filled, so clearing or emptying them is refused, and a
    // Composition cannot be given another kind. The two label changes in the last case carry
    // different values; the batch is refused without letting the later one win.
    const std::pair<const char*, std::pair<Relationship, RelationshipFieldsEdit>> refused[] = {
        {"composition keeps its kind", {composition, {"r1", {set(27, "Dependency")}}}},
        {"Flow is no base type", {before, {"r1", {set(27, "Flow")}}}},
        {"base type cleared", {before, {"r1", {clear(27)}}}},
        {"source cleared", {before, {"r1", {clear(1)}}}},
        {"target empty", {before, {"r1", {set(2, "")}}}},
        {"other target", {before, {"r2", {set(0, "x")}}}},
        {"row 31", {before, {"r1", {set(31, "x")}}}},
        {"repeated row", {before, {"r1", {set(0, "x"), set(0, "y")}}}},
    };
    for (const auto& [what, input] : refused) {
        EXPECT_EQ(refusal([&] { apply_relationship_field_changes(input.first, input.second); }), kInvalid) << what;
    }
}

}  // namespace
}  // namespace model
