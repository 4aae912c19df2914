#pragma once

// The plain-text lines the headless commands write to standard error:
// "<file>:<line>[:<col>]: <severity>: <message> [<kind>]".

#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"
#include "diagram/parser/parse_error.hpp"

namespace app::cli {

struct ExportResult;

// Line feed, tab and carriage return as \n, \t, \r; other bytes below 0x20
// and 0x7F as \xNN; every other byte unchanged.
std::string escape_control_bytes(std::string_view text);

// line 0 or below prints neither line nor column; severity 0 is "error".
std::string format_diagnostic_line(std::string_view file, int line, int column, int severity,
                                   std::string_view message, std::string_view kind);
std::string format_diagnostic(std::string_view file, const diagram::parser::ParseError& diagnostic);

// "<file>: N lines not read", or empty when every line was read.
std::string lost_lines_summary(std::string_view file, const std::vector<diagram::parser::ParseError>& diagnostics);

// "<file>: error: <message> [input]": the input file could not be read.
std::string input_read_error_line(std::string_view file, std::string_view message);

std::string layout_failure_line(std::string_view file, const LayoutFailure& failure);

// Every line ends in "\n"; empty when there is nothing to report.
std::string format_export_report(std::string_view file, const ExportResult& result);

}  // namespace app::cli
