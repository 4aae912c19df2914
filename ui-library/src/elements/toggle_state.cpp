/*
 * Changes a toggle's checked state and reports it through on_change. Checking a grouped radio
 * first unchecks the active members of its group, so their callbacks run before the toggle's own.
 */
#include "ui2/elements/toggle_state.hpp"

#include <functional>
#include <vector>

#include "ui2/core/context.hpp"

namespace ui2 {

bool set_toggle_checked(UIContext& ctx, ElementId id, bool checked) {
    ToggleTrait* toggle = ctx.try_trait<ToggleTrait>(id);
    if (!toggle || toggle->checked == checked) return false;

    if (toggle->kind == ChoiceKind::Radio && checked && !toggle->group.empty()) {
        const std::string group = toggle->group;
        const ElementTreeView view = ctx.tree_view();  // refreshes the activity cache
        const auto& records = ctx.storage<ToggleTrait>();
        // Ids are collected before any callback runs, because a callback may add or remove toggles
        // and upset the loop over the storage.
        std::vector<ElementId> others;
        others.reserve(4);
        for (size_t k = 0; k < records.size(); ++k) {
            const size_t index = records.owners()[k];
            // Inactive elements are skipped, so a hidden radio keeps its checked state.
            if (index >= view.effective_active_count || !view.effective_active[index]) continue;
            const Element* e = ctx.element_at(index);
            const ToggleTrait& other = records.dense()[k];
            if (!e || e->id == id || !other.checked || other.group != group) continue;
            others.push_back(e->id);
        }
        for (ElementId other_id : others) {
            ToggleTrait* other = ctx.try_trait<ToggleTrait>(other_id);
            if (!other || !other->checked) continue;
            other->checked = false;
            if (other->on_change) {
                auto callback = other->on_change;  // may replace or destroy the toggle
                callback(false);
            }
        }
        // The callbacks may have moved or removed this toggle, so the old pointer cannot be
        // reused.
        toggle = ctx.try_trait<ToggleTrait>(id);
        if (!toggle) return false;
    }

    toggle->checked = checked;
    if (toggle->on_change) {
        auto callback = toggle->on_change;
        callback(checked);
    }
    return true;
}

}  // namespace ui2
