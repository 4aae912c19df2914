#pragma once

// An open document with the source editor panel built over a small UI tree,
// without a window. Typing goes through the text input's buffer and then its
// change callback, the way the input layer calls it.

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/editor/editor_sync.hpp"
#include "app/editor/source_editor.hpp"
#include "app/edits/diagram_state.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/core/element_builder.hpp"

namespace app::testing {

struct EditorHarness {
    AppState& open(std::string_view text, std::string path = "flow.mmd") {
        document = open_document(text, std::move(path));
        AppState& app = *document.app;
        ui2::ElementBuilder root;
        root.name("workspace").layout(ui2::LayoutDirection::Horizontal);
        workspace = ui.create(std::move(root), 0);
        ids = build_editor_panel(ui, app, workspace);
        setup_editor_callbacks(ui, app, ids);
        load_editor_text(app, ui, text);
        return app;
    }
    AppState& app() { return *document.app; }
    ui2::TextInputTrait& input() { return ui.trait<ui2::TextInputTrait>(app().editor.element); }
    const std::string& editor_text() { return input().buffer.text(); }

    // A keystroke: the input takes it only while it is editable.
    void type_at(std::size_t at, std::string_view text) {
        ui2::TextInputTrait& field = input();
        if (field.editable && !field.editable()) return;
        field.buffer.insert(at, text);
        if (field.on_change) field.on_change(field.buffer.text());
    }
    void type_at_end(std::string_view text) { type_at(input().buffer.length(), text); }
    // Forgets the built diagram, so that the next rebuild shows.
    void forget_diagram() { app().diagram_state = std::monostate{}; }
    bool rebuilt() { return !std::holds_alternative<std::monostate>(app().diagram_state); }
    bool shows_node(std::string_view name) {
        const FlowchartState* graph = graph_state_part(app().diagram_state);
        if (graph == nullptr) return false;
        for (const diagram::DiagramNode& node : graph->graph.nodes) {
            if (node.name == name) return true;
        }
        return false;
    }

    OpenDocument document;  // outlives the UI, whose callbacks refer to it
    ui2::UIContext ui;
    std::uint32_t workspace = 0;
    EditorPanelIds ids;
};

class EditorTest : public ::testing::Test, public EditorHarness {};

}  // namespace app::testing
