#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/node_shape.hpp"

// Texts at the two ends of class relations, placed against the class borders
// where the routes leave them; and small axis and text helpers of the class layout.
namespace diagram::layout {

// One relation of the class diagram, as far as its end labels go.
struct RelationEndTexts {
    std::string source_class;
    std::string target_class;
    std::string source_text;
    std::string target_text;
    bool skip = false;  // no end labels for this relation
    // The route stops at an association-class junction short of the target
    // class: no label at the target end, and that end of the route stays.
    bool target_at_junction = false;
};

// Source width and height, then target width and height; 0 where there is no text.
using EndLabelSizes = std::array<float, 4>;

struct RelationEndLabel {
    std::uint32_t edge_id = 0;
    std::uint64_t relation_index = 0;
    bool is_source = false;
    ui2::Rect box;

    bool operator==(const RelationEndLabel&) const = default;
};

using NameToNodeId = std::unordered_map<std::string, std::uint32_t>;
using EdgeToRelation = std::unordered_map<std::uint32_t, std::uint64_t>;

// Each text measured in the text format at font size 12, with 4 added each way.
std::vector<EndLabelSizes> measure_relation_end_labels(std::span<const RelationEndTexts> relations,
                                                       const MetricsFn& metrics, LabelTextFormat text_format);
std::optional<ui2::Rect> find_box_by_name(const LayoutResult& result, const NameToNodeId& ids,
                                          std::string_view class_name);
// The label's box against the side the route leaves from; the route then
// starts at the label's outer side. The route holds at least two points.
ui2::Rect attach_end_label(std::vector<glm::vec2>& route, const ui2::Rect& class_box, glm::vec2 label_size);
// Fills `out`, sorted by edge id and, for one edge, source end first.
void place_relation_end_labels(LayoutResult& result, const NameToNodeId& ids, const EdgeToRelation& relation_of,
                               std::span<const RelationEndTexts> relations, std::span<const EndLabelSizes> sizes,
                               std::vector<RelationEndLabel>& out);
// The edge of the first label whose box holds the point, borders included.
std::optional<std::uint32_t> end_label_at(std::span<const RelationEndLabel> labels, glm::vec2 point);

// Extent of a box along the flow of the direction, and 1.3 times its extent
// across the flow, pointing across.
float extent_along_flow(Direction direction, glm::vec2 size);
glm::vec2 cross_offset(Direction direction, glm::vec2 size);
// Lines of a measured text; 1 when it has none.
int line_count_or_one(std::span<const ui2::text::MeasuredLine> lines);

}  // namespace diagram::layout
