/*
 * Tests edits that start on the canvas, from finding the element or relationship behind a node,
 * note or edge to the guard for shared-model edits. Such an edit takes two steps: a request is
 * prepared from a change function, and apply_shared_model_edit applies it later. Between the two
 * the document, the model or the object may have changed, and most of the guard's cases are about
 * noticing that. The tests look at the outcome code, the history, the text and whether the request
 * still holds its command.
 */
#include "app/edits/canvas_edits.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/log_message.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

using testing::element_named;
using testing::kCommentedFlowchart;
using testing::open_document;

TEST(CanvasEdits, ANodeOrNoteEditChangesTheElementItShows) {
    struct Case {
        const char* name;
        // A function and not a string, because the note's id contains an element id that is known
        // only once the document is open.
        std::string (*node_id)(const AppState&);
        std::size_t entries;
    };
    // A plain node is found by its name in the graph, a note by the prefix followed by the
    // element's id. Both lead to the element of B, so both cases expect the same text.
    const Case cases[] = {
        {"a plain node", [](const AppState&) { return std::string("B"); }, 1},
        {"a note id", [](const AppState& app) { return "__note_" + element_named(app, "B"); }, 1},
        {"a node that shows nothing", [](const AppState&) { return std::string("Z"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto open = open_document(kCommentedFlowchart);
        AppState& app = *open.app;
        edit_node_element(app, nullptr, c.node_id(app), [](model::Element& element) { element.name = "Verify"; });
        EXPECT_EQ(app.history.size(), c.entries);
        // The text may change only if a history entry was made, and must change if one was.
        EXPECT_EQ(app.document_text.text.find("B[Verify]") != std::string::npos, c.entries == 1);
    }
}

TEST(CanvasEdits, AnEdgeEditChangesItsRelationship) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    // This reference points into the diagram state, which an edit rebuilds, so it is used only up
    // to the first edit.
    const auto& graph = (*graph_state_part(app.diagram_state)).graph;
    ASSERT_EQ(graph.edges.size(), 2u);
    // The second edge is the one from B to C, and the size check above keeps the index in range.
    edit_edge_relationship(app, nullptr, graph.edges[1].id,
                           [](model::Relationship& relationship) { relationship.label = "yes"; });
    EXPECT_NE(app.document_text.text.find("B -->|yes| C"), std::string::npos) << app.document_text.text;

    // No edge has this id, so nothing is edited and the history stays at the one entry made
    // before.
    edit_edge_relationship(app, nullptr, 999, [](model::Relationship& relationship) { relationship.label = "no"; });
    EXPECT_EQ(app.history.size(), 1u);
}

TEST(CanvasEdits, RequestsThatAreNotReadyChangeNothing) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    const std::string b = element_named(app, "B");
    using model::command::ModelEditScope;
    using model::command::PreparationStatus;

    // A change function that runs but alters nothing gives unchanged, whereas asking for the
    // owning document gives not_prepared although its function does alter the name.
    EXPECT_EQ(make_element_edit_request(app, ModelEditScope::shared_model, b, [](model::Element&) {}).status,
              PreparationStatus::unchanged);
    EXPECT_EQ(make_element_edit_request(app, ModelEditScope::owning_document, b,
                                        [](model::Element& element) { element.name = "x"; })
                  .status,
              PreparationStatus::not_prepared);
}

// One shared-model edit and what the guard made of it.
struct GuardCase {
    const char* name;
    // Prepares the request, and changes the state between preparing and applying.
    model::command::CanonicalPreparation (*prepare)(AppState& app);
    // The code applied says only that the guard let the edit through, not that the document
    // changed.
    SharedEditCode code;
    // Holds what the plain road answered once the guard had passed the edit on. It is empty in
    // every case that the guard stopped itself.
    std::optional<EditResult> apply_status;
    std::size_t entries;  // history entries afterwards
    bool command_kept;    // a refused request keeps its command
};

// Prepares the rename without applying it, so that a case can change the state in between. The
// name is captured by copy, so the change function does not depend on the parameter's lifetime.
model::command::CanonicalPreparation rename_b(AppState& app, std::string name = "Verify") {
    return make_element_edit_request(app, model::command::ModelEditScope::shared_model, element_named(app, "B"),
                                     [name](model::Element& element) { element.name = name; });
}

TEST(SharedModelEditGuard, EveryOutcomeOfTheGuard) {
    using model::command::CanonicalPreparation;
    using model::command::ModelEditScope;
    // A request ends without a command for different reasons: it was handed over on applying, the
    // preparation never made one, or the case took it away. Where a command was made and the guard
    // then refused, it is still there.
    const GuardCase cases[] = {
        {"applied", [](AppState& app) { return rename_b(app); }, SharedEditCode::applied, EditResult::Applied, 1,
         false},
        {"refused by the plain road on a read-only file",
         [](AppState& app) {
             CanonicalPreparation request = rename_b(app);
             // The file becomes read-only only after the preparation. The guard does not stop
             // this, so the code is applied and the refusal appears in apply_status.
             app.read_only_area.file = app.active_path;
             return request;
         },
         SharedEditCode::applied, EditResult::ReadOnly, 0, false},
        {"the change alters nothing",
         [](AppState& app) {
             return make_element_edit_request(app, ModelEditScope::shared_model, element_named(app, "B"),
                                              [](model::Element&) {});
         },
         SharedEditCode::no_operation, std::nullopt, 0, false},
        {"the object is gone",
         [](AppState& app) {
             return make_element_edit_request(app, ModelEditScope::shared_model, "nothing-here",
                                              [](model::Element& element) { element.name = "x"; });
         },
         SharedEditCode::no_target, std::nullopt, 0, false},
        {"no registry to edit",
         [](AppState& app) {
             // Calling the preparation directly gives a command even for the owning document,
             // which make_element_edit_request does not prepare. The guard then finds no target
             // for it and leaves the command in the request.
             return model::command::prepare_element_edit_by_id(*app.canonical.document,
                                                               ModelEditScope::owning_document,
                                                               element_named(app, "B"),
                                                               [](model::Element& element) { element.name = "x"; });
         },
         SharedEditCode::no_target, std::nullopt, 0, true},
        {"no model any more",
         [](AppState& app) {
             CanonicalPreparation request = rename_b(app);
             app.canonical = CanonicalSlot{};
             return request;
         },
         SharedEditCode::no_target, std::nullopt, 0, true},
        {"the id would change",
         [](AppState& app) {
             // Changing the name is an ordinary edit, but changing the id is refused during the
             // preparation already, so no command exists.
             return make_element_edit_request(app, ModelEditScope::shared_model, element_named(app, "B"),
                                              [](model::Element& element) { element.id = "renamed"; });
         },
         SharedEditCode::identity_changed, std::nullopt, 0, false},
        {"the object was edited meanwhile",
         [](AppState& app) {
             CanonicalPreparation request = rename_b(app, "Later");
             // The request still rests on B as it was before this edit, and applying it would
             // overwrite Sooner with Later. The single history entry expected is the one made
             // here.
             EXPECT_EQ(apply_canonical_change(app, nullptr, testing::rename(app, "B", "Sooner")), EditResult::Applied);
             return request;
         },
         SharedEditCode::stale, std::nullopt, 1, true},
        {"another document with the same object was opened",
         [](AppState& app) {
             CanonicalPreparation request = rename_b(app);
             // The same text is rebuilt under another path, so the object can be found again. The
             // request is stale all the same, because it belongs to the document it was prepared
             // for.
             app.active_path = "other.mmd";
             app.canonical = CanonicalSlot{};
             UiStatusSink sink(app.document_ui.status_text.get());
             rebuild_document(app, nullptr, sink, RebuildMode::source_edit);
             return request;
         },
         SharedEditCode::stale, std::nullopt, 0, true},
        {"no change function",
         [](AppState& app) {
             // A missing change function counts as refused, unlike one that runs and changes
             // nothing, which is no_operation.
             return make_element_edit_request(app, ModelEditScope::shared_model, element_named(app, "B"), {});
         },
         SharedEditCode::refused, std::nullopt, 0, false},
        {"the command was taken",
         [](AppState& app) {
             CanonicalPreparation request = rename_b(app);
             // Leaves the request as it would be after a successful apply, so using one request
             // twice is refused.
             request.command.reset();
             return request;
         },
         SharedEditCode::refused, std::nullopt, 0, false},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto open = open_document(kCommentedFlowchart);
        AppState& app = *open.app;
        model::command::CanonicalPreparation request = c.prepare(app);
        const SharedEditOutcome outcome = apply_shared_model_edit(app, nullptr, request);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.apply_status, c.apply_status);
        EXPECT_EQ(app.history.size(), c.entries);
        EXPECT_EQ(request.command != nullptr, c.command_kept);
    }
}

// Inside a project session the guard does not send an activity view's edit down the text road. It
// refuses, logs why and sets the status text. The same view in a document outside a session is
// edited in the usual way.
TEST(SharedModelEditGuard, AnActivityViewOfAProjectFileWaitsForItsEditor) {
    // The flowchart's view marked as an activity view: the guard reads only the mark.
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    model::View* view = app.canonical.document->find_mutable_view(active_view_id(app));
    ASSERT_NE(view, nullptr);
    model::set_property(view->properties, "puml_subtype", "activity");
    ASSERT_TRUE(is_activity_view(*view));
    const std::string check = element_named(app, "B");
    const auto request_rename = [&app, &check] {
        return make_element_edit_request(app, model::command::ModelEditScope::shared_model, check,
                                         [](model::Element& element) { element.name = "Verify"; });
    };

    std::vector<std::string> lines;
    // The sink puts the level in front of the text, so the expected line starting with 3 is a
    // message of level 3. It holds a reference to the local vector and therefore has to be removed
    // before the test ends.
    set_log_sink([&lines](int level, const std::string& text) { lines.push_back(std::to_string(level) + text); });
    app.project_root = "/work/project";
    app.active_path = "/work/project/flow.yaml";
    model::command::CanonicalPreparation request = request_rename();
    const SharedEditOutcome refused = apply_shared_model_edit(app, nullptr, request);
    set_log_sink({});
    EXPECT_EQ(refused.code, SharedEditCode::refused);
    EXPECT_EQ(refused.apply_status, std::nullopt);
    EXPECT_EQ(lines, std::vector<std::string>{"3Shared model edit: the activity view edit cannot start"});
    EXPECT_EQ(app.document_ui.status_text->get(), "The Activity view is unavailable for editing");
    EXPECT_NE(request.command, nullptr);
    EXPECT_EQ(app.history.size(), 0u);

    // Outside a project session the text road takes the edit.
    app.project_root.clear();
    app.active_path = "flow.mmd";
    // Prepared anew, because a request belongs to the document it was made for and the active path
    // has just changed.
    request = request_rename();
    EXPECT_EQ(apply_shared_model_edit(app, nullptr, request).code, SharedEditCode::applied);
    EXPECT_EQ(app.history.size(), 1u);
}

}  // namespace
}  // namespace app
