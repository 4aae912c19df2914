/*
 * Reserves room for the texts at the two ends of a class relation and shortens the routes to make
 * way for them. Texts are measured first, and the sizes are handed by relation index to
 * place_relation_end_labels once boxes and routes exist. That function puts each label against the
 * nearest side of its class box and moves the route's end to the label's outer side. The resulting
 * boxes serve end_label_at for hit tests.
 */
#include "layout/routing/relation_end_labels.hpp"

#include <algorithm>
#include <cmath>

namespace diagram::layout {

namespace {

// Slack for rounding when deciding whether a point already lies at the label's outer side.
constexpr float kReach = 0.01f;

// One side of a box: origin is its left or upper corner, tangent runs along it for length, and
// normal points out of the box.
struct Side {
    glm::vec2 origin;
    glm::vec2 tangent;
    glm::vec2 normal;
    float length;
};

float dot(glm::vec2 a, glm::vec2 b) noexcept { return a.x * b.x + a.y * b.y; }
float distance(glm::vec2 a, glm::vec2 b) noexcept { return std::hypot(a.x - b.x, a.y - b.y); }

// The projection is clamped to the side, so beyond a corner the distance is measured to that
// corner.
float distance_to(const Side& side, glm::vec2 p) noexcept {
    const float t = std::clamp(dot(p - side.origin, side.tangent), 0.0f, std::max(side.length, 0.0f));
    return distance(p, side.origin + side.tangent * t);
}

// How far the label reaches out from the box: its height on the top and bottom, its width on the
// left and right.
float depth_on(const Side& side, glm::vec2 label_size) noexcept {
    return side.tangent.x != 0.0f ? label_size.y : label_size.x;
}

// A start already moved out to the label's outer side of this side.
bool placed_on(const Side& side, glm::vec2 p, glm::vec2 label_size) noexcept {
    return std::fabs(dot(p - side.origin, side.normal) - depth_on(side, label_size)) <= kReach;
}

// Strictly nearer than the chosen side; at the same distance only when the
// start was placed on this side and not on the chosen one, so a start
// pushed out past a corner keeps its side when placed again.
bool nearer(const Side& side, const Side& chosen, glm::vec2 p, glm::vec2 label_size) noexcept {
    const float d = distance_to(side, p);
    const float c = distance_to(chosen, p);
    if (d != c) return d < c;
    return placed_on(side, p, label_size) && !placed_on(chosen, p, label_size);
}

// The side nearest the point; other ties go to the bottom, then the top,
// then the right.
Side nearest_side(const ui2::Rect& b, glm::vec2 p, glm::vec2 label_size) {
    const Side bottom{{b.x, b.y + b.height}, {1, 0}, {0, 1}, b.width};
    const Side top{{b.x, b.y}, {1, 0}, {0, -1}, b.width};
    const Side right{{b.x + b.width, b.y}, {0, 1}, {1, 0}, b.height};
    const Side left{{b.x, b.y}, {0, 1}, {-1, 0}, b.height};
    // Each comparison must win to replace the current choice, which is what gives the fixed
    // preference on ties.
    Side chosen = nearer(top, bottom, p, label_size) ? top : bottom;
    if (nearer(right, chosen, p, label_size)) chosen = right;
    if (nearer(left, chosen, p, label_size)) chosen = left;
    return chosen;
}

}  // namespace

// Each entry holds source width, source height, target width and target height. An end without
// text keeps zeros, which later means no label.
std::vector<EndLabelSizes> measure_relation_end_labels(std::span<const RelationEndTexts> relations,
                                                       const MetricsFn& metrics_for, LabelTextFormat text_format) {
    std::vector<EndLabelSizes> sizes(relations.size(), EndLabelSizes{});
    if (relations.empty()) return sizes;
    const ITextMetrics& metrics = metrics_for_size(metrics_for, ui2::text::FontRole::ui, 12);
    for (std::size_t i = 0; i < relations.size(); ++i) {
        if (!relations[i].source_text.empty()) {
            const auto [w, h] = measure_markup_text(metrics, text_format, relations[i].source_text);
            sizes[i][0] = w + 4.0f;
            sizes[i][1] = h + 4.0f;
        }
        if (!relations[i].target_text.empty()) {
            const auto [w, h] = measure_markup_text(metrics, text_format, relations[i].target_text);
            sizes[i][2] = w + 4.0f;
            sizes[i][3] = h + 4.0f;
        }
    }
    return sizes;
}

std::optional<ui2::Rect> find_box_by_name(const LayoutResult& result, const NameToNodeId& ids,
                                          std::string_view class_name) {
    auto id = ids.find(std::string(class_name));
    if (id == ids.end()) return std::nullopt;
    auto box = result.nodes.find(id->second);
    if (box == result.nodes.end()) return std::nullopt;
    return ui2::Rect{box->second.x, box->second.y, box->second.width, box->second.height};
}

// Makes the route start at the label's outer side and returns the label's box. For class box (0,
// 0, 100, 50), a 30 by 10 label and a route (40, 50) to (40, 100), the route becomes (40, 60) to
// (40, 100) and the label is (25, 50, 30, 10).
ui2::Rect attach_end_label(std::vector<glm::vec2>& route, const ui2::Rect& class_box, glm::vec2 label_size) {
    if (route.empty()) return {};
    const Side side = nearest_side(class_box, route[0], label_size);
    const float depth = depth_on(side, label_size);
    const float span = side.tangent.x != 0.0f ? label_size.x : label_size.y;

    // Used when the route never gets as far out as the label: the first point is pushed straight
    // out and only the last route point is kept.
    glm::vec2 crossing = side.origin + side.tangent * dot(route[0] - side.origin, side.tangent) + side.normal * depth;
    std::size_t kept = route.size() - 1;
    float previous = 0.0f;
    for (std::size_t i = 0; i < route.size(); ++i) {
        const float d = dot(route[i] - side.origin, side.normal);
        if (d >= depth - kReach) {
            // Interpolates on the segment that passes the label's depth. previous was below the
            // threshold and d is not, so the divisor is positive; the first point has no
            // predecessor and is taken as it is.
            crossing = i == 0 ? route[0] : route[i - 1] + (route[i] - route[i - 1]) * ((depth - previous) / (d - previous));
            kept = i;
            break;
        }
        previous = d;
    }
    // The start stays within the side's length, though a label centred near a corner can still
    // stick out past it.
    const float t = std::clamp(dot(crossing - side.origin, side.tangent), 0.0f, std::max(side.length, 0.0f));
    const glm::vec2 start = side.origin + side.tangent * t + side.normal * depth;

    route.erase(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(kept));
    if (route.empty()) {
        route.push_back(start);
    } else if (distance(route.front(), start) > kReach) {
        route.insert(route.begin(), start);
    } else {
        route.front() = start;
    }
    // Keeps at least two points, which callers working on segments need.
    if (route.size() < 2) route.push_back(start);

    const glm::vec2 a = side.origin + side.tangent * (t - span / 2.0f);
    const glm::vec2 b = side.origin + side.tangent * (t + span / 2.0f) + side.normal * depth;
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Changes the routes in result as well as filling out, so a second run starts from routes already
// shortened; nearest_side allows for such starts.
void place_relation_end_labels(LayoutResult& result, const NameToNodeId& ids, const EdgeToRelation& relation_of,
                               std::span<const RelationEndTexts> relations, std::span<const EndLabelSizes> sizes,
                               std::vector<RelationEndLabel>& out) {
    out.clear();
    for (auto& [edge_id, route] : result.edge_routes) {
        auto index = relation_of.find(edge_id);
        if (index == relation_of.end() || route.size() < 2) continue;
        const std::uint64_t i = index->second;
        if (i >= relations.size() || i >= sizes.size() || relations[i].skip) continue;
        const RelationEndTexts& relation = relations[i];
        const EndLabelSizes& size = sizes[i];
        if (size[0] > 0.0f && size[1] > 0.0f) {
            if (auto box = find_box_by_name(result, ids, relation.source_class)) {
                out.push_back({edge_id, i, true, attach_end_label(route, *box, {size[0], size[1]})});
            }
        }
        if (size[2] > 0.0f && size[3] > 0.0f && !relation.target_at_junction) {
            if (auto box = find_box_by_name(result, ids, relation.target_class)) {
                // attach_end_label works on the front of a route, so the target end is turned to
                // the front and back again. The source label may already have shortened this
                // route.
                std::reverse(route.begin(), route.end());
                const ui2::Rect label = attach_end_label(route, *box, {size[2], size[3]});
                std::reverse(route.begin(), route.end());
                out.push_back({edge_id, i, false, label});
            }
        }
    }
    // Makes the order independent of how edge_routes is iterated: by edge, with the source label
    // before the target label.
    std::sort(out.begin(), out.end(), [](const RelationEndLabel& a, const RelationEndLabel& b) {
        if (a.edge_id != b.edge_id) return a.edge_id < b.edge_id;
        return a.is_source && !b.is_source;
    });
}

// The borders count as inside, and where labels overlap the first in the list wins.
std::optional<std::uint32_t> end_label_at(std::span<const RelationEndLabel> labels, glm::vec2 p) {
    for (const RelationEndLabel& label : labels) {
        const ui2::Rect& b = label.box;
        if (p.x >= b.x && p.x <= b.x + b.width && p.y >= b.y && p.y <= b.y + b.height) return label.edge_id;
    }
    return std::nullopt;
}

float extent_along_flow(Direction direction, glm::vec2 size) {
    return is_horizontal(direction) ? size.x : size.y;
}

glm::vec2 cross_offset(Direction direction, glm::vec2 size) {
    if (is_horizontal(direction)) return {0.0f, size.y * 1.3f};
    return {size.x * 1.3f, 0.0f};
}

int line_count_or_one(std::span<const ui2::text::MeasuredLine> lines) {
    return lines.empty() ? 1 : static_cast<int>(lines.size());
}

}  // namespace diagram::layout
