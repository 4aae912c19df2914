/*
 * Focus is captured together with the caret and selection of the focused text field, and put back
 * later if the UI still matches. The snapshot holds a weak token for its context, so it can
 * outlive that context. Restoring first checks context, element and modal, then requests focus,
 * and only then deals with the selection.
 */
#include "ui2/input/focus_snapshot.hpp"

#include "ui2/core/context.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

FocusSnapshot capture_focus(UIContext& ctx, UIInput& input) {
    FocusSnapshot snapshot;
    snapshot.context = ctx.alive_token();
    snapshot.element_id = input.focused_element();
    snapshot.modal_id = ModalStack::top_modal(ctx);
    const TextInputTrait* field = ctx.try_trait<TextInputTrait>(snapshot.element_id);
    const TextEditHandler& edit = input.text_edit_handler();
    // The edit handler serves one field at a time. Its anchor and caret are taken only if that
    // field is the focused one, otherwise they would describe another text.
    if (field != nullptr && snapshot.element_id != 0 && edit.element == snapshot.element_id) {
        snapshot.text_stamp = field->text_stamp;
        snapshot.text_revision = field->buffer.revision;
        snapshot.anchor = edit.anchor;
        snapshot.caret = edit.caret;
        snapshot.has_selection = true;
    }
    return snapshot;
}

bool restore_focus(UIContext& ctx, UIInput& input, const FocusSnapshot& snapshot) {
    const std::shared_ptr<char> owner = snapshot.context.lock();
    // The lock fails once the context is gone, and the comparison rejects a snapshot taken from a
    // different context, where the same id could name another element.
    if (!owner || owner != ctx.alive_token().lock()) return false;
    const ElementId id = snapshot.element_id;
    if (id == 0 || !ctx.contains(id)) return false;
    // The top modal must be the one seen at capture, so focus is not restored after a modal has
    // opened or closed in between.
    if (ModalStack::top_modal(ctx) != snapshot.modal_id || ModalStack::is_blocked_by_modal(ctx, id)) return false;
    input.focus(ctx, id, FocusReason::Restore);
    // The focus request may not take effect, so the result is read back before the selection is
    // touched.
    if (input.focused_element() != id) return false;
    const TextInputTrait* field = ctx.try_trait<TextInputTrait>(id);
    if (field == nullptr || !snapshot.has_selection) return true;
    // Anchor and caret are offsets into the captured text and hold only while stamp and revision
    // both match. For changed text the caret goes to the end with nothing selected, unless another
    // caret request is pending, which then takes precedence.
    if (field->text_stamp == snapshot.text_stamp && field->buffer.revision == snapshot.text_revision) {
        input.focus_text(ctx, id, snapshot.anchor, snapshot.caret);
    } else if (!field->caret_request_pending) {
        const int32_t end = static_cast<int32_t>(field->buffer.length());
        input.focus_text(ctx, id, end, end);
    }
    return true;
}

}  // namespace ui2
