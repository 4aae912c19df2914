/*
 * Replays a frame's recorded commands as calls on the drawing backend: clip commands move a stack
 * of nested rectangles, and a draw command sends one element through render_element, which paints
 * its traits from back to front. The current slot and opacity are set per draw command and read by
 * the helpers, so those work only inside render. Text passes through two stages, a layout taken
 * from label_cache_ and glyph quads kept per slot in render_cache_, both reused while their keys
 * match. Scrollbars are queued during the walk and drawn after it, followed by the focus ring.
 * User callbacks can change the element tree mid-frame, so elements and traits are looked up again
 * by slot after such calls.
 */
#include "ui2/element_renderer/ui_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "ui2/anim/animation.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/label_text_layout.hpp"
#include "ui2/elements/text_placement.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/element_renderer/render_hash.hpp"
#include "cached_text_replay.hpp"
#include "ui2/text/glyph_provider.hpp"

namespace ui2 {

namespace {

// A set bit says that an element claims a trait, but the trait's data sits in separate storage and
// can be absent. Drawing code therefore tests the bit and then still checks the pointer from
// try_trait_at.
constexpr uint32_t kPanelBit = 0x1;
constexpr uint32_t kLabelBit = 0x4;
constexpr uint32_t kButtonBit = 0x8;
constexpr uint32_t kTextInputBit = 0x20;
constexpr uint32_t kDropdownBit = 0x40;
constexpr uint32_t kScrollbarBit = 0x200;
constexpr uint32_t kScrollBit = 0x10;
constexpr uint32_t kToggleBit = 0x80;
constexpr uint32_t kSplitterBit = 0x400;
constexpr uint32_t kFocusableBit = 0x40000;
constexpr uint32_t kResizableBit = 0x80000;
constexpr uint32_t kCustomRenderBit = 0x20000;
constexpr uint32_t kIconBit = 0x10000;

Rect element_rect(const Element& e) {
    return Rect{e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
}

// One positive corner is enough to count as rounded. Zero and negative radii count as square.
bool rounded(const CornerRadii& r) {
    return r.top_left > 0.0f || r.top_right > 0.0f || r.bottom_right > 0.0f || r.bottom_left > 0.0f;
}

// Overwrites the entry with the same name or appends a new one, so names stay unique and the last
// write wins. draw_material_visual relies on this to let its own values replace an element's
// uniforms.
void set_uniform(std::vector<MaterialUniform>& list, std::string_view name, const std::array<float, 16>& value,
                 UniformType type) {
    for (MaterialUniform& u : list) {
        if (u.name.size() == name.size() && u.name == name) {
            u.value = value;
            u.type = type;
            return;
        }
    }
    list.push_back(MaterialUniform{std::string(name), value, type});
}

// Fills the first one or two slots of the 16-float value and leaves the rest zero, which suits
// Float and Vec2 uniforms alike.
std::array<float, 16> floats(float a, float b = 0.0f) {
    std::array<float, 16> v{};
    v[0] = a;
    v[1] = b;
    return v;
}

glm::vec4 text_primary(const UITheme* theme) { return theme != nullptr ? theme->color_text_primary : glm::vec4(1.0f); }

// Colour alone is not enough: with no offset and zero z and w the shadow has nothing to show
// beyond the box. A negative z does not count by itself, while w counts with either sign.
bool shadow_visible(const ResolvedStyle& s) {
    return s.shadow_color.a > 0.0f &&
           (s.shadow.z > 0.0f || s.shadow.w != 0.0f || s.shadow.x != 0.0f || s.shadow.y != 0.0f);
}

// Must name the same three parts that draw_panel paints: visual, border and shadow. render_element
// skips draw_panel when this is false, so a new part added there but not here would vanish on
// panels that have nothing else.
bool panel_shows_something(const ResolvedStyle& s) {
    return visual_visible(s.visual) || (s.border_width > 0.0f && s.border_sides != 0) || shadow_visible(s);
}

}  // namespace

UIRenderer::UIRenderer(IUIRenderBackend& backend, IUITextMeasure* text_measure, const TextServices& text)
    : backend_(backend), text_measure_(text_measure), text_(text) {
    // The list is cleared and refilled for each material pass, so its storage is reused and small
    // uniform sets need no allocation.
    uniforms_.reserve(8);
}

UIRenderer::~UIRenderer() = default;

// Shrinks gradually, so a tree whose size swings does not lose and rebuild its entries each time.
// With 100 slots, a cache of 300 goes to 200, then 150 on the next call, and then stays, because
// 150 is within the slack of 64. The result is never below the slot count, so entries of existing
// slots survive.
void UIRenderer::trim(std::vector<RenderCacheEntry>& cache, std::size_t slots) {
    if (cache.size() > slots + 64) cache.resize(slots + (cache.size() - slots) / 2);
}

// Logs a message once per element and mark, remembering the mark in the element itself. Two
// messages that share a mark silence each other: the corner radius warnings in draw_visual and
// draw_panel do so.
template <class... Args>
void UIRenderer::warn_once(Element& element, uint16_t mark, const char* message, const Args&... args) {
    if ((element.render_once_warnings & mark) != 0) return;
    element.render_once_warnings = static_cast<uint16_t>(element.render_once_warnings | mark);
    // Without extra arguments the element's name fills the placeholder. A caller that passes
    // arguments must include the name itself if the message needs it.
    if constexpr (sizeof...(Args) == 0) {
        log::write_line(log::Level::Warn, message, element.name);
    } else {
        log::write_line(log::Level::Warn, message, args...);
    }
}

void UIRenderer::render(UIContext& context, glm::vec2 viewport_size, const TextSelectionView* selection) {
    context_ = &context;
    selection_ = selection;
    viewport_size_ = viewport_size;
    clip_stack_.clear();
    scrollbar_overlays_.clear();
    // A negative value means the focused element has not been drawn. render_focus_ring tests for
    // it, so a hidden or culled element gets no ring.
    focused_opacity_ = -1.0f;

    // Held for the frame: a callback that clears the context must not free it.
    const std::shared_ptr<void> held = context.render_commands();
    // A context without recorded commands is treated as an empty frame, so the code below needs no
    // null checks on the list.
    static const RenderCommandList empty_list;
    const RenderCommandList& list = held ? *static_cast<const RenderCommandList*>(held.get()) : empty_list;
    trim(render_cache_, context.slot_count());
    label_cache_.trim(context.slot_count());
    // These two fields mirror the clip last sent to the backend. Starting from disabled means the
    // first enabled clip of the frame is sent even if it equals the last one of the previous
    // frame.
    applied_clip_enabled_ = false;
    applied_clip_ = Rect{};

    uint64_t pushes = 0;
    uint64_t pops = 0;
    for (const RenderCommand& command : list.commands) {
        switch (command.kind) {
            case RenderCommandKind::PushClip:
                push_clip(command.clip);
                ++pushes;
                break;
            case RenderCommandKind::PopClip:
                pop_clip();
                ++pops;
                break;
            case RenderCommandKind::DrawElement: {
                Element* element = context.element_at(static_cast<std::size_t>(command.element_slot));
                // A slot recorded earlier may no longer hold an element, for example after a
                // callback shrank the tree, so the command is skipped.
                if (element == nullptr) break;
                // Slot and opacity must be set before render_element: trait lookups and both text
                // caches are indexed by current_slot_.
                current_slot_ = static_cast<std::size_t>(command.element_slot);
                current_opacity_ = command.opacity;
                // Id 0 stands for no focus, so it must not match a command that carries id 0. The
                // opacity is kept because the ring is drawn after the loop, when current_opacity_
                // belongs to another element.
                if (command.element_id == focused_element && focused_element != 0) focused_opacity_ = command.opacity;
                render_element(*element);
                // The element may have moved if drawing grew the tree.
                element = context.element_at(current_slot_);
                if (element == nullptr) break;
                if ((element->trait_bits & kSplitterBit) != 0) render_splitter(*element);
                if ((element->trait_bits & kResizableBit) != 0) render_resize_grip(*element);
                break;
            }
            default:
                break;
        }
    }
    backend_.add_clip_counts(pushes, pops);
    // No element owns what is drawn from here on. current_entry() now returns null, so a cached
    // text draw would do nothing instead of overwriting the last element's entry.
    current_slot_ = kNoSlot;
    flush_scrollbar_overlays();
    render_focus_ring();

    applied_clip_enabled_ = false;
    applied_clip_ = Rect{};
    if (!list.commands.empty()) backend_.flush();
    // Context and selection are borrowed for this call. Clearing them keeps a later call from
    // reading a dead object, and context_theme() answers null in this state.
    context_ = nullptr;
    selection_ = nullptr;
}

// Narrows the new clip by the one above it, so a child can't draw outside its parent's clip. With
// {0,0,100,100} on the stack, pushing {80,20,50,50} gives {80,20,20,50}. Rectangles that don't
// meet give a zero-sized clip, not a negative one, and it is still pushed so that the matching pop
// removes the right entry.
void UIRenderer::push_clip(const Rect& rect) {
    Rect effective = rect;
    if (!clip_stack_.empty()) {
        const Rect& top = clip_stack_.back();
        const float left = std::max(rect.x, top.x);
        const float upper = std::max(rect.y, top.y);
        const float right = std::min(rect.x + rect.width, top.x + top.width);
        const float bottom = std::min(rect.y + rect.height, top.y + top.height);
        effective = left >= right || upper >= bottom ? Rect{left, upper, 0.0f, 0.0f}
                                                     : Rect{left, upper, right - left, bottom - upper};
    }
    clip_stack_.push_back(effective);
    apply_clip(true, effective);
}

// The stack holds rectangles that are already intersected, so the new top can be applied as it is.
// An extra pop on an empty stack just turns clipping off.
void UIRenderer::pop_clip() {
    if (clip_stack_.empty()) {
        apply_clip(false, Rect{});
        return;
    }
    clip_stack_.pop_back();
    if (clip_stack_.empty()) {
        apply_clip(false, Rect{});
    } else {
        apply_clip(true, clip_stack_.back());
    }
}

// Skips the backend call when nothing visible changes, with a tolerance of half a pixel per
// component. The comparison is with the last clip sent, not the last one asked for, so small moves
// cannot add up unseen: after x = 10 was sent, 10.4 is skipped but 10.8 goes through.
void UIRenderer::apply_clip(bool enabled, const Rect& rect) {
    if (enabled == applied_clip_enabled_) {
        if (!enabled) return;
        if (std::fabs(rect.x - applied_clip_.x) < 0.5f && std::fabs(rect.y - applied_clip_.y) < 0.5f &&
            std::fabs(rect.width - applied_clip_.width) < 0.5f &&
            std::fabs(rect.height - applied_clip_.height) < 0.5f) {
            return;
        }
    }
    backend_.set_clip(enabled, rect);
    applied_clip_enabled_ = enabled;
    applied_clip_ = rect;
}

// Later steps lie above earlier ones partly through call order and partly through z. Relative to
// computed_z, panel and button boxes use 0, a panel border 1, input and toggle boxes 2, text,
// icons and custom drawing 4, and label decorations 5. The focus ring at 6, splitter handles and
// grip at 50, and scrollbars at 100 and 101 come from outside this method. Keep these gaps in mind
// when adding a layer.
void UIRenderer::render_element(Element& element) {
    UIContext& context = *context_;
    const std::size_t slot = current_slot_;
    if ((element.trait_bits & kScrollbarBit) != 0 && (element.trait_bits & kButtonBit) != 0) {
        warn_once(element, RenderWarn::ScrollbarButton,
                  "Element '{}' has both Scrollbar and Button traits — hit-test conflict");
    }
    // This only queues the bar. It runs here because the clip stack still holds the clip that
    // applies to this element.
    if ((element.trait_bits & kScrollbarBit) != 0) render_scrollbar(context, slot);
    const ShaderUniformsTrait* material = context.try_trait_at<ShaderUniformsTrait>(slot);

    if ((element.trait_bits & kPanelBit) != 0) {
        // The style is resolved once and handed on, so the visibility test and the drawing see the
        // same values.
        const ResolvedStyle style = resolve_element_style(&context, element);
        if (panel_shows_something(style)) draw_panel(element, material, style);
    }
    // From here on use current, not element: once a custom callback has run, the reference passed
    // in may point to freed storage.
    Element* current = &element;
    if ((element.trait_bits & kCustomRenderBit) != 0) {
        const CustomRenderTrait* custom = context.try_trait_at<CustomRenderTrait>(slot);
        if (custom != nullptr && custom->render) {
            draw_custom_render(element, *custom);
            // The callback may have grown or shrunk the tree and its storages.
            current = context.element_at(slot);
            // The callback may have removed this very element, in which case there is nothing left
            // to draw.
            if (current == nullptr) return;
            // The material pointer was taken before the callback and may dangle too, so it is
            // fetched again.
            material = context.try_trait_at<ShaderUniformsTrait>(slot);
        }
    }
    // Both the bit and the data are needed. Without data the element falls back to an ordinary
    // label further down, since the label step tests this flag and not the bit.
    const bool has_text_input =
        (current->trait_bits & kTextInputBit) != 0 && context.try_trait_at<TextInputTrait>(slot) != nullptr;
    if ((current->trait_bits & kTextInputBit) != 0 && !has_text_input) {
        warn_once(*current, RenderWarn::TextInputMissing,
                  "UIRenderer: TextInput trait bit set for elem='{}' but storage has no data");
    }
    if (has_text_input) {
        // The input's box goes under everything else it draws.
        const TextInputTrait& input = *context.try_trait_at<TextInputTrait>(slot);
        const RenderVisual box = render_visual_of(input.focused ? input.focused_visual : input.normal_visual);
        if (visual_visible(box)) {
            // The radius comes from the theme and not from the element's style, with 3 pixels when
            // there is no theme.
            const float r = context_theme() != nullptr ? context_theme()->text_input.corner_radius : 3.0f;
            draw_visual(box, element_rect(*current), current->computed_z + 2, material, current, CornerRadii{r, r, r, r});
        }
    }
    if ((current->trait_bits & kDropdownBit) != 0) {
        render_dropdown_box(*current);
        render_dropdown_content(*current);
    }
    if (has_text_input) {
        // render_text_input takes a label by reference, so an input without a label trait gets
        // this shared default.
        static const LabelTrait default_label{};
        const LabelTrait* label = context.try_trait_at<LabelTrait>(slot);
        render_text_input(*current, *context.try_trait_at<TextInputTrait>(slot),
                          label != nullptr ? *label : default_label);
        // Looked up afresh after the input has drawn, as after the custom callback, and the
        // remaining steps are dropped if the slot is empty.
        current = context.element_at(slot);
        if (current == nullptr) return;
    }
    if ((current->trait_bits & kToggleBit) != 0) render_toggle(*current);
    if ((current->trait_bits & kButtonBit) != 0) render_button(*current, material);
    if ((current->trait_bits & kIconBit) != 0) render_icon_trait(*current);
    // An input has already been given its label trait above, so the label step is skipped for it.
    if ((current->trait_bits & kLabelBit) != 0 && !has_text_input) {
        const LabelTrait* label = context.try_trait_at<LabelTrait>(slot);
        // Highlights come first so that the text lies over them, and they are drawn even when the
        // label is empty. Labels with an ellipsis overflow get none.
        if (label != nullptr && !has_ellipsis(label->overflow)) draw_element_highlights(*current);
        if (label != nullptr && !label->text.empty()) render_label(*current, *label);
    }
}

// Lays the text out within the padded box and draws it from the cache. Rich spans take their own
// path once the request is filled in, so settings common to both kinds belong before that branch.
void UIRenderer::render_label(Element& element, const LabelTrait& label) {
    if (!text_.usable() || label.text.empty()) return;
    const std::optional<FontFaceChoice> face = resolve_font_face(label.style, theme_fonts());
    if (!face || !face->handle.valid()) {
        warn_once(element, RenderWarn::LabelFontMissing,
                  "UIRenderer: elem='{}' has label text but no resolvable font (neither TextStyle::family nor "
                  "UITheme::fonts) — nothing drawn");
        return;
    }
    const Rect rect = element_rect(element);
    // Padding is ordered left, top, right, bottom in x, y, z, w.
    const Rect content{rect.x + element.padding.x, rect.y + element.padding.y,
                       rect.width - element.padding.x - element.padding.z,
                       rect.height - element.padding.y - element.padding.w};
    // Written as a negated test so that NaN sizes are rejected as well as zero and negative ones.
    if (!(content.width > 0.0f && content.height > 0.0f)) return;

    const FontHandle font = face->handle;
    // Drawing wraps and sizes the text by the same rules as measuring.
    const detail::TextRequest rules = detail::make_text_request(
        label, label.text, font, element.width.mode, detail::usable_width(content.width), text_measure_);
    LabelTextRequest request;
    request.font = font;
    request.text = label.text;
    // A reference into the request: changes made through it, including the one after the layout
    // call, are changes to request.style.
    TextRunStyle& style = request.style;
    style.color = faded(label.style.color.value_or(text_primary(context_theme())));
    style.h_align = label.h_align;
    style.v_align = label.v_align;
    style.size_px = rules.font.size_px;
    style.line_spacing = label.line_spacing;
    style.layer = element.computed_z + 4;
    style.box_width = content.width;
    // Text aligned to the start does not depend on the height of the box. Leaving it at zero also
    // keeps the height out of the cache key, so a box that only grows taller does not force new
    // glyph quads.
    style.box_height = style.v_align != TextAlign::Start ? content.height : 0.0f;
    style.snap_to_pixels = 1;
    // A wrap width of zero means the sizing rules ask for no wrapping, and the request keeps its
    // defaults.
    if (rules.wrap_width > 0.0f) {
        request.wraps = true;
        request.wrap_mode = label.overflow;
        request.wrap_width = rules.wrap_width;
        request.wrap_limit = label.ellipsis_lines;
    }
    if (!label.rich_spans.empty()) {
        render_rich_label(element, label, request, glm::vec2(content.x, content.y));
        return;
    }
    const LabelLayoutCache::Result layout = label_cache_.plain_layout(current_slot_, element.id, request, text_);
    style.wrap_width = 0.0f;
    draw_layout_cached(*layout.layout, layout.key, glm::vec2(content.x, content.y), style);
    if (label.decoration != 0) {
        render_label_decorations(element, label, *layout.layout, glm::vec2(content.x, content.y), style);
    }
}

// Returns null outside render, when no context is set, as well as when the context has no theme.
// Callers need a fallback for both.
const UITheme* UIRenderer::context_theme() const {
    return context_ != nullptr ? find_context_theme(*context_) : nullptr;
}

// The pointer refers to a member that the next call overwrites, so use it at once and don't store
// it. Null leaves the font to be found from the text style alone.
const FontFamilyHandles* UIRenderer::theme_fonts() {
    const UITheme* theme = context_theme();
    if (theme == nullptr) return nullptr;
    theme_fonts_ = style_family(theme->ui_font);
    return &theme_fonts_;
}

// Draws underlines and strikeouts as thin rectangles, one for each placed line that has width. It
// takes the same origin and style as the glyphs, so the bars follow the alignment of the text.
void UIRenderer::render_label_decorations(Element& element, const LabelTrait& label, const text::TextLayout& layout,
                                          glm::vec2 origin, const TextRunStyle& style) {
    // Bit 1 is the underline and bit 2 the strikeout. Other bits draw nothing, so the work of
    // placing lines is skipped for them.
    if ((label.decoration & 0x3) == 0) return;
    text::FontMetrics metrics;
    const std::vector<PlacedLine> lines = place_lines(text_, layout, origin, style, &metrics);
    // A colour with all four components zero means unset and falls back to the text colour. A
    // colour with zero alpha but some red, green or blue still counts as set.
    const bool has_own = label.decoration_color != glm::vec4(0.0f);
    // Starts from the label's own colour and not from style.color, which has already been through
    // faded(). The fill helper below fades its input, so using style.color would apply that step
    // twice.
    const glm::vec4 color =
        has_own ? label.decoration_color : label.style.color.value_or(text_primary(context_theme()));
    const int z = element.computed_z + 5;
    for (const PlacedLine& line : lines) {
        if (!(line.width > 0.0f)) continue;
        // Y grows downwards, so the underline position is added to the baseline and the strikeout
        // position subtracted. With a baseline at 100, an offset of 2 puts an underline at 102,
        // and an offset of 5 puts a strikeout at 95.
        if ((label.decoration & 0x1) != 0) {
            fill_solid_rect_with_opacity(color, Rect{line.x, line.baseline + metrics.underline_position, line.width,
                                                     metrics.underline_thickness},
                                         z);
        }
        if ((label.decoration & 0x2) != 0) {
            fill_solid_rect_with_opacity(color, Rect{line.x, line.baseline - metrics.strikeout_position, line.width,
                                                     metrics.strikeout_thickness},
                                         z);
        }
    }
}

namespace {

bool icon_drawable(const IconImage& icon) { return is_drawable(icon.state) && icon.size > 0.0f; }

// The provider's image for the id at the icon width, or the stored one.
IconImage resolve_icon_image(IIconProvider* provider, uint32_t id, float width, const IconImage& stored) {
    // A provider takes precedence over the stored image, which serves only when there is no
    // provider.
    if (provider == nullptr) return stored;
    // The width is rounded to the nearest whole pixel, so 19.6 asks for an image 20 wide. The quad
    // itself keeps the unrounded size.
    return provider->icon_image(id, static_cast<int>(std::lroundf(width)));
}

}  // namespace

// Draws nothing for an image that is not ready, a transparent tint or an invalid texture, so
// callers may pass whatever a provider returned. The uv is handed on unchanged, unlike the uv of a
// visual, which draw_visual_quad converts first.
void UIRenderer::draw_icon(const IconImage& icon, const glm::vec4& tint, const Rect& rect, int z) {
    if (!icon_drawable(icon) || !(tint.a > 0.0f) || !icon.texture.valid()) return;
    backend_.draw_textured_quad(icon.texture, glm::vec2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f),
                                glm::vec2(rect.width, rect.height), icon.uv, faded(tint), z);
}

void UIRenderer::render_toggle_label(Element& element, const ToggleTrait& toggle, glm::vec2 origin, float room) {
    if (!text_.usable() || toggle.label.empty()) return;
    const std::optional<FontFaceChoice> face = resolve_font_face(toggle.label_style, theme_fonts());
    if (!face || !face->handle.valid()) return;
    LabelTextRequest request;
    request.font = face->handle;
    request.text = toggle.label;
    glm::vec4 color = toggle.label_style.color.value_or(text_primary(context_theme()));
    // Halves the alpha just as render_toggle does for the box, so a disabled toggle dims as a
    // whole apart from its mark.
    if (!toggle.enabled) color.a *= 0.5f;
    request.style.color = faded(color);
    request.style.v_align = TextAlign::Centre;  // centred on the origin
    request.style.size_px = toggle.label_style.size;
    request.style.line_spacing = 1.2f;
    request.style.layer = element.computed_z + 4;
    request.style.snap_to_pixels = 1;
    // Only ellipsis modes limit the text to the free room. In other modes no wrap width is set and
    // a long label may run past the element.
    if (has_ellipsis(toggle.label_wrap)) {
        request.wraps = true;
        request.wrap_mode = toggle.label_wrap;
        // The room is negative when the box and gap are wider than the element, so it is held at
        // zero.
        request.wrap_width = std::max(0.0f, room);
    }
    const LabelLayoutCache::Result layout = label_cache_.plain_layout(current_slot_, element.id, request, text_);
    draw_layout_cached(*layout.layout, layout.key, origin, request.style);
}

// Draws the box for the current state, then the text, then the icon. Text and icon share one
// layer, so their call order matters where they overlap.
void UIRenderer::render_button(Element& element, const ShaderUniformsTrait* material) {
    const ButtonTrait* button = context_->try_trait_at<ButtonTrait>(current_slot_);
    if (button == nullptr) {
        warn_once(element, RenderWarn::ButtonMissing, "UIRenderer: {} trait bit set for elem='{}' but storage has no data",
                  "Button", element.name);
        return;
    }
    const Visual* chosen = &button->normal;
    // Disabled is tested first, so a button that is switched off while hovered or pressed does not
    // keep that look. A state that matches no branch uses the normal visual.
    if (!button->enabled || button->state == ControlState::Disabled) {
        chosen = &button->disabled;
    } else if (button->state == ControlState::Hovered) {
        chosen = &button->hovered;
    } else if (button->state == ControlState::Pressed) {
        chosen = &button->pressed;
    }
    // A copy, because a running tween replaces its colour below and the trait's own visual must
    // stay as it is.
    RenderVisual visual = render_visual_of(*chosen);
    if (const auto* tweens = detail::find_context_object<ComponentRegistry<TweenSet>>(*context_)) {
        const auto it = tweens->entries().find(element.id);
        if (it != tweens->entries().end()) {
            if (const ColorTween* t = it->second.find_color(AnimChannel::PanelColor)) visual.color = t->current;
        }
    }
    const Rect rect = element_rect(element);
    draw_visual(visual, rect, element.computed_z, material, &element, corner_radii_of(element));

    const float cx = rect.x + element.padding.x;
    const float cy = rect.y + element.padding.y;
    // Padding larger than the button gives a zero width instead of a negative one. The text is
    // then skipped, and an icon without a size of its own shrinks to nothing.
    const float cw = std::max(0.0f, rect.width - element.padding.x - element.padding.z);
    const float ch = std::max(0.0f, rect.height - element.padding.y - element.padding.w);
    render_button_text(element, *button, Rect{cx, cy, cw, ch});
    if (!icon_drawable(button->icon) && button->icon_provider == nullptr) return;
    glm::vec2 size = button->icon_size;
    // If either dimension is missing, both are replaced by a square of 80% of the shorter content
    // side. A content box of 100 by 30 gives an icon of 24 by 24.
    if (!(size.x > 0.0f && size.y > 0.0f)) size = glm::vec2(0.8f * std::min(cw, ch));
    const Rect icon_rect{cx + cw * 0.5f - size.x * 0.5f, cy + ch * 0.5f - size.y * 0.5f, size.x, size.y};
    // Pressed counts as hovered here, so the tint does not jump back while the button is held
    // down.
    const bool hover = (button->state == ControlState::Hovered || button->state == ControlState::Pressed) &&
                       button->enabled && button->use_hover_tint != 0;
    const glm::vec4 tint = hover ? button->icon_hover_tint : button->icon_tint;
    const IconImage icon =
        resolve_icon_image(button->icon_provider, static_cast<uint32_t>(button->icon_id), size.x, button->icon);
    draw_icon(icon, tint, icon_rect, element.computed_z + 4);
}

// Unlike render_label, which passes the corner of the content box plus its size, this passes the
// aligned point itself as the origin. A failed font lookup leaves the text out without a warning.
void UIRenderer::render_button_text(Element& element, const ButtonTrait& button, const Rect& content) {
    if (!text_.usable() || button.label.empty() || !(content.width > 0.0f && content.height > 0.0f)) return;
    const std::optional<FontFaceChoice> face = resolve_font_face(button.label_style, theme_fonts());
    if (!face || !face->handle.valid()) return;
    const TextAlign h = button.h_align;
    const TextAlign v = button.v_align;
    // Maps an alignment to a distance along one side. For content starting at x = 10 and 80 wide,
    // start gives 10, centre 50 and end 90, before the label offset is added.
    const auto along = [](TextAlign a, float extent) {
        return a == TextAlign::Start ? 0.0f : a == TextAlign::End ? extent : extent * 0.5f;
    };
    const glm::vec2 anchor(content.x + along(h, content.width) + button.label_offset.x,
                           content.y + along(v, content.height) + button.label_offset.y);
    LabelTextRequest request;
    request.font = face->handle;
    request.text = button.label;
    request.style.color = faded(button.label_style.color.value_or(text_primary(context_theme())));
    request.style.h_align = h;
    request.style.v_align = v;
    request.style.size_px = button.label_style.size;
    request.style.line_spacing = 1.2f;
    request.style.layer = element.computed_z + 4;
    request.style.snap_to_pixels = 1;
    if (has_ellipsis(button.overflow)) {
        request.wraps = true;
        request.wrap_mode = button.overflow;
        request.wrap_width = content.width;
    }
    const LabelLayoutCache::Result layout = label_cache_.plain_layout(current_slot_, element.id, request, text_);
    draw_layout_cached(*layout.layout, layout.key, anchor, request.style);
}

// Draws a standalone icon, with no warning if the trait has no data. Missing dimensions are
// replaced by a square as large as the element's shorter side.
void UIRenderer::render_icon_trait(Element& element) {
    const IconTrait* trait = context_->try_trait_at<IconTrait>(current_slot_);
    if (trait == nullptr || (!icon_drawable(trait->image) && trait->provider == nullptr)) return;
    const Rect rect = element_rect(element);
    glm::vec2 size(trait->width, trait->height);
    if (!(size.x > 0.0f && size.y > 0.0f)) size = glm::vec2(std::min(rect.width, rect.height));
    // Centred unless the alignment says otherwise, and the trait's padding counts only at the left
    // or right edge. In an element at x = 0 and 100 wide, an icon of 20 with padding 4 sits at 40,
    // 4 or 76 for centre, left and right.
    float x = rect.x + rect.width * 0.5f - size.x * 0.5f;
    if (trait->align == IconAlign::Left) x = rect.x + trait->padding;
    if (trait->align == IconAlign::Right) x = rect.x + rect.width - trait->padding - size.x;
    const Rect icon_rect{x, rect.y + rect.height * 0.5f - size.y * 0.5f, size.x, size.y};
    const IconImage icon =
        resolve_icon_image(trait->provider, static_cast<uint32_t>(trait->icon_id), size.x, trait->image);
    draw_icon(icon, trait->tint, icon_rect, element.computed_z + 4);
}

// Draws switch, checkbox and the remaining choice kinds from one box size, with every part scaled
// from it. The box sits at the left edge, centred vertically, and the label follows.
void UIRenderer::render_toggle(Element& element) {
    const ToggleTrait* toggle = context_->try_trait_at<ToggleTrait>(current_slot_);
    if (toggle == nullptr) {
        warn_once(element, RenderWarn::ToggleMissing, "UIRenderer: {} trait bit set for elem='{}' but storage has no data",
                  "Toggle", element.name);
        return;
    }
    const float x = element.computed_position.x;
    const float s = toggle->box_size;
    const float by = element.computed_position.y + (element.computed_size.y - s) * 0.5f;
    const int z = element.computed_z;

    glm::vec4 shade = toggle->checked ? toggle->on_color : toggle->off_color;
    // Disabled excludes the hover and pressed shades. Hover brightens by 15%, capped at 1, so 0.9
    // becomes 1 and not 1.035; pressed darkens by 15%. Both leave alpha alone.
    if (!toggle->enabled) {
        shade.a *= 0.5f;
    } else if (toggle->visual_state == ControlState::Hovered) {
        for (int i = 0; i < 3; ++i) shade[i] = std::min(1.0f, shade[i] * 1.15f);
    } else if (toggle->visual_state == ControlState::Pressed) {
        for (int i = 0; i < 3; ++i) shade[i] *= 0.85f;
    }
    RenderVisual box;
    box.kind = VisualKind::Fill;
    box.color = shade;
    RenderVisual mark;
    mark.kind = VisualKind::Fill;
    mark.color = toggle->mark_color;

    const float bw = toggle->kind == ChoiceKind::Switch ? 1.8f * s : s;
    if (toggle->kind == ChoiceKind::Switch) {
        draw_visual_quad(box, Rect{x, by, bw, s}, z + 2, nullptr);
        // The knob takes 70% of the height and keeps the same margin on its sides. With s = 20 the
        // track is 36 wide, the knob 14 and the margin 3, so the knob starts at x + 3 when off and
        // x + 19 when on.
        const float k = 0.7f * s;
        const float inset = (s - k) * 0.5f;
        const float kx = toggle->checked ? x + bw - k - inset : x + inset;
        draw_visual_quad(mark, Rect{kx, by + inset, k, k}, z + 4, nullptr);
    } else {
        draw_visual_quad(box, Rect{x, by, s, s}, z + 2, nullptr);
        if (toggle->checked && toggle->kind == ChoiceKind::Checkbox) {
            // The tick is a three-point line given as fractions of the box. With s = 20 it runs
            // through (4.4, 10.4), (8.4, 14.4) and (15.6, 6) from the box corner, 2.8 wide. The
            // minimum width of 1.5 keeps it visible in boxes below about 11 pixels.
            const glm::vec2 points[3] = {{x + 0.22f * s, by + 0.52f * s},
                                         {x + 0.42f * s, by + 0.72f * s},
                                         {x + 0.78f * s, by + 0.30f * s}};
            backend_.draw_polyline(points, 3, faded(toggle->mark_color), z + 4, std::max(0.14f * s, 1.5f));
        } else if (toggle->checked) {
            // Kinds other than switch and checkbox show a centred mark of 40% of the box: with s =
            // 20, 8 pixels wide and inset by 6.
            const float d = 0.4f * s;
            draw_visual_quad(mark, Rect{x + (s - d) / 2.0f, by + (s - d) / 2.0f, d, d}, z + 4, nullptr);
        }
    }
    render_toggle_label(element, *toggle,
                        glm::vec2(x + bw + toggle->label_gap, element.computed_position.y + element.computed_size.y * 0.5f),
                        element.computed_size.x - bw - toggle->label_gap);
}

void UIRenderer::draw_custom_render(Element& element, const CustomRenderTrait& callback) {
    const std::size_t slot = current_slot_;
    // Grown before the reference below is taken, because resizing may move the entries.
    if (render_cache_.size() < slot + 1) render_cache_.resize(slot + 1);
    // The render context keeps pointers into this entry until the deferred text is flushed, so
    // render_cache_ must not be resized before then.
    RenderCacheEntry& entry = render_cache_[slot];
    // Drops text queued by an earlier run, which would otherwise be drawn again.
    entry.deferred.clear();
    BackendRenderContext context(backend_, text_, icon_provider_, font_resolver_, dpi_scale_, pixel_snap_,
                                 BackendRenderContext::initial_signature(dpi_scale_, pixel_snap_), &entry,
                                 &entry.deferred);
    // The callback may grow the tree; keep nothing that points into it.
    const Rect rect = element_rect(element);
    const int z = element.computed_z + 4;
    // Copied because the trait may move or be destroyed while the callback runs. The copy keeps
    // the function alive until it returns.
    const auto render = callback.render;
    render(context, rect, z);
    context.flush_deferred_text();
}

// Converts a corner-based rectangle to the centre and size the backend takes. The colour is used
// as it is; callers that want it faded use fill_solid_rect_with_opacity or fade it beforehand.
void UIRenderer::fill_solid_rect(const Rect& rect, const glm::vec4& color, int z) {
    backend_.fill_quad(glm::vec2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f),
                       glm::vec2(rect.width, rect.height), color, z);
}

void UIRenderer::fill_solid_rect_with_opacity(const glm::vec4& color, const Rect& rect, int z) {
    fill_solid_rect(rect, faded(color), z);
}

// ---------------------------------------------------------------------------
// Cached text

uint64_t text_style_hash(uint64_t h, const TextRunStyle& style) noexcept {
    // A box dimension enters the key only where alignment makes positions depend on it. Text
    // aligned to the start keeps its key when its box is resized, so its cached quads stay usable.
    if (style.v_align != TextAlign::Start && style.box_height > 0.0f) h = render_hash::mix_float_bits(h,
                                                                                                      style.box_height);
    if (style.h_align != TextAlign::Start && style.box_width > 0.0f) h = render_hash::mix_float_bits(h,
                                                                                                     style.box_width);
    return h;
}

namespace {

// Origin, colour and layer are part of the key, so moving, recolouring or restacking a text gives
// new quads even if its layout is unchanged. The origin is quantised first, so differences that
// the quantising removes don't count.
uint64_t mix_placement(uint64_t h, glm::vec2 origin, const TextRunStyle& style) noexcept {
    h = render_hash::mix(h, render_hash::quantise(origin.x));
    h = render_hash::mix(h, render_hash::quantise(origin.y));
    h = render_hash::mix(h, render_hash::pack_color(style.color));
    return render_hash::mix_i32(h, style.layer);
}

// Keeps negative values distinct when widened: -1 becomes 64 set bits.
uint64_t sign_extended(int32_t v) noexcept { return static_cast<uint64_t>(static_cast<int64_t>(v)); }

}  // namespace

uint64_t plain_text_cache_key(uint64_t layout_key, glm::vec2 origin, const TextRunStyle& style) noexcept {
    return mix_placement(text_style_hash(layout_key, style), origin, style);
}

// Extends the plain key with the spans and the line range. Spans are mixed in sequence, so a
// changed range, colour or order changes the result. A null span pointer is allowed and counts as
// having no spans, whatever the count says.
uint64_t styled_runs_cache_key(uint64_t base, const ColoredSpan* spans, std::size_t span_count, int first_line,
                               int last_line, glm::vec2 origin, const TextRunStyle& style) noexcept {
    uint64_t h = render_hash::kOffsetBasis;
    for (std::size_t i = 0; spans != nullptr && i < span_count; ++i) {
        h = render_hash::mix(h, sign_extended(spans[i].start));
        h = render_hash::mix(h, sign_extended(spans[i].end));
        h = render_hash::mix(h, render_hash::pack_color(spans[i].color));
    }
    // The spans are hashed on their own first and then folded into the layout key, so the same
    // layout with other colours gets another key.
    uint64_t key = (base ^ h) * render_hash::kPrime;
    key = render_hash::mix(key, sign_extended(first_line));
    key = render_hash::mix(key, sign_extended(last_line));
    return mix_placement(text_style_hash(key, style), origin, style);
}

// Grows the cache on demand and returns null when no element is being drawn. The pointer is good
// only until the cache is next resized, so fetch it anew for each draw.
RenderCacheEntry* UIRenderer::current_entry() {
    if (current_slot_ == kNoSlot) return nullptr;
    if (render_cache_.size() < current_slot_ + 1) render_cache_.resize(current_slot_ + 1);
    return &render_cache_[current_slot_];
}

void UIRenderer::draw_layout_cached(const text::TextLayout& layout, uint64_t layout_key, glm::vec2 origin,
                                    const TextRunStyle& style, uint64_t line_range) {
    RenderCacheEntry* entry = current_entry();
    if (entry == nullptr || !text_.usable()) return;
    // The line range packs two signed 32-bit numbers, first in the low half and last in the high
    // half. 0x0000000500000002 therefore means first 2 and last 5.
    const auto first = static_cast<int32_t>(line_range & 0xffffffffu);
    const auto last = static_cast<int32_t>(line_range >> 32);
    replay_or_rebuild(entry->plain, plain_text_cache_key(layout_key, origin, style), [&](GlyphQuadSink& sink) {
        emit_glyph_quads(text_, layout, origin, style, first, last, sink, dpi_scale_);
    });
}

void UIRenderer::draw_styled_layout_cached(const ColoredSpan* spans, std::size_t span_count, const TextRunStyle& style,
                                           const text::TextLayout& layout, uint64_t layout_key, glm::vec2 origin,
                                           uint64_t line_range) {
    RenderCacheEntry* entry = current_entry();
    if (entry == nullptr || !text_.usable()) return;
    const auto first = static_cast<int32_t>(line_range & 0xffffffffu);
    const auto last = static_cast<int32_t>(line_range >> 32);
    const uint64_t key = styled_runs_cache_key(layout_key, spans, span_count, first, last, origin, style);
    // Uses the spans part of the entry and not the plain part, so an element can keep a cached
    // text of each kind without one displacing the other.
    replay_or_rebuild(entry->spans, key, [&](GlyphQuadSink& sink) {
        // An empty span list falls back to the plain emitter, but the result still lives under the
        // styled key.
        if (span_count != 0) {
            emit_span_glyphs(text_, layout, origin, style, first, last, sink, dpi_scale_, spans, span_count);
        } else {
            emit_glyph_quads(text_, layout, origin, style, first, last, sink, dpi_scale_);
        }
    });
}

// ---------------------------------------------------------------------------
// Scrollbars, dividers, grip and focus ring

void UIRenderer::render_scrollbar(UIContext& context, std::size_t slot) {
    Element* element = context.element_at(slot);
    if (element == nullptr) return;
    const ScrollbarTrait* bar = context.try_trait_at<ScrollbarTrait>(slot);
    if (bar == nullptr) {
        warn_once(*element, RenderWarn::ScrollbarMissing,
                  "UIRenderer: {} trait bit set for elem='{}' but storage has no data", "Scrollbar", element->name);
        return;
    }
    if (!bar->visible) return;
    const Element* container = context.find_element(bar->container);
    if (container == nullptr) {
        warn_once(*element, RenderWarn::ScrollbarContainerMissing,
                  "UIRenderer: ScrollbarTrait references missing container id={} for scrollbar elem='{}'",
                  bar->container, element->name);
        return;
    }
    ScrollbarOverlay overlay;
    // Text inputs use fixed translucent white and have no fade of their own. This test comes
    // before the scroll test, so it decides for a container with both traits.
    if ((container->trait_bits & kTextInputBit) != 0) {
        overlay.track_color = glm::vec4(1.0f, 1.0f, 1.0f, 0.08f);
        overlay.thumb_color = glm::vec4(1.0f, 1.0f, 1.0f, 0.25f);
    } else if ((container->trait_bits & kScrollBit) != 0) {
        const ScrollTrait* scroll = context.try_trait<ScrollTrait>(bar->container);
        if (scroll == nullptr) {
            warn_once(*element, RenderWarn::ScrollMissing,
                      "UIRenderer: Scroll trait bit set for container={} but storage has no ScrollTrait data",
                      bar->container);
            return;
        }
        const float fade = scroll->scrollbar_alpha;
        // A fully faded bar is not queued at all.
        if (fade <= 0.0f) return;
        overlay.track_color = scroll->track_color;
        overlay.track_color.a *= fade;
        overlay.thumb_color = scroll->thumb_color;
        overlay.thumb_color.a *= fade;
    } else {
        // The container exists here but has neither trait. This shares its mark with the missing
        // container case, so an element logs just one of the two.
        warn_once(*element, RenderWarn::ScrollbarContainerMissing,
                  "UIRenderer: ScrollbarTrait references missing scroll container id={} for scrollbar elem='{}'",
                  bar->container, element->name);
        return;
    }
    // The clip is copied because the stack will have moved on by the time the overlays are drawn.
    if (!clip_stack_.empty()) {
        overlay.clip = clip_stack_.back();
        overlay.clipped = true;
    }
    overlay.track = bar->track;
    overlay.thumb = bar->thumb;
    // Uses the container's depth and not the bar's, so the bar lies above the contents it scrolls.
    overlay.z = container->computed_z;
    scrollbar_overlays_.push_back(overlay);
}

// Talks to the backend's clip directly, bypassing apply_clip, since every overlay carries its own
// rectangle. Clipping is off at the end and the mirror fields are reset to match; without that
// reset a later apply_clip could skip a call it needs.
void UIRenderer::flush_scrollbar_overlays() {
    if (scrollbar_overlays_.empty()) return;
    bool previous_clipped = false;
    for (const ScrollbarOverlay& o : scrollbar_overlays_) {
        if (o.clipped) {
            // An overlay without a clip has to switch off the one left by its predecessor, which
            // is what previous_clipped keeps track of.
            backend_.set_clip(true, o.clip);
        } else if (previous_clipped) {
            backend_.set_clip(false, Rect{});
        }
        previous_clipped = o.clipped;
        RenderVisual v;
        v.kind = VisualKind::Fill;
        v.color = o.track_color;
        draw_visual_quad(v, o.track, o.z + 100, nullptr);
        v.color = o.thumb_color;
        draw_visual_quad(v, o.thumb, o.z + 101, nullptr);
    }
    if (previous_clipped) backend_.set_clip(false, Rect{});
    applied_clip_enabled_ = false;
    applied_clip_ = Rect{};
}

void UIRenderer::render_splitter(Element& element) {
    const SplitterTrait* splitter = context_->try_trait_at<SplitterTrait>(current_slot_);
    if (splitter == nullptr) {
        warn_once(element, RenderWarn::SplitterMissing,
                  "UIRenderer: {} trait bit set for elem='{}' but storage has no data", "Splitter", element.name);
        return;
    }
    for (std::size_t i = 0; i < splitter->handles.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        RenderVisual v;
        v.kind = VisualKind::Fill;
        // The active handle wins over the hovered one, so the colour holds while a drag moves the
        // pointer off it. An index that matches no handle, such as -1, leaves them all in the
        // normal colour.
        v.color = index == splitter->active_handle    ? splitter->handle_active_color
                  : index == splitter->hovered_handle ? splitter->handle_hover_color
                                                      : splitter->handle_color;
        draw_visual_quad(v, splitter->handles[i], element.computed_z + 50, nullptr);
    }
}

void UIRenderer::render_resize_grip(Element& element) {
    const ResizableTrait* grip = context_->try_trait_at<ResizableTrait>(current_slot_);
    // The grip appears only when both axis bits are set. Missing data is no cause for a warning
    // here.
    if (grip == nullptr || !grip->show_grip || (grip->axes & 3) != 3 || !(grip->grip_size > 0.0f)) return;
    const glm::vec4 color = faded(grip->active ? grip->grip_active_color : grip->grip_color);
    const int z = element.computed_z + 50;
    const float right = element.computed_position.x + element.computed_size.x;
    const float bottom = element.computed_position.y + element.computed_size.y;
    // Draws up to three diagonal strokes across the bottom right corner, starting with the
    // shortest. A grip size of 12 gets those at 7 and 11 but not 15, and a size of exactly 7 gets
    // none because the test is strict.
    for (const float reach : {7.0f, 11.0f, 15.0f}) {
        if (!(grip->grip_size > reach)) break;
        backend_.draw_line(glm::vec2(right - reach, bottom - 3.0f), glm::vec2(right - 3.0f, bottom - reach), color, z,
                           1.5f);
    }
}

// Outlines the focused element after everything else, at the opacity that element was drawn with.
// Clipping is done by hand by shrinking the ring against its ancestors, because the clip stack no
// longer describes this element.
void UIRenderer::render_focus_ring() {
    if (focused_element == 0 || context_ == nullptr) return;
    UIContext& context = *context_;
    const Element* element = context.find_element(focused_element);
    if (element == nullptr) return;
    if (!element->active || (element->trait_bits & kFocusableBit) == 0 || element->hide_focus_ring) return;
    if (focused_opacity_ < 0.0f) return;  // not drawn this frame (hidden or culled)
    const UITheme& theme = context_theme() != nullptr ? *context_theme() : default_theme();
    // The border the input actually draws: without a context theme it has none,
    // and the ring must show focus instead.
    if (const TextInputTrait* input = context.try_trait<TextInputTrait>(focused_element)) {
        const TextInputBorder border = resolve_text_input_border(*input, context_theme(), true);
        if (border.width > 0.0f && border.color.a > 0.0f) return;  // the focused border is the indicator
    }
    float left = element->computed_position.x - 2.0f;
    float top = element->computed_position.y - 2.0f;
    float right = element->computed_position.x + element->computed_size.x + 2.0f;
    float bottom = element->computed_position.y + element->computed_size.y + 2.0f;
    const CornerRadii own = corner_radii_of(*element);
    // The radii grow by the same 2 pixels as the outline, so the ring keeps an even distance
    // around the corners. Square corners get a ring radius of 2.
    const CornerRadii radii{own.top_left + 2.0f, own.top_right + 2.0f, own.bottom_right + 2.0f,
                            own.bottom_left + 2.0f};
    // Half the stroke width is kept free inside each ancestor's edge. For an element at x = 0 in a
    // parent at x = 0 and a ring 2 wide, the left side moves from -2 to 1.
    const float h = theme.focus_ring_width * 0.5f;
    int32_t parent = element->parent;
    // Bounded by the slot count, so a broken parent link cannot loop.
    for (std::size_t steps = 0; parent >= 0 && steps < context.slot_count(); ++steps) {
        const Element* ancestor = context.element_at(static_cast<std::size_t>(parent));
        if (ancestor == nullptr) break;
        float al = ancestor->computed_position.x;
        float at = ancestor->computed_position.y;
        float ar = al + ancestor->computed_size.x;
        float ab = at + ancestor->computed_size.y;
        // A scroll container shows its children inside its padding, so the ring must stay within
        // that smaller area.
        if ((ancestor->trait_bits & kScrollBit) != 0) {
            al += ancestor->padding.x;
            at += ancestor->padding.y;
            ar -= ancestor->padding.z;
            ab -= ancestor->padding.w;
        }
        left = std::max(left, al + h);
        top = std::max(top, at + h);
        right = std::min(right, ar - h);
        bottom = std::min(bottom, ab - h);
        // Nothing is left when the element lies outside an ancestor, for example after being
        // scrolled out of view.
        if (left >= right || top >= bottom) return;
        parent = ancestor->parent;
    }
    // The ring fades with the focused element itself, not with whatever was drawn last.
    glm::vec4 color = theme.color_focus_ring;
    color.a *= focused_opacity_;
    backend_.stroke_rounded_rect(Rect{left, top, right - left, bottom - top}, color, element->computed_z + 6, radii,
                                 theme.focus_ring_width);
}

// ---------------------------------------------------------------------------
// Visuals

void UIRenderer::draw_visual_quad(const RenderVisual& visual, const Rect& rect, int z, Element* element) {
    if (visual.kind == VisualKind::None) return;
    if (!visual_visible(visual)) return;
    if (visual.kind == VisualKind::Image && visual.nine_slice && element != nullptr) {
        warn_once(*element, RenderWarn::NineSlice,
                  "UIRenderer: NineSlice rendering not implemented for elem='{}', rendering as texture");
    }
    const glm::vec4 color = faded(visual.color);
    const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    const glm::vec2 size(rect.width, rect.height);
    // With a valid texture the colour acts as a tint; otherwise it is the fill.
    if (visual.texture.valid()) {
        // The visual's uv is (x, y, w, h); quads take (left, top, right, bottom).
        const glm::vec4 uv(visual.uv.x, visual.uv.y, visual.uv.x + visual.uv.z, visual.uv.y + visual.uv.w);
        backend_.draw_textured_quad(visual.texture, centre, size, uv, color, z);
    } else {
        backend_.fill_quad(centre, size, color, z);
    }
}

void UIRenderer::draw_flat_visual(const RenderVisual& visual, const Rect& rect, int z,
                                  const ShaderUniformsTrait* material, uint8_t interaction, Element* element) {
    // The interaction value matters only for materials, which receive it as uniforms. Plain quads
    // ignore it.
    if (visual.material != 0) {
        draw_material_visual(visual, rect, z, material, interaction);
        return;
    }
    draw_visual_quad(visual, rect, z, element);
}

// Picks one drawing route per visual. Gradients go first, then textures and materials, then
// nine-slice images, and a plain fill comes last. Corner radii reach the backend only for
// gradients and plain fills.
void UIRenderer::draw_visual(const RenderVisual& visual, const Rect& rect, int z, const ShaderUniformsTrait* material,
                             Element* element, const CornerRadii& radii) {
    if (visual.kind == VisualKind::None) return;
    if (visual.kind == VisualKind::LinearGradient || visual.kind == VisualKind::RadialGradient) {
        // Gradients have two colours, so they are judged by visual_visible and not by the test on
        // the first colour's alpha that the other kinds go through below.
        if (!visual_visible(visual)) return;
        // Gradient fills take a single radius, so unequal corners are all drawn with the largest
        // one.
        const float radius = radii.largest();
        const glm::vec4 a = faded(visual.color);
        const glm::vec4 b = faded(visual.color2);
        if (visual.kind == VisualKind::LinearGradient) {
            backend_.fill_linear_gradient_rect(rect, z, radius, a, b, visual.point0, visual.point1);
        } else {
            backend_.fill_radial_gradient_rect(rect, z, radius, a, b, visual.point0, visual.point1.x);
        }
        return;
    }
    if (!(visual.color.a > 0.0f)) return;
    const bool round = rounded(radii);
    const bool textured = visual.texture.valid();
    const bool special = textured || visual.material != 0 || (visual.kind == VisualKind::Image && visual.nine_slice);
    if (special && round && element != nullptr) {
        warn_once(*element, RenderWarn::CornerRadius,
                  "UIRenderer: corner_radius not supported for non-solid visual (elem='{}'); ignoring corner_radius");
    }
    if (textured) {
        // A material takes over even when a texture is present, and the texture is then not passed
        // on. Interaction is 0 on this route, so u_hover and u_pressed are both zero.
        if (visual.material != 0) {
            draw_material_visual(visual, rect, z, material, 0);
        } else {
            draw_visual_quad(visual, rect, z, element);
        }
        return;
    }
    if (visual.material != 0) {
        draw_material_visual(visual, rect, z, material, 0);
        return;
    }
    // Must come before the rounded case, or a nine-slice image with a corner radius would turn
    // into a plain coloured fill.
    if (visual.kind == VisualKind::Image && visual.nine_slice) {
        draw_visual_quad(visual, rect, z, element);
        return;
    }
    if (round) {
        backend_.fill_rounded_rect(rect, faded(visual.color), z, radii);
    } else {
        draw_flat_visual(visual, rect, z, material, 0, element);
    }
}

void UIRenderer::draw_material_visual(const RenderVisual& visual, const Rect& rect, int z,
                                      const ShaderUniformsTrait* material, uint8_t interaction) {
    if (visual.material == 0) return;
    uniforms_.clear();
    if (material != nullptr) {
        for (const ShaderUniform& u : *material) set_uniform(uniforms_, u.name, u.value, u.type);
    }
    // Set after the element's own uniforms, so these names belong to the renderer and an element's
    // value for them is overwritten.
    set_uniform(uniforms_, "u_time", floats(time), UniformType::Float);
    set_uniform(uniforms_, "u_resolution", floats(viewport_size_.x, viewport_size_.y), UniformType::Vec2);
    // Interaction 1 is hover and 2 is pressed. Pressed sets both flags, so a shader that reads
    // u_hover alone keeps its hover look during a press.
    set_uniform(uniforms_, "u_hover", floats(interaction == 1 || interaction == 2 ? 1.0f : 0.0f), UniformType::Float);
    set_uniform(uniforms_, "u_pressed", floats(interaction == 2 ? 1.0f : 0.0f), UniformType::Float);
    const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    // The draw must sit between begin and end for the same material, and uniforms_ must not change
    // before the pass begins.
    backend_.begin_material_pass(visual.material, uniforms_);
    backend_.draw_material_quad(visual.material, centre, glm::vec2(rect.width, rect.height), faded(visual.color), z);
    backend_.end_material_pass(visual.material);
}

// Resolves the style itself for callers that don't have one. render_element calls draw_panel
// directly with the style it has already tested.
void UIRenderer::render_panel(Element& element, const ShaderUniformsTrait* material) {
    draw_panel(element, material, resolve_element_style(context_, element));
}

// Paints shadow, then fill, then border. Shadow and fill share a z, so their call order keeps the
// shadow behind.
void UIRenderer::draw_panel(Element& element, const ShaderUniformsTrait* material, const ResolvedStyle& style) {
    const Rect rect = element_rect(element);
    const int z = element.computed_z;

    if (shadow_visible(style)) {
        backend_.draw_box_shadow(rect, faded(style.shadow_color), z, style.radii.largest(),
                                 glm::vec2(style.shadow.x, style.shadow.y), style.shadow.z, style.shadow.w);
    }
    if (visual_visible(style.visual)) {
        // The image state is looked up only for a textured visual with a real area. Without a
        // lookup function or a result, the style's visual is drawn unchanged.
        const ImageDrawState* image =
            style.visual.texture.valid() && rect.width > 0.0f && rect.height > 0.0f && image_lookup_
                ? image_lookup_(element.id)
                : nullptr;
        if (image == nullptr) {
            draw_visual(style.visual, rect, z, material, &element, style.radii);
        } else {
            draw_visual(substitute_image_visual(style.visual, *image, rect), rect, z, material, &element,
                        style.radii);
            if (image->load_state == ImageLoadStatus::Loading && image->shimmer) {
                // current_opacity_ already goes into this alpha, so the plain fill is used; the
                // fading variant would apply it a second time.
                const float a = shimmer_alpha(time, rect.x, current_opacity_);
                fill_solid_rect(rect, glm::vec4(1.0f, 1.0f, 1.0f, a), z);
            }
        }
    }
    if (style.border_width > 0.0f && style.border_sides != 0) {
        const glm::vec4 color = faded(style.border_color);
        const float w = style.border_width;
        // 15 means all four sides, and a single stroke can then follow the rounded corners.
        // Partial borders are built from straight strips below.
        if (style.border_sides == 15) {
            backend_.stroke_rounded_rect(rect, color, z + 1, style.radii, w);
            return;
        }
        if (rounded(style.radii)) {
            warn_once(element, RenderWarn::CornerRadius,
                      "UIRenderer: border_sides!=All + corner_radius>0 не поддерживается для elem='{}'; рисуем "
                      "прямые стороны");
        }
        // The bits are 1 for top, 2 for right, 4 for bottom and 8 for left. The strips lie inside
        // the rectangle, so a border does not enlarge the panel: with a height of 50 and a width
        // of 2, the bottom strip starts at 48.
        if ((style.border_sides & 1) != 0) fill_solid_rect(Rect{rect.x, rect.y, rect.width, w}, color, z + 1);
        if ((style.border_sides & 4) != 0) {
            fill_solid_rect(Rect{rect.x, rect.y + rect.height - w, rect.width, w}, color, z + 1);
        }
        if ((style.border_sides & 8) != 0) fill_solid_rect(Rect{rect.x, rect.y, w, rect.height}, color, z + 1);
        if ((style.border_sides & 2) != 0) {
            fill_solid_rect(Rect{rect.x + rect.width - w, rect.y, w, rect.height}, color, z + 1);
        }
    }
}

}  // namespace ui2
