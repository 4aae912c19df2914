#pragma once

#include <cstdint>

#include "layout/engine_kind.hpp"

namespace diagram::layout {

// Which engine the C4 rebuild asks the engine provider for.
enum class C4EngineMode : std::int32_t {
    NullEngine = 0,  // none: lay out with the null engine
    Layered = 1,     // the in-house layered engine (also for unknown kinds)
    Elk = 2,         // an ELK engine
};

C4EngineMode c4_engine_mode(::layout::LayoutEngineKind kind) noexcept;

// "dagre", "dagre-self-route" and any value outside the other kinds.
bool is_dagre_kind(::layout::LayoutEngineKind kind) noexcept;

}  // namespace diagram::layout
