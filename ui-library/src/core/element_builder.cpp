/*
 * Collects the description of one element through chained setters and turns it into a BuildResult.
 * Plain properties go straight into the element record, while each trait sits in an optional that
 * is filled on first use, so setters for one trait can mostly come in any order. build() moves all
 * of it out, settles conflicts between traits and packs image, transition and text binding into
 * one hook that runs once the element exists. A builder is therefore used for a single build.
 * Flags such as pivot_set and focusable_set record explicit choices that defaults must not
 * overwrite.
 */
#include "ui2/core/element_builder.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "ui2/anim/animation.hpp"
#include "ui2/anim/bindings.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/render_context/render_context.hpp"
#include "util/format_placeholder.hpp"

namespace ui2 {

// ---------------------------------------------------------------- element record

ElementBuilder& ElementBuilder::name(std::string value) {
    element.name = std::move(value);
    return *this;
}
ElementBuilder& ElementBuilder::width(Size value) {
    element.width = value;
    return *this;
}
ElementBuilder& ElementBuilder::height(Size value) {
    element.height = value;
    return *this;
}
ElementBuilder& ElementBuilder::size(Size w, Size h) {
    element.width = w;
    element.height = h;
    return *this;
}

// Shared by the four size limits. Values under -1 are raised to -1 with a warning, so -3 is stored
// as -1, while -0.5 passes unchanged. The op text just names the setter in the log.
ElementBuilder& ElementBuilder::limit(const char* op, float& slot, float value) {
    if (value < -1.0f || std::isnan(value)) {
        log::write_line(log::Level::Warn, "ElementBuilder: {}({}) below sentinel -1, clamping to -1", op, value);
    }
    slot = value < -1.0f ? -1.0f : value;
    return *this;
}
ElementBuilder& ElementBuilder::min_width(float value) { return limit("min_width", element.min_width, value); }
ElementBuilder& ElementBuilder::max_width(float value) { return limit("max_width", element.max_width, value); }
ElementBuilder& ElementBuilder::min_height(float value) { return limit("min_height", element.min_height, value); }
ElementBuilder& ElementBuilder::max_height(float value) { return limit("max_height", element.max_height, value); }

ElementBuilder& ElementBuilder::position(glm::vec2 value) {
    element.position = value;
    return *this;
}
ElementBuilder& ElementBuilder::offset(glm::vec2 value) {
    element.offset = value;
    return *this;
}
ElementBuilder& ElementBuilder::pivot(glm::vec2 value) {
    element.pivot = value;
    // Remembers that the pivot was chosen by hand, so an anchor() call made later leaves it alone.
    pivot_set = true;
    return *this;
}
ElementBuilder& ElementBuilder::anchor(Anchor value) {
    element.anchor = value;
    // Without an explicit pivot, the pivot follows the anchor: BottomRight gives (1, 1), so the
    // element's own corner meets the anchor point. Calling pivot() before or after gives the same
    // result.
    if (!pivot_set) element.pivot = anchor_factors(value);
    return *this;
}
ElementBuilder& ElementBuilder::z_order(int32_t value) {
    element.z_order = value;
    return *this;
}
ElementBuilder& ElementBuilder::corner_radius(float all) {
    element.corner_radius = glm::vec4(all);
    return *this;
}
ElementBuilder& ElementBuilder::corner_radii(glm::vec4 per_corner) {
    element.corner_radius = per_corner;
    return *this;
}
ElementBuilder& ElementBuilder::opacity(float value) {
    element.opacity = value;
    return *this;
}
ElementBuilder& ElementBuilder::active(bool value) {
    element.active = value;
    return *this;
}
ElementBuilder& ElementBuilder::visible(bool value) {
    element.visible = value;
    return *this;
}
ElementBuilder& ElementBuilder::layout_excluded(bool value) {
    element.layout_excluded = value;
    return *this;
}
ElementBuilder& ElementBuilder::overlay(bool value) {
    element.overlay = value;
    return *this;
}
ElementBuilder& ElementBuilder::interactable(bool value) {
    element.interactable = value;
    return *this;
}
ElementBuilder& ElementBuilder::clip_children(bool value) {
    element.clip_children = value;
    return *this;
}
ElementBuilder& ElementBuilder::hide_focus_ring(bool value) {
    element.hide_focus_ring = value;
    return *this;
}
ElementBuilder& ElementBuilder::focusable(bool value) {
    if (value) {
        element.trait_bits |= ElementFlag::Focusable;
    } else {
        element.trait_bits &= ~ElementFlag::Focusable;
    }
    // Set for false as well as true. A role added later would otherwise make the element focusable
    // again.
    focusable_set = true;
    return *this;
}
ElementBuilder& ElementBuilder::selection_scope(bool selects_all_labels) {
    element.trait_bits |= ElementFlag::SelectionScope;
    // The bits are only ever added here, so a later call with false does not take back
    // SelectsAllLabels.
    if (selects_all_labels) element.trait_bits |= ElementFlag::SelectsAllLabels;
    return *this;
}

// ---------------------------------------------------------------- panel style

void ElementBuilder::ensure_panel() {
    // The first panel setter resets the whole panel style to the defaults of a fresh Element, so
    // that fill, border and shadow start from known values. Later setters find panel_set true and
    // keep what earlier ones wrote.
    if (!panel_set) {
        const Element defaults;
        element.fill_kind = defaults.fill_kind;
        element.fill_params = defaults.fill_params;
        element.fill_scale = defaults.fill_scale;
        element.panel_color = defaults.panel_color;
        element.fill_extra = defaults.fill_extra;
        element.fill_strength = defaults.fill_strength;
        element.fill_texture = defaults.fill_texture;
        element.border_width = defaults.border_width;
        element.border_color = defaults.border_color;
        element.border_sides = defaults.border_sides;
        element.shadow_offset = defaults.shadow_offset;
        element.shadow_blur = defaults.shadow_blur;
        element.shadow_spread = defaults.shadow_spread;
        element.shadow_color = defaults.shadow_color;
    }
    element.trait_bits |= ElementFlag::Panel;
    panel_set = true;
}

// Writes the fill part of the panel style and leaves border and shadow untouched. It works on a
// bare Element and does not set the builder's panel_set.
void set_panel_fill(Element& element, const Visual& fill) {
    element.trait_bits |= ElementFlag::Panel;
    element.fill_kind = fill.kind;
    element.fill_params = fill.params;
    element.fill_scale = fill.scale;
    element.panel_color = fill.color;
    element.fill_extra = fill.extra;
    element.fill_strength = fill.strength;
    element.fill_texture = fill.texture;
}

ElementBuilder& ElementBuilder::panel(const Visual& fill) {
    // Must come before the fill is written: on the first call it resets the very same fields. A
    // border or shadow set earlier survives, because the reset happens once.
    ensure_panel();
    set_panel_fill(element, fill);
    return *this;
}
ElementBuilder& ElementBuilder::panel_color(glm::vec4 color) {
    ensure_panel();
    element.panel_color = color;
    return *this;
}
ElementBuilder& ElementBuilder::border(float width, glm::vec4 color, uint8_t sides) {
    ensure_panel();
    element.border_width = width;
    element.border_color = color;
    element.border_sides = sides;
    return *this;
}
ElementBuilder& ElementBuilder::shadow(glm::vec2 offset, float blur, float spread, glm::vec4 color) {
    ensure_panel();
    element.shadow_offset = offset;
    element.shadow_blur = blur;
    element.shadow_spread = spread;
    element.shadow_color = color;
    return *this;
}

// ---------------------------------------------------------------- container layout

ElementBuilder& ElementBuilder::layout(LayoutDirection direction, float gap) {
    // This bit marks the element as a container. The padding and wrap setters do not add it, so
    // they do not replace a call to layout().
    element.trait_bits |= ElementFlag::LayoutContainer;
    element.direction = direction;
    element.gap = gap;
    return *this;
}
ElementBuilder& ElementBuilder::padding(float all) {
    element.padding = glm::vec4(all);
    return *this;
}
ElementBuilder& ElementBuilder::padding(glm::vec4 left_top_right_bottom) {
    element.padding = left_top_right_bottom;
    return *this;
}
ElementBuilder& ElementBuilder::wrap(int32_t columns, float line_gap) {
    element.wrap = true;
    element.wrap_columns = columns;
    element.wrap_line_gap = line_gap;
    return *this;
}
ElementBuilder& ElementBuilder::stack_pivot_main(bool value) {
    element.stack_pivot_main = value;
    return *this;
}

// ---------------------------------------------------------------- label

LabelTrait& ElementBuilder::label_record() {
    // Creates the label on first use and then hands out the same record, so text, style and
    // alignment gather in one place. Each label setter goes through here and thereby gives the
    // element a label.
    if (!label_) label_.emplace();
    return *label_;
}
ElementBuilder& ElementBuilder::text(std::string value) {
    label_record().text = std::move(value);
    return *this;
}
ElementBuilder& ElementBuilder::text_style(const TextStyle& style) {
    // Replaces the whole style, including a colour or size set before. Call text_color() or
    // font_size() after this one to adjust the given style.
    label_record().style = style;
    return *this;
}
ElementBuilder& ElementBuilder::text_color(glm::vec4 color) {
    label_record().style.color = color;
    return *this;
}
ElementBuilder& ElementBuilder::font_size(int32_t pixels) {
    label_record().style.size = pixels;
    return *this;
}
ElementBuilder& ElementBuilder::text_align(TextAlign horizontal, TextAlign vertical) {
    label_record().h_align = horizontal;
    label_record().v_align = vertical;
    return *this;
}
ElementBuilder& ElementBuilder::ellipsis(TextOverflow mode) {
    label_record().overflow = mode;
    return *this;
}
ElementBuilder& ElementBuilder::label_max_width(float value) {
    label_record().max_width = value;
    return *this;
}
ElementBuilder& ElementBuilder::selectable(bool value) {
    label_record().selectable = value ? 1 : 0;
    return *this;
}

// ---------------------------------------------------------------- roles

void ElementBuilder::mark_role() {
    // A role needs pointer input, so interactable is switched on even after interactable(false).
    // Focus is different: an explicit focusable() call wins, whichever of the two comes first.
    element.interactable = true;
    if (!focusable_set) element.trait_bits |= ElementFlag::Focusable;
}

// Creates the button on first use. Setters such as button_text() call this without mark_role(), so
// build() adds the interactable state for them.
ButtonTrait& ElementBuilder::button_record() {
    if (!button_) button_.emplace();
    return *button_;
}

// Replaces the complete record, so a label or enabled state set earlier is lost, hence the
// warning. Button setters called afterwards adjust the new record.
ElementBuilder& ElementBuilder::button(ButtonTrait record) {
    if (button_) {
        log::write_line(log::Level::Warn, "ElementBuilder '{}': button(ButtonTrait) overrides previously set button_* properties",
                        element.name);
    }
    button_ = std::move(record);
    mark_role();
    return *this;
}
ElementBuilder& ElementBuilder::button(std::function<void()> on_click) {
    // Changes just the callback; a label or enabled state set before is kept.
    button_record().on_click = std::move(on_click);
    mark_role();
    return *this;
}
ElementBuilder& ElementBuilder::button_text(std::string label) {
    button_record().label = std::move(label);
    return *this;
}
ElementBuilder& ElementBuilder::button_enabled(bool enabled) {
    button_record().enabled = enabled;
    return *this;
}

// Also the common base for radio() and toggle_switch(). All three share one toggle record, so the
// last call decides the kind, the checked state and the callback.
ElementBuilder& ElementBuilder::checkbox(bool checked, std::function<void(bool)> on_change) {
    if (!toggle_) toggle_.emplace();
    toggle_->kind = ChoiceKind::Checkbox;
    toggle_->checked = checked;
    toggle_->on_change = std::move(on_change);
    mark_role();
    return *this;
}
ElementBuilder& ElementBuilder::radio(std::string group, bool checked, std::function<void(bool)> on_change) {
    // Runs first because it creates the toggle record and sets the kind to Checkbox, which the
    // next line then overwrites.
    checkbox(checked, std::move(on_change));
    toggle_->kind = ChoiceKind::Radio;
    toggle_->group = std::move(group);
    return *this;
}
ElementBuilder& ElementBuilder::toggle_switch(bool checked, std::function<void(bool)> on_change) {
    checkbox(checked, std::move(on_change));
    toggle_->kind = ChoiceKind::Switch;
    return *this;
}

ElementBuilder& ElementBuilder::dropdown(std::vector<std::string> options, int32_t selected,
                                        std::function<void(int, const std::string&)> on_select) {
    if (!dropdown_) dropdown_.emplace();
    dropdown_->options = std::move(options);
    dropdown_->selected = selected;
    dropdown_->on_select = std::move(on_select);
    mark_role();
    return *this;
}

// Creates the text input on first use. Its presence alone makes build() treat the element as a
// text input, even if just on_change() or initial_text() was called.
TextInputTrait& ElementBuilder::text_input_record() {
    if (!text_input_) text_input_.emplace();
    return *text_input_;
}

ElementBuilder& ElementBuilder::text_input(FontHandle font, int32_t size) {
    if (text_input_called) {
        log::write_line(log::Level::Warn, "ElementBuilder::text_input() called twice \u2014 overwriting font settings");
    }
    text_input_called = true;
    // Called for its side effect: the record must exist before multiline is read below.
    text_input_record();
    // The font and size of the input live in the label's style, so a text_style() call made later
    // replaces them.
    LabelTrait& label = label_record();
    label.style.family.regular = font;
    label.style.size = size;
    // Picks up a multiline() call made earlier; a later one corrects single_line itself. Both
    // orders give the same result.
    label.single_line = text_input_->multiline ? 0 : 1;
    mark_role();
    return *this;
}
ElementBuilder& ElementBuilder::initial_text(std::string value) {
    text_input_record().buffer.replace_all(std::move(value));
    return *this;
}
ElementBuilder& ElementBuilder::multiline() {
    text_input_record().multiline = true;
    // A label is not created just for this. If none exists yet, text_input() reads the multiline
    // flag when it makes one.
    if (label_) label_->single_line = 0;
    return *this;
}
ElementBuilder& ElementBuilder::auto_grow(int min_lines, int max_lines) {
    TextInputTrait& input = text_input_record();
    // The minimum is fixed first because the maximum is then compared with it: auto_grow(0, -2)
    // becomes 1 and 1, with two warnings.
    if (min_lines < 1) {
        log::write_line(log::Level::Warn, "ElementBuilder '{}': auto_grow min_lines={} < 1, clamping to 1", element.name,
                        min_lines);
        min_lines = 1;
    }
    if (max_lines < min_lines) {
        log::write_line(log::Level::Warn, "ElementBuilder '{}': auto_grow max_lines={} < min_lines={}, clamping",
                        element.name, max_lines, min_lines);
        max_lines = min_lines;
    }
    input.min_lines = min_lines;
    input.max_lines = max_lines;
    // A request for now: build() drops it unless multiline() was called as well, before or after.
    input.auto_grow = true;
    return *this;
}
ElementBuilder& ElementBuilder::on_change(std::function<void(const std::string&)> callback) {
    text_input_record().on_change = std::move(callback);
    return *this;
}
ElementBuilder& ElementBuilder::on_submit(std::function<void(const std::string&)> callback) {
    text_input_record().on_submit = std::move(callback);
    return *this;
}

// ---------------------------------------------------------------- other traits

ElementBuilder& ElementBuilder::scroll(uint8_t flags) {
    if (!scroll_) scroll_.emplace();
    scroll_->flags = flags;
    return *this;
}
ElementBuilder& ElementBuilder::context_menu(
    std::vector<ContextMenuItem> items, std::function<void(std::span<const int>, const std::string&, int)> on_select) {
    if (!context_menu_) context_menu_.emplace();
    context_menu_->items = std::move(items);
    context_menu_->on_select = std::move(on_select);
    return *this;
}
ElementBuilder& ElementBuilder::context_menu(ContextMenuTrait record) {
    context_menu_ = std::move(record);
    return *this;
}
ElementBuilder& ElementBuilder::splitter(SplitterTrait record) {
    splitter_ = std::move(record);
    return *this;
}
ElementBuilder& ElementBuilder::shader_uniforms(ShaderUniformsTrait record) {
    shader_uniforms_ = std::move(record);
    return *this;
}
ElementBuilder& ElementBuilder::tooltip(std::string text) {
    if (!tooltip_) tooltip_.emplace();
    tooltip_->text = std::move(text);
    return *this;
}

// Creates the shared record for click, press and hover callbacks. It does not make the element
// interactable, and the record is dropped at build time if the element also has an interaction
// role.
PointerTrait& ElementBuilder::pointer_record() {
    if (!pointer_) pointer_.emplace();
    return *pointer_;
}
ElementBuilder& ElementBuilder::on_click(std::function<void()> callback) {
    pointer_record().on_click = std::move(callback);
    return *this;
}
ElementBuilder& ElementBuilder::on_press(std::function<void()> callback) {
    pointer_record().on_press = std::move(callback);
    return *this;
}
ElementBuilder& ElementBuilder::on_hover(std::function<void()> callback) {
    pointer_record().on_hover = std::move(callback);
    return *this;
}

IconTrait& ElementBuilder::icon_record() {
    if (!icon_) icon_.emplace();
    return *icon_;
}
// Replaces the whole icon record, so a provider, id or tint set earlier is lost. Call icon_tint()
// after this to change the tint.
ElementBuilder& ElementBuilder::icon(IconTrait record) {
    if (icon_) {
        log::write_line(log::Level::Warn, "ElementBuilder '{}': icon(IconTrait) overrides previously set icon_* properties",
                        element.name);
    }
    icon_ = std::move(record);
    return *this;
}
ElementBuilder& ElementBuilder::icon_id(IIconProvider* provider, int32_t id) {
    IconTrait& icon = icon_record();
    icon.provider = provider;
    icon.icon_id = id;
    return *this;
}
ElementBuilder& ElementBuilder::icon_tint(glm::vec4 tint) {
    icon_record().tint = tint;
    return *this;
}

ElementBuilder& ElementBuilder::custom_render(std::function<void(IUIRenderContext&, const Rect&, int)> render) {
    if (!custom_render_) custom_render_.emplace();
    custom_render_->render = std::move(render);
    return *this;
}
ElementBuilder& ElementBuilder::resizable(ResizableTrait record) {
    resizable_ = std::move(record);
    return *this;
}
ElementBuilder& ElementBuilder::move_handle(ElementId target, std::function<void(glm::vec2)> on_move) {
    if (!move_handle_) move_handle_.emplace();
    move_handle_->target = target;
    move_handle_->on_move = std::move(on_move);
    return *this;
}
ElementBuilder& ElementBuilder::anchor_to(ElementId target, AnchorSide side, float gap, glm::vec2 align) {
    // Reuses a record that tail() may have made, so the tail size, colour and cell survive and
    // just the placement is filled in.
    if (!anchor_) anchor_.emplace();
    anchor_->target = target;
    anchor_->side = side;
    anchor_->gap = gap;
    anchor_->align = align;
    return *this;
}

// Gives an anchored element a drawn triangle. It may be called before or after anchor_to(), and it
// takes over the custom render callback, so a custom_render() call made later replaces the
// drawing.
ElementBuilder& ElementBuilder::tail(float width, float height, glm::vec4 color) {
    if (!anchor_) {
        anchor_.emplace();
        // No side is known yet; a later anchor_to() supplies it.
        anchor_->side = AnchorSide::Unset;
    }
    anchor_->tail_size = {width, height};
    anchor_->tail_color = color;
    // One cell is shared between the anchor record and the drawing callback, so the callback sees
    // geometry written to the cell after the build. Shared ownership keeps it alive as long as
    // either holder exists.
    auto cell = std::make_shared<AnchorTailCell>();
    anchor_->tail = cell;
    if (custom_render_) {
        log::write_line(log::Level::Warn, "ElementBuilder '{}': tail() overrides a previously set custom_render() callback",
                        element.name);
    }
    if (!custom_render_) custom_render_.emplace();
    custom_render_->render = [cell, width, height, color](IUIRenderContext& rc, const Rect&, int z) {
        // Nothing is drawn until the cell holds usable geometry.
        if (!cell->valid) return;
        const auto points = anchor_tail_triangle(*cell, width, height);
        rc.fill_triangle(points[0], points[1], points[2], color, z);
    };
    return *this;
}

ElementBuilder& ElementBuilder::image(ImageConfig config) {
    image_ = std::move(config);
    return *this;
}

ElementBuilder& ElementBuilder::transition(float duration, Easing easing) {
    transition_ = Transition{duration, easing};
    return *this;
}

ElementBuilder& ElementBuilder::bind_text(ReactiveContext& context, std::function<std::string()> text) {
    // Just the address of the reactive context is kept, so the context must still exist when the
    // element is created and the binding hook runs.
    text_binding_ = TextBinding{&context, std::move(text)};
    return *this;
}

// ---------------------------------------------------------------- build

namespace {

using CreationHook = std::function<void(UIContext&, unsigned)>;

// Text binding hook: the function is handed over on the first run; a copy of
// the hook holds its own copy of the function.
struct TextBindingHook {
    // Not owned, and dereferenced when the hook runs.
    ReactiveContext* context;
    std::function<std::string()> text;
    void operator()(UIContext& ctx, unsigned id) { ui2::bind_text(ctx, id, *context, std::move(text)); }
};

}  // namespace

// Moves each trait into the result, then checks the traits against each other, then builds the
// creation hook and hands over the element last. The order matters, because the checks and
// warnings still read the element's name and width.
BuildResult ElementBuilder::build() {
    // A new element has no size and has never been drawn, so it starts out needing both layout and
    // paint.
    element.dirty = Dirty::Layout | Dirty::Paint | Dirty::Created;
    BuildResult r;
    r.label = std::move(label_);
    r.button = std::move(button_);
    r.scroll = std::move(scroll_);
    r.text_input = std::move(text_input_);
    if (r.text_input && r.text_input->auto_grow) {
        if (r.text_input->multiline) {
            // Growing needs a height that follows the content, so this overrides a height set on
            // the builder.
            element.height = Size{0.0f, Size::Mode::Fit};
        } else {
            log::write_line(log::Level::Warn, "ElementBuilder '{}': auto_grow() requires multiline() -- ignoring auto_grow",
                            element.name);
            r.text_input->auto_grow = false;
        }
    }
    r.dropdown = std::move(dropdown_);
    r.toggle = std::move(toggle_);
    r.context_menu = std::move(context_menu_);
    r.splitter = std::move(splitter_);
    r.shader_uniforms = std::move(shader_uniforms_);
    r.tooltip = std::move(tooltip_);
    r.pointer = std::move(pointer_);
    r.icon = std::move(icon_);
    r.custom_render = std::move(custom_render_);
    r.resizable = std::move(resizable_);
    r.move_handle = std::move(move_handle_);
    r.anchor = std::move(anchor_);
    // Runs before the role test below, so roles dropped as conflicting are already gone by then.
    r.check_label(*this);
    // Catches roles that came in without mark_role(), for example through button_text() or
    // initial_text(). An explicit focusable() choice is respected here too.
    if (!element.interactable && (r.button || r.toggle || r.dropdown || r.text_input)) {
        element.interactable = true;
        if (!focusable_set) element.trait_bits |= ElementFlag::Focusable;
    }
    // Work that needs a live context and an id waits in these hooks. They run in the order they
    // are added: image, transition, text binding.
    std::vector<CreationHook> hooks;
    if (image_) {
        // The hook takes its own copy of the config, because the original is moved into the result
        // right after.
        hooks.emplace_back([config = *image_](UIContext& ctx, unsigned id) {
            register_component<ImageConfig>(ctx, id, config);
        });
        r.image = std::move(image_);
    }
    if (transition_) {
        const Transition t = *transition_;
        hooks.emplace_back([t](UIContext& ctx, unsigned id) { set_transition(ctx, id, t.duration, t.easing); });
    }
    if (text_binding_) {
        hooks.emplace_back(TextBindingHook{text_binding_->context, std::move(text_binding_->text)});
    }
    // A single hook is stored directly, without the extra layer of a list. With no hooks at all
    // on_created stays empty, which callers test before calling it.
    if (hooks.size() == 1) {
        r.on_created = std::move(hooks.front());
    } else if (!hooks.empty()) {
        // The lambda is mutable because the text binding hook moves its function out when called
        // and so cannot run on a const list.
        r.on_created = [list = std::move(hooks)](UIContext& ctx, unsigned id) mutable {
            for (auto& hook : list) hook(ctx, id);
        };
    }
    r.element = std::move(element);
    return r;
}

// Settles contradictions after the traits have been moved here. The builder is passed in for the
// name and width mode, which are still in its element at this point.
void BuildResult::check_label(const ElementBuilder& builder) {
    const std::string& name = builder.element.name;
    if (text_input && label && !label->text.empty()) {
        log::write_line(log::Level::Warn, "'{}': label text ignored on text_input (use initial_text)", name);
        // The label itself stays, since it carries the font and size of the input; just its text
        // is emptied.
        label->text.clear();
    }
    check_interaction_roles(name);
    // A Fit width takes its size from the text, so without a maximum there is no limit at which an
    // ellipsis could start. This case is logged and nothing is changed.
    if (label && has_ellipsis(label->overflow) && builder.element.width.mode == Size::Mode::Fit &&
        !(label->max_width > 0.0f) && log::enabled(log::Level::Error)) {
        log::write_text(log::Level::Error,
                        util::format_placeholder("'{}': a Fit-width label with an ellipsis needs label_max_width -- "
                                                 "it is drawn cut to its box instead",
                                                 name));
    }
}

// Keeps at most one role, chosen by the fixed order of the array and not by the order of the
// builder calls. With a dropdown and a button, first is 1 and count is 2, so the button is reset
// and the dropdown stays.
void BuildResult::check_interaction_roles(std::string_view name) {
    const bool present[] = {text_input.has_value(), dropdown.has_value(), toggle.has_value(), button.has_value()};
    // Must list the roles in the same order as present, because first indexes both.
    static constexpr const char* kNames[] = {"text_input", "dropdown", "toggle", "button"};
    int first = -1;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (!present[i]) continue;
        ++count;
        if (first < 0) first = i;
    }
    if (count > 1) {
        log::write_line(log::Level::Warn,
                        "'{}': conflicting interaction roles -- keeping '{}', dropping the others (roles are "
                        "mutually exclusive)",
                        name, kNames[first]);
        // Each test drops a role that ranks below the kept one; resetting an empty optional does
        // nothing. A text input is never dropped, as it ranks first whenever it is present.
        if (first < 1) dropdown.reset();
        if (first < 2) toggle.reset();
        if (first < 3) button.reset();
    }
    // One role is enough for this. The pointer callbacks are removed so that a click is not
    // handled twice.
    if (count > 0 && pointer) {
        log::write_line(log::Level::Warn,
                        "'{}': on_click/on_press/on_hover ignored -- an interaction role handles the click. Use the "
                        "role's callback (e.g. .button(cb) / .checkbox(cb)) instead.",
                        name);
        pointer.reset();
    }
}

// ---------------------------------------------------------------- icons and tails

uint32_t lookup_icon(IIconProvider* provider, std::string_view name) {
    // A missing provider gives 0, the same type of answer as a lookup, so callers need no null
    // check of their own.
    return provider ? provider->find_icon(name) : 0;
}

// Asks the provider for a square image that fits the box. Without a provider the fallback comes
// back unchanged, keeping its own tint instead of the one passed in.
IconImage resolve_icon_image(IIconProvider* provider, uint32_t id, glm::vec2 size, glm::vec4 tint,
                             const IconImage& fallback) {
    if (provider == nullptr) return fallback;
    const float side = std::min(size.x, size.y);
    // The shorter side is rounded to whole pixels: a box of 24 by 15.5 asks for 16. An empty or
    // negative box asks for 0.
    const int pixels = side > 0.0f ? static_cast<int>(std::lround(side)) : 0;
    IconImage image = provider->icon_image(id, pixels);
    image.tint = tint;
    return image;
}

// Computes the two base corners and then the tip of the tail. The base lies on the edge facing the
// target, centred tail_offset along that edge, and the tip stands out by length.
std::array<glm::vec2, 3> anchor_tail_triangle(const AnchorTailCell& cell, float width, float length) {
    const float x = cell.position.x, y = cell.position.y;
    const float w = cell.size.x, h = cell.size.y, o = cell.tail_offset;
    const float half = width * 0.5f;
    // For Above, a cell at (10, 20) of size 100 by 40 with offset 50, width 12 and length 8 gives
    // the base (66, 60), (54, 60) and the tip (60, 68). The corner order differs per case so that
    // all four triangles turn the same way; keep that when editing.
    switch (cell.side) {
        case AnchorSide::Above:
            return {glm::vec2(x + o + half, y + h), glm::vec2(x + o - half, y + h), glm::vec2(x + o, y + h + length)};
        case AnchorSide::Left:
            return {glm::vec2(x + w, y + o - half), glm::vec2(x + w, y + o + half), glm::vec2(x + w + length, y + o)};
        case AnchorSide::Right:
            return {glm::vec2(x, y + o + half), glm::vec2(x, y + o - half), glm::vec2(x - length, y + o)};
        // Covers every remaining side, Unset included: the base is on the top edge and the tip
        // points up.
        default: return {glm::vec2(x + o - half, y), glm::vec2(x + o + half, y), glm::vec2(x + o, y - length)};
    }
}

}  // namespace ui2
