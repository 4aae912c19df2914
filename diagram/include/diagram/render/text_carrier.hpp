#pragma once

// What a renderer needs to draw a label: faces, label format and caches,
// and the optional interfaces a render target may offer.

#include "diagram/style/rich_text_cache.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/text/font_spec.hpp"
#include "ui2/text/rich_text.hpp"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

// What an image drawer did: drawn, nothing drawn yet while the image loads,
// or nothing drawn because the image is unavailable.
enum class ImageDrawResult : int { drawn = 0, loading = 1, unavailable = 2 };

// Draws an image fitted into the rectangle.
using LabelImageRenderer = std::function<ImageDrawResult(ui2::IUIRenderContext& context, std::string_view source,
                                                          const ui2::Rect& rect, int z)>;

// A render target that records clickable areas.
class LinkRegion {
public:
    virtual ~LinkRegion() = default;
    virtual void add_link(std::string_view url, const ui2::Rect& area, int layer) = 0;
};

struct RenderCache;

struct TextCarrier {
    ui2::FontHandle regular_font;
    ui2::text::FontRole font_role = ui2::text::FontRole::ui;
    LabelTextFormat format = LabelTextFormat::Plain;
    ui2::FontHandle monospace_font;
    TextFace face = TextFace::Regular;
    RenderCache* cache = nullptr;
    const LabelImageRenderer* image_renderer = nullptr;
};

// The render context's font family for the role.
const ui2::text::FontFamily& resolve_font_entry(ui2::IUIRenderContext& context, ui2::text::FontRole role);

}  // namespace diagram::render
