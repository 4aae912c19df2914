// PlantUML gantt text read, written back with its kept lines, and read again.

#include "diagram/plantuml/gantt_writer.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/writer_core.hpp"
#include "gantt_reader_test_support.hpp"

#include <gtest/gtest.h>

namespace {

using namespace gantt_reader_test;

// Reads the text, places its kept lines around the statements they stood by, and renders the model
// with them. Diagnostics are dropped, so callers that care must read the result again.
std::string rewrite(std::string_view text) {
    const auto r = read(text);
    diagram::text::TriviaReading kept;
    kept.text = text;
    kept.kept_lines = r.kept_lines;
    // This is a pointer into r, so r has to stay alive until the kept lines are placed.
    kept.spans = &r.keys.spans;
    const diagram::text::Trivia trivia = diagram::text::place_trivia(kept);
    return diagram::text::render_document_text(diagram::plantuml::write_gantt_text(r.model),
                                               diagram::text::dialect_profile(diagram::text::Dialect::plantuml), trivia)
        .text;
}

TEST(PlantumlGanttRoundTrip, CanonicalFormOfChainedTasks) {
    // The writer spells "lasts" as "requires" and turns "then" into an explicit start at the
    // previous task's end, written ahead of the duration.
    EXPECT_EQ(rewrite("@startgantt\n[Design] lasts 5 days\nthen [Build] lasts 3 days\n@endgantt\n"),
              "@startgantt\n[Design] requires 5 days\n[Build] starts at [Design]'s end\n[Build] requires 3 days\n"
              "@endgantt\n");
}

// Each text is read, written and read again; the second writing is the first.
class PlantumlGanttRewrite : public ::testing::TestWithParam<const char*> {};

// The first writing may differ from the input, since it switches to canonical wording; from then
// on the text must not change. Reading it once more also shows that the writer produces nothing
// the reader complains about.
TEST_P(PlantumlGanttRewrite, SecondWriteIsTheFirst) {
    const std::string once = rewrite(GetParam());
    EXPECT_EQ(rewrite(once), once) << GetParam();
    const auto again = read(once);
    EXPECT_EQ(joined(diagnostics_of(again)), "") << once;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantumlGanttRewrite,
    ::testing::Values(
        "@startgantt\ntitle\nFirst line\nSecond line\nend title\n[A] lasts 2 days\n@endgantt\n",
        "@startgantt\nproject starts 2020-07-01\nsaturday and sunday are closed\n"
        "saturday are closed and colored in salmon\n[A] lasts 2 days\n@endgantt\n",
        "@startgantt\n' a comment\n[A] lasts 1 day\nnote bottom\nfirst\nend note\n-- QA --\n[B] lasts 2 days\n"
        "@endgantt\n",
        "@startgantt\nprintscale weekly zoom 2\n{Alice} is off on 2020-07-01 to 2020-07-05\n"
        "2020-12-25 is named [Christmas]\n[A] lasts 1 day\nseparator just at [A]'s end\n@endgantt\n"));

TEST(PlantumlGanttRoundTrip, ClosedAndColouredDaysKeepBothFacts) {
    // Two days with two facts make four entries, so losing either the closing or the colour in
    // writing shows up in one of the counts.
    const auto again = read(rewrite("saturday and sunday are closed and colored in red\n"));
    EXPECT_EQ(again.model.day_states.size(), 2u);
    EXPECT_EQ(again.model.coloured_days.size(), 2u);
}

TEST(PlantumlGanttRoundTrip, MultiLineTitleComesBack) {
    // The direct reading is checked as well, which tells a reader failure from one in writing.
    const auto first = read("title\nFirst\nSecond\nend title\n");
    const auto again = read(rewrite("title\nFirst\nSecond\nend title\n"));
    EXPECT_EQ(first.model.title, "First\nSecond");
    EXPECT_EQ(again.model.title, "First\nSecond");
}

TEST(PlantumlGanttRoundTrip, TextAfterTheEndStays) {
    // What follows the first end mark is carried over unread: the second chart keeps "lasts" while
    // the first is rewritten to "requires".
    const std::string once = rewrite("@startgantt\n[A] lasts 1 day\n@endgantt\n@startgantt\n[B] lasts 2 days\n@endgantt\n");
    EXPECT_EQ(once, "@startgantt\n[A] requires 1 day\n@endgantt\n@startgantt\n[B] lasts 2 days\n@endgantt\n");
    EXPECT_EQ(rewrite(once), once);
}

}  // namespace
