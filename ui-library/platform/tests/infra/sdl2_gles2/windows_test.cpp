/*
 * Checks how WindowEventRouter hands SDL events to windows and how it closes them. Hosts receive
 * events by window id and views are drawn by update_views, so a window is registered once in each
 * role. Closing takes two steps: request_close queues the id, and the next update_views removes
 * the window, returns its id and may call the quit callback.
 */
#include "ui2/infra/sdl2_gles2/windows.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace ui2::infra::sdl2;

// A window that records what reached it.
class FakeWindow final : public IWindowHost, public IWindowView {
public:
    explicit FakeWindow(uint32_t id) : id_(id) {}
    uint32_t window_id() const override { return id_; }
    // Keeps the type alone, which is enough to compare what arrived and in which order.
    void handle_event(const SDL_Event& event, bool*) override { events.push_back(event.type); }
    void render_frame(float) override { ++frames; }
    void request_redraw() override {}
    bool wants_frame() override { return false; }
    bool is_valid() const override { return true; }
    // There is no UISystem to return a reference to, so a call ends the test program.
    ui2::runtime::UISystem& ui_system() override { std::abort(); }
    ui2::FontHandle load_font(const std::string&) override { return {}; }
    void set_clear_color(float, float, float, float) override {}
    void set_frame_callback(FrameCallback) override {}
    void set_scale_changed_callback(std::function<void(float)>) override {}

    std::vector<Uint32> events;
    int frames = 0;

private:
    uint32_t id_;
};

SDL_Event key_for(uint32_t window_id) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window_id;
    return e;
}

TEST(WindowEventRouter, RoutesByWindowId) {
    WindowEventRouter router;
    FakeWindow a(1), b(2);
    router.register_host(1, a);
    router.register_host(2, b);
    router.route(key_for(2), nullptr);
    router.route(key_for(9), nullptr);  // no host: dropped
    SDL_Event no_window{};
    // A joystick event carries no window id, so it goes to both hosts.
    no_window.type = SDL_JOYAXISMOTION;
    router.route(no_window, nullptr);  // every host
    EXPECT_EQ(a.events, (std::vector<Uint32>{SDL_JOYAXISMOTION}));
    EXPECT_EQ(b.events, (std::vector<Uint32>{SDL_KEYDOWN, SDL_JOYAXISMOTION}));

    struct Case {
        SDL_Event event;
        uint32_t id;
    };
    // The window id sits in a different member of the event union for each kind of event; the
    // distinct ids show that the right one is read. Zero stands for no window.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = 5;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.windowID = 6;
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.windowID = 7;
    for (const Case& c : {Case{key_for(3), 3}, Case{wheel, 5}, Case{finger, 6}, Case{drop, 7}, Case{no_window, 0}})
        EXPECT_EQ(WindowEventRouter::event_window_id(c.event), c.id) << c.event.type;
}

TEST(WindowEventRouter, ClosesAtTheEndOfTheFrameAndQuitsAfterTheLastQuitter) {
    WindowEventRouter router;
    int quits = 0;
    router.set_on_quit([&] { ++quits; });
    FakeWindow a(1), b(2), c(3);
    for (FakeWindow* w : {&a, &b, &c}) {
        router.register_host(w->window_id(), *w);
        // Windows 1 and 2 quit on close, window 3 does not.
        router.register_view(*w, w != &c);
    }
    router.request_close(1, false);
    router.request_close(1, false);  // queued once
    // A single id comes back although the close was asked for twice.
    EXPECT_EQ(router.update_views(0.016f), std::vector<uint32_t>{1});
    EXPECT_EQ(a.frames, 0) << "a window closing this frame is not drawn";
    EXPECT_EQ(b.frames, 1);
    EXPECT_EQ(quits, 0) << "one quit-on-close window is left";
    EXPECT_EQ(router.find_host(1), nullptr);

    router.request_close(2, false);
    // Window 3 is still open, but the last window that quits on close has gone, so the callback
    // runs.
    EXPECT_EQ(router.update_views(0.016f), std::vector<uint32_t>{2});
    EXPECT_EQ(quits, 1);
    router.request_close(3, false);
    router.update_views(0.016f);
    EXPECT_EQ(quits, 1) << "closing a window that does not quit";
    EXPECT_FALSE(router.has_views());
}

}  // namespace
