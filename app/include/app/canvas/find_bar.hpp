#pragma once

// The source editor's find and replace bar: bound to the active document,
// opened on request or by its keys, and the replacements it makes carried
// into the document in the same frame.

#include <cstdint>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
class UIInput;
}  // namespace ui2
namespace ui2::input {
class IUIInputSource;
}

namespace app {

// A document is open, it is no image, and neither the editor nor the
// document is read-only.
bool source_editor_is_editable(const AppState& app);
// Forgets the bar's matches when the active document changed.
void sync_find_bar_document(AppState& app, ui2::UIContext& ui);
// Hidden, as the first child of parent, over the editor's text element.
void build_editor_find_bar(AppState& app, ui2::UIContext& ui, std::uint32_t parent);
// Per frame, before the editor's text is read back: the bar's requests,
// and a text the bar replaced goes into the document and rebuilds it now.
void sync_editor_text(AppState& app, ui2::UIContext& ui, ui2::UIInput& input);
// True when the bar took the keys.
bool handle_editor_find_keys(AppState& app, ui2::UIContext& ui, ui2::UIInput& input,
                             const ui2::input::IUIInputSource& keys);

}  // namespace app
