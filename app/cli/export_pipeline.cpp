/*
 * Takes one document through the whole export without a window: check the request, parse, restore
 * the saved layout, lay out, draw the SVG, then write the file and any requested dumps.
 * export_document drives the other functions, passing one fresh AppState through the stages and
 * reading diagnostics back from its document_status. The order matters: whether ELK is needed is
 * judged on the parsed document, and layout takes the record that restore returns. Failures are
 * returned as an ExportResult with a message; once the stages have run, it carries diagnostics and
 * timings as well.
 */
#include "app/cli/export_pipeline.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/cli/export_image_provider.hpp"
#include "app/cli/graph_dump.hpp"
#include "app/cli/scene_dump.hpp"
#include "app/export/export_file.hpp"
#include "app/export/svg_export.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/engine_selection.hpp"
#include "app/pipeline/layout_notices.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/project/project_defaults.hpp"
#include "app/project/project_root.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "app/reading/unsupported_type.hpp"
#include "app/rebuild/layout_tuning.hpp"
#include "app/settings/layout_env_overrides.hpp"
#include "app/storage/file_storage_backend.hpp"
#include "model/fields/resolved_view.hpp"
#include "diagram/plantuml/diagram_type.hpp"

namespace app::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kElkRefusal =
    "ELK layout engine requires a network service and is not supported in CLI mode. Pass "
    "--allow-network-layout with a running ELK service to enable it, use --engine dagre, or omit --engine for "
    "the per-type default.";

// The name users know a document by when the program reads its kind but
// cannot lay it out yet; nothing for every other document.
std::optional<std::string_view> unlaid_kind_name(const AppState& app) {
    if (active_document_is_markdown(app)) return "Markdown";
    const diagram::DiagramType kind = app.document_status.kind;
    if (kind == diagram::DiagramType::Sequence ||
        kind == diagram::DiagramType::PlantumlSequence) {
        return diagram::diagram_type_display_name(kind);
    }
    return std::nullopt;
}

// A failed drawing that no error names yet gets one on the first content
// line, so that every refusal points into the file: an unknown header, or a
// diagram that was read but holds nothing to draw.
diagram::parser::ParseError undrawn_diagram_error(const AppState& app, std::string_view text,
                                                  std::string_view export_message) {
    diagram::parser::ParseError error;
    error.line = first_content_line(diagram::parser::LineIndex(text));
    error.end_line = error.line;
    error.severity = diagram::parser::Severity::Error;
    // Markdown is recognised by its own test and not by the kind, so a Markdown document with an
    // Unknown kind still gets the export message instead of this one.
    if (app.document_status.kind == diagram::DiagramType::Unknown && !active_document_is_markdown(app)) {
        error.message = "Unknown diagram type";
        error.kind = diagram::parser::ParseErrorKind::Syntax;
    } else {
        error.message = std::string(export_message);
        error.kind = diagram::parser::ParseErrorKind::Unsupported;
    }
    return error;
}

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is changed. Counting nanoseconds and then
// dividing keeps the fraction: 1,500,000 ns gives 1.5.
double milliseconds_since(Clock::time_point start) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count()) /
           1000000.0;
}

}  // namespace

ExportResult ExportResult::failure(std::string message) {
    ExportResult result;
    result.status = ExportStatus::failed;
    result.message = std::move(message);
    return result;
}

// Fills the settings from the environment, pushes the tuning into the app, and applies --engine
// last so that it has the final word on the engine. It has to run before layout, which works from
// these settings.
void prepare_export_state(AppState& app, std::optional<layout::LayoutEngineKind> engine) {
    // No settings file is read: each kind keeps its default engine unless
    // --engine names one for all of them.
    LayoutEnvOverrides overrides;
    read_elk_url_env(app.settings.layout.elk_url, overrides);
    read_layout_tuning_env(app.settings.layout, app.settings.label_placement, overrides);
    apply_layout_tuning_settings(app);
    if (engine) app.settings.layout.force_engine(*engine);
}

std::string export_document_path(const std::string& source_path, InputTypeHint hint) {
    const bool from_stdin = source_path.empty();
    std::string path = from_stdin ? (fs::current_path() / "stdin").string() : fs::absolute(source_path).string();
    if (hint == InputTypeHint::PlantUml) {
        if (!diagram::parser::plantuml::has_plantuml_extension(path)) path += ".puml";
    } else {
        const bool plantuml_named = diagram::parser::plantuml::has_plantuml_extension(path);
        if (from_stdin) path += ".mmd";
        if (hint == InputTypeHint::Mermaid && plantuml_named) path += ".mmd";
    }
    return path;
}

// The search starts in the document's folder. An empty string means that no project was found,
// which callers must test for.
std::string find_enclosing_project_root(const std::string& document_path) {
    return project::find_project_root(fs::path(document_path).parent_path().string()).value_or(std::string());
}

// Sets up what loading needs: a storage backend, a file provider for the document's folder, and
// the enclosing project if there is one. Call it before load_active_document.
void open_export_project(AppState& app, const std::string& document_path, bool from_file) {
    // Without a window's backend, documents go straight to their files.
    if (!app.storage_backend) app.storage_backend = std::make_unique<storage::FileStorageBackend>(std::string());
    const std::string folder = fs::path(document_path).parent_path().string();
    app.reading_host.file_provider = std::make_unique<project::FolderFileProvider>(folder);
    // Text from stdin belongs to no project, even when the current directory lies inside one. A
    // project that cannot be opened costs a warning and the export goes on without it.
    if (from_file) {
        if (const std::string root = find_enclosing_project_root(document_path); !root.empty()) {
            if (const std::string reason = open_project_root(app, root); !reason.empty()) {
                std::fprintf(stderr, "warning: project %s not opened: %s\n", root.c_str(), reason.c_str());
            }
        }
    }
    app.active_path = document_path;
}

// Copies what the stages left in document_status into the result, for successful and failed
// exports alike. Layout notices follow the layout diagnostics in the same list. Status, message
// and SVG are left as the caller set them.
void finish_export_result(ExportResult& result, const AppState& app, std::vector<StageTiming> timings) {
    result.diagnostics = app.document_status.diagnostics;
    result.layout_failure = app.document_status.layout_failure;
    result.layout_diagnostics = app.document_status.layout_diagnostics;
    const std::vector<diagram::parser::ParseError>& notices = app.document_status.layout_notices;
    result.layout_diagnostics.insert(result.layout_diagnostics.end(), notices.begin(), notices.end());
    result.timings = std::move(timings);
}

std::vector<diagram::parser::ParseError> forced_engine_notices(const AppState& app,
                                                               std::optional<layout::LayoutEngineKind> engine) {
    // Without --engine there is no request to fall short of, and a failed layout is already
    // reported by its own line.
    if (!engine || app.document_status.layout_failure) return {};
    const std::string request = "--engine " + std::string(layout::engine_id(*engine));
    return engine_fallback_notices("the command line", *engine, request, app.layout_engine);
}

// Tells whether laying out this document would use ELK. A forced engine settles it alone;
// otherwise the active view is resolved and its engine choice is looked up, so the document must
// be loaded first. No model, or no such view, means false.
bool export_reaches_elk(const AppState& app, std::optional<layout::LayoutEngineKind> engine) {
    if (engine) return layout::engine_is_elk(*engine);
    // Only diagrams with a canonical view are laid out by an engine.
    if (!app.canonical.has_model || !app.canonical.document) return false;
    const std::string view_id = active_view_id(app);
    if (app.canonical.document->find_view(view_id) == nullptr) return false;
    const model::ResolvedView view = model::resolve_view(*app.canonical.document, view_id, model::ResolveScope{});
    return layout::engine_is_elk(engine_choice_for_active_view(app, diagram_kind_of_block(view)).engine);
}

ExportResult export_document(std::string_view text, const std::string& source_path, const CliOptions& options,
                             const LayoutServerArming& arm_layout_server) {
    bool armed = false;
    // ELK can be called for twice, once by --engine and once by the parsed view; the flag makes
    // the second request do nothing. An empty callback is accepted.
    const auto arm_once = [&] {
        if (armed) return;
        armed = true;
        if (arm_layout_server) arm_layout_server();
    };
    const bool elk_forced = options.engine && layout::engine_is_elk(*options.engine);
    if (elk_forced) arm_once();
    // Forced ELK needs either --allow-network-layout or an address that resolve_elk_url accepts.
    // The test comes after arming, so it sees whatever arming has set up.
    if (elk_forced && !options.allow_network_layout && !resolve_elk_url("http://127.0.0.1:7777")) {
        return ExportResult::failure(std::string(kElkRefusal));
    }
    // Refusals from here to the destination check come before any stage has run, so their results
    // hold a message but no diagnostics or timings.
    if (options.format == ExportFormat::Png) return ExportResult::failure("PNG export not implemented in CLI mode.");
    if (text.empty()) return ExportResult::failure("Input is empty \xE2\x80\x94 nothing to export.");

    // With stdout as the target, output_path is not written, so this entry takes its place in the
    // check. It is a named local because the array holds views, which must not outlive their
    // strings.
    const std::string stdout_entry;
    const std::array<std::string_view, 3> destinations{
        options.output_to_stdout ? std::string_view(stdout_entry) : std::string_view(options.output_path),
        options.dump_graph_path, options.dump_scene_path};
    // Done before parsing, so that a refused destination costs no work and leaves no file half of
    // the way through a set of outputs.
    if (std::string refusal = export_utils::check_export_destinations(source_path, destinations); !refusal.empty()) {
        return ExportResult::failure(std::move(refusal));
    }

    std::unique_ptr<AppState> app = make_app_state();
    const std::string document_path = export_document_path(source_path, options.type_hint);
    open_export_project(*app, document_path, !source_path.empty());
    if (options.embed_remote_images) app->image_provider = std::make_unique<ExportImageProvider>();
    app->document_text.text = std::string(text);

    std::vector<StageTiming> timings;
    // Runs a stage and records its time afterwards, so the timings are listed in the order in
    // which the stages ran.
    const auto timed = [&timings](std::string_view name, auto&& stage) {
        const Clock::time_point start = Clock::now();
        stage();
        timings.push_back({name, milliseconds_since(start)});
    };
    LayoutRestoreRecord restore;
    export_utils::SvgExportResult svg;
    timed("parse", [&] { load_active_document(*app, document_path); });
    // The server's address is read after the launcher is armed.
    if (export_reaches_elk(*app, options.engine)) arm_once();
    prepare_export_state(*app, options.engine);
    timed("restore", [&] { restore = restore_document_layout(*app, document_path); });
    timed("layout", [&] { layout_active_document(*app, restore); });
    // Compares the forced engine with the one recorded by layout, so it must follow that stage.
    // The notices go into document_status, from where finish_export_result copies them for both
    // outcomes.
    std::vector<diagram::parser::ParseError> fallback = forced_engine_notices(*app, options.engine);
    std::vector<diagram::parser::ParseError>& notices = app->document_status.layout_notices;
    notices.insert(notices.end(), std::make_move_iterator(fallback.begin()), std::make_move_iterator(fallback.end()));
    timed("svg", [&] { svg = export_utils::export_diagram_to_svg_string(*app, options.embed_remote_images); });

    // Moves the timings out, so it may be called once per export; each path that uses it returns
    // without calling it again.
    const auto failed = [&](std::string message) {
        ExportResult result = ExportResult::failure(std::move(message));
        finish_export_result(result, *app, std::move(timings));
        return result;
    };
    if (!svg.ok()) {
        // An image failure keeps its own message, with no prefix and no added diagnostic.
        if (svg.status == export_utils::SvgExportStatus::image_failed) return failed(svg.message);
        ExportResult result = failed("Pipeline produced no diagram: " + svg.message);
        if (svg.status == export_utils::SvgExportStatus::no_diagram) {
            if (const std::optional<std::string_view> kind = unlaid_kind_name(*app)) {
                result.diagnostics.push_back(unlaid_diagram_kind_error(*kind, text));
            }
        }
        // Runs after the unsupported kind was added, so a second error appears only if none is
        // listed yet. The report prints the bare message only when there is no error diagnostic,
        // so this one, with its line, is what the user sees.
        if (!diagram::parser::has_error_diagnostic(result.diagnostics)) {
            result.diagnostics.push_back(undrawn_diagram_error(*app, text, svg.message));
        }
        return result;
    }
    // Outputs are written in the order SVG, graph, scene, and the first failure ends the export.
    // Files written before it stay on disk although the result is a failure.
    if (!options.output_path.empty() && !options.output_to_stdout) {
        std::string error = export_utils::write_export_file(options.output_path, svg.svg, source_path,
                                                            export_utils::PipeReader::wait);
        if (!error.empty()) return failed(std::move(error));
    }
    if (!options.dump_graph_path.empty()) {
        std::string error;
        if (!dump_graph_json(*app, options.dump_graph_path, error, source_path)) return failed(std::move(error));
    }
    if (!options.dump_scene_path.empty()) {
        std::string error;
        if (!dump_scene_json(*app, options.dump_scene_path, error, source_path)) return failed(std::move(error));
    }

    ExportResult result;
    // The SVG is returned even when it went to a file; run_export decides whether to print it.
    result.svg = std::move(svg.svg);
    result.image_diagnostics = std::move(svg.image_warnings);
    finish_export_result(result, *app, std::move(timings));
    return result;
}

}  // namespace app::cli
