#pragma once

// The engines offered for a kind of diagram, in menu order, and applying
// the one the user picks.

#include <string>
#include <vector>

#include "diagram/diagram_type.hpp"
#include "layout/engine_kind.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

struct LayoutEngineMenuEntry {
    layout::LayoutEngineKind engine = layout::LayoutEngineKind::dagre;
    bool is_engine = true;  // false for the separator

    bool operator==(const LayoutEngineMenuEntry&) const = default;
};

struct LayoutEngineMenu {
    std::vector<std::string> labels;  // "-" for the separator
    std::vector<LayoutEngineMenuEntry> entries;
};

// The offered engines the kind allows, in the order dagre, Lumaret, grid-band,
// Graphviz, activity tile, then the ELK engines after a separator.
LayoutEngineMenu layout_engine_menu(diagram::DiagramType kind);

// Makes the engine the settings' engine for the active diagram kind, saves
// the settings and lays the active document out again; nothing when it is
// already both stored and in effect.
void apply_layout_engine_choice(AppState& app, ui2::UIContext& ui, layout::LayoutEngineKind engine);

}  // namespace app
