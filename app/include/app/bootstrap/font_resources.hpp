#pragma once

// The application's UI and editor font families with the scales they were
// loaded at, served to the UI library as its font resolver.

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
    void set_text_measurer(ui2::IUITextMeasure* measurer) noexcept { text_measurer = measurer; }

    // The monospace faces for the monospace role, the UI faces otherwise.
    const ui2::text::FontFamily& resolve(ui2::text::FontRole role) override;
};

}  // namespace app
