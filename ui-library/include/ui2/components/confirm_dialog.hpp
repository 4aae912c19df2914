#pragma once

// The ready-made yes/no question: a modal panel with an optional title and
// message over a confirm and a cancel button. Whatever closes it, at most one
// callback runs, once: on_confirm for the confirm button, on_cancel for every
// other way (cancel button, Escape, close_confirm_dialog, close_modal). A
// click on the backdrop leaves it open.

#include <cstdint>
#include <functional>
#include <string>

#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;

struct ConfirmDialogConfig {
    std::string title;    // empty: no title
    std::string message;  // empty: no message
    std::string confirm_label = "OK";
    std::string cancel_label = "Cancel";
    bool destructive = false;  // the confirm button in the destructive colours
    FontHandle font{};         // of every text
    int32_t font_size = 0;     // message and buttons; the title is 2 px larger; 0: font_size_normal
    float width = 320.0f;
};

struct ConfirmDialogCallbacks {
    std::function<void()> on_confirm;
    std::function<void()> on_cancel;  // runs after the dialog's elements are gone
};

struct ConfirmDialogResult {
    uint32_t modal = 0;  // the overlay, to close the dialog with
    uint32_t content = 0;
    uint32_t confirm_button = 0;
    uint32_t cancel_button = 0;
};

// Opens the dialog and returns at once; all ids 0 when the modal could not
// be made.
ConfirmDialogResult open_confirm_dialog(UIContext& ctx, const ConfirmDialogConfig& config,
                                        const ConfirmDialogCallbacks& callbacks);
// Closes it as a cancel; ignored for an id that is not an open modal.
void close_confirm_dialog(UIContext& ctx, uint32_t modal);

}  // namespace ui2
