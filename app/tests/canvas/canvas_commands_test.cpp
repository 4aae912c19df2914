#include "app/canvas/canvas_commands.hpp"

#include <gtest/gtest.h>

#include "app/edits/history_navigation.hpp"
#include "app/views/view_factory.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "ui2/core/context.hpp"

namespace app {
namespace {

struct CanvasCommands : ::testing::Test {
    CanvasCommands() : open(testing::open_document(testing::kCommentedFlowchart)), app(*open.app) {}

    // The canvas's own road: the behaviour of the active document.
    IDiagramViewBehavior& behavior() {
        held = make_view_behavior(app);
        return *held.get();
    }

    testing::OpenDocument open;
    AppState& app;
    ui2::UIContext ui;
    AnyViewBehavior held;
};

TEST_F(CanvasCommands, EachCommandIsOneUndoStep) {
    const struct {
        const char* name;
        std::vector<std::string> nodes;
        bool edge;  // select the relationship A -> B instead
        const char* connect_from;  // when set, connect to "C" instead of deleting
        const char* text_has;      // in the written text afterwards
        const char* text_lacks;
    } cases[] = {
        {"delete one node", {"C"}, false, nullptr, "A[Start] --> B[Check]", "Done"},
        {"delete two nodes", {"B", "C"}, false, nullptr, "A[Start]", "Check"},
        {"delete an edge", {}, true, nullptr, "C[Done]", "A[Start] --> B"},
        {"connect two nodes", {}, false, "A", "A --> C", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const testing::EditSnapshot before = testing::snapshot(app);
        app.canvas.selection.set_nodes({entry.nodes.begin(), entry.nodes.end()});
        if (entry.edge) {
            const model::Relationship* first = &app.canonical.document->relationships().front();
            app.canvas.selection.select_edge(first->id);
        }
        if (entry.connect_from != nullptr) {
            behavior().connect_nodes(app, ui, entry.connect_from, "C");
        } else {
            behavior().delete_selection(app, ui);
        }
        EXPECT_EQ(app.history.current(), before.current + 1);
        EXPECT_NE(app.document_text.text.find(entry.text_has), std::string::npos) << app.document_text.text;
        if (entry.text_lacks[0] != '\0') {
            EXPECT_EQ(app.document_text.text.find(entry.text_lacks), std::string::npos) << app.document_text.text;
        }
        ASSERT_EQ(undo(app, nullptr), EditResult::Applied);
        EXPECT_EQ(app.document_text.text, before.text);
        EXPECT_EQ(testing::snapshot(app).model, before.model);
        EXPECT_EQ(app.history.current(), before.current);
        app.canvas.selection.clear();
    }
}

TEST_F(CanvasCommands, NothingChangesWithoutSomethingToEdit) {
    const testing::EditSnapshot before = testing::snapshot(app);
    EXPECT_EQ(delete_canvas_selection(app, nullptr), EditResult::NothingToStep);
    app.canvas.selection.set_nodes({"nobody"});
    EXPECT_EQ(delete_canvas_selection(app, nullptr), EditResult::NothingToStep);
    EXPECT_EQ(connect_canvas_nodes(app, nullptr, "A", "A"), EditResult::Rejected);
    EXPECT_EQ(connect_canvas_nodes(app, nullptr, "A", "nobody"), EditResult::Rejected);
    EXPECT_EQ(testing::snapshot(app), before);
}

}  // namespace
}  // namespace app
