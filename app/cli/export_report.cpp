/*
 * Turns an ExportResult into the text printed on stderr. format_export_report sets the order: a
 * general error if needed, parse diagnostics, the count of lost lines, a layout failure, then
 * layout and image diagnostics. The three lists share one line budget, and messages in diagnostic
 * and layout failure lines are escaped and shortened so that each stays on one line.
 */
#include "app/cli/export_report.hpp"

#include <cstdio>

#include "app/editor/diagnostics_model.hpp"
#include "app/cli/export_pipeline.hpp"

namespace app::cli {

namespace {

constexpr std::size_t kMessageLimit = 200;

std::string shown_message(std::string_view message) {
    // Escaping comes first so that the limit applies to the text as printed, where a newline
    // already takes up two characters.
    return ellipsize_utf8(escape_control_bytes(message), kMessageLimit);
}

}  // namespace

std::string escape_control_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control bytes; as unsigned values they are copied unchanged and UTF-8 survives.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Four characters and the terminator fit: byte 0x1B becomes \x1B.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string format_diagnostic_line(std::string_view file, int line, int column, int severity,
                                   std::string_view message, std::string_view kind) {
    std::string out(file);
    if (line >= 1) {
        out += ':' + std::to_string(line);
        if (column >= 1) out += ':' + std::to_string(column);
    }
    out += ": ";
    // Severity 0 is an error; any other value is shown as a warning.
    out += severity == 0 ? "error" : "warning";
    out += ": ";
    out += shown_message(message);
    out += " [";
    out += kind;
    out += ']';
    return out;
}

std::string format_diagnostic(std::string_view file, const diagram::parser::ParseError& diagnostic) {
    return format_diagnostic_line(file, diagnostic.line, diagnostic.column, static_cast<int>(diagnostic.severity),
                                  diagnostic.message, diagram::parser::parse_error_kind_name(diagnostic.kind));
}

// The caller owns shown and passes it on from list to list. With two places left and five entries,
// two are printed and the closing line says 3 more; with none left, only that line appears.
void append_capped_lines(std::string& out, std::string_view file, std::size_t count, std::size_t& shown,
                         const std::function<std::string(std::size_t)>& line) {
    std::size_t left_out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (shown >= kMaxDiagnosticLinesPerFile) {
            left_out = count - i;
            break;
        }
        out += line(i);
        out += '\n';
        ++shown;
    }
    if (left_out > 0) out += std::string(file) + ": \xE2\x80\xA6 and " + std::to_string(left_out) + " more\n";
}

std::string lost_lines_summary(std::string_view file, const std::vector<diagram::parser::ParseError>& diagnostics) {
    const std::uint64_t count = lost_line_count(diagnostics);
    if (count == 0) return {};
    return std::string(file) + ": " + lost_lines_text(count);
}

std::string input_read_error_line(std::string_view file, std::string_view message) {
    return format_diagnostic_line(file, 0, 0, 0, message, "input");
}

std::string layout_failure_line(std::string_view file, const LayoutFailure& failure) {
    return std::string(file) + ": error: layout failed (" + failure.context + "): " + shown_message(failure.message);
}

std::string format_export_report(std::string_view file, const ExportResult& result) {
    std::string out;
    // A failed export with an error diagnostic is explained by that diagnostic, so the general
    // message is printed only without one.
    if (result.status != ExportStatus::exported && !diagram::parser::has_error_diagnostic(result.diagnostics)) {
        out += "error: " + result.message + "\n";
    }
    std::size_t shown = 0;
    const auto list = [&](const std::vector<diagram::parser::ParseError>& diagnostics) {
        append_capped_lines(out, file, diagnostics.size(), shown,
                            [&](std::size_t i) { return format_diagnostic(file, diagnostics[i]); });
    };
    list(result.diagnostics);
    // Counts over the whole list, including diagnostics that the cap kept from being printed.
    if (std::string summary = lost_lines_summary(file, result.diagnostics); !summary.empty()) out += summary + "\n";
    if (result.layout_failure) out += layout_failure_line(file, *result.layout_failure) + "\n";
    list(result.layout_diagnostics);
    list(result.image_diagnostics);
    return out;
}

}  // namespace app::cli
