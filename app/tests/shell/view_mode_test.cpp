/*
 * Checks how the view mode and the editor width follow from the user's choice, the workspace width
 * and the kind of document. Tests set a width or open a document, call the function under test and
 * then read the mode, the active panes and the number of saves. A mode that comes from a narrow
 * workspace or from the document is temporary: it must not reach the settings, and the user's mode
 * has to come back afterwards. Pane widths are read after a layout pass, since applying a width
 * does not by itself measure it.
 */
#include "app/shell/view_mode.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.hpp"

namespace app {
namespace {

// Builds the toggle on top of the workspace fixture and lays it out once, so that the buttons
// exist before a test clicks or inspects them.
class ViewModeTest : public testing::WorkspaceFixture {
protected:
    ViewModeTest() {
        build_view_mode_toggle(ui, *app, toggle_parent);
        ui.update_layout();
    }
    // Runs the handler itself, whatever the button's enabled flag says. A disabled button is
    // therefore tested for refusing the change in its handler, not for being skipped by input
    // dispatch.
    void click(std::uint32_t button) { ui.try_trait<ui2::ButtonTrait>(button)->on_click(); }
    const ui2::ButtonTrait& button(std::uint32_t id) const { return *ui.try_trait<ui2::ButtonTrait>(id); }
};

TEST(EditorWidthRules, ClampAndNarrowness) {
    struct Case {
        float workspace, width, clamped;
    };
    // The results fit a minimum of 200 and a maximum of the workspace less 300, with the minimum
    // winning. For a workspace of 900 a width of 1000 becomes 600; for 450 the maximum would be
    // 150, so 200 is kept.
    for (const Case& c : {Case{900, 1000, 600}, Case{450, 1000, 200}, Case{1000, 150, 200}, Case{1000, 450, 450}}) {
        EXPECT_FLOAT_EQ(clamp_editor_width(c.workspace, c.width), c.clamped) << c.workspace << " " << c.width;
    }
    // A width of zero does not count as narrow, so a workspace that has no size yet is not
    // collapsed. The limit of 500 is itself wide enough.
    EXPECT_FALSE(is_narrow_workspace(0.0f));
    EXPECT_TRUE(is_narrow_workspace(499.0f));
    EXPECT_FALSE(is_narrow_workspace(500.0f));
    // The flag rules out code alone: Code turns into CodeVisual, while Visual passes through
    // unchanged.
    EXPECT_EQ(effective_view_mode(ViewMode::Code, true), ViewMode::CodeVisual);
    EXPECT_EQ(effective_view_mode(ViewMode::Code, false), ViewMode::Code);
    EXPECT_EQ(effective_view_mode(ViewMode::Visual, true), ViewMode::Visual);
}

TEST_F(ViewModeTest, TheEditorTakesItsStoredWidthWithinTheWorkspace) {
    struct Case {
        const char* name;
        float stored;
        float project;  // with a project open when above 0
        float workspace;
        float editor;
    };
    // The order of precedence is the project's width, then the stored one, then 45 % of the
    // workspace, and the result is clamped last. In the fourth case 520 beats the stored 300; in
    // the fifth, -1 counts as unset and 300 is used.
    const Case cases[] = {
        {"too wide for the workspace", 1000, 0, 900, 600},
        {"kept at the least", 1000, 0, 450, 200},
        {"unset: 45 % of the workspace", 0, 0, 1000, 450},
        {"the project's width wins", 300, 520, 1000, 520},
        {"an unset project width falls back", 300, -1, 1000, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->settings.panel_sizes.editor_width = c.stored;
        // Any value but zero opens a project, so the -1 case tests an open project without a width
        // of its own rather than no project at all.
        app->project_root = c.project != 0.0f ? "/p" : "";
        app->project_editor_width = c.project;
        set_width(c.workspace);
        apply_editor_width(ui, *app);
        ui.update_layout();
        EXPECT_FLOAT_EQ(editor_width(), c.editor);
    }
}

TEST_F(ViewModeTest, ARememberedSplitterSizeFollowsTheAppliedWidth) {
    set_width(1000.0f);
    auto& split = *ui.try_trait<ui2::SplitterTrait>(app->view_mode.split);
    // Stands for a size the splitter remembers from earlier, different from the stored 400.
    // Applying the width has to replace this entry too, so both the entry and the laid-out width
    // are checked.
    split.size_overrides[app->view_mode.editor_pane] = 700.0f;
    app->settings.panel_sizes.editor_width = 400.0f;
    apply_editor_width(ui, *app);
    ui.update_layout();
    EXPECT_FLOAT_EQ(split.size_overrides[app->view_mode.editor_pane], 400.0f);
    EXPECT_FLOAT_EQ(editor_width(), 400.0f);
}

// A narrow workspace collapses to the preview and back without a save.
TEST_F(ViewModeTest, NarrowingCollapsesAndWideningRestoresWithoutSaving) {
    struct Step {
        float width;
        ViewMode mode;
        bool auto_collapsed;
    };
    struct Case {
        const char* name;
        ViewMode start;
        std::vector<Step> steps;
    };
    // The first case stays collapsed from 450 to 400 and returns to both panes at 800, so a second
    // narrow width must not forget the mode to restore. Code alone has no preview to fall back to
    // and keeps its mode without the flag being set.
    const Case cases[] = {
        {"code and preview",
         ViewMode::CodeVisual,
         {{1000, ViewMode::CodeVisual, false},
          {450, ViewMode::Visual, true},
          {400, ViewMode::Visual, true},
          {800, ViewMode::CodeVisual, false}}},
        {"code only is left alone", ViewMode::Code, {{1000, ViewMode::Code, false}, {450, ViewMode::Code, false}}},
        {"started narrow", ViewMode::CodeVisual, {{450, ViewMode::Visual, true}, {900, ViewMode::CodeVisual, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a fresh state, so no collapse carries over from the case before.
        // The element ids are copied across because the toggle and the panes are not built again.
        app->view_mode = ViewModeState{.mode = c.start,
                                       .toggle_row = app->view_mode.toggle_row,
                                       .code_button = app->view_mode.code_button,
                                       .code_visual_button = app->view_mode.code_visual_button,
                                       .visual_button = app->view_mode.visual_button,
                                       .editor_pane = app->view_mode.editor_pane,
                                       .preview_pane = app->view_mode.preview_pane,
                                       .split = app->view_mode.split};
        app->settings.panels.view_mode = c.start;
        for (const Step& step : c.steps) {
            set_width(step.width);
            update_view_mode_for_width(ui, *app);
            ui.update_layout();
            EXPECT_EQ(mode(), step.mode) << step.width;
            EXPECT_EQ(app->view_mode.auto_collapsed, step.auto_collapsed) << step.width;
            EXPECT_EQ(active(app->view_mode.editor_pane), step.mode != ViewMode::Visual) << step.width;
        }
        // The setting still names the mode the case began with, even though the mode in force
        // changed on the way. The save counter is not reset between cases, so zero covers all of
        // them up to here.
        EXPECT_EQ(app->settings.panels.view_mode, c.start);
        EXPECT_EQ(saves, 0);
    }
}

TEST_F(ViewModeTest, TheUsersChoiceShowsItsPanesAndIsSavedOnce) {
    set_width(1000.0f);
    click(app->view_mode.visual_button);
    EXPECT_EQ(mode(), ViewMode::Visual);
    EXPECT_FALSE(active(app->view_mode.editor_pane));
    EXPECT_TRUE(active(app->view_mode.preview_pane));
    EXPECT_EQ(app->settings.panels.view_mode, ViewMode::Visual);
    EXPECT_EQ(saves, 1);
    click(app->view_mode.visual_button);
    EXPECT_EQ(saves, 1) << "the mode in force: nothing to save";

    click(app->view_mode.code_button);
    ui.update_layout();
    EXPECT_TRUE(active(app->view_mode.editor_pane));
    EXPECT_FALSE(active(app->view_mode.preview_pane));
    EXPECT_FLOAT_EQ(editor_width(), 1000.0f) << "the editor takes the whole workspace";

    click(app->view_mode.code_visual_button);
    ui.update_layout();
    EXPECT_TRUE(active(app->view_mode.preview_pane));
    // With no width stored, the editor returns to 45 % of the workspace: 450 of 1000, not the full
    // width it had in code mode.
    EXPECT_FLOAT_EQ(editor_width(), 450.0f);
    // One save each for preview, code and both panes; the repeated click on the preview button
    // added none.
    EXPECT_EQ(saves, 3);

    // The current mode's button is lit and underlined.
    EXPECT_EQ(button(app->view_mode.code_visual_button).icon_tint, glm::vec4(217, 225, 235, 255) / 255.0f);
    EXPECT_EQ(element(app->view_mode.code_visual_button).border_color, glm::vec4(74, 143, 231, 255) / 255.0f);
    EXPECT_EQ(element(app->view_mode.code_button).border_color.a, 0.0f);
}

TEST_F(ViewModeTest, YamlDocumentsHaveNoCodeOnlyMode) {
    open("/w/model.yaml");
    EXPECT_FALSE(active(app->view_mode.code_button));
    // The request for code alone becomes CodeVisual, which is already in force, so nothing is
    // saved.
    set_view_mode(ui, *app, ViewMode::Code);
    EXPECT_EQ(mode(), ViewMode::CodeVisual);
    EXPECT_EQ(saves, 0);

    open("/w/a.mmd");
    set_view_mode(ui, *app, ViewMode::Code);
    ASSERT_EQ(mode(), ViewMode::Code);
    // Cleared first, so that a true value below can only come from opening the YAML document,
    // which brings the hidden preview back.
    app->view.fit_pending = false;
    open("/w/model.yaml");
    EXPECT_EQ(mode(), ViewMode::CodeVisual) << "a YAML document shows its preview";
    EXPECT_TRUE(app->view.fit_pending);
}

// The kinds that allow one view impose it; the user's mode comes back after.
TEST_F(ViewModeTest, DocumentKindsImposeAModeThatIsNeverSaved) {
    set_width(1000.0f);
    set_view_mode(ui, *app, ViewMode::Visual);
    // Choosing the preview above may itself save, so the later check compares with this count
    // instead of zero.
    const int saved = saves;

    open("/w/notes.txt", DocumentContentKind::plain_text);
    EXPECT_EQ(mode(), ViewMode::Code);
    EXPECT_FALSE(active(app->view_mode.toggle_row));
    EXPECT_FALSE(active(app->view_mode.preview_pane));
    set_view_mode(ui, *app, ViewMode::CodeVisual);
    EXPECT_EQ(mode(), ViewMode::Code) << "plain text ignores the toggle";

    app->view.fit_pending = false;
    open("/w/a.mmd");
    EXPECT_EQ(mode(), ViewMode::Visual);
    EXPECT_TRUE(active(app->view_mode.toggle_row));
    EXPECT_TRUE(app->view.fit_pending) << "the canvas fits again";

    open("/w/pic.png", DocumentContentKind::image);
    EXPECT_EQ(mode(), ViewMode::Visual);
    EXPECT_FALSE(active(app->view_mode.editor_pane));
    EXPECT_EQ(saves, saved);
    EXPECT_EQ(app->settings.panels.view_mode, ViewMode::Visual);
}

// The image imposes the preview while the collapse is already hiding the editor. Widening then
// happens with the image still open, and the next diagram must get both panes, not keep the
// preview that two separate causes had imposed.
TEST_F(ViewModeTest, AnImageOpenedWhileCollapsedGivesBothPanesBack) {
    set_width(450.0f);
    update_view_mode_for_width(ui, *app);
    ASSERT_TRUE(app->view_mode.auto_collapsed);
    open("/w/pic.png", DocumentContentKind::image);
    set_width(1000.0f);
    update_view_mode_for_width(ui, *app);
    open("/w/a.mmd");
    EXPECT_EQ(mode(), ViewMode::CodeVisual);
    EXPECT_TRUE(active(app->view_mode.editor_pane));
}

// A library source of the project is read-only but shows its source: the
// toggle shows the mode disabled. Any other read-only document is locked
// to its preview.
TEST_F(ViewModeTest, ReadOnlyDocumentsKeepTheirModeOrShowOnlyThePreview) {
    set_width(1000.0f);
    // The project root is set before the document is opened, because whether the file counts as
    // one of the project's library sources depends on that root.
    app->project_root = "/work/proj";
    open("/work/proj/lib/shared.mmd");
    click(app->view_mode.visual_button);
    EXPECT_EQ(mode(), ViewMode::CodeVisual);
    EXPECT_TRUE(active(app->view_mode.editor_pane));
    EXPECT_EQ(saves, 0);
    for (const std::uint32_t id : {app->view_mode.code_button, app->view_mode.code_visual_button,
                                   app->view_mode.visual_button}) {
        EXPECT_FALSE(button(id).enabled);
        EXPECT_EQ(button(id).icon_tint, glm::vec4(142, 150, 166, 255) / 255.0f);
    }
    EXPECT_EQ(element(app->view_mode.code_visual_button).border_color, glm::vec4(74, 143, 231, 255) / 255.0f)
        << "the current mode stays underlined";

    // Without the project, the path below the read-only root is what locks the document. Its
    // source cannot be shown even though the workspace is wide, hence no_source and not
    // too_narrow.
    app->project_root.clear();
    app->read_only_area.root = "/shared";
    open("/shared/a.mmd");
    EXPECT_EQ(mode(), ViewMode::Visual);
    EXPECT_FALSE(active(app->view_mode.editor_pane));
    EXPECT_EQ(ensure_source_visible(ui, *app), SourceVisibility::no_source);
    app->read_only_area.root.clear();
    open("/w/a.mmd");
    EXPECT_EQ(mode(), ViewMode::CodeVisual) << "the user's mode is back";
    EXPECT_EQ(saves, 0);
}

TEST_F(ViewModeTest, MakingTheSourceVisible) {
    struct Case {
        const char* name;
        ViewMode mode;
        DocumentContentKind kind;
        float width;
        SourceVisibility answer;
        ViewMode after;
    };
    const Case cases[] = {
        {"already shown", ViewMode::CodeVisual, DocumentContentKind::diagram, 1000, SourceVisibility::shown,
         ViewMode::CodeVisual},
        {"preview only", ViewMode::Visual, DocumentContentKind::diagram, 1000, SourceVisibility::shown,
         ViewMode::CodeVisual},
        {"too narrow", ViewMode::Visual, DocumentContentKind::diagram, 450, SourceVisibility::too_narrow,
         ViewMode::Visual},
        {"an image", ViewMode::Visual, DocumentContentKind::image, 1000, SourceVisibility::no_source,
         ViewMode::Visual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_width(c.width);
        // Kind and mode are written straight into the state instead of opening a document, so any
        // change of mode comes from ensure_source_visible alone. Only the "preview only" case
        // changes it; at 450 the workspace is below the limit of 500 and the preview stays.
        app->content_kind = c.kind;
        app->view_mode.mode = c.mode;
        EXPECT_EQ(ensure_source_visible(ui, *app), c.answer);
        EXPECT_EQ(mode(), c.after);
    }
}

}  // namespace
}  // namespace app
