// Stacks: rows and columns with flex sharing, splitter panes and scrolling.

#include <algorithm>
#include <cmath>
#include <limits>

#include "src/layout/layout_internal.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace ui2 {

using namespace layout_detail;

// Shares free space by weight while keeping each item within its limits. Each pass freezes the
// items whose share had to be clamped and takes their weight and size out of the pool, so the
// others are shared anew. For 100 free and two items of weight 1, the first with a maximum of 30,
// the first share of 50 is cut to 30, and the second then gets all of the remaining 70. A pass
// that goes on freezes at least one item, so n passes are enough.
void distribute_flex(const FlexItem* items, size_t n, float free_space, float* out) {
    float total = 0.0f;
    for (size_t k = 0; k < n; ++k) total += items[k].weight;
    // A negative amount counts as zero. Items with a minimum still receive it, so the results can
    // add up to more than the free space.
    float remaining = free_space > 0.0f ? free_space : 0.0f;
    SmallVec<uint8_t, 8> frozen(n, 0);
    for (size_t pass = 0; pass < n; ++pass) {
        bool froze = false;
        for (size_t k = 0; k < n; ++k) {
            if (frozen[k]) continue;
            const float share = total > 0.0f ? items[k].weight / total * remaining : 0.0f;
            const float c = clamp_size(share, items[k].min, items[k].max);
            if (std::fabs(c - share) > kLayoutEpsilon) {
                frozen[k] = 1;
                out[k] = c > 0.0f ? c : 0.0f;
                // Both totals change within the pass, so items later in the list are already
                // measured against the smaller pool.
                total -= items[k].weight;
                if (c > 0.0f) remaining -= c;
                froze = true;
            }
        }
        if (!froze) break;
    }
    // Frozen minimums can push the remainder below zero; the items left over then get 0, not a
    // negative size.
    const float rest = remaining > 0.0f ? remaining : 0.0f;
    for (size_t k = 0; k < n; ++k) {
        if (frozen[k]) continue;
        const float share = total > 0.0f ? items[k].weight / total * rest : 0.0f;
        out[k] = share > 0.0f ? share : 0.0f;
    }
}

// A stack's children sized along its axes: splitter pins and each child's own sizes first,
// then the flex shares and the cross sizes of the children deferred until those are known.
struct LayoutPass::StackSizing {
    LayoutPass& pass;
    const size_t ci;
    const LayoutRect box;
    const FlowChildren& flow;
    const bool horiz;
    const float M;
    const float C;
    const size_t n;
    SplitterTrait* splitter;
    // The splitter takes part in sizing once it has at least one override. Until then its absorber
    // is sized like any other child.
    const bool splitter_rules;
    SmallVec<float, 32> main_sizes;
    SmallVec<float, 32> cross_sizes;
    // Each item carries its position in the flow, because the list holds flex children and the
    // absorber alone and its indices differ from the child indices.
    SmallVec<FlexItem, 8> items;
    SmallVec<uint32_t, 8> deferred;
    float fixed_sum = 0.0f;
    float gap_total = 0.0f;

    // Members are initialised in the order they are declared, so horiz has to stay above M and C,
    // and n above the size arrays that use it.
    StackSizing(LayoutPass& p, size_t container, LayoutRect content, const FlowChildren& children,
                SplitterTrait* split)
        : pass(p),
          ci(container),
          box(content),
          flow(children),
          horiz(is_horizontal(p.at(container))),
          M(main_of(content.size, horiz)),
          C(cross_of(content.size, horiz)),
          n(children.size()),
          splitter(split),
          splitter_rules(split != nullptr && !split->size_overrides.empty()),
          main_sizes(n, 0.0f),
          cross_sizes(n, 0.0f) {}

    void run();
    void size_child(size_t k);
    void find_pin(uint32_t child, bool& pinned, bool& absorber, float& pinned_size);
    void resolve_cross(size_t k, Element& e, const Element& c, glm::vec2 measured);
    void resolve_main(size_t k, Element& e, const Element& c, glm::vec2 measured);
    void share_flex();
    void measure_deferred();
    glm::vec2 content() const;
};

// The order matters: the flex shares need the fixed sum of all children, and the deferred
// measurements need the main sizes that those shares produce.
void LayoutPass::StackSizing::run() {
    for (size_t k = 0; k < n; ++k) size_child(k);
    const float gap = pass.at(ci).gap;
    // Gaps lie between children, so three children with a gap of 8 use 16.
    gap_total = n > 1 ? static_cast<float>(n - 1) * gap : 0.0f;
    if (!items.empty()) share_flex();
    measure_deferred();
}

// The per-child steps are inline: they run once per child on every layout.
inline void LayoutPass::StackSizing::size_child(size_t k) {
    const uint32_t child = flow[k];
    bool pinned = false;
    bool absorber = false;
    float pinned_size = 0.0f;
    if (splitter_rules) {
        // Looked up again: a measurement may have touched the storages.
        splitter = pass.ctx_.try_trait_at<SplitterTrait>(ci);
        if (splitter) find_pin(child, pinned, absorber, pinned_size);
    }

    glm::vec2 measured{0.0f, 0.0f};
    {
        const Element& e = pass.at(child);
        const Size::Mode mk = main_size(e, horiz).mode;
        // Such a child, for instance wrapping text in a row, cannot know its cross size before its
        // main size is settled. Measuring it now would use the wrong width, so it waits for
        // measure_deferred. A pinned pane or the absorber is not put off.
        const bool defer = !pinned && !absorber && (mk == Size::Mode::Fill || mk == Size::Mode::Flex) &&
                           cross_size(e, horiz).mode == Size::Mode::Fit;
        if (defer) {
            deferred.push_back(static_cast<uint32_t>(k));
        } else if (wants_measure(e)) {
            measured = pass.measure_with_memo(child, measure_constraint(e, box.size.x, box.size.y));
        }
    }
    // Fetched again after the measurement, since a reference taken before it may no longer hold.
    Element& e = pass.at(child);
    const Element& c = pass.at(ci);
    // For a deferred child this works from a measured size of zero; measure_deferred overwrites
    // the result later.
    resolve_cross(k, e, c, measured);
    if (absorber) {
        // The absorber joins the flex pool whatever its own mode is, with its size value as the
        // weight. A Fixed 200 therefore counts as weight 200 next to other flex items.
        items.push_back({static_cast<uint32_t>(k), main_size(e, horiz).value, main_min(e, horiz), main_max(e, horiz)});
        main_sizes[k] = 0.0f;
        return;
    }
    if (pinned) {
        // The pin replaces the child's own main size, and the element's minimum and maximum are
        // not applied to it.
        main_sizes[k] = pinned_size;
        fixed_sum += pinned_size;
        return;
    }
    resolve_main(k, e, c, measured);
}

// A pane the splitter has sized (within its limits), or the one that absorbs the rest.
void LayoutPass::StackSizing::find_pin(uint32_t child, bool& pinned, bool& absorber, float& pinned_size) {
    const ElementId id = pass.at(child).id;
    absorber = id == splitter->flex_absorber;
    // The absorber takes what is left, so an override stored for it is ignored.
    if (absorber) return;
    auto it = splitter->size_overrides.find(id);
    if (it == splitter->size_overrides.end()) return;
    pinned = true;
    pinned_size = it->second;
    auto lim = splitter->pane_limits.find(id);
    if (lim != splitter->pane_limits.end()) {
        const auto [lo, hi] = lim->second;
        // The upper limit is applied second and wins if the two cross. The largest float stands
        // for no upper limit.
        if (pinned_size < lo) pinned_size = lo;
        if (hi < std::numeric_limits<float>::max() && hi < pinned_size) pinned_size = hi;
    }
}

inline void LayoutPass::StackSizing::resolve_cross(size_t k, Element& e, const Element& c, glm::vec2 measured) {
    const Size cs = cross_size(e, horiz);
    const float cmin = cross_min(e, horiz);
    const float cmax = cross_max(e, horiz);
    switch (cs.mode) {
        case Size::Mode::Fixed: cross_sizes[k] = clamp_size(cs.value, cmin, cmax); break;
        case Size::Mode::Fit: cross_sizes[k] = clamp_size(cross_of(measured, horiz), cmin, cmax); break;
        case Size::Mode::Fill:
            // Fill is a fraction of the container's content box. In a Fit parent that box may
            // still be about zero, which is the case the warning below covers.
            cross_sizes[k] = clamp_size(C * cs.value, cmin, cmax);
            if (cross_size(c, horiz).mode == Size::Mode::Fit && C <= 0.5f && take_warn_mark(e, LayoutWarn::FillCrossInFit)) {
                log::write_line(log::Level::Warn,
                                "Size::Fill on cross-axis of '{}' inside Fit-sized parent '{}' — size "
                                "depends on siblings",
                                e.name, c.name);
            }
            break;
        case Size::Mode::Flex:
            cross_sizes[k] = floor_size(cmin);
            if (take_warn_mark(e, LayoutWarn::FlexOnCross)) {
                log::write_line(log::Level::Error, "Size::Flex invalid on cross-axis for '{}'", e.name);
            }
            break;
        default: cross_sizes[k] = floor_size(cmin); break;
    }
}

// The main size of a child that is neither pinned nor the absorber; flex children join the shares.
inline void LayoutPass::StackSizing::resolve_main(size_t k, Element& e, const Element& c, glm::vec2 measured) {
    const Size ms = main_size(e, horiz);
    const float mmin = main_min(e, horiz);
    const float mmax = main_max(e, horiz);
    switch (ms.mode) {
        case Size::Mode::Fixed: main_sizes[k] = clamp_size(ms.value, mmin, mmax); break;
        case Size::Mode::Fit: main_sizes[k] = clamp_size(main_of(measured, horiz), mmin, mmax); break;
        case Size::Mode::Fill:
            if (main_size(c, horiz).mode == Size::Mode::Fit) {
                main_sizes[k] = floor_size(mmin);
                if (take_warn_mark(e, LayoutWarn::FillMainInFit)) {
                    log::write_line(
                        log::Level::Error,
                        "Size::Fill on main-axis of '{}' inside Fit-sized parent '{}' — circular (Fit must "
                        "derive its size FROM the child, but Fill needs the parent's size already "
                        "resolved); '{}' is clamped to 0, collapsing its content (text, wrapped children, "
                        "...) to invisible. Fix: give '{}' a bounded ancestor (Fixed/Fill/Flex), or use "
                        "Size::fixed()/an explicit max_width instead of Fill here.",
                        e.name, c.name, e.name, c.name);
                }
            } else {
                // The fraction is of the whole main extent, not of what the siblings leave: 0.5 in
                // a box of 400 gives 200, with gaps and fixed children not subtracted.
                main_sizes[k] = clamp_size(M * ms.value, mmin, mmax);
            }
            break;
        case Size::Mode::Flex:
            items.push_back({static_cast<uint32_t>(k), ms.value, mmin, mmax});
            // A placeholder until share_flex fills it in. The early return keeps the child out of
            // fixed_sum, which would otherwise reduce the space it is about to share.
            main_sizes[k] = 0.0f;
            return;
        default: main_sizes[k] = floor_size(mmin); break;
    }
    fixed_sum += main_sizes[k];
}

void LayoutPass::StackSizing::share_flex() {
    // A main extent of 300 with 180 fixed and 20 in gaps leaves 100 to share. A negative result is
    // reported, and distribute_flex then treats it as zero.
    const float free_space = M - fixed_sum - gap_total;
    if (free_space < 0.0f && take_warn_mark(pass.at(ci), LayoutWarn::FlexOverflow)) {
        log::write_line(log::Level::Warn,
                        "Flex children overflow container '{}': fixed items consume {}px, container "
                        "available {}px",
                        pass.at(ci).name, static_cast<double>(fixed_sum + gap_total), static_cast<double>(M));
    }
    SmallVec<float, 8> shares(items.size(), 0.0f);
    distribute_flex(items.data(), items.size(), free_space, shares.data());
    // The shares come in the order of the items, so the position leads back to the right child.
    for (size_t k = 0; k < items.size(); ++k) main_sizes[items[k].position] = shares[k];
}

void LayoutPass::StackSizing::measure_deferred() {
    for (uint32_t k : deferred) {
        const uint32_t child = flow[k];
        // The child is offered its final main size and the full cross extent, so text wraps at the
        // width it will really have.
        const glm::vec2 avail = from_main_cross(main_sizes[k], C, horiz);
        const glm::vec2 measured = pass.measure_with_memo(child, avail);
        const Element& e = pass.at(child);
        cross_sizes[k] = clamp_size(cross_of(measured, horiz), cross_min(e, horiz), cross_max(e, horiz));
    }
}

// The extent of all children without the container's padding, which suits the comparison with the
// content box in update_scroll_extent. Main sizes and gaps add up, while the largest child sets
// the cross extent.
glm::vec2 LayoutPass::StackSizing::content() const {
    float content_main = gap_total;
    float content_cross = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        content_main += main_sizes[k];
        if (cross_sizes[k] > content_cross) content_cross = cross_sizes[k];
    }
    return from_main_cross(content_main, content_cross, horiz);
}

// Sizes come first, then the scroll range, then the positions, and overlay children last. An empty
// flow skips the sizing but still resets the scroll range, lays out the overlays and clears the
// marks.
void LayoutPass::layout_stack(size_t ci, int depth) {
    const LayoutRect box = content_box(at(ci));
    FlowChildren flow;
    collect_layout_children(ci, flow);
    SplitterTrait* splitter = has_bit<SplitterTrait>(at(ci)) ? ctx_.try_trait_at<SplitterTrait>(ci) : nullptr;
    if (flow.empty()) {
        // Without panes there is nothing to drag between, so handles from an earlier layout are
        // dropped.
        if (splitter) splitter->handles.clear();
        update_scroll_extent(ci, {0.0f, 0.0f}, box);
        layout_overlay_children(ci, box, depth);
        clear_subtree_marks(ci);
        return;
    }
    StackSizing sizing(*this, ci, box, flow, splitter);
    sizing.run();
    // Has to run before placing, because it brings the scroll offset into range and
    // place_stack_children subtracts that offset from the positions.
    update_scroll_extent(ci, sizing.content(), box);
    place_stack_children(ci, flow, sizing.main_sizes.data(), sizing.cross_sizes.data(), box, depth);
    layout_overlay_children(ci, box, depth);
    clear_subtree_marks(ci);
}

void LayoutPass::place_stack_children(size_t ci, const FlowChildren& flow, const float* main_sizes,
                                      const float* cross_sizes, LayoutRect box, int depth) {
    const bool horiz = is_horizontal(at(ci));
    const ScrollTrait* scroll = has_bit<ScrollTrait>(at(ci)) ? ctx_.try_trait_at<ScrollTrait>(ci) : nullptr;
    const float C = cross_of(box.size, horiz);
    float cursor = 0.0f;
    for (size_t k = 0; k < flow.size(); ++k) {
        Element& e = at(flow[k]);
        const Element& c = at(ci);
        // The old values are kept so that the end of the loop can tell whether the element really
        // changed.
        const glm::vec2 old_pos = e.computed_position;
        const glm::vec2 old_size = e.computed_size;
        const int32_t old_z = e.computed_z;

        const glm::vec2 size = from_main_cross(main_sizes[k], cross_sizes[k], horiz);
        e.computed_size = size;
        const float factor = cross_of(anchor_factors(e.anchor), horiz);
        // The anchor picks a point in the container and the pivot a point in the child, and the
        // two are made to meet. With both at 0.5, a child of 40 in a cross extent of 100 starts at
        // 50 - 20 = 30.
        float cross_pos = cross_of(box.origin, horiz) + factor * C - cross_of(e.pivot, horiz) * cross_sizes[k];
        float main_pos = main_of(box.origin, horiz) + cursor;
        const float main_pivot = main_of(e.pivot, horiz);
        if (c.stack_pivot_main) {
            // The shift moves this child alone. The cursor still advances by the full size, so its
            // neighbours stay where they are.
            main_pos -= main_pivot * main_sizes[k];
        } else if (std::fabs(main_pivot) > 1e-6f && !c.wrap && take_warn_mark(e, LayoutWarn::MainPivot)) {
            log::write_line(log::Level::Warn,
                            "Element '{}' has main-axis pivot in Stack container '{}' without stack_pivot_main — "
                            "main-axis pivot ignored (position from cursor)",
                            e.name, c.name);
        }
        // The element's own position and offset are added after the flow position and do not reach
        // the cursor, so moving one child leaves the others in place.
        glm::vec2 pos = from_main_cross(main_pos, cross_pos, horiz) + e.position + e.offset;
        cursor += main_sizes[k] + c.gap;
        if (scroll) {
            // Bit 1 scrolls vertically and bit 2 horizontally, whatever the stack's direction;
            // update_scroll_extent reads the flags the same way.
            if (scroll->flags & 1) pos.y -= scroll->offset.y;
            if (scroll->flags & 2) pos.x -= scroll->offset.x;
        }
        e.computed_position = pos;
        // Depth builds on the container's computed value, so that has to be up to date before its
        // children are placed.
        e.computed_z = e.z_order + c.computed_z;
        // Marked dirty only on a real difference, so a layout that lands in the same place causes
        // no further marks here.
        if (!near(old_pos, pos) || !near(old_size, size) || old_z != e.computed_z) e.dirty |= Dirty::Layout;
    }
    // Runs after the loop because each handle is derived from the computed positions of the panes
    // on both sides.
    if (has_bit<SplitterTrait>(at(ci))) layout_splitter_handles(ci, flow, box);
    descend_flow(ci, flow, depth);
}

void LayoutPass::layout_splitter_handles(size_t ci, const FlowChildren& flow, LayoutRect box) {
    SplitterTrait* splitter = ctx_.try_trait_at<SplitterTrait>(ci);
    if (!splitter) return;
    const size_t n = flow.size();
    if (n < 2) {
        splitter->handles.clear();
        return;
    }
    const bool horiz = is_horizontal(at(ci));
    const float t = static_cast<float>(splitter->handle_thickness);
    // One handle for each pair of neighbours.
    splitter->handles.resize(n - 1, Rect{});
    for (size_t k = 0; k + 1 < n; ++k) {
        const Element& a = at(flow[k]);
        const Element& b = at(flow[k + 1]);
        const float end = main_of(a.computed_position, horiz) + main_of(a.computed_size, horiz);
        const float space = main_of(b.computed_position, horiz) - end;
        // The handle sits in the middle of the space between two panes. If one ends at 100 and the
        // next starts at 108, the centre is 104, and a thickness of 6 starts it at 101. If the
        // panes overlap, the end of the first one is used.
        const float centre = space >= 0.0f ? end + space / 2.0f : end;
        splitter->handles[k] = horiz ? Rect{centre - t / 2.0f, box.origin.y, t, box.size.y}
                                     : Rect{box.origin.x, centre - t / 2.0f, box.size.x, t};
    }
}

// Stores the content size and the furthest offset per axis, then pulls the current offset into
// that range. Content of 500 in a box of 300 allows 200, so an offset of 260 left from longer
// content drops to 200.
void LayoutPass::update_scroll_extent(size_t ci, glm::vec2 content, LayoutRect box) {
    if (!has_bit<ScrollTrait>(at(ci))) return;
    ScrollTrait* scroll = ctx_.try_trait_at<ScrollTrait>(ci);
    if (!scroll) return;
    scroll->content_size = content;
    // A box made negative by padding counts as zero, so it cannot enlarge the scroll range.
    const float bw = box.size.x > 0.0f ? box.size.x : 0.0f;
    const float bh = box.size.y > 0.0f ? box.size.y : 0.0f;
    scroll->max_offset = {std::max(0.0f, content.x - bw), std::max(0.0f, content.y - bh)};
    auto settle = [](float offset, bool enabled, float range) {
        // An axis that does not scroll is reset to 0, which also discards an offset kept from when
        // it did.
        if (!enabled || offset < 0.0f) return 0.0f;
        return std::min(offset, range);
    };
    scroll->offset.x = settle(scroll->offset.x, (scroll->flags & 2) != 0, scroll->max_offset.x);
    scroll->offset.y = settle(scroll->offset.y, (scroll->flags & 1) != 0, scroll->max_offset.y);
}

}  // namespace ui2
