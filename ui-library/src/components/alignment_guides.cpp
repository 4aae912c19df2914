/*
 * Finds where a moving rectangle lines up with other elements, and draws the lines that show it.
 * collect_guides turns laid-out elements into candidate positions per axis; compute_snap compares
 * a rectangle, such as one from bounds_of_rects, with them and returns a correction and at most
 * one line per axis. apply_snap adds the correction to a move, while build_spacing_labels and
 * draw_guides turn the lines into something visible. The rectangle must be in the same coordinates
 * as the elements' computed positions.
 */
#include "ui2/components/alignment_guides.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui2/core/context.hpp"
#include "ui2/render_context/render_backend.hpp"

namespace ui2 {

namespace {

constexpr float kLineOverhang = 10.0f;
constexpr glm::vec4 kLineColor{1.0f, 0.3f, 0.5f, 0.9f};
constexpr glm::vec4 kLabelColor{0.12f, 0.12f, 0.16f, 0.85f};
constexpr int kLineZ = 9990;
constexpr int kLabelZ = 9991;
constexpr float kDashLength = 4.0f;
constexpr float kLabelPadding = 8.0f;
constexpr float kLabelHeight = 18.0f;

// move is signed and gets added to the rectangle; distance is its size in whole pixels, for the
// label.
struct AxisMatch {
    float move = 0.0f;
    AlignmentGuide guide;
    int32_t distance = 0;
};

// Halves round up, since d is never negative here: 2.4 gives 2 and 2.5 gives 3. The limit lies
// below the int32_t maximum of 2147483647, because casting a larger float would be undefined.
int32_t whole_pixels(float d) {
    // A huge threshold can let a far guide match; its label stays in range.
    constexpr float kLimit = 2.0e9f;
    return static_cast<int32_t>(std::round(std::min(d, kLimit)));
}

// Values in order low edge, high edge, centre; strictly nearer matches win.
std::optional<AxisMatch> best_match(const float (&values)[3], std::span<const AlignmentGuide> guides,
                                    float threshold) {
    std::optional<AxisMatch> match;
    // Starts above the threshold so that a guide exactly at the threshold still matches: with 5, a
    // distance of 5 passes both 5 <= 5 and 5 < 6.
    float best = threshold + 1.0f;
    for (float value : values) {
        for (const AlignmentGuide& g : guides) {
            const float d = std::fabs(value - g.position);
            if (d <= threshold && d < best) {
                // Guide minus value points from the rectangle to the guide: a right edge at 200
                // and a guide at 203 give a move of +3. On equal distances the earlier value
                // stays, so edges win over the centre.
                match = AxisMatch{g.position - value, g, whole_pixels(d)};
                best = d;
            }
        }
    }
    return match;
}

}  // namespace

// An empty list gives a default EdgeRect, without the offset. Otherwise the union is built first
// and shifted once at the end.
EdgeRect bounds_of_rects(std::span<const Rect> rects, glm::vec2 offset) {
    if (rects.empty()) return {};
    EdgeRect b{rects[0].x, rects[0].x + rects[0].width, rects[0].y, rects[0].y + rects[0].height};
    for (const Rect& r : rects.subspan(1)) {
        b.x0 = std::min(b.x0, r.x);
        b.x1 = std::max(b.x1, r.x + r.width);
        b.y0 = std::min(b.y0, r.y);
        b.y1 = std::max(b.y1, r.y + r.height);
    }
    return {b.x0 + offset.x, b.x1 + offset.x, b.y0 + offset.y, b.y1 + offset.y};
}

// Gives the guide nearest to a single value, or nothing if none lies within the threshold; on a
// tie the earlier guide stays.
std::optional<AlignmentGuide> nearest_guide(std::span<const AlignmentGuide> guides, float value, float threshold) {
    std::optional<AlignmentGuide> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const AlignmentGuide& g : guides) {
        const float d = std::fabs(value - g.position);
        if (d <= threshold && d < best) {
            nearest = g;
            best = d;
        }
    }
    return nearest;
}

SnapResult compute_snap(const EdgeRect& r, const AlignmentGuides& guides, float threshold) {
    SnapResult result;
    // Both axes are measured from the rectangle as it is, before any move.
    const auto axis = [&](bool vertical, float lo, float hi, float other_lo, float other_hi, float& move,
                          bool& snapped) {
        const float values[3] = {lo, hi, (lo + hi) * 0.5f};
        const std::optional<AxisMatch> m = best_match(values, vertical ? guides.x : guides.y, threshold);
        if (!m) return;
        move = m->move;
        // The flag tells an exact alignment, where move is 0, from no match at all.
        snapped = true;
        // The line covers both the rectangle and the matched element, plus the overhang: spans 50
        // to 90 and 200 to 240 give a line from 40 to 250.
        result.lines.push_back({vertical, m->guide.position, std::min(other_lo, m->guide.span_lo) - kLineOverhang,
                                std::max(other_hi, m->guide.span_hi) + kLineOverhang, m->distance});
    };
    axis(true, r.x0, r.x1, r.y0, r.y1, result.dx, result.snapped_x);
    axis(false, r.y0, r.y1, r.x0, r.x1, result.dy, result.snapped_y);
    return result;
}

glm::vec2 apply_snap(glm::vec2 move, const SnapResult& snap) {
    if (snap.snapped_x) move.x += snap.dx;
    if (snap.snapped_y) move.y += snap.dy;
    return move;
}

AlignmentGuides collect_guides(UIContext& ctx, std::span<const ElementId> exclude) {
    AlignmentGuides guides;
    for (size_t i = 0; i < ctx.slot_count(); ++i) {
        const Element* e = ctx.element_at(i);
        if (e == nullptr || !e->active || e->layout_excluded) continue;
        // Moving elements belong in exclude; otherwise their own edges would be offered as guides.
        if (std::find(exclude.begin(), exclude.end(), e->id) != exclude.end()) continue;
        const float x = e->computed_position.x, y = e->computed_position.y;
        const float w = e->computed_size.x, h = e->computed_size.y;
        // Drops elements without extent in both directions. One with a single positive side, such
        // as a thin separator, still gives guides.
        if (!(w > 0.0f) && !(h > 0.0f)) continue;
        // Each position carries the element's extent on the other axis, which compute_snap uses
        // for the line's length. An element at (10, 20) sized 100x40 gives x guides 10, 110 and
        // 60, each spanning 20 to 60.
        guides.x.push_back({x, y, y + h});
        guides.x.push_back({x + w, y, y + h});
        guides.x.push_back({x + w / 2.0f, y, y + h});
        guides.y.push_back({y, x, x + w});
        guides.y.push_back({y + h, x, x + w});
        guides.y.push_back({y + h / 2.0f, x, x + w});
    }
    return guides;
}

std::vector<SpacingLabel> build_spacing_labels(std::span<const GuideLine> lines,
                                               const std::function<float(std::string_view)>& measure) {
    std::vector<SpacingLabel> labels;
    for (const GuideLine& line : lines) {
        // A distance that rounded to 0 gets no label, though its line is still drawn.
        if (line.distance <= 0) continue;
        SpacingLabel label;
        label.text = std::to_string(line.distance);
        // Without a measure function the width is 0 and the box shrinks to its padding.
        label.width = measure ? measure(label.text) : 0.0f;
        const float middle = (line.from + line.to) / 2.0f;
        if (line.vertical) {
            // Leaves 3 pixels between the line and the box: with the line at 200 and text 20 wide,
            // the centre is 200 + 3 + 14 = 217 and the box runs from 203 to 231.
            label.centre = {line.position + 3.0f + (label.width + kLabelPadding) / 2.0f, middle};
        } else {
            // The box is 18 high, so a centre 12 above the line leaves the same gap of 3.
            label.centre = {middle, line.position - 12.0f};
        }
        labels.push_back(std::move(label));
    }
    return labels;
}

void draw_guides(IUIRenderBackend& backend, std::span<const GuideLine> lines, std::span<const SpacingLabel> labels) {
    for (const GuideLine& line : lines) {
        const glm::vec2 a = line.vertical ? glm::vec2{line.position, line.from} : glm::vec2{line.from, line.position};
        const glm::vec2 b = line.vertical ? glm::vec2{line.position, line.to} : glm::vec2{line.to, line.position};
        backend.draw_dashed_line(a, b, kLineColor, kLineZ, kDashLength, 1.0f);
    }
    for (const SpacingLabel& label : labels) {
        // This is the box behind the label; label.text is not passed to the backend here.
        backend.fill_quad(label.centre, {label.width + kLabelPadding, kLabelHeight}, kLabelColor, kLabelZ);
    }
}

}  // namespace ui2
