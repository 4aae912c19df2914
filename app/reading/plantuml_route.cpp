#include "app/reading/read_text.hpp"

#include <optional>

#include "app/reading/unsupported_type.hpp"
#include "diagram/plantuml/component_reader.hpp"
#include "diagram/plantuml/state_grammar.hpp"
#include "model/bridge/flow_import.hpp"
#include "model/bridge/state_import.hpp"
#include "util/text.hpp"

namespace app {

namespace {

// The state grammar's kept directives become the view's raw directives under
// their statement names ("d1", ...); includes are read again from the text.
void adopt_plantuml_state_directives(model::CanonicalDocument& document, const std::vector<std::string>& directives) {
    if (document.views().empty()) return;
    model::View& view = document.mutable_views().front();
    model::insert_or_assign_property(view.properties, "puml_subtype", "plantuml");
    view.raw_directives.clear();
    for (std::size_t i = 0; i < directives.size(); ++i) {
        if (util::trim_ascii_left(directives[i]).starts_with("!include")) continue;
        view.raw_directives.push_back({"d" + std::to_string(i + 1), directives[i], diagram::text::Dialect::plantuml});
    }
}

// PlantUML state text: the state grammar, the state bridge and adoption as
// PlantUML. No document when the reading has an error.
void read_plantuml_state_into(TextReading& reading, const std::string& text, const ReadingOptions& options,
                              std::mt19937& random, std::span<const int> line_origins,
                              const diagram::parser::LineIndex* lines) {
    diagram::statediag::StateDiagramModel parsed =
        diagram::parser::plantuml::state_grammar::parse_state_diagram(text, line_origins);
    reading.diagnostics.insert(reading.diagnostics.end(), parsed.diagnostics.begin(), parsed.diagnostics.end());
    if (!parsed.read_without_errors()) return;

    reading.included_statement_lines.insert(reading.included_statement_lines.end(), parsed.included_lines.begin(),
                                            parsed.included_lines.end());
    normalise_line_list(reading.included_statement_lines);

    const model::ImportContext context{options.preferred_name, options.ids_in_use, options.created_ms};
    std::vector<std::string> relationship_ids;
    model::CanonicalDocument document = model_bridge::state_diagram_to_model(parsed, context, random, &relationship_ids);

    diagram::text::StatementKeyMap keys;
    keys.spans = std::move(parsed.statement_lines);
    // Note links and repeated start words are read without a key of their own.
    keys.repeated_lines.assign(parsed.consumed_lines.begin(), parsed.consumed_lines.end());
    reading.document = std::move(document);
    std::optional<diagram::parser::LineIndex> own_lines;
    const diagram::parser::LineIndex& table = diagram::parser::line_index_for(text, lines, own_lines);
    reading.lines = source_lines(table);
    AdoptionInput input;
    input.lines = &table;
    input.statement_keys = &keys;
    input.trivia_lines = parsed.comments;
    input.line_origins = line_origins;
    input.relationship_ids = relationship_ids;
    input.diagram_kind = reading.kind;
    input.format = TargetTextFormat::PlantUml;
    input.document_path = options.document_path;
    adopt_plantuml_state_directives(*reading.document, parsed.directives);
    adopt_reading(*reading.document, input, text, reading.diagnostics);
    reading.statement_keys = std::move(keys);
    reading.element_lines = LineMap(parsed.state_line_ids.begin(), parsed.state_line_ids.end());
    reading.relationship_lines = LineMap(parsed.transition_line_keys.begin(), parsed.transition_line_keys.end());
}

// PlantUML use-case and component text: the component reader, the graph
// import and adoption as PlantUML. No document when the reading has an error.
void read_plantuml_component_into(TextReading& reading, const std::string& text, const ReadingOptions& options,
                                  std::mt19937& random, std::span<const int> line_origins,
                                  const diagram::parser::LineIndex* lines) {
    diagram::parser::ParseResult parsed = diagram::parser::plantuml::read_component_diagram(text);
    reading.diagnostics.insert(reading.diagnostics.end(), parsed.diagnostics.begin(), parsed.diagnostics.end());
    if (diagram::parser::has_error_diagnostic(reading.diagnostics)) return;

    model::CanonicalDocument document = new_reading_document(options, random);
    const std::string view_id = document.views().front().id;
    model_bridge::DiagramImportSummary summary =
        model_bridge::diagram_to_model(parsed.graph, document, view_id, static_cast<std::uint64_t>(options.created_ms),
                                       random, nullptr, {}, options.ids_in_use);
    model::View& view = document.mutable_views().front();
    model::insert_or_assign_property(view.properties, "puml_subtype", "component");
    view.raw_directives.clear();
    for (const auto& d : parsed.directives)
        view.raw_directives.push_back({d.id, d.text, diagram::text::Dialect::plantuml});

    reading.document = std::move(document);
    std::optional<diagram::parser::LineIndex> own_lines;
    const diagram::parser::LineIndex& table = diagram::parser::line_index_for(text, lines, own_lines);
    reading.lines = source_lines(table);
    AdoptionInput input;
    input.lines = &table;
    input.statement_keys = &parsed.statement_keys;
    input.trivia_lines = parsed.trivia_lines;
    input.line_origins = line_origins;
    input.relationship_ids = summary.relationship_id_by_edge;
    input.diagram_kind = reading.kind;
    input.format = TargetTextFormat::PlantUml;
    input.document_path = options.document_path;
    adopt_reading(*reading.document, input, text, reading.diagnostics);
    reading.statement_keys = std::move(parsed.statement_keys);
    reading.element_lines = LineMap(parsed.element_lines.begin(), parsed.element_lines.end());
    reading.relationship_lines = LineMap(parsed.relationship_lines.begin(), parsed.relationship_lines.end());
}

}  // namespace

TextReading read_plantuml_text(const std::string& text, diagram::DiagramType type, const ReadingOptions& options,
                               std::mt19937& random, std::span<const int> line_origins,
                               const diagram::parser::LineIndex* lines) {
    TextReading reading;
    reading.kind = type;
    // Kinds without a grammar in this build say so. Unknown texts take their
    // own path.
    if (diagram::is_plantuml_c4_kind(type)) {
        read_plantuml_c4_text(type, text, options, random, line_origins, reading, lines);
    } else if (type == diagram::DiagramType::PlantumlGantt) {
        reading.diagnostics = read_gantt_text(text, diagram::text::Dialect::plantuml, nullptr, lines).diagnostics;
    } else if (type == diagram::DiagramType::PlantumlState) {
        read_plantuml_state_into(reading, text, options, random, line_origins, lines);
    } else if (type == diagram::DiagramType::PlantumlComponent) {
        read_plantuml_component_into(reading, text, options, random, line_origins, lines);
    } else if (diagram::is_plantuml_grammar_kind(type)) {
        std::optional<diagram::parser::LineIndex> own_lines;
        reading.diagnostics.push_back(
            unreadable_diagram_type_error(type, diagram::parser::line_index_for(text, lines, own_lines)));
    }
    return reading;
}

}  // namespace app
