#include "app/bootstrap/frame_work.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui2/components/line_numbers.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

using namespace std::chrono_literals;

// A state whose source editor is a text input of the context.
struct EditorFixture {
    EditorFixture() {
        editor = ui.create("editor", 0);
        ui.add_trait(editor, ui2::TextInputTrait{});
        app.editor.element = editor;
    }
    void type(const std::string& text) { ui.trait<ui2::TextInputTrait>(editor).buffer.replace_all(text); }

    app::AppState app;
    ui2::UIContext ui;
    ui2::ElementId editor = 0;
};

TEST(EditorFrame, RebuildsOnceTheTextRestedForTheDelay) {
    struct Frame {
        const char* typed;  // nullptr: no change this frame
        float dt;
        bool pending_after;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"0.2 s after the change", {{"a", 0.1f, true}, {nullptr, 0.05f, true}, {nullptr, 0.05f, false}}},
        {"one long frame rebuilds at once", {{"a", 0.25f, false}}},
        {"each change starts the delay again",
         {{"a", 0.1f, true}, {"ab", 0.1f, true}, {"abc", 0.1f, true}, {nullptr, 0.1f, false}}},
        {"the same text again is no change", {{"", 0.3f, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        int frame = 0;
        for (const Frame& step : c.frames) {
            SCOPED_TRACE(frame++);
            if (step.typed != nullptr) f.type(step.typed);
            app::sync_editor_frame(f.app, f.ui, step.dt);
            EXPECT_EQ(f.app.document_text.rebuild_pending, step.pending_after);
        }
    }
}

TEST(EditorFrame, ReadsTheEditorOnlyWhenItMayAndWhenItChanged) {
    EditorFixture f;
    f.type("flowchart LR\n");
    f.app.previewing_local_history = true;
    app::sync_editor_frame(f.app, f.ui, 0.0f);
    EXPECT_EQ(f.app.document_text.text, "") << "not while a past version is shown";
    f.app.previewing_local_history = false;
    f.app.editor.read_only = true;
    app::sync_editor_frame(f.app, f.ui, 0.0f);
    EXPECT_EQ(f.app.document_text.text, "") << "not from a read-only editor";
    f.app.editor.read_only = false;
    app::sync_editor_frame(f.app, f.ui, 0.0f);
    EXPECT_EQ(f.app.document_text.text, "flowchart LR\n");

    // The editor's text is compared only after its revision moved.
    f.app.document_text.text = "set elsewhere";
    f.app.document_text.rebuild_pending = false;
    app::sync_editor_frame(f.app, f.ui, 0.0f);
    EXPECT_EQ(f.app.document_text.text, "set elsewhere");

    // Without the editor element a pending rebuild still runs when due.
    f.ui.destroy(f.editor);
    f.app.document_text.rebuild_pending = true;
    f.app.document_text.seconds_since_change = 0.0f;
    app::sync_editor_frame(f.app, f.ui, 0.2f);
    EXPECT_FALSE(f.app.document_text.rebuild_pending);
}

TEST(FrameTimer, MeasuresOnDemandAndTakesTheStepOtherwise) {
    app::MainLoopState loop;
    const auto start = std::chrono::steady_clock::time_point{} + 100s;
    EXPECT_FLOAT_EQ(app::frame_timer_step(loop, 0.016f, start), 0.016f);
    loop.last_frame_at = start;
    EXPECT_FLOAT_EQ(app::frame_timer_step(loop, 0.26f, start + 10s), 10.0f) << "a long sleep counts in full";
    EXPECT_EQ(loop.last_frame_at, start + 10s);
}

// Records the frame's steps it can see: a storage backend's poll.
class RecordingBackend final : public app::storage::IStorageBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& log, const app::AppState& app) : log_(log), app_(app) {}
    bool write_file(std::string_view, std::string_view) override { return true; }
    std::optional<std::string> read_file(std::string_view) const override { return std::nullopt; }
    std::vector<std::string> list_diagram_files(const std::string&) const override { return {}; }
    bool rename_diagram(std::string_view, std::string_view) override { return false; }
    bool remove_file(std::string_view) override { return false; }
    void pump() override {
        log_.push_back(std::string("storage poll; rebuild ") + (app_.document_text.rebuild_pending ? "pending" : "done") +
                       "; breadcrumbs " + app_.breadcrumbs.key.active_path + "; zoom label " +
                       std::to_string(app_.zoom_toolbar.shown_zoom));
    }

private:
    std::vector<std::string>& log_;
    const app::AppState& app_;
};

TEST(BackgroundJobs, TheLineNumbersFollowTheEditorsScroll) {
    EditorFixture f;
    f.app.editor.gutter = ui2::line_numbers(f.ui, 0, ui2::LineNumbersConfig{});
    f.type("a\nb\nc\n");
    f.ui.trait<ui2::TextInputTrait>(f.editor).scroll_offset.y = 40.0f;
    ui2::UIInput input;
    app::MainLoopState loop;
    app::poll_background_jobs(f.app, f.ui, input, loop, {}, 0.25f);
    ASSERT_TRUE(f.app.editor.gutter.state);
    EXPECT_FLOAT_EQ(f.app.editor.gutter.state->scroll_y, 40.0f);
    EXPECT_EQ(f.app.editor.gutter.state->text_element, f.editor);
}

TEST(BackgroundJobs, RunTheFrameStepsInOrderAndAdvanceTheClock) {
    EditorFixture f;
    std::vector<std::string> log;
    f.app.storage_backend = std::make_unique<RecordingBackend>(log, f.app);
    f.app.active_path = "/w/d.mmd";
    f.app.view.zoom = 2.0f;
    f.app.zoom_toolbar.zoom_label = f.ui.create("zoom_label", 0);
    f.app.modals.open_document = std::nullopt;
    ui2::UIInput input;
    app::MainLoopState loop;
    f.type("flowchart LR\n");
    app::poll_background_jobs(f.app, f.ui, input, loop, {}, 0.25f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "storage poll; rebuild done; breadcrumbs /w/d.mmd; zoom label 2.000000")
        << "the editor, the breadcrumbs and the canvas frame run before storage is polled";
    EXPECT_FLOAT_EQ(f.app.ui_clock, 0.25f);

    // Without a storage backend or icon registry the other steps still run.
    f.app.storage_backend.reset();
    f.app.view.zoom = 1.0f;
    app::poll_background_jobs(f.app, f.ui, input, loop, {}, 0.25f);
    EXPECT_FLOAT_EQ(f.app.zoom_toolbar.shown_zoom, 1.0f);
    EXPECT_FLOAT_EQ(f.app.ui_clock, 0.5f);
}

}  // namespace
