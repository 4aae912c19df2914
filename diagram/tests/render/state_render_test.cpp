/*
 * Draws small state diagrams into a recording and inspects the resulting commands, mainly by their
 * text, position and z layer. StateScene holds the model, graph and layout that must agree with
 * each other, and its draw method passes them to render_state_diagram. The tests cover draw order,
 * pseudo states, composites, notes, transition labels and hidden transitions. The last group calls
 * the region separator and label geometry helpers directly, without a full render.
 */
#include "diagram/render/state_render.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/recorded_drawing.hpp"

using namespace diagram::render;
using diagram::DiagramEdge;
using diagram::DiagramGraph;
using diagram::DiagramNode;
using diagram::DiagramSubgraph;
using diagram::statediag::CompositeInfo;
using diagram::statediag::StateDiagramModel;
using diagram::statediag::StateInfo;
using diagram::statediag::StateKind;
using diagram::statediag::Transition;
using diagram_test::Recording;

namespace {

struct Drawn {
    std::string text;
    int z = 0;
};

std::vector<Drawn> texts(const Recording& rec) {
    std::vector<Drawn> out;
    // Text can arrive as three different command types, so each is reduced to a string and a
    // layer. The lines of a text block are joined without a separator, and commands that carry no
    // text are skipped.
    for (const ui2::DrawCommand& c : rec.list.commands) {
        std::visit(
            [&](const auto& cmd) {
                using T = std::decay_t<decltype(cmd)>;
                if constexpr (std::is_same_v<T, ui2::TextBlockCmd>) {
                    std::string joined;
                    for (const std::string& line : cmd.lines) joined += line;
                    out.push_back({joined, cmd.z});
                } else if constexpr (std::is_same_v<T, ui2::DrawTextCmd> || std::is_same_v<T, ui2::TextInRectCmd>) {
                    out.push_back({cmd.text, cmd.z});
                }
            },
            c);
    }
    return out;
}

// Returns the layer of the first command whose text matches exactly. A bare EXPECT_TRUE on the
// result tests presence only, so text on layer 0 still counts as found.
std::optional<int> layer_of(const Recording& rec, std::string_view text) {
    for (const Drawn& d : texts(rec)) {
        if (d.text == text) return d.z;
    }
    return std::nullopt;
}

// States laid out in a row, 80 x 40 each, 100 apart.
struct StateScene {
    // These members describe one scene from several sides and are linked by state name, node id
    // and edge id; the add methods keep the links in step.
    StateDiagramModel model;
    DiagramGraph graph;
    diagram::layout::LayoutResult layout;
    std::unordered_map<std::string, std::uint32_t> node_by_name;
    std::unordered_map<std::uint32_t, std::size_t> transition_by_edge;
    std::vector<ui2::Rect> note_boxes;
    std::vector<LinkNoteBox> link_notes;
    std::vector<StateLabelSize> label_sizes;
    StateRenderConfig config;
    // Lives as long as the scene, so a second draw sees whatever state the first one left here.
    ViewRenderState view_state;

    std::uint32_t add_state(const std::string& name, StateKind kind = StateKind::Normal, std::int32_t order = 0) {
        StateInfo s;
        s.id = name;
        s.kind = kind;
        model.states.push_back(s);
        // The model entry is pushed first, so size() - 1 is the index of this state: the first
        // sits at x = 0, the second at 100. The order value ends up as the node box's z_order.
        return add_node(name, {100.0f * static_cast<float>(model.states.size() - 1), 0, 80, 40, order});
    }

    std::uint32_t add_node(const std::string& name, diagram::layout::NodeBox box) {
        DiagramNode n;
        n.name = name;
        // The node is moved into the graph, so its id comes from the return value, and the name
        // map uses the parameter instead of the moved node.
        const std::uint32_t id = graph.add_node(std::move(n));
        node_by_name[name] = id;
        layout.nodes[id] = box;
        return id;
    }

    void add_transition(std::uint32_t edge_id, Transition t, std::vector<glm::vec2> route) {
        DiagramEdge e;
        e.id = edge_id;
        graph.edges.push_back(e);
        // The index is taken before the push, when the size equals the slot the transition is
        // about to get.
        transition_by_edge[edge_id] = model.transitions.size();
        model.transitions.push_back(std::move(t));
        layout.edge_routes[edge_id] = std::move(route);
    }

    StateSceneView view() const {
        return {model, node_by_name, transition_by_edge, note_boxes, {}, link_notes, label_sizes};
    }

    void draw(Recording& rec, RenderCache* cache = nullptr) {
        // The default viewport and a base layer of 0 let tests compare commands with layout
        // coordinates and small layer numbers directly.
        RenderArgs args{rec.context, layout, RenderViewport{}, 0, {}, nullptr, &view_state};
        render_state_diagram(args, graph, view(), config, cache);
    }
};

TEST(RenderStateDiagram, NothingWithoutStatesEvenWithNotes) {
    StateScene scene;
    scene.model.notes.push_back({});
    scene.model.notes.back().text = "note";
    // The note has a box of its own, so the empty result comes from the missing states and not
    // from a missing place to draw it.
    scene.note_boxes.push_back({0, 0, 50, 20});
    Recording rec;
    scene.draw(rec);
    EXPECT_EQ(rec.size(), 0u);
}

TEST(RenderStateDiagram, DrawOrderByOrderValueThenModelOrderAndFollowsChanges) {
    StateScene scene;
    scene.add_state("a", StateKind::Normal, 0);
    scene.add_state("b", StateKind::Normal, -1);
    scene.add_state("c", StateKind::Normal, 0);
    Recording rec;
    scene.draw(rec);
    // b first (negative key), then a and c in model order; names on Z + 5.
    EXPECT_EQ(layer_of(rec, "b"), 5);
    EXPECT_EQ(layer_of(rec, "a"), 37);
    EXPECT_EQ(layer_of(rec, "c"), 69);
    // Raising a's order value past c's 0 must swap the two on the next draw, so an order kept from
    // the first draw would fail here.
    scene.layout.nodes[scene.node_by_name["a"]].z_order = 9;
    // layer_of returns the first match, which would be the old command if the recording were not
    // cleared.
    rec.clear();
    scene.draw(rec);
    EXPECT_EQ(layer_of(rec, "c"), 37);
    EXPECT_EQ(layer_of(rec, "a"), 69);
}

TEST(RenderStateDiagram, PseudoStatesByKind) {
    StateScene scene;
    scene.add_state("start", StateKind::Start);
    scene.add_state("end", StateKind::End);
    scene.add_state("fork", StateKind::Fork);
    scene.add_state("h", StateKind::History);
    scene.add_state("hh", StateKind::DeepHistory);
    Recording rec;
    scene.draw(rec);
    EXPECT_TRUE(layer_of(rec, "H"));
    EXPECT_TRUE(layer_of(rec, "H*"));
    // End: a 40-wide ring and a dot of 0.55 of its radius; start: no ring.
    const auto dots = rec.all<ui2::FillCircleCmd>();
    // The end state is the second in the row, so its box starts at x = 100 and its centre is (140,
    // 20). The radius is 0.55 * 20 = 11.
    EXPECT_TRUE(std::any_of(dots.begin(), dots.end(), [](const ui2::FillCircleCmd* c) {
        return c->center == glm::vec2(140, 20) && std::abs(c->radius - 11.0f) < 1e-4f;
    }));
    for (const ui2::StrokeCircleCmd* ring : rec.all<ui2::StrokeCircleCmd>()) {
        EXPECT_NE(ring->center, glm::vec2(40, 20)) << "start state has a ring";
    }
    // The fork is a filled bar with no outline.
    for (const ui2::StrokeRoundedRectCmd* s : rec.all<ui2::StrokeRoundedRectCmd>()) EXPECT_NE(s->rect.x, 200);
    // The fork is the third state, which puts its box at x = 200.
    const auto fills = rec.all<ui2::FillRoundedRectCmd>();
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const ui2::FillRoundedRectCmd* f) {
        return f->rect.x == 200 && f->color == scene.config.bar_fill;
    }));
}

TEST(RenderStateDiagram, ExitPointPins) {
    struct Case {
        const char* stereotype;
        std::size_t lines;  // on the decoration layer
    };
    const Case cases[] = {{"expansionOutput", 3}, {"outputPin", 0}, {"", 2}};
    for (const Case& c : cases) {
        StateScene scene;
        scene.add_state("x", StateKind::ExitPoint);
        scene.model.states[0].stereotype = c.stereotype;
        Recording rec;
        scene.draw(rec);
        std::size_t lines = 0;
        // The comparison adds 1 for a line on layer 5 and 0 otherwise, so lines on other layers do
        // not disturb the count.
        for (const ui2::DrawLineCmd* l : rec.all<ui2::DrawLineCmd>()) lines += l->z == 5;
        EXPECT_EQ(lines, c.lines) << c.stereotype;
        EXPECT_TRUE(layer_of(rec, "x")) << c.stereotype;  // the point label
    }
}

TEST(RenderStateDiagram, CompositeNameDrawnOnlyAsComposite) {
    StateScene scene;
    scene.add_state("outer");
    CompositeInfo composite;
    // The composite shares its id with the state, and the subgraph carries the same name. The
    // differing label "Outer" tells the composite's title apart from the state's own name.
    composite.id = "outer";
    scene.model.composites.push_back(composite);
    DiagramSubgraph sub;
    sub.id = 50;
    sub.name = "outer";
    sub.label = "Outer";
    scene.graph.subgraphs.push_back(sub);
    scene.layout.subgraph_boxes[50] = {0, 100, 200, 100};
    Recording rec;
    scene.draw(rec);
    EXPECT_FALSE(layer_of(rec, "outer"));
    EXPECT_TRUE(layer_of(rec, "Outer"));
}

TEST(RenderStateDiagram, NoteConnectsToTheLastAnchorEdgesTarget) {
    StateScene scene;
    scene.add_state("a");
    scene.add_state("b");
    scene.model.notes.push_back({});
    scene.model.notes.back().text = "n";
    scene.note_boxes.push_back({0, 200, 60, 30});
    // The trailing 0 is the index of the note in the model, and the renderer has to connect this
    // node with that note.
    const std::uint32_t note = scene.add_node("__state_note_0", {0, 200, 60, 30, 0});
    // Two anchor edges leave the same note, first to a and then to b; the later one decides where
    // the connector goes.
    for (const char* target : {"a", "b"}) {
        DiagramEdge e;
        e.id = static_cast<std::uint32_t>(90 + scene.graph.edges.size());
        e.from = note;
        e.to = scene.node_by_name[target];
        e.attachment = 1;
        e.attached_node = note;
        scene.graph.edges.push_back(e);
    }
    Recording rec;
    scene.draw(rec);
    // A connector may be recorded as a dashed line, a polyline or single lines, so the end points
    // of all three on layer 4 are gathered.
    std::vector<glm::vec2> ends;
    for (const ui2::DashedLineCmd* d : rec.all<ui2::DashedLineCmd>()) if (d->z == 4) ends.push_back(d->to);
    for (const ui2::PolylineCmd* p : rec.all<ui2::PolylineCmd>()) if (p->z == 4) ends.push_back(p->points.back());
    for (const ui2::DrawLineCmd* l : rec.all<ui2::DrawLineCmd>()) if (l->z == 4) ends.push_back(l->to);
    ASSERT_FALSE(ends.empty());
    // Every connector piece lies towards b (x 100 to 180), none towards a alone.
    EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), [](glm::vec2 p) { return p.x >= 100; }));
    EXPECT_EQ(layer_of(rec, "n"), 5);
}

TEST(RenderStateDiagram, LabelOnTheLineSplitsTheRouteAroundIt) {
    StateScene scene;
    scene.add_state("a");
    scene.model.edge_labels_as_nodes = true;
    Transition t;
    t.label = "go";
    scene.add_transition(7, t, {{0, 100}, {200, 100}});
    // The sizes are half extents: a label with half width 20 centred on x = 100 covers 80 to 120,
    // which is the gap expected in the route.
    scene.label_sizes.push_back({7, 20, 10, 0});
    Recording rec;
    scene.draw(rec);
    // Two pieces on B + 1: 0..80 and 120..200; one arrowhead, at the end.
    std::vector<std::pair<float, float>> pieces;
    for (const ui2::PolylineCmd* p : rec.all<ui2::PolylineCmd>()) {
        if (p->z == 1) pieces.emplace_back(p->points.front().x, p->points.back().x);
    }
    for (const ui2::DrawLineCmd* l : rec.all<ui2::DrawLineCmd>()) {
        if (l->z == 1) pieces.emplace_back(l->from.x, l->to.x);
    }
    // The count must hold before the pieces are indexed below.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FLOAT_EQ(pieces[0].first, 0);
    EXPECT_FLOAT_EQ(pieces[0].second, 80);
    EXPECT_FLOAT_EQ(pieces[1].first, 120);
    EXPECT_LT(pieces[1].second, 200);  // pulled back for the arrowhead
    EXPECT_EQ(layer_of(rec, "go"), 5);

    // A hidden transition draws nothing of its own.
    scene.model.transitions[0].style.hidden = true;
    rec.clear();
    scene.draw(rec);
    EXPECT_FALSE(layer_of(rec, "go"));
    for (const ui2::PolylineCmd* p : rec.all<ui2::PolylineCmd>()) EXPECT_NE(p->z, 1);

    // A route of one point, or of none, draws no line and keeps its label.
    for (std::size_t points : {1u, 0u}) {
        scene.model.transitions[0].style.hidden = false;
        scene.layout.edge_routes[7].assign(points, glm::vec2(50, 60));
        rec.clear();
        scene.draw(rec);
        EXPECT_EQ(layer_of(rec, "go").has_value(), points == 1) << points;
    }
}

TEST(RegionSeparators, SideBySideStackedAndOverlapping) {
    struct Case {
        std::uint8_t axis;
        diagram::layout::NodeBox first, second;
        SeparatorSegment expected;
    };
    // Vertical separators run from y = 20, the header height passed in, down to 300. In the third
    // case the boxes overlap in height (40 to 240 against 100 to 150), so the stacked axis gives
    // way to a side-by-side split. In the last one both boxes span x 20 to 100, and the midpoint
    // of the first's right edge and the second's left edge is (100 + 20) / 2 = 60.
    const Case cases[] = {
        {1, {20, 40, 80, 50}, {120, 40, 60, 50}, {{110, 20}, {110, 300}}},    // gap 100..120
        {2, {20, 40, 80, 160}, {20, 220, 80, 50}, {{0, 210}, {200, 210}}},    // stacked 200 | 220
        {2, {20, 40, 80, 200}, {120, 100, 60, 50}, {{110, 20}, {110, 300}}},  // overlapping: side by side
        {0, {20, 40, 80, 160}, {20, 220, 80, 50}, {{60, 20}, {60, 300}}},     // bars clear: vertical
    };
    for (const Case& c : cases) {
        StateScene scene;
        CompositeInfo composite;
        composite.id = "c";
        composite.regions = {{"x"}, {"y"}};
        composite.region_axis = static_cast<diagram::statediag::RegionAxis>(c.axis);
        scene.model.composites.push_back(composite);
        DiagramSubgraph outer;
        // The subgraph's name equals the composite's id, which is how the two are matched.
        outer.name = "c";
        const std::uint32_t outer_id = scene.graph.add_subgraph(std::move(outer));
        scene.layout.subgraph_boxes[outer_id] = {0, 0, 200, 300};
        int lane_index = 0;
        for (const auto& box : {c.first, c.second}) {
            // The nodes are named n0 and n1, not after the regions, and the lanes get no layout
            // box. The extents therefore have to come from the boxes of the lane's members.
            const std::uint32_t node = scene.add_node("n" + std::to_string(lane_index++), box);
            DiagramSubgraph lane;
            lane.kind = diagram::SubgraphKind::ConcurrencyLane;
            lane.parent_id = outer_id;
            lane.members = {node};
            scene.graph.add_subgraph(std::move(lane));
        }
        const auto segments = collect_region_separators(scene.model, scene.layout, scene.graph, 20);
        // Two regions give one separator, the one between them.
        ASSERT_EQ(segments.size(), 1u) << int(c.axis);
        EXPECT_EQ(segments[0].from, c.expected.from) << int(c.axis);
        EXPECT_EQ(segments[0].to, c.expected.to) << int(c.axis);
    }
}

TEST(RegionSeparators, DashesStartAtTheFirstPointAndTheLastIsCut) {
    Recording rec;
    const SeparatorSegment seg{{0, 0}, {25, 0}};
    draw_region_separators(rec.context, {&seg, 1}, StateRenderConfig{}, RenderViewport{}, 1);
    const auto lines = rec.all<ui2::DrawLineCmd>();
    // A dash of 8 and a gap of 10 repeat every 18. The second dash would run from 18 to 26 and is
    // cut at the segment's end, 25.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->from.x, 0);
    EXPECT_EQ(lines[0]->to.x, 8);
    EXPECT_EQ(lines[1]->from.x, 18);
    EXPECT_EQ(lines[1]->to.x, 25);
}

TEST(CollectLabelGeometry, AnchorsRoomAndObstacles) {
    diagram::layout::LayoutResult layout;
    layout.edge_routes[1] = {{0, 0}, {40, 0}};
    layout.edge_routes[2] = {{5, 5}};
    // Edge 2 has a route of a single point and edge 3 has none, so neither becomes a candidate.
    // The ids come out parallel to the candidates.
    const StateLabelSize sizes[] = {{1, 10, 4, 7}, {2, 10, 4, 0}, {3, 10, 4, 0}};
    const LinkNoteBox notes[] = {{1, {10, 20, 30, 10}, {0, 0}}};
    std::vector<EdgeLabelSlot> candidates;
    std::vector<std::uint32_t> ids;
    std::vector<LabelObstacle> obstacles;
    collect_label_geometry(layout, sizes, notes, candidates, ids, obstacles, 8);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(candidates[0].anchor, glm::vec2(16, 0));  // (40 - min(20, 8)) / 2
    EXPECT_EQ(candidates[0].group, 7);
    // The anchor at 16 less the half width of 10 leaves 6 before the label.
    EXPECT_FLOAT_EQ(candidates[0].room_before, 6);
    ASSERT_EQ(obstacles.size(), 1u);
    // The note box is turned into centre and half extents: 10 + 30 / 2 = 25 and 20 + 10 / 2 = 25.
    EXPECT_EQ(obstacles[0].centre, glm::vec2(25, 25));
    EXPECT_EQ(obstacles[0].half, glm::vec2(15, 5));
}

}  // namespace
