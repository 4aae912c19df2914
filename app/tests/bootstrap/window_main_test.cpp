#include "app/bootstrap/window_main.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/settings/settings_store.hpp"
#include "app/shell/canvas_panel.hpp"
#include "app/shell/empty_state.hpp"
#include "app/shell/sidebar.hpp"
#include "app/shell/view_mode.hpp"
#include "tests/support/scoped_env.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/popup/theme.hpp"
#include "util/read_whole_file.hpp"

namespace {

namespace fs = std::filesystem;

class RecentListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("korvane-recent-lists-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string settings() const { return dir_.string() + "/"; }
    void write(const char* name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

    fs::path dir_;
    app::AppState app_;
};

TEST_F(RecentListsTest, ReadsBothListsOfTheSettingsFolder) {
    write("recent.txt", "/w/a.mmd\n/w/b.mmd\n");
    write("recent-projects.json", R"([{"id":"p","name":"P","path":"/w"}])");
    app::bootstrap::load_recent_lists(app_, settings());
    ASSERT_TRUE(app_.recent_files);
    ASSERT_TRUE(app_.recent_projects);
    EXPECT_EQ(app_.recent_files->entries(), (std::vector<std::string>{"/w/a.mmd", "/w/b.mmd"}));
    ASSERT_EQ(app_.recent_projects->entries().size(), 1u);
    EXPECT_EQ(app_.recent_projects->entries()[0].path, "/w");

    app::AppState none;
    app::bootstrap::load_recent_lists(none, "");
    EXPECT_FALSE(none.recent_files) << "no settings folder, no lists";
    EXPECT_FALSE(none.recent_projects);
}

// A file that does not read is never saved over: it is named and set aside.
TEST_F(RecentListsTest, AFileThatDoesNotReadIsSetAsideBeforeTheFirstSave) {
    write("recent-projects.json", R"([{"id":5}])");
    fs::create_directory(dir_ / "recent.txt");  // cannot be read as a file
    ::testing::internal::CaptureStderr();
    app::bootstrap::load_recent_lists(app_, settings());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("recent-projects.json cannot be read (its content is not understood); set aside as "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("recent.txt cannot be read"), std::string::npos) << err;
    EXPECT_EQ(util::read_whole_file((dir_ / "recent-projects.json.unreadable").string()).bytes, R"([{"id":5}])");
    EXPECT_TRUE(fs::is_directory(dir_ / "recent.txt.unreadable"));
    ASSERT_TRUE(app_.recent_projects);
    EXPECT_TRUE(app_.recent_projects->entries().empty());
    app_.recent_projects->add({"q", "Q", "/q"});
    app_.recent_projects->save();
    EXPECT_EQ(util::read_whole_file((dir_ / "recent-projects.json.unreadable").string()).bytes, R"([{"id":5}])")
        << "the set-aside file outlives the save";
}

TEST_F(RecentListsTest, AFileThatCanNeitherBeReadNorMovedGetsNoList) {
    // A folder does not read, and cannot replace the full folder already at
    // the set-aside name.
    fs::create_directories(dir_ / "recent-projects.json");
    fs::create_directories(dir_ / "recent-projects.json.unreadable" / "kept");
    ::testing::internal::CaptureStderr();
    app::bootstrap::load_recent_lists(app_, settings());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(app_.recent_projects) << "no list, so no save can replace the file";
    EXPECT_TRUE(app_.recent_files) << "the other list is not held back";
    EXPECT_NE(err.find("cannot be set aside"), std::string::npos) << err;
}

class SettingsStartupTest : public RecentListsTest {
protected:
    std::string file() const { return (dir_ / "settings.json").string(); }
    std::string aside() const { return (dir_ / "settings.json.unreadable").string(); }
};

TEST_F(SettingsStartupTest, ReadsTheSettingsFileAndSavesItBack) {
    EXPECT_EQ(app::bootstrap::open_settings_storage(app_, settings()), settings());
    EXPECT_EQ(app_.settings, app::AppSettings{}) << "no file: the defaults";
    EXPECT_FALSE(fs::exists(file())) << "nothing written before the first save";
    app_.settings.canvas.grid_visible = false;
    ASSERT_TRUE(app::save_settings(app_));
    EXPECT_EQ(util::read_whole_file(file()).bytes, app::settings_to_json(app_.settings));

    app::AppState next;
    app::bootstrap::open_settings_storage(next, settings());
    EXPECT_FALSE(next.settings.canvas.grid_visible) << "the next start reads it";
}

TEST_F(SettingsStartupTest, AFileThatDoesNotReadIsSetAsideBeforeTheFirstSave) {
    const char* texts[] = {"{\"version\": 16,", R"({"version": 17, "use_own_key": true})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        fs::remove(aside());
        write("settings.json", text);
        app::AppState app;
        ::testing::internal::CaptureStderr();
        app::bootstrap::open_settings_storage(app, settings());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("settings.json cannot be read (its content is not understood); set aside as "),
                  std::string::npos)
            << err;
        EXPECT_EQ(app.settings, app::AppSettings{});
        ASSERT_TRUE(app::save_settings(app));
        EXPECT_EQ(util::read_whole_file(aside()).bytes, text) << "the set-aside file outlives the save";
        EXPECT_TRUE(app::settings_from_json(util::read_whole_file(file()).bytes));
    }
}

TEST_F(SettingsStartupTest, AFileThatCanNeitherBeReadNorMovedIsNeverSavedOver) {
    fs::create_directories(file());
    fs::create_directories(dir_ / "settings.json.unreadable" / "kept");
    ::testing::internal::CaptureStderr();
    app::bootstrap::open_settings_storage(app_, settings());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be set aside"), std::string::npos) << err;
    EXPECT_FALSE(app::save_settings(app_)) << "no storage, so no save";
    EXPECT_TRUE(fs::is_directory(file()));
}

// An address from the environment lasts for the run and is not saved.
TEST_F(SettingsStartupTest, TheEnvironmentsServerAddressIsNotSaved) {
    std::string out;
    {
        app::testing::ScopedEnv env;
        env.set("ELK_SERVER_URL", "http://127.0.0.1:41000");
        app::bootstrap::open_settings_storage(app_, settings());
        ::testing::internal::CaptureStdout();
        app::bootstrap::resolve_layout_env(app_);
        out = ::testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(out, "[elk] URL for this session: http://127.0.0.1:41000\n");
    EXPECT_EQ(app_.settings.layout.elk_url, "http://127.0.0.1:41000");
    ASSERT_TRUE(app::save_settings(app_));
    std::optional<app::AppSettings> saved = app::settings_from_json(util::read_whole_file(file()).bytes);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->layout.elk_url, "http://127.0.0.1:7777");
    app_.settings.layout.elk_url = "http://127.0.0.1:9000";  // the user's own choice
    ASSERT_TRUE(app::save_settings(app_));
    saved = app::settings_from_json(util::read_whole_file(file()).bytes);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->layout.elk_url, "http://127.0.0.1:9000");
}

}  // namespace

namespace app {
namespace {

// The window's tree without a window, laid out at a chosen size.
class WorkspaceLayoutTest : public ::testing::Test {
protected:
    WorkspaceLayoutTest() : app(make_app_state()) {
        ui2::install_layout_pass(ui);
        ui2::set_context_theme(ui, ui2::UITheme{});
        ui.set_viewport_size({1280.0f, 800.0f});
        ids = bootstrap::build_workspace_layout(ui, *app);
        frame();
    }
    // Layout, the per-frame view-mode rule, and the layout it asks for.
    void frame() {
        ui.update_layout();
        update_view_mode_for_width(ui, *app);
        ui.update_layout();
    }
    std::vector<std::string> child_names(std::uint32_t id) const {
        std::vector<std::string> names;
        for (const std::uint32_t child : ui.children_of(id)) names.push_back(ui.element_at(child)->name);
        return names;
    }
    const ui2::Element& element(std::uint32_t id) const { return *ui.find_element(id); }

    ui2::UIContext ui;
    std::unique_ptr<AppState> app;
    bootstrap::WorkspaceLayoutIds ids;
};

TEST_F(WorkspaceLayoutTest, TheTreeHoldsTheWorkspaceInTheContentArea) {
    EXPECT_EQ(element(ids.content_area).name, "content_area");
    EXPECT_EQ(app->content_area_element, ids.content_area);
    EXPECT_NE(ui.try_trait<ui2::SplitterTrait>(ids.content_area), nullptr);
    EXPECT_EQ(child_names(ids.content_area), (std::vector<std::string>{"sidebar", "workspace"}));
    EXPECT_EQ(app->sidebar.sidebar, ids.sidebar);
    EXPECT_EQ(app->sidebar.content_area, ids.content_area);
    EXPECT_EQ(child_names(ids.workspace),
              (std::vector<std::string>{"document_row", "workspace_split", "status_footer"}));
    EXPECT_EQ(child_names(ids.split), (std::vector<std::string>{"editor_panel", "canvas_panel"}));
    EXPECT_EQ(app->view_mode.split, ids.split);
    EXPECT_EQ(app->view_mode.editor_pane, ids.editor_panel);
    EXPECT_EQ(app->view_mode.preview_pane, ids.canvas_panel);
    EXPECT_EQ(app->canvas_element, ui.find_id("diagram_scroll"));
    EXPECT_NE(ui.try_trait<ui2::ScrollTrait>(app->canvas_element), nullptr);
    EXPECT_EQ(ui.parent_of(ui.find_id("layout_failure_banner"))->id, app->canvas_element);
    EXPECT_EQ(ui.parent_of(ui.find_id("empty_state"))->id, ids.canvas_panel);
    EXPECT_NE(ui.find_id("view_mode_toggle"), 0u);
    EXPECT_NE(app->editor.element, 0u) << "the source editor is built";
    ASSERT_NE(ui.try_trait<ui2::SplitterTrait>(ids.split), nullptr);
    EXPECT_TRUE(static_cast<bool>(ui.try_trait<ui2::SplitterTrait>(ids.split)->on_resize));
}

TEST_F(WorkspaceLayoutTest, TheEditorAndTheCanvasShareTheSplit) {
    const float split = element(ids.split).computed_size.x;
    ASSERT_GT(split, 900.0f);
    EXPECT_FLOAT_EQ(element(ids.editor_panel).computed_size.x, clamp_editor_width(split, split * 0.45f));
    const ui2::Rect canvas = canvas_viewport_rect(ui, *app);
    EXPECT_FLOAT_EQ(canvas.x, element(ids.canvas_panel).computed_position.x);
    EXPECT_FLOAT_EQ(canvas.x + canvas.width, element(ids.split).computed_position.x + split);
    const ui2::Element& row = element(ui.find_id("document_row"));
    EXPECT_FLOAT_EQ(canvas.y, row.computed_position.y + row.computed_size.y) << "the canvas starts under the tabs";
}

// The sidebar in front of the workspace narrows it; the narrow rule follows.
TEST_F(WorkspaceLayoutTest, TheSidebarNarrowsTheWorkspace) {
    const std::uint32_t id = ids.sidebar;
    ui.set_viewport_size({760.0f, 800.0f});
    frame();
    EXPECT_FLOAT_EQ(element(ids.workspace).computed_position.x,
                    element(id).computed_position.x + element(id).computed_size.x);
    EXPECT_LT(element(ids.split).computed_size.x, kNarrowWorkspaceWidth);
    EXPECT_EQ(app->view_mode.mode, ViewMode::Visual);
    EXPECT_FALSE(element(ids.editor_panel).active);
    EXPECT_EQ(app->settings.panels.view_mode, ViewMode::CodeVisual) << "not saved";

    ui.set_viewport_size({1280.0f, 800.0f});
    frame();
    EXPECT_EQ(app->view_mode.mode, ViewMode::CodeVisual);
    EXPECT_TRUE(element(ids.editor_panel).active);
}

// Documents opened into the composed window: the kind of each decides the
// panes, and the start with nothing to open shows the empty state.
TEST_F(WorkspaceLayoutTest, OpenedDocumentsChooseTheirPanes) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("korvane-workspace-open-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string diagram = (dir / "a.mmd").string();
    const std::string notes = (dir / "notes.txt").string();
    std::ofstream(diagram) << "flowchart LR\n  A --> B\n";
    std::ofstream(notes) << "buy milk\n";
    start_with_empty_workspace(*app, ui);
    frame();
    EXPECT_TRUE(element(app->empty_state.overlay).active);
    EXPECT_FALSE(element(ids.editor_panel).active);

    ASSERT_TRUE(bootstrap::open_document(*app, ui, notes));
    frame();
    EXPECT_FALSE(element(app->empty_state.overlay).active);
    EXPECT_EQ(app->content_kind, DocumentContentKind::plain_text);
    EXPECT_TRUE(element(ids.editor_panel).active);
    EXPECT_FALSE(element(ids.canvas_panel).active);
    EXPECT_FALSE(element(app->view_mode.toggle_row).active);
    EXPECT_FLOAT_EQ(element(ids.editor_panel).computed_size.x, element(ids.split).computed_size.x);

    ASSERT_TRUE(bootstrap::open_document(*app, ui, diagram));
    frame();
    EXPECT_EQ(app->view_mode.mode, ViewMode::CodeVisual);
    EXPECT_TRUE(element(ids.canvas_panel).active);
    EXPECT_TRUE(element(app->view_mode.toggle_row).active);
    EXPECT_LT(element(ids.editor_panel).computed_size.x, element(ids.split).computed_size.x * 0.5f);
    auto* input = ui.try_trait<ui2::TextInputTrait>(app->editor.element);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->buffer.text(), "flowchart LR\n  A --> B\n");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app
