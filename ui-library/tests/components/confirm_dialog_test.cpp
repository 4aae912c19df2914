/*
 * Drives the confirm dialog in a live UI context: a test opens it, leaves it by a click, Escape or
 * a direct close call, then checks the element tree, the styles and two counters. open() ties both
 * callbacks to those counters, so a test can tell which outcome was reported and how often. gone()
 * then confirms that the dialog has left both the element tree and the modal stack. Computed sizes
 * and positions are read only after ctx.update_layout(), and a theme has to be set on the context
 * before the dialog that should use it is opened.
 */
#include "ui2/components/confirm_dialog.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/core/context_impl.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/theme.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;

class ConfirmDialogTest : public WidgetFixture {
protected:
    // The callbacks capture the fixture, so the counts add up over the dialogs of one test. A test
    // that compares exact counts per dialog has to reset them itself.
    ui2::ConfirmDialogResult open(ui2::ConfirmDialogConfig config = {}) {
        ui2::ConfirmDialogCallbacks callbacks;
        callbacks.on_confirm = [this] { ++confirmed; };
        callbacks.on_cancel = [this] { ++cancelled; };
        return ui2::open_confirm_dialog(ctx, config, callbacks);
    }
    // Holds only when no other modal is open either, because the count must be zero. It therefore
    // cannot be used for a dialog that was replaced by another one.
    bool gone(const ui2::ConfirmDialogResult& d) {
        return !ctx.contains(d.modal) && !ctx.contains(d.content) && ui2::open_modal_count(ctx) == 0;
    }
    const ui2::ButtonTrait& button(ElementId id) { return ctx.trait<ui2::ButtonTrait>(id); }

    int confirmed = 0;
    int cancelled = 0;
};

TEST_F(ConfirmDialogTest, PanelTitleMessageAndButtons) {
    ui2::ConfirmDialogConfig config;
    config.title = "Delete";
    config.message = "Delete 3 elements?";
    const ui2::ConfirmDialogResult d = open(config);
    ctx.update_layout();
    // Id 0 means that no dialog was built, so the test stops here instead of looking up elements
    // that do not exist.
    ASSERT_NE(d.modal, 0u);
    EXPECT_EQ(ui2::top_modal(ctx), d.modal);
    EXPECT_EQ(ctx.parent_of(d.content)->id, d.modal);
    EXPECT_EQ(el(d.content).name, "dialog_content");
    const std::vector<ElementId> parts = children(d.content);
    // An ASSERT, because parts is indexed up to 2 below.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(el(parts[0]).name, "dialog_title");
    EXPECT_EQ(el(parts[1]).name, "dialog_message");
    EXPECT_EQ(el(parts[2]).name, "dialog_buttons");
    EXPECT_EQ(children(parts[2]), (std::vector<ElementId>{d.confirm_button, d.cancel_button}));
    EXPECT_EQ(el(d.confirm_button).name, "dialog_confirm");
    EXPECT_EQ(el(d.cancel_button).name, "dialog_cancel");
    // Building the panel must not leave a default parent set, or elements created later could end
    // up inside the dialog.
    EXPECT_EQ(ctx.default_parent(), 0u);

    // Defaults: OK / Cancel, 320 wide and centred, sizes from font_size_normal.
    const ui2::UITheme& t = ui2::default_theme();
    EXPECT_EQ(button(d.confirm_button).label, "OK");
    EXPECT_EQ(button(d.cancel_button).label, "Cancel");
    // The fixture's window is taken as 800 wide, so a panel of 320 starts at (800 - 320) / 2 =
    // 240.
    EXPECT_FLOAT_EQ(el(d.content).computed_size.x, 320.0f);
    EXPECT_FLOAT_EQ(el(d.content).computed_position.x, (800.0f - 320.0f) / 2.0f);
    // The title is two sizes above the message and the buttons: 13 gives 15 here, and a configured
    // 16 gives 18 in the next test.
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(parts[0]).style.size, 15);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(parts[1]).style.size, 13);
    EXPECT_EQ(button(d.confirm_button).label_style.size, 13);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(parts[0]).style.color, t.confirm_dialog.title_text);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(parts[1]).style.color, t.confirm_dialog.message_text);
    EXPECT_EQ(el(d.content).padding, glm::vec4(t.spacing_xxl));
    EXPECT_EQ(el(d.content).gap, t.spacing_lg);
    EXPECT_EQ(el(parts[2]).gap, t.spacing_md);
    // The two buttons share the row, confirm on the left.
    EXPECT_FLOAT_EQ(el(d.confirm_button).computed_size.x, el(d.cancel_button).computed_size.x);
    EXPECT_LT(el(d.confirm_button).computed_position.x, el(d.cancel_button).computed_position.x);
    EXPECT_FLOAT_EQ(el(d.confirm_button).computed_size.y, t.button_height);
    // The bit test gives nonzero when the flag is set; other traits of the button may set further
    // bits.
    EXPECT_TRUE(el(d.confirm_button).trait_bits & ui2::ElementFlag::Focusable);
}

// Three dialogs in a row: one with its own sizes, labels and font, one that falls back to the
// theme's font, and one with neither title nor message. Each of the first two is closed before the
// next opens.
TEST_F(ConfirmDialogTest, GivenSizesLabelsAndAnEmptyQuestion) {
    ui2::ConfirmDialogConfig config;
    config.confirm_label = "Reload";
    config.cancel_label = "Ignore";
    config.width = 360.0f;
    config.font_size = 16;
    config.font = ui2::FontHandle{5, 1};
    config.title = "File Changed";
    const ui2::ConfirmDialogResult titled = open(config);
    const std::vector<ElementId> parts = children(titled.content);
    // config.message was left empty, so only the title and the buttons row are expected, and
    // parts[1] is the row rather than a message.
    ASSERT_EQ(parts.size(), 2u) << "no message label";
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(parts[0]).style.size, 18);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(parts[0]).style.family.regular, config.font);
    EXPECT_EQ(button(titled.confirm_button).label, "Reload");
    EXPECT_EQ(button(titled.cancel_button).label, "Ignore");
    EXPECT_EQ(button(titled.cancel_button).label_style.family.regular, config.font);
    EXPECT_EQ(button(titled.cancel_button).label_style.size, 16);
    ctx.update_layout();
    EXPECT_FLOAT_EQ(el(titled.content).computed_size.x, 360.0f);
    ui2::close_confirm_dialog(ctx, titled.modal);

    // Without a font of its own every text takes the theme's.
    ui2::UITheme theme;
    theme.ui_font.regular = ui2::FontHandle{7, 1};
    ui2::set_context_theme(ctx, theme);
    // Clearing the font leaves the theme as its only source. The title is still set in config,
    // which is why the first child read below is a label.
    config.font = {};
    const ui2::ConfirmDialogResult themed = open(config);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(children(themed.content)[0]).style.family.regular, theme.ui_font.regular);
    EXPECT_EQ(button(themed.confirm_button).label_style.family.regular, theme.ui_font.regular);
    ui2::close_confirm_dialog(ctx, themed.modal);
    // Puts default values back, since the last dialog is measured against default_theme().
    ui2::set_context_theme(ctx, ui2::UITheme{});

    // Nothing but the buttons row: the panel fits it and the padding.
    const ui2::ConfirmDialogResult bare = open();
    ctx.update_layout();
    ASSERT_EQ(children(bare.content).size(), 1u);
    const ui2::UITheme& t = ui2::default_theme();
    // One button row plus the padding above and below it. A single child has no neighbour, so no
    // gap is added.
    EXPECT_FLOAT_EQ(el(bare.content).computed_size.y, t.button_height + 2.0f * t.spacing_xxl);
}

// Only the confirm button counts as a confirmation; the other four routes report a cancel. After
// each route the old actions and close calls are repeated, and the counts must stay as they were.
TEST_F(ConfirmDialogTest, EveryRouteRunsOneCallbackOnce) {
    enum class Route { Confirm, Cancel, Escape, CloseConfirmDialog, CloseModal };
    struct Case {
        const char* what;
        Route route;
        int confirmed, cancelled;
    };
    const Case cases[] = {
        {"confirm button", Route::Confirm, 1, 0},
        {"cancel button", Route::Cancel, 0, 1},
        {"Escape", Route::Escape, 0, 1},
        {"close_confirm_dialog", Route::CloseConfirmDialog, 0, 1},
        {"close_modal", Route::CloseModal, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters belong to the fixture and are shared by the five cases, so each case starts
        // them from zero.
        confirmed = cancelled = 0;
        const ui2::ConfirmDialogResult d = open();
        // Copies of the actions, as an input layer holding them would keep.
        const std::function<void()> confirm_action = button(d.confirm_button).on_click;
        // Copied by value, because the button and its trait are gone once the dialog closes, and a
        // reference to on_click would dangle.
        const std::function<void()> cancel_action = button(d.cancel_button).on_click;
        switch (c.route) {
            case Route::Confirm: click(d.confirm_button); break;
            case Route::Cancel: click(d.cancel_button); break;
            // Returns true while there is a modal to close; the same call further down must return
            // false, as the dialog is gone by then.
            case Route::Escape: EXPECT_TRUE(ui2::handle_modal_escape(ctx)); break;
            case Route::CloseConfirmDialog: ui2::close_confirm_dialog(ctx, d.modal); break;
            case Route::CloseModal: ui2::close_modal(ctx, d.modal); break;
        }
        EXPECT_TRUE(gone(d));
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(cancelled, c.cancelled);
        // Whatever comes after changes nothing.
        confirm_action();
        cancel_action();
        // The id is stale here, so closing a dialog twice has to be accepted without a second
        // cancel.
        ui2::close_confirm_dialog(ctx, d.modal);
        EXPECT_FALSE(ui2::handle_modal_escape(ctx));
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(cancelled, c.cancelled);
    }
}

TEST_F(ConfirmDialogTest, ABackdropClickLeavesItOpen) {
    const ui2::ConfirmDialogResult d = open();
    EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(d.modal)) << "the backdrop takes no clicks";
    // Calls the outside-press handling directly, without a pointer event, so the dialog has to
    // withstand this path as well as a click on the backdrop.
    ui2::ModalStack::dismiss_on_outside_press(ctx);
    EXPECT_TRUE(ctx.contains(d.modal));
    EXPECT_EQ(confirmed + cancelled, 0);
}

TEST_F(ConfirmDialogTest, CallbacksThatCloseOrOpenDialogs) {
    // A confirm callback that closes its own dialog: no cancel, no error.
    ui2::ConfirmDialogResult d;
    ui2::ConfirmDialogCallbacks closing;
    // The lambda holds d by reference, and d gets its ids only when open_confirm_dialog returns.
    // That works because the callback runs later, on the click, while d is still in scope.
    closing.on_confirm = [&] {
        ++confirmed;
        ui2::close_confirm_dialog(ctx, d.modal);
    };
    closing.on_cancel = [&] { ++cancelled; };
    d = ui2::open_confirm_dialog(ctx, {}, closing);
    click(d.confirm_button);
    EXPECT_EQ(confirmed, 1);
    // close_confirm_dialog on its own reports a cancel, but not here, where the dialog has already
    // been confirmed.
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(gone(d));

    // A confirm callback that opens the next question, which stays.
    ui2::ConfirmDialogResult next;
    ui2::ConfirmDialogCallbacks chaining;
    // The second dialog comes from open() and so uses the counters, while the first one has no
    // cancel callback and does not count its confirmation.
    chaining.on_confirm = [&] { next = open(); };
    const ui2::ConfirmDialogResult first = ui2::open_confirm_dialog(ctx, {}, chaining);
    click(first.confirm_button);
    EXPECT_FALSE(ctx.contains(first.modal));
    EXPECT_TRUE(ctx.contains(next.modal));
    // Closing the first dialog must remove its own entry from the stack and not the one opened
    // during its callback.
    EXPECT_EQ(ui2::top_modal(ctx), next.modal);
    click(next.cancel_button);
    EXPECT_EQ(cancelled, 1);

    // Empty callbacks: every route just closes.
    for (int route = 0; route < 3; ++route) {
        // Neither callback is set, so each route has to close the dialog with nothing to call.
        const ui2::ConfirmDialogResult quiet = ui2::open_confirm_dialog(ctx, {}, {});
        if (route == 0) click(quiet.confirm_button);
        if (route == 1) click(quiet.cancel_button);
        if (route == 2) ui2::handle_modal_escape(ctx);
        EXPECT_TRUE(gone(quiet)) << route;
    }
}

TEST_F(ConfirmDialogTest, ButtonColours) {
    ui2::UITheme theme;
    // d refers into the local theme, so the values set through it are part of what the context
    // receives and of what the loop compares with.
    ui2::UITheme::ConfirmDialog& d = theme.confirm_dialog;
    d.confirm_bg = {0.1f, 0.2f, 0.3f, 0.8f};
    d.destructive_bg = {0.9f, 0.1f, 0.1f, 0.6f};
    d.cancel_bg = {0.3f, 0.3f, 0.3f, 1.0f};
    d.cancel_text = {0, 1, 0, 1};
    d.action_text = {0, 0, 1, 1};
    d.button_corner_radius = 5.0f;
    ui2::set_context_theme(ctx, theme);
    // Only the confirm button's colours depend on destructive; the cancel button is held to the
    // same values in both rounds.
    for (bool destructive : {false, true}) {
        SCOPED_TRACE(destructive);
        ui2::ConfirmDialogConfig config;
        config.destructive = destructive;
        const ui2::ConfirmDialogResult r = open(config);
        const ui2::ButtonTrait& confirm = button(r.confirm_button);
        const ui2::ButtonTrait& cancel = button(r.cancel_button);
        const glm::vec4 normal = destructive ? d.destructive_bg : d.confirm_bg;
        EXPECT_EQ(confirm.normal.color, normal);
        EXPECT_EQ(confirm.hovered.color, destructive ? d.destructive_bg_hover : d.confirm_bg_hover);
        EXPECT_EQ(confirm.pressed.color, destructive ? d.destructive_bg_pressed : d.confirm_bg_pressed);
        // The disabled colour keeps red, green and blue and halves the alpha: 0.8 becomes 0.4 for
        // the plain button and 0.6 becomes 0.3 for the destructive one.
        EXPECT_EQ(confirm.disabled.color, glm::vec4(normal.r, normal.g, normal.b, normal.a * 0.5f));
        EXPECT_EQ(confirm.label_style.color, d.action_text);
        EXPECT_EQ(cancel.normal.color, d.cancel_bg);
        EXPECT_EQ(cancel.hovered.color, d.cancel_bg_hover);
        EXPECT_EQ(cancel.pressed.color, d.cancel_bg_pressed);
        EXPECT_EQ(cancel.disabled.color, glm::vec4(0.3f, 0.3f, 0.3f, 0.5f));
        EXPECT_EQ(cancel.label_style.color, d.cancel_text);
        EXPECT_EQ(el(r.confirm_button).corner_radius, glm::vec4(5.0f));
        EXPECT_EQ(el(r.cancel_button).corner_radius, glm::vec4(5.0f));
        // confirm and cancel refer to traits of this dialog's buttons, so they must not be used
        // after this call.
        ui2::close_confirm_dialog(ctx, r.modal);
    }
}

TEST_F(ConfirmDialogTest, NothingIsBuiltWhenTheModalCannotBeMade) {
    // Ids 2 and 3 live, 1 free: the overlay gets 1, the panel finds no id
    // within the bound and the modal is refused.
    const ElementId one = box("one", {0, 0}, {1, 1});
    box("two", {0, 0}, {1, 1});
    box("three", {0, 0}, {1, 1});
    ctx.destroy(one);
    ctx.impl().next_id = 1;
    ctx.impl().max_id_attempts = 2;
    // Taken after the destroy. The count can match again only if the overlay, which did get an id,
    // is removed when the panel fails.
    const size_t before = ctx.element_count();
    ui2::ConfirmDialogConfig config;
    config.title = "t";
    config.message = "m";
    const ui2::ConfirmDialogResult d = open(config);
    // One check for four ids: with ids this small the unsigned sum is zero only when each of them
    // is zero.
    EXPECT_EQ(d.modal + d.content + d.confirm_button + d.cancel_button, 0u);
    EXPECT_EQ(ctx.element_count(), before) << "no title, message or buttons at the top level";
    EXPECT_EQ(ui2::open_modal_count(ctx), 0u);
    EXPECT_EQ(ctx.default_parent(), 0u);
    EXPECT_EQ(confirmed + cancelled, 0);
}

}  // namespace
