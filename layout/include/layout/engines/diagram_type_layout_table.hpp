#pragma once

// Which layout engines suit each diagram type, and the one it starts with.

#include <cstdint>
#include <span>

#include "diagram/diagram_type.hpp"
#include "layout/engine_kind.hpp"

namespace layout {

struct DiagramTypeLayoutRow {
    LayoutEngineKind default_engine = LayoutEngineKind::dagre;
    // The engine a build of the type may switch to beside the chosen one.
    LayoutEngineKind secondary_engine = LayoutEngineKind::dagre;
    // Bit n for engine kind n from 1 to 8; bit 0 for every other kind, so
    // "dagre-self-route" goes wherever "dagre" does.
    std::uint16_t allowed_engines = 0;
    // The engine kinds whose runs get an edge router of their own, by the
    // same bits.
    std::uint16_t routed_engines = 0;
};

// One row per diagram type, indexed by its code.
std::span<const DiagramTypeLayoutRow> diagram_type_layout_table() noexcept;
// The row of a code above the table's: the "unknown" type's.
const DiagramTypeLayoutRow& diagram_type_layout_row(diagram::DiagramType type) noexcept;

bool engine_allowed_for_type(diagram::DiagramType type, LayoutEngineKind kind) noexcept;
// Whether a layout of the type by the kind routes its edges with an edge router.
bool engine_uses_edge_router(diagram::DiagramType type, LayoutEngineKind kind) noexcept;

}  // namespace layout
