/*
 * Joins the loop core, one main window with its GL context and render stack, and a registry of
 * secondary windows into a runnable program. A caller constructs the app, checks is_initialized(),
 * installs handlers and then calls run() with up to three optional hooks. Quit requests, the close
 * handler, the service deadline and wake-ups are forwarded to the core, while UI access goes
 * through the stack.
 */
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/file_system.hpp"
#include "ui2/infra/sdl2/app_core.hpp"
#include "ui2/infra/sdl2_gles2/window_stack.hpp"
#include "ui2/infra/sdl2_gles2/windows.hpp"

namespace ui2::infra::sdl2 {

struct AppConfig {
    // The strings in this struct are bare pointers: copying the config copies no text, so the
    // characters must stay alive as long as a copy is used.
    const char* title = "ui2";
    int32_t width = 1280;
    int32_t height = 720;
    bool resizable = true;
    bool vsync = false;
    const char* org_name = "ui2";
    const char* app_name = "app";
    fs::IFileSystem* file_system = nullptr;           // not owned; a default one when null
    assets::IAssetProvider* asset_provider = nullptr;  // not owned; a default one when null
    // In seconds. This field, max_fps, idle_wakeups_per_second and on_demand carry the same
    // defaults as PacingConfig, where a rate of 0 means no cap or no idling.
    float max_frame_delta = 0.1f;
    std::array<float, 4> clear_color{0.1f, 0.1f, 0.12f, 1.0f};
    int32_t max_fps = 0;
    bool debug_tools = false;
    int32_t idle_wakeups_per_second = 0;
    bool on_demand = false;
};

}  // namespace ui2::infra::sdl2

namespace ui2::infra::sdl2_gles2 {

// The UI library as a desktop program: SDL, the main window with an OpenGL
// ES 3.0 context, its render stack and the paced main loop.
class StandaloneApp {
public:
    using UpdateHook = std::function<void(runtime::UISystem&, float dt, const glm::vec2& window_size)>;
    using PostLayoutHook = std::function<void(runtime::UISystem&, float dt)>;
    using RenderHook = std::function<void()>;

    StandaloneApp();
    explicit StandaloneApp(sdl2::AppConfig config, const sdl2::PacingClock& clock = sdl2::system_pacing_clock());
    ~StandaloneApp();
    StandaloneApp(const StandaloneApp&) = delete;
    StandaloneApp& operator=(const StandaloneApp&) = delete;

    // The stack's existence is the whole test, so this turns false again once the stack is
    // released.
    bool is_initialized() const noexcept { return stack_ != nullptr; }
    const std::string& init_error() const noexcept { return core_.init_error; }

    // 1 when the app did not start; 0 when the loop ends.
    int run(const UpdateHook& update = {}, const PostLayoutHook& post_layout = {}, const RenderHook& render = {});
    void request_quit() { core_.request_quit(); }
    void request_redraw();
    void set_close_request_handler(std::function<bool()> handler) {
        core_.set_close_request_handler(std::move(handler));
    }
    // Only stores the handler, replacing an earlier one; the current scale is not reported by this
    // call.
    void set_content_scale_handler(std::function<void(float)> handler) { scale_handler_ = std::move(handler); }
    void set_service_deadline(sdl2::ServiceDeadline deadline) { core_.service_deadline = std::move(deadline); }
    sdl2::StandaloneAppCore::Wakeup service_wakeup() const { return core_.service_wakeup(); }

    // Dereferences the stack unchecked, so call it only while is_initialized() is true;
    // window_stack() returns null instead.
    runtime::UISystem& ui_system() { return stack_->ui_system(); }
    WindowStack* window_stack() noexcept { return stack_.get(); }
    SDL_Window* window() const noexcept { return window_; }
    fs::IFileSystem& file_system() noexcept { return *file_system_; }
    assets::IAssetProvider& asset_provider() noexcept { return *asset_provider_; }
    sdl2::StandaloneAppCore& core() noexcept { return core_; }
    // The last stored value; it does not measure the window again.
    float content_scale() const noexcept { return content_scale_; }

    // Secondary windows; each has its own context and render stack.
    sdl2::Window* create_window(const sdl2::WindowConfig& config, sdl2::FrameCallback frame = {});
    void close_window(uint32_t id) { registry_->close_window(id); }
    sdl2::Window* find_window(uint32_t id) const { return registry_->find_window(id); }

    // Drawable width over window width (each at least 1), stored and returned.
    float refresh_content_scale();
    void shutdown();

private:
    void configure_assets();
    bool init();
    void release_window();
    void frame_step();
    // Secondary windows have their own contexts, and GL calls act on whichever context is current.
    void make_main_current();
    bool should_render() const;
    bool poll_events();

    sdl2::AppConfig config_;
    sdl2::StandaloneAppCore core_;
    // Declared before the owned provider so that it is destroyed after it: a provider may keep a
    // pointer to this file system.
    std::unique_ptr<fs::IFileSystem> owned_file_system_;
    fs::IFileSystem* file_system_ = nullptr;
    std::unique_ptr<assets::IAssetProvider> owned_asset_provider_;
    assets::IAssetProvider* asset_provider_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_context_ = nullptr;
    // Holds GL objects, so it has to go while gl_context_ still exists and is current.
    std::unique_ptr<WindowStack> stack_;
    // For example, a 2560-pixel drawable on a 1280-point window gives 2.0.
    float content_scale_ = 1.0f;
    std::function<void(float)> scale_handler_;
    UpdateHook update_hook_;
    PostLayoutHook post_layout_hook_;
    RenderHook render_hook_;
    sdl2::WindowEventRouter router_;
    std::unique_ptr<sdl2::WindowRegistry> registry_;
};

}  // namespace ui2::infra::sdl2_gles2
