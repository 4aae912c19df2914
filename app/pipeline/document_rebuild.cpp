/*
 * Turns the active document's text into a model and a drawing after an edit, a history preview or
 * a plain refresh. rebuild_document is the outer entry: it runs rebuild_document_model and then
 * refreshes the layout notices and debug report. A source edit is merged into the existing model
 * where possible, so that element ids and history survive; without a model the text is read
 * afresh, and kinds with no canonical form are drawn or reported straight from the text. The steps
 * share AppState, where canonical.has_model decides whether drawing starts from the model or from
 * the text.
 */
#include "app/pipeline/document_rebuild.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <random>

#include "app/edits/canonical_text_parse.hpp"
#include "app/edits/merge_reading.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/layout_notices.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/project/document_paths.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "app/reading/label_icons.hpp"
#include "app/reading/read_text.hpp"
#include "app/rebuild/debug_dumps.hpp"
#include "app/views/gantt_build.hpp"
#include "diagram/parser/line_index.hpp"
#include "model/bridge/flow_export.hpp"
#include "model/canonical_yaml.hpp"

namespace app {

namespace {

using diagram::DiagramType;
using diagram::parser::ParseError;

// Only the path's letters are folded, so the extension must be passed in lower case. "Notes.MD"
// matches ".md", and a path shorter than the extension never matches.
bool has_extension_nocase(std::string_view path, std::string_view extension) {
    if (path.size() < extension.size()) return false;
    const std::string_view tail = path.substr(path.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

bool is_canonical_yaml_path(std::string_view path) {
    return has_extension_nocase(path, ".yaml") || has_extension_nocase(path, ".yml");
}

bool is_markdown_path(std::string_view path) { return has_extension_nocase(path, ".md"); }

// A header that names no diagram: a passing typo more often than a change
// of notation.
bool header_unread(DiagramType kind) noexcept {
    return kind == DiagramType::Unknown || kind == DiagramType::PlantumlUnknown;
}

// The 1-based line that should name the diagram: the first one that is not
// blank, a "%%" comment or part of a front matter block.
std::int32_t header_line(std::string_view text) {
    const diagram::parser::LineIndex lines(text);
    bool in_front_matter = false;
    for (std::size_t n = 1; n <= lines.line_count(); ++n) {
        const auto number = static_cast<std::int32_t>(n);
        std::string_view line = lines.line(n);
        const std::size_t first = line.find_first_not_of(" \t\r");
        line = first == std::string_view::npos ? std::string_view() : line.substr(first);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (line == "---" && (in_front_matter || number == 1)) {
            in_front_matter = !in_front_matter;
            continue;
        }
        if (in_front_matter || line.empty() || line.substr(0, 2) == "%%") continue;
        return number;
    }
    // Text with nothing but blanks, comments or front matter still needs a line to attach the
    // error to.
    return 1;
}

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whether the reading merges into the active view: a view of the same type,
// of a kind whose elements keep their ids by import name. Flowchart views
// take the same merge.
bool merges_into_active_view(const AppState& app, const model::CanonicalDocument& reading) {
    const model::View* view = app.canonical.document->find_view(app.canonical.active_view_id);
    // A missing active view or a reading without views means no merge, which also guards the
    // front() call.
    if (view == nullptr || reading.views().empty() || reading.views().front().type != view->type) return false;
    return merges_reading_into_view(view->type) || view->type == model::ViewType::Generic;
}

// The reading merges into the active view; any other reading takes the
// place of the model, keeping the document's meta data and the view's id.
// A view that changed its type takes no step of the history along.
void adopt_merged_reading(AppState& app, model::CanonicalDocument&& reading, std::mt19937& random,
                          std::int64_t time_ms) {
    model::CanonicalDocument& kept = *app.canonical.document;
    if (merges_into_active_view(app, reading)) {
        ReadingMergeReport report = merge_reading_into_view(reading, kept, app.canonical.active_view_id,
                                                            static_cast<std::uint64_t>(time_ms), random, {});
        // Ids the merge removed must leave the history as well, or its steps would refer to
        // elements that no longer exist.
        forget_vanished_ids(app, std::move(report.removed_ids));
        return;
    }
    // These fields are moved out of the old document before the final assignment overwrites it.
    reading.schema_version = kept.schema_version;
    reading.id = std::move(kept.id);
    reading.title = std::move(kept.title);
    reading.created = std::move(kept.created);
    reading.modified = std::move(kept.modified);
    reading.header_extra = std::move(kept.header_extra);
    if (!reading.views().empty()) {
        std::vector<model::View> views = std::move(reading.mutable_views());
        model::View& view = views.front();
        const model::View* old = kept.find_view(app.canonical.active_view_id);
        // A missing old view counts as Generic, so the history is then cleared unless the new view
        // is Generic too.
        const model::ViewType old_type = old != nullptr ? old->type : model::ViewType::Generic;
        if (old_type != view.type) app.history.clear();
        // The first view takes over the active id, so active_view_id still names a view in the new
        // document.
        view.id = app.canonical.active_view_id;
        reading.set_views(std::move(views));
    }
    kept = std::move(reading);
}

// With done the caller stops, since everything has been handled. With lost_canonical_form the
// model has been given up and the caller goes on to read the text from scratch.
enum class MergeOutcome { done, lost_canonical_form };

// A source edit read into the existing model.
MergeOutcome merge_source_edit(AppState& app, IPipelineStatusSink& sink) {
    if (app.canonical.active_view_id.empty()) return MergeOutcome::done;
    ReadingOptions options;
    options.created_ms = now_ms();
    options.document_path = app.active_path;
    std::mt19937 random(std::random_device{}());
    const diagram::parser::IncludeResolver reader = make_include_reader(app.reading_host);
    TextReading reading =
        read_and_adopt_text(app.document_text.text, app.active_path, options, random, reader);
    app.document_status.kind = reading.kind;
    // Passes a copy, because the unread-header branch below still needs the reading's own
    // diagnostics.
    set_document_diagnostics(app, std::vector<ParseError>(reading.diagnostics));

    if (!reading.document) {
        // Empty text, or text of a canonical kind that gave no document, keeps the current model.
        // The view is drawn again from it, and the diagnostics set above tell what went wrong.
        if (app.document_text.text.empty() || is_canonical_diagram_kind(reading.kind)) {
            refresh_view_from_model(app);
            return MergeOutcome::done;
        }
        if (header_unread(reading.kind)) {
            // The model, its stored layout and the last drawing stay until
            // the header reads again. The error holds canvas edits back, so
            // that none is written over a text the model no longer matches.
            std::vector<ParseError> diagnostics = std::move(reading.diagnostics);
            ParseError unread;
            unread.line = header_line(app.document_text.text);
            unread.message = "Unknown diagram type";
            unread.severity = diagram::parser::Severity::Error;
            unread.kind = diagram::parser::ParseErrorKind::Syntax;
            // Placed first so that it leads the list, ahead of whatever the reader reported.
            diagnostics.insert(diagnostics.begin(), std::move(unread));
            set_document_diagnostics(app, std::move(diagnostics));
            sink.set_status("Unknown diagram type");
            return MergeOutcome::done;
        }
        // Clearing has_model is what lets rebuild_document_model pass its model check and reach
        // read_into_model. The history goes too, as its steps belong to the model being dropped.
        app.canonical.has_model = false;
        app.canonical.active_view_id.clear();
        app.history.clear();
        return MergeOutcome::lost_canonical_form;
    }
    adopt_merged_reading(app, std::move(*reading.document), random, options.created_ms);
    refresh_view_from_model(app);
    return MergeOutcome::done;
}

// The first diagnostic that tells the kind is not read.
std::vector<ParseError> unsupported_diagnostics(const std::vector<ParseError>& diagnostics) {
    for (const ParseError& diagnostic : diagnostics) {
        if (diagnostic.kind == diagram::parser::ParseErrorKind::Unsupported) return {diagnostic};
    }
    return {};
}

// The kinds without a canonical view: gantt charts are drawn, the rest are
// reported.
void build_by_text(AppState& app, IPipelineStatusSink& sink, const std::vector<ParseError>& reading_diagnostics) {
    const DiagramType kind = current_diagram_kind(app);
    const pipeline::BuildContext context = pipeline::make_build_context(app, kind);
    if (header_unread(kind)) {
        report_build_failure(app, sink, "Unknown diagram type", {});
    } else if (kind == DiagramType::Gantt || kind == DiagramType::PlantumlGantt) {
        std::optional<LayoutFailure> failure;
        // A copy is needed because context is const. It points at the local failure, so it must
        // not be kept after this branch.
        pipeline::BuildContext gantt_context = context;
        gantt_context.layout_failure = &failure;
        GanttBuildResult built = build_gantt_diagram(app.document_text.text, kind, gantt_context);
        set_document_diagnostics(app, std::move(built.diagnostics));
        // Fit the view only when nothing was on the canvas, so that editing a chart does not move
        // the user's zoom. This has to be read before install_gantt_build runs.
        const bool fit = std::holds_alternative<std::monostate>(app.diagram_state);
        install_gantt_build(app, built, kind, failure, fit);
    } else {
        std::string message = "Diagram type '";
        message += diagram::diagram_type_id(kind);
        message += "' is not yet supported";
        report_build_failure(app, sink, message, unsupported_diagnostics(reading_diagnostics));
    }
    app.canvas_panel.refresh_requested = true;
}

// Reads the whole text as a new document. It draws from the model if the reading gives one, keeps
// or clears the canvas for a canonical kind that failed, and leaves other kinds to build_by_text.
void read_into_model(AppState& app, IPipelineStatusSink& sink, bool preview) {
    CanonicalSlot saved;
    // A preview reads into an empty slot while the real model waits in saved. Every path out has
    // to swap it back, or the preview would replace the user's model.
    if (preview) saved.swap(app.canonical);
    if (is_canonical_yaml_path(app.active_path)) {
        const bool read = reload_canonical_from_text(app);
        set_document_diagnostics(app, {});
        if (!preview) app.document_status.yaml_unreadable = !read;
        if (read) {
            refresh_view_from_model(app);
        } else {
            report_build_failure(app, sink, "The canonical YAML text could not be read", {});
        }
        if (preview) saved.swap(app.canonical);
        return;
    }
    TextReading reading = read_document_into_model(app, app.active_path);
    if (app.canonical.has_model) {
        // Drawing must come before the swap back, since it reads app.canonical, which still holds
        // the previewed model here.
        refresh_view_from_model(app);
        if (preview) saved.swap(app.canonical);
        return;
    }
    if (preview) saved.swap(app.canonical);
    if (is_canonical_diagram_kind(reading.kind)) {
        // The canvas keeps the last good drawing while the errors are listed.
        if (!diagram::parser::has_error_diagnostic(app.document_status.diagnostics)) {
            app.diagram_state = std::monostate{};
        }
        refresh_status_line(app);
        return;
    }
    build_by_text(app, sink, reading.diagnostics);
}

}  // namespace

// Two ranges over the enum, so the result depends on the order of DiagramType's values. A kind
// inserted between Flowchart and Er counts as canonical without any change here, and one placed
// outside both ranges does not.
bool is_canonical_diagram_kind(DiagramType kind) noexcept {
    return (kind >= DiagramType::Flowchart && kind <= DiagramType::Er) ||
           (kind >= DiagramType::C4Context && kind <= DiagramType::PlantumlC4Deployment);
}

bool reload_canonical_from_text(AppState& app) {
    if (!is_canonical_yaml_path(app.active_path)) return false;
    // Parsing goes into a separate result. If the text is unreadable or has no views, the function
    // returns false and the current model is untouched.
    model::CanonicalReadResult read = parse_canonical_text(app.document_text.text);
    if (!read.ok || read.document.views().empty()) return false;
    app.canonical.document = std::move(read.document);
    // The active view is kept if its id still exists in the new text; otherwise the first view
    // becomes active. The check above guarantees there is one.
    if (app.canonical.document->find_view(app.canonical.active_view_id) == nullptr) {
        app.canonical.active_view_id = app.canonical.document->views().front().id;
    }
    app.canonical.has_model = true;
    return true;
}

// Clears the drawing and title, replaces the diagnostics and sets the status. The canonical model
// is not touched, so callers that want it gone must do that themselves.
void report_build_failure(AppState& app, IPipelineStatusSink& sink, std::string_view message,
                          std::vector<ParseError>&& diagnostics) {
    app.diagram_state = std::monostate{};
    app.active_view_title.clear();
    set_document_diagnostics(app, std::move(diagnostics));
    sink.set_status(message);
}

// Lays out the active view and then builds its summary, both from the model and without reading
// the text. With no model, or no view in it, the drawing is cleared instead.
void refresh_view_from_model(AppState& app, const DiagramState* previous, ViewRebuildMode mode) {
    if (!app.canonical.has_model || !app.canonical.document) {
        app.diagram_state = std::monostate{};
        return;
    }
    const model::CanonicalDocument& document = *app.canonical.document;
    const model::View* view = document.find_view(app.canonical.active_view_id);
    // Falls back to the first view for an unknown id, without writing that view's id back to
    // active_view_id.
    if (view == nullptr && !document.views().empty()) view = &document.views().front();
    if (view == nullptr) {
        app.diagram_state = std::monostate{};
        app.active_view_title.clear();
        return;
    }
    layout_active_document(app, LayoutRestoreRecord{}, previous, mode);
    const model::ResolvedView resolved = model::resolve_view(document, view->id, model::ResolveScope{});
    build_canonical_summary(app, view->id, resolved);
}

// The order of the checks matters: images and plain text leave early, then the mode is handled,
// then an existing model is drawn. The text is read anew only if none of these has finished the
// job.
void rebuild_document_model(AppState& app, ui2::UIContext*, IPipelineStatusSink& sink, RebuildMode mode) {
    app.elk.reset();
    const std::string& path = app.active_path;
    if (is_image_path(path)) return;

    if (app.content_kind == DocumentContentKind::plain_text) {
        app.diagram_state = std::monostate{};
        // Plain text has no model, so anything left from an earlier document is dropped along with
        // its status.
        app.canonical = CanonicalSlot{};
        reset_document_status(app);
        app.active_view_title.clear();
        set_status_text(app, "Text document");
        return;
    }

    bool preview = false;
    if (mode == RebuildMode::source_edit) {
        if (is_canonical_yaml_path(path)) {
            // A readable edit replaces the model outright, so the history and selection made for
            // the old one are cleared. If the read fails, both stay, and an existing model is
            // still drawn below with yaml_unreadable set.
            const bool read = reload_canonical_from_text(app);
            app.document_status.yaml_unreadable = !read;
            if (read) {
                app.history.clear();
                app.canvas.selection.clear();
            }
        } else if (app.canonical.has_model) {
            // A finished merge has already updated the canvas or chosen to leave it alone.
            // Otherwise has_model is now false and the text is read further down.
            if (merge_source_edit(app, sink) == MergeOutcome::done) return;
        }
    } else if (mode == RebuildMode::history_preview) {
        // A preview has to read the text even though a model exists. YAML documents are excluded
        // and are drawn from the model when there is one.
        preview = !is_canonical_yaml_path(path);
    }

    if (app.canonical.has_model && !preview) {
        refresh_view_from_model(app);
        return;
    }
    if (is_markdown_path(path)) {
        // Markdown documents are shown by their own view, not as a diagram.
        app.diagram_state = std::monostate{};
        app.active_view_title.clear();
        return;
    }
    if (app.document_text.text.empty()) {
        set_document_diagnostics(app, {});
        // Without a document the status keeps what it says, such as why a
        // file did not open.
        if (!path.empty()) refresh_status_line(app);
        return;
    }
    read_into_model(app, sink, preview);
}

// The notices and the debug report are refreshed after every rebuild, including those where the
// model step returned early.
void rebuild_document(AppState& app, ui2::UIContext* ui, IPipelineStatusSink& sink, RebuildMode mode) {
    rebuild_document_model(app, ui, sink, mode);
    refresh_layout_notices(app);
    refresh_live_layout_debug_report(app);
}

// Handles a finished ELK request. Without a pending outcome it does nothing, so it can be called
// repeatedly.
void rebuild_with_fallback_layout(AppState& app, ui2::UIContext* ui) {
    LayoutFallbackState& fallback = app.elk;
    if (!fallback.pending) return;
    // The outcome is taken out and pending cleared before the rebuild, so that each outcome is
    // handled once.
    ElkLayoutOutcome outcome = std::move(*fallback.pending);
    fallback.pending.reset();
    const bool succeeded = outcome.succeeded();
    bool first_success = false;
    if (succeeded) {
        // Kept in a local because applied is set on the next line. Only a success that finds
        // applied unset asks for the view to be fitted at the end.
        first_success = !fallback.applied;
        fallback.applied = true;
    }
    fallback.fallback_code = 0;
    // Without a UI there is no rebuild; only the notice is updated, and a success clears it.
    if (ui == nullptr) {
        app.layout_notice = succeeded ? std::string() : std::string("ELK layout unavailable. Using fallback layout.");
        return;
    }
    fallback.active_request = std::move(outcome);
    UiStatusSink sink(app.document_ui.status_text.get());
    rebuild_document(app, ui, sink, RebuildMode::view_refresh);
    fallback.active_request.reset();
    // Set after rebuild_document, which itself runs refresh_layout_notices. If the rebuild
    // recorded a layout failure of its own, this more general notice is not set.
    if (!succeeded && !app.document_status.layout_failure) {
        app.layout_notice = "ELK layout unavailable. Using fallback layout.";
    }
    if (first_success) app.view.fit_pending = true;
}

// Ids that the history lists as removed up to its current step are spared, since those steps
// account for their absence. If a and b vanished and the history lists a, only entries touching b
// are dropped. The set is taken by value, so erasing from it does not affect the caller.
void forget_vanished_ids(AppState& app, model::command::IdSet vanished) {
    if (vanished.empty()) return;
    for (const std::string& id : app.history.removed_ids_through_current()) vanished.erase(id);
    if (!vanished.empty()) app.history.drop_entries_touching(vanished);
}

}  // namespace app
