/*
 * Lets a test draw through `context` and then ask for the recorded commands by type, or by type
 * and layer. Commands pile up in `list` over successive draws until clear() empties it. The two
 * free functions build a viewport and compare rectangles.
 */
#pragma once

// A render context that records every drawing call over one that draws
// nothing, read back by command kind.

#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/export/bounds_backend.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"

namespace app::testing {

// Members are initialised in the order they are declared, and each initialiser uses the ones above
// it: `sink` needs `bounds`, and `context` needs `sink` and `list`. Keep this order when adding
// members.
struct RecordingCanvas {
    export_utils::BoundsBackend bounds;
    ui2::OffscreenRenderContext sink{bounds, ui2::TextServices{}, nullptr, nullptr};
    ui2::DrawCommandList list;
    ui2::DrawCommandRecorder context{sink, list};

    template <class Command>
    std::vector<Command> all() const {
        std::vector<Command> out;
        for (const ui2::DrawCommand& command : list.commands) {
            if (const auto* c = std::get_if<Command>(&command)) out.push_back(*c);
        }
        return out;
    }
    template <class Command>
    std::vector<Command> at_layer(int z) const {
        std::vector<Command> out;
        // Only commands with a `z` member can be asked for by layer; for others this template does
        // not compile.
        for (const Command& c : all<Command>()) {
            if (c.z == z) out.push_back(c);
        }
        return out;
    }
    void clear() { list.commands.clear(); }
};

inline diagram::render::RenderViewport view_of(glm::vec2 offset, float zoom) {
    diagram::render::RenderViewport view;
    view.offset = offset;
    view.zoom = zoom;
    view.export_mode = true;
    return view;
}

// Compares each side on its own with non-fatal checks, so one failure reports every side that
// differs.
inline void expect_rect(const ui2::Rect& got, const ui2::Rect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.width, want.width);
    EXPECT_FLOAT_EQ(got.height, want.height);
}

}  // namespace app::testing
