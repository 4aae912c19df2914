/*
 * Checks that a find bar attached to a multi-line editor follows real key events from the window's
 * queue. A list of steps alternates between recording what the bar shows and pushing the next key,
 * while a per-frame callback feeds the bar its keys, state and text. The recorded strings are
 * compared only after the loop has ended, so a failure shows the whole sequence. Each check sees
 * the result of the keys sent by the step before it.
 */
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "sdl_events.hpp"
#include "test_fonts.hpp"
#include "ui2/components/find_replace_bar.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/input/text_edit_handler.hpp"

namespace {

using ui2::infra::sdl2::AppConfig;
using ui2::infra::sdl2_gles2::StandaloneApp;

class FindBarWindowTest : public gl_test::AppWindowTest {};

using gl_test::push_key;
using gl_test::push_text;

// Keys of the window's event queue open the bar on the editor's selection,
// step through the matches, search for typed text and close the bar.
TEST_F(FindBarWindowTest, WindowKeysDriveTheBar) {
    AppConfig config;
    config.title = "find bar test";
    config.width = 400;
    config.height = 200;
    StandaloneApp app(config);
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::runtime::UISystem& ui = app.window_stack()->ui_system();
    ui2::UIContext& ctx = ui.context();
    const ui2::FontHandle font = ui.load_font(ui2_test::inter_regular());
    ASSERT_TRUE(font.valid());

    ui2::ElementBuilder panel;
    panel.name("panel").width(ui2::Size::fill(1)).height(ui2::Size::fill(1)).layout(ui2::LayoutDirection::Vertical);
    const ui2::ElementId host = ctx.create(std::move(panel), 0);
    ui2::ElementBuilder e;
    e.name("editor").width(ui2::Size::fill(1)).height(ui2::Size::flex(1)).multiline();
    e.text_input(font, 14);
    const ui2::ElementId editor = ctx.create(std::move(e), host);
    // The matches used below sit at fixed offsets: "cat" at 0, 8 and 16, "dog" at 4 and 12. The
    // first step selects 4..7, the first "dog", and Ctrl+F has to take that as the search text.
    ui2::set_text_input_value(ctx, editor, "cat dog cat dog cat");
    ui2::FindReplaceConfig bar_config;
    bar_config.font = font;
    const ui2::FindReplaceBar bar = ui2::find_replace_bar(ctx, host, editor, bar_config);
    ASSERT_TRUE(bar.valid());
    // The bar was created after the editor, so it is moved to the front of the vertical panel to
    // lie above it.
    ctx.move_child(host, bar.bar, 0);

    const auto counter = [&] { return ctx.trait<ui2::LabelTrait>(bar.match_count).text; };
    const auto shown = [&] { return ctx.is_effectively_active(bar.bar); };
    // What each step sees once its keys went through a frame, and the keys of the next step.
    struct Step {
        std::function<void()> check;
        std::function<void()> send;
    };
    SDL_Window* window = app.window();
    std::vector<std::string> seen;
    const std::vector<Step> steps = {
        {[] {}, [&] { ui.ui_input().focus_text(ctx, editor, 4, 7); }},
        {[] {}, [&] { push_key(window, SDL_SCANCODE_F, KMOD_LCTRL); }},
        {[&] { seen.push_back(std::string(shown() ? "shown " : "hidden ") + counter()); },
         [&] { push_key(window, SDL_SCANCODE_RETURN, 0); }},
        {[&] { seen.push_back(counter()); }, [&] { push_key(window, SDL_SCANCODE_RETURN, KMOD_LSHIFT); }},
        {[&] { seen.push_back(counter()); }, [&] { push_text(window, "cat"); }},
        {[&] { seen.push_back(counter()); }, [&] { push_key(window, SDL_SCANCODE_ESCAPE, 0); }},
        {[&] {
             const ui2::TextEditHandler& edit = ui.ui_input().text_edit_handler();
             seen.push_back(std::string(shown() ? "shown " : "hidden ") + std::to_string(edit.anchor) + ".." +
                            std::to_string(edit.caret));
         },
         [&] { app.request_quit(); }},
    };

    std::size_t step = 0;
    int frames = 0;
    // Every step waits a few frames so that its events have been read.
    const auto host_frame = [&](ui2::runtime::UISystem&, float) {
        bar.handle_keys(ctx, ui.ui_input(), ui.input());
        bar.update(ctx, ui.ui_input());
        // The editor's current text is handed over each frame, after keys and update, so that the
        // matches are counted against what the editor holds now.
        bar.sync(ctx, ctx.trait<ui2::TextInputTrait>(editor).buffer.text());
        if (++frames % 3 != 0 || step >= steps.size()) return;
        // Checking comes before sending, since the check belongs to the keys of the previous step.
        steps[step].check();
        steps[step].send();
        ++step;
        if (frames > 200) app.request_quit();
    };
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(app.run({}, host_frame), 0);
    // Two "dog" matches: the selected one is 1, Enter goes to 2, Shift+Enter back to 1. Typing
    // "cat" gives three matches and lands on the second, at 8, the first one from offset 4
    // onwards. Escape hides the bar and leaves that match selected, 8..11.
    EXPECT_EQ(seen, (std::vector<std::string>{"shown 1 of 2", "2 of 2", "1 of 2", "2 of 3", "hidden 8..11"}));
}

}  // namespace
