/*
 * Checks how a view's layout, meaning node geometry and edge waypoints, is written to YAML and
 * read back, and how small YAML maps are condensed to one line. Records without usable geometry
 * are dropped on writing and again on reading. layout_from_yaml works on a parsed node and lets
 * conversion errors escape, while read_layout_text starts from text and answers the same errors
 * with an empty layout and a warning. The closing tests cover the flow style and unknown key
 * helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/view_layout.hpp"
#include "model/yaml_conventions.hpp"

namespace model {
namespace {

// Gives a node that is valid for writing: it has a position and a Stored origin. The tests start
// from it and spoil one property at a time.
NodeLayout stored_at(float x, float y, std::int32_t z = 0) {
    NodeLayout n;
    n.x = x;
    n.y = y;
    n.has_position = true;
    n.origin = GeometryOrigin::Stored;
    n.z_order = z;
    return n;
}

// On its own such a node is not valid for writing. It reaches the YAML only through the promotion
// that layout_to_yaml does when its flag is true.
NodeLayout computed_at(float x, float y) {
    NodeLayout n = stored_at(x, y);
    n.origin = GeometryOrigin::Computed;
    return n;
}

struct DecimalCase {
    float value;
    const char* text;
};

class OneDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(OneDecimal, PrintsFixedPointWithOneDigit) {
    EXPECT_EQ(format_one_decimal(GetParam().value), GetParam().text);
}

// Exact ties go to the even digit: 0.25 gives 0.2 and 0.75 gives 0.8. 0.05f is no tie, since the
// nearest float lies slightly above 0.05, so it gives 0.1. A negative value that rounds to zero
// keeps its sign, and large values are printed without an exponent.
INSTANTIATE_TEST_SUITE_P(Values, OneDecimal,
                         ::testing::Values(DecimalCase{10.0f, "10.0"}, DecimalCase{0.25f, "0.2"},
                                           DecimalCase{0.75f, "0.8"}, DecimalCase{-0.04f, "-0.0"},
                                           DecimalCase{3.0f, "3.0"}, DecimalCase{-2.5f, "-2.5"},
                                           DecimalCase{0.05f, "0.1"},
                                           DecimalCase{1e10f, "10000000000.0"}));

TEST(NodeGeometry, ValidityTable) {
    struct Case {
        NodeLayout node;
        bool valid;
    };
    NodeLayout none = stored_at(1, 2);
    none.has_position = false;
    NodeLayout transient = stored_at(1, 2);
    transient.origin = GeometryOrigin::NotPersisted;
    NodeLayout nan_size = stored_at(1, 2);
    // The test never turns has_size on, yet a NaN in w is enough to make the node invalid.
    nan_size.w = std::numeric_limits<float>::quiet_NaN();
    NodeLayout unset_origin = stored_at(1, 2);
    // An origin that was never filled in still counts as valid. Of the origins tried here, only
    // Computed and NotPersisted rule a node out.
    unset_origin.origin = GeometryOrigin::Unset;
    const Case cases[] = {
        {stored_at(1, 2), true}, {computed_at(1, 2), false}, {none, false},
        {transient, false},      {nan_size, false},          {unset_origin, true},
    };
    for (const Case& c : cases) EXPECT_EQ(is_valid_node_geometry(c.node), c.valid);
}

TEST(LayoutYaml, NodeIdsInByteOrderAndZRanks) {
    ViewLayout layout;
    layout.nodes["b"] = stored_at(1, 1, 9);
    layout.nodes["B"] = stored_at(2, 2, 5);
    layout.nodes["a1"] = stored_at(3, 3, 5);
    layout.nodes["a"] = stored_at(4, 4, -3);
    const YAML::Node yaml = layout_to_yaml(layout, false);
    std::vector<std::string> order;
    for (auto it = yaml["nodes"].begin(); it != yaml["nodes"].end(); ++it) order.push_back(it->first.Scalar());
    // Byte order puts capitals before small letters, and a before a1.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "a", "a1", "b"}));
    // z_order is written as a rank among the distinct values: -3, 5 and 9 become 0, 1 and 2, so B
    // and a1 share rank 1. Rank 0 is left out, which is why a has no z_order at all.
    EXPECT_FALSE(yaml["nodes"]["a"]["z_order"].IsDefined());
    EXPECT_EQ(yaml["nodes"]["B"]["z_order"].as<int>(), 1);
    EXPECT_EQ(yaml["nodes"]["a1"]["z_order"].as<int>(), 1);
    EXPECT_EQ(yaml["nodes"]["b"]["z_order"].as<int>(), 2);
}

TEST(LayoutYaml, MixedViewPromotesComputedNodesOnlyOnceOneIsStored) {
    ViewLayout layout;
    layout.nodes["c1"] = computed_at(1, 1);
    layout.nodes["c2"] = computed_at(2, 2);
    // With computed nodes alone nothing is written, even with the flag set. Once s is stored, the
    // flag brings c1 and c2 along, giving 3 nodes, while without the flag only s is written.
    EXPECT_EQ(layout_to_yaml(layout, true).size(), 0u);
    layout.nodes["s"] = stored_at(3, 3);
    EXPECT_EQ(layout_to_yaml(layout, true)["nodes"].size(), 3u);
    EXPECT_EQ(layout_to_yaml(layout, false)["nodes"].size(), 1u);
    NodeLayout transient = stored_at(4, 4);
    // NotPersisted is stronger than the promotion: the node stays out although it has a position
    // and a stored neighbour.
    transient.origin = GeometryOrigin::NotPersisted;
    layout.nodes["t"] = transient;
    EXPECT_FALSE(layout_to_yaml(layout, true)["nodes"]["t"].IsDefined());
}

TEST(LayoutYaml, VersionWrittenFirstOnlyWhenNotOne) {
    ViewLayout layout;
    // A layout with the default version and no records gives an empty map, so the version key
    // appears only when it says something.
    EXPECT_EQ(layout_to_yaml(layout, false).size(), 0u);
    layout.version = 3;
    layout.nodes["n"] = stored_at(0, 0);
    const YAML::Node yaml = layout_to_yaml(layout, false);
    EXPECT_EQ(yaml.begin()->first.Scalar(), "version");
}

TEST(LayoutYaml, RoundTripKeepsStoredRecords) {
    ViewLayout layout;
    NodeLayout n = stored_at(10, 20, 4);
    n.w = 120;
    n.h = 60;
    n.has_size = true;
    n.locked = true;
    n.lock_seeded = true;
    layout.nodes["gateway"] = n;
    EdgeLayout e;
    e.waypoints = {{1.5f, 2.5f}, {3, 4}};
    e.origin = GeometryOrigin::Stored;
    e.locked = true;
    layout.edges["r1"] = e;
    std::vector<std::string> warnings;
    // The list for warnings is an optional argument of read_layout_text and is left out here.
    const ViewLayout back = read_layout_text(write_layout_text(layout));
    NodeLayout expected = n;
    expected.z_order = 0;  // the only node has rank 0
    ASSERT_EQ(back.nodes.size(), 1u);
    EXPECT_EQ(back.nodes.at("gateway"), expected);
    EXPECT_EQ(back.edges.at("r1"), e);
}

TEST(LayoutYaml, SizeWithNonPositiveSideIsNotWritten) {
    ViewLayout layout;
    NodeLayout sized = stored_at(5, 6);
    sized.w = 0;
    sized.h = 10;
    sized.has_size = true;
    layout.nodes["p"] = sized;
    // This node has nothing but a size. Since the size is unusable, no record remains, whereas p
    // loses its size and keeps its position.
    NodeLayout size_only;
    size_only.has_size = true;
    size_only.w = -4;
    size_only.h = 10;
    size_only.origin = GeometryOrigin::Stored;
    layout.nodes["q"] = size_only;
    const YAML::Node yaml = layout_to_yaml(layout, false);
    EXPECT_FALSE(yaml["nodes"]["p"]["w"].IsDefined());
    EXPECT_FALSE(yaml["nodes"]["q"].IsDefined());
    // What is written reads back exactly.
    std::vector<std::string> warnings;
    const ViewLayout back = layout_from_yaml(yaml, warnings);
    ASSERT_EQ(back.nodes.size(), 1u);
    EXPECT_FALSE(back.nodes.at("p").has_size);
    // Writing the layout that was read gives one node again, so a second pass loses nothing more.
    EXPECT_EQ(layout_to_yaml(back, false)["nodes"].size(), 1u);
}

TEST(LayoutYaml, StandaloneTextUsesFlowPairsAndEndsWithLineFeed) {
    ViewLayout layout;
    EdgeLayout e;
    e.waypoints = {{1, 2}};
    e.origin = GeometryOrigin::Stored;
    layout.edges["r"] = e;
    const std::string text = write_layout_text(layout);
    // Coordinates take the one-decimal form, so 1 is printed as 1.0, and each point stays on one
    // line.
    EXPECT_NE(text.find("[1.0, 2.0]"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
}

// The name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores. The warnings are the full expected list, in order.
struct ReadCase {
    const char* name;
    const char* text;
    std::size_t nodes;
    std::size_t edges;
    std::vector<std::string> warnings;
};

class LayoutRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LayoutRead, KeepsOnlyPersistableRecords) {
    const ReadCase& c = GetParam();
    std::vector<std::string> warnings;
    const ViewLayout layout = layout_from_yaml(YAML::Load(c.text), warnings);
    EXPECT_EQ(layout.nodes.size(), c.nodes);
    EXPECT_EQ(layout.edges.size(), c.edges);
    EXPECT_EQ(warnings, c.warnings);
}

// Records without usable geometry vanish silently; in these cases only unknown keys give a
// warning. A lock, half a position or an infinite coordinate does not keep a node. A zero width
// costs the size but not the position, so {x: 1, y: 2, w: 0, h: 10} stays and {w: 0, h: 10} goes.
// An edge stays as long as one usable point is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRead,
    ::testing::Values(
        ReadCase{"only_locked", "nodes: {a: {locked: true}}", 0, 0, {}},
        ReadCase{"half_position", "nodes: {a: {x: 1}}", 0, 0, {}},
        ReadCase{"zero_width_kept_position", "nodes: {a: {x: 1, y: 2, w: 0, h: 10}}", 1, 0, {}},
        ReadCase{"zero_width_no_position", "nodes: {a: {w: 0, h: 10}}", 0, 0, {}},
        ReadCase{"non_map_entry", "nodes: {a: 5}", 0, 0, {}},
        ReadCase{"unknown_node_key", "nodes: {gateway: {x: 1, y: 2, colour: red}}", 1, 0,
                 {"Unknown layout node field: colour (in 'gateway')"}},
        ReadCase{"unknown_top_key", "shape: 1", 0, 0, {"Unknown layout field: shape"}},
        ReadCase{"empty_waypoints", "edges: {r: {waypoints: []}}", 0, 0, {}},
        ReadCase{"edge_only_locked", "edges: {r: {locked: true}}", 0, 0, {}},
        ReadCase{"short_and_long_points", "edges: {r: {waypoints: [[1], [1, 2, 3]]}}", 0, 1, {}},
        ReadCase{"infinite_coordinate", "nodes: {a: {x: .inf, y: 2}}", 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterised cases are registered as Cases/LayoutRead, so plain tests may share the suite
// name with the fixture.
TEST(LayoutRead, PointTakesFirstTwoNumbers) {
    std::vector<std::string> warnings;
    const ViewLayout layout = layout_from_yaml(YAML::Load("edges: {r: {waypoints: [[1], [5, 6, 7]]}}"), warnings);
    // [1] is too short to be a point and is dropped. [5, 6, 7] gives (5, 6), its third number
    // being ignored.
    ASSERT_EQ(layout.edges.at("r").waypoints.size(), 1u);
    EXPECT_EQ(layout.edges.at("r").waypoints[0], (LayoutPoint{5, 6}));
}

TEST(LayoutRead, BadConversionsThrowInsideDocumentsButNotFromText) {
    std::vector<std::string> warnings;
    EXPECT_THROW(layout_from_yaml(YAML::Load("nodes: {a: {x: left, y: 2}}"), warnings), YAML::Exception);
    EXPECT_THROW(layout_from_yaml(YAML::Load("plain"), warnings), YAML::Exception);
    // The last text holds the same bad x that throws above. From text it costs the whole layout,
    // which comes back with version 1 and no records.
    for (const char* text : {"", "- a\n- b", "nodes: {a: [", "nodes: {a: {x: left, y: 2}}"}) {
        const ViewLayout layout = read_layout_text(text);
        EXPECT_EQ(layout.version, 1);
        EXPECT_TRUE(layout.nodes.empty());
        EXPECT_TRUE(layout.edges.empty());
    }
}

TEST(LayoutRead, TextThatIsNotReadIsReported) {
    struct Case {
        const char* text;
        std::size_t nodes;
        const char* warning;  // the start of the one warning; empty: none
    };
    // Empty text is silent, like a layout that was never saved. A value that cannot be converted
    // loses everything, while an unknown key costs only a warning and the node is kept.
    const Case cases[] = {
        {"", 0, ""},
        {"nodes: {a: {x: 1, y: 2}}", 1, ""},
        {"- a\n- b", 0, "layout: the text is not a YAML map; nothing is read"},
        {"nodes: {a: [", 0, "layout: "},
        {"nodes: {a: {x: left, y: 2}}", 0, "layout: bad conversion; nothing is read"},
        {"nodes: {a: {x: 1, y: 2, z: 3}}", 1, "Unknown layout node field: z (in 'a')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> warnings;
        EXPECT_EQ(read_layout_text(c.text, &warnings).nodes.size(), c.nodes);
        if (*c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            // Finding the expected words anywhere is enough, because the row with broken syntax
            // gives just the prefix and leaves the parser's own wording open.
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
}

// ---- flow compaction and unknown fields ----

TEST(FlowStyle, WorkedExampleNodeMapBecomesOneLine) {
    YAML::Node root;
    root["view"]["layout"]["nodes"]["gateway"]["x"] = "10.0";
    root["view"]["layout"]["nodes"]["gateway"]["y"] = "20.0";
    root["view"]["layout"]["nodes"]["gateway"]["w"] = "120.0";
    root["view"]["layout"]["nodes"]["gateway"]["h"] = "60.0";
    compact_flow_style(root["view"], 2, 6, false);
    // Only the innermost map, whose values are four short scalars, is put on one line. nodes and
    // view each hold another map and keep the block form.
    EXPECT_EQ(root["view"]["layout"]["nodes"]["gateway"].Style(), YAML::EmitterStyle::Flow);
    EXPECT_NE(root["view"]["layout"]["nodes"].Style(), YAML::EmitterStyle::Flow);
    EXPECT_NE(root["view"].Style(), YAML::EmitterStyle::Flow);
}

TEST(FlowStyle, CutOffIsExactlyOneHundred) {
    // start 10 + 2 brackets, one entry: key 1 + value v + 4.
    for (const auto& [value_length, flow] : {std::pair{83, true}, std::pair{84, false}}) {
        // For 83 the sum is 10 + 2 + 1 + 83 + 4 = 100 and the map still goes on one line. 84 gives
        // 101 and it does not, so the limit itself is allowed.
        YAML::Node map;
        map["k"] = std::string(static_cast<std::size_t>(value_length), 'v');
        compact_flow_style(map, 0, 10, true);
        EXPECT_EQ(map.Style() == YAML::EmitterStyle::Flow, flow) << value_length;
    }
}

TEST(FlowStyle, LineBreaksNullsAndNestedCollectionsBlockFlow) {
    YAML::Node broken;
    broken["a"] = "x";
    broken["b"] = "two\nlines";
    compact_flow_style(broken, 0, 0, true);
    EXPECT_NE(broken.Style(), YAML::EmitterStyle::Flow);

    YAML::Node with_null = YAML::Load("{a: ~}");
    // Loading text with braces already marks the node as flow. Without this reset the check below
    // would see the loader's style and not the decision of compact_flow_style.
    with_null.SetStyle(YAML::EmitterStyle::Block);
    compact_flow_style(with_null, 0, 0, true);
    EXPECT_NE(with_null.Style(), YAML::EmitterStyle::Flow);

    YAML::Node outer = YAML::Load("inner: {a: 1}");
    outer.SetStyle(YAML::EmitterStyle::Block);
    outer["inner"].SetStyle(YAML::EmitterStyle::Block);
    compact_flow_style(outer, 0, 0, true);
    // Nesting blocks only the outer map; the inner one is still judged on its own and condensed.
    EXPECT_NE(outer.Style(), YAML::EmitterStyle::Flow);
    EXPECT_EQ(outer["inner"].Style(), YAML::EmitterStyle::Flow);
}

TEST(UnknownFields, OneWarningPerUnknownKey) {
    std::vector<std::string> warnings;
    warn_unknown_fields(YAML::Load("{id: web, colour: red}"), {"id"}, "element", warnings, "web");
    warn_unknown_fields(YAML::Load("{shade: 1}"), {"id"}, "meta", warnings);
    // A sequence or a scalar has no keys to check, so these two calls add nothing even though the
    // word is not a known field. The name in brackets appears only when the caller passes an
    // owner, as with web.
    warn_unknown_fields(YAML::Load("[colour]"), {"id"}, "element", warnings, "x");
    warn_unknown_fields(YAML::Load("colour"), {"id"}, "element", warnings, "x");
    EXPECT_EQ(warnings, (std::vector<std::string>{"Unknown element field: colour (in 'web')",
                                                  "Unknown meta field: shade"}));
}

}  // namespace
}  // namespace model
