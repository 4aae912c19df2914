/*
 * Chooses a font face for a role and a packed style number, and turns nominal sizes into scaled
 * ones. A face the family lacks is replaced by the nearest one listed for that style, and in the
 * end by the regular face.
 */
#include "app/bootstrap/font_resources.hpp"

#include <cmath>
#include <initializer_list>

namespace app {

namespace {

constexpr std::uint16_t kItalic = 256;
constexpr float kLineSpacing = 1.2f;

// The first of the faces the family has; regular when none of them.
ui2::FontHandle first_present(const ui2::text::FontFamily& family,
                                    std::initializer_list<ui2::FontHandle> faces) noexcept {
    for (const ui2::FontHandle& face : faces) {
        if (face.valid()) return face;
    }
    return family.regular;
}

}  // namespace

// Cuts off the fraction and keeps the result within 1 to 10000: 13 at a scale of 1.5 is 19.5 and
// gives 19. Limiting before the cast keeps huge values out of the int conversion.
int FontResources::scaled_px(int px) const noexcept {
    const float scaled = std::trunc(static_cast<float>(px) * font_scale);
    if (!(scaled >= 1.0f)) return 1;  // NaN too
    if (scaled > 10000.0f) return 10000;
    return static_cast<int>(scaled);
}

const ui2::text::FontFamily& FontResources::resolve(ui2::text::FontRole role) {
    return role == ui2::text::FontRole::monospace ? monospace : regular;
}

ui2::FontHandle FontResources::base_face(ui2::text::FontRole role) const noexcept {
    return role == ui2::text::FontRole::monospace ? monospace.regular : regular.regular;
}

// The low byte of style is the weight, and values from 256 up are italic. Style 258 is italic with
// weight 2, so bold italic, bold, italic and regular are tried in that order. Other weights use
// the plain italic or regular face.
ui2::FontHandle FontResources::face_for(ui2::text::FontRole role, std::uint16_t style) const noexcept {
    const ui2::text::FontFamily& family = role == ui2::text::FontRole::monospace ? monospace : regular;
    const bool italic = style >= kItalic;
    const unsigned weight = style & 0xFFu;
    if (italic) {
        if (weight == 1 || weight == 2) return first_present(family, {family.bold_italic, family.bold, family.italic});
        return first_present(family, {family.italic});
    }
    if (weight == 1) return first_present(family, {family.semibold, family.bold});
    if (weight == 2) return first_present(family, {family.bold});
    return family.regular;
}

// The size is used as given; a caller that wants the font scale applied has to pass it through
// scaled_px first.
ui2::text::SizedFont FontResources::font_for(ui2::text::FontRole role, int px, std::uint16_t style) const {
    return ui2::text::make_sized_font(face_for(role, style), px, kLineSpacing);
}

}  // namespace app
