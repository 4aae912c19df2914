/*
 * Checks how a view is rebuilt into a diagram state: which view types give a flowchart, which mode
 * runs a layout engine, and which router a layout run gets. The rebuild tests read the triangle
 * into an app state, edit the view, its stored geometry or the build context, call the rebuild
 * helper and look at the resulting state or at the engine report. When the context has a failure
 * slot, a failing stage does not throw out of the build: the first failure is recorded and the
 * state comes back empty. Fake routers and providers force a failure or a router choice.
 */
#include "app/rebuild/view_rebuild.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/pipeline/layout_context.hpp"
#include "app/rebuild/active_diagram_state.hpp"
#include "layout/routing/default_edge_router_provider.hpp"
#include "rebuild_fixtures.hpp"

namespace app {
namespace {

using layout::LayoutEngineKind;

constexpr const char* kTriangle = "flowchart LR\n  A --> B\n  B --> C\n  A --> C\n";

// With a null slot the stage's exception reaches the caller. With one, the stage returns false and
// the slot takes the name, the message and the stage. A slot that is already filled stays as it
// is, though the later failing stage still returns false.
TEST(RunGuardedStage, KeepsTheFirstFailureOfABuild) {
    const auto throws = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(detail::run_guarded_stage(nullptr, "router", LayoutStage::override_apply, throws), std::runtime_error);

    std::optional<LayoutFailure> slot;
    EXPECT_TRUE(detail::run_guarded_stage(&slot, "router", LayoutStage::override_apply, [] {}));
    EXPECT_FALSE(slot);
    EXPECT_FALSE(detail::run_guarded_stage(&slot, "router", LayoutStage::override_apply, throws));
    EXPECT_EQ(slot, (LayoutFailure{"router", "boom", LayoutStage::override_apply}));
    EXPECT_FALSE(detail::run_guarded_stage(&slot, "sequence", LayoutStage::sequence_layout,
                                           [] { throw std::logic_error("later"); }));
    EXPECT_EQ(slot, (LayoutFailure{"router", "boom", LayoutStage::override_apply}));
}

// The import name takes precedence over the id and the name only when it holds text: a property
// that is present but empty counts as missing. element_name_key ignores it and stays at Checkout
// even when the import name is C.
TEST(ElementKeys, AnEmptyImportNameNamesNothing) {
    model::Element element;
    element.id = "el_1";
    element.name = "Checkout";
    EXPECT_EQ(detail::element_import_name_or_id(element), "el_1");
    EXPECT_EQ(detail::element_import_name_or_name(element), "Checkout");
    element.properties.slot("import_name") = "";
    EXPECT_EQ(detail::element_import_name_or_id(element), "el_1");
    EXPECT_EQ(detail::element_import_name_or_name(element), "Checkout");
    element.properties.slot("import_name") = "C";
    EXPECT_EQ(detail::element_import_name_or_id(element), "C");
    EXPECT_EQ(detail::element_import_name_or_name(element), "C");
    EXPECT_EQ(detail::element_name_key(element), "Checkout");
}

// Rebuilds the active view with a config derived from the given context, so the two always agree.
// The document has to be loaded first, since its pointer is dereferenced here. The geometry-only
// tests pass the earlier state as previous, and usage receives the name of what laid the view out.
DiagramState rebuild(AppState& app, const pipeline::BuildContext& context, ViewRebuildMode mode,
                     const DiagramState* previous = nullptr, pipeline::EngineReport* usage = nullptr) {
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(context);
    return rebuild_view_state(*app.canonical.document, active_view_id(app), config, mode, context, previous, usage, {});
}

TEST(RebuildViewState, OnlyFlowchartViewsAreRebuiltYet) {
    struct Case {
        const char* name;
        model::ViewType type;
        bool lists_unknown;  // the view lists only elements that do not resolve
        DiagramStateIndex want;
    };
    const Case cases[] = {
        {"generic", model::ViewType::Generic, false, DiagramStateIndex::flowchart_family},
        {"generic of unknown elements", model::ViewType::Generic, true, DiagramStateIndex::flowchart_family},
        {"custom", model::ViewType::Custom, false, DiagramStateIndex::empty},
        {"archimate", model::ViewType::ArchiMateIntroductory, false, DiagramStateIndex::empty},
        {"class of unknown elements", model::ViewType::ClassDiagram, true, DiagramStateIndex::empty},
        {"mixed", model::ViewType::Mixed, true, DiagramStateIndex::empty},
        {"sequence", model::ViewType::SequenceDiagram, false, DiagramStateIndex::empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app_state();
        testing::read_flowchart(*app, kTriangle);
        model::View& view = testing::active_view_of(*app);
        view.type = c.type;
        if (c.lists_unknown) view.element_ids = {"gone_1", "gone_2"};
        const DiagramState state = rebuild(*app, testing::context_for(*app, LayoutEngineKind::dagre),
                                           ViewRebuildMode::full);
        EXPECT_EQ(diagram_state_index(state), c.want);
    }
    auto app = make_app_state();
    testing::read_flowchart(*app, kTriangle);
    const pipeline::BuildContext context = testing::context_for(*app, LayoutEngineKind::dagre);
    // An unknown view id gives the empty state and no exception.
    EXPECT_EQ(diagram_state_index(rebuild_view_state(*app->canonical.document, "no such view", {},
                                                     ViewRebuildMode::full, context, nullptr, nullptr, {})),
              DiagramStateIndex::empty);
}

// The returned reference points into the state, so the state must outlive it. The state has to
// hold a flowchart, or std::get throws, and the name must be in the graph because the found node
// is dereferenced directly.
const diagram::layout::NodeBox& box_of(const DiagramState& state, const char* name) {
    const FlowchartState& flowchart = std::get<FlowchartFamilyState>(state).flowchart;
    return flowchart.layout.nodes.at(flowchart.graph.find_node_by_name(name)->id);
}

TEST(RebuildModes, WhatLaidTheViewOut) {
    auto app = make_app_state();
    testing::read_flowchart(*app, kTriangle);
    // Gives all three nodes a stored place and size, which lets the restore mode do without an
    // engine. B and C are then moved; A stays at 0, 0.
    for (const char* name : {"A", "B", "C"}) testing::store_node(*app, name, 0.0f, 0.0f, 60.0f, 30.0f);
    testing::store_node(*app, "B", 200.0f, 10.0f, 60.0f, 30.0f);
    testing::store_node(*app, "C", 400.0f, 10.0f, 60.0f, 30.0f);
    const pipeline::BuildContext context = testing::context_for(*app, LayoutEngineKind::dagre);

    pipeline::EngineReport restored;
    const DiagramState state = rebuild(*app, context, ViewRebuildMode::restore, nullptr, &restored);
    EXPECT_EQ(restored.engine, "restored");
    EXPECT_EQ(box_of(state, "B").x, 200.0f);
    EXPECT_EQ(box_of(state, "C").width, 60.0f);

    pipeline::EngineReport full;
    const DiagramState laid_out = rebuild(*app, context, ViewRebuildMode::full, nullptr, &full);
    EXPECT_EQ(full.engine, "dagre");
    // dagre ran, yet B sits at its stored x of 200: a stored position wins over the engine's in a
    // full layout as well.
    EXPECT_EQ(box_of(laid_out, "B").x, 200.0f);

    // Without a router session the geometry-only mode lays out in full.
    pipeline::BuildContext sessionless = context;
    sessionless.layout_context = nullptr;
    pipeline::EngineReport fell_back;
    rebuild(*app, sessionless, ViewRebuildMode::geometry_only, &laid_out, &fell_back);
    EXPECT_EQ(fell_back.engine, "dagre");

    // With one, only the stored geometry moves: no engine runs.
    testing::store_node(*app, "C", 420.0f, 90.0f, 60.0f, 30.0f);
    pipeline::EngineReport updated;
    const DiagramState moved = rebuild(*app, context, ViewRebuildMode::geometry_only, &laid_out, &updated);
    // The report keeps its initial empty name, which is how a rebuild without an engine run shows.
    EXPECT_EQ(updated.engine, "");
    EXPECT_EQ(box_of(moved, "C").x, 420.0f);
    EXPECT_EQ(box_of(moved, "C").y, 90.0f);
    // Only C was stored anew, so A's box must equal the one in the previous state.
    EXPECT_EQ(box_of(moved, "A"), box_of(laid_out, "A"));
}

// Routes everything once, then throws.
class ThrowingRouter final : public diagram::layout::IEdgeRouter {
public:
    void route_all(const diagram::DiagramGraph&, const diagram::layout::LayoutResult&,
                   const diagram::layout::LayoutConfig&) override {
        throw std::runtime_error("router gave up");
    }
    bool reroute_edges(const diagram::DiagramGraph&, diagram::layout::LayoutResult&,
                       const std::unordered_set<std::uint32_t>&, bool, bool) override {
        throw std::runtime_error("router gave up");
    }
    bool has_session() const override { return false; }
    bool write_routes(const diagram::DiagramGraph&, diagram::layout::LayoutResult&) override { return false; }
};

// Hands out a new throwing router whatever selection is asked for, so no choice of engine or kind
// avoids the failure.
class ThrowingRouterProvider final : public diagram::layout::IEdgeRouterProvider {
public:
    std::unique_ptr<diagram::layout::IEdgeRouter> router_for(const diagram::layout::RouterSelection&) const override {
        return std::make_unique<ThrowingRouter>();
    }
};

TEST(RebuildModes, AThrowingRouterLeavesTheFirstFailureInTheSlot) {
    auto app = make_app_state();
    testing::read_flowchart(*app, kTriangle);
    // Owns both providers. It is declared before the layout context, which is given a raw pointer
    // to the router provider, and is therefore destroyed after it.
    pipeline::LayoutKernels kernels;
    kernels.engine_provider = std::make_unique<pipeline::DefaultEngineProvider>();
    kernels.edge_router_provider = std::make_unique<ThrowingRouterProvider>();
    pipeline::LayoutContext layout_context(kernels.edge_router_provider.get());
    pipeline::BuildContext context = testing::context_for(*app, LayoutEngineKind::dagre);
    context.kernels = &kernels;
    context.engine_provider = kernels.engine_provider.get();
    context.layout_context = &layout_context;
    std::optional<LayoutFailure> slot;
    // With a slot set, the router's exception is recorded here; with none it would leave rebuild
    // and end the test.
    context.layout_failure = &slot;

    const DiagramState first = rebuild(*app, context, ViewRebuildMode::full);
    EXPECT_EQ(diagram_state_index(first), DiagramStateIndex::empty);
    ASSERT_TRUE(slot);
    // The router throws while the engine's layout stage runs, so the failure names dagre and that
    // stage but carries the router's message.
    EXPECT_EQ(*slot, (LayoutFailure{"dagre", "router gave up", LayoutStage::engine_layout}));

    // A later stage of the same build fails too: the slot keeps the first.
    const DiagramState laid_out = [&] {
        // The geometry-only builds below need a good previous state, so it comes from a context
        // without the throwing provider.
        pipeline::BuildContext plain = testing::context_for(*app, LayoutEngineKind::dagre);
        return rebuild(*app, plain, ViewRebuildMode::full);
    }();
    testing::store_node(*app, "C", 420.0f, 90.0f);
    layout_context.reset_router();
    // The layout context is present, so this mode does not fall back to a full layout. The build
    // fails in a later stage, but the slot is still filled from the first build.
    const DiagramState second = rebuild(*app, context, ViewRebuildMode::geometry_only, &laid_out);
    EXPECT_EQ(diagram_state_index(second), DiagramStateIndex::empty);
    EXPECT_EQ(*slot, (LayoutFailure{"dagre", "router gave up", LayoutStage::engine_layout}));

    // On its own, that stage's failure names the router and its stage.
    slot.reset();
    rebuild(*app, context, ViewRebuildMode::geometry_only, &laid_out);
    EXPECT_EQ(*slot, (LayoutFailure{"router", "router gave up", LayoutStage::override_apply}));
}

// Never asked to route here.
class IdleFixedRouter final : public layout::IFixedPositionRouter {
public:
    bool supports_edge_ports() const override { return false; }
    bool route_only_available() const override { return true; }
    std::optional<layout::LayoutOutput> route(const layout::LayoutInput&, const layout::NodePositions&) const override {
        return std::nullopt;
    }
};

// Offers its fixed-position router for the graphviz kind.
class FixedOfferingProvider final : public pipeline::IEngineProvider {
public:
    // Keeps the pointer without owning it, so the router must outlive the provider.
    explicit FixedOfferingProvider(const layout::IFixedPositionRouter* router) : router_(router) {}
    // The choice of engine is left to the default provider, so this fake differs from it just in
    // the fixed-position router.
    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        return inner_.engine_for(request);
    }
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest& request) override {
        return inner_.engine_without_fallback(request);
    }
    const layout::IFixedPositionRouter* fixed_position_router(layout::LayoutEngineKind kind) override {
        return kind == layout::LayoutEngineKind::graphviz ? router_ : nullptr;
    }

private:
    pipeline::DefaultEngineProvider inner_;
    const layout::IFixedPositionRouter* router_;
};

// A flowchart laid out by graphviz gets the fixed-position router even though a session is there,
// but a state diagram by the same engine gets the session. grid_band gets no router despite the
// session, and dagre without a session gets none either.
TEST(LayoutRunOptions, SessionRouterFixedRouterOrNone) {
    auto app = make_app_state();
    testing::read_flowchart(*app, kTriangle);
    const model::ResolvedView view = model::resolve_view(*app->canonical.document, active_view_id(*app), {});
    const diagram::DiagramGraph graph;
    const diagram::layout::LayoutResult layout;
    const diagram::layout::LayoutConfig config;
    const IdleFixedRouter idle;
    const layout::IFixedPositionRouter* fixed = &idle;
    FixedOfferingProvider provider(fixed);
    struct Case {
        const char* name;
        diagram::DiagramType kind;
        LayoutEngineKind engine;
        bool layout_context;
        // Compared with the variant's index, so these numbers depend on the order of its
        // alternatives.
        std::size_t want;  // 0 session, 1 fixed, 2 none
    };
    const Case cases[] = {
        {"flowchart by graphviz", diagram::DiagramType::Flowchart, LayoutEngineKind::graphviz, true, 1},
        {"flowchart by dagre", diagram::DiagramType::Flowchart, LayoutEngineKind::dagre, true, 0},
        {"flowchart by dagre, no session", diagram::DiagramType::Flowchart, LayoutEngineKind::dagre, false, 2},
        {"flowchart by grid-band", diagram::DiagramType::Flowchart, LayoutEngineKind::grid_band, true, 2},
        {"C4 by dagre-self-route", diagram::DiagramType::C4Context, LayoutEngineKind::dagre_self_route, true, 0},
        {"state by graphviz", diagram::DiagramType::State, LayoutEngineKind::graphviz, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pipeline::BuildContext context = testing::context_for(*app, c.engine);
        context.engine_provider = &provider;
        if (!c.layout_context) context.layout_context = nullptr;
        detail::ViewRebuild rebuild(view, config, context, ViewRebuildMode::full, nullptr, nullptr);
        // Set by hand after construction, because the view was read from a flowchart in every
        // case.
        rebuild.diagram_kind = c.kind;
        const detail::LayoutRunOptions options = detail::make_layout_run_options(rebuild, graph, layout);
        EXPECT_EQ(options.router.index(), c.want);
        // The options hold the config's address, so the config must outlive them.
        EXPECT_EQ(options.layout_config, &config);
        if (c.want == 1) {
            EXPECT_EQ(std::get<detail::FixedPositionRouter>(options.router).router, fixed);
        }
    }
}

}  // namespace
}  // namespace app
