/*
 * Checks the helpers that read the active diagram out of the application state and decide when the
 * canvas is painted again. The first tests look up the graph, edge index, view id and resolved
 * view, also when the state has no graph or the variant holds nothing. The next follow a selection
 * into cached highlight sets and from there into the render configuration. The last feed that
 * configuration into a redraw key, which needs the highlight synced first and gives a cache
 * revision only while the canvas is at rest.
 */
#include "app/canvas/active_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "app/pipeline/view_navigation.hpp"
#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

// emplace() destroys the held alternative before it builds the new one from this object. The
// conversion throws in between, which leaves the variant without a value.
struct ThrowsOnConversion {
    operator MarkdownState() const { throw std::runtime_error("no state"); }
};

// References into the old diagram state dangle once this has run, so callers copy the ids they
// still need beforehand. The assertion confirms that the failed emplace() really emptied the
// variant.
void make_valueless(AppState& app) {
    EXPECT_THROW(app.diagram_state.emplace<MarkdownState>(ThrowsOnConversion{}), std::runtime_error);
    ASSERT_TRUE(app.diagram_state.valueless_by_exception());
}

TEST(ActiveState, TheGraphPartsOfAFlowchartAndOfNothingElse) {
    auto open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    ASSERT_NE(active_graph_diagram_state(app), nullptr);
    const diagram::DiagramGraph& graph = active_graph_diagram_state(app)->graph;
    ASSERT_EQ(graph.edges.size(), 2u);
    const EdgeRelationIndex* index = active_edge_relation_index(app);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->relationship_for_edge(graph.edges[1].id), graph.edges[1].relationship_id);
    EXPECT_EQ(hovered_edge_relationship(app, graph.edges[1].id), graph.edges[1].relationship_id);
    EXPECT_NE(active_layout_result(app), nullptr);

    // Zero stands for no selected edge. The same answer comes back when the selection names a
    // relationship the graph does not have.
    EXPECT_EQ(selected_edge_index(app), 0u);
    app.canvas.selection.edge = graph.edges[1].relationship_id;
    EXPECT_EQ(selected_edge_index(app), graph.edges[1].id);
    app.canvas.selection.edge = "no-such-relationship";
    EXPECT_EQ(selected_edge_index(app), 0u);

    app.canvas.selection.edge = graph.edges[1].relationship_id;
    // The id is copied because graph lives inside the variant that make_valueless() empties;
    // reading it through the reference afterwards would touch a destroyed object.
    const std::uint32_t edge = graph.edges[1].id;
    make_valueless(app);
    EXPECT_EQ(active_graph_diagram_state(app), nullptr);
    EXPECT_EQ(active_edge_relation_index(app), nullptr);
    EXPECT_EQ(active_layout_result(app), nullptr);
    EXPECT_EQ(selected_edge_index(app), 0u);
    EXPECT_EQ(hovered_edge_relationship(app, edge), "");

    // A sequence diagram is a valid state but carries no graph, so it has no edge index either.
    app.diagram_state = SequenceState{};
    EXPECT_EQ(active_edge_relation_index(app), nullptr);
}

TEST(ActiveState, TheActiveViewIdFallsBackToTheFirstView) {
    AppState app;
    // The id is empty both without a document and with a document that has no views; the fallback
    // needs a first view to exist.
    EXPECT_EQ(active_view_id_ref(app), "");
    app.canonical.document.emplace();
    EXPECT_EQ(active_view_id_ref(app), "");
    EXPECT_EQ(active_view_id(app), "") << "no current id and no views";
    model::View first;
    first.id = "first";
    app.canonical.document->add_view(first);
    EXPECT_EQ(active_view_id_ref(app), "first");
    EXPECT_EQ(active_view_id(app), "first");
    // A current id wins over the fallback even though no view called second was added: it is
    // returned without being looked up.
    app.canonical.active_view_id = "second";
    EXPECT_EQ(active_view_id_ref(app), "second");

    const std::uint64_t before = app.view.view_generation;
    EXPECT_EQ(*bump_view_generation(app), before + 1);
}

TEST(ActiveState, IdsResolveWithinTheActiveDocument) {
    auto open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    const std::string view_id = active_view_id(app);
    ASSERT_FALSE(view_id.empty());
    // Neither a preview, a read-only area nor a project brings a registry
    // this build keeps: the scope stays the document's own.
    const std::function<void(AppState&)> settings[] = {
        [](AppState&) {},
        [](AppState& a) { a.previewing_local_history = true; },
        [](AppState& a) { a.read_only_area.root = "/"; },
        [](AppState& a) { a.project_root = "/projects/other"; },
    };
    // The settings pile up on one state, so the last round runs with preview, read-only area and
    // project root all set together.
    for (const auto& set : settings) {
        set(app);
        const model::ResolveScope scope = active_registry_scope(app);
        EXPECT_EQ(scope.registry, nullptr);
        EXPECT_EQ(scope.dependencies, nullptr);
    }
    model::ResolvedView view;
    resolve_active_view(view, app, view_id);
    EXPECT_EQ(view.view_id, view_id);
    EXPECT_EQ(view.elements.size(), 3u);

    // The view still holds the three elements resolved above, so an empty result shows that the
    // call clears its output when there is no document.
    AppState none;
    resolve_active_view(view, none, view_id);
    EXPECT_TRUE(view.elements.empty()) << "no document, nothing resolved";
}

TEST(ActiveState, AnErDiagramWithoutASelectedEdgeGivesEdgeZero) {
    AppState app;
    ErState er;
    diagram::DiagramGraph& graph = er.flowchart.graph;
    diagram::DiagramNode customer;
    customer.name = "CUSTOMER";
    diagram::DiagramNode order;
    order.name = "ORDER";
    diagram::DiagramEdge places;
    // An edge refers to its ends by the numbers add_node() returns, so both nodes have to be in
    // the graph before it.
    places.from = graph.add_node(std::move(customer));
    places.to = graph.add_node(std::move(order));
    places.relationship_id = "places";
    const std::uint32_t edge = graph.add_edge(std::move(places));
    // The index is built from the finished graph; made any earlier it would not know the edge.
    // Afterwards the whole state is moved into the app, and only the copied edge id is used from
    // then on.
    er.flowchart.edge_index = EdgeRelationIndex(graph);
    app.diagram_state = std::move(er);

    EXPECT_EQ(selected_edge_index(app), 0u);
    app.canvas.selection.select_node("CUSTOMER");
    EXPECT_EQ(selected_edge_index(app), 0u) << "a node, not an edge";
    app.canvas.selection.select_edge("places");
    EXPECT_EQ(selected_edge_index(app), edge);
    EXPECT_EQ(hovered_edge_relationship(app, edge), "places");
}

TEST(SelectionHighlight, RecomputedOnlyWhenTheSelectionMoved) {
    auto open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    app.canvas.selection.select_node("B");
    const SelectionHighlight& sets = selection_highlight_sets(app);
    // The sets hold the neighbours of a selected node, not the node itself: B lies between A and
    // C, so both of them and both edges are listed.
    EXPECT_EQ(sets.node_names, (std::unordered_set<std::string>{"A", "C"}));
    EXPECT_EQ(sets.edge_ids.size(), 2u);

    // The extra name is a marker. A recomputation would drop it, so finding it again proves that
    // the cached sets were handed out unchanged.
    app.canvas.highlight.node_names.insert("kept");
    EXPECT_TRUE(selection_highlight_sets(app).node_names.count("kept")) << "the same selection is not recomputed";
    app.canvas.selection.select_node("A");
    EXPECT_EQ(selection_highlight_sets(app).node_names, (std::unordered_set<std::string>{"B"}));

    const std::uint64_t generation = app.view.view_generation;
    // Invalidating does two things: it raises the view generation by one and empties the sets.
    // They must then be rebuilt although the selection has not moved, or the highlight would stay
    // blank.
    invalidate_canvas_highlights(app);
    EXPECT_EQ(app.view.view_generation, generation + 1);
    EXPECT_TRUE(app.canvas.highlight.node_names.empty());
    EXPECT_EQ(selection_highlight_sets(app).node_names, (std::unordered_set<std::string>{"B"}))
        << "emptied sets are made again for the unchanged selection";

    // The selection is still A here, so the sets have to empty because of the new diagram state
    // and not because of a new selection.
    app.diagram_state = SequenceState{};
    EXPECT_TRUE(selection_highlight_sets(app).node_names.empty()) << "no graph, no highlight";
    make_valueless(app);
    app.canvas.selection.touch();
    EXPECT_TRUE(selection_highlight_sets(app).edge_ids.empty());
}

TEST(InteractionHighlight, CarriesHoverEditorLinkSelectionAndSecondHighlight) {
    auto open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    const diagram::DiagramGraph& graph = active_graph_diagram_state(app)->graph;
    const diagram::DiagramEdge& edge = graph.edges[0];
    app.canvas.selection.select_edge(edge.relationship_id);
    app.hovered_node_id = "C";
    app.hovered_edge_index = 7;
    app.editor.linked_node_id = "A";
    app.editor.linked_edge_index = 3;
    sync_interaction_highlight(app);
    // This reference stays valid for the whole test, since the render configuration is not part of
    // the diagram state. Each later sync shows through it.
    const diagram::render::InteractionHighlight& h = app.render_config.highlight;
    EXPECT_EQ(h.hover_node_id, "C");
    EXPECT_EQ(h.hover_edge_index, 7);
    EXPECT_EQ(h.editor_node_id, "A");
    EXPECT_EQ(h.editor_edge_index, 3);
    EXPECT_EQ(h.selected_edge_index, static_cast<int>(edge.id));
    ASSERT_NE(h.highlighted_node_ids, nullptr);
    // For a selected edge the highlighted nodes are its two ends, here A and B.
    EXPECT_EQ(*h.highlighted_node_ids, (std::unordered_set<std::string>{"A", "B"}));
    // The configuration points at the sets kept in the canvas state instead of copying them, so
    // they must outlive any drawing that uses it.
    EXPECT_EQ(h.highlighted_edge_indices, &app.canvas.highlight.edge_ids);

    const std::uint32_t b = graph.find_node_by_name("B")->id;
    struct Case {
        const char* name;
        SecondaryHighlight secondary;
        int theme_value;
        const char* theme_node;
    };
    // The kind decides which number counts. Every case carries the value 4 and a node number, yet
    // the first uses only the 4 and the second only the number, looked up as the name B.
    const Case cases[] = {
        {"a theme value", {SecondaryHighlightKind::theme_value, 4, b}, 4, ""},
        {"a node by its number", {SecondaryHighlightKind::node, 4, b}, 0, "B"},
        {"a number no node has", {SecondaryHighlightKind::node, 4, 999}, 0, ""},
        {"none", {SecondaryHighlightKind::none, 4, b}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers are planted before each sync to show that both fields are written every time,
        // also when the case has nothing to put there.
        app.render_config.highlight.theme_node_id = "left over";
        app.render_config.highlight.theme_value = 9;
        app.canvas.secondary_highlight = c.secondary;
        sync_interaction_highlight(app);
        EXPECT_EQ(h.theme_value, c.theme_value);
        EXPECT_EQ(h.theme_node_id, c.theme_node);
    }

    // From here on graph and edge must not be used. The node number b is still set as the second
    // highlight, but without a graph it can no longer be turned into a name.
    make_valueless(app);
    app.canvas.secondary_highlight = {SecondaryHighlightKind::node, 0, b};
    sync_interaction_highlight(app);
    EXPECT_EQ(h.selected_edge_index, 0);
    EXPECT_EQ(h.theme_node_id, "");
    EXPECT_TRUE(h.highlighted_node_ids->empty());
}

// One row of the redraw tests. An empty change leaves the state alone, and the default size equals
// that of the first frame, so a row differs only in what it sets.
struct RedrawCase {
    const char* name;
    std::function<void(AppState&)> change;
    glm::vec2 size{400.0f, 300.0f};
};

TEST(CanvasRedrawKey, EveryChangeOfWhatTheCanvasShowsRepaintsOnce) {
    const RedrawCase cases[] = {
        {"nothing changed", nullptr},
        {"another canvas size", nullptr, {401.0f, 300.0f}},
        {"a new layout", [](AppState& a) { ++a.view.view_generation; }},
        {"zoom", [](AppState& a) { a.view.zoom = 2.0f; }},
        {"the selection", [](AppState& a) { a.canvas.selection.select_node("B"); }},
        {"hover moves from one node to another", [](AppState& a) { a.hovered_node_id = "C"; }},
        {"hover on an edge", [](AppState& a) { a.hovered_edge_index = 2; }},
        {"the editor's link", [](AppState& a) { a.editor.linked_node_id = "B"; }},
        {"the editor's edge", [](AppState& a) { a.editor.linked_edge_index = 1; }},
        {"another document", [](AppState& a) { a.active_path = "other.mmd"; }},
        {"another diagram kind", [](AppState& a) { a.diagram_state = SequenceState{}; }},
        {"the grid", [](AppState& a) { a.settings.canvas.grid_visible = !a.settings.canvas.grid_visible; }},
        {"the grid cell", [](AppState& a) { a.settings.canvas.grid_cell_size = 25.0f; }},
        {"label spreading", [](AppState& a) { a.settings.label_placement.max_iterations = 3; }},
        {"an ELK layout awaited", [](AppState& a) { a.elk.fallback_code = 1; }},
        {"a history preview", [](AppState& a) { a.previewing_local_history = true; }},
        {"a connect drag armed", [](AppState& a) { a.canvas.connect.armed = true; }},
    };
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document and key for each case keep one change from hiding or causing the
        // repaint of the next.
        auto open = testing::open_document(testing::kCommentedFlowchart);
        AppState& app = *open.app;
        // Starting on A lets the hover case go from node to node, which a key that only noted
        // whether something is hovered would miss.
        app.hovered_node_id = "A";
        CanvasRedrawKey key;
        EXPECT_EQ(canvas_cache_revision(key), std::nullopt) << "nothing decided yet";
        sync_interaction_highlight(app);
        EXPECT_TRUE(update_canvas_redraw_key(key, app, {400.0f, 300.0f})) << "the first frame";
        EXPECT_FALSE(update_canvas_redraw_key(key, app, {400.0f, 300.0f})) << "an identical frame";
        const std::optional<std::uint64_t> before = canvas_cache_revision(key);
        ASSERT_TRUE(before);

        if (c.change) c.change(app);
        // The highlight has to catch up before the key is updated. Without this sync the hover and
        // editor cases would leave the key without a revision, as the next test shows.
        sync_interaction_highlight(app);
        // Only the first row gives false: it has no change and the size 400 by 300. The second has
        // no change either, but its width of 401 counts as one.
        const bool changed = c.change || c.size != glm::vec2(400.0f, 300.0f);
        EXPECT_EQ(update_canvas_redraw_key(key, app, c.size), changed);
        EXPECT_FALSE(update_canvas_redraw_key(key, app, c.size)) << "repainted once";
        const std::optional<std::uint64_t> after = canvas_cache_revision(key);
        ASSERT_TRUE(after);
        // The revision moves exactly when a repaint was asked for, so an image cached under the
        // old number is not shown for new content.
        EXPECT_EQ(*after != *before, changed);
    }
}

TEST(CanvasRedrawKey, GesturesAndAStaleHighlightWithholdTheCache) {
    // The first five rows set a running gesture. The next two change the hover or editor link
    // behind the highlight's back, and the last writes a second highlight straight into the render
    // configuration. A connect drag that is merely armed is not among them: it keeps its revision
    // in the test above.
    const RedrawCase cases[] = {
        {"a node drag", [](AppState& a) { a.canvas.node_drag.active = true; }},
        {"a resize", [](AppState& a) { a.canvas.resize.active = true; }},
        {"a connect drag", [](AppState& a) { a.canvas.connect.active = true; }},
        {"a marquee", [](AppState& a) { a.canvas.marquee_active = true; }},
        {"a gantt drag", [](AppState& a) { a.canvas.gantt_drag.active = true; }},
        {"a hover the highlight has not caught up with", [](AppState& a) { a.hovered_edge_index = 5; }},
        {"an editor link not yet drawn", [](AppState& a) { a.editor.linked_node_id = "B"; }},
        {"a second highlight", [](AppState& a) { a.render_config.highlight.theme_value = 2; }},
    };
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto open = testing::open_document(testing::kCommentedFlowchart);
        AppState& app = *open.app;
        CanvasRedrawKey key;
        sync_interaction_highlight(app);
        update_canvas_redraw_key(key, app, c.size);
        ASSERT_TRUE(canvas_cache_revision(key));
        // No sync follows on purpose, since the gap between state and highlight is what the hover
        // and editor rows are about.
        c.change(app);
        // Entering the busy state asks for one repaint and takes the revision away; an unchanged
        // busy frame afterwards asks for none, though the revision stays withheld.
        EXPECT_TRUE(update_canvas_redraw_key(key, app, c.size));
        EXPECT_EQ(canvas_cache_revision(key), std::nullopt);
        EXPECT_FALSE(update_canvas_redraw_key(key, app, c.size)) << "a busy frame that stays busy";
    }
}

TEST(CanvasRedrawKey, AValuelessStateIsADiagramKindOfItsOwn) {
    auto open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    CanvasRedrawKey key;
    update_canvas_redraw_key(key, app, {400.0f, 300.0f});
    make_valueless(app);
    // The key stores a separate index for the empty variant, so losing the flowchart counts as a
    // change of diagram kind and repaints.
    EXPECT_TRUE(update_canvas_redraw_key(key, app, {400.0f, 300.0f}));
    EXPECT_EQ(key.inputs.state_index, DiagramStateIndex::valueless);
}

}  // namespace
}  // namespace app
