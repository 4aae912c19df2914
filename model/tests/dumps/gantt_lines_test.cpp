/*
 * Fixes the exact text that a Gantt model is dumped to, using models built by hand and one read
 * from Mermaid text. gantt_semantic_lines returns the whole dump in sorted order, while
 * gantt_setting_lines, gantt_calendar_lines and gantt_task_lines append their part to a list in
 * the order they write it. Tests that look up a line by its position depend on that writing order.
 */
#include "model/dumps/gantt_lines.hpp"

#include "diagram/mermaid/gantt_reader.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::gantt;
using diagram::text::SemanticLines;

// Ends each line with a newline, so one string comparison covers the content, the order and the
// number of lines.
std::string joined(const SemanticLines& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(GanttSemanticLines, EmptyModel) {
    // Pins the defaults: a setting that is empty still prints its line, so a value that appears
    // later shows up as a changed line and not as an extra one.
    EXPECT_EQ(joined(diagram::text::gantt_semantic_lines(GanttDiagramModel{})),
              "G calendar 0 6 0 0\n"
              "G chrome  |  |  |  | 00\n"
              "G formats  |  | \n"
              "G front matter \n"
              "G misc  0 0 0\n"
              "G name \n"
              "G print 0 0 1 4 1  \n"
              "G project  | today  1  (0.000000,0.000000,0.000000,0.000000)\n"
              "G source 0\n"
              "G title  |  | \n"
              "O gantt\n");
}

TEST(GanttSemanticLines, ReadMermaidChart) {
    const auto r = diagram::parser::gantt::parse_gantt(
        "gantt\n"
        "dateFormat YYYY-MM-DD\n"
        "excludes weekends\n"
        "section Build\n"
        "Design :crit, milestone, d1, 2024-01-01, 3d\n"
        "Code :after d1, 1w\n"
        "click d1 href \"https://example.com\"\n"
        "section Empty\n");
    // The checks below read the model, so a failed parse ends the test here.
    ASSERT_TRUE(r.ok());
    SemanticLines tasks;
    diagram::text::gantt_task_lines(r.model, tasks);
    // Code names no id in the text and gets "task1". Its "after d1" becomes a constraint clause
    // and leaves the start text empty. Three days print as 3.000000u4 and one week as 1.000000u5,
    // so the unit is kept and not converted to days. The section without tasks still appears in
    // the O line.
    EXPECT_EQ(joined(tasks),
              "G task Build | d1 | Design | 12 | 0 | start 0:2024-01-01 | duration 0::3.000000u4 | -1 | "
              "(0.000000,0.000000,0.000000,0.000000) | link https://example.com @0 | click  | note  | 0 | same row  "
              "| order L S \n"
              "G task Build | task1 | Code | 0 | 0 | start 1: | duration 0::1.000000u5 | constraint d1|1|0|0|0|0||0 | "
              "-1 | (0.000000,0.000000,0.000000,0.000000) | click  | note  | 0 | same row  | order L C0 \n"
              "O gantt [Build] Design Code [Empty]\n");
    SemanticLines settings;
    diagram::text::gantt_setting_lines(r.model, settings);
    EXPECT_EQ(settings.at(4), "G formats YYYY-MM-DD |  | ");
    EXPECT_EQ(settings.at(6), "G exclude 0 0  ");
}

TEST(GanttSemanticLines, CalendarRecordsAndClauseOrder) {
    GanttDiagramModel m;
    m.notation = GanttNotation::PlantUml;
    m.day_states.push_back({"2024-01-05", "", -1, false, "", 3});
    m.coloured_days.push_back({"2024-01-01", "2024-01-03", -1, "red"});
    m.named_days.push_back({"2024-02-01", "", "Fair"});
    // The two entries differ only in their last number, which is not printed. They give two equal
    // lines, and both must stay.
    m.resource_off_days = {{"Alice", "2024-01-02", "", 1}, {"Alice", "2024-01-02", "", 2}};
    GanttDependency separator;
    separator.task = "t";
    separator.at_end = true;
    separator.days = -2;
    m.separators.push_back(separator);
    m.style_lines = {"a", "b"};
    m.decorations.legend_placement = {diagram::VerticalAlignment::Top, diagram::HorizontalAlignment::Right};
    SemanticLines lines;
    diagram::text::gantt_calendar_lines(m, lines);
    // A colour is printed as its name and as the value read from it, here red with 1 for red and
    // for alpha.
    EXPECT_EQ(joined(lines),
              "G open close 2024-01-05  -1 0 \n"
              "G colored 2024-01-01 2024-01-03 -1 red(1.000000,0.000000,0.000000,1.000000)\n"
              "G named 2024-02-01  Fair\n"
              "G vacation Alice 2024-01-02 \n"
              "G vacation Alice 2024-01-02 \n"
              "G separator t|1|0|-2|0|0||0\n");
    SemanticLines settings;
    diagram::text::gantt_setting_lines(m, settings);
    // The legend placement ends the chrome line: Top and Right give 12, where the empty model has
    // 00.
    EXPECT_EQ(settings.back(), "G chrome  |  |  |  | 12");
    // Third from the end, because the second style line and the chrome line follow. The 0 is the
    // line's index, so the order of style lines counts.
    EXPECT_EQ(settings[settings.size() - 3], "G style 0 a");

    GanttTask t;
    // A duration can have several parts; each prints with its own unit, in the stored order and
    // joined by a colon.
    t.duration = {{DurationUnit::Minute, 3}, {DurationUnit::Day, 1.5}};
    // The ordinals 7 for the duration, 5 for the start and 6 for the dependency only rank the
    // clauses. Sorted they give S, C0, L, and the numbers themselves are not printed in that
    // clause.
    t.duration_ordinal = 7;
    t.start_kind = TaskStartKind::Date;
    t.start_ordinal = 5;
    t.end_kind = diagram::gantt::TaskEndKind::Date;  // no end text: no E clause
    GanttDependency c;
    c.ordinal = 6;
    t.dependencies.push_back(c);
    // The list takes a copy of the task, so all its fields have to be set before this line.
    m.sections.push_back({"S", "s1", {t}});
    SemanticLines task;
    diagram::text::gantt_task_lines(m, task);
    EXPECT_NE(task[0].find(" | duration 1::3.000000u2:1.500000u4 | "), std::string::npos) << task[0];
    EXPECT_TRUE(task[0].ends_with(" | order S C0 L ")) << task[0];
}

}  // namespace

namespace {

TEST(GanttSemanticLines, PlacesDirectivesAndTriviaInTheirOrder) {
    GanttDiagramModel m;
    // The first place has no section and the second has no following statement. The empty part
    // leaves a gap after "in" or "before", and the words themselves stay.
    m.statement_places = {{"@task:t2", "", "@task:t1"}, {"@setting:today", "@section:s1", ""}};
    m.directives.push_back({});
    m.directives.back().text = "{init: {}}";
    diagram::text::TriviaEntry comment;
    comment.key = "@task:t1";
    comment.placement = diagram::text::trivia_placement::after;
    comment.kind = diagram::text::kKeptComment;
    comment.text = "why";
    // Starts as a copy of the comment, so both share the key and differ just in placement, kind
    // and text.
    diagram::text::TriviaEntry verbatim = comment;
    verbatim.placement = diagram::text::trivia_placement::before;
    verbatim.kind = diagram::text::kKeptVerbatim;
    verbatim.text = "!pragma x";
    // The comment goes in twice, around the verbatim entry. The dump must keep both copies and
    // this order, without sorting or merging.
    m.trivia = diagram::text::Trivia({comment, verbatim, comment});
    SemanticLines lines;
    diagram::text::gantt_task_lines(m, lines);
    EXPECT_EQ(joined(lines),
              "O gantt\n"
              "G place @task:t2 in  before @task:t1\n"
              "G place @setting:today in @section:s1 before \n"
              "G directive 0 {init: {}}\n"
              "G trivia 0 1 @task:t1 | why\n"
              "G trivia 2 0 @task:t1 | !pragma x\n"
              "G trivia 0 1 @task:t1 | why\n");
}

}  // namespace
