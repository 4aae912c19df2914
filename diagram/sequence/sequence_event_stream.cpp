/*
 * Flattens a sequence model into one ordered list of events: messages, notes, dividers and other
 * items, the starts and ends of activation bars, and the openings, branches and closings of
 * fragments. build_event_stream gathers the events group by group, then sorts them by position,
 * order, rank and kind. Position k is the place of message k, so whatever follows message k is
 * placed at k + 1. A bar that a message already expresses by its own mark gets no event, so that
 * it is not stated twice.
 */
#include "diagram/sequence/activation_tests.hpp"
#include "diagram/sequence/sequence_text_core.hpp"

#include <algorithm>

namespace diagram::sequence::sequence_text_detail {

namespace {

// The index refers back to the given list, so source and index together identify the entry as long
// as that list keeps its order.
template <typename Item>
void append_items(std::vector<SequenceEvent>& events, const std::vector<Item>& items, SequenceEventSource source) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        SequenceEvent e;
        e.position = items[i].after_msg_idx;
        e.order = items[i].order;
        // The enumerator's value doubles as rank: at equal position and order, items sort in the
        // order of SequenceEventSource.
        e.rank = static_cast<std::int64_t>(source);
        e.kind = SequenceEventKind::item;
        e.source = source;
        e.index = i;
        events.push_back(e);
    }
}

// Place just after the given message. With 5 messages, message 2 gives 3, -1 gives 0 and anything
// from 5 up gives 6, so results stay within 0 to count + 1.
std::int32_t bar_position(std::int32_t message, std::int32_t count) noexcept {
    return std::clamp(message, -1, count) + 1;
}

std::int64_t bar_order(std::int32_t order) noexcept {
    return order == 0 ? kMissingActivationOrder : std::int64_t{order};
}

// Starts (at_end false) or ends of the bars; a message carries at most one
// of each at its position, every further one gets an event. The one carried
// is a bar without a recorded order when there is one (it came from the
// message's own mark), else the first in list order.
void append_bar_events(std::vector<SequenceEvent>& events, const SequenceModel& model, bool at_end, bool mermaid,
                       const std::vector<ReversedMark>& reversed_marks) {
    const auto count = static_cast<std::int32_t>(model.messages.size());
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // One slot for each result of bar_position, hence the two extra entries. A slot holds the
    // index of the bar that the message before that position carries.
    std::vector<std::size_t> carried(static_cast<std::size_t>(count) + 2, kNone);
    // The first pass offers the slots to bars with order 0, the second to all bars. A filled slot
    // is left alone, so a bar without an order wins over an earlier entry that has one.
    for (const bool unordered_only : {true, false}) {
        for (std::size_t i = 0; i < model.activations.size(); ++i) {
            const ActivationInfo& a = model.activations[i];
            const std::int32_t order = at_end ? a.end_order : a.start_order;
            // An end order of -1 excludes the bar's end here and in the loop below, so such a bar
            // gets no end event.
            if ((at_end && order == -1) || (unordered_only && order != 0)) continue;
            const std::int32_t p = bar_position(at_end ? a.end_msg_idx : a.start_msg_idx, count);
            // A message's end mark closes a bar opened before it, never one
            // a later line opens at the same place.
            if (at_end && !unordered_only && a.start_msg_idx >= p - 1) continue;
            std::size_t& slot = carried[static_cast<std::size_t>(p)];
            if (slot != kNone) continue;
            if (message_carries_activation(model, p - 1, a, at_end, !mermaid) ||
                (mermaid && carries_reversed_mark(model, reversed_marks, p - 1, a, at_end))) {
                slot = i;
            }
        }
    }
    for (std::size_t i = 0; i < model.activations.size(); ++i) {
        const ActivationInfo& a = model.activations[i];
        if (at_end && a.end_order == -1) continue;
        const std::int32_t p = bar_position(at_end ? a.end_msg_idx : a.start_msg_idx, count);
        // The comparison is by bar index, so a second bar that starts or ends at the same place
        // still gets its own event.
        if (carried[static_cast<std::size_t>(p)] == i) continue;
        SequenceEvent e;
        e.position = p;
        e.order = bar_order(at_end ? a.end_order : a.start_order);
        e.rank = at_end ? 1 : 0;
        e.kind = SequenceEventKind::item;
        e.source = at_end ? SequenceEventSource::activation_end : SequenceEventSource::activation_start;
        e.index = i;
        events.push_back(e);
    }
}

SequenceEvent fragment_event(SequenceEventKind kind, std::int32_t position, std::int64_t order, std::int64_t rank,
                             std::size_t index) {
    SequenceEvent e;
    e.position = position;
    e.order = order;
    e.rank = rank;
    e.kind = kind;
    e.index = index;
    return e;
}

void append_fragment_events(std::vector<SequenceEvent>& events, const SequenceModel& model) {
    const auto count = static_cast<std::int32_t>(model.messages.size());
    for (std::size_t i = 0; i < model.fragments.size(); ++i) {
        const FragmentInfo& f = model.fragments[i];
        const auto fi = static_cast<std::int64_t>(i);
        if (f.sections.empty()) {
            events.push_back(fragment_event(SequenceEventKind::empty_fragment, 0, kLateFragmentOrder,
                                            kEmptyFragmentRankBase + fi, i));
            continue;
        }
        const std::int32_t start = f.sections.front().start_msg_idx;
        const std::int32_t stop = clamp_after_last_message(f.sections.back().end_msg_idx, count);
        // A section can end before it starts; taking the larger value keeps the end event from
        // preceding the start. Start 3 with a last message of 1 gives stop 2 and end 3.
        const std::int32_t end = std::max(start, stop);
        // One nonzero order is enough for the recorded orders to be used throughout; with none,
        // constants take their place.
        const bool recorded = f.end_order != 0 || std::any_of(f.sections.begin(), f.sections.end(),
                                                              [](const FragmentSection& s) { return s.order != 0; });
        if (!recorded && start >= stop) {
            events.push_back(fragment_event(SequenceEventKind::empty_fragment, start, kLateFragmentOrder,
                                            kEmptyFragmentRankBase + fi, i));
            continue;
        }
        // At equal position and order the fragment that reaches further opens first, and with
        // equal ends the later list entry does. Two fragments start at 2, entry 0 ending at 4 and
        // entry 1 at 6: with scale s their ranks are -4s and -6s - 1, so entry 1 opens around
        // entry 0.
        events.push_back(fragment_event(SequenceEventKind::fragment_start, start,
                                        recorded ? f.sections.front().order : kLateFragmentOrder,
                                        -(std::int64_t{end} * kNestingScale) - fi, i));
        // Mirror image of the opening rank: the fragment that started last closes first, and with
        // equal starts the earlier list entry does. Entries 0 and 1 starting at 2 and 1 get -2s
        // and 1 - s, so the inner entry 0 closes first.
        const std::int64_t closing_rank = fi - std::int64_t{start} * kNestingScale;
        for (std::size_t j = 1; j < f.sections.size(); ++j) {
            SequenceEvent e = fragment_event(SequenceEventKind::fragment_branch, f.sections[j].start_msg_idx,
                                             recorded ? f.sections[j].order : kEarlySectionOrder, closing_rank, i);
            e.branch = j;
            events.push_back(e);
        }
        events.push_back(fragment_event(SequenceEventKind::fragment_end, end,
                                        recorded ? f.end_order : kEarlySectionOrder, closing_rank, i));
    }
}

// The stable order of event_before: events are counted into buckets by
// position (positions run from before the first to after the last message),
// and only each bucket is sorted.
void sort_events(std::vector<SequenceEvent>& events) {
    if (events.size() < 2) return;
    const auto [low, high] = std::minmax_element(
        events.begin(), events.end(),
        [](const SequenceEvent& a, const SequenceEvent& b) { return a.position < b.position; });
    const std::int64_t first = low->position;
    const auto span = static_cast<std::size_t>(std::int64_t{high->position} - first + 1);
    // Buckets suit dense positions. With 10 events, a span above 104 goes to a plain stable sort,
    // so that one stray position does not force a huge table.
    if (span > events.size() * 4 + 64) {
        std::stable_sort(events.begin(), events.end(), event_before);
        return;
    }
    // Counts are stored one slot to the right, so the running sum turns bucket_start[b] into the
    // first index of bucket b. Offsets 0, 2, 2 give counts 0, 1, 0, 2 and sums 0, 1, 1, 3: bucket
    // 2 fills indices 1 and 2.
    std::vector<std::size_t> bucket_start(span + 1, 0);
    for (const SequenceEvent& e : events) ++bucket_start[static_cast<std::size_t>(e.position - first) + 1];
    for (std::size_t b = 1; b <= span; ++b) bucket_start[b] += bucket_start[b - 1];
    std::vector<SequenceEvent> sorted(events.size());
    std::vector<std::size_t> next(bucket_start.begin(), bucket_start.end() - 1);
    // Scattering in input order keeps tied events in the order they were added.
    for (const SequenceEvent& e : events) sorted[next[static_cast<std::size_t>(e.position - first)]++] = e;
    for (std::size_t b = 0; b < span; ++b) {
        const auto from = static_cast<std::ptrdiff_t>(bucket_start[b]);
        const auto to = static_cast<std::ptrdiff_t>(bucket_start[b + 1]);
        if (to - from > 1) std::stable_sort(sorted.begin() + from, sorted.begin() + to, event_before);
    }
    events.swap(sorted);
}

}  // namespace

// A creation at 3 is filed under 3, a destruction at 3 under 2; negative values mean no change.
// The result holds pointers into model.participants, so that vector must outlive it and not
// reallocate.
LifelineChanges collect_lifeline_changes(const SequenceModel& model) {
    LifelineChanges changes;
    for (const ParticipantInfo& p : model.participants) {
        if (p.created_at >= 0) changes.created_before[p.created_at].push_back(&p);
        if (p.destroyed_at >= 0) changes.destroyed_before[p.destroyed_at - 1].push_back(&p);
    }
    return changes;
}

// With 5 messages, 2 gives 3 and 9 gives 5. Unlike bar_position, it has no lower bound and no
// place beyond count.
std::int32_t clamp_after_last_message(std::int32_t index, std::int32_t count) noexcept {
    return std::min(index, count - 1) + 1;
}

// Events that tie in all four fields count as equal, so the order in which build_event_stream adds
// them decides.
bool event_before(const SequenceEvent& a, const SequenceEvent& b) noexcept {
    if (a.position != b.position) return a.position < b.position;
    if (a.order != b.order) return a.order < b.order;
    if (a.rank != b.rank) return a.rank < b.rank;
    return static_cast<std::int32_t>(a.kind) < static_cast<std::int32_t>(b.kind);
}

std::vector<SequenceEvent> build_event_stream(const SequenceModel& model, bool mermaid) {
    std::vector<SequenceEvent> events;
    events.reserve(model.messages.size() + model.notes.size() + 2 * model.activations.size() +
                   3 * model.fragments.size() + model.dividers.size());
    append_items(events, model.dividers, SequenceEventSource::divider);
    append_items(events, model.delays, SequenceEventSource::delay);
    append_items(events, model.refs, SequenceEventSource::reference);
    append_items(events, model.notes, SequenceEventSource::note);
    append_items(events, model.autonumber_directives, SequenceEventSource::autonumber);
    append_items(events, model.spacers, SequenceEventSource::spacer);
    append_items(events, model.autoactivate_directives, SequenceEventSource::autoactivation);
    const std::vector<ReversedMark> reversed_marks =
        mermaid ? mermaid_reversed_marks(model) : std::vector<ReversedMark>{};
    append_bar_events(events, model, false, mermaid, reversed_marks);
    append_bar_events(events, model, true, mermaid, reversed_marks);
    append_fragment_events(events, model);
    for (std::size_t i = 0; i < model.messages.size(); ++i) {
        SequenceEvent e;
        e.position = static_cast<std::int32_t>(i);
        // The shared constant is the dividing line: at the same position, items with a smaller
        // order come before the message and those with a larger one after it.
        e.order = kMessageOrder;
        e.kind = SequenceEventKind::message;
        e.index = i;
        events.push_back(e);
    }
    sort_events(events);
    return events;
}

}  // namespace diagram::sequence::sequence_text_detail
