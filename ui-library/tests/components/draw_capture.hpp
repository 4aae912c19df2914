#pragma once

// Runs an element's custom render callback into a command recorder over a
// target whose text is 6 px wide per byte, as the renderer would call it.

#include <cstddef>
#include <string_view>
#include <variant>
#include <vector>

#include "../render_context/recording_backend.hpp"
#include "ui2/core/context.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"
#include "ui2/render_context/render_context.hpp"

namespace ui2_test {

inline constexpr float kGlyphWidth = 6.0f;

class DrawCanvas : public ui2::RenderContextPrimitivesBase {
public:
    DrawCanvas() : RenderContextPrimitivesBase(backend_, nullptr, nullptr, nullptr) {}
    void draw_text(ui2::FontHandle, int, std::string_view, const glm::vec2&, const glm::vec4&, int) override {}
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view, const ui2::Rect&, ui2::TextAlign, ui2::TextAlign,
                           const glm::vec4&, int) override {}
    ui2::TextLayoutSummary layout_text(ui2::FontHandle, int, std::string_view text) override {
        ui2::TextLayoutSummary s;
        s.width = kGlyphWidth * static_cast<float>(text.size());
        return s;
    }

private:
    ui2::render_testing::MinimalBackend backend_;
};

// What the element's callback draws into rect at draw order z; nothing when
// it has no callback.
inline ui2::DrawCommandList draw_custom(ui2::UIContext& ctx, ui2::ElementId id, const ui2::Rect& rect, int z = 0) {
    ui2::DrawCommandList list;
    const ui2::CustomRenderTrait* custom = ctx.try_trait<ui2::CustomRenderTrait>(id);
    if (custom == nullptr || !custom->render) return list;
    DrawCanvas canvas;
    ui2::DrawCommandRecorder recorder(canvas, list);
    custom->render(recorder, rect, z);
    return list;
}

// The element's laid-out rectangle at the renderer's draw order.
inline ui2::DrawCommandList draw_custom(ui2::UIContext& ctx, ui2::ElementId id) {
    const ui2::Element* e = ctx.find_element(id);
    if (e == nullptr) return {};
    const ui2::Rect rect{e->computed_position.x, e->computed_position.y, e->computed_size.x, e->computed_size.y};
    return draw_custom(ctx, id, rect, e->computed_z + 4);
}

template <class Cmd>
std::vector<Cmd> commands_of(const ui2::DrawCommandList& list) {
    std::vector<Cmd> out;
    for (const ui2::DrawCommand& c : list.commands) {
        if (const Cmd* cmd = std::get_if<Cmd>(&c)) out.push_back(*cmd);
    }
    return out;
}

}  // namespace ui2_test
