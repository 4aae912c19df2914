// Processor lists of the frame driver: ordering, ids, the skip rules and the
// refusals while a list runs.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system_fixture.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

using system_test::SystemTest;
using ui2::InputState;
using ui2::runtime::InputProcessorRecord;

// One row of the skip table: the processor's priority and always-run flag, the state of the frame
// before it, and whether it should run.
struct SkipCase {
    const char* name;
    int32_t priority;
    bool always_run;
    bool consumed_before;
    bool modal_open;
    bool pointer_claimed;
    bool runs;
};

class SkipRules : public ::testing::TestWithParam<SkipCase> {};

// The list holds a single processor, so the outcome depends on the skip rules alone and not on its
// neighbours.
TEST_P(SkipRules, DecideWhetherTheProcessorRuns) {
    const SkipCase& c = GetParam();
    ui2::UIContext ctx;
    ui2::input::Input source;
    InputState state;
    state.pointer_claimed = c.pointer_claimed;
    bool ran = false;
    // The record is filled by position: priority, always-run flag as 0 or 1, id, callable.
    const std::vector<InputProcessorRecord> list{
        {c.priority, c.always_run ? 1 : 0, 1, [&](ui2::UIContext&, const InputState&, const auto&) {
             ran = true;
             return false;
         }}};
    const bool consumed =
        ui2::runtime::run_input_processors(list, ctx, state, source, c.consumed_before, c.modal_open);
    EXPECT_EQ(ran, c.runs);
    // The processor returns false, so the result must equal the value passed in: an earlier
    // consumption is not forgotten and none is made up.
    EXPECT_EQ(consumed, c.consumed_before);
}

// Three rules meet here. A consumed frame skips processors that are not always-run. An open modal
// skips priority 145 even when it is always-run, while 146 runs. A claimed pointer skips priority
// 110 although nothing was consumed, unless it is always-run, and leaves 111 alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkipRules,
    ::testing::Values(SkipCase{"PlainRuns", 300, false, false, false, false, true},
                      SkipCase{"ConsumedSkipsPlain", 300, false, true, false, false, false},
                      SkipCase{"ConsumedKeepsAlwaysRun", 300, true, true, false, false, true},
                      SkipCase{"ModalSkipsShortcutsEvenAlwaysRun", 145, true, false, true, false, false},
                      SkipCase{"ModalLeavesOtherPriorities", 146, false, false, true, false, true},
                      SkipCase{"ClaimedSkipsPointerProcessorWithNothingConsumed", 110, false, false, false, true,
                               false},
                      SkipCase{"ClaimedKeepsAlwaysRunPointerProcessor", 110, true, true, false, true, true},
                      SkipCase{"ClaimedLeavesOtherPriorities", 111, false, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessorDispatch, ConsumingProcessorStopsLaterPlainOnesButNotAlwaysRun) {
    ui2::UIContext ctx;
    ui2::input::Input source;
    std::vector<int> ran;
    // Builds a record that notes its tag and then returns `consume`. The records share priority 0,
    // so their place in the list sets the order.
    auto rec = [&](int tag, bool always, bool consume) {
        return InputProcessorRecord{0, always ? 1 : 0, static_cast<uint64_t>(tag),
                                    [&ran, tag, consume](ui2::UIContext&, const InputState&, const auto&) {
                                        ran.push_back(tag);
                                        return consume;
                                    }};
    };
    const std::vector<InputProcessorRecord> list{rec(1, false, true), rec(2, false, false), rec(3, true, false)};
    // Record 1 consumes, 2 is plain and gets skipped, 3 is always-run and still runs. The false
    // that 3 returns does not undo the overall true.
    EXPECT_TRUE(ui2::runtime::run_input_processors(list, ctx, InputState{}, source, false, false));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

class Registration : public SystemTest {
protected:
    // Priorities of the list in run order.
    std::vector<int32_t> priorities() const {
        std::vector<int32_t> out;
        for (const auto& p : ui.input_processors()) out.push_back(p.priority);
        return out;
    }
};

TEST_F(Registration, BuiltinsTakeTheFirstIdsAndRunByPriority) {
    // Input and post-layout processors count their ids separately, both from 1, so the next ones
    // handed out below are 11 and 7.
    EXPECT_EQ(ui.builtin_input_processor_ids(), (std::array<uint64_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(ui.builtin_post_layout_processor_ids(), (std::array<uint64_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(priorities(), (std::vector<int32_t>{100, 145, 150, 200, 300, 400, 410, 500, 600, 700}));
    for (const auto& p : ui.post_layout_processors()) EXPECT_EQ(p.priority, 100);

    auto never = [](ui2::UIContext&, const InputState&, const ui2::input::IUIInputSource&) { return false; };
    EXPECT_EQ(ui.add_input_processor(250, false, never), 11u);
    EXPECT_EQ(ui.add_post_layout_processor(50, [](ui2::UIContext&, const InputState&) {}), 7u);
    // Priority 50 sorts ahead of the built-ins at 100, although it was registered last.
    EXPECT_EQ(ui.post_layout_processors().front().id, 7u);
}

TEST_F(Registration, EqualPrioritiesRunInRegistrationOrderAndLowerFirst) {
    std::vector<std::string> ran;
    // The tag is copied into the returned callable because the parameter is gone once tagged()
    // returns; `ran` refers to the test's own vector.
    auto tagged = [&ran](std::string tag) {
        return [&ran, tag](ui2::UIContext&, const InputState&, const ui2::input::IUIInputSource&) {
            ran.push_back(tag);
            return false;
        };
    };
    ui.add_input_processor(900, false, tagged("a"));
    ui.add_input_processor(900, false, tagged("b"));
    ui.add_input_processor(800, false, tagged("c"));
    frame();
    // "c" was added last but has the lower number; "a" and "b" tie at 900 and keep the order in
    // which they were registered.
    EXPECT_EQ(ran, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(Registration, EmptyCallablesAreRefused) {
    // Ids start at 1, which leaves 0 free to report a refusal.
    EXPECT_EQ(ui.add_input_processor(900, true, {}), 0u);
    EXPECT_EQ(ui.add_post_layout_processor(900, {}), 0u);
    EXPECT_TRUE(log.has(ui2::log::Level::Error, "Cannot register an empty input processor"));
    EXPECT_TRUE(log.has(ui2::log::Level::Error, "Cannot register an empty post-layout processor"));
    EXPECT_EQ(ui.input_processors().size(), 10u);
    frame();  // nothing empty is called
}

TEST_F(Registration, RemovalDropsOnlyThatIdAndIgnoresZero) {
    int runs = 0;
    const uint64_t id = ui.add_input_processor(900, false, [&](auto&, const auto&, const auto&) {
        ++runs;
        return false;
    });
    // A refused registration returns 0, so handing that on to removal must do nothing: the 10
    // built-ins and the new processor still make 11.
    ui.remove_input_processor(0);
    EXPECT_EQ(ui.input_processors().size(), 11u);
    ui.remove_input_processor(id);
    EXPECT_EQ(ui.input_processors().size(), 10u);
    frame();
    EXPECT_EQ(runs, 0);
}

TEST_F(Registration, ChangesFromInsideARunningListAreRefused) {
    // Starting at 99, which is not the refusal value, means that a 0 afterwards proves the inner
    // call was made and refused.
    uint64_t added = 99;
    uint64_t added_post = 99;
    // Adding or removing here would change the list while it is being walked. The body tries both,
    // with built-in id 1 as the one to remove.
    const uint64_t self = ui.add_input_processor(900, false, [&](auto&, const auto&, const auto&) {
        added = ui.add_input_processor(1, true, [](auto&, const auto&, const auto&) { return false; });
        ui.remove_input_processor(1);
        return false;
    });
    ui.add_post_layout_processor(900, [&](auto&, const auto&) {
        added_post = ui.add_post_layout_processor(1, [](auto&, const auto&) {});
        ui.remove_post_layout_processor(1);
    });
    frame();
    EXPECT_EQ(added, 0u);
    EXPECT_EQ(added_post, 0u);
    // 10 built-ins plus `self` make 11, and 6 plus 1 make 7: the refused calls neither added an
    // entry nor removed id 1.
    EXPECT_EQ(ui.input_processors().size(), 11u);
    EXPECT_EQ(ui.post_layout_processors().size(), 7u);
    for (const char* line : {"Cannot register input processor during update()",
                             "Cannot unregister input processor during update()",
                             "Cannot register post-layout processor during update()",
                             "Cannot unregister post-layout processor during update()"}) {
        EXPECT_TRUE(log.has(ui2::log::Level::Error, line)) << line;
    }
    // Outside the run the same calls work again.
    ui.remove_input_processor(self);
    EXPECT_EQ(ui.input_processors().size(), 10u);
}

}  // namespace

namespace {

// Every widget body records its name; the named one consumes.
class BuiltinBodies : public SystemTest {
protected:
    // Points the widget hooks at recorders. Calling it again overwrites them, so a test can switch
    // the consumer between frames; a consumer that matches no body name leaves the frame
    // unconsumed.
    void install(const std::string& consumer = "") {
        auto& h = ui2::runtime::widget_hooks();
        auto body = [this, consumer](std::string name) {
            // The generic parameter pack accepts whatever arguments a hook passes, so one recorder
            // fits hooks with different signatures. `consumer` and `name` are copied because the
            // callable outlives this call.
            return [this, consumer, name](auto&&...) {
                calls.push_back(name);
                return name == consumer;
            };
        };
        // For hooks that return nothing and so cannot consume. Toasts belong here even though they
        // run among the input bodies.
        auto frame_body = [this](std::string name) { return [this, name](auto&&...) { calls.push_back(name); }; };
        h.popup_dismissal = body("popups");
        h.drag_and_drop = body("drag");
        h.modal_dismissal = body("modal");
        h.context_menus = body("context_menu");
        h.dropdowns = body("dropdowns");
        h.toasts = frame_body("toasts");
        h.menu_bar = body("menu_bar");
        h.list_boxes = body("list_boxes");
        h.sliders = frame_body("sliders");
        h.number_inputs = frame_body("number_inputs");
        // Written out instead of using frame_body, to check that the time step handed to the hook
        // is the frame time of the input state.
        h.tables = [this](ui2::UIContext&, const InputState& s, float dt) {
            calls.push_back("tables");
            EXPECT_EQ(dt, s.frame_time);
        };
        h.charts = frame_body("charts");
        h.color_pickers = frame_body("color_pickers");
        // Comparing mouse positions checks that the source passed to the hook agrees with the
        // fixture's input.
        h.file_dialogs = [this](ui2::UIContext&, const InputState&, const ui2::input::IUIInputSource& src) {
            calls.push_back("file_dialogs");
            EXPECT_EQ(src.mouse_position(), ui.input().mouse_position());
        };
    }
    std::vector<std::string> calls;
};

TEST_F(BuiltinBodies, RunInPriorityOrderWithTheirFlags) {
    const std::vector<std::string> post{"sliders", "number_inputs", "tables", "charts", "color_pickers", "file_dialogs"};
    // These bodies run after layout and are expected in every case, whatever the input bodies
    // consumed.
    auto with_post = [&](std::vector<std::string> input) {
        input.insert(input.end(), post.begin(), post.end());
        return input;
    };
    struct Case {
        std::string consumer;
        std::vector<std::string> want;
    };
    // The context_menu row loses just menu_bar: drag and modal run before the consumer, and
    // dropdowns, list_boxes and toasts are always-run.
    const Case cases[] = {
        {"", with_post({"drag", "modal", "context_menu", "dropdowns", "list_boxes", "toasts", "menu_bar"})},
        // Drag and drop consumes: only the always-run bodies follow.
        {"drag", with_post({"drag", "dropdowns", "list_boxes", "toasts"})},
        {"context_menu", with_post({"drag", "modal", "context_menu", "dropdowns", "list_boxes", "toasts"})},
    };
    for (const Case& c : cases) {
        install(c.consumer);
        // The recorders append to one vector, so without this the second case would still contain
        // the names of the first.
        calls.clear();
        const auto result = frame();
        EXPECT_EQ(calls, c.want) << "consumer '" << c.consumer << "'";
        EXPECT_EQ(result.handled, !c.consumer.empty());
    }
}

TEST_F(BuiltinBodies, PopupDismissalRunsOnlyWhilePopupsExist) {
    install("popups");
    // No popup is open yet, so the dismissal hook is not called, although it is installed as the
    // consumer.
    frame();
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "popups") == calls.end());
    const ui2::ElementId anchor = box("anchor", {0, 0}, {10, 10});
    ui2::Element popup;
    popup.name = "popup";
    // A non-zero result is required before going on, as without an open popup the rest would only
    // repeat the first frame.
    ASSERT_NE(ui2::open_popup(ui.context(), anchor, std::move(popup), true, {}), 0u);
    calls.clear();
    const auto result = frame();
    ASSERT_FALSE(calls.empty());
    // Dismissal comes ahead of the other bodies, so when it consumes, plain ones after it such as
    // menu_bar are skipped.
    EXPECT_EQ(calls.front(), "popups");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "menu_bar"), 0) << "consumed frame ran a plain body";
    EXPECT_TRUE(result.handled);
}

}  // namespace
