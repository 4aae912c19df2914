#pragma once

// The engines offered for a kind of diagram, in menu order, the engine
// button's text, and applying the engine the user picks.

#include <optional>
#include <string>
#include <vector>

#include "diagram/diagram_type.hpp"
#include "layout/engine_kind.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

// One entry per menu row; a separator row has the label "-" and no engine.
struct EngineOptions {
    std::vector<std::string> labels;
    std::vector<std::optional<layout::LayoutEngineKind>> ids;
};

// The offered engines the kind allows, in the order dagre, Lumaret,
// grid-band, Graphviz, activity tile, then the ELK engines after a
// separator (none when the ELK engines come first).
EngineOptions layout_engine_options(diagram::DiagramType kind);

// The kind whose engines the canvas offers: the kind the shown diagram was
// read as, else the kind told by the editor's text; Unknown for a mixed view.
diagram::DiagramType displayed_diagram_kind(const AppState& app);

// What the editor shows, as usage events name it: "markdown", "image",
// "mixed", "none" or the displayed kind's id.
std::string current_view_kind_name(const AppState& app);

// The rows of the displayed kind's options; the toolbar keeps their ids to
// turn a chosen row back into an engine.
std::vector<ui2::ContextMenuItem> build_engine_menu_items(AppState& app);

// "Engine: " and the engine's display name.
std::string engine_button_label(layout::LayoutEngineKind engine);
// The label while the diagram is laid out by an engine, else "Engine: N/A".
std::string engine_button_text(bool has_engine, layout::LayoutEngineKind engine);

// Stores the engine as the settings' engine and explicit choice of the
// displayed kind, saves the settings, reports the change and lays the
// active document out again. Nothing when the engine is both the one the
// last layout ran with and the one it asked for.
void apply_layout_engine_choice(AppState& app, ui2::UIContext& ui, layout::LayoutEngineKind chosen);

}  // namespace app
