#include "diagram/style/font_spec.hpp"

#include "diagram/layout/text_metrics.hpp"

namespace diagram {

TextFace text_face_of(ui2::text::FaceStyle face) noexcept {
    if (face.italic != 0) return face.weight == 0 ? TextFace::Italic : TextFace::BoldItalic;
    switch (face.weight) {
        case 1: return TextFace::SemiBold;
        case 2: return TextFace::Bold;
        default: return TextFace::Regular;
    }
}

ui2::text::FaceStyle face_style_of(TextFace face) noexcept {
    switch (face) {
        case TextFace::SemiBold: return {1, 0};
        case TextFace::Bold: return {2, 0};
        case TextFace::Italic: return {0, 1};
        case TextFace::BoldItalic: return {2, 1};
        default: return {0, 0};
    }
}

ui2::text::FaceStyle normalized_face_style(ui2::text::FaceStyle face) noexcept {
    return face_style_of(text_face_of(face));
}

void FontSpec::overlay(const FontSpec& other) noexcept {
    if (other.size) size = other.size;
    if (other.family) family = other.family;
    if (other.weight) weight = other.weight;
    if (other.style) style = other.style;
}

ResolvedFont FontSpec::resolved_font(std::int32_t default_size) const noexcept {
    ResolvedFont out;
    out.size = size.value_or(default_size);
    out.role = family.value_or(ui2::text::FontRole::ui);
    out.face = normalized_face_style({weight.value_or(0), static_cast<std::uint8_t>(style.value_or(0) != 0)});
    return out;
}

const layout::ITextMetrics& FontSpec::resolve_metrics(const layout::ITextMetrics& base) const {
    if (!is_set()) return base;
    const std::uint32_t key = base.font_key();
    const ui2::text::FaceStyle base_face = layout::font_key_face(key);
    const ui2::text::FaceStyle face = normalized_face_style(
        {weight.value_or(base_face.weight), static_cast<std::uint8_t>(style ? (*style != 0) : (base_face.italic != 0))});
    const ui2::text::FontRole role = family.value_or(layout::font_key_role(key));
    return layout::cached_thread_metrics(role, face, size.value_or(base.font_metrics().size_px));
}

}  // namespace diagram
