/*
 * Paints the diagram canvas into a recorder and checks what is drawn, where and on which layer.
 * The first tests open a flowchart or an image and compare backgrounds, grid, highlight and export
 * with the live picture. Others call the small helpers behind the size label, the drop marker, the
 * titles and the layer count. The last group builds mixed views, where a node is addressed by its
 * part's id, a separator character and its name, and checks that parts, frames and links keep
 * apart.
 */
#include "app/canvas/canvas_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/canvas/active_state.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "tests/support/recording_canvas.hpp"
#include "ui2/assets/image_data.hpp"

namespace app {
namespace {

using testing::expect_rect;
using testing::RecordingCanvas;
using testing::view_of;

struct ImageCall {
    std::string reference;
    ui2::Rect box;
    int z = 0;
};

// An image drawer that keeps what it was asked to draw.
struct RecordingImages {
    std::vector<ImageCall> calls;
    // The lambda holds this object's address, so an instance must stay where it was made. It
    // reports every image as drawn, so no image file is needed.
    diagram::render::LabelImageRenderer drawer = [this](ui2::IUIRenderContext&, std::string_view reference,
                                                        const ui2::Rect& box, int z) {
        // The reference arrives as a view of text owned by the caller, so it is copied to outlast
        // the call.
        calls.push_back({std::string(reference), box, z});
        return diagram::render::ImageDrawResult::drawn;
    };
};

// Only the app is kept. The rest of the opened document goes away with the temporary.
std::unique_ptr<AppState> open_flowchart() { return std::move(testing::open_document(testing::kCommentedFlowchart).app); }

TEST(CanvasPaint, TheBackgroundNeedsACanvasWithArea) {
    std::unique_ptr<AppState> app = open_flowchart();
    FlowchartState& flow = *graph_state_part(app->diagram_state);
    flow.graph.background_color = glm::vec4(0.2f, 0.3f, 0.4f, 1.0f);
    flow.graph.background_image = "backdrop.png";
    const std::optional<ContentBounds> content = active_diagram_content_bounds(*app);
    ASSERT_TRUE(content);
    RecordingImages images;
    RenderOptions options;
    // The options store only a pointer, so the recorder has to outlive every paint that uses them.
    options.image_drawer = &images.drawer;
    const auto view = view_of({10.0f, 20.0f}, 2.0f);

    struct Case {
        ui2::Rect canvas;
        bool background;
    };
    for (const Case c : {Case{{0, 0, 300, 200}, true}, Case{{0, 0, 0, 200}, false}, Case{{0, 0, 300, 0}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(c.canvas.width) + "x" + ::testing::PrintToString(c.canvas.height));
        RecordingCanvas canvas;
        // The image recorder is shared by all passes, so calls from the pass before are dropped
        // here.
        images.calls.clear();
        paint_diagram_canvas(*app, canvas.context, view, c.canvas, 0, {0.0f, 0.0f}, options);
        // With a base layer of 0 the colour lies on -3 and the image on -2, both below the
        // diagram.
        const std::vector<ui2::FillRectCmd> fills = canvas.at_layer<ui2::FillRectCmd>(-3);
        std::vector<ImageCall> backdrops;
        for (const ImageCall& call : images.calls) {
            // The drawer gets every image of the diagram, so only the backdrop is picked out.
            if (call.reference == "backdrop.png") backdrops.push_back(call);
        }
        if (!c.background) {
            EXPECT_TRUE(fills.empty());
            EXPECT_TRUE(backdrops.empty());
            EXPECT_FALSE(canvas.all<ui2::FillRoundedRectCmd>().empty()) << "the diagram is still drawn";
            continue;
        }
        ASSERT_EQ(fills.size(), 1u);
        // The colour fills the canvas whatever the view shows, while the image covers the
        // diagram's content and so goes through the shift and zoom.
        expect_rect(fills[0].rect, c.canvas);
        ASSERT_EQ(backdrops.size(), 1u);
        EXPECT_EQ(backdrops[0].z, -2);
        expect_rect(backdrops[0].box, {content->min.x * 2 + 10, content->min.y * 2 + 20, content->size.x * 2,
                                       content->size.y * 2});
    }
}

TEST(CanvasPaint, TheGridIsLeftOutForDocumentsAndByTheExport) {
    struct Case {
        const char* path;
        bool no_grid;
        bool image_document;
        bool drawn;
    };
    // The grid depends on the path, the option and the kind of diagram, each of which can suppress
    // it alone. The notes case still holds a flowchart, so there the path by itself decides.
    for (const Case c : {Case{"flow.mmd", false, false, true}, Case{"flow.mmd", true, false, false},
                         Case{"notes.md", false, false, false}, Case{"picture.png", false, true, false}}) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<AppState> app = open_flowchart();
        app->active_path = c.path;
        if (c.image_document) app->diagram_state = ImageState{};
        RenderOptions options;
        options.no_grid = c.no_grid;
        RecordingCanvas canvas;
        paint_diagram_canvas(*app, canvas.context, view_of({0, 0}, 1.0f), {0, 0, 200, 100}, 5, {0, 0}, options);
        // The grid lies one layer below the base of 5.
        EXPECT_EQ(!canvas.at_layer<ui2::DrawLineCmd>(4).empty(), c.drawn);
    }
}

TEST(CanvasPaint, AnImageDocumentIsDrawnAtTheOriginSnappedToPixels) {
    AppState app;
    auto data = std::make_shared<ui2::assets::ImageData>();
    // Only the size matters here, as the recording drawer takes the place of real drawing.
    data->width = 40;
    data->height = 20;
    app.diagram_state = ImageState{data, "picture.png"};
    SceneDrawInputs inputs;
    RecordingImages images;
    inputs.image_drawer = &images.drawer;
    // Two device pixels make one unit, so positions snap to halves.
    inputs.ui_scale = 2.0f;
    RecordingCanvas canvas;
    // The image starts at the canvas origin, so its corner is the view's shift, and 40 * 1.5 = 60
    // puts the right edge at 70.3. In pixels 10.3 is 20.6, which rounds to 21 and gives 10.5.
    draw_diagram_state(app.diagram_state, inputs, canvas.context, view_of({10.3f, 5.6f}, 1.5f), 7, std::nullopt);
    ASSERT_EQ(images.calls.size(), 1u);
    EXPECT_EQ(images.calls[0].reference, "picture.png");
    EXPECT_EQ(images.calls[0].z, 7);
    // 10.3 → 10.5 and 70.3 → 70.5 at half pixels; 5.6 → 5.5 and 35.6 → 35.5.
    expect_rect(images.calls[0].box, {10.5f, 5.5f, 60.0f, 30.0f});
}

TEST(CanvasPaint, TheLiveHighlightTakesWhatTheOptionsLetThrough) {
    std::unique_ptr<AppState> app = open_flowchart();
    const diagram::DiagramGraph& graph = graph_state_part(app->diagram_state)->graph;
    app->hovered_node_id = "A";
    app->hovered_edge_index = 2;
    app->render_config.highlight.editor_node_id = "B";
    app->render_config.highlight.editor_edge_index = 1;
    app->render_config.highlight.theme_node_id = "C";
    app->render_config.highlight.theme_value = 4;
    // The selection stores the id of the relationship in the model, while the highlight needs the
    // edge's number in the graph. The second edge is used so that the translation between the two
    // is put to the test.
    app->canvas.selection.select_edge(graph.edges[1].relationship_id);

    struct Case {
        const char* name;
        bool no_live;
        bool no_selection;
    };
    // The two options act on separate fields: one empties hover, editor and theme, the other the
    // selected edge and the highlighted sets. Neither may reach into the other's share.
    for (const Case c : {Case{"everything", false, false}, Case{"no live", true, false},
                         Case{"no selection", false, true}, Case{"export", true, true}}) {
        SCOPED_TRACE(c.name);
        RenderOptions options;
        options.no_live_highlight = c.no_live;
        options.no_selection_highlight = c.no_selection;
        const diagram::render::InteractionHighlight live = make_live_highlight(*app, options);
        EXPECT_EQ(live.hover_node_id, c.no_live ? "" : "A");
        EXPECT_EQ(live.hover_edge_index, c.no_live ? 0 : 2);
        EXPECT_EQ(live.editor_node_id, c.no_live ? "" : "B");
        EXPECT_EQ(live.editor_edge_index, c.no_live ? 0 : 1);
        EXPECT_EQ(live.theme_node_id, c.no_live ? "" : "C");
        EXPECT_EQ(live.theme_value, c.no_live ? 0 : 4);
        EXPECT_EQ(live.selected_edge_index, c.no_selection ? 0 : static_cast<int>(graph.edges[1].id));
        // The highlight points at the app's own sets and copies nothing, so the app has to outlive
        // it.
        EXPECT_EQ(live.highlighted_node_ids, c.no_selection ? nullptr : &app->canvas.highlight.node_names);
        EXPECT_EQ(live.highlighted_edge_indices, c.no_selection ? nullptr : &app->canvas.highlight.edge_ids);
    }

    // When no edge of the graph belongs to the relationship, the index falls back to 0, which
    // means no edge.
    app->canvas.selection.select_edge("a relationship without an edge");
    EXPECT_EQ(make_live_highlight(*app, {}).selected_edge_index, 0);
}

TEST(CanvasPaint, TheExportSetsEveryFlagAndDrawsNothingLive) {
    const RenderOptions options = export_render_options(nullptr, nullptr);
    EXPECT_TRUE(options.no_grid && options.no_selection_highlight && options.no_live_highlight && options.no_guides &&
                options.no_connect_preview && options.no_marquee && options.no_size_label &&
                options.no_diagnostics_overlay && options.static_output);
    // A fixed time and no hover point keep the clock and the pointer out of an exported picture.
    EXPECT_EQ(options.elapsed_seconds, 0.0);
    EXPECT_FALSE(options.hover_point);

    std::unique_ptr<AppState> app = open_flowchart();
    // Several live states are set together, and the same app is then painted twice. Any difference
    // between the two recordings comes from the options alone.
    app->hovered_node_id = "A";
    app->canvas.selection.select_node("B");
    app->canvas.resize.active = true;
    app->canvas.resize.node_id = "B";
    app->canvas.marquee_active = true;
    app->canvas.marquee_end = {50.0f, 50.0f};
    app->alignment_guides.lines.push_back({diagram::interaction::GuideKind::vertical, 10.0f, 0.0f, 90.0f, 12});

    RecordingCanvas live;
    paint_diagram_canvas(*app, live.context, view_of({0, 0}, 1.0f), {0, 0, 300, 200}, 0, {0, 0}, {});
    RecordingCanvas exported;
    paint_diagram_canvas(*app, exported.context, view_of({0, 0}, 1.0f), {0, 0, 300, 200}, 0, {0, 0}, options);
    EXPECT_FALSE(live.all<ui2::DashedLineCmd>().empty());
    EXPECT_TRUE(exported.all<ui2::DashedLineCmd>().empty()) << "guides are left out";
    EXPECT_FALSE(live.at_layer<ui2::DrawLineCmd>(-1).empty());
    EXPECT_TRUE(exported.at_layer<ui2::DrawLineCmd>(-1).empty()) << "the grid is left out";
    // The total is compared as well, so the dashed lines and the grid are not the only difference
    // the test can notice.
    EXPECT_LT(exported.list.commands.size(), live.list.commands.size());
}

TEST(CanvasPaint, ACulledCanvasDrawsWhatANewGenerationMovedIntoView) {
    std::unique_ptr<AppState> app = open_flowchart();
    FlowchartState& flow = *graph_state_part(app->diagram_state);
    const diagram::DiagramNode* a = flow.graph.find_node_by_name("A");
    const diagram::DiagramNode* c = flow.graph.find_node_by_name("C");
    ASSERT_TRUE(a && c);
    // A copy, because the layout is changed further down while the visible area has to stay where
    // it was.
    const ui2::Rect box_a = flow.layout.nodes.at(a->id);
    // The canvas is A's box with a margin of 2 on each side, so culling has something to leave
    // out.
    const ui2::Rect around_a{box_a.x - 2, box_a.y - 2, box_a.width + 4, box_a.height + 4};
    const auto drawn = [&] {
        RecordingCanvas canvas;
        paint_diagram_canvas(*app, canvas.context, view_of({0, 0}, 1.0f), around_a, 0, {0, 0},
                             export_render_options(nullptr, nullptr));
        return canvas.list.commands.size();
    };
    drawn();  // the first frames build what later ones cull with
    const std::size_t only_a = drawn();
    // A repeated frame with no change must draw the same amount, or the later comparison would
    // mean nothing.
    EXPECT_EQ(drawn(), only_a);
    flow.layout.nodes.at(c->id).x = box_a.x;
    flow.layout.nodes.at(c->id).y = box_a.y;
    // The layout was written to directly, so the generation has to be raised by hand. It is the
    // sign that results kept from earlier frames no longer fit.
    ++app->view.view_generation;
    // One frame goes uncounted again, so that the comparison uses a settled one like the count
    // before the move.
    drawn();
    EXPECT_GT(drawn(), only_a) << "the moved node is drawn";
}

TEST(CanvasPaint, TheSizeLabelShowsWholeUnitsBesideThePointer) {
    // Fractions are cut off and not rounded: 119.9 becomes 119, and 0.4 becomes 0.
    EXPECT_EQ(size_label_text({119.9f, 80.2f}), "119x80");
    EXPECT_EQ(size_label_text({120.0f, 80.0f}), "120x80");
    EXPECT_EQ(size_label_text({0.4f, 1.0f}), "0x1");

    RecordingCanvas canvas;
    draw_size_label(canvas.context, {119.9f, 80.2f}, {100.0f, 50.0f}, 3);
    const std::vector<ui2::FillRoundedRectCmd> boxes = canvas.all<ui2::FillRoundedRectCmd>();
    const std::vector<ui2::TextInRectCmd> texts = canvas.all<ui2::TextInRectCmd>();
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    // The box stands 11 to the right of the pointer and 11 below it. Its layer is 50 above the
    // given 3, with the text one higher.
    EXPECT_FLOAT_EQ(boxes[0].rect.x, 111.0f);
    EXPECT_FLOAT_EQ(boxes[0].rect.y, 61.0f);
    EXPECT_EQ(boxes[0].z, 53);
    EXPECT_FLOAT_EQ(boxes[0].color.a, 0.85f);
    EXPECT_EQ(texts[0].text, "119x80");
    EXPECT_EQ(texts[0].font_size, 11);
    EXPECT_EQ(texts[0].z, 54);
    EXPECT_EQ(texts[0].h_align, ui2::TextAlign::Start);
    EXPECT_EQ(texts[0].v_align, ui2::TextAlign::Centre);
}

TEST(CanvasPaint, TheGanttDropMarkerSitsOnTheRowsBars) {
    diagram::layout::gantt::GanttLayoutResult layout;
    // The second section stays without bars, to try a row that exists but has nothing to measure.
    layout.sections.resize(2);
    for (float y : {10.0f, 40.0f}) {
        diagram::layout::gantt::GanttBarLayout bar;
        bar.box = {0.0f, y, 50.0f, 20.0f};
        layout.sections[0].bars.push_back(bar);
    }
    struct Case {
        int row;
        int drop;
        float want;
    };
    // Drop 0 gives the top of the first bar and drop 1 the top of the second. From 2 on the marker
    // stays at the bottom of the last bar, 40 + 20 = 60. An empty row, a row past the end and a
    // negative row all give -1.
    for (const Case c : {Case{0, 0, 10.0f}, Case{0, 1, 40.0f}, Case{0, 2, 60.0f}, Case{0, 9, 60.0f},
                         Case{1, 0, -1.0f}, Case{2, 0, -1.0f}, Case{-1, 0, -1.0f}}) {
        EXPECT_FLOAT_EQ(gantt_drop_position(layout, c.row, c.drop), c.want) << c.row << " " << c.drop;
    }
}

TEST(CanvasPaint, OnlyKindsWithoutTheirOwnTitleGetTheGenericOne) {
    using diagram::DiagramType;
    struct Case {
        DiagramType kind;
        const char* title;
        bool drawn;
    };
    // Both conditions are needed: a kind without a title of its own, and a text that is not empty.
    for (const Case c : {Case{DiagramType::Flowchart, "Orders", true}, Case{DiagramType::Flowchart, "", false},
                         Case{DiagramType::Class, "Orders", false}, Case{DiagramType::Gantt, "Plan", false},
                         Case{DiagramType::Sequence, "Calls", false}, Case{DiagramType::Er, "Tables", true},
                         Case{DiagramType::PlantumlGantt, "Plan", false}}) {
        EXPECT_EQ(draws_generic_title(c.kind, c.title), c.drawn) << static_cast<int>(c.kind) << " " << c.title;
    }
}

TEST(CanvasPaint, EveryNodeTakesABandOfLayers) {
    std::unique_ptr<AppState> app = open_flowchart();
    EXPECT_EQ(diagram_layer_count(*app), 4);  // three nodes and the labels above them
    MixedState mixed;
    // The flowchart is copied into the part, because it still sits in the state that is replaced
    // further down.
    mixed.parts.push_back({"one", std::get<FlowchartFamilyState>(app->diagram_state)});
    mixed.parts.push_back({"empty", std::monostate{}});
    mixed.groups.push_back({"g", "Group", {0, 0, 10, 10}});
    app->diagram_state = std::move(mixed);
    // The same flowchart with an empty part and one frame takes one layer more than alone. A part
    // may hold no state at all, and the count has to cope with that.
    EXPECT_EQ(diagram_layer_count(*app), 5);
    app->diagram_state = GanttState{};
    EXPECT_EQ(diagram_layer_count(*app), 0);
}

// Drawing calls in the colour, of any kind.
std::size_t drawn_in(const RecordingCanvas& canvas, const glm::vec4& color) {
    std::size_t count = 0;
    for (const ui2::DrawCommand& command : canvas.list.commands) {
        std::visit(
            [&](const auto& c) {
                // The requires test is settled for each command type at compile time, so commands
                // without such a member are skipped instead of failing to compile. Colours are
                // compared exactly, so the colour sought has to be the very value that is drawn.
                if constexpr (requires { c.color; }) count += c.color == color ? 1 : 0;
                if constexpr (requires { c.style.stroke_color; }) count += c.style.stroke_color == color ? 1 : 0;
            },
            command);
    }
    return count;
}

TEST(MixedPaint, AHoveredNodeIsRingedOnlyInItsOwnPart) {
    std::unique_ptr<AppState> app = open_flowchart();
    // A copy, as every call below replaces the app's state and builds its parts from this
    // flowchart.
    const FlowchartFamilyState flow = std::get<FlowchartFamilyState>(app->diagram_state);
    const glm::vec4 ring = app->render_config.highlight.highlight_color;
    // Builds a mixed view with the same flowchart in each named part, hovers one id and counts the
    // drawing calls in the ring colour.
    const auto rings_for = [&](std::vector<std::string> parts, const std::string& hovered) {
        MixedState mixed;
        for (std::string& id : parts) mixed.parts.push_back({std::move(id), flow});
        app->diagram_state = std::move(mixed);
        app->hovered_node_id = hovered;
        RecordingCanvas canvas;
        render_active_diagram(*app, canvas.context, view_of({0, 0}, 1.0f), 0, std::nullopt, {0, 0}, {});
        return drawn_in(canvas, ring);
    };
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
    // A is one.
    const std::size_t alone = rings_for({"sales"}, "sales\x1F" "A");
    EXPECT_GT(alone, 0u);
    // Both parts have a node A, so a ring drawn by name alone would appear twice and double the
    // count.
    EXPECT_EQ(rings_for({"sales", "stock"}, "sales\x1F" "A"), alone);
    EXPECT_EQ(rings_for({"sales", "stock"}, "stock\x1F" "A"), alone);
    // These have no separator, no part, no node name or an unknown part, and none of them may ring
    // a node.
    for (const char* nowhere : {"A", "\x1F" "A", "sales\x1F", "other\x1F" "A"})
        EXPECT_EQ(rings_for({"sales", "stock"}, nowhere), 0u) << nowhere;
}

TEST(MixedPaint, APartSeesOnlyItsOwnSelectedNodes) {
    CanvasSelection selection;
    // Three ids are complete. The bare name, the one without a part and the one without a node are
    // there to be ignored.
    selection.set_nodes({"sales\x1F" "order", "sales\x1F" "invoice", "stock\x1F" "item", "order", "\x1F" "order",
                         "sales\x1F"});
    // The names come back without the part's prefix, so they fit the part's own graph.
    EXPECT_EQ(selection_in_part(selection, "sales"), (std::unordered_set<std::string>{"order", "invoice"}));
    EXPECT_EQ(selection_in_part(selection, "stock"), (std::unordered_set<std::string>{"item"}));
    // An empty part id selects nothing, even though one entry starts with the separator.
    EXPECT_TRUE(selection_in_part(selection, "").empty());
}

// Every text drawn, of any kind.
std::vector<std::string> texts_of(const RecordingCanvas& canvas) {
    std::vector<std::string> out;
    for (const ui2::DrawCommand& command : canvas.list.commands) {
        std::visit(
            [&](const auto& c) {
                if constexpr (requires { c.text; }) out.push_back(c.text);
                if constexpr (requires { c.lines; }) out.insert(out.end(), c.lines.begin(), c.lines.end());
            },
            command);
    }
    return out;
}

// The state is taken by value and moved into the app, so a caller can paint the same one again.
// The app keeps it afterwards, along with its selection.
RecordingCanvas paint_mixed(AppState& app, MixedState mixed, const RenderOptions& options = {}) {
    app.diagram_state = std::move(mixed);
    RecordingCanvas canvas;
    render_active_diagram(app, canvas.context, view_of({0, 0}, 1.0f), 0, std::nullopt, {0, 0}, options);
    return canvas;
}

TEST(MixedPaint, FramesAreDrawnByLayerAndASelectedFrameTakesTheSelectionStroke) {
    AppState app;
    MixedState mixed;
    mixed.parts.resize(2);
    // The first and last frames have an area, and the two between lack height or width. The frame
    // with 1 and 3 at its end is drawn above the parts and shows the 3 behind its label.
    mixed.groups.push_back({"services", "Services", {0, 0, 100, 60}, 0, 0});
    mixed.groups.push_back({"flat", "Flat", {0, 0, 100, 0}, 0, 0});
    mixed.groups.push_back({"thin", "Thin", {0, 0, 0, 60}, 1, 2});
    mixed.groups.push_back({"folded", "Services", {200, 0, 100, 30}, 1, 3});
    // A frame is selected like a node, with the word group in the place of a part id.
    app.canvas.selection.select_node("group\x1F" "services");
    const glm::vec4 border{0.45f, 0.55f, 0.75f, 0.65f};
    for (const bool selected : {false, true}) {
        RenderOptions options;
        // The selection is the same in both passes, and only this option hides it. The first
        // border therefore changes its colour while the other stays as it is.
        options.no_selection_highlight = !selected;
        const RecordingCanvas canvas = paint_mixed(app, mixed, options);
        const std::vector<ui2::StrokeRoundedRectCmd> borders = canvas.all<ui2::StrokeRoundedRectCmd>();
        ASSERT_EQ(borders.size(), 2u) << "frames without area are not drawn";
        EXPECT_EQ(borders[0].z, 1) << "below the parts";
        EXPECT_EQ(borders[0].color, selected ? app.render_config.interaction.selection_color : border);
        EXPECT_EQ(borders[1].z, 32 * 3 + 1) << "above the parts";
        EXPECT_EQ(borders[1].color, border);
        const std::vector<ui2::FillRoundedRectCmd> fills = canvas.all<ui2::FillRoundedRectCmd>();
        ASSERT_EQ(fills.size(), 2u);
        // The folded frame's fill has full opacity, so nothing below shows through it.
        EXPECT_EQ(fills[1].color, glm::vec4(0.2f, 0.24f, 0.32f, 1.0f));
        const std::vector<ui2::TextInRectCmd> labels = canvas.all<ui2::TextInRectCmd>();
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0].text, "Services");
        EXPECT_EQ(labels[1].text, "Services  (3)");
        EXPECT_FLOAT_EQ(labels[1].rect.height, 30.0f) << "the whole folded frame is its header";
    }
}

TEST(MixedPaint, LinksBetweenPartsNeedTwoPointsAndKeepTheirLabelsUnlessHidden) {
    AppState app;
    const glm::vec4 own{0.1f, 0.8f, 0.2f, 1.0f};
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        MixedLinkStyle style;
        bool selected;
        bool stroked;
        bool labelled;
    };
    const Case cases[] = {
        {"plain", {{0, 0}, {100, 0}}, MixedLinkStyle::solid, false, true, true},
        {"one point", {{0, 0}}, MixedLinkStyle::solid, false, false, false},
        {"label hidden", {{0, 0}, {100, 0}}, MixedLinkStyle::unlabelled, false, true, false},
        {"selected", {{0, 0}, {100, 0}}, MixedLinkStyle::broken, true, true, true},
        {"invisible", {{0, 0}, {100, 0}}, MixedLinkStyle::hidden, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MixedState mixed;
        mixed.links.push_back({"orders", c.points, "places", model::Arrowhead::None, model::Arrowhead::Filled, c.style,
                               own, 2.0f});
        // The app is shared by all cases, so an edge selected earlier has to be cleared for the
        // ones after it.
        if (c.selected) {
            app.canvas.selection.select_edge("orders");
        } else {
            app.canvas.selection.clear();
        }
        const RecordingCanvas canvas = paint_mixed(app, mixed);
        // A selected link is stroked in the selection colour instead of its own.
        const glm::vec4 stroke = c.selected ? make_live_highlight(app, {}).selection_color : own;
        // Only the presence is checked, since the number of calls depends on how line and
        // arrowheads are drawn.
        EXPECT_EQ(drawn_in(canvas, stroke) > 0, c.stroked);
        const std::vector<std::string> texts = texts_of(canvas);
        // The label goes with the line: a link with a single point or the hidden style shows
        // neither.
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "places") != texts.end(), c.labelled);
    }
}

TEST(MixedPaint, AnEmptyMixedViewDrawsOnlyItsTitle) {
    AppState app;
    // Set so that the empty recording below covers the title too, not just the parts, frames and
    // links.
    app.active_view_title = "Landscape";
    EXPECT_TRUE(paint_mixed(app, {}).list.commands.empty()) << "no parts: no box to put the title over";
}

}  // namespace
}  // namespace app
