// The closed box of a dropdown: its state colours, border, shown text and arrow.

#include <optional>

#include "ui2/core/context.hpp"
#include "ui2/elements/text_placement.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"

namespace ui2 {

namespace {

Rect rect_of(const Element& e) {
    return Rect{e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
}

}  // namespace

void UIRenderer::render_dropdown_box(Element& element) {
    const DropdownTrait* dropdown = context_->try_trait_at<DropdownTrait>(current_slot_);
    if (dropdown == nullptr) return;
    const UITheme& theme = context_theme() != nullptr ? *context_theme() : default_theme();
    const bool open = dropdown->is_open != 0;
    RenderVisual box;
    box.kind = VisualKind::Fill;
    // This default also serves the hovered state, which changes the fill but not the border.
    glm::vec4 border = theme.dropdown.border_normal;
    // The order sets the priority: disabled wins over open, and open over hovered.
    if (!dropdown->enabled) {
        box.color = theme.dropdown.bg_disabled;
        border = theme.dropdown.border_disabled;
    } else if (open) {
        box.color = theme.dropdown.bg_open;
        border = theme.dropdown.border_open;
    } else if (dropdown->hovered) {
        box.color = theme.dropdown.bg_hover;
    } else {
        // The record's own box colour stands in for the normal state.
        box.color = dropdown->box_color.a > 0.0f ? dropdown->box_color : theme.dropdown.bg_normal;
    }
    const float r = theme.dropdown.corner_radius;
    const CornerRadii radii{r, r, r, r};
    const Rect rect = rect_of(element);
    if (visual_visible(box)) draw_visual(box, rect, element.computed_z + 3, nullptr, &element, radii);
    if (theme.dropdown.border_width > 0.0f && border.a > 0.0f) {
        backend_.stroke_rounded_rect(rect, faded(border), element.computed_z + 1, radii, theme.dropdown.border_width);
    }
}

void UIRenderer::render_dropdown_content(Element& element) {
    const DropdownTrait* dropdown = context_->try_trait_at<DropdownTrait>(current_slot_);
    if (!text_.usable() || dropdown == nullptr) return;
    const TextStyle& text_style = dropdown->popup_style.text_style;
    const std::optional<FontFaceChoice> face = resolve_font_face(text_style, theme_fonts());
    // Without a valid face neither the text nor the arrow is drawn.
    if (!face || !face->handle.valid()) return;
    const UITheme& theme = context_theme() != nullptr ? *context_theme() : default_theme();
    const float size = static_cast<float>(text_style.size);
    const Rect rect = rect_of(element);
    // Padding on both sides and a square of the font size for the arrow are taken off: a box 200
    // wide with padding 10 and size 16 leaves 164.
    const float available = rect.width - 2.0f * dropdown->padding_x - size;
    // The negated test also returns on NaN, and the arrow is dropped along with the text.
    if (!(available > 0.0f)) return;

    // A negative index, or one past the end such as 3 with three options, shows the placeholder
    // instead of reading outside the list.
    const bool has_item = dropdown->selected >= 0 && static_cast<std::size_t>(dropdown->selected) < dropdown->options.size();
    const glm::vec4 item_color = text_style.color.value_or(theme.color_text_primary);
    const glm::vec4 placeholder_color =
        dropdown->has_placeholder_color ? dropdown->placeholder_color : theme.color_placeholder;
    LabelTextRequest request;
    request.font = face->handle;
    request.text = has_item ? std::string_view(dropdown->options[static_cast<std::size_t>(dropdown->selected)])
                            : std::string_view(dropdown->placeholder);
    request.style.v_align = TextAlign::Centre;
    request.style.size_px = text_style.size;
    request.style.line_spacing = 1.2f;
    request.style.snap_to_pixels = 1;
    request.wraps = true;
    request.wrap_mode = TextOverflow::Ellipsis;
    request.wrap_width = available;
    request.wrap_limit = 0;
    // Empty text skips the label alone; the arrow below is still drawn.
    if (!request.text.empty()) {
        const LabelLayoutCache::Result layout = label_cache_.plain_layout(current_slot_, element.id, request, text_);
        TextRunStyle style = request.style;
        // Colour and layer are set on a copy after the lookup, so they play no part in the request
        // and a fade leaves it unchanged.
        style.color = faded(has_item ? item_color : placeholder_color);
        style.layer = element.computed_z + 4;
        // The y passed is the middle of the box because the style's v_align is Centre.
        draw_layout_cached(*layout.layout, layout.key,
                           glm::vec2(rect.x + dropdown->padding_x, rect.y + rect.height * 0.5f), style);
    }

    // The arrow is one glyph, shaped and drawn on the spot.
    TextRunStyle arrow;
    // The arrow keeps the item colour even while the placeholder is shown.
    arrow.color = faded(item_color);
    arrow.h_align = TextAlign::Centre;
    arrow.v_align = TextAlign::Centre;
    arrow.size_px = text_style.size;
    arrow.line_spacing = 1.2f;
    arrow.layer = element.computed_z + 4;
    arrow.snap_to_pixels = 1;
    const text::TextLayout glyph = text_.renderer->layout_text(face->handle, dropdown->is_open != 0 ? "^" : "v", arrow);
    // This is the middle of the square held back from available. For a box at x 0, 200 wide, with
    // padding 10 and size 16 it is 182, so the square runs from 174 to 190 and the label's room
    // ends at 174.
    const glm::vec2 centre(rect.x + rect.width - dropdown->padding_x - size * 0.5f, rect.y + rect.height * 0.5f);
    // Half the glyph's width is subtracted by hand because the arrow style is given no box width
    // to centre in; a glyph 8 wide centred on 182 starts at 178.
    draw_layout(text_, glyph, glm::vec2(centre.x - glyph.width * 0.5f, centre.y), arrow, 0, kAllLines, backend_,
                dpi_scale_);
}

}  // namespace ui2
