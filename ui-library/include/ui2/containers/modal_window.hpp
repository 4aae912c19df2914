#pragma once

// Modal windows: a modal overlay whose content is a framed window with a
// title bar (title, extra elements, close button) that moves it, sized by a
// window-size rule and refitted when the root size changes.

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "ui2/containers/modal.hpp"

namespace ui2 {

class UIContext;
struct UITheme;

struct ModalWindowConfig {
    std::string id;  // prefix of the title bar, title and close names
    std::string title;
    glm::vec2 size{400.0f, 300.0f};
    glm::vec2 size_fraction{0.5f, 0.5f};
    bool size_is_fraction = false;
    std::string window_name;  // empty: id
    ModalConfig modal;
    const UITheme* theme = nullptr;  // null: the context's, else the built-in one
    std::function<void(UIContext&, unsigned)> build_title_bar;
};

struct ModalWindowIds {
    uint32_t overlay = 0;
    uint32_t window = 0;
    uint32_t title_bar = 0;
    uint32_t title = 0;
    uint32_t close_button = 0;
};

namespace detail {

// The size rule of one window.
struct WindowBounds {
    float width = 0.0f;
    float height = 0.0f;
    float width_fraction = 0.0f;
    float height_fraction = 0.0f;
    bool relative = false;
    float min_width = 0.0f;  // below 1: no minimum
    float min_height = 0.0f;
    float max_width = 0.0f;  // 0 or less: no maximum
    float max_height = 0.0f;

    // The window size for a viewport: within the bounds, never beyond the viewport.
    glm::vec2 fit(glm::vec2 viewport) const;
};

// The registry entry of one window element.
struct WindowPlacement {
    uint32_t element = 0;
    WindowBounds bounds;
    float top = 0.0f;
    bool has_top = false;
    glm::vec2 user_position{0.0f};
    bool moved = false;
    glm::vec2 applied_position{0.0f};
    glm::vec2 applied_size{0.0f};
};

// Refits every registered window to the context's viewport.
void refit_windows(UIContext& ctx);

}  // namespace detail

// Title bar height for a theme: font_size_normal + 12, at least 30.
float title_bar_height(const UITheme& theme);

ModalWindowIds open_modal_window(UIContext& ctx, const ModalWindowConfig& config, const ModalCallbacks& callbacks);

}  // namespace ui2
