#pragma once

// Text-engine types that the drawing interfaces mention by reference only.
#include "ui2/render_context/text_layout_summary.hpp"

namespace ui2 {
namespace text {
struct FontFamily;
struct RichTextSpan;
class TextRenderer;
class IFontResolver;
}  // namespace text
}  // namespace ui2
