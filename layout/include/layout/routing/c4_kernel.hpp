#pragma once

#include <cstdint>

#include "diagram/layout/layout_result.hpp"
#include "layout/c4/c4_layout.hpp"
#include "layout/engine_kind.hpp"
#include "layout/engines/layout_engine.hpp"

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

// What the C4 view rebuild lays its diagrams out with.
class IC4LayoutKernel {
public:
    virtual ~IC4LayoutKernel() = default;
    virtual LayoutResult layout(c4::C4LayoutRequest&& request, const ::layout::ILayoutEngine& engine) const = 0;
};

// Runs the C4 layout. The request's two function objects are moved out of
// it; its other fields stay as they were.
class C4LayoutKernel final : public IC4LayoutKernel {
public:
    LayoutResult layout(c4::C4LayoutRequest&& request, const ::layout::ILayoutEngine& engine) const override;
};

}  // namespace diagram::layout
