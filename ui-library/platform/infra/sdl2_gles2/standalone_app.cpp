/*
 * Runs an SDL application with an OpenGL ES main window and optional secondary windows.
 * Construction sets up the window registry, the assets, then SDL, the window and its context; a
 * failure leaves its text in core_.init_error, and run then returns 1. Each pass of the loop polls
 * events, updates and lays out the UI, renders if the gate asks for it, updates secondary windows
 * and reports its activity to the pacing code. GL work on the main window depends on its context
 * being current, so it is made current again after other windows have been handled.
 */
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "ui2/core/traits.hpp"
#include "ui2/infra/gles2/gl.hpp"
#include "ui2/infra/sdl2/asset_provider.hpp"
#include "ui2/infra/sdl2/file_system.hpp"

namespace ui2::infra::sdl2_gles2 {
namespace {

// The values are passed by position, so their order must follow PacingConfig.
sdl2::PacingConfig pacing_of(const sdl2::AppConfig& c) {
    return sdl2::PacingConfig{c.idle_wakeups_per_second, c.max_frame_delta, c.max_fps, c.on_demand};
}

struct Sizes {
    int window_w = 1, window_h = 1, drawable_w = 1, drawable_h = 1;
};

// Sanitizer builds keep the GL driver loaded until the process ends: the
// leak check runs after the driver would be unloaded, and could then no
// longer tell the driver's own allocations (and their suppressions) apart.
void keep_gl_driver_loaded() {
#if defined(__SANITIZE_ADDRESS__)
    // RTLD_NOLOAD finds only libraries already loaded, so this has to run after the GL context has
    // brought in the driver. Returning 0 lets the search continue.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
                ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

// Sizes are raised to at least 1 because the callers divide by the window width to get the scale.
Sizes sizes_of(SDL_Window* window) {
    Sizes s;
    SDL_GetWindowSize(window, &s.window_w, &s.window_h);
    SDL_GL_GetDrawableSize(window, &s.drawable_w, &s.drawable_h);
    s.window_w = std::max(s.window_w, 1);
    s.window_h = std::max(s.window_h, 1);
    s.drawable_w = std::max(s.drawable_w, 1);
    s.drawable_h = std::max(s.drawable_h, 1);
    return s;
}

bool hidden_or_minimised(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

}  // namespace

StandaloneApp::StandaloneApp() : StandaloneApp(sdl2::AppConfig{}) {}

StandaloneApp::StandaloneApp(sdl2::AppConfig config, const sdl2::PacingClock& clock)
    : config_(config), core_(pacing_of(config), clock) {
    // The registry must exist before init, since a failing init calls shutdown, which uses it. The
    // callbacks read window_ and stack_ when they are called, not now, so they may be set later.
    registry_ = std::make_unique<sdl2::WindowRegistry>(
        router_,
        [this](const sdl2::WindowConfig& c) -> std::unique_ptr<sdl2::IBackendWindowHost> {
            // Makes the main context current before the new host is constructed, whichever window
            // was handled last.
            make_main_current();
            return std::make_unique<GLES2WindowHost>(c);
        },
        [this] {
            return std::make_unique<sdl2::MainWindowHost>(
                window_, [this](const SDL_Event& e, bool* quit) { stack_->handle_event(e, quit); });
        },
        [this] { make_main_current(); });
    configure_assets();
    if (!init() && core_.init_error.empty()) core_.init_error = "Unknown initialization error";
}

StandaloneApp::~StandaloneApp() { shutdown(); }

// The file system is settled first because the default asset provider is built on it. Objects
// supplied in the config stay owned by the caller; only the defaults are held here.
void StandaloneApp::configure_assets() {
    if (config_.file_system == nullptr) owned_file_system_ = std::make_unique<sdl2::SDL2FileSystem>();
    file_system_ = config_.file_system != nullptr ? config_.file_system : owned_file_system_.get();
    if (config_.asset_provider == nullptr) {
        sdl2::AssetProviderConfig assets;
        if (config_.org_name != nullptr && *config_.org_name != '\0') assets.org_name = config_.org_name;
        if (config_.app_name != nullptr && *config_.app_name != '\0') assets.app_name = config_.app_name;
        owned_asset_provider_ = std::make_unique<sdl2::SDL2AssetProvider>(*file_system_, std::move(assets));
    }
    asset_provider_ = config_.asset_provider != nullptr ? config_.asset_provider : owned_asset_provider_.get();
    core_.asset_provider = asset_provider_;
}

bool StandaloneApp::init() {
    if (!core_.init_sdl()) return false;
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(config_.title != nullptr ? config_.title : "", SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, std::max(config_.width, 1), std::max(config_.height, 1), flags);
    if (window_ == nullptr) {
        // The message is saved before shutdown, whose SDL calls could replace the error text.
        core_.init_error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        shutdown();
        return false;
    }
    gl_context_ = SDL_GL_CreateContext(window_);
    if (gl_context_ == nullptr) {
        core_.init_error = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
        shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_context_);
    keep_gl_driver_loaded();
    SDL_GL_SetSwapInterval(config_.vsync ? 1 : 0);
    // Sets the starting scale, so the first frame sees a change only if the scale really moved.
    refresh_content_scale();
    stack_ = std::make_unique<WindowStack>(window_, config_.on_demand);
    router_.set_on_quit([this] { core_.request_quit(); });
    return true;
}

void StandaloneApp::make_main_current() {
    if (window_ != nullptr && gl_context_ != nullptr) SDL_GL_MakeCurrent(window_, gl_context_);
}

sdl2::Window* StandaloneApp::create_window(const sdl2::WindowConfig& config, sdl2::FrameCallback frame) {
    return registry_->create_window(config, std::move(frame));
}

// The order matters: secondary windows close first, then the stack is destroyed while the main
// context is current, and only then do the context and window go. The pointers are cleared, so a
// second call, such as the destructor's after a failed init, skips what is already gone.
void StandaloneApp::release_window() {
    registry_->close_all();
    make_main_current();
    stack_.reset();
    if (gl_context_ != nullptr) {
        SDL_GL_DeleteContext(gl_context_);
        gl_context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void StandaloneApp::shutdown() {
    release_window();
    core_.shutdown();
}

float StandaloneApp::refresh_content_scale() {
    const Sizes s = sizes_of(window_);
    // A drawable 1600 wide in a window 800 wide gives a scale of 2.
    content_scale_ = static_cast<float>(s.drawable_w) / static_cast<float>(s.window_w);
    return content_scale_;
}

void StandaloneApp::request_redraw() {
    core_.frame_requested = true;
    // There is no stack before a successful init or after shutdown; the request then only sets the
    // flag.
    if (stack_) stack_->request_redraw();
}

int StandaloneApp::run(const UpdateHook& update, const PostLayoutHook& post_layout, const RenderHook& render) {
    if (!is_initialized()) {
        std::fprintf(stderr, "StandaloneApp is not initialized: %s\n", core_.init_error.c_str());
        return 1;
    }
    update_hook_ = update;
    post_layout_hook_ = post_layout;
    render_hook_ = render;
    core_.run_loop([this] { frame_step(); });
    return 0;
}

// A hidden or minimised window is skipped only when idle waiting is enabled and no render hook is
// set.
bool StandaloneApp::should_render() const {
    return config_.idle_wakeups_per_second <= 0 || static_cast<bool>(render_hook_) || !hidden_or_minimised(window_);
}

// With secondary windows open, the router reads the queue and a quit is returned for frame_step to
// request. Otherwise the queue is drained here and the quit is requested directly, so false is
// returned.
bool StandaloneApp::poll_events() {
    bool quit = false;
    const int64_t wake_type = core_.wakeup_event_type();
    if (!registry_->empty()) {
        if (router_.poll(SDL_GetWindowID(window_), &quit, wake_type)) core_.frame_requested = true;
        return quit;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The wake event serves only to end a wait, so it neither reaches the UI nor requests a
        // frame. A negative type means there is none, hence the check before the cast.
        if (wake_type >= 0 && event.type == static_cast<Uint32>(wake_type)) continue;
        core_.frame_requested = true;
        stack_->handle_event(event, &quit);
    }
    if (quit) core_.request_quit();
    return false;
}

void StandaloneApp::frame_step() {
    // Taken before any work, so the wait planned at the end counts the whole frame against its
    // budget.
    const uint64_t frame_start = SDL_GetPerformanceCounter();
    if (!stack_ || window_ == nullptr) {
        core_.quit_now();
        return;
    }
    const float dt = core_.pacing().frame_delta();
    const Sizes s = sizes_of(window_);
    FrameViewport viewport;
    viewport.width = static_cast<float>(s.window_w);
    viewport.height = static_cast<float>(s.window_h);
    viewport.scale = static_cast<float>(s.drawable_w) / static_cast<float>(s.window_w);
    // Differences up to 0.01 are ignored: going from 1.5 to 1.505 keeps the old scale, and the
    // handler isn't called.
    viewport.scale_changed = std::fabs(viewport.scale - content_scale_) > 0.01f;
    if (viewport.scale_changed) {
        content_scale_ = viewport.scale;
        if (scale_handler_) scale_handler_(content_scale_);
    }
    runtime::UISystem& ui = stack_->ui_system();
    ui.set_dpi_scale(content_scale_);
    stack_->event_translator().content_scale = content_scale_;
    const glm::vec2 window_size(viewport.width, viewport.height);
    // The frame opens before events are polled, so input arrives inside it. The update hook runs
    // before ui.update and the post-layout hook after it, where it can see the result.
    ui.begin_frame(window_size);
    if (poll_events()) core_.request_quit();
    if (update_hook_) update_hook_(ui, dt, window_size);
    ui.update(dt);
    if (post_layout_hook_) post_layout_hook_(ui, dt);

    // A render hook draws content the gate can't track, so it forces a present on every frame.
    const bool force = static_cast<bool>(render_hook_);
    if (should_render() && stack_->should_present(viewport, s.drawable_w, s.drawable_h, force)) {
        const auto& c = config_.clear_color;
        glClearColor(c[0], c[1], c[2], c[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        gles2::GLES2RenderBackend& backend = stack_->render_backend();
        backend.set_dpi_scale(content_scale_);
        backend.set_framebuffer_size(s.drawable_w, s.drawable_h);
        backend.set_viewport(0, 0, s.drawable_w, s.drawable_h);
        ui.render(window_size);
        if (render_hook_) render_hook_();
        SDL_GL_SwapWindow(window_);
        // SDL_GL_SwapWindow returns no result, so the paint is reported as successful.
        stack_->trace_paint(true);
    }

    if (!registry_->empty()) {
        registry_->remove_closed(router_.update_views(dt));
        // Updating the other windows may leave another context current.
        make_main_current();
    }

    // Gathered after the secondary windows have updated, so closed ones no longer count.
    sdl2::FrameActivity activity;
    activity.secondary_windows = !registry_->empty();
    activity.secondary_wants_frame = config_.idle_wakeups_per_second > 0 && registry_->any_wants_frame();
    activity.frame_start = frame_start;
    activity.window_hidden = hidden_or_minimised(window_);
    // A render hook makes the window count as visible even while hidden, so its pending work still
    // keeps the loop active.
    activity.window_visible = force || !activity.window_hidden;
    activity.pending_work = stack_->has_pending_work();
    activity.wants_frame = ui.wants_redraw();
    activity.render_hook = force;
    activity.background_activity = ui.has_background_activity();
    const ElementId focused = ui.ui_input().focused_element();
    activity.text_edit_active = focused != 0 && ui.context().has_trait<TextInputTrait>(focused);
    core_.wait_for_next_frame(activity);
}

}  // namespace ui2::infra::sdl2_gles2
