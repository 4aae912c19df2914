/*
 * Carries one command-line export from input to exit code. The bytes of stdin or of the named file
 * go to export_document, and the report and optional timings are printed to stderr, so that stdout
 * carries nothing but the SVG. The code is 0 on success, 1 when reading, exporting, layout or
 * writing to stdout fails, and 2 when strict mode finds lost content.
 */
#include "app/cli/export_command.hpp"

#include <cstdio>

#include <unistd.h>

#include "app/cli/export_report.hpp"
#include "app/elk/elk_launcher.hpp"
#include "util/read_whole_file.hpp"

namespace app::cli {

namespace {

void write_stderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::string format_milliseconds(double milliseconds) {
    // Locale-free: the start-up sets the user's locale.
    char text[64];
    // Adding 0.5 before the cast rounds a non-negative time to the nearest thousandth: 12.3456
    // becomes 12346 and prints as 12.346.
    const long long thousandths = static_cast<long long>(milliseconds * 1000.0 + 0.5);
    std::snprintf(text, sizeof text, " %lld.%03lld ms\n", thousandths / 1000, thousandths % 1000);
    return text;
}

}  // namespace

std::string source_display_name(const std::string& source_path) {
    return source_path.empty() ? "<stdin>" : source_path;
}

std::string format_stage_timings(const ExportResult& result) {
    std::string out;
    double total = 0.0;
    for (const StageTiming& timing : result.timings) {
        out += "timing: ";
        out += timing.name;
        out += format_milliseconds(timing.milliseconds);
        total += timing.milliseconds;
    }
    // The sum is taken before rounding, so it can differ in the last digit from the printed lines
    // added up.
    out += "timing: total" + format_milliseconds(total);
    return out;
}

int strict_exit_code(const ExportResult& result, bool strict) {
    if (!strict) return 0;
    for (const diagram::parser::ParseError& d : result.diagnostics) {
        if (diagram::parser::is_lost_line_kind(d.kind)) return 2;
    }
    // An image left out of the drawing is content lost as much as a line.
    return result.image_diagnostics.empty() ? 0 : 2;
}

// Code 1 wins over the strict code 2, and a layout failure gives 1 even when an SVG was produced
// and strict is off.
int export_exit_code(const ExportResult& result, bool strict) {
    if (result.status != ExportStatus::exported || result.layout_failure) return 1;
    return strict_exit_code(result, strict);
}

int run_export(const CliOptions& options) {
    std::string text;
    std::string source_path;
    if (options.read_stdin) {
        util::FileReadResult input = util::read_open_file(STDIN_FILENO);
        if (!input.ok()) {
            write_stderr(input_read_error_line(source_display_name({}), input.message) + "\n");
            return 1;
        }
        text = std::move(input.bytes);
    } else if (options.input_path.empty()) {
        std::fprintf(stderr, "error: %s\n", "No input file specified.");
        return 1;
    } else {
        util::FileReadResult input = util::read_whole_file(options.input_path);
        if (!input.ok()) {
            write_stderr(input_read_error_line(options.input_path, input.message) + "\n");
            return 1;
        }
        text = std::move(input.bytes);
        source_path = options.input_path;
    }

    const ExportResult result = export_document(text, source_path, options, [] { arm_bundled_elk_on_demand(); });
    write_stderr(format_export_report(source_display_name(source_path), result));
    if (options.timings) write_stderr(format_stage_timings(result));

    if (result.status != ExportStatus::exported) return 1;
    // export_document has already written the file at this point, so stdout stays empty.
    if (!options.output_path.empty() && !options.output_to_stdout) return export_exit_code(result, options.strict);
    const bool written = std::fwrite(result.svg.data(), 1, result.svg.size(), stdout) == result.svg.size();
    // fwrite may only fill the buffer; a full disk or a closed pipe can first show up at the
    // flush, so both results count.
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout)) {
        write_stderr("error: Cannot write export to standard output\n");
        return 1;
    }
    return export_exit_code(result, options.strict);
}

}  // namespace app::cli
