/*
 * Turns the reason why a change or its text is held up into display text. describe_write_loss
 * chooses by the reason's code, then by style: sentence gives a fuller clause, the other style a
 * short label. Reasons tied to a line go through line_reason_text, while the file reasons are
 * built around the target path.
 */
#include "app/editor/write_loss.hpp"

#include "util/text.hpp"

namespace app {

std::string line_reason_text(int line, std::string_view suffix, WriteLossStyle style) {
    std::string text = "line " + util::decimal_text(line);
    if (style == WriteLossStyle::sentence) text += suffix;
    return text;
}

std::string describe_write_loss(const PendingLocation& reason, WriteLossStyle style) {
    const bool sentence = style == WriteLossStyle::sentence;
    switch (reason.code) {
        case LocationCode::problem:
            if (reason.line == 0) return "fix the text first";
            return line_reason_text(reason.line, " is not read", style);
        case LocationCode::rebuild_pending: return sentence ? "text is not parsed yet" : "text not parsed yet";
        case LocationCode::yaml_unreadable: return "fix the text first";
        case LocationCode::included_content:
            if (sentence) return line_reason_text(reason.line, " includes diagram content", style);
            return "include, " + line_reason_text(reason.line, "", style);
        case LocationCode::unrewritable: return line_reason_text(reason.line, " cannot be rewritten", style);
        case LocationCode::line_leaves_block:
            return sentence ? "a line the model does not read would leave the block it stands in"
                            : "an unread line would leave its block";
        case LocationCode::file_not_open:
            return sentence ? "open " + reason.target_path + " to undo or redo this project edit"
                            : reason.target_path + " is not open";
        case LocationCode::file_changed:
            return reason.target_path + (sentence ? " changed after this project edit" : " changed");
        case LocationCode::edit_refused:
            return sentence ? "the text cannot say this: " + reason.message : reason.message;
    }
    // A code without a case above gives an empty string.
    return {};
}

}  // namespace app
