/*
 * Converts sequence diagrams between the parser-side SequenceModel and the stored ViewContent, in
 * both directions. Enums become words on the way in and are looked up again on the way out, while
 * lists whose item type is the same on both sides are copied whole. sequence_diagram_to_model and
 * sequence_model_to_diagram run the smaller converters on a fresh target, and the export ends with
 * a completion step over the filled state. Export skips entries whose kind word is unknown, and
 * check_sequence_content uses the same lookups to report them.
 */
#include "model/bridge/sequence_bridge.hpp"

#include "diagram/plantuml/link_style_text.hpp"
#include "diagram/sequence/sequence_arrows.hpp"
#include "diagram/sequence/sequence_completion.hpp"
#include "diagram/sequence/sequence_items.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/text/keyword_tables.hpp"

#include <utility>

namespace app::model_bridge {

namespace seq = diagram::sequence;

namespace {

// One template serves both directions because the two activation types share field names. To
// cannot be deduced from the argument, so callers spell it out.
template <typename To, typename From>
To activation(const From& item) {
    To out;
    out.participant_id = item.participant_id;
    out.start_msg_idx = item.start_msg_idx;
    out.end_msg_idx = item.end_msg_idx;
    out.color = item.color;
    out.start_order = item.start_order;
    out.end_order = item.end_order;
    return out;
}

// Everything of a directive but its kind.
template <typename To, typename From>
To autonumber_fields(const From& from) {
    // kind stays at its default here, since it is a word on the model side and an enum on the
    // diagram side; both callers set it afterwards.
    To to;
    to.after_msg_idx = from.after_msg_idx;
    to.order = from.order;
    to.counter = from.counter;
    to.step = from.step;
    to.format = from.format;
    to.level = from.level;
    return to;
}

// Adds one converted item per input, in order, behind whatever the target already holds. With 2
// items present and 3 incoming it reserves 5, so the loop does not reallocate. A conversion that
// may skip an item cannot use this helper.
template <typename To, typename From, typename Convert>
void append_all(const std::vector<From>& from, std::vector<To>& to, Convert convert) {
    to.reserve(to.size() + from.size());
    for (const auto& item : from) to.push_back(convert(item));
}

// For lists with the same item type on both sides. The two vectors must be distinct, because a
// vector may not insert a range of its own elements.
template <typename T>
void append_copies(const std::vector<T>& from, std::vector<T>& to) {
    to.insert(to.end(), from.begin(), from.end());
}

// Unlike the list helpers, this overwrites the target's values. legend_placement is left to the
// callers because it is text on one side and a parsed value on the other.
template <typename To, typename From>
void append_scalars(const From& from, To& to) {
    to.title = from.title;
    to.header = from.header;
    to.footer = from.footer;
    to.caption = from.caption;
    to.legend = from.legend;
}

// Also overwrites. It works in both directions because the field names match and no value needs
// converting.
template <typename To, typename From>
void append_trailing_scalars(const From& from, To& to) {
    to.hide_footbox = from.hide_footbox;
    to.hide_unlinked = from.hide_unlinked;
    to.mainframe = from.mainframe;
    to.acc_title = from.acc_title;
    to.acc_descr = from.acc_descr;
}

}  // namespace

// ---- import ----

model::SequenceParticipant participant_to_model(const seq::ParticipantInfo& participant) {
    model::SequenceParticipant out;
    out.id = participant.id;
    out.name = participant.name;
    // The kind is stored as its name; participant_from_model turns it back with
    // participant_kind_from_word, so the two lookups have to agree.
    out.type = std::string(seq::participant_type_name(participant.kind));
    out.color = participant.color;
    out.icon = participant.icon;
    out.box_id = participant.box_id;
    out.metadata.reserve(participant.metadata.size());
    for (const auto& entry : participant.metadata)
        out.metadata.push_back({std::string(seq::metadata_keyword(entry.kind)), entry.text});
    out.created_at = participant.created_at;
    out.destroyed_at = participant.destroyed_at;
    out.stereotype = participant.stereotype;
    // The optional spot is flattened into a letter and a colour. Without a spot both keep their
    // defaults, and export reads an empty letter as no spot.
    if (participant.spot) {
        out.spot = participant.spot->letter;
        out.spot_color = participant.spot->colour;
    }
    out.url = participant.url;
    out.box_key = participant.box_key;
    out.declared_after_order = participant.declared_after_order;
    return out;
}

// Participants already in the content stay, and the new ones follow in diagram order.
void append_participants_to_model(const seq::SequenceModel& state, model::ViewContent& content) {
    append_all(state.participants, content.participants, participant_to_model);
}

model::SequenceMessage message_to_model(const seq::MessageInfo& message) {
    model::SequenceMessage out;
    out.from = message.from;
    out.to = message.to;
    out.label = message.label;
    // The arrow kind and both end markers are stored by name, and message_from_model reverses them
    // with the matching from-name lookups.
    out.arrow_style = std::string(seq::arrow_kind_name(message.arrow_style));
    out.activate_after = message.activate_after;
    out.deactivate_after = message.deactivate_after;
    out.deactivate_first = message.deactivate_first;
    out.is_return = message.is_return;
    out.from_marker = std::string(seq::arrow_marker_name(message.from_marker));
    out.to_marker = std::string(seq::arrow_marker_name(message.to_marker));
    // The link style is kept as one text, which export hands back to make_styled_arrow together
    // with the arrow kind.
    out.decoration = diagram::plantuml::link_style_text(message.decoration);
    out.slant_duration = message.slant_duration;
    out.anchor_label = message.anchor_label;
    out.is_parallel = message.is_parallel;
    out.head_written_left = message.head_written_left;
    return out;
}

// Converts one for one, without dropping or reordering. Notes, activations and autonumber
// directives carry message indexes that are copied unchanged, so a filter here would shift what
// they point at.
void append_messages_to_model(const seq::SequenceModel& state, model::ViewContent& content) {
    append_all(state.messages, content.messages, message_to_model);
}

// Of these lists, the autonumber directives alone change type; the others are copied as they are.
// Each call appends, so running it twice on the same content doubles the entries.
void sequence_extras_to_model(const seq::SequenceModel& state, model::ViewContent& content) {
    append_copies(state.dividers, content.dividers);
    append_copies(state.delays, content.delays);
    append_copies(state.refs, content.refs);
    append_copies(state.spacers, content.spacers);
    append_all(state.autonumber_directives, content.autonumber_directives, [](const seq::AutonumberDirective& d) {
        auto out = autonumber_fields<model::AutonumberDirective>(d);
        out.kind = std::string(seq::autonumber_kind_word(d.kind));
        return out;
    });
    append_copies(state.autoactivate_directives, content.autoactivate_directives);
}

// Works on fresh content, so the appended lists hold exactly the diagram's items in their order.
// The steps fill separate fields, and none reads what another wrote.
model::ViewContent sequence_diagram_to_model(const seq::SequenceModel& state) {
    model::ViewContent content;
    append_participants_to_model(state, content);
    append_messages_to_model(state, content);
    append_all(state.notes, content.notes, [](const seq::NoteInfo& note) {
        model::SequenceNote out;
        out.text = note.text;
        // Position and shape are stored as names, while the message index and order are copied
        // unchanged to keep the note's place.
        out.position = std::string(seq::note_position_name(note.position));
        out.participants = note.participants;
        out.shape = std::string(seq::note_shape_name(note.shape));
        out.color = note.color;
        out.is_parallel = note.is_parallel;
        out.is_aligned = note.is_aligned;
        out.after_msg_idx = note.after_msg_idx;
        out.order = note.order;
        return out;
    });
    append_copies(state.boxes, content.boxes);
    append_all(state.fragments, content.fragments, [](const seq::FragmentInfo& fragment) {
        model::SequenceFragment out;
        out.type = std::string(seq::fragment_kind_name(fragment.kind));
        out.condition = fragment.condition;
        out.tab_color = fragment.tab_color;
        out.secondary_label = fragment.secondary_label;
        out.sections = fragment.sections;
        out.end_order = fragment.end_order;
        return out;
    });
    // Both template arguments are written out because append_all needs one concrete function and
    // cannot deduce its Convert type from a bare template name.
    append_all(state.activations, content.activations, activation<model::SequenceActivation, seq::ActivationInfo>);
    sequence_extras_to_model(state, content);
    append_scalars(state, content);
    // Placement is stored as words, which parse_position_words reads on export.
    content.legend_placement = diagram::position_words_text(state.legend_placement);
    append_trailing_scalars(state, content);
    return content;
}

// ---- export ----

seq::ParticipantInfo participant_from_model(const model::SequenceParticipant& participant) {
    seq::ParticipantInfo out;
    out.id = participant.id;
    out.name = participant.name;
    out.kind = seq::participant_kind_from_word(participant.type);
    out.color = participant.color;
    out.icon = participant.icon;
    out.box_id = participant.box_id;
    out.box_key = participant.box_key;
    // An entry whose keyword has no known kind is left out, so three entries with one unknown
    // keyword yield two. check_sequence_content names the ones skipped.
    for (const auto& entry : participant.metadata)
        if (auto kind = seq::metadata_kind_from_keyword(entry.keyword))
            out.metadata.push_back({*kind, entry.text});
    out.stereotype = participant.stereotype;
    // The letter decides whether a spot exists; a stored colour with an empty letter creates none.
    if (!participant.spot.empty()) out.spot = diagram::StereotypeSpot{participant.spot, participant.spot_color};
    out.url = participant.url;
    out.created_at = participant.created_at;
    out.destroyed_at = participant.destroyed_at;
    out.declared_after_order = participant.declared_after_order;
    return out;
}

void append_participants_from_model(const model::ViewContent& content, seq::SequenceModel& state) {
    append_all(content.participants, state.participants, participant_from_model);
}

seq::MessageInfo message_from_model(const model::SequenceMessage& message) {
    seq::MessageInfo out;
    out.from = message.from;
    out.to = message.to;
    out.label = message.label;
    // Kind and decoration text pass through make_styled_arrow together, and both results are taken
    // from it. A change that sets arrow_style straight from the stored name would bypass that
    // step.
    auto arrow = seq::make_styled_arrow(seq::arrow_kind_from_name(message.arrow_style), message.decoration);
    out.arrow_style = arrow.kind;
    out.decoration = std::move(arrow.style);
    out.activate_after = message.activate_after;
    out.deactivate_after = message.deactivate_after;
    out.deactivate_first = message.deactivate_first;
    out.is_return = message.is_return;
    out.from_marker = seq::arrow_marker_from_name(message.from_marker);
    out.to_marker = seq::arrow_marker_from_name(message.to_marker);
    out.slant_duration = message.slant_duration;
    out.anchor_label = message.anchor_label;
    out.is_parallel = message.is_parallel;
    out.head_written_left = message.head_written_left;
    return out;
}

// Keeps the count and order of messages, which the index fields copied by the other export steps
// rely on.
void append_messages_from_model(const model::ViewContent& content, seq::SequenceModel& state) {
    append_all(content.messages, state.messages, message_from_model);
}

void sequence_extras_from_model(const model::ViewContent& content, seq::SequenceModel& state) {
    append_copies(content.dividers, state.dividers);
    append_copies(content.delays, state.delays);
    append_copies(content.refs, state.refs);
    append_copies(content.spacers, state.spacers);
    // A plain loop replaces append_all because a directive with an unknown kind word must be
    // skipped, and append_all always pushes one item per input.
    for (const auto& directive : content.autonumber_directives) {
        auto kind = seq::autonumber_kind_from_word(directive.kind);
        if (!kind) continue;
        auto out = autonumber_fields<seq::AutonumberDirective>(directive);
        out.kind = *kind;
        state.autonumber_directives.push_back(std::move(out));
    }
    append_copies(content.autoactivate_directives, state.autoactivate_directives);
}

// The reverse of sequence_diagram_to_model, with one extra step at the end. Unknown autonumber and
// metadata words are dropped silently here, so a caller that wants to report them has to run
// check_sequence_content on the content.
seq::SequenceModel sequence_model_to_diagram(const model::ViewContent& content) {
    seq::SequenceModel state;
    append_participants_from_model(content, state);
    append_messages_from_model(content, state);
    append_all(content.notes, state.notes, [](const model::SequenceNote& note) {
        seq::NoteInfo out;
        out.position = seq::note_position_from_name(note.position);
        out.shape = seq::note_shape_from_name(note.shape);
        out.participants = note.participants;
        out.text = note.text;
        out.after_msg_idx = note.after_msg_idx;
        out.color = note.color;
        out.is_parallel = note.is_parallel;
        out.is_aligned = note.is_aligned;
        out.order = note.order;
        return out;
    });
    append_copies(content.boxes, state.boxes);
    append_all(content.fragments, state.fragments, [](const model::SequenceFragment& fragment) {
        seq::FragmentInfo out;
        out.kind = seq::fragment_kind_from_name(fragment.type);
        out.condition = fragment.condition;
        out.tab_color = fragment.tab_color;
        out.secondary_label = fragment.secondary_label;
        out.sections = fragment.sections;
        out.end_order = fragment.end_order;
        return out;
    });
    // The same template as on import with its arguments swapped, so a field added to activations
    // needs just one new line there.
    append_all(content.activations, state.activations, activation<seq::ActivationInfo, model::SequenceActivation>);
    sequence_extras_from_model(content, state);
    append_scalars(content, state);
    state.legend_placement = diagram::parse_position_words(content.legend_placement);
    append_trailing_scalars(content, state);
    // Has to come last: it takes the whole state, so lists or scalars filled after it would miss
    // the completion.
    seq::complete_model(state);
    return state;
}

// ---- check ----

std::vector<std::string> check_sequence_content(const model::ViewContent& content) {
    // Leaves the content untouched and returns one message per unknown word, autonumber directives
    // first and then participant metadata. An empty result means that export skips nothing for
    // these two reasons. For participant A with the keyword foo, the text is "Unknown participant
    // statement of 'A': foo".
    std::vector<std::string> messages;
    for (const auto& directive : content.autonumber_directives)
        if (!seq::autonumber_kind_from_word(directive.kind))
            messages.push_back("Unknown autonumber directive kind: " + directive.kind);
    for (const auto& participant : content.participants)
        for (const auto& entry : participant.metadata)
            if (!seq::metadata_kind_from_keyword(entry.keyword))
                messages.push_back("Unknown participant statement of '" + participant.id + "': " + entry.keyword);
    return messages;
}

}  // namespace app::model_bridge
