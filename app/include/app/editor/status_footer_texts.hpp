#pragma once

// The six texts of the status footer, from the values the footer gathers.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/pipeline/document_status.hpp"

namespace app {

struct StatusFooterInput {
    std::uint32_t selected_count = 0;  // selected nodes
    std::int32_t edge_selected = 0;    // 1 when an edge is selected
    std::string_view document_label;
    std::uint32_t sync_state = 0;  // 1 not synced, 2 syncing, else none
    bool synced = false;
    const DocumentStatus* diagnostics = nullptr;
    std::string_view path;
    std::uint8_t diagram_kind = 0;  // 0: unknown
    std::int32_t caret_line = 0;
    std::int32_t caret_column = 0;
    bool has_caret = false;
};

struct StatusFooterTexts {
    std::string selection;    // "status_selection"
    std::string document;     // "status_document"
    std::string sync;         // "status_sync"
    std::string diagnostics;  // "status_diagnostics"
    std::string notation;     // "status_notation"
    std::string caret;        // "status_caret"

    bool operator==(const StatusFooterTexts&) const = default;
};

StatusFooterTexts status_footer_texts(const StatusFooterInput& input);

// "Not synced" for 1, "Syncing…" for 2, else empty.
std::string sync_state_label(int state);
// The label, or "Synced" without one when synced.
std::string sync_status_text(int state, bool synced);

struct LineColumn {
    std::uint32_t line = 1;
    std::uint32_t column = 1;

    bool operator==(const LineColumn&) const = default;
};
// 1-based; the column counts characters (bytes that do not continue a UTF-8
// sequence). The offset is first limited to the text.
LineColumn line_column_at(std::uint64_t offset, std::string_view text);

// "Mermaid · Flowchart", "PlantUML", "YAML · C4Context"; empty for a path
// whose extension names no notation.
std::string notation_label(std::string_view path, std::uint8_t diagram_kind);

}  // namespace app
