#include "diagram/sequence/activation_tests.hpp"

#include "diagram/sequence/sequence_vocabulary.hpp"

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
        if (d.after_msg_idx > message) continue;
        if (best == nullptr || d.after_msg_idx > best->after_msg_idx ||
            (d.after_msg_idx == best->after_msg_idx && d.order >= best->order)) {
            best = &d;
        }
    }
    return best;
}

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
    if (target == nullptr || target->destroyed_at != message + 1) return false;
    return !bar_starts_at(model, message, target->id);
}

bool autoactivation_activates_target(const SequenceModel& model, std::int32_t message) {
    if (!valid_message(model, message)) return false;
    if (!autoactivation_on_at(model, message)) return false;
    const MessageInfo& m = model.messages[static_cast<std::size_t>(message)];
    if (m.is_return || m.activate_after) return false;
    if (names_no_participant(m.to)) return false;
    return !autoactivation_suppressed(model, message);
}

bool message_carries_activation(const SequenceModel& model, std::int32_t message, const ActivationInfo& activation,
                                bool at_end, bool plantuml) {
    if (!valid_message(model, message)) return false;
    const MessageInfo& m = model.messages[static_cast<std::size_t>(message)];
    if (!at_end) {
        if (m.to != activation.participant_id) return false;
        return m.activate_after || (plantuml && autoactivation_activates_target(model, message));
    }
    if (m.from != activation.participant_id) return false;
    return m.is_return || m.deactivate_after;
}

bool introduced_by_creation(const SequenceModel& model, const ParticipantInfo& participant, bool mermaid) {
    if (participant.created_at < 0) return false;
    if (mermaid) return true;
    const std::int32_t at = participant.created_at;
    if (valid_message(model, at) && model.messages[static_cast<std::size_t>(at)].to == participant.id &&
        creation_without_autoactivation(model, at)) {
        return false;
    }
    return true;
}

}  // namespace diagram::sequence
