/*
 * Tests the road of a model edit: a command changes the model, the change is printed into the
 * document text, the view is rebuilt and the history gets an entry. Commands that only move nodes
 * leave the text alone and are therefore allowed on a read-only file. The other tests take the
 * exits from that road, where a refusal or a failed rebuild has to leave everything as it was.
 * Documents, commands, failing engines and comparable snapshots come from the shared fixture.
 */
#include "app/edits/canonical_change.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

using testing::kCommentedFlowchart;
using testing::move_node;
using testing::open_document;
using testing::rename;
using testing::snapshot;

// The expected text once B's label has gone from Check to Verify. It is compared as a whole, so a
// lost comment line or a changed indent fails as well as a wrong label.
constexpr std::string_view kRenamedFlowchart =
    "flowchart TD\n"
    "    %% the entry\n"
    "    A[Start] --> B[Verify]\n"
    "    %% the way out\n"
    "    B --> C[Done]\n";

// Callers need a graph-based diagram to be open. The check is an EXPECT because the ASSERT macros
// of gtest work only in functions that return void.
const FlowchartState& flowchart_of(const AppState& app) {
    const auto* state = graph_state_part(app.diagram_state);
    EXPECT_NE(state, nullptr);
    return *state;
}

TEST(CanonicalChange, ALabelEditIsPrintedIntoTheUsersTextKeepingItsComments) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    // Printing the untouched document must give back its exact text. Otherwise a difference found
    // after the edit could come from the printer and not from the rename.
    ASSERT_EQ(print_active_document(app)->written.text, kCommentedFlowchart);

    EXPECT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Verify")), EditResult::Applied);
    EXPECT_EQ(app.document_text.text, kRenamedFlowchart);
    EXPECT_EQ(app.history.size(), 1u);
    EXPECT_TRUE(app.editor_document.unsaved);
    EXPECT_EQ(flowchart_of(app).graph.find_node_by_name("B")->label, "Verify");
}

TEST(CanonicalChange, ALayoutOnlyChangeLeavesTheTextAndIsAllowedOnAReadOnlyFile) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    app.read_only_area.file = app.active_path;

    // A move has nothing to write into the file, so the document stays saved, yet the move still
    // gets its own history entry. The same move is refused while a past version is on show, as the
    // table below checks.
    EXPECT_EQ(apply_canonical_change(app, nullptr, move_node(app, "C")), EditResult::Applied);
    EXPECT_EQ(app.document_text.text, kCommentedFlowchart);
    EXPECT_FALSE(app.editor_document.unsaved);
    EXPECT_EQ(app.history.size(), 1u);
}

// Every refusal and every failure leaves text, model and history as they were.
TEST(CanonicalChange, RefusalsAndFailuresLeaveTextModelAndHistoryUntouched) {
    using Command = std::unique_ptr<model::command::ICanonicalCommand>;
    // A case is run in steps: arrange brings about the state that causes the refusal, then command
    // and merge_revision are called on that state. They are functions because their results depend
    // on the opened document. An empty notice means that no pending location may be left behind.
    struct Case {
        const char* name;
        std::function<void(testing::OpenDocument&)> arrange;
        std::function<Command(const AppState&)> command;
        ReadBackRule rule;
        std::function<std::optional<std::uint64_t>(const AppState&)> merge_revision;
        EditResult expected;
        std::optional<LocationCode> notice;
    };
    const auto label_edit = [](const AppState& app) { return rename(app, "B", "Verify"); };
    const auto no_revision = [](const AppState&) { return std::optional<std::uint64_t>(); };
    // In the merge case arrange commits one rename, so revision() - 1 names the state before it.
    // Merging there would fold the edit into an entry that is no longer the latest, so the answer
    // is HistoryChanged. In the read-only case the name flow.mmd has to equal the active path set
    // by the fixture.
    const Case cases[] = {
        {"a read-only file refuses a model edit", [](auto& open) { open.app->read_only_area.file = "flow.mmd"; },
         label_edit, ReadBackRule::Default, no_revision, EditResult::ReadOnly, std::nullopt},
        {"a past version on show refuses even a move", [](auto& open) { open.app->previewing_local_history = true; },
         [](const AppState& app) { return move_node(app, "C"); }, ReadBackRule::Default, no_revision,
         EditResult::ReadOnly, std::nullopt},
        {"a document operation is running", [](auto& open) { open.app->document_mutation_in_progress = true; },
         label_edit, ReadBackRule::Default, no_revision, EditResult::Blocked, std::nullopt},
        {"typed text waits for its rebuild", [](auto& open) { open.app->document_text.rebuild_pending = true; },
         label_edit, ReadBackRule::Default, no_revision, EditResult::Blocked, LocationCode::rebuild_pending},
        {"the history moved past the merge revision",
         [](auto& open) { apply_canonical_change(*open.app, nullptr, rename(*open.app, "A", "Begin")); }, label_edit,
         ReadBackRule::Default,
         [](const AppState& app) { return std::optional<std::uint64_t>(app.history.revision() - 1); },
         EditResult::HistoryChanged, std::nullopt},
        {"no command", [](auto&) {}, [](const AppState&) { return Command(); }, ReadBackRule::Default, no_revision,
         EditResult::Rejected, std::nullopt},
        {"strict: the text would read back another diagram", [](auto&) {},
         [](const AppState& app) { return rename(app, "B", ""); }, ReadBackRule::Strict, no_revision,
         EditResult::Blocked, LocationCode::edit_refused},
        {"the rebuild fails", [](auto& open) { open.engines->fail = true; }, label_edit, ReadBackRule::Default,
         no_revision, EditResult::RebuildFailed, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto open = open_document(kCommentedFlowchart);
        AppState& app = *open.app;
        c.arrange(open);
        // Taken after arrange, because arrange may commit an edit of its own, and that edit is
        // part of what has to survive the refusal.
        const testing::EditSnapshot before = snapshot(app);
        // Command and revision are both read from a const state, so the order in which these
        // arguments are evaluated makes no difference.
        const EditResult result = apply_canonical_change(app, nullptr, c.command(app), c.rule, c.merge_revision(app));
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(snapshot(app), before);
        const std::optional<PendingLocation>& notice = app.document_status.pending_location;
        // Both sides are optionals, so an unexpected notice fails just as a missing one does.
        EXPECT_EQ(notice ? std::optional<LocationCode>(notice->code) : std::nullopt, c.notice);
    }
}

TEST(CanonicalChange, AReadBackRefusalSaysWhy) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    // Emptying a label is the same edit in both halves, and only the rule differs. Since the
    // strict refusal changes nothing, the second call starts from the same document.
    ASSERT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", ""), ReadBackRule::Strict), EditResult::Blocked);
    ASSERT_TRUE(app.document_status.pending_location);
    EXPECT_EQ(app.document_status.pending_location->message, kReadsBackAnotherDiagram);

    // The default rule lets a flowchart's remark pass.
    EXPECT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "")), EditResult::Applied);
}

TEST(CanonicalChange, AFailedRebuildKeepsThePreviousPicture) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    open.engines->fail = true;

    EXPECT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Verify")), EditResult::RebuildFailed);
    // The label is read from the graph on show and not from the document text, so this proves that
    // the diagram state itself was put back.
    EXPECT_EQ(flowchart_of(app).graph.find_node_by_name("B")->label, "Check");
    EXPECT_TRUE(app.document_status.layout_failure);
}

TEST(CanonicalChange, AMergeRevisionFoldsLaterCommitsIntoOneEntry) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    ASSERT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Ver")), EditResult::Applied);
    // The revision has to be taken after the first commit, as it names the entry that the next
    // edit may be folded into.
    const std::uint64_t revision = app.history.revision();

    EXPECT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Verify"), ReadBackRule::Default, revision),
              EditResult::Applied);
    EXPECT_EQ(app.history.size(), 1u);
    // Folding leaves the number as it was, so a caller can go on passing the same revision while a
    // label is being typed: Ver and then Verify end up in one entry.
    EXPECT_EQ(app.history.revision(), revision);
    EXPECT_EQ(app.document_text.text, kRenamedFlowchart);
}

TEST(CanonicalChange, ACanonicalYamlDocumentGetsItsYamlRewritten) {
    auto text = open_document(kCommentedFlowchart);
    // The YAML is written from the model of an opened flowchart, so it holds the same nodes, and
    // the rename helper finds B in it again.
    const std::string yaml = model::write_canonical_yaml(*text.app->canonical.document).text;
    auto open = open_document(yaml, "flow.yaml");
    AppState& app = *open.app;
    // Without a model the edit would be turned down for a different reason, so the test stops here
    // if the YAML was not read.
    ASSERT_TRUE(app.canonical.has_model);

    EXPECT_EQ(apply_canonical_change(app, nullptr, rename(app, "B", "Verify")), EditResult::Applied);
    EXPECT_NE(app.document_text.text.find("Verify"), std::string::npos);
    EXPECT_TRUE(app.editor_document.unsaved);
}

TEST(CanonicalChange, NoModelNoActiveView) {
    auto open = open_document("");
    // A real command is passed, though it moves nothing, because a null command has an answer of
    // its own, Rejected. NoActiveView can then only come from the empty document.
    EXPECT_EQ(apply_canonical_change(*open.app, nullptr, std::make_unique<model::command::MoveNodesCommand>(
                                                              "v", model::command::NodeEntries{},
                                                              model::command::NodeEntries{})),
              EditResult::NoActiveView);
    EXPECT_EQ(rebuild_after_canvas_commit(*open.app), EditResult::NoActiveView);
}

}  // namespace
}  // namespace app
