/*
 * Checks the two halves of the exchange with ELK: build_elk_graph writes a LayoutInput as ELK's
 * JSON graph, and read_elk_layout turns the laid-out JSON back into boxes and routes. Groups
 * become nested children, and edges carry ids made of e and their index, which is how routes find
 * their way back to the input's order. The tests cover options and nesting on the way out, then
 * absolute positions, malformed values and excessive depth on the way back.
 */
#include "layout/engines/elk_graph.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/elk_example.hpp"
#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::node;
using nlohmann::json;

// The whole document is compared, so an extra or missing option fails as well. Object keys may
// come in any order, but the arrays fix the order of children and edges: g1 stands before the
// ungrouped web.
TEST(ElkGraph, BackendExampleRequest) {
    const json expected = json::parse(R"({
      "id": "root",
      "layoutOptions": {
        "elk.algorithm": "layered", "elk.direction": "RIGHT",
        "elk.spacing.nodeNode": 40.0, "elk.layered.spacing.nodeNodeBetweenLayers": 60.0,
        "elk.layered.spacing.edgeNodeBetweenLayers": 20.0,
        "elk.padding": "[top=20,left=20,bottom=20,right=20]", "elk.hierarchyHandling": "INCLUDE_CHILDREN"
      },
      "children": [
        {"id": "g1", "labels": [{"text": "Backend"}],
         "layoutOptions": {"elk.padding": "[top=36,left=12,bottom=12,right=12]",
           "elk.spacing.nodeNode": 40.0, "elk.layered.spacing.nodeNodeBetweenLayers": 60.0,
           "elk.layered.spacing.edgeNodeBetweenLayers": 20.0},
         "children": [
           {"id": "api", "width": 120.0, "height": 40.0, "labels": [{"text": "API"}]},
           {"id": "db", "width": 100.0, "height": 40.0}]},
        {"id": "web", "width": 120.0, "height": 40.0, "labels": [{"text": "Web"}]}
      ],
      "edges": [
        {"id": "e0", "sources": ["web"], "targets": ["api"]},
        {"id": "e1", "sources": ["api"], "targets": ["db"],
         "labels": [{"text": "reads", "width": 40.0, "height": 16.0}]}
      ]})");
    EXPECT_EQ(build_elk_graph(layout::testing::backend_example(), "layered", {}), expected);
    const json inside = build_elk_graph(layout::testing::backend_example(false), "layered", {});
    EXPECT_EQ(inside["layoutOptions"]["elk.hierarchyHandling"], "SEPARATE_CHILDREN");
}

// These are the root options of the example above without elk.hierarchyHandling, which is left out
// when there are no groups and include_children is off.
TEST(ElkGraph, EmptyInputHasTheSixRootOptionsOnly) {
    const json graph = build_elk_graph(LayoutInput{}, "force", {});
    EXPECT_EQ(graph["id"], "root");
    EXPECT_EQ(graph["layoutOptions"].size(), 6u);
    EXPECT_EQ(graph["layoutOptions"]["elk.algorithm"], "force");
    EXPECT_EQ(graph["layoutOptions"]["elk.direction"], "DOWN");
    EXPECT_EQ(graph["children"], json::array());
    EXPECT_EQ(graph["edges"], json::array());
}

TEST(ElkGraph, RootOptionsFromTheInput) {
    struct Case {
        std::uint8_t direction;
        float padding;
        bool include_children, depth_first;
        const char* want_direction;
        const char* want_padding;
    };
    // Padding is written as a whole number: 12.9 is cut to 12, and -0.5 and NaN both give 0.
    // Direction 7 names no direction and falls back to DOWN.
    const Case cases[] = {
        {0, 12.9f, false, false, "DOWN", "[top=12,left=12,bottom=12,right=12]"},
        {2, -0.5f, true, true, "UP", "[top=0,left=0,bottom=0,right=0]"},
        {3, 30.0f, false, true, "LEFT", "[top=30,left=30,bottom=30,right=30]"},
        {7, NAN, false, false, "DOWN", "[top=0,left=0,bottom=0,right=0]"},
    };
    for (const Case& c : cases) {
        LayoutInput input;
        input.direction = static_cast<diagram::Direction>(c.direction);
        input.graph_padding = c.padding;
        input.include_children = c.include_children;
        input.depth_first_cycle_breaking = c.depth_first;
        const json options = build_elk_graph(input, "layered", {})["layoutOptions"];
        SCOPED_TRACE(c.want_direction);
        EXPECT_EQ(options["elk.direction"], c.want_direction);
        EXPECT_EQ(options["elk.padding"], c.want_padding);
        // Without groups only an explicit request names the hierarchy handling.
        EXPECT_EQ(options.contains("elk.hierarchyHandling"), c.include_children);
        if (c.include_children) {
            EXPECT_EQ(options["elk.hierarchyHandling"], "INCLUDE_CHILDREN");
        }
        EXPECT_EQ(options.contains("elk.layered.cycleBreaking.strategy"), c.depth_first);
    }
}

// An edge between two nodes asks for INCLUDE_CHILDREN when their groups differ, and being in no
// group differs from being in outer. Both cases with an end flagged as a group stay at
// SEPARATE_CHILDREN, even though one of them runs from a to inner.
TEST(ElkGraph, HierarchyHandlingByEdgesAcrossGroups) {
    struct Case {
        const char* name;
        LayoutEdge edge;
        const char* want;
    };
    LayoutEdge into_group_id = edge("a", "inner");
    into_group_id.target_is_group = true;
    LayoutEdge from_group_id = edge("outer", "a");
    from_group_id.source_is_group = true;
    const Case cases[] = {
        {"outside both", edge("x", "y"), "SEPARATE_CHILDREN"},
        {"inside one group", edge("a", "b"), "SEPARATE_CHILDREN"},
        {"group into its child group", edge("a", "c"), "INCLUDE_CHILDREN"},
        {"out of a group", edge("a", "x"), "INCLUDE_CHILDREN"},
        {"member to a group's id", into_group_id, "SEPARATE_CHILDREN"},
        {"member from its group's id", from_group_id, "SEPARATE_CHILDREN"},
    };
    for (const Case& c : cases) {
        LayoutInput input;
        input.nodes = {node("a"), node("b"), node("c"), node("x"), node("y")};
        // "a" is listed twice: the first group to list it counts.
        input.groups = {group("outer", {"a", "b"}), group("inner", {"c", "a"}, "outer")};
        input.edges = {c.edge};
        SCOPED_TRACE(c.name);
        EXPECT_EQ(build_elk_graph(input, "layered", {})["layoutOptions"]["elk.hierarchyHandling"], c.want);
    }
}

TEST(ElkGraph, GroupObjects) {
    LayoutInput input;
    // The top inset adds up from the base, the top padding and, for a group with a label, the
    // band: 12 + 0 for plain, 12 + 0 + 24 = 36 for labelled. side_padding replaces the base on the
    // left and right only, cut from 7.9 to 7.
    input.group_base_padding = 12.0f;
    input.group_label_band = 24.0f;
    input.group_top_padding = 0.0f;
    input.nodes = {node("a"), node("b")};
    LayoutGroup plain = group("plain", {"a", "missing"});
    plain.min_width = 120.0f;
    plain.direction = diagram::Direction::left_right;
    LayoutGroup labelled = group("labelled", {"b"}, "plain");
    labelled.label = "L";
    labelled.side_padding = 7.9f;
    input.groups = {plain, labelled};

    const auto options_of = [](const json& graph) { return graph["children"][0]["layoutOptions"]; };
    const json separate = build_elk_graph(input, "layered", {});
    const json outer = options_of(separate);
    EXPECT_EQ(outer["elk.padding"], "[top=12,left=12,bottom=12,right=12]");
    EXPECT_EQ(outer["elk.nodeSize.minimum"], "(120.000000, 0.0)");
    EXPECT_EQ(outer["elk.nodeSize.constraints"], "[MINIMUM_SIZE]");
    EXPECT_EQ(outer["elk.contentAlignment"], "[H_CENTER, V_TOP]");
    EXPECT_EQ(outer["elk.direction"], "RIGHT");
    // Members first (a missing one skipped), then the child group.
    const json& children = separate["children"][0]["children"];
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]["id"], "a");
    EXPECT_EQ(children[1]["id"], "labelled");
    const json inner = children[1]["layoutOptions"];
    EXPECT_EQ(inner["elk.padding"], "[top=36,left=7,bottom=12,right=7]");
    EXPECT_FALSE(inner.contains("elk.nodeSize.minimum"));
    EXPECT_FALSE(children[1].contains("width"));
    EXPECT_EQ(separate["children"].size(), 1u) << "grouped nodes stay out of the root";

    // A group's own direction is written only while its children are laid out separately; with
    // include_children set it is left out.
    input.include_children = true;
    EXPECT_FALSE(options_of(build_elk_graph(input, "layered", {})).contains("elk.direction"));
}

TEST(ElkGraph, GroupsThatNoRootReachesAndRepeatedIdsEndTheWalk) {
    LayoutInput input;
    input.nodes = {node("a"), node("b"), node("free")};
    // Two groups naming each other, and a group whose id repeats its parent's.
    input.groups = {group("p", {"a"}, "q"), group("q", {"b"}, "p"), group("r", {}), group("r", {}, "r")};
    const json graph = build_elk_graph(input, "layered", {});
    ASSERT_EQ(graph["children"].size(), 2u);
    EXPECT_EQ(graph["children"][0]["id"], "r");
    EXPECT_EQ(graph["children"][0]["children"].size(), 1u);
    EXPECT_EQ(graph["children"][0]["children"][0]["children"], json::array());
    EXPECT_EQ(graph["children"][1]["id"], "free");
}

TEST(ElkGraph, NodeAndEdgeLabels) {
    LayoutInput input;
    input.nodes = {node("a"), node("b")};
    input.nodes[0].first_layer = true;
    LayoutEdge flat = edge("a", "b");
    flat.label = "flat";
    // flat has width 30 but height 0, so its text goes out without a size. An edge with neither
    // text nor size gets no labels entry, and one with only a size gets an empty text beside it.
    flat.label_size = {30.0f, 0.0f};
    LayoutEdge sized = edge("a", "b");
    sized.label_size = {10.0f, 5.0f};
    input.edges = {flat, edge("a", "b"), sized};
    const json graph = build_elk_graph(input, "layered", {});
    EXPECT_EQ(graph["children"][0]["layoutOptions"], json({{"elk.layered.layering.layerChoiceConstraint", 0}}));
    EXPECT_FALSE(graph["children"][1].contains("layoutOptions"));
    EXPECT_EQ(graph["edges"][0]["labels"], json::parse(R"([{"text":"flat"}])"));
    EXPECT_FALSE(graph["edges"][1].contains("labels"));
    EXPECT_EQ(graph["edges"][2]["labels"], json::parse(R"([{"text":"","width":10.0,"height":5.0}])"));
    EXPECT_EQ(graph["edges"][2]["id"], "e2");
}

// Pairs are applied in order over the built options, so the second elk.direction wins, and UP also
// replaces the root's default DOWN.
TEST(ElkGraph, OptionPairsReachTheRootAndEveryGroupButNoLeaf) {
    LayoutInput input;
    input.nodes = {node("a"), node("b")};
    input.groups = {group("outer", {"a"}), group("inner", {"b"}, "outer")};
    const json graph = build_elk_graph(input, "layered", {{"elk.direction", "DOWN"}, {"elk.direction", "UP"}});
    EXPECT_EQ(graph["layoutOptions"]["elk.direction"], "UP");
    const json& outer = graph["children"][0];
    EXPECT_EQ(outer["layoutOptions"]["elk.direction"], "UP");
    EXPECT_EQ(outer["children"][1]["layoutOptions"]["elk.direction"], "UP");
    EXPECT_FALSE(outer["children"][0].contains("layoutOptions"));
    EXPECT_TRUE(graph["edges"].empty());
}

// ELK gives positions relative to the parent, so offsets add up on the way down: n is at (100 +
// 10, 50 + 20) = (110, 70). The root's own x of 1000 is not added. A children array, even an empty
// one, makes an entry a group; null leaves it a node.
TEST(ElkGraphAnswer, PositionsAreMadeAbsolute) {
    const json answer = json::parse(R"({
      "width": 300, "height": 200.5, "x": 1000,
      "children": [
        {"id": "g", "x": 100, "y": 50, "width": 150, "height": 90, "children": [
           {"id": "n", "x": 10, "y": 20, "width": 30, "height": 40},
           {"id": "inner", "x": 5, "y": 5, "children": []}],
         "edges": [{"id": "e0", "sections": [{"startPoint": {"x": 5, "y": 1},
                    "bendPoints": [{"x": 6, "y": 2}], "endPoint": {"x": 7, "y": true}}]}]},
        {"id": "leaf", "x": 1, "y": 2, "width": 3, "height": 4, "children": null},
        {"x": 9, "children": [{"id": "hidden"}]}
      ],
      "edges": [{"id": "e2", "sections": [{"startPoint": {"x": 1, "y": 1}}, {"startPoint": {"x": 9, "y": 9}}]},
                {"id": "e01", "sections": [{"startPoint": {"x": 1, "y": 1}}]}]})");
    const LayoutOutput out = read_elk_layout(answer, 3);
    EXPECT_EQ(out.status, LayoutStatus::complete);
    EXPECT_EQ(out.size, glm::vec2(300.0f, 200.5f));
    EXPECT_EQ(out.groups.at("g"), (GroupBox{{100, 50}, {150, 90}, 0}));
    EXPECT_EQ(out.groups.at("inner"), (GroupBox{{105, 55}, {0, 0}, 1}));
    EXPECT_EQ(out.nodes.at("n"), (NodeBox{{110, 70}, {30, 40}}));
    EXPECT_EQ(out.nodes.at("leaf"), (NodeBox{{1, 2}, {3, 4}}));
    // An entry without an id is skipped with everything below it, so hidden never appears.
    EXPECT_FALSE(out.nodes.contains("hidden"));
    ASSERT_EQ(out.edge_routes.size(), 3u);
    // The route lies inside g, so (100, 50) is added to each point; the end's y of true reads as 1
    // and gives 51.
    EXPECT_EQ(out.edge_routes[0], (Polyline{{105, 51}, {106, 52}, {107, 51}}));
    EXPECT_TRUE(out.edge_routes[1].empty()) << "e01 is not e1";
    // Just the first of the two sections is used, and a section may lack bends and an end.
    EXPECT_EQ(out.edge_routes[2], (Polyline{{1, 1}}));
}

TEST(ElkGraphAnswer, NotAnObjectGivesNothing) {
    for (const char* text : {"[]", "null", "3", R"("x")"}) {
        const LayoutOutput out = read_elk_layout(json::parse(text), 2);
        EXPECT_EQ(out.status, LayoutStatus::complete) << text;
        // The edge count of 2 yields no empty slots here, unlike the object answer above, where an
        // edge without a route still has its slot.
        EXPECT_TRUE(out.nodes.empty() && out.edge_routes.empty()) << text;
    }
}

// A missing value and one of the wrong type differ: inner above has no width and gets 0, while an
// x of null raises.
TEST(ElkGraphAnswer, WrongValueTypesRaise) {
    const char* answers[] = {
        R"({"width": "wide"})",
        R"({"children": [3]})",
        R"({"children": [{"id": 7}]})",
        R"({"edges": [{"id": "e0", "sections": [{"startPoint": [1, 2]}]}]})",
        R"({"children": [{"id": "a", "x": null}]})",
    };
    for (const char* text : answers) {
        EXPECT_THROW(read_elk_layout(json::parse(text), 1), nlohmann::json::type_error) << text;
    }
    std::string deep = R"({"id":"a","children":[)";
    std::string tail = "]}";
    // With the outermost entry this makes 401 nested groups, all well-formed and correctly typed,
    // so depth alone has to end the reading.
    for (int i = 0; i < 400; ++i) {
        deep += R"({"id":"a","children":[)";
        tail += "]}";
    }
    EXPECT_THROW(read_elk_layout(json::parse("{\"children\":[" + deep + tail + "]}"), 0), ElkAnswerTooDeep);
}

}  // namespace
