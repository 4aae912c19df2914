/*
 * Checks the gantt scanner and the task data reader apart from the full parser. The scanner tests
 * open a cursor on a text and draw from it in order, since tokens, line reads and block reads all
 * move the same cursor. The task data tests pass the text after a task's colon to read_task_data,
 * which fills a task and reports through the context. Most checks are tables of input and expected
 * output, with the input printed on failure.
 */
#include "diagram/mermaid/gantt_scanner.hpp"
#include "diagram/mermaid/gantt_task.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::parser::gantt;
using K = GanttTokenKind;
using namespace diagram::gantt;
using U = DurationUnit;

// The End token is stored before returning, so the result has at least one entry. The loop relies
// on next_token reaching End for any text.
std::vector<GanttToken> scan_all(std::string_view text) {
    diagram::parser::Cursor c = open_scanner(text);
    std::vector<GanttToken> out;
    while (true) {
        out.push_back(next_token(c));
        if (out.back().kind == K::End) return out;
    }
}

struct ScanCase {
    const char* text;
    std::vector<std::pair<K, std::string>> tokens;  // without the End token
};

// Header and setting keywords match in any case, but "Done" is a plain word while "done" is a
// keyword. "3days" splits into the length 3d and the word "ays". "10m" is two words here, although
// the task data reader accepts minutes. The percent sign after 50 and the hyphen after a full date
// yield no token.
TEST(GanttScanner, TokenKinds) {
    const ScanCase cases[] = {
        {"GANTT DateFormat", {{K::Keyword, "GANTT"}, {K::Keyword, "DateFormat"}}},
        {"Done done task-1", {{K::Word, "Done"}, {K::Keyword, "done"}, {K::Word, "task-1"}}},
        {"2024-01-15 15/01/2024", {{K::Date, "2024-01-15"}, {K::Date, "15/01/2024"}}},
        {"2024-01-15-2", {{K::Date, "2024-01-15"}, {K::Word, "2"}}},
        {"3d 3days 10m", {{K::Duration, "3d"}, {K::Duration, "3d"}, {K::Word, "ays"}, {K::Word, "10"}, {K::Word, "m"}}},
        {"50% x", {{K::Word, "50"}, {K::Word, "x"}}},
        {"(a) : b,c\n", {{K::Word, "("}, {K::Word, "a"}, {K::Colon, ":"}, {K::Word, "b"}, {K::Comma, ","}, {K::Word, "c"}, {K::Newline, "\n"}}},
        {"", {}},
    };
    for (const ScanCase& c : cases) {
        const std::vector<GanttToken> got = scan_all(c.text);
        // One more than the table lists, for the End token. It must be an ASSERT, because the loop
        // below indexes by the expected count.
        ASSERT_EQ(got.size(), c.tokens.size() + 1) << c.text;
        for (std::size_t i = 0; i < c.tokens.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.tokens[i].first) << c.text << " #" << i;
            EXPECT_EQ(got[i].text, c.tokens[i].second) << c.text << " #" << i;
        }
    }
}

TEST(GanttScanner, KeywordsCommentsAndPositions) {
    // Tokens 0 to 2 are the keyword, "x" and a newline; 3 is the directive, 4 a newline, 5 the
    // comment.
    const std::vector<GanttToken> t = scan_all("dateformat x\n  %%{init: {}}%%\n%% note \nend");
    // The keyword field holds the standard spelling, whatever case the text used.
    EXPECT_EQ(t[0].keyword, "dateFormat");
    ASSERT_EQ(t[3].kind, K::Comment);
    EXPECT_TRUE(t[3].directive);
    EXPECT_EQ(t[3].line, 2);
    // Columns start at 1, so two leading spaces put the directive at 3.
    EXPECT_EQ(t[3].column, 3);
    ASSERT_EQ(t[5].kind, K::Comment);
    EXPECT_FALSE(t[5].directive);
    EXPECT_EQ(t[5].text, "note");
    EXPECT_EQ(t.back().kind, K::End);
    EXPECT_EQ(t.back().line, 4);
    // The text has no final line end, and the scanner does not make one up before End.
    EXPECT_NE(t[t.size() - 2].kind, K::Newline);
}

TEST(GanttScanner, LineReads) {
    // The order of calls matters: next_token first consumes the keyword, so that the line read
    // starts right after it.
    diagram::parser::Cursor c = open_scanner("title  My plan \t\r\naccDescr {\n one\n two } tail\n");
    next_token(c);
    // Peeking returns the untrimmed rest without the CR and leaves the cursor in place, so the
    // take below reads the same text, trimmed.
    EXPECT_EQ(peek_line_rest(c), "  My plan \t");
    EXPECT_EQ(take_line_rest(c), "My plan");
    EXPECT_EQ(next_token(c).kind, K::Newline);
    next_token(c);
    EXPECT_EQ(take_braced_block(c), "one\n two");
    EXPECT_EQ(scanner_line(c), 4);
    EXPECT_EQ(take_line_rest(c), "tail");
}

// One row of task data with what the reader should make of it. In the table, start_kind is 0 where
// a start date is read, 1 for "after" and 3 where neither gives a start.
struct TaskCase {
    const char* data;
    std::uint8_t tags;
    std::string id;
    std::int32_t start_kind;
    std::string start_date;
    std::vector<GanttDurationPart> lengths;
    std::string end_date;
    std::vector<std::string> refs;  // "a:x" after, "u:x" until
    std::vector<std::string> warnings;
};

TEST(GanttTaskData, ReadsTagsStartAndEnd) {
    // Leading tags are taken first, then the number of items left decides their roles: one is the
    // end, two are start and end, three are id, start and end. So "a1, after b1 c1, 2d" has id a1,
    // and in "1d, done" the tag comes too late and is tried as an end. An empty item still holds
    // its place, as "a, , 1d" shows.
    const TaskCase cases[] = {
        {"1d", 0, "", 3, "", {{U::Day, 1}}, "", {}, {}},
        {"", 0, "", 3, "", {}, "", {}, {}},
        {"done", kTaskDone, "", 3, "", {}, "", {}, {}},
        {"done, crit, 2024-01-05, 3d", kTaskDone | kTaskCritical, "", 0, "2024-01-05", {{U::Day, 3}}, "", {}, {}},
        {"1d, done", 0, "", 3, "", {}, "", {},
         {"'1d' is not a date in format 'YYYY-MM-DD'", "'done' is neither a date nor a length; the task ends where it starts"}},
        {"DONE, 1d", 0, "", 3, "", {{U::Day, 1}}, "", {}, {"'DONE' is not a date in format 'YYYY-MM-DD'"}},
        {"a1, after b1 c1, 2d", 0, "a1", 1, "", {{U::Day, 2}}, "", {"a:b1", "a:c1"}, {}},
        {"after b1, until c1", 0, "", 1, "", {}, "", {"a:b1", "u:c1"}, {}},
        {"until", 0, "", 3, "", {}, "", {}, {"'until' is neither a date nor a length; the task ends where it starts"}},
        {"a, b, c, d, e", 0, "a", 3, "", {}, "", {},
         {"task data has 5 items; the first three are read", "'b' is not a date in format 'YYYY-MM-DD'",
          "'c' is neither a date nor a length; the task ends where it starts"}},
        {"a, , 1d", 0, "a", 3, "", {{U::Day, 1}}, "", {}, {"'' is not a date in format 'YYYY-MM-DD'"}},
        {"2024-01-05, 2024-01-09", 0, "", 0, "2024-01-05", {}, "2024-01-09", {}, {}},
        {"2024-01-05 10:30, 250ms", 0, "", 0, "2024-01-05T10:30:00", {{U::Millisecond, 250}}, "", {}, {}},
        {"vert, milestone, 1.5d", kTaskMilestone, "", 3, "", {{U::Day, 1.5}}, "", {}, {}},
    };
    for (const TaskCase& c : cases) {
        // The list and the task are new for each row, so nothing carries over from the row before.
        std::vector<diagram::parser::ParseError> diags;
        TaskDataContext ctx;
        ctx.line = 7;
        ctx.diagnostics = &diags;
        GanttTask task;
        read_task_data(ctx, c.data, task);
        EXPECT_EQ(task.tags, c.tags) << c.data;
        EXPECT_EQ(task.id, c.id) << c.data;
        EXPECT_EQ(static_cast<std::int32_t>(task.start_kind), c.start_kind) << c.data;
        EXPECT_EQ(task.start_text, c.start_date) << c.data;
        EXPECT_EQ(task.duration, c.lengths) << c.data;
        EXPECT_EQ(task.end_text, c.end_date) << c.data;
        using diagram::gantt::TaskEndKind;
        // Length is also the expected kind when no length was read, as with empty data or an
        // "until" end.
        EXPECT_EQ(task.end_kind, c.end_date.empty() ? TaskEndKind::Length : TaskEndKind::Date) << c.data;
        std::vector<std::string> refs;
        for (const GanttDependency& r : task.dependencies) {
            // "a:" means this task's start hangs on the other's end, "u:" that its end hangs on
            // the other's start. Any other pairing gets no prefix and so fails the comparison.
            refs.push_back(std::string(r.constrains == ConstrainedEnd::Start && r.at_end ? "a:" : "") +
                           (r.constrains == ConstrainedEnd::End && !r.at_end ? "u:" : "") + r.task);
        }
        EXPECT_EQ(refs, c.refs) << c.data;
        std::vector<std::string> warnings;
        for (const auto& d : diags) {
            warnings.push_back(d.message);
            EXPECT_EQ(d.line, 7);
            EXPECT_EQ(d.column, 0);
            EXPECT_EQ(d.kind, diagram::parser::ParseErrorKind::PartiallyRead);
        }
        EXPECT_EQ(warnings, c.warnings) << c.data;
    }
}

// Units are case-sensitive: "m" is minutes, "M" months, and "1D" is no length. A number needs
// digits on both sides of its point, takes no sign, and must come with a unit.
TEST(GanttTaskData, Lengths) {
    const std::pair<const char*, std::optional<GanttDurationPart>> cases[] = {
        {"1.5d", GanttDurationPart{U::Day, 1.5}}, {"90m", GanttDurationPart{U::Minute, 90}}, {"250ms", GanttDurationPart{U::Millisecond, 250}},
        {"2s", GanttDurationPart{U::Second, 2}},     {"2M", GanttDurationPart{U::Month, 2}},   {"3w", GanttDurationPart{U::Week, 3}},
        {"5.d", std::nullopt},        {".5d", std::nullopt},      {"-1d", std::nullopt},
        {"ms", std::nullopt},         {"1", std::nullopt},        {"1D", std::nullopt},
    };
    for (const auto& [item, length] : cases) {
        GanttTask task;
        // A single item is read as the task's end, which is the place where lengths are accepted.
        read_task_data(TaskDataContext{}, item, task);
        if (length) {
            ASSERT_EQ(task.duration.size(), 1u) << item;
            EXPECT_EQ(task.duration[0], *length) << item;
        } else {
            EXPECT_TRUE(task.duration.empty()) << item;
        }
    }
}

// With format "x" a year-first date is refused as a start, so the task follows the previous one.
// With "DD.MM.YYYY" the same date is accepted as a start without a warning, but not as an end.
TEST(GanttTaskData, DateFormatChoosesFallback) {
    std::vector<diagram::parser::ParseError> diags;
    TaskDataContext ctx{"x", 1, &diags};
    GanttTask task;
    read_task_data(ctx, "2024-01-05, 1d", task);
    EXPECT_EQ(task.start_kind, TaskStartKind::AfterPrevious);
    ASSERT_EQ(diags.size(), 1u);
    // Emptied so that the count below covers the second read alone.
    diags.clear();
    ctx.date_format = "DD.MM.YYYY";
    GanttTask iso;
    read_task_data(ctx, "2024-01-05, 2024-01-06", iso);
    EXPECT_EQ(iso.start_text, "2024-01-05");
    EXPECT_TRUE(iso.end_text.empty());
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].message, "'2024-01-06' is neither a date nor a length; the task ends where it starts");
}

TEST(GanttTaskData, WordSplits) {
    // Commas and spaces separate words and empty pieces are dropped, but a tab does not split:
    // "b\tc" stays one word.
    EXPECT_EQ(split_words(" a,,b\tc ,d"), (std::vector<std::string_view>{"a", "b\tc", "d"}));
    // There is no result when nothing but separators follows the prefix, or when the prefix merely
    // begins a longer word such as "afterx". A tab directly after the prefix does count as a
    // break.
    EXPECT_FALSE(words_after_prefix("after", "after"));
    EXPECT_FALSE(words_after_prefix("after ,", "after"));
    EXPECT_FALSE(words_after_prefix("afterx b", "after"));
    EXPECT_EQ(*words_after_prefix("after\tb c", "after"), (std::vector<std::string_view>{"b", "c"}));
}

}  // namespace
