/*
 * Turns the fragments of a sequence diagram into frames with tabs, guard labels and separators.
 * fragment_operand_spacing first works out the extra room wanted above each message and the share
 * belonging to each operand; place_fragment_frames uses those shares to lift frame tops and
 * separators above their rows. It takes the sides from the participants involved, then widens
 * outer frames around inner ones. Participant boxes, notes and message rows must be in place
 * beforehand, and message indices serve as row indices throughout.
 */
#include <algorithm>
#include <limits>
#include <numeric>

#include "diagram/sequence/sequence_items.hpp"
#include "layout/sequence/sequence_passes.hpp"

namespace diagram::layout::seqdiag {

namespace {

using sequence::FragmentInfo;
using sequence::FragmentKind;

constexpr float kFloatMax = std::numeric_limits<float>::max();

// Derived rectangles that follow the frame's x and width.
void fit_to_frame(FragmentLayout& f, float tab_width) {
    const ui2::Rect& r = f.rect;
    f.tab.x = r.x;
    f.tab.y = r.y;
    f.condition_rect.x = r.x + tab_width + 4.0f;
    f.condition_rect.y = r.y;
    // The 4 to the left of the guard and 4 to its right make up the 8. A frame at x 10 with width
    // 200 and tab width 50 gives a guard at x 64 with width 142; a frame too narrow gives 0, not a
    // negative width.
    f.condition_rect.width = std::max(0.0f, r.width - tab_width - 8.0f);
    for (FragmentSeparator& s : f.separators) {
        s.label_rect.x = r.x + 8.0f;
        s.label_rect.width = std::max(0.0f, r.width - 16.0f);
    }
}

}  // namespace

std::string_view fragment_tab_text(const FragmentInfo& fragment) noexcept {
    // A group shows its own condition in the tab, which is why its guard text is taken from
    // secondary_label in place_fragment_frames. With no condition the tab falls back to the kind's
    // name, and par_over shares the name of par.
    if (fragment.kind == FragmentKind::group && !fragment.condition.empty()) return fragment.condition;
    return sequence::fragment_kind_name(fragment.kind == FragmentKind::par_over ? FragmentKind::par : fragment.kind);
}

float bracketed_guard_width(std::string_view text, const SequenceLayoutConfig& config, float tab_width) {
    // An empty guard asks for no width, not even that of the tab, so it can't widen the frame.
    if (text.empty()) return 0.0f;
    std::string bracketed;
    bracketed.reserve(text.size() + 2);
    bracketed.append("[").append(text).append("]");
    return tab_width + 4.0f + 8.0f + config.label_width(bracketed, config.small_font_size);
}

OperandSpacing fragment_operand_spacing(const std::vector<FragmentInfo>& fragments, std::int32_t message_count,
                                        const SequenceLayoutConfig& config) {
    OperandSpacing out;
    const std::int32_t n = std::max(0, message_count);
    out.before_message.assign(static_cast<std::size_t>(n), 0.0f);
    out.operand_gaps.reserve(fragments.size());
    for (const FragmentInfo& f : fragments) out.operand_gaps.emplace_back(f.sections.size(), 0.0f);
    for (std::size_t fi = 0; fi < fragments.size(); ++fi) {
        const auto& sections = fragments[fi].sections;
        for (std::size_t j = 0; j < sections.size(); ++j) {
            const std::int32_t m = sections[j].start_msg_idx;
            // An operand that doesn't start at an existing message keeps its gap of 0.
            if (m < 0 || m >= n) continue;
            const float h = config.label_height(sections[j].condition, config.small_font_size, config.line_height,
                                                0.0f, config.fragment_tab_height);
            float& before = out.before_message[static_cast<std::size_t>(m)];
            // The room above a message adds up over the operands that start there, and each
            // records the total so far. With label height 30, tab height 20 and spacing 10, the
            // first operand adds 20 and records 20; a second one at the same message records 40,
            // so its edge is drawn higher.
            before += h - config.fragment_tab_height + config.operand_spacing;
            out.operand_gaps[fi][j] = before;
        }
    }
    std::vector<bool> marked(static_cast<std::size_t>(n), false);
    for (const FragmentInfo& f : fragments) {
        if (f.sections.empty()) continue;
        const std::int32_t e = f.sections.back().end_msg_idx;
        // The message after a fragment's end gets the padding. Flags are used rather than sums, so
        // several fragments ending together add it once; an end of -1 marks message 0, and an end
        // at the last message has no follower to mark. This runs after the gaps are recorded, so
        // they don't include the padding.
        if (e >= -1 && e < n - 1) marked[static_cast<std::size_t>(e + 1)] = true;
    }
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i]) out.before_message[i] += config.fragment_bottom_padding;
    }
    return out;
}

void place_fragment_frames(const SequenceModel& model, const SequenceLayoutConfig& config,
                           const OperandSpacing& spacing, SequenceLayout& layout, float header_height) {
    const auto n_model = static_cast<std::int32_t>(model.messages.size());
    const auto n_rows = static_cast<std::int32_t>(layout.message_layouts.size());
    // Frames may already be in the layout, so this call's frame i is found at first_new + i.
    const std::size_t first_new = layout.fragment_layouts.size();
    std::vector<float> tab_widths;
    tab_widths.reserve(model.fragments.size());
    const auto gap_of = [&](std::size_t f, std::size_t k) {
        if (f >= spacing.operand_gaps.size() || k >= spacing.operand_gaps[f].size()) return 0.0f;
        return spacing.operand_gaps[f][k];
    };

    for (std::size_t fi = 0; fi < model.fragments.size(); ++fi) {
        const FragmentInfo& f = model.fragments[fi];
        float min_x = kFloatMax;
        float max_x = -kFloatMax;
        const auto widen = [&](float lo, float hi) {
            min_x = std::min(min_x, lo);
            max_x = std::max(max_x, hi);
        };
        // A partition spans all participants and notes, whichever messages it holds; other kinds
        // are as wide as the participants of their messages.
        if (f.kind == FragmentKind::partition) {
            for (const auto& [id, box] : layout.participant_boxes) widen(box.x, box.x + box.width);
            for (const NoteLayout& note : layout.note_layouts) widen(note.x, note.x + note.width);
        }
        for (const sequence::FragmentSection& s : f.sections) {
            const std::int32_t last = std::min(s.end_msg_idx, n_model - 1);
            // The range is clipped to existing messages, and a section whose end lies before its
            // start adds nothing.
            for (std::int32_t k = std::max(s.start_msg_idx, 0); k <= last; ++k) {
                const MessageInfo& m = model.messages[static_cast<std::size_t>(k)];
                if (const ParticipantBox* b = layout.participant(m.from)) widen(b->x, b->x + b->width);
                if (const ParticipantBox* b = layout.participant(m.to)) widen(b->x, b->x + b->width);
            }
        }
        // Nothing widened the range, as when no sender or receiver has a box, so the frame falls
        // back to the layout width less its margins.
        if (min_x > max_x) {
            min_x = config.margin;
            max_x = layout.width - config.margin;
        }

        float top = header_height + config.margin;
        float bottom = layout.bottom - config.margin;
        bool empty = false;
        if (!f.sections.empty()) {
            const std::int32_t first = f.sections.front().start_msg_idx;
            const std::int32_t last = f.sections.back().end_msg_idx;
            // An end before the start marks a fragment without messages, which is hung below the
            // preceding row. With that row at y 100, an empty height of 30 and bottom padding 10,
            // the frame runs from 130 to 170. If there is no such row, the header's lower edge
            // plus the margin serves as base.
            if (last < first) {
                const float base = first >= 1 && first <= n_rows
                                       ? layout.message_layouts[static_cast<std::size_t>(first - 1)].y
                                       : header_height + config.margin;
                top = base + config.empty_fragment_height;
                bottom = top + config.empty_fragment_height + config.fragment_bottom_padding;
                empty = true;
            } else {
                if (first >= 0 && first < n_rows) {
                    top = layout.message_layouts[static_cast<std::size_t>(first)].y - gap_of(fi, 0);
                }
                if (last >= 0 && last < n_rows) {
                    const MessageLayout& row = layout.message_layouts[static_cast<std::size_t>(last)];
                    // A self message ends at the bottom of its loop, which can lie below its row,
                    // so the lower of the two positions decides.
                    bottom = std::max(row.y, row.self ? row.loop_bottom : row.end_y) + config.fragment_bottom_padding;
                }
            }
        }

        const float inset = config.fragment_nesting_inset * static_cast<float>(f.depth);
        // Each nesting level moves the left side in by one inset, and the width below loses two,
        // so the right side moves in equally.
        const float x = min_x - config.fragment_padding + inset;
        const float tab_width =
            f.kind == FragmentKind::partition
                ? 0.0f
                : std::max(config.label_width(fragment_tab_text(f), config.small_font_size) + 8.0f,
                           config.fragment_tab_min_width);
        float w = std::max(0.0f, 2.0f * config.fragment_padding + (max_x - min_x) - 2.0f * inset);
        for (const sequence::FragmentSection& s : f.sections) {
            // Guards of all sections count, not just the first, as separators carry labels too.
            // The left side stays fixed, so a long guard extends the frame to the right.
            w = std::max(w, bracketed_guard_width(s.condition, config, tab_width));
        }
        w = std::max(w, bracketed_guard_width(f.condition, config, tab_width));

        const std::string_view condition = f.kind == FragmentKind::group ? std::string_view(f.secondary_label)
                                           : f.sections.empty()           ? std::string_view(f.condition)
                                                                          : std::string_view(f.sections.front().condition);
        const float condition_h =
            config.label_height(condition, config.small_font_size, config.line_height, 0.0f, config.fragment_tab_height);

        FragmentLayout out;
        out.rect = {x, top, w, bottom - top};
        out.tab = {x, top, tab_width, config.fragment_tab_height};
        out.condition_rect = {0.0f, top, 0.0f, condition_h};
        if (!empty) {
            // Starts at 1 because the first section's guard is already in condition_rect. The zero
            // x and width given to the label are filled in by fit_to_frame.
            for (std::size_t k = 1; k < f.sections.size(); ++k) {
                const sequence::FragmentSection& s = f.sections[k];
                if (s.start_msg_idx < 0 || s.start_msg_idx >= n_rows) continue;
                FragmentSeparator sep;
                sep.y = layout.message_layouts[static_cast<std::size_t>(s.start_msg_idx)].y - gap_of(fi, k);
                const float h = config.label_height(s.condition, config.small_font_size, config.line_height, 0.0f,
                                                    config.fragment_tab_height);
                sep.label_rect = {0.0f, sep.y, 0.0f, h};
                sep.guard = s.condition;
                sep.color = make_color_slot(s.color, config.is_plantuml());
                out.separators.push_back(std::move(sep));
            }
        }
        fit_to_frame(out, tab_width);
        layout.fragment_layouts.push_back(std::move(out));
        tab_widths.push_back(tab_width);
    }

    // Outer frames keep a margin around the frames they enclose.
    const std::size_t n = std::min(model.fragments.size(), layout.fragment_layouts.size() - first_new);
    if (n <= 1) return;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Deepest frames go first, so that a frame has taken in the widening caused by deeper ones
    // before its own rectangle is read and passed outwards.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return model.fragments[a].depth > model.fragments[b].depth;
    });
    const float m = config.fragment_nesting_inset;
    for (std::size_t w : order) {
        const FragmentInfo& fw = model.fragments[w];
        if (fw.sections.empty()) continue;
        const ui2::Rect inner = layout.fragment_layouts[first_new + w].rect;
        for (std::size_t i = 0; i < n; ++i) {
            if (i == w) continue;
            const FragmentInfo& fi = model.fragments[i];
            if (fi.sections.empty()) continue;
            const std::int32_t is = fi.sections.front().start_msg_idx;
            const std::int32_t ie = fi.sections.back().end_msg_idx;
            const std::int32_t ws = fw.sections.front().start_msg_idx;
            const std::int32_t we = fw.sections.back().end_msg_idx;
            if (is > ws || ie < we) continue;
            // When two fragments cover the same messages, only the one of lesser depth counts as
            // the outer one. Without this they would widen each other; at equal depth neither is
            // widened.
            if (is == ws && ie == we && fi.depth >= fw.depth) continue;
            ui2::Rect& outer = layout.fragment_layouts[first_new + i].rect;
            // Only the sides move. With m 5, an inner frame from 50 to 150 and an outer one from
            // 48 to 158, the left side goes to 45 and the right stays at 158, giving a width of
            // 113.
            const float left = std::min(inner.x - m, outer.x);
            const float right = std::max(inner.x + inner.width + m, outer.x + outer.width);
            outer.x = left;
            outer.width = right - left;
        }
    }
    // The widening changed x and width, so the tab, guard and separator labels are fitted again
    // with the tab widths saved earlier.
    for (std::size_t i = 0; i < n; ++i) fit_to_frame(layout.fragment_layouts[first_new + i], tab_widths[i]);
}

}  // namespace diagram::layout::seqdiag
