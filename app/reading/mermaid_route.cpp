/*
 * Turns Mermaid text of a known diagram type into a TextReading. read_mermaid_text picks a reader
 * by type; the reader parses the text, copies its diagnostics into the reading, and stops there if
 * the parse is not usable. Otherwise a bridge builds a model document, adopt_mermaid_directives
 * stores the directives on its first view, and install_and_adopt moves it into the reading and
 * adopts the source text. The maps from lines to elements and relationships are filled last. Gantt
 * text takes a shorter path and yields a GanttReading with no document.
 */
#include "app/reading/read_text.hpp"

#include <algorithm>
#include <unordered_map>

#include "app/reading/label_icons.hpp"
#include "diagram/classdiag/class_reader.hpp"
#include "diagram/mermaid/er_reader.hpp"
#include "diagram/mermaid/gantt_reader.hpp"
#include "diagram/sequence/sequence_reader.hpp"
#include "diagram/statediag/state_reader.hpp"
#include "diagram/style/style_sheet.hpp"
#include "diagram/text/front_matter.hpp"
#include "model/bridge/c4_bridge.hpp"
#include "model/bridge/class_bridge.hpp"
#include "model/bridge/er_bridge.hpp"
#include "model/bridge/state_import.hpp"
#include "model/import/import_builder.hpp"

namespace app {

namespace {

using diagram::DiagramType;
namespace flow = diagram::parser::flowchart;

diagram::StyleDeclarations declaration_pairs(const std::vector<diagram::parser::StyleDeclaration>& declarations) {
    diagram::StyleDeclarations out;
    out.reserve(declarations.size());
    for (const auto& d : declarations) out.emplace_back(d.property, d.value);
    return out;
}

// Copies the styling out of extras and moves nothing, because read_flowchart_into still passes
// extras to the bridge and stores it in the reading afterwards.
diagram::FlowchartStyleSheet style_sheet_of(const flow::FlowchartExtras& extras) {
    diagram::FlowchartStyleSheet sheet;
    for (const auto& def : extras.class_defs) {
        sheet.class_rules.push_back({def.name, declaration_pairs(def.declarations), def.line, def.included});
    }
    for (const auto& style : extras.styles) {
        sheet.node_rules.push_back({style.node, declaration_pairs(style.declarations), style.text, style.line});
    }
    for (const auto& link : extras.link_styles) {
        diagram::LinkStyleRule rule;
        // The rule's index is unsigned, so a negative one is clamped first: -1 becomes 0, where a
        // bare cast would give 18446744073709551615. Whether the rule is the default one is
        // carried by is_default, not by the index.
        rule.index = link.index < 0 ? 0 : static_cast<std::uint64_t>(link.index);
        rule.is_default = link.is_default;
        rule.declarations = declaration_pairs(link.declarations);
        rule.curve = link.curve;
        rule.text = link.text;
        rule.line = link.line;
        rule.statement = static_cast<std::int64_t>(link.statement);
        sheet.link_rules.push_back(std::move(rule));
    }
    for (const auto& [name, classes] : extras.node_classes) sheet.class_assignments.emplace(name, classes);
    return sheet;
}

// Works on records that have a line and an included field. The flag is overwritten for each
// record, and the lines are only appended, so the caller has to normalise the list after its last
// call.
template <typename Records>
void flag_included(Records& records, std::span<const int> line_origins, std::vector<int>& included) {
    for (auto& record : records) {
        record.included = is_included_line(record.line, line_origins);
        if (record.included) included.push_back(record.line);
    }
}

// Lines of included content a rewrite leaves as they are.
void add_included_lines(TextReading& reading, std::span<const int> lines) {
    // The whole list is normalised, not just the new lines, which also covers lines that the ER
    // and class readers push directly before calling this.
    reading.included_statement_lines.insert(reading.included_statement_lines.end(), lines.begin(), lines.end());
    normalise_line_list(reading.included_statement_lines);
}

// "flowchart-elk LR" gives "flowchart-elk". Without a space or tab the search returns npos and
// substr keeps the whole header; a header that begins with one gives an empty word. The result is
// a view into header's characters.
std::string_view first_word(std::string_view header) noexcept {
    return header.substr(0, header.find_first_of(" \t"));
}

void append_diagnostics(std::vector<diagram::parser::ParseError>& to,
                        const std::vector<diagram::parser::ParseError>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Besides the document this fills reading.graph, which the other readers here leave unset. The
// parse result is therefore used in stages: the graph and extras are lent to the style sheet, the
// bridge and the icon pass, and moved into the reading only at the end.
void read_flowchart_into(TextReading& reading, const std::string& text, const diagram::parser::FrontMatter& front,
                         const diagram::parser::LineIndex* lines, const ReadingOptions& options, std::mt19937& random,
                         std::span<const int> line_origins) {
    flow::FlowchartParseResult parsed =
        flow::read_flowchart(text, front.line_offset(), front.title_text(), &front, lines);
    append_diagnostics(reading.diagnostics, parsed.diagnostics);
    // The diagnostics are already in the reading at this point, so a failed parse still tells the
    // caller why there is no document.
    if (!flow::flowchart_reading_ok(parsed)) return;

    // The style rules go onto the graph before diagram_to_model reads that graph.
    diagram::apply_style_sheet(parsed.graph, style_sheet_of(parsed.extras));
    flag_included(parsed.extras.class_defs, line_origins, reading.included_statement_lines);
    flag_included(parsed.extras.styles, line_origins, reading.included_statement_lines);
    flag_included(parsed.extras.class_assignments, line_origins, reading.included_statement_lines);
    flag_included(parsed.extras.link_styles, line_origins, reading.included_statement_lines);
    normalise_line_list(reading.included_statement_lines);

    model::CanonicalDocument document = new_reading_document(options, random);
    // The id is copied into its own string, so it does not depend on the view staying in place
    // while the bridge changes the document. Taking front() requires new_reading_document to
    // return at least one view.
    const std::string view_id = document.views().front().id;
    model_bridge::DiagramImportSummary summary =
        model_bridge::diagram_to_model(parsed.graph, document, view_id, static_cast<std::uint64_t>(options.created_ms),
                                       random, &parsed.extras, {}, options.ids_in_use);

    // A "flowchart-elk" header chooses the layout by keyword. The choice is also written into the
    // front matter as layout: elk, so the view's stored front matter carries it without the
    // header. Other headers keep the front matter as parsed.
    const std::string front_matter = first_word(parsed.extras.header) == "flowchart-elk"
                                         ? diagram::parser::set_front_matter_config_value(parsed.front_matter,
                                                                                          "layout", "elk")
                                         : parsed.front_matter;
    adopt_mermaid_directives(document, parsed.directives, front_matter);

    // The relationship ids are only lent here, since summary is moved into reading.graph further
    // down. The trivia lines are also borrowed from parsed, which lives until the function
    // returns.
    install_and_adopt(reading, std::move(document), std::move(parsed.statement_keys), parsed.trivia_lines, text,
                      lines, line_origins, summary.relationship_id_by_edge, options);

    reading.element_lines = std::move(parsed.element_lines);
    reading.relationship_lines = std::move(parsed.relationship_lines);
    // After the document took the labels as written.
    resolve_label_icons(parsed.graph, text, &reading.diagnostics);
    // The icon pass above changed only this graph's labels. The document keeps the icons as they
    // were written, so the two can differ for the same element.
    reading.graph = GraphReading{std::move(parsed.graph), std::move(parsed.extras), std::move(summary)};
}

void read_er_into(TextReading& reading, const std::string& text, const diagram::parser::FrontMatter& front,
                  const diagram::parser::LineIndex* lines, const ReadingOptions& options, std::mt19937& random,
                  std::span<const int> line_origins) {
    diagram::parser::erdiag::ErParseResult parsed = diagram::parser::erdiag::parse_er_diagram(
        text, front.line_offset(), front.title_text(), line_origins, &front, lines);
    append_diagnostics(reading.diagnostics, parsed.diagnostics);
    if (!parsed.is_usable()) return;

    // These lines are pushed without normalising because add_included_lines, called right after
    // the loop, normalises the complete list. Moving that call above the loop would leave them
    // unnormalised.
    for (auto& def : parsed.class_defs) {
        def.included = is_included_line(def.line, line_origins);
        if (def.included) reading.included_statement_lines.push_back(def.line);
    }
    add_included_lines(reading, parsed.included_style_lines);

    const model::ImportContext context{options.preferred_name, options.ids_in_use, options.created_ms};
    // The bridge fills this list while it builds the document, and install_and_adopt hands it to
    // adoption. The state, class and C4 readers use the same pattern.
    std::vector<std::string> relationship_ids;
    model::CanonicalDocument document = model_bridge::er_diagram_to_model(parsed, context, random, &relationship_ids);
    adopt_mermaid_directives(document, parsed.directives, parsed.front_matter);

    install_and_adopt(reading, std::move(document), std::move(parsed.statement_keys), parsed.trivia_lines, text,
                      lines, line_origins, relationship_ids, options);
    reading.element_lines = std::move(parsed.entity_lines);
    reading.relationship_lines = std::move(parsed.relationship_lines);
}

void read_gantt_into(TextReading& reading, const std::string& text, const diagram::parser::FrontMatter& front,
                     const diagram::parser::LineIndex* lines) {
    GanttReading gantt = read_gantt_text(text, diagram::text::Dialect::mermaid, &front, lines);
    append_diagnostics(reading.diagnostics, gantt.diagnostics);
    // The diagnostics now live in reading.diagnostics; clearing the copy keeps each one from being
    // held twice once gantt is moved into the reading.
    gantt.diagnostics.clear();
    // The check looks at the reading's whole list, so an error that was there before the call
    // would also hold the result back. read_mermaid_text passes a fresh reading, so on that path
    // only the Gantt errors count. Warnings alone do not block it.
    if (!diagram::parser::has_error_diagnostic(reading.diagnostics)) reading.gantt = std::move(gantt);
}

void read_sequence_into(TextReading& reading, const std::string& text, const diagram::parser::FrontMatter& front,
                        const diagram::parser::LineIndex* lines, const ReadingOptions& options, std::mt19937& random,
                        std::span<const int> line_origins) {
    diagram::parser::sequence::SequenceParseResult parsed =
        diagram::parser::parse_mermaid_sequence(text, front.line_offset(), front.title_text());
    append_diagnostics(reading.diagnostics, parsed.diagnostics);
    if (!parsed.ok()) return;
    model::CanonicalDocument document = new_sequence_reading_document(parsed.model, options, random);
    adopt_mermaid_directives(document, parsed.directives, parsed.model.front_matter_config);
    // No relationship ids are passed for a sequence diagram, and reading.relationship_lines is
    // left empty; only the introductions of its elements are mapped to lines.
    install_and_adopt(reading, std::move(document), std::move(parsed.statement_keys), parsed.trivia, text, lines,
                      line_origins, {}, options);
    reading.element_lines = std::move(parsed.introductions);
}

void read_state_into(TextReading& reading, const std::string& text, const diagram::parser::FrontMatter& front,
                     const diagram::parser::LineIndex* lines, const ReadingOptions& options, std::mt19937& random,
                     std::span<const int> line_origins) {
    diagram::statediag::StateDiagramModel parsed =
        diagram::parser::statediag::parse_state_diagram(text, 0, front.title_text(), line_origins);
    append_diagnostics(reading.diagnostics, parsed.diagnostics);
    if (!parsed.read_without_errors()) return;

    add_included_lines(reading, parsed.included_lines);

    const model::ImportContext context{options.preferred_name, options.ids_in_use, options.created_ms};
    std::vector<std::string> relationship_ids;
    model::CanonicalDocument document = model_bridge::state_diagram_to_model(parsed, context, random, &relationship_ids);
    adopt_mermaid_directives(document, parsed.config_entries, parsed.front_matter);

    // The state parse returns bare statement spans, while the flowchart, ER and sequence parses
    // bring a complete key map. Wrapping the spans gives install_and_adopt the one type it takes.
    diagram::text::StatementKeyMap keys;
    keys.spans = std::move(parsed.statement_lines);
    install_and_adopt(reading, std::move(document), std::move(keys), parsed.comments, text, lines, line_origins,
                      relationship_ids, options);
    // The line keys are copied unchanged, unlike the C4 maps, which to_line_index_map shifts down
    // by one.
    reading.element_lines = LineMap(parsed.state_line_ids.begin(), parsed.state_line_ids.end());
    reading.relationship_lines = LineMap(parsed.transition_line_keys.begin(), parsed.transition_line_keys.end());
}

void read_class_into(TextReading& reading, const std::string& text, const diagram::parser::FrontMatter& front,
                     const diagram::parser::LineIndex* lines, const ReadingOptions& options, std::mt19937& random,
                     std::span<const int> line_origins) {
    diagram::classdiag::ClassDiagramReading parsed =
        diagram::classdiag::read_mermaid_class_diagram(text, 0, front.title_text(), line_origins);
    append_diagnostics(reading.diagnostics, parsed.diagnostics);
    if (!parsed.ok()) return;

    // The reader flags class definitions from included lines; they are
    // kept out of the rewritten text like the included styles.
    for (const auto& def : parsed.model.class_defs) {
        if (def.included) reading.included_statement_lines.push_back(def.line);
    }
    // Called after the loop so that the class definition lines pushed there are normalised
    // together with the style lines.
    add_included_lines(reading, parsed.included_style_lines);

    const model::ImportContext context{options.preferred_name, options.ids_in_use, options.created_ms};
    std::vector<std::string> relationship_ids;
    model::CanonicalDocument document =
        model_bridge::class_diagram_to_document(parsed.model, context, random, &relationship_ids);
    adopt_mermaid_directives(document, parsed.model.config_entries, parsed.model.front_matter);

    diagram::text::StatementKeyMap keys;
    keys.spans = std::move(parsed.statements);
    // An annotation line inside a class body is written back with its class.
    keys.repeated_lines.assign(parsed.body_annotation_lines.begin(), parsed.body_annotation_lines.end());
    install_and_adopt(reading, std::move(document), std::move(keys), parsed.comment_lines, text, lines, line_origins,
                      relationship_ids, options);
    reading.element_lines = LineMap(parsed.line_to_class.begin(), parsed.line_to_class.end());
    reading.relationship_lines = LineMap(parsed.line_to_relation.begin(), parsed.line_to_relation.end());
}

// The default branch is what serves DiagramType::C4Context. A type outside the C4 family would
// also come out as a context view, so the caller must pass C4 types only, as the switch in
// read_mermaid_text does.
model::ViewType c4_view_type(DiagramType type) noexcept {
    switch (type) {
        case DiagramType::C4Container: return model::ViewType::C4Container;
        case DiagramType::C4Component: return model::ViewType::C4Component;
        case DiagramType::C4Dynamic: return model::ViewType::C4Dynamic;
        case DiagramType::C4Deployment: return model::ViewType::C4Deployment;
        default: return model::ViewType::C4Context;
    }
}

}  // namespace

// Shared last step of the readers that build a document, including the PlantUML C4 one.
// reading.kind must be set before the call because it is copied into the adoption input. The
// document and keys are taken over by the reading; trivia, line_origins and relationship_ids are
// only borrowed for the duration of the call.
void install_and_adopt(TextReading& reading, model::CanonicalDocument document, diagram::text::StatementKeyMap keys,
                       std::span<const diagram::text::TriviaLine> trivia, const std::string& text,
                       const diagram::parser::LineIndex* lines,
                       std::span<const int> line_origins, std::span<const std::string> relationship_ids,
                       const ReadingOptions& options, TargetTextFormat format) {
    reading.document = std::move(document);
    // Declared outside the call below so that a table built into it lives as long as the reference
    // table, which is used until adoption is done.
    std::optional<diagram::parser::LineIndex> own_lines;
    const diagram::parser::LineIndex& table = diagram::parser::line_index_for(text, lines, own_lines);
    reading.lines = source_lines(table);
    AdoptionInput input;
    input.lines = &table;
    input.statement_keys = &keys;
    input.trivia_lines = trivia;
    input.line_origins = line_origins;
    input.relationship_ids = relationship_ids;
    input.diagram_kind = reading.kind;
    input.format = format;
    input.document_path = options.document_path;
    // Adoption works on the document already placed in the reading and adds its own findings to
    // the same diagnostics list as the parser's.
    adopt_reading(*reading.document, input, text, reading.diagnostics);
    // Moved only now, since input.statement_keys points at the local keys while adopt_reading
    // runs.
    reading.statement_keys = std::move(keys);
}

// Takes the view type from the caller instead of deriving it from kind. It does not set
// reading.kind either, so the caller must do that first; read_mermaid_text does so before its
// switch.
void read_mermaid_c4_text(diagram::DiagramType kind, model::ViewType view_type, const std::string& text,
                          const diagram::parser::FrontMatter& front_matter, const ReadingOptions& options,
                          std::mt19937& random, std::span<const int> line_origins, TextReading& reading,
                          const diagram::parser::LineIndex* lines) {
    diagram::c4::MermaidC4ParseResult parsed =
        diagram::c4::read_mermaid_c4(kind, text, front_matter.line_offset(), front_matter.title_text());
    append_diagnostics(reading.diagnostics, parsed.errors);
    if (!parsed.ok()) return;

    const model::ImportContext context{options.preferred_name, options.ids_in_use, options.created_ms};
    std::vector<std::string> relationship_ids;
    model::CanonicalDocument document =
        model_bridge::c4_diagram_to_model(parsed.model, context, random, view_type, &relationship_ids);
    adopt_mermaid_directives(document, parsed.directives, parsed.model.config_text);

    diagram::text::StatementKeyMap keys;
    keys.spans = std::move(parsed.statements);
    install_and_adopt(reading, std::move(document), std::move(keys), parsed.comments, text, lines, line_origins,
                      relationship_ids, options);
    // The C4 parser's line keys are one higher than those the reading uses, so both maps are
    // shifted on the way in.
    reading.element_lines = to_line_index_map(parsed.line_owners);
    reading.relationship_lines = to_line_index_map(parsed.relationship_lines);
}

TextReading read_mermaid_text(const std::string& text, const diagram::parser::FrontMatter& front_matter,
                              DiagramType type, const ReadingOptions& options, std::mt19937& random,
                              std::span<const int> line_origins, const diagram::parser::LineIndex* lines) {
    TextReading reading;
    // Set before the switch because install_and_adopt reads it. It also stays set when parsing
    // fails, so the caller can still tell which type was tried.
    reading.kind = type;
    switch (type) {
        case DiagramType::Flowchart:
            read_flowchart_into(reading, text, front_matter, lines, options, random, line_origins);
            break;
        case DiagramType::Er:
            read_er_into(reading, text, front_matter, lines, options, random, line_origins);
            break;
        case DiagramType::Gantt:
            read_gantt_into(reading, text, front_matter, lines);
            break;
        case DiagramType::Sequence:
            read_sequence_into(reading, text, front_matter, lines, options, random, line_origins);
            break;
        case DiagramType::State:
            read_state_into(reading, text, front_matter, lines, options, random, line_origins);
            break;
        case DiagramType::Class:
            read_class_into(reading, text, front_matter, lines, options, random, line_origins);
            break;
        case DiagramType::C4Context:
        case DiagramType::C4Container:
        case DiagramType::C4Component:
        case DiagramType::C4Dynamic:
        case DiagramType::C4Deployment:
            read_mermaid_c4_text(type, c4_view_type(type), text, front_matter, options,
                                 random, line_origins, reading, lines);
            break;
        // A type with no reader here gives a reading that has only its kind: no document and no
        // diagnostics. Callers cannot take an empty diagnostics list as proof that something was
        // read.
        default:
            break;
    }
    return reading;
}

// Has to run before install_and_adopt, as the document is moved away there. Only the first view
// receives the directives, and those it already held are replaced, not added to.
void adopt_mermaid_directives(model::CanonicalDocument& document,
                              const std::vector<diagram::parser::DirectiveRecord>& directives,
                              const std::string& front_matter) {
    // Without a view there is no place to keep the directives, and front() on an empty list would
    // be undefined behaviour.
    if (document.views().empty()) return;
    model::View& view = document.mutable_views().front();
    view.raw_directives.clear();
    view.raw_directives.reserve(directives.size());
    for (const auto& record : directives) {
        view.raw_directives.push_back({record.id, record.text, diagram::text::Dialect::mermaid});
    }
    // Empty front matter leaves the property alone, so it is absent on a new view instead of
    // present and empty.
    if (!front_matter.empty()) model::insert_or_assign_property(view.properties, "mermaid_front_matter", front_matter);
}

LineMap to_line_index_map(const std::map<int, std::string>& lines) {
    LineMap out;
    for (const auto& [line, text] : lines) out.emplace(line - 1, text);
    return out;
}

// Returns the first import_name, in the view's element order, that at least two elements bear and
// at least one of them is a group; nullopt when there is none. For a group A, nodes B and B, and a
// node A, the result is "A": the two Bs share a name, but neither is a group.
std::optional<std::string> find_group_name_conflict(const model::CanonicalDocument& document,
                                                    const model::View& view) {
    struct Bearers {
        int count = 0;
        bool has_group = false;
    };
    // Only a group's name can clash; most views have few groups or none.
    const bool any_group = std::any_of(view.element_ids.begin(), view.element_ids.end(), [&](const std::string& id) {
        const model::Element* element = document.find_element(id);
        return element != nullptr && model::is_group_element(*element) &&
               !model::find_property(element->properties, "import_name").empty();
    });
    // A group without an import_name does not count either, so the maps below are built only when
    // a clash is possible at all.
    if (!any_group) return std::nullopt;
    // The keys are views, not copies, so the names they point at must stay in place until the
    // function returns.
    std::unordered_map<std::string_view, Bearers> by_name;
    // An unordered map has no stable order of its own. This list records when each name was first
    // seen, so the same view reports the same conflict each time.
    std::vector<std::string_view> order;
    for (const std::string& id : view.element_ids) {
        const model::Element* element = document.find_element(id);
        if (element == nullptr) continue;
        const std::string_view name = model::find_property(element->properties, "import_name");
        if (name.empty()) continue;  // elements without a name cannot clash
        auto [it, inserted] = by_name.try_emplace(name);
        if (inserted) order.push_back(name);
        ++it->second.count;
        // The flag is kept once set, so it does not matter whether the group comes before or after
        // the other elements with its name.
        it->second.has_group = it->second.has_group || model::is_group_element(*element);
    }
    for (std::string_view name : order) {
        const Bearers& b = by_name.at(name);
        if (b.count >= 2 && b.has_group) return std::string(name);
    }
    return std::nullopt;
}

}  // namespace app
