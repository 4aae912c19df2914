#pragma once

#include <cstdint>
#include <optional>

#include "ui2/text/font_spec.hpp"

namespace diagram::layout {
class ITextMetrics;
}

namespace diagram {

// The five faces labels can be drawn in.
enum class TextFace : std::uint8_t {
    Regular = 0,
    SemiBold = 1,
    Bold = 2,
    Italic = 3,
    BoldItalic = 4,
};

TextFace text_face_of(ui2::text::FaceStyle face) noexcept;
ui2::text::FaceStyle face_style_of(TextFace face) noexcept;
// Semi-bold italic becomes bold italic; unknown weights become regular.
ui2::text::FaceStyle normalized_face_style(ui2::text::FaceStyle face) noexcept;

struct ResolvedFont {
    std::int32_t size = 0;
    ui2::text::FontRole role = ui2::text::FontRole::ui;
    ui2::text::FaceStyle face;

    friend bool operator==(const ResolvedFont&, const ResolvedFont&) = default;
};

// Optional label font settings of a style; each member is set on its own.
struct FontSpec {
    std::optional<std::int32_t> size;             // pixels
    std::optional<ui2::text::FontRole> family;    // proportional or monospaced
    std::optional<ui2::text::FontWeight> weight;
    std::optional<ui2::text::FontSlant> style;

    bool is_set() const noexcept { return size || family || weight || style; }
    // Members set in the other replace these; unset ones leave them alone.
    void overlay(const FontSpec& other) noexcept;
    ResolvedFont resolved_font(std::int32_t default_size) const noexcept;
    // The calling thread's metrics for these font settings over the base; the base
    // itself when nothing is set.
    const layout::ITextMetrics& resolve_metrics(const layout::ITextMetrics& base) const;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace diagram
