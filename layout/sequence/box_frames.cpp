/*
 * Computes the rectangles of participant boxes and activation bars from positions already stored
 * in the layout. For box frames, each run of neighbouring participants gives a horizontal extent,
 * which is applied to the run's box and to its ancestors; entries from adjacent runs merge, and
 * the result is sorted and padded by nesting depth. Activation bars take their vertical extent
 * from message rows. Participant boxes, message rows and layout.bottom must therefore be filled in
 * first.
 */
#include <algorithm>
#include <limits>

#include "diagram/sequence/box_runs.hpp"
#include "layout/sequence/sequence_passes.hpp"

namespace diagram::layout::seqdiag {

namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();

struct BoxEntry {
    const sequence::BoxInfo* box = nullptr;
    std::string name;
    std::string color;
    float min_x = 0.0f;
    float max_x = 0.0f;
    std::int32_t depth = 0;
    float name_height = 0.0f;
    std::size_t last_run = 0;
};

}  // namespace

void place_box_frames(const SequenceModel& model, const SequenceLayoutConfig& config, SequenceLayout& layout,
                      float content_bottom, float foot_row_height) {
    std::unordered_map<std::string_view, std::pair<float, float>, StringHash, std::equal_to<>> spans;
    for (const auto& [id, box] : layout.participant_boxes) spans.emplace(id, std::pair{box.x, box.x + box.width});
    if (config.is_plantuml()) {
        const std::size_t count = std::min(model.messages.size(), layout.message_layouts.size());
        for (std::size_t b = 0; b < count; ++b) {
            const MessageLayout& row = layout.message_layouts[b];
            if (!row.self || !row.visible) continue;
            const auto it = spans.find(model.messages[b].from);
            if (it == spans.end()) continue;
            // Under PlantUML, a visible self message widens its participant's span by its loop and
            // label, so the box frame encloses them too.
            it->second.first = std::min({it->second.first, row.loop_x, row.label_rect.x});
            it->second.second = std::max({it->second.second, row.loop_x, row.label_rect.x + row.label_rect.width});
        }
    }

    const sequence::BoxRuns runs = sequence::collect_box_runs(model);
    const auto name_height = [&](std::string_view name) {
        return config.label_height(name, config.font_size, config.line_height, 0.0f, config.box_title_min_height);
    };
    std::vector<BoxEntry> entries;
    std::unordered_map<const sequence::BoxInfo*, std::size_t> index;
    for (std::size_t rho = 0; rho < runs.runs.size(); ++rho) {
        const sequence::BoxRun& run = runs.runs[rho];
        if (!run.in_box || run.last < run.first) continue;
        float lo = kFloatMax;
        float hi = -kFloatMax;
        for (std::size_t p = run.first; p <= run.last && p < model.participants.size(); ++p) {
            const ParticipantInfo& participant = model.participants[p];
            if (participant.is_created()) continue;
            const auto it = spans.find(participant.id);
            if (it == spans.end()) continue;
            lo = std::min(lo, it->second.first);
            hi = std::max(hi, it->second.second);
        }
        // Both limits keep their starting values when no participant of the run had a span, for
        // instance because all were created later; such a run yields no frame.
        if (lo > hi) continue;

        std::vector<const sequence::BoxInfo*> chain{run.box};
        while (chain.back() != nullptr && chain.back()->parent_key != 0) {
            // Ends the walk when parent keys form a cycle, since a proper chain can't be longer
            // than the list of boxes.
            if (chain.size() > model.boxes.size()) break;
            const std::int32_t parent = chain.back()->parent_key;
            const auto found = std::find_if(model.boxes.begin(), model.boxes.end(),
                                            [&](const sequence::BoxInfo& b) { return b.key == parent; });
            if (found == model.boxes.end()) break;
            chain.push_back(&*found);
        }

        float stack = 0.0f;
        for (std::size_t j = 0; j < chain.size(); ++j) {
            const sequence::BoxInfo* box = chain[j];
            const std::string_view name = j == 0 ? run.box_id : std::string_view(box->name);
            // Title heights add up from the innermost box outwards. With two titles of 20 each,
            // the inner entry gets 20 and its parent 40, so the parent's top edge lies 20 higher
            // and leaves room for both titles.
            stack += name_height(name);
            const auto depth = static_cast<std::int32_t>(j);
            const auto known = box != nullptr ? index.find(box) : index.end();
            // An entry grows only if it also took part in the run just before. A box present in
            // runs 0 and 1 gets one frame; one present in runs 0 and 2 gets two, so the
            // participants between them aren't enclosed. Runs skipped above still count in this
            // numbering.
            if (known != index.end() && entries[known->second].last_run + 1 == rho) {
                BoxEntry& e = entries[known->second];
                e.min_x = std::min(e.min_x, lo);
                e.max_x = std::max(e.max_x, hi);
                e.depth = std::max(e.depth, depth);
                e.name_height = std::max(e.name_height, stack);
                e.last_run = rho;
                continue;
            }
            entries.push_back({box, std::string(name), box != nullptr ? box->color : std::string(), lo, hi, depth,
                               stack, rho});
            // Points at the newest frame of the box, so that a following adjacent run extends this
            // one and not an earlier one.
            if (box != nullptr) index[box] = entries.size() - 1;
        }
    }

    // Depth counts up from the innermost box, so descending order puts enclosing frames ahead of
    // those they contain. The stable sort keeps frames of equal depth in run order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BoxEntry& a, const BoxEntry& b) { return a.depth > b.depth; });
    const float base = content_bottom + foot_row_height + config.box_gap;
    for (BoxEntry& e : entries) {
        const float d = config.box_nesting_padding * static_cast<float>(e.depth);
        // The sideways padding grows with depth. With margin 20, nesting padding 10 and depth 1, p
        // is 20, so an extent of 100 to 200 becomes x 80 and width 140. The height is chosen so
        // that the lower edge falls at base + d, 10 below that of a depth 0 frame.
        const float p = 0.5f * config.margin + d;
        const float top = config.margin - config.box_gap - e.name_height;
        BoxLayout out;
        out.rect = {e.min_x - p, top, (e.max_x - e.min_x) + 2.0f * p, d + base - top};
        out.fill = parse_optional_color(e.color, config.is_plantuml());
        out.title_rect = {out.rect.x, top, out.rect.width, name_height(e.name)};
        out.title = std::move(e.name);
        layout.box_layouts.push_back(std::move(out));
    }
}

void place_activation_bars(const SequenceModel& model, const SequenceLayoutConfig& config, SequenceLayout& layout,
                           float header_height) {
    std::unordered_map<std::string_view, std::int32_t, StringHash, std::equal_to<>> destroyed;
    for (const ParticipantInfo& p : model.participants) {
        // Stores the row index just before destroyed_at. If an id occurs twice, try_emplace keeps
        // the first destroyed entry.
        if (p.is_destroyed()) destroyed.try_emplace(p.id, p.destroyed_at - 1);
    }
    const auto n_rows = static_cast<std::int32_t>(layout.message_layouts.size());
    layout.activation_layouts.reserve(layout.activation_layouts.size() + model.activations.size());
    for (const ActivationInfo& a : model.activations) {
        const ParticipantBox* box = layout.participant(a.participant_id);
        if (box == nullptr) {
            // An empty entry keeps the new layouts in step with model.activations, one for each
            // activation in the same order.
            layout.activation_layouts.emplace_back();
            continue;
        }
        ActivationLayout out;
        out.x = box->centre_x - 0.5f * config.activation_width +
                static_cast<float>(a.depth) * config.activation_nesting_offset;
        float top = header_height + config.margin;
        if (a.start_msg_idx >= 0 && a.start_msg_idx < n_rows) {
            top = layout.message_layouts[static_cast<std::size_t>(a.start_msg_idx)].y;
        }
        std::int32_t end = a.end_msg_idx;
        // A bar left open, or closed after the participant is gone, ends
        // where it is destroyed.
        if (const auto it = destroyed.find(a.participant_id); it != destroyed.end() && it->second >= 0) {
            // With 10 rows and a destruction index of 5, an end of -1 or 12 becomes 5, 8 is cut to
            // 5, and 3 stays 3.
            end = end < 0 || end >= n_rows ? it->second : std::min(end, it->second);
        }
        float bottom = layout.bottom - config.margin;
        if (end >= 0 && end < n_rows) bottom = layout.message_layouts[static_cast<std::size_t>(end)].y;
        out.y = top;
        out.width = config.activation_width;
        // Clamping keeps the height from going negative when the end row lies above the start; the
        // bar then has zero height.
        out.height = std::max(top, bottom) - top;
        out.level = a.depth;
        out.color = parse_optional_color(a.color, config.is_plantuml());
        layout.activation_layouts.push_back(out);
    }
}

}  // namespace diagram::layout::seqdiag
