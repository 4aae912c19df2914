#pragma once

// Alignment guides for dragging: the left edge, right edge and centre of a
// dragged rectangle snap to the vertical guide lines of other rectangles,
// its top edge, bottom edge and centre to their horizontal ones, whenever
// one lies within a threshold. The result says how far to move and which
// lines to show.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class IUIRenderBackend;
class UIContext;

// A rectangle by its edges.
struct EdgeRect {
    float x0 = 0.0f;  // left
    float x1 = 0.0f;  // right
    float y0 = 0.0f;  // top
    float y1 = 0.0f;  // bottom

    friend bool operator==(const EdgeRect&, const EdgeRect&) = default;
};

// One candidate line: an x for a vertical guide, a y for a horizontal one,
// and the extent on the other axis of the rectangle that gave it.
struct AlignmentGuide {
    float position = 0.0f;
    float span_lo = 0.0f;
    float span_hi = 0.0f;

    friend bool operator==(const AlignmentGuide&, const AlignmentGuide&) = default;
};

struct AlignmentGuides {
    std::vector<AlignmentGuide> x;  // vertical lines
    std::vector<AlignmentGuide> y;  // horizontal lines
};

// A line to show.
struct GuideLine {
    bool vertical = false;  // a line of constant x
    float position = 0.0f;
    float from = 0.0f;  // extent on the other axis
    float to = 0.0f;
    int32_t distance = 0;  // the snapped distance in whole pixels

    friend bool operator==(const GuideLine&, const GuideLine&) = default;
};

struct SnapResult {
    float dx = 0.0f;
    bool snapped_x = false;
    float dy = 0.0f;
    bool snapped_y = false;
    std::vector<GuideLine> lines;  // the vertical line first when both axes snapped
};

struct SpacingLabel {
    glm::vec2 centre{0.0f};
    std::string text;  // the distance in decimal
    float width = 0.0f;
};

// The edges of all rectangles moved by offset; all zero for none.
EdgeRect bounds_of_rects(std::span<const Rect> rects, glm::vec2 offset);
// The guide nearest to value within the threshold (inclusive); the first of
// equally near ones.
std::optional<AlignmentGuide> nearest_guide(std::span<const AlignmentGuide> guides, float value, float threshold);
// The nearest match on each axis; on a tie the low edge wins over the high
// edge, the high edge over the centre, an earlier guide over a later one.
SnapResult compute_snap(const EdgeRect& dragged, const AlignmentGuides& guides, float threshold);
// The move with the snapped axes' corrections added.
glm::vec2 apply_snap(glm::vec2 move, const SnapResult& snap);
// Six guides for every active, laid-out element not in `exclude`: left,
// right and centre lines, then top, bottom and middle ones.
AlignmentGuides collect_guides(UIContext& ctx, std::span<const ElementId> exclude);
// A label beside every line with a distance above 0.
std::vector<SpacingLabel> build_spacing_labels(std::span<const GuideLine> lines,
                                               const std::function<float(std::string_view)>& measure);
// Dashed lines and the labels' boxes; the label text is the caller's.
void draw_guides(IUIRenderBackend& backend, std::span<const GuideLine> lines, std::span<const SpacingLabel> labels);

}  // namespace ui2
