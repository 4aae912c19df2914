/*
 * Turns a text that has been read into a stored document and carries over what the diagram model
 * alone would lose. A new document starts with one view, and adopt_reading later works on the
 * first view: placements, then kept lines and comments, then the diagram name and drill-down
 * links. Problems found on the way are appended to the caller's diagnostics. The line helpers
 * translate between the prepared text, where includes are expanded, and the lines of the document
 * itself.
 */
#include "app/reading/text_reading.hpp"

#include <algorithm>
#include <optional>

#include "app/bridge/adoption.hpp"
#include "app/bridge/statement_keys.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "diagram/c4/c4_mermaid_writer.hpp"
#include "diagram/c4/c4_plantuml_writer.hpp"
#include "diagram/classdiag/class_writer.hpp"
#include "diagram/mermaid/er_writer.hpp"
#include "diagram/mermaid/flowchart_writer.hpp"
#include "diagram/statediag/mermaid_state_writer.hpp"
#include "model/bridge/c4_bridge.hpp"
#include "model/bridge/class_bridge.hpp"
#include "model/bridge/er_bridge.hpp"
#include "model/bridge/flowchart_document_builder.hpp"
#include "model/bridge/state_export.hpp"
#include "diagram/parser/line_utils.hpp"
#include "model/bridge/sequence_bridge.hpp"
#include "model/id_allocator.hpp"
#include "model/ulid.hpp"

namespace app {

namespace {

// With a preferred name the allocator derives the id from it. Otherwise a ULID is generated
// outside the allocator, so it has to be reserved explicitly for the allocator to know it is
// taken.
std::string new_id(model::IdAllocator& ids, const ReadingOptions& options, std::mt19937& random) {
    if (!options.preferred_name.empty()) return ids.allocate(options.preferred_name, "item");
    std::string id = model::generate_ulid(options.created_ms, random);
    ids.reserve(id);
    return id;
}

}  // namespace

model::CanonicalDocument new_reading_document(const ReadingOptions& options, std::mt19937& random) {
    model::CanonicalDocument document;
    // One allocator serves both the document and its view and starts from the ids already in use,
    // so the second id is chosen with knowledge of the first.
    model::IdAllocator ids(options.ids_in_use);
    document.id = new_id(ids, options, random);
    model::View view;
    view.id = new_id(ids, options, random);
    view.type = model::ViewType::Generic;
    view.name = options.preferred_name;
    document.add_view(std::move(view));
    return document;
}

model::CanonicalDocument new_sequence_reading_document(const diagram::sequence::SequenceModel& diagram,
                                                       const ReadingOptions& options, std::mt19937& random) {
    model::CanonicalDocument document = new_reading_document(options, random);
    // Taking the front is valid because new_reading_document has just added a view.
    model::View& view = document.mutable_views().front();
    view.type = model::ViewType::SequenceDiagram;
    if (auto* content = std::get_if<model::ViewContent>(&view.content)) {
        *content = model_bridge::sequence_diagram_to_model(diagram);
    } else {
        // The content is a variant. When it holds another alternative there is nothing to assign
        // to, so the sequence content is constructed in place.
        view.content.emplace<model::ViewContent>(model_bridge::sequence_diagram_to_model(diagram));
    }
    return document;
}

LineMap map_to_document_lines(const LineMap& lines, const PreparedSource& source) {
    // Walk in line order so that "first inserted wins" does not depend on hashing.
    std::vector<const LineMap::value_type*> entries;
    entries.reserve(lines.size());
    for (const auto& entry : lines) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });

    LineMap out;
    const std::size_t n = std::min(source.line_origins.size(), source.document_lines.size());
    for (const auto* entry : entries) {
        if (entry->first < 0 || static_cast<std::size_t>(entry->first) >= n) continue;
        const auto i = static_cast<std::size_t>(entry->first);
        if (source.line_origins[i] != -1) continue;
        out.try_emplace(source.document_lines[i] - 1, entry->second);
    }
    return out;
}

bool is_included_line(int line, std::span<const int> line_origins) noexcept {
    return line >= 1 && static_cast<std::size_t>(line) <= line_origins.size() &&
           line_origins[static_cast<std::size_t>(line - 1)] != -1;
}

void normalise_line_list(std::vector<int>& lines) {
    // std::unique drops equal neighbours only, so sorting has to come first: {5, 2, 5} becomes {2,
    // 5, 5} and then {2, 5}.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
}

namespace {

// Prints the document as adopted so far with a candidate trivia, for the
// kinds that have a Mermaid writer; empty for the others.
diagram::text::TriviaWriter print_back_for(const model::CanonicalDocument& document, const std::string& view_id,
                                           diagram::DiagramType kind, TargetTextFormat format) {
    // The returned writers keep this pointer and resolve the view when they are called. They
    // therefore print the document's state at that moment, and the document must outlive them. The
    // view id is captured by value.
    const model::CanonicalDocument* doc = &document;
    if (format == TargetTextFormat::PlantUml && diagram::is_plantuml_c4_kind(kind)) {
        // The offset from the first PlantUML C4 kind becomes the view type, so PlantumlC4Context
        // maps to 0. Both enumerations must keep the same order for this to hold.
        const auto c4_view = static_cast<diagram::c4::C4ViewType>(
            static_cast<int>(kind) - static_cast<int>(diagram::DiagramType::PlantumlC4Context));
        return [doc, view_id, c4_view](const diagram::text::Trivia&) {
            const model::ResolvedView view = model::resolve_view(*doc, view_id, {});
            diagram::text::TextDocument written;
            diagram::c4::write_c4_plantuml_text(written, model_bridge::view_to_c4_diagram(view), c4_view, {}, {});
            return written;
        };
    }
    if (format != TargetTextFormat::Mermaid) return {};
    switch (kind) {
        case diagram::DiagramType::Flowchart:
            return [doc, view_id](const diagram::text::Trivia& trivia) {
                const model::ResolvedView view = model::resolve_view(*doc, view_id, {});
                return diagram::mermaid::write_flowchart_text(model_bridge::view_to_flowchart_document(view), trivia);
            };
        case diagram::DiagramType::Er:
            return [doc, view_id](const diagram::text::Trivia& trivia) {
                const model::ResolvedView view = model::resolve_view(*doc, view_id, {});
                return diagram::erdiag::build_mermaid_er_text(model_bridge::view_to_er_state(view), trivia);
            };
        case diagram::DiagramType::State:
            return [doc, view_id](const diagram::text::Trivia& trivia) {
                const model::ResolvedView view = model::resolve_view(*doc, view_id, {});
                return diagram::statediag::build_mermaid_state_text(model_bridge::view_to_state_diagram(view), trivia);
            };
        case diagram::DiagramType::Class:
            return [doc, view_id](const diagram::text::Trivia& trivia) {
                const model::ResolvedView view = model::resolve_view(*doc, view_id, {});
                return diagram::classdiag::write_mermaid_class_text(model_bridge::class_diagram_of_view(view), trivia);
            };
        case diagram::DiagramType::C4Context:
        case diagram::DiagramType::C4Container:
        case diagram::DiagramType::C4Component:
        case diagram::DiagramType::C4Dynamic:
        case diagram::DiagramType::C4Deployment: {
            // Same offset rule as for PlantUML, counted from C4Context: a kind two places after it
            // gives view type 2.
            const auto c4_view = static_cast<diagram::c4::C4ViewType>(static_cast<int>(kind) -
                                                                      static_cast<int>(diagram::DiagramType::C4Context));
            // The trivia argument goes unused here, so different candidates print the same text.
            return [doc, view_id, c4_view](const diagram::text::Trivia&) {
                const model::ResolvedView view = model::resolve_view(*doc, view_id, {});
                return diagram::c4::write_c4_mermaid_text(model_bridge::view_to_c4_diagram(view), c4_view);
            };
        }
        default:
            return {};
    }
}

// The line of the last kept "@drilldown" comment for the name; 0 when none.
std::int32_t drilldown_line(std::span<const diagram::text::TriviaLine> lines, std::string_view name) {
    std::int32_t found = 0;
    for (const diagram::text::TriviaLine& line : lines) {
        const auto statement = parse_drilldown_statement(line.text);
        // There is no early exit, so a later statement for the same name replaces the line found
        // before.
        if (statement && statement->first == name) found = line.line;
    }
    return found;
}

diagram::parser::ParseError refused_drilldown_warning(std::int32_t line, std::string_view name) {
    diagram::parser::ParseError e;
    e.line = line;
    e.end_line = line;
    e.message = "the drill-down target of '" + std::string(name) +
                "' leaves the document's folder and is not linked";
    e.severity = diagram::parser::Severity::Warning;
    e.kind = diagram::parser::ParseErrorKind::Unrecognised;
    return e;
}

}  // namespace

void adopt_reading(model::CanonicalDocument& document, const AdoptionInput& input, const std::string& text,
                   std::vector<diagram::parser::ParseError>& diagnostics) {
    if (document.views().empty()) return;
    model::View& view = document.mutable_views().front();
    // A copy of the id, since the calls below receive the document for modification as well.
    const std::string view_id = view.id;

    static const diagram::text::StatementKeyMap kNoKeys;
    // The source below keeps a pointer to this map, so it is a local that lives to the end of the
    // function. A null key map from the caller is treated as an empty one.
    const diagram::text::StatementKeyMap keys =
        bridge::resolve_link_ordinals(input.statement_keys != nullptr ? *input.statement_keys : kNoKeys,
                                      input.relationship_ids);

    // Storage for a line index made on the spot. It is declared before the source, whose line
    // pointer may refer to it.
    std::optional<diagram::parser::LineIndex> own_lines;
    bridge::ReadingSource source;
    source.text = text;
    source.lines = &diagram::parser::line_index_for(text, input.lines, own_lines);
    source.statement_keys = &keys;
    source.trivia_lines = input.trivia_lines;
    source.diagnostics = diagnostics;
    source.line_claims = input.line_origins;
    source.dialect = input.format == TargetTextFormat::PlantUml ? diagram::text::Dialect::plantuml
                                                                : diagram::text::Dialect::mermaid;
    // Lines the reader could not read, and include lines, come back verbatim.
    source.keep_unrecognised_lines = true;
    source.keep_include_lines = true;
    source.diagram_kind = input.diagram_kind;

    // Placements go in first. The writer set next prints the document as it stands when called, so
    // adopt_trivia compares against text that already reflects them.
    bridge::adopt_placements(document, view, source);
    source.print_back = print_back_for(document, view_id, input.diagram_kind, input.format);
    bridge::adopt_trivia(document, view, source);
    bridge::adopt_plantuml_diagram_name(view, source);
    // Collected in a separate list and appended at the end, so the caller's diagnostics stay
    // unchanged while the source is still in use.
    std::vector<diagram::parser::ParseError> unread = bridge::unread_line_diagnostics(source);

    for (const std::string& name :
         bridge::apply_drilldown_statements(document, view_id, std::string(input.document_path))) {
        unread.push_back(refused_drilldown_warning(drilldown_line(input.trivia_lines, name), name));
    }
    diagnostics.insert(diagnostics.end(), std::make_move_iterator(unread.begin()),
                       std::make_move_iterator(unread.end()));
}

// Copies the views into strings, so the result no longer depends on the text behind the index.
std::vector<std::string> source_lines(const diagram::parser::LineIndex& lines) {
    const std::vector<std::string_view> views = lines.lines();
    return {views.begin(), views.end()};
}

}  // namespace app
