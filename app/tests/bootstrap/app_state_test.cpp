/*
 * Checks what a new application state contains and how it is taken apart. Fakes for four of its
 * services write a line to a shared log when destroyed, and one of them also owns a thread that is
 * still blocked when teardown begins. Latches fix the order between that thread, the thread
 * destroying the state and the test, so the log can be compared as an exact sequence. The other
 * tests look at a default state, its reactive status text and the state built by the factory.
 */
#include "app/app_state.hpp"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "app/pipeline/document_workspace.hpp"
#include "ui2/assets/asset_provider.hpp"
#include "ui2/core/context.hpp"

namespace app {
namespace {

// A state that cannot be moved keeps one address for life, so references to it held elsewhere stay
// valid until it is destroyed.
static_assert(!std::is_copy_constructible_v<AppState> && !std::is_move_constructible_v<AppState> &&
              !std::is_move_assignable_v<AppState>);

// What the fakes saw as the state went down, in order.
struct TeardownLog {
    // Lines arrive from the worker, the destroying thread and the test's own thread.
    std::mutex mutex;
    std::vector<std::string> lines;
    void add(std::string line) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }
};

// Only the destructor matters here: its line shows when the state let go of this member. The log
// is held by reference and must outlive the state.
class LoggedFiles final : public IFileProvider {
public:
    explicit LoggedFiles(TeardownLog& log) : log_(log) {}
    ~LoggedFiles() override { log_.add("file_provider"); }
    std::optional<FileRecord> read_file(const std::string&) override { return std::nullopt; }

private:
    TeardownLog& log_;
};

class LoggedAssets final : public ui2::assets::IAssetProvider {
public:
    explicit LoggedAssets(TeardownLog& log) : log_(log) {}
    ~LoggedAssets() override { log_.add("image_provider"); }
    bool exists(std::string_view) const override { return false; }
    ui2::assets::ReadResult read_binary(std::string_view) const override { return {}; }
    ui2::assets::TextReadResult read_text(std::string_view) const override { return {}; }
    std::string local_path(std::string_view, std::string*) const override { return {}; }

private:
    TeardownLog& log_;
};

class LoggedPicker final : public IFilePickerGate {
public:
    explicit LoggedPicker(TeardownLog& log) : log_(log) {}
    ~LoggedPicker() override { log_.add("file_picker"); }
    bool is_available() const override { return false; }
    void pick_save(AppState&, ui2::UIContext&, const FilePickerSaveRequest&,
                   std::function<void(const FilePickerSaveResult&)>) override {}
    void pick_open(AppState&, ui2::UIContext&, const FilePickerRequest&, FilePickerOpenCallback) override {}
    void pump(AppState&, ui2::UIContext&) override {}

private:
    TeardownLog& log_;
};

// A member that runs one background task and joins it when destroyed, as
// the state's jobs do. The task waits until the test releases it.
class WorkspaceWithJob final : public IDocumentWorkspace {
public:
    WorkspaceWithJob(TeardownLog& log, const ui2::Value<std::string>& status, std::latch& started,
                     std::latch& teardown_begun, std::latch& release)
        : log_(log), status_(status), teardown_begun_(teardown_begun) {
        // Started in the constructor body, when the members the task uses are already set. The
        // latches are captured by reference and belong to the test, so they remain valid after the
        // constructor returns.
        worker_ = std::thread([this, &started, &release] {
            started.count_down();
            release.wait();
            log_.add("task returned");
        });
    }
    ~WorkspaceWithJob() override {
        // Must come before the join. The test releases the task only after this signal, so joining
        // first would leave both sides waiting for ever.
        teardown_begun_.count_down();
        worker_.join();
        // Members declared before this one are still alive.
        log_.add("worker joined, status '" + status_.peek() + "'");
    }
    void open_document(ui2::UIContext&, std::string_view) override {}
    void open_document_with_history(ui2::UIContext&, std::string_view) override {}
    void document_back(ui2::UIContext&) override {}
    void document_forward(ui2::UIContext&) override {}
    void document_jump(ui2::UIContext&, std::int64_t) override {}

private:
    TeardownLog& log_;
    const ui2::Value<std::string>& status_;
    std::latch& teardown_begun_;
    std::thread worker_;
};

TEST(AppState, AFreshStateHoldsNothing) {
    AppState app;
    EXPECT_TRUE(app.active_path.empty());
    EXPECT_TRUE(app.workspace_root.empty());
    EXPECT_FALSE(app.canonical.has_model);
    EXPECT_EQ(diagram_state_index(app.diagram_state), DiagramStateIndex::empty);
    EXPECT_FALSE(app.history.can_undo());
    EXPECT_FALSE(app.history.can_redo());
    // With no entry in the history, the current index is -1 rather than 0.
    EXPECT_EQ(app.history.current(), -1);
    ASSERT_NE(app.document_ui.status_text, nullptr);
    EXPECT_EQ(app.document_ui.status_text->peek(), "");
    EXPECT_FALSE(app.text_metrics.has_value());
    EXPECT_EQ(app.texture_factory, nullptr);
    EXPECT_EQ(app.icon_registry, nullptr);
    EXPECT_EQ(app.layout_context, nullptr);
    EXPECT_NE(app.layout_services.engine_provider, nullptr);
    EXPECT_NE(app.layout_services.edge_router_provider, nullptr);
    EXPECT_FALSE(app.window_title.set_title);
    EXPECT_FALSE(app.document_text.rebuild_pending);
    EXPECT_EQ(app.document_text.seconds_since_change, 0.0f);
    EXPECT_EQ(app.view.zoom, 1.0f);

    // The null picker refuses quietly: its completion is never called.
    ASSERT_NE(app.file_picker, nullptr);
    EXPECT_FALSE(app.file_picker->is_available());
    ui2::UIContext ui;
    bool completed = false;
    app.file_picker->pick_save(app, ui, FilePickerSaveRequest{}, [&](const FilePickerSaveResult&) { completed = true; });
    app.file_picker->pump(app, ui);
    EXPECT_FALSE(completed);
}

TEST(AppState, TheStatusTextIsAReactiveValueOfTheState) {
    AppState app;
    int runs = 0;
    ui2::Effect binding(app.reactive, [&] {
        app.document_ui.status_text->get();
        ++runs;
    });
    binding.run();
    // The first run reads the value through get(), which ties the effect to it. Counting restarts
    // here so that only the run caused by set() is seen.
    runs = 0;
    app.document_ui.status_text->set("Saved");
    EXPECT_EQ(runs, 1);
}

TEST(AppState, TeardownJoinsARunningTaskAndGoesInReverseOrder) {
    // The log and latches are declared before the state, so they are still alive if the state is
    // destroyed on leaving the test.
    TeardownLog log;
    std::latch started(1);
    std::latch teardown_begun(1);
    std::latch release(1);
    auto app = std::make_unique<AppState>();
    app->document_ui.status_text->set("alive");
    app->file_provider = std::make_unique<LoggedFiles>(log);
    app->document_workspace =
        std::make_unique<WorkspaceWithJob>(log, *app->document_ui.status_text, started, teardown_begun, release);
    app->image_provider = std::make_unique<LoggedAssets>(log);
    app->file_picker = std::make_unique<LoggedPicker>(log);
    // Makes sure the task is really running, so teardown meets a busy worker and not one that has
    // yet to start.
    started.wait();

    // The reset blocks inside the workspace's destructor until the task ends, so it needs its own
    // thread while this one stays free to release the task.
    std::thread destroyer([&] {
        app.reset();
        log.add("state destroyed");
    });
    teardown_begun.wait();
    // Logged before the latch opens; the other way round, "task returned" could come first.
    log.add("released");
    release.count_down();
    destroyer.join();

    // Members go in reverse order of declaration: picker, images, workspace, then files. The
    // workspace holds teardown up until its worker is joined, which is why the file provider's
    // line follows the join. Reordering these members in AppState changes this list.
    const std::vector<std::string> expected = {
        "file_picker", "image_provider", "released", "task returned", "worker joined, status 'alive'",
        "file_provider", "state destroyed",
    };
    // Read without the lock, since both other threads have been joined by now.
    EXPECT_EQ(log.lines, expected);
}

// A plain AppState has no layout context, as the first test shows; the factory is what adds one.
TEST(AppState, MakeAppStateInstallsTheHeadlessServices) {
    const std::unique_ptr<AppState> app = make_app_state();
    EXPECT_NE(app->fonts, nullptr);
    ASSERT_NE(app->layout_context, nullptr);
}

}  // namespace
}  // namespace app
