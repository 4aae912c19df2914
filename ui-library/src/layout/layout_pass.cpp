// Entry, recursion and placement of elements that place themselves.

#include "ui2/layout/layout_pass.hpp"

#include <memory>

#include "src/layout/layout_internal.hpp"

namespace ui2 {

using namespace layout_detail;

namespace {

// One axis of an element placed by itself against an extent.
float resolve_self_axis(Element& e, Size s, float min, float max, float extent, float measured) {
    // The measured value is read only for Fit. Fill takes a fraction of the extent, so 0.5 of 400
    // gives 200 before the min and max limits apply.
    switch (s.mode) {
        case Size::Mode::Fixed: return clamp_size(s.value, min, max);
        case Size::Mode::Fit: return clamp_size(measured, min, max);
        case Size::Mode::Fill: return clamp_size(extent * s.value, min, max);
        case Size::Mode::Flex:
            // The mark gates the message, so an element laid out again and again does not flood
            // the log.
            if (take_warn_mark(e, LayoutWarn::FlexNonStack)) {
                log::write_line(log::Level::Error, "Size::Flex on non-stack element '{}', treating as 0", e.name);
            }
            return floor_size(min);
        default: return floor_size(min);
    }
}

bool rect_near(glm::vec2 pos_a, glm::vec2 size_a, glm::vec2 pos_b, glm::vec2 size_b) noexcept {
    return near(pos_a, pos_b) && near(size_a, size_b);
}

}  // namespace

Element& LayoutPass::at(size_t index) noexcept { return ctx_.element_at_unchecked(index); }

LayoutRect LayoutPass::content_box(const Element& e) const noexcept {
    LayoutRect box;
    box.origin = e.computed_position + glm::vec2(e.padding.x, e.padding.y);
    box.size = e.computed_size - glm::vec2(e.padding.x + e.padding.z, e.padding.y + e.padding.w);
    // Padding larger than the element would give a negative size: a width of 10 with 8 on each
    // side is -6 and becomes 0. The negated test also turns NaN into 0.
    if (!(box.size.x >= 0.0f)) box.size.x = 0.0f;
    if (!(box.size.y >= 0.0f)) box.size.y = 0.0f;
    return box;
}

// Fills out with slot indices in child order. Overlay children take no space in the flow;
// layout_overlay_children places them instead.
void LayoutPass::collect_layout_children(size_t index, FlowChildren& out) {
    out.clear();
    const Element& c = at(index);
    for (uint32_t child : c.children) {
        const Element* e = ctx_.element_at(child);
        if (!e || !e->active || e->layout_excluded || e->overlay) continue;
        out.push_back(child);
    }
}

// Call this only once the children are laid out, since these marks are what leads a later pass
// down to dirty descendants.
void LayoutPass::clear_subtree_marks(size_t index) noexcept {
    Element& e = at(index);
    e.dirty = static_cast<DirtyFlags>(e.dirty & ~Dirty::LayoutBelow);
    e.subtree_layout_dirty = false;
}

glm::vec2 LayoutPass::measure_with_memo(size_t index, glm::vec2 available) {
    {
        const Element& e = at(index);
        // The element remembers one result, for the last available size. A dirty element or a
        // dirty descendant makes it stale, as does a different available size.
        if (e.measure_valid && !(e.dirty & Dirty::Layout) && !e.subtree_layout_dirty &&
            near(available, e.measure_input)) {
            return e.measured_size;
        }
    }
    const glm::vec2 result = measure_content(index, available);
    // Looked up again instead of reusing the reference above, whose scope ended before measuring,
    // because measure callbacks run in between.
    Element& e = at(index);
    e.measure_valid = true;
    e.measure_input = available;
    e.measured_size = result;
    return result;
}

void LayoutPass::layout_roots(const std::vector<ElementId>& roots, LayoutRect viewport) {
    for (ElementId id : roots) {
        // An id of 0, an id without a slot and an inactive root are skipped quietly, while an
        // excluded root counts as a caller error.
        if (id == 0) continue;
        const size_t i = ctx_.index_of(id);
        if (i == kNoIndex) continue;
        const Element& e = at(i);
        if (!e.active) continue;
        if (e.layout_excluded) log::assert_fail("layout_excluded on root element");
        layout_element(i, viewport, 0);
    }
}

void LayoutPass::layout_element(size_t index, LayoutRect rect, int depth) {
    if (at(index).layout_excluded) {
        fatal("layout_excluded element reached layout_element");
    }
    if (depth >= kMaxDepth) {
        log::write_line(log::Level::Error, "layout_element: depth {} exceeded for '{}'", depth, at(index).name);
        return;
    }
    // Stays zero when neither axis is Fit, which is harmless because resolve_self_axis reads it
    // only for Fit.
    glm::vec2 measured{0.0f, 0.0f};
    if (wants_measure(at(index))) {
        measured = measure_with_memo(index, measure_constraint(at(index), rect.size.x, rect.size.y));
    }
    // Taken after measuring, as callbacks may have run during it.
    Element& e = at(index);
    const glm::vec2 size{resolve_self_axis(e, e.width, e.min_width, e.max_width, rect.size.x, measured.x),
                         resolve_self_axis(e, e.height, e.min_height, e.max_height, rect.size.y, measured.y)};
    const glm::vec2 factors = anchor_factors(e.anchor);
    // The anchor picks a point in the rect and the pivot picks the point of the element that lands
    // on it. With both at 0.5, a width of 100 in a rect of 400 starts at 200 - 50 = 150, which
    // centres it.
    const glm::vec2 pos = rect.origin + rect.size * factors + e.position + e.offset - size * e.pivot;
    int32_t parent_z = 0;
    // An element without a valid parent slot starts from z 0. Otherwise the parent's computed_z
    // must already be up to date, so parents are laid out before their children.
    if (e.parent >= 0 && static_cast<size_t>(e.parent) < ctx_.slot_count()) {
        parent_z = at(static_cast<size_t>(e.parent)).computed_z;
    }
    const int32_t z = e.z_order + parent_z;

    // Both tests must run before the new values are stored and the dirty bit is cleared, or they
    // would compare the element with itself.
    const bool was_dirty = (e.dirty & Dirty::Layout) != 0;
    const bool unchanged = rect_near(pos, size, e.computed_position, e.computed_size) && z == e.computed_z;
    e.computed_size = size;
    e.computed_position = pos;
    e.computed_z = z;
    clear_layout_dirty(e);
    // The whole subtree can be skipped only if the rect and z are the same and nothing in it is
    // dirty. A changed z alone goes on, because children add it to their own.
    if (unchanged && !was_dirty && !e.subtree_layout_dirty) return;

    if (has_layout(e)) {
        if (e.wrap) {
            layout_wrap(index, depth);
        } else {
            layout_stack(index, depth);
        }
        return;
    }
    // The mark is tested here but taken only when the warning is really written, so an element
    // with an excluded or overlay child can still warn later if that child goes away.
    if (has_bit<ScrollTrait>(e) && !(e.once_warnings & LayoutWarn::ScrollWithoutLayout)) {
        bool special_child = false;
        for (uint32_t child : e.children) {
            const Element* c = ctx_.element_at(child);
            if (c && c->active && (c->layout_excluded || c->overlay)) {
                special_child = true;
                break;
            }
        }
        if (!special_child) {
            take_warn_mark(e, LayoutWarn::ScrollWithoutLayout);
            log::write_line(log::Level::Warn, "Element '{}' has scroll enabled but no layout", e.name);
        }
    }
    if (has_bit<SplitterTrait>(e) && take_warn_mark(e, LayoutWarn::SplitterWithoutLayout)) {
        log::write_line(log::Level::Warn, "Element '{}' has resize enabled but no layout", e.name);
    }
    layout_plain_children(index, depth);
}

void LayoutPass::layout_plain_children(size_t index, int depth) {
    if (depth >= kMaxDepth) {
        log::write_line(log::Level::Error, "layout_plain_children: depth {} exceeded for '{}'", depth, at(index).name);
        return;
    }
    const LayoutRect rect{at(index).computed_position, at(index).computed_size};
    // The element and its child list are read afresh on each turn, because laying out a child can
    // run callbacks.
    for (size_t k = 0; k < at(index).children.size(); ++k) {
        const uint32_t child = at(index).children[k];
        const Element* c = ctx_.element_at(child);
        // Overlay children are not filtered out here, unlike in collect_layout_children: without a
        // layout, each child places itself against the parent's full rect, padding included.
        if (!c || !c->active || c->layout_excluded) continue;
        layout_element(child, rect, depth + 1);
    }
    clear_subtree_marks(index);
}

void LayoutPass::recurse_children_layout(size_t index, int depth) {
    if (depth >= kMaxDepth) {
        log::write_line(log::Level::Error, "recurse_children_layout: depth {} exceeded for '{}'", depth,
                        at(index).name);
        return;
    }
    FlowChildren flow;
    collect_layout_children(index, flow);
    descend_flow(index, flow, depth);
}

void LayoutPass::descend_flow(size_t index, const FlowChildren& flow, int depth) {
    if (depth >= kMaxDepth) {
        log::write_line(log::Level::Error, "recurse_children_layout: depth {} exceeded for '{}'", depth,
                        at(index).name);
        return;
    }
    for (uint32_t child : flow) {
        Element& c = at(child);
        // Flow children do not go through layout_element here, which would place them again by
        // anchor and pivot. Only their contents are laid out, and a child with nothing dirty is
        // skipped with its subtree.
        if (!(c.dirty & Dirty::Layout) && !c.subtree_layout_dirty) continue;
        clear_layout_dirty(c);
        if (!has_layout(c)) {
            layout_plain_children(child, depth + 1);
        } else if (c.wrap) {
            layout_wrap(child, depth + 1);
        } else {
            layout_stack(child, depth + 1);
        }
    }
}

void LayoutPass::layout_overlay_children(size_t index, LayoutRect box, int depth) {
    for (size_t k = 0; k < at(index).children.size(); ++k) {
        const uint32_t child = at(index).children[k];
        const Element* c = ctx_.element_at(child);
        // The reverse of the flow filter: only overlays are placed, each against the box given by
        // the caller, so they do not affect one another.
        if (!c || !c->active || !c->overlay || c->layout_excluded) continue;
        layout_element(child, box, depth + 1);
    }
}

void install_layout_pass(UIContext& context) {
    // One counter is shared by both services and handed to each LayoutPass they create. The
    // closures own it together, so it lives as long as either of them.
    auto depth = std::make_shared<int32_t>(0);
    ContextServices& services = context.services();
    services.run_layout_pass = [depth](UIContext& ctx, LayoutScratch& scratch, const std::vector<ElementId>& roots,
                                       LayoutRect viewport) {
        MeasureCache cache(scratch);
        cache.begin_pass(scratch.slot_count);
        LayoutPass pass(ctx, cache, *depth);
        pass.layout_roots(roots, viewport);
    };
    services.layout_subtree = [depth](UIContext& ctx, LayoutScratch& scratch, Element& container, int) {
        const size_t i = ctx.index_of(container.id);
        if (i == kNoIndex) return;
        MeasureCache cache(scratch);
        cache.begin_pass(scratch.slot_count);
        LayoutPass pass(ctx, cache, *depth);
        // Goes straight to layout_stack, so the container's own rect is not worked out again on
        // this path.
        pass.layout_stack(i, 0);
    };
}

}  // namespace ui2
