#pragma once

// Which engine the active document is laid out with, and dropping the stored
// layout of its view.

#include <cstdint>
#include <optional>

#include "app/app_state.hpp"
#include "diagram/diagram_type.hpp"
#include "layout/engine_kind.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// The engine in effect for the active document when the last layout was of
// it, else the settings' engine for the kind.
layout::LayoutEngineKind active_layout_engine(const AppState& app, diagram::DiagramType kind);
// The same, answering the engine that layout chose rather than the one that ran.
layout::LayoutEngineKind active_layout_engine_choice(const AppState& app, diagram::DiagramType kind);
// Records the engine that really ran, after a fallback for one.
void set_active_layout_engine(AppState& app, std::optional<layout::LayoutEngineKind> engine);

// Stored layout of the active view: mode 0 keeps the positions of locked
// nodes, any other mode drops everything. No drag outlives it.
void reset_view_layout(AppState& app, ui2::UIContext& ui, std::int32_t mode);
// "Reset Layout": locked nodes keep their place where the view locks nodes.
void reset_layout_from_menu(AppState& app, ui2::UIContext& ui);
// No stored position survives a change of engine.
void reset_layout_after_engine_change(AppState& app, ui2::UIContext& ui);

}  // namespace app
