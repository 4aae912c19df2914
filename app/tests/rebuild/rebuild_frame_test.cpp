/*
 * Checks the layout step of a rebuild: which edge router a diagram kind and engine get, where the
 * router's session goes afterwards, and what the layout leaves in the state. The flowchart tests
 * read Mermaid text into an app, resolve its active view into a graph and pass that to
 * rebuild_flowchart_layout. The class, ER and state tests go through rebuild_view_state and then
 * run the structure-only layout on the result. A build context carries the engine choice, the
 * failure slot and the layout context through all of these, so each test sets its fields before
 * the call.
 */
#include "app/rebuild/rebuild_frame.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "app/pipeline/layout_context.hpp"
#include "app/rebuild/class_rebuild.hpp"
#include "app/rebuild/er_rebuild.hpp"
#include "app/rebuild/flowchart_body.hpp"
#include "app/rebuild/state_rebuild.hpp"
#include "layout/pipeline/label_measure.hpp"
#include "layout/routing/libavoid_edge_router.hpp"
#include "layout/routing/lumaret_edge_router.hpp"
#include "model/bridge/flow_export.hpp"
#include "rebuild_fixtures.hpp"
#include "tests/support/idle_edge_router.hpp"

namespace app::detail {
namespace {

using diagram::DiagramType;
using layout::LayoutEngineKind;

enum class Made { none, avoid, lumaret };

// Tells the routers apart by their dynamic type. An unknown router records a failure before none
// is returned, so a row that expects none can't pass by accident.
Made made_by(const diagram::layout::IEdgeRouter* router) {
    if (router == nullptr) return Made::none;
    if (dynamic_cast<const diagram::layout::LumaretEdgeRouter*>(router) != nullptr) return Made::lumaret;
    if (dynamic_cast<const diagram::layout::LibavoidEdgeRouter*>(router) != nullptr) return Made::avoid;
    ADD_FAILURE() << "another router";
    return Made::none;
}

TEST(MakeEdgeRouter, FollowsTheKindsRouterMask) {
    auto app = make_app_state();
    struct Case {
        DiagramType kind;
        LayoutEngineKind engine;
        Made want;
    };
    // The engine alone does not decide: graphviz gives no router for Flowchart and Class but avoid
    // for State, and grid_band gives none for Flowchart but avoid for C4Container. Sequence, Gantt
    // and Unknown get none even with the dagre engines that route a flowchart.
    const Case cases[] = {
        {DiagramType::Flowchart, LayoutEngineKind::dagre, Made::avoid},
        {DiagramType::Flowchart, LayoutEngineKind::dagre_self_route, Made::lumaret},
        {DiagramType::Flowchart, LayoutEngineKind::elk_layered, Made::avoid},
        {DiagramType::Flowchart, LayoutEngineKind::elk_force, Made::none},
        {DiagramType::Flowchart, LayoutEngineKind::grid_band, Made::none},
        {DiagramType::Flowchart, LayoutEngineKind::graphviz, Made::none},
        {DiagramType::Flowchart, LayoutEngineKind::activity_tile, Made::none},
        {DiagramType::PlantumlActivity, LayoutEngineKind::dagre, Made::avoid},
        {DiagramType::PlantumlComponent, LayoutEngineKind::graphviz, Made::none},
        {DiagramType::Class, LayoutEngineKind::dagre_self_route, Made::lumaret},
        {DiagramType::Class, LayoutEngineKind::elk_radial, Made::avoid},
        {DiagramType::Class, LayoutEngineKind::graphviz, Made::none},
        {DiagramType::Er, LayoutEngineKind::elk_stress, Made::avoid},
        {DiagramType::State, LayoutEngineKind::graphviz, Made::avoid},
        {DiagramType::State, LayoutEngineKind::activity_tile, Made::avoid},
        {DiagramType::C4Container, LayoutEngineKind::grid_band, Made::avoid},
        {DiagramType::PlantumlC4Context, LayoutEngineKind::dagre_self_route, Made::lumaret},
        {DiagramType::Sequence, LayoutEngineKind::dagre, Made::none},
        {DiagramType::Gantt, LayoutEngineKind::dagre_self_route, Made::none},
        {DiagramType::Unknown, LayoutEngineKind::dagre, Made::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(diagram::diagram_type_id(c.kind)) + " by " + std::string(layout::engine_id(c.engine)));
        pipeline::BuildContext context = pipeline::make_build_context(*app, c.kind);
        // Set after make_build_context, so that the row's engine replaces whatever the context was
        // made with.
        context.engine_kind = c.engine;
        EXPECT_EQ(made_by(make_edge_router(c.kind, context).get()), c.want);
    }
}

TEST(MakeEdgeRouter, NoneWithoutARouterProvider) {
    auto app = make_app_state();
    pipeline::BuildContext context = pipeline::make_build_context(*app, DiagramType::Flowchart);
    context.engine_kind = LayoutEngineKind::dagre;
    // Kernels that have an engine provider but no router provider. The context holds just a
    // pointer to them, so they have to live until the calls below are done.
    pipeline::LayoutKernels kernels;
    kernels.engine_provider = std::make_unique<pipeline::DefaultEngineProvider>();
    context.kernels = &kernels;
    EXPECT_EQ(make_edge_router(DiagramType::Flowchart, context), nullptr);
    context.kernels = nullptr;
    EXPECT_EQ(make_edge_router(DiagramType::Flowchart, context), nullptr);
}

TEST(RetainRouterSession, OnlyALiveSessionMovesIntoTheLayoutContext) {
    struct Case {
        const char* name;
        bool session;
        bool layout_context;
        bool retained;
    };
    for (const Case& c : {Case{"live, with a context", true, true, true}, Case{"live, no context", true, false, false},
                          Case{"no session", false, true, false}}) {
        SCOPED_TRACE(c.name);
        auto app = make_app_state();
        pipeline::BuildContext context = pipeline::make_build_context(*app, DiagramType::Flowchart);
        // Clears the context's pointer alone; the app keeps its own layout context, which the last
        // check of the loop reads.
        if (!c.layout_context) context.layout_context = nullptr;
        std::unique_ptr<diagram::layout::IEdgeRouter> router = std::make_unique<testing::IdleEdgeRouter>(c.session);
        // The address is taken before the call, because a retained router is moved out of the
        // unique_ptr. Afterwards it is compared, not dereferenced.
        diagram::layout::IEdgeRouter* made = router.get();
        retain_router_session(router, context);
        // Ownership moves as a whole: either the pointer is emptied and the layout context holds
        // the router, or the caller still owns it and the context does not have it.
        EXPECT_EQ(router == nullptr, c.retained);
        EXPECT_EQ(app->layout_context->router() == made, c.retained);
    }
    // A null router is accepted and leaves the layout context without one, so callers can pass on
    // the result of make_edge_router unchecked.
    std::unique_ptr<diagram::layout::IEdgeRouter> none;
    auto app = make_app_state();
    retain_router_session(none, pipeline::make_build_context(*app, DiagramType::Flowchart));
    EXPECT_EQ(app->layout_context->router(), nullptr);
}

// A laid-out flowchart leaves its router's session to the layout context,
// where drags find it; a kind without a router leaves none.
TEST(FlowchartBody, TheRoutersSessionOutlivesTheBuild) {
    for (const LayoutEngineKind engine : {LayoutEngineKind::dagre, LayoutEngineKind::dagre_self_route,
                                          LayoutEngineKind::grid_band}) {
        SCOPED_TRACE(std::string(layout::engine_id(engine)));
        auto app = make_app_state();
        testing::read_flowchart(*app, "flowchart LR\n  A --> B\n  B --> C\n  A --> C\n");
        pipeline::BuildContext context = testing::context_for(*app, engine);
        std::optional<LayoutFailure> failure;
        // With a slot set, a failed layout is reported here instead of thrown, so the test has to
        // look at it before it trusts the state.
        context.layout_failure = &failure;
        FlowchartState state;
        model_bridge::FlowDiagramBuild converted = model_bridge::view_to_diagram(
            model::resolve_view(*app->canonical.document, active_view_id(*app), {}), nullptr, {});
        // The graph is moved into the call; from here on the state's own graph and layout are the
        // ones to read.
        rebuild_flowchart_layout(state, std::move(converted.graph), converted.overrides, context, nullptr);
        ASSERT_FALSE(failure);
        const diagram::layout::IEdgeRouter* kept = app->layout_context->router();
        const Made want = engine == LayoutEngineKind::dagre              ? Made::avoid
                          : engine == LayoutEngineKind::dagre_self_route ? Made::lumaret
                                                                         : Made::none;
        EXPECT_EQ(made_by(kept), want);
        if (kept != nullptr) {
            EXPECT_TRUE(kept->has_session());
        }
        // One route for each of the three links, also for grid_band, which has no edge router: its
        // routes come from elsewhere.
        EXPECT_EQ(state.layout.edge_routes.size(), 3u);
    }
}

// Past two thousand edges no edge router is asked: such a graph is routed
// box to box in well under a second instead of seconds or minutes.
TEST(FlowchartBody, ACrowdedGraphIsRoutedBoxToBox) {
    for (const LayoutEngineKind engine : {LayoutEngineKind::dagre, LayoutEngineKind::dagre_self_route}) {
        SCOPED_TRACE(std::string(layout::engine_id(engine)));
        auto app = make_app_state();
        std::string text = "flowchart TD\n";
        // Each of the 50 lines links one a node to b0 through b40, which is 41 links, so the graph
        // has 50 * 41 = 2050 edges, just past the limit.
        for (int a = 0; a < 50; ++a) {
            text += "  a" + std::to_string(a) + " --> b0";
            for (int b = 1; b < 41; ++b) text += " & b" + std::to_string(b);
            text += "\n";
        }
        testing::read_flowchart(*app, text);
        pipeline::BuildContext context = testing::context_for(*app, engine);
        std::optional<LayoutFailure> failure;
        context.layout_failure = &failure;
        FlowchartState state;
        model_bridge::FlowDiagramBuild converted = model_bridge::view_to_diagram(
            model::resolve_view(*app->canonical.document, active_view_id(*app), {}), nullptr, {});
        // Guards the premise: if the text gave fewer edges, the checks below would say nothing
        // about the crowded case.
        ASSERT_GT(converted.graph.edges.size(), 2000u);
        rebuild_flowchart_layout(state, std::move(converted.graph), converted.overrides, context, nullptr);
        ASSERT_FALSE(failure);
        EXPECT_EQ(app->layout_context->router(), nullptr) << "no router session";
        EXPECT_EQ(state.layout.edge_routes.size(), state.graph.edges.size()) << "every edge still drawn";
    }
}

// A stored size the engine did not lay out with: the label is wrapped for
// the box that is drawn, not for the box the engine made.
TEST(FlowchartBody, LabelsWrapAtTheDrawnBoxes) {
    struct Case {
        const char* name;
        glm::vec2 size;
    };
    // One size on each side: at 70 wide the label needs more lines, at 400 fewer, so lines wrapped
    // for the engine's own box would differ from the expected ones in at least one case.
    for (const Case& c : {Case{"narrower", {70.0f, 90.0f}}, Case{"wider", {400.0f, 40.0f}}}) {
        SCOPED_TRACE(c.name);
        auto app = make_app_state();
        const std::string label = "a label long enough to wrap twice over";
        testing::read_flowchart(*app, "flowchart LR\n  A[" + label + "] --> B\n");
        // The element is looked up by its displayed name, which is the label, while the graph node
        // further down is found by its Mermaid key "A".
        testing::store_node(*app, label, 0.0f, 0.0f, c.size.x, c.size.y);
        pipeline::BuildContext context = testing::context_for(*app, LayoutEngineKind::dagre);
        std::optional<LayoutFailure> failure;
        context.layout_failure = &failure;
        FlowchartState state;
        model_bridge::FlowDiagramBuild converted = model_bridge::view_to_diagram(
            model::resolve_view(*app->canonical.document, active_view_id(*app), {}), nullptr, {});
        rebuild_flowchart_layout(state, std::move(converted.graph), converted.overrides, context, nullptr);
        ASSERT_FALSE(failure);
        const std::uint32_t a = state.graph.find_node_by_name("A")->id;
        ASSERT_EQ(state.layout.nodes.at(a).width, c.size.x);
        // Measures again on a copy that already has the drawn boxes, with the same configuration.
        // Equal lines then mean that the rebuild measured after the stored size was applied and
        // not before.
        diagram::layout::LayoutResult remeasured = state.layout;
        diagram::layout::measure_node_label_lines(state.graph, pipeline::layout_config_for(context), remeasured);
        ASSERT_EQ(remeasured.node_labels.count(a), 1u);
        EXPECT_EQ(state.layout.node_labels.at(a), remeasured.node_labels.at(a));
    }
}

// A class, ER and state view of the same two boxes and one link, laid out
// by the view rebuild, with what its layout-only member lays out again.
struct GraphKindCase {
    const char* name;
    const char* text;
    DiagramType kind;
    std::function<diagram::layout::StructureLayout(const DiagramState&, const pipeline::BuildContext&)> relayout;
};

// Feeds the model and graph of a finished rebuild back into the structure layout. std::get throws
// when the state holds another alternative, so each of these helpers must stay paired with its own
// diagram kind in kGraphKinds.
diagram::layout::StructureLayout class_structure(const DiagramState& state, const pipeline::BuildContext& build) {
    const ClassState& laid_out = std::get<ClassState>(state);
    diagram::layout::StructureLayout out;
    return run_class_structure_layout(out, laid_out.model, laid_out.flowchart.graph, build);
}

diagram::layout::StructureLayout er_structure(const DiagramState& state, const pipeline::BuildContext& build) {
    const ErState& laid_out = std::get<ErState>(state);
    diagram::layout::StructureLayout out;
    return run_er_structure_layout(out, laid_out.model, laid_out.flowchart.graph, build);
}

// Unlike the class and ER helpers this one passes no graph: the state layout takes just the model.
diagram::layout::StructureLayout state_structure(const DiagramState& state, const pipeline::BuildContext& build) {
    diagram::layout::StructureLayout out;
    return run_state_structure_layout(out, std::get<StateDiagramState>(state).model, build);
}

const GraphKindCase kGraphKinds[] = {
    {"class", "classDiagram\n  class Bank\n  class Account\n  Bank --> Account : holds\n", DiagramType::Class,
     class_structure},
    {"er", "erDiagram\n  BANK ||--o{ ACCOUNT : holds\n", DiagramType::Er, er_structure},
    {"state", "stateDiagram-v2\n  Bank --> Account : holds\n", DiagramType::State, state_structure},
};

// An app with one diagram read in, and the build context made from it. The app must be declared
// before the context: members are initialised in declaration order, and read fills the app while
// the context is being initialised.
struct GraphKindView {
    std::unique_ptr<AppState> app = make_app_state();
    pipeline::BuildContext build;

    explicit GraphKindView(const GraphKindCase& c) : build(read(*app, c)) {}

    static pipeline::BuildContext read(AppState& app, const GraphKindCase& c) {
        // Reads class, ER and state text as well, in spite of its name: the path it sets names
        // Mermaid, and the text itself tells which diagram it is.
        testing::read_flowchart(app, c.text);
        pipeline::BuildContext build = pipeline::make_build_context(app, c.kind);
        build.engine_kind = LayoutEngineKind::dagre;
        return build;
    }

    // Runs the full rebuild with the context as it stands now, so a test can change build between
    // two calls and compare the states.
    DiagramState rebuild() const {
        return rebuild_view_state(*app->canonical.document, active_view_id(*app), pipeline::layout_config_for(build),
                                  ViewRebuildMode::full, build, nullptr, nullptr, {});
    }
};

// The layout-only members lay out again what the full layout placed, with
// the same engine: every box where the full layout put it, no route, and no
// router left for the canvas.
TEST(StructureLayout, BoxesAsTheFullLayoutPlacesThemAndNoRoutes) {
    for (const GraphKindCase& c : kGraphKinds) {
        SCOPED_TRACE(c.name);
        GraphKindView view(c);
        const DiagramState full = view.rebuild();
        const FlowchartState* part = graph_state_part(full);
        ASSERT_NE(part, nullptr);
        ASSERT_NE(view.build.layout_context, nullptr);
        // The full rebuild may have left its router here. Without the reset, the nullptr check
        // below could not tell that router from one left by the structure run.
        view.build.layout_context->reset_router();

        const diagram::layout::StructureLayout structure = c.relayout(full, view.build);
        EXPECT_TRUE(structure.layout.edge_routes.empty());
        EXPECT_EQ(view.build.layout_context->router(), nullptr);
        std::size_t placed = 0;
        for (const diagram::DiagramNode& node : part->graph.nodes) {
            // Compared with base_layout, the boxes as the engine placed them. Nodes the engine did
            // not place are skipped and not counted.
            const auto engine = part->base_layout.nodes.find(node.id);
            if (engine == part->base_layout.nodes.end()) continue;
            ++placed;
            const auto box = structure.layout.nodes.find(node.id);
            ASSERT_NE(box, structure.layout.nodes.end()) << node.name;
            EXPECT_EQ(box->second, engine->second) << node.name;
        }
        // Keeps the loop from passing with nothing compared: both boxes of the diagram have to be
        // placed.
        EXPECT_GE(placed, 2u);
    }
}

// A layout-only run that throws: with the build's failure slot the first
// failure of the build stays there, named by the engine and the
// "layout-structure" stage, and the result is empty; without a slot the
// exception reaches the caller.
TEST(StructureLayout, AFailureLandsInTheSlotAsTheStructureStage) {
    for (const GraphKindCase& c : kGraphKinds) {
        SCOPED_TRACE(c.name);
        GraphKindView view(c);
        const DiagramState full = view.rebuild();
        ASSERT_NE(graph_state_part(full), nullptr);

        testing::ThrowingProvider provider;
        // A copy, so the throwing provider and the slot stay out of the view's own context. The
        // provider is held by pointer and must outlive the calls.
        pipeline::BuildContext build = view.build;
        build.engine_provider = &provider;
        // No slot is set yet, so the engine's exception comes out to the caller.
        EXPECT_THROW(c.relayout(full, build), std::runtime_error);

        std::optional<LayoutFailure> slot;
        build.layout_failure = &slot;
        EXPECT_TRUE(c.relayout(full, build).layout.nodes.empty());
        // The failure is made up of the engine's name, the exception's text and the stage.
        const LayoutFailure first{"thrower", "no room for boxes", LayoutStage::layout_structure};
        EXPECT_EQ(slot, first);

        const LayoutFailure earlier{"dagre", "router gave up", LayoutStage::engine_layout};
        // The slot is filled before the run: the new failure must not replace the earlier one,
        // though the result is still empty.
        slot = earlier;
        EXPECT_TRUE(c.relayout(full, build).layout.nodes.empty());
        EXPECT_EQ(slot, earlier);
    }
}

// A build that asks for layout debug data leaves the report of the drawn
// layout in the state; one that does not leaves none.
TEST(LayoutDebugData, OnlyABuildThatAsksForItGetsAReport) {
    for (const GraphKindCase& c : kGraphKinds) {
        SCOPED_TRACE(c.name);
        GraphKindView view(c);
        // The temporary state lives until the end of this statement, long enough for the check.
        // The second rebuild is kept in a variable because part refers into it.
        EXPECT_FALSE(graph_state_part(view.rebuild())->debug_report.has_value());
        view.build.layout_debug = true;
        const DiagramState state = view.rebuild();
        const FlowchartState& part = *graph_state_part(state);
        ASSERT_TRUE(part.debug_report.has_value());
        // The report covers the whole drawn graph, with one count for the nodes and one entry per
        // edge.
        EXPECT_EQ(part.debug_report->real_count, part.graph.nodes.size());
        EXPECT_EQ(part.debug_report->edges.size(), part.graph.edges.size());
    }
}

}  // namespace
}  // namespace app::detail
