/*
 * Builds a row with a draggable label and a text field for one number, and turns drags, wheel
 * steps and typed entries into callbacks. number_input registers one entry per row, and
 * process_number_inputs, reached through the widget hooks, works through those entries with the
 * current input state. The value is held in the entry and in a cell shared with the submit
 * handler, so a finished drag or wheel step must write both. While dragging, on_change receives
 * provisional values; on_commit receives the old and new value.
 */
#include "ui2/elements/number_input.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

namespace {

// Initial field text when config.mixed is set, in place of a number.
constexpr const char* kMixed = "\u2014";
constexpr float kLabelWidth = 16.0f;

struct NumberInputEntry {
    ElementId label_id = 0;
    ElementId field_id = 0;
    float value = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
    float step = 1.0f;
    float drag_speed = 1.0f;
    std::function<void(float)> on_change;
    std::function<void(float, float)> on_commit;
    std::shared_ptr<float> value_cell;  // shared with the field's submit handler
    bool dragging = false;
    // Pointer x and value at the start of the drag. Each new value is computed from this pair
    // rather than added up, so returning the pointer to its start restores the starting value if
    // that lies within the limits.
    float drag_start_x = 0.0f;
    float drag_start_value = 0.0f;
};

// Unlike std::clamp this stays defined when min exceeds max; max then wins.
float clamp_to(const NumberInputEntry& e, float v) { return std::min(e.max, std::max(e.min, v)); }

// from_chars skips no blanks, hence the loop. Text after the number is ignored, so "12px" gives
// 12. Overflow is reported through ec, while "inf" and "nan" parse and are turned away by
// isfinite.
std::optional<float> read_float(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end == text.data() || !std::isfinite(value)) return std::nullopt;
    return value;
}

template <class F>
void call(const F& callback, auto... args) {
    if (!callback) return;
    // The copy keeps the callable alive if it removes or replaces the entry that owns it.
    F copy = callback;
    copy(args...);
}

}  // namespace

std::string format_number_value(float value) {
    char buffer[64];
    // The range is checked before the cast because converting a float that does not fit an int is
    // undefined; the upper bound is exclusive since 2147483648 itself does not fit. So 3.0 prints
    // as "3" and 3.14 falls through to "3.1".
    if (value == std::floor(value) && value >= -2147483648.0f && value < 2147483648.0f) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
        return buffer;
    }
    // One decimal, written without the user's locale.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                         std::chars_format::fixed, 1);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0.0");
}

// A leading operator works on the current value: with 10, "*2" gives 20, "-3" gives 7 and "/0"
// gives nothing. A minus sign therefore subtracts, while " -3" with a leading blank is read as the
// number -3. The result is not limited here; the submit handler does that.
std::optional<float> parse_number_entry(const std::string& text, float current) {
    if (text.empty()) return std::nullopt;
    const char op = text.front();
    if (op == '*' || op == '+' || op == '-' || op == '/') {
        if (text.size() == 1) return std::nullopt;
        const std::optional<float> n = read_float(std::string_view(text).substr(1));
        if (!n) return std::nullopt;
        switch (op) {
            case '*': return current * *n;
            case '+': return current + *n;
            case '-': return current - *n;
            default: return *n == 0.0f ? std::nullopt : std::optional<float>(current / *n);
        }
    }
    return read_float(text);
}

void set_number_field_value(UIContext& ctx, ElementId field, float value) {
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(field);
    if (input == nullptr) return;
    // Replaces whatever the field holds, including text being typed.
    input->buffer.replace_all(format_number_value(value));
    ctx.mark_dirty(field, Dirty::Layout);
}

NumberInputIds number_input(UIContext& ctx, ElementId parent, const NumberInputConfig& config,
                            NumberInputCallbacks callbacks) {
    const UITheme& theme = theme_for(ctx, parent);
    const FontHandle font = theme.ui_font.regular;
    const int32_t size = theme.font_size_small;

    NumberInputIds ids;
    ElementBuilder row;
    row.name("number_input").layout(LayoutDirection::Horizontal).width(Size::flex(1.0f)).height(Size::fill());
    ids.row = ctx.create(std::move(row), parent);

    ElementBuilder label;
    label.name("number_input_label")
        .text(config.label)
        .text_style(TextStyle{style_family(theme.ui_font), TextFace::Regular, size, theme.color_text_secondary})
        .width(Size::fixed(kLabelWidth))
        .height(Size::fill())
        .interactable(true);
    ids.label = ctx.create(std::move(label), ids.row);

    // Created before the field because the submit handler captures it. The handler thus sees
    // values written by later drags and wheel steps.
    auto cell = std::make_shared<float>(config.value);
    const float lo = config.min, hi = config.max;
    // Copied for the submit handler, as the callbacks themselves are moved into the entry further
    // down.
    auto on_commit = callbacks.on_commit;
    ElementBuilder field;
    field.name("number_input_field")
        .width(Size::flex(1.0f))
        .height(Size::fill())
        .interactable(true)
        .text_input(font, size)
        .text_color(theme.color_text_primary)
        .initial_text(config.mixed ? std::string(kMixed) : format_number_value(config.value))
        .on_submit([cell, lo, hi, on_commit](const std::string& text) {
            // Relative entries use the cell's value at the time of submitting. With 90 in the cell
            // and a maximum of 100, "+20" parses to 110 and commits 100.
            const std::optional<float> parsed = parse_number_entry(text, *cell);
            if (!parsed) return;
            call(on_commit, *cell, std::min(hi, std::max(lo, *parsed)));
        });
    ids.field = ctx.create(std::move(field), ids.row);
    if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(ids.field)) {
        const Visual box{VisualKind::Fill, {}, {1.0f, 1.0f}, theme.text_input.bg_unfocused};
        input->normal_visual = box;
        input->focused_visual = box;
    }

    NumberInputEntry entry;
    entry.label_id = ids.label;
    entry.field_id = ids.field;
    entry.value = config.value;
    entry.min = config.min;
    entry.max = config.max;
    entry.step = config.step;
    entry.drag_speed = config.drag_speed;
    entry.on_change = std::move(callbacks.on_change);
    entry.on_commit = std::move(callbacks.on_commit);
    entry.value_cell = std::move(cell);
    register_component(ctx, ids.row, std::move(entry));
    return ids;
}

void process_number_inputs(UIContext& ctx, const InputState& state) {
    auto* registry = detail::find_context_object<ComponentRegistry<NumberInputEntry>>(ctx);
    if (registry == nullptr || registry->size() == 0) return;
    // The ids are gathered first because callbacks may add or remove inputs, which could upset a
    // loop over the registry itself. Every id is then looked up again before use.
    std::vector<uint32_t>& rows = detail::context_object<ScratchSlot<ComponentRegistry<NumberInputEntry>, uint32_t>>(ctx).items;
    rows.clear();
    for (const auto& [row, entry] : registry->entries()) rows.push_back(row);
    // Makes the processing order independent of the registry's own order.
    std::sort(rows.begin(), rows.end());
    const float x = state.pointer_position.x;
    for (uint32_t row : rows) {
        NumberInputEntry* e = registry->find(row);
        if (e == nullptr || !ctx.contains(row) || e->label_id == 0) continue;
        if (e->dragging) {
            // Starting at 10, a move of 20 to the right at speed 0.5 gives 20, before limits.
            const float next = clamp_to(*e, e->drag_start_value + (x - e->drag_start_x) * e->drag_speed);
            if (state.pointer_released) {
                e->dragging = false;
                // State is stored before on_commit runs, because the callback may remove this row;
                // e is not used afterwards.
                e->value = next;
                *e->value_cell = next;
                call(e->on_commit, e->drag_start_value, next);
            } else {
                call(e->on_change, next);
                // The callback may have removed or moved the entry, so the old pointer cannot be
                // trusted. Only the field text follows the drag; the entry's value waits for the
                // release.
                if ((e = registry->find(row)) != nullptr) set_number_field_value(ctx, e->field_id, next);
            }
        } else if (state.hover_target == e->label_id && state.pointer_pressed && !state.pointer_released) {
            e->dragging = true;
            e->drag_start_x = x;
            e->drag_start_value = e->value;
        }
    }
    if (!state.wheel_moved || std::fabs(state.wheel_y) < 0.01f || state.hover_target == 0) return;
    for (uint32_t row : rows) {
        NumberInputEntry* e = registry->find(row);
        if (e == nullptr || !ctx.contains(row)) continue;
        // The wheel works over both the field and the label. The first row that matches takes the
        // step and ends the function.
        if (state.hover_target != e->field_id && state.hover_target != e->label_id) continue;
        const float before = e->value;
        // Only the direction of the wheel counts, so a large movement still changes the value by
        // one step.
        const float next = clamp_to(*e, before + (state.wheel_y > 0.0f ? e->step : -e->step));
        set_number_field_value(ctx, e->field_id, next);
        e->value = next;
        *e->value_cell = next;
        // Also called when a limit left the value as it was, in which case both arguments are
        // equal.
        call(e->on_commit, before, next);
        return;
    }
}

void install_number_input_hooks() { runtime::widget_hooks().number_inputs = process_number_inputs; }

bool number_input_dragging(UIContext& ctx) {
    auto* registry = detail::find_context_object<ComponentRegistry<NumberInputEntry>>(ctx);
    if (registry == nullptr) return false;
    for (const auto& [row, entry] : registry->entries()) {
        if (entry.dragging) return true;
    }
    return false;
}

size_t number_input_count(UIContext& ctx) {
    auto* registry = detail::find_context_object<ComponentRegistry<NumberInputEntry>>(ctx);
    return registry != nullptr ? registry->size() : 0;
}

bool is_number_input(UIContext& ctx, ElementId row) {
    auto* registry = detail::find_context_object<ComponentRegistry<NumberInputEntry>>(ctx);
    return registry != nullptr && registry->contains(row);
}

}  // namespace ui2
