#include "app/bootstrap/idle_deadline.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/app_state.hpp"
#include "tests/bootstrap/save_fixture.hpp"

namespace app {
namespace {

using testing::SteeredStorage;

constexpr std::int64_t kNow = 5'000'000'000'000;

SteeredStorage& install_storage(AppState& app) {
    auto storage = std::make_unique<SteeredStorage>();
    SteeredStorage& installed = *storage;
    app.storage_backend = std::move(storage);
    return installed;
}

void arm_autosave(AppState& app, float seconds) {
    app.autosave.armed = true;
    app.autosave.seconds = seconds;
}

TEST(IdleDeadline, TheEarliestTimerOfTheApplicationDecides) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> arrange;
        std::optional<std::int64_t> after_now;  // none: no deadline
    };
    const Case cases[] = {
        {"nothing waits", [](AppState&) {}, std::nullopt},
        {"a backend without background work", [](AppState& app) { install_storage(app); }, std::nullopt},
        {"an autosave armed at 0.4 s", [](AppState& app) { arm_autosave(app, 0.4f); }, 600'000'000},
        {"an autosave already due", [](AppState& app) { arm_autosave(app, 1.5f); }, -500'000'000},
        {"an armed autosave while editing is blocked",
         [](AppState& app) {
             arm_autosave(app, 0.4f);
             app.document_mutation_in_progress = true;
         },
         std::nullopt},
        {"the watcher's next check", [](AppState& app) { app.change_watcher.watch("flow.mmd", ""); },
         2'000'000'000},
        {"a past version on show silences the watcher and the autosave",
         [](AppState& app) {
             app.change_watcher.watch("flow.mmd", "");
             arm_autosave(app, 0.4f);
             app.previewing_local_history = true;
         },
         std::nullopt},
        {"a pending rebuild", [](AppState& app) { app.document_text.rebuild_pending = true; }, 250'000'000},
        {"an awaited ELK layout", [](AppState& app) { app.elk.fallback_code = 1; }, 250'000'000},
        {"an ELK answer to lay out", [](AppState& app) { app.elk.pending = ElkLayoutOutcome{}; }, 250'000'000},
        {"a backend that wants polling", [](AppState& app) { install_storage(app).pending_work = true; },
         250'000'000},
        {"the feedback hint's next step",
         [](AppState& app) {
             app.activity_bar.feedback_button = 7;
             app.activity_bar.hint_deadline_set = true;
             app.ui_clock = 10.0f;
             app.activity_bar.hint_deadline = 10.5f;
         },
         500'000'000},
        {"a feedback hint step already due",
         [](AppState& app) {
             app.activity_bar.feedback_button = 7;
             app.activity_bar.hint_deadline_set = true;
             app.ui_clock = 10.0f;
             app.activity_bar.hint_deadline = 9.0f;
         },
         0},
        {"no feedback button, no hint deadline",
         [](AppState& app) {
             app.activity_bar.hint_deadline_set = true;
             app.activity_bar.hint_deadline = 10.5f;
         },
         std::nullopt},
        {"polling beats a later watcher check",
         [](AppState& app) {
             app.change_watcher.watch("flow.mmd", "");
             app.document_text.rebuild_pending = true;
         },
         250'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        c.arrange(app);
        const std::optional<std::int64_t> deadline = next_service_deadline(app, kNow);
        ASSERT_EQ(deadline.has_value(), c.after_now.has_value());
        if (deadline) {
            EXPECT_EQ(*deadline - kNow, *c.after_now);
        }
    }
}

TEST(IdleDeadline, AnAutosaveDueBeforeThePollingStepCutsTheWaitShorter) {
    AppState app;
    arm_autosave(app, 0.9f);
    app.document_text.rebuild_pending = true;
    const std::optional<std::int64_t> deadline = next_service_deadline(app, kNow);
    ASSERT_TRUE(deadline.has_value());
    EXPECT_GT(*deadline, kNow);
    EXPECT_LT(*deadline, kNow + kPollingStepNs);
}

}  // namespace
}  // namespace app
