#include "layout/routing/c4_kernel.hpp"

namespace diagram::layout {

bool is_dagre_kind(::layout::LayoutEngineKind kind) noexcept {
    const auto k = static_cast<std::int32_t>(kind);
    return k < 1 || k > 8;
}

C4EngineMode c4_engine_mode(::layout::LayoutEngineKind kind) noexcept {
    if (is_dagre_kind(kind)) return C4EngineMode::Layered;
    if (::layout::engine_is_elk(kind)) return C4EngineMode::Elk;
    return C4EngineMode::NullEngine;
}

}  // namespace diagram::layout
