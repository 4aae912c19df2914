/*
 * Runs the rebuild of a whole mixed view, from a document and its stored layout to parts, links
 * and group boxes, and records which layout engines were asked on the way. MixedScene holds the
 * document, the view and the build context; a test adds elements, positions and routes, and then
 * rebuild() puts the view into the document, resolves it and runs the rebuild. The list of engine
 * requests tells the paths apart: it stays empty when everything is restored, and otherwise shows
 * one request per part laid out, followed by one for the composite. A refused engine is how the
 * tests bring about a layout failure.
 */
#include "app/rebuild/mixed_rebuild.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/app_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "app/views/part_ids.hpp"

namespace app::detail {
namespace {

using layout::LayoutEngineKind;
using Route = std::vector<glm::vec2>;

// The engines of the process, with a record of the kinds asked for; a
// refused kind gets no engine.
struct RecordingProvider final : pipeline::IEngineProvider {
    // The kind is recorded before the refusal is looked at, so a refused request shows up in the
    // list as well. The empty selection it returns is what the rebuild turns into a failure.
    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        asked.push_back(request.kind);
        if (refused == request.kind) return {};
        return real.engine_for(request);
    }
    // Goes into the same list as engine_for, so the tests see the order of requests but not which
    // of the two calls made them.
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest& request) override {
        asked.push_back(request.kind);
        if (refused == request.kind) return {};
        return real.engine_without_fallback(request);
    }
    // Not recorded: routing between fixed boxes is no layout request, and a restored view may
    // still need it for its edges.
    const layout::IFixedPositionRouter* fixed_position_router(LayoutEngineKind kind) override {
        return real.fixed_position_router(kind);
    }

    pipeline::DefaultEngineProvider real;
    std::vector<LayoutEngineKind> asked;
    std::optional<LayoutEngineKind> refused;
};

// A mixed view over regions of elements; r1 and r2 are flowcharts, a1 and
// a2 in r1 joined by "in", b1 in r2 joined to a2 by "across".
struct MixedScene {
    // The build context keeps pointers to this scene's own provider and failure. A scene must
    // therefore stay where it was made; a moved one would still point into the old object.
    MixedScene() {
        view.id = "mixed";
        view.type = model::ViewType::Mixed;
        region("r1");
        region("r2");
        element("a1", "r1");
        element("a2", "r1");
        element("b1", "r2");
        relate("in", "a1", "a2");
        relate("across", "a2", "b1");
        build.engine_provider = &provider;
        build.engine_kind = LayoutEngineKind::dagre;
        build.layout_failure = &failure;
    }

    // The region is appended without a check, so the same id can be listed twice, which one of the
    // tests uses.
    void region(const std::string& id, model::ViewType type = model::ViewType::Generic) {
        view.regions.push_back({id, type});
    }
    // Adds the element to the document and to the view's list. An empty region id leaves the
    // property out, which makes the element a free one outside the regions.
    void element(const std::string& id, const std::string& region_id) {
        model::Element made;
        made.id = id;
        made.name = id;
        if (!region_id.empty()) model::insert_or_assign_property(made.properties, "region_id", region_id);
        document.add_element(std::move(made));
        view.element_ids.push_back(id);
    }
    void relate(const std::string& id, const std::string& source, const std::string& target,
                model::RelationshipKind kind = model::RelationshipKind::Flow) {
        document.add_relationship(model::Relationship{
            .id = id, .kind = kind, .source = source, .target = target, .label = {}, .direction = {}, .properties = {}});
        view.relationship_ids.push_back(id);
    }
    // Marks the entry as a stored position, which is what lets the rebuild restore the element
    // instead of laying it out. Without a size only the position is given, as for a collapsed
    // group, whose box has its own size.
    void store(const std::string& id, float x, float y, bool with_size = true) {
        model::NodeLayout& entry = view.layout.nodes[id];
        entry.x = x;
        entry.y = y;
        entry.has_position = true;
        entry.origin = model::GeometryOrigin::Stored;
        if (with_size) {
            entry.w = 100;
            entry.h = 40;
            entry.has_size = true;
        }
    }
    // Takes any number of points, also too few for a route, so that tests can store an unusable
    // one.
    void store_route(const std::string& id, Route points) {
        model::EdgeLayout& entry = view.layout.edges[id];
        for (const glm::vec2 p : points) entry.waypoints.push_back({p.x, p.y});
        entry.origin = model::GeometryOrigin::Stored;
    }
    // Covers the three elements made by the constructor. Elements a test adds itself need their
    // own positions, or the view no longer counts as fully stored.
    void store_all() {
        store("a1", 0, 0);
        store("a2", 0, 100);
        store("b1", 400, 0);
    }

    // Adds the view to the document at this point, so regions, elements and stored geometry have
    // to be in place before the call. Tests that go through the dispatcher afterwards rely on the
    // view having been added here.
    DiagramState rebuild(const CollapsedGroupKeys* collapsed = nullptr) {
        document.add_view(view);
        const model::View& added = *document.find_view(view.id);
        const model::ResolvedView resolved = model::resolve_view(document, view.id, {});
        const ViewRebuild context(resolved, config, build, ViewRebuildMode::full, nullptr, &usage);
        return rebuild_mixed_state(context, added, document, collapsed);
    }

    // The part must exist and hold a diagram, because neither pointer is checked.
    static const FlowchartState& part_state(const MixedState& mixed, std::string_view id) {
        return *graph_state_part(find_mixed_part(mixed, id)->state);
    }
    // Goes from the element to the node that draws it, then through the node's index to its box.
    // An element the part does not draw ends the test with an exception rather than with an empty
    // box.
    static ui2::Rect box_of(const MixedState& mixed, std::string_view part, const std::string& element) {
        const FlowchartState& state = part_state(mixed, part);
        for (const auto& [node, owner] : state.node_elements) {
            if (owner == element) return state.layout.nodes.at(state.node_index.at(node));
        }
        throw std::out_of_range(element);
    }
    static std::vector<std::string> part_ids(const MixedState& mixed) {
        std::vector<std::string> ids;
        for (const MixedPart& part : mixed.parts) ids.push_back(part.id);
        return ids;
    }

    // Has to be declared before the build context, which is initialised from it; members are
    // initialised in the order of their declaration.
    std::unique_ptr<AppState> app = make_app_state();
    model::CanonicalDocument document;
    model::View view;
    RecordingProvider provider;
    pipeline::BuildContext build{pipeline::make_build_context(*app, diagram::DiagramType::Flowchart)};
    // Engaged by the rebuild when a layout fails, and printed by the tests when a result is not
    // the expected kind.
    std::optional<LayoutFailure> failure;
    diagram::layout::LayoutConfig config;
    pipeline::EngineReport usage;
};

struct MixedRebuild : ::testing::Test, MixedScene {};

TEST_F(MixedRebuild, EveryStoredPositionRestoresTheViewWithoutAnEngine) {
    store_all();
    store_route("across", {{100, 120}, {250, 120}, {250, 20}, {400, 20}});
    store_route("in", {{50, 40}});  // one point: not a route
    const DiagramState state = rebuild();
    ASSERT_TRUE(std::holds_alternative<MixedState>(state)) << (failure ? failure->message : "");
    const MixedState& mixed = std::get<MixedState>(state);
    // Both parts and the composite come from stored positions, so no layout is asked for at all.
    EXPECT_TRUE(provider.asked.empty());
    EXPECT_EQ(usage.engine, "restored");
    EXPECT_EQ(part_ids(mixed), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(box_of(mixed, "r1", "a2"), (ui2::Rect{0, 100, 100, 40}));
    EXPECT_EQ(box_of(mixed, "r2", "b1"), (ui2::Rect{400, 0, 100, 40}));
    // The bounds enclose a1 at (0, 0) and a2 at (0, 100), both 100 by 40, so the height is 100 +
    // 40 = 140.
    EXPECT_EQ(find_mixed_part(mixed, "r1")->bounds, (ui2::Rect{0, 0, 100, 140}));
    EXPECT_EQ(find_mixed_part(mixed, "r2")->bounds, (ui2::Rect{400, 0, 100, 40}));

    ASSERT_EQ(mixed.links.size(), 1u) << "the relationship inside r1 is the part's own";
    EXPECT_EQ(mixed.links[0].id, "across");
    EXPECT_EQ(mixed.links[0].points, (Route{{100, 120}, {250, 120}, {250, 20}, {400, 20}})) << "the stored route";
    const FlowchartState& r1 = part_state(mixed, "r1");
    // A stored route needs at least two points. The single point stored for "in" is dropped and
    // the edge is routed between the restored boxes, still without a layout request.
    ASSERT_EQ(r1.layout.edge_routes.size(), 1u);
    EXPECT_GE(r1.layout.edge_routes.begin()->second.size(), 2u) << "routed, not the one stored point";
    // With the base equal to the drawn nodes, a later refresh finds nothing moved.
    EXPECT_EQ(r1.base_layout.nodes, r1.layout.nodes);
}

TEST_F(MixedRebuild, OneElementWithoutAPositionLaysTheCompositeOutAroundTheStoredOnes) {
    // With b1 left out, r1 has all its positions and r2 has none, so one part is restored and the
    // other laid out within the same view.
    store("a1", 0, 0);
    store("a2", 0, 100);
    const DiagramState state = rebuild();
    ASSERT_TRUE(std::holds_alternative<MixedState>(state)) << (failure ? failure->message : "");
    const MixedState& mixed = std::get<MixedState>(state);
    // r1 is restored, r2 laid out by "dagre", then the composite by the view's engine.
    EXPECT_EQ(provider.asked, (std::vector<LayoutEngineKind>{LayoutEngineKind::dagre, LayoutEngineKind::dagre}));
    EXPECT_NE(usage.engine, "restored");
    // Laying out the composite may move r2 but not r1, whose elements stay exactly where they were
    // stored.
    EXPECT_EQ(box_of(mixed, "r1", "a1").x, 0.0f);
    EXPECT_EQ(box_of(mixed, "r1", "a1").y, 0.0f);
    EXPECT_EQ(box_of(mixed, "r1", "a2").y, 100.0f);
    // The place of b1 is up to the engine, so the checks compare it with the bounds and the end of
    // the link instead of fixed numbers.
    const ui2::Rect b1 = box_of(mixed, "r2", "b1");
    EXPECT_EQ(find_mixed_part(mixed, "r2")->bounds, b1);
    ASSERT_EQ(mixed.links.size(), 1u);
    ASSERT_GE(mixed.links[0].points.size(), 2u);
    const glm::vec2 end = mixed.links[0].points.back();
    EXPECT_TRUE(end.x >= b1.x && end.x <= b1.x + b1.width && end.y >= b1.y && end.y <= b1.y + b1.height)
        << "ends at b1 where the composite put it";
}

// Each added region is left out for its own reason: the types of "seq" and "custom" are not
// rebuilt as parts, "empty" has no element, and the only element of "folded" is hidden by the
// collapsed group g.
TEST_F(MixedRebuild, PartsWithoutARebuildOrWithoutShownElementsAreLeftOut) {
    region("seq", model::ViewType::SequenceDiagram);
    region("custom", model::ViewType::Custom);
    region("empty");
    region("folded");
    region("r1");  // listed twice: the first stays
    element("s1", "seq");
    element("u1", "custom");
    element("h1", "folded");
    // Without a region the group is a free one, and only free groups get a box in the mixed view.
    element("g", "");
    model::insert_or_assign_property(document.find_mutable_element("g")->properties, "is_group", "true");
    relate("g-h1", "g", "h1", model::RelationshipKind::Composition);
    store_all();
    // These elements are not drawn, yet a missing position for one of them could still send the
    // view down the layout path, so they are stored too.
    for (const char* id : {"s1", "u1", "h1"}) store(id, 0, 500);
    store("g", 600, 300, false);
    const CollapsedGroupKeys collapsed{group_key("g")};
    const DiagramState state = rebuild(&collapsed);
    ASSERT_TRUE(std::holds_alternative<MixedState>(state)) << (failure ? failure->message : "");
    const MixedState& mixed = std::get<MixedState>(state);
    EXPECT_EQ(part_ids(mixed), (std::vector<std::string>{"r1", "r2"}));
    ASSERT_EQ(mixed.groups.size(), 1u);
    EXPECT_EQ(mixed.groups[0].frame, (ui2::Rect{600, 300, 200, 64})) << "the collapsed box";
    EXPECT_EQ(usage.engine, "restored") << "hidden and left-out elements have stored positions too";

    // The dispatcher takes the folding from what the canvas folded.
    build.collapsed_names = collapsed;
    // This passes no collapsed set; the keys placed in the build context must lead to the same
    // box. The view is already in the document from the rebuild above.
    const DiagramState dispatched =
        rebuild_view_state(document, view.id, config, ViewRebuildMode::full, build, nullptr, nullptr, {});
    ASSERT_TRUE(std::holds_alternative<MixedState>(dispatched));
    ASSERT_EQ(std::get<MixedState>(dispatched).groups.size(), 1u);
    EXPECT_EQ(std::get<MixedState>(dispatched).groups[0].frame, (ui2::Rect{600, 300, 200, 64}));
}

// The regions decide, not the listed elements: a mixed view with regions goes to the mixed
// rebuild, and one with neither regions nor elements gives the empty state.
TEST_F(MixedRebuild, TheDispatcherHandsMixedViewsWithRegionsToTheMixedRebuild) {
    struct Case {
        const char* what;
        bool regions;
        bool elements;  // the view lists its elements
        DiagramStateIndex want;
        std::size_t parts;
    };
    const Case cases[] = {
        {"regions and elements", true, true, DiagramStateIndex::mixed, 2},
        {"regions without a listed element", true, false, DiagramStateIndex::mixed, 2},
        {"neither", false, false, DiagramStateIndex::empty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case clears parts of the view, so each works on a scene of its own and leaves the
        // fixture's untouched.
        MixedScene scene;
        scene.store_all();
        if (!c.regions) scene.view.regions.clear();
        // The elements still carry their region_id in the document, and both parts are expected to
        // come out even though the view lists no element.
        if (!c.elements) scene.view.element_ids.clear();
        scene.document.add_view(scene.view);
        const DiagramState state = rebuild_view_state(scene.document, "mixed", scene.config, ViewRebuildMode::full,
                                                      scene.build, nullptr, nullptr, {});
        EXPECT_EQ(diagram_state_index(state), c.want);
        if (const auto* mixed = std::get_if<MixedState>(&state)) {
            EXPECT_EQ(mixed->parts.size(), c.parts);
        }
    }
}

// A failure gives no partial result: the state is empty, no further engine is asked, and a failure
// recorded earlier is not overwritten by a later one.
TEST_F(MixedRebuild, AFailureEndsTheWholeRebuildAndTheFirstOneStays) {
    struct Case {
        const char* what;
        bool engaged_before;
        std::optional<LayoutEngineKind> refused;
        LayoutEngineKind view_engine;
        std::string context;  // of the failure kept
        std::vector<LayoutEngineKind> asked;
    };
    using K = LayoutEngineKind;
    // In the first case no engine is refused, yet the rebuild stops after the first part, because
    // it finds the failure slot engaged. That is why one request is expected and not three.
    const Case cases[] = {
        {"a failure before the build", true, std::nullopt, K::dagre, "earlier", {K::dagre}},
        {"a part's layout", false, K::dagre, K::dagre, "dagre", {K::dagre}},
        // The parts run "dagre" whatever the view's engine; the composite runs the view's.
        {"the composite layout", false, K::graphviz, K::graphviz, "graphviz", {K::dagre, K::dagre, K::graphviz}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixedScene scene;
        // Only a1 has a position, so neither part can be restored and each needs an engine. This
        // is where the two "dagre" requests before "graphviz" come from.
        scene.store("a1", 0, 0);
        if (c.engaged_before) scene.failure = LayoutFailure{"earlier", "boom", LayoutStage::engine_layout};
        scene.provider.refused = c.refused;
        scene.build.engine_kind = c.view_engine;
        const DiagramState state = scene.rebuild();
        EXPECT_TRUE(std::holds_alternative<std::monostate>(state));
        ASSERT_TRUE(scene.failure);
        EXPECT_EQ(scene.failure->context, c.context);
        EXPECT_EQ(scene.provider.asked, c.asked);
    }
}

}  // namespace
}  // namespace app::detail
