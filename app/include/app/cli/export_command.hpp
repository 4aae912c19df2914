#pragma once

#include <string>
#include <string_view>

#include "app/cli/command_line.hpp"
#include "app/cli/export_pipeline.hpp"

namespace app::cli {

// Reads the input, exports, reports on standard error and writes the SVG to
// standard output when no file was named. 0 exported; 1 not exported or
// layout failed; 2 under --strict with lines not read or with the ELK engine
// of --engine fallen back.
int run_export(const CliOptions& options);

// "<stdin>" for an empty path.
std::string source_display_name(const std::string& source_path);

// "timing: <stage> N.NNN ms" per stage, then the total of the stages.
std::string format_stage_timings(const ExportResult& result);

int strict_exit_code(const ExportResult& result, bool strict);
int export_exit_code(const ExportResult& result, bool strict);

}  // namespace app::cli
