/*
 * Bundles a font manager, a layout engine and a measurer so that text can be laid out without a
 * window. It also answers font roles with faces and families, keeping tables for both, and has a
 * separate step for coverage fallback fonts.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>

#include "ui2/text/font_manager.hpp"
#include "ui2/text/font_spec.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_measure.hpp"

namespace ui2::text {

// A window-less text stack (fonts, layout, measurement) for one thread.
class HeadlessTextStack : public IFontResolver {
public:
    static constexpr int kExpectedMaxStacks = 8;

    // An empty resolver maps a file name to its asset path.
    HeadlessTextStack(std::span<const FontSpec> specs, PathResolver resolve_path);
    ~HeadlessTextStack() override;
    // The engine and the measurer refer to the font manager they were built with, so a copied
    // stack would still use the source's.
    HeadlessTextStack(const HeadlessTextStack&) = delete;
    HeadlessTextStack& operator=(const HeadlessTextStack&) = delete;

    FontHandle face_for(FontRole role, FaceStyle style);
    const FontFamily& resolve(FontRole role) override;
    void ensure_coverage_fallback();
    static int live_count();

    FontManager& font_manager() noexcept { return font_manager_; }
    TextLayoutEngine& layout_engine() noexcept { return layout_engine_; }
    EngineTextMeasure& text_measure() noexcept { return text_measure_; }

private:
    using FaceKey = std::tuple<FontRole, FontWeight, FontSlant>;

    // A view only: the caller's spec array must stay alive as long as the stack reads it.
    std::span<const FontSpec> specs_;
    PathResolver resolve_path_;
    // Declared before the engine and the measurer, so it is built first and destroyed last.
    FontManager font_manager_;
    TextLayoutEngine layout_engine_;
    EngineTextMeasure text_measure_;
    std::map<FaceKey, FontHandle> face_table_;
    std::map<FontRole, FontFamily> family_table_;
    bool coverage_loaded_ = false;
};

}  // namespace ui2::text
