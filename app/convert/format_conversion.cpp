/*
 * Converts diagrams between freeform text (Mermaid or PlantUML) and canonical YAML, and holds the
 * path helpers that name the results. Text to canonical reads the source into a document, names
 * its first view after the file, filters the reader's messages and serialises the document.
 * Canonical to text prints the first view and accepts the output only if it could be read back.
 * Both directions report what gets lost as warnings in the diagnostics, and set ok last, once the
 * text and output path are filled in.
 */
#include "app/convert/format_conversion.hpp"

#include <algorithm>
#include <chrono>

#include "app/pipeline/document_kind_info.hpp"
#include "app/printing/canonical_print.hpp"
#include "app/printing/reprint.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "app/reading/read_text.hpp"
#include "model/canonical_yaml.hpp"

namespace app {

namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;
using diagram::text::WriteNoteCode;

ParseError made_diagnostic(std::string message, Severity severity, ParseErrorKind kind) {
    ParseError e;
    e.message = std::move(message);
    e.severity = severity;
    e.kind = kind;
    return e;
}

// A loss doesn't stop the conversion; it tells the user that the result holds less than, or
// something different from, the source.
ParseError loss_warning(std::string message) {
    return made_diagnostic(std::move(message), Severity::Warning, ParseErrorKind::PartiallyRead);
}

ParseError failure_error(std::string message) {
    return made_diagnostic(std::move(message), Severity::Error, ParseErrorKind::Syntax);
}

// Fills in only the error and the diagnostics and leaves the text and output path untouched.
FormatConversion failed(std::string error, std::vector<ParseError> diagnostics = {}) {
    FormatConversion result;
    result.error = std::move(error);
    result.diagnostics = std::move(diagnostics);
    return result;
}

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// With a trailing slash the result equals the path's length, which substr accepts and turns into
// an empty component.
std::size_t last_component_start(std::string_view path) noexcept {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Position of the extension's dot, or npos: a dot that starts the last
// component is part of the name.
std::size_t extension_dot(std::string_view path) noexcept {
    const std::size_t start = last_component_start(path);
    const std::size_t dot = path.rfind('.');
    // Rejects a dot in a folder name as well as a leading one: in "a.b/c" the dot is at 1 and the
    // component starts at 4, and in ".yaml" both are at 0.
    if (dot == std::string_view::npos || dot < start + 1) return std::string_view::npos;
    return dot;
}

// Decides which reader messages reach the user. Errors pass; anything milder passes only if it
// means a lost line. Unrecognised lines are dropped where the view type and dialect tolerate them,
// unless they come from an include.
bool passes_reading_filter(const ParseError& e, bool tolerated) {
    if (e.severity == Severity::Error) return true;
    if (!diagram::parser::is_lost_line_kind(e.kind)) return false;
    return !(tolerated && e.kind == ParseErrorKind::Unrecognised && e.from_include == 0);
}

// One valid node geometry or edge route is enough; entries that fail validation don't count as
// layout.
bool view_stores_layout(const model::View& view) {
    for (const auto& [id, node] : view.layout.nodes) {
        if (model::is_valid_node_geometry(node)) return true;
    }
    for (const auto& [id, edge] : view.layout.edges) {
        if (model::is_valid_edge_route(edge)) return true;
    }
    return false;
}

}  // namespace

// Drops the folder and the last extension only, so "a/b.tar.gz" gives "b.tar". A leading dot
// belongs to the name, and "." and ".." come back whole.
std::string path_stem(std::string_view path) {
    const std::string_view component = path.substr(last_component_start(path));
    if (component == "." || component == "..") return std::string(component);
    const std::size_t dot = component.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(component);
    return std::string(component.substr(0, dot));
}

// The extension must bring its own dot. A path that has none to replace gets it appended:
// "a/b.mmd" and "a/b" both become "a/b.yaml" for ".yaml".
std::string replace_extension(std::string_view path, std::string_view extension) {
    const std::size_t dot = extension_dot(path);
    std::string out(dot == std::string_view::npos ? path : path.substr(0, dot));
    out.append(extension);
    return out;
}

// Judges by the extension alone, without regard to ASCII case; the content isn't looked at.
ConvertSourceKind convert_source_kind(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A last dot before the last slash belongs to a folder, so the file has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return ConvertSourceKind::none;
    }
    std::string extension(path.substr(dot));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (extension == ".mmd" || extension == ".wsd" || extension == ".puml" || extension == ".plantuml" ||
        extension == ".pu") {
        return ConvertSourceKind::diagram_text;
    }
    if (extension == ".yml" || extension == ".yaml") return ConvertSourceKind::canonical_yaml;
    return ConvertSourceKind::none;
}

// Keeps the name if it is free, otherwise puts a counter before the extension: "a/b.yaml" becomes
// "a/b-1.yaml", then "a/b-2.yaml". The loop has no upper limit, so is_taken must turn false at
// some point.
std::string unique_file_name(std::string_view name, const std::function<bool(const std::string&)>& is_taken) {
    std::string candidate(name);
    if (!is_taken(candidate)) return candidate;
    const std::size_t dot = extension_dot(name);
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    for (std::uint64_t n = 1;; ++n) {
        candidate.assign(stem).append("-").append(std::to_string(n)).append(extension);
        if (!is_taken(candidate)) return candidate;
    }
}

// The path need not name an existing file for this function's own steps: it supplies the view
// name, the dialect and the output path, while the content comes from text.
FormatConversion convert_text_to_canonical(const std::string& path, const std::string& text, std::mt19937& rng) {
    // Tested before reading, since there is no view type that a Gantt chart could be stored as.
    if (is_gantt_source(text, path)) {
        const std::string message = "Gantt diagrams have no canonical view type.";
        return failed(message, {failure_error(message)});
    }
    ReadingOptions options;
    options.created_ms = now_ms();
    options.document_path = path;
    TextReading reading = read_and_adopt_text(text, path, options, rng, {});
    // A document without views counts as a failure too, because the code below takes the first
    // view unconditionally.
    if (!reading.document || reading.document->views().empty()) {
        // The message is copied here, before the next statement moves the diagnostics away.
        std::string error = reading.diagnostics.empty() ? std::string("diagram could not be parsed")
                                                        : reading.diagnostics.front().message;
        std::vector<ParseError> diagnostics = std::move(reading.diagnostics);
        // Makes sure that a failed conversion carries at least one diagnostic of Error severity,
        // even if the reader gave only warnings or nothing.
        if (!diagram::parser::has_error_diagnostic(diagnostics)) diagnostics.push_back(failure_error(error));
        return failed(std::move(error), std::move(diagnostics));
    }

    model::CanonicalDocument& document = *reading.document;
    model::View& view = document.mutable_views().front();
    view.name = path_stem(path);
    const diagram::text::Dialect dialect = dialect_for_path(path);

    FormatConversion result;
    if (view.type == model::ViewType::ClassDiagram && dialect == diagram::text::Dialect::plantuml) {
        for (const model::Element& element : document.elements()) {
            if (model::find_property(element.properties, "stereotype") == "entity") {
                result.diagnostics.push_back(loss_warning("PlantUML entities are imported into a canonical class diagram."));
                // One warning covers the whole document, however many entities it has.
                break;
            }
        }
    }
    // Needs the view type, which is known only after reading, so the reader's messages are
    // filtered this late.
    const bool tolerated = unrecognised_tolerated(
        DocumentKindInfo{DocumentFormat::Diagram, view.type, dialect});
    for (ParseError& e : reading.diagnostics) {
        if (passes_reading_filter(e, tolerated)) result.diagnostics.push_back(std::move(e));
    }
    model::CanonicalWriteResult written = model::write_canonical_yaml(document);
    // The diagnostics gathered so far stay in the result, with the write error added behind them.
    if (!written.ok) {
        result.error = written.message;
        result.diagnostics.push_back(failure_error(written.message));
        return result;
    }
    result.text = std::move(written.text);
    result.output_path = replace_extension(path, ".yaml");
    result.ok = true;
    return result;
}

// Exports the first view. Every check that could leave something out of the picture without notice
// fails the conversion, while known and accepted losses become warnings.
FormatConversion convert_canonical_to_text(const std::string& path, const std::string& yaml,
                                           diagram::text::Dialect dialect, const model::ResolveScope& scope) {
    const model::CanonicalReadResult read = model::read_canonical_yaml(yaml);
    if (!read.ok) return failed(read.error.empty() ? std::string("not a canonical document") : read.error);
    const model::CanonicalDocument& document = read.document;
    if (document.views().empty()) return failed("canonical document has no view");
    const model::View& view = document.views().front();

    const model::ResolvedView resolved = model::resolve_view(document, view.id, scope);
    if (!resolved.unresolved_element_ids.empty()) {
        return failed("Cannot export unresolved element: " + resolved.unresolved_element_ids.front());
    }
    // Resolving can yield fewer relationships than the view lists. With five ids and four
    // resolved, one would vanish from the export, so the difference in counts is treated as an
    // error.
    if (resolved.relationships.size() != view.relationship_ids.size()) {
        return failed("Cannot export a relationship with a missing definition or endpoint.");
    }

    const bool plantuml = dialect == diagram::text::Dialect::plantuml;
    FormatConversion result;
    if (document.views().size() > 1) result.diagnostics.push_back(loss_warning("Only the first view is included: " + view.name));
    if (view.type == model::ViewType::Generic) {
        // The property tells a generic view of PlantUML origin from a flowchart. A warning is due
        // only when the target dialect is the other one.
        const bool subtype = !model::find_property(view.properties, "puml_subtype").empty();
        if (!plantuml && subtype) {
            result.diagnostics.push_back(loss_warning("This PlantUML view is represented as a Mermaid flowchart."));
        } else if (plantuml && !subtype) {
            result.diagnostics.push_back(loss_warning("This flowchart is represented as a PlantUML activity diagram."));
        }
    }
    if (view_stores_layout(view)) {
        result.diagnostics.push_back(loss_warning(
            "Persistent layout will be lost \xE2\x80\x94 freeform text does not store layout (node positions or edge "
            "waypoints)."));
    }

    const std::string output_path = replace_extension(path, plantuml ? ".puml" : ".mmd");
    PrintScope context;
    context.scope = scope;
    // Re-read under the output's own name, so that the check's reading comes back.
    context.document_path = output_path;
    CanonicalPrint print = print_canonical_document(document, view.id, dialect, context);
    // No text means the view can't be expressed in this dialect; the first note, if there is one,
    // gives the reason.
    if (print.written.text.empty()) {
        result.error = print.written.notes.empty() ? std::string("This view has no representation in the selected format.")
                                                   : print.written.notes.front().message;
        return result;
    }
    // Three conditions must hold: the printer supplied a reading of its output, that reading
    // contains a document, and no note reports a planner loss. Otherwise the text is withheld,
    // even though it was produced.
    const bool faithful =
        print.reading && print.reading->has_document &&
        std::none_of(print.written.notes.begin(), print.written.notes.end(),
                     [](const diagram::text::WriteNote& note) { return note.code == WriteNoteCode::PlannerLoss; });
    if (!faithful) {
        result.error = "The exported diagram could not be read back.";
        if (print.reading && !print.reading->parse_errors.empty()) {
            result.error += " " + print.reading->parse_errors.front().message;
        }
        return result;
    }
    // The remaining notes don't block the export and are passed on as warnings.
    for (diagram::text::WriteNote& note : print.written.notes) result.diagnostics.push_back(loss_warning(std::move(note.message)));
    result.text = std::move(print.written.text);
    result.output_path = output_path;
    result.ok = true;
    return result;
}

}  // namespace app
