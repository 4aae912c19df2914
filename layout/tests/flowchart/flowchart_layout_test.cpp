#include "layout/flowchart/flowchart_layout.hpp"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "../../../diagram/tests/support/recorded_drawing.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/flowchart_renderer.hpp"
#include "diagram/render/render_cache.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/engines/graphviz_engine.hpp"
#include "layout/flowchart/initial_edge_router.hpp"
#include "layout/flowchart/layout_entries.hpp"
#include "layout/routing/libavoid_fixed_position_router.hpp"
#include "layout/routing/lumaret_edge_router.hpp"
#include "layout/routing/node_outline.hpp"
#include "tests/support/engine_fixtures.hpp"
#include "tests/support/route_checks.hpp"

namespace diagram::layout::flowchart {
namespace {

// A failed reading is reported with the source text, but the test carries on with whatever graph
// was produced.
DiagramGraph read(std::string_view text) {
    auto parsed = parser::flowchart::read_flowchart(text, 0, "");
    EXPECT_TRUE(parser::flowchart::flowchart_reading_ok(parsed)) << text;
    return std::move(parsed.graph);
}

// A missing name is recorded as a failure and gives 0, so the caller goes on without reading
// through a null pointer.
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
    // This refers into the local note, so it has to be filled in before the note is moved into the
    // graph below.
    NoteInfo& info = note.ensure_note_info();
    info.anchors = {std::move(anchor)};
    info.side = side;
    return graph.add_node(std::move(note));
}

// The request holds plain pointers, so the graph, config and overrides must outlive the run; here
// they all last until the call returns. No router is set, which leaves the edges to the default
// box-to-box routing.
LayoutResult lay_out(const DiagramGraph& graph, const LayoutOverrides& overrides = {}) {
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    const LayoutConfig config;
    FlowchartLayoutRequest request;
    request.graph = &graph;
    request.config = &config;
    request.overrides = &overrides;
    return run_flowchart_layout(request, engine);
}

// The comparisons are strict, so boxes that merely touch do not count as overlapping: with one box
// from 0 to 80 and the next starting at 80, the test 80 < 80 fails.
bool overlaps(const NodeBox& a, const NodeBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool on_border(glm::vec2 p, const NodeBox& box) {
    // The layout's box has four separate fields while the engine's box has a corner and a size,
    // and the shared border check takes the latter.
    const ::layout::NodeBox as_engine{{box.x, box.y}, {box.width, box.height}};
    return ::layout::testing::on_border(p, as_engine);
}

// Whether the point lies on the node's drawn outline (convex outlines).
bool on_outline(const DiagramNode& node, const NodeBox& box, glm::vec2 p) {
    // Finds the outline point in the direction of p and measures how far p is from it. A point on
    // the outline is its own answer, so the distance is near zero. A concave outline could be
    // crossed more than once in one direction, hence the limit to convex shapes.
    return glm::length(outline_point_toward(node, box, p) - p) <= 0.5f;
}

// Near means within one unit of the corner in a straight line, not on each axis separately.
bool at_a_corner(glm::vec2 p, const NodeBox& b) {
    for (const glm::vec2 corner : {glm::vec2(b.x, b.y), glm::vec2(b.x + b.width, b.y), glm::vec2(b.x, b.y + b.height),
                                   glm::vec2(b.x + b.width, b.y + b.height)}) {
        if (glm::length(p - corner) <= 1.0f) return true;
    }
    return false;
}

bool inside(const NodeBox& node, const ui2::Rect& frame) {
    // Half a unit of slack on every side keeps float rounding from failing a node that sits
    // exactly on the frame.
    constexpr float e = 0.5f;
    return node.x >= frame.x - e && node.y >= frame.y - e && node.x + node.width <= frame.x + frame.width + e &&
           node.y + node.height <= frame.y + frame.height + e;
}

// Every node that lies in the subgraph, through its child subgraphs.
void collect_members(const DiagramGraph& graph, const DiagramSubgraph& s, std::vector<std::uint32_t>& out, int depth = 0) {
    // Bounds the recursion in case subgraphs contain each other in a circle. The test on child
    // below only stops a subgraph from directly entering itself.
    if (depth > 16) return;
    for (std::uint32_t m : s.members) {
        const DiagramNode* node = graph.find_node(m);
        if (node == nullptr) continue;
        // Hidden nodes have no box of their own, and the caller looks up a box for each id
        // collected here, so including one would make that lookup throw.
        if (node->hidden == 0) out.push_back(m);
        // A member may be the node that stands for a child subgraph, in which case the two share a
        // name.
        if (const DiagramSubgraph* child = graph.find_subgraph_by_name(node->name); child && child != &s)
            collect_members(graph, *child, out, depth + 1);
    }
    // Child subgraphs are also linked by parent id. One that is reached both ways is collected
    // twice, which does no more than repeat a check.
    for (const DiagramSubgraph& child : graph.subgraphs)
        if (child.parent_id == s.id) collect_members(graph, child, out, depth + 1);
}

::testing::AssertionResult laid_out_cleanly(const DiagramGraph& graph, const LayoutResult& result) {
    // Returns at the first problem found, with names in the message. Boxes are checked first
    // because the later steps look them up with at(), which throws if a box is missing.
    std::vector<const DiagramNode*> boxed;
    for (const DiagramNode& n : graph.nodes) {
        if (n.hidden != 0) continue;
        if (!result.nodes.contains(n.id)) return ::testing::AssertionFailure() << n.name << " has no box";
        boxed.push_back(&n);
    }
    // Starting j after i compares each pair once and never a box with itself.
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
        // Fewer than two points is treated like no route at all, and this also makes front() and
        // back() below refer to separate points.
        if (route == result.edge_routes.end() || route->second.size() < 2)
            return ::testing::AssertionFailure() << "edge " << e.id << " has no route";
        const auto& pts = route->second;
        for (std::size_t k = 1; k < pts.size(); ++k) {
            // Routes must run along the axes. A segment is slanted when it moves by more than 0.01
            // in both directions, so (0,0) to (0,50) passes and (0,0) to (5,50) fails.
            if (std::abs(pts[k].x - pts[k - 1].x) > 0.01f && std::abs(pts[k].y - pts[k - 1].y) > 0.01f)
                return ::testing::AssertionFailure() << "edge " << e.id << " has a slanted segment " << k;
        }
        // Both ends need a node box here, so graphs with edges that name a subgraph cannot use
        // this check; the test for subgraph frames has its own.
        if (!on_outline(*graph.find_node(e.from), result.nodes.at(e.from), pts.front()) ||
            !on_outline(*graph.find_node(e.to), result.nodes.at(e.to), pts.back()))
            return ::testing::AssertionFailure() << "edge " << e.id << " does not end on its nodes' outlines";
    }
    return ::testing::AssertionSuccess();
}

// One parameterised case: the text to read and, optionally, a change to the graph after reading.
struct FlowCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores
    // only, and it has to be unique in the suite.
    const char* name;
    const char* text;
    // Adds what the text does not contain, such as a note. Left empty when the graph is used as
    // read.
    std::function<void(DiagramGraph&)> extend;
};

class SmallFlowcharts : public ::testing::TestWithParam<FlowCase> {};

TEST_P(SmallFlowcharts, BoxesApartInsideTheirFramesAndRoutesEndOnOutlines) {
    DiagramGraph graph = read(GetParam().text);
    // Calling an empty std::function throws, so the cases without a change have to be skipped.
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

// Like lay_out, but with a given router and no overrides. The router is passed by non-const
// reference because its routing methods may change its state, which the caller can then inspect.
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
    // Node e is outside both subgraphs, so the way from a through e to d leaves the outer frame
    // and comes back in through both frames.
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
    // Routes nothing and reports nothing; the refusal shows in has_session and write_routes, which
    // both answer false. The count proves that the router was really asked.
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
    // Asked exactly once: the fallback must follow the first refusal, without a second try.
    EXPECT_EQ(router.calls, 1);
    EXPECT_TRUE(laid_out_cleanly(graph, result));
}

// Node b has a position and a pin, c has a position alone, and a is left to the engine. Both
// stored positions must come back exactly, and the routes still have to reach the boxes where they
// ended up.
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
    // An override can outlast its node. It must neither fail the run nor bring a box for 999 into
    // the result.
    overrides.set_position(999, {5, 5});  // no such node
    const LayoutResult result = lay_out(graph, overrides);
    EXPECT_EQ(result.nodes.at(id_of(graph, "a")).width, 150.0f);
    EXPECT_EQ(result.nodes.at(id_of(graph, "a")).height, 70.0f);
    EXPECT_FALSE(result.nodes.contains(999));
    EXPECT_TRUE(laid_out_cleanly(graph, result));
}

// Both notes on a have no fixed side and so go to its right. The second would land on the first,
// so it moves down to the first one's bottom edge plus the node spacing, keeping the same x.
TEST(FlowchartLayout, FreeNotesGoBesideTheirAnchorPushedPastEachOther) {
    DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    const auto first = add_note(graph, "n1", "a");
    const auto second = add_note(graph, "n2", "a");
    const auto above = add_note(graph, "n3", "b", NoteSide::Top);
    // Default values, the same as lay_out uses internally, so the spacing below matches the one in
    // the layout.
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
    // Only the order and the lack of overlap are checked for the top note, as node a also lies
    // above b and may affect the exact place.
    EXPECT_LT(result.nodes.at(above).y, result.nodes.at(id_of(graph, "b")).y);
}

TEST(FlowchartLayout, StoredFreeNoteKeepsItsPlaceAndSize) {
    DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    // Without the stored values this note would be placed beside a at its measured size; the full
    // box comparison shows that neither step touched it.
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
    // The box ends at 60 + 36 = 96, the lowest edge of anything placed. The first note therefore
    // starts at 96 plus the node spacing, and the second one spacing below the first.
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
    // Three loops on one small node compete for room on its outline, yet each needs a route of
    // axis-parallel segments with both ends on that outline.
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
    // Says that the engine places notes itself. The scripted box for the note lies far from its
    // anchor, so a note pass running afterwards would move it and fail the comparison.
    engine.flags = {1, 1};
    FlowchartLayoutRequest request;
    request.graph = &graph;
    const LayoutResult result = run_flowchart_layout(request, engine);
    EXPECT_EQ(result.nodes.at(note), (NodeBox{300, 300, 100, 40, 0}));
}

// The routings of the command line's export: box to box after the layered
// engine, the in-house fixed-position router, and Graphviz's own.
struct ExportRouting {
    const char* name;
    // Picks the engine, and also which fixed-position router is wrapped for the edges.
    bool graphviz;
    // Whether the wrapped router is set on the request. If not, edges are routed box to box.
    bool fixed_router;
};
constexpr ExportRouting kExportRoutings[] = {
    {"box to box", false, false}, {"fixed position", false, true}, {"graphviz", true, true}};

LayoutResult lay_out_for_export(const DiagramGraph& graph, const ExportRouting& routing) {
    const ::layout::DagreEngine dagre{::layout::DagreParameters{}};
    const ::layout::GraphvizEngine graphviz;
    const LibavoidFixedPositionRouter in_house(20.0f);
    // The two routers are of different classes, so one branch is cast to the shared interface to
    // give the conditional a common type. The wrapper keeps no claim on the router, which is why
    // both are declared before it and live to the end of the function.
    const FixedPositionInitialEdgeRouter initial(routing.graphviz ? static_cast<const ::layout::IFixedPositionRouter*>(&graphviz)
                                                                  : &in_house);
    const LayoutConfig config;
    FlowchartLayoutRequest request;
    request.graph = &graph;
    request.config = &config;
    if (routing.fixed_router) request.initial_router = &initial;
    ::testing::internal::CaptureStderr();  // a declined route-only request is logged
    // The engine's own class is kept in each branch instead of a shared pointer. The stderr
    // capture around this line has to end before the function returns, as GoogleTest allows one at
    // a time and the callers loop.
    LayoutResult result = routing.graphviz ? run_flowchart_layout(request, graphviz) : run_flowchart_layout(request, dagre);
    ::testing::internal::GetCapturedStderr();
    return result;
}

// Ends of edges at non-rectangular nodes meet the drawn outline, not the
// bounding box, and never sit on a corner of the box.
TEST(FlowchartLayout, EdgeEndsMeetTheDrawnOutlineAwayFromBoxCorners) {
    // Each entry declares the same node X, so the edges in the text below work unchanged for every
    // shape.
    const char* const shapes[] = {"X{X}", "X((X))", "X{{X}}", "X([X])", "X[(X)]", "X[/X/]"};
    for (const ExportRouting& routing : kExportRoutings) {
        for (const char* shape : shapes) {
            SCOPED_TRACE(std::string(routing.name) + ", " + shape);
            const DiagramGraph graph = read(std::string("flowchart TD\n  ") + shape +
                                            "\n  a --> X\n  b --> X\n  c --> X\n  X --> d\n  X --> e\n  X --> f\n");
            const LayoutResult result = lay_out_for_export(graph, routing);
            const std::uint32_t x = id_of(graph, "X");
            const DiagramNode& node = *graph.find_node(x);
            const NodeBox& box = result.nodes.at(x);
            for (const DiagramEdge& e : graph.edges) {
                const auto route = result.edge_routes.find(e.id);
                ASSERT_TRUE(route != result.edge_routes.end() && route->second.size() >= 2) << "edge " << e.id;
                // Each edge has X at exactly one end: a, b and c arrive at it, so their last point
                // counts, while the edges to d, e and f leave it and their first point counts.
                const glm::vec2 end = e.from == x ? route->second.front() : route->second.back();
                EXPECT_TRUE(on_outline(node, box, end)) << "edge " << e.id << " at " << end.x << "," << end.y;
                EXPECT_FALSE(at_a_corner(end, box)) << "edge " << e.id << " at " << end.x << "," << end.y;
            }
        }
    }
}

// Edges that name a subgraph end on its frame, in every export routing.
TEST(FlowchartLayout, EdgesToSubgraphsEndOnTheirFrames) {
    // These cover a chain through a subgraph, an edge between two subgraphs, a subgraph and its
    // own member as targets from one source, and a loop on a subgraph.
    const char* const texts[] = {
        "flowchart TB\n  X --> TOP --> Y\n  subgraph TOP\n    A --> B\n  end\n",
        "flowchart TB\n  subgraph one\n    a1 --> a2\n  end\n  subgraph two\n    b1 --> b2\n  end\n  one --> two\n",
        "flowchart LR\n  subgraph s1\n    direction TB\n    t1 --> b1\n  end\n  outside --> s1\n  outside --> t1\n",
        "flowchart TB\n  subgraph TOP\n    A --> B\n  end\n  TOP --> TOP\n",
    };
    for (const ExportRouting& routing : kExportRoutings) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(routing.name) + ", " + text);
            const DiagramGraph graph = read(text);
            const LayoutResult result = lay_out_for_export(graph, routing);
            // Judges one edge end by the kind of node it names. A visible node is checked against
            // its outline. A hidden one stands for a subgraph, so it must have no box, and the end
            // has to lie on that subgraph's frame.
            const auto end_is_placed = [&](std::uint32_t id, glm::vec2 p) {
                const DiagramNode& node = *graph.find_node(id);
                if (node.hidden == 0) return on_outline(node, result.nodes.at(id), p);
                EXPECT_FALSE(result.nodes.contains(id)) << node.name << " is laid out as its subgraph";
                // The node's id is not the subgraph's id; the two are linked by name, so the frame
                // is found through the name first.
                const ui2::Rect& frame = result.subgraph_boxes.at(graph.find_subgraph_by_name(node.name)->id);
                return on_border(p, NodeBox{frame.x, frame.y, frame.width, frame.height, 0});
            };
            for (const DiagramEdge& e : graph.edges) {
                const auto route = result.edge_routes.find(e.id);
                ASSERT_TRUE(route != result.edge_routes.end() && route->second.size() >= 2) << "edge " << e.id;
                const glm::vec2 a = route->second.front();
                const glm::vec2 b = route->second.back();
                EXPECT_TRUE(end_is_placed(e.from, a)) << "edge " << e.id << " starts at " << a.x << "," << a.y;
                EXPECT_TRUE(end_is_placed(e.to, b)) << "edge " << e.id << " ends at " << b.x << "," << b.y;
            }
        }
    }
}

// Throws from every layout call, which also makes it a probe: a run that finishes without an
// exception cannot have asked the engine.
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
    // Both entry points have to let the engine's exception through unchanged.
    EXPECT_THROW(run_flowchart_engine_layout(request, ThrowingEngine{}), std::runtime_error);
    request.graph = nullptr;
    // The null graph must be noticed before the engine is used, since this engine would throw
    // otherwise.
    const LayoutResult empty = run_flowchart_layout(request, ThrowingEngine{});
    EXPECT_TRUE(empty.nodes.empty());
    EXPECT_TRUE(empty.edge_routes.empty());
}

TEST(FlowchartEntry, EngineOnlyRunPlacesTheBoxesAndKeepsTheTrackReserve) {
    const DiagramGraph graph = read("flowchart TD\n  a --> b\n");
    FlowchartLayoutRequest request;
    request.graph = &graph;
    // The value is only carried along: it has to come back equal in the result.
    request.track_reserve = RouterTuning{};
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    const StructureLayout layout = run_flowchart_engine_layout(request, engine);
    EXPECT_EQ(layout.track_reserve, RouterTuning{});
    EXPECT_EQ(layout.layout.nodes.size(), 2u);  // both boxes placed, the edge not routed
    EXPECT_TRUE(layout.layout.edge_routes.empty());
}

// Drawn as laid out: each node's label is drawn as the lines its box was
// measured for, in the size they were measured at, and the box holds exactly
// their extent with the label padding (10, 8) around it.
TEST(FlowchartLayout, LabelsAreDrawnAsTheLinesTheirBoxesWereMeasuredFor) {
    // A and C are long enough to wrap, B is short enough for the minimum height, and D has a break
    // set by hand.
    const DiagramGraph graph = read(
        "flowchart TD\n"
        "  A[Ship the parcel with the tracking number to the address on file] --> B[Short]\n"
        "  B --> C[A much longer label that has to wrap over several lines inside its box]\n"
        "  C --> D[Wrapped<br>by hand]\n");
    const LayoutResult result = lay_out(graph);
    diagram_test::Recording rec;
    render::RenderCache cache;
    const render::FlowchartRenderConfig config;
    render::render_flowchart({rec.context, result, {}, 0, {}, nullptr, nullptr}, graph, config, cache, nullptr,
                             nullptr);
    // No label may be sent as text still to be fitted into a rectangle, since the drawing would
    // then choose its own line breaks.
    EXPECT_TRUE(rec.all<ui2::TextInRectCmd>().empty());
    const ITextMetrics& measured = default_thread_metrics();
    for (const char* name : {"A", "B", "C", "D"}) {
        const NodeBox& box = result.nodes.at(id_of(graph, name));
        const ui2::TextBlockCmd* block = nullptr;
        // Recorded text carries no node id, so a block is matched by lying wholly within the
        // node's box. That works because laid-out boxes are apart from each other.
        for (const ui2::TextBlockCmd* b : rec.all<ui2::TextBlockCmd>()) {
            if (b->rect.x >= box.x && b->rect.x + b->rect.width <= box.x + box.width && b->rect.y >= box.y &&
                b->rect.y + b->rect.height <= box.y + box.height)
                block = b;
        }
        ASSERT_NE(block, nullptr) << name;
        EXPECT_EQ(block->font_size, measured.font_metrics().size_px) << name;
        // The first line counts with its full height and each further one with the line advance,
        // so three lines give one height plus two advances. The block needs at least one line, as
        // the subtraction is unsigned.
        const float extent = block->line_box.line_height +
                             static_cast<float>(block->lines.size() - 1) * block->line_box.line_advance;
        // The 16 is the padding of 8 above and below. An extent under 20 falls to the minimum: 15
        // + 16 = 31 becomes 36.
        EXPECT_NEAR(box.height, std::max(36.0f, extent + 16.0f), 0.01f) << name;
        float widest = 0.0f;
        for (const std::string& line : block->lines) widest = std::max(widest, text_width(measured, line));
        // The 20 is the padding of 10 on both sides. The widest line may be narrower than the room
        // left, since boxes also have a minimum width.
        EXPECT_LE(widest, box.width - 20.0f + 0.01f) << name;
    }
}

}  // namespace
}  // namespace diagram::layout::flowchart
