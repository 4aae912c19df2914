/*
 * Prepares the state that navigation tests act on: a small flowchart goes through the real
 * rebuild, two further views are derived from the one it yields, and a recorder takes the
 * workspace's place. Tests then navigate and read the outcome back from the recorder, the drawn
 * nodes or the history. The app state owns the recorder, while the fixture keeps a raw pointer to
 * it that is valid only as long as that state holds it.
 */
#pragma once

// A flowchart document with three views of one model, in a complete state
// with a UI tree that holds the canvas element.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/document_workspace.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app::testing {

// Records the calls the navigation makes into the workspace.
class RecordingWorkspace final : public IDocumentWorkspace {
public:
    void open_document(ui2::UIContext&, std::string_view path) override { calls.push_back("open " + std::string(path)); }
    void open_document_with_history(ui2::UIContext&, std::string_view path) override {
        calls.push_back("open+history " + std::string(path));
    }
    void document_back(ui2::UIContext&) override { calls.push_back("back"); }
    void document_forward(ui2::UIContext&) override { calls.push_back("forward"); }
    // The count keeps its sign, so going two entries back reads "jump -2".
    void document_jump(ui2::UIContext&, std::int64_t entries) override {
        calls.push_back("jump " + std::to_string(entries));
    }

    std::vector<std::string> calls;
};

class ThreeViewDocument : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // A fresh state and UI tree with the document open again.
    void reopen() {
        // Replacing the state destroys the old recorder, and the raw pointer dangles until open()
        // assigns the new one. Pointers and references taken from the old state are invalid too.
        app = make_app_state();
        ui = ui2::UIContext();
        open();
    }

    void open() {
        app->active_path = "/p/main.mmd";
        app->document_text.text = "flowchart LR\n  A --> B\n  C\n";
        UiStatusSink sink(app->document_ui.status_text.get());
        rebuild_document(*app, &ui, sink, RebuildMode::source_edit);
        // A failed ASSERT returns from open() only; its caller carries on with a half-built
        // fixture.
        ASSERT_TRUE(app->canonical.has_model);
        model::CanonicalDocument& document = *app->canonical.document;
        ASSERT_EQ(document.views().size(), 1u);
        main_id = document.views().front().id;
        document.mutable_views().front().name = "Main";

        // Each extra view starts as a copy of the main one and is then narrowed. This one keeps
        // the copied relationships, as both ends of A --> B are among its elements.
        model::View orders = document.views().front();
        orders.id = "orders";
        orders.name = "Orders";
        orders.element_ids = {id_of("A"), id_of("B")};
        document.add_view(std::move(orders));
        model::View billing = document.views().front();
        billing.id = "billing";
        billing.name = "Billing";
        billing.element_ids = {id_of("C")};
        // C has no edges, so the copied A --> B would refer to elements this view lacks.
        billing.relationship_ids.clear();
        document.add_view(std::move(billing));

        app->canvas_element = ui.create("canvas", 0);
        ui.add_trait<ui2::ScrollTrait>(app->canvas_element, ui2::ScrollTrait{});
        auto workspace_double = std::make_unique<RecordingWorkspace>();
        // The pointer is taken before the move, which leaves the local unique_ptr null.
        workspace = workspace_double.get();
        app->document_workspace = std::move(workspace_double);
    }

    std::string id_of(std::string_view name) const {
        for (const model::Element& element : app->canonical.document->elements()) {
            if (element.name == name) return element.id;
        }
        // A missing name marks the test as failed but does not stop it; the caller goes on with an
        // empty id.
        ADD_FAILURE() << "no element " << name;
        return {};
    }

    // Zoom and scroll as the user left them on the canvas.
    void look_at(float zoom, float x, float y) {
        app->view.zoom = zoom;
        ui.trait<ui2::ScrollTrait>(app->canvas_element).offset = {x, y};
    }

    // The names of the nodes the canvas draws.
    std::string drawn() const {
        // Names are joined in graph order without a separator, so nodes A and B read "AB". The
        // result is empty when the diagram state holds no graph.
        std::string names;
        if (const auto* state = graph_state_part(app->diagram_state)) {
            for (const diagram::DiagramNode& node : state->graph.nodes) names += node.name;
        }
        return names;
    }

    // Oldest entry first, each with a leading slash: orders followed by billing gives
    // "/orders/billing", and an empty history gives "".
    std::string trail() const {
        std::string ids;
        for (const ViewNavigationEntry& entry : app->view_navigation.history.back()) ids += "/" + entry.view_id;
        return ids;
    }

    std::unique_ptr<AppState> app = make_app_state();
    ui2::UIContext ui;
    RecordingWorkspace* workspace = nullptr;
    std::string main_id;
};

}  // namespace app::testing
