/*
 * Builds an HSVA colour picker inside a popup and drives it once per frame. Opening creates a
 * shared instance, registers it under the popup's id and fills the popup with the square, bars,
 * mode buttons, input fields and recent swatches. The instance's colour is the single source:
 * drags, fields and swatches write it and report RGBA through on_change, and the draw callbacks
 * read it at every render. The per-frame update handles Escape, presses outside and drags. The
 * popup's close callback reports the final colour, so on_commit waits for the close.
 */
#include "ui2/components/color_picker.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui2/components/recent_colors.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/elements/number_input.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/render_context/render_context.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

namespace {

using PickerPtr = std::shared_ptr<ColorPickerInstance>;
using PickerRegistry = ComponentRegistry<PickerPtr>;
using PickerSnapshot = ScratchSlot<PickerRegistry, std::pair<ElementId, PickerPtr>>;

constexpr float kSquareHeight = 160.0f;
constexpr float kBarHeight = 14.0f;
constexpr float kRowHeight = 20.0f;
constexpr float kRecentRowHeight = 18.0f;
constexpr float kSwatchSize = 14.0f;
// The square is approximated by 20 x 20 flat rectangles, so each draw of it issues 400 fills;
// doubling this number quadruples that cost.
constexpr int kSquareCells = 20;
// Shared by the hue bar and the alpha bar. On the hue bar, neighbouring segments are 1/36 of the
// circle apart, which is 10 degrees.
constexpr int kBarSegments = 36;
constexpr float kCheckerCell = 7.0f;
constexpr int32_t kModeFontSize = 10;
constexpr int32_t kHexFontSize = 11;

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kMarkerShade{0.0f, 0.0f, 0.0f, 0.5f};
constexpr glm::vec4 kCheckerLight{0.8f, 0.8f, 0.8f, 1.0f};
constexpr glm::vec4 kCheckerDark{0.4f, 0.4f, 0.4f, 1.0f};
constexpr glm::vec4 kSwatchBorder{0.5f, 0.5f, 0.5f, 0.6f};
constexpr glm::vec4 kModeSelectedBg{0.3f, 0.3f, 0.5f, 1.0f};
constexpr glm::vec4 kModeSelectedText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kModeBg{0.18f, 0.18f, 0.22f, 1.0f};
constexpr glm::vec4 kModeText{0.6f, 0.6f, 0.7f, 1.0f};
constexpr glm::vec4 kModeHoverBg{0.35f, 0.35f, 0.55f, 1.0f};

struct ModeButton {
    const char* label;
    ColorMode mode;
};
constexpr ModeButton kModeButtons[] = {{"RGB", ColorMode::Rgb}, {"HSL", ColorMode::Hsl}, {"HEX", ColorMode::Hex}};

// Row 0 serves RGB and row 1 HSL; rebuild_inputs picks the row. Hex needs none, because that mode
// returns before the tables are read.
const char* const kChannelLabels[2][4] = {{"R", "G", "B", "A"}, {"H", "S", "L", "A"}};
// Upper limits of the number fields in displayed units, not in the 0..1 range that the bars write
// to the stored colour. The lower limit is 0 for every channel, and alpha runs to 255 in both
// modes.
constexpr float kChannelMax[2][4] = {{255.0f, 255.0f, 255.0f, 255.0f}, {360.0f, 100.0f, 100.0f, 255.0f}};

// Runs a copy of the callback, so a handler that replaces or destroys the stored one does not pull
// the function away from under itself. An empty callback is skipped.
template <class F, class... Args>
void call(const F& callback, const Args&... args) {
    if (!callback) return;
    F copy = callback;
    copy(args...);
}

Visual solid(const glm::vec4& colour) { return Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, colour}; }

FontHandle picker_font(const ColorPickerConfig& config, const UITheme& theme) {
    return config.font.valid() ? config.font : theme.ui_font.regular;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// ---- change reporting

void notify_change(ColorPickerInstance& p) {
    p.changed = true;
    call(p.callbacks.on_change, hsva_to_rgba(p.colour));
}

// Pushes the current colour into whichever inputs the mode shows. Ids of 0 mark fields that do not
// exist in this mode and are passed over, so this can be called after any edit without checking
// the mode first.
void sync_input_texts(UIContext& ctx, const ColorPickerInstance& p) {
    if (p.mode == ColorMode::Hex) {
        if (p.hex_id == 0) return;
        TextInputTrait* input = ctx.try_trait<TextInputTrait>(p.hex_id);
        if (input == nullptr) return;
        input->buffer.replace_all(format_hex_rgba(hsva_to_rgba(p.colour)));
        // The new text bypasses the element's own editing path, so the layout is marked dirty by
        // hand.
        ctx.mark_dirty(p.hex_id, Dirty::Layout);
        return;
    }
    const std::array<float, 4> values = channel_display_values(p.colour, p.mode);
    for (std::size_t k = 0; k < p.channel_ids.size(); ++k) {
        if (p.channel_ids[k] != 0) set_number_field_value(ctx, p.channel_ids[k], values[k]);
    }
}

// ---- drawing

void draw_square(const ColorPickerInstance& p, IUIRenderContext& rc, const Rect& r, int z) {
    const float cw = r.width / kSquareCells;
    const float ch = r.height / kSquareCells;
    for (int i = 0; i < kSquareCells; ++i) {
        for (int j = 0; j < kSquareCells; ++j) {
            // Colours are sampled at cell centres: column 0 gives saturation 0.5 / 20 = 0.025 and
            // row 0 gives value 1 - 0.025 = 0.975. The marker below is placed from the exact
            // colour and can still reach the edges.
            const float s = (static_cast<float>(j) + 0.5f) / kSquareCells;
            const float v = 1.0f - (static_cast<float>(i) + 0.5f) / kSquareCells;
            // The extra half unit makes each cell overlap the next, which covers hairline gaps
            // where fractional cell edges meet.
            const Rect cell{r.x + static_cast<float>(j) * cw, r.y + static_cast<float>(i) * ch, cw + 0.5f, ch + 0.5f};
            rc.fill_rect(cell, glm::vec4(hsv_to_rgb(p.colour.hue, s, v), 1.0f), z);
        }
    }
    // Value grows upwards while y grows downwards, hence the flip: a value of 0.75 puts the marker
    // a quarter of the way down. drag_square applies the inverse, so the two must change together.
    const glm::vec2 marker(r.x + p.colour.saturation * r.width, r.y + (1.0f - p.colour.value) * r.height);
    rc.fill_circle(marker, kMarkerShade, z + 1, 4.0f);
    rc.stroke_circle(marker, kWhite, z + 2, 4.0f, 1.5f);
}

void draw_hue_bar(const ColorPickerInstance& p, IUIRenderContext& rc, const Rect& r, int z) {
    const float sw = r.width / kBarSegments;
    for (int b = 0; b < kBarSegments; ++b) {
        const Rect seg{r.x + static_cast<float>(b) * sw, r.y, sw + 0.5f, r.height};
        rc.fill_rect(seg, glm::vec4(hsv_to_rgb(static_cast<float>(b) / kBarSegments, 1.0f, 1.0f), 1.0f), z);
    }
    // Hue is stored as a fraction of the circle, so it maps straight to the bar's width: 0.5 is
    // 180 degrees and lands in the middle.
    const float x = r.x + p.colour.hue * r.width;
    rc.draw_line({x, r.y}, {x, r.y + r.height}, kWhite, z + 1, 2.0f);
}

// Paints two layers, a checkerboard at z and the colour with rising opacity at z + 1, so the
// checks show through where alpha is low. The position line goes above both.
void draw_alpha_bar(const ColorPickerInstance& p, IUIRenderContext& rc, const Rect& r, int z) {
    const int rows = static_cast<int>(std::floor(r.height / kCheckerCell));
    const int cols = static_cast<int>(std::floor(r.width / kCheckerCell));
    // `<=` adds one cell beyond the full ones to cover a remainder. A width of 100 holds 14 full
    // cells and a strip of 2 units; a height of 14 divides evenly, so row 2 gets h = 0 and is
    // skipped.
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= cols; ++j) {
            const float w = std::min(kCheckerCell, r.width - kCheckerCell * static_cast<float>(j));
            const float h = std::min(kCheckerCell, r.height - kCheckerCell * static_cast<float>(i));
            if (w <= 0.0f || h <= 0.0f) continue;
            const Rect cell{r.x + kCheckerCell * static_cast<float>(j), r.y + kCheckerCell * static_cast<float>(i), w,
                            h};
            rc.fill_rect(cell, (i + j) % 2 == 0 ? kCheckerLight : kCheckerDark, z);
        }
    }
    const glm::vec3 rgb = hsv_to_rgb(p.colour.hue, p.colour.saturation, p.colour.value);
    const float sw = r.width / kBarSegments;
    const float right = r.x + r.width;
    for (int o = 0; o < kBarSegments; ++o) {
        const float x = r.x + static_cast<float>(o) * sw;
        // Segments overlap by half a unit as in the hue bar, but these are translucent, so the
        // last one is cut at the right edge to keep it from tinting what lies beside the bar.
        const float w = std::min(sw + 0.5f, right - x);
        if (w <= 0.0f) continue;
        // Opacity climbs from 0 in the first segment to 35/36, about 0.97, in the last.
        rc.fill_rect(Rect{x, r.y, w, r.height}, glm::vec4(rgb, static_cast<float>(o) / kBarSegments), z + 1);
    }
    const float x = r.x + p.colour.alpha * r.width;
    rc.draw_line({x, r.y}, {x, r.y + r.height}, kWhite, z + 2, 2.0f);
}

void draw_swatch(const glm::vec4& colour, IUIRenderContext& rc, const Rect& r, int z) {
    rc.fill_rect(r, colour, z);
    rc.stroke_rounded_rect(r, kSwatchBorder, z + 1, CornerRadii{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f);
}

// ---- building

ElementId add_drawn(UIContext& ctx, ElementId parent, const char* name, float height,
                    std::function<void(IUIRenderContext&, const Rect&, int)> draw) {
    ElementBuilder b;
    // Being interactable lets the pointer hit test name this element; drag_square and drag_bar
    // start only when hit_element equals its id.
    b.name(name).width(Size::fill()).height(Size::fixed(height)).interactable(true).custom_render(std::move(draw));
    return ctx.create(std::move(b), parent);
}

ElementId add_row(UIContext& ctx, ElementId parent, const char* name, float height, float gap) {
    ElementBuilder b;
    b.name(name).width(Size::fill()).height(Size::fixed(height)).layout(LayoutDirection::Horizontal, gap);
    return ctx.create(std::move(b), parent);
}

// Declared ahead of its body because the click handler of a mode button calls it.
void rebuild_inputs(UIContext& ctx, const PickerPtr& picker);

void build_mode_buttons(UIContext& ctx, const PickerPtr& picker) {
    ColorPickerInstance& p = *picker;
    if (p.mode_row_id == 0) return;
    const FontHandle font = picker_font(p.config, theme_for(ctx, p.mode_row_id));
    for (const ModeButton& m : kModeButtons) {
        // The selected look is fixed into the button's visuals here, so a mode switch has to
        // rebuild the whole row for the highlight to move.
        const bool selected = m.mode == p.mode;
        ButtonTrait button;
        button.normal = button.pressed = button.disabled = solid(selected ? kModeSelectedBg : kModeBg);
        button.hovered = solid(kModeHoverBg);
        button.label = m.label;
        button.label_style.family.regular = font;
        button.label_style.size = kModeFontSize;
        button.label_style.color = selected ? kModeSelectedText : kModeText;
        const ColorMode mode = m.mode;
        button.on_click = [&ctx, picker, mode] {
            ColorPickerInstance& q = *picker;
            if (q.mode == mode) return;
            q.mode = mode;
            // Stored in the context rather than in the picker, so the next picker opened in this
            // context starts in the same mode.
            detail::context_object<ColorPickerModeMemory>(ctx).mode = mode;
            if (ctx.contains(q.mode_row_id)) {
                ctx.destroy_children(q.mode_row_id);
                build_mode_buttons(ctx, picker);
            }
            rebuild_inputs(ctx, picker);
            ctx.update_layout();
        };
        ElementBuilder b;
        b.width(Size::flex(1.0f)).height(Size::fill()).button(std::move(button));
        ctx.create(std::move(b), p.mode_row_id);
    }
}

ElementId add_channel_input(UIContext& ctx, const PickerPtr& picker, int channel, float value, float max,
                            const char* label) {
    NumberInputConfig config;
    config.label = label;
    config.value = value;
    config.min = 0.0f;
    config.max = max;
    config.step = 1.0f;
    config.drag_speed = 0.5f;
    NumberInputCallbacks callbacks;
    // Runs while the field is being edited, so it updates the colour but leaves the texts alone;
    // rewriting them here would interfere with the edit. The channel index is read together with
    // the current p.mode, and the two agree because a mode switch replaces these fields.
    callbacks.on_change = [picker, channel](float x) {
        ColorPickerInstance& p = *picker;
        p.colour = edit_channel(p.colour, p.mode, channel, x);
        notify_change(p);
    };
    // Once the edit is finished, all four fields are rewritten from the resulting colour, which
    // brings the edited field and its neighbours back in line with what is stored.
    callbacks.on_commit = [&ctx, picker, channel](float, float after) {
        ColorPickerInstance& p = *picker;
        p.colour = edit_channel(p.colour, p.mode, channel, after);
        notify_change(p);
        sync_input_texts(ctx, p);
    };
    return number_input(ctx, picker->inputs_row_id, config, std::move(callbacks)).field;
}

void build_hex_input(UIContext& ctx, const PickerPtr& picker) {
    ColorPickerInstance& p = *picker;
    // The popup hangs at the root: a theme provided above the anchor does not reach here.
    const UITheme& theme = theme_for(ctx, p.inputs_row_id);
    ElementBuilder b;
    b.name("color_picker_hex")
        .width(Size::flex(1.0f))
        .height(Size::fill())
        .interactable(true)
        .text_input(picker_font(p.config, theme), kHexFontSize)
        .text_color(theme.color_button_text)
        .on_submit([&ctx, picker](const std::string& text) {
            // Text that does not parse is ignored: the colour stays as it was, on_change is not
            // called and the typed text is left in place for correction. Valid text is rewritten
            // in the standard format by sync_input_texts.
            const std::optional<glm::vec4> rgba = parse_hex_text(text);
            if (!rgba) return;
            ColorPickerInstance& q = *picker;
            q.colour = rgb_to_hsv(*rgba);
            notify_change(q);
            sync_input_texts(ctx, q);
        });
    p.hex_id = ctx.create(std::move(b), p.inputs_row_id);
    if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(p.hex_id)) {
        input->normal_visual = input->focused_visual = solid(theme.color_bg_field);
        input->caret_color = theme.color_cursor;
        input->buffer.replace_all(format_hex_rgba(hsva_to_rgba(p.colour)));
    }
}

// Replaces the input fields with those of the current mode, filled from the current colour. It
// does nothing when the row is missing, for instance after the popup has gone.
void rebuild_inputs(UIContext& ctx, const PickerPtr& picker) {
    ColorPickerInstance& p = *picker;
    if (p.inputs_row_id == 0 || !ctx.contains(p.inputs_row_id)) return;
    ctx.destroy_children(p.inputs_row_id);
    // The old ids name destroyed elements. Zeroing them first means that only the inputs built
    // below have an id, which is what sync_input_texts relies on.
    p.channel_ids = {};
    p.hex_id = 0;
    if (p.mode == ColorMode::Hex) {
        build_hex_input(ctx, picker);
        return;
    }
    const int table = p.mode == ColorMode::Hsl ? 1 : 0;
    const std::array<float, 4> values = channel_display_values(p.colour, p.mode);
    for (int k = 0; k < 4; ++k) {
        p.channel_ids[static_cast<std::size_t>(k)] =
            add_channel_input(ctx, picker, k, values[static_cast<std::size_t>(k)], kChannelMax[table][k],
                              kChannelLabels[table][k]);
    }
}

// Adds one swatch per stored colour, or no row at all when there is no list or it is empty. The
// row is built once per opening, so later additions to the list appear the next time a picker
// opens.
void build_recent_row(UIContext& ctx, const PickerPtr& picker) {
    const RecentColors* recent = picker->config.recent_colors;
    if (recent == nullptr || recent->colors.empty()) return;
    ElementBuilder row;
    row.name("color_picker_recent")
        .width(Size::fill())
        .height(Size::fixed(kRecentRowHeight))
        .layout(LayoutDirection::Horizontal, 3.0f)
        .padding(glm::vec4(0.0f, 2.0f, 0.0f, 2.0f));
    const ElementId row_id = ctx.create(std::move(row), picker->popup_id);
    // Each swatch captures its colour by value, so its handlers do not depend on the list keeping
    // that entry.
    for (const glm::vec4& colour : recent->colors) {
        ElementBuilder b;
        b.width(Size::fixed(kSwatchSize))
            .height(Size::fixed(kSwatchSize))
            .interactable(true)
            .on_click([&ctx, picker, colour] {
                ColorPickerInstance& p = *picker;
                p.colour = rgb_to_hsv(colour);
                p.changed = true;
                call(p.callbacks.on_change, hsva_to_rgba(p.colour));
                sync_input_texts(ctx, p);
            })
            .custom_render([colour](IUIRenderContext& rc, const Rect& r, int z) { draw_swatch(colour, rc, r, z); });
        ctx.create(std::move(b), row_id);
    }
}

// Creation order is the top-to-bottom order in the popup's vertical layout. p.popup_id must
// already be set, as it is the parent of everything here. The draw closures each hold the shared
// pointer, so the instance lives at least as long as they do.
void build_popup_content(UIContext& ctx, const PickerPtr& picker) {
    ColorPickerInstance& p = *picker;
    p.sv_id = add_drawn(ctx, p.popup_id, "color_picker_sv", kSquareHeight,
                        [picker](IUIRenderContext& rc, const Rect& r, int z) { draw_square(*picker, rc, r, z); });
    p.hue_id = add_drawn(ctx, p.popup_id, "color_picker_hue", kBarHeight,
                         [picker](IUIRenderContext& rc, const Rect& r, int z) { draw_hue_bar(*picker, rc, r, z); });
    p.alpha_id = add_drawn(ctx, p.popup_id, "color_picker_alpha", kBarHeight,
                           [picker](IUIRenderContext& rc, const Rect& r, int z) { draw_alpha_bar(*picker, rc, r, z); });
    p.mode_row_id = add_row(ctx, p.popup_id, "color_picker_modes", kRowHeight, 2.0f);
    build_mode_buttons(ctx, picker);
    p.inputs_row_id = add_row(ctx, p.popup_id, "color_picker_inputs", kRowHeight, 2.0f);
    rebuild_inputs(ctx, picker);
    build_recent_row(ctx, picker);
}

// Reports the outcome at most once. `committed` is set before the callback runs, so a handler that
// triggers another close finds nothing left to do. An untouched picker closes without on_commit
// and adds nothing to the recent list.
void on_picker_closed(ColorPickerInstance& p) {
    if (p.committed) return;
    p.committed = true;
    if (!p.changed) return;
    const glm::vec4 final_colour = hsva_to_rgba(p.colour);
    call(p.callbacks.on_commit, p.initial_color, final_colour);
    // The picker only borrows this list, so the list must outlive it.
    if (p.config.recent_colors != nullptr) p.config.recent_colors->add(final_colour);
}

// ---- per frame

// A laid-out element under the pointer position along x; nothing without width.
std::optional<float> fraction_across(UIContext& ctx, ElementId id, float x) {
    const Element* e = ctx.find_element(id);
    // Written as a negated `>` so that a NaN width is rejected along with zero and negative ones.
    if (e == nullptr || !(e->computed_size.x > 0.0f)) return std::nullopt;
    // With the element at x = 100 and 200 wide, a pointer at 150 gives 0.25; positions beyond
    // either end are held at 0 or 1.
    return clamp01((x - e->computed_position.x) / e->computed_size.x);
}

template <class SetValue>
void drag_bar(UIContext& ctx, const InputState& state, ElementId id, bool& dragging, SetValue&& set_value) {
    if (id == 0 || !ctx.contains(id)) return;
    // Only the press has to land on the bar. After that the flag carries the drag, so the pointer
    // may leave the element and the value follows it, clamped to the ends. The press itself
    // already sets a value.
    if (state.pointer_pressed && state.hit_element == id) dragging = true;
    if (!dragging) return;
    if (const std::optional<float> t = fraction_across(ctx, id, state.pointer_position.x)) set_value(*t);
    if (state.pointer_released) dragging = false;  // the final position is applied first
}

// Two-axis counterpart of drag_bar: x sets saturation and y sets value, with one notification for
// both.
void drag_square(UIContext& ctx, const InputState& state, ColorPickerInstance& p) {
    const Element* e = ctx.find_element(p.sv_id);
    if (p.sv_id == 0 || e == nullptr) return;
    if (state.pointer_pressed && state.hit_element == p.sv_id) p.dragging_sv = true;
    if (!p.dragging_sv) return;
    const glm::vec2 pos = e->computed_position;
    const glm::vec2 size = e->computed_size;
    if (size.x > 0.0f && size.y > 0.0f) {
        p.colour.saturation = clamp01((state.pointer_position.x - pos.x) / size.x);
        const float t = (state.pointer_position.y - pos.y) / size.y;
        // Flipped and clamped: a pointer a quarter of the way down gives value 0.75, above the top
        // edge gives 1 and below the bottom gives 0.
        p.colour.value = t < 0.0f ? 1.0f : (t > 1.0f ? 0.0f : 1.0f - t);
        notify_change(p);
        sync_input_texts(ctx, p);
    }
    if (state.pointer_released) p.dragging_sv = false;
}

void tick_one_color_picker(UIContext& ctx, const InputState& state, const PickerPtr& picker) {
    ColorPickerInstance& p = *picker;
    // The snapshot may still hold a picker that a callback closed earlier in the same update; it
    // is skipped here.
    if (!is_color_picker_open(ctx, p.popup_id)) return;
    if (state.escape_pressed) {
        close_color_picker(ctx, p.popup_id);
        return;
    }
    // A press that arrives during a drag is not tested, so it cannot close the picker in the
    // middle of one.
    if (state.pointer_pressed && !p.dragging_sv && !p.dragging_hue && !p.dragging_alpha) {
        // A press inside any open popup (a dropdown list, a menu) keeps the picker.
        const ElementId target = state.hit_element;
        // A target of 0 means the press hit no element, which counts as outside.
        if (target == 0 || !(is_popup(ctx, target) || is_in_popup(ctx, target))) {
            close_color_picker(ctx, p.popup_id);
            return;
        }
    }
    // The three drags run in turn, and each looks its element up again, because an on_change
    // handler called by the one before may have closed the popup.
    drag_square(ctx, state, p);
    drag_bar(ctx, state, p.hue_id, p.dragging_hue, [&](float t) {
        p.colour.hue = t;
        notify_change(p);
        sync_input_texts(ctx, p);
    });
    drag_bar(ctx, state, p.alpha_id, p.dragging_alpha, [&](float t) {
        p.colour.alpha = t;
        notify_change(p);
        sync_input_texts(ctx, p);
    });
}

}  // namespace

// Returns the popup's id, or 0 when the popup could not be opened, in which case nothing is
// registered and no callback is kept by a picker.
ElementId open_color_picker(UIContext& ctx, ElementId anchor, const glm::vec4& initial,
                            const ColorPickerConfig& config, ColorPickerCallbacks callbacks) {
    auto picker = std::make_shared<ColorPickerInstance>();
    picker->colour = rgb_to_hsv(initial);
    picker->initial_color = initial;
    picker->config = config;
    picker->callbacks = std::move(callbacks);
    if (const auto* memory = detail::find_context_object<ColorPickerModeMemory>(ctx)) picker->mode = memory->mode;

    // Taken from the anchor, so the frame follows a theme provided above it.
    const UITheme& theme = theme_for(ctx, anchor);
    ElementBuilder frame;
    frame.name("color_picker")
        .width(Size::fixed(kColorPickerWidth))
        .height(Size::fit())
        .panel_color(theme.color_bg_popup)
        .layout(LayoutDirection::Vertical, 4.0f)
        .padding(8.0f);
    // The close callback shares ownership of the instance, so the final colour is still available
    // when the popup is being torn down.
    const ElementId popup = open_popup(ctx, anchor, frame.build(), [picker] { on_picker_closed(*picker); });
    if (popup == 0) return 0;

    // The id has to be stored before the content is built, since the content is parented to it.
    // The layout update at the end gives the bars and the square the sizes that dragging divides
    // by.
    picker->popup_id = popup;
    register_component<PickerPtr>(ctx, popup, picker);
    build_popup_content(ctx, picker);
    ctx.update_layout();
    return popup;
}

void close_color_picker(UIContext& ctx, ElementId popup) {
    if (popup == 0 || !ctx.contains(popup)) return;
    close_popup(ctx, popup);
}

// Both tests matter: an id may belong to some other live element, and only a registered picker
// makes it a colour picker.
bool is_color_picker_open(UIContext& ctx, ElementId popup) {
    return popup != 0 && ctx.contains(popup) && find_component<PickerPtr>(ctx, popup) != nullptr;
}

// The input ids change whenever the mode does, so fetch them again after a switch. In hex mode the
// channel ids are 0, and in the other modes hex_id is 0.
ColorPickerElementIds color_picker_element_ids(UIContext& ctx, ElementId popup) {
    const PickerPtr picker = find_color_picker(ctx, popup);
    if (!picker) return {};
    const ColorPickerInstance& p = *picker;
    return {p.sv_id, p.hue_id, p.alpha_id, p.mode_row_id, p.inputs_row_id, p.channel_ids, p.hex_id};
}

// Hands out shared ownership, so the caller can keep reading the instance after the popup has
// closed.
std::shared_ptr<ColorPickerInstance> find_color_picker(UIContext& ctx, ElementId popup) {
    const PickerPtr* found = find_component<PickerPtr>(ctx, popup);
    return found != nullptr ? *found : nullptr;
}

void update_color_pickers(UIContext& ctx, const InputState& state) {
    const PickerRegistry* registry = detail::find_context_object<PickerRegistry>(ctx);
    if (registry == nullptr || registry->size() == 0) return;
    // A copy of the registry, so that callbacks may open, close or destroy pickers.
    std::vector<std::pair<ElementId, PickerPtr>> snapshot = std::move(detail::context_object<PickerSnapshot>(ctx).items);
    // The buffer is moved out of the context and put back at the end, which reuses its capacity
    // between frames. A nested update would find an empty vector instead of the one being walked
    // here.
    snapshot.clear();
    snapshot.reserve(registry->size());
    for (const auto& [id, picker] : registry->entries()) snapshot.emplace_back(id, picker);
    // Sorting by id gives a repeatable order that does not depend on how the registry iterates.
    std::sort(snapshot.begin(), snapshot.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : snapshot) tick_one_color_picker(ctx, state, entry.second);
    // Clearing before the buffer goes back releases the shared pointers, so closed pickers are not
    // kept alive until the next frame.
    snapshot.clear();
    detail::context_object<PickerSnapshot>(ctx).items = std::move(snapshot);
}

// Puts the per-frame update into the runtime's hook slot, replacing whatever function was there.
void install_color_picker_hooks() { runtime::widget_hooks().color_pickers = update_color_pickers; }

}  // namespace ui2
