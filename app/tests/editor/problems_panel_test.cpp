/*
 * Checks how parse diagnostics, layout diagnostics, notices and a layout failure become the rows
 * of a problems list, first as plain data and then as elements on screen. The first tests call
 * build_problem_rows and the text helpers directly. The fixture tests change the document's
 * diagnostics or failure, call update() and read labels back by element names that end in the
 * row's index. Rows are built only by an update made while the section is shown, so a test sets
 * shown before it expects any.
 */
#include "app/editor/problems_panel.hpp"

#include <gtest/gtest.h>

#include "tests/editor/diagnostics_fixture.hpp"

namespace app {
namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

// Gives line and end_line the same value, so the diagnostic covers a single line. Passing 0 makes
// one that belongs to no line.
ParseError diag(int line, ParseErrorKind kind, Severity severity, std::string message) {
    ParseError d;
    d.line = line;
    d.end_line = line;
    d.kind = kind;
    d.severity = severity;
    d.message = std::move(message);
    return d;
}

constexpr const char* kText = "flowchart TD\n  A --> B  \r\n   \nC[label]\n";

TEST(ProblemRows, OrderedByLineThenSeverityAndKind) {
    DocumentStatus status;
    status.layout_failure = LayoutFailure{"router", "no path", LayoutStage::edge_routing};
    status.diagnostics = {
        diag(4, ParseErrorKind::Unrecognised, Severity::Warning, "lost"),
        diag(4, ParseErrorKind::Syntax, Severity::Error, "bad"),
        diag(2, ParseErrorKind::Note, Severity::Warning, "syntax warning"),
        diag(4, ParseErrorKind::Note, Severity::Warning, "other warning"),
        diag(0, ParseErrorKind::Note, Severity::Warning, "no line"),
        diag(3, ParseErrorKind::Note, Severity::Warning, "blank line"),
        diag(40, ParseErrorKind::Syntax, Severity::Error, "past the end"),
    };
    status.layout_diagnostics = {diag(2, ParseErrorKind::Note, Severity::Warning, "layout warning")};
    status.layout_notices = {diag(0, ParseErrorKind::Note, Severity::Warning, "layout notice")};
    const std::vector<DiagnosticsPanelRow> expected = {
        {0, "", "layout failed (router, edge-routing): no path", 0},
        {0, "", "no line", 1},
        {0, "", "layout notice", 1},
        {2, "A --> B", "syntax warning", 1},
        {2, "A --> B", "layout warning", 1},
        {3, "", "blank line", 1},
        {4, "C[label]", "bad", 0},
        {4, "C[label]", "lost", 1},
        {4, "C[label]", "other warning", 1},
        {40, "", "past the end", 0},
    };
    EXPECT_EQ(build_problem_rows(status, kText), expected);
    EXPECT_TRUE(build_problem_rows(DocumentStatus{}, kText).empty());
}

TEST(ProblemRows, DetailAndTitleTexts) {
    EXPECT_EQ(problem_detail_text({0, "", "m", 0}), "document");
    EXPECT_EQ(problem_detail_text({-2, "x", "m", 0}), "document");
    EXPECT_EQ(problem_detail_text({7, "A-->B", "m", 0}), "line 7 \xC2\xB7 A-->B");
    EXPECT_EQ(problem_detail_text({3, "", "m", 1}), "line 3");
    EXPECT_EQ(problems_title(0), "Problems");
    EXPECT_EQ(problems_title(3), "Problems \xC2\xB7 3");
}

// Builds the panel inside a bare section element and plays the part of the section's owner: the
// panel asks shown through one callback and reports its title through the other. Both callbacks
// capture this, so they may run only while the fixture lives.
class ProblemsPanelTest : public testing::DiagnosticsViewTest {
protected:
    ProblemsPanelTest() {
        section = ui.create(std::string("section_problems"), 0);
        build_problems_panel(ui, *app, section);
        state().problems_section.shown = [this] { return shown; };
        // The title is worked out from the stored rows at the moment of the call, so it stays
        // empty until an update asks for a refresh.
        state().problems_section.refresh_title = [this] { title = problems_title(state().problem_rows.size()); };
        app->document_text.text = kText;
    }
    void update() { update_problems_panel(*app, ui); }
    std::size_t row_count() { return ui.find_element(state().problems_list_id)->children.size(); }
    // Gives "(none)" both for a missing element and for one without a label, so a test can check
    // that a row is gone with a plain text comparison.
    std::string label(std::string_view name) {
        const ui2::ElementId id = ui.find_descendant(state().problems_list_id, name);
        const ui2::LabelTrait* l = id != 0 ? ui.try_trait<ui2::LabelTrait>(id) : nullptr;
        return l != nullptr ? l->text : "(none)";
    }
    bool empty_state_active() { return ui.find_element(state().problems_empty_id)->active; }
    void click_row(std::string_view name) {
        const ui2::ElementId id = ui.find_descendant(state().problems_list_id, name);
        ui2::ButtonTrait* button = id != 0 ? ui.try_trait<ui2::ButtonTrait>(id) : nullptr;
        // A failed ASSERT leaves only this helper, which keeps the null button from being used;
        // the calling test carries on with its next line.
        ASSERT_NE(button, nullptr) << name;
        button->on_click();
    }

    ui2::ElementId section = 0;
    bool shown = false;
    std::string title;
};

TEST_F(ProblemsPanelTest, StartsWithoutRowsAndAnInactiveEmptyState) {
    EXPECT_EQ(ui.find_element(state().problems_list_id)->name, "problems_list");
    EXPECT_EQ(ui.find_element(state().problems_empty_id)->name, "problems_empty");
    EXPECT_EQ(row_count(), 0u);
    // Building alone does not switch the empty message on, even though there are no rows. It takes
    // an update while the section is shown.
    EXPECT_FALSE(empty_state_active());
    shown = true;
    update();
    EXPECT_TRUE(empty_state_active());
    EXPECT_EQ(title, "Problems");
}

TEST_F(ProblemsPanelTest, RowsShowMessageDetailAndLetter) {
    set_document_diagnostics(*app, {diag(2, ParseErrorKind::Note, Severity::Warning, "odd arrow")});
    set_layout_failure(*app, LayoutFailure{"router", "no path", LayoutStage::edge_routing});
    shown = true;
    update();
    ASSERT_EQ(row_count(), 2u);
    EXPECT_FALSE(empty_state_active());
    EXPECT_EQ(title, "Problems \xC2\xB7 2");
    EXPECT_EQ(label("problem_message_0"), "layout failed (router, edge-routing): no path");
    EXPECT_EQ(label("problem_detail_0"), "document");
    EXPECT_EQ(label("problem_kind_0"), "E");
    EXPECT_EQ(label("problem_message_1"), "odd arrow");
    EXPECT_EQ(label("problem_detail_1"), "line 2 \xC2\xB7 A --> B");
    EXPECT_EQ(label("problem_kind_1"), "W");
}

TEST_F(ProblemsPanelTest, AClickAsksForTheLineOnlyWhenTheRowHasOne) {
    set_document_diagnostics(*app, {diag(4, ParseErrorKind::Syntax, Severity::Error, "bad")});
    set_layout_failure(*app, LayoutFailure{"router", "no path", LayoutStage::edge_routing});
    shown = true;
    update();
    click_row("problem_row_0");
    // Row 0 is the layout failure, which has no line, so the optional request stays unset instead
    // of holding 0.
    EXPECT_FALSE(state().jump_to_line_request);
    click_row("problem_row_1");
    EXPECT_EQ(state().jump_to_line_request, 4);
}

TEST_F(ProblemsPanelTest, RebuildsOnlyWhenTheDiagnosticsMoveWhileShown) {
    set_document_diagnostics(*app, {diag(2, ParseErrorKind::Note, Severity::Warning, "odd arrow")});
    update();
    EXPECT_EQ(row_count(), 0u) << "hidden: nothing built";
    // An update while hidden records no revision, so the first shown update still finds work to
    // do.
    EXPECT_FALSE(state().problems_built_revision);

    shown = true;
    update();
    ASSERT_EQ(row_count(), 1u);
    // The diagnostics have not changed, so nothing is rebuilt and the row keeps the excerpt it was
    // built with.
    app->document_text.text = "flowchart TD\n  X --> Y\n";  // typed, not yet read
    update();
    EXPECT_EQ(label("problem_detail_0"), "line 2 \xC2\xB7 A --> B");

    shown = false;
    update();
    // Hiding forgets the built revision but not the rows. The next shown update then rebuilds,
    // whatever happened in between.
    EXPECT_FALSE(state().problems_built_revision);
    EXPECT_EQ(row_count(), 1u) << "hiding leaves the rows";
    set_document_diagnostics(*app, {});
    update();
    EXPECT_EQ(row_count(), 1u);
    shown = true;
    update();
    EXPECT_EQ(row_count(), 0u);
    EXPECT_TRUE(empty_state_active());
    EXPECT_EQ(title, "Problems");
}

// Goes from three rows to one and back to three, so an element kept from an earlier build would
// give itself away by a stale label, line or icon.
TEST_F(ProblemsPanelTest, ARebuildShowsOnlyTheNewRowsInTheirNewOrder) {
    shown = true;
    set_document_diagnostics(*app, {diag(2, ParseErrorKind::Note, Severity::Warning, "odd arrow"),
                                    diag(4, ParseErrorKind::Syntax, Severity::Error, "bad"),
                                    diag(4, ParseErrorKind::Unrecognised, Severity::Warning, "lost")});
    update();
    ASSERT_EQ(row_count(), 3u);
    set_document_diagnostics(*app, {diag(4, ParseErrorKind::Syntax, Severity::Error, "still bad")});
    update();
    ASSERT_EQ(row_count(), 1u);
    EXPECT_EQ(label("problem_message_0"), "still bad");
    EXPECT_EQ(label("problem_detail_0"), "line 4 \xC2\xB7 C[label]");
    EXPECT_EQ(label("problem_kind_0"), "E");
    // Row 1 existed in the first build; its name must no longer be found under the list.
    EXPECT_EQ(label("problem_message_1"), "(none)");
    click_row("problem_row_0");
    EXPECT_EQ(state().jump_to_line_request, 4);

    // Clears the 4 left by the last click, as the next check expects no request at all.
    state().jump_to_line_request.reset();
    set_layout_failure(*app, LayoutFailure{"gantt", "bad date", LayoutStage::engine_layout});
    set_document_diagnostics(*app, {diag(2, ParseErrorKind::Note, Severity::Warning, "odd arrow"),
                                    diag(4, ParseErrorKind::Note, Severity::Warning, "late")});
    update();
    ASSERT_EQ(row_count(), 3u);
    EXPECT_EQ(label("problem_message_0"), "layout failed (gantt, engine-layout): bad date");
    EXPECT_EQ(label("problem_kind_1"), "W");
    EXPECT_EQ(label("problem_detail_2"), "line 4 \xC2\xB7 C[label]");
    click_row("problem_row_0");
    EXPECT_FALSE(state().jump_to_line_request) << "the kept row takes the new row's line";
    click_row("problem_row_1");
    EXPECT_EQ(state().jump_to_line_request, 2);
    const ui2::ElementId icon = ui.find_descendant(state().problems_list_id, "problem_icon_1");
    // Row 1 was the error "bad" in the first build and is a warning now, so the icon colour has to
    // follow the new severity.
    EXPECT_EQ(ui.try_trait<ui2::IconTrait>(icon)->tint, (glm::vec4{0.831f, 0.651f, 0.298f, 1.0f}));
}

}  // namespace
}  // namespace app
