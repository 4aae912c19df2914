#pragma once

// A popup below an element in which the user picks an RGBA colour: a
// saturation/value square, hue and alpha bars, RGB, HSL or hex inputs and
// an optional row of recent colours. Every change is reported at once; on
// closing, one commit reports the colour before and after, only when the
// user changed something.

#include <array>
#include <functional>
#include <memory>

#include <glm/vec4.hpp>

#include "ui2/components/color_model.hpp"
#include "ui2/core/element.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;
struct InputState;
struct RecentColors;

struct ColorPickerConfig {
    FontHandle font{};                      // mode labels and hex text; none: the theme's UI font
    RecentColors* recent_colors = nullptr;  // not owned; shown and extended on commit when set
};

struct ColorPickerCallbacks {
    std::function<void(const glm::vec4&)> on_change;                    // after every change
    std::function<void(const glm::vec4&, const glm::vec4&)> on_commit;  // (initial, final) on close
};

// The mode the next picker of a context opens in.
struct ColorPickerModeMemory {
    ColorMode mode = ColorMode::Rgb;
};

// One open picker; shared by its popup's registry entry, its close function
// and the callbacks and draw functions of its parts.
struct ColorPickerInstance {
    Hsva colour;
    ColorMode mode = ColorMode::Rgb;
    bool dragging_sv = false;
    bool dragging_hue = false;
    bool dragging_alpha = false;
    ColorPickerConfig config;
    ColorPickerCallbacks callbacks;
    glm::vec4 initial_color{0.0f};
    bool committed = false;  // the close handler has run
    bool changed = false;    // something changed since opening
    ElementId popup_id = 0;
    ElementId sv_id = 0;
    ElementId hue_id = 0;
    ElementId alpha_id = 0;
    ElementId mode_row_id = 0;
    ElementId inputs_row_id = 0;
    std::array<ElementId, 4> channel_ids{};  // the number inputs' text fields; 0 when absent
    ElementId hex_id = 0;
};

struct ColorPickerElementIds {
    ElementId sv_id = 0;
    ElementId hue_id = 0;
    ElementId alpha_id = 0;
    ElementId mode_row_id = 0;
    ElementId inputs_row_id = 0;
    std::array<ElementId, 4> channel_ids{};
    ElementId hex_id = 0;
};

inline constexpr float kColorPickerWidth = 240.0f;

// Opens the picker below the anchor (above it when there is no room);
// returns the popup id, 0 when the anchor does not exist. Other pickers stay
// open.
ElementId open_color_picker(UIContext& ctx, ElementId anchor, const glm::vec4& initial,
                            const ColorPickerConfig& config, ColorPickerCallbacks callbacks);
void close_color_picker(UIContext& ctx, ElementId popup);
bool is_color_picker_open(UIContext& ctx, ElementId popup);
// All zero when no picker has that popup.
ColorPickerElementIds color_picker_element_ids(UIContext& ctx, ElementId popup);
std::shared_ptr<ColorPickerInstance> find_color_picker(UIContext& ctx, ElementId popup);

// One frame of every open picker: drags on the square and the bars, and
// closing on the dismiss key or on a press outside every popup.
void update_color_pickers(UIContext& ctx, const InputState& state);
// Hands update_color_pickers to the runtime's per-frame hook.
void install_color_picker_hooks();

}  // namespace ui2
