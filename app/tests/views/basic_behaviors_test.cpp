/*
 * Tests the Gantt, sequence and image view behaviours, and the bounds computed for a diagram
 * state. Each test puts a hand-built state into the shared AppState and queries a behaviour made
 * over that app, so positions are known exactly and no layout has to run. The flowchart bounds
 * test instead uses the document opened by the fixture.
 */
#include "app/views/basic_behaviors.hpp"

#include <memory>
#include <variant>

#include <gtest/gtest.h>

#include "app/views/content_bounds.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "ui2/assets/image_data.hpp"

namespace app {
namespace {

diagram::layout::gantt::GanttBarLayout bar(const std::string& id, ui2::Rect box) {
    diagram::layout::gantt::GanttBarLayout made;
    made.task_id = id;
    made.box = box;
    return made;
}

// `open` is declared before `app` because `app` is a reference into it.
struct BasicBehaviors : ::testing::Test {
    BasicBehaviors() : open(testing::open_document(testing::kCommentedFlowchart)), app(*open.app) {}

    // Replaces the app's diagram state with three bars for two tasks, plus a third task without a
    // bar. The returned reference points into the variant and ends when another kind of state is
    // assigned.
    GanttState& gantt() {
        app.diagram_state = GanttState{};
        GanttState& state = std::get<GanttState>(app.diagram_state);
        diagram::layout::gantt::GanttSectionLayout section;
        // "t1" gets two bars on purpose: only the first one answers hits, so the point (220, 10)
        // inside the second, which spans x 200 to 250, finds nothing.
        section.bars = {bar("t1", {0, 0, 50, 20}), bar("t2", {60, 30, 50, 20}), bar("t1", {200, 0, 50, 20})};
        state.layout.sections.push_back(section);
        diagram::gantt::GanttSection tasks;
        diagram::gantt::GanttTask linked;
        linked.id = "t1";
        linked.label = "Design";
        // With two links on a task, the first is the one that is followed.
        linked.links = {{"https://example.com/design", 0}, {"https://example.com/other", 1}};
        diagram::gantt::GanttTask scripted;
        scripted.id = "t2";
        scripted.label = "Build";
        // A scheme that must never reach the launcher.
        scripted.links = {{"javascript:alert(1)", 0}};
        diagram::gantt::GanttTask bare;
        bare.id = "t3";
        tasks.tasks = {linked, scripted, bare};
        state.model.sections.push_back(tasks);
        return state;
    }

    testing::OpenDocument open;
    AppState& app;
};

TEST_F(BasicBehaviors, GanttBarsAreHitThroughTheFirstBarOfTheirTask) {
    gantt();
    const GanttViewBehavior behavior(app);
    const struct {
        glm::vec2 point;
        std::optional<std::string> hit;
    } cases[] = {
        {{0, 0}, "t1"}, {{50, 20}, "t1"}, {{80, 40}, "t2"}, {{220, 10}, std::nullopt}, {{55, 25}, std::nullopt},
    };
    // Edges count as inside: (50, 20) is the far corner of the first bar and still hits "t1",
    // while (55, 25) lies in the gap before "t2".
    for (const auto& entry : cases) EXPECT_EQ(behavior.hit_test(entry.point), entry.hit) << entry.point.x;
    EXPECT_TRUE(behavior.supports_node_properties());
    EXPECT_FALSE(behavior.supports_marquee_selection());

    const std::optional<InlineEditTarget> target = behavior.node_text_edit_target("t2", false, {});
    ASSERT_TRUE(target);
    EXPECT_EQ(target->text, "Build");
    EXPECT_EQ(target->rect, glm::vec4(60, 30, 50, 20));
    EXPECT_EQ(target->mode, InlineEditMode::gantt_task);
    // "t3" is in the model but has no bar, so there is no rectangle for an editor.
    EXPECT_FALSE(behavior.node_text_edit_target("t3", false, {}));

    // The behaviour was made before this change, so it must look up the state on each call and
    // cope with one that is no longer a Gantt chart.
    app.diagram_state = std::monostate{};
    EXPECT_FALSE(behavior.hit_test({0, 0}));
    EXPECT_FALSE(behavior.link_target_of("t1"));
}

TEST_F(BasicBehaviors, ATaskLinkOpensOnlyThroughTheCheckedLauncher) {
    gantt();
    const GanttViewBehavior behavior(app);
    std::vector<std::string> launched;
    const UrlLauncher record = [&launched](const std::string& url) {
        launched.push_back(url);
        return true;
    };
    EXPECT_EQ(behavior.link_target_of("t1"), "https://example.com/design");
    EXPECT_TRUE(open_node_link(behavior, "t1", record));
    EXPECT_FALSE(open_node_link(behavior, "t2", record));
    EXPECT_FALSE(open_node_link(behavior, "t3", record));
    EXPECT_FALSE(open_node_link(behavior, "nobody", record));
    // The refused link, the task without links and the unknown id must not reach the launcher at
    // all, beyond returning false.
    ASSERT_EQ(launched.size(), 1u);
    // rfind from position 0 tests for a prefix, so the launched address may carry something after
    // it.
    EXPECT_EQ(launched.front().rfind("https://example.com/design", 0), 0u);
}

TEST_F(BasicBehaviors, SequenceParticipantsAreHitThroughHeadAndFootBoxes) {
    app.diagram_state = SequenceState{};
    SequenceState& state = std::get<SequenceState>(app.diagram_state);
    for (const char* id : {"alice", "bob"}) {
        diagram::sequence::ParticipantInfo info;
        info.id = id;
        state.model.participants.push_back(info);
    }
    diagram::layout::seqdiag::ParticipantBox alice;
    alice.width = 80;
    alice.height = 40;
    // The foot box covers x 0 to 80 and y 300 to 340, so (40, 320) hits it, and the last value
    // marks it as drawn.
    alice.foot_box = {0, 300, 80, 40, true};
    diagram::layout::seqdiag::ParticipantBox bob;
    bob.x = 100;
    bob.width = 80;
    bob.height = 40;
    bob.foot_box = {100, 300, 80, 40, false};  // not drawn
    state.layout.participant_boxes["alice"] = alice;
    state.layout.participant_boxes["bob"] = bob;

    const SequenceViewBehavior behavior(app);
    EXPECT_EQ(behavior.hit_test({40, 20}), "alice");
    EXPECT_EQ(behavior.hit_test({40, 320}), "alice");
    EXPECT_EQ(behavior.hit_test({140, 20}), "bob");
    // The point lies within bob's foot box by its numbers, but a box that is not drawn cannot be
    // hit.
    EXPECT_FALSE(behavior.hit_test({140, 320}));
    EXPECT_FALSE(behavior.node_text_edit_target("alice", false, {}));
    EXPECT_FALSE(behavior.supports_node_properties());
}

TEST_F(BasicBehaviors, AnImageIsMeasuredOnlyWithBothSides) {
    const struct {
        std::int32_t width, height;
        bool bounded;
    } cases[] = {{640, 480, true}, {0, 480, false}, {640, 0, false}};
    for (const auto& entry : cases) {
        auto data = std::make_shared<ui2::assets::ImageData>();
        data->width = entry.width;
        data->height = entry.height;
        app.diagram_state = ImageState{data, "picture.png"};
        const ImageViewBehavior behavior(app);
        const std::optional<ContentBounds> bounds = behavior.content_bounds();
        ASSERT_EQ(bounds.has_value(), entry.bounded) << entry.width << "x" << entry.height;
        if (bounds) {
            EXPECT_EQ(bounds->size, glm::vec2(640, 480));
            // Half of each side with the corner at the origin: 640 / 2 = 320 and 480 / 2 = 240.
            EXPECT_EQ(bounds->centre, glm::vec2(320, 240));
            EXPECT_EQ(bounds->min, glm::vec2(0, 0));
        }
        EXPECT_FALSE(behavior.hit_test({10, 10}));
    }
    // A state without image data has no bounds either, so the data must be checked before its
    // sides are read.
    app.diagram_state = ImageState{};
    EXPECT_FALSE(ImageViewBehavior(app).content_bounds());
}

TEST_F(BasicBehaviors, FlowchartBoundsAreCentredAndGrowByTheTitle) {
    const std::optional<ContentBounds> plain = content_bounds_of(app.diagram_state, "");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->centre, plain->min + plain->size * 0.5f);
    const std::optional<ContentBounds> titled = content_bounds_of(app.diagram_state, "Checkout");
    ASSERT_TRUE(titled);
    // The title has to add more than 24 units of height to the same diagram.
    EXPECT_GT(titled->size.y, plain->size.y + 24.0f);
    // A title alone gives no bounds when there is no diagram under it.
    EXPECT_FALSE(content_bounds_of(FlowchartFamilyState{}, "Checkout"));
    EXPECT_FALSE(content_bounds_of(MarkdownState{}, ""));
}

}  // namespace
}  // namespace app
