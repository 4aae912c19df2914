#pragma once

// Notes written on a relationship: Note elements of the view whose
// "note_link" property names the relationship, created, edited and deleted
// by one command.

#include <memory>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "model/canonical_document.hpp"
#include "model/command/canonical_command.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// Applies the committed text to the active view's note on the link; nothing
// without an active view or when nothing changes.
void apply_link_note_text(AppState& app, ui2::UIContext* ui, const std::string& link_id, std::string_view text);

// The first note of the view, in its element order, on the link; null when none.
const model::Element* find_link_note(const model::CanonicalDocument& document, const model::View& view,
                                     std::string_view link_id);

// Null when nothing is to be done: the note already holds the text, there is
// no note to clear, or the link names no relationship. An empty text deletes
// the note; new_id is the id of a note made here.
std::unique_ptr<model::command::ICanonicalCommand> make_link_note_command(const model::CanonicalDocument& document,
                                                                          const model::View& view,
                                                                          const std::string& link_id,
                                                                          std::string_view text,
                                                                          const std::string& new_id);

// Puts the entry into the view, adding it to the document when it is new.
std::unique_ptr<model::command::ICanonicalCommand> make_set_view_element_command(
    const model::View& view, const std::string& element_id, model::Element&& entry,
    const model::CanonicalDocument& document);

}  // namespace app
