/*
 * Computes where popups and dialogs go inside the viewport and applies the result to interface
 * elements. place_beside_anchor asks choose_popup_side for the side with the most room, centres
 * the popup along that side of the anchor, and falls back to the middle of the viewport when even
 * that side is too small. The position functions are pure; set_floating_geometry and
 * build_dialog_title_bar change the UI context.
 */
#include "app/bootstrap/floating_placement.hpp"

#include <algorithm>
#include <array>

#include "app/bootstrap/font_resources.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

// Each axis is handled alone. With a viewport of 100 and a size of 30, position 90 becomes 70 and
// position -5 becomes 0. Something larger than the viewport starts at 0, so its top left corner
// stays visible.
glm::vec2 clamp_to_viewport(glm::vec2 position, glm::vec2 size, glm::vec2 viewport) {
    const auto axis = [](float p, float s, float v) { return p < 0.0f ? 0.0f : std::min(p, std::max(0.0f, v - s)); };
    return {axis(position.x, size.x, viewport.x), axis(position.y, size.y, viewport.y)};
}

glm::vec2 center_in_viewport(glm::vec2 size, glm::vec2 viewport) {
    return {std::max(0.0f, (viewport.x - size.x) * 0.5f), std::max(0.0f, (viewport.y - size.y) * 0.5f)};
}

// Each number is the space left over on that side once the gap and the popup are taken off; a
// negative one means it does not fit. For a 50 by 20 anchor at 100,100 in an 800 by 600 viewport,
// with a 200 by 100 popup and a gap of 10, the rooms are 370 below, 440 right, -10 above and -110
// left, so Right wins.
PopupSide choose_popup_side(const ui2::Rect& anchor, glm::vec2 viewport, glm::vec2 popup, float gap) {
    const std::array<std::pair<PopupSide, float>, 4> rooms{{
        {PopupSide::Below, viewport.y - (anchor.y + anchor.height) - (gap + popup.y)},
        {PopupSide::Right, viewport.x - (anchor.x + anchor.width) - (popup.x + gap)},
        {PopupSide::Above, anchor.y - (gap + popup.y)},
        {PopupSide::Left, anchor.x - (popup.x + gap)},
    }};
    std::pair<PopupSide, float> best = rooms[0];
    for (const auto& room : rooms) {
        // The strict comparison lets the earlier entry win a tie, so the order of the table is the
        // order of preference.
        if (room.second > best.second) best = room;
    }
    return best.first;
}

// Only the axis pointing away from the anchor is tested for fit; the other is left to the clamp.
// In the example of choose_popup_side the popup lands at 160,60.
glm::vec2 place_beside_anchor(const ui2::Rect& anchor, glm::vec2 popup, glm::vec2 viewport, float gap) {
    const float mid_x = anchor.x + anchor.width * 0.5f - popup.x * 0.5f;
    const float mid_y = anchor.y + anchor.height * 0.5f - popup.y * 0.5f;
    glm::vec2 at{0.0f};
    bool fits = false;
    switch (choose_popup_side(anchor, viewport, popup, gap)) {
    case PopupSide::Below:
        at = {mid_x, anchor.y + anchor.height + gap};
        fits = at.y + popup.y <= viewport.y;
        break;
    case PopupSide::Right:
        at = {anchor.x + anchor.width + gap, mid_y};
        fits = at.x + popup.x <= viewport.x;
        break;
    case PopupSide::Above:
        at = {mid_x, anchor.y - gap - popup.y};
        fits = at.y >= 0.0f;
        break;
    case PopupSide::Left:
        at = {anchor.x - gap - popup.x, mid_y};
        fits = at.x >= 0.0f;
        break;
    }
    // The chosen side has the most room, so if the popup does not fit there it fits on no side.
    return fits ? clamp_to_viewport(at, popup, viewport) : center_in_viewport(popup, viewport);
}

// An element that no longer exists is passed over silently. The layout mark is needed because the
// fields are written directly.
void set_floating_geometry(ui2::UIContext& ui, std::uint32_t element, glm::vec2 size, glm::vec2 position) {
    ui2::Element* e = ui.find_element(element);
    if (e == nullptr) return;
    e->width = ui2::Size::fixed(size.x);
    e->height = ui2::Size::fixed(size.y);
    e->position = position;
    ui.mark_dirty(element, ui2::Dirty::Layout);
}

// The bar must be created first, since its id is the label's parent. The returned pair is the
// bar's id, then the title's. An id of about names the elements about_title_bar and about_title.
std::pair<std::uint32_t, std::uint32_t> build_dialog_title_bar(ui2::UIContext& ui, std::uint32_t parent,
                                                               std::string_view id, std::string title,
                                                               float radius, const FontResources& fonts) {
    ui2::ElementBuilder bar;
    bar.name(std::string(id) + "_title_bar")
        .width(ui2::Size::fill(1.0f))
        .height(ui2::Size::fixed(30.0f))
        .corner_radii({radius, radius, 0.0f, 0.0f})
        .panel_color({0.161f, 0.18f, 0.22f, 1.0f});
    const std::uint32_t bar_id = ui.create(std::move(bar), parent);

    const ui2::TextStyle style{ui2::style_family(fonts.regular), ui2::TextFace::Regular, fonts.scaled_px(13),
                               glm::vec4(0.757f, 0.78f, 0.816f, 1.0f)};
    ui2::ElementBuilder label;
    label.name(std::string(id) + "_title")
        .width(ui2::Size::flex(1.0f))
        .height(ui2::Size::fill(1.0f))
        .padding(glm::vec4{10.0f, 0.0f, 0.0f, 0.0f})
        .text(std::move(title))
        .text_style(style)
        .text_align(ui2::TextAlign::Centre, ui2::TextAlign::Centre);
    const std::uint32_t title_id = ui.create(std::move(label), bar_id);
    return {bar_id, title_id};
}

}  // namespace app
