/*
 * Keeps the columns of a built table in step with the width that layout gives it and with the
 * user's drags. Control enters at fit_table_columns, which tells a resize, a running drag and a
 * finished drag apart and usually ends in refit. Widths come from shrink_to_fit_widths until a
 * drag has left fractions, and from distribute_by_weights afterwards. They are written to the
 * cells by set_fixed_width, which also rewraps the text inside. The layout record and the caller's
 * fractions carry the state between calls, and the results say whether an element was changed.
 */
#include "ui2/md/table_fit.hpp"

#include <algorithm>
#include <cmath>

#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {

namespace {

// Gives the wrap width to labels of Fit width that sit directly in a wrapping element, and passes
// the same width unchanged to deeper levels, ignoring any padding there. The depth limit bounds
// the recursion.
bool wrap_pass(UIContext& ctx, uint32_t id, float width, int depth) {
    if (depth > 64) return false;
    const Element* e = ctx.find_element(id);
    if (!e) return false;
    const bool wraps = e->wrap;
    // Copied so that the loop does not depend on the element pointer while labels are being
    // changed.
    const std::vector<uint32_t> children = e->children;
    bool changed = false;
    for (uint32_t c : children) {
        Element* child = ctx.element_at(c);
        if (!child) continue;
        const ElementId cid = child->id;
        if (wraps && child->width.mode == Size::Mode::Fit) {
            LabelTrait* label = ctx.try_trait<LabelTrait>(cid);
            // Differences up to half a unit are ignored, so repeated calls with a steady width do
            // not mark layout dirty again.
            if (label && label->single_line == 0 && std::fabs(label->max_width - width) > 0.5f) {
                label->max_width = width;
                ctx.mark_dirty(cid, Dirty::Layout);
                changed = true;
            }
            if (label) continue;
        }
        // The call stands left of the "or" so that it runs even when an earlier child has already
        // changed.
        if (!child->children.empty()) changed = wrap_pass(ctx, cid, width, depth + 1) || changed;
    }
    return changed;
}

float horizontal_padding(const UIContext& ctx, uint32_t id) {
    const Element* e = ctx.find_element(id);
    return e ? e->padding.x + e->padding.z : 0.0f;
}

}  // namespace

bool propagate_wrap_width(UIContext& ctx, uint32_t id, float width) { return wrap_pass(ctx, id, width, 0); }

// Returns false, without rewrapping the content, when the element is missing or already fixed
// within half a unit of the width.
bool set_fixed_width(UIContext& ctx, uint32_t id, float w) {
    Element* e = ctx.find_element(id);
    if (!e) return false;
    if (e->width.mode == Size::Mode::Fixed && std::fabs(e->width.value - w) <= 0.5f) return false;
    e->width = Size::fixed(w);
    const float inner = std::max(w - e->padding.x - e->padding.z, 1.0f);
    wrap_pass(ctx, id, inner, 0);
    ctx.mark_dirty(id, Dirty::Layout);
    return true;
}

namespace md {

// Takes width from each column in proportion to what it has above its lower bound. Natural widths
// 200 and 100 with bounds of 50 and 200 available leave 100 of room for 200 of slack, so the ratio
// is 0.5 and the result 125 and 75.
std::vector<float> shrink_to_fit_widths(const std::vector<float>& natural, const std::vector<float>& minimums,
                                        float available, float floor) {
    float sum = 0.0f;
    for (float w : natural) sum += w;
    if (available >= sum) return natural;
    const float base = std::max(floor, 0.0f);
    std::vector<float> lower(natural.size());
    float fixed = 0.0f;
    float slack = 0.0f;
    for (size_t i = 0; i < natural.size(); ++i) {
        const float m = i < minimums.size() ? std::max(minimums[i], base) : base;
        // The bound never exceeds the natural width, so a narrow column is not widened to the
        // floor.
        lower[i] = std::min(m, natural[i]);
        fixed += lower[i];
        slack += natural[i] - lower[i];
    }
    const float room = available - fixed;
    // Without room every column sits at its bound and the sum may exceed the available width.
    const float ratio = room <= 0.0f || slack <= 0.0f ? 0.0f : std::min(room / slack, 1.0f);
    std::vector<float> out(natural.size());
    for (size_t i = 0; i < natural.size(); ++i) out[i] = lower[i] + (natural[i] - lower[i]) * ratio;
    return out;
}

// Shares the width by weight and pins columns that would fall below their minimum. Weights 1 and 3
// over 200 give 50 and 150; with minimums of 60 the first is pinned at 60 and the second gets the
// remaining 140.
std::vector<float> distribute_by_weights(const std::vector<float>& weights, const std::vector<float>& minimums,
                                         float available, float floor) {
    const size_t n = weights.size();
    std::vector<float> w(n);
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        w[i] = weights[i] > 0.0f ? weights[i] : 0.0f;
        any = any || w[i] > 0.0f;
    }
    // With no positive weight, all columns share equally.
    if (!any) std::fill(w.begin(), w.end(), 1.0f);
    std::vector<float> minimum(n);
    for (size_t i = 0; i < n; ++i) minimum[i] = std::max(i < minimums.size() ? minimums[i] : 0.0f, floor);
    float room = std::max(available, 0.0f);
    float total = 0.0f;
    for (float x : w) total += x;
    std::vector<float> out(n, 0.0f);
    std::vector<bool> resolved(n, false);
    bool progress = true;
    // Pinning a column shrinks the share of the others, so passes repeat until one pins nothing; n
    // passes are enough, as each pins at least one column.
    for (size_t pass = 0; pass < n && progress; ++pass) {
        progress = false;
        for (size_t i = 0; i < n; ++i) {
            if (resolved[i]) continue;
            const float share = total > 0.0f ? w[i] / total * room : 0.0f;
            if (share < minimum[i] && minimum[i] - share >= 0.0001f) {
                resolved[i] = true;
                out[i] = std::max(minimum[i], 0.0f);
                total -= w[i];
                room -= out[i];
                progress = true;
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (resolved[i]) continue;
        const float share = total > 0.0f ? w[i] / total * std::max(room, 0.0f) : 0.0f;
        out[i] = share > 0.0f ? share : 0.0f;
    }
    return out;
}

namespace {

bool refit(UIContext& ctx, TableLayout& t, const std::vector<float>& fractions, float width, bool wrap_headers) {
    const std::vector<float> widths = fractions.empty()
                                          ? shrink_to_fit_widths(t.natural_widths, t.min_widths, width, kMinColumnWidth)
                                          : distribute_by_weights(fractions, t.min_widths, width, kMinColumnWidth);
    bool changed = false;
    const size_t n = std::min(widths.size(), t.header_cells.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t cell = t.header_cells[i];
        changed = set_fixed_width(ctx, cell, widths[i]) || changed;
        // A drag rewraps header text without touching the stored fixed width, so set_fixed_width
        // may see no change and skip the rewrap; this forces it.
        if (wrap_headers) {
            changed = propagate_wrap_width(ctx, cell, std::max(widths[i] - horizontal_padding(ctx, cell), 1.0f)) ||
                      changed;
        }
        for (const std::vector<uint32_t>& row : t.rows) {
            if (i < row.size()) changed = set_fixed_width(ctx, row[i], widths[i]) || changed;
        }
    }
    t.fitted = true;
    return changed;
}

}  // namespace

// Reads computed sizes, so it has an effect only after layout has given the table a width above 1.
// The fractions are written only when a drag has ended.
bool fit_table_columns(UIContext& ctx, TableLayout& t, std::vector<float>& fractions) {
    const Element* table = ctx.find_element(t.table);
    if (!table) return false;
    const float width = table->computed_size.x;
    const size_t columns = t.header_cells.size();
    if (width <= 1.0f || columns == 0) return false;
    const float d = std::fabs(width - t.last_width);
    SplitterTrait* split = ctx.try_trait<SplitterTrait>(t.header_row);
    if (!split) {
        if (d > 0.5f) {
            t.last_width = width;
        } else if (t.fitted) {
            return false;
        }
        return refit(ctx, t, fractions, width, false);
    }
    if (split->active_handle >= 0) {
        // A resize during a drag refits the whole table from the stored proportions.
        if (d > 0.5f) {
            t.last_width = width;
            return refit(ctx, t, fractions, width, false);
        }
        // Live drag: body cells follow the header cells.
        bool changed = false;
        for (size_t i = 0; i < columns; ++i) {
            const Element* cell = ctx.find_element(t.header_cells[i]);
            const float w = cell ? cell->computed_size.x : 0.0f;
            if (!(w > 0.0f)) continue;
            changed = propagate_wrap_width(ctx, t.header_cells[i],
                                           std::max(w - horizontal_padding(ctx, t.header_cells[i]), 1.0f)) ||
                      changed;
            for (const std::vector<uint32_t>& row : t.rows) {
                if (i < row.size()) changed = set_fixed_width(ctx, row[i], w) || changed;
            }
        }
        return changed;
    }
    // No overrides means no finished drag to take over, so only a new width or a first fit needs
    // work.
    if (split->size_overrides.empty()) {
        if (d <= 0.5f && t.fitted) return false;
        if (d > 0.5f) t.last_width = width;
        return refit(ctx, t, fractions, width, false);
    }
    // A drag just ended: the header widths become the proportions.
    std::vector<float> current(columns, 0.0f);
    float sum = 0.0f;
    for (size_t i = 0; i < columns; ++i) {
        if (const Element* cell = ctx.find_element(t.header_cells[i])) current[i] = cell->computed_size.x;
        sum += current[i];
    }
    const std::vector<float> expected =
        fractions.empty() ? shrink_to_fit_widths(t.natural_widths, t.min_widths, width, kMinColumnWidth)
                          : distribute_by_weights(fractions, t.min_widths, width, kMinColumnWidth);
    bool same = expected.size() == columns;
    // If the header is within half a unit of the expected widths, nothing was really moved and the
    // fractions stay as they are.
    for (size_t i = 0; same && i < columns; ++i) same = std::fabs(expected[i] - current[i]) <= 0.5f;
    if (!same && sum > 0.0f) {
        fractions.resize(columns, 0.0f);
        // Header widths of 300 and 100 become 0.75 and 0.25, which keep their meaning at other
        // table widths.
        for (size_t i = 0; i < columns; ++i) fractions[i] = current[i] / sum;
    }
    // Cleared even when nothing moved, or the next call would treat the same drag as just ended
    // again.
    split->size_overrides.clear();
    if (d > 0.5f) t.last_width = width;
    return refit(ctx, t, fractions, width, true);
}

}  // namespace md
}  // namespace ui2
