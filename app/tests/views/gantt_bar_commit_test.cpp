/*
 * Checks how a dragged gantt bar turns into new dates or durations in the document text. Plain
 * date arithmetic comes first; then a fixture loads a chart, drags a bar by a number of day widths
 * and calls the commit with a small printer passed in. The commit has the changed chart printed
 * into the text, or puts the bar back when the dates cannot be read. The last test releases
 * without moving, which must only select.
 */
#include "app/views/gantt_bar_commit.hpp"

#include <gtest/gtest.h>

#include "tests/views/canvas_gesture_fixture.hpp"
#include "diagram/gantt/gantt_model.hpp"

namespace app {
namespace {

constexpr std::string_view kChart =
    "gantt\n"
    "    dateFormat YYYY-MM-DD\n"
    "    section Build\n"
    "    Design :t1, 2024-01-01, 5d\n"
    "    Release :milestone, m1, 2024-01-10, 0d\n";

// Length plus delta, rounded to whole days and held at one: 5 - 9 = -4 gives 1, and a bar from 2
// to 4.6 without a delta gives 3.
TEST(GanttBarCommit, DurationsNeverFallBelowOneDay) {
    const struct {
        float start, end;
        std::int32_t delta, days;
    } cases[] = {{0.0f, 5.0f, 2, 7}, {0.0f, 5.0f, -4, 1}, {0.0f, 5.0f, -9, 1}, {2.0f, 4.6f, 0, 3}};
    for (const auto& c : cases) EXPECT_EQ(resized_duration_days(c.start, c.end, c.delta), c.days) << c.delta;
}

TEST(GanttBarCommit, StartDatesMoveByWholeDays) {
    EXPECT_EQ(shifted_start_date("2024-01-10", 3), "2024-01-13");
    // 2024 is a leap year, so two days after 28 February is 1 March.
    EXPECT_EQ(shifted_start_date("2024-02-28", 2), "2024-03-01");
    EXPECT_EQ(shifted_start_date("2024-01-02", -5), "2023-12-28");
    EXPECT_EQ(shifted_start_date("10-01-2024", 3), std::nullopt);
}

// The build has no gantt writer yet: a small Mermaid one, enough for these charts.
diagram::text::TextWriteResult print_small_chart(const diagram::gantt::GanttDiagramModel& model,
                                                 diagram::text::Dialect) {
    std::string text = "gantt\n    dateFormat YYYY-MM-DD\n";
    for (const diagram::gantt::GanttSection& section : model.sections) {
        text += "    section " + section.name + "\n";
        for (const diagram::gantt::GanttTask& task : section.tasks) {
            // Takes the first part of the duration as days and drops fractions, which fits the
            // charts here, whose durations are whole days.
            const double days = task.duration.empty() ? 0.0 : task.duration.front().amount;
            text += "    " + task.label + " :" + (task.milestone() ? "milestone, " : "") + task.id + ", " +
                    task.start_text + ", " + std::to_string(static_cast<int>(days)) + "d\n";
        }
    }
    diagram::text::TextWriteResult written;
    written.text = std::move(text);
    return written;
}

struct GanttDrag : testing::CanvasGestures {
    explicit GanttDrag(std::string_view text = kChart) : CanvasGestures(text, "plan.mmd") {}

    GanttState& gantt() { return std::get<GanttState>(app.diagram_state); }
    ui2::Rect bar(std::string_view id) {
        const diagram::layout::gantt::GanttLayoutResult& chart = gantt().layout;
        // Dereferenced without a check, so the id must be one in the chart. The box is looked up
        // on each call, which lets a test compare it before and after a commit.
        return chart.bar_box(*chart.find_bar(id));
    }
    float day() { return gantt().layout.px_per_day; }
    // Press, two moves and the release's commit, written by the small printer.
    void drag_bar(glm::vec2 from, glm::vec2 to) {
        press(from);
        move((from + to) * 0.5f);
        move(to);
        // Called directly, with no release through the fixture, because this is where the printer
        // can be passed in.
        commit_gantt_bar_drag(app, ui, print_small_chart);
    }
};

// days = lroundf(dx / day width); the text gets the moved date.
TEST(GanttBarCommit, DraggedBarsWriteTheirDatesIntoTheText) {
    // 2.6 rounds to 3 and -1.4 to -1, so 1 January moves to the 4th or to 31 December. Dragging
    // the end changes only the duration: 5 + 2 = 7, and 5 - 8 is held at 1.
    const struct {
        const char* name;
        const char* task;
        bool at_end;
        float days;
        const char* written;
    } cases[] = {
        {"move 2.6 days", "t1", false, 2.6f, "t1, 2024-01-04, 5d"},
        {"move back 1.4 days", "t1", false, -1.4f, "t1, 2023-12-31, 5d"},
        {"milestone +3", "m1", false, 3.0f, "m1, 2024-01-13"},
        {"end 2 days later", "t1", true, 2.0f, "t1, 2024-01-01, 7d"},
        {"end past the start", "t1", true, -8.0f, "t1, 2024-01-01, 1d"},
    };
    for (const auto& c : cases) {
        GanttDrag g;
        ASSERT_TRUE(g.day() > 0.0f) << c.name;
        const ui2::Rect box = g.bar(c.task);
        // The end grip is the bar's last pixels; a move takes hold near its start.
        const float y = box.y + box.height * 0.5f;
        const bool milestone = std::string_view(c.task) == "m1";
        const glm::vec2 start = c.at_end ? glm::vec2{box.x + box.width - 1.0f, y}
                                : milestone ? glm::vec2{box.x + box.width * 0.5f, y}
                                            : glm::vec2{box.x + 2.0f, y};
        g.drag_bar(start, start + glm::vec2{c.days * g.day(), 0.0f});
        EXPECT_NE(g.app.document_text.text.find(c.written), std::string::npos) << c.name << "\n"
                                                                               << g.app.document_text.text;
        EXPECT_FALSE(g.app.canvas.gantt_drag.active || g.app.canvas.gantt_drag.pending) << c.name;
    }
}

TEST(GanttBarCommit, AChartWhoseDatesDoNotReadIsNotRewritten) {
    const std::string text =
        "gantt\n"
        "    dateFormat DD-MM-YYYY\n"
        "    section Build\n"
        "    Design :t1, 01-02-2024, 5d\n";
    GanttDrag g(text);
    ASSERT_TRUE(g.day() > 0.0f);
    const ui2::Rect box = g.bar("t1");
    const glm::vec2 from{box.x + 2.0f, box.y + box.height * 0.5f};
    g.drag_bar(from, from + glm::vec2{3.0f * g.day(), 0.0f});
    // The small printer writes a different dateFormat, so an unchanged text shows that nothing
    // printed was taken over.
    EXPECT_EQ(g.app.document_text.text, text);
    EXPECT_EQ(g.app.document_ui.status_text->get(), kGanttDatesUnreadable);
    EXPECT_EQ(g.bar("t1").x, box.x) << "the bar is back where it was";
}

TEST(GanttBarCommit, AClickOnABarSelectsItAndWritesNothing) {
    GanttDrag g;
    const ui2::Rect box = g.bar("t1");
    const glm::vec2 at{box.x + 2.0f, box.y + box.height * 0.5f};
    const std::string before = g.app.document_text.text;
    g.press(at);
    // Goes through the ordinary release, so a press that could begin a drag has to end as a click.
    g.release(at);
    EXPECT_EQ(g.app.document_text.text, before);
    EXPECT_EQ(g.app.canvas.selection.nodes, (std::unordered_set<std::string>{"t1"}));
}

}  // namespace
}  // namespace app
