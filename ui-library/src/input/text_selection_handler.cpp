#include "ui2/input/text_selection_handler.hpp"

#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"

namespace ui2 {

void TextSelectionHandler::sync_virtualized_selection(UIContext& ctx) {
    if (!virtualized.active) return;
    const VirtualListTrait* trait = ctx.try_trait<VirtualListTrait>(virtualized.list);
    if (trait == nullptr || trait->list == nullptr) {
        virtualized.clear();
        dragging = false;
        return;
    }
    const VirtualList& list = *trait->list;
    virtualized.clamp_to_items(list.item_count(), [&list](int32_t i) { return list.item_text_length(i); });
    if (!virtualized.active) dragging = false;
}

}  // namespace ui2
