/*
 * Converts between the single-value TextFace and the weight-plus-slant FaceStyle, and layers
 * partly filled font specs over one another. Fields in a FontSpec are optional, so specs are
 * stacked with overlay first and the gaps are filled at the end, either from fixed defaults
 * (resolved_font) or from the font behind an existing metrics object (resolve_metrics). Both
 * endings pass the face through normalized_face_style, so they yield just the faces TextFace can
 * name.
 */
#include "diagram/style/font_spec.hpp"

#include "diagram/layout/text_metrics.hpp"

namespace diagram {

TextFace text_face_of(ui2::text::FaceStyle face) noexcept {
    using ui2::text::FontWeight;
    if (face.italic != ui2::text::FontSlant::Upright) {
        return face.weight == FontWeight::Regular ? TextFace::Italic : TextFace::BoldItalic;
    }
    switch (face.weight) {
        case FontWeight::SemiBold: return TextFace::SemiBold;
        case FontWeight::Bold: return TextFace::Bold;
        default: return TextFace::Regular;
    }
}

ui2::text::FaceStyle face_style_of(TextFace face) noexcept {
    using ui2::text::FontSlant;
    using ui2::text::FontWeight;
    switch (face) {
        case TextFace::SemiBold: return {FontWeight::SemiBold, FontSlant::Upright};
        case TextFace::Bold: return {FontWeight::Bold, FontSlant::Upright};
        case TextFace::Italic: return {FontWeight::Regular, FontSlant::Italic};
        case TextFace::BoldItalic: return {FontWeight::Bold, FontSlant::Italic};
        default: return {};
    }
}

ui2::text::FaceStyle normalized_face_style(ui2::text::FaceStyle face) noexcept {
    // TextFace has no semi-bold italic, so the round trip changes that pair: SemiBold with Italic
    // becomes BoldItalic and comes back as Bold with Italic.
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
    out.face = normalized_face_style(
        {weight.value_or(ui2::text::FontWeight::Regular), style.value_or(ui2::text::FontSlant::Upright)});
    return out;
}

const layout::ITextMetrics& FontSpec::resolve_metrics(const layout::ITextMetrics& base) const {
    // An empty spec hands back the caller's own object, with no cache lookup.
    if (!is_set()) return base;
    const std::uint32_t key = base.font_key();
    const ui2::text::FaceStyle base_face = layout::font_key_face(key);
    const ui2::text::FaceStyle face =
        normalized_face_style({weight.value_or(base_face.weight), style.value_or(base_face.italic)});
    const ui2::text::FontRole role = family.value_or(layout::font_key_role(key));
    return layout::cached_thread_metrics(role, face, size.value_or(base.font_metrics().size_px));
}

}  // namespace diagram
