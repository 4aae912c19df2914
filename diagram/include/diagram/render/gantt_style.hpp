#pragma once

// Colours, widths and font sizes of a drawn gantt chart, and the layers its
// parts are drawn on, as offsets from the base layer.

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/layout/gantt_layout.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/label_spreading.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/note_paint.hpp"
#include "diagram/render/render_config.hpp"
#include "diagram/render/text_carrier.hpp"

namespace diagram::render {

enum class GanttLayer : int {
    SectionBand = 0,  // also the page decoration boxes
    ClosedDay = 1,
    ColouredDay = 2,
    MarkedRange = 3,
    GridLine = 4,  // also the calendar header lines
    SectionLabelBox = 5,
    VerticalMarker = 6,
    TaskBar = 7,
    Progress = 8,
    Milestone = 9,
    RingHighlight = 10,
    Dependency = 11,
    Today = 12,
    Note = 13,
    Text = 14,  // every text but note texts
    RingSelection = 15,
    NoteText = 16,
    ScaleLine = 17,  // axis, ticks, period row lines, separators, lane lines
    Insertion = 18,
    RingSearch = 23,
};

constexpr int gantt_layer(int base, GanttLayer layer) noexcept { return base + static_cast<int>(layer); }

// Sizes in diagram units; the canvas fills the pointers and the interaction
// state each paint.
struct GanttRenderStyle {
    const LabelImageRenderer* image_drawer = nullptr;
    LabelTextFormat label_format = LabelTextFormat::Plain;
    RenderCache* label_layout_cache = nullptr;
    // Reused by the dependency pass; null: a local vector.
    std::vector<const layout::gantt::GanttBarLayout*>* task_index = nullptr;
    SearchHighlight search_highlight{nullptr, {0.95f, 0.7f, 0.1f, 1.0f}, 2.5f};
    HighlightRing second_highlight{{0.4f, 0.65f, 1.0f, 0.25f}, 2.5f};
    EdgeLabelPlacementOptions label_placement;

    std::int32_t title_font_size = 15;
    std::int32_t section_font_size = 12;
    std::int32_t label_font_size = 11;
    std::int32_t scale_font_size = 10;
    std::int32_t resource_font_size = 8;
    glm::vec4 done_fill{0.6f, 0.75f, 0.6f, 1.0f};
    glm::vec4 active_fill{0.35f, 0.55f, 0.85f, 1.0f};
    glm::vec4 critical_fill{0.85f, 0.35f, 0.35f, 1.0f};
    glm::vec4 task_fill{0.45f, 0.65f, 0.85f, 0.7f};
    glm::vec4 task_stroke{0.2f, 0.3f, 0.5f, 0.8f};
    glm::vec4 even_section_band{0.93f, 0.95f, 0.98f, 1.0f};
    glm::vec4 odd_section_band{0.87f, 0.9f, 0.95f, 1.0f};
    glm::vec4 section_label_fill{0.25f, 0.38f, 0.58f, 1.0f};
    glm::vec4 section_label_text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 scale_line{0.5f, 0.55f, 0.6f, 1.0f};
    glm::vec4 scale_text{0.2f, 0.25f, 0.35f, 1.0f};
    glm::vec4 grid_line{0.8f, 0.82f, 0.85f, 0.5f};
    glm::vec4 text{0.1f, 0.12f, 0.18f, 1.0f};
    glm::vec4 title{0.1f, 0.15f, 0.25f, 1.0f};
    glm::vec4 dependency{0.4f, 0.45f, 0.55f, 0.9f};
    glm::vec4 today{0.9f, 0.4f, 0.4f, 0.7f};
    glm::vec4 milestone_fill{0.85f, 0.6f, 0.1f, 1.0f};
    glm::vec4 closed_day{0.55f, 0.57f, 0.6f, 0.18f};
    glm::vec4 progress{0.1f, 0.15f, 0.25f, 0.28f};
    glm::vec4 vertical_marker{0.45f, 0.35f, 0.55f, 0.8f};
    glm::vec4 marked_range{0.85f, 0.35f, 0.35f, 0.2f};
    glm::vec4 period_line{0.65f, 0.68f, 0.72f, 0.7f};
    glm::vec4 period_text{0.15f, 0.2f, 0.3f, 1.0f};
    glm::vec4 dimmed_period_text{0.6f, 0.6f, 0.6f, 1.0f};
    glm::vec4 overload_text{0.85f, 0.1f, 0.1f, 1.0f};
    float task_radius = 3.0f;
    float line_width = 1.0f;
    float grid_width = 0.5f;
    float today_width = 2.0f;
    float marker_width = 1.5f;  // labelled markers twice as wide
    float arrow_size = 6.0f;
    float label_gap = 4.0f;
    float scale_row_height = 14.0f;
    std::int32_t period_font_size = 11;
    float outside_label_gap = 4.0f;
    float note_offset = 10.0f;
    NotePaint note_paint = default_note_paint();
    float insertion_y = -1.0f;  // negative: no insertion line
    glm::vec4 insertion_color{0.2f, 0.45f, 0.85f, 0.9f};
    float insertion_width = 2.0f;
    InteractionState interaction = default_interaction_state();

    LabelSettings label_settings() const noexcept { return {image_drawer, label_format, label_layout_cache}; }
};

}  // namespace diagram::render
