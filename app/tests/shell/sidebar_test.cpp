/*
 * Drives the sidebar on the window helper through building, titles, widths, opening and closing,
 * saved settings and the panels inside. Rail clicks and menu requests only set a flag, and the
 * next update_sidebar_frame carries them out and clears it. select_sidebar_section, toggle_sidebar
 * and the problems hooks act at once instead. The active section and the open state decide which
 * container, title, rail strip and stored width are in use, so tests often set them first.
 */
#include "app/shell/sidebar.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/editor/diagnostics_state.hpp"
#include "app/bootstrap/frame_work.hpp"
#include "app/bootstrap/main_loop.hpp"
#include "app/explorer/explorer_panel.hpp"
#include "app/explorer/structure_tree.hpp"
#include "app/reading/include_reader.hpp"
#include "app/settings/settings_store.hpp"
#include "model/canonical_document.hpp"
#include "ui2/containers/tree_view.hpp"
#include "sidebar_fixture.hpp"
#include "app/shell/new_file_menu.hpp"
#include "ui2/components/context_menu.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {
namespace {

using testing::SidebarFixture;
using testing::SidebarWindow;

using SidebarTest = SidebarFixture;

TEST_F(SidebarTest, BuildsTheHeaderAndOneContainerPerSection) {
    const std::vector<std::uint32_t>& children = ui.children_of(sidebar);
    std::vector<std::string> names;
    // children_of yields indices, not ids, so each one goes through element_at rather than
    // find_element.
    for (std::uint32_t index : children) names.push_back(ui.element_at(index)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"sidebar_header", "section_project", "section_explorer",
                                               "section_structure", "section_problems", "section_ai"}));
    EXPECT_EQ(ui.find_id("sidebar_title"), state().title);
    EXPECT_EQ(ui.find_id("btn_explorer_new"), state().new_button);
    EXPECT_EQ(ui.find_id("btn_explorer_collapse"), state().collapse_button);
    EXPECT_EQ(tooltip(state().new_button), "New");
    EXPECT_EQ(tooltip(state().collapse_button), "Collapse all");
    ASSERT_NE(state().project_browser, nullptr);
    // A new app starts open on the explorer, with exactly one container and one rail strip
    // switched on.
    EXPECT_EQ(shown_sections(), (std::vector<std::string>{"section_explorer"}));
    EXPECT_EQ(lit_rail_strips(), (std::vector<std::string>{"btn_explorer"}));
    EXPECT_EQ(label(state().title), "Files");
    EXPECT_TRUE(active(state().explorer_actions));
    EXPECT_FALSE(active(state().ai_actions));
    // The header's buttons: transparent at rest, lighter when hovered and pressed.
    const auto& button = ui.trait<ui2::ButtonTrait>(state().new_button);
    EXPECT_FLOAT_EQ(button.normal.color.a, 0.0f);
    EXPECT_FLOAT_EQ(button.hovered.color.r * 255.0f, 42.0f);
    EXPECT_FLOAT_EQ(button.pressed.color.b * 255.0f, 50.0f);
    EXPECT_FLOAT_EQ(button.icon_hover_tint.g * 255.0f, 228.0f);
    EXPECT_FLOAT_EQ(laid_out_width(state().new_button), 28.0f);
    EXPECT_FLOAT_EQ(ui.find_element(state().header)->computed_size.y, 38.0f);
}

TEST_F(SidebarTest, TitlesFollowTheSectionAndGoIntoTheTooltip) {
    struct Case {
        SidebarSection section;
        std::size_t problems;
        const char* model;
        const char* title;
    };
    // The problem count and the model name are added only when there is something to add: 3 rows
    // give a suffix, while 0 rows or no model leave the plain title. A value outside the enum
    // gives an empty title.
    const Case cases[] = {
        {SidebarSection::Explorer, 0, "", "Files"},
        {SidebarSection::Structure, 0, "", "Structure"},
        {SidebarSection::Project, 0, "", "Project"},
        {SidebarSection::Problems, 0, "", "Problems"},
        {SidebarSection::Problems, 3, "", "Problems \xC2\xB7 3"},
        {SidebarSection::Ai, 0, "", "AI Chat"},
        {SidebarSection::Ai, 0, "gpt-large", "AI Chat \xC2\xB7 gpt-large"},
        {static_cast<SidebarSection>(7), 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        app->diagnostics_ui.problem_rows.assign(c.problems, DiagnosticsPanelRow{});
        // Marks the rows as built for the current revision, so the number put in here is the one
        // that counts.
        app->diagnostics_ui.problems_built_revision = app->status_counters.revision;
        app->settings.agent.model = c.model;
        state().active = c.section;
        update_sidebar_title(ui, *app);
        EXPECT_EQ(label(state().title), c.title);
        EXPECT_EQ(tooltip(state().title), c.title);
    }
}

TEST_F(SidebarTest, WidthIsClampedToTheSectionAndTheContentArea) {
    struct Case {
        const char* name;
        SidebarSection section;
        float nav_width;
        float chat_width;
        float content_width;
        float width;
        float max_width;
    };
    // For the explorer and structure sections the stored width is held between 190 and 480, with
    // 270 for zero or less, and then cut to the content area, so 400 in 300 gives 300. The chat
    // has its own stored width, defaults to 420 and leaves 300 of the content area free: in 600
    // its maximum is 600 - 300 = 300, and in 1000 it is 700. In 450 that would be 150, so the
    // minimum of 190 is used.
    const Case cases[] = {
        {"stored 600", SidebarSection::Explorer, 600.0f, 0.0f, 1000.0f, 480.0f, 480.0f},
        {"stored 100", SidebarSection::Explorer, 100.0f, 0.0f, 1000.0f, 190.0f, 480.0f},
        {"unset", SidebarSection::Explorer, 0.0f, 0.0f, 1000.0f, 270.0f, 480.0f},
        {"negative", SidebarSection::Structure, -5.0f, 0.0f, 1000.0f, 270.0f, 480.0f},
        {"content narrower than the width", SidebarSection::Explorer, 400.0f, 0.0f, 300.0f, 300.0f, 480.0f},
        {"chat unset in 600", SidebarSection::Ai, 0.0f, 0.0f, 600.0f, 300.0f, 300.0f},
        {"chat 250 in 600", SidebarSection::Ai, 0.0f, 250.0f, 600.0f, 250.0f, 300.0f},
        {"chat 100 in 600", SidebarSection::Ai, 0.0f, 100.0f, 600.0f, 190.0f, 300.0f},
        {"chat in 450", SidebarSection::Ai, 0.0f, 420.0f, 450.0f, 190.0f, 190.0f},
        {"chat unset in 1000", SidebarSection::Ai, 300.0f, 0.0f, 1000.0f, 420.0f, 700.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->settings.panel_sizes.nav_width = c.nav_width;
        app->settings.panel_sizes.chat_width = c.chat_width;
        state().active = c.section;
        // The layout has to run first, as the limits depend on the laid-out content width.
        set_content_width(c.content_width);
        ui.find_element(sidebar)->width = ui2::Size::fixed(1.0f);  // so that every case sets it
        // 333 plays the part of a size left by a drag, which must not outlive a width set by the
        // app.
        ui.trait<ui2::SplitterTrait>(content_area).size_overrides[sidebar] = 333.0f;
        apply_sidebar_width(ui, *app);
        const ui2::Element& element = *ui.find_element(sidebar);
        EXPECT_EQ(element.width, ui2::Size::fixed(c.width));
        EXPECT_FLOAT_EQ(element.max_width, c.max_width);
        EXPECT_TRUE(ui.trait<ui2::SplitterTrait>(content_area).size_overrides.empty())
            << "the splitter forgets the dragged size";
        // Applying it again changes nothing and leaves the splitter alone.
        ui.trait<ui2::SplitterTrait>(content_area).size_overrides[sidebar] = 333.0f;
        apply_sidebar_width(ui, *app);
        // The override survives because width and limit were already right, so a repeated call
        // does not undo a drag.
        EXPECT_EQ(ui.trait<ui2::SplitterTrait>(content_area).size_overrides.size(), 1u);
    }
}

TEST(SidebarWidthRules, ClampAndNarrow) {
    // 0 means unset and gives the default of 270, not the minimum of 190.
    EXPECT_FLOAT_EQ(clamp_sidebar_width(0.0f), 270.0f);
    EXPECT_FLOAT_EQ(clamp_sidebar_width(189.0f), 190.0f);
    EXPECT_FLOAT_EQ(clamp_sidebar_width(481.0f), 480.0f);
    EXPECT_FLOAT_EQ(clamp_sidebar_width(300.0f), 300.0f);
    EXPECT_FALSE(is_narrow_width(0.0f)) << "not laid out yet";
    // Anything above 0 and below 490 is narrow; 490 itself is not.
    EXPECT_TRUE(is_narrow_width(1.0f));
    EXPECT_TRUE(is_narrow_width(489.9f));
    EXPECT_FALSE(is_narrow_width(490.0f));
}

// Each step is an activity-bar click (carried out by the next frame) or a
// new content-area width; then whether the sidebar is open and on what.
TEST(SidebarTransitions, ClicksAndWidthsOpenAndCloseTheSidebar) {
    // width is read only in width steps, and section is compared only when the sidebar should be
    // open.
    struct Step {
        const char* what;  // a rail button, or "width"
        float width;
        bool open;
        const char* section;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // A sidebar can be closed for two reasons, a click or a narrow content area, and widening
    // undoes only the second. The window starts open on the explorer at a width of 1000. In the
    // third case 450 is below 490 and hides it, the clicks then open, close and open it again, and
    // 900 leaves it as the last click did. Crossing the limit is what counts, so going from 400 to
    // 300 does not hide a sidebar opened in between.
    const Case cases[] = {
        {"the shown section's button closes and reopens",
         {{"btn_explorer", 0, false, ""}, {"btn_explorer", 0, true, "explorer"}}},
        {"another section's button opens a closed sidebar on it",
         {{"btn_explorer", 0, false, ""}, {"btn_structure", 0, true, "structure"}}},
        {"narrow hides, a click opens, widening keeps it open",
         {{"width", 450, false, ""},
          {"btn_explorer", 0, true, "explorer"},
          {"btn_explorer", 0, false, ""},
          {"btn_problems", 0, true, "problems"},
          {"width", 900, true, "problems"}}},
        {"widening restores an open sidebar",
         {{"btn_ai", 0, true, "ai"}, {"width", 300, false, ""}, {"width", 800, true, "ai"}}},
        {"widening does not reopen a collapsed sidebar",
         {{"btn_explorer", 0, false, ""}, {"width", 300, false, ""}, {"width", 800, false, ""}}},
        {"opened while narrow clears the collapse",
         {{"btn_explorer", 0, false, ""},
          {"width", 300, false, ""},
          {"btn_explorer", 0, true, "explorer"},
          {"width", 800, true, "explorer"}}},
        {"narrow to narrow changes nothing",
         {{"width", 400, false, ""}, {"btn_project", 0, true, "project"}, {"width", 300, true, "project"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no collapse or narrow state carries over.
        SidebarWindow w;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            const std::string what = step.what;
            if (what == "width") {
                w.set_content_width(step.width);
            } else {
                w.click(w.ui.find_id(what));
                EXPECT_TRUE(w.state().pending) << "carried out by the frame, not the click";
            }
            w.frame();
            EXPECT_FALSE(w.state().pending);
            EXPECT_EQ(sidebar_visibility(w.state()).first, step.open);
            EXPECT_EQ(w.active(w.sidebar), step.open);
            const std::string section = step.section;
            if (step.open) {
                EXPECT_EQ(w.shown_sections(), std::vector<std::string>{"section_" + section});
                EXPECT_EQ(w.lit_rail_strips(), std::vector<std::string>{"btn_" + section});
            } else {
                EXPECT_TRUE(w.shown_sections().empty());
                EXPECT_TRUE(w.lit_rail_strips().empty());
            }
        }
    }
}

// There is one place for a pending section, so the second click overwrites the first before any
// frame has seen it.
TEST_F(SidebarTest, TheLaterOfTwoClicksInAFrameWins) {
    click(app->activity_bar.problems.first);
    click(app->activity_bar.ai_chat.first);
    frame();
    EXPECT_EQ(shown_sections(), std::vector<std::string>{"section_ai"});
    EXPECT_EQ(app->settings.panels.sidebar_section, SidebarSection::Ai);
    // The choice is only marked for saving here; the write comes later through
    // save_deferred_settings.
    EXPECT_TRUE(app->settings_dirty);
    EXPECT_TRUE(active(state().ai_actions));
    EXPECT_FALSE(active(state().explorer_actions));
    // A dropped request does nothing.
    request_sidebar_section(*app, SidebarSection::Structure);
    state().pending = false;
    frame();
    EXPECT_EQ(state().active, SidebarSection::Ai);
}

TEST_F(SidebarTest, StructureRebuildIsAskedOnlyWhenTheSectionEndsUpShown) {
    StructureTreeState& structure = *app->structure_tree;
    // Cleared by hand, so that a request found below can only come from the call under test.
    structure.rebuild_requested = false;
    select_sidebar_section(ui, *app, SidebarSection::Structure);
    EXPECT_TRUE(structure.rebuild_requested);
    structure.rebuild_requested = false;
    select_sidebar_section(ui, *app, SidebarSection::Structure);  // closes it
    EXPECT_FALSE(sidebar_visibility(state()).first);
    EXPECT_FALSE(structure.rebuild_requested);
    // A rebuild asked while the section is hidden is dropped by the frame.
    structure.rebuild_requested = true;
    frame();
    EXPECT_FALSE(structure.rebuild_requested);
    EXPECT_EQ(structure.tree, nullptr);
    // Reopens the sidebar on the same section, which asks for the rebuild again.
    toggle_sidebar(ui, *app);
    frame();
    EXPECT_NE(structure.tree, nullptr) << "shown again: rebuilt by the frame";
}

TEST_F(SidebarTest, AiActivityLightsTheBadgeUntilTheSectionIsShown) {
    // mark_ai_activity lights the badge unless the chat can be seen at that moment, and showing
    // the chat puts it out.
    const std::uint32_t badge = app->activity_bar.ai_badge;
    select_sidebar_section(ui, *app, SidebarSection::Ai);
    mark_ai_activity(ui, *app);
    EXPECT_FALSE(active(badge)) << "the chat is on show";
    select_sidebar_section(ui, *app, SidebarSection::Problems);
    mark_ai_activity(ui, *app);
    EXPECT_TRUE(active(badge));
    select_sidebar_section(ui, *app, SidebarSection::Explorer);
    EXPECT_TRUE(active(badge)) << "stays lit on other sections";
    select_sidebar_section(ui, *app, SidebarSection::Ai);
    EXPECT_FALSE(active(badge));
    EXPECT_FALSE(app->activity_bar.ai_badge_pending);
    // While the sidebar is closed on the AI section the badge lights too.
    toggle_sidebar(ui, *app);
    mark_ai_activity(ui, *app);
    EXPECT_TRUE(active(badge));
}

// Counts saves of the settings file.
class CountingStorage final : public ISettingsStorage {
public:
    explicit CountingStorage(int& saves) : saves_(saves) {}
    bool save(const AppSettings&) override {
        ++saves_;
        return true;
    }
    std::optional<AppSettings> load() override { return std::nullopt; }

private:
    int& saves_;
};

TEST_F(SidebarTest, ADragIsSavedOnceWhenTheButtonComesUp) {
    struct Case {
        SidebarSection section;
        // Pointers to members let one body check both that the right width is stored and that the
        // other one is left at 0.
        float PanelSizes::*stored;
        float PanelSizes::*untouched;
    };
    for (const Case& c : {Case{SidebarSection::Explorer, &PanelSizes::nav_width, &PanelSizes::chat_width},
                          Case{SidebarSection::Ai, &PanelSizes::chat_width, &PanelSizes::nav_width}}) {
        SCOPED_TRACE(sidebar_section_name(c.section));
        int saves = 0;
        app->settings_store.set_storage(std::make_unique<CountingStorage>(saves));
        app->settings_dirty = false;
        app->settings.panel_sizes = {};
        // The resize handler picks the stored width by the active section, so this decides which
        // member it writes.
        state().active = c.section;
        const auto& on_resize = ui.trait<ui2::SplitterTrait>(content_area).on_resize;
        ASSERT_TRUE(on_resize);
        // Three frames of dragging with the button down, then the release.
        for (float width : {300.0f, 320.0f, 345.0f}) {
            // The handler updates the settings and marks them as changed; it is the deferred save
            // that waits for the button.
            on_resize(sidebar, width, {});
            save_deferred_settings(*app, true);
        }
        EXPECT_EQ(saves, 0);
        save_deferred_settings(*app, false);
        // The first call saved and cleared the mark, so this one finds nothing to write.
        save_deferred_settings(*app, false);
        EXPECT_EQ(saves, 1);
        EXPECT_FLOAT_EQ(app->settings.panel_sizes.*c.stored, 345.0f);
        EXPECT_FLOAT_EQ(app->settings.panel_sizes.*c.untouched, 0.0f);
        // Another pane of the splitter is not the sidebar.
        on_resize(sidebar + 1, 10.0f, {});
        EXPECT_FALSE(app->settings_dirty);
        EXPECT_FLOAT_EQ(app->settings.panel_sizes.*c.stored, 345.0f);
    }
}

TEST_F(SidebarTest, NewClearsTheCanvasSelectionAndOpensTheMenuBesideTheButton) {
    // The window helper attaches no menu to this button, so the test has to do it before the
    // click.
    attach_new_file_menu(ui, *app);
    app->canvas.selection.select_node("a");
    click(state().new_button);
    // The selection is cleared by the click itself, while the menu waits for the frame.
    EXPECT_FALSE(app->canvas.selection.has_nodes());
    EXPECT_FALSE(ui2::is_context_menu_open(ui, state().new_button)) << "opened by the next frame";
    frame();
    ASSERT_TRUE(ui2::is_context_menu_open(ui, state().new_button));
    // The request is used up, so the following frame does not open the menu again.
    EXPECT_FALSE(app->modals.open_new_file_menu);
    const ui2::Element& button = *ui.find_element(state().new_button);
    const ui2::Element& menu = *ui.find_element(ui2::context_menu_popup(ui, state().new_button));
    EXPECT_FLOAT_EQ(menu.computed_position.x, button.computed_position.x + button.computed_size.x);
    EXPECT_FLOAT_EQ(menu.computed_position.y, button.computed_position.y);

    click(state().collapse_button);
    EXPECT_TRUE(app->explorer_panel.collapse_all_requested);
    frame();
    EXPECT_FALSE(app->explorer_panel.collapse_all_requested);
}

TEST_F(SidebarTest, ProblemsPanelAsksTheSidebar) {
    const ProblemsSectionHooks& hooks = app->diagnostics_ui.problems_section;
    ASSERT_TRUE(hooks.shown && hooks.show && hooks.refresh_title);
    EXPECT_FALSE(hooks.shown());
    // Acts at once, without a frame, and unlike a rail click it does not toggle.
    hooks.show();
    EXPECT_TRUE(hooks.shown());
    hooks.show();
    EXPECT_TRUE(hooks.shown()) << "showing it twice does not close it";
    EXPECT_EQ(label(state().title), "Problems");
}

TEST_F(SidebarTest, TheWindowFrameCarriesOutClicksAndRunsTheFeedbackHint) {
    EXPECT_EQ(state().content_area, content_area);
    ui2::UIInput input;
    MainLoopState loop;
    click(app->activity_bar.structure.first);
    // The last argument is the frame's length in seconds. This first frame only starts the hint's
    // clock and its own second does not count; if it did, 1 + 1.5 = 2.5 would already show the
    // hint in the second frame. As it is, 1.5 + 0.5 = 2 shows it in the third.
    poll_background_jobs(*app, ui, input, loop, {}, 1.0f);
    EXPECT_EQ(shown_sections(), std::vector<std::string>{"section_structure"});
    EXPECT_NE(app->structure_tree->tree, nullptr) << "shown: rebuilt in the same frame";
    set_content_width(400.0f);
    poll_background_jobs(*app, ui, input, loop, {}, 1.5f);
    EXPECT_FALSE(active(sidebar)) << "narrow";
    // The hint's timer started with the first frame, at 1 s.
    EXPECT_EQ(app->activity_bar.feedback_hint, 0u);
    poll_background_jobs(*app, ui, input, loop, {}, 0.5f);
    EXPECT_NE(app->activity_bar.feedback_hint, 0u) << "the hint shows 2 s later";
}

TEST_F(SidebarTest, EscapeInATreeHandsTheKeyboardBackToTheEditor) {
    ui2::UIInput input;
    app->editor.element = ui.create(std::string("editor"), root);
    ui.add_trait(app->editor.element, ui2::TextInputTrait{});
    struct Case {
        bool explorer;
        bool structure;
        bool editor_exists;
        ui2::ElementId focused_after;  // 1: the editor
    };
    // Either tree's request is enough to move the focus. With no request, or with no editor to go
    // to, nothing is focused.
    for (const Case& c : {Case{true, false, true, 1}, Case{false, true, true, 1}, Case{false, false, true, 0},
                          Case{true, true, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.explorer) + std::to_string(c.structure) + std::to_string(c.editor_exists));
        input.blur(ui);
        // The id is kept so that it can be compared below and put back for the next case after the
        // app state has lost it.
        const ui2::ElementId editor = app->editor.element;
        if (!c.editor_exists) app->editor.element = 0;
        app->explorer_panel.escape_requested = c.explorer;
        app->structure_tree->escape_requested = c.structure;
        update_sidebar_frame(ui, *app, &input, 0.0f);
        EXPECT_EQ(input.focused_element(), c.focused_after == 1 ? editor : 0u);
        // Both requests are cleared even when there is no editor, so an old Escape cannot move the
        // focus later.
        EXPECT_FALSE(app->explorer_panel.escape_requested || app->structure_tree->escape_requested);
        app->editor.element = editor;
    }

    // The selection the editor had comes back while it shows the same document.
    app->active_path = "/w/a.mmd";
    // The text has 11 characters, so the selection from 2 to 5 lies within it.
    ui.trait<ui2::TextInputTrait>(app->editor.element).buffer.replace_all("hello world");
    input.focus_text(ui, app->editor.element, 2, 5);
    // A frame with the editor focused is what records its selection.
    update_sidebar_frame(ui, *app, &input, 0.0f);
    input.blur(ui);
    input.focus_text(ui, app->editor.element, 0, 0);  // elsewhere in the meantime, unseen by a frame
    input.blur(ui);
    app->structure_tree->escape_requested = true;
    update_sidebar_frame(ui, *app, &input, 0.0f);
    EXPECT_EQ(input.focused_element(), app->editor.element);
    // The recorded 2 to 5 comes back, not the 0 to 0 set in between.
    EXPECT_EQ(input.text_edit_handler().anchor, 2);
    EXPECT_EQ(input.text_edit_handler().caret, 5);
}

TEST_F(SidebarTest, TheShownStructureTreeFollowsTheDocument) {
    select_sidebar_section(ui, *app, SidebarSection::Structure);
    frame();
    StructureTreeState& structure = *app->structure_tree;
    ASSERT_NE(structure.tree, nullptr);
    // There is no document yet, so the tree exists but has no rows.
    EXPECT_TRUE(structure.rows.empty());
    model::CanonicalDocument document;
    model::Element element;
    element.id = "a";
    document.add_element(element);
    app->canonical.document = std::move(document);
    app->canonical.has_model = true;
    // The test sets no rebuild request: the frame notices the new document itself.
    frame();
    EXPECT_EQ(structure.rows.size(), 2u) << "a heading and the element";
    // The address is compared after an idle frame to tell a kept tree from a rebuilt one.
    const ui2::TreeView* built = structure.tree.get();
    frame();
    EXPECT_EQ(structure.tree.get(), built) << "nothing changed: no rebuild";
    // A changed path is enough for a rebuild, even with the same document.
    app->active_path = "/w/other.yaml";
    frame();
    EXPECT_EQ(structure.document_path, "/w/other.yaml");
    // Hidden, it waits to be shown.
    select_sidebar_section(ui, *app, SidebarSection::Explorer);
    app->active_path = "/w/third.yaml";
    frame();
    EXPECT_EQ(structure.document_path, "/w/other.yaml");
}

// A file list that grows: the first scan returns one file and later ones return two, so a row
// count of 2 proves that a second scan took place.
class TwoFiles final : public IFileProvider {
public:
    std::optional<FileRecord> read_file(const std::string&) override { return std::nullopt; }
    std::vector<FileRecord> scan() override {
        std::vector<FileRecord> files{{"a.mmd", "a.mmd", "", false}};
        if (listed_twice) files.push_back({"b.mmd", "b.mmd", "", false});
        listed_twice = true;
        return files;
    }
    bool listed_twice = false;
};

TEST(SidebarFiles, MenuRequestsRefreshAndRevealTheFiles) {
    SidebarWindow w;
    AppState& app = *w.app;
    app.workspace_root = "/w";
    app.file_provider = std::make_unique<TwoFiles>();
    // Uses up the first scan, which leaves one row.
    reload_explorer_panel(app);
    EXPECT_EQ(app.explorer_panel.rows.size(), 1u);
    app.modals.refresh_files = true;
    w.frame();
    EXPECT_FALSE(app.modals.refresh_files);
    EXPECT_EQ(app.explorer_panel.rows.size(), 2u);

    select_sidebar_section(w.ui, app, SidebarSection::Problems);
    app.active_path = "/w/b.mmd";
    // The file is already noted as revealed, yet an explicit request has to select its row all the
    // same.
    app.explorer_panel.revealed_path = "/w/b.mmd";
    app.modals.reveal_active_file = true;
    w.frame();
    EXPECT_EQ(w.shown_sections(), std::vector<std::string>{"section_explorer"});
    // Row 1 is b.mmd, the second file of the scan.
    EXPECT_EQ(app.explorer_panel.tree->selected(), (std::unordered_set<int>{1}));
}

TEST_F(SidebarTest, RestoresTheSavedSection) {
    app->settings.panels.sidebar_section = SidebarSection::Project;
    // Takes effect without a frame, from the settings as they stand, so they must be filled in
    // first.
    restore_sidebar_section(ui, *app);
    EXPECT_EQ(shown_sections(), std::vector<std::string>{"section_project"});
    EXPECT_EQ(label(state().title), "Project");
}

}  // namespace
}  // namespace app
