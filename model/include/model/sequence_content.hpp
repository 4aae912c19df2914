#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/yaml_fwd.hpp"

#include "diagram/sequence/sequence_model.hpp"

namespace model {

// The stored form of a sequence diagram. Kinds, places and arrows stay the
// words of the file, unknown ones included; records without such words are
// the diagram model's own.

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
    std::int32_t declared_after_order = 0;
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

struct SequenceFragment {
    std::string type;
    std::string condition;
    std::string tab_color;
    std::string secondary_label;
    std::vector<diagram::sequence::FragmentSection> sections;
    std::int32_t end_order = 0;
    bool operator==(const SequenceFragment&) const = default;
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

// The whole content of a sequence diagram view.
// Copies, moves and comparison are defined in one unit: inline, their code
// would be built again in every unit that uses the type.
struct ViewContent {
    ViewContent() = default;
    ViewContent(const ViewContent&);
    ViewContent(ViewContent&&) noexcept;
    ViewContent& operator=(const ViewContent&);
    ViewContent& operator=(ViewContent&&) noexcept;
    ~ViewContent();

    std::vector<SequenceParticipant> participants;
    std::vector<SequenceMessage> messages;
    std::vector<SequenceNote> notes;
    std::vector<diagram::sequence::BoxInfo> boxes;
    std::vector<SequenceFragment> fragments;
    std::vector<diagram::sequence::DividerInfo> dividers;
    std::vector<diagram::sequence::DelayInfo> delays;
    std::vector<diagram::sequence::RefInfo> refs;
    std::vector<diagram::sequence::SpacerInfo> spacers;
    std::vector<SequenceActivation> activations;
    std::vector<AutonumberDirective> autonumber_directives;
    std::string title;
    std::string header;
    std::string footer;
    std::string caption;
    std::string legend;
    std::string legend_placement;
    bool hide_footbox = false;
    std::vector<diagram::sequence::AutoactivateDirective> autoactivate_directives;
    bool hide_unlinked = false;
    std::string mainframe;
    std::string acc_title;
    std::string acc_descr;
    bool operator==(const ViewContent&) const;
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
