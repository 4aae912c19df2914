/*
 * Feeds short chart texts to parse_gantt and compares what comes back: the model, the diagnostics,
 * the statement keys and the trivia lines. Each test parses its own text, so tests share no state
 * and can run in any order. keys_of and messages_of flatten the result into string lists, which
 * lets a single comparison check count, order and content together. Later tests add random input,
 * varied line ends and a long chart, where the point is that line numbers stay right and reading
 * ends.
 */
#include "diagram/mermaid/gantt_reader.hpp"

#include <gtest/gtest.h>

#include <random>

#include <string>
#include <vector>

#include "../support/line_ends.hpp"

namespace {

using namespace diagram::parser::gantt;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

// Joins the 1-based first line and the key with a space, as in "4 @task:t2", so a mismatch prints
// both where a statement starts and what it was keyed as.
std::vector<std::string> keys_of(const GanttParseResult& r) {
    std::vector<std::string> out;
    for (const auto& s : r.statement_keys.spans) out.push_back(std::to_string(s.first_line) + " " + s.key);
    return out;
}

std::vector<std::string> messages_of(const GanttParseResult& r) {
    std::vector<std::string> out;
    for (const auto& d : r.diagnostics) out.push_back(d.message);
    return out;
}

TEST(GanttReader, HeaderOnly) {
    // The header matches in either case, may carry extra words and may follow comments and blank
    // lines. The leading comment in the third text gets no span of its own, hence one span for all
    // three.
    for (const char* text : {"gantt", "GANTT extra words\n", "%% lead\n\ngantt\n"}) {
        const GanttParseResult r = parse_gantt(text);
        EXPECT_TRUE(r.diagnostics.empty()) << text;
        ASSERT_EQ(r.statement_keys.spans.size(), 1u) << text;
        EXPECT_EQ(r.statement_keys.spans[0].key, "@header");
    }
    // A text with no statement at all is not reported as lacking a header; MissingHeader shows
    // that it takes a real statement to raise that error.
    EXPECT_TRUE(parse_gantt("").diagnostics.empty());
    EXPECT_TRUE(parse_gantt("\n  %% only a comment\n").diagnostics.empty());
}

TEST(GanttReader, MissingHeader) {
    // The text has a statement but no header, so the sole diagnostic is the error and the task
    // does not reach the model.
    const GanttParseResult r = parse_gantt("Task: 1d\n");
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].message, "Missing 'gantt' header");
    EXPECT_EQ(r.diagnostics[0].severity, Severity::Error);
    EXPECT_EQ(r.diagnostics[0].kind, ParseErrorKind::Syntax);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.model.sections.empty());
}

TEST(GanttReader, SettingsAndKeys) {
    // One setting per line, so the line number in each expected key below equals the position of
    // the setting in this text.
    const GanttParseResult r = parse_gantt(
        "gantt\n"
        "title  Release plan\n"
        "dateFormat YYYY-MM-DD\n"
        "axisFormat %d/%m\n"
        "tickInterval 1week\n"
        "weekday Friday\n"
        "weekend monday\n"
        "excludes weekends, 2024-01-01 sunday\n"
        "includes 2024-01-06\n"
        "inclusiveEndDates\n"
        "todayMarker stroke-width:5px,stroke:#0f0,opacity:0.5\n"
        "accTitle: The #quot;title#quot;\n");
    EXPECT_TRUE(r.diagnostics.empty()) << (r.diagnostics.empty() ? "" : r.diagnostics[0].message);
    EXPECT_EQ(r.model.title, "Release plan");
    EXPECT_EQ(r.model.date_format, "YYYY-MM-DD");
    EXPECT_EQ(r.model.axis_format, "%d/%m");
    EXPECT_EQ(r.model.tick_interval, "1week");
    // Days count from Sunday as 0, which makes Friday 5; the capital letter in the text does not
    // matter.
    EXPECT_EQ(r.model.week_start, 5);
    // "weekend monday" does not move the weekend start to 1. The value is 6, no diagnostic is
    // raised, and the statement still gets a key.
    EXPECT_EQ(r.model.weekend_start, 6);
    // Commas and spaces both separate entries: "weekends, 2024-01-01 sunday" gives three, with the
    // date at index 1 and the weekday at index 2.
    ASSERT_EQ(r.model.excludes.size(), 3u);
    EXPECT_EQ(r.model.excludes[1].date, "2024-01-01");
    EXPECT_EQ(r.model.excludes[2].weekday, 0);
    EXPECT_EQ(r.model.includes, std::vector<std::string>{"2024-01-06"});
    EXPECT_TRUE(r.model.inclusive_end_dates);
    // 5 and 0.5 are exact in binary floating point, so plain equality is enough here and on the
    // opacity below.
    EXPECT_EQ(r.model.today_marker_stroke_width, 5.0f);
    EXPECT_EQ(r.model.today_marker_opacity, 0.5f);
    EXPECT_TRUE(r.model.today_marker_stroke.has_value());
    EXPECT_FALSE(r.model.today_marker_style.empty());
    EXPECT_EQ(r.model.acc_title, "The \"title\"");
    // Setting names are lower-cased in keys. The weekend, excludes and includes keys also carry
    // their arguments, while keys such as weekday and tickinterval hold the name alone.
    EXPECT_EQ(keys_of(r), (std::vector<std::string>{
                              "1 @header", "2 @title", "3 @setting:dateformat", "4 @setting:axisformat",
                              "5 @setting:tickinterval", "6 @setting:weekday", "7 @setting:weekend monday",
                              "8 @setting:excludes weekends, 2024-01-01 sunday", "9 @setting:includes 2024-01-06",
                              "10 @setting:inclusiveenddates", "11 @setting:todaymarker", "12 @acc"}));
}

TEST(GanttReader, StatementsThatAreNotStatements) {
    // A bare "title" and a "topAxis" with text after it are both refused. The last line, "title"
    // followed by spaces, is accepted as an empty title and adds no message.
    const GanttParseResult r = parse_gantt("gantt\ntitle\ntopAxis now\ntitle   \n");
    EXPECT_EQ(messages_of(r), (std::vector<std::string>{"unrecognised statement: title",
                                                       "unrecognised statement: topAxis now"}));
    EXPECT_EQ(r.model.title, "");
    // Refused lines are kept as trivia with their text, so they are not lost from the result.
    ASSERT_EQ(r.trivia_lines.size(), 2u);
    EXPECT_EQ(r.trivia_lines[1].text, "topAxis now");
    EXPECT_EQ(r.trivia_lines[1].kind, diagram::text::kKeptVerbatim);
}

TEST(GanttReader, SectionsTasksAndIds) {
    // Keys and generated ids count differently. Keys number the tasks in order, t1 to t3.
    // Generated ids number just the tasks that name none: First gets task1, Second brings b2, so
    // Third gets task2 although its key is t3.
    const GanttParseResult r = parse_gantt(
        "gantt\n"
        "First: 2024-01-01, 2d\n"
        "section Build\n"
        "Second: b2, after task1, 1d\n"
        "Third: 1d\n"
        ": 1d\n");
    ASSERT_EQ(r.model.sections.size(), 2u);
    // A task above the first section statement opens an unnamed section. It takes key s1, so Build
    // becomes s2.
    EXPECT_EQ(r.model.sections[0].name, "");
    EXPECT_EQ(r.model.sections[0].key, "s1");
    EXPECT_EQ(r.model.sections[1].name, "Build");
    EXPECT_EQ(r.model.sections[1].key, "s2");
    ASSERT_EQ(r.model.sections[1].tasks.size(), 2u);
    const diagram::gantt::GanttTask& first = r.model.sections[0].tasks.at(0);
    EXPECT_EQ(first.id, "task1");
    EXPECT_EQ(first.key, "t1");
    EXPECT_EQ(first.start_text, "2024-01-01");
    EXPECT_EQ(r.model.sections[1].tasks[0].id, "b2");
    EXPECT_EQ(r.model.sections[1].tasks[1].id, "task2");
    EXPECT_EQ(r.model.sections[1].tasks[1].key, "t3");
    EXPECT_EQ(messages_of(r), std::vector<std::string>{"Task name is empty"});
    EXPECT_EQ(r.diagnostics[0].line, 6);
    EXPECT_EQ(keys_of(r), (std::vector<std::string>{"1 @header", "2 @task:t1", "3 @section:s2", "4 @task:t2",
                                                    "5 @task:t3"}));
}

TEST(GanttReader, DateFormatAppliesBelowOnly) {
    // A date is read with the format in force at its line. A uses the default and B the new
    // format, where 05.01.2024 is 5 January; both are stored in the same year-first form.
    const GanttParseResult r = parse_gantt("gantt\nA: 2024-01-05, 1d\ndateFormat DD.MM.YYYY\nB: 05.01.2024, 1d\n");
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_EQ(r.model.sections[0].tasks[0].start_text, "2024-01-05");
    EXPECT_EQ(r.model.sections[0].tasks[1].start_text, "2024-01-05");
}

TEST(GanttReader, Clicks) {
    const GanttParseResult r = parse_gantt(
        "gantt\n"
        "click a1 href \"https://x.test/early\"\n"
        "A: a1, 2024-01-01, 1d\n"
        "click a1 href \"https://x.test/a\"\n"
        "click a1 call show(1)\n"
        "click a1 href\n");
    const diagram::gantt::GanttTask& a = r.model.sections[0].tasks[0];
    ASSERT_EQ(a.links.size(), 1u);
    EXPECT_EQ(a.links[0].url, "https://x.test/a");
    EXPECT_EQ(a.click_callback, "show(1)");
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].line, 2);
    // rfind with position 0 can match only at the start, so this is a prefix test and leaves the
    // rest of the message open.
    EXPECT_EQ(r.diagnostics[0].message.rfind("mermaid.js draws a click on a task defined before it only: click a1", 0), 0u);
    // Click keys use the task's key t1, not the id a1 written in the text.
    EXPECT_EQ(keys_of(r), (std::vector<std::string>{"1 @header", "3 @task:t1", "4 @click:t1", "5 @click:t1",
                                                    "6 @click:t1"}));
    ASSERT_EQ(r.trivia_lines.size(), 1u);
    EXPECT_EQ(r.trivia_lines[0].line, 2);
}

TEST(GanttReader, CommentsAndNotes) {
    // Where %% stands decides its meaning. After the task data it starts a comment, which is cut
    // off before the data is read. Before the colon, as in "C %% x", it is part of the label.
    const GanttParseResult r = parse_gantt(
        "gantt %% after header\n"
        "A: 1d %% why\n"
        "B: 1d %%\n"
        "C %% x: 1d\n"
        "topAxis\n"
        "%% own line\n");
    EXPECT_TRUE(r.model.top_axis);
    EXPECT_EQ(r.model.sections[0].tasks.size(), 3u);
    EXPECT_EQ(r.model.sections[0].tasks[0].duration.size(), 1u);
    EXPECT_EQ(r.model.sections[0].tasks[2].label, "C %% x");
    // Several lines end in %%, but the trailing comment notice appears once. topAxis is reported
    // and still takes effect in the model.
    EXPECT_EQ(messages_of(r), (std::vector<std::string>{
                                  "mermaid.js reads a trailing %% comment as task data; the text writes it on a line of its own",
                                  "topAxis in the body stops mermaid.js from drawing the chart; the text writes it in the front matter config"}));
    // The empty comment after B and the one on the header line leave no trivia. statement_bound
    // separates a comment that trails a statement from one on its own line.
    ASSERT_EQ(r.trivia_lines.size(), 2u);
    EXPECT_EQ(r.trivia_lines[0].text, "why");
    EXPECT_TRUE(r.trivia_lines[0].statement_bound);
    EXPECT_EQ(r.trivia_lines[1].text, "own line");
    EXPECT_FALSE(r.trivia_lines[1].statement_bound);
}

TEST(GanttReader, TrailingCommentBeforeHeader) {
    const GanttParseResult r = parse_gantt("x %% note\ngantt\n");
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].message, "trailing comment is not a comment in mermaid.js");
    ASSERT_EQ(r.trivia_lines.size(), 1u);
    EXPECT_TRUE(r.trivia_lines[0].statement_bound);
}

TEST(GanttReader, AccDescrBlock) {
    const GanttParseResult r = parse_gantt("gantt\naccDescr {\n  first\n\n  second\n}\nA: 1d\n");
    EXPECT_EQ(r.model.acc_descr, "first\nsecond");
    EXPECT_EQ(keys_of(r), (std::vector<std::string>{"1 @header", "2 @acc", "7 @task:t1"}));
    EXPECT_EQ(r.statement_keys.repeated_lines, (std::vector<int>{3, 4, 5, 6}));
}

TEST(GanttReader, FrontMatter) {
    const GanttParseResult r = parse_gantt("---\ntitle: From front\nconfig:\n  gantt:\n    topAxis: true\n---\ngantt\nA: 1d\n");
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_EQ(r.model.title, "From front");
    EXPECT_TRUE(r.model.top_axis);
    // The title moves out of the front matter into the model, so it is held in one place, while
    // the config part stays in the stored text.
    EXPECT_EQ(r.model.front_matter.find("title"), std::string::npos);
    EXPECT_NE(r.model.front_matter.find("topAxis"), std::string::npos);
    ASSERT_FALSE(r.statement_keys.spans.empty());
    EXPECT_EQ(r.statement_keys.spans.front().key, "@prologue");
    EXPECT_EQ(r.model.sections.at(0).tasks.at(0).label, "A");

    // When both name a title, the body wins over the front matter.
    const GanttParseResult own = parse_gantt("---\ntitle: Front\n---\ngantt\ntitle Body\n");
    EXPECT_EQ(own.model.title, "Body");
}

TEST(GanttReader, Directives) {
    // The init directive is folded into the front matter and its line is keyed as part of the
    // header. The wrap directive is kept in the directives list under its own key d1.
    const GanttParseResult r = parse_gantt("%%{init: {\"theme\": \"dark\"}}%%\ngantt\n%%{wrap}%%\n");
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_NE(r.model.front_matter.find("theme"), std::string::npos);
    ASSERT_EQ(r.model.directives.size(), 1u);
    EXPECT_EQ(keys_of(r), (std::vector<std::string>{"1 @header", "2 @header", "3 @directive:d1"}));
}

}  // namespace

namespace {

// Random texts over the bytes the scanner and reader look at: reading ends,
// and every task sits in a section.
TEST(GanttReader, RandomTextsAreReadToTheEnd) {
    const std::string_view pieces[] = {"gantt", "\n", " ", ":", ",", "%%", "{", "}", "section", "click", "after",
                                       "until", "1d", "2024-01-0", "5", "accDescr", "title", "x", "\r", "\t", "-"};
    // A fixed seed, with plain modulo instead of a library distribution, gives the same texts on
    // every platform, so a failure can be repeated.
    std::minstd_rand next(11);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Between 0 and 23 pieces, so the empty text can occur too.
        const std::size_t count = next() % 24;
        for (std::size_t i = 0; i < count; ++i) text += pieces[next() % std::size(pieces)];
        const GanttParseResult r = parse_gantt(text);
        for (const auto& s : r.model.sections) {
            for (const auto& t : s.tasks) ASSERT_FALSE(t.key.empty()) << text;
        }
    }
}

}  // namespace

// A lone CR after a line end once gave the cursor and the line lookup
// different line numbers, and a CR-only chart read no sections or tasks.
TEST(GanttReader, LineEndsOfEveryKind) {
    // The chart mixes front matter, a comment, a click, a line that is no task and a trailing
    // comment, so each of these paths meets each line end.
    const std::string chart =
        "---\n"
        "title: Plan\n"
        "---\n"
        "gantt\n"
        "  dateFormat YYYY-MM-DD\n"
        "  %% a comment\n"
        "  section Build\n"
        "  Design : d1, 2024-01-01, 3d\n"
        "  click d1 href \"https://example.com\"\n"
        "  not a task\n"
        "  section Ship\n"
        "  Release : after d1, 1d %% soon\n";
    // Line numbers of diagnostics, keys and trivia go into the string, so a reader that miscounts
    // lines under one line end fails even if the model comes out equal.
    auto dump = [](const GanttParseResult& r) {
        std::string out = r.model.title + "|";
        for (const diagram::gantt::GanttSection& s : r.model.sections) {
            out += s.name + ":";
            for (const diagram::gantt::GanttTask& t : s.tasks) out += t.label + "," + t.id + "," + std::to_string(t.links.size()) + ";";
        }
        for (const auto& d : r.diagnostics) out += "|" + std::to_string(d.line) + " " + d.message;
        for (const std::string& k : keys_of(r)) out += "|" + k;
        for (const auto& t : r.trivia_lines) out += "|" + std::to_string(t.line) + " " + t.text;
        return out;
    };
    const std::string want = dump(parse_gantt(chart));
    // Checks the reference itself first. If the chart read as empty under every line end, the
    // dumps would agree and the loop below would prove nothing.
    EXPECT_NE(want.find("Build:Design,d1,1;"), std::string::npos) << want;
    EXPECT_NE(want.find("Ship:Release"), std::string::npos) << want;
    for (std::string_view end : diagram::testing::kLineEnds) {
        // The last character of the line end is printed as a number, since a raw CR or LF would
        // not be visible in the message.
        EXPECT_EQ(dump(parse_gantt(diagram::testing::with_line_end(chart, end))), want) << int(end.back());
    }
}

TEST(GanttReader, StrayCarriageReturnsEndLines) {
    struct Case {
        const char* text;
        std::size_t tasks;
        std::vector<std::string> keys;
    } cases[] = {
        {"gantt\n\rclick x", 0, {"1 @header"}},
        {"gantt\n\rclick x y z\rT : x, 1d", 1, {"1 @header", "4 @task:t1"}},
        {"gantt\r\rsection S\rA : 1d\r\nB : 1d\n", 2, {"1 @header", "3 @section:s1", "4 @task:t1", "5 @task:t2"}},
        {"gantt\r  dateFormat YYYY\r", 0, {"1 @header", "2 @setting:dateformat"}},
    };
    for (const Case& c : cases) {
        const GanttParseResult r = parse_gantt(c.text);
        std::size_t tasks = 0;
        for (const diagram::gantt::GanttSection& s : r.model.sections) tasks += s.tasks.size();
        EXPECT_EQ(tasks, c.tasks) << c.text;
        EXPECT_EQ(keys_of(r), c.keys) << c.text;
    }
}

// One statement per line over many lines: every line is looked up once.
TEST(GanttReader, ManyShortStatements) {
    std::string text = "gantt\n";
    for (int i = 0; i < 2000; ++i) text += "s\n";
    const GanttParseResult r = parse_gantt(text);
    EXPECT_EQ(r.diagnostics.size(), 2000u);
    EXPECT_EQ(r.diagnostics.back().line, 2001);
    EXPECT_TRUE(r.model.sections.empty());
}
