#include "app/pipeline/status_sinks.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

// Counts the runs of one binding that reads the value.
struct Binding {
    explicit Binding(ui2::ReactiveContext& context, ui2::Value<std::string>& value)
        : effect(context, [this, &value] {
              value.get();
              ++runs;
          }) {
        effect.run();
        runs = 0;
    }
    int runs = 0;
    ui2::Effect effect;
};

TEST(StatusSinks, TheUiSinkNotifiesOnlyWhenTheTextChanges) {
    struct Step {
        std::string text;
        std::string held;
        int runs;
    };
    const std::string with_zero("a\0b", 3);
    const Step steps[] = {
        {"", "", 0},                 // empty over empty
        {"Flowchart", "Flowchart", 1},
        {"Flowchart", "Flowchart", 1},
        {std::string("a"), "a", 2},
        {with_zero, with_zero, 3},   // compared by length, not up to the zero byte
        {with_zero, with_zero, 3},
        {"", "", 4},
    };
    ui2::ReactiveContext context;
    ui2::Value<std::string> status(context);
    Binding binding(context, status);
    UiStatusSink sink(&status);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        sink.set_status(step.text);
        EXPECT_EQ(status.peek(), step.held);
        EXPECT_EQ(binding.runs, step.runs);
    }
}

// The command line's sink writes nothing anywhere: its output stays the
// export's alone.
TEST(StatusSinks, TheNullSinkDropsEveryText) {
    NullStatusSink sink;
    IPipelineStatusSink& any = sink;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    any.set_status("Unknown diagram type");
    any.set_status(std::string_view("\0", 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace app
