#pragma once

// The engine a C4 layout places its boundaries and elements with: the
// build's own engine without the ELK fallback wrapper, or a null engine the
// holder owns when the build's engine cannot place C4 items.

#include <cstdint>
#include <memory>

#include "app/pipeline/build_context.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/routing/c4_kernel.hpp"

namespace app::detail {

class C4EngineHolder {
public:
    // The build's engine when its kind places C4 items and the provider
    // makes one; else a null engine.
    explicit C4EngineHolder(const pipeline::BuildContext& build);
    C4EngineHolder(diagram::layout::C4EngineMode engine_class, pipeline::EngineSelection&& handle);
    // Class 0 with the given engine as its own.
    explicit C4EngineHolder(std::unique_ptr<layout::ILayoutEngine>&& own);
    C4EngineHolder(C4EngineHolder&&) noexcept = default;
    C4EngineHolder& operator=(C4EngineHolder&&) noexcept = default;
    ~C4EngineHolder() = default;

    diagram::layout::C4EngineMode engine_class() const noexcept { return engine_class_; }
    // The handle's engine, else the own one; never null for a holder made
    // from a build.
    const layout::ILayoutEngine* engine() const noexcept;
    const pipeline::EngineSelection& handle() const noexcept { return handle_; }

private:
    diagram::layout::C4EngineMode engine_class_ = diagram::layout::C4EngineMode::NullEngine;
    pipeline::EngineSelection handle_;
    std::unique_ptr<layout::ILayoutEngine> own_;
};

// Which engine laid a C4 diagram out: the holder's engine by name when the
// run used it, "grid-band" for the built-in rows; a run that had an engine
// but placed by rows fell back, unless the engine's answer is still to come.
void record_c4_engine_usage(pipeline::EngineReport& usage, const C4EngineHolder& holder,
                            const diagram::layout::LayoutResult& result);

}  // namespace app::detail
