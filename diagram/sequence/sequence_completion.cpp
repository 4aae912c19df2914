/*
 * Fills in what a sequence model leaves implicit. Participants that appear just as message ends
 * get entries of their own, and activations and fragments get a nesting depth counted from the
 * message ranges that enclose them. Activations still open at the end are turned into finished
 * ones by a separate function that returns them without touching a model, so they have to be in
 * model.activations before complete_model runs if they are to get a depth.
 */
#include "diagram/sequence/sequence_completion.hpp"

#include "diagram/sequence/sequence_items.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace diagram::sequence {

namespace {

// A name equal to the id adds nothing and is cleared, unless the id has a differing decoded form;
// then the name stays, as it says that the raw spelling is wanted.
void clear_redundant_names(SequenceModel& model) {
    for (auto& participant : model.participants)
        if (participant.name == participant.id && decoded_form_if_different(participant.id).empty())
            participant.name.clear();
}

// New participants are appended in order of first mention, sender before receiver, so existing
// indices stay valid. With A declared and messages B to A and A to C, the list becomes A, B, C.
void add_message_participants(SequenceModel& model) {
    std::unordered_set<std::string> known;
    known.reserve(model.messages.size() + model.participants.size());
    for (const auto& participant : model.participants) known.insert(participant.id);
    for (const auto& message : model.messages) {
        for (const std::string* end : {&message.from, &message.to}) {
            if (names_no_participant(*end)) continue;
            // The insert also records the end, so a later message that names it again adds no
            // second entry.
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

// For each span, how many of the others enclose it: those that start no
// later and end no earlier; of two identical spans only the later one
// encloses the earlier. In n log n: the spans are visited by start, wider
// first, later first among equals, and a Fenwick tree over their ends counts
// the ones already visited that end no earlier.
std::vector<std::int32_t> enclosing_counts(const std::vector<Span>& spans) {
    const std::size_t n = spans.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    // This order guarantees that each span comes after all spans that enclose it, so one pass is
    // enough. The index comparison settles identical spans and keeps the ordering strict.
    std::sort(order.begin(), order.end(), [&spans](std::size_t a, std::size_t b) {
        if (spans[a].start != spans[b].start) return spans[a].start < spans[b].start;
        if (spans[a].end != spans[b].end) return spans[a].end > spans[b].end;
        return a > b;
    });
    std::vector<std::int32_t> ends;
    ends.reserve(n);
    for (const Span& span : spans) ends.push_back(span.end);
    std::sort(ends.begin(), ends.end());
    // Equal ends share one rank, which keeps the tree no larger than the number of distinct ends.
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    std::vector<std::int32_t> tree(ends.size() + 1, 0);  // counts of visited ends, by rank from 1
    const auto rank_of = [&ends](std::int32_t end) {
        return static_cast<std::size_t>(std::lower_bound(ends.begin(), ends.end(), end) - ends.begin()) + 1;
    };
    // The expression r & (~r + 1) is the lowest set bit of r. Subtracting it steps through the
    // blocks that make up the prefix: from 6 to 4 to 0.
    const auto below = [&tree](std::size_t rank) {  // visited ends of rank < rank
        std::int32_t sum = 0;
        for (std::size_t r = rank - 1; r > 0; r -= r & (~r + 1)) sum += tree[r];
        return sum;
    };
    std::vector<std::int32_t> counts(n, 0);
    std::int32_t visited = 0;
    // Spans 0-5, 1-3 and 1-3 are visited as indices 0, 2, 1 and get counts 0, 2, 1 by index. For
    // 0-2 and 1-4 the second finds one visited span but also one that ends earlier, so it counts 1
    // - 1 = 0: overlapping is not enclosing.
    for (const std::size_t i : order) {
        const std::size_t rank = rank_of(spans[i].end);
        counts[i] = visited - below(rank);
        for (std::size_t r = rank; r < tree.size(); r += r & (~r + 1)) ++tree[r];
        ++visited;
    }
    return counts;
}

// Activations are compared just with others of the same participant, fragments with all fragments.
// The map keys are views into the activations' own ids, so that vector must not grow or have its
// ids changed while the groups are in use.
void compute_depths(SequenceModel& model) {
    std::map<std::string_view, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < model.activations.size(); ++i)
        groups[model.activations[i].participant_id].push_back(i);
    std::vector<Span> spans;
    for (const auto& [id, members] : groups) {
        spans.clear();
        for (std::size_t k : members) spans.push_back({model.activations[k].start_msg_idx, model.activations[k].end_msg_idx});
        const std::vector<std::int32_t> depths = enclosing_counts(spans);
        for (std::size_t m = 0; m < members.size(); ++m) model.activations[members[m]].depth = depths[m];
    }

    spans.clear();
    spans.reserve(model.fragments.size());
    // A fragment without sections still gets a span, so that spans[i] and fragments[i] keep
    // matching. Its end of -1 keeps it from enclosing a fragment that ends at message 0 or later.
    for (const auto& fragment : model.fragments)
        spans.push_back(fragment.sections.empty()
                            ? Span{0, -1}
                            : Span{fragment.sections.front().start_msg_idx, fragment.sections.back().end_msg_idx});
    const std::vector<std::int32_t> depths = enclosing_counts(spans);
    for (std::size_t i = 0; i < spans.size(); ++i) model.fragments[i].depth = depths[i];
}

}  // namespace

// Participants are added before the notes are trimmed, so trim_note_participants works with the
// full list.
void complete_model(SequenceModel& model) {
    clear_redundant_names(model);
    add_message_participants(model);
    trim_note_participants(model);
    compute_depths(model);
}

// Ends each open activation at the last message and returns the results in a fixed order; the
// stacks themselves are left as they are.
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
            // An activation opened beyond the last message must not end before it starts: start 5
            // with last message 4 ends at 5.
            info.end_msg_idx = std::max(last_message_index, stack[p].start_msg_idx);
            info.color = stack[p].color;
            info.start_order = stack[p].start_order;
            info.end_order = -1;
            entries.push_back({std::move(info), p});
        }
    }
    // Sorting makes the result independent of the order in which the stacks were visited. On one
    // participant with equal starts, the stack position keeps the activation opened first in
    // front.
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
