/*
 * Places the multiplicity and role texts at both ends of a relation and chooses the side of the
 * line where fewer of them touch a relation segment. place_relation_end_labels passes each end to
 * place_end_labels, which measures the texts, lets choose_end_label_side try rectangles from
 * end_label_rect, and appends the result. Hits are found by a linear scan or through a
 * RelationSegmentGrid. The grid stores only indices, so it must be queried with the same segment
 * array it was built from.
 */
#include "diagram/render/class_end_labels.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/class_render.hpp"

namespace diagram::render {
namespace {

// Lengths and direction components below this count as zero, which avoids dividing by them.
constexpr float kTiny = 1e-6f;

// Bundles what both ends of one relation share. It holds references and pointers only, so it must
// not outlive the call that creates it. A null grid selects the linear scan.
struct EndContext {
    const ClassRenderConfig& config;
    const layout::ITextMetrics& metrics;
    LabelTextFormat format;
    bool prefer_by_direction;
    const RelationSegment* segments;
    std::size_t segment_count;
    const RelationSegmentGrid* grid;
    std::vector<EndLabelPlacement>& out;
};

glm::vec2 measure(const EndContext& ctx, std::string_view text) {
    RichTextCache* cache = ctx.config.label_layout_cache ? &ctx.config.label_layout_cache->labels : nullptr;
    const layout::LinesAndSize size = layout::measure_markup_text_in_style(ctx.metrics, 0, cache, ctx.format, text, 0.0f);
    return {size.width, size.height};
}

void place_end_labels(const EndContext& ctx, std::string_view first, std::string_view second, glm::vec2 end,
                      glm::vec2 fallback, glm::vec2 neighbour) {
    if (first.empty() && second.empty()) return;
    const glm::vec2 d = neighbour - end;
    const float length = std::hypot(d.x, d.y);
    // The direction points from the end into the route: an end at 0, 0 with its neighbour at 0, 50
    // gives 0, 1. If both points coincide, the fallback is used.
    const glm::vec2 direction = length > kTiny ? d / length : fallback;
    const bool both = !first.empty() && !second.empty();
    // A lone text is treated as the first one and gets the chosen side. When there are two, the
    // second goes to the opposite side of the line.
    const std::string_view primary = first.empty() ? second : first;
    const glm::vec2 primary_size = measure(ctx, primary);
    const glm::vec2 second_size = both ? measure(ctx, second) : glm::vec2(0.0f);
    const float gap = ctx.config.end_label_gap;
    const float along = ctx.config.arrow_width;
    const int side = choose_end_label_side(ctx.prefer_by_direction, ctx.segments, ctx.segment_count, end, direction,
                                           gap, along, primary_size, second_size, ctx.grid);
    ctx.out.push_back({primary, end_label_rect(end, direction, gap, along, primary_size, side)});
    if (both) ctx.out.push_back({second, end_label_rect(end, direction, gap, along, second_size, -side)});
}

}  // namespace

void place_relation_end_labels(const classdiag::ClassRelation& relation, const glm::vec2* route, std::size_t count,
                               const ClassRenderConfig& config, std::vector<EndLabelPlacement>& out,
                               const RelationSegment* segments, std::size_t segment_count,
                               const RelationSegmentGrid* grid) {
    // The output is emptied before the checks, so a relation that gets no labels leaves no old
    // ones behind. At least two points are required because the neighbours of both ends are read
    // below.
    out.clear();
    if (count < 2 || relation.link_style.hidden || relation.crow_foot_from || relation.crow_foot_to) return;
    const layout::ITextMetrics& metrics = layout::thread_metrics(ui2::text::FontRole::ui, config.end_label_font_size);
    const bool creole = is_primary_rich_format(config.label_format);
    const LabelTextFormat format = creole ? LabelTextFormat::Creole : LabelTextFormat::Plain;
    // An empty grid would report no hits at all, so it is replaced by null and the segments are
    // scanned instead.
    const EndContext ctx{
        config, metrics, format, !creole, segments, segment_count, grid && !grid->empty() ? grid : nullptr, out};
    place_end_labels(ctx, relation.multiplicity_from, relation.role_from, route[0], {0.0f, 1.0f}, route[1]);
    place_end_labels(ctx, relation.multiplicity_to, relation.role_to, route[count - 1], {0.0f, -1.0f},
                     route[count - 2]);
}

// Side 1 means right of a steep line or the larger y of a flat one, and -1 the opposite. The
// preferred side is kept unless the other has strictly fewer hits.
int choose_end_label_side(bool prefer_by_direction, const RelationSegment* segments, std::size_t segment_count,
                          glm::vec2 end, glm::vec2 direction, float gap, float along, glm::vec2 first_size,
                          glm::vec2 second_size, const RelationSegmentGrid* grid) {
    int s = -1;
    if (prefer_by_direction) {
        // Steep lines prefer -1 when heading towards larger y and 1 otherwise; flat lines prefer 1
        // when heading towards larger x.
        if (std::fabs(direction.x) <= std::fabs(direction.y)) s = direction.y > 0.0f ? -1 : 1;
        else s = direction.x > 0.0f ? 1 : -1;
    }
    const bool second = second_size.x > 0.0f && second_size.y > 0.0f;
    const auto hits = [&](glm::vec2 size, int side) {
        const ui2::Rect rect = end_label_rect(end, direction, gap, along, size, side);
        // A label counts once, however many segments cross it, so a side scores from 0 to 2.
        return (grid ? grid->hits(rect, segments) : segments_hit_rect(rect, segments, segment_count)) ? 1 : 0;
    };
    // A side without hits is taken at once, which saves testing the other. Scores of 2 and 1 flip
    // the side, while 1 and 1 keep it.
    const int a = hits(first_size, s) + (second ? hits(second_size, -s) : 0);
    if (a == 0) return s;
    const int b = hits(first_size, -s) + (second ? hits(second_size, s) : 0);
    return b < a ? -s : s;
}

// Moves a units along the line and g units away from it. From 100, 50 with direction 0, 1, g 4, a
// 10 and size 30 by 12, side 1 gives x 104 and y 60, and side -1 gives x 66.
ui2::Rect end_label_rect(glm::vec2 p, glm::vec2 d, float g, float a, glm::vec2 size, int side) {
    const float w = size.x;
    const float h = size.y;
    float x = 0.0f;
    float y = 0.0f;
    // Without a usable direction the label is placed as if the line ran towards larger y.
    if (std::fabs(d.x) < kTiny && std::fabs(d.y) < kTiny) {
        x = side > 0 ? p.x + g : p.x - g - w;
        y = p.y + a;
    } else {
        const glm::vec2 q = p + a * d;
        // The rectangle extends away from the end along the main axis. When the line runs towards
        // smaller coordinates, the label's own size is subtracted so that it does not reach back
        // over the end.
        if (std::fabs(d.x) <= std::fabs(d.y)) {
            x = side > 0 ? q.x + g : q.x - g - w;
            y = d.y >= 0.0f ? q.y : q.y - h;
        } else {
            x = d.x >= 0.0f ? q.x : q.x - w;
            y = side > 0 ? q.y + g : q.y - g - h;
        }
    }
    return {x, y, w, h};
}

// Clips the segment's parameter range from 0 to 1 against the four edges and reports a hit if
// something remains. Touching an edge counts as a hit.
bool segment_hits_rect(glm::vec2 from, glm::vec2 to, const ui2::Rect& rect) noexcept {
    const float x0 = rect.x;
    const float x1 = rect.x + rect.width;
    const float y0 = rect.y;
    const float y1 = rect.y + rect.height;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    float t0 = 0.0f;
    float t1 = 1.0f;
    // One clipping edge: p t <= q.
    const auto clip = [&](float p, float q) {
        // The segment runs parallel to this edge, so it is either wholly inside it or wholly
        // outside.
        if (std::fabs(p) < kTiny) return q >= 0.0f;
        const float r = q / p;
        // A negative p means entering and raises t0; a positive p means leaving and lowers t1.
        // From x 0 to 10 against a rectangle from 4 to 6, t0 becomes 0.4 and t1 0.6.
        if (p < 0.0f) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
        return true;
    };
    return clip(-dx, from.x - x0) && clip(dx, x1 - from.x) && clip(-dy, from.y - y0) && clip(dy, y1 - from.y) &&
           t0 <= t1;
}

bool segments_hit_rect(const ui2::Rect& rect, const RelationSegment* segments, std::size_t count) noexcept {
    const float x1 = rect.x + rect.width;
    const float y1 = rect.y + rect.height;
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 a = segments[i].from;
        const glm::vec2 b = segments[i].to;
        // Most segments lie wholly to one side of the rectangle.
        if ((a.x < rect.x && b.x < rect.x) || (a.x > x1 && b.x > x1) || (a.y < rect.y && b.y < rect.y) ||
            (a.y > y1 && b.y > y1))
            continue;
        if (segment_hits_rect(a, b, rect)) return true;
    }
    return false;
}

// Stores the segment indices of all cells in one array, with starts_ marking where each cell
// begins.
void RelationSegmentGrid::build(const RelationSegment* segments, std::size_t count) {
    // Zero columns mark the grid as empty for hits, so this must be reset before the early
    // returns.
    columns_ = rows_ = 0;
    starts_.clear();
    entries_.clear();
    if (count == 0) return;
    glm::vec2 lo = glm::min(segments[0].from, segments[0].to);
    glm::vec2 hi = glm::max(segments[0].from, segments[0].to);
    for (std::size_t i = 1; i < count; ++i) {
        lo = glm::min(lo, glm::min(segments[i].from, segments[i].to));
        hi = glm::max(hi, glm::max(segments[i].from, segments[i].to));
    }
    // Infinite or undefined bounds cannot be turned into cell numbers, so the grid stays empty.
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) return;
    constexpr int kMaxSide = 256;
    const glm::vec2 extent = hi - lo;
    // About one segment per cell, never more than kMaxSide cells a side.
    const float area_cell = std::sqrt(std::max(extent.x * extent.y, 1.0f) / static_cast<float>(count));
    // For 100 segments over 1000 by 400 the cell is about 63, giving 16 columns and 7 rows. The
    // minimum of 1 prevents a zero cell size when all points coincide.
    cell_ = std::max({area_cell, extent.x / kMaxSide, extent.y / kMaxSide, 1.0f});
    origin_ = lo;
    columns_ = std::min(kMaxSide, static_cast<int>(extent.x / cell_) + 1);
    rows_ = std::min(kMaxSide, static_cast<int>(extent.y / cell_) + 1);
    const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    // Visits every cell of the segment's bounding box, so a diagonal is also listed in cells it
    // does not cross; hits settles that with the exact test.
    const auto for_cells = [&](const RelationSegment& seg, auto&& visit) {
        const glm::vec2 a = (glm::min(seg.from, seg.to) - origin_) / cell_;
        const glm::vec2 b = (glm::max(seg.from, seg.to) - origin_) / cell_;
        const int c0 = std::clamp(static_cast<int>(a.x), 0, columns_ - 1);
        const int c1 = std::clamp(static_cast<int>(b.x), 0, columns_ - 1);
        const int r0 = std::clamp(static_cast<int>(a.y), 0, rows_ - 1);
        const int r1 = std::clamp(static_cast<int>(b.y), 0, rows_ - 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r) * columns_ + c);
        }
    };
    // Counts are stored one place further on, so that the running sum yields the start offsets:
    // counts 2, 0, 1 become 0, 2, 2, 3.
    starts_.assign(cells + 1, 0);
    for (std::size_t i = 0; i < count; ++i) for_cells(segments[i], [&](std::size_t cell) { ++starts_[cell + 1]; });
    for (std::size_t c = 0; c < cells; ++c) starts_[c + 1] += starts_[c];
    entries_.resize(starts_[cells]);
    // A separate write position per cell leaves starts_ intact. The second pass must visit the
    // same cells as the counting pass, or entries would land in other cells.
    fill_.assign(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        for_cells(segments[i], [&](std::size_t cell) { entries_[fill_[cell]++] = static_cast<std::uint32_t>(i); });
    }
}

bool RelationSegmentGrid::hits(const ui2::Rect& rect, const RelationSegment* segments) const noexcept {
    if (columns_ == 0) return false;
    const float x0 = (rect.x - origin_.x) / cell_;
    const float y0 = (rect.y - origin_.y) / cell_;
    const float x1 = (rect.x + rect.width - origin_.x) / cell_;
    const float y1 = (rect.y + rect.height - origin_.y) / cell_;
    // Written as a negated condition so that undefined coordinates also return false before they
    // are cast to integers.
    if (!(x1 >= 0.0f && y1 >= 0.0f && x0 < static_cast<float>(columns_) + 1.0f &&
          y0 < static_cast<float>(rows_) + 1.0f))
        return false;
    const int c0 = std::clamp(static_cast<int>(x0), 0, columns_ - 1);
    const int c1 = std::clamp(static_cast<int>(x1), 0, columns_ - 1);
    const int r0 = std::clamp(static_cast<int>(y0), 0, rows_ - 1);
    const int r1 = std::clamp(static_cast<int>(y1), 0, rows_ - 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const std::size_t cell = static_cast<std::size_t>(r) * columns_ + c;
            // An empty cell has equal start and end offsets and is passed over. A segment listed
            // in several cells may be tested again, which does not change the answer.
            for (std::uint32_t k = starts_[cell]; k < starts_[cell + 1]; ++k) {
                if (segment_hits_rect(segments[entries_[k]].from, segments[entries_[k]].to, rect)) return true;
            }
        }
    }
    return false;
}

}  // namespace diagram::render
