/*
 * Works out the horizontal layout of a sequence diagram: one centre x per participant, spaced to
 * make room for boxes, message labels, self loops and side notes. Box widths give the first
 * distances between neighbouring centres, messages and notes can then only widen them, and a final
 * walk turns them into boxes. The activation helpers tell how far a bar reaches from its lifeline
 * at a given message, and serve both this spacing and the placement of rows. The activation index
 * has to be built first.
 */
#include <algorithm>

#include "layout/sequence/sequence_passes.hpp"

namespace diagram::layout::seqdiag {

ActivationIndex group_activations_by_participant(const SequenceModel& model) {
    ActivationIndex index;
    // Stores pointers into model.activations, so the index is valid only while that vector lives
    // and is not reallocated.
    for (const ActivationInfo& a : model.activations) index[a.participant_id].push_back(&a);
    return index;
}

// Finds the farthest bar edge on one side among activations open at message k, both end indices
// included. Nesting shifts bars to the right, hence the signed term: depth 1, nesting offset 5 and
// width 10 give 10 for side 1 and 0 for side -1. Starting at 0 keeps the result from going
// negative.
float activation_offset(const ActivationIndex& index, const SequenceLayoutConfig& config, std::string_view id,
                        std::int32_t k, float side) {
    const auto it = index.find(id);
    if (it == index.end()) return 0.0f;
    float best = 0.0f;
    for (const ActivationInfo* a : it->second) {
        if (a->start_msg_idx > k || k > a->end_msg_idx) continue;
        const float value = static_cast<float>(a->depth) * config.activation_nesting_offset * side +
                            config.activation_width * 0.5f;
        best = std::max(best, value);
    }
    return best;
}

// The floor keeps a note one bar width from the lifeline even where no activation is open.
float activation_offset_or_width(const ActivationIndex& index, const SequenceLayoutConfig& config,
                                 std::string_view id, std::int32_t k, float side) {
    return std::max(activation_offset(index, config, id, k, side), config.activation_width);
}

ColumnResult place_participant_columns(const SequenceModel& model, const SequenceLayoutConfig& config,
                                       const ActivationIndex& activations, const SequenceLabelMetrics& metrics,
                                       SequenceLayout& layout) {
    const std::size_t n = model.participants.size();
    // Returns early because the code below reads box_width[0] and box_width[n - 1].
    if (n == 0) return {2.0f * config.margin, config.participant_height};

    std::vector<float> label_width(n);
    std::vector<float> box_width(n);
    std::vector<float> box_height(n);
    float header_height = config.participant_height;
    for (std::size_t i = 0; i < n; ++i) {
        label_width[i] = participant_box_width(model.participants[i], config);
        box_width[i] = participant_box_width_floor(config, label_width[i]);
        box_height[i] = participant_box_height(model.participants[i], config);
        header_height = std::max(header_height, box_height[i]);
    }

    // gap[i] is the distance between centres i and i + 1, not between box edges: boxes 100 and 60
    // wide with participant_gap 50 start at 130.
    std::vector<float> gap(n > 1 ? n - 1 : 0);
    if (n > 1) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            gap[i] = (box_width[i] + box_width[i + 1]) * 0.5f + config.participant_gap;
        }
        std::unordered_map<std::string_view, std::size_t, StringHash, std::equal_to<>> index_of;
        for (std::size_t i = 0; i < n; ++i) index_of[model.participants[i].id] = i;
        const auto find = [&](std::string_view id) -> std::optional<std::size_t> {
            const auto it = index_of.find(id);
            if (it == index_of.end()) return std::nullopt;
            return it->second;
        };
        const auto full_width = [&](std::size_t k) {
            return k < metrics.messages.size() ? metrics.messages[k].full_width : 0.0f;
        };
        const auto id_at = [&](std::size_t i) -> std::string_view { return model.participants[i].id; };
        const auto& messages = model.messages;

        // Adjacent, then spanning between-messages.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < messages.size(); ++k) {
                const MessageInfo& m = messages[k];
                if (!is_between_message(m)) continue;
                const auto a = find(m.from);
                const auto b = find(m.to);
                if (!a || !b || *a == *b) continue;
                const std::size_t lo = std::min(*a, *b);
                const std::size_t hi = std::max(*a, *b);
                const auto ki = static_cast<std::int32_t>(k);
                const float need =
                    activation_offset(activations, config, id_at(lo), ki, 1.0f) + config.label_gap + full_width(k);
                if (pass == 0 && hi - lo == 1) {
                    gap[lo] = std::max(gap[lo], need);
                } else if (pass == 1 && hi - lo >= 2) {
                    float sum = 0.0f;
                    for (std::size_t g = lo; g < hi; ++g) sum += gap[g];
                    const float extra = need - sum;
                    if (extra > 0.0f) {
                        // Spreads the shortfall evenly: gaps of 100 and 120 against a need of 250
                        // grow to 115 and 135.
                        const float share = extra / static_cast<float>(hi - lo);
                        for (std::size_t g = lo; g < hi; ++g) gap[g] += share;
                    }
                }
            }
        }

        // Self messages and border messages.
        for (std::size_t k = 0; k < messages.size(); ++k) {
            const MessageInfo& m = messages[k];
            const auto ki = static_cast<std::int32_t>(k);
            if (m.from == m.to && !is_not_a_participant(m.from)) {
                const auto o = find(m.from);
                if (!o) continue;
                const float side = m.head_written_left ? -1.0f : 1.0f;
                // Takes the wider of label and loop: offset 5, label 90 plus gap 5 and a loop of
                // 40 give 100, and a neighbouring box 80 wide makes the gap at least 140. An
                // outermost participant has no gap on its outer side to widen.
                const float u = activation_offset(activations, config, m.from, ki, side) +
                                std::max(full_width(k) + config.label_gap, config.self_message_width);
                if (m.head_written_left && *o > 0) {
                    gap[*o - 1] = std::max(gap[*o - 1], 0.5f * box_width[*o - 1] + u);
                } else if (!m.head_written_left && *o + 1 < n) {
                    gap[*o] = std::max(gap[*o], 0.5f * box_width[*o + 1] + u);
                }
                continue;
            }
            const bool from_gate = sequence::is_border_end(m.from);
            const bool to_gate = sequence::is_border_end(m.to);
            if (from_gate == to_gate) continue;
            const std::string_view gate = from_gate ? m.from : m.to;
            const auto o = find(from_gate ? m.to : m.from);
            if (!o) continue;
            const float length = arrow_length_for_gate(gate, config);
            // In the first case the arrow length and half the box already hold part of the label,
            // so only the overhang counts: 200 + 5 - 50 - 40 leaves 115. A result of zero or less
            // needs no room.
            const float w = from_gate != m.head_written_left
                                ? full_width(k) + config.label_gap - length - 0.5f * box_width[*o]
                                : activation_offset(activations, config, id_at(*o), ki, 1.0f) + config.label_gap +
                                      full_width(k);
            if (w > 0.0f && *o + 1 < n) gap[*o] = std::max(gap[*o], w + 0.5f * box_width[*o + 1]);
        }

        // Notes beside a lifeline.
        for (std::size_t j = 0; j < model.notes.size(); ++j) {
            const sequence::NoteInfo& note = model.notes[j];
            const bool right = note.position == sequence::NotePosition::right;
            if (!right && note.position != sequence::NotePosition::left) continue;
            const float side = right ? 1.0f : -1.0f;
            const float w_note = j < metrics.notes.size() ? metrics.notes[j].first : 0.0f;
            std::optional<std::size_t> z;
            float w = 0.0f;
            if (note.participants.empty()) {
                const std::int32_t k = note.after_msg_idx - 1;
                if (k < 0 || static_cast<std::size_t>(k) >= messages.size()) continue;
                const MessageInfo& m = messages[k];
                const auto a = find(m.from);
                const auto b = find(m.to);
                if (a && b) {
                    // Charges the note to the message's outermost participant on that side, or to
                    // the only end that is a known participant.
                    z = right ? std::max(*a, *b) : std::min(*a, *b);
                } else if (a || b) {
                    z = a ? a : b;
                } else {
                    continue;
                }
                w = w_note + config.label_gap;
                const bool self = m.from == m.to && !is_not_a_participant(m.from);
                // True when loop and note are on the same side, where the note has to clear the
                // loop too.
                if (self && m.head_written_left != right) w += config.self_message_width;
            } else {
                z = find(note.participants.front());
                if (!z) continue;
                // The same distance place_note uses for a note with a named participant, so the
                // reserved room matches the final position.
                w = std::max(activation_offset(activations, config, id_at(*z), note.after_msg_idx - 1, side),
                             config.activation_width) +
                    w_note;
            }
            if (right && *z + 1 < n) {
                gap[*z] = std::max(gap[*z], w + 0.5f * box_width[*z + 1]);
            } else if (!right && *z > 0) {
                gap[*z - 1] = std::max(gap[*z - 1], w + 0.5f * box_width[*z - 1]);
            }
        }
    }

    // Margin 10, boxes 100 and 60 wide and a gap of 130 give centres 60 and 190, and a total width
    // of 190 + 30 + 10 = 230.
    float centre = 0.5f * box_width[0] + config.margin;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) centre += gap[i - 1];
        const ParticipantInfo& p = model.participants[i];
        ParticipantBox box;
        box.x = centre - 0.5f * box_width[i];
        // Each box starts at the top margin; place_created_participants later lowers those created
        // by a message.
        box.y = config.margin;
        box.width = box_width[i];
        box.height = box_height[i];
        box.centre_x = centre;
        box.icon_size = participant_icon_size(p.kind, config);
        // Half the width the box has beyond its label: 100 against 60 gives 20.
        box.spot_inset = p.spot ? (box_width[i] - label_width[i]) * 0.5f : 0.0f;
        layout.participant_boxes.insert_or_assign(p.id, box);
    }
    return {centre + 0.5f * box_width[n - 1] + config.margin, header_height};
}

}  // namespace diagram::layout::seqdiag
