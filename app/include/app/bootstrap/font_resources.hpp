#pragma once

// The application's UI and editor font families with the scales they were
// loaded at, served to the UI library as its font resolver.

#include <cstdint>

#include "ui2/text/font_spec.hpp"
#include "ui2/text/text_measure.hpp"

namespace app {

struct FontResources final : ui2::text::IFontResolver {
    ui2::text::FontFamily regular;    // the UI faces
    ui2::text::FontFamily monospace;  // the editor faces
    float display_scale = 1.0f;
    float font_scale = 1.0f;  // UI_FONT_SCALE, or its default
    ui2::IUITextMeasure* text_measurer = nullptr;  // the UI system's; not owned

    // trunc(px x font scale), at least 1.
    int scaled_px(int px) const noexcept;
    float ui_font_scale() const noexcept { return font_scale; }
    void set_text_measurer(ui2::IUITextMeasure* measurer) noexcept { text_measurer = measurer; }
    bool has_text_measurer() const noexcept { return text_measurer != nullptr; }

    // The monospace faces for the monospace role, the UI faces otherwise.
    const ui2::text::FontFamily& resolve(ui2::text::FontRole role) override;
    ui2::FontHandle base_face(ui2::text::FontRole role) const noexcept;
    // style: the weight in the low byte (0 regular, 1 semibold, 2 bold),
    // italic from 256 on. The nearest face the family has, down to regular.
    ui2::FontHandle face_for(ui2::text::FontRole role, std::uint16_t style) const noexcept;
    ui2::text::SizedFont font_for(ui2::text::FontRole role, int px, std::uint16_t style) const;
};

}  // namespace app
