#pragma once

// An open document on an 800 x 600 canvas scrolled so that a canvas-local
// pixel is one diagram unit, and a pointer driven frame by frame through
// the press, drag, release and click steps as the input processor runs them.

#include <initializer_list>
#include <string_view>

#include "app/views/canvas_click.hpp"
#include "app/views/canvas_drag.hpp"
#include "app/views/canvas_press.hpp"
#include "app/views/canvas_release.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "ui2/core/build_result.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app::testing {

struct CanvasGestures {
    explicit CanvasGestures(std::string_view text, std::string path = "flow.mmd")
        : open(open_document(text, std::move(path))), app(*open.app) {
        app.canvas_element = ui.create("canvas", 0);
        ui2::Element* canvas = ui.find_element(app.canvas_element);
        canvas->computed_size = {800.0f, 600.0f};
        ui2::ScrollTrait scroll;
        scroll.flags = 3;
        ui.add_trait<ui2::ScrollTrait>(app.canvas_element, std::move(scroll));
        ui2::set_scroll_extent(ui, app.canvas_element, {20000.0f, 20000.0f}, {800.0f, 600.0f});
        // The margin is the size plus 40: scrolled by it, local pixels are diagram units.
        ui2::set_scroll_offset(ui, app.canvas_element, {840.0f, 640.0f});
        app.settings.canvas.smart_guides_enabled = false;
    }

    // One frame of input, then the canvas steps in processor order.
    void frame() {
        const CanvasPointer pointer = make_canvas_pointer(app, ui, input);
        handle_canvas_pointer_press(app, ui, input, pointer);
        handle_canvas_pointer_drag(app, ui, input, pointer);
        handle_canvas_pointer_release(app, ui, input, pointer);
        handle_canvas_release(app, ui, ui_input, input, pointer);
    }
    void press(glm::vec2 at, std::initializer_list<std::uint16_t> keys = {}) {
        input.begin_frame();
        for (const std::uint16_t key : keys) input.set_key(key, true);
        input.mouse_move(at.x, at.y);
        input.mouse_button(0, true);
        frame();
    }
    void move(glm::vec2 to) {
        input.begin_frame();
        input.mouse_move(to.x, to.y);
        frame();
    }
    void release(glm::vec2 at) {
        input.begin_frame();
        input.mouse_move(at.x, at.y);
        input.mouse_button(0, false);
        frame();
        for (const std::uint16_t key : {ui2::input::Key::LeftShift, ui2::input::Key::LeftCtrl, ui2::input::Key::LeftAlt})
            input.set_key(key, false);
    }
    void drag(glm::vec2 from, glm::vec2 to, std::initializer_list<std::uint16_t> keys = {}) {
        press(from, keys);
        move((from + to) * 0.5f);
        move(to);
        release(to);
    }

    // A text field that holds the keyboard focus.
    ui2::ElementId focus_text_field() {
        ui2::ElementBuilder b;
        b.name("field").width(ui2::Size::fixed(150)).height(ui2::Size::fixed(24));
        b.text_input(ui2::FontHandle{}, 14);
        const ui2::ElementId id = ui.create(std::move(b), 0);
        ui_input.focus(ui, id);
        return id;
    }

    FlowchartState& flowchart() { return *graph_state_part(app.diagram_state); }
    // The laid-out box of a node, diagram units.
    glm::vec4 box(std::string_view name) {
        const FlowchartState& state = flowchart();
        const diagram::layout::NodeBox& b = state.layout.nodes.at(state.graph.find_node_by_name(name)->id);
        return {b.x, b.y, b.width, b.height};
    }
    glm::vec2 centre(std::string_view name) {
        const glm::vec4 b = box(name);
        return {b.x + b.z * 0.5f, b.y + b.w * 0.5f};
    }

    OpenDocument open;
    AppState& app;
    ui2::UIContext ui;
    ui2::UIInput ui_input;
    ui2::input::Input input;
};

}  // namespace app::testing
