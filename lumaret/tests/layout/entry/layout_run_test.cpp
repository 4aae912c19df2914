/*
 * Runs the layout entry functions on small hand-built inputs, with a scripted run in place of a
 * real layout engine, so every expected box can be worked out by hand. Fixture gathers the input,
 * options and crossing map that layoutComponents and layoutComponent read. The later tests skip
 * the run altogether: they start from ready node boxes and let frameClusterGroups add group frames
 * to the same result.
 */
#include "lumaret/layout/entry/layout_run.hpp"

#include <gtest/gtest.h>

#include "fake_run.hpp"
#include "lumaret/layout/entry/group_frame.hpp"
#include "lumaret/layout/graph/graph.hpp"

namespace {

using namespace lumaret::layout;
using Ids = std::vector<std::string>;

// Holds the state that one layout call reads. A test fills it first and then calls run, which
// changes nothing in it. Sizes go into options.knownSizes separately, because node() leaves the
// width and height at 0.
struct Fixture {
    InputGraph input;
    GroupCrossingMap crossing;
    LayeredOptions options;
    SizeMap boxSizes;

    // Enters the node in both the map and the order list. The two must agree for a real node; a
    // test that wants an id without an entry pushes to nodeOrder alone.
    void node(const std::string& id, bool isGroup = false) {
        input.nodes[id] = NodeEntry{id, 0, 0, isGroup, false};
        input.nodeOrder.push_back(id);
    }
    // The index matters to the results, since edgePoints is keyed by it. A negative index marks an
    // edge whose points are not reported.
    void edge(std::int32_t index, const std::string& source, const std::string& target) {
        input.edges.push_back(EdgeEntry{index, source, target, 1, 0, 0});
    }
    ComponentResult run(const LayoutRun& layoutRun, float gap = 0) const {
        return layoutComponents(layoutRun, input, options, crossing, NodeSizeSource{options, boxSizes}, 35, 30, gap);
    }
};

TEST(LayoutComponents, EmptyInputRunsNothing) {
    Fixture f;
    lumaret::layout::testing::FakeRunLog log;
    const ComponentResult result = f.run(lumaret::layout::testing::fakeRun(&log));
    // With no nodes there is no component, so the run callback must not be called even once.
    EXPECT_EQ(log.runs, 0);
    EXPECT_TRUE(result.nodeBoxes.empty() && result.componentOf.empty());
}

TEST(LayoutComponents, ComponentsSitSideBySideAlongX) {
    Fixture f;
    f.options.knownSizes = {{"a", {100, 50}}, {"G", {60, 40}}};
    f.node("a");
    f.node("G", true);  // a lone group node is a component of its own
    // This id is in the order list but has no entry in nodes. It must be passed over: the run
    // count below stays at 2 instead of 3.
    f.input.nodeOrder.push_back("ghost");
    lumaret::layout::testing::FakeRunLog log;
    const ComponentResult result = f.run(lumaret::layout::testing::fakeRun(&log), 7);
    EXPECT_EQ(log.runs, 2);
    EXPECT_EQ(result.nodeBoxes.at("a"), (Rect{0, 0, 100, 50}));
    // The second component starts after the first one's width and the gap: 100 + 7 = 107.
    EXPECT_EQ(result.nodeBoxes.at("G"), (Rect{107, 0, 60, 40}));
    EXPECT_EQ(result.componentOf.at("a"), 0);
    EXPECT_EQ(result.componentOf.at("G"), 1);
    EXPECT_EQ(result.ranks.at("G"), 0);
    // The joined result leaves the totals and the reserve fields at their defaults, even though
    // the boxes reach x = 167. A caller cannot read the overall size from width and height here.
    EXPECT_EQ(result.width, 0);
    EXPECT_EQ(result.height, 0);
    EXPECT_EQ(result.reserveValue, 0);
    EXPECT_FALSE(result.reserveFlag);
    EXPECT_TRUE(result.reserveEntries.empty());
}

TEST(LayoutComponents, LaterComponentsAddToTheEarlierOnes) {
    Fixture f;
    for (const char* id : {"a", "b", "c", "d"}) {
        f.options.knownSizes[id] = {10, 10};
        f.node(id);
    }
    // Two edges over four nodes give two components, a with b and c with d, which have the same
    // inner layout. Each value of the second must therefore be the first one's value moved along
    // x.
    f.edge(0, "a", "b");
    f.edge(1, "c", "d");
    const ComponentResult result = f.run(lumaret::layout::testing::fakeRun(), 7);
    // The first component is 55 wide: the second starts at 62.
    EXPECT_EQ(result.nodeBoxes.at("b"), (Rect{45, 0, 10, 10}));
    EXPECT_EQ(result.nodeBoxes.at("c"), (Rect{62, 0, 10, 10}));
    // Within its component d sits at 45, as b does, and the shift of 62 takes it to 107.
    EXPECT_EQ(result.nodeBoxes.at("d"), (Rect{107, 0, 10, 10}));
    EXPECT_EQ(result.edgePoints.at(0), (std::vector<glm::vec2>{{5, 105}, {50, 105}}));
    // Edge points move by the same 62 as the boxes: 5 becomes 67 and 50 becomes 112, while y stays
    // at 105.
    EXPECT_EQ(result.edgePoints.at(1), (std::vector<glm::vec2>{{67, 105}, {112, 105}}));
    // Ranks are not shifted. Each component counts from 0 again, so a and c share rank 0.
    EXPECT_EQ(result.ranks, (std::unordered_map<std::string, std::int32_t>{{"a", 0}, {"b", 1}, {"c", 0}, {"d", 1}}));
    EXPECT_EQ(result.nodeBoxes.size(), 4u);
}

TEST(LayoutComponent, BendPointsComeBackForDecimalEdgesOnly) {
    Fixture f;
    f.node("a");
    f.node("b");
    f.node("c");
    f.edge(0, "a", "b");   // two points: no bends
    f.edge(1, "b", "c");   // four points: the inner two
    f.edge(2, "c", "c");   // self-loop
    f.edge(-1, "a", "c");  // synthetic: a "v_" name
    // This run stands in for the layout engine and writes fixed values into the graph it is given.
    // Nodes there are named by their position in the id list, so "1" is b. Edges carry their index
    // as a name.
    const LayoutRun run = [](Graph& graph, RouterStages* stages, const std::vector<LayoutConstraint>&) {
        EXPECT_EQ(stages, nullptr);
        for (const EdgeObj& e : graph.edges()) {
            std::vector<Point>& points = graph.edge(e)->points;
            points = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
            // Edge 0 keeps only its two end points. With the ends dropped nothing is left, so it
            // must get no entry in edgePoints at all, not an empty one.
            if (e.name == "0") points.resize(2);
        }
        // Only b receives a rank, which is why the result below must hold exactly one: nodes left
        // without a rank are omitted.
        graph.node("1")->rank = 5;
        graph.node("1")->x = 200;
        graph.node("1")->width = 10;
        graph.node("1")->y = 30;
        graph.node("1")->height = 6;
        graph.graph().width = 321;
    };
    const ComponentResult result =
        layoutComponent(run, f.input, {"a", "b", "c"}, f.options, f.crossing, NodeSizeSource{f.options, f.boxSizes}, 35, 30);
    ASSERT_EQ(result.edgePoints.size(), 1u);
    EXPECT_EQ(result.edgePoints.at(1), (std::vector<glm::vec2>{{2, 2}, {3, 3}}));
    // The graph stores centres and the result stores top left corners: 200 - 10 / 2 = 195 and 30 -
    // 6 / 2 = 27.
    EXPECT_EQ(result.nodeBoxes.at("b"), (Rect{195, 27, 10, 6}));
    EXPECT_EQ(result.ranks.size(), 1u);
    EXPECT_EQ(result.ranks.at("b"), 5);
    EXPECT_EQ(result.width, 321);
}

// Builds a result with node boxes only, the part of a finished layout that framing starts from.
ComponentResult boxes(std::vector<std::pair<std::string, Rect>> entries) {
    ComponentResult r;
    for (auto& [id, box] : entries) r.nodeBoxes[id] = box;
    return r;
}

// Every group gets the same insets, 12 at the top and 8 at the sides, so the frames expected below
// differ only through members, parents and least width.
GroupEntry group(std::string id, Ids members, std::optional<std::string> parent = std::nullopt, float minWidth = 0) {
    GroupEntry g;
    g.id = std::move(id);
    g.members = std::move(members);
    g.parent = std::move(parent);
    g.insetTop = 12;
    g.insetSide = 8;
    g.minWidth = minWidth;
    return g;
}

// The boxes of m1 and m2 together span x 10 to 80 and y 20 to 60. Insets of 8 left and right, 12
// above and 8 below give the frame {2, 8, 86, 60}. A least width of 120 widens it about its centre
// at x = 45, so it starts at -15.
TEST(FrameClusterGroups, FramesAroundMembersAndChildFrames) {
    const ComponentResult members = boxes({{"m1", {10, 20, 30, 40}}, {"m2", {50, 20, 30, 40}}, {"far", {500, 500, 1, 1}}});
    struct Case {
        const char* name;
        std::vector<GroupEntry> groups;
        GroupCrossingMap crossing;
        Ids ids;
        std::vector<std::pair<std::string, std::optional<Rect>>> expected;
    };
    // In the cyclic case A is framed from m1 alone, covering x 2 to 48 and y 8 to 68. B then joins
    // that frame with m2, spanning x 2 to 80, and its own insets give {-6, -4, 94, 80}.
    const Case cases[] = {
        {"members", {group("g", {"m1", "m2", "ghost"})}, {{"g", 1}}, {"g"}, {{"g", Rect{2, 8, 86, 60}}}},
        {"least width", {group("g", {"m1", "m2"}, std::nullopt, 120)}, {{"g", 1}}, {"g"}, {{"g", Rect{-15, 8, 120, 60}}}},
        {"not a cluster", {group("g", {"m1"})}, {{"g", 0}}, {"g"}, {{"g", std::nullopt}}},
        {"no crossing entry", {group("g", {"m1"})}, {}, {"g"}, {{"g", std::nullopt}}},
        {"nothing laid out", {group("g", {"ghost"})}, {{"g", 1}}, {"g"}, {{"g", std::nullopt}}},
        {"outside the component", {group("g", {"m1"})}, {{"g", 1}}, {"other"}, {{"g", std::nullopt}}},
        {"the inner frame first, through the parent link only",
         {group("outer", {"far"}), group("inner", {"m1"}, "outer")},
         {{"outer", 1}, {"inner", 1}},
         {"outer", "inner"},
         {{"inner", Rect{2, 8, 46, 60}}, {"outer", groupBox(2, 8, 501, 501, 12, 8, 0)}}},
        {"a closed child counts with its node box",
         {group("outer", {}), group("m2", {}, "outer")},
         {{"outer", 1}, {"m2", 0}},
         {"outer", "m2"},
         {{"outer", groupBox(50, 20, 80, 60, 12, 8, 0)}}},
        {"a child without a crossing entry counts only with a frame",
         {group("outer", {}), group("m2", {}, "outer")},
         {{"outer", 1}},
         {"outer", "m2"},
         {{"outer", std::nullopt}}},
        {"cyclic parents end",
         {group("A", {"m1"}, "B"), group("B", {"m2"}, "A")},
         {{"A", 1}, {"B", 1}},
         {"A", "B"},
         {{"A", Rect{2, 8, 46, 60}}, {"B", Rect{-6, -4, 94, 80}}}},
    };
    for (const Case& c : cases) {
        // frameClusterGroups writes into the result it is given, so each case starts from a new
        // copy and sees no frames of the case before.
        ComponentResult result = members;
        InputGraph input;
        input.groups = c.groups;
        frameClusterGroups(result, input, c.ids, c.crossing);
        for (const auto& [id, frame] : c.expected) {
            const auto it = result.groupBoxes.find(id);
            if (frame) {
                ASSERT_NE(it, result.groupBoxes.end()) << c.name << " " << id;
                EXPECT_EQ(it->second, *frame) << c.name << " " << id;
            } else {
                // A group without a frame must be absent from the map, not present with an empty
                // box.
                EXPECT_EQ(it, result.groupBoxes.end()) << c.name << " " << id;
            }
        }
    }
}

}  // namespace
