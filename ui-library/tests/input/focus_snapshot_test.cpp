// Focus taken by a dialog comes back with its text selection when it closes.

#include "ui2/input/focus_snapshot.hpp"

#include "ui_input_fixture.hpp"
#include "ui2/input/text_edit_handler.hpp"

namespace {

using namespace ui_input_test;

class Snapshot : public InputFrame {
protected:
    ElementId field(std::string_view text) {
        const ElementId id = box("field", {0, 0, 100, 20});
        ui2::TextInputTrait t;
        t.buffer.replace_all(text);
        ctx.set_trait<ui2::TextInputTrait>(id, std::move(t));
        return id;
    }
    ElementId open_modal() {
        const ElementId modal = box("modal", {0, 100, 100, 100}, 0, 10000);
        ui2::detail::register_modal(ctx, modal, true, false);
        return modal;
    }
    ui2::TextEditHandler& edit() { return ui.text_edit_handler(); }
};

TEST_F(Snapshot, SelectionComesBackWhenTheTextIsUnchangedElseTheCaretGoesToTheEnd) {
    const ElementId id = field("hello world");
    ui.focus_text(ctx, id, 2, 5);
    // This snapshot serves two restores below, so restoring does not use it up.
    const ui2::FocusSnapshot kept = ui2::capture_focus(ctx, ui);
    EXPECT_TRUE(kept.has_selection);
    ui.blur(ctx);
    ASSERT_TRUE(ui2::restore_focus(ctx, ui, kept));
    EXPECT_EQ(ui.focused_element(), id);
    EXPECT_EQ(edit().anchor, 2);
    EXPECT_EQ(edit().caret, 5);

    ui.blur(ctx);
    ctx.trait<ui2::TextInputTrait>(id).buffer.replace_all("changed");
    ASSERT_TRUE(ui2::restore_focus(ctx, ui, kept));
    // "changed" is 7 bytes long, so both ends land on 7. The old 2 and 5 would still fit inside
    // it; it is the differing text that rules them out.
    EXPECT_EQ(edit().anchor, 7);
    EXPECT_EQ(edit().caret, 7);
}

TEST_F(Snapshot, NothingIsRestoredWhenTheSituationChanged) {
    const ElementId id = field("abc");
    // A snapshot can be taken with nothing focused; restoring it then reports false.
    const ui2::FocusSnapshot nothing = ui2::capture_focus(ctx, ui);
    EXPECT_FALSE(ui2::restore_focus(ctx, ui, nothing)) << "nothing was focused";

    ui.focus(ctx, id);
    const ui2::FocusSnapshot kept = ui2::capture_focus(ctx, ui);
    // Opened after `kept` was taken, so the top modal no longer matches the situation at capture
    // time, when there was none.
    open_modal();
    EXPECT_FALSE(ui2::restore_focus(ctx, ui, kept)) << "another modal is on top";

    ui2::UIContext other;
    EXPECT_FALSE(ui2::restore_focus(other, ui, kept)) << "another context";

    ctx.destroy(id);
    EXPECT_FALSE(ui2::restore_focus(ctx, ui, kept));
}

TEST_F(Snapshot, FocusTakenInsideAModalComesBackWhileThatModalIsOnTop) {
    // The modal is open before the capture and still on top at the restore, the opposite order to
    // the test above, so restoring succeeds.
    const ElementId modal = open_modal();
    const ElementId inner = box("inner", {0, 110, 50, 20}, modal);
    ctx.find_element(inner)->trait_bits |= ui2::ElementFlag::Focusable;
    // A key handler has no text selection, so the snapshot carries the focus alone and
    // has_selection is false.
    ctx.set_trait<ui2::KeyHandlerTrait>(inner, ui2::KeyHandlerTrait{});
    ui.focus(ctx, inner);
    const ui2::FocusSnapshot kept = ui2::capture_focus(ctx, ui);
    EXPECT_FALSE(kept.has_selection);
    ui.blur(ctx);
    EXPECT_TRUE(ui2::restore_focus(ctx, ui, kept));
    EXPECT_EQ(ui.focused_element(), inner);
}

}  // namespace
