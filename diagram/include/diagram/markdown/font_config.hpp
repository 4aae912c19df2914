#pragma once
// Fonts and icons that Markdown cards and previews are drawn with.

#include <cstdint>

#include "ui2/core/traits.hpp"
#include "ui2/render_context/icon_provider.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::markdown {

struct MarkdownFontConfig {
    ui2::FontFamilyHandles fonts{};
    ui2::FontHandle code_font{};
    std::int32_t font_size = 14;
    ui2::IIconProvider* icons = nullptr;
    ui2::FontHandle code_bold_font{};  // may be unset
};

}  // namespace diagram::markdown
