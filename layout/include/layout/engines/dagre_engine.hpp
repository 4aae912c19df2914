#pragma once

#include <functional>
#include <string_view>

#include "layout/engines/dagre_request.hpp"
#include "layout/engines/layout_engine.hpp"
#include "lumaret/layout/entry/layered_records.hpp"

namespace layout {

// The door into the in-house layered layout, run on the calling thread.
using LayeredLayoutEntry = std::function<lumaret::layout::LayeredOutput(const lumaret::layout::LayeredInput&)>;

// The entry that runs lumaret::layout::computeLayout.
LayeredLayoutEntry default_layered_entry();

// The engine behind "dagre": the in-house layered layout through the shared
// driver. Runs are independent; the engine keeps no state between them.
class DagreEngine final : public ILayoutEngine {
public:
    explicit DagreEngine(DagreParameters parameters, LayeredLayoutEntry entry = default_layered_entry());

    LayoutOutput layout(const LayoutInput& input, const NodeOverrideMap& overrides) const override;
    std::string_view name() const override { return "dagre"; }
    EngineClass engine_class() const override { return EngineClass::local; }

    const DagreParameters& parameters() const { return parameters_; }
    const LayeredLayoutEntry& entry() const { return entry_; }

private:
    DagreParameters parameters_;
    LayeredLayoutEntry entry_;
};

// One layered run: the request, the layout, and its answer as boxes, frames
// (all at depth 0) and layered data. Routes travel in the layered data only.
// Errors of the layered layout pass.
LayoutOutput dagre_layout_kernel(const DagreEngine& engine, const LayoutInput& input);

}  // namespace layout
