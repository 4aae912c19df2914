#pragma once

// The one-line bar at the bottom of the window: selection, document name,
// sync state, diagnostics summary, pipeline status message, notation and
// caret of the active document.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "app/editor/status_footer_texts.hpp"
#include "app/pipeline/document_status.hpp"
#include "ui2/core/element_builder.hpp"

namespace ui2 {
class UIContext;
class UIInput;
}

namespace app {

struct AppState;

// What the editor sync reports: 1 not synced, 2 syncing, else none; and until
// when (on the frame clock) "Synced" shows.
struct SyncIndicator {
    std::uint32_t state = 0;
    float synced_until = 0.0f;
};

// Everything the footer shows depends on; a frame with an equal key changes nothing.
struct StatusFooterKey {
    std::uint32_t selected_count = 0;
    std::uint32_t edge_selected = 0;
    std::uint32_t sync_state = 0;
    bool synced = false;
    std::uint64_t diagnostics_revision = 0;
    std::string path;
    std::string document_name;
    std::uint8_t diagram_kind = 0;
    bool editor_focused = false;
    std::int64_t caret_offset = -1;
    std::uint64_t text_stamp = 0;

    bool operator==(const StatusFooterKey&) const = default;
};

struct StatusFooterState {
    std::uint32_t footer = 0;
    std::uint32_t selection = 0;
    std::uint32_t document = 0;
    std::uint32_t sync = 0;
    std::uint32_t diagnostics = 0;
    std::uint32_t notation = 0;
    std::uint32_t caret = 0;
    std::uint32_t message = 0;
    SyncIndicator sync_indicator;
    std::optional<StatusFooterKey> key;  // empty until the first update
    StatusFooterTexts shown;
};

// A text label in the regular UI face at the scaled 11 px, line height 1.2.
ui2::ElementBuilder make_status_label(AppState& app, std::string id, glm::vec4 colour);
// The grey label, at most max_width wide, cut with an ellipsis.
ui2::ElementBuilder make_status_label_limited(AppState& app, std::string id, float max_width);

// Builds the bar under parent; the id of "status_footer".
std::uint32_t build_status_footer(ui2::UIContext& ui, AppState& app, std::uint32_t parent);
void update_status_footer(ui2::UIContext& ui, AppState& app, ui2::UIInput& input);

// Prints "[layout] file=… view=… engine=…" when (path, view, engine) changed.
void log_layout_choice(LayoutLogKey& key, std::string_view path, std::string_view view, std::string_view engine);

}  // namespace app
