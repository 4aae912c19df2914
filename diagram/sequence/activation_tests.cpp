/*
 * Answers which messages open or close an activation bar, so that a writer can mark the arrow and
 * omit a separate activation line. One group of functions works out autoactivation: the directive
 * in force at a message, and the cases of creation or destruction where it opens no bar. The other
 * group plans Mermaid half arrows written receiver first, as one mark per message, which
 * carries_reversed_mark then checks against a given bar. Message indexes are range-checked before
 * they are used to read a message.
 */
#include "diagram/sequence/activation_tests.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/sequence/mermaid_arrows.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace diagram::sequence {

namespace {

bool valid_message(const SequenceModel& model, std::int32_t message) noexcept {
    return message >= 0 && static_cast<std::size_t>(message) < model.messages.size();
}

bool bar_starts_at(const SequenceModel& model, std::int32_t message, const std::string& id) {
    for (const ActivationInfo& a : model.activations) {
        if (a.start_msg_idx == message && a.participant_id == id) return true;
    }
    return false;
}

bool autoactivation_on_at(const SequenceModel& model, std::int32_t message) {
    const AutoactivateDirective* directive = autoactivation_at(model, message);
    return directive != nullptr && directive->on;
}

}  // namespace

// Returns null for an index out of range, for a return message, for one with its own activation
// flag, and for a receiver that isn't a listed participant. The pointer refers into the model and
// lasts as long as its participant list is unchanged.
const ParticipantInfo* plain_message_target(const SequenceModel& model, std::int32_t message) {
    if (!valid_message(model, message)) return nullptr;
    const MessageInfo& m = model.messages[static_cast<std::size_t>(message)];
    if (m.is_return || m.activate_after || m.deactivate_after) return nullptr;
    for (const ParticipantInfo& p : model.participants) {
        if (p.id == m.to) return &p;
    }
    return nullptr;
}

const AutoactivateDirective* autoactivation_at(const SequenceModel& model, std::int32_t message) {
    const AutoactivateDirective* best = nullptr;
    for (const AutoactivateDirective& d : model.autoactivate_directives) {
        // A directive counts from the message whose index equals its after_msg_idx. With "on" at 0
        // and "off" at 3, message 2 is on and message 3 is off.
        if (d.after_msg_idx > message) continue;
        // The latest position wins, then the higher order; on a full tie the one listed later
        // wins.
        if (best == nullptr || d.after_msg_idx > best->after_msg_idx ||
            (d.after_msg_idx == best->after_msg_idx && d.order >= best->order)) {
            best = &d;
        }
    }
    return best;
}

// True when a plain message creates its receiver under autoactivation and yet the model holds no
// bar for that receiver starting there.
bool creation_without_autoactivation(const SequenceModel& model, std::int32_t message) {
    const ParticipantInfo* target = plain_message_target(model, message);
    if (target == nullptr || target->created_at != message) return false;
    if (!autoactivation_on_at(model, message)) return false;
    return !bar_starts_at(model, message, target->id);
}

bool autoactivation_suppressed(const SequenceModel& model, std::int32_t message) {
    if (creation_without_autoactivation(model, message)) return true;
    if (!autoactivation_on_at(model, message)) return false;
    const ParticipantInfo* target = plain_message_target(model, message);
    // The receiver is destroyed at the very next message. If the model has no bar starting here,
    // autoactivation must not be taken to have opened one.
    if (target == nullptr || target->destroyed_at != message + 1) return false;
    return !bar_starts_at(model, message, target->id);
}

bool autoactivation_activates_target(const SequenceModel& model, std::int32_t message) {
    if (!valid_message(model, message)) return false;
    if (!autoactivation_on_at(model, message)) return false;
    const MessageInfo& m = model.messages[static_cast<std::size_t>(message)];
    if (m.is_return || m.activate_after) return false;
    if (names_no_participant(m.to)) return false;
    // A message with deactivate_after can still activate its receiver: the suppression test looks
    // at plain messages alone and answers false for it.
    return !autoactivation_suppressed(model, message);
}

bool message_carries_activation(const SequenceModel& model, std::int32_t message, const ActivationInfo& activation,
                                bool at_end, bool plantuml) {
    if (!valid_message(model, message)) return false;
    const MessageInfo& m = model.messages[static_cast<std::size_t>(message)];
    // A start belongs to the receiver and an end to the sender. Autoactivation counts for starts
    // alone, and just when plantuml is set.
    if (!at_end) {
        if (m.to != activation.participant_id) return false;
        return m.activate_after || (plantuml && autoactivation_activates_target(model, message));
    }
    if (m.from != activation.participant_id) return false;
    return m.is_return || m.deactivate_after;
}

namespace {

// A message that can be written receiver first: a half arrow with no mark of
// its own and no cross end.
bool reversible(const MessageInfo& m) {
    // A message with its own flag is excluded because the receiver-first line has room for one
    // mark, which comes from the bars instead.
    if (m.activate_after || m.deactivate_after || m.is_return || !is_half_arrow(m.arrow_style)) return false;
    const auto plain_end = [](ArrowMarker marker) { return marker == ArrowMarker::none || marker == ArrowMarker::circle; };
    return plain_end(m.from_marker) && plain_end(m.to_marker);
}

// "-" after a head piece that reads as a longer arrow ("//-" + "-" is "//--")
// is no mark.
bool deactivation_mark_reads(const MessageInfo& m) {
    // The circle is written between the arrow and the "-", so the two can't run together.
    if (m.from_marker == ArrowMarker::circle) return true;
    const std::string text = std::string(mermaid_reversed_arrow_text(m.arrow_style)) + "-";
    const std::optional<MermaidArrowMatch> match = match_mermaid_arrow(text, 0);
    // The arrow must match without the added "-". For "//--" the text is "//---", the match is 4
    // long and 4 + 1 is 5, so the mark reads; for "//-" the match swallows the "-" and the test
    // fails.
    return match && match->length + 1 == text.size();
}

// A line starting with the id would read as another statement: its first
// word is a keyword and a blank follows it ("par x", not "end").
bool starts_another_statement(std::string_view id) {
    const std::size_t blank = id.find_first_of(" \t");
    if (blank == std::string_view::npos) return false;
    const std::string_view word = id.substr(0, blank);
    const auto same = [word](std::string_view keyword) { return parser::iequals_ascii(word, keyword); };
    if (same("participant") || same("actor")) return true;
    const std::span<const std::string_view> words = reserved_words();
    return std::any_of(words.begin(), words.end(), same);
}

}  // namespace

// Gives one entry per message. The passes run in order of strength: plain first, then activate,
// which may replace plain, then deactivate, which never replaces activate.
std::vector<ReversedMark> mermaid_reversed_marks(const SequenceModel& model) {
    std::vector<ReversedMark> marks(model.messages.size(), ReversedMark::none);
    bool any_reversible = false;
    for (std::size_t i = 0; i < model.messages.size(); ++i) {
        const MessageInfo& m = model.messages[i];
        if (!reversible(m)) continue;
        any_reversible = true;
        if (starts_another_statement(m.from)) marks[i] = ReversedMark::plain;
    }
    if (!any_reversible) return marks;
    for (const ActivationInfo& a : model.activations) {
        // An order of 0 means the bar has no line of its own and hangs on its message; other bars
        // need no mark.
        if (a.start_order != 0 || !valid_message(model, a.start_msg_idx)) continue;
        const auto at = static_cast<std::size_t>(a.start_msg_idx);
        const MessageInfo& m = model.messages[at];
        // Receiver first, a "+" acts on the sender written last, so the bar must be the sender's.
        // The line then begins with the receiver's id, which must not read as a keyword.
        if (m.from == a.participant_id && reversible(m) && !starts_another_statement(m.to)) {
            marks[at] = ReversedMark::activate;
        }
    }
    for (const ActivationInfo& a : model.activations) {
        if (a.end_order != 0 || !valid_message(model, a.end_msg_idx)) continue;
        const auto at = static_cast<std::size_t>(a.end_msg_idx);
        const MessageInfo& m = model.messages[at];
        // Here the bar is the receiver's, the mirror image of the activate case.
        if ((marks[at] == ReversedMark::none || marks[at] == ReversedMark::plain) && m.to == a.participant_id &&
            reversible(m) && deactivation_mark_reads(m) && !starts_another_statement(m.to)) {
            marks[at] = ReversedMark::deactivate;
        }
    }
    return marks;
}

bool carries_reversed_mark(const SequenceModel& model, const std::vector<ReversedMark>& marks, std::int32_t message,
                           const ActivationInfo& activation, bool at_end) {
    if (!valid_message(model, message) || static_cast<std::size_t>(message) >= marks.size()) return false;
    const MessageInfo& m = model.messages[static_cast<std::size_t>(message)];
    const ReversedMark mark = marks[static_cast<std::size_t>(message)];
    if (at_end) return mark == ReversedMark::deactivate && m.to == activation.participant_id;
    return mark == ReversedMark::activate && m.from == activation.participant_id;
}

bool introduced_by_creation(const SequenceModel& model, const ParticipantInfo& participant, bool mermaid) {
    if (participant.created_at < 0) return false;
    if (mermaid) return true;
    const std::int32_t at = participant.created_at;
    // Without mermaid, a participant created by a message to it is not introduced by creation if
    // autoactivation is on there and no bar starts.
    if (valid_message(model, at) && model.messages[static_cast<std::size_t>(at)].to == participant.id &&
        creation_without_autoactivation(model, at)) {
        return false;
    }
    return true;
}

}  // namespace diagram::sequence
