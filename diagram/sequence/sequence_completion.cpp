#include "diagram/sequence/sequence_completion.hpp"

#include "diagram/sequence/sequence_items.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_set>

namespace diagram::sequence {

namespace {

void clear_redundant_names(SequenceModel& model) {
    for (auto& participant : model.participants)
        if (participant.name == participant.id && decoded_form_if_different(participant.id).empty())
            participant.name.clear();
}

void add_message_participants(SequenceModel& model) {
    std::unordered_set<std::string> known;
    known.reserve(model.messages.size() + model.participants.size());
    for (const auto& participant : model.participants) known.insert(participant.id);
    for (const auto& message : model.messages) {
        for (const std::string* end : {&message.from, &message.to}) {
            if (names_no_participant(*end)) continue;
            if (!known.insert(*end).second) continue;
            ParticipantInfo participant;
            participant.id = *end;
            model.participants.push_back(std::move(participant));
        }
    }
}

struct Span {
    std::int32_t start;
    std::int32_t end;
};

// Whether `outer` (at index k) encloses `inner` (at index j); identical spans
// count only for a later entry, so exactly one of two equal spans nests.
bool encloses(Span outer, std::size_t k, Span inner, std::size_t j) {
    if (k == j) return false;
    if (outer.start == inner.start && outer.end == inner.end) return k > j;
    return outer.start <= inner.start && outer.end >= inner.end;
}

void compute_depths(SequenceModel& model) {
    std::map<std::string_view, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < model.activations.size(); ++i)
        groups[model.activations[i].participant_id].push_back(i);
    for (const auto& [id, members] : groups) {
        for (std::size_t j : members) {
            auto& inner = model.activations[j];
            Span span{inner.start_msg_idx, inner.end_msg_idx};
            std::int32_t depth = 0;
            for (std::size_t k : members) {
                const auto& outer = model.activations[k];
                if (encloses({outer.start_msg_idx, outer.end_msg_idx}, k, span, j)) ++depth;
            }
            inner.depth = depth;
        }
    }

    std::vector<Span> spans;
    spans.reserve(model.fragments.size());
    for (const auto& fragment : model.fragments)
        spans.push_back(fragment.sections.empty()
                            ? Span{0, -1}
                            : Span{fragment.sections.front().start_msg_idx, fragment.sections.back().end_msg_idx});
    for (std::size_t i = 0; i < spans.size(); ++i) {
        std::int32_t depth = 0;
        for (std::size_t k = 0; k < spans.size(); ++k)
            if (encloses(spans[k], k, spans[i], i)) ++depth;
        model.fragments[i].depth = depth;
    }
}

}  // namespace

void complete_model(SequenceModel& model) {
    clear_redundant_names(model);
    add_message_participants(model);
    trim_note_participants(model);
    compute_depths(model);
}

std::vector<ActivationInfo> close_open_activations(const OpenActivations& open, std::int32_t last_message_index) {
    struct Entry {
        ActivationInfo info;
        std::size_t position;
    };
    std::vector<Entry> entries;
    for (const auto& [id, stack] : open) {
        for (std::size_t p = 0; p < stack.size(); ++p) {
            ActivationInfo info;
            info.participant_id = id;
            info.start_msg_idx = stack[p].start_msg_idx;
            info.end_msg_idx = std::max(last_message_index, stack[p].start_msg_idx);
            info.color = stack[p].color;
            info.start_order = stack[p].start_order;
            info.end_order = -1;
            entries.push_back({std::move(info), p});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.info.start_msg_idx != b.info.start_msg_idx) return a.info.start_msg_idx < b.info.start_msg_idx;
        if (a.info.participant_id != b.info.participant_id) return a.info.participant_id < b.info.participant_id;
        return a.position < b.position;
    });
    std::vector<ActivationInfo> out;
    out.reserve(entries.size());
    for (Entry& e : entries) out.push_back(std::move(e.info));
    return out;
}

}  // namespace diagram::sequence
