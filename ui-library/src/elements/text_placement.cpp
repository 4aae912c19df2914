/*
 * Works out where a block of text sits vertically in a box and which font handle draws it. Font
 * metrics are first reduced to a TextLineBox, from which block height, aligned origin and first
 * baseline are derived in turn. Font choice is separate: the style's own family is searched first
 * and a fallback family after it.
 */
#include "ui2/elements/text_placement.hpp"

#include <algorithm>
#include <array>

namespace ui2 {

// Spacing scales just the distance between lines, so a single line keeps its height whatever the
// spacing. The descender is added, so it counts as a positive depth below the baseline.
TextLineBox text_line_box(const text::FontMetrics& m, float line_spacing) {
    TextLineBox box;
    box.line_height = m.ascender + m.descender;
    box.line_advance = m.line_height * line_spacing;
    box.ascent = m.ascender;
    box.cap_height = m.cap_height;
    return box;
}

// The first line takes its full height and each further line adds one advance: height 16, advance
// 20 and 3 lines give 56.
float lines_height(const TextLineBox& box, int n) {
    if (n <= 0) return 0.0f;
    return box.line_height + static_cast<float>(n - 1) * box.line_advance;
}

// Shifts centred text so that the middle of the capitals, not of the ascent-descent box, lies on
// the centre. With height 16, ascent 12 and cap height 10 the shift is 1, and the capitals' middle
// is at 1 + 12 - 5 = 8, half of 16.
float centring_correction(const TextLineBox& box) {
    if (box.cap_height <= 0.0f) return 0.0f;
    return (box.line_height - box.ascent + box.cap_height - box.ascent) * 0.5f;
}

glm::vec2 aligned_text_origin(const TextLineBox& box, TextAlign v_align, float text_height, glm::vec2 origin,
                              float box_height) {
    float y = origin.y;
    if (v_align == TextAlign::Centre) {
        y = origin.y + (box_height - text_height) * 0.5f + centring_correction(box);
    } else if (v_align == TextAlign::End) {
        y = origin.y + box_height - text_height;
    }
    // Text taller than its box would start above it; the clamp pins it to the top so that it
    // overflows downwards.
    return {origin.x, std::max(origin.y, y)};
}

glm::vec2 aligned_block_origin(const TextLineBox& box, int n, TextAlign v_align, glm::vec2 origin, float box_height) {
    return aligned_text_origin(box, v_align, lines_height(box, n), origin, box_height);
}

float aligned_baseline(const TextLineBox& box, int n, TextAlign v_align, float top, float box_height) {
    return box.ascent + aligned_block_origin(box, n, v_align, {0.0f, top}, box_height).y;
}

// Alpha is scaled along with the colour channels, and the result is not clamped.
glm::vec4 scale_color(const glm::vec4& color, float f) { return color * f; }

namespace {

using Slot = FontHandle FontFamilyHandles::*;

// Slots tried for a face, most preferred first; regular always last.
std::array<Slot, 4> preferred_slots(TextFace face, size_t& count) {
    switch (face) {
        case TextFace::SemiBold:
            count = 3;
            return {&FontFamilyHandles::semibold, &FontFamilyHandles::bold, &FontFamilyHandles::regular, nullptr};
        case TextFace::Bold:
            count = 2;
            return {&FontFamilyHandles::bold, &FontFamilyHandles::regular, nullptr, nullptr};
        case TextFace::Italic:
            count = 2;
            return {&FontFamilyHandles::italic, &FontFamilyHandles::regular, nullptr, nullptr};
        case TextFace::BoldItalic:
            count = 4;
            return {&FontFamilyHandles::bold_italic, &FontFamilyHandles::bold, &FontFamilyHandles::italic,
                    &FontFamilyHandles::regular};
        default:
            count = 1;
            return {&FontFamilyHandles::regular, nullptr, nullptr, nullptr};
    }
}

std::optional<FontHandle> first_present(const FontFamilyHandles& family, TextFace face) {
    size_t count = 0;
    const auto slots = preferred_slots(face, count);
    for (size_t k = 0; k < count; ++k) {
        const FontHandle h = family.*slots[k];
        if (h.valid()) return h;
    }
    return std::nullopt;
}

}  // namespace

// The style's own family is exhausted, regular included, before the fallback is looked at: a bold
// request with just an own regular face gets that one, even if the fallback has bold. A fallback
// without a regular face is ignored. The result is built from the address of the supplying family,
// so that family should outlive its use.
std::optional<FontFaceChoice> resolve_font_face(const TextStyle& style, const FontFamilyHandles* fallback) {
    // The family that yields the handle is the one reported as its supplier.
    if (const auto own = first_present(style.family, style.face)) return FontFaceChoice{*own, &style.family};
    if (fallback && fallback->regular.valid()) {
        if (const auto theirs = first_present(*fallback, style.face)) return FontFaceChoice{*theirs, fallback};
    }
    return std::nullopt;
}

}  // namespace ui2
