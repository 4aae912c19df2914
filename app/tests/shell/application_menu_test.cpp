#include "app/shell/application_menu.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../project/project_fixture.hpp"
#include "app/analytics/analytics.hpp"
#include "app/app_state.hpp"
#include "app/auth/auth_provider.hpp"
#include "app/export/project_archive.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/project/store_write_transaction.hpp"
#include "app/settings/settings_store.hpp"
#include "app/storage/file_storage_backend.hpp"
#include "ui2/core/context.hpp"

namespace app {
namespace {

// Only the answer about projects varies. Writes report success but store nothing, so a file that a
// test finds on disk while this backend is in use was not written through it.
class Backend final : public storage::IStorageBackend {
public:
    explicit Backend(bool projects) : projects_(projects) {}
    bool supports_projects() const override { return projects_; }
    bool write_file(std::string_view, std::string_view) override { return true; }
    std::optional<std::string> read_file(std::string_view) const override { return std::nullopt; }
    std::vector<std::string> list_diagram_files(const std::string&) const override { return {}; }
    bool rename_diagram(std::string_view, std::string_view) override { return false; }
    bool remove_file(std::string_view) override { return false; }

private:
    bool projects_;
};

// Holds the dialog open, in effect: pick_open records the request and keeps the callback, and the
// test plays the user by calling answer with a path. Requests pile up in asked, but only the
// latest callback is kept.
class Picker final : public IFilePickerGate {
public:
    explicit Picker(bool available) : available_(available) {}
    bool is_available() const override { return available_; }
    void pick_save(AppState&, ui2::UIContext&, const FilePickerSaveRequest&, FilePickerSaveCallback) override {}
    void pick_open(AppState&, ui2::UIContext&, const FilePickerRequest& request,
                   FilePickerOpenCallback callback) override {
        asked.push_back(request);
        answer = std::move(callback);
    }
    void pump(AppState&, ui2::UIContext&) override {}
    std::vector<FilePickerRequest> asked;
    FilePickerOpenCallback answer;

private:
    bool available_;
};

// The counter is a reference to a variable of the test, because the settings store takes ownership
// of this object and the test couldn't ask it afterwards.
class CountingSettings final : public ISettingsStorage {
public:
    CountingSettings(int& saves, bool ok) : saves_(saves), ok_(ok) {}
    bool save(const AppSettings&) override {
        ++saves_;
        return ok_;
    }
    std::optional<AppSettings> load() override { return std::nullopt; }

private:
    int& saves_;
    bool ok_;
};

// One string takes every kind of call, so a comparison checks the order between them and not just
// that they happened. The properties passed to capture are dropped.
class RecordingAnalytics final : public analytics::IAnalytics {
public:
    void enable(bool on) override { log += on ? "on;" : "off;"; }
    void identify(const std::string& user) override { log += "identify " + user + ";"; }
    void reset() override { log += "reset;"; }
    void capture(const std::string& event, const nlohmann::json&) override { log += "capture " + event + ";"; }
    std::string log;
};

class FixedAccount final : public auth::IAuthProvider {
public:
    explicit FixedAccount(auth::AuthAccount account) : account_(std::move(account)) {}
    auth::AuthAccount current_account() const override { return account_; }

private:
    auth::AuthAccount account_;
};

// "Label" per row, "Label(off)" when disabled, "Label[x]" when checked,
// "-" for separators and "Label{...}" for a submenu.
std::string describe(const std::vector<ui2::ContextMenuItem>& rows) {
    std::string out;
    for (const ui2::ContextMenuItem& row : rows) {
        // Decided by whether the text is still empty, so the first row gets no leading "; ", and a
        // nested call starts afresh for its own rows.
        if (!out.empty()) out += "; ";
        if (row.separator) {
            out += "-";
            // A separator is finished here: its label and flags are not looked at.
            continue;
        }
        out += row.label;
        if (!row.enabled) out += "(off)";
        if (row.checked) out += "[x]";
        // The children of "New" are left out because the caller supplies them, so they say nothing
        // about the menu under test. Other submenus are described by recursion, with the same
        // marks inside the braces.
        if (!row.children.empty() && row.label != "New") out += "{" + describe(row.children) + "}";
    }
    return out;
}

class ApplicationMenuTest : public ::TempFolderTest {
protected:
    void SetUp() override {
        // The base class has to run first, since write() and path() work in the temporary folder
        // it prepares.
        TempFolderTest::SetUp();
        app = make_app_state();
        // Turned off so that "Share usage analytics" carries no "[x]" in the expected texts,
        // whatever the default may be.
        app->settings.analytics.enabled = false;
    }
    std::string rows(bool has_quit = true) {
        return describe(build_application_menu_items(*app, make_new_submenu_row({}), has_quit));
    }

    std::unique_ptr<AppState> app;
    ui2::UIContext ui;
};

TEST_F(ApplicationMenuTest, RowsFollowTheStateOfTheOpening) {
    write("inside/.korvane/project.yaml", "name: p\n");
    // This folder has no project file of its own; the one in its parent makes it count as inside a
    // project, and so "Create project here..." is not offered for it.
    std::filesystem::create_directories(path("inside/sub"));
    std::filesystem::create_directories(path("plain"));
    struct Case {
        const char* name;
        bool picker;
        bool projects;
        std::string workspace;
        std::string project_root;
        std::string active;
        std::string expected;
    };
    // The rows that stay the same in all the cases. The expected texts differ only in what comes
    // before them.
    const std::string tail = "; -; Show tour; Share usage analytics; About Korvane; -; Exit";
    const Case cases[] = {
        {"no picker, no backend", false, false, "", "", "",
         "New; Project actions{Import .drawio...(off); Import project (.zip)...(off); -; Refresh files; Select "
         "opened file(off)}" + tail},
        {"a folder outside projects", true, true, path("plain"), "", "a.mmd",
         "New; Open folder...; Project actions{Create project here...; Import .drawio...; Import project (.zip)...; "
         "-; Refresh files; Select opened file}" + tail},
        {"no workspace folder", true, true, "", "", "",
         "New; Open folder...; Project actions{Import .drawio...; Import project (.zip)...; -; Refresh files; Select "
         "opened file(off)}" + tail},
        {"inside a project", true, true, path("inside/sub"), "", "",
         "New; Open folder...; Project actions{Import .drawio...; Import project (.zip)...; -; Refresh files; Select "
         "opened file(off)}" + tail},
        {"a guest backend", true, false, path("plain"), "", "",
         "New; Open folder...; Project actions{Import .drawio...; Import project (.zip)...; -; Refresh files; Select "
         "opened file(off)}" + tail},
        {"a project open", true, true, path("inside"), path("inside"), "",
         "New; Open folder...; Project actions{Import .drawio...; Import project (.zip)...; Export project "
         "(.zip)...; All projects; -; Refresh files; Select opened file(off)}" + tail},
    };
    // Each round assigns every input again, the null ones included, so no case depends on the one
    // before it.
    for (const Case& c : cases) {
        app->file_picker = c.picker ? std::make_unique<Picker>(true) : nullptr;
        // False leaves the backend null rather than making one that refuses projects. The refusing
        // kind is used in the test of the shared project.
        app->storage_backend = c.projects ? std::make_unique<Backend>(true) : nullptr;
        app->workspace_root = c.workspace;
        app->project_root = c.project_root;
        app->active_path = c.active;
        EXPECT_EQ(rows(), c.expected) << c.name;
    }
}

TEST_F(ApplicationMenuTest, ASharedProjectExportsNothingAndNoQuitMeansNoExit) {
    // A picker that exists but isn't available counts like none at all: "Open folder..." is
    // missing and both imports are disabled.
    app->file_picker = std::make_unique<Picker>(false);
    app->storage_backend = std::make_unique<Backend>(false);
    // The share id alone makes a project count as open, although project_root is empty. That
    // brings in the export row, disabled, and "All projects".
    app->shared_project.share_id = "s1";
    app->settings.analytics.enabled = true;
    // Without quit the separator in front of "Exit" goes too, so the menu doesn't end in a line.
    EXPECT_EQ(rows(false),
              "New; Project actions{Import .drawio...; Import project (.zip)...; Export project (.zip)...(off); All "
              "projects; -; Refresh files; Select opened file(off)}; -; Show tour; Share usage analytics[x]; About "
              "Korvane");
}

TEST_F(ApplicationMenuTest, NewEntriesCarryTheNewFileActionTwoLevelsDown) {
    ui2::ContextMenuItem group("Mermaid");
    // The 42 is there to be overwritten: the entry has to come back with id 0, while the two
    // levels above it get -1, which keeps a parent row from being taken for an action.
    group.children.push_back(make_menu_entry("Flowchart", 42, true));
    const ui2::ContextMenuItem row = make_new_submenu_row({group});
    EXPECT_EQ(row.label, "New");
    EXPECT_EQ(row.id, -1);
    EXPECT_EQ(row.children[0].id, -1);
    EXPECT_EQ(row.children[0].children[0].id, 0);
}

TEST_F(ApplicationMenuTest, DispatchRunsTheChosenRow) {
    std::vector<std::vector<int>> new_paths;
    const MenuSelectHandler new_handler = [&](std::span<const int> path, const std::string&, int action) {
        EXPECT_EQ(action, 0);
        new_paths.emplace_back(path.begin(), path.end());
    };
    int quits = 0;
    const QuitCallback quit = [&] { ++quits; };
    const auto run = [&](std::vector<int> path, ApplicationMenuAction action, const QuitCallback& q) {
        run_application_menu_action(ui, *app, q, new_handler, path, "row", static_cast<int>(action));
    };
    // Only a path of exactly three steps names a new file. {0, 1, 2} reaches the handler as {1,
    // 2}, without the step for the "New" row itself; the shorter and the longer path are dropped.
    run({0, 1, 2}, ApplicationMenuAction::new_file, quit);
    run({0, 1}, ApplicationMenuAction::new_file, quit);
    run({0, 1, 2, 3}, ApplicationMenuAction::new_file, quit);
    EXPECT_EQ(new_paths, (std::vector<std::vector<int>>{{1, 2}}));

    // These actions leave a request in the modals record instead of doing the work on the spot, so
    // setting the flag is the whole effect to check here.
    run({3}, ApplicationMenuAction::export_project, quit);
    run({4}, ApplicationMenuAction::refresh_files, quit);
    run({5}, ApplicationMenuAction::all_projects, quit);
    run({6}, ApplicationMenuAction::select_opened_file, quit);
    EXPECT_TRUE(app->modals.archive_export);
    EXPECT_TRUE(app->modals.refresh_files);
    EXPECT_TRUE(app->modals.leave_project);
    EXPECT_TRUE(app->modals.reveal_active_file);

    run({9}, ApplicationMenuAction::exit, quit);
    // An empty callback has to be tolerated; calling an empty std::function would throw. The count
    // stays at 1.
    run({9}, ApplicationMenuAction::exit, {});
    EXPECT_EQ(quits, 1);
    // 99 matches no action, and the call just has to return.
    run_application_menu_action(ui, *app, quit, new_handler, std::vector<int>{1}, "x", 99);  // unknown: nothing
}

TEST_F(ApplicationMenuTest, TheAnalyticsToggleSavesEachTimeAndSaysWhenItCouldNot) {
    int saves = 0;
    app->settings_store.set_storage(std::make_unique<CountingSettings>(saves, true));
    auto client = std::make_unique<RecordingAnalytics>();
    // Taken before the move. The object itself stays where it is, now owned by the app state, so
    // the reference remains good as long as the client isn't replaced.
    RecordingAnalytics& log = *client;
    app->analytics = std::move(client);
    app->auth_provider = std::make_unique<FixedAccount>(auth::AuthAccount{"a@b.example", "A", "gh", "tok", true});
    const auto toggle = [&] {
        run_application_menu_action(ui, *app, {}, {}, std::vector<int>{5}, "Share usage analytics",
                                    static_cast<int>(ApplicationMenuAction::share_usage_analytics));
    };
    toggle();
    EXPECT_TRUE(app->settings.analytics.enabled);
    toggle();
    EXPECT_FALSE(app->settings.analytics.enabled);
    EXPECT_EQ(saves, 2);
    // Switching on enables first and identifies the user after that. Switching off adds only
    // "off;", with no reset.
    EXPECT_EQ(log.log, "on;identify a@b.example;off;");

    // From here on saving fails. The new value is kept all the same, and the status line tells the
    // user that it won't last beyond the session.
    app->settings_store.set_storage(std::make_unique<CountingSettings>(saves, false));
    toggle();
    EXPECT_TRUE(app->settings.analytics.enabled) << "kept for the session";
    EXPECT_EQ(app->document_ui.status_text->get(), "Analytics preference changed for this session only");
}

TEST(IdentifyAnalyticsUser, ResetsForAnAccountThatIsNotSignedIn) {
    RecordingAnalytics client;
    // Two reasons for a reset: the flag is false although an address is there, or the flag is true
    // and the address is empty. Identifying needs both.
    identify_analytics_user(client, {"a@b.example", "", "", "", false});
    identify_analytics_user(client, {"", "", "", "", true});
    EXPECT_EQ(client.log, "reset;reset;");
}

TEST_F(ApplicationMenuTest, ImportingAnArchiveNeedsAnOpenFolderAndABackend) {
    write("source/.korvane/project.yaml", "version: 1\nid: p-1\nname: Shop\n");
    write("source/docs/a.mmd", "graph TD\nA-->B\n");
    // The archive comes from the app's own exporter, so this is also a round trip: what the export
    // packs, the import has to unpack.
    const export_utils::ProjectArchiveResult archive =
        export_utils::build_project_archive(project::make_project_file_store(path("source")));
    ASSERT_TRUE(archive.ok) << archive.error;
    const std::string zip = path("shop.zip");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it. Binary mode keeps line-ending translation away from the bytes.
    std::ofstream(zip, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.bytes.data()), static_cast<std::streamsize>(archive.bytes.size()));

    auto picker = std::make_unique<Picker>(true);
    Picker& gate = *picker;
    app->file_picker = std::move(picker);
    // The picker is asked although no folder is open yet. The workspace is checked only once a
    // file has been picked, as the answer below shows.
    import_project(*app, ui);
    ASSERT_EQ(gate.asked.size(), 1u);
    EXPECT_EQ(gate.asked[0].filters.size(), 2u);
    EXPECT_EQ(gate.asked[0].filters[0].label, "Project folder (ZIP)");

    gate.answer(zip);
    EXPECT_EQ(app->document_ui.status_text->get(), "Project import failed: no folder is open");

    app->workspace_root = path("work");
    std::filesystem::create_directories(app->workspace_root);
    // The folder is there now and the message moves on to the backend, so the workspace is checked
    // before the backend.
    import_project_from(*app, ui, zip);
    EXPECT_EQ(app->document_ui.status_text->get(), "Project import failed: no storage backend");

    app->storage_backend = std::make_unique<Backend>(true);
    import_project_from(*app, ui, zip);
    const std::string status = app->document_ui.status_text->get();
    // rfind with position 0 tests for a prefix. What follows it is the target folder; the arrow
    // takes several bytes, and size() counts bytes just as substr does.
    ASSERT_EQ(status.rfind("Imported project → ", 0), 0u) << status;
    const std::string target = status.substr(std::string("Imported project → ").size());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(target) / "docs" / "a.mmd")) << target;
    // The import doesn't open the folder itself; it leaves the path as a request.
    EXPECT_EQ(app->modals.open_folder, target);

    import_project_from(*app, ui, zip);
    const std::string second = app->document_ui.status_text->get();
    EXPECT_NE(second, status) << "a second import lands in a folder that did not exist";

    import_project_from(*app, ui, path("missing.zip"));
    // Only the prefix is compared, since the rest of the message depends on why the file couldn't
    // be read.
    EXPECT_EQ(app->document_ui.status_text->get().rfind("Project import failed: ", 0), 0u);
}

TEST_F(ApplicationMenuTest, ImportingADrawioFileOpensTheNewProject) {
    const std::string drawio = (std::filesystem::path(KORVANE_TEST_DATA) / "drawio" / "three_levels.drawio").string();
    auto picker = std::make_unique<Picker>(true);
    Picker& gate = *picker;
    app->file_picker = std::move(picker);
    // An empty path is enough for this action: the id alone selects it.
    run_application_menu_action(ui, *app, {}, {}, {}, "Import .drawio...",
                                static_cast<int>(ApplicationMenuAction::import_drawio));
    ASSERT_EQ(gate.asked.size(), 1u);
    EXPECT_EQ(gate.asked[0].filters[0].pattern, ".drawio");

    gate.answer(drawio);
    EXPECT_EQ(app->document_ui.status_text->get(), "draw.io import failed: no folder is open");
    app->workspace_root = path("work");
    std::filesystem::create_directories(app->workspace_root);
    import_drawio_from(*app, ui, drawio);
    EXPECT_EQ(app->document_ui.status_text->get(), "draw.io import failed: no storage backend");

    app->storage_backend = std::make_unique<storage::FileStorageBackend>(app->workspace_root);
    import_drawio_from(*app, ui, path("missing.drawio"));
    EXPECT_EQ(app->document_ui.status_text->get(), "draw.io import failed: Cannot open file: " + path("missing.drawio"));
    // None of the three failures so far may leave a request to open a folder, or the app would
    // move to a project that was never made.
    EXPECT_FALSE(app->modals.open_folder.has_value());

    import_drawio_from(*app, ui, drawio);
    // The folder is named after the file, with the underscore turned into a hyphen:
    // three_levels.drawio becomes three-levels.
    EXPECT_EQ(app->document_ui.status_text->get(), "Imported draw.io file → " + path("work/three-levels"));
    EXPECT_EQ(app->modals.open_folder, path("work/three-levels"));
    EXPECT_TRUE(std::filesystem::exists(path("work/three-levels/src/Landscape.mmd")));
}

TEST(DrawioFileFilters, OfferTheDiagramsThenEverything) {
    const std::vector<FilePickerFilter> filters = drawio_file_filters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].label, "draw.io diagram");
    EXPECT_EQ(filters[0].pattern, ".drawio");
    EXPECT_EQ(filters[1].pattern, "*");
}

}  // namespace
}  // namespace app
