#pragma once

// Modal overlays: a built content placed above everything on a backdrop that
// covers the window and stops the pointer, closed by code, a backdrop click
// or Escape, with a veto callback and a callback once it is gone.

#include <cstdint>
#include <functional>
#include <optional>

#include <glm/vec2.hpp>

#include "ui2/core/build_result.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {

class UIContext;

struct ModalConfig {
    std::optional<Visual> backdrop;  // empty: the theme's modal.overlay_bg
    bool close_on_backdrop_click = false;  // also a press outside every modal
    bool close_on_escape = true;
    bool resizable = false;  // absolute centred placement and a ResizableTrait
    glm::vec2 min_size{120.0f, 80.0f};
    glm::vec2 max_size{0.0f, 0.0f};  // 0: no maximum
    bool topmost = false;            // the upper band of z-orders
    std::optional<float> top_offset;  // empty: vertically centred
};

struct ModalCallbacks {
    std::function<void()> on_close;             // after the overlay is gone
    std::function<bool()> on_close_requested;  // false keeps it open
};

struct ModalIds {
    uint32_t overlay = 0;
    uint32_t content = 0;
};

struct ModalExtra {
    uint32_t content = 0;
    ModalConfig config;
    std::function<void()> on_close;
    std::function<bool()> on_close_requested;
};

ModalIds open_modal(UIContext& ctx, BuildResult content, const ModalConfig& config, const ModalCallbacks& callbacks);
ModalIds open_modal(UIContext& ctx, Element content, const ModalConfig& config, const ModalCallbacks& callbacks);
void close_modal(UIContext& ctx, uint32_t overlay);
void request_close_modal(UIContext& ctx, uint32_t overlay);
// Escape: asks the top modal to close when it allows Escape; true then.
bool handle_modal_escape(UIContext& ctx);
void close_all_modals(UIContext& ctx);
uint32_t top_modal(UIContext& ctx);
size_t open_modal_count(UIContext& ctx);
// Forgets every registration and state; elements stay, no callback runs.
void reset_modal_state(UIContext& ctx);
// Fills the runtime's modal dismissal hook (Escape).
void install_modal_hooks();

}  // namespace ui2
