#pragma once

// A laid-out sequence diagram: one entry per model item, by the model's
// index (participants by id), in diagram units, y down.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/sequence/sequence_arrows.hpp"
#include "diagram/string_hash.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::layout {

// Colours a participant's texts and badge are drawn with.
struct SequenceLabelColors {
    std::optional<glm::vec4> fill;  // the participant's own body colour
    glm::vec4 letter_badge{0.68f, 0.82f, 0.68f, 1.0f};
    float letter_badge_offset = 0.0f;
};

struct SequenceParticipantLayout {
    ui2::Rect head;
    float lifeline_x = 0.0f;
    bool has_foot_box = false;
    ui2::Rect foot_box;
    float label_inset = 0.0f;  // space above the name inside the head
    SequenceLabelColors colors;
};

// How far a message's label reaches, for culling.
struct SequenceLabelBounds {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
};

struct SequenceMessageLayout {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    bool self = false;
    float loop_right_x = 0.0f;
    float loop_bottom_y = 0.0f;
    sequence::ArrowMarker start_decoration = sequence::ArrowMarker::none;
    sequence::ArrowMarker end_decoration = sequence::ArrowMarker::none;
    SequenceLabelBounds label_bounds;
    ui2::Rect label_box;
    ui2::Rect label_background;
    std::string autonumber;
    ui2::Rect autonumber_box;
    std::string label;
    bool laid_out = false;
    std::optional<glm::vec4> color;
};

struct SequenceActivationLayout {
    ui2::Rect box;
    std::int32_t depth = 0;
    std::optional<glm::vec4> color;
};

struct SequenceFragmentSection {
    float y = 0.0f;
    ui2::Rect label_box;
    std::string label;
    bool filled = false;
    std::optional<glm::vec4> color;
};

struct SequenceFragmentLayout {
    ui2::Rect box;
    ui2::Rect tab_box;
    ui2::Rect condition_box;
    std::vector<SequenceFragmentSection> sections;
    bool strong_fill = false;  // filled with its own colour, not the light fragment fill
    std::optional<glm::vec4> fill;
    std::optional<glm::vec4> tab_color;
};

struct SequenceNoteLayout {
    ui2::Rect box;
    std::string text;
    std::optional<glm::vec4> fill;
};

struct SequenceRefLayout {
    ui2::Rect box;
    ui2::Rect tab_box;
    ui2::Rect text_box;
};

// A box drawn behind several participants.
struct SequenceGroupLayout {
    ui2::Rect box;
    std::string label;
    std::optional<glm::vec4> color;
    ui2::Rect label_box;
};

// A divider or a delay: a rule from x 0 to right_x through the label box's band.
struct SequenceRuleLayout {
    float right_x = 0.0f;
    ui2::Rect label_box;
};

struct SequenceTextBlock {
    ui2::Rect box;
    std::string text;
    bool present = false;
};

struct SequenceFrameLayout {
    bool present = false;
    ui2::Rect box;
    ui2::Rect tab_box;
    std::string label;
};

struct SequenceLayout {
    std::unordered_map<std::string, SequenceParticipantLayout, StringHash, std::equal_to<>> participants;
    std::vector<SequenceMessageLayout> messages;
    std::vector<SequenceActivationLayout> activations;
    std::vector<SequenceFragmentLayout> fragments;
    std::vector<SequenceNoteLayout> notes;
    std::vector<SequenceRefLayout> refs;
    std::vector<SequenceGroupLayout> groups;
    std::vector<SequenceRuleLayout> dividers;
    std::vector<SequenceRuleLayout> delays;
    float lifeline_bottom = 0.0f;
    SequenceTextBlock title;
    SequenceTextBlock header;
    SequenceTextBlock footer;
    SequenceTextBlock caption;
    SequenceTextBlock legend;
    SequenceFrameLayout frame;

    // Null when the participant has no entry.
    const SequenceParticipantLayout* participant(std::string_view id) const;
};

}  // namespace diagram::layout
