/*
 * Declares how an SDL application runs several windows, split into an event side (hosts) and a
 * drawing side (views), so that the main window can take part as a host only. The router keeps
 * plain pointers keyed by SDL window id, while the registry owns the secondary windows through
 * unique_ptr. Whatever is registered must therefore be unregistered before its owner destroys it.
 * Window is a thin front that forwards to a view it does not own, and GLES2WindowHost is both host
 * and view for one SDL window with a GL context and render stack.
 */
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/infra/sdl2_gles2/window_stack.hpp"

namespace ui2::infra::sdl2 {

struct WindowConfig {
    // Copying the config copies this pointer and not the text, so the string must outlive the
    // copies kept by Window and GLES2WindowHost.
    const char* title = "Window";
    int32_t width = 800;
    int32_t height = 600;
    bool resizable = true;
    bool quit_on_close = false;  // the app ends when the last such window closes
    // Red, green, blue and alpha, in that order.
    std::array<float, 4> clear_color{0.1f, 0.1f, 0.12f, 1.0f};
    bool on_demand = false;
};

struct WindowHandle {
    // SDL_GetWindowID() answers 0 on failure, so a default handle names no window.
    uint32_t id = 0;
};

using FrameCallback = std::function<void(runtime::UISystem&, float dt, const glm::vec2& window_size)>;

class IWindowHost {
public:
    virtual ~IWindowHost() = default;
    virtual uint32_t window_id() const = 0;
    virtual void handle_event(const SDL_Event& event, bool* quit_requested) = 0;
};

class IWindowView {
public:
    virtual ~IWindowView() = default;
    virtual uint32_t window_id() const = 0;
    virtual void render_frame(float dt) = 0;
    virtual void request_redraw() = 0;
    virtual bool wants_frame() = 0;
    virtual bool is_valid() const = 0;
    virtual runtime::UISystem& ui_system() = 0;
    virtual FontHandle load_font(const std::string& path) = 0;
    virtual void set_clear_color(float r, float g, float b, float a) = 0;
    virtual void set_frame_callback(FrameCallback callback) = 0;
    virtual void set_scale_changed_callback(std::function<void(float)> callback) = 0;
};

// Joins both sides for windows the registry creates, so one object can be registered for events
// and for drawing.
class IBackendWindowHost : public IWindowHost, public IWindowView {
public:
    // Both bases declare this method. Redeclaring it gives one final answer for the two of them
    // and keeps a call through this type from being ambiguous.
    uint32_t window_id() const override = 0;
    virtual const std::string& error() const = 0;
};

// The main window as a routed host while secondary windows exist.
class MainWindowHost final : public IWindowHost {
public:
    using EventFn = std::function<void(const SDL_Event&, bool*)>;
    MainWindowHost(SDL_Window* window, EventFn on_event) : window_(window), on_event_(std::move(on_event)) {}
    // Asks SDL on each call, so the SDL_Window must still exist.
    uint32_t window_id() const override { return SDL_GetWindowID(window_); }
    void handle_event(const SDL_Event& event, bool* quit_requested) override {
        // Without a callback the event is dropped and quit_requested keeps its value.
        if (on_event_) on_event_(event, quit_requested);
    }

private:
    SDL_Window* window_;
    EventFn on_event_;
};

// The view of a window that could not be made.
class NullWindowView final : public IWindowView {
public:
    uint32_t window_id() const override { return 0; }
    void render_frame(float) override {}
    void request_redraw() override {}
    // True although render_frame() draws nothing, so use is_valid() to find out whether a window
    // exists.
    bool wants_frame() override { return true; }
    bool is_valid() const override { return false; }
    // There is no UISystem to refer to, hence a call that does not return. Check is_valid() before
    // asking for one.
    [[noreturn]] runtime::UISystem& ui_system() override;
    FontHandle load_font(const std::string&) override { return FontHandle{}; }
    void set_clear_color(float, float, float, float) override {}
    void set_frame_callback(FrameCallback) override {}
    void set_scale_changed_callback(std::function<void(float)>) override {}
};

// One created window as the application sees it.
class Window {
public:
    // Stores the address of the view, which has to outlive this object. The config is copied.
    Window(IWindowView& view, WindowConfig config, std::function<void(WindowHandle)> close)
        : view_(&view), config_(config), close_(std::move(close)) {}
    runtime::UISystem& ui_system() { return view_->ui_system(); }
    bool is_valid() const { return view_->is_valid(); }
    uint32_t id() const { return view_->window_id(); }
    FontHandle load_font(const std::string& path) { return view_->load_font(path); }
    void set_clear_color(float r, float g, float b, float a) { view_->set_clear_color(r, g, b, a); }
    void set_scale_changed_callback(std::function<void(float)> cb) { view_->set_scale_changed_callback(std::move(cb)); }
    // Only passes the id to the callback; nothing is destroyed in this method itself. With an
    // empty callback the call has no effect.
    void close() {
        if (close_) close_(WindowHandle{view_->window_id()});
    }
    // The values given at construction. A later set_clear_color() goes to the view and leaves this
    // copy as it was.
    const WindowConfig& config() const noexcept { return config_; }
    IWindowView& view() noexcept { return *view_; }

private:
    IWindowView* view_;
    WindowConfig config_;
    std::function<void(WindowHandle)> close_;
};

// Routes SDL events by window id, renders the views and carries out closes
// at the end of the frame.
class WindowEventRouter {
public:
    static uint32_t event_window_id(const SDL_Event& event);

    void route(const SDL_Event& event, bool* quit_requested);
    void broadcast(const SDL_Event& event, bool* quit_requested);
    IWindowHost* find_host(uint32_t id) const;
    // A second host under the same id replaces the first. The router does not own it, so
    // unregister it before it is destroyed.
    void register_host(uint32_t id, IWindowHost& host) { hosts_[id] = &host; }
    // An id that is not registered is ignored.
    void unregister_host(uint32_t id) { hosts_.erase(id); }
    void register_view(IWindowView& view, bool quit_on_close);
    void unregister_view(uint32_t id);
    void request_close(uint32_t id, bool quit_on_close);
    bool is_close_pending(uint32_t id) const;
    bool quits_on_close(uint32_t id) const;
    // Drains SDL's queue; true when an event other than a wake-up was taken.
    bool poll(uint32_t main_window_id, bool* quit_requested, int64_t wakeup_type);
    const std::vector<uint32_t>& update_views(float dt);
    void set_on_quit(std::function<void()> on_quit) { on_quit_ = std::move(on_quit); }
    // Counts views only. A MainWindowHost is not a view, so registering it never makes this true.
    bool has_views() const noexcept { return !views_.empty(); }

private:
    std::map<uint32_t, IWindowHost*> hosts_;
    std::vector<IWindowView*> views_;
    std::map<uint32_t, bool> quit_on_close_;
    std::vector<uint32_t> pending_closes_;
    std::vector<uint32_t> closed_;
    std::function<void()> on_quit_;
};

// Creates, finds and destroys the secondary windows.
class WindowRegistry {
public:
    using HostFactory = std::function<std::unique_ptr<IBackendWindowHost>(const WindowConfig&)>;
    using MainHostFactory = std::function<std::unique_ptr<MainWindowHost>()>;

    WindowRegistry(WindowEventRouter& router, HostFactory host_factory, MainHostFactory main_host_factory,
                   std::function<void()> make_main_current);
    ~WindowRegistry();

    // The invalid window when the window or its context cannot be made.
    Window* create_window(const WindowConfig& config, FrameCallback frame);
    void close_window(uint32_t id);
    Window* find_window(uint32_t id) const;
    bool any_wants_frame() const;
    void remove_closed(const std::vector<uint32_t>& closed);
    void close_all();
    // Looks at the created windows; invalid_ is held apart and does not count.
    bool empty() const noexcept { return entries_.empty(); }

private:
    WindowEventRouter* router_;
    HostFactory host_factory_;
    MainHostFactory main_host_factory_;
    std::function<void()> make_main_current_;
    // The Window in the pair points at the host beside it. Pair members are destroyed in reverse
    // order, so the Window goes before its host. Holding both by unique_ptr keeps their addresses
    // stable when the map changes.
    std::map<uint32_t, std::pair<std::unique_ptr<IBackendWindowHost>, std::unique_ptr<Window>>> entries_;
    std::unique_ptr<MainWindowHost> main_host_;
    uint32_t main_host_id_ = 0;
    // Declared before invalid_, so it still exists while that Window is being destroyed.
    NullWindowView null_view_;
    std::unique_ptr<Window> invalid_;
};

}  // namespace ui2::infra::sdl2

namespace ui2::infra::sdl2_gles2 {

// A secondary window with its own context, sharing objects with the one
// current at construction, and its own render stack.
class GLES2WindowHost final : public sdl2::IBackendWindowHost {
public:
    explicit GLES2WindowHost(const sdl2::WindowConfig& config);
    ~GLES2WindowHost() override;

    uint32_t window_id() const override { return window_id_; }
    void handle_event(const SDL_Event& event, bool* quit_requested) override;
    // The render stack is the sole sign of validity: as long as it is null the window counts as
    // not made.
    bool is_valid() const override { return stack_ != nullptr; }
    const std::string& error() const override { return error_; }
    void render_frame(float dt) override;
    void request_redraw() override;
    bool wants_frame() override;
    // Dereferences the stack unchecked, so call it only while is_valid() is true.
    runtime::UISystem& ui_system() override { return stack_->ui_system(); }
    FontHandle load_font(const std::string& path) override;
    void set_clear_color(float r, float g, float b, float a) override;
    // Replaces the earlier callback; there is one per window.
    void set_frame_callback(sdl2::FrameCallback callback) override { frame_ = std::move(callback); }
    void set_scale_changed_callback(std::function<void(float)> callback) override {
        scale_changed_ = std::move(callback);
    }
    void make_current();
    WindowStack* stack() noexcept { return stack_.get(); }
    SDL_Window* sdl_window() const noexcept { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<WindowStack> stack_;
    uint32_t window_id_ = 0;
    sdl2::WindowConfig config_;
    std::string error_;
    sdl2::FrameCallback frame_;
    std::function<void(float)> scale_changed_;
    float content_scale_ = 1.0f;
};

}  // namespace ui2::infra::sdl2_gles2
