/*
 * Runs several windows in one program: SDL events are routed to the host of the window they name,
 * each view is rendered once per pass, and closes are queued and carried out at the end of that
 * pass. The registry creates and owns the secondary hosts, registers them with the router, and
 * destroys them when it is handed the ids that update_views() returned. Each GLES2 host has its
 * own SDL window and GL context, which shares objects with the context current at creation. Since
 * hosts make their own contexts current, the registry restores the main one after it creates or
 * destroys them.
 */
#include "ui2/infra/sdl2_gles2/windows.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui2/core/log.hpp"
#include "ui2/infra/gles2/gl.hpp"

namespace ui2::infra::sdl2 {

// The return type is a reference and an invalid window has no UI system to refer to, so the call
// logs and aborts instead of returning.
runtime::UISystem& NullWindowView::ui_system() {
    log::write_line(log::Level::Error, "NullWindowView::ui_system(): ui() called on an invalid Window");
    std::abort();
}

// ---- router

uint32_t WindowEventRouter::event_window_id(const SDL_Event& e) {
    // Types not listed here give 0, which route() treats as addressed to every host.
    switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return e.tfinger.windowID;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE: return e.drop.windowID;
    default: return 0;
    }
}

void WindowEventRouter::route(const SDL_Event& event, bool* quit_requested) {
    const uint32_t id = event_window_id(event);
    if (id == 0) {
        broadcast(event, quit_requested);
        return;
    }
    // An event that names a window without a registered host is dropped.
    if (IWindowHost* host = find_host(id)) host->handle_event(event, quit_requested);
}

void WindowEventRouter::broadcast(const SDL_Event& event, bool* quit_requested) {
    // A copy: a host may close windows while it handles the event.
    const std::map<uint32_t, IWindowHost*> hosts = hosts_;
    for (const auto& [id, host] : hosts) host->handle_event(event, quit_requested);
}

IWindowHost* WindowEventRouter::find_host(uint32_t id) const {
    const auto it = hosts_.find(id);
    return it != hosts_.end() ? it->second : nullptr;
}

// A view with an id that is already registered replaces the old one in its place, which keeps the
// render order, and its quit flag is overwritten.
void WindowEventRouter::register_view(IWindowView& view, bool quit_on_close) {
    const uint32_t id = view.window_id();
    const auto it = std::find_if(views_.begin(), views_.end(), [id](IWindowView* v) { return v->window_id() == id; });
    if (it != views_.end())
        *it = &view;
    else
        views_.push_back(&view);
    quit_on_close_[id] = quit_on_close;
}

void WindowEventRouter::unregister_view(uint32_t id) {
    std::erase_if(views_, [id](IWindowView* v) { return v->window_id() == id; });
    quit_on_close_.erase(id);
}

// Only queues the close; update_views() carries it out, so a window can ask for its own close in
// the middle of its frame. A false quit_on_close leaves the registered flag as it is, and a second
// request for the same id adds nothing to the queue.
void WindowEventRouter::request_close(uint32_t id, bool quit_on_close) {
    if (quit_on_close) quit_on_close_[id] = true;
    if (!is_close_pending(id)) pending_closes_.push_back(id);
}

bool WindowEventRouter::is_close_pending(uint32_t id) const {
    return std::find(pending_closes_.begin(), pending_closes_.end(), id) != pending_closes_.end();
}

bool WindowEventRouter::quits_on_close(uint32_t id) const {
    const auto it = quit_on_close_.find(id);
    return it != quit_on_close_.end() && it->second;
}

// Drains the SDL queue and returns true if anything besides wake-ups was in it. A negative
// wakeup_type turns the wake-up filter off.
bool WindowEventRouter::poll(uint32_t main_window_id, bool* quit_requested, int64_t wakeup_type) {
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (wakeup_type >= 0 && event.type == static_cast<Uint32>(wakeup_type)) continue;
        any = true;
        if (event.type == SDL_QUIT) {
            if (quit_requested != nullptr) *quit_requested = true;
            broadcast(event, quit_requested);
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
            // Closing the main window becomes a quit request, while another window is queued for
            // closing. In neither case does a host receive the close event itself.
            if (event.window.windowID == main_window_id) {
                if (quit_requested != nullptr) *quit_requested = true;
            } else {
                request_close(event.window.windowID, false);
            }
        } else {
            route(event, quit_requested);
        }
    }
    return any;
}

// Renders the open views, then carries out the queued closes. The returned list is a member that
// the next call clears, so callers must use it before then.
const std::vector<uint32_t>& WindowEventRouter::update_views(float dt) {
    closed_.clear();
    if (views_.empty()) return closed_;
    // The loop runs over a copy because a frame may register or unregister views. The pending
    // check is made just before each view, so a close requested by an earlier view in this pass
    // already skips the later one's frame.
    const std::vector<IWindowView*> views = views_;
    for (IWindowView* view : views)
        if (!is_close_pending(view->window_id())) view->render_frame(dt);
    bool quitter_closed = false;
    for (const uint32_t id : pending_closes_) {
        // The flag has to be read before the entry is erased two lines below.
        quitter_closed = quitter_closed || quits_on_close(id);
        hosts_.erase(id);
        quit_on_close_.erase(id);
        closed_.push_back(id);
    }
    // Must come before pending_closes_ is cleared, since the predicate searches that list.
    std::erase_if(views_, [this](IWindowView* v) { return is_close_pending(v->window_id()); });
    pending_closes_.clear();
    const bool quitter_left =
        std::any_of(quit_on_close_.begin(), quit_on_close_.end(), [](const auto& kv) { return kv.second; });
    // The quit callback fires when a flagged window closes and no flagged one is left. With
    // windows 2 and 3 both flagged, closing 2 does nothing here; closing 3 afterwards calls it.
    if (quitter_closed && !quitter_left && on_quit_) on_quit_();
    return closed_;
}

// ---- registry

WindowRegistry::WindowRegistry(WindowEventRouter& router, HostFactory host_factory, MainHostFactory main_host_factory,
                               std::function<void()> make_main_current)
    : router_(&router),
      host_factory_(std::move(host_factory)),
      main_host_factory_(std::move(main_host_factory)),
      make_main_current_(std::move(make_main_current)) {}

WindowRegistry::~WindowRegistry() { close_all(); }

// Never returns null: on failure the caller gets a shared invalid Window, made once and reused.
// The registry keeps ownership in both cases.
Window* WindowRegistry::create_window(const WindowConfig& config, FrameCallback frame) {
    std::unique_ptr<IBackendWindowHost> host = host_factory_(config);
    if (!host || !host->is_valid()) {
        if (host) log::write_line(log::Level::Error, "create_window: {}", host->error());
        host.reset();
        // Comes after the host is destroyed, because a host's destructor may make its own context
        // current.
        make_main_current_();
        if (!invalid_) invalid_ = std::make_unique<Window>(null_view_, WindowConfig{}, nullptr);
        return invalid_.get();
    }
    if (frame) host->set_frame_callback(std::move(frame));
    const uint32_t id = host->window_id();
    make_main_current_();
    // The close handler holds the router pointer rather than the registry, and it only queues a
    // request, so the Window is not destroyed inside its own call.
    auto window = std::make_unique<Window>(*host, config,
                                           [router = router_](WindowHandle h) { router->request_close(h.id, false); });
    // The main window's host is made along with the first secondary window, so that routed events
    // reach the main window too.
    if (!main_host_) {
        main_host_ = main_host_factory_();
        main_host_id_ = main_host_->window_id();
        router_->register_host(main_host_id_, *main_host_);
    }
    router_->register_host(id, *host);
    router_->register_view(*host, config.quit_on_close);
    // Taken before the move below; the Window lives on the heap, so the pointer stays valid once
    // the map owns it.
    Window* out = window.get();
    entries_[id] = {std::move(host), std::move(window)};
    return out;
}

void WindowRegistry::close_window(uint32_t id) {
    if (id != 0 && entries_.count(id) != 0) router_->request_close(id, false);
}

Window* WindowRegistry::find_window(uint32_t id) const {
    const auto it = entries_.find(id);
    return it != entries_.end() ? it->second.second.get() : nullptr;
}

bool WindowRegistry::any_wants_frame() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& kv) { return kv.second.first->wants_frame(); });
}

// Destroys the hosts of the closed ids. When no entries remain, the main host goes as well, and a
// later create_window() makes a new one.
void WindowRegistry::remove_closed(const std::vector<uint32_t>& closed) {
    bool erased = false;
    // The erase must stay on the left of the ||; the other way round, the first hit would
    // short-circuit the remaining erases.
    for (const uint32_t id : closed) erased = entries_.erase(id) != 0 || erased;
    if (erased) make_main_current_();
    if (entries_.empty() && main_host_) {
        router_->unregister_host(main_host_id_);
        main_host_.reset();
    }
}

// Unregisters each host and view before destroying them, so the router keeps no pointer to a dead
// host. This bypasses the close queue, so the router's quit callback is not called. A second call
// finds nothing to do.
void WindowRegistry::close_all() {
    if (!entries_.empty()) {
        for (auto& [id, entry] : entries_) {
            router_->unregister_host(id);
            router_->unregister_view(id);
        }
        entries_.clear();
        if (make_main_current_) make_main_current_();
    }
    if (main_host_) {
        router_->unregister_host(main_host_id_);
        main_host_.reset();
    }
}

}  // namespace ui2::infra::sdl2

namespace ui2::infra::sdl2_gles2 {

// On failure error_ is set and stack_ stays null, which the other methods check before they do any
// work.
GLES2WindowHost::GLES2WindowHost(const sdl2::WindowConfig& config) : config_(config) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(config.title != nullptr ? config.title : "", SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, std::max(config.width, 1), std::max(config.height, 1), flags);
    if (window_ == nullptr) {
        error_ = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        return;
    }
    // Sharing applies to whichever context is current at this moment, so the caller must have the
    // main one current. The attribute is global to SDL and is reset right after, so contexts
    // created later do not share by accident.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    context_ = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (context_ == nullptr) {
        error_ = std::string("SDL_GL_CreateContext (shared) failed: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    make_current();
    stack_ = std::make_unique<WindowStack>(window_, config.on_demand);
    window_id_ = SDL_GetWindowID(window_);
}

// The stack goes first, with its context current, because its GL objects can only be freed there;
// the context and the window follow.
GLES2WindowHost::~GLES2WindowHost() {
    if (context_ != nullptr) make_current();
    stack_.reset();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void GLES2WindowHost::make_current() { SDL_GL_MakeCurrent(window_, context_); }

void GLES2WindowHost::handle_event(const SDL_Event& event, bool* quit_requested) {
    if (!stack_) return;
    stack_->ui_system().begin_input_frame();
    stack_->handle_event(event, quit_requested);
}

// The UI is built and updated on every call, but clearing, drawing and swapping happen only when
// the gate agrees. Otherwise the last presented picture stays on screen.
void GLES2WindowHost::render_frame(float dt) {
    if (!stack_) return;
    make_current();
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Sizes are held to at least 1, so a window reported as 0 wide cannot cause a division by zero
    // in the scale.
    ww = std::max(ww, 1), wh = std::max(wh, 1), dw = std::max(dw, 1), dh = std::max(dh, 1);
    const float scale = static_cast<float>(dw) / static_cast<float>(ww);
    // A window 800 wide with a 1600 pixel drawable has scale 2. Going from 1.0 to 1.005 stays
    // within the tolerance and notifies nobody, yet the new value is still stored and used.
    const bool changed = std::fabs(scale - content_scale_) > 0.01f;
    if (changed && scale_changed_) scale_changed_(scale);
    content_scale_ = scale;
    runtime::UISystem& ui = stack_->ui_system();
    ui.set_dpi_scale(content_scale_);
    stack_->event_translator().content_scale = content_scale_;
    const glm::vec2 size(static_cast<float>(ww), static_cast<float>(wh));
    FrameViewport viewport{size.x, size.y, scale, changed};
    ui.begin_frame(size);
    if (frame_) frame_(ui, dt, size);
    ui.update(dt);
    if (!stack_->should_present(viewport, dw, dh, false)) return;
    const auto& c = config_.clear_color;
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    gles2::GLES2RenderBackend& backend = stack_->render_backend();
    backend.set_dpi_scale(content_scale_);
    backend.set_framebuffer_size(dw, dh);
    backend.set_viewport(0, 0, dw, dh);
    ui.render(size);
    SDL_GL_SwapWindow(window_);
    stack_->trace_paint(true);
}

void GLES2WindowHost::request_redraw() {
    if (stack_) stack_->request_redraw();
}

bool GLES2WindowHost::wants_frame() { return stack_ ? stack_->wants_frame() : false; }

FontHandle GLES2WindowHost::load_font(const std::string& path) {
    if (!stack_) return FontHandle{};
    make_current();
    return stack_->ui_system().load_font(path);
}

void GLES2WindowHost::set_clear_color(float r, float g, float b, float a) {
    const std::array<float, 4> next{r, g, b, a};
    if (next == config_.clear_color) return;  // NaN compares unequal
    config_.clear_color = next;
    // The clear colour is not among the values should_present() gives the gate, so the change has
    // to be reported as a reason of its own.
    if (stack_) stack_->add_reason(PresentReason::Window);
}

}  // namespace ui2::infra::sdl2_gles2
