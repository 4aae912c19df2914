/*
 * Checks the canvas zoom toolbar twice over: as a pure wrapping calculation on group widths, and
 * as live elements in a small workspace, canvas and toolbar tree. The fixture builds and wires
 * that tree, and its frame helper runs the sync steps, the placement, the menu requests and the
 * layout pass in that order. Clicks call the stored callbacks directly, so they change the app
 * state at once, while labels, colours and popups are checked after a later frame. Settings go to
 * a storage that only counts its saves, which lets the tests tell a real change from an ignored
 * one.
 */
#include "app/shell/zoom_toolbar.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "app/settings/settings_store.hpp"
#include "app/views/layout_reset.hpp"
#include "app/views/viewport_fit.hpp"
#include "tests/editor/diagnostics_fixture.hpp"
#include "ui2/components/context_menu.hpp"

namespace app {
namespace {

using layout::LayoutEngineKind;

// Takes channels from 0 to 255 and returns them scaled to 0 to 1 with full alpha, the form in
// which the button colours are compared.
glm::vec4 rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// Feeds the wrapping calculation bare widths, without any elements. The expected x centres the
// widest row and stops at 0: 500 available less 410 used leaves 45 on the left, while a 110 wide
// row in 100 starts at 0.
TEST(ToolbarWrap, GroupsWrapIntoRowsWithinTheMargins) {
    struct Case {
        const char* name;
        float available;
        float export_width;
        glm::vec2 position;
        glm::vec2 size;
        float last_width;
        // Bit i is set when group i starts a row. 0b101011 therefore means rows starting at groups
        // 0, 1, 3 and 5, and bit 0 is set in every case here.
        std::uint32_t starts;
        bool wrapped;
    };
    // At 300 the first five groups take 264 and the sixth would bring the row to 410, so it drops
    // to a second row. At 100 the first group overflows alone, groups 1 and 2 share a row of 36 +
    // 4 + 36 = 76, and group 3 would make it 116. The last group then shrinks to 84, which is 100
    // less 8 on both sides; at 0 it stops at 64.
    const Case cases[] = {
        {"one row", 500.0f, 28.0f, {45.0f, 8.0f}, {410.0f, 28.0f}, 140.0f, 0b1, false},
        {"exactly fits", 410.0f, 28.0f, {0.0f, 8.0f}, {410.0f, 28.0f}, 140.0f, 0b1, false},
        {"both optional buttons", 500.0f, 84.0f, {17.0f, 8.0f}, {466.0f, 28.0f}, 140.0f, 0b1, false},
        {"engine on a second row", 300.0f, 28.0f, {18.0f, 8.0f}, {264.0f, 56.0f}, 140.0f, 0b100001, true},
        {"narrow", 100.0f, 28.0f, {0.0f, 8.0f}, {110.0f, 112.0f}, 84.0f, 0b101011, true},
        {"no width", 0.0f, 28.0f, {0.0f, 8.0f}, {110.0f, 168.0f}, 64.0f, 0b111111, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pair is the separator width in front of a group and the width of the group itself.
        // With an export width of 28 they add up to 110 + 40 + 40 + 40 + 34 + 146 = 410. A group
        // that starts a row loses its separator width.
        const ToolbarGroup groups[] = {{0, 110}, {4, 36}, {4, 36}, {4, 36}, {6, c.export_width}, {6, 140}};
        // 64 is the least width of the last group, 28 the height of a row and the final 8 the
        // margin, which is also the expected y.
        const ToolbarWrapResult r = wrap_toolbar_groups(groups, 64.0f, 28.0f, c.available, 8.0f);
        EXPECT_EQ(r.position, c.position);
        EXPECT_EQ(r.size, c.size);
        EXPECT_FLOAT_EQ(r.last_width, c.last_width);
        EXPECT_EQ(r.start_mask, c.starts);
        EXPECT_EQ(r.wrapped, c.wrapped);
    }
    // An empty group list must give a zero size, not one row of height 28.
    EXPECT_EQ(wrap_toolbar_groups({}, 64.0f, 28.0f, 100.0f, 8.0f).size, glm::vec2(0.0f));
}

class CountingStorage final : public ISettingsStorage {
public:
    // The counter is held by reference because the storage object is handed over to the settings
    // store; the test keeps reading its own integer, which has to outlive any save.
    explicit CountingStorage(int& saves) : saves_(saves) {}
    // Reports success without keeping the settings, so a test sees only how often a save was asked
    // for.
    bool save(const AppSettings&) override {
        ++saves_;
        return true;
    }
    std::optional<AppSettings> load() override { return std::nullopt; }

private:
    int& saves_;
};

// A workspace holding a canvas area with the scrolling canvas and the
// toolbar, built and wired as the window does.
class ZoomToolbarTest : public testing::DiagnosticsViewTest {
protected:
    // Parents are created before their children because each create call needs the parent's id.
    // The canvas goes into the panel before the toolbar does, and the callbacks are wired only
    // after the buttons exist. The last layout pass gives the panel a computed size, which the
    // toolbar's visible width depends on.
    ZoomToolbarTest() {
        ui2::ElementBuilder column;
        column.name("workspace").width(ui2::Size::fixed(1000.0f)).height(ui2::Size::fixed(600.0f))
            .layout(ui2::LayoutDirection::Horizontal);
        workspace = ui.create(std::move(column), 0);
        ui2::ElementBuilder panel;
        panel.name("canvas_panel").width(ui2::Size::fixed(800.0f)).height(ui2::Size::fill());
        area = ui.create(std::move(panel), workspace);
        ui2::Element canvas;
        canvas.name = "canvas";
        canvas.width = ui2::Size::fill();
        canvas.height = ui2::Size::fill();
        app->canvas_element = ui.create(std::move(canvas), area);
        ui2::ScrollTrait scroll;
        scroll.flags = 3;
        ui.add_trait<ui2::ScrollTrait>(app->canvas_element, std::move(scroll));
        // The toolbar reads the visible width through this id; with 0 in its place the width comes
        // out as 0.
        app->view_mode.split = workspace;
        app->settings_store.set_storage(std::make_unique<CountingStorage>(saves));
        build_zoom_controls(ui, *app, area);
        wire_zoom_controls_callbacks(ui, *app);
        ui.update_layout();
    }
    ZoomToolbarIds& ids() { return app->zoom_toolbar; }
    // Dereferences the lookup without a check, as the helpers below do, so the id or name must
    // belong to an existing element or trait.
    const ui2::Element& element(std::uint32_t id) { return *ui.find_element(id); }
    const ui2::Element& named(std::string_view name) { return *ui.find(name); }
    ui2::ButtonTrait& button(std::uint32_t id) { return *ui.try_trait<ui2::ButtonTrait>(id); }
    // Runs the callback directly, with no pointer event or hit test, so buttons that are hidden
    // can be clicked too.
    void click(std::uint32_t id) { button(id).on_click(); }
    // The width is written straight into the element, so the layout has to be marked dirty by
    // hand. The pass runs here because the toolbar inputs are taken from the panel's laid-out
    // size, not from the requested one.
    void set_area_width(float width) {
        ui.find_element(area)->width = ui2::Size::fixed(width);
        ui.mark_dirty(area, ui2::Dirty::Layout);
        ui.update_layout();
    }
    // The toolbar's share of a frame, then the layout pass.
    void frame() {
        // The menus are opened before the layout pass, so a popup requested by a click already has
        // its computed position when the frame ends.
        sync_zoom_label(ui, *app);
        sync_engine_button(ui, *app);
        sync_grid_snap_buttons(ui, *app);
        layout_zoom_controls(ui, *app);
        open_requested_toolbar_menus(ui, *app);
        ui.update_layout();
    }
    // A flowchart of one 100 x 50 node, laid out at the origin.
    void show_one_node() {
        // The node's centre is (50, 25), the point that the scroll offsets expected by the zoom
        // tests are worked out from. Setting the layout by hand and marking it as laid out avoids
        // running an engine.
        FlowchartState flowchart;
        diagram::DiagramNode node;
        node.name = "A";
        const std::uint32_t id = flowchart.graph.add_node(std::move(node));
        flowchart.layout.nodes[id] = {0.0f, 0.0f, 100.0f, 50.0f};
        flowchart.layout.laid_out = true;
        app->diagram_state = FlowchartFamilyState{std::move(flowchart)};
    }
    // Goes through the document rebuild as a source edit, so the diagram state comes from parsing
    // the text instead of being set by hand.
    void open(std::string text) {
        app->document_text.text = std::move(text);
        UiStatusSink sink(app->document_ui.status_text.get());
        rebuild_document(*app, nullptr, sink, RebuildMode::source_edit);
    }
    glm::vec2 scroll() { return ui.try_trait<ui2::ScrollTrait>(app->canvas_element)->offset; }

    int saves = 0;
    std::uint32_t workspace = 0;
    std::uint32_t area = 0;
};

TEST_F(ZoomToolbarTest, BuiltWithItsButtonsInOrder) {
    const ui2::Element& bar = element(ids().toolbar);
    EXPECT_EQ(bar.name, "zoom_controls");
    EXPECT_TRUE(bar.overlay);
    EXPECT_EQ(bar.z_order, 500);
    std::vector<std::string> names;
    for (const std::uint32_t child : bar.children) {
        // Child entries are looked up with element_at, unlike the ids kept in the toolbar state,
        // which go through find_element.
        const ui2::Element& e = *ui.element_at(child);
        names.push_back(e.name);
        EXPECT_EQ(e.height.mode, ui2::Size::Mode::Fixed) << e.name;
        EXPECT_FLOAT_EQ(e.height.value, 28.0f) << e.name;
    }
    // The optional buttons are in the list although they start hidden: they are built once, and
    // later frames only switch their active flag.
    const std::vector<std::string> expected{
        "zoom_minus", "zoom_label",  "zoom_plus",  "zoom_sep",          "zoom_fit",
        "zoom_sep_grid", "zoom_grid", "zoom_sep_snap", "zoom_snap",     "zoom_sep_export",
        "zoom_export", "zoom_shared_styles", "c4_sequence_toolbar", "zoom_sep_engine", "zoom_engine"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(button(ids().zoom_label).label, "100%");
    EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(ids().zoom_label)->text, "Reset Zoom");
    EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(ids().export_button)->text, "Export Diagram");
    EXPECT_EQ(ui.try_trait<ui2::TooltipTrait>(ids().engine_button)->text, "Select Layout Engine");
    // A reverse search limited to position 0 can match only at the start, so this is a prefix test
    // that leaves the engine's name open.
    EXPECT_EQ(button(ids().engine_button).label.rfind("Engine: ", 0), 0u);
    const ui2::ContextMenuTrait& exports = *ui.try_trait<ui2::ContextMenuTrait>(ids().export_button);
    ASSERT_EQ(exports.items.size(), 2u);
    EXPECT_EQ(exports.items[0].label, "Export PNG");
    EXPECT_EQ(exports.items[1].label, "Export SVG");
    EXPECT_EQ(exports.style.text_style.size, app->font_resources.scaled_px(11));
    EXPECT_FALSE(element(ids().shared_styles).active) << "no shared-styles editor";
}

TEST_F(ZoomToolbarTest, PlacedAndWrappedByTheVisibleWidth) {
    struct Case {
        const char* name;
        float width;
        glm::vec2 position;  // in the canvas panel
        glm::vec2 size;
        std::vector<float> rows;  // of zoom_fit, zoom_snap, zoom_export and zoom_engine
        std::vector<std::string> hidden;
        float engine_width;
    };
    // The same figures as in the pure wrapping cases, now read back from laid-out elements. In the
    // last case the panel is 1200 wide but the workspace shows only 1000 of it, so the bar is
    // centred at (1000 - 410) / 2 = 295.
    const Case cases[] = {
        {"wide", 800.0f, {195.0f, 8.0f}, {410.0f, 28.0f}, {0, 0, 0, 0}, {}, 140.0f},
        {"wraps the engine", 300.0f, {18.0f, 8.0f}, {264.0f, 56.0f}, {0, 0, 0, 1}, {"zoom_sep_engine"}, 140.0f},
        {"narrow", 100.0f, {0.0f, 8.0f}, {110.0f, 112.0f}, {1, 2, 2, 3},
         {"zoom_sep", "zoom_sep_snap", "zoom_sep_engine"}, 84.0f},
        {"the workspace cuts the panel", 1200.0f, {295.0f, 8.0f}, {410.0f, 28.0f}, {0, 0, 0, 0}, {}, 140.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_area_width(c.width);
        frame();
        const ui2::Element& bar = element(ids().toolbar);
        // Computed positions are not relative to the panel, so its origin is subtracted before
        // comparing with the table.
        const glm::vec2 origin = element(area).computed_position;
        EXPECT_EQ(bar.computed_position - origin, c.position);
        EXPECT_EQ(bar.computed_size, c.size);
        int k = 0;
        for (const char* name : {"zoom_fit", "zoom_snap", "zoom_export", "zoom_engine"}) {
            // The rows are listed in the order of these names, and k steps through them. A row
            // index times 28 is the offset from the top of the bar, so engine row 3 lies 84 below
            // it.
            EXPECT_FLOAT_EQ(named(name).computed_position.y - bar.computed_position.y, 28.0f * c.rows[k++]) << name;
        }
        EXPECT_FLOAT_EQ(element(ids().engine_button).computed_size.x, c.engine_width);
        for (const char* sep : {"zoom_sep", "zoom_sep_grid", "zoom_sep_snap", "zoom_sep_export", "zoom_sep_engine"}) {
            // A separator is hidden exactly when the group behind it starts a new row. At 100 wide
            // those are the fit, snap and engine groups, matching bits 1, 3 and 5 of the start
            // mask.
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), sep) != c.hidden.end();
            EXPECT_EQ(named(sep).active, !hidden) << sep;
        }
    }
}

TEST_F(ZoomToolbarTest, OptionalButtonsWidenTheExportGroup) {
    set_area_width(800.0f);
    // The inputs are read once and then changed by hand, which shows the two optional buttons
    // without setting up the state that would normally ask for them.
    ZoomToolbarInputs inputs = zoom_toolbar_inputs(ui, *app);
    EXPECT_FLOAT_EQ(inputs.available, 800.0f);
    EXPECT_FALSE(inputs.shared_styles);
    EXPECT_FALSE(inputs.c4_sequence);
    inputs.shared_styles = true;
    inputs.c4_sequence = true;
    layout_zoom_controls(ui, *app, inputs);
    ui.update_layout();
    // Two more 28 wide buttons raise 410 to 466, and (800 - 466) / 2 gives the x of 167 below.
    EXPECT_EQ(element(ids().toolbar).computed_size, glm::vec2(466.0f, 28.0f));
    EXPECT_FLOAT_EQ(element(ids().toolbar).position.x, 167.0f);
    EXPECT_TRUE(element(ids().shared_styles).active);
    EXPECT_TRUE(element(ids().c4_sequence_button).active);
    EXPECT_FLOAT_EQ(named("zoom_sep_engine").computed_position.x - named("zoom_export").computed_position.x, 84.0f);
    // At 300 px the export group starts the second row and the engine joins it.
    inputs.available = 300.0f;
    layout_zoom_controls(ui, *app, inputs);
    ui.update_layout();
    const ui2::Element& bar = element(ids().toolbar);
    // The first four groups take 110 + 3 * 40 = 230, and the export group's 6 + 84 would make 320.
    // The second row is 84 + 6 + 140 = 230 as well, so both rows have the same width.
    EXPECT_EQ(bar.computed_size, glm::vec2(230.0f, 56.0f));
    EXPECT_FALSE(named("zoom_sep_export").active);
    EXPECT_TRUE(named("zoom_sep_engine").active);
    for (const char* name : {"zoom_export", "c4_sequence_toolbar", "zoom_engine"}) {
        EXPECT_FLOAT_EQ(named(name).computed_position.y - bar.computed_position.y, 28.0f) << name;
    }
    // The export group is 84 wide and the separator 6, which puts the engine button at 90.
    EXPECT_FLOAT_EQ(named("zoom_engine").computed_position.x - bar.computed_position.x, 90.0f);
    // Without them again (the next frame's inputs): both hidden, 410 wide.
    frame();
    EXPECT_FALSE(element(ids().shared_styles).active);
    EXPECT_FALSE(element(ids().c4_sequence_button).active);
    EXPECT_EQ(element(ids().toolbar).computed_size, glm::vec2(410.0f, 28.0f));
}

TEST_F(ZoomToolbarTest, AHistoryPreviewMovesTheToolbarDown) {
    frame();
    EXPECT_FLOAT_EQ(element(ids().toolbar).computed_position.y - element(area).computed_position.y, 8.0f);
    app->previewing_local_history = true;
    frame();
    // The preview adds 32 to the usual top offset of 8.
    EXPECT_FLOAT_EQ(element(ids().toolbar).computed_position.y - element(area).computed_position.y, 40.0f);
    EXPECT_FALSE(element(ids().shared_styles).active);
    EXPECT_FALSE(element(ids().c4_sequence_button).active);
}

TEST_F(ZoomToolbarTest, VisibleWidthNeedsTheWorkspaceSplit) {
    EXPECT_FLOAT_EQ(zoom_toolbar_inputs(ui, *app).available, 800.0f);
    app->view_mode.split = 0;
    EXPECT_FLOAT_EQ(zoom_toolbar_inputs(ui, *app).available, 0.0f);
}

// The first frame settles labels, colours and positions, then the marks are cleared by hand. Any
// mark found after the second frame must therefore come from a write that frame made with nothing
// changed.
TEST_F(ZoomToolbarTest, AnUnchangedFrameWritesNothing) {
    show_one_node();
    frame();
    const auto clear_marks = [&] {
        ui.find_element(ids().toolbar)->dirty = 0;
        for (const std::uint32_t child : element(ids().toolbar).children) ui.element_at(child)->dirty = 0;
    };
    clear_marks();
    const std::string engine_text = button(ids().engine_button).label;
    frame();
    EXPECT_EQ(element(ids().toolbar).dirty, 0);
    for (const std::uint32_t child : element(ids().toolbar).children) {
        EXPECT_EQ(ui.element_at(child)->dirty, 0) << ui.element_at(child)->name;
    }
    EXPECT_EQ(button(ids().engine_button).label, engine_text);
    // A change of zoom repaints the label alone.
    app->view.zoom = 1.5f;
    frame();
    EXPECT_EQ(button(ids().zoom_label).label, "150%");
    EXPECT_NE(element(ids().zoom_label).dirty, 0);
    EXPECT_EQ(element(ids().zoom_in).dirty, 0);
}

TEST_F(ZoomToolbarTest, ZoomStepsAboutTheCanvasCentre) {
    show_one_node();
    frame();  // the canvas is 800 x 600
    sync_canvas_viewport(*app, ui);
    // With an 800 x 600 canvas this offset puts content point (890, 665) in the middle. That is
    // the node's centre (50, 25), so the diagram's origin lies at (840, 640) in the scrolled
    // content. The check stops the test on failure because the later figures rest on this start.
    ASSERT_TRUE(set_scroll_offset_clamped(ui, app->canvas_element, {490.0f, 365.0f}));
    app->view.zoom = 1.0f;
    set_canvas_zoom(*app, ui, 2.0f);
    EXPECT_FLOAT_EQ(app->view.zoom, 2.0f);
    // At zoom 2 the node's centre moves to (840 + 100, 640 + 50) = (940, 690); taking off half the
    // canvas, (400, 300), leaves (540, 390).
    EXPECT_EQ(scroll(), glm::vec2(540.0f, 390.0f)) << "the point (50, 25) stays in the middle";

    struct Case {
        float from;
        const char* button;
        float to;
    };
    // One click changes the zoom by 0.1, kept between 0.05 and 32. The two cases at a limit must
    // leave both the zoom and the scroll offset as they were.
    for (const Case& c : {Case{0.05f, "zoom_plus", 0.15f}, Case{0.05f, "zoom_minus", 0.05f},
                          Case{32.0f, "zoom_plus", 32.0f}, Case{1.0f, "zoom_minus", 0.9f}}) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
        app->view.zoom = c.from;
        const glm::vec2 before = scroll();
        click(ui.find_id(c.button));
        EXPECT_FLOAT_EQ(app->view.zoom, c.to);
        if (c.to == c.from) {
            EXPECT_EQ(scroll(), before) << "no step, no scroll";
        }
    }
    app->view.zoom = 1.0f;
    // Zero, negative and not-a-number zooms are ignored, not clamped to the lower limit, so the
    // zoom stays at 1.
    for (float bad : {0.0f, -1.0f, NAN}) {
        set_canvas_zoom(*app, ui, bad);
        EXPECT_FLOAT_EQ(app->view.zoom, 1.0f) << bad;
    }
}

TEST_F(ZoomToolbarTest, ResetGoesBackToFullSizeCentred) {
    show_one_node();
    app->view.zoom = 2.5f;
    // A leftover pan or a waiting saved view could move the camera after the reset, so both are
    // set here to show that the click clears them.
    app->view.pending_pan = {30.0f, 0.0f};
    app->view_navigation.pending_viewport = ViewportState{};
    frame();
    click(ids().zoom_label);
    EXPECT_FLOAT_EQ(app->view.zoom, 1.0f);
    EXPECT_EQ(app->view.pending_pan, glm::vec2(0.0f));
    EXPECT_FALSE(app->view_navigation.pending_viewport) << "a saved view no longer waits";
    frame();
    EXPECT_EQ(button(ids().zoom_label).label, "100%");
    // Centred on the diagram's centre (50, 25) once the camera is applied.
    sync_canvas_viewport(*app, ui);
    // 840 + 50 - 400 = 490 and 640 + 25 - 300 = 365, the same offset that the zoom test starts
    // from at zoom 1.
    EXPECT_EQ(scroll(), glm::vec2(490.0f, 365.0f));

    // Without the canvas nothing happens.
    app->view.zoom = 2.0f;
    // The app still holds the old canvas id after this, so both calls have to notice that the
    // element is gone and leave the zoom alone.
    ui.destroy(app->canvas_element);
    reset_canvas_zoom(*app, ui);
    set_canvas_zoom(*app, ui, 3.0f);
    EXPECT_FLOAT_EQ(app->view.zoom, 2.0f);
}

TEST_F(ZoomToolbarTest, GridAndSnapTogglesSaveAndRepaint) {
    // A full copy of the settings, so that toggling the grid twice can be shown to restore them
    // without touching anything else.
    const AppSettings before = app->settings;
    frame();
    EXPECT_EQ(button(ids().grid).normal.color, rgb(58, 68, 82)) << "the grid is shown by default";
    click(ids().grid);
    EXPECT_FALSE(app->settings.canvas.grid_visible);
    EXPECT_EQ(saves, 1);
    frame();
    // The click changes the setting and saves at once, but the button's colour follows only in the
    // next frame. Off is a fully transparent background.
    EXPECT_EQ(button(ids().grid).normal.color, glm::vec4(0.0f));
    click(ids().grid);
    EXPECT_EQ(app->settings, before);
    EXPECT_EQ(saves, 2) << "written twice";

    click(ids().snap);
    EXPECT_FALSE(app->settings.canvas.snap_enabled);
    // The snap toggle also updates the layout configuration: a grid step of 0 while snapping is
    // off, and 20 once it is on again.
    EXPECT_FLOAT_EQ(app->base_layout_config.grid_snap, 0.0f);
    frame();
    EXPECT_EQ(button(ids().snap).normal.color, glm::vec4(0.0f));
    toggle_snap_to_grid(*app);
    EXPECT_FLOAT_EQ(app->base_layout_config.grid_snap, 20.0f);
    // Two grid toggles and two snap toggles, each saved once; calling the function directly counts
    // the same as a click.
    EXPECT_EQ(saves, 4);
}

TEST_F(ZoomToolbarTest, ClicksRaiseRequestsAndMenusOpenBelowTheirButtons) {
    frame();
    click(ids().c4_sequence_button);
    click(ids().shared_styles);
    // These two clicks only set a flag, checked here before another frame runs.
    EXPECT_TRUE(ids().c4_sequence_request);
    EXPECT_TRUE(app->modals.open_shared_styles);
    for (const std::uint32_t id : {ids().export_button, ids().engine_button}) {
        SCOPED_TRACE(element(id).name);
        click(id);
        frame();
        // The frame that opens a menu also clears its request, otherwise the menu would be opened
        // again on each following frame.
        EXPECT_FALSE(app->modals.open_export_menu);
        EXPECT_FALSE(app->modals.open_engine_menu);
        ASSERT_TRUE(ui2::is_context_menu_open(ui, id));
        const glm::vec2 at = element(ui2::context_menu_popup(ui, id)).computed_position;
        EXPECT_FLOAT_EQ(at.x, element(id).computed_position.x);
        // The popup starts at the button's left edge and one button height, 28, below its top.
        EXPECT_FLOAT_EQ(at.y, element(id).computed_position.y + 28.0f);
        ui2::close_context_menu(ui, id);
    }
}

TEST_F(ZoomToolbarTest, ExportRowsRunTheHooks) {
    std::vector<std::string> ran;
    app->export_png = [&] {
        ran.emplace_back("png");
        return ExportHookResult{true, ""};
    };
    app->export_svg = [&] {
        ran.emplace_back("svg");
        return ExportHookResult{true, "Saved"};
    };
    auto& select = ui.try_trait<ui2::ContextMenuTrait>(ids().export_button)->on_select;
    // Without a diagram the row must not reach the hook; only the status text changes.
    select(std::vector<int>{0}, "Export PNG", -1);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(app->document_ui.status_text->peek(), "Nothing to export");
    show_one_node();
    // An empty path and row 2, one past the two export rows, must run nothing. The status still
    // reads Saved at the end, so the last call does not overwrite the SVG hook's message either.
    select(std::vector<int>{}, "", -1);
    select(std::vector<int>{0}, "Export PNG", -1);
    select(std::vector<int>{1}, "Export SVG", -1);
    select(std::vector<int>{2}, "", -1);
    EXPECT_EQ(ran, (std::vector<std::string>{"png", "svg"}));
    EXPECT_EQ(app->document_ui.status_text->peek(), "Saved");
}

TEST_F(ZoomToolbarTest, TheEngineButtonFollowsTheDiagram) {
    frame();
    EXPECT_EQ(button(ids().engine_button).label, "Engine: N/A") << "no diagram";
    EXPECT_EQ(button(ids().engine_button).label_style.color, rgb(111, 120, 135));
    EXPECT_FALSE(element(ids().engine_button).interactable);

    open("flowchart TD\n  A --> B\n");
    frame();
    // The engine in force is asked for instead of being written down, so the check does not depend
    // on which one is the default for flowcharts.
    const LayoutEngineKind in_force = active_layout_engine(*app, diagram::DiagramType::Flowchart);
    EXPECT_EQ(button(ids().engine_button).label, "Engine: " + std::string(layout::engine_display_name(in_force)));
    EXPECT_EQ(button(ids().engine_button).label_style.color, rgb(193, 199, 208));
    EXPECT_TRUE(element(ids().engine_button).interactable);
    std::vector<std::string> rows;
    for (const ui2::ContextMenuItem& item : ui.try_trait<ui2::ContextMenuTrait>(ids().engine_button)->items) {
        rows.push_back(item.separator ? "-" : item.label);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Dagre + libavoid", "Lumaret", "Graphviz (dot)", "-", "ELK Layered"}));
    // The id list runs parallel to the menu rows, separator included, so a row number can index it
    // directly. Entry 3 is the separator and holds no engine.
    ASSERT_EQ(ids().engine_menu_ids.size(), 5u);
    EXPECT_FALSE(ids().engine_menu_ids[3]);

    // Kinds laid out without an engine.
    for (DiagramState state : {DiagramState{SequenceState{}}, DiagramState{GanttState{}}}) {
        // The loop takes each state by value because the elements of a braced list are const; the
        // copy can then be moved into the app.
        app->diagram_state = std::move(state);
        frame();
        EXPECT_EQ(button(ids().engine_button).label, "Engine: N/A");
        EXPECT_FALSE(element(ids().engine_button).interactable);
    }
}

TEST_F(ZoomToolbarTest, EngineRowsApplyTheirEngine) {
    open("flowchart TD\n  A --> B\n");
    frame();
    const LayoutEngineKind in_force = active_layout_engine(*app, diagram::DiagramType::Flowchart);
    // Picks an engine that differs from the one in force, so that applying it makes a visible
    // change. Row 2 of the menu is Graphviz and row 0 is Dagre, with the separator counted as row
    // 3.
    const LayoutEngineKind other = in_force == LayoutEngineKind::graphviz ? LayoutEngineKind::dagre : LayoutEngineKind::graphviz;
    const int other_row = other == LayoutEngineKind::graphviz ? 2 : 0;
    auto& select = ui.try_trait<ui2::ContextMenuTrait>(ids().engine_button)->on_select;
    // Each entry is a path of row numbers: empty, negative, the separator at 3, one past the last
    // row at 5, and far outside. None may save. The first entry spells out its type so that the
    // braced ones after it are read as paths too, and -100 stands for the empty path in a failure
    // message.
    for (const std::vector<int>& path : {std::vector<int>{}, {-1}, {3}, {5}, {99}}) {
        select(path, "", -1);
        EXPECT_EQ(saves, 0) << (path.empty() ? -100 : path[0]);
    }
    select(std::vector<int>{other_row}, "", -1);
    EXPECT_EQ(saves, 1);
    // The choice is stored per diagram type, with the type's numeric value as the index, so it is
    // looked up under flowchart.
    EXPECT_EQ(app->settings.layout.engine_by_type[static_cast<std::size_t>(diagram::DiagramType::Flowchart)], other);
    frame();
    EXPECT_EQ(button(ids().engine_button).label, "Engine: " + std::string(layout::engine_display_name(other)));
}

}  // namespace
}  // namespace app
