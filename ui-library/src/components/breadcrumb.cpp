/*
 * Builds a breadcrumb bar as a tree of UI elements, one per item, with separator texts between
 * them in the text style and a plain gap in the pill style. With scroll overflow the segments sit
 * in a row inside a clipped viewport between two chevrons; otherwise they are direct children of
 * the bar. breadcrumb_bar hands the created ids back in a BreadcrumbResult, which the rebuild and
 * refresh functions need again. Filling a scrolling bar ends with a layout pass, a scroll to the
 * end and a chevron refresh, in that order. After a later change of offset,
 * refresh_breadcrumb_chevrons brings the chevrons up to date.
 */
#include "ui2/components/breadcrumb.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/elements/button_palette.hpp"
#include "ui2/elements/themed_button.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/render_context/icon_provider.hpp"

namespace ui2 {

namespace {

constexpr uint8_t kVertical = 1;
constexpr uint8_t kHorizontal = 2;
constexpr float kPillGap = 2.0f;
// Applied on both sides, so a separator is its text width plus 8.
constexpr float kSeparatorPadding = 4.0f;
// Being below 1, it keeps a fifth of the old view in sight: a viewport 300 wide moves by 240.
constexpr float kPageFraction = 0.8f;
// Offsets this close to an end count as being at the end, so float rounding does not leave a
// chevron enabled with nothing to scroll to.
constexpr float kScrollSlack = 0.5f;

// Config values already merged with the theme, so the segment and chevron builders below read no
// theme themselves.
struct BreadcrumbPalette {
    glm::vec4 text{0.0f};
    glm::vec4 hover{0.0f};
    glm::vec4 current{0.0f};
    glm::vec4 separator{0.0f};
    glm::vec4 button_bg{0.0f};
    glm::vec4 pill_bg{0.0f};
    glm::vec4 accent{0.0f};
    float corner_radius = 0.0f;
    int32_t font_size = 0;
    FontHandle font{};
};

Visual solid(glm::vec4 color) { return Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, color}; }

TextStyle text_style(const BreadcrumbPalette& p, glm::vec4 color) {
    return TextStyle{FontFamilyHandles{p.font}, TextFace::Regular, p.font_size, color};
}

// Zero or a negative height selects the theme's row height. In scroll mode the result is also the
// width of the chevrons.
float resolved_height(const BreadcrumbConfig& config, const UITheme& t) {
    return config.height > 0.0f ? config.height : t.row_height;
}

// The theme is looked up from the bar, so the bar must exist first. Button, pill, accent and
// corner values come from the theme alone; the rest give way to the config where it sets them.
BreadcrumbPalette make_breadcrumb_palette(UIContext& ctx, ElementId bar, const BreadcrumbConfig& config) {
    const UITheme& t = theme_for(ctx, bar);
    BreadcrumbPalette p;
    p.text = config.text_color.value_or(t.color_text_secondary);
    p.hover = config.hover_color.value_or(t.color_accent);
    p.current = config.current_color.value_or(t.color_text_primary);
    p.separator = config.separator_color.value_or(t.color_text_dim);
    p.button_bg = t.color_button_bg;
    p.pill_bg = t.color_bg_surface;
    p.accent = t.color_accent;
    p.corner_radius = t.corner_radius_sm;
    p.font_size = config.font_size > 0 ? config.font_size : t.font_size_body;
    p.font = config.font.valid() ? config.font : t.ui_font.regular;
    return p;
}

// Copies callback and label, so the closure does not depend on the config after the build. The
// index is the position at build time, so a changed item list needs a rebuild.
std::function<void()> make_segment_click(const BreadcrumbCallbacks& callbacks, const std::string& label, int index) {
    return [on_click = callbacks.on_segment_click, label, index] {
        // The callback may destroy the bar, and with it this closure.
        const std::function<void(int, std::string_view)> call = on_click;
        const std::string text = label;
        // The view points into the local copy and holds for the duration of the call; a receiver
        // that keeps the text must copy it. An empty callback makes the click do nothing.
        if (call) call(index, text);
    };
}

// The chevron steps the viewport by 0.8 of its width towards `direction`.
std::function<void()> make_chevron_page_scroll(UIContext& ctx, ElementId viewport, int direction) {
    // The context is held by address and must outlive the button. The viewport is held by id and
    // looked up on each click, so a click after it is gone does nothing.
    return [context = &ctx, viewport, direction] {
        UIContext& c = *context;
        const Element* e = c.find_element(viewport);
        ScrollTrait* s = c.try_trait<ScrollTrait>(viewport);
        if (!e || !s) return;
        const glm::vec2 old = s->offset;
        // An axis whose flag is not set ends up at offset zero.
        glm::vec2 now{0.0f};
        if (s->flags & kHorizontal) {
            // With a width of 300, an offset of 100 and direction -1 this gives 100 - 240 = -140,
            // clamped to 0.
            const float step = kPageFraction * e->computed_size.x * static_cast<float>(direction);
            now.x = std::clamp(old.x + step, 0.0f, s->max_offset.x);
        }
        if (s->flags & kVertical) now.y = std::clamp(old.y, 0.0f, s->max_offset.y);
        s->offset = now;
        // Passes the distance left after clamping, not the wanted step, so a click at the end of
        // the range passes zero.
        scroll_by(c, viewport, now - old);
    };
}

// Sets no click handler: the left chevron is created before the viewport whose id the handler
// needs, so breadcrumb_bar adds both handlers afterwards.
ElementId create_chevron(UIContext& ctx, ElementId bar, const BreadcrumbConfig& config, const BreadcrumbPalette& p,
                         float height, bool left) {
    ButtonTrait b;
    // Starts disabled; refresh_breadcrumb_chevrons enables it once the layout shows there is
    // something to scroll to.
    b.enabled = false;
    set_button_palette(b, p.button_bg);
    // Icon 0 means the provider has none by that name, and a text glyph takes its place.
    const uint32_t icon = lookup_icon(config.icons, left ? "chevron-left" : "chevron-right");
    if (icon != 0) {
        b.icon_provider = config.icons;
        b.icon_id = static_cast<int32_t>(icon);
        b.icon_tint = p.text;
        if (p.font_size > 0) b.icon_size = glm::vec2(static_cast<float>(p.font_size));
    } else {
        b.label = left ? "\u2039" : "\u203A";
        b.label_style = text_style(p, p.text);
    }
    ElementBuilder chevron;
    chevron.name(left ? "breadcrumb_chevron_left" : "breadcrumb_chevron_right")
        .width(Size::fixed(height))
        .height(Size::fill())
        .corner_radius(p.corner_radius)
        .interactable(true)
        .focusable(true)
        .button(std::move(b));
    return ctx.create(std::move(chevron), bar);
}

// Fit wide, full height, its one text inside the padding on either side.
ElementBuilder segment_frame(float padding) {
    ElementBuilder frame;
    frame.width(Size::fit())
        .height(Size::fill())
        .layout(LayoutDirection::Vertical, 0.0f)
        .padding(glm::vec4{padding, 0.0f, padding, 0.0f});
    return frame;
}

// Index must lie within config.items, as it is used unchecked. The label is plain text, so hover
// feedback comes from handlers that rewrite its colour.
ElementId create_text_segment(UIContext& ctx, ElementId parent, const BreadcrumbConfig& config,
                              const BreadcrumbCallbacks& callbacks, const BreadcrumbPalette& p, int index,
                              bool clickable, glm::vec4 color) {
    const std::string& label = config.items[static_cast<size_t>(index)].label;
    ElementBuilder segment = segment_frame(config.padding);
    segment.text(label)
        .text_style(text_style(p, color))
        .text_align(TextAlign::Start, TextAlign::Centre);
    if (clickable) segment.interactable(true).on_click(make_segment_click(callbacks, label, index));
    const ElementId id = ctx.create(std::move(segment), parent);
    if (id == 0 || !clickable) return id;
    if (PointerTrait* pointer = ctx.try_trait<PointerTrait>(id)) {
        // Captures the id instead of the trait's address and looks the label up at each hover, so
        // a label that has gone is skipped.
        const auto recolor = [context = &ctx, id](glm::vec4 to) {
            return [context, id, to] {
                if (LabelTrait* l = context->try_trait<LabelTrait>(id)) l->style.color = to;
                context->mark_dirty(id, Dirty::Paint);
            };
        };
        pointer->on_hover = recolor(p.hover);
        // Returns to the colour given at build time, not to whatever the label had when the hover
        // began.
        pointer->on_hover_end = recolor(color);
    }
    return id;
}

// A clickable pill is a button with its own state visuals; any other pill is plain text, with a
// panel behind it if it is the last.
ElementId create_pill_segment(UIContext& ctx, ElementId parent, const BreadcrumbConfig& config,
                              const BreadcrumbCallbacks& callbacks, const BreadcrumbPalette& p, int index,
                              bool clickable, bool last, glm::vec4 color) {
    const std::string& label = config.items[static_cast<size_t>(index)].label;
    ElementBuilder segment = segment_frame(config.padding);
    segment.corner_radius(p.corner_radius);
    if (clickable) {
        ButtonTrait b;
        b.label = label;
        // Equal to the color argument here, because create_segments never makes the last segment
        // clickable.
        b.label_style = text_style(p, p.text);
        b.on_click = make_segment_click(callbacks, label, index);
        b.normal = solid(p.pill_bg);
        b.hovered = solid(p.button_bg);
        // Darkens the hover colour by a fifth and keeps its alpha: a channel of 0.5 becomes 0.4.
        b.pressed = solid({p.button_bg.r * 0.8f, p.button_bg.g * 0.8f, p.button_bg.b * 0.8f, p.button_bg.a});
        b.disabled = solid(p.pill_bg);
        segment.interactable(true).focusable(true).button(std::move(b));
    } else {
        segment.text(label).text_style(text_style(p, color)).text_align(TextAlign::Centre, TextAlign::Centre);
        if (last) segment.panel_color(p.accent);
    }
    return ctx.create(std::move(segment), parent);
}

// Appends to segment_ids, so the list must be empty on entry. Ids are pushed even when creation
// returns 0, which keeps position i in the list matched to item i.
void create_segments(UIContext& ctx, BreadcrumbResult& bar, ElementId parent, const BreadcrumbConfig& config,
                     const BreadcrumbCallbacks& callbacks) {
    const BreadcrumbPalette p = make_breadcrumb_palette(ctx, bar.bar, config);
    bar.segment_ids.reserve(config.items.size());
    const int count = static_cast<int>(config.items.size());
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        const glm::vec4 color = last ? p.current : p.text;
        // The last item stands for the current place and takes no clicks even if flagged: of three
        // clickable items, 0 and 1 react.
        const bool clickable = config.items[static_cast<size_t>(i)].clickable && !last;
        if (config.style == BreadcrumbStyle::Pills) {
            // Pills get no separator element; their spacing is the layout gap of the parent.
            bar.segment_ids.push_back(create_pill_segment(ctx, parent, config, callbacks, p, i, clickable, last, color));
            continue;
        }
        bar.segment_ids.push_back(create_text_segment(ctx, parent, config, callbacks, p, i, clickable, color));
        if (last) continue;
        // Separators follow each item but the last, and their ids are not recorded. A rebuild
        // removes them through destroy_children.
        ElementBuilder separator = segment_frame(kSeparatorPadding);
        separator.text(config.separator)
            .text_style(text_style(p, p.separator))
            .text_align(TextAlign::Centre, TextAlign::Centre);
        ctx.create(std::move(separator), parent);
    }
}

void scroll_breadcrumb_to_end(UIContext& ctx, const BreadcrumbResult& bar) {
    // max_offset depends on the size of the new content, so the layout must run before it is read.
    ctx.update_layout();
    ScrollTrait* s = ctx.try_trait<ScrollTrait>(bar.viewport);
    if (!s) return;
    const glm::vec2 old = s->offset;
    s->offset.x = s->max_offset.x;
    // The difference can be negative: after a rebuild with fewer items an offset of 200 and a new
    // maximum of 120 give -80.
    scroll_by(ctx, bar.viewport, s->offset - old);
    refresh_breadcrumb_chevrons(ctx, bar);
}

// In scroll mode the bar also holds the chevrons and the viewport, so the segments have a row of
// their own that a rebuild can empty without touching those.
ElementId segments_parent(const BreadcrumbResult& bar) { return bar.segments != 0 ? bar.segments : bar.bar; }

void set_chevron_enabled(UIContext& ctx, ElementId chevron, bool enabled) {
    ButtonTrait* b = ctx.try_trait<ButtonTrait>(chevron);
    // Leaving early when nothing changes avoids a needless repaint.
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    // A leave while disabled left the disabled state, which would keep showing.
    if (enabled && b->state == ControlState::Disabled) b->state = ControlState::Normal;
    ctx.mark_dirty(chevron, Dirty::Paint);
}

}  // namespace

// Returns an empty result if the bar itself cannot be created. In scroll mode the left chevron,
// viewport and right chevron are created in that order, which is their order as children of the
// horizontal bar.
BreadcrumbResult breadcrumb_bar(UIContext& ctx, ElementId parent, const BreadcrumbConfig& config,
                                const BreadcrumbCallbacks& callbacks) {
    const UITheme& t = theme_for(ctx, parent);
    const float height = resolved_height(config, t);
    const bool scrolls = config.overflow == BreadcrumbOverflow::Scroll;
    const bool pills = config.style == BreadcrumbStyle::Pills;

    BreadcrumbResult result;
    ElementBuilder frame;
    frame.name("breadcrumb")
        .width(config.width)
        .height(Size::fixed(height))
        .layout(LayoutDirection::Horizontal, pills && !scrolls ? kPillGap : 0.0f);
    if (config.background_color) frame.panel_color(*config.background_color);
    result.bar = ctx.create(std::move(frame), parent);
    if (result.bar == 0) return {};

    if (scrolls) {
        if (config.width.mode == Size::Mode::Fit) {
            log::write_line(log::Level::Warn,
                            "breadcrumb: overflow=Scroll with Fit width -- the container grows with its content and "
                            "overflow never triggers; give it a bounded width (Fill/Flex/Fixed)");
        }
        const BreadcrumbPalette p = make_breadcrumb_palette(ctx, result.bar, config);
        result.chevron_left = create_chevron(ctx, result.bar, config, p, height, true);

        ElementBuilder viewport;
        viewport.name("breadcrumb_viewport")
            .width(Size::flex())
            .height(Size::fill())
            .layout(LayoutDirection::Horizontal, 0.0f)
            .clip_children(true)
            .scroll(kHorizontal);
        // The scroll() call above sets up scroll_, so these writes must follow it.
        viewport.scroll_->show_scrollbars = false;
        viewport.scroll_->thickness = 6.0f;
        result.viewport = ctx.create(std::move(viewport), result.bar);

        ElementBuilder segments;
        segments.name("breadcrumb_segments")
            .width(Size::fit())
            .height(Size::fill())
            .layout(LayoutDirection::Horizontal, pills ? kPillGap : 0.0f);
        result.segments = ctx.create(std::move(segments), result.viewport);
        result.chevron_right = create_chevron(ctx, result.bar, config, p, height, false);
        // Without a viewport or row there is nowhere to put segments. The ids made so far are
        // returned and the chevrons stay disabled.
        if (result.viewport == 0 || result.segments == 0) return result;

        // Written into the built records: outside the input gate.
        if (ButtonTrait* b = ctx.try_trait<ButtonTrait>(result.chevron_left)) {
            b->on_click = make_chevron_page_scroll(ctx, result.viewport, -1);
        }
        if (ButtonTrait* b = ctx.try_trait<ButtonTrait>(result.chevron_right)) {
            b->on_click = make_chevron_page_scroll(ctx, result.viewport, +1);
        }
    }
    create_segments(ctx, result, segments_parent(result), config, callbacks);
    // Opens at the end, so the last item, the current one, is in view.
    if (result.viewport != 0) scroll_breadcrumb_to_end(ctx, result);
    return result;
}

// Replaces the segments and separators but keeps the bar, viewport and chevrons. The arrangement
// follows the ids in bar, so a changed overflow mode or height in the config has no effect here.
void rebuild_breadcrumb_segments(UIContext& ctx, BreadcrumbResult& bar, const BreadcrumbConfig& config,
                                 const BreadcrumbCallbacks& callbacks) {
    if (bar.bar == 0) return;
    const ElementId parent = segments_parent(bar);
    // Cleared before the check below, so the result keeps no segment ids of a destroyed bar.
    bar.segment_ids.clear();
    if (!ctx.contains(parent)) return;  // the bar was destroyed
    ctx.destroy_children(parent);
    create_segments(ctx, bar, parent, config, callbacks);
    if (bar.viewport != 0) scroll_breadcrumb_to_end(ctx, bar);
}

// Does nothing for a bar without a viewport.
void refresh_breadcrumb_chevrons(UIContext& ctx, const BreadcrumbResult& bar) {
    if (bar.viewport == 0) return;
    const ScrollTrait* s = ctx.try_trait<ScrollTrait>(bar.viewport);
    if (!s) return;
    const float x = s->offset.x;
    const float max = s->max_offset.x;
    set_chevron_enabled(ctx, bar.chevron_left, x > kScrollSlack);
    // With a maximum of 120, offset 120 enables the left chevron alone and offset 0 the right one
    // alone. With a maximum of 0 both are disabled.
    set_chevron_enabled(ctx, bar.chevron_right, x < max - kScrollSlack);
}

}  // namespace ui2
