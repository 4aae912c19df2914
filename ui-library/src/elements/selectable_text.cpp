/*
 * Lists the labels of a selection scope in tree order and converts between an offset within one
 * label and a position in the scope's joined text. One depth-first walk, collect_labels, produces
 * the lists, either skipping nested scopes or entering them. Both conversions use the list that
 * includes nested scopes; they have to share it, or positions would not convert back to the same
 * label.
 */
#include "ui2/elements/selectable_text.hpp"

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"

namespace ui2 {

namespace {

// Holds a single scope per context, so asking about another scope replaces the list.
struct SelectableElementsCache {
    uint32_t scope = 0;
    uint32_t structure_version = 0;
    std::vector<ElementId> elements;
    bool valid = false;
};

void push_children(const Element& e, std::vector<uint32_t>& stack) {
    // Pushed in reverse so the first child is popped first; its descendants then come before the
    // next sibling, giving document order.
    for (auto it = e.children.rbegin(); it != e.children.rend(); ++it) stack.push_back(*it);
}

void collect_labels(UIContext& ctx, ElementId scope, bool stop_at_nested, std::vector<ElementId>& out) {
    out.clear();
    const Element* root = ctx.find_element(scope);
    if (!root) return;
    // Taken from the starting scope alone; the same flag on a nested scope has no influence on
    // this walk.
    const bool all_labels = (root->trait_bits & ElementFlag::SelectsAllLabels) != 0;
    std::vector<uint32_t> stack;
    push_children(*root, stack);
    // Parent links cannot form cycles; the bound only guards the walk.
    size_t budget = ctx.slot_count() + 1;
    while (!stack.empty() && budget-- > 0) {
        const uint32_t index = stack.back();
        stack.pop_back();
        const Element* e = ctx.element_at(index);
        // Skipping here drops the whole subtree, because the children are never pushed.
        if (!e || !e->active || e->layout_excluded) continue;
        // The starting scope is not tested, since the walk begins at its children.
        if (stop_at_nested && (e->trait_bits & ElementFlag::SelectionScope)) continue;
        if (const LabelTrait* label = ctx.try_trait_at<LabelTrait>(index)) {
            if (all_labels || label->selectable) out.push_back(e->id);
        }
        push_children(*e, stack);
    }
}

int32_t text_length(UIContext& ctx, ElementId id) {
    const LabelTrait* label = ctx.try_trait<LabelTrait>(id);
    return label ? static_cast<int32_t>(label->text.size()) : 0;
}

}  // namespace

std::vector<ElementId> selectable_elements(UIContext& ctx, ElementId scope) {
    std::vector<ElementId> out;
    collect_labels(ctx, scope, true, out);
    return out;
}

std::vector<ElementId> selectable_elements_including_nested(UIContext& ctx, ElementId scope) {
    std::vector<ElementId> out;
    collect_labels(ctx, scope, false, out);
    return out;
}

// The returned reference points into the cache. A later call for another scope or after a
// structure change rewrites it, so callers that keep the list need a copy.
const std::vector<ElementId>& cached_selectable_elements(UIContext& ctx, ElementId scope) {
    auto& cache = detail::context_object<SelectableElementsCache>(ctx);
    if (cache.valid && cache.scope == scope && cache.structure_version == ctx.structure_version()) {
        return cache.elements;
    }
    collect_labels(ctx, scope, true, cache.elements);
    cache.scope = scope;
    cache.structure_version = ctx.structure_version();
    cache.valid = true;
    return cache.elements;
}

// The search starts at the parent, so a scope asked about itself yields the scope around it.
// Without one the result is 0.
ElementId selection_scope_of(UIContext& ctx, ElementId id) {
    const Element* e = ctx.find_element(id);
    for (size_t steps = 0; e && steps <= ctx.slot_count(); ++steps) {
        e = ctx.parent_of(*e);
        if (e && (e->trait_bits & ElementFlag::SelectionScope)) return e->id;
    }
    return 0;
}

bool is_text_selectable(UIContext& ctx, ElementId id) {
    const Element* e = ctx.find_element(id);
    if (!e || (e->trait_bits & TraitBit<TextInputTrait>::mask)) return false;
    const LabelTrait* label = ctx.try_trait<LabelTrait>(id);
    if (!label) return false;
    // The label's own setting is enough; otherwise only the nearest enclosing scope decides.
    if (label->selectable) return true;
    const Element* scope = ctx.find_element(selection_scope_of(ctx, id));
    return scope && (scope->trait_bits & ElementFlag::SelectsAllLabels) != 0;
}

// With labels of length 5 and 3, offset 2 in the second gives 7. The offset is not checked against
// the label's length, and -1 means the label is not in the scope.
int32_t scope_text_offset(UIContext& ctx, ElementId scope, ElementId label, int32_t offset) {
    int32_t sum = 0;
    for (ElementId id : selectable_elements_including_nested(ctx, scope)) {
        if (id == label) return sum + offset;
        sum += text_length(ctx, id);
    }
    return -1;
}

std::pair<ElementId, int32_t> scope_position_at(UIContext& ctx, ElementId scope, int32_t position) {
    const std::vector<ElementId> labels = selectable_elements_including_nested(ctx, scope);
    if (labels.empty()) return {0, 0};
    if (position < 0) position = 0;  // never hand out a negative offset
    int32_t start = 0;
    for (ElementId id : labels) {
        const int32_t length = text_length(ctx, id);
        // A boundary belongs to the next label that has text: with lengths 5 and 3, position 5 is
        // offset 0 of the second. Empty labels are passed over, and positions from 8 on fall
        // through to the end of the last label.
        if (length > 0 && start + length > position) return {id, position - start};
        start += length;
    }
    return {labels.back(), text_length(ctx, labels.back())};
}

}  // namespace ui2
