#pragma once

// The headless export: one document's text to an SVG document and the files
// the command line asked for.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.hpp"
#include "app/cli/command_line.hpp"
#include "diagram/parser/parse_error.hpp"

namespace app::cli {

struct StageTiming {
    std::string_view name;  // "parse", "restore", "layout" or "svg"
    double milliseconds = 0.0;
};

// Whether the export gave its SVG and wrote every file asked for.
enum class ExportStatus : std::int32_t { exported = 0, failed = 1 };

struct ExportResult {
    ExportStatus status = ExportStatus::exported;
    std::string message;  // the failure, when failed
    std::string svg;
    std::vector<diagram::parser::ParseError> diagnostics;
    std::optional<LayoutFailure> layout_failure;
    std::vector<diagram::parser::ParseError> layout_diagnostics;
    std::vector<diagram::parser::ParseError> image_diagnostics;  // images left out of the drawing
    std::vector<StageTiming> timings;

    static ExportResult failure(std::string message);
};

// source_path: as typed, empty for standard input. Prints nothing but the
// warning of a project that could not be opened.
// Makes the program's bundled layout server reachable. The export calls it
// once, before it reads the server's address, and only when the layout can
// reach an ELK engine: an export that cannot goes without the launcher.
using LayoutServerArming = std::function<void()>;

ExportResult export_document(std::string_view text, const std::string& source_path, const CliOptions& options,
                             const LayoutServerArming& arm_layout_server = {});

// Whether laying out the loaded document reaches an ELK engine: the engine
// the command line forces, else the one the flowchart's view asks for.
bool export_reaches_elk(const AppState& app, std::optional<layout::LayoutEngineKind> engine);

// The environment's layout server address and tuning; each kind laid out
// with its default engine, or every kind with the engine given.
void prepare_export_state(AppState& app, std::optional<layout::LayoutEngineKind> engine);

// The name under which the document is read: it decides the notation.
std::string export_document_path(const std::string& source_path, InputTypeHint hint);

// The nearest folder holding ".korvane/project.yaml" at or above the
// document's folder, so an inner project holds its own documents; empty
// when there is none.
std::string find_enclosing_project_root(const std::string& document_path);

void open_export_project(AppState& app, const std::string& document_path, bool from_file);

void finish_export_result(ExportResult& result, const AppState& app, std::vector<StageTiming> timings);

// Zero or one note: the ELK engine the command line forces did not lay the
// loaded document out, another engine did.
std::vector<diagram::parser::ParseError> forced_engine_notices(const AppState& app,
                                                               std::optional<layout::LayoutEngineKind> engine);

}  // namespace app::cli
