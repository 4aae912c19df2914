#pragma once

// Whether the active document may be edited on the canvas now and, if not,
// which line of the source to look at; and the rebuild that typing defers
// until the user turns to the canvas.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/app_state.hpp"
#include "app/pipeline/document_kind_info.hpp"
#include "app/pipeline/document_status.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::input {
class IUIInputSource;
}

namespace app {

struct DocumentStatusInputs {
    std::span<const diagram::parser::ParseError> diagnostics;
    bool rebuild_pending = false;
    bool yaml_unreadable = false;
    bool unrecognised_tolerated = false;
    std::int32_t include_line = 0;  // 1-based, of the first include directive
    bool has_include = false;
};

// Which document the status describes.
enum class StatusScope : std::int32_t { diagram = 0, markdown = 1 };

// Include lines are looked for only where unrecognised lines are not tolerated.
DocumentStatusInputs status_inputs_for(std::span<const diagram::parser::ParseError> diagnostics,
                                       const DocumentKindInfo& info, std::string_view text);
DocumentStatusInputs collect_status_inputs(const AppState& app, StatusScope scope);
// The first of: a pending rebuild, an unreadable YAML text, the problem on
// the smallest line, the first include line.
std::optional<PendingLocation> status_location_from(const DocumentStatusInputs& inputs);

// Publishes the location and refreshes the status line when there is one.
bool rebuild_active_document_view(AppState& app, StatusScope scope);
bool document_has_pending_location(const AppState& app, StatusScope scope);
// Whether an edit of the active document must be refused now; says why in
// the status line.
bool check_edit_blocked(AppState& app);

bool document_mutation_busy(const AppState& app) noexcept;
bool active_document_is_markdown(const AppState& app) noexcept;

void flush_pending_rebuild(AppState& app, ui2::UIContext* ui);
// On a press of the primary mouse button this frame.
void flush_pending_rebuild_on_click(AppState& app, ui2::UIContext* ui, const ui2::input::IUIInputSource& input);
// On a press of any key this frame, unless suppressed.
void flush_pending_rebuild_on_key(AppState& app, ui2::UIContext* ui, const ui2::input::IUIInputSource& input,
                                  bool suppress);

}  // namespace app
