/*
 * Takes source text from include expansion to a finished reading. prepare_reading_source settles
 * the dialect by path, expands includes and detects the diagram type; finish_reading runs the
 * PlantUML or Mermaid reader on the result, checks group names, included content and unsupported
 * types, and then carries line numbers back to the document. read_and_adopt_text joins the two,
 * while check_text keeps just the diagnostics, the line maps and whether a document came out. All
 * checks in finish_reading count in lines of the expanded text, so the move back to document lines
 * has to stay last.
 */
#include "app/reading/read_text.hpp"

#include "diagram/text/diagram_kind.hpp"
#include "diagram/plantuml/include_syntax.hpp"
#include "diagram/parser/mermaid_include.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "app/reading/unsupported_type.hpp"
#include "diagram/parser/included_content.hpp"
#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

namespace app {

namespace {

using diagram::DiagramType;
using diagram::parser::ParseError;

// One set of limits serves both dialects, since a single expand_includes call handles either.
constexpr diagram::parser::IncludeLimits kIncludeLimits{10, 1048576, 256};

// Puts back together what prepare_reading_source took apart, by copying, as the source is still
// needed. Mind the crossed names: document_lines becomes line_origin and line_origins becomes
// line_include. The diagnostics are left out because move_to_document_lines adds them from the
// source.
diagram::parser::IncludeExpansion expansion_of(const PreparedSource& source) {
    diagram::parser::IncludeExpansion expansion;
    expansion.text = source.text;
    expansion.line_origin.assign(source.document_lines.begin(), source.document_lines.end());
    expansion.line_include.assign(source.line_origins.begin(), source.line_origins.end());
    expansion.included_names = source.included_files;
    return expansion;
}

void append(std::vector<ParseError>& to, std::vector<ParseError> from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// A conflict costs the reading its document and its graph, while diagnostics and line maps stay.
// It needs element_lines in the same line count as the other diagnostics, so it runs before any
// mapping to document lines.
void add_group_name_conflict(TextReading& reading) {
    if (!reading.document || reading.document->views().empty()) return;
    const std::optional<std::string> name =
        find_group_name_conflict(*reading.document, reading.document->views().front());
    if (!name) return;
    int last = -1;
    for (const auto& [line, declared] : reading.element_lines) {
        if (declared == *name) last = std::max(last, line);
    }
    ParseError e;
    e.line = last + 1;
    e.column = 0;
    e.message = "'" + *name + "' names a group and another element";
    e.severity = diagram::parser::Severity::Error;
    e.end_line = e.line;
    e.kind = diagram::parser::ParseErrorKind::Syntax;
    reading.diagnostics.push_back(std::move(e));
    reading.document.reset();
    reading.graph.reset();
}

// The directive's text as its first line stands in the source.
std::string directive_line(const model::RawDirective& directive) {
    // Text without a line break is taken whole. A Mermaid directive is compared with its "%%" put
    // back in front, so "{init: x}" is looked up as "%%{init: x}".
    const std::string_view text = directive.text;
    const std::string_view first = util::trim_ascii(text.substr(0, text.find('\n')));
    return directive.dialect == diagram::text::Dialect::mermaid ? "%%" + std::string(first) : std::string(first);
}

// Drops the directives whose line came from an included file: they belong
// to that file, and writing them back would copy them into the document.
// Mermaid directives look like comments to the content check, so they are
// matched here against the included lines, each line used once.
void drop_included_directives(model::View& view, const PreparedSource& source) {
    std::vector<std::string_view> included;
    const std::vector<std::string_view> lines = source.lines.lines();
    for (std::size_t i = 0; i < lines.size() && i < source.line_origins.size(); ++i) {
        // An origin of -1 marks a line of the document itself; other values mark included lines.
        if (source.line_origins[i] != -1) included.push_back(util::trim_ascii(lines[i]));
    }
    std::vector<bool> used(included.size(), false);
    std::vector<model::RawDirective> kept;
    for (model::RawDirective& d : view.raw_directives) {
        const std::string line = directive_line(d);
        bool from_include = false;
        for (std::size_t i = 0; i < included.size() && !from_include; ++i) {
            // Using up a line matters when the document repeats an included directive. Of two
            // equal directives with one included line, the first is dropped and the second is
            // kept.
            if (!used[i] && included[i] == line) from_include = used[i] = true;
        }
        if (!from_include) kept.push_back(std::move(d));
    }
    view.raw_directives = std::move(kept);
}

void check_included(TextReading& reading, const PreparedSource& source,
                    const diagram::parser::IncludeExpansion& expansion) {
    model::View* view = reading.document && !reading.document->views().empty()
                            ? &reading.document->mutable_views().front()
                            : nullptr;
    // Collected before the included directives are dropped, so that the content check still finds
    // them among the known lines.
    std::vector<std::string> known;
    if (view != nullptr) {
        for (const model::RawDirective& d : view->raw_directives) known.push_back(directive_line(d));
    }
    const bool plantuml = source.dialect == diagram::text::Dialect::plantuml;
    diagram::parser::IncludedContentReport report = diagram::parser::account_included_content(
        expansion, source.lines, known, reading.diagnostics, plantuml, false, reading.included_statement_lines);
    if (view != nullptr) drop_included_directives(*view, source);
    // Appended after the call, because the call itself reads reading.diagnostics.
    append(reading.diagnostics, std::move(report.diagnostics));
}

// The diagnostics of the expansion are added after the remap, which is meant for lines of the
// expanded text. Added sooner, they would go through it too.
void move_to_document_lines(std::vector<ParseError>& diagnostics, const PreparedSource& source,
                            const diagram::parser::IncludeExpansion& expansion) {
    diagram::parser::remap_include_diagnostics(diagnostics, expansion);
    diagnostics.insert(diagnostics.end(), source.include_diagnostics.begin(), source.include_diagnostics.end());
}

}  // namespace

PreparedSource prepare_reading_source(const std::string& text, const std::string& path,
                                      const diagram::parser::IncludeResolver& reader) {
    PreparedSource source;
    source.dialect = dialect_for_path(path);
    const diagram::parser::IncludeSyntax& syntax =
        source.dialect == diagram::text::Dialect::plantuml ? diagram::parser::plantuml::include_handlers() : diagram::parser::mermaid::include_handlers();
    diagram::parser::LineIndex document_lines(text);
    // Without a reader, includes stay in the text as they are. source.text is then left empty, and
    // finish_reading works on the caller's text.
    if (reader && diagram::parser::has_include_directive(document_lines, syntax)) {
        diagram::parser::IncludeExpansion expansion =
            diagram::parser::expand_includes(document_lines, path, reader, syntax, kIncludeLimits);
        source.text = std::move(expansion.text);
        // For every expanded line, document_lines holds its line in the document, counted from
        // one, and line_origins tells whether it was included.
        source.document_lines.assign(expansion.line_origin.begin(), expansion.line_origin.end());
        source.line_origins.assign(expansion.line_include.begin(), expansion.line_include.end());
        source.included_files = std::move(expansion.included_names);
        source.include_diagnostics = std::move(expansion.diagnostics);
        source.expanded = true;
    }
    // Built after the expanded text has reached its place in source. The index of the document may
    // be moved only here, because the expansion above still reads it.
    source.lines = source.expanded ? diagram::parser::LineIndex(source.text) : std::move(document_lines);
    if (source.dialect == diagram::text::Dialect::plantuml) {
        source.diagram_type = diagram::parser::plantuml::detect_diagram_type(source.lines);
    } else {
        // The front matter has to be read first, as the kind detection takes it into account. Both
        // work on the expanded lines, so included content can decide the type.
        source.front_matter = diagram::parser::read_front_matter(source.lines);
        source.diagram_type = detect_diagram_kind(source.lines, source.front_matter);
    }
    return source;
}

// The text has to be the one the source was prepared from: without expansion it is what gets read,
// while the line index comes from the source.
TextReading finish_reading(const std::string& text, const PreparedSource& source, const ReadingOptions& options,
                           std::mt19937& random) {
    const std::string& as_read = source.expanded ? source.text : text;
    // An empty span tells the readers that no includes were expanded.
    const std::span<const int> origins = source.expanded ? std::span<const int>(source.line_origins)
                                                         : std::span<const int>();
    TextReading reading;
    if (source.dialect == diagram::text::Dialect::plantuml) {
        reading = read_plantuml_text(as_read, source.diagram_type, options, random, origins, &source.lines);
    } else {
        reading = read_mermaid_text(as_read, source.front_matter, source.diagram_type, options, random, origins,
                                    &source.lines);
    }

    // Stands before the include check, so after a conflict that check finds no view and no
    // directives. The new error is moved to document lines with the rest.
    add_group_name_conflict(reading);

    std::optional<diagram::parser::IncludeExpansion> expansion;
    if (source.expanded) {
        expansion = expansion_of(source);
        check_included(reading, source, *expansion);
    }

    // The line in this error comes from the expanded text, so it has to be added before the move
    // below.
    if (auto unsupported = unsupported_diagram_type_error(reading.kind, source.lines)) {
        reading.diagnostics.push_back(std::move(*unsupported));
    }

    // Diagnostics and both line maps change over together. The statement keys stay in expanded
    // lines, and read_source_keys maps those itself.
    if (expansion) {
        move_to_document_lines(reading.diagnostics, source, *expansion);
        reading.element_lines = map_to_document_lines(reading.element_lines, source);
        reading.relationship_lines = map_to_document_lines(reading.relationship_lines, source);
    }
    return reading;
}

TextReading read_and_adopt_text(const std::string& text, const std::string& path, const ReadingOptions& options,
                                std::mt19937& random, const diagram::parser::IncludeResolver& reader) {
    // Empty text gives an empty reading without looking at the path or calling the reader.
    if (text.empty()) return {};
    return finish_reading(text, prepare_reading_source(text, path, reader), options, random);
}

TextCheck check_text(const std::string& text, const std::string& path,
                     const diagram::parser::IncludeResolver& reader) {
    TextCheck check;
    if (text.empty()) return check;
    const PreparedSource source = prepare_reading_source(text, path, reader);
    const std::string& as_read = source.expanded ? source.text : text;

    // Gantt text is read directly, since nothing but its diagnostics is wanted. The line maps and
    // has_document keep their initial values.
    if (source.diagram_type == DiagramType::Gantt || source.diagram_type == DiagramType::PlantumlGantt) {
        check.diagnostics = read_gantt_text(as_read, source.dialect, &source.front_matter, &source.lines)
                                .diagnostics;
        if (source.expanded) {
            const diagram::parser::IncludeExpansion expansion = expansion_of(source);
            // Mermaid Gantt text skips this check and goes straight to the move. The call has
            // returned its report before append changes check.diagnostics, so it sees the list as
            // the reader left it.
            if (source.diagram_type == DiagramType::PlantumlGantt) {
                append(check.diagnostics, diagram::parser::account_included_content(expansion, source.lines, {},
                                                                                     check.diagnostics, true, true, {})
                                              .diagnostics);
            }
            move_to_document_lines(check.diagnostics, source, expansion);
        }
        return check;
    }

    // A fixed seed and fixed options make repeated checks of one text agree. The document is
    // discarded; only whether there was one is kept.
    const ReadingOptions options{0, "Imported View", "", {}};
    std::mt19937 random(0);
    TextReading reading = finish_reading(text, source, options, random);
    check.diagnostics = std::move(reading.diagnostics);
    check.element_lines = std::move(reading.element_lines);
    check.relationship_lines = std::move(reading.relationship_lines);
    check.has_document = reading.document.has_value();
    return check;
}

std::vector<ParseError> text_diagnostics(const std::string& text, const std::string& path,
                                         const diagram::parser::IncludeResolver& reader) {
    return check_text(text, path, reader).diagnostics;
}

}  // namespace app
