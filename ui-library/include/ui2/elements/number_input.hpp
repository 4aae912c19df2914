#pragma once

// A labelled numeric field: type a number or an arithmetic step on the
// current value and press Enter, drag the label sideways, or turn the wheel
// over it. The caller owns the value; the widget reports every change.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;
struct InputState;

struct NumberInputConfig {
    std::string label;
    float value = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
    float step = 1.0f;        // one wheel notch
    float drag_speed = 1.0f;  // value change per unit of horizontal drag
    bool mixed = false;       // the field shows "—" instead of the value
};

struct NumberInputCallbacks {
    std::function<void(float)> on_change;         // the live value while the label is dragged
    std::function<void(float, float)> on_commit;  // a finished change: (before, after)
};

struct NumberInputIds {
    ElementId row = 0;
    ElementId label = 0;
    ElementId field = 0;
};

NumberInputIds number_input(UIContext& ctx, ElementId parent, const NumberInputConfig& config,
                            NumberInputCallbacks callbacks);

// How the field writes a value: whole values in the int32 range without a
// fraction, others with one decimal.
std::string format_number_value(float value);
// The value an entry in the field commits, from the current value; nothing
// for empty or unreadable text, a lone operator or a division by zero.
std::optional<float> parse_number_entry(const std::string& text, float current);

// Replaces the field's text by the formatted value.
void set_number_field_value(UIContext& ctx, ElementId field, float value);

// One frame of label drags and wheel steps over every number input.
void process_number_inputs(UIContext& ctx, const InputState& state);
// Hands process_number_inputs to the runtime's per-frame hook.
void install_number_input_hooks();

bool number_input_dragging(UIContext& ctx);
size_t number_input_count(UIContext& ctx);
bool is_number_input(UIContext& ctx, ElementId row);

}  // namespace ui2
