#pragma once

// A path shown as a row of segments, one per component, reporting clicks on
// them. Text style separates plain segments with a separator text; Pills
// style draws rounded segments and highlights the last. With Scroll overflow
// the segments sit in a horizontally scrolling viewport between two chevron
// buttons that page it, opened at its right end. The caller keeps the result
// to rebuild the segments and to refresh the chevrons after scrolling.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;
class IIconProvider;

struct BreadcrumbItem {
    std::string label;
    bool clickable = true;  // never for the last item
};

enum class BreadcrumbStyle : uint8_t { Text = 0, Pills = 1 };
enum class BreadcrumbOverflow : uint8_t { None = 0, Scroll = 1 };

struct BreadcrumbConfig {
    std::vector<BreadcrumbItem> items;  // the last is the current location
    Size width = Size::fit();
    float height = 0.0f;   // 0 or less: the theme's row_height
    FontHandle font{};     // empty: the theme's UI font
    int32_t font_size = 0;  // 0 or less: the theme's font_size_body
    float padding = 6.0f;   // left and right of every segment
    std::string separator = ">";
    BreadcrumbStyle style = BreadcrumbStyle::Text;
    BreadcrumbOverflow overflow = BreadcrumbOverflow::None;
    IIconProvider* icons = nullptr;  // asked for "chevron-left" and "chevron-right"; not owned
    std::optional<glm::vec4> text_color;
    std::optional<glm::vec4> hover_color;    // of a hovered Text segment
    std::optional<glm::vec4> current_color;  // of the last segment
    std::optional<glm::vec4> separator_color;
    std::optional<glm::vec4> background_color;  // unset: no background
};

struct BreadcrumbCallbacks {
    // Index of the clicked item and its label.
    std::function<void(int, std::string_view)> on_segment_click;
};

struct BreadcrumbResult {
    uint32_t bar = 0;  // "breadcrumb"; 0 when nothing was built
    std::vector<uint32_t> segment_ids;  // in item order, without separators
    uint32_t viewport = 0;  // "breadcrumb_viewport"; this and the rest 0 without Scroll
    uint32_t segments = 0;  // "breadcrumb_segments", the segments' parent (else the bar)
    uint32_t chevron_left = 0;
    uint32_t chevron_right = 0;
};

BreadcrumbResult breadcrumb_bar(UIContext& ctx, ElementId parent, const BreadcrumbConfig& config,
                                const BreadcrumbCallbacks& callbacks);
// Replaces the segments with those of the new config, keeping the frame, and
// scrolls to the end again; nothing for an empty result.
void rebuild_breadcrumb_segments(UIContext& ctx, BreadcrumbResult& bar, const BreadcrumbConfig& config,
                                 const BreadcrumbCallbacks& callbacks);
// Enables each chevron while the viewport can scroll its way.
void refresh_breadcrumb_chevrons(UIContext& ctx, const BreadcrumbResult& bar);

}  // namespace ui2
