/*
 * Covers the canvas side of the workspace: how it is built, what dragging the divider does to the
 * view mode and the stored widths, which part of the canvas is visible, and how a document's kind
 * is chosen. The fixture builds the panel into the preview pane, wires the splitter and runs the
 * layout, in that order. Drags are imitated by calling the splitter's resize callback, so the
 * tests see the app's reaction without pointer events.
 */
#include "app/shell/canvas_panel.hpp"

#include <gtest/gtest.h>

#include "app/bootstrap/main_loop.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app {
namespace {


class CanvasPanelTest : public testing::WorkspaceFixture {
protected:
    CanvasPanelTest() {
        panel = build_canvas_panel(ui, *app, app->view_mode.preview_pane);
        wire_workspace_resize(ui, *app, app->view_mode.split, editor(), preview());
        // The layout comes last because several tests read computed positions and sizes, which
        // have to include the new panel.
        ui.update_layout();
    }
    std::uint32_t editor() const { return app->view_mode.editor_pane; }
    std::uint32_t preview() const { return app->view_mode.preview_pane; }
    // Hands the callback a size as a drag would, but changes no element. Tests that use it check
    // modes and stored widths, not geometry.
    void resize(std::uint32_t pane, float size, bool partner_at_limit = false) {
        ui2::SplitterTrait::SplitterResizeInfo info;
        info.partner_at_limit = partner_at_limit;
        ui.try_trait<ui2::SplitterTrait>(app->view_mode.split)->on_resize(pane, size, info);
    }

    std::uint32_t panel = 0;
};

TEST_F(CanvasPanelTest, BuildsTheCanvasSideAndKeepsItsIds) {
    struct Case {
        const char* name;
        const char* parent;
    };
    for (const Case& c : {Case{"canvas_panel", "preview"}, Case{"canvas_body", "canvas_panel"},
                          Case{"diagram_scroll", "canvas_body"}, Case{"diagram_content", "diagram_scroll"},
                          Case{"md_scroll", "canvas_body"}}) {
        const std::uint32_t id = ui.find_id(c.name);
        ASSERT_NE(id, 0u) << c.name;
        // Comparing the parent as well catches an element that exists under the right name but
        // hangs in the wrong place.
        EXPECT_EQ(ui.parent_of(id)->id, ui.find_id(c.parent)) << c.name;
    }
    EXPECT_EQ(panel, ui.find_id("canvas_panel"));
    EXPECT_EQ(app->canvas_element, ui.find_id("diagram_scroll"));
    EXPECT_EQ(app->canvas_content_element, ui.find_id("diagram_content"));
    EXPECT_EQ(app->markdown_scroll_element, ui.find_id("md_scroll"));
    EXPECT_FLOAT_EQ(element(panel).min_width, 300.0f);
    const ui2::ScrollTrait* scroll = ui.try_trait<ui2::ScrollTrait>(app->canvas_element);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->flags, 3);
    EXPECT_FLOAT_EQ(scroll->wheel_step, 0.0f) << "the canvas plays out the wheel itself";
    EXPECT_FLOAT_EQ(scroll->thickness, 8.0f);
    EXPECT_FALSE(active(app->markdown_scroll_element));
    EXPECT_EQ(element(app->canvas_content_element).z_order, 2);
    // The splitter ends at 1000 and the preview pane starts at 450, which leaves 550.
    EXPECT_FLOAT_EQ(element(app->canvas_element).computed_size.x, 550.0f) << "the canvas fills the preview pane";
}

TEST_F(CanvasPanelTest, DraggingTheDividerSwitchesModesOrKeepsTheEditorWidth) {
    struct Case {
        const char* name;
        bool project;
        bool editor_pane;
        float size;
        bool partner_at_limit;
        ViewMode mode;
        float settings_width;
        float project_width;
        bool dirty;
    };
    // Both limits are inclusive: the editor is hidden at 200 and the canvas at 300, while one
    // pixel more keeps them. A kept editor width goes to the project if one is open and to the
    // settings otherwise, and only the settings become dirty. Resizing the canvas stores no width
    // of its own.
    const Case cases[] = {
        {"editor at 200 hides it", false, true, 200, false, ViewMode::Visual, 0, 0, false},
        {"editor at 201 is kept", false, true, 201, false, ViewMode::CodeVisual, 201, 0, true},
        {"a project keeps its own width", true, true, 260, false, ViewMode::CodeVisual, 0, 260, false},
        {"the canvas at its limit stores nothing", false, true, 640, true, ViewMode::CodeVisual, 0, 0, false},
        {"canvas at 300 hides it", false, false, 300, false, ViewMode::Code, 0, 0, false},
        {"canvas at 301 marks the settings", false, false, 301, false, ViewMode::CodeVisual, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a resize can change is put back first, the save counter included, so each
        // case starts from both panes showing.
        app->view_mode.mode = ViewMode::CodeVisual;
        app->settings.panel_sizes.editor_width = 0.0f;
        app->settings.panels.view_mode = ViewMode::CodeVisual;
        app->project_root = c.project ? "/p" : "";
        app->project_editor_width = 0.0f;
        app->settings_dirty = false;
        saves = 0;
        resize(c.editor_pane ? editor() : preview(), c.size, c.partner_at_limit);
        EXPECT_EQ(mode(), c.mode);
        EXPECT_FLOAT_EQ(app->settings.panel_sizes.editor_width, c.settings_width);
        EXPECT_FLOAT_EQ(app->project_editor_width, c.project_width);
        EXPECT_EQ(app->settings_dirty, c.dirty);
        // A switch of mode is written immediately and leaves the dirty flag clear; a new width
        // only marks the settings and waits.
        EXPECT_EQ(saves, c.mode == ViewMode::CodeVisual ? 0 : 1) << "a mode change is saved at once";
    }
}

// Every drag step marks the settings; the file is written once, when the
// button is up.
TEST_F(CanvasPanelTest, ADragSavesTheSettingsOnceWhenItEnds) {
    // Ten steps, from 300 to 390. Each reports both panes, as 300 with 700 and at last 390 with
    // 610, and then runs the deferred save with the button still down.
    for (float size = 300.0f; size < 400.0f; size += 10.0f) {
        resize(editor(), size);
        resize(preview(), 1000.0f - size);
        save_deferred_settings(*app, true);
    }
    EXPECT_EQ(saves, 0) << "nothing is written while the button is down";
    EXPECT_FLOAT_EQ(app->settings.panel_sizes.editor_width, 390.0f);
    save_deferred_settings(*app, false);
    // The second call finds nothing left to write, so the count stays at 1 although the button is
    // up in both.
    save_deferred_settings(*app, false);
    EXPECT_EQ(saves, 1);
}

TEST_F(CanvasPanelTest, TheViewportEndsAtTheSplittersRightEdge) {
    const float top = element(app->view_mode.split).computed_position.y;
    const float height = element(app->view_mode.split).computed_size.y;
    EXPECT_EQ(canvas_viewport_rect(ui, *app), (ui2::Rect{450.0f, top, 550.0f, height}));
    // A scroll area reaching past the splitter is cut at its edge.
    ui.find_element(app->canvas_element)->computed_size.x = 900.0f;
    // The area would reach to 450 + 900 = 1350 and is cut at 1000, so the result is 550 again. No
    // layout runs after the field is set by hand, so the value holds.
    EXPECT_EQ(canvas_viewport_rect(ui, *app), (ui2::Rect{450.0f, top, 550.0f, height}));
    ui.find_element(app->canvas_element)->computed_position.x = 1100.0f;
    // 1000 - 1100 would be -100; the width has to stop at zero.
    EXPECT_FLOAT_EQ(canvas_viewport_rect(ui, *app).width, 0.0f) << "wholly past the edge";
    // With no splitter there is no edge to cut at, and the result is an empty rectangle.
    app->view_mode.split = 0;
    EXPECT_EQ(canvas_viewport_rect(ui, *app), (ui2::Rect{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(DocumentContentKind, FromPathAndText) {
    struct Case {
        const char* path;
        const char* text;
        DocumentContentKind kind;
    };
    // An extension that is known decides alone, even with empty text. The two notes.txt cases
    // share a path and differ only in content, so there the text decides: a flowchart header makes
    // it a diagram.
    const Case cases[] = {
        {"/w/a.png", "", DocumentContentKind::image},
        {"/w/README.md", "# Title", DocumentContentKind::markdown},
        {"/w/a.mmd", "", DocumentContentKind::diagram},
        {"/w/m.yaml", "x: 1", DocumentContentKind::diagram},
        {"/w/notes.txt", "flowchart LR\n  A --> B\n", DocumentContentKind::diagram},
        {"/w/notes.txt", "shopping list\n", DocumentContentKind::plain_text},
    };
    for (const Case& c : cases) EXPECT_EQ(document_content_kind_for(c.path, c.text), c.kind) << c.path;
}

}  // namespace
}  // namespace app
