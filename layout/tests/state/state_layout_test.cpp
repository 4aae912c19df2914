/*
 * Tests state diagram layout from the model to finished geometry. The first tests cover settings,
 * the graph built from states, composites, lanes and notes, and the input handed to the layout
 * engine; the next ones call the geometry steps that run after the engine on hand-made boxes and
 * routes. The last group parses diagram texts and lays them out with a real engine, with and
 * without an edge router, then checks general rules such as route ends on borders, since exact
 * positions are the engine's choice. Composites matter throughout: their node is hidden, and the
 * frame of the subgraph with the same name stands for it.
 */
#include "layout/state/state_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/statediag/state_reader.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/routing/lumaret_edge_router.hpp"
#include "layout/routing/libavoid_edge_router.hpp"

namespace diagram::layout::statediag {
namespace {

using diagram::statediag::StateDiagramModel;
using diagram::statediag::StateKind;

// Tolerance in layout units for on_border and holds, which absorbs rounding by the engine and the
// routers.
constexpr float kEdge = 0.75f;

StateDiagramModel mermaid(std::string_view text) { return diagram::parser::statediag::parse_state_diagram(text, 0, ""); }
StateDiagramModel plantuml(std::string_view text) {
    return diagram::parser::plantuml::state_grammar::parse_state_diagram(text);
}

// Sets only the id and the kind; the label stays unset, and the graph build then shows the id in
// its place.
diagram::statediag::StateInfo state(std::string id, StateKind kind = StateKind::Normal) {
    diagram::statediag::StateInfo s;
    s.id = std::move(id);
    s.kind = kind;
    return s;
}

diagram::statediag::Transition transition(std::string from, std::string to) {
    diagram::statediag::Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

// A gtest ASSERT cannot be used in a function that returns a value, so a missing name is recorded
// as a failure and a shared empty node is returned. The caller can go on reading fields without a
// null dereference.
const DiagramNode& node_named(const DiagramGraph& graph, std::string_view name) {
    const DiagramNode* node = graph.find_node_by_name(name);
    EXPECT_NE(node, nullptr) << name;
    static const DiagramNode none;
    return node != nullptr ? *node : none;
}

// Being near one of the four side lines is not enough, because those lines run on past the
// corners. The point must also lie within the box grown by the tolerance.
bool on_border(glm::vec2 p, const ui2::Rect& b) {
    const bool inside = p.x >= b.x - kEdge && p.x <= b.x + b.width + kEdge && p.y >= b.y - kEdge &&
                        p.y <= b.y + b.height + kEdge;
    const bool at_side = std::fabs(p.x - b.x) <= kEdge || std::fabs(p.x - (b.x + b.width)) <= kEdge ||
                         std::fabs(p.y - b.y) <= kEdge || std::fabs(p.y - (b.y + b.height)) <= kEdge;
    return inside && at_side;
}

// A point can be tested too, by passing it as a rectangle of zero size, as expect_sound does for
// route points.
bool holds(const ui2::Rect& outer, const ui2::Rect& inner) {
    return inner.x >= outer.x - kEdge && inner.y >= outer.y - kEdge &&
           inner.x + inner.width <= outer.x + outer.width + kEdge &&
           inner.y + inner.height <= outer.y + outer.height + kEdge;
}

// The comparisons are strict and have no tolerance, so boxes that merely touch do not overlap.
bool overlaps(const ui2::Rect& a, const ui2::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// ---------------------------------------------------------------------------
// Records and settings

TEST(StateLayoutConfig, SizesByKind) {
    const StateLayoutConfig config;
    // The last row casts a value outside the enumeration; it must get the size of a normal state
    // and must not count as a pseudo state.
    const struct {
        StateKind kind;
        glm::vec2 size;
        bool pseudo;
    } cases[] = {
        {StateKind::Normal, {120, 40}, false},    {StateKind::Start, {14, 14}, true},
        {StateKind::End, {14, 14}, true},         {StateKind::Choice, {28, 28}, true},
        {StateKind::Fork, {80, 8}, true},         {StateKind::Join, {80, 8}, true},
        {StateKind::History, {21, 21}, true},     {StateKind::DeepHistory, {21, 21}, true},
        {StateKind::EntryPoint, {14, 14}, true},  {StateKind::ExitPoint, {14, 14}, true},
        {static_cast<StateKind>(200), {120, 40}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(config.size_for_kind(c.kind), c.size);
        EXPECT_EQ(is_pseudo_state_kind(c.kind), c.pseudo);
    }
}

TEST(StateLayoutConfig, MadeFromTheViewSpacingWithLayerSpacingFifty) {
    // The second argument, 99, is deliberately unlike the expected 50: layer spacing is fixed and
    // the value passed in is ignored.
    const StateLayoutConfig config = make_state_layout_config(10, 99, 4, 6, LabelTextFormat::Creole);
    EXPECT_EQ(config.node_spacing, 10);
    EXPECT_EQ(config.layer_spacing, 50);
    EXPECT_EQ(config.grid_snap, 4);
    EXPECT_EQ(config.edge_label_pad, 6);
    EXPECT_EQ(config.notation, LabelTextFormat::Creole);
    EXPECT_FALSE(config.text_metrics);
    EXPECT_EQ(config.text_context, nullptr);
}

TEST(StateLayoutSettings, PaddingZeroOnlyForPlantumlStateAndNestingFlag) {
    // One level of composite does not set the nesting flag; it takes a composite inside a
    // composite, as Q in P.
    const StateDiagramModel flat = mermaid("stateDiagram-v2\n  state P {\n    A --> B\n  }\n");
    const StateDiagramModel nested = mermaid("stateDiagram-v2\n  state P {\n    state Q {\n      A --> B\n    }\n  }\n");
    EXPECT_FALSE(state_layout_settings(flat, DiagramType::State).nested_composites);
    EXPECT_TRUE(state_layout_settings(nested, DiagramType::State).nested_composites);
    EXPECT_EQ(state_layout_settings(flat, DiagramType::State).padding, 25.0f);
    EXPECT_EQ(state_layout_settings(flat, DiagramType::PlantumlState).padding, 0.0f);
    EXPECT_EQ(state_layout_settings(flat, DiagramType::PlantumlClass).padding, 25.0f);
    EXPECT_EQ(state_layout_settings(flat, DiagramType::State).spacing, glm::vec2(50, 50));
}

TEST(BoxesForNames, ZeroBoxForNamesWithoutNodeOrBox) {
    LayoutResult layout;
    layout.nodes[1] = NodeBox{{1, 2, 3, 4}, 0};
    const std::vector<std::string> names{"a", "b", "c"};
    // The three names cover the three outcomes: a has an id and a box, b has an id but no box, and
    // c has no id.
    const std::unordered_map<std::string, std::uint32_t> ids{{"a", 1}, {"b", 2}};
    // The output starts with one stale rectangle, so the call must both resize the vector to the
    // number of names and overwrite what was there.
    std::vector<ui2::Rect> out{{9, 9, 9, 9}};
    boxes_for_names(names, ids, layout, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], (ui2::Rect{1, 2, 3, 4}));
    EXPECT_EQ(out[1], (ui2::Rect{0, 0, 0, 0}));
    EXPECT_EQ(out[2], (ui2::Rect{0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// Graph build

TEST(StateGraphBuild, EmptyModelBuildsNothing) {
    // A transition and a note without any state must not create nodes of their own.
    StateDiagramModel model;
    model.transitions.push_back(transition("A", "B"));
    model.notes.emplace_back();
    const StateGraphBuild build = build_state_graph(model, {});
    EXPECT_TRUE(build.graph.nodes.empty());
    EXPECT_TRUE(build.graph.edges.empty());
    EXPECT_TRUE(build.note_names.empty());
}

TEST(StateGraphBuild, TransitionToUndeclaredStateGetsNoEdge) {
    StateDiagramModel model;
    model.states = {state("A"), state("C")};
    model.transitions = {transition("A", "B"), transition("A", "C")};
    const StateGraphBuild build = build_state_graph(model, {});
    ASSERT_EQ(build.graph.edges.size(), 1u);
    // The dropped transition uses up no edge id: the first edge made gets id 1. It maps to
    // transition index 1, which counts from zero and so means A to C.
    EXPECT_EQ(build.graph.edges[0].id, 1u);
    EXPECT_EQ(build.edge_transition.at(1), 1u);
}

TEST(StateGraphBuild, SizesShapesAndPseudoStates) {
    StateDiagramModel model;
    model.states = {state("a"), state("c", StateKind::Choice), state("f", StateKind::Fork),
                    state("h", StateKind::History), state("s", StateKind::Start)};
    const StateGraphBuild build = build_state_graph(model, {});
    // Looks a size up by state name. at() throws when the node has no size, so a missing entry
    // fails the test instead of reading as zero.
    const auto size = [&](std::string_view name) { return build.node_sizes.at(node_named(build.graph, name).id); };
    EXPECT_EQ(size("a"), glm::vec2(120, 40));
    EXPECT_EQ(size("c"), glm::vec2(28, 28));
    EXPECT_EQ(size("f"), glm::vec2(80, 8));
    EXPECT_EQ(size("h"), glm::vec2(21, 21));
    EXPECT_EQ(size("s"), glm::vec2(14, 14));
    EXPECT_EQ(node_named(build.graph, "c").shape, model::NodeShape::Diamond);
    EXPECT_EQ(node_named(build.graph, "f").shape, model::NodeShape::RoundedRect);
    EXPECT_FALSE(build.pseudo_nodes.contains(node_named(build.graph, "a").id));
    EXPECT_TRUE(build.pseudo_nodes.contains(node_named(build.graph, "c").id));
}

TEST(StateGraphBuild, ExpansionPinsAreFourTimesAsWideAsHigh) {
    StateDiagramModel model;
    model.states = {state("P"), state("out", StateKind::ExitPoint), state("pin", StateKind::ExitPoint)};
    // The two exit points differ only in their stereotype. Both start from the 14 unit square of
    // their kind, and expansionOutput widens it to 4 x 14 = 56 while outputPin leaves it alone.
    model.states[1].stereotype = "expansionOutput";
    model.states[2].stereotype = "outputPin";
    diagram::statediag::CompositeInfo composite;
    composite.id = "P";
    composite.members = {"out", "pin"};
    model.composites.push_back(composite);
    const StateGraphBuild build = build_state_graph(model, {});
    EXPECT_EQ(build.node_sizes.at(node_named(build.graph, "out").id), glm::vec2(56, 14));
    EXPECT_EQ(build.node_sizes.at(node_named(build.graph, "pin").id), glm::vec2(14, 14));
    // An exit point that belongs to a composite gets role 2; the next test shows role 1 for an
    // entry point.
    EXPECT_EQ(node_named(build.graph, "out").box_role, 2);
}

TEST(StateGraphBuild, EntryPointHasAPortSideOnlyInsideAComposite) {
    StateDiagramModel model;
    model.states = {state("P"), state("in", StateKind::EntryPoint), state("free", StateKind::EntryPoint)};
    diagram::statediag::CompositeInfo composite;
    composite.id = "P";
    composite.members = {"in"};
    model.composites.push_back(composite);
    const StateGraphBuild build = build_state_graph(model, {});
    EXPECT_EQ(node_named(build.graph, "in").box_role, 1);
    // Without a surrounding composite there is no frame to sit on, so the role stays 0.
    EXPECT_EQ(node_named(build.graph, "free").box_role, 0);
}

TEST(StateGraphBuild, RepeatedStateNameGivesOneNodeAndADiagnostic) {
    StateDiagramModel model;
    model.states = {state("A"), state("B"), state("A")};
    // The label on the repeated entry shows which one wins. The first A has no label and is shown
    // by its id, so "second" must not appear.
    model.states[2].label = "second";
    model.transitions = {transition("A", "B")};
    const StateGraphBuild build = build_state_graph(model, {});
    EXPECT_EQ(build.graph.nodes.size(), 2u);
    EXPECT_EQ(node_named(build.graph, "A").label, "A");
    ASSERT_EQ(build.diagnostics.size(), 1u);
    // The diagnostic has to name the repeated state in quotes, so that a reader can find it in the
    // diagram.
    EXPECT_NE(build.diagnostics[0].message.find("\"A\""), std::string::npos);
}

TEST(StateGraphBuild, CompositesRegionsAndBackwardEdges) {
    const StateDiagramModel model = mermaid(
        "stateDiagram-v2\n"
        "  [*] --> P\n"
        "  state P {\n"
        "    A --> B\n"
        "    --\n"
        "    C --> D\n"
        "  }\n");
    const StateGraphBuild build = build_state_graph(model, {});
    const DiagramNode& p = node_named(build.graph, "P");
    // The composite keeps a node so that transitions can end at it, but the node is hidden and has
    // no size: its extent comes from the frame around its members.
    EXPECT_EQ(p.hidden, 1);
    EXPECT_TRUE(build.composite_nodes.contains(p.id));
    EXPECT_FALSE(build.node_sizes.contains(p.id));
    const DiagramSubgraph* outer = build.graph.find_subgraph_by_name("P");
    const DiagramSubgraph* r0 = build.graph.find_subgraph_by_name("P/region_0");
    const DiagramSubgraph* r1 = build.graph.find_subgraph_by_name("P/region_1");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(r0, nullptr);
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(build.subgraph_of_composite.at("P"), outer->id);
    // Once a composite is split into regions its states belong to the lanes, and the outer
    // subgraph holds them only through parent_id.
    EXPECT_TRUE(outer->members.empty());
    EXPECT_EQ(r0->parent_id, outer->id);
    EXPECT_EQ(r1->parent_id, outer->id);
    EXPECT_TRUE(r0->is_concurrency_lane());
    EXPECT_TRUE(r0->label.empty());
    // Tests direct membership only; nested subgraphs are not searched.
    const auto has = [&](const DiagramSubgraph* s, std::string_view name) {
        const std::uint32_t id = node_named(build.graph, name).id;
        return std::find(s->members.begin(), s->members.end(), id) != s->members.end();
    };
    EXPECT_TRUE(has(r0, "A") && has(r0, "B"));
    EXPECT_TRUE(has(r1, "C") && has(r1, "D"));
    EXPECT_FALSE(has(r0, "C"));
}

TEST(StateGraphBuild, UpwardArrowIsBackwardButKeepsItsDirection) {
    StateDiagramModel model;
    model.states = {state("A"), state("B")};
    model.transitions = {transition("A", "B")};
    model.transitions[0].direction_hint = EdgeDirectionHint::Up;
    const StateGraphBuild build = build_state_graph(model, {});
    ASSERT_EQ(build.graph.edges.size(), 1u);
    // Edge id 1 is marked as backward while the graph edge itself still runs from A to B, so
    // arrowheads and labels keep the written direction.
    EXPECT_TRUE(build.backward_edges.contains(1));
    EXPECT_EQ(build.graph.edges[0].from, node_named(build.graph, "A").id);

    // The engine receives the edge turned round, B to A, which is how it comes to rank B above A.
    // The maps keep the written source and a reversed flag, so the route can be turned back
    // afterwards.
    const StateEngineInput input = build_state_engine_input(build, {});
    ASSERT_EQ(input.input.edges.size(), 1u);
    EXPECT_EQ(input.input.edges[0].source, "B");
    EXPECT_EQ(input.input.edges[0].target, "A");
    EXPECT_EQ(input.maps.edge_slots, std::vector<std::uint32_t>{1});
    EXPECT_EQ(input.maps.edges[0].source, "A");
    EXPECT_EQ(input.maps.edges[0].reversed, 1);
}

TEST(StateGraphBuild, CompositeInsideItselfIsCutWithADiagnostic) {
    StateDiagramModel model;
    model.states = {state("P"), state("Q"), state("A")};
    diagram::statediag::CompositeInfo p;
    p.id = "P";
    p.members = {"Q", "A"};
    diagram::statediag::CompositeInfo q;
    q.id = "Q";
    q.members = {"P"};
    // P holds Q and Q holds P. Following parents without a cut would never end, so the build must
    // break the ring and report it.
    model.composites = {p, q};
    // The transition leads from a state to the composite that contains it, which adds a second
    // hard case to the full run below.
    model.transitions = {transition("A", "P")};
    StateGraphBuild build;
    ASSERT_NO_THROW(build = build_state_graph(model, {}));
    EXPECT_FALSE(build.diagnostics.empty());
    // The parent chain of every subgraph ends.
    for (const DiagramSubgraph& s : build.graph.subgraphs) EXPECT_LT(s.nesting_depth(build.graph), 32);
    // A clean build is not enough: the ring must not upset the engine or the later steps either.
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    EXPECT_NO_THROW(compute_state_layout_full(engine, model, {}, {}, nullptr, false, std::nullopt));
}

TEST(StateGraphBuild, NotesAreNodesLinkedToTheirTargets) {
    StateDiagramModel model;
    model.states = {state("S")};
    for (int i = 0; i < 3; ++i) {
        diagram::statediag::StateNote note;
        note.target = "S";
        note.position = NoteSide::Right;
        // The texts are 4, 14 and 24 characters long, which lets the size check below compare a
        // short note with a long one.
        note.text = std::string(static_cast<std::size_t>(4 + 10 * i), 'x');
        model.notes.push_back(note);
    }
    diagram::statediag::StateNote on_note;
    // The anchor is an index into the notes, so this note hangs on the first one instead of on a
    // state.
    on_note.anchor = 0;
    on_note.text = "chained";
    model.notes.push_back(on_note);
    diagram::statediag::StateNote on_itself;
    // This note has index 4 itself, so its anchor points back at it. It must still become a node
    // but get no link.
    on_itself.anchor = 4;
    on_itself.text = "self";
    model.notes.push_back(on_itself);

    const StateGraphBuild build = build_state_graph(model, {});
    ASSERT_EQ(build.note_names.size(), 5u);
    EXPECT_EQ(build.note_names[2], "__state_note_2");
    const std::uint32_t s = node_named(build.graph, "S").id;
    std::vector<std::uint32_t> linked;
    // Each edge here joins a note to something, and attached_node names the note's end. Only note
    // 3 is linked to another note; the others lead to S.
    for (const DiagramEdge& edge : build.graph.edges) {
        EXPECT_EQ(edge.attachment, 1);
        linked.push_back(edge.attached_node);
        if (edge.attached_node == build.node_of_note.at("__state_note_3")) {
            EXPECT_TRUE(edge.from == build.node_of_note.at("__state_note_0") ||
                        edge.to == build.node_of_note.at("__state_note_0"));
        } else if (edge.attached_node != 0) {
            EXPECT_TRUE(edge.from == s || edge.to == s);
        }
    }
    EXPECT_EQ(linked.size(), 4u);  // three on S, one on a note; none on itself
    // A node's size follows its text, so 4 characters must come out narrower than 24.
    EXPECT_LT(build.node_sizes.at(build.node_of_note.at("__state_note_0")).x,
              build.node_sizes.at(build.node_of_note.at("__state_note_2")).x);
    EXPECT_EQ(note_target_name(model, 3), "__state_note_0");
    EXPECT_EQ(note_target_name(model, 0), "S");
}

// ---------------------------------------------------------------------------
// Engine input and label extents

TEST(StateEngineInput, LanePaddingAndCompositeEnds) {
    const StateDiagramModel model = mermaid(
        "stateDiagram-v2\n  X --> P\n  state P {\n    A --> B\n    --\n    C --> D\n  }\n");
    const StateGraphBuild build = build_state_graph(model, {});
    // Only lanes take the padding, and a negative value is raised to 0: with -3 a lane gets 0,
    // just as the other groups do.
    for (const float padding : {48.0f, 0.0f, -3.0f}) {
        StateLayoutConfig config;
        config.lane_padding = padding;
        const StateEngineInput input = build_state_engine_input(build, config);
        for (const ::layout::LayoutGroup& group : input.input.groups) {
            // The group id is the subgraph name, and a lane can be told by the "/region_" part
            // that the graph build puts into it.
            const bool lane = group.id.find("/region_") != std::string::npos;
            EXPECT_EQ(group.side_padding, lane ? std::max(padding, 0.0f) : 0.0f) << group.id;
        }
        EXPECT_TRUE(input.input.include_children);
        // P reaches the engine as a group. Passing it as a node as well would give the same id two
        // meanings.
        for (const ::layout::LayoutNode& node : input.input.nodes) EXPECT_NE(node.id, "P");
        const auto into_p = std::find_if(input.input.edges.begin(), input.input.edges.end(),
                                         [](const ::layout::LayoutEdge& e) { return e.target == "P"; });
        ASSERT_NE(into_p, input.input.edges.end());
        EXPECT_TRUE(into_p->target_is_group);
        EXPECT_FALSE(into_p->source_is_group);
    }
    StateDiagramModel flat;
    flat.states = {state("A")};
    // A diagram without composites has no groups, so the engine is not asked to lay out children.
    EXPECT_FALSE(build_state_engine_input(build_state_graph(flat, {}), {}).input.include_children);
}

TEST(LaneLabels, SkipsMeasuredLoopsInvisibleAndUnlabelledEdgesAndFindsTheLane) {
    DiagramGraph graph;
    // Collects the ids of a, b, c and d. The first lane holds a, the second holds b and c, and d
    // belongs to neither.
    std::vector<std::uint32_t> n;
    for (const char* name : {"a", "b", "c", "d"}) {
        DiagramNode node;
        node.name = name;
        n.push_back(graph.add_node(std::move(node)));
    }
    DiagramSubgraph lane0;
    lane0.kind = SubgraphKind::ConcurrencyLane;
    lane0.members = {n[0]};
    DiagramSubgraph lane1;
    lane1.kind = SubgraphKind::ConcurrencyLane;
    lane1.members = {n[1], n[2]};
    graph.add_subgraph(std::move(lane0));
    graph.add_subgraph(std::move(lane1));
    const auto edge = [&](std::uint32_t from, std::uint32_t to, std::string label,
                          model::LineStyle style = model::LineStyle::Solid) {
        DiagramEdge e;
        e.from = from;
        e.to = to;
        e.label = std::move(label);
        e.line_style = style;
        return graph.add_edge(std::move(e));
    };
    const std::uint32_t in_lane = edge(n[1], n[2], "go");
    const std::uint32_t out_of_lane = edge(n[2], n[3], "leave");
    edge(n[0], n[0], "loop");
    edge(n[0], n[1], "");
    edge(n[0], n[1], "hidden", model::LineStyle::Invisible);
    const std::uint32_t measured = edge(n[0], n[1], "a long label that is measured elsewhere");
    // One measured block names the long label's edge, which must keep that edge out of the lane
    // labels.
    std::vector<TransitionLabelMeasure> blocks(1);
    blocks[0].edge_id = measured;

    // The vector starts with three stale entries to show that the call replaces the contents
    // rather than adding to them.
    std::vector<LaneLabel> out(3);
    measure_lane_labels(graph, blocks, {}, LabelTextFormat::Plain, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].edge_id, in_lane);
    // The lane is the subgraph id stored as a float: the second lane added has id 2. The edge from
    // c to d leaves the lane, so it gets 0, which means no lane.
    EXPECT_EQ(out[0].lane, 2.0f);
    EXPECT_EQ(out[1].edge_id, out_of_lane);
    EXPECT_EQ(out[1].lane, 0.0f);
    const ITextMetrics& metrics = metrics_for_size({}, ui2::text::FontRole::ui, 11);
    const auto [w, h] = measure_markup_text(metrics, LabelTextFormat::Plain, "go");
    // Half the measured text size plus 3 units on each side.
    EXPECT_EQ(out[0].half_extent, glm::vec2(0.5f * w + 3.0f, 0.5f * h + 3.0f));
}

// ---------------------------------------------------------------------------
// Geometry helpers

TEST(ClipSegmentToBoxEntry, Cases) {
    // The result is the point where the way from p to q enters the box, or q itself when there is
    // no entry to find. The fourth row has a segment of zero length, which must not lead to a
    // division by zero.
    const struct {
        glm::vec2 p, q;
        ui2::Rect box;
        glm::vec2 expected;
    } cases[] = {
        {{0, 50}, {100, 50}, {40, 0, 20, 100}, {40, 50}},     // enters the left side
        {{50, 50}, {100, 50}, {40, 0, 20, 100}, {100, 50}},   // p inside: q unchanged
        {{0, 50}, {100, 50}, {200, 0, 20, 100}, {100, 50}},   // box beyond q
        {{300, 50}, {300, 50}, {40, 0, 20, 100}, {300, 50}},  // p equals q outside
        {{50, -50}, {50, 50}, {0, 0, 100, 100}, {50, 0}},     // vertical, enters the top
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clip_segment_to_box_entry(c.p, c.q, c.box.x, c.box.y, c.box.width, c.box.height), c.expected)
            << c.p.x << "," << c.p.y;
    }
}

TEST(ExtendBoundsByBoxes, GrowsAndKeepsWithoutBoxes) {
    geometry::Bounds bounds{0, 0, 1, 1};
    const TaggedBox boxes[] = {{1, 0, 10, 5, 5}, {2, -3, 2, 1, 1}};
    extend_bounds_by_boxes(bounds, boxes, 2);
    // The smallest x is -3 from the second box, and the largest x and y are 0 + 5 and 10 + 5 from
    // the first. The smallest y stays 0, from the bounds passed in.
    EXPECT_EQ(bounds, (geometry::Bounds{-3, 0, 5, 15}));
    geometry::Bounds same{0, 0, 1, 1};
    EXPECT_EQ(extend_bounds_by_boxes(same, nullptr, 0), (geometry::Bounds{0, 0, 1, 1}));
}

// ---------------------------------------------------------------------------
// Note placement after the engine

struct NotePlacementFixture {
    StateDiagramModel model;
    StateLayoutCore core;

    // Call this after all states and notes are added and before box(), which needs the ids that
    // the build hands out.
    void build() { core.build = build_state_graph(model, {}); }
    void note(std::string target, NoteSide side) {
        diagram::statediag::StateNote n;
        n.target = std::move(target);
        n.position = side;
        n.text = "note";
        model.notes.push_back(n);
    }
    // Finds states and notes alike, since both are listed in node_of_state. An unknown name
    // throws, while a node without a box gets one, which is how the tests place nodes by hand.
    NodeBox& box(std::string_view name) { return core.layout.nodes[core.build.node_of_state.at(std::string(name))]; }
    // No engine runs here; the boxes set by the test serve as its result. The last argument, 20,
    // is the gap that notes keep.
    bool place() { return place_state_notes(model, core, {}, core.layout, 20.0f); }
};

TEST(PlaceStateNotes, PushedUpWhenThatIsTheShorterWay) {
    NotePlacementFixture f;
    f.model.states = {state("A"), state("B")};
    f.note("A", NoteSide::Left);
    f.build();
    f.box("A") = NodeBox{{200, 100, 120, 40}, 0};
    // B covers y 105 to 165 and reaches under the note, which spans y 90 to 110, so the note has
    // to give way.
    f.box("B") = NodeBox{{40, 105, 80, 60}, 0};
    f.box("__state_note_0") = NodeBox{{50, 90, 60, 20}, 0};
    // Up leads to y 65, which is 25 from the starting 90, while down would lead to 185, which is
    // 95 away.
    EXPECT_TRUE(f.place());
    // Down would be 165 + 20; up is 105 - 20 - 20.
    EXPECT_EQ(f.box("__state_note_0"), (NodeBox{{50, 65, 60, 20}, 0}));
}

TEST(PlaceStateNotes, ColumnsPerSideAndCompositeTargetsUseTheirFrames) {
    NotePlacementFixture f;
    f.model.states = {state("A"), state("P"), state("X")};
    diagram::statediag::CompositeInfo p;
    p.id = "P";
    p.members = {"X"};
    f.model.composites = {p};
    f.note("A", NoteSide::Left);
    f.note("A", NoteSide::Left);
    f.note("P", NoteSide::Top);
    f.build();
    f.box("A") = NodeBox{{300, 0, 120, 40}, 0};
    f.box("X") = NodeBox{{1000, 1000, 120, 40}, 0};
    // P has no node box, so its note must be centred on this frame. The box of X inside would give
    // a different centre, 1060 instead of 1100.
    f.core.layout.subgraph_boxes[f.core.build.subgraph_of_composite.at("P")] = {900, 900, 400, 200};
    f.box("__state_note_0") = NodeBox{{100, 0, 50, 20}, 0};   // right edge 150
    f.box("__state_note_1") = NodeBox{{180, 60, 80, 20}, 0};  // right edge 260
    f.box("__state_note_2") = NodeBox{{0, 700, 40, 20}, 0};
    EXPECT_TRUE(f.place());
    // Both left notes take the right edge nearest to A, the larger of 150 and 260, so the first
    // one moves from x 100 to 210 and the second stays.
    EXPECT_EQ(f.box("__state_note_0").x + 50.0f, 260.0f);
    EXPECT_EQ(f.box("__state_note_1").x + 80.0f, 260.0f);
    EXPECT_FALSE(overlaps(f.box("__state_note_0"), f.box("__state_note_1")));
    // Centred on the frame, its height kept.
    EXPECT_EQ(f.box("__state_note_2").x, 900.0f + (400.0f - 40.0f) * 0.5f);
    EXPECT_EQ(f.box("__state_note_2").y, 700.0f);
}

TEST(PlaceStateNotes, NotesWithoutSideOrTargetStayAndNothingMovesWhenAllSit) {
    NotePlacementFixture f;
    f.model.states = {state("A")};
    f.note("A", NoteSide::Floating);
    f.note("", NoteSide::Left);
    f.note("A", NoteSide::Right);
    f.build();
    f.box("A") = NodeBox{{0, 0, 120, 40}, 0};
    f.box("__state_note_0") = NodeBox{{5, 5, 30, 20}, 0};
    f.box("__state_note_1") = NodeBox{{500, 500, 30, 20}, 0};
    f.box("__state_note_2") = NodeBox{{140, 10, 30, 20}, 0};  // already where it belongs
    // The floating note overlaps A and the second note has no target, yet both stay where they
    // are. The third is already 120 + 20 = 140 from the left and centred at y (40 - 20) / 2 = 10,
    // so the call reports that nothing moved.
    EXPECT_FALSE(f.place());
    EXPECT_EQ(f.box("__state_note_0"), (NodeBox{{5, 5, 30, 20}, 0}));
    EXPECT_EQ(f.box("__state_note_1"), (NodeBox{{500, 500, 30, 20}, 0}));
    EXPECT_EQ(f.box("__state_note_2"), (NodeBox{{140, 10, 30, 20}, 0}));
}

// ---------------------------------------------------------------------------
// Box fitting after routing

TEST(SnapRouteEnds, HorizontalEndsGoToTheSideTheRouteComesFrom) {
    // Node 7 is a composite whose frame spans x 100 to 200 and y 0 to 50, with its centre at x
    // 150. Nodes 1 and 2 are absent from this map and so count as plain ends.
    const CompositeBoxMap composites{{7, ui2::Rect{100, 0, 100, 50}}};
    const struct {
        std::vector<glm::vec2> route;
        TransitionEnds ends;
        glm::vec2 first, last;
    } cases[] = {
        // Into the composite from the left, y clamped into the frame.
        {{{0, 80}, {50, 80}, {120, 90}}, {1, 7}, {0, 80}, {100, 50}},
        // The penultimate point at the centre x snaps to the right edge.
        {{{0, 10}, {150, 10}, {160, 10}}, {1, 7}, {0, 10}, {200, 10}},
        // A start whose second point is at the centre snaps to the left edge.
        {{{160, 10}, {150, 10}, {0, 10}}, {7, 1}, {100, 10}, {0, 10}},
        // Plain ends keep the router's points.
        {{{0, 10}, {300, 10}}, {1, 2}, {0, 10}, {300, 10}},
    };
    for (const auto& c : cases) {
        LayoutResult layout;
        layout.edge_routes[1] = c.route;
        snap_route_ends_to_boxes(layout, {{1, c.ends}}, composites, true);
        EXPECT_EQ(layout.edge_routes[1].front(), c.first);
        EXPECT_EQ(layout.edge_routes[1].back(), c.last);
    }
    LayoutResult single;
    // A route of one point has no neighbour to choose a side by, so it stays as it is even though
    // it ends at the composite.
    single.edge_routes[1] = {{120, 90}};
    snap_route_ends_to_boxes(single, {{1, {1, 7}}}, composites, true);
    EXPECT_EQ(single.edge_routes[1].front(), glm::vec2(120, 90));
}

TEST(GrowSubgraphBoxes, AroundInnerRoutesButNotRoutesToTheCompositeItself) {
    // Nodes 1 and 2 lie inside the frame. Composite 9 owns that frame as subgraph 5, so a route to
    // node 9 ends at the frame and is no inner route.
    const NodeBoxMap nodes{{1, NodeBox{{10, 10, 20, 20}, 0}}, {2, NodeBox{{60, 10, 20, 20}, 0}}};
    const ui2::Rect frame{0, 0, 100, 50};
    const CompositeBoxMap composites{{9, frame}};
    const CompositeSubgraphMap subgraphs{{9, 5}};
    const struct {
        float bulge_y;
        TransitionEnds ends;
        ui2::Rect expected;
    } cases[] = {
        {80.0f, {1, 2}, {0, 0, 100, 92}},  // grown to the bulge plus 12
        {50.5f, {1, 2}, frame},            // half a unit: no change
        {80.0f, {1, 9}, frame},            // ends at the composite itself
    };
    for (const auto& c : cases) {
        LayoutResult layout;
        layout.subgraph_boxes[5] = frame;
        // The route leaves the first node downwards, runs across at bulge_y and comes back up. At
        // 80 it passes 30 below the frame's bottom at 50, so the frame grows to 80 + 12 = 92.
        layout.edge_routes[3] = {{20, 30}, {20, c.bulge_y}, {70, c.bulge_y}, {70, 30}};
        grow_subgraph_boxes_around_routes(layout, {{3, c.ends}}, nodes, composites, subgraphs);
        EXPECT_EQ(layout.subgraph_boxes[5], c.expected) << c.bulge_y;
    }
}

TEST(GrowSubgraphBoxes, NestedLevelsSettle) {
    LayoutResult layout;
    // Three boxes of equal size, each shifted by 10, so that each sticks out of the one before it.
    layout.subgraph_boxes[1] = {0, 0, 100, 100};
    layout.subgraph_boxes[2] = {10, 10, 100, 100};
    layout.subgraph_boxes[3] = {20, 20, 100, 100};
    grow_subgraph_boxes_around_nested(layout);
    EXPECT_TRUE(holds(layout.subgraph_boxes[2], layout.subgraph_boxes[3]));
    // The outer box must hold the middle one as it is after growing, with its right edge at 128
    // and not at the former 110, so growth has to travel outwards.
    EXPECT_TRUE(holds(layout.subgraph_boxes[1], layout.subgraph_boxes[2]));
    EXPECT_EQ(layout.subgraph_boxes[2].x + layout.subgraph_boxes[2].width, 128.0f);  // 8 past the innermost
}

TEST(PadConcurrencyLanes, LanesWithoutBoxOrMemberBoxesAreLeftAlone) {
    DiagramGraph graph;
    DiagramNode a;
    a.name = "a";
    const std::uint32_t id = graph.add_node(std::move(a));
    DiagramNode b;
    b.name = "b";
    const std::uint32_t unplaced = graph.add_node(std::move(b));
    // Makes lanes 1 and 2 around the placed node and lane 3 around the node that never gets a box.
    for (std::uint32_t member : {id, id, unplaced}) {
        DiagramSubgraph lane;
        lane.kind = SubgraphKind::ConcurrencyLane;
        lane.members = {member};
        graph.add_subgraph(std::move(lane));
    }
    LayoutResult layout;
    layout.nodes[id] = NodeBox{{100, 100, 20, 20}, 0};
    layout.subgraph_boxes[1] = {110, 110, 5, 5};
    layout.subgraph_boxes[3] = {0, 0, 5, 5};  // lane 2 has no box of its own
    ASSERT_NO_THROW(pad_concurrency_lanes(graph, layout, 48));
    // The member spans 100 to 120, so 48 on each side gives 52 to 168, a width of 116. The lane's
    // old 5 unit box has no influence on that.
    EXPECT_EQ(layout.subgraph_boxes[1], (ui2::Rect{52, 52, 116, 116}));
    // Padding must not create a box for a lane that had none.
    EXPECT_FALSE(layout.subgraph_boxes.contains(2));
    EXPECT_EQ(layout.subgraph_boxes[3], (ui2::Rect{0, 0, 5, 5}));
    // A padding of 0 leaves the boxes as they are; it does not shrink them back to their members.
    pad_concurrency_lanes(graph, layout, 0);
    EXPECT_EQ(layout.subgraph_boxes[1], (ui2::Rect{52, 52, 116, 116}));
}

// ---------------------------------------------------------------------------
// The whole layout on real engines and routers

struct Laid {
    // Keeps the model beside its result, so that a test can compare the two after the source
    // variable is gone.
    StateDiagramModel model;
    StateLayoutResult result;
};

Laid lay_out(StateDiagramModel model, IEdgeRouter* router) {
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    // The result must be computed before the model is moved out in the return below. The router
    // may be null, in which case only the engine's own routes are used.
    StateLayoutResult result = compute_state_layout_full(engine, model, {}, {}, router, false, std::nullopt);
    return {std::move(model), std::move(result)};
}

// The frame a route end at a node should touch: the composite's frame, or
// the node's box.
std::optional<ui2::Rect> end_box(const StateLayoutResult& r, std::uint32_t node_id) {
    const DiagramNode* node = r.graph.find_node(node_id);
    if (node == nullptr) return std::nullopt;
    // A hidden node is a composite and has no box of its own, so its frame is looked up by the
    // shared name.
    if (node->hidden != 0) {
        const DiagramSubgraph* s = r.graph.find_subgraph_by_name(node->name);
        if (s == nullptr || !r.layout.subgraph_boxes.contains(s->id)) return std::nullopt;
        return r.layout.subgraph_boxes.at(s->id);
    }
    if (!r.layout.nodes.contains(node_id)) return std::nullopt;
    return r.layout.nodes.at(node_id);
}

// Without a router the engine class's pipeline only clips what the engine
// routed; the rebuild routes what is left empty.
void expect_sound(const Laid& laid, bool routed = true) {
    const StateLayoutResult& r = laid.result;
    // Every transition is routed and its ends lie on its states or frames.
    for (const auto& [edge_id, index] : r.edge_transition) {
        const DiagramEdge* edge = r.graph.find_edge(edge_id);
        ASSERT_NE(edge, nullptr);
        // A transition from a state to itself is left out, since loops do not follow the rules
        // checked here.
        if (edge->from == edge->to) continue;
        const auto route = r.layout.edge_routes.find(edge_id);
        ASSERT_NE(route, r.layout.edge_routes.end()) << "transition " << index;
        // Without a router an edge may still be empty at this point, and its ends cannot be
        // checked.
        if (!routed && route->second.empty()) continue;
        ASSERT_GE(route->second.size(), 2u) << "transition " << index << " " << r.graph.find_node(edge->from)->name << " -> " << r.graph.find_node(edge->to)->name;
        const auto from = end_box(r, edge->from);
        const auto to = end_box(r, edge->to);
        ASSERT_TRUE(from && to);
        EXPECT_TRUE(on_border(route->second.front(), *from))
            << "transition " << index << " starts at " << route->second.front().x << "," << route->second.front().y;
        EXPECT_TRUE(on_border(route->second.back(), *to))
            << "transition " << index << " ends at " << route->second.back().x << "," << route->second.back().y;
    }
    // Frames hold their members and nested frames.
    for (const DiagramSubgraph& s : r.graph.subgraphs) {
        // Each subgraph must have a frame, lanes included; one without a box would later be drawn
        // as nothing.
        const auto frame = r.layout.subgraph_boxes.find(s.id);
        ASSERT_NE(frame, r.layout.subgraph_boxes.end()) << s.name;
        for (const std::uint32_t member : s.members) {
            const DiagramNode* node = r.graph.find_node(member);
            // Hidden composites are checked through their own frames further down. Nodes with a
            // role are entry and exit points, which belong to the border and may stick out of the
            // frame.
            if (node == nullptr || node->hidden != 0 || node->box_role != 0) continue;
            if (const auto box = r.layout.nodes.find(member); box != r.layout.nodes.end()) {
                EXPECT_TRUE(holds(frame->second, box->second)) << s.name << " / " << node->name;
            }
        }
        // Lanes are left out of the check against their parent; only composites nested in another
        // subgraph must lie within it.
        if (s.parent_id != 0 && s.kind != SubgraphKind::ConcurrencyLane) {
            const auto parent = r.layout.subgraph_boxes.find(s.parent_id);
            ASSERT_NE(parent, r.layout.subgraph_boxes.end());
            EXPECT_TRUE(holds(parent->second, frame->second)) << s.name;
        }
    }
    // Routes between two states of a frame stay inside it.
    if (routed) {
        for (const DiagramSubgraph& s : r.graph.subgraphs) {
            const auto frame = r.layout.subgraph_boxes.find(s.id);
            if (frame == r.layout.subgraph_boxes.end()) continue;
            const auto member = [&](std::uint32_t id) {
                return std::find(s.members.begin(), s.members.end(), id) != s.members.end();
            };
            for (const DiagramEdge& edge : r.graph.edges) {
                // Both ends must be direct members, and note links are passed over because
                // edge_transition lists transitions only.
                if (!r.edge_transition.contains(edge.id) || !member(edge.from) || !member(edge.to)) continue;
                const DiagramNode* from = r.graph.find_node(edge.from);
                const DiagramNode* to = r.graph.find_node(edge.to);
                if (from->hidden != 0 || to->hidden != 0) continue;
                for (const glm::vec2& p : r.layout.edge_routes.at(edge.id)) {
                    EXPECT_TRUE(holds(frame->second, {p.x, p.y, 0.0f, 0.0f}))
                        << s.name << ": " << from->name << " -> " << to->name << " at " << p.x << "," << p.y;
                }
            }
        }
    }
    // Notes are clear of the state boxes.
    for (std::size_t i = 0; i < r.note_boxes.size(); ++i) {
        for (const DiagramNode& node : r.graph.nodes) {
            // Notes are nodes as well, so they are skipped here or each note would be found to
            // overlap itself.
            if (node.shape == model::NodeShape::Note || node.hidden != 0) continue;
            const auto box = r.layout.nodes.find(node.id);
            if (box != r.layout.nodes.end()) {
                EXPECT_FALSE(overlaps(r.note_boxes[i], box->second)) << r.note_names[i] << " over " << node.name;
            }
        }
    }
}

// Covers two levels of composites, transitions into and out of a composite, labels, start and end
// states inside frames, and both ways of writing a note.
const char* const kNested =
    "stateDiagram-v2\n"
    "  [*] --> Idle\n"
    "  Idle --> Busy : start\n"
    "  state Busy {\n"
    "    [*] --> Load\n"
    "    Load --> Work\n"
    "    state Work {\n"
    "      [*] --> Step\n"
    "      Step --> Step2 : next\n"
    "      Step2 --> [*]\n"
    "    }\n"
    "    Work --> Save\n"
    "  }\n"
    "  Busy --> Idle : done\n"
    "  Busy --> [*]\n"
    "  note right of Idle : waiting for work\n"
    "  note left of Save\n"
    "    writes the result\n"
    "  end note\n";

// Covers two lanes, each with a pair of transitions in opposite directions between the same
// states, and a note whose target is the composite itself.
const char* const kRegions =
    "stateDiagram-v2\n"
    "  [*] --> Active\n"
    "  state Active {\n"
    "    [*] --> NumOff\n"
    "    NumOff --> NumOn : press\n"
    "    NumOn --> NumOff : press\n"
    "    --\n"
    "    [*] --> CapsOff\n"
    "    CapsOff --> CapsOn : press\n"
    "    CapsOn --> CapsOff : press\n"
    "  }\n"
    "  Active --> [*]\n"
    "  note right of Active : two keys at once\n";

// Its first line, @startuml, is what makes the tests choose the PlantUML parser.
const char* const kPlantuml =
    "@startuml\n"
    "[*] --> Ready\n"
    "state Ready {\n"
    "  [*] --> Waiting\n"
    "  Waiting --> Running : go\n"
    "  Running --> Waiting : pause\n"
    "}\n"
    "Ready --> Done\n"
    "Done --> [*]\n"
    "note left of Done : finished\n"
    "@enduml\n";

// The parameter is the diagram text itself, so each test parses its own copy and the cases share
// nothing.
class GeneratedDiagrams : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedDiagrams, RoutedEndsFramesAndNotesWithBothRouters) {
    const std::string text = GetParam();
    const bool puml = text.starts_with("@startuml");
    const StateDiagramModel model = puml ? plantuml(text) : mermaid(text);
    // A text that failed to parse would give an empty layout, and expect_sound would then pass
    // without checking anything.
    ASSERT_FALSE(model.states.empty());
    {
        SCOPED_TRACE("in-house router");
        LumaretEdgeRouter router(200000, true, RouterSelection{}, nullptr);
        expect_sound(lay_out(model, &router));
    }
    {
        SCOPED_TRACE("libavoid router");
        LibavoidEdgeRouter router{RouterSelection{}};
        expect_sound(lay_out(model, &router));
    }
    {
        SCOPED_TRACE("no router");
        // With routed set to false, empty routes are accepted and the check that routes stay
        // inside their frame is dropped.
        expect_sound(lay_out(model, nullptr), false);
    }
}

TEST_P(GeneratedDiagrams, TwoRunsGiveTheSameLayout) {
    const std::string text = GetParam();
    const StateDiagramModel model = text.starts_with("@startuml") ? plantuml(text) : mermaid(text);
    // Each run has its own router, so nothing that the first one may keep can influence the
    // second.
    LumaretEdgeRouter first_router(200000, true, RouterSelection{}, nullptr);
    LumaretEdgeRouter second_router(200000, true, RouterSelection{}, nullptr);
    const Laid first = lay_out(model, &first_router);
    const Laid second = lay_out(model, &second_router);
    // The comparison is exact, without tolerance: the same model must give the same numbers bit
    // for bit in value, or redrawing would make a diagram shift.
    EXPECT_EQ(first.result.layout.nodes, second.result.layout.nodes);
    EXPECT_EQ(first.result.layout.edge_routes, second.result.layout.edge_routes);
    EXPECT_EQ(first.result.layout.subgraph_boxes, second.result.layout.subgraph_boxes);
    EXPECT_EQ(first.result.note_boxes, second.result.note_boxes);
}

INSTANTIATE_TEST_SUITE_P(StateLayout, GeneratedDiagrams, ::testing::Values(kNested, kRegions, kPlantuml));

TEST(StateLayoutEntry, EmptyModelGivesEmptyResultWithoutReport) {
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    // A debug report is requested here, but an empty model returns before there is anything to
    // report.
    const StateLayoutResult result =
        compute_state_layout_full(engine, StateDiagramModel{}, {}, {}, nullptr, true, std::nullopt);
    EXPECT_TRUE(result.graph.nodes.empty());
    EXPECT_TRUE(result.layout.nodes.empty());
    EXPECT_FALSE(result.debug_report.has_value());
    const StructureLayout hints = compute_state_structure(engine, StateDiagramModel{}, {}, {}, std::nullopt);
    EXPECT_FALSE(hints.layered_data.has_value());
}

TEST(StateLayoutEntry, RequestEntriesForwardAndReportOnRequest) {
    const StateDiagramModel model = mermaid(kNested);
    const StateLayoutConfig config;
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    StateLayoutRequest request;
    // No model is set yet, and the request must then yield an empty result rather than follow a
    // null pointer.
    EXPECT_TRUE(run_state_layout(request, engine).graph.nodes.empty());
    // The request holds only pointers, so the model and the config must outlive both calls below.
    request.model = &model;
    request.state_config = &config;
    request.debug_report = true;
    // The setting shows up again in the structure result, which lets a later routing step use the
    // same reserve.
    request.track_reserve = RouterTuning{};
    const StateLayoutResult result = run_state_layout(request, engine);
    EXPECT_FALSE(result.graph.nodes.empty());
    EXPECT_TRUE(result.debug_report.has_value());
    EXPECT_EQ(result.note_boxes.size(), model.notes.size());
    const StructureLayout structure = run_state_structure_request(request, engine);
    EXPECT_TRUE(structure.track_reserve.has_value());
    // The structure places every state the full layout places, and routes nothing.
    EXPECT_EQ(structure.layout.node_ids_by_name, result.node_of_state);
    // Compares presence only, not position: an id without a box in one result must lack it in the
    // other too, as the hidden composites do.
    for (const auto& [name, id] : result.node_of_state)
        EXPECT_EQ(structure.layout.nodes.contains(id), result.layout.nodes.contains(id)) << name;
    EXPECT_FALSE(structure.layout.nodes.empty());
    EXPECT_TRUE(structure.layout.edge_routes.empty());
}

TEST(StateLayoutEntry, NotesOfOneSideShareAColumn) {
    // The notes of each side differ in length, so a shared edge cannot come about just because the
    // widths are equal.
    const StateDiagramModel model = mermaid(
        "stateDiagram-v2\n"
        "  A --> B\n"
        "  note left of A : short\n"
        "  note left of A : a much longer note text\n"
        "  note right of B : one\n"
        "  note right of B : another right note\n");
    const Laid laid = lay_out(model, nullptr);
    const auto& boxes = laid.result.note_boxes;
    ASSERT_EQ(boxes.size(), 4u);
    // Left notes line up at their right edges and right notes at their left ones, in both cases
    // the edge that faces the state.
    EXPECT_NEAR(boxes[0].x + boxes[0].width, boxes[1].x + boxes[1].width, 0.01f);
    EXPECT_NEAR(boxes[2].x, boxes[3].x, 0.01f);
    EXPECT_FALSE(overlaps(boxes[0], boxes[1]));
    EXPECT_FALSE(overlaps(boxes[2], boxes[3]));
}

// A composite whose title is wider than its states keeps the title on one
// line: the frame grows to it, whether or not its ends are ports on the frame.
TEST(StateLayoutEntry, CompositeFramesAreAsWideAsTheirTitles) {
    // In the first text W has no transitions; in the second it has one on each side, so its frame
    // also serves as an end for edges.
    const char* const cases[] = {
        "stateDiagram-v2\n  state \"Waiting for the customer payment authorisation\" as W {\n    [*] --> A\n  }\n",
        "stateDiagram-v2\n  [*] --> W\n  state \"Waiting for the customer payment authorisation\" as W {\n"
        "    [*] --> A\n  }\n  W --> [*]\n",
    };
    const ITextMetrics& metrics = metrics_for_size({}, ui2::text::FontRole::ui, 11);
    // Measured with the same role and size, ui at 11, as the lane label test uses, so that the
    // limit follows the real font and not a fixed number.
    const float title = metrics.measure("Waiting for the customer payment authorisation", 0, 0.0f).width;
    for (const char* text : cases) {
        const Laid laid = lay_out(mermaid(text), nullptr);
        const DiagramSubgraph* frame = laid.result.graph.find_subgraph_by_name("W");
        ASSERT_NE(frame, nullptr) << text;
        ASSERT_TRUE(laid.result.layout.subgraph_boxes.contains(frame->id)) << text;
        // The frame must leave 8 units beyond the title's own width.
        EXPECT_GE(laid.result.layout.subgraph_boxes.at(frame->id).width, title + 8.0f) << text;
    }
}

TEST(ReconcileStateView, NotesKeepTheirReferenceOffsets) {
    const StateDiagramModel model = mermaid("stateDiagram-v2\n  A --> B\n  note left of A : left note\n");
    const Laid laid = lay_out(model, nullptr);
    const StateLayoutResult& r = laid.result;
    // A copy from before the move. The note's offset to A is read from it, so it must not change
    // together with the current layout.
    const LayoutResult reference = r.layout;
    LayoutResult current = r.layout;
    const std::uint32_t a = r.node_of_state.at("A");
    const std::uint32_t note = r.node_of_state.at("__state_note_0");
    // Only the state is moved, as if by hand; the note still has its old box when reconciling
    // begins.
    current.nodes[a].x += 50.0f;
    StateViewArguments arguments;
    arguments.node_of_state = &r.node_of_state;
    arguments.label_blocks = r.label_blocks;
    arguments.lane_labels = r.lane_labels;
    arguments.reference = &reference;
    std::vector<PlacedLabel> placement;
    std::vector<PlacedLabel> anchors;
    reconcile_state_view(current, r.graph, arguments, {}, placement, anchors);
    const NodeBox& before = reference.nodes.at(note);
    const NodeBox& after = current.nodes.at(note);
    // The note stands left of A, so its right edge is the one that must keep the distance, and it
    // follows by the same 50 units.
    EXPECT_FLOAT_EQ(after.x + after.width, before.x + before.width + 50.0f);
    EXPECT_FLOAT_EQ(after.y - current.nodes[a].y, before.y - reference.nodes.at(a).y);

    // Without a reference nothing moves.
    LayoutResult untouched = r.layout;
    untouched.nodes[a].x += 50.0f;
    // Without a reference there is no earlier offset to restore, so the note must keep its box
    // although A has moved.
    arguments.reference = nullptr;
    reconcile_state_view(untouched, r.graph, arguments, {}, placement, anchors);
    EXPECT_EQ(untouched.nodes.at(note), reference.nodes.at(note));
}

}  // namespace
}  // namespace diagram::layout::statediag
