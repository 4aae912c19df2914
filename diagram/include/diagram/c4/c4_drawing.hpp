#pragma once

// What the C4 renderer asks of the C4 model: element outlines and text
// areas, and the text layouts the C4 view keeps per item.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/c4/c4_header_metrics.hpp"
#include "diagram/c4/c4_model.hpp"
#include "diagram/node_shape.hpp"
#include "diagram/text/c4_kind_groups.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::c4 {

// One laid-out text block of an item; rich when markup is not empty.
struct C4TextBlock {
    std::vector<std::string> lines;
    std::int32_t font_size = 0;
    float height = 0.0f;
    std::string markup;
    float wrap_width = 0.0f;
    ui2::TextLineBox line_box;

    bool empty() const noexcept { return lines.empty() && markup.empty(); }
};

// The three blocks of an element, top to bottom, with the inputs they were
// laid out from: while all of those are equal the layout stays valid.
struct C4ElementTextLayout {
    C4TextBlock blocks[3];  // header, label, body
    glm::vec2 size{0.0f};   // the box the texts were laid out for
    structure::C4ElementKind kind = structure::C4ElementKind::System;
    std::string technology;
    std::string label_text;
    std::string description;
    C4Properties properties;
    std::string tags;
    std::uint16_t style_code = 0;        // C4HeaderStyle code
    std::uint32_t font_key[2] = {0, 0};  // font handle of the size-16 metrics

    C4TextBlock& header() noexcept { return blocks[0]; }
    C4TextBlock& label() noexcept { return blocks[1]; }
    C4TextBlock& body() noexcept { return blocks[2]; }
    const C4TextBlock& header() const noexcept { return blocks[0]; }
    const C4TextBlock& label() const noexcept { return blocks[1]; }
    const C4TextBlock& body() const noexcept { return blocks[2]; }
};

// Size and bands of a relationship's label, from the box top.
struct C4RelationshipLabel {
    float width = 0.0f;
    float height = 0.0f;
    glm::vec2 fixed_point{0.0f};
    std::int32_t has_fixed_point = 0;
    float text_top = 0.0f;
    float text_height = 0.0f;
    float technology_top = 0.0f;
    float technology_height = 0.0f;
    float inset = 0.0f;  // kept for the step number
    std::int32_t step = 0;
    std::string text;  // replaces the label and its technology line
};

// Only PlantUML boundaries without elements are empty.
bool boundary_is_empty(const C4DiagramModel& model, const C4Boundary& boundary);

struct C4ShapeParams {
    float corner_radius = 0.0f;
    float queue_cap_ratio = 0.12f;
    float person_head = 40.0f;
};
NodeShapeGeometry element_shape_geometry(structure::C4ElementKind kind, glm::vec2 position, glm::vec2 size,
                                         const C4ShapeParams& params);
// A rectangle of size 0 at the position when nothing is left.
ui2::Rect element_text_rect(structure::C4ElementKind kind, glm::vec2 position, glm::vec2 size,
                            const C4ShapeParams& params);

}  // namespace diagram::c4
