#pragma once

// The plain-text lines the headless commands write to standard error:
// "<file>:<line>[:<col>]: <severity>: <message> [<kind>]".

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"
#include "diagram/parser/parse_error.hpp"

namespace app::cli {

struct ExportResult;

// Diagnostic lines one report shows for its file; the rest are only counted.
inline constexpr std::size_t kMaxDiagnosticLinesPerFile = 100;

// Line feed, tab and carriage return as \n, \t, \r; other bytes below 0x20
// and 0x7F as \xNN; every other byte unchanged.
std::string escape_control_bytes(std::string_view text);

// line 0 or below prints neither line nor column; severity 0 is "error".
std::string format_diagnostic_line(std::string_view file, int line, int column, int severity,
                                   std::string_view message, std::string_view kind);
std::string format_diagnostic(std::string_view file, const diagram::parser::ParseError& diagnostic);

// Appends line(i) and "\n" for each i below count while fewer than
// kMaxDiagnosticLinesPerFile lines are shown, counting them in shown; then,
// when some were left out, "<file>: … and N more\n".
void append_capped_lines(std::string& out, std::string_view file, std::size_t count, std::size_t& shown,
                         const std::function<std::string(std::size_t)>& line);

// "<file>: N lines not read", or empty when every line was read.
std::string lost_lines_summary(std::string_view file, const std::vector<diagram::parser::ParseError>& diagnostics);

// "<file>: error: <message> [input]": the input file could not be read.
std::string input_read_error_line(std::string_view file, std::string_view message);

std::string layout_failure_line(std::string_view file, const LayoutFailure& failure);

// Every line ends in "\n"; empty when there is nothing to report. The
// diagnostics and layout diagnostics together show at most
// kMaxDiagnosticLinesPerFile lines.
std::string format_export_report(std::string_view file, const ExportResult& result);

}  // namespace app::cli
