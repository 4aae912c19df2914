/*
 * Holds a sequence diagram as plain values: one SequenceModel owns flat lists of participants,
 * messages and the items that stand between them. Items name participants by id text and messages
 * by index, so no pointers tie the lists together and a model can be compared by value. A reader
 * fills the lists, complete_model then adds undeclared participants and computes depths, and the
 * writers merge the lists into one event stream. The order fields carry the statement order that
 * separate lists would lose, and for_each_order_field reaches them for changes in place.
 */
#pragma once

// The in-memory form of a sequence diagram, shared by its readers, the model
// bridge, the layout and the writers.

#include "diagram/plantuml/link_style.hpp"
#include "diagram/plantuml/stereotype_spot.hpp"
#include "diagram/sequence/sequence_arrows.hpp"
#include "diagram/sequence/sequence_items.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/text/keyword_tables.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::sequence {

struct ParticipantMetadata {
    ParticipantMetadataKind kind = ParticipantMetadataKind::link;
    std::string text;

    bool operator==(const ParticipantMetadata&) const = default;
};

struct ParticipantInfo {
    // Messages, activations, notes and refs name a participant by this text, so a rename has to
    // reach them too.
    std::string id;
    std::string name;  // empty when the id is shown
    ParticipantKind kind = ParticipantKind::participant;
    std::string color;
    std::string icon;
    std::string box_id;
    std::int32_t box_key = 0;
    std::vector<ParticipantMetadata> metadata;
    std::string stereotype;
    std::optional<StereotypeSpot> spot;
    std::string url;
    std::int32_t created_at = -1;
    // If message 2 destroys the participant this is 3, which equals the message count when that
    // message is the last of three.
    std::int32_t destroyed_at = -1;  // one past the destroying message
    // Declared before the first message: the order of the last ordered
    // statement above the declaration; 0 when none stood above it.
    std::int32_t declared_after_order = 0;

    // Index 0 is a real message, so only a negative value means the participant is not created on
    // the way.
    bool is_created() const noexcept { return created_at >= 0; }
    bool is_destroyed() const noexcept { return destroyed_at >= 0; }
    // The reference points into this participant and must not outlive it. With id "A" and an empty
    // name it gives "A".
    const std::string& display_name() const noexcept { return name.empty() ? id : name; }
    // "«" + stereotype + "»" written into scratch; empty without a stereotype.
    const std::string& stereotype_text(std::string& scratch) const;
    bool operator==(const ParticipantInfo&) const = default;
};

struct MessageInfo {
    // Either end may be empty, a border ("[" or "?") or an anchor such as "{start}"; test it with
    // names_no_participant before looking it up as an id.
    std::string from;
    std::string to;
    std::string label;
    ArrowKind arrow_style = ArrowKind::solid;
    bool activate_after = false;
    bool deactivate_after = false;
    bool deactivate_first = false;
    bool is_return = false;
    ArrowMarker from_marker = ArrowMarker::none;
    ArrowMarker to_marker = ArrowMarker::none;
    plantuml::LinkStyle decoration;
    std::int32_t slant_duration = -1;
    std::string anchor_label;
    bool is_parallel = false;
    bool head_written_left = false;

    bool operator==(const MessageInfo&) const = default;
};

struct ActivationInfo {
    std::string participant_id;
    std::int32_t start_msg_idx = -1;
    // For an activation left open, close_open_activations picks the later of the last message and
    // its own start: with last message 5, a start of 2 ends at 5 and a start of 6 ends at 6.
    std::int32_t end_msg_idx = -1;
    std::string color;
    std::int32_t start_order = 0;
    std::int32_t end_order = 0;
    std::int32_t depth = 0;

    bool operator==(const ActivationInfo&) const = default;
};

struct FragmentSection {
    std::string condition;
    std::int32_t start_msg_idx = 0;
    // The default end lies before the default start (-1 and 0), so an unset section does not look
    // like one that holds message 0.
    std::int32_t end_msg_idx = -1;
    std::string color;
    std::int32_t order = 0;

    bool operator==(const FragmentSection&) const = default;
};

struct FragmentInfo {
    FragmentKind kind = FragmentKind::loop;
    std::string condition;
    std::string tab_color;
    std::string secondary_label;
    // The fragment has no start order of its own; only its sections and its end carry one.
    std::vector<FragmentSection> sections;
    std::int32_t end_order = 0;
    // Computed by complete_model and also part of operator==, so a model can differ from its
    // completed form by depth alone.
    std::int32_t depth = 0;

    // A group's own text when it has one, else the kind's keyword.
    std::string_view keyword_text() const noexcept;
    bool operator==(const FragmentInfo&) const = default;
};

struct NoteInfo {
    NotePosition position = NotePosition::left;
    NoteShape shape = NoteShape::note;
    // Cut by placement when the model is completed: from A and B, left or right keeps A, over
    // keeps both and across keeps none.
    std::vector<std::string> participants;
    std::string text;
    std::int32_t after_msg_idx = 0;
    std::string color;
    bool is_parallel = false;
    bool is_aligned = false;
    std::int32_t order = 0;

    bool operator==(const NoteInfo&) const = default;
};

struct BoxInfo {
    std::string name;
    std::string color;
    std::int32_t key = 0;
    std::int32_t parent_key = 0;

    bool operator==(const BoxInfo&) const = default;
};

struct DividerInfo {
    std::string text;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;

    bool operator==(const DividerInfo&) const = default;
};

struct DelayInfo {
    std::string text;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;

    bool operator==(const DelayInfo&) const = default;
};

struct RefInfo {
    std::vector<std::string> participants;
    std::string label;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;

    bool operator==(const RefInfo&) const = default;
};

struct SpacerInfo {
    std::int32_t pixels = 0;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;

    bool operator==(const SpacerInfo&) const = default;
};

struct AutonumberDirective {
    AutonumberKind kind = AutonumberKind::start;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;
    // Text rather than a number, so that a counter with several levels such as "1.2.3" fits.
    std::string counter;
    // Empty when no step was given, which stays distinct from a written step of 1.
    std::optional<std::int32_t> step;
    std::string format;
    std::string level;

    bool operator==(const AutonumberDirective&) const = default;
};

struct AutoactivateDirective {
    bool on = false;
    std::int32_t after_msg_idx = 0;
    std::int32_t order = 0;

    bool operator==(const AutoactivateDirective&) const = default;
};

struct HeaderDirective {
    std::string key;
    std::string text;
    bool is_statement = false;

    bool operator==(const HeaderDirective&) const = default;
};

struct SequenceModel {
    std::vector<ParticipantInfo> participants;
    // A message's index here is its identity. Inserting or removing one shifts the meaning of each
    // later index held in participants, activations, sections and the after_msg_idx fields, so
    // these must be adjusted together.
    std::vector<MessageInfo> messages;
    std::vector<ActivationInfo> activations;
    std::vector<FragmentInfo> fragments;
    std::vector<NoteInfo> notes;
    std::vector<BoxInfo> boxes;
    std::vector<DividerInfo> dividers;
    std::vector<DelayInfo> delays;
    std::vector<RefInfo> refs;
    std::vector<SpacerInfo> spacers;
    std::vector<AutonumberDirective> autonumber_directives;
    std::string title;
    std::string header;
    std::string footer;
    std::string caption;
    std::string legend;
    LegendPosition legend_placement;
    bool hide_footbox = false;
    std::vector<AutoactivateDirective> autoactivate_directives;
    bool hide_unlinked = false;
    std::string mainframe;
    std::string acc_title;
    std::string acc_descr;
    std::string front_matter_config;
    std::vector<HeaderDirective> directives;

    // Lists compare element by element, so the same participants in another order make two models
    // unequal.
    bool operator==(const SequenceModel&) const = default;
};

BoxInfo make_box(std::string name, std::string color, std::int32_t key);

// Calls visit on every statement order field of the model (items, fragment
// sections and ends, activation starts and ends).
template <class Visit>
void for_each_order_field(SequenceModel& model, Visit&& visit) {
    // Fields are passed as lvalues so that visit can rewrite them. Here 0 means nothing stood
    // above, so a visitor that adds 5 everywhere must leave 0 alone or it loses that meaning.
    for (ParticipantInfo& x : model.participants) visit(x.declared_after_order);
    for (NoteInfo& x : model.notes) visit(x.order);
    for (DividerInfo& x : model.dividers) visit(x.order);
    for (DelayInfo& x : model.delays) visit(x.order);
    for (RefInfo& x : model.refs) visit(x.order);
    for (SpacerInfo& x : model.spacers) visit(x.order);
    for (AutonumberDirective& x : model.autonumber_directives) visit(x.order);
    // A new item list with an order field needs its own loop here, as nothing fails to compile
    // without it. Messages have none because their index places them.
    for (AutoactivateDirective& x : model.autoactivate_directives) visit(x.order);
    for (FragmentInfo& f : model.fragments) {
        // The end comes before the sections, so values do not arrive in rising order: sections at
        // 3 and 7 with an end at 9 are visited as 9, 3, 7. A visitor must work from the value, not
        // from the call sequence.
        visit(f.end_order);
        for (FragmentSection& section : f.sections) visit(section.order);
    }
    for (ActivationInfo& a : model.activations) {
        visit(a.start_order);
        visit(a.end_order);
    }
}

}  // namespace diagram::sequence

namespace app {

// "<P> participants, <M> messages".
std::string sequence_summary_text(const diagram::sequence::SequenceModel& state);

}  // namespace app
