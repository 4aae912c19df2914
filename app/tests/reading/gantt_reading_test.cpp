/*
 * Checks the reading of Gantt texts in Mermaid and PlantUML: the dialect decides the reader, whose
 * result is a model together with its diagnostics. Whether a reading may be used depends on the
 * severities in that list and not on how many tasks were found. Further tests pin the order of the
 * diagnostics, the comments kept in the model and how path and text together tell a Gantt source.
 */
#include "app/reading/gantt_reading.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/text/statement_keys.hpp"

namespace app {
namespace {

using diagram::parser::ParseError;
using diagram::parser::Severity;
using diagram::text::Dialect;

// The title line is understood in both dialects, which is why this Mermaid text still yields Plan
// when it is read as PlantUML.
constexpr const char* kChart =
    "gantt\n  title Plan\n  dateFormat YYYY-MM-DD\n  section Build\n  Design :a1, 2024-01-01, 3d\n"
    "  Code :a2, after a1, 2d\n";

std::size_t task_count(const diagram::gantt::GanttDiagramModel& model) {
    std::size_t n = 0;
    for (const auto& section : model.sections) n += section.tasks.size();
    return n;
}

TEST(GanttReading, ReadsByDialectWithMermaidForEveryValueButPlantuml) {
    struct Case {
        const char* name;
        std::string text;
        Dialect dialect;
        bool usable;
        std::size_t tasks;
        const char* title;
    };
    const Case cases[] = {
        {"mermaid", kChart, Dialect::mermaid, true, 2, "Plan"},
        {"an unnamed dialect value reads as mermaid", kChart, static_cast<Dialect>(2), true, 2, "Plan"},
        {"plantuml", "@startgantt\ntitle Plan\n[Design] lasts 3 days\n@endgantt\n", Dialect::plantuml, true, 1, "Plan"},
        // The PlantUML reader warns and reads on: its title, but no task.
        {"mermaid text read as plantuml", kChart, Dialect::plantuml, true, 0, "Plan"},
        {"a task without a name", "gantt\n  section S\n  :a1, 2024-01-01, 1d\n", Dialect::mermaid, false, 0, ""},
        {"no header", "title Plan\n", Dialect::mermaid, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GanttReading reading = read_gantt_text(c.text, c.dialect);
        EXPECT_EQ(gantt_reading_is_usable(reading), c.usable);
        EXPECT_EQ(task_count(reading.model), c.tasks);
        EXPECT_EQ(reading.model.title, c.title);
        // A reading that is unusable or has no task must come with a diagnostic, so that a caller
        // is not left with an empty chart and no explanation.
        if (!c.usable || c.tasks == 0) {
            EXPECT_FALSE(reading.diagnostics.empty());
        }
    }
}

TEST(GanttReading, OnlyAnErrorMakesAReadingUnusable) {
    const auto with = [](std::vector<Severity> severities) {
        GanttReading reading;
        for (const Severity s : severities) {
            ParseError e;
            e.line = 1;
            e.message = "m";
            e.severity = s;
            reading.diagnostics.push_back(e);
        }
        return reading;
    };
    EXPECT_TRUE(gantt_reading_is_usable(with({})));
    EXPECT_TRUE(gantt_reading_is_usable(with({Severity::Warning, Severity::Warning})));
    // One error is enough wherever it stands: the warnings around it rule out a check of only the
    // first or last entry.
    EXPECT_FALSE(gantt_reading_is_usable(with({Severity::Warning, Severity::Error, Severity::Warning})));
}

TEST(GanttReading, LinesKeptNothingOfComeAfterTheParsersDiagnostics) {
    // Line 1 is skipped on the way to the header; line 3's trailing comment
    // gets the parser's own note.
    const GanttReading reading = read_gantt_text("stray\ngantt\n  T :t1, 2024-01-01, 1d %% later\n", Dialect::mermaid);
    ASSERT_EQ(reading.diagnostics.size(), 2u);
    EXPECT_EQ(reading.diagnostics[0].line, 3);
    EXPECT_EQ(reading.diagnostics[1].line, 1);
    EXPECT_NE(reading.diagnostics[1].message.find("'stray'"), std::string::npos);
    EXPECT_TRUE(gantt_reading_is_usable(reading));
}

TEST(GanttReading, TheModelKeepsTheCommentsTiedToTheirStatements) {
    const GanttReading reading =
        read_gantt_text("gantt\n  section S\n  %% before the task\n  T :t1, 2024-01-01, 1d\n\n  %% at the end\n",
                        Dialect::mermaid);
    ASSERT_TRUE(gantt_reading_is_usable(reading));
    const diagram::text::Trivia& trivia = reading.model.trivia;
    const std::string task = diagram::text::task_key(reading.model.sections.at(0).tasks.at(0).key);
    // A comment is found through the key of the statement it belongs to, together with its
    // placement.
    const std::vector<const diagram::text::TriviaEntry*> before =
        trivia.entries_at(task, diagram::text::trivia_placement::before);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0]->text, "before the task");
    // No statement follows this comment, so the test looks through the entries instead of assuming
    // a key for it.
    bool end_kept = false;
    for (const diagram::text::TriviaEntry& entry : trivia.entries) end_kept = end_kept || entry.text == "at the end";
    EXPECT_TRUE(end_kept);
    // positions_by_key is an index into entries: each position must exist, or at() throws, and the
    // entry there must carry the key it is filed under.
    for (const auto& [key, positions] : trivia.positions_by_key) {
        for (const std::size_t at : positions) EXPECT_EQ(trivia.entries.at(at).key, key);
    }
}

TEST(GanttReading, ThePathChoosesWhichDetectionTellsAGanttSource) {
    struct Case {
        const char* text;
        const char* path;
        bool gantt;
    };
    // The extensions puml, pu and wsd select PlantUML detection whatever their letter case, while
    // the mmd paths are judged as Mermaid. A valid chart is therefore not recognised when its path
    // names the other dialect, as with PLAN.PUML.
    const Case cases[] = {
        {"gantt\n  T :t1, 2024-01-01, 1d\n", "plan.mmd", true},
        {"gantt\n  T :t1, 2024-01-01, 1d\n", "PLAN.PUML", false},
        {"@startgantt\n[T] lasts 1 day\n@endgantt\n", "plan.Pu", true},
        {"@startgantt\n[T] lasts 1 day\n@endgantt\n", "plan.wsd", true},
        {"@startgantt\n[T] lasts 1 day\n@endgantt\n", "plan.mmd", false},
        {"flowchart TD\n  A --> B\n", "a.mmd", false},
        {"", "a.mmd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.text);
        EXPECT_EQ(is_gantt_source(c.text, c.path), c.gantt);
    }
}

}  // namespace
}  // namespace app
