/*
 * Stacks a sequence diagram's messages from top to bottom and fits dividers, delays, refs, notes
 * and spacers between them. index_events_by_position groups those events into slots, where slot 0
 * precedes the first message and slot i + 1 follows message i. place_message_rows then carries one
 * running y through the messages, handing it to place_sequence_slot after each row and taking back
 * the next free y. Participant boxes must be in the layout first, since x positions come from
 * them. place_message_anchors and place_created_participants read the finished rows, so they must
 * come afterwards.
 */
#include <algorithm>
#include <limits>

#include "layout/pipeline/label_measure.hpp"
#include "layout/sequence/sequence_passes.hpp"

namespace diagram::layout::seqdiag {

namespace {

using sequence::NoteInfo;
using sequence::NotePosition;

const std::vector<std::size_t>* slot_items(const EventIndex::Slots& slots, std::int32_t slot) {
    const auto it = slots.find(slot);
    return it == slots.end() ? nullptr : &it->second;
}

// Centres the label on a rule as wide as the diagram: width 400 and label_w 100 start it at x 150.
// The returned y takes one padding off the label height before adding the advance, so y 100,
// label_h 30, padding 10 and advance 15 give 135.
template <class Rule>
float place_rule(std::string_view text, const SequenceLayoutConfig& config, float padding, float advance, float y,
                 float width, Rule& out) {
    const float label_w = config.text_width(text, config.item_font_size) + 2.0f * config.item_label_padding;
    const float label_h = config.label_height(text, config.item_font_size, config.line_height, padding, 0.0f);
    out.y = y;
    out.width = width;
    out.label_rect = {width * 0.5f - label_w * 0.5f, y, label_w, label_h};
    return y + label_h - padding + advance;
}

// The participant ends of a message's row, widened by its loop and by the
// head box of a participant it creates.
std::pair<float, float> message_extent(const SequenceModel& model, const SequenceLayout& layout, std::size_t k) {
    const MessageLayout& row = layout.message_layouts[k];
    float lo = std::min(row.start_x, row.end_x);
    float hi = std::max(row.start_x, row.end_x);
    if (row.self) {
        lo = std::min(lo, row.loop_x);
        hi = std::max(hi, row.loop_x);
    }
    for (const ParticipantInfo& p : model.participants) {
        if (p.created_at != static_cast<std::int32_t>(k)) continue;
        if (const ParticipantBox* box = layout.participant(p.id)) {
            lo = std::min(lo, box->x);
            hi = std::max(hi, box->x + box->width);
        }
    }
    return {lo, hi};
}

// Places note j against all lifelines, its named participants, or the ref or message before it.
// The left margin, the measured size and the running y (u) are written first, so a branch that
// finds no anchor still leaves a complete box. row_top carries the top of the latest in-row note
// between calls for one slot.
void place_note(std::size_t j, const SequenceModel& model, const SequenceLayoutConfig& config,
                const ActivationIndex& activations, const SequenceLabelMetrics& metrics, float u,
                std::optional<float>& row_top, SequenceLayout& layout) {
    const NoteInfo& note = model.notes[j];
    const std::pair<float, float> size = j < metrics.notes.size() ? metrics.notes[j] : std::pair<float, float>{0.0f, 0.0f};
    const float w = size.first;
    const float h = size.second;
    NoteLayout& out = layout.note_layouts[j];
    out.width = w;
    out.height = h;
    out.x = config.margin;
    out.y = u;
    bool in_row = true;  // placed at the running y, not beside a ref or a message
    // Slots run one ahead of message indices: a note in slot 3 follows message 2, and slot 0 gives
    // k = -1, which has no row.
    const std::int32_t k = note.after_msg_idx - 1;

    const auto place_across = [&] {
        float lo = std::numeric_limits<float>::max();
        float hi = std::numeric_limits<float>::lowest();
        for (const auto& [id, box] : layout.participant_boxes) {
            lo = std::min(lo, box.centre_x);
            hi = std::max(hi, box.centre_x);
        }
        if (lo > hi) return;
        out.x = lo - config.note_across_padding;
        // Covers the lifelines plus padding, with the measured width as the minimum: centres 100
        // and 300 with padding 20 give x 80 and width 240.
        out.width = std::max(hi - lo + 2.0f * config.note_across_padding, w);
    };

    if (note.position == NotePosition::across) {
        place_across();
    } else if (!note.participants.empty()) {
        const ParticipantBox* p = layout.participant(note.participants.front());
        if (note.position == NotePosition::left) {
            if (p) {
                out.x = p->centre_x -
                        activation_offset_or_width(activations, config, note.participants.front(), k, -1.0f) - w;
            }
        } else if (note.position == NotePosition::right) {
            if (p) {
                out.x = p->centre_x +
                        activation_offset_or_width(activations, config, note.participants.front(), k, 1.0f);
            }
        } else if (const auto span = participant_span(note.participants, layout)) {
            out.x = span->first - config.fragment_padding;
            out.width = std::max(span->second - span->first + 2.0f * config.fragment_padding, w);
        } else if (p) {
            out.x = p->centre_x - w * 0.5f;
        }
    } else if (note.position == NotePosition::left || note.position == NotePosition::right) {
        const bool right = note.position == NotePosition::right;
        in_row = false;
        const RefLayout* ref = nullptr;
        std::int32_t ref_order = std::numeric_limits<std::int32_t>::min();
        for (std::size_t r = 0; r < model.refs.size() && r < layout.ref_layouts.size(); ++r) {
            const sequence::RefInfo& info = model.refs[r];
            // Keeps the ref with the highest order still below the note's: with refs at 2, 4 and 7
            // and a note at 5, the one at 4 wins. On equal orders the later ref replaces the
            // earlier.
            if (info.after_msg_idx != note.after_msg_idx || info.order >= note.order || info.order < ref_order) {
                continue;
            }
            ref = &layout.ref_layouts[r];
            ref_order = info.order;
        }
        if (ref != nullptr) {
            out.x = right ? ref->box.x + ref->box.width + config.label_gap : ref->box.x - config.label_gap - w;
            out.y = ref->box.y;
        } else if (k >= 0 && static_cast<std::size_t>(k) < layout.message_layouts.size() &&
                   layout.message_layouts[k].visible) {
            const MessageLayout& row = layout.message_layouts[k];
            const auto [lo, hi] = message_extent(model, layout, static_cast<std::size_t>(k));
            out.x = right ? hi + config.label_gap : lo - config.label_gap - w;
            // Lines the note's top up with the label if the row has one, otherwise centres the
            // note on the arrow line.
            out.y = row.label_rect.height > 0.0f ? row.label_rect.y : row.y - h * 0.5f;
        } else {
            in_row = true;
        }
    }

    if (in_row) {
        // Writing the shared top back to row_top lets a third or fourth parallel note join the
        // same row. The first in-row note of a slot finds row_top empty and stays at u.
        if ((note.is_parallel || note.is_aligned) && row_top) out.y = *row_top;
        row_top = out.y;
    }
}

}  // namespace

// Measures between lifeline centres, not box edges, so callers add their own padding. Names
// without a box are skipped; one known name yields a span of zero width, and none yields nullopt.
std::optional<std::pair<float, float>> participant_span(const std::vector<std::string>& names,
                                                        const SequenceLayout& layout) {
    std::optional<std::pair<float, float>> span;
    for (const std::string& name : names) {
        const ParticipantBox* box = layout.participant(name);
        if (box == nullptr) continue;
        if (!span) {
            span.emplace(box->centre_x, box->centre_x);
        } else {
            span->first = std::min(span->first, box->centre_x);
            span->second = std::max(span->second, box->centre_x);
        }
    }
    return span;
}

// The slots hold indices into the model's vectors, pushed in ascending order, so events sharing a
// slot keep their model order. Reordering those vectors afterwards would make the index wrong.
EventIndex index_events_by_position(const SequenceModel& model, SequenceLayout& layout) {
    EventIndex index;
    const auto fill = [](EventIndex::Slots& slots, const auto& items) {
        for (std::size_t i = 0; i < items.size(); ++i) slots[items[i].after_msg_idx].push_back(i);
    };
    fill(index.notes, model.notes);
    fill(index.dividers, model.dividers);
    fill(index.delays, model.delays);
    fill(index.refs, model.refs);
    fill(index.spacers, model.spacers);
    // place_sequence_slot and place_note write by event index without growing these arrays, so
    // they need one entry per event before any row is placed. Spacers only move the running y and
    // get no layout.
    layout.note_layouts.resize(model.notes.size());
    layout.divider_layouts.resize(model.dividers.size());
    layout.delay_layouts.resize(model.delays.size());
    layout.ref_layouts.resize(model.refs.size());
    return index;
}

// Places one slot's events from y downwards and returns the next free y, or y unchanged for an
// empty slot. Refs have to precede notes, because a side note can attach to a ref box from the
// same slot. layout.width must already be set, since divider and delay rules span it.
float place_sequence_slot(std::int32_t slot, const SequenceModel& model, const SequenceLayoutConfig& config,
                          const ActivationIndex& activations, const EventIndex& events,
                          const SequenceLabelMetrics& metrics, float y, SequenceLayout& layout) {
    const float width = layout.width;
    if (const auto* items = slot_items(events.dividers, slot)) {
        for (std::size_t i : *items) {
            y = place_rule(model.dividers[i].text, config, config.divider_padding, config.divider_advance, y, width,
                           layout.divider_layouts[i]);
        }
    }
    if (const auto* items = slot_items(events.delays, slot)) {
        for (std::size_t i : *items) {
            y = place_rule(model.delays[i].text, config, config.delay_padding, config.delay_advance, y, width,
                           layout.delay_layouts[i]);
        }
    }
    if (const auto* items = slot_items(events.refs, slot)) {
        for (std::size_t i : *items) {
            const sequence::RefInfo& ref = model.refs[i];
            const LabelText label{ref.label, static_cast<LabelTextFormat>(config.markup),
                                  &default_label_metrics(config.text_metrics), config.text_options};
            const glm::vec2 size = measure_label_box(label, NodeShapeGeometry{});
            RefLayout& out = layout.ref_layouts[i];
            float x = config.margin;
            float w = size.x;
            if (const auto span = participant_span(ref.participants, layout)) {
                x = span->first - config.fragment_padding;
                w = std::max(span->second - span->first + 2.0f * config.fragment_padding, size.x);
            }
            const float tab_w = config.fragment_tab_min_width;
            out.box = {x, y, w, size.y};
            out.tab = {x, y, tab_w, config.fragment_tab_height};
            // Leaves 4 units on either side of the text: w 100 and tab_w 40 leave 52. The clamp
            // stops the width going negative when the box is narrower than the tab.
            out.text_rect = {x + tab_w + 4.0f, y, std::max(w - tab_w - 8.0f, 0.0f), size.y};
            y += size.y + config.empty_fragment_height;
        }
    }
    if (const auto* items = slot_items(events.notes, slot)) {
        // Declared per slot, so a parallel note cannot align with one that follows a different
        // message.
        std::optional<float> row_top;
        for (std::size_t j : *items) {
            const float u = y;
            place_note(j, model, config, activations, metrics, u, row_top, layout);
            const NoteLayout& note = layout.note_layouts[j];
            // A note beside a message may end above the running y, and the max stops it pulling
            // later content up: with u at 200, a note ending at 180 and a gap of 10, y stays 200.
            y = std::max(u, note.y + note.height + config.empty_fragment_height);
        }
    }
    if (const auto* items = slot_items(events.spacers, slot)) {
        for (std::size_t i : *items) {
            const std::int32_t pixels = model.spacers[i].pixels;
            y += pixels > 0 ? static_cast<float>(pixels) : config.spacer_height;
        }
    }
    return y;
}

// Pushes one row per message, visible or not, so message_layouts[i] matches model.messages[i];
// parallel rows, notes and the later passes index by that. spacing, numbers and metrics may be
// shorter than the message list, and a missing entry means no extra space, no number or default
// metrics.
float place_message_rows(const SequenceModel& model, const SequenceLayoutConfig& config,
                         const ActivationIndex& activations, const OperandSpacing& spacing,
                         const EventIndex& events, const std::vector<std::string>& numbers, float header_height,
                         const SequenceLabelMetrics& metrics, SequenceLayout& layout) {
    const std::size_t n = model.messages.size();
    layout.message_layouts.clear();
    layout.message_layouts.reserve(n);
    const bool plantuml = config.is_plantuml();

    std::unordered_map<std::string_view, std::int32_t, StringHash, std::equal_to<>> created;
    std::unordered_map<std::string_view, std::int32_t, StringHash, std::equal_to<>> destroyed;
    for (const ParticipantInfo& p : model.participants) {
        if (p.created_at >= 0) created.try_emplace(p.id, p.created_at);
        // destroyed_at is one past the destroying message, so 4 means message 3, while created_at
        // is the index itself. Under PlantUML the destroyed map stays empty, so a destruction
        // leaves its row unchanged.
        if (!plantuml && p.destroyed_at - 1 >= 0 && static_cast<std::size_t>(p.destroyed_at - 1) < n) {
            destroyed.try_emplace(p.id, p.destroyed_at - 1);
        }
    }
    const auto marked = [&](std::string_view id, std::int32_t i) {
        const auto c = created.find(id);
        if (c != created.end() && c->second == i) return true;
        const auto d = destroyed.find(id);
        return d != destroyed.end() && d->second == i;
    };

    float left_bound = 0.0f;
    float right_bound = 0.0f;
    // Gates other than "?" share one x beyond the outermost boxes, so their arrows line up
    // whichever participant they reach. Without participants both bounds stay 0 instead of the
    // numeric extremes.
    if (!layout.participant_boxes.empty()) {
        left_bound = std::numeric_limits<float>::max();
        right_bound = std::numeric_limits<float>::lowest();
        for (const auto& [id, box] : layout.participant_boxes) {
            left_bound = std::min(left_bound, box.x);
            right_bound = std::max(right_bound, box.x + box.width);
        }
        left_bound -= config.gate_arrow_length;
        right_bound += config.gate_arrow_length;
    }

    const float header_bottom = config.margin + header_height;
    float cursor = header_bottom + config.margin + config.empty_fragment_height;
    cursor = place_sequence_slot(0, model, config, activations, events, metrics, cursor, layout);

    for (std::size_t i = 0; i < n; ++i) {
        const MessageInfo& m = model.messages[i];
        const auto ii = static_cast<std::int32_t>(i);
        const MessageLabelMetrics lm = i < metrics.messages.size() ? metrics.messages[i] : MessageLabelMetrics{};
        if (i < spacing.before_message.size()) cursor += spacing.before_message[i];
        MessageLayout row;
        row.visible = true;
        row.arrow = m.arrow_style;
        // A duration message takes no height itself, but its row keeps the indices aligned and its
        // slot is still placed. The row stays hidden unless place_message_anchors finds both
        // anchors.
        if (is_duration_message(m)) {
            row.y = row.end_y = cursor;
            row.visible = false;
            layout.message_layouts.push_back(std::move(row));
            cursor = place_sequence_slot(ii + 1, model, config, activations, events, metrics, cursor, layout);
            continue;
        }
        const bool parallel = i > 0 && m.is_parallel;
        const ParticipantBox* from_box = layout.participant(m.from);
        const ParticipantBox* to_box = layout.participant(m.to);
        const bool from_marked = !is_not_a_participant(m.from) && marked(m.from, ii);
        const bool to_marked = !is_not_a_participant(m.to) && marked(m.to, ii);
        // When the message creates or destroys a participant, half that box's height is reserved
        // above the line, unless the row is parallel, and again below it in candidate. A box 40
        // high adds 20 each time.
        float half_box = 0.0f;
        if (!plantuml) {
            if (from_marked && from_box) half_box = std::max(half_box, from_box->height * 0.5f);
            if (to_marked && to_box) half_box = std::max(half_box, to_box->height * 0.5f);
        }
        const float text_height = std::max(lm.text_height, config.message_label_min_height);
        if (parallel) {
            // The previous row exists even if that message was hidden or a duration. The cursor is
            // left alone here and compared with this row's end further down.
            row.y = layout.message_layouts[i - 1].y;
        } else {
            // Only text height beyond the minimum moves the row, matching the upward growth of the
            // label: a 34 high label with a minimum of 20 adds 14.
            cursor += (text_height - config.message_label_min_height) + half_box;
            row.y = cursor;
        }
        const float slant = static_cast<float>(std::max(0, m.slant_duration));
        row.end_y = row.y + slant;

        const bool from_outer = sequence::is_border_end(m.from);
        const bool to_outer = sequence::is_border_end(m.to);
        // Exactly one border end makes a gate arrow. With two border ends the row falls through to
        // the last branch and is hidden.
        if (from_outer != to_outer) {
            const ParticipantBox* real = from_outer ? to_box : from_box;
            const std::string_view real_id = from_outer ? m.to : m.from;
            const std::string_view gate = from_outer ? m.from : m.to;
            if (real != nullptr && !is_not_a_participant(real_id)) {
                const float side = gate_is_left(m) ? -1.0f : 1.0f;
                float outer_x = 0.0f;
                // A "?" gate gets a short arrow measured from the participant's own box edge
                // instead of the shared bounds.
                if (gate == "?") {
                    outer_x = side < 0.0f ? real->x - config.short_arrow_length
                                          : real->x + real->width + config.short_arrow_length;
                } else {
                    outer_x = side < 0.0f ? left_bound : right_bound;
                }
                const float part_x = real->centre_x + side * activation_offset(activations, config, real_id, ii, side);
                row.start_x = from_outer ? outer_x : part_x;
                row.end_x = from_outer ? part_x : outer_x;
            } else {
                row.visible = false;
            }
        } else if (!from_outer && from_box && to_box && !is_not_a_participant(m.from) &&
                   !is_not_a_participant(m.to)) {
            row.start_x = from_box->centre_x;
            row.end_x = to_box->centre_x;
            if (m.from == m.to) {
                // The loop starts at the bar edge and goes outwards: x 205, side 1 and a width of
                // 40 put loop_x at 245. start_x equals end_x here, so the side of the loop shows
                // only in loop_x, which the label placement and message_extent read.
                row.self = true;
                const float side = m.head_written_left ? -1.0f : 1.0f;
                const float x = row.start_x + side * activation_offset(activations, config, m.from, ii, side);
                row.start_x = row.end_x = x;
                row.loop_x = x + side * config.self_message_width;
                row.loop_bottom = row.y + config.self_loop_height;
            } else {
                const float dir = row.end_x > row.start_x ? 1.0f : -1.0f;
                // At a marked end the arrow meets the box edge instead of the lifeline: centres
                // 100 and 300 with a receiving box 80 wide end the line at 260. dir flips the
                // signs so the same sums serve arrows going left.
                if (to_marked) {
                    if (from_marked) row.start_x += dir * from_box->width * 0.5f;
                    row.end_x -= dir * to_box->width * 0.5f;
                } else if (from_marked) {
                    row.start_x += dir * from_box->width * 0.5f;
                } else if (row.start_x != row.end_x) {
                    // Each end moves to the bar edge facing the other one, hence dir for the
                    // sender and -dir for the receiver.
                    row.start_x += dir * activation_offset(activations, config, m.from, ii, dir);
                    row.end_x -= dir * activation_offset(activations, config, m.to, ii, -dir);
                }
            }
        } else {
            row.visible = false;
        }

        if (i < numbers.size()) row.number = numbers[i];

        const bool badge = lm.badge_width > 0.0f;
        const float total = badge ? lm.badge_width + config.number_badge_gap + lm.text_width : lm.text_width;
        float badge_x = 0.0f;
        // Badge and text are placed as one block. The first two cases align its right edge and so
        // subtract total: start_x 300, a gap of 5 and total 60 begin at 235. The last case starts
        // from the left end of the arrow.
        if (row.self && row.start_x > row.loop_x) {
            badge_x = row.start_x - config.label_gap - total;
        } else if (label_at_right_end(m)) {
            badge_x = std::max(row.start_x, row.end_x) - config.label_gap - total;
        } else {
            badge_x = std::min(row.start_x, row.end_x) + config.label_gap;
        }
        const float text_x = badge ? badge_x + lm.badge_width + config.number_badge_gap : badge_x;
        // Taller text grows upwards and keeps its bottom edge: with row.y 200, lift 25 and minimum
        // 20, a 20 high label spans 175 to 195 and a 34 high one spans 161 to 195.
        const float label_y = row.y - config.label_lift - (text_height - config.message_label_min_height);
        row.label_rect = {text_x, label_y, lm.label_width, text_height};
        row.text_box = {text_x, label_y, lm.text_width, text_height};
        row.label_background = {text_x - config.label_background_pad_x, label_y - config.label_background_pad_y,
                                lm.text_width + 2.0f * config.label_background_pad_x,
                                text_height + 2.0f * config.label_background_pad_y};
        if (badge) {
            // number_badge_min_width serves as half the badge height here: 8 beside text 20 high
            // gives a badge 16 high, starting 2 below the label's top.
            row.badge = {badge_x, label_y + text_height * 0.5f - config.number_badge_min_width, lm.badge_width,
                         2.0f * config.number_badge_min_width};
        }
        // Copied out because row is moved into the layout next. That push must happen before
        // place_sequence_slot, whose side notes look this row up.
        const bool self = row.self;
        const float y = row.y;
        layout.message_layouts.push_back(std::move(row));

        float candidate = slant + y + config.empty_fragment_height + (self ? config.self_loop_height : 0.0f) + half_box;
        // A parallel row measures from the shared y, so its end may lie above what the previous
        // row and its slot already used. The max keeps whichever is further down.
        if (parallel) candidate = std::max(candidate, cursor);
        cursor = place_sequence_slot(ii + 1, model, config, activations, events, metrics, candidate, layout);
    }
    // The cursor started below the header, so the header height comes off again: the result is a
    // height without the header, not a y position.
    return cursor - header_height;
}

// Turns hidden duration rows into vertical spans between two anchored messages. Here from and to
// name anchor labels, not participants, and the first message with a label owns it. All rows must
// exist beforehand, because an anchor may come after the duration message.
void place_message_anchors(const SequenceModel& model, const SequenceLayoutConfig& config,
                           const SequenceLabelMetrics& metrics, SequenceLayout& layout) {
    std::unordered_map<std::string_view, std::size_t, StringHash, std::equal_to<>> anchors;
    for (std::size_t i = 0; i < model.messages.size(); ++i) {
        if (!model.messages[i].anchor_label.empty()) anchors.try_emplace(model.messages[i].anchor_label, i);
    }
    if (anchors.empty()) return;
    const std::size_t rows = layout.message_layouts.size();
    for (std::size_t j = 0; j < model.messages.size() && j < rows; ++j) {
        const MessageInfo& m = model.messages[j];
        if (!is_duration_message(m)) continue;
        const auto a = anchors.find(m.from);
        const auto b = anchors.find(m.to);
        if (a == anchors.end() || b == anchors.end() || a->second >= rows || b->second >= rows) continue;
        // Copies, so that a duration message that is its own anchor does not change these values
        // while row is written.
        const MessageLayout from_row = layout.message_layouts[a->second];
        const MessageLayout to_row = layout.message_layouts[b->second];
        MessageLayout& row = layout.message_layouts[j];
        const MessageLabelMetrics lm = j < metrics.messages.size() ? metrics.messages[j] : MessageLabelMetrics{};
        const float text_height = std::max(lm.text_height, config.message_label_min_height);
        row.start_x = row.end_x = (from_row.start_x + from_row.end_x) * 0.5f;
        row.y = from_row.y;
        row.end_y = to_row.y;
        row.visible = true;
        const float text_x = row.start_x + config.label_gap;
        const float label_y = (row.y + row.end_y - text_height) * 0.5f;
        row.label_rect = {text_x, label_y, lm.label_width, text_height};
        row.text_box = {text_x, label_y, lm.text_width, text_height};
        row.label_background = {text_x - config.label_background_pad_x, label_y - config.label_background_pad_y,
                                lm.text_width + 2.0f * config.label_background_pad_x,
                                text_height + 2.0f * config.label_background_pad_y};
    }
}

// Moves a created participant's box from the header to its creating message, centred on the line:
// a row at y 200 and a height of 40 give 180. Only y changes, so x positions derived from the box
// still hold. A negative created_at leaves the box where it is.
void place_created_participants(const SequenceModel& model, SequenceLayout& layout) {
    for (const ParticipantInfo& p : model.participants) {
        if (p.created_at < 0 || static_cast<std::size_t>(p.created_at) >= layout.message_layouts.size()) continue;
        const auto it = layout.participant_boxes.find(p.id);
        if (it == layout.participant_boxes.end()) continue;
        it->second.y = layout.message_layouts[p.created_at].y - it->second.height * 0.5f;
    }
}

}  // namespace diagram::layout::seqdiag
