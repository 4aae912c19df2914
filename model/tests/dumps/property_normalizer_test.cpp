/*
 * Checks the rules that bring stored properties to one form before a dump, so that equal meanings
 * give equal text. Values that match a default or repeat another property are removed, colours and
 * widths get one spelling, and values that cannot be read stay as they are. The free functions
 * change a property map in place or build one from a style. PropertyNormalizer works on a resolved
 * view, because the defaults of a relation depend on the view's type and properties.
 */
#include <gtest/gtest.h>

#include <map>

#include "dump_fixtures.hpp"
#include "model/dumps/property_normalizer.hpp"
#include "model/dumps/semantic_lines.hpp"

namespace dt = diagram::text;
using namespace dump_fixtures;
using model::ElementKind;
using model::RelationshipKind;

namespace {

// Makes comparisons independent of the order in which the property map holds its entries.
std::map<std::string, std::string> sorted(const model::PropertyMap& map) { return {map.begin(), map.end()}; }
using Sorted = std::map<std::string, std::string>;

struct StyleCase {
    model::PropertyMap in;
    Sorted out;
};

TEST(DumpStylePropertiesTest, ColoursAndWidthsTakeOneForm) {
    // The word for "no fill" is matched without regard to case or outer spaces, and the property
    // is then removed. A width must be a plain number to be rewritten: "2.50" becomes "2.5", while
    // "2px" and " 2" stay untouched. Zero and negative widths are dropped. In element_style_props
    // an entry goes when the element's own property says the same, and the whole property goes
    // once no entry is left.
    const StyleCase cases[] = {
        {{{"fill", "  TransParent "}}, {}},
        {{{"fill", "None"}}, {}},
        {{{"fill", "not a colour"}}, {{"fill", "not a colour"}}},
        {{{"stroke", "#ff000000"}}, {}},
        {{{"stroke", "red"}}, {{"stroke", "#FF0000"}}},
        {{{"stroke", "#ff0000"}}, {{"stroke", "#FF0000"}}},
        {{{"stroke_width", "2.50"}}, {{"stroke_width", "2.5"}}},
        {{{"stroke_width", "0"}, {"edge_width", "-1"}}, {}},
        {{{"stroke_width", "2px"}, {"edge_width", " 2"}}, {{"edge_width", " 2"}, {"stroke_width", "2px"}}},
        {{{"fill", "red"}, {"element_style_props", R"({"fill":"#FF0000"})"}}, {{"fill", "#FF0000"}}},
        {{{"fill", "red"}, {"element_style_props", R"({"fill":"#FF0000","stroke":"#000000"})"}},
         {{"element_style_props", R"({"stroke":"#000000"})"}, {"fill", "#FF0000"}}},
    };
    for (const StyleCase& c : cases) {
        // Works on a copy, since the function edits its argument and the failure message prints
        // the original input.
        model::PropertyMap map = c.in;
        dt::normalize_style_properties(map);
        EXPECT_EQ(sorted(map), c.out) << dt::property_text(c.in, {});
    }
}

TEST(DumpEdgeStyleTest, ReadsStrokeTextColourAndWidth) {
    diagram::StyleDefinition style;
    style.stroke = "red";
    style.color = "#00000000";
    style.stroke_width = " 3px";
    // Widths are read more freely here than in stored properties: " 3px" gives "3". The fully zero
    // colour gives a key with an empty value, not an absent key.
    EXPECT_EQ(sorted(dt::edge_style_properties(style)),
              (Sorted{{"edge_color", "#FF0000"}, {"edge_text_color", ""}, {"edge_width", "3"}}));
    style.stroke = "nothing";
    style.color.clear();
    style.stroke_width = "-2";
    // An unreadable stroke and a cleared colour set no key at all. The width "-2" does set one,
    // with an empty value.
    EXPECT_EQ(sorted(dt::edge_style_properties(style)), (Sorted{{"edge_width", ""}}));
}

TEST(DumpJsonListTest, DropsIdsAndRedundantSpellings) {
    struct Case {
        const char* value;
        bool spelling;
        const char* out;  // nullptr: removed
    };
    // The ids are dropped and the keys sorted only when the value is a list made up of objects. A
    // list with a 3 in it, a lone object and text that is no JSON stay byte for byte the same. An
    // empty list removes the property. With the flag set, key_spelling goes if it equals keys or
    // is an empty list; a plain string there is kept. The last case holds a byte that is not valid
    // UTF-8 and must come back unchanged, not throw.
    const Case cases[] = {
        {R"([{"id":"1","b":1,"a":2},{"id":"2","a":3}])", false, R"([{"a":2,"b":1},{"a":3}])"},
        {R"([{"id":"1"}, 3])", false, R"([{"id":"1"}, 3])"},
        {"[]", false, nullptr},
        {"[ {\n \"b\" : 1 ,\n \"a\":2 } ]", false, R"([{"a":2,"b":1}])"},
        {"not json", false, "not json"},
        {R"({"id":"1"})", false, R"({"id":"1"})"},
        {R"([{"keys":["x"],"key_spelling":["x"]}])", true, R"([{"keys":["x"]}])"},
        {R"([{"keys":["x"],"key_spelling":["y"]}])", true, R"([{"key_spelling":["y"],"keys":["x"]}])"},
        {R"([{"key_spelling":[]}])", true, "[{}]"},
        {R"([{"key_spelling":"x"}])", true, R"([{"key_spelling":"x"}])"},
        {R"([{"key_spelling":[]}])", false, R"([{"key_spelling":[]}])"},
        {"[{\"id\":1,\"name\":\"\xff\"}]", false, "[{\"id\":1,\"name\":\"\xff\"}]"},
    };
    for (const Case& c : cases) {
        model::PropertyMap map{{"members", c.value}};
        ASSERT_NO_THROW(dt::normalize_json_list_property(map, "members", c.spelling));
        if (c.out == nullptr) {
            EXPECT_FALSE(model::has_property(map, "members")) << c.value;
        } else {
            EXPECT_EQ(model::find_property(map, "members"), c.out) << c.value;
        }
    }
}

TEST(DumpNormalizerTest, ElementShapesAndStateDeclarations) {
    DocumentBuilder b;
    b.add(element("d", "D", {{"node_shape", "Diamond"}}, ElementKind::Decision))
        .add(element("c", "C", {{"node_shape", "Circle"}}, ElementKind::Decision))
        .add(element("u", "U", {{"node_shape", "NoSuchShape"}}))
        .add(element("n", "N"))
        .add(element("note", "x", {{"state_note_transitions_before", "2"}}, ElementKind::Note));
    const model::CanonicalDocument doc = b.build();
    const model::ResolvedView view = model::resolve_view(doc, "v", {});
    const dt::PropertyNormalizer normalizer(view);
    // Diamond is what a Decision has anyway, so naming it adds nothing.
    EXPECT_EQ(sorted(normalizer.element_properties(*view.elements[0])), Sorted{});
    // Circle differs from the Decision's default and has to stay, or the two shapes would dump
    // alike.
    EXPECT_EQ(sorted(normalizer.element_properties(*view.elements[1])), (Sorted{{"node_shape", "Circle"}}));
    // An unknown shape name is removed, unlike an unknown colour, which is kept.
    EXPECT_EQ(sorted(normalizer.element_properties(*view.elements[2])), Sorted{});
    EXPECT_EQ(sorted(normalizer.element_properties(*view.elements[3])), Sorted{});
    // A note's place among transitions is order, not content.
    EXPECT_EQ(sorted(normalizer.element_properties(*view.elements[4])), Sorted{});
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique and free of
// spaces.
struct RelationCase {
    const char* name;
    model::ViewType view_type;
    // A vector, because an initializer_list kept in a struct would not keep its elements alive
    // until the test runs.
    std::vector<std::pair<const char*, const char*>> view_props;
    RelationshipKind kind;
    std::vector<std::pair<const char*, const char*>> props;
    Sorted out;
};

class DumpRelationNormalizerTest : public testing::TestWithParam<RelationCase> {};

TEST_P(DumpRelationNormalizerTest, DefaultsAreLeftAway) {
    const RelationCase& c = GetParam();
    DocumentBuilder b(c.view_type);
    for (const auto& [k, v] : c.view_props) b.view.properties.emplace(k, v);
    model::Relationship r = relation("r", "a", "b", c.kind);
    for (const auto& [k, v] : c.props) r.properties.emplace(k, v);
    b.add(element("a", "A")).add(element("b", "B")).add(std::move(r));
    const model::CanonicalDocument doc = b.build();
    const model::ResolvedView view = model::resolve_view(doc, "v", {});
    // The next line takes the first relation, so the test has to stop if the view did not resolve
    // it.
    ASSERT_EQ(view.relationships.size(), 1u);
    EXPECT_EQ(sorted(dt::PropertyNormalizer(view).relation_properties(*view.relationships[0])), c.out);
}

using VT = model::ViewType;
using RK = RelationshipKind;
// Several cases come in pairs that show where a default applies. Link is dropped in a class view
// and kept in a Generic one; Solid is dropped for Flow and kept for Dependency. "Filled" counts as
// a default but "filled" does not, so case matters. The colour "#f00" and the view's "red" both
// become #FF0000, so the edge repeats the default link style and loses its colour, but not in a
// state diagram. In the last case the width 2 equals the included "2px" and goes, while
// included_style_props stays.
INSTANTIATE_TEST_SUITE_P(
    Dumps, DumpRelationNormalizerTest,
    testing::Values(
        RelationCase{"ClassLink", VT::ClassDiagram, {}, RK::Association,
                     {{"relation_type", "Link"}, {"class_rel_co_head", "link"}}, {{"class_rel_co_head", "link"}}},
        RelationCase{"LinkOutsideClassView", VT::Generic, {}, RK::Association, {{"relation_type", "Link"}},
                     {{"relation_type", "Link"}}},
        RelationCase{"ErExactlyOne", VT::ERDiagram, {}, RK::Association,
                     {{"crow_foot_from", "exactly_one"}, {"crow_foot_to", "many"}}, {{"crow_foot_to", "many"}}},
        RelationCase{"FlowDefaults", VT::Generic, {}, RK::Flow,
                     {{"edge_arrow_type", "Filled"}, {"edge_line_style", "Solid"}, {"edge_arrow_start", "None"}}, {}},
        RelationCase{"DependencySolidKept", VT::Generic, {}, RK::Dependency, {{"edge_line_style", "Solid"}},
                     {{"edge_line_style", "Solid"}}},
        RelationCase{"CaseMatters", VT::Generic, {}, RK::Flow, {{"edge_arrow_type", "filled"}},
                     {{"edge_arrow_type", "filled"}}},
        RelationCase{"DefaultLinkStyle", VT::Generic, {{"link_style_default", R"({"stroke":"red"})"}}, RK::Flow,
                     {{"edge_color", "#f00"}}, {}},
        RelationCase{"DefaultLinkStyleOnlyInGenericViews", VT::StateDiagram,
                     {{"link_style_default", R"({"stroke":"red"})"}}, RK::Flow, {{"edge_color", "#f00"}},
                     {{"edge_color", "#FF0000"}}},
        RelationCase{"IncludedStyle", VT::Generic, {}, RK::Flow,
                     {{"edge_width", "2"}, {"included_style_props", R"({"stroke-width":"2px"})"}},
                     {{"included_style_props", R"({"stroke-width":"2px"})"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
