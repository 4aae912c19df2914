#pragma once

// Multiplicities and role names at the ends of class relations: beside the
// line, a fixed distance from the end, on the side that crosses fewer
// relation lines. Diagram units.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/render_context/types.hpp"

namespace diagram::classdiag {
struct ClassRelation;
}

namespace diagram::render {

struct RelationSegment {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
};

// The segments bucketed by the cells of a square grid over their bounds,
// so that a side test looks only at the segments near its rectangle.
class RelationSegmentGrid {
public:
    void build(const RelationSegment* segments, std::size_t count);
    // Whether a segment of those the grid was built from meets the rectangle.
    bool hits(const ui2::Rect& rect, const RelationSegment* segments) const noexcept;
    bool empty() const noexcept { return columns_ == 0; }

private:
    glm::vec2 origin_{0.0f};
    float cell_ = 1.0f;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint32_t> starts_;   // per cell, into entries_; one more than cells
    std::vector<std::uint32_t> entries_;  // segment indices
    std::vector<std::uint32_t> fill_;
};

struct EndLabelPlacement {
    std::string_view text;  // views the relation's own text
    ui2::Rect rect;
};

struct ClassRenderConfig;

// Nothing for a hidden relation, a route of fewer than two points or a
// crow's-foot head at either end.
void place_relation_end_labels(const classdiag::ClassRelation& relation, const glm::vec2* route, std::size_t count,
                               const ClassRenderConfig& config, std::vector<EndLabelPlacement>& out,
                               const RelationSegment* segments, std::size_t segment_count,
                               const RelationSegmentGrid* grid = nullptr);

// +1 or -1: the preferred side unless the other crosses fewer segments. A
// grid, when given, was built from the segments.
int choose_end_label_side(bool prefer_by_direction, const RelationSegment* segments, std::size_t segment_count,
                          glm::vec2 end, glm::vec2 direction, float gap, float along, glm::vec2 first_size,
                          glm::vec2 second_size, const RelationSegmentGrid* grid = nullptr);
ui2::Rect end_label_rect(glm::vec2 end, glm::vec2 direction, float gap, float along, glm::vec2 size, int side);

// Closed rectangle; a segment that is a point in x (or y) meets it only
// within its x (or y) range.
bool segment_hits_rect(glm::vec2 from, glm::vec2 to, const ui2::Rect& rect) noexcept;
bool segments_hit_rect(const ui2::Rect& rect, const RelationSegment* segments, std::size_t count) noexcept;

}  // namespace diagram::render
