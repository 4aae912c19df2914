#include "layout/flowchart/flowchart_layout.hpp"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/flowchart/layout_entries.hpp"
#include "layout/routing/lumaret_edge_router.hpp"
#include "tests/support/engine_fixtures.hpp"
#include "tests/support/route_checks.hpp"

namespace diagram::layout::flowchart {
namespace {

DiagramGraph read(std::string_view text) {
    auto parsed = parser::flowchart::read_flowchart(text, 0, "");
    EXPECT_TRUE(parser::flowchart::flowchart_reading_ok(parsed)) << text;
    return std::move(parsed.graph);
}

std::uint32_t id_of(const DiagramGraph& graph, std::string_view name) {
    const DiagramNode* node = graph.find_node_by_name(name);
    EXPECT_NE(node, nullptr) << name;
    return node != nullptr ? node->id : 0;
}

// A note node hung on the named anchor.
std::uint32_t add_note(DiagramGraph& graph, std::string name, std::string anchor,
                       NoteSide side = NoteSide::Floating) {
    DiagramNode note;
    note.name = std::move(name);
    note.label = "a note";
    note.shape = model::NodeShape::Note;
    NoteInfo& info = note.ensure_note_info();
    info.anchors = {std::move(anchor)};
    info.side = side;
    return graph.add_node(std::move(note));
}

LayoutResult lay_out(const DiagramGraph& graph, const LayoutOverrides& overrides = {}) {
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    const LayoutConfig config;
    FlowchartLayoutRequest request;
    request.graph = &graph;
    request.config = &config;
    request.overrides = &overrides;
    return run_flowchart_layout(request, engine);
}

bool overlaps(const NodeBox& a, const NodeBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool on_border(glm::vec2 p, const NodeBox& box) {
    const ::layout::NodeBox as_engine{{box.x, box.y}, {box.width, box.height}};
    return ::layout::testing::on_border(p, as_engine);
}

bool inside(const NodeBox& node, const ui2::Rect& frame) {
    constexpr float e = 0.5f;
    return node.x >= frame.x - e && node.y >= frame.y - e && node.x + node.width <= frame.x + frame.width + e &&
           node.y + node.height <= frame.y + frame.height + e;
}

// Every node that lies in the subgraph, through its child subgraphs.
void collect_members(const DiagramGraph& graph, const DiagramSubgraph& s, std::vector<std::uint32_t>& out, int depth = 0) {
    if (depth > 16) return;
    for (std::uint32_t m : s.members) {
        const DiagramNode* node = graph.find_node(m);
        if (node == nullptr) continue;
        if (node->container == 0) out.push_back(m);
        if (const DiagramSubgraph* child = graph.find_subgraph_by_name(node->name); child && child != &s)
            collect_members(graph, *child, out, depth + 1);
    }
    for (const DiagramSubgraph& child : graph.subgraphs)
        if (child.parent_id == s.id) collect_members(graph, child, out, depth + 1);
}

::testing::AssertionResult laid_out_cleanly(const DiagramGraph& graph, const LayoutResult& result) {
    std::vector<const DiagramNode*> boxed;
    for (const DiagramNode& n : graph.nodes) {
        if (n.container != 0) continue;
        if (!result.nodes.contains(n.id)) return ::testing::AssertionFailure() << n.name << " has no box";
        boxed.push_back(&n);
    }
    for (std::size_t i = 0; i < boxed.size(); ++i)
        for (std::size_t j = i + 1; j < boxed.size(); ++j)
            if (overlaps(result.nodes.at(boxed[i]->id), result.nodes.at(boxed[j]->id)))
                return ::testing::AssertionFailure() << boxed[i]->name << " overlaps " << boxed[j]->name;
    for (const DiagramSubgraph& s : graph.subgraphs) {
        const auto frame = result.subgraph_boxes.find(s.id);
        if (frame == result.subgraph_boxes.end()) return ::testing::AssertionFailure() << s.name << " has no frame";
        std::vector<std::uint32_t> members;
        collect_members(graph, s, members);
        for (std::uint32_t m : members)
            if (!inside(result.nodes.at(m), frame->second))
                return ::testing::AssertionFailure() << graph.find_node(m)->name << " sticks out of " << s.name;
    }
    for (const DiagramEdge& e : graph.edges) {
        const auto route = result.edge_routes.find(e.id);
        if (route == result.edge_routes.end() || route->second.size() < 2)
            return ::testing::AssertionFailure() << "edge " << e.id << " has no route";
        const auto& pts = route->second;
        for (std::size_t k = 1; k < pts.size(); ++k) {
            if (std::abs(pts[k].x - pts[k - 1].x) > 0.01f && std::abs(pts[k].y - pts[k - 1].y) > 0.01f)
                return ::testing::AssertionFailure() << "edge " << e.id << " has a slanted segment " << k;
        }
        const NodeBox& from = result.nodes.at(e.from);
        const NodeBox& to = result.nodes.at(e.to);
        if (!on_border(pts.front(), from) || !on_border(pts.back(), to))
            return ::testing::AssertionFailure() << "edge " << e.id << " does not end on its nodes' borders";
    }
    return ::testing::AssertionSuccess();
}

struct FlowCase {
    const char* name;
    const char* text;
    std::function<void(DiagramGraph&)> extend;
};

class SmallFlowcharts : public ::testing::TestWithParam<FlowCase> {};

TEST_P(SmallFlowcharts, BoxesApartInsideTheirFramesAndRoutesEndOnBorders) {
    DiagramGraph graph = read(GetParam().text);
    if (GetParam().extend) GetParam().extend(graph);
    const LayoutResult result = lay_out(graph);
    EXPECT_TRUE(laid_out_cleanly(graph, result));
}

INSTANTIATE_TEST_SUITE_P(
    Flowchart, SmallFlowcharts,
    ::testing::Values(
        FlowCase{"chain", "flowchart TD\n  a --> b --> c --> d\n", {}},
        FlowCase{"diamond_fan_out", "flowchart TD\n  s{choose} --> x\n  s --> y\n  s --> z\n  x --> j\n  y --> j\n",
                 {}},
        FlowCase{"nested_subgraphs",
                 "flowchart TD\n  subgraph outer\n    a --> b\n    subgraph inner\n      c --> d\n    end\n  end\n"
                 "  b --> c\n  d --> e\n",
                 {}},
        FlowCase{"self_loop", "flowchart TD\n  a --> a\n  a --> b\n", {}},
        FlowCase{"note", "flowchart TD\n  a --> b\n", [](DiagramGraph& g) { add_note(g, "n", "a"); }},
        FlowCase{"left_to_right", "flowchart LR\n  a --> b --> c\n  a --> c\n", {}},
        FlowCase{"bottom_to_top", "flowchart BT\n  a --> b --> c\n", {}},
        FlowCase{"right_to_left", "flowchart RL\n  a --> b\n  a --> c\n", {}}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

LayoutResult lay_out_routed(const DiagramGraph& graph, IEdgeRouter& router) {
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    const LayoutConfig config;
    FlowchartLayoutRequest request;
    request.graph = &graph;
    request.config = &config;
    request.router = &router;
    return run_flowchart_layout(request, engine);
}

TEST(FlowchartLayout, InHouseRouterRoutesEndOnTheirNodes) {
    const DiagramGraph graph = read(
        "flowchart TD\n  subgraph outer\n    a --> b\n    subgraph inner\n      c --> d\n    end\n  end\n"
        "  b --> c\n  a --> e\n  e --> d\n");
    LumaretEdgeRouter router(200000, true, RouterSelection{}, nullptr);
    const LayoutResult result = lay_out_routed(graph, router);
    EXPECT_TRUE(laid_out_cleanly(graph, result));
}

// Declines every request, as a router does whose session no longer fits.
class DecliningRouter final : public IEdgeRouter {
public:
    void route_all(const DiagramGraph&, const LayoutResult&, const LayoutConfig&) override { ++calls; }
    bool reroute_edges(const DiagramGraph&, LayoutResult&, const std::unordered_set<std::uint32_t>&, bool,
                       bool) override {
        return false;
    }
    bool has_session() const override { return false; }
    bool write_routes(const DiagramGraph&, LayoutResult&) override { return false; }
    int calls = 0;
};

TEST(FlowchartLayout, FailingRouterFallsBackToBoxToBoxRoutes) {
    const DiagramGraph graph = read("flowchart LR\n  a --> b\n  a --> c\n  c --> b\n");
    DecliningRouter router;
    const LayoutResult result = lay_out_routed(graph, router);
    EXPECT_EQ(router.calls, 1);
    EXPECT_TRUE(laid_out_cleanly(graph, result));
}

TEST(FlowchartLayout, PinnedAndStoredPositionsStay) {
    const DiagramGraph graph = read("flowchart TD\n  a --> b --> c\n");
    LayoutOverrides overrides;
    overrides.set_position(id_of(graph, "b"), {400, 300});
    overrides.pin(id_of(graph, "b"));
    overrides.set_position(id_of(graph, "c"), {40, 500});
    const LayoutResult result = lay_out(graph, overrides);
    EXPECT_EQ(result.nodes.at(id_of(graph, "b")).x, 400.0f);
    EXPECT_EQ(result.nodes.at(id_of(graph, "b")).y, 300.0f);
    EXPECT_EQ(result.nodes.at(id_of(graph, "c")).x, 40.0f);
    EXPECT_EQ(result.nodes.at(id_of(graph, "c")).y, 500.0f);
    EXPECT_TRUE(laid_out_cleanly(graph, result));
}

TEST(FlowchartLayout, StoredSizesReachTheEngineAndStaleOverridesAreIgnored) {
    const DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    LayoutOverrides overrides;
    overrides.set_size(id_of(graph, "a"), {150, 70});
    overrides.set_position(999, {5, 5});  // no such node
    const LayoutResult result = lay_out(graph, overrides);
    EXPECT_EQ(result.nodes.at(id_of(graph, "a")).width, 150.0f);
    EXPECT_EQ(result.nodes.at(id_of(graph, "a")).height, 70.0f);
    EXPECT_FALSE(result.nodes.contains(999));
    EXPECT_TRUE(laid_out_cleanly(graph, result));
}

TEST(FlowchartLayout, FreeNotesGoBesideTheirAnchorPushedPastEachOther) {
    DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    const auto first = add_note(graph, "n1", "a");
    const auto second = add_note(graph, "n2", "a");
    const auto above = add_note(graph, "n3", "b", NoteSide::Top);
    const LayoutConfig config;
    const LayoutResult result = lay_out(graph);
    const NodeBox& a = result.nodes.at(id_of(graph, "a"));
    const NodeBox& n1 = result.nodes.at(first);
    const NodeBox& n2 = result.nodes.at(second);
    EXPECT_EQ(n1.x, a.x + a.width + config.node_spacing);  // right of its anchor
    EXPECT_EQ(n1.y, a.y);
    EXPECT_EQ(n2.x, n1.x);
    EXPECT_EQ(n2.y, n1.y + n1.height + config.node_spacing);  // pushed past the first
    EXPECT_FALSE(overlaps(result.nodes.at(above), result.nodes.at(id_of(graph, "b"))));
    EXPECT_LT(result.nodes.at(above).y, result.nodes.at(id_of(graph, "b")).y);
}

TEST(FlowchartLayout, StoredFreeNoteKeepsItsPlaceAndSize) {
    DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    const auto note = add_note(graph, "n", "a");
    LayoutOverrides overrides;
    overrides.set_position(note, {700, 20});
    overrides.set_size(note, {90, 50});
    const LayoutResult result = lay_out(graph, overrides);
    EXPECT_EQ(result.nodes.at(note), (NodeBox{700, 20, 90, 50, 0}));
}

TEST(FlowchartLayout, NotesWithoutAPlacedAnchorStackBelowAtTheMargin) {
    DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    const auto first = add_note(graph, "n1", "a");
    const auto second = add_note(graph, "n2", "a");
    ::layout::LayoutOutput answer;  // the engine gives the anchor no box
    answer.nodes["b"] = {{50, 60}, {80, 36}};
    const ::layout::testing::ScriptedEngine engine("partial", answer);
    const LayoutConfig config;
    FlowchartLayoutRequest request;
    request.graph = &graph;
    request.config = &config;
    const LayoutResult result = run_flowchart_layout(request, engine);
    const NodeBox& n1 = result.nodes.at(first);
    const NodeBox& n2 = result.nodes.at(second);
    EXPECT_EQ(n1.x, config.margin);
    EXPECT_EQ(n1.y, 96.0f + config.node_spacing);
    EXPECT_EQ(n2.x, config.margin);
    EXPECT_EQ(n2.y, n1.y + n1.height + config.node_spacing);
}

TEST(FlowchartLayout, SelfLoopsOfASmallNodeEndOnItsSide) {
    const DiagramGraph graph = read("flowchart TD\n  a --> a\n  a --> a\n  a --> a\n");
    const LayoutResult result = lay_out(graph);
    EXPECT_TRUE(laid_out_cleanly(graph, result));
}

TEST(FlowchartLayout, EngineThatPlacesNotesItselfGetsNoNotePass) {
    DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    const auto note = add_note(graph, "n", "a");
    ::layout::LayoutOutput answer;
    answer.nodes["a"] = {{0, 0}, {80, 36}};
    answer.nodes["b"] = {{0, 100}, {80, 36}};
    answer.nodes["n"] = {{300, 300}, {100, 40}};
    ::layout::testing::ScriptedEngine engine("tiles", answer);
    engine.flags = {1, 1};
    FlowchartLayoutRequest request;
    request.graph = &graph;
    const LayoutResult result = run_flowchart_layout(request, engine);
    EXPECT_EQ(result.nodes.at(note), (NodeBox{300, 300, 100, 40, 0}));
}

class ThrowingEngine final : public ::layout::ILayoutEngine {
public:
    ::layout::LayoutOutput layout(const ::layout::LayoutInput&, const ::layout::NodeOverrideMap&) const override {
        throw std::runtime_error("engine failed");
    }
    std::string_view name() const override { return "throwing"; }
    ::layout::EngineClass engine_class() const override { return ::layout::EngineClass::local; }
};

TEST(FlowchartEntry, EngineErrorsPassAndAMissingGraphGivesAnEmptyResult) {
    const DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    FlowchartLayoutRequest request;
    request.graph = &graph;
    EXPECT_THROW(run_flowchart_layout(request, ThrowingEngine{}), std::runtime_error);
    EXPECT_THROW(run_flowchart_engine_layout(request, ThrowingEngine{}), std::runtime_error);
    request.graph = nullptr;
    const LayoutResult empty = run_flowchart_layout(request, ThrowingEngine{});
    EXPECT_TRUE(empty.nodes.empty());
    EXPECT_TRUE(empty.edge_routes.empty());
}

TEST(FlowchartEntry, EngineOnlyRunKeepsTheTrackReserve) {
    const DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    FlowchartLayoutRequest request;
    request.graph = &graph;
    request.track_reserve = RouterTuning{};
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    const EngineLayout layout = run_flowchart_engine_layout(request, engine);
    EXPECT_EQ(layout.track_reserve, RouterTuning{});
}

}  // namespace
}  // namespace diagram::layout::flowchart
