/*
 * Focus and blur requests are passed on to a single transition owner, and the Tab sequence is
 * worked out by a depth-first walk of the element tree. The controller's own methods change no
 * focus state: they only call the owner, which takes the new id and the reason. tab_order is
 * independent of the controller and rebuilds its list from the context's roots on each call.
 */
#include "ui2/input/focus_controller.hpp"

#include <utility>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/popup/modal_stack.hpp"

namespace ui2 {

namespace {

constexpr uint32_t kMaxTabDepth = 64;

struct TabWalk {
    UIContext& ctx;
    bool modal_open;
    std::vector<ElementId>& order;

    // Pre-order, so a parent comes before its children. An inactive element ends the walk for its
    // whole subtree, while one that is only unfocusable, excluded from layout or blocked by a
    // modal is left out itself and its children are still visited.
    void visit(std::size_t index, uint32_t depth) {
        const Element* e = ctx.element_at(index);
        if (e == nullptr || !e->active) return;
        const ElementId id = e->id;
        if ((e->trait_bits & ElementFlag::Focusable) != 0 && !e->layout_excluded && ctx.is_effectively_active(id) &&
            (!modal_open || !ModalStack::is_blocked_by_modal(ctx, id))) {
            order.push_back(id);
        }
        // Iterating over a copy keeps the loop valid even if the element's own child list changes
        // during the recursion.
        const std::vector<uint32_t> children = e->children;
        for (uint32_t child : children) {
            // Roots have depth 0, so with a limit of 64 the deepest level visited is 63. Children
            // below that are logged and dropped, which also bounds the recursion if the tree
            // contains a cycle.
            if (depth + 1 >= kMaxTabDepth) {
                log::write_line(log::Level::Error, "for_each_by_index: depth {} exceeded at index {}", kMaxTabDepth, child);
                continue;
            }
            visit(child, depth + 1);
        }
    }
};

}  // namespace

FocusController::FocusController(const ElementId& focused, TransitionOwner owner)
    : focused_(focused), owner_(std::move(owner)) {
    // Checked once here because focus and blur call the owner without testing it.
    if (!owner_) log::assert_fail("focus controller requires a transition owner");
}

void FocusController::focus(UIContext& ctx, ElementId id, FocusReason reason) { owner_(ctx, id, reason); }

// Id 0 means that no element is focused.
void FocusController::blur(UIContext& ctx) { owner_(ctx, 0, FocusReason::Programmatic); }

std::vector<ElementId> tab_order(UIContext& ctx) {
    std::vector<ElementId> order;
    TabWalk walk{ctx, ModalStack::has_open_modal(ctx), order};
    const std::vector<ElementId> roots = ctx.roots();
    for (ElementId root : roots) {
        const std::size_t index = ctx.index_of(root);
        if (index != kNoIndex) walk.visit(index, 0);
    }
    return order;
}

}  // namespace ui2
