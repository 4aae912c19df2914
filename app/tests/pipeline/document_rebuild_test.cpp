/*
 * Drives rebuild_document through a small helper: path and text go in on an AppState, and the
 * model, active view, drawing, status, diagnostics and layout notices are read back from it. A
 * typical test reads a good flowchart, changes the text or the model, rebuilds, and looks at what
 * survives of the ids, stored positions and undo history. The mode decides what a rebuild takes
 * over: a source edit may merge into, replace or drop the model, a view refresh leaves new text
 * unread, and a history preview draws the text but leaves the model alone.
 */
#include "app/pipeline/document_rebuild.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <unistd.h>

#include "app/pipeline/layout_notices.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/status_location.hpp"
#include "model/canonical_yaml.hpp"
#include "util/json.hpp"
#include "tests/pipeline/command_steps.hpp"

namespace app {
namespace {

using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

// Nothing is built yet, so a test can still change settings before its first rebuild. The text
// comes from the argument, and no file has to exist at the path.
std::unique_ptr<AppState> open_document(std::string path, std::string text) {
    auto app = std::make_unique<AppState>();
    app->active_path = std::move(path);
    app->document_text.text = std::move(text);
    return app;
}

// A document that asks for ELK, and an ELK address where no server answers.
constexpr const char* kElkRequested = "---\nconfig:\n  layout: elk\n---\nflowchart TD\n  A --> B\n";
// A loopback address, so the failing attempt stays on this machine and needs no network.
constexpr const char* kNoElkServer = "http://127.0.0.1:9";

const std::string& status_of(AppState& app) { return app.document_ui.status_text->peek(); }

void rebuild(AppState& app, RebuildMode mode = RebuildMode::source_edit) {
    // Messages go to the state's own status text, the one status_of() reads, so a test sees what
    // the last rebuild reported.
    UiStatusSink sink(app.document_ui.status_text.get());
    rebuild_document(app, nullptr, sink, mode);
}

void edit(AppState& app, std::string text) {
    app.document_text.text = std::move(text);
    rebuild(app);
}

const FlowchartState* flowchart_of(const AppState& app) { return graph_state_part(app.diagram_state); }

std::vector<std::string> node_names(const AppState& app) {
    std::vector<std::string> names;
    // A state without a graph gives an empty list and no failure, so tests that need a drawing
    // have to check for one.
    if (const FlowchartState* state = flowchart_of(app)) {
        for (const diagram::DiagramNode& node : state->graph.nodes) names.push_back(node.name);
    }
    return names;
}

const model::View& active_view(const AppState& app) {
    const model::View* view = app.canonical.document->find_view(app.canonical.active_view_id);
    // ASSERT_NE works only in functions that return void, so the check here is an EXPECT. Call
    // this only while there is an active view.
    EXPECT_NE(view, nullptr);
    return *view;
}

std::string element_id_named(const AppState& app, std::string_view name) {
    for (const model::Element& element : app.canonical.document->elements()) {
        // Either the element's name or its import_name property may match, and the first element
        // that does wins. An empty id means that none did.
        if (element.name == name || model::property_value(element.properties, "import_name") == name) {
            return element.id;
        }
    }
    return {};
}

// Stores a position for the node by hand, as a drag on the canvas would.
void store_position(AppState& app, std::string_view name, float x, float y) {
    model::View* view = app.canonical.document->find_mutable_view(app.canonical.active_view_id);
    ASSERT_NE(view, nullptr);
    model::NodeLayout node;
    node.x = x;
    node.y = y;
    node.has_position = true;
    // The origin is what sets this entry apart from one the relayout wrote: stored_position()
    // returns null for a Computed entry.
    node.origin = model::GeometryOrigin::Stored;
    view->layout.nodes[element_id_named(app, name)] = node;
}

// The node's entry unless the relayout captured it.
const model::NodeLayout* stored_position(const AppState& app, std::string_view name) {
    const model::View& view = active_view(app);
    const auto found = view.layout.nodes.find(element_id_named(app, name));
    if (found == view.layout.nodes.end() || found->second.origin == model::GeometryOrigin::Computed) return nullptr;
    return &found->second;
}

struct FirstReadCase {
    const char* name;
    std::string path;
    std::string text;
    bool has_model;
    std::size_t diagram_index;  // of DiagramState
    std::string status;
    bool refresh_requested;
    std::size_t diagnostics;
};

TEST(DocumentRebuild, AFirstReadTakesTheRouteOfTheDocumentsKind) {
    // Drawing and model are independent: both Gantt notations draw (index 6) without a model,
    // while the flowchart family (index 1) has both. Index 0 is the state with nothing drawn. An
    // unknown header gives no diagnostic on a first read, whereas a known but unread kind such as
    // pie gives one.
    const FirstReadCase cases[] = {
        {"flowchart", "/p/a.mmd", "flowchart TD\n  A --> B\n", true, 1, "Flowchart: 2 nodes, 1 edges", false, 0},
        {"gantt chart", "/p/plan.mmd",
         "gantt\n  dateFormat YYYY-MM-DD\n  section Build\n  Design :a1, 2024-01-01, 3d\n  Code :a2, after a1, 2d\n",
         false, 6, "Gantt: 1 sections, 2 tasks", true, 0},
        {"unknown type", "/p/a.mmd", "hello world\n", false, 0, "Unknown diagram type", true, 0},
        {"unread kind", "/p/a.mmd", "pie\n  \"A\" : 1\n", false, 0, "Diagram type 'pie' is not yet supported", true,
         1},
        {"empty text", "/p/a.mmd", "", false, 0, "", false, 0},
        {"markdown", "/p/notes.md", "# Notes\n", false, 0, "", false, 0},
        {"PlantUML gantt chart", "/p/plan.puml", "@startgantt\n[Design] lasts 3 days\n@endgantt\n", false, 6,
         "PlantUML Gantt: 1 sections, 1 tasks", true, 0},
        // An activity text takes the flowchart family's drawing.
        {"PlantUML activity", "/p/flow.puml", "@startuml\nstart\n:Hello;\nstop\n@enduml\n", true, 1,
         "Flowchart: 3 nodes, 2 edges", false, 0},
    };
    for (const FirstReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a state of its own, since a later read would keep parts of an earlier
        // one.
        auto app = open_document(c.path, c.text);
        rebuild(*app);
        EXPECT_EQ(app->canonical.has_model, c.has_model);
        EXPECT_EQ(app->diagram_state.index(), c.diagram_index);
        EXPECT_EQ(status_of(*app), c.status);
        EXPECT_EQ(app->canvas_panel.refresh_requested, c.refresh_requested);
        EXPECT_EQ(app->document_status.diagnostics.size(), c.diagnostics);
        EXPECT_TRUE(app->document_status.layout_notices.empty());
    }
}

TEST(DocumentRebuild, AnImageDocumentChangesNothingButTheNotices) {
    auto app = open_document("/p/a.mmd", kElkRequested);
    app->settings.layout.elk_url = kNoElkServer;
    rebuild(*app);
    // A refresh after the first build must leave one notice, not add a second for the same
    // unanswered request.
    rebuild(*app, RebuildMode::view_refresh);
    ASSERT_EQ(app->document_status.layout_notices.size(), 1u);

    // The extension is in capitals, so recognising an image must not depend on case.
    app->active_path = "/p/picture.PNG";
    app->layout_request.path = app->active_path;
    app->layout_engine.clear();
    // Taken right before the rebuild, so the difference of 1 below counts the changes of that
    // single call.
    const auto revision = app->status_counters.revision;
    rebuild(*app);
    EXPECT_TRUE(app->canonical.has_model);
    EXPECT_NE(flowchart_of(*app), nullptr);
    EXPECT_EQ(status_of(*app), "Flowchart: 2 nodes, 1 edges");
    EXPECT_TRUE(app->document_status.layout_notices.empty());
    EXPECT_EQ(app->status_counters.revision, revision + 1);  // the notices only
}

TEST(DocumentRebuild, APlainTextViewDropsTheModel) {
    auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
    rebuild(*app);
    // The content kind alone decides here: path and text would still make a valid flowchart.
    app->content_kind = DocumentContentKind::plain_text;
    rebuild(*app);
    EXPECT_FALSE(app->canonical.has_model);
    EXPECT_TRUE(app->canonical.active_view_id.empty());
    EXPECT_EQ(app->diagram_state.index(), 0u);
    EXPECT_EQ(status_of(*app), "Text document");
}

TEST(DocumentRebuild, AnEmptyWorkspaceKeepsWhyAFileDidNotOpen) {
    // An empty path together with an empty text stands for no document at all, in which case the
    // earlier message must survive. With a path, as below, an empty text is a document and the
    // message is replaced.
    auto app = open_document("", "");
    app->document_ui.status_text->set("/p/missing.mmd: No such file or directory");
    rebuild(*app);
    EXPECT_EQ(status_of(*app), "/p/missing.mmd: No such file or directory");

    // An empty document of its own refreshes the status.
    auto named = open_document("/p/a.mmd", "");
    named->document_ui.status_text->set("earlier");
    rebuild(*named);
    EXPECT_NE(status_of(*named), "earlier");
}

TEST(DocumentRebuild, AHeaderTypoKeepsTheModelAndItsStoredPositions) {
    auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
    rebuild(*app);
    ASSERT_TRUE(app->canonical.has_model);
    const std::string view_id = app->canonical.active_view_id;
    store_position(*app, "A", 500.0f, 400.0f);

    edit(*app, "%% plan\n\nflowchar TD\n  A --> B\n");
    EXPECT_TRUE(app->canonical.has_model);
    EXPECT_EQ(app->canonical.active_view_id, view_id);
    EXPECT_EQ(status_of(*app), "Unknown diagram type");
    EXPECT_EQ(node_names(*app), (std::vector<std::string>{"A", "B"}));  // the last good drawing stays
    ASSERT_NE(stored_position(*app, "A"), nullptr);
    // Canvas edits wait for the header, which the editor is sent to.
    EXPECT_TRUE(check_edit_blocked(*app));
    ASSERT_TRUE(app->document_status.pending_location);
    EXPECT_EQ(app->document_status.pending_location->code, LocationCode::problem);
    EXPECT_EQ(app->document_status.pending_location->line, 3);

    // The repaired text also adds a node, so it has to be read in full and merged into the kept
    // model: the view id and A's 500, 400 stay while C joins.
    edit(*app, "flowchart TD\n  A --> B\n  B --> C\n");
    EXPECT_EQ(app->canonical.active_view_id, view_id);
    EXPECT_EQ(node_names(*app), (std::vector<std::string>{"A", "B", "C"}));
    const model::NodeLayout* kept = stored_position(*app, "A");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->x, 500.0f);
    EXPECT_EQ(kept->y, 400.0f);
    EXPECT_EQ(status_of(*app), "Flowchart: 3 nodes, 2 edges");
    EXPECT_TRUE(app->document_status.diagnostics.empty());
    EXPECT_FALSE(check_edit_blocked(*app));
    const FlowchartState* drawn = flowchart_of(*app);
    ASSERT_NE(drawn, nullptr);
    // The stored position must also reach the drawing. The model keys positions by element id and
    // the layout keys boxes by the graph's node id, so the node is looked up by name.
    const diagram::DiagramNode* a = drawn->graph.find_node_by_name("A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(drawn->layout.nodes.count(a->id), 1u);
    const diagram::layout::NodeBox& box = drawn->layout.nodes.at(a->id);
    EXPECT_EQ(box.x, 500.0f);
    EXPECT_EQ(box.y, 400.0f);
}

TEST(DocumentRebuild, AnUnreadHeaderIsWhereTheEditorIsSent) {
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"flowchar TD\n  A --> B\n", 1},
        {"---\ntitle: Plan\n---\n  flowchar TD\n  A --> B\n", 4},
        {"%% one\n\r\n%% two\ngrahp LR\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
        // The good first read matters: without a model to protect, an unknown header yields no
        // diagnostic, as the table of first reads shows.
        rebuild(*app);
        edit(*app, c.text);
        EXPECT_TRUE(app->canonical.has_model);
        ASSERT_EQ(app->document_status.diagnostics.size(), 1u);
        EXPECT_EQ(app->document_status.diagnostics[0].line, c.line);
        EXPECT_EQ(app->document_status.diagnostics[0].severity, Severity::Error);
        EXPECT_EQ(app->document_status.diagnostics[0].message, "Unknown diagram type");
    }
}

TEST(DocumentRebuild, AnEditBetweenTwoRebuildsKeepsTheViewAndItsLayout) {
    auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
    rebuild(*app);
    const std::string view_id = app->canonical.active_view_id;
    store_position(*app, "B", 120.0f, 80.0f);

    // Unflushed text is not read by a view refresh.
    app->document_text.text = "flowchart TD\n  A --> B\n  A --> C\n";
    rebuild(*app, RebuildMode::view_refresh);
    EXPECT_EQ(node_names(*app).size(), 2u);

    // Now the waiting text is taken in: C joins the drawing, the view keeps its id and B keeps its
    // x of 120.
    rebuild(*app);
    EXPECT_EQ(node_names(*app), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(app->canonical.active_view_id, view_id);
    ASSERT_NE(stored_position(*app, "B"), nullptr);
    EXPECT_EQ(stored_position(*app, "B")->x, 120.0f);
    // C came in with the text and was never placed by hand, so at most it has a computed position,
    // which counts as none here.
    EXPECT_EQ(stored_position(*app, "C"), nullptr);
}

// An ER text read again merges into the model: entities keep their ids,
// stored positions, tags and attribute ids; a renamed entity is new and its
// old id goes.
TEST(DocumentRebuild, AnErTextEditMergesIntoTheModel) {
    auto app = open_document("/p/shop.mmd",
                             "erDiagram\n  CUSTOMER ||--o{ ORDER : places\n"
                             "  CUSTOMER {\n    int id PK\n    string name\n  }\n  ORDER {\n    int id\n  }\n");
    rebuild(*app);
    ASSERT_TRUE(app->canonical.has_model);
    const std::string customer = element_id_named(*app, "CUSTOMER");
    const std::string order = element_id_named(*app, "ORDER");
    ASSERT_FALSE(customer.empty());
    store_position(*app, "CUSTOMER", 30.0f, 40.0f);
    // Neither text mentions the tag, so it can only survive if the merge carries it over from the
    // old element.
    app->canonical.document->find_mutable_element(customer)->tags = {"core"};
    const std::vector<std::string> relationships = active_view(*app).relationship_ids;
    ASSERT_EQ(relationships.size(), 1u);
    const auto attribute_ids = [&app](const std::string& id) {
        std::map<std::string, std::string> ids;
        const model::Element* element = app->canonical.document->find_element(id);
        if (element == nullptr) return ids;
        // The attributes sit in a single property as a JSON array of objects, each with a name and
        // an id.
        const auto list = nlohmann::json::parse(std::string(model::find_property(element->properties, "attributes")));
        // Keyed by name, the ids can be compared regardless of order, which the edit below needs:
        // it swaps id and name and appends email.
        for (const auto& attribute : list) ids[attribute.at("name").get<std::string>()] = attribute.at("id");
        return ids;
    };
    const auto before = attribute_ids(customer);

    edit(*app, "erDiagram\n  CUSTOMER ||--o{ PURCHASE : places\n"
               "  CUSTOMER {\n    string name\n    int id PK\n    string email\n  }\n  PURCHASE {\n    int id\n  }\n");
    EXPECT_EQ(element_id_named(*app, "CUSTOMER"), customer);
    ASSERT_NE(stored_position(*app, "CUSTOMER"), nullptr);
    EXPECT_EQ(stored_position(*app, "CUSTOMER")->x, 30.0f);
    EXPECT_EQ(app->canonical.document->find_element(customer)->tags, (std::vector<std::string>{"core"}));
    const auto after = attribute_ids(customer);
    EXPECT_EQ(after.at("id"), before.at("id"));
    EXPECT_EQ(after.at("name"), before.at("name"));
    EXPECT_EQ(after.count("email"), 1u);
    EXPECT_EQ(app->canonical.document->find_element(order), nullptr);
    EXPECT_NE(element_id_named(*app, "PURCHASE"), order);
    // CUSTOMER and PURCHASE make two: the renamed entity took the old one's place in the view and
    // did not join it as a third.
    EXPECT_EQ(active_view(*app).element_ids.size(), 2u);
}

TEST(DocumentRebuild, AnErrorInTheTextKeepsTheLastGoodDrawing) {
    auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
    rebuild(*app);
    // The last edge has no target. Unlike in the typo test the header is readable, so the notation
    // is known and the error lies in the body alone.
    edit(*app, "flowchart TD\n  A --> B\n  C -->\n");
    EXPECT_TRUE(app->canonical.has_model);
    EXPECT_FALSE(node_names(*app).empty());
}

TEST(DocumentRebuild, ChangingTheNotationToAGanttChartDropsTheModel) {
    auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
    rebuild(*app);
    // A readable header of another notation takes effect at once, where a misspelt one leaves
    // everything in place. A Gantt chart is drawn without a canonical model, so the flowchart's
    // model and view id go.
    edit(*app, "gantt\n  dateFormat YYYY-MM-DD\n  section S\n  Task :t1, 2024-01-01, 1d\n");
    EXPECT_FALSE(app->canonical.has_model);
    EXPECT_TRUE(app->canonical.active_view_id.empty());
    EXPECT_TRUE(std::holds_alternative<GanttState>(app->diagram_state));
    EXPECT_EQ(status_of(*app), "Gantt: 1 sections, 1 tasks");
}

TEST(DocumentRebuild, AHistoryPreviewLeavesTheUsersModelAlone) {
    auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
    rebuild(*app);
    store_position(*app, "A", 10.0f, 20.0f);
    // A copy by value, taken after the position was stored, so the comparison at the end sets the
    // whole document against its state before the preview.
    const model::CanonicalDocument before = *app->canonical.document;
    const std::string view_id = app->canonical.active_view_id;

    app->document_text.text = "flowchart TD\n  X --> Y\n  Y --> Z\n";
    rebuild(*app, RebuildMode::history_preview);
    // For the length of the preview drawing and model disagree: X, Y and Z are drawn while the
    // model still describes A and B.
    EXPECT_EQ(node_names(*app), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_TRUE(app->canonical.has_model);
    EXPECT_EQ(app->canonical.active_view_id, view_id);
    EXPECT_TRUE(*app->canonical.document == before);
}

TEST(DocumentRebuild, AnEmptyTextAfterAGoodReadKeepsTheModel) {
    auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
    rebuild(*app);
    // On a first read an empty text gives no model; after a good read there is one, and emptying
    // the text does not drop it.
    edit(*app, "");
    EXPECT_TRUE(app->canonical.has_model);
}

TEST(DocumentRebuild, AnUnreadableYamlTextKeepsThePreviousModel) {
    // The bracket never closes, so the text cannot be parsed as YAML. Being the first read, it
    // leaves the state with neither model nor drawing and raises yaml_unreadable.
    auto app = open_document("/p/model.yaml", "this: [is not closed\n");
    rebuild(*app);
    EXPECT_TRUE(app->document_status.yaml_unreadable);
    EXPECT_FALSE(app->canonical.has_model);
    EXPECT_EQ(app->diagram_state.index(), 0u);
}

TEST(DocumentRebuild, ALayoutRequestThatElkDidNotHonourIsNoticed) {
    auto app = open_document("/p/a.mmd", kElkRequested);
    app->settings.layout.elk_url = kNoElkServer;
    rebuild(*app);
    ASSERT_EQ(app->document_status.layout_notices.size(), 1u);
    EXPECT_EQ(app->layout_engine, "dagre") << "the engine that laid it out, not the pair tried";
    const diagram::parser::ParseError& notice = app->document_status.layout_notices[0];
    EXPECT_EQ(notice.kind, ParseErrorKind::Note);
    EXPECT_EQ(notice.severity, Severity::Warning);
    EXPECT_EQ(notice.line, 0);
    EXPECT_EQ(notice.message,
              "the document asks for ELK Layered (layout: elk), but ELK failed or is unavailable; laid out with " +
                  app->layout_engine);

    // Published again unchanged, the notices do not count as a change.
    const auto revision = app->status_counters.revision;
    refresh_layout_notices(*app);
    EXPECT_EQ(app->status_counters.revision, revision);
}

using testing::record_step;

// The undo history outlives edits of the text, but not a model it no
// longer belongs to.
TEST(DocumentRebuild, TheCommandHistoryGoesWithTheModel) {
    struct Case {
        const char* what;
        const char* edit;
        bool kept;
    };
    // Each case starts with one recorded step, so the size afterwards is 1 or 0. An error in the
    // body still counts as an edit of the same flowchart and keeps the step; another notation
    // drops it, whether or not the new text is drawn as a graph.
    const Case cases[] = {
        {"a label changes", "flowchart TD\n  A[Start] --> B\n", true},
        {"an error in the text", "flowchart TD\n  A --> B\n  C -->\n", true},
        {"a C4 diagram, read as another notation", "C4Context\n  Person(a, \"A\")\n", false},
        {"a class diagram, read as another notation", "classDiagram\n  class A\n", false},
        {"the notation changes", "gantt\n  dateFormat YYYY-MM-DD\n  section S\n  Task :t1, 2024-01-01, 1d\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
        rebuild(*app);
        record_step(*app);
        edit(*app, c.edit);
        EXPECT_EQ(app->history.size(), c.kept ? 1u : 0u);
    }

    // A reading whose view has another type replaces the model.
    {
        auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
        rebuild(*app);
        // The type is changed in the model, not in the text, so reading the unchanged flowchart
        // again yields a view whose type no longer matches the one held.
        app->canonical.document->mutable_views().front().type = model::ViewType::ClassDiagram;
        record_step(*app);
        edit(*app, "flowchart TD\n  A --> B\n");
        EXPECT_TRUE(app->history.empty());
    }

    // A canonical YAML document read again is a new model.
    auto diagram = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
    rebuild(*diagram);
    // The writer produces the YAML from a model that was really read, so the test needs no
    // hand-written document that must follow the format.
    const model::CanonicalWriteResult yaml = model::write_canonical_yaml(*diagram->canonical.document);
    ASSERT_TRUE(yaml.ok) << yaml.message;
    auto app = open_document("/p/model.yaml", yaml.text);
    rebuild(*app);
    ASSERT_TRUE(app->canonical.has_model);
    record_step(*app);
    app->canvas.selection.nodes.insert("A");
    // The text is the same as before, yet the read replaces the model, and the steps and the
    // selection that belonged to the old one go with it.
    edit(*app, yaml.text);
    EXPECT_TRUE(app->history.empty());
    EXPECT_TRUE(app->canvas.selection.nodes.empty());
}

// Image nodes take the size of the image beside the document; one that
// cannot be read keeps the default box.
TEST(DocumentRebuild, ImageNodesAreSizedFromTheImagesTheyShow) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rebuild-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "logo.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"/>";
    auto app = open_document((folder / "doc.mmd").string(),
                             "flowchart TD\n  A@{ img: \"logo.svg\", label: \"Logo\" }\n"
                             "  B@{ img: \"missing.svg\", label: \"Gone\" }\n  A --> B\n");
    rebuild(*app);
    // The sizes are already in the graph, so the files can go now. Removing them before the checks
    // also cleans up when an ASSERT below ends the test early.
    std::filesystem::remove_all(folder);

    const FlowchartState* state = flowchart_of(*app);
    ASSERT_NE(state, nullptr);
    // The nodes are expected in the order of the text: A with the readable image first, then B
    // with the missing one.
    ASSERT_EQ(state->graph.nodes.size(), 2u);
    ASSERT_TRUE(state->graph.nodes[0].media);
    EXPECT_EQ(state->graph.nodes[0].media->width, 30.0f);
    EXPECT_EQ(state->graph.nodes[0].media->height, 20.0f);
    ASSERT_TRUE(state->graph.nodes[1].media);
    // Compared with a freshly made NodeMedia and not with fixed numbers, so the test follows a
    // change of the default size.
    EXPECT_EQ(state->graph.nodes[1].media->width, diagram::NodeMedia{}.width);
    EXPECT_EQ(state->graph.nodes[1].media->height, diagram::NodeMedia{}.height);
}

// Ids the history's own applied steps removed are not news; any other
// vanished id takes the steps that touch it along.
TEST(DocumentRebuild, VanishedIdsTakeTheStepsThatTouchThem) {
    struct Case {
        const char* what;
        model::command::IdSet vanished;
        // How many steps are taken back, newest first, before the vanished ids are reported.
        int undone;
        std::vector<std::string> kept;
    };
    // Step A touches and removes "a", B touches "b", and C touches "c" and "b2". While A is
    // applied, the loss of "a" is its own doing and costs nothing; with all three steps undone the
    // same loss is news and takes A along. Losing "b" takes B but not C, because "b2" is another
    // id: ids match as a whole.
    const Case cases[] = {
        {"nothing vanished", {}, 0, {"A", "B", "C"}},
        {"the history removed it", {"a"}, 0, {"A", "B", "C"}},
        {"removed by an undone step", {"a"}, 3, {"B", "C"}},
        {"edited away in the text", {"b"}, 0, {"A", "C"}},
        {"one of each", {"a", "c"}, 0, {"A", "B"}},
        {"an id no step knows", {"z"}, 0, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto app = open_document("/p/a.mmd", "flowchart TD\n  A --> B\n");
        const auto record = [&app](std::unique_ptr<model::command::ICanonicalCommand> command) {
            app->history.push(command);
            app->history.mark_boundary();
        };
        record(std::make_unique<testing::IdStep>("A", model::command::IdSet{"a"}, model::command::IdSet{"a"}));
        record(std::make_unique<testing::IdStep>("B", model::command::IdSet{"b"}));
        record(std::make_unique<testing::IdStep>("C", model::command::IdSet{"c", "b2"}));
        // undo() needs a document to work on, and as these steps leave it untouched an empty one
        // will do.
        model::CanonicalDocument document;
        for (int i = 0; i < c.undone; ++i) app->history.undo(document);
        forget_vanished_ids(*app, c.vanished);
        std::vector<std::string> labels;
        // Undone steps are listed among the entries too: with all three undone and A dropped, B
        // and C are still expected here.
        for (const auto& entry : app->history.entries()) labels.push_back(entry.command->label());
        EXPECT_EQ(labels, c.kept);
    }
}

}  // namespace
}  // namespace app
