#pragma once

// Asking for a document to open through the window's file picker.

#include <vector>

#include "app/desktop/file_picker_gate.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

// Every file first, then the kinds of document the workspace opens.
std::vector<FilePickerFilter> document_file_filters();

// The open picker over the documents, starting in the active document's
// folder, else the project root (else the workspace folder); the chosen
// file opens on the next frame.
void show_open_file_picker(AppState& app, ui2::UIContext& ui);

}  // namespace app
