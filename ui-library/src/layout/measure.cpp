// Content measurement: leaves through their measure callbacks, containers
// through their flow children. Memoised per run and depth-limited.

#include "src/layout/layout_internal.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace ui2 {

using namespace layout_detail;

namespace {

// Working state for one flow child. The weight matters only when flex is set, and cross holds a
// provisional value while deferred or cross_fill is set.
struct MeasureItem {
    uint32_t index = 0;
    float main = 0.0f;
    float cross = 0.0f;
    float weight = 0.0f;
    bool flex = false;
    bool deferred = false;
    bool cross_fill = false;
};

}  // namespace

// A container's flow children measured along its axes: each child's own main and cross size
// first, then the cross fills and the deferred children that depend on the others.
struct LayoutPass::FlowMeasure {
    // The pass is held by reference, so this object must not outlive the measure_uncached call
    // that creates it.
    LayoutPass& pass;
    // Kept as an index and looked up through the pass when needed, since measuring a child can run
    // callbacks that would make a stored element reference risky.
    const size_t ci;
    const bool horiz;
    const glm::vec2 inner;
    // M and C are the main and cross extents of the inner box: an inner box of (300, 100) gives M
    // 100 and C 300 in a column.
    const float M;
    const float C;
    const size_t n;
    SmallVec<MeasureItem, 32> items;
    // Main sizes of the non-flex children only, added up by measure_item. It must be complete
    // before measure_deferred works out the space left for flex.
    float fixed_sum = 0.0f;

    FlowMeasure(LayoutPass& p, size_t container, bool horizontal, glm::vec2 inner_box, size_t count)
        : pass(p),
          ci(container),
          horiz(horizontal),
          inner(inner_box),
          M(main_of(inner_box, horizontal)),
          C(cross_of(inner_box, horizontal)),
          n(count),
          items(count, MeasureItem{}) {}

    glm::vec2 run(const FlowChildren& flow);
    void measure_item(MeasureItem& it, uint32_t child);
    void resolve_main(MeasureItem& it, Element& e, glm::vec2 measured);
    void resolve_cross(MeasureItem& it, Element& e, glm::vec2 measured);
    void resolve_cross_fills();
    void measure_deferred(float gap_total);
};

glm::vec2 LayoutPass::FlowMeasure::run(const FlowChildren& flow) {
    for (size_t k = 0; k < n; ++k) measure_item(items[k], flow[k]);
    if (cross_size(pass.at(ci), horiz).mode == Size::Mode::Fit) resolve_cross_fills();
    const float gap = pass.at(ci).gap;
    // Gaps lie between children only, so three children with a gap of 8 use 16, and a single child
    // uses none.
    const float gap_total = n >= 2 ? static_cast<float>(n - 1) * gap : 0.0f;
    measure_deferred(gap_total);
    float content_main = n > 1 ? gap_total : 0.0f;
    float content_cross = 0.0f;
    for (const MeasureItem& it : items) {
        // A flex child adds its minimum here, not its share, because the content size is what the
        // container needs at least. A fixed child of 100, a flex child with minimum 20 and a gap
        // of 8 make 128.
        content_main += it.main;
        if (it.cross > content_cross) content_cross = it.cross;
    }
    return from_main_cross(content_main, content_cross, horiz);
}

// A child's sizes from its own settings and content; flex-main children that fit their
// cross axis are measured later, once the flex shares are known.
void LayoutPass::FlowMeasure::measure_item(MeasureItem& it, uint32_t child) {
    it.index = child;
    glm::vec2 measured{0.0f, 0.0f};
    {
        const Element& e = pass.at(child);
        const Size::Mode mk = main_size(e, horiz).mode;
        // Fixed and Fill main sizes are deferred as well as Flex. Their main size does not come
        // from content, so a Fit cross size has to be measured at that main size: text fixed at
        // 120 wide wraps at 120, not at the inner width. The <= test depends on the order of the
        // Mode enumerators.
        if (mk <= Size::Mode::Flex && mk != Size::Mode::Fit && cross_size(e, horiz).mode == Size::Mode::Fit) {
            it.deferred = true;
        } else if (wants_measure(e)) {
            measured = pass.measure_with_memo(child, inner);
        }
    }
    // Looked up again because the measurement above may have run callbacks. For a deferred child,
    // measured is still zero, so the cross size set below is a placeholder that measure_deferred
    // replaces.
    Element& e = pass.at(child);
    resolve_main(it, e, measured);
    resolve_cross(it, e, measured);
    // Flex children are left out because distribute_flex receives their minimums separately;
    // adding them here would count that space twice.
    if (!it.flex) fixed_sum += it.main;
}

void LayoutPass::FlowMeasure::resolve_main(MeasureItem& it, Element& e, glm::vec2 measured) {
    const Element& c = pass.at(ci);
    const Size ms = main_size(e, horiz);
    const float mmin = main_min(e, horiz);
    const float mmax = main_max(e, horiz);
    switch (ms.mode) {
        case Size::Mode::Fixed: it.main = clamp_size(ms.value, mmin, mmax); break;
        case Size::Mode::Fit: it.main = clamp_size(main_of(measured, horiz), mmin, mmax); break;
        case Size::Mode::Fill:
            // The parent's main size is still being derived from its children, so there is nothing
            // to take a fraction of and only the minimum remains.
            if (main_size(c, horiz).mode == Size::Mode::Fit) {
                it.main = floor_size(mmin);
                if (take_warn_mark(e, LayoutWarn::FillMainInFit)) {
                    log::write_line(
                        log::Level::Error,
                        "Size::Fill on main-axis of '{}' inside Fit-sized parent '{}' — circular (Fit "
                        "must derive its size FROM the child, but Fill needs the parent's size already "
                        "resolved); '{}' is clamped to 0, collapsing its content (text, wrapped "
                        "children, ...) to invisible. Fix: give '{}' a bounded ancestor "
                        "(Fixed/Fill/Flex), or use Size::fixed()/an explicit max_width instead of Fill "
                        "here.",
                        e.name, c.name, e.name, c.name);
                }
            } else {
                // The fraction applies to the whole inner extent, with gaps not taken off: at M
                // 300, two children of 0.5 get 150 each.
                it.main = clamp_size(M * ms.value, mmin, mmax);
            }
            break;
        case Size::Mode::Flex:
            // The minimum stays as the main size for the container's total. The real share is
            // worked out later, and only to measure a deferred child's cross size.
            it.main = floor_size(mmin);
            it.flex = true;
            it.weight = ms.value;
            if (main_size(c, horiz).mode == Size::Mode::Fit && take_warn_mark(e, LayoutWarn::FlexMainInFit)) {
                const double floored = static_cast<double>(it.main);
                if (has_layout(e) && e.wrap) {
                    log::write_line(
                        log::Level::Error,
                        "Size::Flex + wrap(true) on '{}' inside Fit-sized parent '{}' — circular; flex is "
                        "min-clamped to {}, which also collapses everything wrapped inside '{}' to "
                        "invisible. Fix: give '{}' a bounded (non-Fit) ancestor, or split into an outer "
                        "Size::flex(...) wrapper (no wrap) with an inner Size::fill()+wrap() child (see "
                        "create_flex_wrap_row()).",
                        e.name, c.name, floored, e.name, c.name);
                } else {
                    log::write_line(log::Level::Warn,
                                    "Size::Flex on main-axis of '{}' inside Fit-sized parent '{}' — flex "
                                    "child gets min-clamped size ({})",
                                    e.name, c.name, floored);
                }
            }
            break;
        default: it.main = floor_size(mmin); break;
    }
}

void LayoutPass::FlowMeasure::resolve_cross(MeasureItem& it, Element& e, glm::vec2 measured) {
    const Element& c = pass.at(ci);
    const Size cs = cross_size(e, horiz);
    const float cmin = cross_min(e, horiz);
    const float cmax = cross_max(e, horiz);
    switch (cs.mode) {
        case Size::Mode::Fixed: it.cross = clamp_size(cs.value, cmin, cmax); break;
        case Size::Mode::Fit: it.cross = clamp_size(cross_of(measured, horiz), cmin, cmax); break;
        case Size::Mode::Fill:
            // The container's cross size is not known yet, so the child is marked and counts as 0
            // until resolve_cross_fills runs.
            if (cross_size(c, horiz).mode == Size::Mode::Fit) {
                it.cross = 0.0f;
                it.cross_fill = true;
            } else {
                it.cross = clamp_size(C * cs.value, cmin, cmax);
            }
            break;
        case Size::Mode::Flex:
            it.cross = floor_size(cmin);
            // Flex has a meaning only along the main axis, so on the cross axis the child falls
            // back to its minimum.
            if (take_warn_mark(e, LayoutWarn::FlexOnCross)) {
                log::write_line(log::Level::Error, "Size::Flex invalid on cross-axis for '{}'", e.name);
            }
            break;
        default: it.cross = floor_size(cmin); break;
    }
}

// In a cross-Fit container, cross-Fill children take the widest of the others.
inline void LayoutPass::FlowMeasure::resolve_cross_fills() {
    float v = 0.0f;
    bool any_fill = false;
    for (const MeasureItem& it : items) {
        if (it.cross_fill) {
            any_fill = true;
        } else if (it.cross > v) {
            v = it.cross;
        }
    }
    for (MeasureItem& it : items) {
        if (!it.cross_fill) continue;
        const Element& e = pass.at(it.index);
        // The fraction and the child's own limits still apply: with a widest sibling of 80 and a
        // value of 0.5, the child gets 40.
        it.cross = clamp_size(v * cross_size(e, horiz).value, cross_min(e, horiz), cross_max(e, horiz));
    }
    // Needs at least one Fill child, so a container whose children merely have no cross size does
    // not warn.
    if (any_fill && v == 0.0f && take_warn_mark(pass.at(ci), LayoutWarn::AllCrossFill)) {
        log::write_line(log::Level::Warn,
                        "All cross-axis children are Fill inside Fit-parent '{}' — no non-fill sibling to "
                        "derive size from, all resolve to 0",
                        pass.at(ci).name);
    }
}

// Deferred children are measured at their flex share (or fixed main size) to find their cross size.
void LayoutPass::FlowMeasure::measure_deferred(float gap_total) {
    bool any_deferred = false;
    for (const MeasureItem& it : items) any_deferred = any_deferred || it.deferred;
    // Flex shares serve only deferred children here, so without any the distribution is skipped.
    if (!any_deferred) return;
    SmallVec<FlexItem, 8> flex;
    // Every flex child takes part, deferred or not, because each share depends on the weights and
    // limits of the others.
    for (size_t k = 0; k < n; ++k) {
        if (!items[k].flex) continue;
        const Element& e = pass.at(items[k].index);
        // The item's position travels with it, because the flex list skips other children and its
        // own order does not match the items.
        flex.push_back({static_cast<uint32_t>(k), items[k].weight, main_min(e, horiz), main_max(e, horiz)});
    }
    SmallVec<float, 32> share(n, 0.0f);
    if (!flex.empty()) {
        SmallVec<float, 8> out(flex.size(), 0.0f);
        // Hands out what fixed children and gaps leave over: M 300 with a fixed_sum of 100 and a
        // gap_total of 20 leaves 180.
        distribute_flex(flex.data(), flex.size(), M - fixed_sum - gap_total, out.data());
        for (size_t q = 0; q < flex.size(); ++q) share[flex[q].position] = out[q];
    }
    for (size_t k = 0; k < n; ++k) {
        if (!items[k].deferred) continue;
        // A non-flex deferred child already has its final main size from resolve_main.
        const float main_avail = items[k].flex ? share[k] : items[k].main;
        const glm::vec2 measured = pass.measure_with_memo(items[k].index, from_main_cross(main_avail, C, horiz));
        const Element& e = pass.at(items[k].index);
        // Only the cross size is updated. The main size stays as it was, so a flex share never
        // enlarges the container's content size.
        items[k].cross = clamp_size(cross_of(measured, horiz), cross_min(e, horiz), cross_max(e, horiz));
    }
}

glm::vec2 LayoutPass::measure_content(size_t index, glm::vec2 available) {
    // Tested before the counter goes up, so this return needs no matching decrement. A zero size
    // ends runaway nesting without stopping the process.
    if (measure_depth_ >= kMaxDepth) {
        log::write_line(log::Level::Error, "measure_content depth {} exceeded for '{}'", measure_depth_, at(index).name);
        return {0.0f, 0.0f};
    }
    // From here on, each return must lower the counter again, or later measurements would reach
    // the limit too early.
    ++measure_depth_;
    // This lookup is keyed by element and available size, so it can hold several sizes for one
    // element, whereas the memo in measure_with_memo keeps only the last one.
    if (auto hit = cache_.find(index, available)) {
        --measure_depth_;
        return *hit;
    }
    const glm::vec2 result = measure_uncached(index, available);
    cache_.store(index, available, result);
    --measure_depth_;
    return result;
}

// An element without the layout flag: its measure trait, else the context's measure function.
inline glm::vec2 LayoutPass::measure_leaf(size_t ci, glm::vec2 a) {
    if (has_bit<MeasureTrait>(at(ci))) {
        // The trait bit alone is not enough: if the trait or its callback is missing, control
        // falls through to the context's function.
        if (const MeasureTrait* m = ctx_.try_trait_at<MeasureTrait>(ci); m && m->measure) {
            // Copied: the callback may change the trait storage.
            const auto callback = m->measure;
            // The callback receives only the available width, so its height has to follow from
            // that width.
            return callback(a.x);
        }
    }
    if (const MeasureFunc& f = ctx_.measure_func()) {
        // Set once per context, so it cannot be replaced while it runs.
        return f(at(ci), a).value_or(glm::vec2(0.0f));
    }
    return {0.0f, 0.0f};
}

glm::vec2 LayoutPass::measure_uncached(size_t ci, glm::vec2 a) {
    // The order matters: elements without the layout flag are leaves even if wrap is set, and
    // wrapping containers have their own measurement.
    if (!has_layout(at(ci))) return measure_leaf(ci, a);
    if (at(ci).wrap) return measure_wrap(ci, a);

    const bool horiz = is_horizontal(at(ci));
    glm::vec2 inner{a.x - (at(ci).padding.x + at(ci).padding.z), a.y - (at(ci).padding.y + at(ci).padding.w)};
    // Children are never offered a negative box: when padding exceeds the available size, or the
    // result is NaN, the inner size is 0.
    if (!(inner.x >= 0.0f)) inner.x = 0.0f;
    if (!(inner.y >= 0.0f)) inner.y = 0.0f;

    FlowChildren flow;
    collect_layout_children(ci, flow);
    glm::vec2 content{0.0f, 0.0f};
    // A container without flow children can still have content of its own, so the context's
    // function is asked, with the inner box rather than the full one.
    if (flow.empty()) {
        if (const MeasureFunc& f = ctx_.measure_func()) {
            content = f(at(ci), inner).value_or(glm::vec2(0.0f));
        }
    } else {
        FlowMeasure children(*this, ci, horiz, inner, flow.size());
        content = children.run(flow);
    }

    // Looked up after the children were measured. The content size excludes padding and the
    // available size includes it, so padding is passed separately for each axis.
    const Element& c = at(ci);
    return {resolve_container_axis(c.width, c.min_width, c.max_width, a.x, content.x, c.padding.x + c.padding.z),
            resolve_container_axis(c.height, c.min_height, c.max_height, a.y, content.y,
                                   c.padding.y + c.padding.w)};
}

}  // namespace ui2
