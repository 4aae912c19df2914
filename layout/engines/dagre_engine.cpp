/*
 * Runs a layered layout by translating the input into a lumaret request, calling the configured
 * entry function and copying the answer into a LayoutOutput. DagreEngine::layout hands this work
 * as a kernel to layout_with_kernel, together with the node overrides. The entry is injected
 * through the constructor, so another function can take the place of computeLayout.
 */
#include "layout/engines/dagre_engine.hpp"

#include <utility>

#include "layout/engines/dagre_layered_data.hpp"
#include "layout/engines/layered_driver.hpp"
#include "lumaret/layout/entry/layered_entry.hpp"

namespace layout {

LayeredLayoutEntry default_layered_entry() {
    return [](const lumaret::layout::LayeredInput& input) { return lumaret::layout::computeLayout(input); };
}

DagreEngine::DagreEngine(DagreParameters parameters, LayeredLayoutEntry entry)
    : parameters_(parameters), entry_(std::move(entry)) {}

LayoutOutput DagreEngine::layout(const LayoutInput& input, const NodeOverrideMap& overrides) const {
    // The kernel captures this, so it must not be used after the engine is gone.
    const LayoutKernel kernel = [this](const LayoutInput& in) { return dagre_layout_kernel(*this, in); };
    return layout_with_kernel(input, overrides, kernel);
}

LayoutOutput dagre_layout_kernel(const DagreEngine& engine, const LayoutInput& input) {
    // The lambda limits the request's lifetime: it is freed before the output maps are built.
    const lumaret::layout::LayeredOutput answer = [&] {
        const auto request = build_lumaret_request(input, engine.parameters());
        return engine.entry()(request);
    }();

    LayoutOutput output;
    output.nodes.reserve(answer.nodeBoxes.size());
    for (const auto& [id, rect] : answer.nodeBoxes) {
        output.nodes[id] = NodeBox{{rect.x, rect.y}, {rect.width, rect.height}};
    }
    output.groups.reserve(answer.groupBoxes.size());
    for (const auto& [id, rect] : answer.groupBoxes) {
        output.groups[id] = GroupBox{{rect.x, rect.y}, {rect.width, rect.height}, 0};
    }
    output.layered_data = layered_data_from_answer(answer, input);
    // The size is computed last, once the boxes and layered data are stored.
    output.size = output.content_size();
    return output;
}

}  // namespace layout
