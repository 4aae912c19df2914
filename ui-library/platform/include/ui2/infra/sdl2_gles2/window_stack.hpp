#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"
#include "ui2/infra/glyph_atlas_backend_adapter.hpp"
#include "ui2/infra/sdl2/input.hpp"
#include "ui2/infra/sdl2_gles2/presentation.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace ui2::infra::sdl2_gles2 {

// What a frame hands to the UI: the window size in points and its scale.
struct FrameViewport {
    float width = 1.0f;
    float height = 1.0f;
    float scale = 1.0f;
    bool scale_changed = false;
    bool reserved_a = false;
    bool reserved_b = false;
};

// Everything one window draws and reads input with; built with the window's
// GL context current. Members go in reverse order.
class WindowStack {
public:
    WindowStack(SDL_Window* window, bool on_demand);
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    runtime::UISystem& ui_system() noexcept { return *ui_; }
    gles2::GLES2RenderBackend& render_backend() noexcept { return backend_; }
    gles2::GLES2TextureRegistry& texture_registry() noexcept { return registry_; }
    sdl2::SDL2InputPlatform& input_platform() noexcept { return platform_; }
    sdl2::SDL2InputPump& event_translator() noexcept { return *pump_; }
    PresentationGate& gate() noexcept { return gate_; }

    void handle_event(const SDL_Event& event, bool* quit_requested);
    void request_redraw() { gate_.request_redraw(); }
    void add_reason(uint32_t reasons) { gate_.raise(reasons); }
    // Whether this window needs a frame now; consumes a redraw request.
    bool wants_frame();
    bool should_present(const FrameViewport& viewport, int32_t drawable_width, int32_t drawable_height, bool force);
    void trace_paint(bool ok);
    bool has_pending_work();

private:
    bool hidden() const;

    SDL_Window* window_;
    bool on_demand_;
    bool trace_;
    uint64_t paint_start_ = 0;
    PresentationGate gate_;
    gles2::GLES2TextureRegistry registry_;
    gles2::GLES2RenderBackend backend_;
    GlyphAtlasBackendAdapter<gles2::GLES2TextureRegistry> atlas_;
    sdl2::SDL2InputPlatform platform_;
    std::unique_ptr<runtime::UISystem> ui_;
    std::unique_ptr<sdl2::SDL2InputPump> pump_;
};

}  // namespace ui2::infra::sdl2_gles2
