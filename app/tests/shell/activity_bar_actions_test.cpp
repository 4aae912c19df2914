/*
 * Drives the activity bar's buttons and checks what they leave in the application state. Section
 * buttons request a sidebar section, help restarts the tour, and feedback opens a form through a
 * function passed in, so no real browser is needed. A recording analytics client shows which
 * events were sent.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/analytics/analytics.hpp"
#include "sidebar_fixture.hpp"
#include "ui2/runtime/reactive.hpp"

namespace app {
namespace {

// Writes each event down as its name, a space and its properties as JSON, so an event without
// properties reads "feedback_opened {}".
class RecordingAnalytics final : public analytics::IAnalytics {
public:
    explicit RecordingAnalytics(std::vector<std::string>& events) : events_(events) {}
    void enable(bool) override {}
    void identify(const std::string&) override {}
    void reset() override {}
    void capture(const std::string& event, const nlohmann::json& properties) override {
        events_.push_back(event + " " + properties.dump());
    }

private:
    std::vector<std::string>& events_;
};

class ActivityBarActionsTest : public testing::SidebarFixture {
protected:
    // The constructor body runs after the events vector is built, so the client can hold a
    // reference to it.
    ActivityBarActionsTest() { app->analytics = std::make_unique<RecordingAnalytics>(events); }
    std::vector<std::string> events;
};

TEST_F(ActivityBarActionsTest, SectionButtonsRequestTheirSection) {
    const ActivityBarIds& bar = app->activity_bar;
    const std::pair<std::uint32_t, SidebarSection> cases[] = {
        {bar.project_model.first, SidebarSection::Project}, {bar.files.first, SidebarSection::Explorer},
        {bar.structure.first, SidebarSection::Structure},   {bar.problems.first, SidebarSection::Problems},
        {bar.ai_chat.first, SidebarSection::Ai},
    };
    for (const auto& [button, section] : cases) {
        SCOPED_TRACE(sidebar_section_name(section));
        // Cleared before each click, so a request left by the previous button cannot pass for this
        // one.
        state().pending = false;
        click(button);
        EXPECT_TRUE(state().pending);
        EXPECT_EQ(state().pending_section, section);
    }
}

TEST_F(ActivityBarActionsTest, HelpStartsTheTourFromItsFirstStep) {
    // Starts in the middle of the tour, so that going back to step 1 is visible.
    app->onboarding_tour_state = 4;
    click(app->activity_bar.help_button);
    EXPECT_EQ(app->onboarding_tour_state, 1);
    EXPECT_TRUE(app->onboarding_tour_open_requested);
}

TEST_F(ActivityBarActionsTest, FeedbackWithoutABrowserSaysSoOnceAndRecordsNothing) {
    ui2::Value<std::string>& status = *app->document_ui.status_text;
    int notified = 0;
    ui2::Effect watch(app->reactive, [&] {
        status.get();
        ++notified;
    });
    // The first run reads the status and so subscribes the effect to it. That run counts too,
    // hence the reset to zero afterwards.
    watch.run();
    notified = 0;
    int attempts = 0;
    // Plays the part of a browser that will not open and counts how often it was asked.
    const auto no_browser = [&attempts] {
        ++attempts;
        return false;
    };
    open_feedback_form(ui, *app, no_browser);
    EXPECT_EQ(status.peek(), "Could not open the feedback form");
    EXPECT_EQ(notified, 1);
    open_feedback_form(ui, *app, no_browser);
    // Both clicks try the browser, but the second sets a text that is already there, so watchers
    // are not woken again.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(notified, 1) << "the same text notifies nobody";
    EXPECT_TRUE(events.empty());
    // The click still ends the hint; the next one comes 300 s later.
    EXPECT_EQ(app->activity_bar.hint_phase, ActivityBarIds::HintPhase::Hiding);
    EXPECT_FLOAT_EQ(app->activity_bar.next_hint_time, app->ui_clock + kFeedbackHintInterval);
}

TEST_F(ActivityBarActionsTest, FeedbackInTheBrowserIsRecorded) {
    const std::string status_before = app->document_ui.status_text->peek();
    open_feedback_form(ui, *app, [] { return true; });
    EXPECT_EQ(events, std::vector<std::string>{"feedback_opened {}"});
    EXPECT_EQ(app->document_ui.status_text->peek(), status_before);
    // Without an analytics client nothing is sent and nothing breaks.
    app->analytics.reset();
    // The client pointer is null by now, so this call passes as long as it returns without
    // crashing.
    open_feedback_form(ui, *app, [] { return true; });
}

}  // namespace
}  // namespace app
