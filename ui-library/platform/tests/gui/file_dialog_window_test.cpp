// A Save dialog in a real window over a temporary folder and the disk's own
// file system, driven by SDL events through the UI system's frames: a typed
// name and Enter ask before overwriting, one Escape closes only that prompt
// (or only the file-type list), and confirming answers once with the path.

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "sdl_events.hpp"
#include "widget_window.hpp"
#include "ui2/components/dropdown.hpp"
#include "ui2/components/dropdown_input.hpp"
#include "ui2/components/file_dialog.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/core/context.hpp"
#include "ui2/infra/sdl2/file_system.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/popup_dismissal.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

namespace stdfs = std::filesystem;
using ui2::infra::sdl2_gles2::StandaloneApp;
using Strings = std::vector<std::string>;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Fixture with the process-wide widget hooks a Save dialog needs and a folder of its own on disk,
// holding a sub folder and an existing notes.md for the overwrite prompt to find.
class FileDialogWindowTest : public gl_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ui2::install_popup_dismissal_hook();
        ui2::install_modal_hooks();
        ui2::install_dropdown_hooks();
        ui2::install_dropdown_input_hooks();
        ui2::install_file_dialog_hooks();
        // The process id keeps test processes that run side by side out of each other's folders.
        // An id can come round again, so remove_all first clears what an earlier run may have left
        // behind.
        folder_ = stdfs::temp_directory_path() / ("korvane-file-dialog-" + std::to_string(::getpid()));
        stdfs::remove_all(folder_);
        stdfs::create_directories(folder_ / "sub");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a dialog looks at the folder.
        std::ofstream(folder_ / "notes.md") << "old";
    }
    void TearDown() override {
        // The hook table outlives the fixture, so it is emptied here to keep the next test from
        // running with these hooks.
        ui2::runtime::widget_hooks() = {};
        stdfs::remove_all(folder_);
        AppWindowTest::TearDown();
    }

    stdfs::path folder_;
};

TEST_F(FileDialogWindowTest, TypedNameEnterAndTheOverwritePromptAnswerOnce) {
    StandaloneApp app(gl_test::widget_window_config("file dialog", kWidth, kHeight));
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::UIContext& ctx = app.ui_system().context();
    gl_test::install_widget_theme(app);
    ui2::infra::sdl2::SDL2FileSystem disk;

    Strings answers;
    ui2::FileDialogConfig config;
    config.mode = ui2::FileDialogMode::Save;
    config.start_dir = folder_.string();
    // The test types only "notes" and expects notes.md back, so this filter is where the extension
    // has to come from.
    config.filters = {{"Markdown", ".md"}};
    ui2::FileDialogCallbacks callbacks;
    // Both callbacks append to the same list, so a second answer, or a cancel following a select,
    // shows up as an extra entry.
    callbacks.on_select = [&answers](const std::string& path) { answers.push_back("select:" + path); };
    callbacks.on_cancel = [&answers] { answers.push_back("cancel"); };
    const uint32_t dialog = ui2::open_file_dialog(ctx, disk, config, std::move(callbacks));
    ASSERT_NE(dialog, 0u);

    SDL_Window* window = app.window();
    // Looks the element up when a step runs, not when the step list is built, so the id belongs to
    // the dialog as it is at that moment.
    const auto named = [&](const char* name) { return ctx.find_descendant(dialog, name); };
    // The prompt is a second modal on top of the dialog. The count matters as much as the top id:
    // with everything closed the top is no longer the dialog either, but the count is 0 instead of
    // 2.
    const auto prompt_open = [&] { return ui2::top_modal(ctx) != dialog && ui2::open_modal_count(ctx) == 2; };
    const auto press = [&](ui2::ElementId id) { gl_test::push_left_button(window, gl_test::centre_of(ctx, id), true); };
    const auto release = [&](ui2::ElementId id) {
        gl_test::push_left_button(window, gl_test::centre_of(ctx, id), false);
    };
    // Kept outside the steps because one step finds and presses the button and the next releases
    // it.
    ui2::ElementId confirm = 0;
    Strings seen;
    // Records one line per observation, such as "save dialog+prompt answers=0", so that a single
    // comparison at the end checks which layers were open and how many answers had come at each
    // point.
    const auto state = [&](const char* step) {
        seen.push_back(std::string(step) + (ui2::is_file_dialog_open(ctx, dialog) ? " dialog" : " closed") +
                       (prompt_open() ? "+prompt" : "") + (ctx.has_popups() ? "+popup" : "") +
                       " answers=" + std::to_string(answers.size()));
    };
    // Each step acts once the events of the one before went through frames.
    const std::vector<std::function<void()>> steps = {
        [&] { press(named("fd_filter_dropdown")); },
        [&] { release(named("fd_filter_dropdown")); },
        [&] {
            state("filter");
            // The file-type list and the dialog are both open here. The next recorded state must
            // have lost "+popup" but kept "dialog".
            gl_test::push_key(window, SDL_SCANCODE_ESCAPE);
        },
        [&] {
            state("escape");
            press(named("fd_file_name"));
        },
        [&] { release(named("fd_file_name")); },
        [&] { gl_test::push_text(window, "notes"); },
        [&] { gl_test::push_key(window, SDL_SCANCODE_RETURN); },
        [&] {
            state("enter");
            gl_test::push_key(window, SDL_SCANCODE_ESCAPE);
        },
        [&] {
            state("escape");
            press(named("fd_accept_btn"));
        },
        [&] { release(named("fd_accept_btn")); },
        [&] {
            state("save");
            // The button is searched for under the top modal, which is the prompt at this point,
            // and not under the dialog below it.
            confirm = ctx.find_descendant(ui2::top_modal(ctx), "dialog_confirm");
            press(confirm);
        },
        [&] { release(confirm); },
        [&] { state("overwrite"); },
    };

    std::size_t step = 0;
    int frames = 0;
    // Acts on every third frame: the 13 steps run on frames 3 to 39 and frame 42 asks to quit. The
    // limit of 300 ends the loop should the steps not get that far.
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        if (++frames > 300) app.request_quit();
        if (frames % 3 != 0) return;
        if (step == steps.size()) {
            app.request_quit();
            return;
        }
        steps[step++]();
    };
    // Drops what opening the window put in the queue, so that the run starts from the events
    // pushed by the steps.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(app.run(update, {}, {}), 0);

    EXPECT_EQ(seen, (Strings{"filter dialog+popup answers=0", "escape dialog answers=0",
                             "enter dialog+prompt answers=0", "escape dialog answers=0",
                             "save dialog+prompt answers=0", "overwrite closed answers=1"}));
    EXPECT_EQ(answers, Strings{"select:" + (folder_ / "notes.md").string()});
    EXPECT_EQ(ui2::open_modal_count(ctx), 0u);
}

}  // namespace
