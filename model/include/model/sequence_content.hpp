#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace model {

struct ParticipantMetadataEntry {
    std::string keyword;
    std::string text;
    bool operator==(const ParticipantMetadataEntry&) const = default;
};

struct SequenceParticipant {
    std::string id;
    std::string name;
    std::string type;
    std::string color;
    std::string icon;
    std::string box_id;
    std::vector<ParticipantMetadataEntry> metadata;
    std::int32_t created_at = -1;
    std::int32_t destroyed_at = -1;
    std::string stereotype;
    std::string spot;
    std::string spot_color;
    std::string url;
    std::int32_t box_key = 0;
    bool operator==(const SequenceParticipant&) const = default;
};

struct SequenceMessage {
    std::string from;
    std::string to;
    std::string label;
    std::string arrow_style;
    bool activate_after = false;
    bool deactivate_after = false;
    bool deactivate_first = false;
    bool is_return = false;
    std::string from_marker;
    std::string to_marker;
    std::string decoration;
    std::int32_t slant_duration = -1;
    std::string anchor_label;
    bool is_parallel = false;
    bool head_written_left = false;
    bool operator==(const SequenceMessage&) const = default;
};

struct SequenceNote {
    std::string text;
    std::string position;
    std::vector<std::string> participants;
    std::string shape;
    std::string color;
    bool is_parallel = false;
    bool is_aligned = false;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;
    bool operator==(const SequenceNote&) const = default;
};

struct SequenceBox {
    std::string name;
    std::string color;
    std::int32_t key = 0;
    std::int32_t parent_key = 0;
    bool operator==(const SequenceBox&) const = default;
};

struct SequenceFragmentSection {
    std::string condition;
    std::int32_t start_msg_idx = 0;
    std::int32_t end_msg_idx = 0;
    std::string color;
    std::int32_t order = 0;
    bool operator==(const SequenceFragmentSection&) const = default;
};

struct SequenceFragment {
    std::string type;
    std::string condition;
    std::string tab_color;
    std::string secondary_label;
    std::vector<SequenceFragmentSection> sections;
    std::int32_t end_order = 0;
    bool operator==(const SequenceFragment&) const = default;
};

struct SequenceDivider {
    std::string text;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;
    bool operator==(const SequenceDivider&) const = default;
};

struct SequenceDelay {
    std::string text;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;
    bool operator==(const SequenceDelay&) const = default;
};

struct SequenceRef {
    std::vector<std::string> participants;
    std::string label;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;
    bool operator==(const SequenceRef&) const = default;
};

struct SequenceSpacer {
    std::int32_t pixels = 0;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;
    bool operator==(const SequenceSpacer&) const = default;
};

struct SequenceActivation {
    std::string participant_id;
    std::int32_t start_msg_idx = 0;
    std::int32_t end_msg_idx = 0;
    std::string color;
    std::int32_t start_order = 0;
    std::int32_t end_order = 0;
    bool operator==(const SequenceActivation&) const = default;
};

struct AutonumberDirective {
    std::string kind;
    std::int32_t after_msg_idx = 0;
    std::string counter;
    std::optional<std::int32_t> step;
    std::string format;
    std::string level;
    std::int32_t order = 0;
    bool operator==(const AutonumberDirective&) const = default;
};

struct AutoactivateDirective {
    bool on = true;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;
    bool operator==(const AutoactivateDirective&) const = default;
};

// The whole content of a sequence diagram view.
struct ViewContent {
    std::vector<SequenceParticipant> participants;
    std::vector<SequenceMessage> messages;
    std::vector<SequenceNote> notes;
    std::vector<SequenceBox> boxes;
    std::vector<SequenceFragment> fragments;
    std::vector<SequenceDivider> dividers;
    std::vector<SequenceDelay> delays;
    std::vector<SequenceRef> refs;
    std::vector<SequenceSpacer> spacers;
    std::vector<SequenceActivation> activations;
    std::vector<AutonumberDirective> autonumber_directives;
    std::string title;
    std::string header;
    std::string footer;
    std::string caption;
    std::string legend;
    std::string legend_placement;
    bool hide_footbox = false;
    std::vector<AutoactivateDirective> autoactivate_directives;
    bool hide_unlinked = false;
    std::string mainframe;
    std::string acc_title;
    std::string acc_descr;
    bool operator==(const ViewContent&) const = default;
};

// The content's keys as one YAML map, in their fixed order.
YAML::Node sequence_to_yaml(const ViewContent& content);

// Reads the content from a view map. YAML exceptions pass through.
ViewContent sequence_from_yaml(const YAML::Node& view_map);

// The map of sequence_to_yaml emitted alone (block style).
std::string sequence_yaml_text(const ViewContent& content);

// Counterpart of sequence_yaml_text. YAML exceptions pass through.
ViewContent sequence_from_yaml_text(const std::string& text);

}  // namespace model
