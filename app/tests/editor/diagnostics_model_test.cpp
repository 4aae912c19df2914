/*
 * Checks the plain functions that turn a document's problems into counts, keys and short texts.
 * Parser diagnostics go in by hand: some kinds mean lost source lines, and these are counted,
 * keyed by their text and joined with the other problems into one summary line. The summary builds
 * on the smaller helpers tested before it, for joining segments, choosing the noun and cutting
 * text at a character border. The last tests cover the text and log line of a layout failure and
 * the key that notices a change of document, diagram or engine.
 */
#include "app/editor/diagnostics_model.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/log_message.hpp"

namespace app {
namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

// The end line and the severity are passed on as given, even when they make no sense together,
// since several cases need just that.
ParseError diag(int line, int end_line, ParseErrorKind kind, Severity severity = Severity::Warning,
                std::string message = "m") {
    ParseError d;
    d.line = line;
    d.end_line = end_line;
    d.kind = kind;
    d.severity = severity;
    d.message = std::move(message);
    return d;
}

TEST(LostLines, DistinctLinesOfLostLineKindsCount) {
    struct Case {
        std::vector<ParseError> diagnostics;
        std::uint64_t count;
    };
    const Case cases[] = {
        {{}, 0},
        {{diag(3, 5, ParseErrorKind::Unrecognised), diag(4, 8, ParseErrorKind::PartiallyRead)}, 6},
        {{diag(7, 7, ParseErrorKind::Include), diag(7, 0, ParseErrorKind::StrayDelimiter)}, 1},
        {{diag(9, 2, ParseErrorKind::SwallowedBlock)}, 1},  // an end below the line counts the line only
        {{diag(0, 0, ParseErrorKind::Unrecognised), diag(0, 0, ParseErrorKind::Unrecognised)}, 1},
        {{diag(4, 6, ParseErrorKind::Syntax, Severity::Error), diag(2, 2, ParseErrorKind::Note)}, 0},
        {{diag(1, 1000000, ParseErrorKind::SwallowedBlock), diag(5, 5, ParseErrorKind::Unrecognised)}, 1000000},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lost_line_count(cases[i].diagnostics), cases[i].count) << "case " << i;
    }
    EXPECT_EQ(lost_lines_text(1), "1 line not read");
    EXPECT_EQ(lost_lines_text(0), "0 lines not read");
    EXPECT_EQ(lost_lines_text(3), "3 lines not read");
}

TEST(LostLines, EntriesKeyTheKindAndTheTrimmedLine) {
    const std::string source = "graph TD\n  A --> ??? \r\n\tfoo\n";
    const std::vector<ParseError> diagnostics = {
        diag(2, 0, ParseErrorKind::Unrecognised), diag(1, 1, ParseErrorKind::Syntax, Severity::Error),
        diag(0, 0, ParseErrorKind::Include, Severity::Warning, "include not found"),
        diag(3, 9, ParseErrorKind::SwallowedBlock), diag(40, 40, ParseErrorKind::PartiallyRead)};
    const std::vector<LostLineEntry> entries = lost_line_entries(diagnostics, source);
    // A string of its own, because a hex escape takes in the hex digits after it: "\x1F" directly
    // followed by "A" or "f" in one literal would be read as a longer escape.
    const std::string sep = "\x1F";
    const std::vector<LostLineEntry> expected = {
        {std::string(diagram::parser::parse_error_kind_name(ParseErrorKind::Unrecognised)) + sep + "A --> ???", 2, 2},
        {std::string(diagram::parser::parse_error_kind_name(ParseErrorKind::Include)) + sep + "include not found", 0, 0},
        {std::string(diagram::parser::parse_error_kind_name(ParseErrorKind::SwallowedBlock)) + sep + "foo", 3, 9},
        {std::string(diagram::parser::parse_error_kind_name(ParseErrorKind::PartiallyRead)) + sep, 40, 40},
    };
    EXPECT_EQ(entries, expected);
}

// An empty segment adds neither text nor a separator, so callers need not test for it. In a group
// the shown message counts as one, so 3 problems read "+2 more".
TEST(SummaryText, Helpers) {
    std::string summary;
    append_summary_segment(summary, "");
    EXPECT_EQ(summary, "");
    append_summary_segment(summary, "a");
    append_summary_segment(summary, "");
    append_summary_segment(summary, "b");
    EXPECT_EQ(summary, "a \xC2\xB7 b");
    EXPECT_EQ(count_with_noun(1, "edge", "edges"), "1 edge");
    EXPECT_EQ(count_with_noun(2, "edge", "edges"), "2 edges");
    EXPECT_EQ(problem_group_text("layout", "msg", 1), "layout: msg");
    EXPECT_EQ(problem_group_text("layout", "msg", 3), "layout: msg (+2 more)");
    // The message is cut to 64 bytes before the count is added, so the count stays visible.
    EXPECT_EQ(problem_group_text("canonical", std::string(70, 'x'), 2),
              "canonical: " + std::string(64, 'x') + "\xE2\x80\xA6 (+1 more)");
}

// The limit counts the bytes kept of the text; the ellipsis comes on top. A text of exactly the
// limit stays whole.
TEST(SummaryText, EllipsizeNeverSplitsACharacter) {
    EXPECT_EQ(ellipsize_utf8("abc", 3), "abc");
    EXPECT_EQ(ellipsize_utf8("abcd", 3), "abc\xE2\x80\xA6");
    // "é" is two bytes at 2-3: a cut at 3 falls inside it and moves back.
    EXPECT_EQ(ellipsize_utf8("ab\xC3\xA9z", 3), "ab\xE2\x80\xA6");
    // A cut at 1 falls inside the first character, so nothing of the text remains.
    EXPECT_EQ(ellipsize_utf8("\xC3\xA9\xC3\xA9", 1), "\xE2\x80\xA6");
    EXPECT_EQ(ellipsize_utf8("", 0), "");
}

TEST(DiagnosticsSummary, SegmentsInOrder) {
    // Longer than the 96 bytes the summary keeps of a failure message.
    const std::string failure_message(200, 'x');
    struct Case {
        const char* name;
        DocumentStatus status;
        std::string summary;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing", DocumentStatus{}, ""});
    {
        DocumentStatus s;
        s.diagnostics = {diag(1, 1, ParseErrorKind::Syntax, Severity::Error),
                         diag(2, 2, ParseErrorKind::Syntax, Severity::Error), diag(4, 6, ParseErrorKind::Unrecognised),
                         diag(9, 9, ParseErrorKind::Note)};
        cases.push_back({"errors and lost lines", s, "2 errors \xC2\xB7 3 lines not read"});
    }
    {
        DocumentStatus s;
        // Errors are counted by severity and lost lines by kind, so one diagnostic can appear in
        // both.
        s.diagnostics = {diag(4, 4, ParseErrorKind::Unrecognised, Severity::Error)};
        cases.push_back({"a lost line of error severity counts twice", s, "1 error \xC2\xB7 1 line not read"});
    }
    {
        DocumentStatus s;
        s.pending_location = PendingLocation{LocationCode::problem, 5, {}, {}, {}};
        s.layout_failure = LayoutFailure{"router", failure_message, LayoutStage::edge_routing};
        cases.push_back({"blocked edit and layout failure", s,
                         "canvas edit blocked: line 5 \xC2\xB7 layout failed (router): " + std::string(96, 'x') +
                             "\xE2\x80\xA6"});
    }
    {
        DocumentStatus s;
        // Diagnostics and notices form one group: the message of the diagnostic is shown, and the
        // two notices make up the "+2 more".
        s.layout_diagnostics = {diag(0, 0, ParseErrorKind::Note, Severity::Warning, "msg")};
        s.layout_notices = {diag(0, 0, ParseErrorKind::Note), diag(0, 0, ParseErrorKind::Note)};
        s.unresolved_count = 1;
        // This flag and the list of canonical problems give a segment each, with the flag's text
        // first.
        s.yaml_unreadable = true;
        s.canonical_problems = {"dangling edge e1"};
        cases.push_back({"layout, model and canonical groups", s,
                         "layout: msg (+2 more) \xC2\xB7 model: 1 unresolved \xC2\xB7 canonical: editor text not "
                         "applied \xC2\xB7 canonical: dangling edge e1"});
    }
    {
        DocumentStatus s;
        // An empty context keeps its parentheses instead of being left out.
        s.layout_failure = LayoutFailure{"", "boom", LayoutStage::engine_layout};
        cases.push_back({"an empty context", s, "layout failed (): boom"});
    }
    for (const Case& c : cases) EXPECT_EQ(diagnostics_summary(c.status), c.summary) << c.name;
}

// The text comes from the message argument, not from the failure, so a caller can pass a shortened
// one. The flag adds the stage, and a value outside the enum reads "unknown".
TEST(LayoutFailureText, StageNamesAndTheGivenMessage) {
    const LayoutFailure failure{"router", "whole message", LayoutStage::override_apply};
    EXPECT_EQ(format_layout_failure(failure, "short", false), "layout failed (router): short");
    EXPECT_EQ(format_layout_failure(failure, "short", true), "layout failed (router, override-apply): short");
    const LayoutFailure odd{"", "m", static_cast<LayoutStage>(7)};
    EXPECT_EQ(format_layout_failure(odd, "m", true), "layout failed (, unknown): m");
    EXPECT_EQ(format_layout_failure(odd, "m", false), "layout failed (): m");
    EXPECT_EQ(layout_stage_name(static_cast<LayoutStage>(1000)), "unknown");
}

TEST(LayoutFailureLog, OneErrorLineWithStageTypeAndMessage) {
    std::vector<std::pair<int, std::string>> lines;
    // The sink holds a reference to the local vector, so it has to be taken out again before the
    // test ends.
    set_log_sink([&lines](int level, const std::string& text) { lines.emplace_back(level, text); });
    const LayoutFailure failure = log_layout_failure("router", static_cast<LayoutStage>(7), std::out_of_range("no port"));
    // The second failure is logged below the silent level, so just one line may reach the sink.
    set_min_log_level(kLogSilent);
    log_layout_failure("gantt", LayoutStage::engine_layout, std::runtime_error("quiet"));
    set_min_log_level(kLogDebug);
    set_log_sink({});
    // The returned failure keeps the stage value as given, even without a name for it, and takes
    // its message from the exception.
    EXPECT_EQ(failure, (LayoutFailure{"router", "no port", static_cast<LayoutStage>(7)}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, kLogError);
    // Start and end are checked apart, which leaves room for a namespace before the name of the
    // exception type.
    EXPECT_TRUE(lines[0].second.starts_with("layout failed (router, unknown): ")) << lines[0].second;
    EXPECT_TRUE(lines[0].second.ends_with("out_of_range: no port")) << lines[0].second;
}

// Update compares the three strings with those of the last call, stores them and tells whether one
// differed. A new key holds three empty strings, so the first call with empty ones reports no
// change. The later calls change one part at a time, to show that each of them counts.
TEST(LayoutLogKey, ChangesOnceForEachNewTriple) {
    LayoutLogKey key;
    EXPECT_FALSE(key.update("", "", ""));
    EXPECT_TRUE(key.update("a.mmd", "main", "elk-layered"));
    EXPECT_FALSE(key.update("a.mmd", "main", "elk-layered"));
    EXPECT_TRUE(key.update("a.mmd", "other", "elk-layered"));
    EXPECT_TRUE(key.update("a.mmd", "other", "elk-force"));
    EXPECT_TRUE(key.update("b.mmd", "other", "elk-force"));
    EXPECT_FALSE(key.update("b.mmd", "other", "elk-force"));
}

}  // namespace
}  // namespace app
