#pragma once

// The settings' engine per diagram kind, checked against the engines that
// suit the kind before a layout uses it.

#include <array>

#include "app/settings/layout_settings.hpp"

namespace app {

using EngineTable = std::array<layout::LayoutEngineKind, LayoutSettings::kDiagramKinds>;

// The engine kept when the kind allows it, else the kind's default engine.
layout::LayoutEngineKind effective_engine_for_kind(const EngineTable& engines, diagram::DiagramType kind) noexcept;
EngineTable effective_engine_table(const EngineTable& engines) noexcept;

// Every kind's default engine, the one a new settings record starts from.
void fill_default_engine_by_type(EngineTable& engines) noexcept;

}  // namespace app
