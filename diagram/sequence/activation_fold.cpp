/*
 * Folds separate activation events into the message just before them. It walks the event stream in
 * neighbouring pairs: a message followed by the start of its receiver's bar, or the end of its
 * sender's, takes the matching flag, and the bar's own order number becomes 0. The freed numbers
 * are collected and closed up at the end in one pass.
 */
#include "diagram/sequence/activation_fold.hpp"

#include "diagram/sequence/sequence_text_core.hpp"

#include <algorithm>
#include <vector>

namespace diagram::sequence {

namespace {

using sequence_text_detail::SequenceEvent;
using sequence_text_detail::SequenceEventKind;
using sequence_text_detail::SequenceEventSource;

bool folds_into(const MessageInfo& m) {
    return !m.activate_after && !m.deactivate_after && !m.is_return && !names_no_participant(m.from) &&
           !names_no_participant(m.to);
}

// Every order number drops by the count of removed numbers below it.
void close_order_gaps(SequenceModel& model, std::vector<std::int32_t>& removed) {
    // The binary search below needs sorted numbers. With 3 and 5 removed, order 6 becomes 4, order
    // 4 becomes 3, and 0 stays 0 because just positive numbers are collected.
    std::sort(removed.begin(), removed.end());
    auto lower = [&removed](std::int32_t& order) {
        const auto below = std::lower_bound(removed.begin(), removed.end(), order) - removed.begin();
        order -= static_cast<std::int32_t>(below);
    };
    for_each_order_field(model, lower);
}

}  // namespace

void fold_activations_into_messages(SequenceModel& model) {
    if (!model.autoactivate_directives.empty()) return;
    const std::vector<SequenceEvent> events = sequence_text_detail::build_event_stream(model, false);
    if (events.size() < 2) return;
    std::vector<std::int32_t> removed;
    // The stream is a snapshot taken before any change, so renumbering has to wait until the loop
    // is done. One message takes at most one mark, as its single next event decides.
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        const SequenceEvent& e = events[i];
        const SequenceEvent& n = events[i + 1];
        if (e.kind != SequenceEventKind::message || e.index >= model.messages.size()) continue;
        MessageInfo& g = model.messages[e.index];
        if (!folds_into(g) || n.kind != SequenceEventKind::item || n.index >= model.activations.size()) continue;
        ActivationInfo& a = model.activations[n.index];
        if (n.source == SequenceEventSource::activation_start && a.participant_id == g.to) {
            g.activate_after = true;
            if (a.start_order > 0) removed.push_back(a.start_order);
            a.start_order = 0;
        } else if (n.source == SequenceEventSource::activation_end && a.participant_id == g.from) {
            g.deactivate_after = true;
            if (a.end_order > 0) removed.push_back(a.end_order);
            a.end_order = 0;
        }
    }
    if (!removed.empty()) close_order_gaps(model, removed);
}

}  // namespace diagram::sequence
