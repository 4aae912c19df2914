/*
 * Checks the text and exit codes that an export reports, using ExportResult values filled by hand,
 * so no diagram is parsed or laid out. Diagnostics pass through a line formatter that escapes and
 * shortens messages, and the full report joins those lines with a summary of lost lines and any
 * layout failure. The exit code is computed from the same result, so several tests build one
 * result and change it step by step.
 */
#include "app/cli/export_report.hpp"

#include "app/cli/export_command.hpp"
#include "app/cli/export_pipeline.hpp"

namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

// The defaults suit rows where message and range do not matter; an end_line of 0 stands for a
// diagnostic without a range.
ParseError diag(int line, int column, Severity severity, ParseErrorKind kind, std::string message = "x",
                int end_line = 0) {
    ParseError e;
    e.line = line;
    e.column = column;
    e.severity = severity;
    e.kind = kind;
    e.message = std::move(message);
    e.end_line = end_line;
    return e;
}

// A line of 0 or below drops the whole position, even if a column is given, while a column of 0
// drops just the column. Severity and kind values outside those named here still print, as warning
// and unknown. Control bytes are escaped, but a backslash and the bytes of a two-byte character
// pass unchanged. The literal is split after \x07 because the c that follows would be read as
// another hex digit.
TEST(ExportReport, DiagnosticLines) {
    const struct {
        ParseError diagnostic;
        std::string line;
    } cases[] = {
        {diag(0, 5, Severity::Error, ParseErrorKind::Syntax), "a.mmd: error: x [syntax]"},
        {diag(3, 0, Severity::Warning, ParseErrorKind::Note), "a.mmd:3: warning: x [note]"},
        {diag(3, 7, Severity::Warning, ParseErrorKind::Note), "a.mmd:3:7: warning: x [note]"},
        {diag(-2, 7, Severity::Warning, ParseErrorKind::Note), "a.mmd: warning: x [note]"},
        {diag(1, 1, static_cast<Severity>(2), static_cast<ParseErrorKind>(12)), "a.mmd:1:1: warning: x [unknown]"},
        {diag(1, 0, Severity::Warning, ParseErrorKind::Note, ""), "a.mmd:1: warning:  [note]"},
        {diag(1, 0, Severity::Warning, ParseErrorKind::Note, "a\tb\x07" "c\\d\xC3\xA9\x7F\n"),
         "a.mmd:1: warning: a\\tb\\x07c\\d\xC3\xA9\\x7F\\n [note]"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::cli::format_diagnostic("a.mmd", c.diagnostic), c.line);
}

TEST(ExportReport, MessagesAreCutAt200EscapedBytesBeforeACharacter) {
    const std::string ellipsis = "\xE2\x80\xA6";
    // Cuts the fixed head and tail off a formatted line. With line and column 0 the head is
    // constant, so for 250 letters the line has 12 + 203 + 7 bytes and the middle 203 are
    // returned.
    const auto message_of = [](const std::string& message) {
        const std::string line = app::cli::format_diagnostic_line("f", 0, 0, 1, message, "note");
        const std::string head = "f: warning: ";
        return line.substr(head.size(), line.size() - head.size() - std::string(" [note]").size());
    };
    // The ellipsis comes on top of the limit: 200 letters plus its 3 bytes. A message of exactly
    // 200 bytes is left whole.
    EXPECT_EQ(message_of(std::string(250, 'a')), std::string(200, 'a') + ellipsis);
    EXPECT_EQ(message_of(std::string(200, 'a')), std::string(200, 'a'));
    // Bytes 199 to 201 (1-based) are one character: the cut falls before it.
    EXPECT_EQ(message_of(std::string(198, 'a') + "\xE2\x82\xAC" + "bbbb"), std::string(198, 'a') + ellipsis);
    // The limit counts escaped bytes: 100 tabs become 200 bytes, 101 do not fit.
    EXPECT_EQ(message_of(std::string(100, '\t')).size(), 200u);
    EXPECT_EQ(message_of(std::string(101, '\t')), [&] {
        std::string out;
        for (int i = 0; i < 100; ++i) out += "\\t";
        return out + ellipsis;
    }());
}

TEST(ExportReport, LinesNotRead) {
    // The ranges 3 to 5 and 4 to 8 overlap, so the union 3 to 8 gives 6 lines; adding their
    // lengths would give 8.
    EXPECT_EQ(app::cli::lost_lines_summary("a.mmd", {diag(3, 0, Severity::Warning, ParseErrorKind::Unrecognised, "x", 5),
                                                     diag(4, 0, Severity::Warning, ParseErrorKind::Include, "x", 8)}),
              "a.mmd: 6 lines not read");
    // An end before the start counts as the one starting line.
    EXPECT_EQ(app::cli::lost_lines_summary("a.mmd", {diag(2, 0, Severity::Warning, ParseErrorKind::PartiallyRead, "x", 1)}),
              "a.mmd: 1 line not read");
    // Note and Syntax diagnostics do not count as lost lines, and with none lost the summary is
    // empty instead of reporting 0.
    EXPECT_EQ(app::cli::lost_lines_summary("a.mmd", {diag(2, 0, Severity::Warning, ParseErrorKind::Note),
                                                     diag(3, 0, Severity::Error, ParseErrorKind::Syntax)}),
              "");
    // A far end line is counted, not walked.
    EXPECT_EQ(app::cli::lost_lines_summary("f", {diag(1, 0, Severity::Warning, ParseErrorKind::SwallowedBlock, "x",
                                                      2000000000)}),
              "f: 2000000000 lines not read");
}

TEST(ExportReport, WholeReportInItsOrder) {
    // With no diagnostics the failure message itself is printed, and its line feed stays raw,
    // unlike those in diagnostic messages.
    app::cli::ExportResult failed = app::cli::ExportResult::failure("Input is empty\nstill raw");
    EXPECT_EQ(app::cli::format_export_report("a.mmd", failed), "error: Input is empty\nstill raw\n");

    // Once an error diagnostic explains the failure, the failure's own message is left out.
    app::cli::ExportResult with_error = app::cli::ExportResult::failure("Pipeline produced no diagram: x");
    with_error.diagnostics = {diag(2, 0, Severity::Error, ParseErrorKind::Syntax, "bad")};
    EXPECT_EQ(app::cli::format_export_report("a.mmd", with_error), "a.mmd:2: error: bad [syntax]\n");

    app::cli::ExportResult exported;
    EXPECT_EQ(app::cli::format_export_report("<stdin>", exported), "");
    // Duplicates are both printed, yet they name the same line, so the summary says 1.
    exported.diagnostics = {diag(3, 0, Severity::Warning, ParseErrorKind::Unrecognised, "u"),
                            diag(3, 0, Severity::Warning, ParseErrorKind::Unrecognised, "u")};
    // The tab in the failure message is escaped like one in a diagnostic, and the stage does not
    // appear in the text.
    exported.layout_failure = app::LayoutFailure{"router", "boom\tnow", app::LayoutStage::edge_routing};
    exported.layout_diagnostics = {diag(0, 0, Severity::Warning, ParseErrorKind::Note, "n")};
    exported.image_diagnostics = {diag(7, 0, Severity::Warning, ParseErrorKind::Include, "i")};
    EXPECT_EQ(app::cli::format_export_report("<stdin>", exported),
              "<stdin>:3: warning: u [unrecognised]\n"
              "<stdin>:3: warning: u [unrecognised]\n"
              "<stdin>: 1 line not read\n"
              "<stdin>: error: layout failed (router): boom\\tnow\n"
              "<stdin>: warning: n [note]\n"
              "<stdin>:7: warning: i [include]\n");
}

// One file shows kMaxDiagnosticLinesPerFile diagnostic lines, from both
// lists together; each list closes with the count it left out. The summary
// counts every line.
TEST(ExportReport, DiagnosticLinesAreCappedPerFile) {
    const std::size_t cap = app::cli::kMaxDiagnosticLinesPerFile;
    // Parsed diagnostics use up the cap first. In the third row they leave one place, so one of
    // the two layout lines is shown and one is left out; in the last row no place remains and all
    // three are left out.
    const struct {
        std::size_t parsed;
        std::size_t laid_out;
        std::size_t parsed_left_out;
        std::size_t laid_out_left_out;
    } cases[] = {
        {cap, 0, 0, 0},
        {cap + 1, 0, 1, 0},
        {cap - 1, 2, 0, 1},
        {cap + 5, 3, 5, 3},
    };
    for (const auto& c : cases) {
        app::cli::ExportResult result;
        for (std::size_t i = 0; i < c.parsed; ++i) {
            // Each diagnostic gets its own line number, so the number of lost lines equals the
            // number of diagnostics.
            result.diagnostics.push_back(diag(static_cast<std::int32_t>(i + 1), 0, Severity::Warning,
                                              ParseErrorKind::Unrecognised, "u"));
        }
        for (std::size_t i = 0; i < c.laid_out; ++i) {
            result.layout_diagnostics.push_back(diag(0, 0, Severity::Warning, ParseErrorKind::Note, "n"));
        }
        std::vector<std::string> lines;
        std::istringstream report(app::cli::format_export_report("a.mmd", result));
        for (std::string line; std::getline(report, line);) lines.push_back(line);

        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.parsed - c.parsed_left_out; ++i) {
            expected.push_back("a.mmd:" + std::to_string(i + 1) + ": warning: u [unrecognised]");
        }
        if (c.parsed_left_out > 0) expected.push_back("a.mmd: \xE2\x80\xA6 and " + std::to_string(c.parsed_left_out) + " more");
        // The summary stands between the two lists and ignores the cap. The plural is fixed, which
        // requires at least two parsed diagnostics in every row.
        expected.push_back("a.mmd: " + std::to_string(c.parsed) + " lines not read");
        for (std::size_t i = 0; i < c.laid_out - c.laid_out_left_out; ++i) expected.push_back("a.mmd: warning: n [note]");
        if (c.laid_out_left_out > 0) {
            expected.push_back("a.mmd: \xE2\x80\xA6 and " + std::to_string(c.laid_out_left_out) + " more");
        }
        EXPECT_EQ(lines, expected) << c.parsed << " + " << c.laid_out;
        EXPECT_EQ(app::cli::export_exit_code(result, true), 2);
    }
}

TEST(ExportCommand, ExitCodesAndTimings) {
    app::cli::ExportResult result;
    result.diagnostics = {diag(1, 0, Severity::Warning, ParseErrorKind::Note),
                          diag(2, 0, Severity::Warning, ParseErrorKind::Syntax)};
    // An Unrecognised diagnostic from the layout does not affect the strict exit code; the same
    // kind among the parsed ones does, as the capped reports show.
    result.layout_diagnostics = {diag(1, 0, Severity::Warning, ParseErrorKind::Unrecognised)};
    EXPECT_EQ(app::cli::export_exit_code(result, true), 0);
    result.diagnostics.push_back(diag(4, 0, Severity::Warning, ParseErrorKind::PartiallyRead));
    EXPECT_EQ(app::cli::export_exit_code(result, false), 0);
    EXPECT_EQ(app::cli::export_exit_code(result, true), 2);
    // An image left out counts under --strict, whatever its kind.
    app::cli::ExportResult imageless;
    imageless.image_diagnostics = {diag(2, 0, Severity::Warning, ParseErrorKind::Unsupported)};
    EXPECT_EQ(app::cli::export_exit_code(imageless, false), 0);
    EXPECT_EQ(app::cli::export_exit_code(imageless, true), 2);
    result.layout_failure = app::LayoutFailure{"router", "m", app::LayoutStage::engine_layout};
    // A layout failure outranks lost lines: the code goes from 2 to 1.
    EXPECT_EQ(app::cli::export_exit_code(result, true), 1);
    EXPECT_EQ(app::cli::export_exit_code(app::cli::ExportResult::failure("m"), false), 1);

    EXPECT_EQ(app::cli::format_stage_timings(app::cli::ExportResult{}), "timing: total 0.000 ms\n");
    app::cli::ExportResult timed;
    // The exact sum is 17.5224, printed with three decimals like the single stages.
    timed.timings = {{"parse", 1.2044}, {"restore", 0.031}, {"layout", 12.877}, {"svg", 3.41}};
    EXPECT_EQ(app::cli::format_stage_timings(timed),
              "timing: parse 1.204 ms\ntiming: restore 0.031 ms\ntiming: layout 12.877 ms\n"
              "timing: svg 3.410 ms\ntiming: total 17.522 ms\n");
    // Reading standard input leaves the path empty, and this supplies the name shown in reports.
    EXPECT_EQ(app::cli::source_display_name(""), "<stdin>");
    EXPECT_EQ(app::cli::source_display_name("dir/a.mmd"), "dir/a.mmd");
}

}  // namespace
