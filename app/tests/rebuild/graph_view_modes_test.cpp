/*
 * Checks that rebuilding a class or state view keeps the geometry stored in its document: node and
 * note positions, package frames and edge routes. A GraphView reads a diagram text into an
 * AppState, and a full rebuild gives the state that later results are measured against. Tests that
 * restore first write that state back with capture_view_layout and only then change single entries
 * of the active view's layout, so a restore finds a complete set of places with the changed one
 * among them. A geometry update also needs the earlier DiagramState, which must outlive the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/rebuild/class_rebuild.hpp"
#include "app/rebuild/state_rebuild.hpp"
#include "app/rebuild/view_capture.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/interaction/generic_overrides.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/pipeline/routing_pipeline.hpp"
#include "model/bridge/state_export.hpp"
#include "rebuild_fixtures.hpp"

namespace app {
namespace {

using diagram::layout::NodeBox;

// A class or state view read from its text, rebuilt in any mode.
struct GraphView {
    // Must stay declared before build: members are initialised in declaration order, and the
    // initialiser of build dereferences app.
    std::unique_ptr<AppState> app;
    pipeline::BuildContext build;

    GraphView(const std::string& text, diagram::DiagramType kind, const std::string& path = "/p/a.mmd")
        : app(read(text, path)), build(pipeline::make_build_context(*app, kind)) {
        // Set after the context is made, so it replaces whatever kind the context came with and
        // each rebuild through this object uses the same engine.
        build.engine_kind = layout::LayoutEngineKind::dagre;
    }

    // Static because the initialiser list calls it while the object is still under construction
    // and has no usable members.
    static std::unique_ptr<AppState> read(const std::string& text, const std::string& path) {
        std::unique_ptr<AppState> app = make_app_state();
        testing::read_document(*app, text, path);
        return app;
    }

    // Reads the document anew on each call, so a stored position changed between two calls shows
    // up in the second. The previous state is handed on as a plain pointer, and the tests pass one
    // only with geometry_only.
    DiagramState rebuild(ViewRebuildMode mode, const DiagramState* previous = nullptr) const {
        return rebuild_view_state(*app->canonical.document, active_view_id(*app), pipeline::layout_config_for(build),
                                  mode, build, previous, nullptr, {});
    }
};

// Goes from the node's name to its graph id through node_index, and from the id to the box. A
// state without a graph part throws here, and a missing name or box throws from at(), so a wrong
// name ends the test instead of giving an empty box. The reference points into the state and lasts
// only as long as it does.
const NodeBox& box_of(const DiagramState& state, const std::string& name) {
    const FlowchartState* part = graph_state_part(state);
    if (part == nullptr) throw std::runtime_error("no graph state");
    return part->layout.nodes.at(part->node_index.at(name));
}

// One diagram to run through the modes. The test stores a new position for the node in dragged,
// while the node in other shows what the update leaves alone.
struct ViewCase {
    const char* name;
    const char* text;
    diagram::DiagramType kind;
    DiagramStateIndex index;
    const char* dragged;
    const char* other;
};

const ViewCase kViews[] = {
    {"state",
     "stateDiagram-v2\n"
     "  [*] --> Idle\n"
     "  Idle --> Busy : start\n"
     "  Busy --> Idle : done\n",
     diagram::DiagramType::State, DiagramStateIndex::state_diagram, "Idle", "Busy"},
    {"class",
     "classDiagram\n"
     "  class Bank\n"
     "  class Account\n"
     "  Bank --> Account : holds\n",
     diagram::DiagramType::Class, DiagramStateIndex::class_diagram, "Bank", "Account"},
};

// What the user dragged shows in every mode: laid out in full, restored
// from the stored layout, and updated in geometry over the previous state.
// An element nobody stored keeps its place in the geometry update.
TEST(GraphViewModes, AStoredPositionSurvivesEveryMode) {
    for (const ViewCase& view : kViews) {
        SCOPED_TRACE(view.name);
        GraphView g(view.text, view.kind);
        const DiagramState laid_out = g.rebuild(ViewRebuildMode::full);
        ASSERT_EQ(diagram_state_index(laid_out), view.index);
        // What a relayout writes back; the restore reads every place from it.
        capture_view_layout(*g.app->canonical.document, active_view_id(*g.app), laid_out);
        // Stored after laid_out was built, so the previous state still has the old place and the
        // geometry update has a real difference to carry over.
        testing::store_node(*g.app, view.dragged, 640.0f, 480.0f);

        struct Mode {
            const char* name;
            ViewRebuildMode mode;
            const DiagramState* previous;
        };
        // Only the geometry update starts from an earlier state; the other two have to find the
        // position in the document alone.
        const Mode modes[] = {{"full", ViewRebuildMode::full, nullptr},
                              {"restore", ViewRebuildMode::restore, nullptr},
                              {"geometry", ViewRebuildMode::geometry_only, &laid_out}};
        for (const Mode& mode : modes) {
            SCOPED_TRACE(mode.name);
            const DiagramState state = g.rebuild(mode.mode, mode.previous);
            ASSERT_EQ(diagram_state_index(state), view.index);
            const NodeBox& box = box_of(state, view.dragged);
            // 640 and 480 are exact as floats, so the comparison allows no rounding, snapping or
            // shift on the way from the document to the box.
            EXPECT_EQ(box.x, 640.0f);
            EXPECT_EQ(box.y, 480.0f);
            EXPECT_GT(box.width, 0.0f);
            EXPECT_GT(box.height, 0.0f);
            const FlowchartState& part = *graph_state_part(state);
            // The position has to reach the base layout too, not just the drawn one, so both must
            // agree on the nodes.
            EXPECT_EQ(part.layout.nodes, part.base_layout.nodes);
            // Moving a node must not cost an edge its route. The lookup is asserted before the
            // iterator is read, and two points are the least that can form a line.
            for (const diagram::DiagramEdge& edge : part.graph.edges) {
                const auto route = part.layout.edge_routes.find(edge.id);
                ASSERT_NE(route, part.layout.edge_routes.end()) << "edge " << edge.id;
                EXPECT_GE(route->second.size(), 2u);
            }
        }
        const DiagramState updated = g.rebuild(ViewRebuildMode::geometry_only, &laid_out);
        // Compares whole boxes, so the node that was not dragged must keep its size as well as its
        // place.
        EXPECT_EQ(box_of(updated, view.other), box_of(laid_out, view.other));
    }
}

// With nothing stored, the full rebuild draws the engine's positions.
TEST(GraphViewModes, WithoutStoredGeometryTheLayoutsPositionsStay) {
    GraphView g(kViews[0].text, kViews[0].kind);
    const DiagramState state = g.rebuild(ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(state), DiagramStateIndex::state_diagram);
    const model::ResolvedView view = model::resolve_view(*g.app->canonical.document, active_view_id(*g.app), {});
    // Calls the layout step directly with the same view, kind and configuration as the full
    // rebuild. The result is the engine's answer before stored geometry is laid over it, and the
    // two must match when nothing is stored.
    const StateDiagramState engine = detail::rebuild_state_layout(
        model_bridge::view_to_state_diagram(view), kViews[0].kind, g.build, pipeline::layout_config_for(g.build), nullptr);
    EXPECT_EQ(std::get<StateDiagramState>(state).flowchart.layout.nodes, engine.flowchart.layout.nodes);
    EXPECT_FALSE(std::get<StateDiagramState>(state).flowchart.overrides.changed());
}

// A drag on a class state moves the class, and the frame of its package
// is refitted with the class padding whatever the context's padding says.
TEST(GraphViewModes, ClassOverlayPadsFramesAsTheClassLayoutDoes) {
    GraphView g(
        "classDiagram\n"
        "  namespace Shop {\n"
        "    class Cart\n"
        "    class Item\n"
        "  }\n"
        "  Cart --> Item\n",
        diagram::DiagramType::Class);
    const DiagramState laid_out = g.rebuild(ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(laid_out), DiagramStateIndex::class_diagram);
    // A copy, because apply_stored_geometry changes the state it is called on and laid_out is
    // still needed for the starting position.
    ClassState dragged = std::get<ClassState>(laid_out);
    ASSERT_EQ(dragged.flowchart.graph.subgraphs.size(), 1u);
    // Points into the copy's own graph and is read again after the overlay, so the overlay must
    // leave the subgraph list where it is.
    const diagram::DiagramSubgraph* shop = &dragged.flowchart.graph.subgraphs.front();
    const NodeBox cart = box_of(laid_out, "Cart");

    diagram::layout::LayoutConfig wide;
    // Chosen well away from the 16 expected below, so a frame fitted with the context's numbers
    // would be told apart.
    wide.subgraph_padding = 40.0f;
    wide.subgraph_label_band = 60.0f;
    diagram::layout::DragRoutingContext routing;
    // The routing context keeps only a pointer, so wide has to live as long as routing is used.
    routing.config = &wide;
    diagram::interaction::GenericOverrides stored;
    stored.set_position("Cart", {cart.x, cart.y + 500.0f});
    const diagram::layout::StepStatus status = dragged.apply_stored_geometry(stored, routing);
    EXPECT_LT(static_cast<int>(status), 2);

    const diagram::layout::LayoutResult& drawn = dragged.flowchart.layout;
    const NodeBox& moved = drawn.nodes.at(dragged.flowchart.node_index.at("Cart"));
    EXPECT_EQ(moved.y, cart.y + 500.0f);
    const ui2::Rect& frame = drawn.subgraph_boxes.at(shop->id);
    // Takes the lower of the two members' bottom edges, so the check holds whichever class ends up
    // lowest after the move.
    float bottom = 0.0f;
    for (const char* name : {"Cart", "Item"}) {
        const NodeBox& box = drawn.nodes.at(dragged.flowchart.node_index.at(name));
        bottom = std::max(bottom, box.y + box.height);
    }
    // If the lowest member ends at 560, the frame must end at 576; with the context's padding of
    // 40 it would end at 600. The comparison tolerates float rounding, since both sides are sums.
    EXPECT_FLOAT_EQ(frame.y + frame.height, bottom + 16.0f);

    // The same geometry again changes nothing.
    const diagram::layout::LayoutResult once = drawn;
    // once is a copy, while drawn refers to the live layout and would change along with it.
    dragged.apply_stored_geometry(stored, routing);
    EXPECT_EQ(dragged.flowchart.layout.nodes, once.nodes);
    EXPECT_EQ(dragged.flowchart.layout.subgraph_boxes, once.subgraph_boxes);
}

// A dragged class note keeps its place in every mode, as a class does.
TEST(GraphViewModes, AStoredClassNotePositionSurvivesEveryMode) {
    GraphView g(
        "classDiagram\n"
        "  class Bank\n"
        "  note for Bank \"counts money\"\n",
        diagram::DiagramType::Class);
    const DiagramState laid_out = g.rebuild(ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(laid_out), DiagramStateIndex::class_diagram);
    capture_view_layout(*g.app->canonical.document, active_view_id(*g.app), laid_out);
    // The text gives the note no id, so it is looked up by kind. The diagram has one note, which
    // makes the match unambiguous.
    std::string note_id;
    for (const model::Element& element : g.app->canonical.document->elements())
        if (element.kind == model::ElementKind::Note) note_id = element.id;
    // An empty id would make the next line create a layout entry under an empty key.
    ASSERT_FALSE(note_id.empty());
    model::NodeLayout& stored = testing::active_view_of(*g.app).layout.nodes[note_id];
    stored.x = 640.0f;
    stored.y = 480.0f;
    // The coordinates count as a position only together with this flag, and the origin marks them
    // as stored geometry.
    stored.has_position = true;
    stored.origin = model::GeometryOrigin::Stored;

    // The graph knows the note by a node name derived from its element id, so the element id
    // itself would not be found in node_index.
    const std::string node_name = diagram::classdiag::note_node_id(note_id);
    struct Mode {
        const char* name;
        ViewRebuildMode mode;
        const DiagramState* previous;
    };
    for (const Mode& mode : {Mode{"full", ViewRebuildMode::full, nullptr},
                             Mode{"restore", ViewRebuildMode::restore, nullptr},
                             Mode{"geometry", ViewRebuildMode::geometry_only, &laid_out}}) {
        SCOPED_TRACE(mode.name);
        const DiagramState state = g.rebuild(mode.mode, mode.previous);
        ASSERT_EQ(diagram_state_index(state), DiagramStateIndex::class_diagram);
        const NodeBox& box = box_of(state, node_name);
        EXPECT_EQ(box.x, 640.0f);
        EXPECT_EQ(box.y, 480.0f);
        EXPECT_GT(box.width, 0.0f);
    }
}

// A class package's stored frame comes back where it was stored when the
// view is restored, as a flowchart subgraph's does.
TEST(GraphViewModes, ARestoredClassPackageKeepsItsStoredFrame) {
    GraphView g(
        "classDiagram\n"
        "  namespace Shop {\n"
        "    class Cart\n"
        "    class Item\n"
        "  }\n"
        "  Cart --> Item\n",
        diagram::DiagramType::Class);
    const DiagramState laid_out = g.rebuild(ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(laid_out), DiagramStateIndex::class_diagram);
    capture_view_layout(*g.app->canonical.document, active_view_id(*g.app), laid_out);
    std::string package_id;
    for (const model::Element& element : g.app->canonical.document->elements())
        if (model::is_group_element(element)) package_id = element.id;
    ASSERT_FALSE(package_id.empty());
    auto& nodes = testing::active_view_of(*g.app).layout.nodes;
    const auto stored = nodes.find(package_id);
    // Asserted before the entry is changed: the capture must have written a frame with both place
    // and size, or there would be nothing to restore.
    ASSERT_NE(stored, nodes.end());
    ASSERT_TRUE(stored->second.has_position && stored->second.has_size);
    // Widens the frame by 40 on both sides: x 20 and width 200 become x -20 and width 280. The
    // classes stay put, so a frame fitted to its members again would not match.
    stored->second.x -= 40.0f;
    stored->second.w += 80.0f;

    const DiagramState restored = g.rebuild(ViewRebuildMode::restore);
    ASSERT_EQ(diagram_state_index(restored), DiagramStateIndex::class_diagram);
    const FlowchartState& part = *graph_state_part(restored);
    ASSERT_EQ(part.graph.subgraphs.size(), 1u);
    const ui2::Rect& frame = part.layout.subgraph_boxes.at(part.graph.subgraphs.front().id);
    EXPECT_EQ(frame.x, stored->second.x);
    EXPECT_EQ(frame.width, stored->second.w);
}

// A restore keeps a stored route whose end still meets its member's pin,
// and routes the relation again onto the pin when its class was stored
// elsewhere since.
TEST(GraphViewModes, ARestoreRoutesAgainWhereAPinnedEndNoLongerFits) {
    GraphView g(
        "@startuml\n"
        "class Foo {\n"
        "  +bar : int\n"
        "  +baz : int\n"
        "}\n"
        "class Qux\n"
        "Foo::baz --> Qux\n"
        "@enduml\n",
        diagram::DiagramType::PlantumlClass, "/p/a.puml");
    const DiagramState laid_out = g.rebuild(ViewRebuildMode::full);
    ASSERT_EQ(diagram_state_index(laid_out), DiagramStateIndex::class_diagram);
    const FlowchartState& full = *graph_state_part(laid_out);
    ASSERT_EQ(full.graph.edges.size(), 1u);
    const diagram::DiagramEdge& edge = full.graph.edges.front();
    // Without a pinned source end and a route that meets it, the two restores below would show
    // nothing about pins.
    ASSERT_TRUE(edge.source_port.has_value());
    ASSERT_FALSE(diagram::layout::any_pinned_edge_needs_reroute(full.graph, full.layout));
    capture_view_layout(*g.app->canonical.document, active_view_id(*g.app), laid_out);

    const DiagramState kept = g.rebuild(ViewRebuildMode::restore);
    ASSERT_EQ(diagram_state_index(kept), DiagramStateIndex::class_diagram);
    // The edge id from the first rebuild is used to look up the later ones, which relies on the
    // same text giving the same edge ids.
    EXPECT_EQ(graph_state_part(kept)->layout.edge_routes.at(edge.id), full.layout.edge_routes.at(edge.id));

    const NodeBox foo = box_of(laid_out, "Foo");
    // Foo moves but the captured route does not, so the route's first point is left where the pin
    // used to be.
    testing::store_node(*g.app, "Foo", foo.x + 300.0f, foo.y + 200.0f);
    const DiagramState moved = g.rebuild(ViewRebuildMode::restore);
    ASSERT_EQ(diagram_state_index(moved), DiagramStateIndex::class_diagram);
    const FlowchartState& part = *graph_state_part(moved);
    EXPECT_EQ(box_of(moved, "Foo").x, foo.x + 300.0f);
    const auto route = part.layout.edge_routes.find(edge.id);
    ASSERT_NE(route, part.layout.edge_routes.end());
    // A different route alone could still miss the pin, so the next check asks whether the new end
    // meets it, and the last whether both layouts received the new route.
    EXPECT_NE(route->second, full.layout.edge_routes.at(edge.id));
    EXPECT_FALSE(diagram::layout::any_pinned_edge_needs_reroute(part.graph, part.layout));
    EXPECT_EQ(part.layout.edge_routes, part.base_layout.edge_routes);
}

}  // namespace
}  // namespace app
