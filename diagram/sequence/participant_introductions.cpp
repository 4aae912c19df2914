/*
 * Plans where each participant of a sequence model is introduced in the written text, so that the
 * order of first appearance matches the model order. The planner flags the participants, walks the
 * events once to rank first mentions, then tries prefix lengths k: participants below k that are
 * not created are declared up front, while the rest must arrive by creation, by mention or by a
 * declaration before a message. Each trial simulates the resulting order, and the cheapest one
 * that reproduces the model order decides the placement lists. The flags point into the mention
 * table, so that table is completed first.
 */
#include "diagram/sequence/activation_tests.hpp"
#include "diagram/sequence/sequence_text_core.hpp"

#include "diagram/text/label_text.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/statement_keys.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace diagram::sequence::sequence_text_detail {

namespace {

struct Mention {
    // Position on one running counter shared by mentions, creations and declaration slots, so
    // ranks of different kinds compare directly.
    std::size_t rank = 0;
    std::int32_t message = -1;  // the message when the first mention is one of its ends
};

struct ParticipantFlags {
    // Set when created_at is zero or more; such a participant is never declared up front, whatever
    // the prefix length.
    bool created = false;
    bool by_creation = false;
    // Needs no line of its own, because a plain mention of the id introduces it fully.
    bool implicit = false;
    // Points into FirstMentions::table, null when nothing mentions the id; it must not outlive
    // that table.
    const Mention* mention = nullptr;
};

using MentionTable = std::unordered_map<std::string_view, Mention>;

struct FirstMentions {
    // The keys are views, not copies, so the strings they refer to must stay alive and unchanged
    // while the table is used.
    MentionTable table;  // every participant's first mention; other names while one is missing
    std::vector<std::size_t> declaration_rank;  // per message
};

// Once every participant has its first mention, later mentions only count.
struct MentionRecorder {
    MentionTable& table;
    // Ids still without a first mention; once this is empty, record skips the table and only
    // advances the counter.
    std::unordered_set<std::string_view> unmentioned;

    // The earliest mention wins: try_emplace leaves an existing entry alone, so a creation does
    // not replace a mention recorded before it.
    void add(std::string_view name, Mention mention) {
        if (table.try_emplace(name, mention).second) unmentioned.erase(name);
    }
    void record(std::string_view name, std::size_t& counter, std::int32_t message) {
        if (names_no_participant(name)) return;
        if (!unmentioned.empty()) add(name, Mention{counter, message});
        ++counter;
    }
};

FirstMentions collect_first_mentions(const SequenceModel& model, bool mermaid, const SequenceEvent* events,
                                     std::size_t count, const std::vector<ParticipantFlags>& flags) {
    FirstMentions out;
    out.declaration_rank.reserve(model.messages.size());
    std::unordered_map<std::int32_t, std::vector<std::size_t>> created_at;
    for (std::size_t j = 0; j < model.participants.size(); ++j) {
        // Grouped by message so the event walk can rank creations just ahead of the message they
        // precede; several for one message keep model order.
        if (flags[j].by_creation) created_at[model.participants[j].created_at].push_back(j);
    }
    // A message written receiver first names its receiver first.
    const std::vector<ReversedMark> reversed =
        mermaid ? mermaid_reversed_marks(model) : std::vector<ReversedMark>{};
    MentionRecorder mentions{out.table, {}};
    for (const ParticipantInfo& p : model.participants) mentions.unmentioned.insert(p.id);
    const auto record = [&mentions](std::string_view name, std::size_t& counter, std::int32_t message) {
        mentions.record(name, counter, message);
    };
    std::size_t c = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SequenceEvent& e = events[i];
        if (e.kind == SequenceEventKind::message) {
            if (e.index >= model.messages.size()) continue;
            const auto k = static_cast<std::int32_t>(e.index);
            if (auto it = created_at.find(k); it != created_at.end()) {
                for (std::size_t j : it->second) {
                    // Message -1 because the creation itself introduces the participant, not an
                    // end of the message.
                    mentions.add(model.participants[j].id, Mention{c, -1});
                    ++c;
                }
            }
            // Reserves a rank between the creations and the ends of this message. With c at 0 and
            // one creation, the creation gets 0, this slot 1, and the two ends 2 and 3. It is
            // pushed before the skip below so that unwritten messages also have an entry; lookups
            // use the message index, so message events must arrive in index order.
            out.declaration_rank.push_back(c);
            const MessageInfo& m = model.messages[e.index];
            // Mermaid does not write a message with a border or anchor end.
            if (mermaid && (names_no_participant(m.from) || names_no_participant(m.to))) continue;
            ++c;
            const bool receiver_first = e.index < reversed.size() && reversed[e.index] != ReversedMark::none;
            record(receiver_first ? m.to : m.from, c, k);
            record(receiver_first ? m.from : m.to, c, k);
            continue;
        }
        if (e.kind != SequenceEventKind::item) continue;
        switch (e.source) {
            case SequenceEventSource::note:
                if (e.index < model.notes.size()) {
                    for (const std::string& name : model.notes[e.index].participants) record(name, c, -1);
                }
                break;
            case SequenceEventSource::reference:
                // Mermaid has no reference lines.
                if (!mermaid && e.index < model.refs.size()) {
                    for (const std::string& name : model.refs[e.index].participants) record(name, c, -1);
                }
                break;
            case SequenceEventSource::activation_start:
                if (!mermaid && e.index < model.activations.size()) {
                    record(model.activations[e.index].participant_id, c, -1);
                }
                break;
            default:
                break;
        }
    }
    // Creations after the last message are written after it, in model order.
    const auto message_count = static_cast<std::int32_t>(model.messages.size());
    for (std::size_t j = 0; j < model.participants.size(); ++j) {
        if (flags[j].by_creation && model.participants[j].created_at >= message_count) {
            mentions.add(model.participants[j].id, Mention{c, -1});
            ++c;
        }
    }
    return out;
}

struct Candidate {
    bool valid = false;
    std::size_t cost = 0;
};

// Simulates the introduction order for prefix length k and compares it with the model order. The
// cost counts implicit participants inside the prefix, that is, declarations that a mention could
// have replaced.
Candidate judge_candidate(const SequenceModel& model, const std::vector<ParticipantFlags>& flags,
                          const FirstMentions& mentions, std::size_t k) {
    const std::size_t count = model.participants.size();
    std::vector<std::size_t> order;
    order.reserve(count);
    std::vector<std::pair<std::size_t, std::size_t>> others;
    Candidate result;
    for (std::size_t j = 0; j < count; ++j) {
        const ParticipantFlags& f = flags[j];
        if (j < k && !f.created) {
            order.push_back(j);
            if (f.implicit) ++result.cost;
            continue;
        }
        // Outside the prefix, a participant that is never mentioned would not appear at all, so
        // this k fails.
        if (f.mention == nullptr) return {};
        if (f.by_creation || f.implicit) {
            others.emplace_back(f.mention->rank, j);
            continue;
        }
        const ParticipantInfo& p = model.participants[j];
        // What is left needs a declaration line right before a message. That requires a first
        // mention at a message end, not in a note or the like, and no box membership.
        if (f.mention->message < 0 || p.box_key != 0 || !p.box_id.empty()) return {};
        const auto m = static_cast<std::size_t>(f.mention->message);
        if (m >= mentions.declaration_rank.size()) return {};
        others.emplace_back(mentions.declaration_rank[m], j);
    }
    // Pairs sort by rank, then by participant index, so declarations sharing one message slot
    // count as being in model order.
    std::sort(others.begin(), others.end());
    for (const auto& [rank, j] : others) order.push_back(j);
    // Each participant was pushed once, so order is a permutation and must be the identity. If 1
    // is created and 0 and 2 are declared up front, order is 0, 2, 1 and the candidate is
    // rejected.
    for (std::size_t j = 0; j < count; ++j) {
        if (order[j] != j) return {};
    }
    result.valid = true;
    return result;
}

}  // namespace

bool name_adds_nothing(const ParticipantInfo& participant) {
    return participant.name.empty() || participant.name == participant.id ||
           mermaid::escape_line_text(participant.name) == participant.id;
}

// True when a declaration would say nothing beyond the id, which lets the planner leave it out.
bool is_bare_participant(const ParticipantInfo& participant) {
    const std::string decoded = decoded_form_if_different(participant.id);
    // An id with a differing decoded form is plain only if the name equals that form; otherwise a
    // name equal to the id, or an empty one, is plain.
    const bool plain_name =
        participant.name == decoded || (participant.name == participant.id && decoded.empty());
    return plain_name && participant.kind == ParticipantKind::participant && participant.color.empty() &&
           participant.stereotype.empty() && participant.url.empty() && participant.box_id.empty() &&
           !participant.spot.has_value() && participant.box_key == 0 && participant.metadata.empty() &&
           participant.declared_after_order == 0;
}

ParticipantIntroductions plan_participant_introductions(const SequenceModel& model, bool mermaid,
                                                        const SequenceEvent* events, std::size_t count,
                                                        const text::Trivia& trivia) {
    const std::size_t participant_count = model.participants.size();
    std::vector<ParticipantFlags> flags(participant_count);
    for (std::size_t j = 0; j < participant_count; ++j) {
        const ParticipantInfo& p = model.participants[j];
        flags[j].created = p.created_at >= 0;
        flags[j].by_creation = introduced_by_creation(model, p, mermaid);
        // A trivia entry under the participant's key also forces a declaration, even if all its
        // attributes are at their defaults.
        flags[j].implicit = is_bare_participant(p) && !trivia.has_key(text::escape_leading_marker(p.id));
    }
    const FirstMentions mentions = collect_first_mentions(model, mermaid, events, count, flags);
    for (std::size_t j = 0; j < participant_count; ++j) {
        const auto it = mentions.table.find(model.participants[j].id);
        flags[j].mention = it == mentions.table.end() ? nullptr : &it->second;
    }

    // The prefix must reach past the last participant that is neither created nor implicit. For
    // implicit A, explicit B, implicit C this gives 2: A is declared too, at cost 1, and C can
    // rely on its mention. If C has none, k = 2 fails and k = 3 wins at cost 2.
    std::size_t required = 0;
    for (std::size_t j = 0; j < participant_count; ++j) {
        if (!flags[j].created && !flags[j].implicit) required = j + 1;
    }
    // Stays at the full count when no candidate is valid, so everything not created is declared up
    // front and order_kept is false.
    std::size_t chosen = participant_count;
    std::optional<std::size_t> best_cost;
    for (std::size_t k = required; k <= participant_count; ++k) {
        const Candidate c = judge_candidate(model, flags, mentions, k);
        if (!c.valid) continue;
        // Beyond required, a longer prefix adds either an implicit participant, which raises the
        // cost, or a created one, which is not declared there anyway. Ties therefore do not change
        // which participants are declared up front.
        if (!best_cost || c.cost <= *best_cost) {
            best_cost = c.cost;
            chosen = k;
        }
    }

    ParticipantIntroductions out;
    out.order_kept = best_cost.has_value();
    out.declared_up_front.assign(participant_count, false);
    out.introduced_before_message.resize(model.messages.size());
    const auto message_count = static_cast<std::int32_t>(model.messages.size());
    std::vector<std::pair<std::size_t, std::size_t>> before_message;
    for (std::size_t j = 0; j < participant_count; ++j) {
        const ParticipantFlags& f = flags[j];
        const ParticipantInfo& p = model.participants[j];
        if (f.by_creation) {
            // A creation after the last message has no message to stand before.
            if (p.created_at >= message_count) {
                out.introduced_after_last_message.push_back(j);
                // Being listed in without_place does not remove a participant from the placement
                // lists; here it is in both.
                if (p.created_at > message_count) out.without_place.push_back(j);
            }
            // A creation before an existing message needs no entry in any list.
            continue;
        }
        if (j < chosen && !f.created) {
            out.declared_up_front[j] = true;
            continue;
        }
        if (f.implicit) continue;
        // Reached by created participants that the creation itself does not introduce and that
        // need a declaration; it goes before the message that first names them.
        if (f.mention != nullptr && f.mention->message >= 0 && f.mention->message < message_count) {
            before_message.emplace_back(f.mention->rank, j);
            continue;
        }
        // No valid place: declared before its creating message when there is one.
        out.without_place.push_back(j);
        if (p.created_at >= 0 && p.created_at < message_count) {
            out.introduced_before_message[static_cast<std::size_t>(p.created_at)].push_back(j);
        } else {
            out.introduced_after_last_message.push_back(j);
        }
    }
    // Sorting by mention rank puts the participant named first in a message ahead of the other
    // one.
    std::sort(before_message.begin(), before_message.end());
    for (const auto& [rank, j] : before_message) {
        out.introduced_before_message[static_cast<std::size_t>(flags[j].mention->message)].push_back(j);
    }
    return out;
}

}  // namespace diagram::sequence::sequence_text_detail
