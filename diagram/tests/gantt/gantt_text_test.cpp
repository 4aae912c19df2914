/*
 * Checks the text side of Gantt diagrams: generated names and keys, number and unit formatting,
 * statement builders, and the recorder that notes which source lines belong to which key. The
 * recorder tests follow its life cycle: keys and kept lines are added with their line numbers,
 * then hand_over sorts the keys by line, passes everything to the caller and leaves the recorder
 * ready for reuse. Tables of inputs and expected results carry most cases, and failure messages
 * name the row where the value alone would not. The locale is process-wide state, so the one test
 * that changes it does so through a scope guard.
 */
#include "diagram/gantt/gantt_model.hpp"
#include "diagram/gantt/gantt_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace diagram::gantt;
using diagram::text::StatementSpan;
using diagram::text::TriviaLine;

// Switches the C locale for one scope; `ok` is false when the locale is missing.
struct ScopedLocale {
    explicit ScopedLocale(const char* name) {
        // A null name queries the locale without changing it. The result is copied before the next
        // call, because setlocale may overwrite the string it returned earlier.
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved = current ? current : "C";
        ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    // Restoring here also covers the early return of a skipped test, so later tests do not run
    // under the changed locale.
    ~ScopedLocale() { std::setlocale(LC_ALL, saved.c_str()); }
    std::string saved;
    bool ok = false;
};

TEST(GanttNames, GeneratedIdsAndKeys) {
    EXPECT_EQ(task_id(1), "t1");
    EXPECT_EQ(task_id(0), "t0");
    EXPECT_EQ(section_id(12), "s12");
    EXPECT_EQ(mermaid_default_task_name(12), "task12");
    // The largest 64-bit value shows that the number is written unsigned and in full.
    EXPECT_EQ(mermaid_default_task_name(std::numeric_limits<std::uint64_t>::max()), "task18446744073709551615");
    EXPECT_EQ(today_colour_key(), "@setting:today:colour");
    EXPECT_EQ(style_block_key(1), "@setting:<style>1");
    // Equal numbers give equal keys, so the key does not depend on how often it was asked for.
    EXPECT_EQ(style_block_key(3), style_block_key(3));
}

TEST(GanttNames, WeekdayNamesAndDaySpecs) {
    const std::pair<std::int32_t, std::string_view> days[] = {
        {0, "sunday"}, {1, "monday"}, {5, "friday"}, {6, "saturday"}, {7, "monday"}, {-1, "monday"}, {9, "monday"},
    };
    // Numbers outside 0 to 6 fall back to monday and are not wrapped: 7 does not become sunday.
    for (const auto& [day, name] : days) EXPECT_EQ(weekday_name(day), name) << day;

    GanttExclusion weekends{GanttExclusionKind::Weekends, 0, {}, {}};
    // Upper case is accepted here and comes back in lower case below.
    GanttExclusion wednesday = parse_exclusion("WEDNESDAY");
    GanttExclusion date{GanttExclusionKind::Date, 0, "2024-12-25", {}};
    GanttExclusion other{GanttExclusionKind::Other, 0, {}, "holiday"};
    // Both texts are filled so that the check can tell them apart: an unknown kind uses the text
    // as written, not the date.
    GanttExclusion odd{static_cast<GanttExclusionKind>(9), 0, "2024-01-01", "as written"};
    EXPECT_EQ(day_spec_text(weekends), "weekends");
    EXPECT_EQ(day_spec_text(wednesday), "wednesday");
    EXPECT_EQ(day_spec_text(date), "2024-12-25");
    EXPECT_EQ(day_spec_text(other), "holiday");
    EXPECT_EQ(day_spec_text(odd), "as written");
}

TEST(GanttNumbers, SixSignificantDigitsInAnyLocale) {
    // Six significant digits decide the form. 123456 fits and stays plain, 1234567 is rounded to
    // 1.23457e+06, and 1000000 has seven digits and turns to 1e+06. Trailing zeros are dropped, so
    // 36.0 prints as 36.
    const std::pair<double, std::string_view> cases[] = {
        {36.0, "36"},      {1.5, "1.5"},         {1000000.0, "1e+06"}, {1.0 / 3.0, "0.333333"}, {0.0, "0"},
        {-2.25, "-2.25"},  {123456.0, "123456"}, {1234567.0, "1.23457e+06"}, {0.0001, "0.0001"},
        {0.00001, "1e-05"}, {100.0, "100"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_number(value), text) << value;
    EXPECT_EQ(format_number(std::numeric_limits<double>::infinity()), "inf");

    // German uses a decimal comma, so formatting that followed the C locale would turn 1.5 into
    // "1,5". The checks above have already run if this locale is missing and the rest is skipped.
    ScopedLocale german("de_DE.utf8");
    if (!german.ok) GTEST_SKIP() << "de_DE.utf8 is not installed";
    for (const auto& [value, text] : cases) EXPECT_EQ(format_number(value), text) << value << " under de_DE";
}

TEST(GanttTexts, JoinAndUnits) {
    // The separator goes between entries and empty entries count, which is why {"a", ""} ends in a
    // comma and a space.
    const std::pair<std::vector<std::string>, std::string_view> cases[] = {
        {{}, ""}, {{"a"}, "a"}, {{"a", ""}, "a, "}, {{"a", "b", "c"}, "a, b, c"},
    };
    for (const auto& [texts, joined] : cases) EXPECT_EQ(join_texts(texts, ", "), joined);

    struct Unit {
        DurationUnit unit;
        std::string_view letter;
        std::optional<double> ms;
    };
    // Months and years vary in length, so they have no millisecond value. Case separates m for
    // minute from M for month. The unknown unit 8 borrows the letter d but gets no length, so it
    // is not silently treated as a day.
    const Unit units[] = {
        {DurationUnit::Millisecond, "ms", 1.0},      {DurationUnit::Second, "s", 1000.0},
        {DurationUnit::Minute, "m", 60000.0},        {DurationUnit::Hour, "h", 3600000.0},
        {DurationUnit::Day, "d", 86400000.0},        {DurationUnit::Week, "w", 604800000.0},
        {DurationUnit::Month, "M", std::nullopt},    {DurationUnit::Year, "y", std::nullopt},
        {static_cast<DurationUnit>(8), "d", std::nullopt},
    };
    for (const Unit& u : units) {
        EXPECT_EQ(time_unit_letter(u.unit), u.letter);
        EXPECT_EQ(time_unit_milliseconds(u.unit), u.ms) << u.letter;
    }
}

TEST(GanttStatements, BuildersKeyByIdAndText) {
    GanttTask task;
    task.key = "t3";
    GanttSection section;
    section.key = "s2";
    const diagram::text::Statement t = task_statement(task, "Design :a1, 3d");
    EXPECT_EQ(t.kind, gantt_statement_kind::task);
    EXPECT_EQ(t.key, "@task:t3");
    EXPECT_EQ(t.text, "Design :a1, 3d");
    const diagram::text::Statement s = section_statement(section, "section QA");
    EXPECT_EQ(s.kind, gantt_statement_kind::section);
    EXPECT_EQ(s.key, "@section:s2");
    const diagram::text::Statement set = setting_statement("Saturday  are closed");
    EXPECT_EQ(set.kind, gantt_statement_kind::setting);
    // The key is lower-cased and its double space collapsed, so settings that differ just in case
    // or spacing share a key. The statement text keeps the original spelling.
    EXPECT_EQ(set.key, "@setting:saturday are closed");
    EXPECT_EQ(set.text, "Saturday  are closed");

    EXPECT_EQ(task_statement(GanttTask{}, "x").key, "@task:");
    EXPECT_EQ(section_statement(GanttSection{}, "x").key, "@section:");
    // A blank setting gets no key at all, not even the prefix, whereas a task or section without a
    // key still gets its prefix.
    EXPECT_TRUE(setting_statement(" ").key.empty());
}

TEST(GanttTaskFlags, MaskTest) {
    GanttTask task;
    task.tags = kTaskDone | kTaskCritical;
    EXPECT_TRUE(task.has_flag(kTaskDone));
    // One shared bit is enough: the task is not active, but critical is in both masks. A mask of 0
    // shares no bit and is therefore false.
    EXPECT_TRUE(task.has_flag(kTaskActive | kTaskCritical));
    EXPECT_FALSE(task.has_flag(kTaskActive));
    EXPECT_FALSE(task.has_flag(0));
}

bool same_span(const StatementSpan& s, int first, int last, std::string_view key, bool closes) {
    // The expected key is compared with the read key as well, and the parent key must be empty,
    // since the recorder calls tested here set no separate ones.
    return s.first_line == first && s.last_line == last && s.key == key && s.read_key == key && s.parent_key.empty() &&
           s.closes_block == closes;
}

TEST(GanttTextRecorder, KeysSkipBadLinesAndKeepTheCallersText) {
    GanttTextRecorder r;
    for (int line : {0, -3}) {
        std::string key = "k";
        // std::move is just a cast, so the string is emptied only if the recorder takes it. Lines
        // below 1 are refused and must leave it intact, which is what lets the same key be passed
        // on to the next call.
        r.add_key(line, std::move(key));
        EXPECT_EQ(key, "k");
        r.add_end_key(line, std::move(key));
        EXPECT_EQ(key, "k");
        r.add_block_keys(line, 8, std::move(key));
        EXPECT_EQ(key, "k");
    }
    std::string empty;
    r.add_key(4, std::move(empty));
    // Neither the refused lines nor the empty key may leave a span behind.
    EXPECT_TRUE(r.keys.spans.empty());

    std::string key = "k";
    r.add_key(4, std::move(key));
    EXPECT_TRUE(key.empty());
    ASSERT_EQ(r.keys.spans.size(), 1u);
    EXPECT_TRUE(same_span(r.keys.spans[0], 4, 4, "k", false));

    // An end key differs from a plain one in that its span is marked as closing a block.
    r.add_end_key(9, "@epilogue");
    ASSERT_EQ(r.keys.spans.size(), 2u);
    EXPECT_TRUE(same_span(r.keys.spans[1], 9, 9, "@epilogue", true));
}

TEST(GanttTextRecorder, BlockKeys) {
    struct Case {
        int first, end;
        std::vector<StatementSpan> spans;
    };
    using diagram::text::statement_span;
    // The body runs to the line before the end, and the end line gets its own closing span with
    // the same key: 5 to 8 gives 5..7 and 8. If the end is not after the first line, one span
    // without a close remains. A first line of 0 records nothing.
    const Case cases[] = {
        {5, 8, {statement_span(5, 7, "k"), statement_span(8, 8, "k", {}, true)}},
        {5, 6, {statement_span(5, 5, "k"), statement_span(6, 6, "k", {}, true)}},
        {5, 5, {statement_span(5, 5, "k")}},
        {5, 3, {statement_span(5, 5, "k")}},
        {0, 3, {}},
    };
    for (const Case& c : cases) {
        GanttTextRecorder r;
        r.add_block_keys(c.first, c.end, "k");
        ASSERT_EQ(r.keys.spans.size(), c.spans.size()) << c.first << ".." << c.end;
        for (std::size_t i = 0; i < c.spans.size(); ++i) {
            const StatementSpan& e = c.spans[i];
            EXPECT_TRUE(same_span(r.keys.spans[i], e.first_line, e.last_line, e.key, e.closes_block))
                << c.first << ".." << c.end << " #" << i;
        }
    }
}

TEST(GanttTextRecorder, KeptLines) {
    GanttTextRecorder r;
    r.dialect = diagram::text::Dialect::plantuml;
    // Verbatim lines lose their leading blanks but keep trailing ones. A line of blanks is still
    // kept, as empty text, so its place is not lost.
    r.keep_verbatim_line(7, "  \t x y ");
    r.keep_verbatim_line(8, " \t ");
    r.keep_comment_line(0, "", false);
    r.keep_comment_line(9, " note ", true);
    // Lines are numbered on from 10. The first loses its indent, the blank one inside keeps its
    // place as 11, and "  b" keeps its indent but not the tab and carriage return after it. Blank
    // lines at the end are dropped, so a block of nothing but blanks, as in the next call, adds no
    // line.
    r.keep_block_lines(10, " a\n\n  b\t\r\n\n");
    r.keep_block_lines(20, " \n\t\n");

    struct Kept {
        int line;
        std::string_view text;
        std::uint8_t kind;
        bool dialect;
        bool trailing;
    };
    // The dialect is attached to verbatim lines and not to comments, although the recorder has one
    // set throughout. The last flag given to keep_comment_line comes back as statement_bound.
    const Kept expected[] = {
        {7, "x y ", diagram::text::kKeptVerbatim, true, false},
        {8, "", diagram::text::kKeptVerbatim, true, false},
        {0, "", diagram::text::kKeptComment, false, false},
        {9, " note ", diagram::text::kKeptComment, false, true},
        {10, "a", diagram::text::kKeptComment, false, false},
        {11, "", diagram::text::kKeptComment, false, false},
        {12, "  b", diagram::text::kKeptComment, false, false},
    };
    ASSERT_EQ(r.kept_lines.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TriviaLine& k = r.kept_lines[i];
        EXPECT_EQ(k.line, expected[i].line) << i;
        EXPECT_EQ(k.text, expected[i].text) << i;
        EXPECT_EQ(k.kind, expected[i].kind) << i;
        EXPECT_EQ(k.dialect.has_value(), expected[i].dialect) << i;
        if (k.dialect) EXPECT_EQ(*k.dialect, diagram::text::Dialect::plantuml) << i;
        EXPECT_EQ(k.statement_bound, expected[i].trailing) << i;
    }
}

TEST(GanttTextRecorder, VerbatimLineLookupWalksBack) {
    GanttTextRecorder r;
    EXPECT_FALSE(r.has_verbatim_line(1));
    r.keep_verbatim_line(3, "a");
    r.keep_comment_line(5, "c", false);
    r.keep_verbatim_line(6, "b");
    const std::pair<int, bool> cases[] = {{3, true}, {5, false}, {6, true}, {4, false}, {9, false}};
    for (const auto& [line, found] : cases) EXPECT_EQ(r.has_verbatim_line(line), found) << line;
}

TEST(GanttTextRecorder, HandOverSortsStablyAndEmpties) {
    GanttTextRecorder r;
    r.dialect = diagram::text::Dialect::plantuml;
    r.add_key(3, "first");
    r.add_key(1, "one");
    r.add_key(3, "second");
    r.keys.repeated_lines = {4, 5};
    r.keep_comment_line(2, "c", false);

    diagram::text::StatementKeyMap keys;
    // The targets start with old content, so the counts below prove that handing over replaces it
    // and does not append.
    keys.spans.push_back(diagram::text::statement_span(99, 99, "old"));
    std::vector<TriviaLine> lines(3);
    r.hand_over(keys, lines);
    ASSERT_EQ(keys.spans.size(), 3u);
    EXPECT_EQ(keys.spans[0].key, "one");
    EXPECT_EQ(keys.spans[1].key, "first");
    EXPECT_EQ(keys.spans[2].key, "second");
    EXPECT_EQ(keys.repeated_lines, (std::vector<int>{4, 5}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "c");
    EXPECT_TRUE(r.keys.spans.empty());
    EXPECT_TRUE(r.keys.repeated_lines.empty());
    EXPECT_TRUE(r.kept_lines.empty());
    // The dialect outlives the hand-over, while the recorded keys and lines do not.
    EXPECT_EQ(r.dialect, diagram::text::Dialect::plantuml);

    // Handing over again with nothing recorded clears the targets.
    r.hand_over(keys, lines);
    EXPECT_TRUE(keys.spans.empty());
    EXPECT_TRUE(lines.empty());
}

}  // namespace
