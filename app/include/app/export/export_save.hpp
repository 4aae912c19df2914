#pragma once

// Handing a finished export to the save picker.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

struct ExportSaveRequest {
    std::vector<std::uint8_t> bytes;
    std::string suggested_name;
    std::string mime_type;
    std::string start_folder;
    std::optional<std::string> format_label;  // reported with a successful save when present
    std::string source_path;                  // empty: the active document
};

// Queues the save with the application's picker and returns at once; the
// outcome shows in the status line as "Exported: <path>" or
// "Export failed: <reason>", a cancelled dialog shows nothing.
void request_export_save(AppState& app, ui2::UIContext& ui, ExportSaveRequest request);

}  // namespace app
