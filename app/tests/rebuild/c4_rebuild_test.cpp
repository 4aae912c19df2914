/*
 * Runs whole rebuilds of a small bank diagram, from its text through the loaded model to the
 * laid-out C4 state, and checks the tables that drawing depends on. A fixture loads the text into
 * an app state, lets a test store positions in the active view and then rebuilds in full, restore
 * or geometry-only mode. Stored positions take effect at the next rebuild, so the order of storing
 * and rebuilding decides what each state shows. The state carries two layouts: the base one, as
 * the engine left it, and the drawn one, which takes up stored geometry and holds the C4 tables.
 */
#include "app/rebuild/c4_rebuild.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "diagram/interaction/generic_overrides.hpp"
#include "model/fields/import_name.hpp"
#include "rebuild_fixtures.hpp"

namespace app {
namespace {

using layout::LayoutEngineKind;

// A person outside, a bank boundary holding a system and a nested core
// boundary with its database.
constexpr const char* kBank =
    "C4Context\n"
    "  title Bank\n"
    "  Person(user, \"Customer\", \"Holds an account\")\n"
    "  Enterprise_Boundary(bank, \"Bank\") {\n"
    "    System(web, \"Web app\", \"Shows the account\")\n"
    "    System_Boundary(core, \"Core\") {\n"
    "      SystemDb(db, \"Ledger\", \"Keeps the money\")\n"
    "    }\n"
    "  }\n"
    "  Rel(user, web, \"Uses\")\n"
    "  Rel(web, db, \"Reads\", \"SQL\")\n";

// The id of the element drawn under the alias.
std::string element_with_alias(const AppState& app, const std::string& alias) {
    for (const model::Element& element : app.canonical.document->elements()) {
        if (model::import_name_of(element) == alias) return element.id;
    }
    // Throwing ends the test at a mistyped alias, where an empty id would let store() write an
    // entry that belongs to no element.
    throw std::runtime_error("no element " + alias);
}

// Owns the app state, so a view or document taken from it is valid only as long as this object
// lives. Each test makes its own, which keeps stored positions from leaking between tests.
struct C4View {
    std::unique_ptr<AppState> app = make_app_state();

    explicit C4View(const std::string& text = kBank) {
        app->active_path = "/p/bank.mmd";
        app->document_text.text = text;
        load_active_document(*app, app->active_path);
        // Stops here if the text did not load, because the other methods dereference the document
        // without checking it.
        if (!app->canonical.has_model || !app->canonical.document) throw std::runtime_error("no canonical model");
    }
    model::View& view() { return testing::active_view_of(*app); }
    // Returns a fresh context by value, so a test can change the engine kind, provider or failure
    // slot without touching later builds.
    pipeline::BuildContext context(LayoutEngineKind engine = LayoutEngineKind::dagre) {
        pipeline::BuildContext build = pipeline::make_build_context(*app, diagram::DiagramType::C4Context);
        build.engine_kind = engine;
        return build;
    }
    DiagramState rebuild(const pipeline::BuildContext& build, ViewRebuildMode mode,
                         const DiagramState* previous = nullptr, pipeline::EngineReport* usage = nullptr) {
        // The config is derived from the same build that is passed on, so a changed engine kind
        // reaches both.
        const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
        return rebuild_view_state(*app->canonical.document, active_view_id(*app), config, mode, build, previous,
                                  usage, {});
    }
    void store(const std::string& name, float x, float y) {
        // Stored under the element's model id, not its alias. The entry is created if missing and
        // overwritten otherwise, so storing the same element twice keeps the later position.
        model::NodeLayout& entry = view().layout.nodes[element_with_alias(*app, name)];
        entry.x = x;
        entry.y = y;
        // The coordinates alone are not enough: this flag marks the entry as having a position,
        // and the origin below marks it as stored.
        entry.has_position = true;
        entry.origin = model::GeometryOrigin::Stored;
    }
};

const C4State& c4_of(const DiagramState& state) { return std::get<C4State>(state); }

// Goes from alias to node id and from there to the box. Either at() throws if the entry is
// missing. The reference points into the state, so the state must outlive it.
const diagram::layout::NodeBox& box_of(const C4State& state, const std::string& alias) {
    return state.flowchart.layout.nodes.at(state.flowchart.node_index.at(alias));
}

using Aliases = std::vector<std::string>;

// A full rebuild lays the view out with the C4 layout: every element has a
// box, the nested boundaries have frames around their members, the tables
// list children in model order, each relationship has its edge and label,
// and the drawn layout starts as the engine layout.
TEST(C4Rebuild, FullRebuildFillsTheTables) {
    C4View bank;
    pipeline::EngineReport usage;
    const DiagramState state = bank.rebuild(bank.context(), ViewRebuildMode::full, nullptr, &usage);
    // An assertion rather than an expectation, since c4_of would throw on a state of another type.
    ASSERT_EQ(diagram_state_index(state), DiagramStateIndex::c4);
    const C4State& c4 = c4_of(state);
    EXPECT_EQ(c4.c4_kind, C4Kind::context);
    ASSERT_TRUE(c4.model);
    EXPECT_EQ(c4.settings.label_format, diagram::LabelTextFormat::Plain);

    for (const char* alias : {"user", "web", "db"}) {
        SCOPED_TRACE(alias);
        const diagram::layout::NodeBox& box = box_of(c4, alias);
        EXPECT_GT(box.width, 0.0f);
        EXPECT_GT(box.height, 0.0f);
        EXPECT_TRUE(c4.flowchart.layout.c4_element_layouts.contains(alias));
    }
    // Frames are keyed by subgraph id, so the alias has to be turned into an id through
    // boundary_index first.
    const ui2::Rect& bank_box = c4.flowchart.layout.subgraph_boxes.at(c4.boundary_index.at("bank"));
    const ui2::Rect& core_box = c4.flowchart.layout.subgraph_boxes.at(c4.boundary_index.at("core"));
    const diagram::layout::NodeBox& db = box_of(c4, "db");
    // The frames are checked by containment, not by fixed numbers, so the test does not depend on
    // the sizes and gaps the engine chooses.
    EXPECT_LE(core_box.x, db.x);
    EXPECT_GE(core_box.x + core_box.width, db.x + db.width);
    EXPECT_LE(bank_box.x, core_box.x);
    EXPECT_GE(bank_box.y + bank_box.height, core_box.y + core_box.height);

    // The empty alias stands for the top level. Boundaries and elements are kept in separate
    // tables, so "bank" is listed here and "user" in the table below.
    EXPECT_EQ(c4.flowchart.layout.c4_boundary_children.at(""), (Aliases{"bank"}));
    EXPECT_EQ(c4.flowchart.layout.c4_boundary_children.at("bank"), (Aliases{"core"}));
    EXPECT_EQ(c4.flowchart.layout.c4_boundary_elements.at(""), (Aliases{"user"}));
    EXPECT_EQ(c4.flowchart.layout.c4_boundary_elements.at("bank"), (Aliases{"web"}));
    EXPECT_EQ(c4.flowchart.layout.c4_boundary_elements.at("core"), (Aliases{"db"}));
    EXPECT_EQ(c4.flowchart.layout.c4_element_parent.at("db"), "core");

    ASSERT_EQ(c4.flowchart.layout.c4_edge_of_relationship.size(), 2u);
    for (std::uint32_t edge : c4.flowchart.layout.c4_edge_of_relationship) {
        // Edge id 0 means that the relationship has no edge, so it must not turn up for either of
        // the two.
        EXPECT_NE(edge, 0u);
        EXPECT_TRUE(c4.flowchart.layout.c4_relationship_labels.contains(edge));
        // A line needs at least a start and an end point to be drawn.
        EXPECT_GE(c4.flowchart.layout.edge_routes.at(edge).size(), 2u);
    }
    EXPECT_EQ(c4.flowchart.node_elements.at("web"), element_with_alias(*bank.app, "web"));
    EXPECT_EQ(c4.flowchart.edge_index.relationship_by_edge.size(), 2u);

    // Exact equality is right here: nothing is stored in this view, so nothing has moved the drawn
    // layout away from the base.
    EXPECT_EQ(c4.flowchart.layout.nodes, c4.flowchart.base_layout.nodes);
    EXPECT_EQ(c4.flowchart.layout.subgraph_boxes, c4.flowchart.base_layout.subgraph_boxes);
    EXPECT_EQ(c4.flowchart.layout.edge_routes, c4.flowchart.base_layout.edge_routes);
    // Only asks that some engine was named. An empty name is how a rebuild that ran no engine
    // looks.
    EXPECT_FALSE(usage.engine.empty());
}

// The layout run hands back the laid-out state: its tables moved out of the
// result, the drawn layout a copy of the engine layout. A view without
// stored positions is routed once and leaves no router session behind.
TEST(C4Rebuild, LayoutRunMovesTheResultIntoTheState) {
    C4View bank;
    const pipeline::BuildContext build = bank.context(LayoutEngineKind::grid_band);
    const model::ResolvedView view = model::resolve_view(*bank.app->canonical.document, active_view_id(*bank.app), {});
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
    pipeline::EngineReport usage;
    // Holds what the layout step needs besides the state. The engine's name comes back through the
    // usage pointer given here.
    const detail::ViewRebuild rebuild(view, config, build, ViewRebuildMode::full, nullptr, &usage);
    // The step before layout: the graph and the style tables are already filled, but there are no
    // boxes yet.
    const C4State built = detail::c4_state_from_view(view);
    EXPECT_TRUE(built.flowchart.layout.nodes.empty());
    EXPECT_TRUE(built.flowchart.graph.find_subgraph_by_name("core") != nullptr);
    EXPECT_EQ(built.style_tables.elements.size(), 3u);

    // Lays out a copy, so the state built above stays as it was.
    const C4State laid_out = detail::run_c4_layout(C4State(built), rebuild);
    const diagram::layout::LayoutResult& base = laid_out.flowchart.base_layout;
    EXPECT_EQ(laid_out.flowchart.layout.nodes, base.nodes);
    EXPECT_EQ(laid_out.flowchart.layout.edge_routes, base.edge_routes);
    EXPECT_EQ(laid_out.flowchart.layout.subgraph_boxes, base.subgraph_boxes);
    EXPECT_EQ(base.nodes.size(), 3u);
    // The base keeps the boxes and routes but not the lookup tables. The element texts are now
    // found on the drawn layout, and the ids by name in node_index.
    EXPECT_TRUE(base.c4_element_layouts.empty());
    EXPECT_TRUE(base.node_ids_by_name.empty());
    EXPECT_EQ(laid_out.flowchart.layout.c4_element_layouts.size(), 3u);
    EXPECT_EQ(laid_out.flowchart.node_index.size(), 3u);
    EXPECT_EQ(laid_out.boundary_index.size(), 2u);
    // Rows were asked for by kind, so "grid-band" is the requested engine here and not a fallback.
    EXPECT_EQ(usage.engine, "grid-band");
    EXPECT_FALSE(usage.used_fallback);

    const DiagramState state = bank.rebuild(build, ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(state), DiagramStateIndex::c4);
    ASSERT_NE(bank.app->layout_context, nullptr);
    // The layout context itself remains; only its router is absent.
    EXPECT_EQ(bank.app->layout_context->router(), nullptr);
}

// A kernel the build supplies lays the view out in place of the built-in one.
TEST(C4Rebuild, TheBuildsOwnKernelIsUsed) {
    // Counts its calls and leaves the work to the built-in kernel, so its result can be compared
    // with a run that does not use it.
    struct CountingKernel final : diagram::layout::IC4LayoutKernel {
        // Mutable because layout() is const but still has to count.
        mutable int calls = 0;
        diagram::layout::LayoutResult layout(diagram::layout::c4::C4LayoutRequest&& request,
                                             const ::layout::ILayoutEngine& engine) const override {
            ++calls;
            return diagram::layout::C4LayoutKernel{}.layout(std::move(request), engine);
        }
    };
    C4View bank;
    pipeline::BuildContext build = bank.context(LayoutEngineKind::grid_band);
    // Made before the kernel is supplied, so this run gives the boxes to compare with.
    const DiagramState built_in = bank.rebuild(build, ViewRebuildMode::full);
    pipeline::LayoutKernels kernels;
    auto kernel = std::make_unique<CountingKernel>();
    // Taken before the pointer is moved away. The kernel stays at the same address, so the
    // reference is good for as long as kernels owns it.
    const CountingKernel& counted = *kernel;
    kernels.c4_kernel = std::move(kernel);
    // The build only points at this local object, so it has to live until the rebuild has
    // returned.
    build.kernels = &kernels;
    const DiagramState state = bank.rebuild(build, ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(state), DiagramStateIndex::c4);
    EXPECT_EQ(counted.calls, 1);
    EXPECT_EQ(c4_of(state).flowchart.layout.nodes, c4_of(built_in).flowchart.layout.nodes);
}

// The full rebuild places a stored element where it was stored, but
// leaves the stored route of a relationship to the layout.
TEST(C4Rebuild, FullRebuildKeepsStoredPositionsNotStoredRoutes) {
    C4View bank;
    bank.store("user", 900.0f, 700.0f);
    const model::Relationship& uses = bank.app->canonical.document->relationships().front();
    model::EdgeLayout& route = bank.view().layout.edges[uses.id];
    // The points at -500 and -400 are far off to the left on purpose. If the stored route were
    // used, the check below would meet an x of -500, which is not greater than -300, and fail.
    route.waypoints = {{901.0f, 701.0f}, {-500.0f, -500.0f}, {-400.0f, -400.0f}};
    route.origin = model::GeometryOrigin::Stored;

    const DiagramState state = bank.rebuild(bank.context(), ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(state), DiagramStateIndex::c4);
    const C4State& c4 = c4_of(state);
    // Compared exactly, since a stored coordinate is to be taken over without rounding or
    // shifting.
    EXPECT_EQ(box_of(c4, "user").x, 900.0f);
    EXPECT_EQ(box_of(c4, "user").y, 700.0f);
    for (const auto& [edge, points] : c4.flowchart.layout.edge_routes) {
        for (const glm::vec2& point : points) EXPECT_GT(point.x, -300.0f) << "edge " << edge;
    }
}

// Restore mode places every item from the stored layout and says so.
TEST(C4Rebuild, RestorePlacesFromTheStoredLayout) {
    C4View bank;
    // All three elements get a position but no boundary does, so the frames have to be worked out
    // from their members.
    bank.store("user", 10.0f, 20.0f);
    bank.store("web", 300.0f, 20.0f);
    bank.store("db", 300.0f, 300.0f);
    pipeline::EngineReport usage;
    const DiagramState state = bank.rebuild(bank.context(), ViewRebuildMode::restore, nullptr, &usage);
    ASSERT_EQ(diagram_state_index(state), DiagramStateIndex::c4);
    EXPECT_EQ(usage.engine, "restored");
    const C4State& c4 = c4_of(state);
    EXPECT_EQ(box_of(c4, "web").x, 300.0f);
    EXPECT_EQ(box_of(c4, "db").y, 300.0f);
    EXPECT_EQ(c4.flowchart.layout.c4_boundary_elements.at("core"), (Aliases{"db"}));
    EXPECT_EQ(c4.flowchart.layout.c4_boundary_children.at(""), (Aliases{"bank"}));
    ASSERT_EQ(c4.flowchart.layout.c4_edge_of_relationship.size(), 2u);
    // Slot 1 belongs to the second relationship, the one that runs from "web" into the nested
    // boundary.
    EXPECT_NE(c4.flowchart.layout.c4_edge_of_relationship[1], 0u);
    EXPECT_TRUE(c4.flowchart.layout.c4_relationship_labels.contains(c4.flowchart.layout.c4_edge_of_relationship[1]));
    EXPECT_TRUE(c4.flowchart.layout.c4_element_layouts.contains("db"));
    const ui2::Rect& core = c4.flowchart.layout.subgraph_boxes.at(c4.boundary_index.at("core"));
    // With "db" stored at x 300, the frame must begin at 300 or further left and reach at least to
    // 300 plus the width of the box.
    EXPECT_LE(core.x, 300.0f);
    EXPECT_GE(core.x + core.width, 300.0f + box_of(c4, "db").width);
}

// Geometry-only mode takes the previous C4 state and moves only what was
// stored; without a previous C4 state or a router session it lays out in
// full.
TEST(C4Rebuild, GeometryOnlyNeedsAPreviousC4StateAndASession) {
    C4View bank;
    const pipeline::BuildContext build = bank.context();
    const DiagramState laid_out = bank.rebuild(build, ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(laid_out), DiagramStateIndex::c4);

    // A valid state, but of another type in the variant, so it offers no C4 tables to start from.
    const DiagramState flowchart = FlowchartFamilyState{};
    pipeline::BuildContext sessionless = build;
    // Only this copy loses the layout context; the other cases keep using the one in build.
    sessionless.layout_context = nullptr;
    struct Case {
        const char* name;
        const pipeline::BuildContext* build;
        const DiagramState* previous;
        bool engine_runs;
    };
    const Case cases[] = {
        {"no previous state", &build, nullptr, true},
        {"a previous state of another type", &build, &flowchart, true},
        {"no router session", &sessionless, &laid_out, true},
        {"all there", &build, &laid_out, false},
    };
    // Stored after the full layout, so laid_out still shows the engine's place for "user" while
    // the view already holds 640, 480.
    bank.store("user", 640.0f, 480.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh report for each case; otherwise the engine name left by one case would hide that
        // the next ran none.
        pipeline::EngineReport usage;
        const DiagramState state = bank.rebuild(*c.build, ViewRebuildMode::geometry_only, c.previous, &usage);
        ASSERT_EQ(diagram_state_index(state), DiagramStateIndex::c4);
        // An empty name means no engine ran, which is expected only when both a previous C4 state
        // and a context are there. The position below must be right on either road.
        EXPECT_EQ(usage.engine.empty(), !c.engine_runs);
        EXPECT_EQ(box_of(c4_of(state), "user").x, 640.0f);
    }
    const DiagramState moved = bank.rebuild(build, ViewRebuildMode::geometry_only, &laid_out);
    // "web" was never stored, so its whole box must match the previous state, size included.
    EXPECT_EQ(box_of(c4_of(moved), "web"), box_of(c4_of(laid_out), "web"));
}

// The drawn layout carries the texts, labels and containment the renderer
// reads; the base layout holds none. Every road that lays the drawn layout
// out again keeps them: a full layout, a restore, a geometry-only update
// and stored geometry laid over the state (a drag).
TEST(C4Rebuild, EveryRoadKeepsTheTablesInTheDrawnLayout) {
    C4View bank;
    const pipeline::BuildContext build = bank.context();
    const DiagramState full = bank.rebuild(build, ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(full), DiagramStateIndex::c4);
    // The order of these steps gives each state its own x for "user": the full layout came before
    // any storing, the restore sees 10, and the geometry-only update sees 640.
    bank.store("user", 10.0f, 20.0f);
    bank.store("web", 300.0f, 20.0f);
    bank.store("db", 300.0f, 300.0f);
    const DiagramState restored = bank.rebuild(build, ViewRebuildMode::restore);
    bank.store("user", 640.0f, 480.0f);
    const DiagramState moved = bank.rebuild(build, ViewRebuildMode::geometry_only, &full);
    // A copy, so the full state stays unchanged for its own row and for the geometry-only update.
    C4State dragged = c4_of(full);
    diagram::interaction::GenericOverrides stored;
    // Here the key is the alias, while positions in the view's stored layout are keyed by element
    // id.
    stored.set_position("user", {-200.0f, 40.0f});
    dragged.apply_stored_geometry(stored, {});

    struct Case {
        const char* name;
        const C4State* state;
        float user_x;
    };
    // The engine chooses where "user" goes in a full layout, so the first row takes its x from the
    // state itself and tests the tables. The other rows carry the numbers stored above.
    const Case cases[] = {{"full", &c4_of(full), box_of(c4_of(full), "user").x},
                          {"restore", &c4_of(restored), 10.0f},
                          {"geometry only", &c4_of(moved), 640.0f},
                          {"stored geometry", &dragged, -200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const diagram::layout::LayoutResult& drawn = c.state->flowchart.layout;
        EXPECT_EQ(box_of(*c.state, "user").x, c.user_x);
        EXPECT_EQ(drawn.c4_element_layouts.size(), 3u);
        EXPECT_EQ(drawn.c4_boundary_elements.at("core"), (Aliases{"db"}));
        EXPECT_EQ(drawn.c4_boundary_children.at("bank"), (Aliases{"core"}));
        EXPECT_EQ(drawn.c4_element_parent.at("db"), "core");
        ASSERT_EQ(drawn.c4_edge_of_relationship.size(), 2u);
        for (std::uint32_t edge : drawn.c4_edge_of_relationship) EXPECT_TRUE(drawn.c4_relationship_labels.contains(edge));
        const diagram::layout::LayoutResult& base = c.state->flowchart.base_layout;
        // The base has none of these tables, so a road that starts again from the base must carry
        // them over from elsewhere or the texts and labels would be lost from the drawing.
        EXPECT_TRUE(base.c4_element_layouts.empty() && base.c4_relationship_labels.empty() &&
                    base.c4_boundary_elements.empty());
    }
}

// A C4 layout that throws gives no state; the build's slot keeps the first
// failure, naming the engine; without a slot the exception reaches the
// caller.
TEST(C4Rebuild, AFailedLayoutLeavesTheFirstFailureInTheSlot) {
    C4View bank;
    testing::ThrowingProvider provider;
    pipeline::BuildContext build = bank.context();
    build.engine_provider = &provider;
    std::optional<LayoutFailure> slot;
    // The build keeps a pointer to the slot. Copies of the build made below share it, so they all
    // write to the same place.
    build.layout_failure = &slot;

    // With a slot set, the failure comes back as an empty state, which a caller has to check for
    // before reading it as C4.
    EXPECT_EQ(diagram_state_index(bank.rebuild(build, ViewRebuildMode::full)), DiagramStateIndex::empty);
    ASSERT_TRUE(slot);
    // Engine name, message and the stage that failed are all compared.
    const LayoutFailure first{"thrower", "no room for boxes", LayoutStage::c4_kernel};
    EXPECT_EQ(*slot, first);

    pipeline::BuildContext other = build;
    other.engine_kind = LayoutEngineKind::elk_stress;
    EXPECT_EQ(diagram_state_index(bank.rebuild(other, ViewRebuildMode::full)), DiagramStateIndex::empty);
    // The second failure must not replace the first. A rebuild does not clear the slot for itself,
    // so whoever reuses it has to reset it.
    EXPECT_EQ(*slot, first);

    // The rows lay the view out whatever the provider holds.
    pipeline::BuildContext rows = build;
    rows.engine_kind = LayoutEngineKind::grid_band;
    // Cleared first, so that an empty slot afterwards shows this run did not fail.
    slot.reset();
    EXPECT_EQ(diagram_state_index(bank.rebuild(rows, ViewRebuildMode::full)), DiagramStateIndex::c4);
    EXPECT_FALSE(slot);

    pipeline::BuildContext unguarded = build;
    // A null slot pointer means the caller wants the exception itself.
    unguarded.layout_failure = nullptr;
    EXPECT_THROW(bank.rebuild(unguarded, ViewRebuildMode::full), std::runtime_error);
}

}  // namespace
}  // namespace app
