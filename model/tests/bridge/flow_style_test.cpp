/*
 * Checks how edge and node styles become stored properties and are read back, and which defaults
 * each kind supplies. The writer leaves out values equal to the kind's default, so an edge is
 * rebuilt in a fixed order: apply_default_edge_style first, then apply_relationship_style_to_edge
 * on top. Tables pin the defaults by kind code, and other tests cover unreadable texts,
 * transparent colours and component keywords. The last test covers the JSON style key that is kept
 * in step with single properties.
 */
#include <gtest/gtest.h>

#include "model/bridge/flow_style.hpp"

using namespace app::model_bridge;

namespace {

// The name becomes part of the test name, so it must be unique in the list and use only letters,
// digits and underscores.
struct EdgeEditCase {
    const char* name;
    model::RelationshipKind kind;
    model::LineStyle line;
    model::Arrowhead end;
    model::Arrowhead start;
};

class EdgeStyleRoundTrip : public ::testing::TestWithParam<EdgeEditCase> {};

// An edit of any relationship kind survives writing the edge and reading it
// back the way a view rebuild does: kind defaults first, then the keys.
TEST_P(EdgeStyleRoundTrip, EditSurvivesRebuild) {
    const EdgeEditCase& c = GetParam();
    model::Relationship relationship;
    relationship.kind = c.kind;
    diagram::DiagramEdge edited;
    edited.line_style = c.line;
    edited.arrow_end = c.end;
    edited.arrow_start = c.start;
    // The kind is set before this call because the writer compares the edge with the defaults of
    // that kind.
    write_edge_style_properties(relationship, edited);

    diagram::DiagramEdge edge;
    // Defaults have to come first: applied after the stored keys, they would overwrite the edit.
    apply_default_edge_style(edge, relationship.kind);
    apply_relationship_style_to_edge(edge, relationship);
    EXPECT_EQ(edge.line_style, c.line);
    EXPECT_EQ(edge.arrow_end, c.end);
    EXPECT_EQ(edge.arrow_start, c.start);
}

using K = model::RelationshipKind;
using L = model::LineStyle;
using A = model::Arrowhead;
// The rows set values against their kind's defaults as well as in line with them.
// dependency_solid, for one, replaces a dashed default, so the solid line must be stored
// explicitly to survive.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EdgeStyleRoundTrip,
    ::testing::Values(EdgeEditCase{"dependency_solid", K::Dependency, L::Solid, A::Filled, A::None},
                      EdgeEditCase{"association_filled", K::Association, L::Solid, A::Filled, A::None},
                      EdgeEditCase{"composition_no_start", K::Composition, L::Solid, A::Filled, A::None},
                      EdgeEditCase{"realization_plain", K::Realization, L::Solid, A::None, A::None},
                      EdgeEditCase{"flow_dashed_open", K::Flow, L::Dashed, A::Open, A::None},
                      EdgeEditCase{"association_default", K::Association, L::Solid, A::None, A::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdgeStyleWrite, KindDefaultsAreNotStored) {
    model::Relationship relationship;
    relationship.kind = model::RelationshipKind::Aggregation;
    diagram::DiagramEdge edge;
    // No end arrow and a circle at the start is what an aggregation has by default, so neither is
    // worth a key.
    edge.arrow_end = model::Arrowhead::None;
    edge.arrow_start = model::Arrowhead::Circle;
    edge.min_length = -2;
    write_edge_style_properties(relationship, edge);
    EXPECT_FALSE(model::has_property(relationship.properties, "edge_arrow_type"));
    EXPECT_FALSE(model::has_property(relationship.properties, "edge_arrow_start"));
    EXPECT_FALSE(model::has_property(relationship.properties, "edge_line_style"));
    EXPECT_EQ(model::find_property(relationship.properties, "edge_min_length"), "-2");
    // A length of 1 counts as the default. Writing it must also remove the "-2" stored by the
    // first write, or the old length would return on the next read.
    edge.min_length = 1;
    write_edge_style_properties(relationship, edge);
    EXPECT_FALSE(model::has_property(relationship.properties, "edge_min_length"));
}

TEST(EdgeStyleRead, MinLengthTexts) {
    // The whole text has to be a number: "3px" and "-" fall back to 1, and so does 99999999999,
    // which is beyond the 32-bit limit of 2147483647.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"3", 3}, {"-2", -2}, {"3px", 1}, {"99999999999", 1}, {"-", 1}};
    for (const auto& [text, expected] : cases) {
        model::Relationship relationship;
        relationship.properties["edge_min_length"] = text;
        diagram::DiagramEdge edge;
        // Starts at 5 so that a fallback to 1 can be told from a value left alone.
        edge.min_length = 5;
        apply_relationship_style_to_edge(edge, relationship);
        EXPECT_EQ(edge.min_length, expected) << text;
    }
    // Without the key the length keeps its 5; only a text that is present but unreadable resets it
    // to 1.
    model::Relationship none;
    diagram::DiagramEdge edge;
    edge.min_length = 5;
    apply_relationship_style_to_edge(edge, none);
    EXPECT_EQ(edge.min_length, 5);
}

TEST(NodeStyle, OverrideColoursAreStoredAndReadBack) {
    model::Element element;
    diagram::DiagramNode node;
    // The node's own fill is fully transparent, so the stored red can only come from the style
    // override.
    node.fill = glm::vec4(0.0f);
    node.style.fill = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    // An override with zero alpha is still a set value. It is stored with its alpha digits as
    // #0000FF00, while the opaque fill needs no more than six digits.
    node.style.stroke = glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    write_node_style_properties(element, node);
    EXPECT_EQ(model::find_property(element.properties, "fill"), "#FF0000");
    EXPECT_EQ(model::find_property(element.properties, "stroke"), "#0000FF00");

    diagram::DiagramNode rebuilt;
    apply_element_style_to_node(rebuilt, element);
    EXPECT_EQ(rebuilt.fill, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(NodeStyle, UnsetAndUnreadableValuesRoundTrip) {
    model::Element element;
    element.properties["fill"] = "not a colour";
    element.properties["stroke_width"] = "wide";
    diagram::DiagramNode node;
    // Pattern and shape start away from their defaults to show the difference: a missing pattern
    // key resets to Solid, a missing shape key leaves Hexagon in place.
    node.stroke_pattern = model::StrokePattern::Dashed;
    node.shape = model::NodeShape::Hexagon;
    apply_element_style_to_node(node, element);
    EXPECT_EQ(node.fill, glm::vec4(0.0f));
    EXPECT_EQ(node.stroke_width, 0.0f);
    EXPECT_EQ(node.stroke_pattern, model::StrokePattern::Solid);
    EXPECT_EQ(node.shape, model::NodeShape::Hexagon);

    // Back to the default shape of this element's kind, so that the write below has no shape to
    // store.
    node.shape = model::NodeShape::RoundedRect;
    // Returns true because the two unreadable keys are erased. The second write finds nothing left
    // to change and returns false.
    EXPECT_TRUE(write_node_style_properties(element, node));
    EXPECT_FALSE(model::has_property(element.properties, "fill"));
    EXPECT_FALSE(model::has_property(element.properties, "stroke_width"));
    EXPECT_FALSE(model::has_property(element.properties, "node_shape"));
    EXPECT_FALSE(write_node_style_properties(element, node));
}

// The same cylinder is left out for a database, whose default it is, and stored for a generic
// element, which would otherwise be drawn as a rounded box.
TEST(NodeStyle, ShapeIsErasedOnlyForTheKindDefault) {
    model::Element database;
    database.kind = model::ElementKind::Database;
    diagram::DiagramNode node;
    node.shape = model::NodeShape::Cylinder;
    write_node_style_properties(database, node);
    EXPECT_FALSE(model::has_property(database.properties, "node_shape"));
    model::Element generic;
    write_node_style_properties(generic, node);
    EXPECT_EQ(model::find_property(generic.properties, "node_shape"), "Cylinder");
}

// By the codes stored files hold; a code past the table draws a filled
// arrow, an element a rounded box.
TEST(StyleDefaults, EveryRelationshipKindHasItsEdgeStyle) {
    struct Case {
        int kind;
        A arrow_type, arrow_start;
        L line;
    };
    const Case cases[] = {
        {0, A::None, A::None, L::Solid},           {1, A::Filled, A::None, L::Solid},
        {2, A::Filled, A::None, L::Dashed},        {3, A::Filled, A::Filled, L::Solid},
        {4, A::None, A::Circle, L::Solid},         {5, A::None, A::HollowTriangle, L::Dashed},
        {6, A::None, A::Filled, L::Solid},         {7, A::Open, A::None, L::Solid},
        {8, A::Open, A::None, L::Dashed},          {9, A::None, A::Open, L::Dashed},
        {10, A::Filled, A::None, L::Solid},        {11, A::Filled, A::None, L::Solid},
        {255, A::Filled, A::None, L::Solid},
    };
    for (const Case& c : cases) {
        // The cast lets codes from the table, including 255, reach the function as a stored number
        // would.
        const model::EdgeStyleDefaults d = model::default_edge_style(static_cast<K>(c.kind));
        EXPECT_EQ(d.arrow_type, c.arrow_type) << c.kind;
        EXPECT_EQ(d.arrow_start, c.arrow_start) << c.kind;
        EXPECT_EQ(d.line_style, c.line) << c.kind;
    }
}

TEST(StyleDefaults, EveryElementKindHasItsComponentKind) {
    using S = model::NodeShape;
    // Several kinds share one shape, such as Rect for 2, 3 and 6, so the kind cannot be worked out
    // from the shape.
    const std::pair<int, S> cases[] = {
        {0, S::RoundedRect}, {1, S::Stadium},     {2, S::Rect},        {3, S::Rect},    {4, S::RoundedRect},
        {5, S::Cylinder},    {6, S::Rect},        {7, S::RoundedRect}, {8, S::RoundedRect}, {9, S::RoundedRect},
        {10, S::RoundedRect}, {11, S::Diamond},   {12, S::Hexagon},    {13, S::RoundedRect}, {200, S::RoundedRect},
    };
    for (const auto& [kind, shape] : cases) {
        EXPECT_EQ(model::default_component_kind(static_cast<model::ElementKind>(kind)), shape) << kind;
    }
}

// A keyword the component reader knows wins over the kind; any other text
// leaves the kind's shape.
TEST(StyleDefaults, AnElementsComponentKeywordChoosesItsShape) {
    using E = model::ElementKind;
    using S = model::NodeShape;
    struct Case {
        E kind;
        const char* keyword;  // nullptr: no property
        S shape;
    };
    // Keywords must match exactly: "Actor" with a capital and "actor " with a trailing space both
    // leave a person its stadium, and an empty keyword leaves a system its rectangle.
    const Case cases[] = {
        {E::Queue, nullptr, S::Hexagon},         {E::Queue, "conveyor", S::Hexagon},
        {E::Database, "actor", S::Circle},       {E::Generic, "database", S::Cylinder},
        {E::Person, "Actor", S::Stadium},        {E::Person, "actor ", S::Stadium},
        {E::Generic, "package", S::RoundedRect}, {E::System, "", S::Rect},
    };
    for (const Case& c : cases) {
        model::Element element;
        element.kind = c.kind;
        // The property is set only for a real pointer, which makes a missing key and an empty one
        // two separate cases.
        if (c.keyword != nullptr) element.properties = {{"component_element_kind", c.keyword}};
        EXPECT_EQ(element.component_element_kind(), c.shape) << (c.keyword != nullptr ? c.keyword : "(none)");
    }
}

// What the canvas draws: the kind's defaults under the stored keys.
TEST(StyleDefaults, StoredKeysOverrideTheKindsDefaults) {
    struct Case {
        K kind;
        model::PropertyMap properties;
        A arrow_end, arrow_start;
        L line;
    };
    // Each row with a property changes one part and expects the others to stay at the default.
    // "None" is a value of its own here: it removes an arrow that would be drawn if the key were
    // missing.
    const Case cases[] = {
        {K::Dependency, {}, A::Filled, A::None, L::Dashed},
        {K::Serving, {{"edge_arrow_type", "None"}}, A::None, A::None, L::Solid},
        {K::Aggregation, {{"edge_line_style", "Dotted"}}, A::None, A::Circle, L::Dotted},
        {K::Influence, {{"edge_arrow_start", "None"}}, A::None, A::None, L::Dashed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(model::relationship_kind_name(c.kind));
        model::Relationship relationship;
        relationship.kind = c.kind;
        relationship.properties = c.properties;
        diagram::DiagramEdge edge;
        apply_default_edge_style(edge, relationship.kind);
        apply_relationship_style_to_edge(edge, relationship);
        EXPECT_EQ(edge.arrow_end, c.arrow_end);
        EXPECT_EQ(edge.arrow_start, c.arrow_start);
        EXPECT_EQ(edge.line_style, c.line);
    }
}

TEST(ElementStyleProp, MirrorsPlainKeys) {
    model::PropertyMap p;
    // The plain width 2 appears in the JSON as stroke-width with a px unit.
    set_element_style_prop(p, "edge_width", "2");
    EXPECT_EQ(model::find_property(p, "element_style_props"), R"({"stroke-width":"2px"})");
    // The colour name is turned into hex, and fill sorts before stroke-width although it was set
    // later.
    set_element_style_prop(p, "fill", "red");
    EXPECT_EQ(model::find_property(p, "element_style_props"), R"({"fill":"#ff0000","stroke-width":"2px"})");
    // A shape has no place in the style JSON. If it had been added there, the key would outlive
    // the two erasures below.
    set_element_style_prop(p, "node_shape", "Rect");
    set_element_style_prop(p, "fill", "");
    set_element_style_prop(p, "edge_width", "");
    // Empty text removes an entry, and with the last entry the whole key goes, so no empty object
    // is left behind.
    EXPECT_FALSE(model::has_property(p, "element_style_props"));
}

}  // namespace
