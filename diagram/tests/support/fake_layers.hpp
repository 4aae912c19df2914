#pragma once

// An opacity layer target that hands out a fresh recording for every layer
// and remembers how each was asked for.

#include <cstdint>
#include <memory>
#include <vector>

#include "diagram/render/group_layers.hpp"
#include "recorded_drawing.hpp"

namespace diagram_test {

class FakeLayers : public diagram::render::OpacityLayerTarget {
public:
    struct Call {
        ui2::IUIRenderContext* parent;
        std::int32_t layer;
        float opacity;
    };
    ui2::IUIRenderContext* open_layer(ui2::IUIRenderContext* parent, std::int32_t layer, float opacity) override {
        calls.push_back({parent, layer, opacity});
        layers.push_back(std::make_unique<Recording>());
        return &layers.back()->context;
    }
    ui2::IUIRenderContext* layer(std::size_t i) { return &layers.at(i)->context; }
    Recording& recording(std::size_t i) { return *layers.at(i); }

    std::vector<Call> calls;
    std::vector<std::unique_ptr<Recording>> layers;
};

}  // namespace diagram_test
