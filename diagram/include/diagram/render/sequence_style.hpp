#pragma once

// Colours, widths and font sizes of a drawn sequence diagram, and the layers
// its parts are drawn on, as offsets from the base layer.

#include <cstdint>

#include <glm/vec4.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/render/edge_path.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/label_spreading.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/render_config.hpp"
#include "diagram/render/text_carrier.hpp"

namespace diagram::render {

// Which notation's arrow and destroy rules apply.
enum class SequenceDialect : std::int32_t { Mermaid = 0, PlantUml = 1 };

enum class SequenceLayer : int {
    Group = 0,
    GroupLabel = 1,
    FragmentFill = 2,  // also section fills and rect blocks
    Frame = 3,         // fragment frames, tabs, separators, the diagram frame
    Lifeline = 4,
    Activation = 5,  // plus the nesting depth, 0..7
    Rule = 13,       // divider and delay lines, divider label box
    RuleText = 14,
    FragmentText = 15,  // keywords, conditions, section labels, frame label
    MessageLine = 16,
    MessageBadge = 17,   // autonumber badges, label backgrounds
    MessageMarker = 18,  // also end circles and the destroy cross
    MessageText = 19,
    Participant = 20,
    RingHighlight = 21,    // also the letter badge circle
    ParticipantText = 22,  // also the letter
    RingSelection = 23,
    Reference = 24,
    ReferenceText = 25,
    Note = 26,
    NoteText = 27,
    LegendBox = 28,
    PageText = 29,
    RingSearch = 31,
};

constexpr int sequence_layer(int base, SequenceLayer layer) noexcept { return base + static_cast<int>(layer); }

// Sizes in diagram units; the canvas fills the pointers and the interaction
// state each paint.
struct SequenceRenderStyle {
    const LabelImageRenderer* image_drawer = nullptr;
    LabelTextFormat label_format = LabelTextFormat::Plain;
    RenderCache* label_layout_cache = nullptr;
    EdgePathScratch* edge_scratch = nullptr;  // null: message lines use local buffers
    SearchHighlight search_highlight{nullptr, {0.95f, 0.7f, 0.1f, 1.0f}, 2.5f};
    HighlightRing second_highlight{{0.4f, 0.65f, 1.0f, 0.25f}, 2.5f};
    EdgeLabelPlacementOptions label_placement;

    std::int32_t label_font_size = 13;
    std::int32_t note_font_size = 11;
    std::int32_t small_font_size = 11;
    std::int32_t title_size_increment = 5;
    std::int32_t page_font_size = 11;
    std::int32_t caption_font_size = 14;
    glm::vec4 participant_fill{0.22f, 0.53f, 0.82f, 1.0f};
    glm::vec4 badge_stroke{0.1f, 0.3f, 0.55f, 1.0f};
    glm::vec4 actor_icon{0.25f, 0.5f, 0.1f, 1.0f};
    glm::vec4 boundary_icon{0.4f, 0.4f, 0.7f, 1.0f};
    glm::vec4 control_icon{0.65f, 0.55f, 0.2f, 1.0f};
    glm::vec4 entity_icon{0.3f, 0.6f, 0.5f, 1.0f};
    glm::vec4 database_icon{0.55f, 0.35f, 0.7f, 1.0f};
    glm::vec4 collections_icon{0.65f, 0.45f, 0.25f, 1.0f};
    glm::vec4 queue_icon{0.35f, 0.6f, 0.35f, 1.0f};
    glm::vec4 on_fill_text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 lifeline{0.72f, 0.74f, 0.77f, 1.0f};
    glm::vec4 message_line{0.3f, 0.35f, 0.4f, 1.0f};
    glm::vec4 text{0.15f, 0.15f, 0.2f, 1.0f};
    glm::vec4 activation_fill{0.8f, 0.88f, 1.0f, 0.7f};
    glm::vec4 note_fill{1.0f, 0.98f, 0.8f, 1.0f};
    glm::vec4 note_border{0.7f, 0.68f, 0.5f, 1.0f};
    glm::vec4 note_text{0.1f, 0.1f, 0.1f, 1.0f};
    glm::vec4 frame_stroke{0.6f, 0.68f, 0.8f, 1.0f};
    glm::vec4 tab_fill{0.9f, 0.93f, 0.98f, 0.7f};
    glm::vec4 frame_text{0.1f, 0.1f, 0.15f, 1.0f};
    glm::vec4 fragment_fill{0.9f, 0.93f, 0.98f, 0.32f};
    glm::vec4 group_fill{0.9f, 0.93f, 0.98f, 0.7f};
    glm::vec4 group_border{0.5f, 0.55f, 0.65f, 1.0f};
    glm::vec4 group_text{0.1f, 0.1f, 0.15f, 1.0f};
    glm::vec4 divider_fill{0.85f, 0.9f, 0.95f, 0.9f};
    glm::vec4 divider_line{0.45f, 0.55f, 0.7f, 1.0f};
    glm::vec4 divider_text{0.15f, 0.2f, 0.3f, 1.0f};
    glm::vec4 delay_line{0.55f, 0.6f, 0.65f, 1.0f};
    glm::vec4 delay_text{0.25f, 0.25f, 0.3f, 1.0f};
    glm::vec4 page_text{0.53f, 0.53f, 0.53f, 1.0f};
    glm::vec4 label_background{0.95f, 0.95f, 0.97f, 0.8f};
    ui2::TextAlign message_label_align = ui2::TextAlign::Start;
    glm::vec4 legend_fill{0.87f, 0.87f, 0.87f, 1.0f};
    glm::vec4 legend_border{0.35f, 0.35f, 0.35f, 1.0f};
    float legend_radius = 7.5f;
    float line_width = 1.5f;  // every outline and line but the destroy cross
    float participant_radius = 6.0f;
    float frame_radius = 8.0f;
    float label_radius = 2.0f;
    float note_fold = 8.0f;
    float dash_length = 6.0f;
    float marker_size = 8.0f;  // arrowhead length and width; culling margin below messages
    float end_circle_radius = 5.0f;
    float destroy_cross_size = 9.0f;  // half the cross
    float destroy_cross_width = 2.0f;
    glm::vec4 destroy_cross_color{168.0f / 255.0f, 0.0f, 54.0f / 255.0f, 1.0f};
    SequenceDialect dialect = SequenceDialect::Mermaid;
    InteractionState interaction = default_interaction_state();

    LabelSettings label_settings() const noexcept { return {image_drawer, label_format, label_layout_cache}; }
    bool plantuml() const noexcept { return dialect == SequenceDialect::PlantUml; }
};

// The defaults with the dialect; the canvas sets the pointers and the
// interaction state afterwards.
void init_sequence_render_style(SequenceRenderStyle& style, SequenceDialect dialect);

}  // namespace diagram::render
