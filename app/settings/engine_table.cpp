/*
 * Replaces any stored engine choice that the layout table does not allow for its diagram type with
 * that type's default engine. Tables are indexed by the numeric value of diagram::DiagramType, so
 * a stored table keeps its meaning only while the enum's order stays the same.
 */
#include "app/settings/engine_table.hpp"

#include "layout/engines/diagram_type_layout_table.hpp"

namespace app {

layout::LayoutEngineKind effective_engine_for_kind(const EngineTable& engines, diagram::DiagramType kind) noexcept {
    const auto index = static_cast<std::size_t>(kind);
    // A kind past the end of the table has no stored choice, so it gets the default rather than an
    // out-of-range read.
    if (index >= engines.size()) return layout::diagram_type_layout_row(kind).default_engine;
    const layout::LayoutEngineKind chosen = engines[index];
    return layout::engine_allowed_for_type(kind, chosen) ? chosen : layout::diagram_type_layout_row(kind).default_engine;
}

EngineTable effective_engine_table(const EngineTable& engines) noexcept {
    EngineTable checked{};
    for (std::size_t index = 0; index < checked.size(); ++index) {
        checked[index] = effective_engine_for_kind(engines, static_cast<diagram::DiagramType>(index));
    }
    return checked;
}

void fill_default_engine_by_type(EngineTable& engines) noexcept {
    for (std::size_t index = 0; index < engines.size(); ++index) {
        engines[index] = layout::diagram_type_layout_row(static_cast<diagram::DiagramType>(index)).default_engine;
    }
}

}  // namespace app
