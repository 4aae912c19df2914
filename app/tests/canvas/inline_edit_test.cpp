/*
 * Drives the inline text editor from opening to closing and checks what is left in the model, the
 * text and the history. Editors open directly or through the pending requests in canvas_edits.
 * Typing in a flowchart node or edge label is applied at once, so Enter has only to close and seal
 * the edit while Escape undoes it; a Gantt task name waits until the editor closes. The state
 * shared by these steps is canvas.inline_edit, with inline_editor_element at 0 while no editor is
 * open.
 */
#include "app/canvas/inline_edit.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "app/canvas/gantt_rename.hpp"
#include "app/printing/gantt_print.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/edits/history_navigation.hpp"
#include "inline_edit_fixture.hpp"
#include "model/command/view_membership_commands.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace {

using app::InlineCloseState;
using app::InlineEditMode;

class InlineEditor : public app::testing::InlineEditTest {
protected:
    void SetUp() override { open(app::testing::kCommentedFlowchart); }
};

TEST_F(InlineEditor, EscapeUndoesTheLiveEditOnceAndClosesTheEditor) {
    // An unrelated command before the edit, which no Escape may take back.
    ASSERT_EQ(app::apply_canonical_change(app(), &ui, app::testing::rename(app(), "C", "Finished")),
              app::EditResult::Applied);
    const std::uint32_t popup = open_over("A", "Start");
    ASSERT_NE(popup, 0u);
    // Copied now because the trait goes away with the editor. The copy is called a second time
    // after the close, as a late key event could do.
    const auto intercept = editor()->key_filter;
    type("Begin");
    // Both changes merge into one history entry, so a single undo leads from "Beginning" past
    // "Begin" to "Start".
    type("Beginning");
    ASSERT_EQ(name_of("A"), "Beginning") << "every change is applied at once";
    ASSERT_TRUE(app().canvas.inline_edit.live_applied);

    EXPECT_TRUE(escape_through(intercept)) << "Escape is taken";
    EXPECT_EQ(name_of("A"), "Start") << "the merged live changes went back in one step";
    EXPECT_FALSE(ui.contains(popup)) << "Escape closes the editor";
    EXPECT_FALSE(app().canvas.inline_edit.live_applied);
    EXPECT_EQ(app().canvas.inline_edit.close_state, InlineCloseState::cancelled);
    EXPECT_FALSE(app().canvas.inline_edit.active) << "the close step ended the edit";
    EXPECT_EQ(app().inline_editor_element, 0u);

    // The key is still taken, but with live_applied cleared there is nothing left to undo. A
    // further undo would hit the rename of C.
    EXPECT_TRUE(escape_through(intercept)) << "a second Escape reaching the editor's intercept";
    EXPECT_EQ(name_of("C"), "Finished") << "the command before the edit stays";
}

TEST_F(InlineEditor, EscapeWithoutALiveChangeUndoesNothing) {
    ASSERT_EQ(app::apply_canonical_change(app(), &ui, app::testing::rename(app(), "C", "Finished")),
              app::EditResult::Applied);
    // Taken after the rename of C, so an undo by mistake would show as a difference from this
    // snapshot.
    const app::testing::EditSnapshot before = app::testing::snapshot(app());
    ASSERT_NE(open_over("A", "Start"), 0u);
    type("Start");  // the text as it started: nothing to apply
    EXPECT_TRUE(press_escape());
    EXPECT_EQ(app::testing::snapshot(app()), before);
    EXPECT_EQ(app().inline_editor_element, 0u);
}

TEST_F(InlineEditor, ATextEditedBackToItsStartIsApplied) {
    ASSERT_NE(open_over("A", "Start"), 0u);
    type("Star");
    ASSERT_EQ(name_of("A"), "Star");
    // The text equals the one the editor opened with, but the model now holds "Star". Skipping a
    // change because it matches the opening text is right only while nothing has been applied.
    type("Start");
    EXPECT_EQ(name_of("A"), "Start") << "the model follows the editor back";
    press_enter();
    EXPECT_EQ(name_of("A"), "Start");
    EXPECT_EQ(app().canvas.inline_edit.close_state, InlineCloseState::committed);
    EXPECT_NE(app().document_text.text.find("A[Start]"), std::string::npos) << app().document_text.text;
}

TEST_F(InlineEditor, EnterKeepsTheEditAndTheNextCommandStartsItsOwnEntry) {
    ASSERT_NE(open_over("A", "Start"), 0u);
    type("Begin");
    press_enter();
    EXPECT_EQ(app().inline_editor_element, 0u) << "Enter closes the editor";
    EXPECT_NE(app().document_text.text.find("A[Begin]"), std::string::npos) << app().document_text.text;
    // Counted after Enter, when the edit's own entry is already in the history, so the rename
    // below must add exactly one.
    const std::size_t entries = app().history.size();
    // The same kind of change to the same node would merge without the boundary.
    ASSERT_EQ(app::apply_canonical_change(app(), &ui, app::testing::rename(app(), "A", "Again")),
              app::EditResult::Applied);
    EXPECT_EQ(app().history.size(), entries + 1);
    ASSERT_EQ(app::undo(app(), &ui), app::EditResult::Applied);
    EXPECT_EQ(name_of("A"), "Begin") << "undo takes back the later command alone";
}

// The return value of commit_open_inline_editor says whether an editor was open, not whether
// anything changed: the first call closes one and gives true, the second finds none. The earlier
// rename gives the history an entry that the empty edit must neither drop nor add to.
TEST_F(InlineEditor, ClosingWithoutALiveChangeLeavesTheHistoryAlone) {
    ASSERT_EQ(app::apply_canonical_change(app(), &ui, app::testing::rename(app(), "A", "First")),
              app::EditResult::Applied);
    const std::size_t entries = app().history.size();
    ASSERT_NE(open_over("B", "Check"), 0u);
    EXPECT_TRUE(app::commit_open_inline_editor(app(), ui));
    EXPECT_FALSE(app::commit_open_inline_editor(app(), ui)) << "no editor is open any more";
    EXPECT_EQ(app().history.size(), entries);
    EXPECT_EQ(app().canvas.inline_edit.close_state, InlineCloseState::committed);
}

// The popup is closed from outside, so neither Enter nor Escape sets the close state. The edit
// survives because typing had already applied it, and active is still cleared on this path.
TEST_F(InlineEditor, APressOutsideKeepsTheEdit) {
    const std::uint32_t popup = open_over("A", "Start");
    type("Begin");
    ui2::close_popup(ui, popup);  // as the popup manager does; the close state is still open
    EXPECT_EQ(app().canvas.inline_edit.close_state, InlineCloseState::open);
    EXPECT_FALSE(app().canvas.inline_edit.active);
    EXPECT_EQ(name_of("A"), "Begin");
}

// A node made by the command before the edit, as creating a node whose name
// is typed does.
TEST_F(InlineEditor, EscapeOnANodeCreatedJustNowTakesTheCreationBack) {
    struct Case {
        const char* name;
        bool typed;
    };
    for (const Case& c : {Case{"without typing", false}, Case{"after typing", true}}) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so that the history holds just the rename of C and the
        // creation before the editor opens.
        open(app::testing::kCommentedFlowchart);
        ASSERT_EQ(app::apply_canonical_change(app(), &ui, app::testing::rename(app(), "C", "Finished")),
                  app::EditResult::Applied);
        model::Element made;
        made.id = "made";
        made.name = "node_4";
        // name_of finds elements by import name, so the new element needs one that matches the
        // node key "node_4".
        model::insert_or_assign_property(made.properties, "import_name", "node_4");
        const model::View& view = *app().canonical.document->find_view(app().canonical.active_view_id);
        ASSERT_EQ(app::apply_canonical_change(app(), &ui,
                                              std::make_unique<model::command::SetViewElementCommand>(
                                                  view.id, "made", made, *app().canonical.document)),
                  app::EditResult::Applied);
        // The last argument marks the node as created just now. Escape then undoes one command
        // beyond the live edit: without typing that is the creation alone, after typing "Payment"
        // it is the rename and then the creation.
        ASSERT_NE(open_over("node_4", "node_4", InlineEditMode::flowchart_node, true), 0u);
        if (c.typed) {
            type("Payment");
            ASSERT_EQ(name_of("node_4"), "Payment");
        }
        EXPECT_TRUE(press_escape());
        EXPECT_EQ(app().canonical.document->find_element("made"), nullptr) << "the new node is gone";
        EXPECT_EQ(name_of("C"), "Finished") << "one creation, one undo more, no further";
    }
}

TEST_F(InlineEditor, TheNodeEditorCoversTheBoxAtTheCanvasZoom) {
    struct Case {
        float zoom;
        glm::vec2 size;
        int font_px;  // of a 14 px label font
    };
    // Position and size scale with the zoom and the placement offset is added after. At zoom 2 the
    // box at (10, 20) lands at (30 + 20, 40 + 40) = (50, 80) and measures 200 by 64. The font
    // would shrink to 3.5 at zoom 0.25 and is held at 8.
    const Case cases[] = {{1.0f, {100.0f, 32.0f}, 14}, {2.0f, {200.0f, 64.0f}, 28}, {0.25f, {25.0f, 8.0f}, 8}};
    app().render_config.node_font_size = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        const app::CanvasPlacement placement{{30.0f, 40.0f}, c.zoom};
        const std::uint32_t popup = app::open_node_inline_editor(app(), ui, input, "A", "Start",
                                                                 {10.0f, 20.0f, 100.0f, 32.0f}, placement,
                                                                 InlineEditMode::flowchart_node, false);
        ASSERT_NE(popup, 0u);
        const ui2::Element* box = ui.find_element(popup);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->name, "inline_edit_overlay");
        EXPECT_EQ(box->computed_position, glm::vec2(30.0f, 40.0f) + glm::vec2(10.0f, 20.0f) * c.zoom);
        EXPECT_EQ(box->computed_size, c.size);
        EXPECT_EQ(ui.trait<ui2::LabelTrait>(popup).style.size, c.font_px) << "the zoomed label size, at least 8";
        EXPECT_EQ(app().canvas.selection.nodes, std::unordered_set<std::string>{"A"}) << "the node is selected";
        EXPECT_EQ(input.focused_element(), popup);
        // Closes this editor so that the next zoom starts with none open.
        app::commit_open_inline_editor(app(), ui);
    }
}

// A line break in the text makes the editor multi-line, as the flowchart and Gantt cases with two
// lines show. Class notes, state descriptions and link notes are multi-line even when they open
// with a single line.
TEST_F(InlineEditor, MultiLineByTextOrMode) {
    struct Case {
        InlineEditMode mode;
        const char* text;
        bool multiline;
    };
    const Case cases[] = {
        {InlineEditMode::flowchart_node, "one line", false},  {InlineEditMode::flowchart_node, "two\nlines", true},
        {InlineEditMode::class_note, "one line", true},       {InlineEditMode::state_description, "one", true},
        {InlineEditMode::link_note, "one", true},             {InlineEditMode::class_name, "Order", false},
        {InlineEditMode::gantt_task, "Write\nreport", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::uint32_t popup = open_over("A", c.text, c.mode);
        ASSERT_NE(popup, 0u);
        EXPECT_EQ(editor()->multiline, c.multiline);
        EXPECT_EQ(editor()->buffer.text(), c.text);
        app::commit_open_inline_editor(app(), ui);
    }
}

TEST_F(InlineEditor, TheEdgeLabelEditorIsCentredOnTheLabel) {
    struct Case {
        int font_size;
        glm::vec2 size;
    };
    // The given point is the centre of the label, so half the size is taken off: a box of 120 by
    // 20 at (400, 300) starts at (340, 290). With font size 5 the box is 16 high and starts at
    // (340, 292), and the width stays at 120.
    for (const Case& c : {Case{12, {120.0f, 20.0f}}, Case{5, {120.0f, 16.0f}}}) {
        SCOPED_TRACE(c.font_size);
        app().render_config.edge_label_style.font_size = c.font_size;
        const auto* graph = app::graph_state_part(app().diagram_state);
        ASSERT_NE(graph, nullptr);
        const std::uint32_t edge = graph->graph.edges.front().id;
        const std::uint32_t popup = app::open_edge_label_editor(app(), ui, input, edge, "yes", {400.0f, 300.0f});
        ASSERT_NE(popup, 0u);
        const ui2::Element* box = ui.find_element(popup);
        EXPECT_EQ(box->name, "edge_label_edit_overlay");
        EXPECT_EQ(box->computed_size, c.size);
        EXPECT_EQ(box->computed_position, glm::vec2(400.0f, 300.0f) - c.size * 0.5f);
        EXPECT_EQ(app().canvas.inline_edit.mode, InlineEditMode::edge_label);
        EXPECT_FALSE(app().canvas.inline_edit.target_key.empty()) << "the edge's relationship";
        app::commit_open_inline_editor(app(), ui);
    }
}

TEST_F(InlineEditor, EdgeLabelsAreEditedAndClearedThroughTheRequest) {
    const auto* graph = app::graph_state_part(app().diagram_state);
    ASSERT_NE(graph, nullptr);
    // Requests name the model's relationship and not the drawn edge, so the edge's id is
    // translated through the edge index first.
    const std::string relationship = graph->edge_index.relationship_for_edge(graph->graph.edges.front().id).value();
    app().modals.canvas_edits.edge_label = app::EdgeLabelRequest{relationship, 0};
    app::take_canvas_edit_requests(app(), ui, input);
    EXPECT_FALSE(app().modals.canvas_edits.any()) << "the request is taken";
    ASSERT_NE(editor(), nullptr) << "a flowchart edge gets the inline editor";
    type("yes");
    EXPECT_EQ(app().canonical.document->find_relationship(relationship)->label, "yes");
    // An empty text is a real value for an edge label and is applied, whereas an empty node name
    // is ignored. The written line goes back to a plain arrow.
    type("");
    EXPECT_EQ(app().canonical.document->find_relationship(relationship)->label, "") << "an empty label clears it";
    press_enter();
    EXPECT_NE(app().document_text.text.find("A[Start] --> B[Check]"), std::string::npos) << app().document_text.text;
}

// The buffer may be empty for a moment while a name is retyped, and the model keeps the last name
// meanwhile. live_applied stays false, so Escape would have nothing to undo.
TEST_F(InlineEditor, AnEmptyNodeNameIsIgnored) {
    ASSERT_NE(open_over("A", "Start"), 0u);
    type("");
    EXPECT_EQ(name_of("A"), "Start");
    EXPECT_FALSE(app().canvas.inline_edit.live_applied);
}

TEST_F(InlineEditor, RequestsOnAReadOnlyDocumentAreDropped) {
    // The document counts as read-only when its own path is the file of the read-only area.
    app().read_only_area.file = app().active_path;
    app::CanvasEditRequests& requests = app().modals.canvas_edits;
    requests.edge_label = app::EdgeLabelRequest{"r1", 0};
    requests.link_note = "r1";
    requests.node_text = "A";
    requests.node_text_at = app::NodeTextAtPointRequest{"A", {1.0f, 2.0f}, true};
    requests.class_note = "__note_n1";
    app::take_canvas_edit_requests(app(), ui, input);
    // The requests must be cleared and not just skipped, or they would stay pending and could open
    // an editor later.
    EXPECT_FALSE(requests.any());
    EXPECT_EQ(app().inline_editor_element, 0u);
    EXPECT_FALSE(app().canvas.inline_edit.active);
}

TEST_F(InlineEditor, ANodeRequestOpensTheEditorOverWhatTheBehaviourOffers) {
    app().modals.canvas_edits.node_text = "A";
    // This flag travels with the request and ends up as created_just_now, which decides how far
    // Escape undoes.
    app().modals.canvas_edits.node_text_created = true;
    app::take_canvas_edit_requests(app(), ui, input);
    EXPECT_FALSE(app().modals.canvas_edits.any());
    EXPECT_NE(app().inline_editor_element, 0u);
    const app::InlineEditState& edit = app().canvas.inline_edit;
    EXPECT_TRUE(edit.active);
    EXPECT_EQ(edit.node_key, "A");
    EXPECT_EQ(edit.mode, InlineEditMode::flowchart_node);
    EXPECT_TRUE(edit.created_just_now);

    // A key that names nothing offers nothing to edit.
    EXPECT_TRUE(press_escape());
    app().modals.canvas_edits.node_text = "nobody";
    app::take_canvas_edit_requests(app(), ui, input);
    // Escape closed the editor for A before this request, so 0 here shows that the unknown key
    // opened nothing.
    EXPECT_EQ(app().inline_editor_element, 0u);
}

TEST(InlineEditText, BreakTagsBecomeLineBreaks) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only the exact lower-case form "<br/>" is replaced, one line break per tag. "<br>", "<BR/>",
    // "<br />" and a tag cut short at the end stay in the text as they are.
    const Case cases[] = {
        {"two<br/>words", "two\nwords"}, {"<br/>", "\n"},           {"a<br/><br/>b", "a\n\nb"},
        {"a<br>b", "a<br>b"},            {"a<BR/>b", "a<BR/>b"},    {"a<br />b", "a<br />b"},
        {"ends<br/", "ends<br/"},        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::br_tags_to_newlines(c.text), c.expected);
    }
}

TEST(InlineEditText, ZoomedFontSizes) {
    struct Case {
        int px;
        float zoom;
        int cap;
        int expected;
    };
    // The size times the zoom is rounded and kept between 2 and the cap, and above 20 odd results
    // drop to the even number below. So 13 at 1.5 gives 19.5 and then 20, 21 gives 20, and 14 at 4
    // is 56, cut to 41 and lowered to 40, while 19 stays odd. A negative or NaN zoom and a cap of
    // 0 end at 2.
    const Case cases[] = {
        {14, 1.0f, 200, 14},   {14, 2.0f, 200, 28},  {13, 1.5f, 200, 20},   {15, 1.5f, 200, 22},  {14, 0.1f, 200, 2},
        {0, 1.0f, 200, 2},     {14, -1.0f, 200, 2},  {14, NAN, 200, 2},     {14, 4.0f, 41, 40},   {14, 4.0f, 0, 2},
        {21, 1.0f, 200, 20},   {19, 1.0f, 200, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.px << " at " << c.zoom << " cap " << c.cap);
        EXPECT_EQ(app::zoomed_font_px(c.px, c.zoom, c.cap), c.expected);
    }
    // The cap is 200 divided by the zoom, so cap times zoom is 200 at both 1 and 2. At zoom 1000
    // the quotient of 0.2 is raised to 2, and a zoom of 0 gives a large finite cap in place of a
    // division by zero.
    EXPECT_EQ(app::inline_font_cap(1.0f), 200);
    EXPECT_EQ(app::inline_font_cap(2.0f), 100);
    EXPECT_EQ(app::inline_font_cap(1000.0f), 2);
    EXPECT_EQ(app::inline_font_cap(0.0f), 199999);
}

}  // namespace

namespace {

constexpr std::string_view kPlan =
    "gantt\n"
    "    title Plan\n"
    "    dateFormat YYYY-MM-DD\n"
    "    section Work\n"
    "    Write :a1, 2024-01-01, 3d\n";

class GanttTaskEditor : public app::testing::InlineEditTest {
public:
    void SetUp() override { open(kPlan, "plan.mmd"); }
    std::string task_name() {
        const auto* gantt = std::get_if<app::GanttState>(&app().diagram_state);
        const diagram::gantt::GanttTask* task = gantt != nullptr ? gantt->model.find_task("a1") : nullptr;
        return task != nullptr ? task->label : "<none>";
    }
    std::string notice() { return app().error_notice.text; }
    std::string status() { return app().document_ui.status_text->get(); }
};

TEST_F(GanttTaskEditor, NothingIsAppliedWhileTyping) {
    const std::string text = app().document_text.text;
    // The revision would move on any command added to the history, so it catches a change even
    // where the text came out the same.
    const std::uint64_t revision = app().history.revision();
    ASSERT_NE(open_over("a1", "Write", InlineEditMode::gantt_task), 0u);
    type("Draft");
    EXPECT_EQ(task_name(), "Write");
    EXPECT_EQ(app().document_text.text, text);
    EXPECT_EQ(app().history.revision(), revision);
    EXPECT_FALSE(app().canvas.inline_edit.live_applied);
}

// The rename goes out on Enter and on the commit that a canvas click makes, and is dropped on
// Escape or when the final text is empty or unchanged. Where nothing is handed on, both the chart
// and the written text keep "Write".
TEST_F(GanttTaskEditor, TheRenameIsHandedOnWhenTheEditorCloses) {
    struct Case {
        const char* name;
        const char* text;
        // The lambdas capture nothing and so convert to this plain pointer; they get the fixture
        // as an argument instead.
        void (*close)(GanttTaskEditor&);
        bool handed_on;
    };
    const Case cases[] = {
        {"Enter", "Draft", [](GanttTaskEditor& t) { t.press_enter(); }, true},
        {"a click on the canvas", "Draft", [](GanttTaskEditor& t) { app::commit_open_inline_editor(t.app(), t.ui); },
         true},
        {"Escape", "Draft", [](GanttTaskEditor& t) { EXPECT_TRUE(t.press_escape()); }, false},
        {"an unchanged name", "Write", [](GanttTaskEditor& t) { t.press_enter(); }, false},
        {"an empty name", "", [](GanttTaskEditor& t) { t.press_enter(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(kPlan, "plan.mmd");
        app().error_notice.text.clear();
        ASSERT_NE(open_over("a1", "Write", InlineEditMode::gantt_task), 0u);
        // A different text first, so that the case with "Write" types its way back to the old
        // name. Only the text at closing counts, not the ones in between.
        type("Something");
        type(c.text);
        c.close(*this);
        EXPECT_EQ(app().inline_editor_element, 0u);
        EXPECT_FALSE(app().canvas.inline_edit.active);
        EXPECT_TRUE(notice().empty()) << notice();
        EXPECT_EQ(task_name(), c.handed_on ? c.text : "Write");
        EXPECT_EQ(app().document_text.text.find("Draft :a1") != std::string::npos, c.handed_on)
            << app().document_text.text;
    }
}

// The function returns a changed copy and leaves applying it to the caller. An empty result means
// there is nothing to write, either because the task already has the name or because the id is
// unknown.
TEST_F(GanttTaskEditor, TheRenamedCopyLeavesTheChartAlone) {
    const std::optional<diagram::gantt::GanttDiagramModel> renamed =
        app::gantt_model_with_task_renamed(app(), "a1", "Draft");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->find_task("a1")->label, "Draft");
    EXPECT_EQ(task_name(), "Write");
    EXPECT_FALSE(app::gantt_model_with_task_renamed(app(), "a1", "Write")) << "already so named";
    EXPECT_FALSE(app::gantt_model_with_task_renamed(app(), "zz", "Draft")) << "no such task";
}

TEST_F(GanttTaskEditor, AReadOnlyChartIsNotRewritten) {
    ASSERT_NE(open_over("a1", "Write", InlineEditMode::gantt_task), 0u);
    type("Draft");
    // The document turns read-only while the editor is open, so a check made only on opening would
    // miss it. Closing has to look again before it hands the rename on.
    app().read_only_area.file = app().active_path;
    const std::string text = app().document_text.text;
    press_enter();
    EXPECT_EQ(app().document_text.text, text);
    EXPECT_EQ(notice(), "") << "nothing was handed to the writer";
    EXPECT_EQ(task_name(), "Write");
}

// A state diagram whose transition "go" carries a note drawn at (200, 100).
class LinkNoteEditor : public app::testing::InlineEditTest {
protected:
    void SetUp() override {
        open("flowchart TD\n    A --> B\n");
        // A copy, because the diagram state it comes from is replaced at the end of this function.
        app::FlowchartState graph = *app::graph_state_part(app().diagram_state);
        app::StateDiagramState state{std::move(graph), {}, {}, {}};
        const std::uint32_t edge = state.flowchart.graph.edges.front().id;
        const std::string relationship = state.flowchart.edge_index.relationship_for_edge(edge).value();
        go = relationship;
        diagram::statediag::Transition transition;
        transition.note = diagram::statediag::LinkNote{"on the way", diagram::NoteSide::Floating, ""};
        state.model.transitions.push_back(transition);
        // Completes the path that the editor follows from a request: the relationship id leads to
        // the edge, the edge to transition 0, and the transition to its note.
        state.transition_by_edge[edge] = 0;
        // The box is keyed by the edge as well. Its corner (200, 100) and size of 80 by 40 put the
        // centre at (240, 120), the point given last.
        state.link_note_boxes.push_back({edge, {200.0f, 100.0f, 80.0f, 40.0f}, {240.0f, 120.0f}});
        app().diagram_state = std::move(state);
    }
    // Relationship id of the transition's edge, the form in which link-note requests name their
    // target.
    std::string go;
};

TEST_F(LinkNoteEditor, OpensOverTheNoteOfTheTransition) {
    app().modals.canvas_edits.link_note = go;
    app::take_canvas_edit_requests(app(), ui, input);
    ASSERT_NE(editor(), nullptr);
    const ui2::Element* box = ui.find_element(app().inline_editor_element);
    EXPECT_EQ(box->name, "link_note_edit_overlay");
    const app::CanvasPlacement placement = *app::canvas_placement(app(), ui);
    // The note's corner is in diagram units, so it is scaled by the zoom before the canvas offset
    // is added; the size takes the zoom alone.
    EXPECT_EQ(box->computed_position, placement.offset + glm::vec2(200.0f, 100.0f) * placement.zoom);
    EXPECT_EQ(box->computed_size, glm::vec2(80.0f, 40.0f) * placement.zoom);
    EXPECT_TRUE(editor()->multiline);
    EXPECT_EQ(editor()->buffer.text(), "on the way");
    EXPECT_EQ(app().canvas.inline_edit.mode, InlineEditMode::link_note);
    EXPECT_EQ(app().canvas.inline_edit.target_key, go);
    // A link note belongs to a relationship and not to a node, so its id goes into target_key and
    // the node key must not keep an old value.
    EXPECT_TRUE(app().canvas.inline_edit.node_key.empty());
}

TEST_F(LinkNoteEditor, OnlyATransitionWithANoteOpensOne) {
    EXPECT_FALSE(app::open_link_note_editor(app(), ui, input, "elsewhere"));
    // The note's box stays in link_note_boxes, so the refusal that follows comes from the missing
    // note in the model and not from a missing box.
    std::get<app::StateDiagramState>(app().diagram_state).model.transitions.front().note.reset();
    EXPECT_FALSE(app::open_link_note_editor(app(), ui, input, go));
    EXPECT_EQ(app().inline_editor_element, 0u);
}

}  // namespace

namespace {

class SecondInlineEditor : public app::testing::InlineEditTest {
protected:
    void SetUp() override { open(app::testing::kCommentedFlowchart); }
};

// Opening the second editor closes the first, and that close must not wipe the state already meant
// for the second. The first edit also needs its own history entry, or Escape in the second editor
// would undo "Begin" along with "Checked".
TEST_F(SecondInlineEditor, OpeningAnotherKeepsAndClosesTheFirst) {
    const std::uint32_t first = open_over("A", "Start");
    type("Begin");
    const std::uint32_t second = open_over("B", "Check", InlineEditMode::flowchart_node);
    ASSERT_NE(second, 0u);
    // The first popup must be gone here, since inline_editor_element can name one editor only.
    EXPECT_FALSE(ui.contains(first));
    EXPECT_EQ(name_of("A"), "Begin") << "the first edit is kept";
    EXPECT_TRUE(app().canvas.inline_edit.active) << "the first editor's close left the second alone";
    EXPECT_EQ(app().canvas.inline_edit.node_key, "B");
    EXPECT_EQ(app().inline_editor_element, second);
    type("Checked");
    EXPECT_TRUE(press_escape());
    EXPECT_EQ(name_of("B"), "Check");
    EXPECT_EQ(name_of("A"), "Begin") << "Escape took back the second edit alone";
}

}  // namespace
