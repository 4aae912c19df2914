/*
 * Checks the status footer by changing app state, running one update and reading the labels back.
 * The fixture's constructor builds the footer once, and the tests then find each label through the
 * ids kept in app->status_footer, so the build has to come before any update. A label with nothing
 * to say is expected to be inactive, not just blank. The last test stands apart: it captures
 * stderr to see which layout choices are logged.
 */
#include "app/shell/status_footer.hpp"

#include <gtest/gtest.h>

#include "app/editor/diagnostics_state.hpp"
#include "tests/editor/diagnostics_fixture.hpp"

namespace app {
namespace {

// The constructor clears the active path before building, so each test starts with no document
// open. The column has to exist before the build, because the footer is attached to it as its last
// child.
class StatusFooterTest : public testing::DiagnosticsViewTest {
protected:
    StatusFooterTest() {
        app->active_path.clear();
        column = ui.create(std::string("main_column"), 0);
        build_status_footer(ui, *app, column);
    }
    StatusFooterState& footer() { return app->status_footer; }
    void update() { update_status_footer(ui, *app, input); }
    bool active(std::uint32_t id) { return ui.find_element(id)->active; }
    // Dereferences the trait unchecked, so the id must belong to an element that has a label; the
    // bar itself is read through its active flag instead.
    std::string text(std::uint32_t id) { return ui.try_trait<ui2::LabelTrait>(id)->text; }
    // Lists the labels without the bar, in the same order as the children the build test expects.
    std::vector<std::uint32_t> labels() {
        const StatusFooterState& f = footer();
        return {f.selection, f.document, f.sync, f.diagnostics, f.message, f.notation, f.caret};
    }

    ui2::UIInput input;
    ui2::ElementId column = 0;
};

TEST_F(StatusFooterTest, BuiltAsTheColumnsLastChildInTableOrder) {
    const ui2::Element* bar = ui.find_element(footer().footer);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->name, "status_footer");
    EXPECT_EQ(ui.element_at(ui.find_element(column)->children.back())->id, footer().footer);
    EXPECT_EQ(bar->border_sides, 1) << "one line, along the top edge";
    EXPECT_EQ(bar->border_width, 1.0f);
    std::vector<std::string> names;
    for (std::uint32_t child : bar->children) names.push_back(ui.element_at(child)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"status_selection", "status_document", "status_sync",
                                               "status_diagnostics", "status_message", "status_notation",
                                               "status_caret"}));
}

TEST_F(StatusFooterTest, WithNothingOpenOnlyTheBarIsActive) {
    update();
    EXPECT_TRUE(active(footer().footer));
    for (std::uint32_t id : labels()) EXPECT_FALSE(active(id)) << ui.find_element(id)->name;
}

TEST_F(StatusFooterTest, ShowsTheActiveDocumentAndFollowsItsChanges) {
    app->active_path = "/p/docs/flow.mmd";
    app->document_text.text = "flowchart TD\n  A --> B\n";
    diagram::parser::ParseError error;
    error.line = 2;
    error.severity = diagram::parser::Severity::Error;
    error.kind = diagram::parser::ParseErrorKind::Syntax;
    // The same error is passed twice and counts twice: the label reads "2 errors", so equal
    // entries are not merged.
    set_document_diagnostics(*app, {error, error});
    app->canvas.selection.select_node("A");
    update();
    EXPECT_EQ(text(footer().selection), "1 selected");
    EXPECT_EQ(text(footer().document), "flow.mmd");
    EXPECT_EQ(text(footer().diagnostics), "2 errors");
    // The two escaped bytes are the UTF-8 form of the middle dot. The space after them also ends
    // the hex escape, which would otherwise take in any hex digit that followed.
    EXPECT_EQ(text(footer().notation), "Mermaid \xC2\xB7 Flowchart");
    EXPECT_FALSE(active(footer().sync));
    EXPECT_FALSE(active(footer().caret)) << "the editor does not have the focus";
    const ui2::LabelTrait* document = ui.try_trait<ui2::LabelTrait>(footer().document);
    const ui2::LabelTrait* diagnostics = ui.try_trait<ui2::LabelTrait>(footer().diagnostics);
    EXPECT_EQ(document->max_width, 240.0f);
    EXPECT_EQ(diagnostics->max_width, 360.0f);
    EXPECT_EQ(diagnostics->overflow, ui2::TextOverflow::Ellipsis);
    for (std::uint32_t id : {footer().selection, footer().document, footer().diagnostics, footer().notation}) {
        EXPECT_TRUE(active(id));
    }

    // An empty list must both blank the text and hide the label; checking the two apart catches a
    // stale count left in a hidden label.
    set_document_diagnostics(*app, {});
    update();
    EXPECT_EQ(text(footer().diagnostics), "");
    EXPECT_FALSE(active(footer().diagnostics));

    app->canvas.selection.clear();
    // The edge is set after clear(), so no node is left selected and the wording changes from "1
    // selected" to "1 edge".
    app->canvas.selection.edge = "A->B";
    footer().sync_indicator.state = 1;
    update();
    EXPECT_EQ(text(footer().selection), "1 edge");
    EXPECT_EQ(text(footer().sync), "Not synced");

    // With state 0 the label depends on the clock: synced_until lies 1.0 ahead, so "Synced" shows
    // now and is gone once the clock has moved on by 2.0.
    footer().sync_indicator.state = 0;
    footer().sync_indicator.synced_until = app->ui_clock + 1.0f;
    update();
    EXPECT_EQ(text(footer().sync), "Synced");
    app->ui_clock += 2.0f;
    update();
    EXPECT_FALSE(active(footer().sync));
}

TEST_F(StatusFooterTest, AStatusMessageShowsInTheFrameItAppears) {
    update();
    EXPECT_FALSE(active(footer().message));
    app->document_ui.status_text->set("Saved");
    update();
    EXPECT_TRUE(active(footer().message));
    app->document_ui.status_text->set("");
    update();
    EXPECT_FALSE(active(footer().message));
}

TEST_F(StatusFooterTest, ClickingTheDiagnosticsOnlyAsksForTheProblems) {
    ui2::PointerTrait* pointer = ui.try_trait<ui2::PointerTrait>(footer().diagnostics);
    ASSERT_NE(pointer, nullptr);
    ASSERT_TRUE(pointer->on_click);
    // Calls the handler directly, without a pointer event. It may only raise the footer's own
    // request flag and must leave problems_requested alone.
    pointer->on_click();
    EXPECT_TRUE(app->diagnostics_ui.footer_problems_requested);
    EXPECT_FALSE(app->diagnostics_ui.problems_requested);
}

TEST(LayoutChoiceLog, PrintsOnceForEachNewChoice) {
    // The key carries the last choice from call to call. The first call prints, its repeat is
    // silent, the calls with an empty file or engine print nothing, and the change to elk-force
    // prints again: two lines from five calls.
    LayoutLogKey key;
    ::testing::internal::CaptureStderr();
    log_layout_choice(key, "a.mmd", "main", "elk-layered");
    log_layout_choice(key, "a.mmd", "main", "elk-layered");
    log_layout_choice(key, "", "main", "elk-layered");
    log_layout_choice(key, "a.mmd", "main", "");
    log_layout_choice(key, "a.mmd", "main", "elk-force");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[layout] file=a.mmd view=main engine=elk-layered\n[layout] file=a.mmd view=main engine=elk-force\n");
}

}  // namespace
}  // namespace app
