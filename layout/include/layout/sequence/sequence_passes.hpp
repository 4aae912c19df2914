#pragma once

// The passes of the sequence layout, in the order compute_sequence_layout
// runs them, and the tables they hand to one another. Layout record i
// belongs to model record i; unknown ids and out-of-range indices fall back
// to defaults.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/layout/sequence_layout.hpp"
#include "diagram/sequence/sequence_model.hpp"
#include "diagram/string_hash.hpp"

namespace diagram::layout::seqdiag {

using sequence::ActivationInfo;
using sequence::MessageInfo;
using sequence::ParticipantInfo;
using sequence::SequenceModel;

// ---- settings and measures

// Both metrics functions filled in: emphasised falls back to regular, then
// to the thread's bold face; regular to the thread's own.
SequenceLayoutConfig copy_layout_config(const SequenceLayoutConfig& config);

struct MessageLabelMetrics {
    float text_width = 0.0f;
    float label_width = 0.0f;  // text_width + message_label_padding
    float text_height = 0.0f;
    float badge_width = 0.0f;
    float full_width = 0.0f;  // label_width, plus gap and badge when there is one
};

struct SequenceLabelMetrics {
    std::vector<MessageLabelMetrics> messages;
    std::vector<std::pair<float, float>> notes;  // width, height
};

// One number text per message, empty when it is not numbered.
std::vector<std::string> number_labels(const SequenceModel& model);
// Replaces every "%autonumber%" in text by number; true when one was replaced.
bool replace_autonumber_token(std::string& text, std::string_view number);
// A copy with unlinked participants left out and number tokens replaced;
// nothing when the model can be laid out as it is.
std::optional<SequenceModel> prepare_effective_model(const SequenceModel& model,
                                                     const std::vector<std::string>& numbers);
SequenceLabelMetrics measure_sequence_labels(const SequenceModel& model, const std::vector<std::string>& numbers,
                                             const SequenceLayoutConfig& config);

float participant_box_width(const ParticipantInfo& participant, const SequenceLayoutConfig& config);
float participant_box_width_floor(const SequenceLayoutConfig& config, float width);
float participant_box_height(const ParticipantInfo& participant, const SequenceLayoutConfig& config);
float participant_height_factor(sequence::ParticipantKind kind) noexcept;
float participant_icon_size(sequence::ParticipantKind kind, const SequenceLayoutConfig& config) noexcept;
// "«stereotype»" in buffer, or empty without a stereotype.
std::string_view participant_stereotype_text(const ParticipantInfo& participant, std::string& buffer);

// ---- message ends

bool is_not_a_participant(std::string_view id) noexcept;
bool is_between_message(const MessageInfo& message) noexcept;
bool is_duration_message(const MessageInfo& message) noexcept;
bool gate_is_left(const MessageInfo& message) noexcept;
bool label_at_right_end(const MessageInfo& message) noexcept;
float arrow_length_for_gate(std::string_view gate, const SequenceLayoutConfig& config) noexcept;
// The destroying message's index, when it names a row of a Mermaid diagram.
std::optional<std::int32_t> destroying_message(const ParticipantInfo& participant,
                                               const SequenceLayoutConfig& config, std::size_t rows);

// ---- participant columns

using ActivationIndex =
    std::unordered_map<std::string_view, std::vector<const ActivationInfo*>, StringHash, std::equal_to<>>;

ActivationIndex group_activations_by_participant(const SequenceModel& model);
// Distance from the lifeline to the edge of the bars on side (+1 right, -1 left) at message k.
float activation_offset(const ActivationIndex& index, const SequenceLayoutConfig& config, std::string_view id,
                        std::int32_t k, float side);
float activation_offset_or_width(const ActivationIndex& index, const SequenceLayoutConfig& config,
                                 std::string_view id, std::int32_t k, float side);

struct ColumnResult {
    float width = 0.0f;
    float header_height = 0.0f;
};
ColumnResult place_participant_columns(const SequenceModel& model, const SequenceLayoutConfig& config,
                                       const ActivationIndex& activations, const SequenceLabelMetrics& metrics,
                                       SequenceLayout& layout);

// ---- rows

// Per after_msg_idx, the items standing there, in model order.
struct EventIndex {
    using Slots = std::unordered_map<std::int32_t, std::vector<std::size_t>>;
    Slots notes;
    Slots dividers;
    Slots delays;
    Slots refs;
    Slots spacers;
};
// Also sizes the layout's note, divider, delay and ref vectors.
EventIndex index_events_by_position(const SequenceModel& model, SequenceLayout& layout);

struct OperandSpacing {
    std::vector<float> before_message;
    std::vector<std::vector<float>> operand_gaps;
};
OperandSpacing fragment_operand_spacing(const std::vector<sequence::FragmentInfo>& fragments,
                                        std::int32_t message_count, const SequenceLayoutConfig& config);
std::string_view fragment_tab_text(const sequence::FragmentInfo& fragment) noexcept;
float bracketed_guard_width(std::string_view text, const SequenceLayoutConfig& config, float tab_width);

// Smallest and largest lifeline x among the named participants.
std::optional<std::pair<float, float>> participant_span(const std::vector<std::string>& names,
                                                        const SequenceLayout& layout);
// Places the dividers, delays, refs, notes and spacers of one slot from y;
// returns the y the next message starts at.
float place_sequence_slot(std::int32_t slot, const SequenceModel& model, const SequenceLayoutConfig& config,
                          const ActivationIndex& activations, const EventIndex& events,
                          const SequenceLabelMetrics& metrics, float y, SequenceLayout& layout);
// Returns the height of the rows below the header.
float place_message_rows(const SequenceModel& model, const SequenceLayoutConfig& config,
                         const ActivationIndex& activations, const OperandSpacing& spacing,
                         const EventIndex& events, const std::vector<std::string>& numbers, float header_height,
                         const SequenceLabelMetrics& metrics, SequenceLayout& layout);
// Rows of messages between two anchors.
void place_message_anchors(const SequenceModel& model, const SequenceLayoutConfig& config,
                           const SequenceLabelMetrics& metrics, SequenceLayout& layout);
void place_created_participants(const SequenceModel& model, SequenceLayout& layout);

// ---- frames, texts and bars

void place_fragment_frames(const SequenceModel& model, const SequenceLayoutConfig& config,
                           const OperandSpacing& spacing, SequenceLayout& layout, float header_height);

struct DiagramBottom {
    float content_bottom = 0.0f;
    float foot_row_height = 0.0f;
};
DiagramBottom place_diagram_bottom(const SequenceModel& model, const SequenceLayoutConfig& config,
                                   SequenceLayout& layout, float header_height);
void place_foot_boxes(const SequenceModel& model, const SequenceLayoutConfig& config, SequenceLayout& layout,
                      float content_bottom);
void place_box_frames(const SequenceModel& model, const SequenceLayoutConfig& config, SequenceLayout& layout,
                      float content_bottom, float foot_row_height);
void place_activation_bars(const SequenceModel& model, const SequenceLayoutConfig& config, SequenceLayout& layout,
                           float header_height);
// The frame's top, or 0 without a mainframe.
float place_mainframe(const SequenceModel& model, const SequenceLayoutConfig& config, DiagramBottom bottom,
                      SequenceLayout& layout);
// The topmost y used.
float place_title_and_header(const SequenceModel& model, const SequenceLayoutConfig& config,
                             SequenceLayout& layout, float top);
void place_legend_caption_footer(const SequenceModel& model, const SequenceLayoutConfig& config,
                                 SequenceLayout& layout, float topmost, float foot_row_height);

void copy_label_texts(const SequenceModel& model, SequenceLayout& layout);
void resolve_colours(const SequenceModel& model, const SequenceLayoutConfig& config, SequenceLayout& layout);
// Sets min_x, max_x and min_y; returns min_y.
float compute_bounds(SequenceLayout& layout);

// ---- the whole layout

SequenceLayout compute_sequence_layout(const SequenceModel& model, const SequenceLayoutConfig& config);

}  // namespace diagram::layout::seqdiag
