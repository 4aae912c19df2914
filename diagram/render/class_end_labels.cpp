#include "diagram/render/class_end_labels.hpp"

#include <cmath>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/class_render.hpp"

namespace diagram::render {
namespace {

constexpr float kTiny = 1e-6f;

struct EndContext {
    const ClassRenderConfig& config;
    const layout::ITextMetrics& metrics;
    std::uint8_t format;
    bool prefer_by_direction;
    const RelationSegment* segments;
    std::size_t segment_count;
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
    const glm::vec2 direction = length > kTiny ? d / length : fallback;
    const bool both = !first.empty() && !second.empty();
    const std::string_view primary = first.empty() ? second : first;
    const glm::vec2 primary_size = measure(ctx, primary);
    const glm::vec2 second_size = both ? measure(ctx, second) : glm::vec2(0.0f);
    const float gap = ctx.config.end_label_gap;
    const float along = ctx.config.arrow_width;
    const int side = choose_end_label_side(ctx.prefer_by_direction, ctx.segments, ctx.segment_count, end, direction,
                                           gap, along, primary_size, second_size);
    ctx.out.push_back({primary, end_label_rect(end, direction, gap, along, primary_size, side)});
    if (both) ctx.out.push_back({second, end_label_rect(end, direction, gap, along, second_size, -side)});
}

}  // namespace

void place_relation_end_labels(const classdiag::ClassRelation& relation, const glm::vec2* route, std::size_t count,
                               const ClassRenderConfig& config, std::vector<EndLabelPlacement>& out,
                               const RelationSegment* segments, std::size_t segment_count) {
    out.clear();
    if (count < 2 || relation.link_style.hidden || relation.crow_foot_from || relation.crow_foot_to) return;
    const layout::ITextMetrics& metrics = layout::thread_metrics(ui2::text::FontRole::ui, config.end_label_font_size);
    const std::uint8_t format = config.label_format == 1 ? std::uint8_t{1} : std::uint8_t{0};
    const EndContext ctx{config, metrics, format, config.label_format != 1, segments, segment_count, out};
    place_end_labels(ctx, relation.multiplicity_from, relation.role_from, route[0], {0.0f, 1.0f}, route[1]);
    place_end_labels(ctx, relation.multiplicity_to, relation.role_to, route[count - 1], {0.0f, -1.0f},
                     route[count - 2]);
}

int choose_end_label_side(bool prefer_by_direction, const RelationSegment* segments, std::size_t segment_count,
                          glm::vec2 end, glm::vec2 direction, float gap, float along, glm::vec2 first_size,
                          glm::vec2 second_size) {
    int s = -1;
    if (prefer_by_direction) {
        if (std::fabs(direction.x) <= std::fabs(direction.y)) s = direction.y > 0.0f ? -1 : 1;
        else s = direction.x > 0.0f ? 1 : -1;
    }
    const bool second = second_size.x > 0.0f && second_size.y > 0.0f;
    const auto hits = [&](glm::vec2 size, int side) {
        return segments_hit_rect(end_label_rect(end, direction, gap, along, size, side), segments, segment_count)
                   ? 1
                   : 0;
    };
    const int a = hits(first_size, s) + (second ? hits(second_size, -s) : 0);
    if (a == 0) return s;
    const int b = hits(first_size, -s) + (second ? hits(second_size, s) : 0);
    return b < a ? -s : s;
}

ui2::Rect end_label_rect(glm::vec2 p, glm::vec2 d, float g, float a, glm::vec2 size, int side) {
    const float w = size.x;
    const float h = size.y;
    float x = 0.0f;
    float y = 0.0f;
    if (std::fabs(d.x) < kTiny && std::fabs(d.y) < kTiny) {
        x = side > 0 ? p.x + g : p.x - g - w;
        y = p.y + a;
    } else {
        const glm::vec2 q = p + a * d;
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
        if (std::fabs(p) < kTiny) return q >= 0.0f;
        const float r = q / p;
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
    for (std::size_t i = 0; i < count; ++i) {
        if (segment_hits_rect(segments[i].from, segments[i].to, rect)) return true;
    }
    return false;
}

}  // namespace diagram::render
