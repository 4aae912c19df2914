#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "ui2/render_context/types.hpp"
#include "ui2/text/caret_stops.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/font_spec.hpp"

namespace ui2::text {

class TextLayoutEngine;
struct LayoutStyle;

// A font at a requested size, with its quantised size.
struct SizedFont {
    FontHandle font;
    int32_t size_px = 0;
    int32_t quantised_px = 2;
    float line_spacing = 1.0f;

    SizedFont with_size(int32_t size) const;
    SizedFont with_font(FontHandle other) const;
    SizedFont with_line_spacing(float spacing) const;

    // size_px is not compared; a NaN spacing never compares equal.
    friend bool operator==(const SizedFont& a, const SizedFont& b) {
        return a.font == b.font && a.quantised_px == b.quantised_px && a.line_spacing == b.line_spacing;
    }
};

SizedFont make_sized_font(FontHandle font, int32_t size_px, float line_spacing);

struct SizedFontHash {
    std::size_t operator()(const SizedFont& f) const noexcept;
};

// Wrap width (0 or less: none); keep_words false lets lone long words split.
struct TextWrap {
    float width = 0.0f;
    bool keep_words = false;
};

struct MeasuredLine {
    int32_t start = 0;
    int32_t length = 0;
    float width = 0.0f;
    bool ellipsized = false;
};

// Answers a font role with a family of five faces.
class IFontResolver {
public:
    virtual ~IFontResolver() = default;
    virtual const FontFamily& resolve(FontRole role) = 0;
};

// Five null handles, shared by the whole process.
const FontFamily& empty_font_family();
IFontResolver& empty_font_resolver();

}  // namespace ui2::text

namespace ui2 {

// Text measuring as the UI library sees it.
class IUITextMeasure {
public:
    virtual ~IUITextMeasure() = default;
    virtual std::pair<float, float> measure(const text::SizedFont& font, std::string_view text,
                                            text::TextWrap wrap) = 0;
    virtual text::FontMetrics font_metrics(const text::SizedFont& font) = 0;
    virtual std::span<const text::MeasuredLine> wrap_lines(const text::SizedFont& font, std::string_view text,
                                                           text::TextWrap wrap,
                                                           std::vector<text::MeasuredLine>& out) = 0;
    virtual text::CaretStops layout(const text::SizedFont& font, std::string_view text, text::TextWrap wrap) = 0;
};

}  // namespace ui2

namespace ui2::text {

// IUITextMeasure over a stack's font manager and layout engine (not owned).
class EngineTextMeasure : public IUITextMeasure {
public:
    EngineTextMeasure(FontManager& fonts, TextLayoutEngine& engine) : fonts_(&fonts), engine_(&engine) {}

    bool has_font(const SizedFont& font) const;
    std::pair<float, float> measure(const SizedFont& font, std::string_view text, TextWrap wrap) override;
    FontMetrics font_metrics(const SizedFont& font) override;
    std::span<const MeasuredLine> wrap_lines(const SizedFont& font, std::string_view text, TextWrap wrap,
                                             std::vector<MeasuredLine>& out) override;
    CaretStops layout(const SizedFont& font, std::string_view text, TextWrap wrap) override;

private:
    FontManager* fonts_;
    TextLayoutEngine* engine_;
};

}  // namespace ui2::text
