/*
 * Declares the passes that turn a sequence model and its finished layout into draw calls on a UI
 * context, with one entry call for the whole diagram. The passes share no state of their own:
 * model, layout and style come in as const references, and the viewport maps diagram units to the
 * screen. What covers what is set by the SequenceLayer offsets, which run from 0 to 31, so two
 * drawings whose layers must not interleave need base layers at least 32 apart. The functions for
 * a single box, message, fragment or note take no VisibleArea, so leaving out what is off screen
 * has to happen before they are called.
 */
#pragma once

// Drawing a laid-out sequence diagram: participant groups, fragments,
// lifelines and activations, dividers and delays, messages, participants,
// references, notes, the page texts and the diagram frame. Positions come
// from the layout; every pass takes the base layer L and draws on
// L + offset.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "diagram/layout/sequence_layout.hpp"
#include "diagram/node_shape.hpp"
#include "diagram/render/edge_draw.hpp"
#include "diagram/render/edge_markers.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/sequence_style.hpp"
#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"
#include "diagram/sequence/sequence_model.hpp"

namespace ui2 {
// The context is only passed by reference here, so a declaration is enough; code that calls its
// members needs the full type.
class IUIRenderContext;
}

namespace diagram::render {

// The header rectangle of a participant box, the colours its texts are drawn
// with, and a resolved colour as an optional.
ui2::Rect participant_head_rect(const layout::seqdiag::ParticipantBox& box) noexcept;
layout::SequenceLabelColors participant_label_colors(const layout::seqdiag::ParticipantBox& box) noexcept;
// An empty optional stands for no colour, which a fully transparent colour does not: that one is a
// value with alpha 0.
std::optional<glm::vec4> color_value(const layout::seqdiag::OptionalColor& color) noexcept;

// Nothing when the model has no participants.
void render_sequence_diagram(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                             const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                             const RenderViewport& transform, int base_layer, const VisibleArea& visible);
// Title, header, caption, footer and legend, each when present.
void draw_sequence_page_texts(ui2::IUIRenderContext& context, const layout::seqdiag::SequenceLayout& layout,
                              const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer);

// Participant groups, lifelines, activations and participants.
void draw_sequence_groups(ui2::IUIRenderContext& context, const layout::seqdiag::SequenceLayout& layout,
                          const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer,
                          const VisibleArea& visible);
// Lifelines are on offset 4, over group and fragment fills and frames (0 to 3) and under the
// activation bars, which start at 5.
void draw_sequence_lifelines(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                             const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                             const RenderViewport& transform, int base_layer, const VisibleArea& visible);
// The layer is Activation plus the nesting depth, so an inner bar covers the one it is nested in.
// Depth 0 gives offset 5 and depth 7 gives 12, the last one below Rule at 13; a deeper bar would
// reach the divider layers unless its depth is held to 7.
void draw_sequence_activations(ui2::IUIRenderContext& context, const layout::seqdiag::SequenceLayout& layout,
                               const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer,
                               const VisibleArea& visible);
// Boxes are on offset 20 and message parts on 16 to 19, so a box covers any message line that
// reaches under it. The texts are on 22, above the highlight ring on 21.
void draw_sequence_participants(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                                const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                                const RenderViewport& transform, int base_layer, const VisibleArea& visible);
// One head or foot box; view_shape in screen pixels, label_inset scaled.
void draw_participant(ui2::IUIRenderContext& context, const sequence::ParticipantInfo& participant,
                      const layout::SequenceLabelColors& colors, const NodeShapeGeometry& view_shape,
                      const SequenceRenderStyle& style, const RenderViewport& transform, float label_inset,
                      int base_layer, std::string& scratch);
// view_shape is already in screen pixels and must not go through the transform again; the
// transform is still needed for sizes the style gives in diagram units.
void draw_participant_icon_and_labels(ui2::IUIRenderContext& context, const sequence::ParticipantInfo& participant,
                                      const layout::SequenceLabelColors& colors, const NodeShapeGeometry& view_shape,
                                      const SequenceRenderStyle& style, const RenderViewport& transform,
                                      float label_inset, int base_layer, std::string& scratch);

// What a message draws at its ends and whether its line is dashed.
struct MessageMarkers {
    // The kind and its switch are separate: a default value names filled triangles but has both
    // ends off, which leaves a plain solid line.
    MarkerKind start_kind = MarkerKind::FilledTriangle;
    bool start_on = false;
    MarkerKind end_kind = MarkerKind::FilledTriangle;
    bool end_on = false;
    bool dashed = false;
    // Circles have their own flags, so an end can carry a circle as well as an arrowhead. With a
    // radius of 5, a line from x = 0 to x = 100 with a circle at its end stops at x = 95.
    bool circle_at_start = false;
    bool circle_at_end = false;

    // Compares every field, including a kind whose end is off, so two values that draw the same
    // can still be unequal.
    bool operator==(const MessageMarkers&) const = default;
};

// The dialect is needed because Mermaid and PlantUML have different arrow rules, so the result for
// one dialect must not be reused for the other.
MessageMarkers message_markers_of_arrow(sequence::ArrowKind kind, SequenceDialect dialect) noexcept;

// Within a message the line is lowest (16), then badges and label backgrounds (17), markers (18)
// and text (19). The style's marker_size is also the culling margin below messages, so changing
// the arrowhead size changes which messages count as visible.
void draw_sequence_messages(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                            const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                            const RenderViewport& transform, int base_layer, const VisibleArea& visible);
void draw_message_arrow(ui2::IUIRenderContext& context, const sequence::MessageInfo& message,
                        const layout::seqdiag::MessageLayout& entry, const SequenceRenderStyle& style,
                        const RenderViewport& transform, int base_layer);
// The label is a view, so its characters must outlive the call. Its background is one layer above
// the message line and keeps the text readable where they cross.
void draw_message_label(ui2::IUIRenderContext& context, std::string_view label,
                        const layout::seqdiag::MessageLayout& entry, const SequenceRenderStyle& style,
                        const RenderViewport& transform, int base_layer);
// Points in diagram units; a circle end pulls its point back by the radius.
void draw_message_line(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count,
                       const EdgeDrawStyle& edge, const MessageMarkers& markers, EdgePathScratch* scratch,
                       float end_circle_radius, const RenderViewport& transform, int base_layer);

// Fragments, references, notes, dividers and delays.
void draw_sequence_fragments(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                             const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                             const RenderViewport& transform, int base_layer, const VisibleArea& visible);
// Kept apart from the frame because fills belong on offset 2, under the frames and separators on
// 3.
void draw_fragment_background(ui2::IUIRenderContext& context, const layout::seqdiag::FragmentLayout& entry,
                              const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer);
// The tab is on offset 3, below the lifelines, but its keyword is on 15, so a lifeline crossing
// the tab does not run over the word.
void draw_fragment_frame(ui2::IUIRenderContext& context, const sequence::FragmentInfo& fragment,
                         const layout::seqdiag::FragmentLayout& entry, const TextCarrier& bold,
                         const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer);
// A condition such as x > 0 is shown as [x > 0]. scratch is a buffer lent by the caller, and its
// earlier contents do not survive.
void draw_fragment_condition(ui2::IUIRenderContext& context, const sequence::FragmentInfo& fragment,
                             const layout::seqdiag::FragmentLayout& entry, const TextCarrier& bold,
                             const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer,
                             std::string& scratch);
// Takes no FragmentInfo, so the section labels have to come from the layout entry.
void draw_fragment_separators(ui2::IUIRenderContext& context, const layout::seqdiag::FragmentLayout& entry,
                              const TextCarrier& bold, const SequenceRenderStyle& style,
                              const RenderViewport& transform, int base_layer, std::string& scratch);
// scratch becomes "[" + text + "]".
const std::string& bracketed_condition_text(std::string& scratch, std::string_view text);

void draw_sequence_refs(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                        const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                        const RenderViewport& transform, int base_layer, const VisibleArea& visible);
// Notes are on 26 and 27, above participants and references; only the legend, the page texts and
// the search ring are higher.
void draw_sequence_notes(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                         const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                         const RenderViewport& transform, int base_layer, const VisibleArea& visible);
// A hexagon or rectangle note with its text fitted inside.
void draw_shaped_note(ui2::IUIRenderContext& context, const sequence::NoteInfo& note,
                      const layout::seqdiag::NoteLayout& entry, const SequenceRenderStyle& style,
                      const RenderViewport& transform, int base_layer);
// Line and label box share offset 13 and the text is on 14, above every activation depth but below
// messages.
void draw_sequence_dividers(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                            const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                            const RenderViewport& transform, int base_layer, const VisibleArea& visible);
void draw_sequence_delays(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                          const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                          const RenderViewport& transform, int base_layer, const VisibleArea& visible);

}  // namespace diagram::render
