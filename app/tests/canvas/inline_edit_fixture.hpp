#pragma once

// An open document with a canvas element in a small UI tree, for driving the
// inline editor without a window: fixed sizes are taken as they are and
// children sit at their parent's corner plus their position. The editor's
// callbacks are called the way the text input calls them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/canvas/inline_edit.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app::testing {

class InlineEditTest : public ::testing::Test {
public:
    InlineEditTest() {
        ui2::ContextServices services;
        services.run_layout_pass = [](ui2::UIContext& c, ui2::LayoutScratch&, const std::vector<ui2::ElementId>& roots,
                                      ui2::LayoutRect) {
            for (ui2::ElementId root : roots) place(c, root, {0.0f, 0.0f}, 0);
        };
        ui.set_services(std::move(services));
        ui.set_viewport_size({1000.0f, 800.0f});
    }

    static void place(ui2::UIContext& c, ui2::ElementId id, glm::vec2 origin, int depth) {
        ui2::Element* e = c.find_element(id);
        if (e == nullptr || depth > 64) return;
        if (e->width.mode == ui2::Size::Mode::Fixed) e->computed_size.x = e->width.value;
        if (e->height.mode == ui2::Size::Mode::Fixed) e->computed_size.y = e->height.value;
        e->computed_position = origin + e->position;
        const std::vector<std::uint32_t> children = e->children;
        for (std::uint32_t child : children) {
            if (const ui2::Element* ce = c.element_at(child)) place(c, ce->id, e->computed_position, depth + 1);
        }
    }

    // Opens the text and puts a 600 x 400 canvas at (100, 50).
    AppState& open(std::string_view text, std::string path = "flow.mmd") {
        document = open_document(text, std::move(path));
        ui2::Element canvas;
        canvas.position = {100.0f, 50.0f};
        canvas.width = ui2::Size::fixed(600.0f);
        canvas.height = ui2::Size::fixed(400.0f);
        document.app->canvas_element = ui.create(std::move(canvas), 0);
        ui.update_layout();
        return *document.app;
    }
    AppState& app() { return *document.app; }

    ui2::TextInputTrait* editor() {
        const std::uint32_t id = app().inline_editor_element;
        return id != 0 ? ui.try_trait<ui2::TextInputTrait>(id) : nullptr;
    }
    // The text input's buffer changes, then its change callback runs.
    void type(const std::string& text) {
        ui2::TextInputTrait* input = editor();
        ASSERT_NE(input, nullptr) << "an editor is open";
        input->buffer.replace_all(text);
        if (input->on_change) input->on_change(text);
    }
    void press_enter() {
        ui2::TextInputTrait* input = editor();
        ASSERT_NE(input, nullptr) << "an editor is open";
        const auto submit = input->on_submit;
        submit(input->buffer.text());
    }
    // What the key intercept answers for a frame with Escape pressed.
    static bool escape_through(const std::function<bool(const ui2::input::IUIInputSource&, ui2::GapBuffer&, int&)>&
                                   intercept) {
        ui2::input::Input keys;
        keys.begin_frame();
        keys.set_key(ui2::input::Key::Escape, true);
        ui2::GapBuffer buffer;
        int caret = 0;
        return intercept(keys, buffer, caret);
    }
    bool press_escape() {
        ui2::TextInputTrait* input = editor();
        EXPECT_NE(input, nullptr) << "an editor is open";
        if (input == nullptr) return false;
        const auto intercept = input->key_filter;
        return escape_through(intercept);
    }

    std::string name_of(std::string_view import_name) {
        const model::Element* element = app().canonical.document->find_element(element_named(app(), import_name));
        return element != nullptr ? element->name : std::string("<none>");
    }

    // Editor over the node's laid-out box at the canvas's placement.
    std::uint32_t open_over(const std::string& node, const std::string& text,
                            InlineEditMode mode = InlineEditMode::flowchart_node, bool created = false) {
        const std::optional<CanvasPlacement> placement = canvas_placement(app(), ui);
        EXPECT_TRUE(placement) << "the diagram is placed";
        if (!placement) return 0;
        return open_node_inline_editor(app(), ui, input, node, text, {0.0f, 0.0f, 80.0f, 30.0f}, *placement, mode,
                                       created);
    }

    OpenDocument document;  // outlives the UI, whose popups call back into it
    ui2::UIContext ui;
    ui2::UIInput input;
};

}  // namespace app::testing
