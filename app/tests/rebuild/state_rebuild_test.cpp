/*
 * Rebuilds state diagrams from source text into a laid-out StateDiagramState, then tests the steps
 * behind that: layout settings, label and note geometry, the recorded engine kind and the placing
 * of notes. The early tests go through rebuild_view_state, while the PlaceStateNotes tests fill a
 * state by hand. Notes share the flowchart's node_index and layout tables with the states, under
 * names such as __state_note_0. After a drag, apply_stored_geometry runs first and
 * refresh_state_geometry second, and the label anchors and note boxes are read after both.
 */
#include "app/rebuild/state_rebuild.hpp"

#include <gtest/gtest.h>

#include <string>

#include "diagram/interaction/generic_overrides.hpp"
#include "diagram/layout/note_nodes.hpp"
#include "layout/engines/fallback_engine.hpp"
#include "layout/pipeline/routing_pipeline.hpp"
#include "layout/pipeline/label_measure.hpp"
#include "rebuild_fixtures.hpp"

namespace app {
namespace {

using diagram::layout::NodeBox;
using diagram::statediag::StateNote;

// Sets dagre over whatever engine make_build_context chose, so the tests do not depend on that
// choice.
pipeline::BuildContext state_context(AppState& app, diagram::DiagramType kind) {
    pipeline::BuildContext context = pipeline::make_build_context(app, kind);
    context.engine_kind = layout::LayoutEngineKind::dagre;
    return context;
}

// Dereferences the canonical document, so a test must read its source into the app first. The
// layout config is derived from the same context, so a change a test makes to the context reaches
// both.
DiagramState rebuild(AppState& app, const pipeline::BuildContext& context) {
    return rebuild_view_state(*app.canonical.document, active_view_id(app), pipeline::layout_config_for(context),
                              ViewRebuildMode::full, context, nullptr, nullptr, {});
}

TEST(StateRebuild, LaysOutTheViewAndRoutesEveryTransition) {
    auto app = make_app_state();
    testing::read_flowchart(*app,
                            "stateDiagram-v2\n"
                            "  [*] --> Idle\n"
                            "  Idle --> Busy : start\n"
                            "  state Busy {\n"
                            "    [*] --> Work\n"
                            "    Work --> [*]\n"
                            "  }\n"
                            "  Busy --> Idle : done\n"
                            "  note right of Idle : waiting\n");
    const pipeline::BuildContext context = state_context(*app, diagram::DiagramType::State);
    const DiagramState state = rebuild(*app, context);
    const auto* laid = std::get_if<StateDiagramState>(&state);
    ASSERT_NE(laid, nullptr);
    const FlowchartState& part = laid->flowchart;
    EXPECT_EQ(laid->model.states.empty(), false);
    // These are assertions because at() below throws for a name the index lacks.
    ASSERT_TRUE(part.node_index.contains("Idle"));
    ASSERT_TRUE(part.node_index.contains("__state_note_0"));
    EXPECT_TRUE(part.layout.nodes.contains(part.node_index.at("Idle")));
    EXPECT_TRUE(part.layout.nodes.contains(part.node_index.at("__state_note_0")));
    // The map is keyed by edge, so a transition without an edge, or two that shared one, would
    // make it smaller than the list of transitions.
    EXPECT_EQ(laid->transition_by_edge.size(), laid->model.transitions.size());
    for (const auto& [edge, transition] : laid->transition_by_edge) {
        const auto route = part.layout.edge_routes.find(edge);
        ASSERT_NE(route, part.layout.edge_routes.end()) << "transition " << transition;
        // A drawable route needs at least a start and an end point.
        EXPECT_GE(route->second.size(), 2u) << "transition " << transition;
    }
    // Nothing has been dragged yet, so the drawn boxes must equal the base layout.
    EXPECT_EQ(part.layout.nodes, part.base_layout.nodes);
}

TEST(StateRebuild, AFailedLayoutGivesTheEmptyStateAndKeepsTheFailure) {
    auto app = make_app_state();
    testing::read_flowchart(*app, "stateDiagram-v2\n  [*] --> Idle\n");
    pipeline::BuildContext context = state_context(*app, diagram::DiagramType::State);
    // Without a provider there is no engine to run, which forces the layout to fail.
    context.engine_provider = nullptr;
    std::optional<LayoutFailure> failure;
    // The rebuild reports through this pointer, so the optional must outlive the call.
    context.layout_failure = &failure;
    const DiagramState state = rebuild(*app, context);
    // The result is the empty alternative and not a half-filled StateDiagramState, so a caller can
    // tell failure from the type alone.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state));
    EXPECT_TRUE(failure.has_value());
}

TEST(StateRebuild, LayoutSettingsFollowTheKind) {
    diagram::layout::LayoutConfig config;
    config.node_spacing = 17.0f;
    config.layer_spacing = 99.0f;
    // The node spacing of 17 passes through, but the layer spacing of 99 is replaced by 50 for
    // this kind.
    const auto mermaid = detail::state_layout_config_for(diagram::DiagramType::State, config);
    const auto puml = detail::state_layout_config_for(diagram::DiagramType::PlantumlState, config);
    EXPECT_EQ(mermaid.node_spacing, 17.0f);
    EXPECT_EQ(mermaid.layer_spacing, 50.0f);
    EXPECT_EQ(mermaid.notation, diagram::LabelTextFormat::MermaidClass);
    EXPECT_EQ(puml.notation, diagram::LabelTextFormat::Creole);

    auto app = make_app_state();
    const pipeline::BuildContext context = state_context(*app, diagram::DiagramType::State);
    diagram::statediag::StateDiagramModel model;
    diagram::statediag::CompositeInfo outer;
    outer.id = "P";
    // Q is a member of P and also a composite of its own, which gives the model one composite
    // nested in another.
    outer.members = {"Q"};
    diagram::statediag::CompositeInfo inner;
    inner.id = "Q";
    model.composites = {outer, inner};
    // The kind is passed apart from the context, so one context serves both requests. The second
    // request changes the kind and also has an empty model, so its expectations do not tell which
    // of the two turns the nested settings off.
    const pipeline::EngineRequest nested = detail::state_engine_request(context, diagram::DiagramType::State, model);
    EXPECT_TRUE(nested.dagre_parameters.single_component);
    EXPECT_EQ(nested.dagre_parameters.inner_rank_step, 25.0f);
    const pipeline::EngineRequest plantuml =
        detail::state_engine_request(context, diagram::DiagramType::PlantumlState, {});
    EXPECT_FALSE(plantuml.dagre_parameters.single_component);
    EXPECT_EQ(plantuml.dagre_parameters.inner_rank_step, 0.0f);
    EXPECT_EQ(plantuml.dagre_parameters.inner_node_spacing, 50.0f);
    EXPECT_EQ(plantuml.dagre_parameters.inner_rank_spacing, 50.0f);
}

// The label tables stay in the state for the canvas and the refresh: each
// labelled transition has a size, an anchor on its drawn route, and the
// anchor follows the route when a drag moves it. A note follows its state
// unless the user placed the note itself. The note boxes are those of the
// drawn notes.
TEST(StateRebuild, LabelsAndNoteBoxesFollowTheDrawnLayout) {
    auto app = make_app_state();
    testing::read_flowchart(*app,
                            "stateDiagram-v2\n"
                            "  [*] --> Idle\n"
                            "  Idle --> Busy : start\n"
                            "  Busy --> Idle : done\n"
                            "  note right of Busy : working\n");
    const pipeline::BuildContext context = state_context(*app, diagram::DiagramType::State);
    const DiagramState built = rebuild(*app, context);
    ASSERT_TRUE(std::holds_alternative<StateDiagramState>(built));
    StateDiagramState state = std::get<StateDiagramState>(built);
    // A reference into the mutable copy, so reads through it see each later move. The boxes saved
    // as note and busy are copies and keep the positions from before the drag.
    const FlowchartState& part = state.flowchart;

    // Two of the three transitions carry text; the one from [*] has no label and so no block.
    ASSERT_EQ(state.label_blocks.size(), 2u);
    const std::vector<diagram::render::StateLabelSize> sizes = detail::state_label_sizes(state);
    // Lane labels are measured along with the transition labels, so the list covers both tables.
    ASSERT_EQ(sizes.size(), state.label_blocks.size() + state.lane_labels.size());
    for (const diagram::render::StateLabelSize& size : sizes) {
        EXPECT_GT(size.half_width, 0.0f);
        EXPECT_GT(size.half_height, 0.0f);
    }
    ASSERT_EQ(state.label_anchors.size(), 2u);
    ASSERT_EQ(state.note_boxes.size(), 1u);
    const NodeBox note = part.layout.nodes.at(part.node_index.at("__state_note_0"));
    EXPECT_EQ(state.note_boxes[0], (ui2::Rect{note.x, note.y, note.width, note.height}));

    // Kept so the test can tell later that the first anchor still belongs to the same edge;
    // otherwise the two heights could come from different labels.
    const std::uint32_t start = state.label_anchors[0].edge_id;
    const float anchor_y = state.label_anchors[0].anchor_y;
    const NodeBox busy = part.layout.nodes.at(part.node_index.at("Busy"));
    diagram::interaction::GenericOverrides stored;
    // Moves Busy straight down by 400. The note has no stored position yet, so it must move by the
    // same 400 and keep its x.
    stored.set_position("Busy", {busy.x, busy.y + 400.0f});
    diagram::layout::DragRoutingContext routing;
    EXPECT_LT(static_cast<int>(state.apply_stored_geometry(stored, routing)), 2);
    // Must come after the stored geometry is applied, because the label anchors and note boxes are
    // derived from the layout as it then stands.
    state.refresh_state_geometry(pipeline::layout_config_for(context));
    const NodeBox followed = part.layout.nodes.at(part.node_index.at("__state_note_0"));
    EXPECT_EQ(followed.x, note.x);
    EXPECT_EQ(followed.y, note.y + 400.0f);

    // Busy's stored move is still in place, but the note's own position now wins: its y returns to
    // the old value and does not stay 400 lower.
    stored.set_position("__state_note_0", {note.x + 300.0f, note.y});
    EXPECT_LT(static_cast<int>(state.apply_stored_geometry(stored, routing)), 2);
    state.refresh_state_geometry(pipeline::layout_config_for(context));
    ASSERT_EQ(state.label_anchors.size(), 2u);
    EXPECT_EQ(state.label_anchors[0].edge_id, start);
    // Idle stays while Busy goes down by 400, so a label on the route between them moves by only
    // part of that. The bound of 100 leaves room for how the route is drawn.
    EXPECT_GT(state.label_anchors[0].anchor_y, anchor_y + 100.0f);
    const NodeBox& moved_note = part.layout.nodes.at(part.node_index.at("__state_note_0"));
    EXPECT_EQ(state.note_boxes[0], (ui2::Rect{moved_note.x, moved_note.y, moved_note.width, moved_note.height}));
    EXPECT_EQ(state.note_boxes[0].x, note.x + 300.0f);
    EXPECT_EQ(state.note_boxes[0].y, note.y);
}

// Returns an empty layout with the status it was given, so a case can make the primary engine fail
// on demand without any graph.
class FixedStatusEngine final : public layout::ILayoutEngine {
public:
    explicit FixedStatusEngine(layout::LayoutStatus status) : status_(status) {}
    layout::LayoutOutput layout(const layout::LayoutInput&, const layout::NodeOverrideMap&) const override {
        return layout::LayoutOutput::empty(status_);
    }
    std::string_view name() const override { return "fixed"; }
    layout::EngineClass engine_class() const override { return layout::EngineClass::local; }

private:
    layout::LayoutStatus status_;
};

// The state records the engine whose positions it holds.
TEST(StateRebuild, EffectiveEngineKindIsTheFallbackOnlyWhenItRan) {
    pipeline::EngineRequest request;
    request.kind = layout::LayoutEngineKind::elk_layered;
    request.fallback_kind = layout::LayoutEngineKind::grid_band;
    struct Case {
        const char* name;
        bool wrapped;
        layout::LayoutStatus primary;
        layout::LayoutEngineKind expected;
    };
    // Only a wrapped engine whose primary failed gives the fallback kind; having a fallback at
    // hand is not enough.
    const Case cases[] = {
        {"no wrapper", false, layout::LayoutStatus::complete, layout::LayoutEngineKind::elk_layered},
        {"primary answered", true, layout::LayoutStatus::complete, layout::LayoutEngineKind::elk_layered},
        {"fell back", true, layout::LayoutStatus::failed, layout::LayoutEngineKind::grid_band},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pipeline::EngineSelection selection;
        selection.primary = std::make_unique<FixedStatusEngine>(c.primary);
        // A plain pointer to the engine that is to run; the unique pointers in the selection own
        // the engines.
        selection.engine = selection.primary.get();
        if (c.wrapped) {
            selection.fallback = std::make_unique<FixedStatusEngine>(layout::LayoutStatus::complete);
            // The wrapper gets raw pointers, so the selection must keep both engines alive for as
            // long as the wrapper is used.
            selection.wrapper =
                std::make_unique<layout::FallbackLayoutEngine>(selection.primary.get(), selection.fallback.get());
            selection.engine = selection.wrapper.get();
            // The wrapper must run before the question is asked, since whether the fallback
            // stepped in is known only after a layout.
            selection.engine->layout({}, {});
        }
        EXPECT_EQ(detail::effective_engine_kind(selection, request), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Notes a kept layout has no box for

struct NoteFixture {
    // Filled by hand and not by a rebuild, so each test decides the boxes and which notes lack
    // one.
    StateDiagramState state;
    diagram::layout::statediag::StateLayoutConfig config;

    NoteFixture() {
        // S spans x 100 to 220 and y 50 to 90; the expected note positions are worked out from
        // these edges.
        add_state("S", {100, 50, 120, 40});
    }
    void add_state(const std::string& name, NodeBox box) {
        diagram::statediag::StateInfo s;
        s.id = name;
        state.model.states.push_back(s);
        // State ids count up from 1 and note ids from 101, so the two do not meet in these small
        // fixtures.
        const std::uint32_t id = static_cast<std::uint32_t>(state.flowchart.node_index.size() + 1);
        state.flowchart.node_index[name] = id;
        state.flowchart.layout.nodes[id] = box;
    }
    // Adds the note to the model and the index but gives it no box, which is the condition
    // place_state_notes acts on. The anchor is the index of another note in the model.
    std::uint32_t add_note(const std::string& target, diagram::NoteSide side, std::string text = "a note",
                           std::optional<std::size_t> anchor = std::nullopt) {
        StateNote note;
        note.target = target;
        note.position = side;
        note.text = std::move(text);
        note.anchor = anchor;
        state.model.notes.push_back(note);
        const std::uint32_t id = 100 + static_cast<std::uint32_t>(state.model.notes.size());
        // The name uses the index of the note just added, one less than the count, so note 0 gets
        // id 101.
        state.flowchart.node_index[diagram::layout::state_note_name(state.model.notes.size() - 1)] = id;
        return id;
    }
    // Measures with the metrics and notation of the same config that is passed to
    // place_state_notes, so the expected sizes hold whatever the font gives.
    glm::vec2 size_of(const std::string& text) const {
        const diagram::layout::ITextMetrics& metrics = diagram::layout::default_label_metrics(config.text_metrics);
        return diagram::layout::measure_label_box({text, diagram::fold_format_three_to_five(config.notation), &metrics,
                                                   nullptr},
                                                  diagram::NodeShapeGeometry{});
    }
    // Throws for a note that was left without a box, which fails the test.
    const NodeBox& box(std::uint32_t id) const { return state.flowchart.layout.nodes.at(id); }
};

TEST(PlaceStateNotes, BesideTheirTargetsOnTheirSides) {
    NoteFixture f;
    const std::uint32_t right = f.add_note("S", diagram::NoteSide::Right);
    const std::uint32_t top = f.add_note("S", diagram::NoteSide::Top);
    const std::uint32_t floating = f.add_note("S", diagram::NoteSide::Floating);
    detail::place_state_notes(f.state, f.config);
    const glm::vec2 size = f.size_of("a note");
    // The right edge of S is 100 + 120 = 220, and a gap of 20 gives 240. The note's top lines up
    // with the top of S.
    EXPECT_EQ(f.box(right).x, 240.0f);
    EXPECT_EQ(f.box(right).y, 50.0f);
    EXPECT_EQ(f.box(right).width, size.x);
    // Centred over S by sharing the spare width equally; its bottom edge ends 20 above S.
    EXPECT_EQ(f.box(top).x, 100.0f + (120.0f - size.x) * 0.5f);
    EXPECT_EQ(f.box(top).y, 50.0f - 20.0f - size.y);
    // Floating goes right, and is pushed below the right note placed first.
    EXPECT_EQ(f.box(floating).x, 240.0f);
    // Both notes would start at 240, 50, so the later one moves down by the first one's height and
    // the gap of 20.
    EXPECT_EQ(f.box(floating).y, 50.0f + size.y + 20.0f);
}

TEST(PlaceStateNotes, BoxedNotesStayAndUnknownTargetsGoToAColumn) {
    NoteFixture f;
    f.add_state("T", {-300, 10, 0, 0});  // no size: 120 by 40 at its place
    const std::uint32_t kept = f.add_note("S", diagram::NoteSide::Right);
    // This box lies on top of S, so it would show if notes that already have a box were placed
    // again.
    f.state.flowchart.layout.nodes[kept] = NodeBox{{110, 60, 10, 10}, 0};
    const std::uint32_t lost = f.add_note("Nowhere", diagram::NoteSide::Left, "first");
    // An empty target without an anchor is treated like an unknown one. The side has no effect on
    // either note: both go right of the drawing.
    const std::uint32_t lost_too = f.add_note("", diagram::NoteSide::Left, "second");
    const std::uint32_t below_t = f.add_note("T", diagram::NoteSide::Bottom);
    detail::place_state_notes(f.state, f.config);
    EXPECT_EQ(f.box(kept), (NodeBox{{110, 60, 10, 10}, 0}));
    // The drawing spans x -300 to 220 and y from 10.
    EXPECT_EQ(f.box(lost).x, 240.0f);
    EXPECT_EQ(f.box(lost).y, 10.0f);
    EXPECT_EQ(f.box(lost_too).x, 240.0f);
    // The column grows downwards: the second note starts below the height of the first plus the
    // gap of 20.
    EXPECT_EQ(f.box(lost_too).y, 10.0f + f.size_of("first").y + 20.0f);
    // T has no height of its own, so the assumed 40 counts: 10 + 40 + 20 = 70.
    EXPECT_EQ(f.box(below_t).y, 10.0f + 40.0f + 20.0f);
    EXPECT_EQ(f.box(below_t).x, -300.0f + (120.0f - f.size_of("a note").x) * 0.5f);
}

TEST(PlaceStateNotes, ChainedNotesSitBesideTheirNoteAndCompositesUseTheirFrame) {
    NoteFixture f;
    const std::uint32_t first = f.add_note("S", diagram::NoteSide::Right);
    // The target is empty, so anchor 0 decides: the note sits beside note 0, whose box has to be
    // known first.
    const std::uint32_t chained = f.add_note("", diagram::NoteSide::Right, "a note", 0);
    diagram::DiagramSubgraph frame;
    frame.name = "C";
    const std::uint32_t sub = f.state.flowchart.graph.add_subgraph(std::move(frame));
    // No node box is stored under 50, so the place of C has to come from the subgraph frame of the
    // same name.
    f.state.flowchart.node_index["C"] = 50;
    f.state.flowchart.layout.subgraph_boxes[sub] = {400, 300, 200, 100};
    const std::uint32_t on_frame = f.add_note("C", diagram::NoteSide::Left);
    detail::place_state_notes(f.state, f.config);
    EXPECT_EQ(f.box(chained).x, f.box(first).x + f.box(first).width + 20.0f);
    EXPECT_EQ(f.box(chained).y, f.box(first).y);
    // The frame starts at x 400, so the note's right edge ends at 380.
    EXPECT_EQ(f.box(on_frame).x, 400.0f - 20.0f - f.size_of("a note").x);
    EXPECT_EQ(f.box(on_frame).y, 300.0f);

    // A second call finds every note placed.
    const auto before = f.state.flowchart.layout.nodes;
    detail::place_state_notes(f.state, f.config);
    EXPECT_EQ(f.state.flowchart.layout.nodes, before);
}

}  // namespace
}  // namespace app
