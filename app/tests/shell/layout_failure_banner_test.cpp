/*
 * Checks the banner that appears when a layout fails and leaves nothing to draw. The helpers put a
 * failure and an empty diagram into the app state, and update() then brings the banner in line
 * with them, as a frame would. Its engine button offers the other engines of the kind's menu: one
 * choice is applied directly, several open a menu. Clicks and menu selections set request fields
 * in the diagnostics state, and a pending engine choice is carried out by the next update. The
 * first test pins the order of the engine menu that these choices come from.
 */
#include "app/shell/layout_failure_banner.hpp"

#include <gtest/gtest.h>

#include "app/editor/diagnostics_toasts.hpp"
#include "app/pipeline/document_rebuild.hpp"
#include "app/shell/layout_engine_menu.hpp"
#include "tests/editor/diagnostics_fixture.hpp"

namespace app {
namespace {

using layout::LayoutEngineKind;

TEST(LayoutEngineMenu, EnginesPerKindInMenuOrder) {
    struct Case {
        diagram::DiagramType kind;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {diagram::DiagramType::Flowchart, {"Dagre + libavoid", "Lumaret", "Graphviz (dot)", "-", "ELK Layered"}},
        {diagram::DiagramType::PlantumlClass, {"Dagre + libavoid", "Lumaret", "Graphviz (dot)", "-", "ELK Layered"}},
        {diagram::DiagramType::C4Context, {"Dagre + libavoid", "Lumaret", "Grid-band", "-", "ELK Layered"}},
        {diagram::DiagramType::PlantumlActivity,
         {"Dagre + libavoid", "Lumaret", "Graphviz (dot)", "Activity Tile", "-", "ELK Layered"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(diagram::diagram_type_display_name(c.kind));
        const EngineOptions menu = layout_engine_options(c.kind);
        EXPECT_EQ(menu.labels, c.labels);
        ASSERT_EQ(menu.ids.size(), menu.labels.size());
        for (std::size_t i = 0; i < menu.labels.size(); ++i) {
            // Labels and ids run in parallel: a "-" row has an empty id, and each other label must
            // be the display name of the engine at the same index.
            EXPECT_EQ(menu.ids[i].has_value(), menu.labels[i] != "-");
            if (menu.ids[i]) {
                EXPECT_EQ(layout::engine_display_name(*menu.ids[i]), menu.labels[i]);
            }
        }
    }
}

TEST(LayoutFailureBanner, EngineButtonLabel) {
    EXPECT_EQ(banner_engine_label({LayoutEngineKind::graphviz}), "Lay out with Graphviz (dot)");
    // A single engine is named on the button. With none or several there is no one name to show,
    // so the label stays open-ended.
    EXPECT_EQ(banner_engine_label({}), "Lay out with...");
    EXPECT_EQ(banner_engine_label({LayoutEngineKind::dagre, LayoutEngineKind::graphviz}), "Lay out with...");
}

class BannerTest : public testing::DiagnosticsViewTest {
protected:
    BannerTest() {
        canvas = ui.create(std::string("canvas"), 0);
        // The banner is built once, inside the canvas element, and later updates only change what
        // it shows.
        build_layout_failure_banner(ui, *app, canvas);
    }
    void open(std::string text) {
        app->document_text.text = std::move(text);
        UiStatusSink sink(app->document_ui.status_text.get());
        // The text is rebuilt straight from memory, so that the app has a document model and a
        // diagram kind before a failure is set.
        rebuild_document(*app, nullptr, sink, RebuildMode::source_edit);
    }
    // The layout failed and left nothing to draw.
    void fail(LayoutFailure failure) {
        // The diagram must be emptied as well, since the failure alone does not show the banner
        // while something can be drawn.
        app->diagram_state = std::monostate{};
        set_layout_failure(*app, std::move(failure));
    }
    void update() { update_layout_failure_banner(*app, ui); }
    bool active(ui2::ElementId id) { return ui.find_element(id)->active; }
    std::string reason_text() { return ui.try_trait<ui2::LabelTrait>(state().banner_reason_id)->text; }
    ui2::ButtonTrait& engine_button() { return *ui.try_trait<ui2::ButtonTrait>(state().banner_engine_button_id); }
    ui2::ContextMenuTrait& engine_menu() {
        // The menu sits on the same element as the button, hence the same id as in engine_button.
        return *ui.try_trait<ui2::ContextMenuTrait>(state().banner_engine_button_id);
    }
    std::vector<std::string> menu_labels() {
        std::vector<std::string> labels;
        for (const ui2::ContextMenuItem& item : engine_menu().items) labels.push_back(item.label);
        return labels;
    }

    ui2::ElementId canvas = 0;
};

TEST_F(BannerTest, BuiltHiddenWithTitleAndButtons) {
    ASSERT_NE(state().banner_id, 0u);
    EXPECT_FALSE(active(state().banner_id));
    // The title and the Details button are looked up by name below the banner.
    const ui2::ElementId title = ui.find_descendant(state().banner_id, "layout_failure_banner_title");
    ASSERT_NE(title, 0u);
    EXPECT_EQ(ui.try_trait<ui2::LabelTrait>(title)->text, "The diagram could not be laid out");
    const ui2::ElementId details = ui.find_descendant(state().banner_id, "layout_failure_banner_details");
    ASSERT_NE(details, 0u);
    EXPECT_EQ(ui.try_trait<ui2::ButtonTrait>(details)->label, "Details");
    ui.try_trait<ui2::ButtonTrait>(details)->on_click();
    // Details leaves a request flag for the problems list and opens nothing itself.
    EXPECT_TRUE(state().problems_requested);
}

// Three conditions must hold together: a failure is set, the diagram is empty and a document is
// active. The steps below take away the failure and then the active path, and bring the path back.
TEST_F(BannerTest, ShownOnlyForAFailureWithNothingToDraw) {
    const LayoutFailure failure{"sequence", "no lifelines", LayoutStage::sequence_layout};
    fail(failure);
    update();
    EXPECT_TRUE(active(state().banner_id));
    // The reason line joins the first two fields of the failure: "sequence" goes in the brackets
    // and "no lifelines" after the colon.
    EXPECT_EQ(reason_text(), "Layout failed (sequence): no lifelines");
    EXPECT_FALSE(active(state().banner_engine_button_id)) << "no document model: only Details";

    set_layout_failure(*app, std::nullopt);
    update();
    EXPECT_FALSE(active(state().banner_id));
    // The banner remembers the failure it shows. That memory must go with the failure, or the same
    // failure coming back would look already handled.
    EXPECT_FALSE(state().bannered_layout_failure);

    const std::string path = app->active_path;
    app->active_path.clear();  // the workspace shows its empty state
    fail(failure);
    update();
    EXPECT_FALSE(active(state().banner_id));
    app->active_path = path;
    // The failure was not set again: restoring the path is enough to bring the banner back.
    update();
    EXPECT_TRUE(active(state().banner_id));
}

TEST_F(BannerTest, ADrawableDiagramKeepsTheBannerHidden) {
    open("flowchart TD\n  A --> B\n");
    ASSERT_FALSE(std::holds_alternative<std::monostate>(app->diagram_state));
    set_layout_failure(*app, LayoutFailure{"router", "no path", LayoutStage::edge_routing});
    update();
    EXPECT_FALSE(active(state().banner_id));
}

TEST_F(BannerTest, AFlowchartIsOfferedTheOtherEnginesOfItsMenu) {
    open("flowchart TD\n  A --> B\n");
    fail(LayoutFailure{"router", "no path", LayoutStage::edge_routing});
    update();
    ASSERT_TRUE(active(state().banner_id));
    const LayoutEngineKind in_effect = app->settings.layout.engine_for(diagram::DiagramType::Flowchart);
    std::vector<std::string> expected;
    for (const char* name : {"Dagre + libavoid", "Lumaret", "Graphviz (dot)", "ELK Layered"}) {
        // The engine that just failed is of no use as an alternative, so it is left out. The
        // menu's four engines minus this one give three, and the separator is dropped too.
        if (name != layout::engine_display_name(in_effect)) expected.emplace_back(name);
    }
    ASSERT_EQ(expected.size(), 3u) << "the engine in effect is one of the menu's";
    EXPECT_TRUE(active(state().banner_engine_button_id));
    EXPECT_EQ(engine_button().label, "Lay out with...");
    EXPECT_EQ(menu_labels(), expected);
    EXPECT_EQ(state().banner_engine_choices.size(), 3u);

    engine_button().on_click();
    // With several choices a click asks for the menu and picks nothing yet.
    EXPECT_TRUE(state().engine_menu_requested);
    EXPECT_FALSE(state().engine_choice_pending);

    // The same failure again recomputes nothing.
    state().banner_engine_choices = {LayoutEngineKind::graphviz};
    update();
    // The update consumes the menu request, so a single click opens the menu once.
    EXPECT_FALSE(state().engine_menu_requested);
    EXPECT_EQ(state().banner_engine_choices.size(), 1u);
}

TEST_F(BannerTest, OneChoiceAppliesAtOnceAndTheMenuIgnoresEntriesOutsideTheList) {
    // The choices are set directly, so this test needs neither a failure nor an update.
    state().banner_engine_choices = {LayoutEngineKind::graphviz};
    engine_button().on_click();
    EXPECT_FALSE(state().engine_menu_requested);
    EXPECT_TRUE(state().engine_choice_pending);
    EXPECT_EQ(state().chosen_engine, LayoutEngineKind::graphviz);

    state().engine_choice_pending = false;
    state().banner_engine_choices = {LayoutEngineKind::dagre, LayoutEngineKind::elk_layered};
    // With two choices the valid indexes are 0 and 1. An empty path, -1 and 2 must all leave the
    // pending flag unset.
    for (const std::vector<int>& path : {std::vector<int>{}, {-1}, {2}}) {
        engine_menu().on_select(path, "x", -1);
        EXPECT_FALSE(state().engine_choice_pending);
    }
    // The first index decides: 1 is elk_layered, and the 0 after it has no effect.
    engine_menu().on_select(std::vector<int>{1, 0}, "ELK Layered", -1);
    EXPECT_TRUE(state().engine_choice_pending);
    EXPECT_EQ(state().chosen_engine, LayoutEngineKind::elk_layered);
}

TEST_F(BannerTest, AChosenEngineIsStoredForTheKindAndTheDocumentLaidOutAgain) {
    open("flowchart TD\n  A --> B\n");
    const LayoutEngineKind in_effect = app->settings.layout.engine_for(diagram::DiagramType::Flowchart);
    // The pick must differ from the engine in effect, because choosing the one already in use can
    // count as no change and would lay out nothing.
    const LayoutEngineKind other =
        in_effect == LayoutEngineKind::graphviz ? LayoutEngineKind::dagre : LayoutEngineKind::graphviz;
    fail(LayoutFailure{"router", "no path", LayoutStage::edge_routing});
    update();
    // The two fields are set as a click would set them, engine and pending flag together.
    state().chosen_engine = other;
    state().engine_choice_pending = true;
    // One update carries out the choice and sets the visibility afterwards. In the other order the
    // banner would stay up for one more frame over a diagram that can already be drawn.
    update();
    EXPECT_FALSE(state().engine_choice_pending);
    EXPECT_EQ(app->settings.layout.engine_by_type[static_cast<std::size_t>(diagram::DiagramType::Flowchart)], other);
    EXPECT_FALSE(app->document_status.layout_failure) << "laid out again";
    EXPECT_FALSE(std::holds_alternative<std::monostate>(app->diagram_state));
    EXPECT_FALSE(active(state().banner_id)) << "a drawable diagram hides the banner in the same frame";
}

}  // namespace
}  // namespace app
