/*
 * Drives the activity bar and its feedback hint without a window or a real clock. The fixture
 * builds the bar once into a bare UI context; the tests then set control states directly and call
 * frame() with chosen times. What carries over from frame to frame is the ActivityBarIds record in
 * the app state, which holds the element ids, the hint's phase and its schedule. Times within a
 * test therefore have to rise, since each frame builds on what the earlier ones left behind.
 */
#include "app/shell/activity_bar.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/text/text_measure.hpp"

namespace app {
namespace {

class ActivityBarTest : public ::testing::Test {
protected:
    ActivityBarTest() : app(make_app_state()) {
        ui.set_viewport_size({1200.0f, 800.0f});
        root = ui.create(std::string("root"), 0);
        build_activity_bar(ui, *app, root);
    }

    ActivityBarIds& ids() { return app->activity_bar; }
    // An id without an element also gives false, so a false result proves only that nothing is
    // showing under that id.
    bool active(std::uint32_t id) const {
        const ui2::Element* e = ui.find_element(id);
        return e != nullptr && e->active;
    }
    std::string tooltip(std::uint32_t id) const {
        const auto* tip = ui.try_trait<ui2::TooltipTrait>(id);
        return tip != nullptr ? tip->text : "<none>";
    }
    // Writes the button state straight into the trait, with no pointer event. The id has to belong
    // to an element with a ButtonTrait, since the result isn't checked for null.
    void hover(std::uint32_t id, bool on) {
        ui.try_trait<ui2::ButtonTrait>(id)->state = on ? ui2::ControlState::Hovered : ui2::ControlState::Normal;
    }
    // Sets the app's clock as well as passing the time, because dismiss_feedback_hint takes no
    // time argument and has to find it in the app state.
    void frame(float now) {
        app->ui_clock = now;
        update_feedback_hint(ui, *app, now);
    }
    bool hint_exists() const { return ids().feedback_hint != 0 && ui.contains(app->activity_bar.feedback_hint); }
    const ActivityBarIds& ids() const { return app->activity_bar; }

    ui2::UIContext ui;
    std::unique_ptr<AppState> app;
    std::uint32_t root = 0;
};

TEST_F(ActivityBarTest, BuildsTheRailInOrderWithTheKnownIds) {
    const std::vector<std::uint32_t>& rows = ui.children_of(ids().bar);
    std::vector<std::string> names;
    // children_of yields element indices, not ids, hence element_at here where the rest of the
    // tests use find_element.
    for (std::uint32_t index : rows) names.push_back(ui.element_at(index)->name);
    const std::vector<std::string> expected{"brand",         "activity_bar_brand_gap", "btn_explorer", "btn_project",
                                            "btn_structure", "btn_problems",           "activity_bar_section_gap",
                                            "btn_ai",        "activity_bar_spacer",    "btn_feedback", "btn_help"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ui.find_id("activity_bar"), ids().bar);
    EXPECT_EQ(ui.find_id("strip_btn_explorer"), ids().files.second);
    EXPECT_EQ(ui.find_id("strip_btn_ai"), ids().ai_chat.second);
    EXPECT_EQ(ui.find_id("btn_ai_badge"), ids().ai_badge);
    EXPECT_NE(ui.find_id("brand_menu_chevron"), 0u);
    EXPECT_EQ(tooltip(ids().brand), "Korvane menu");
    EXPECT_EQ(tooltip(ids().problems.first), "Problems");
    EXPECT_EQ(tooltip(ids().help_button), "Help / Show tour");
    // Spacers lose the bar's gap of 2 on either side.
    EXPECT_FLOAT_EQ(ui.find("activity_bar_brand_gap")->height.value, 5.0f);
    // With the bar's gap of 2 on both sides, the heights of 5 and 6 leave 9 and 10 between the
    // neighbouring buttons.
    EXPECT_FLOAT_EQ(ui.find("activity_bar_section_gap")->height.value, 6.0f);
    for (RailButtonIds section : {ids().files, ids().project_model, ids().structure, ids().problems, ids().ai_chat}) {
        EXPECT_FALSE(active(section.second)) << "strips start hidden";
    }
    EXPECT_FALSE(active(ids().ai_badge));
}

TEST_F(ActivityBarTest, SelectingASectionShowsExactlyItsStrip) {
    const RailButtonIds sections[] = {ids().files, ids().project_model, ids().structure, ids().problems,
                                      ids().ai_chat};
    for (RailButtonIds chosen : sections) {
        // All five sections are set on every round, so the one chosen before is cleared by the
        // same loop and no reset is needed between rounds.
        for (RailButtonIds s : sections) set_rail_button_selected(ui, s, s == chosen);
        int shown = 0;
        for (RailButtonIds s : sections) shown += active(s.second) ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(active(chosen.second));
        const auto* button = ui.try_trait<ui2::ButtonTrait>(chosen.first);
        EXPECT_FLOAT_EQ(button->normal.color.b, 0.267f) << "the selected background";
    }
    set_rail_button_selected(ui, ids().problems, false);
    // Unselected means a fully transparent background, so alpha is what is compared here and not a
    // colour.
    EXPECT_FLOAT_EQ(ui.try_trait<ui2::ButtonTrait>(ids().problems.first)->normal.color.a, 0.0f);
    set_rail_button_selected(ui, {99999u, 0u}, true);  // unknown: nothing happens
}

TEST_F(ActivityBarTest, TheHintComesTwoSecondsAfterStartAndHidesAgain) {
    frame(0.0f);
    EXPECT_FALSE(hint_exists());
    frame(1.9f);
    EXPECT_FALSE(hint_exists());
    // 1.9 is too early and 2.0 is enough: a frame that falls exactly on the deadline counts as
    // due.
    frame(2.0f);
    ASSERT_TRUE(hint_exists());
    EXPECT_EQ(ids().hint_phase, ActivityBarIds::HintPhase::Shown);
    EXPECT_EQ(tooltip(ids().feedback_button), "") << "no tooltip while the hint speaks";
    frame(7.2f);
    EXPECT_EQ(ids().hint_phase, ActivityBarIds::HintPhase::Shown);
    // Shown at 2.0, the hint stays for 5.25 s, which gives 7.25, and then takes 0.25 s to hide,
    // which gives 7.5. Both sums are exact in a float, so rounding can't move the boundary.
    frame(7.25f);
    EXPECT_EQ(ids().hint_phase, ActivityBarIds::HintPhase::Hiding);
    frame(7.5f);
    EXPECT_FALSE(hint_exists());
    EXPECT_EQ(ids().hint_phase, ActivityBarIds::HintPhase::Idle);
    EXPECT_EQ(tooltip(ids().feedback_button), "Send feedback");
    frame(301.9f);
    EXPECT_FALSE(hint_exists());
    // The 300 s run from the showing at 2.0, not from the removal at 7.5, which would give 307.5.
    frame(302.0f);
    EXPECT_TRUE(hint_exists()) << "300 s after the last showing";
}

// Glyphs half as wide as the size the measurer is asked for.
class SizeWideGlyphs final : public ui2::IUITextMeasure {
public:
    // The width is bytes times pixel size times one half, so at 12 px each byte adds 6. It reveals
    // which font size the caller asked for.
    std::pair<float, float> measure(const ui2::text::SizedFont& font, std::string_view text,
                                    ui2::text::TextWrap) override {
        return {static_cast<float>(text.size() * static_cast<std::size_t>(font.quantised_px)) * 0.5f, 10.0f};
    }
    ui2::text::FontMetrics font_metrics(const ui2::text::SizedFont&) override { return {}; }
    std::span<const ui2::text::MeasuredLine> wrap_lines(const ui2::text::SizedFont&, std::string_view,
                                                        ui2::text::TextWrap,
                                                        std::vector<ui2::text::MeasuredLine>& out) override {
        return out;
    }
    ui2::text::CaretStops layout(const ui2::text::SizedFont&, std::string_view, ui2::text::TextWrap) override {
        return {};
    }
};

TEST_F(ActivityBarTest, TheHintIsAsWideAsItsLabelAtTwelvePixels) {
    SizeWideGlyphs glyphs;
    // The app state keeps a plain pointer to this local object and outlives it, so the pointer is
    // cleared at the end of the test. It is set before the hint is built, because the width is
    // taken from the measurer then.
    app->font_resources.set_text_measurer(&glyphs);
    frame(0.0f);
    frame(2.0f);
    ASSERT_TRUE(hint_exists());
    const std::uint32_t text = ui.find_id("feedback_hint_text");
    ASSERT_NE(text, 0u);
    // "Send feedback": 13 glyphs of 6 px, and 10 px on either side.
    EXPECT_EQ(ui.find_element(text)->width, ui2::Size::fixed(13 * 6.0f + 20.0f));
    app->font_resources.set_text_measurer(nullptr);
}

TEST_F(ActivityBarTest, HoveringWhenDueSkipsThatShowing) {
    frame(0.0f);
    hover(ids().feedback_button, true);
    // The showing due at 2.0 is used up, not postponed. Once the pointer has left, 3.0 still shows
    // nothing, and the next one comes at 2 + 300 = 302.
    frame(2.0f);
    EXPECT_FALSE(hint_exists());
    hover(ids().feedback_button, false);
    frame(3.0f);
    EXPECT_FALSE(hint_exists());
    frame(302.0f);
    EXPECT_TRUE(hint_exists());
}

TEST_F(ActivityBarTest, HoveringTheHintStartsHidingIt) {
    frame(0.0f);
    frame(2.0f);
    ASSERT_TRUE(hint_exists());
    hover(ids().feedback_hint, true);
    // Hovering cuts the showing short: hiding starts at 2.1 instead of 7.25, and the same 0.25 s
    // later, at 2.35, the element is gone.
    frame(2.1f);
    EXPECT_EQ(ids().hint_phase, ActivityBarIds::HintPhase::Hiding);
    frame(2.35f);
    EXPECT_FALSE(hint_exists());
}

TEST_F(ActivityBarTest, AModalRemovesTheHintAndTheScheduleResumes) {
    frame(0.0f);
    frame(2.0f);
    ASSERT_TRUE(hint_exists());
    ui2::ElementBuilder content;
    content.name("dialog").size(ui2::Size::fixed(100.0f), ui2::Size::fixed(100.0f));
    const ui2::ModalIds modal = ui2::open_modal(ui, content.build(), {}, {});
    // A modal skips the hiding phase: one frame takes the hint from shown to removed and idle.
    frame(3.0f);
    EXPECT_FALSE(hint_exists());
    EXPECT_EQ(ids().hint_phase, ActivityBarIds::HintPhase::Idle);
    ui2::close_modal(ui, modal.overlay);
    // Closing the modal doesn't bring the hint back. The next showing was already fixed at 302
    // when the hint appeared at 2.0.
    frame(4.0f);
    EXPECT_FALSE(hint_exists());
    frame(301.9f);
    EXPECT_FALSE(hint_exists());
    frame(302.0f);
    EXPECT_TRUE(hint_exists()) << "the time scheduled at the showing";

    app->onboarding_tour_state = 1;
    frame(303.0f);
    EXPECT_FALSE(hint_exists()) << "the tour removes it too";
}

TEST_F(ActivityBarTest, DismissingHidesAtOnceAndMovesTheNextShowing) {
    frame(0.0f);
    frame(2.0f);
    ASSERT_TRUE(hint_exists());
    // Only the clock is moved here. A call to frame() would also run the hint's update, and the
    // test needs the effect of the dismissal alone.
    app->ui_clock = 3.0f;
    dismiss_feedback_hint(ui, *app);
    // The dismissal itself makes the hint inactive; by the end of the next frame the element is
    // gone as well.
    EXPECT_FALSE(active(ids().feedback_hint));
    frame(3.0f);
    EXPECT_FALSE(hint_exists());
    frame(302.9f);
    EXPECT_FALSE(hint_exists());
    // The schedule now counts from the dismissal: 3 + 300 = 303, where an undisturbed hint would
    // have returned at 302.
    frame(303.0f);
    EXPECT_TRUE(hint_exists());
}

// Uses no fixture, because the fixture's constructor would build the bar. Without a feedback
// button the update leaves even the deadline unset.
TEST(ActivityBarHint, NothingRunsWithoutTheFeedbackButton) {
    ui2::UIContext ui;
    std::unique_ptr<AppState> app = make_app_state();
    update_feedback_hint(ui, *app, 10.0f);
    EXPECT_EQ(app->activity_bar.feedback_hint, 0u);
    EXPECT_FALSE(app->activity_bar.hint_deadline_set);
}

}  // namespace
}  // namespace app
