/*
 * Builds the diagram state for one fenced text. YAML paths are parsed as a canonical document,
 * while other text is read and adopted into one; both then meet in rebuild_fence_view, which lays
 * out the first view. Gantt text that yields no document with a view has a builder of its own.
 * Problems come back as diagnostics or as a layout failure inside the result.
 */
#include "app/markdown/fence_build.hpp"

#include <filesystem>
#include <random>
#include <utility>
#include <variant>

#include "app/edits/canonical_text_parse.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/printing/canonical_print.hpp"
#include "app/reading/read_text.hpp"
#include "app/rebuild/active_diagram_state.hpp"
#include "app/views/gantt_build.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {
namespace {

using diagram::parser::ParseError;

// Gives failures found here the same shape as parser errors, so callers deal with one kind of
// diagnostic.
ParseError syntax_error(std::string message) {
    ParseError error;
    error.message = std::move(message);
    error.severity = diagram::parser::Severity::Error;
    error.kind = diagram::parser::ParseErrorKind::Syntax;
    return error;
}

FenceBuildResult build_canonical_fence(const std::string& text, const FenceBuildSnapshot& snapshot,
                                       const diagram::layout::LayoutConfig& layout_options) {
    FenceBuildResult result;
    model::CanonicalReadResult read = parse_canonical_text(text);
    if (!read.ok) {
        // A reader that fails without a message still produces a diagnostic with text.
        result.diagnostics.push_back(syntax_error(read.error.empty() ? "not a canonical document" : read.error));
        return result;
    }
    // rebuild_fence_view takes the first view without a test, so a document without views has to
    // stop here.
    if (read.document.views().empty()) {
        result.diagnostics.push_back(syntax_error("canonical document has no view"));
        return result;
    }
    rebuild_fence_view(read.document, snapshot, layout_options, result);
    return result;
}

// Ids differ from one build to the next.
std::mt19937 fresh_generator() {
    std::random_device device("default");
    return std::mt19937(device());
}

}  // namespace

FenceBuildResult build_fence_result(const std::string& text, const std::string& virtual_path,
                                    FenceBuildSnapshot snapshot, const diagram::layout::LayoutConfig& layout_options) {
    if (is_yaml_path(virtual_path)) return build_canonical_fence(text, snapshot, layout_options);

    ReadingOptions options;
    // The stem serves as name: "docs/flow.mmd" gives "flow".
    options.preferred_name = std::filesystem::path(virtual_path).stem().string();
    std::mt19937 random = fresh_generator();
    TextReading reading = read_and_adopt_text(text, virtual_path, options, random, {});

    FenceBuildResult result;
    result.diagnostics = std::move(reading.diagnostics);
    // Provisional: it picks the fallback below, but a successful rebuild replaces it with the kind
    // of the resolved view.
    result.kind = reading.kind;
    if (reading.document && !reading.document->views().empty()) {
        rebuild_fence_view(*reading.document, snapshot, layout_options, result);
        return result;
    }
    // Reached when the reading gave no document or one without views. For the two Gantt kinds the
    // text is built directly; other kinds return with the diagnostics of the reading.
    if (result.kind == diagram::DiagramType::Gantt || result.kind == diagram::DiagramType::PlantumlGantt) {
        const pipeline::BuildContext context(snapshot.inputs, result.kind);
        GanttBuildResult gantt = build_gantt_diagram(text, result.kind, context);
        // Replaces the diagnostics of the first reading, which did not lead to the result that is
        // shown.
        result.diagnostics = std::move(gantt.diagnostics);
        if (gantt.gantt) {
            result.title = gantt.gantt->model.title;
            result.state.emplace<GanttState>(std::move(*gantt.gantt));
        }
    }
    return result;
}

// Fills kind, state, layout failure and title of result and leaves its diagnostics alone. The
// document must have at least one view. The engine is chosen from the resolved view before the
// context, which depends on that choice.
void rebuild_fence_view(const model::CanonicalDocument& document, const FenceBuildSnapshot& snapshot,
                        const diagram::layout::LayoutConfig& layout_options, FenceBuildResult& result) {
    const model::View& view = document.views().front();
    const model::ResolvedView resolved = model::resolve_view(document, view.id, model::ResolveScope{});
    result.kind = diagram_kind_of_block(resolved);
    const EngineChoice selection = pipeline::engine_selection_for_view(snapshot.inputs, resolved);
    const pipeline::BuildContext context = pipeline::build_context_for_view(snapshot.inputs, resolved, selection);
    RelayoutOutcome outcome;
    result.state = build_active_diagram_state(document, view.id, layout_options, ViewRebuildMode::full, context,
                                              nullptr, &outcome, model::ResolveScope{});
    if (outcome.failure) {
        result.layout_failure = std::move(outcome.failure);
    } else {
        // Cleared explicitly, so a result that is filled a second time does not keep an old
        // failure.
        result.layout_failure.reset();
    }
    result.title = view_title(document, resolved);
}

}  // namespace app
