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

// The three blocks of an element, top to bottom.
struct C4ElementTextLayout {
    C4TextBlock blocks[3];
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

// Text bands of C4 boxes, measured once at font size 12.
struct C4BoxLayoutConstants {
    float padding = 6.0f;
    float title_line_height = 0.0f;
    float type_line_offset = 0.0f;
    float type_line_height = 0.0f;
    float header_height = 0.0f;
};
const C4BoxLayoutConstants& default_c4_layout_config();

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
