/*
 * Turns PlantUML text of a known diagram type into a TextReading. read_plantuml_text picks a
 * branch by type, and the five readers above it follow one course: parse, copy the diagnostics,
 * leave without a document on an error, build the canonical document, set subtype and raw
 * directives on its first view, and pass document and statement keys to install_and_adopt. The
 * line maps are filled after that. Parse results are emptied by moves along the way, so a step
 * that reads a field has to stand before the step that moves it. component_written_order gives the
 * component reader the order of its element names.
 */
#include "app/reading/read_text.hpp"

#include <algorithm>
#include <climits>
#include <optional>
#include <unordered_map>

#include "app/reading/unsupported_type.hpp"
#include "diagram/plantuml/activity_reader.hpp"
#include "diagram/plantuml/class_grammar.hpp"
#include "diagram/plantuml/component_reader.hpp"
#include "diagram/plantuml/legacy_activity.hpp"
#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/sequence/plantuml_sequence_reader.hpp"
#include "model/bridge/class_bridge.hpp"
#include "model/bridge/flow_import.hpp"
#include "model/bridge/state_import.hpp"
#include "util/text.hpp"

namespace app {

namespace {

// The view's PlantUML subtype is set and the kept directives of the state and class grammars
// become its raw directives under their statement names ("d1", ...); includes are read again
// from the text.
void adopt_plantuml_state_directives(model::CanonicalDocument& document, const std::vector<std::string>& directives,
                                     std::string_view subtype) {
    // Subtype and directives live on the first view, so a document without views passes through
    // unchanged.
    if (document.views().empty()) return;
    model::View& view = document.mutable_views().front();
    model::insert_or_assign_property(view.properties, "puml_subtype", subtype);
    // The list is rebuilt from the given directives, so nothing the bridge may have put there
    // stays beside them.
    view.raw_directives.clear();
    // The id follows the place in the full list, skipped includes counted too. With "!include a"
    // first and "hide empty" second, the one kept directive is "d2", not "d1".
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
    // This grammar gets the line origins itself and hands back the lines of included statements.
    // The class, component, sequence and activity parsers get the text alone.
    diagram::statediag::StateDiagramModel parsed =
        diagram::parser::plantuml::state_grammar::parse_state_diagram(text, line_origins);
    // Copied before the error test, so a reading without a document still says why.
    reading.diagnostics.insert(reading.diagnostics.end(), parsed.diagnostics.begin(), parsed.diagnostics.end());
    if (!parsed.read_without_errors()) return;

    // Added to what the reading already holds and then normalised as one list. check_included in
    // read_text.cpp passes this list on when it accounts for the included content.
    reading.included_statement_lines.insert(reading.included_statement_lines.end(), parsed.included_lines.begin(),
                                            parsed.included_lines.end());
    normalise_line_list(reading.included_statement_lines);

    const model::ImportContext context{options.preferred_name, options.ids_in_use, options.created_ms};
    // The bridge gets this list by pointer and install_and_adopt takes it afterwards, so it has to
    // outlive both calls.
    std::vector<std::string> relationship_ids;
    model::CanonicalDocument document = model_bridge::state_diagram_to_model(parsed, context, random, &relationship_ids);

    diagram::text::StatementKeyMap keys;
    // Moves one field out of the parse result. The comments, directives and line maps of parsed
    // are still read below and have to stay intact.
    keys.spans = std::move(parsed.statement_lines);
    // Note links and repeated start words are read without a key of their own.
    keys.repeated_lines.assign(parsed.consumed_lines.begin(), parsed.consumed_lines.end());
    // Has to come before install_and_adopt, which takes the document away by move.
    adopt_plantuml_state_directives(document, parsed.directives, "plantuml");
    install_and_adopt(reading, std::move(document), std::move(keys), parsed.comments, text, lines, line_origins,
                      relationship_ids, options, TargetTextFormat::PlantUml);
    // The keys of these maps are lines counted from zero in the text as read; finish_reading maps
    // them to document lines if includes were expanded.
    reading.element_lines = LineMap(parsed.state_line_ids.begin(), parsed.state_line_ids.end());
    reading.relationship_lines = LineMap(parsed.transition_line_keys.begin(), parsed.transition_line_keys.end());
}

// PlantUML class text: the class grammar, the class bridge and adoption as
// PlantUML. No document when the reading has an error.
void read_plantuml_class_into(TextReading& reading, const std::string& text, const ReadingOptions& options,
                              std::mt19937& random, std::span<const int> line_origins,
                              const diagram::parser::LineIndex* lines) {
    // The parser sees no line origins here; they first come into play in install_and_adopt.
    diagram::parser::plantuml::ClassParseResult parsed = diagram::parser::plantuml::parse_class_diagram(text);
    reading.diagnostics.insert(reading.diagnostics.end(), parsed.diagnostics.begin(), parsed.diagnostics.end());
    // Diagnostics that do not count as errors stay in the reading, and the document is still
    // built.
    if (diagram::parser::has_error_diagnostic(parsed.diagnostics)) return;

    const model::ImportContext context{options.preferred_name, options.ids_in_use, options.created_ms};
    std::vector<std::string> relationship_ids;
    model::CanonicalDocument document =
        model_bridge::class_diagram_to_document(parsed.model, context, random, &relationship_ids);
    // The class grammar's raw lines go through the same helper as state directives, so they get
    // the same numbering and lose their includes in the same way.
    adopt_plantuml_state_directives(document, parsed.raw_lines, "class");

    diagram::text::StatementKeyMap keys;
    keys.spans = std::move(parsed.statements);
    // Plays the part that consumed_lines has for state text: lines the grammar has claimed beyond
    // the statement spans.
    keys.repeated_lines.assign(parsed.line_claims.begin(), parsed.line_claims.end());
    install_and_adopt(reading, std::move(document), std::move(keys), parsed.trivia, text, lines, line_origins,
                      relationship_ids, options, TargetTextFormat::PlantUml);
    reading.element_lines = LineMap(parsed.class_at_line.begin(), parsed.class_at_line.end());
    reading.relationship_lines = LineMap(parsed.relation_at_line.begin(), parsed.relation_at_line.end());
}

// PlantUML use-case and component text: the reader, the graph bridge with
// the written order, and adoption as PlantUML. No document when the reading
// has an error or holds neither a node nor a group.
void read_plantuml_component_into(TextReading& reading, const std::string& text, const ReadingOptions& options,
                                  std::mt19937& random, std::span<const int> line_origins,
                                  const diagram::parser::LineIndex* lines) {
    diagram::parser::ParseResult parsed = diagram::parser::plantuml::read_component_diagram(text);
    reading.diagnostics.insert(reading.diagnostics.end(), parsed.diagnostics.begin(), parsed.diagnostics.end());
    if (diagram::parser::has_error_diagnostic(parsed.diagnostics)) return;
    // The diagnostics are already in the reading at this point, so they survive even though no
    // document follows.
    if (parsed.graph.nodes.empty() && parsed.graph.subgraphs.empty()) return;

    model::CanonicalDocument document = new_reading_document(options, random);
    // A copy rather than a reference, because the bridge is handed the document that owns this
    // string.
    const std::string view_id = document.views().front().id;
    // Worked out here because it reads the graph and the element lines, and both are moved into
    // the reading at the end.
    const std::vector<std::string> order = component_written_order(parsed.graph, parsed.element_lines);
    model_bridge::DiagramImportSummary summary =
        model_bridge::diagram_to_model(parsed.graph, document, view_id, static_cast<std::uint64_t>(options.created_ms),
                                       random, nullptr, order, options.ids_in_use);
    // Refers into the document, so it must not be used once install_and_adopt has taken the
    // document.
    model::View& view = document.mutable_views().front();
    model::set_property(view.properties, "puml_subtype", "component");
    view.raw_directives.clear();
    // These records bring their own ids, so no "d" number is formed from the position as in the
    // other readers.
    for (const diagram::parser::DirectiveRecord& d : parsed.directives) {
        if (util::trim_ascii_left(d.text).starts_with("!include")) continue;
        view.raw_directives.push_back({d.id, d.text, diagram::text::Dialect::plantuml});
    }

    // The summary's relationship ids are read here, so the summary may be moved into the graph
    // reading only afterwards.
    install_and_adopt(reading, std::move(document), std::move(parsed.statement_keys), parsed.trivia_lines, text,
                      lines, line_origins, summary.relationship_id_by_edge, options, TargetTextFormat::PlantUml);
    reading.element_lines = std::move(parsed.element_lines);
    reading.relationship_lines = std::move(parsed.relationship_lines);
    // The graph moves last, after the order and the bridge have read it. Of the five readers here,
    // this one and the activity reader keep a graph; the other three leave it unset.
    reading.graph = GraphReading{std::move(parsed.graph), {}, std::move(summary)};
}

// PlantUML sequence text: the sequence grammar and adoption as PlantUML. No
// document when the reading has an error.
void read_plantuml_sequence_into(TextReading& reading, const std::string& text, const ReadingOptions& options,
                                 std::mt19937& random, std::span<const int> line_origins,
                                 const diagram::parser::LineIndex* lines) {
    namespace grammar = diagram::parser::plantuml::sequence_grammar;
    grammar::SequenceParseResult parsed = grammar::parse_sequence_document(text);
    reading.diagnostics.insert(reading.diagnostics.end(), parsed.diagnostics.begin(), parsed.diagnostics.end());
    // The parse result decides for itself whether it can be used, in place of the
    // has_error_diagnostic test of the class, component and activity readers.
    if (!parsed.usable()) return;

    // The document is made straight from the parsed state, with no graph and no bridge call
    // between.
    model::CanonicalDocument document = new_sequence_reading_document(parsed.state, options, random);
    adopt_plantuml_state_directives(document, parsed.directives, "plantuml");
    diagram::text::StatementKeyMap keys;
    keys.spans = std::move(parsed.statement_spans);
    // No relationship ids are passed, and the reading's relationship_lines stay empty as well.
    // Participants are the one kind of element that gets a line map.
    install_and_adopt(reading, std::move(document), std::move(keys), parsed.trivia_lines, text, lines, line_origins,
                      {}, options, TargetTextFormat::PlantUml);
    reading.element_lines = LineMap(parsed.line_participants.begin(), parsed.line_participants.end());
}

// PlantUML activity text, in either syntax: the activity reader, the graph
// bridge and adoption as PlantUML. No document when the reading has an error.
void read_plantuml_activity_into(TextReading& reading, const std::string& text, const ReadingOptions& options,
                                 std::mt19937& random, std::span<const int> line_origins,
                                 const diagram::parser::LineIndex* lines) {
    diagram::parser::plantuml::ActivityParseResult parsed = diagram::parser::plantuml::parse_activity(text);
    // A reference into parsed, so the moves from result below empty parsed.result too, while
    // parsed.text and parsed.directive_lines stay whole.
    diagram::parser::ParseResult& result = parsed.result;
    reading.diagnostics.insert(reading.diagnostics.end(), result.diagnostics.begin(), result.diagnostics.end());
    if (diagram::parser::has_error_diagnostic(result.diagnostics)) return;

    model::CanonicalDocument document = new_reading_document(options, random);
    const std::string view_id = document.views().front().id;
    // The order argument is empty here, where the component reader passes its written order.
    model_bridge::DiagramImportSummary summary =
        model_bridge::diagram_to_model(result.graph, document, view_id, static_cast<std::uint64_t>(options.created_ms),
                                       random, nullptr, {}, options.ids_in_use);
    model::View& view = document.mutable_views().front();
    model::set_property(view.properties, "puml_subtype", "activity");
    // Written only if there is such text, so a view without the property had none.
    if (!parsed.text.empty()) model::set_property(view.properties, diagram::parser::plantuml::kLegacyActivityStatementsKey, parsed.text);
    view.raw_directives.clear();
    // Same numbering as in adopt_plantuml_state_directives: a skipped include still uses up its
    // number.
    for (std::size_t i = 0; i < parsed.directive_lines.size(); ++i) {
        if (util::trim_ascii_left(parsed.directive_lines[i]).starts_with("!include")) continue;
        view.raw_directives.push_back(
            {"d" + std::to_string(i + 1), parsed.directive_lines[i], diagram::text::Dialect::plantuml});
    }

    install_and_adopt(reading, std::move(document), std::move(result.statement_keys), result.trivia_lines, text,
                      lines, line_origins, summary.relationship_id_by_edge, options, TargetTextFormat::PlantUml);
    // Moved only now that the bridge and install_and_adopt are done with result.
    reading.element_lines = std::move(result.element_lines);
    reading.relationship_lines = std::move(result.relationship_lines);
    reading.graph = GraphReading{std::move(result.graph), {}, std::move(summary)};
}

}  // namespace

std::vector<std::string> component_written_order(const diagram::DiagramGraph& graph,
                                                 const std::unordered_map<int, std::string>& first_names) {
    std::unordered_map<std::string, int> first_line;
    for (const auto& [line, name] : first_names) {
        auto [at, fresh] = first_line.emplace(name, line);
        if (!fresh) at->second = std::min(at->second, line);
    }
    // INT_MAX stands for a name without a line. It sorts such groups last and keeps them from
    // being placed before a node.
    const auto line_of = [&](const std::string& name) {
        const auto found = first_line.find(name);
        return found == first_line.end() ? INT_MAX : found->second;
    };
    // A parent_id of 0 means that the group has no parent. Only the presence of a key is asked for
    // later, not its value.
    std::unordered_map<std::uint32_t, bool> is_parent;
    for (const diagram::DiagramSubgraph& s : graph.subgraphs)
        if (s.parent_id != 0) is_parent[s.parent_id] = true;
    std::vector<const diagram::DiagramSubgraph*> content;
    std::vector<const diagram::DiagramSubgraph*> pending;
    // A member counts only if the graph has a node with that id, so a group whose members are not
    // nodes and that has no child group lands in pending.
    for (const diagram::DiagramSubgraph& s : graph.subgraphs) {
        const bool has_node = std::any_of(s.members.begin(), s.members.end(),
                                          [&](std::uint32_t id) { return graph.find_node(id) != nullptr; });
        (has_node || is_parent.contains(s.id) ? content : pending).push_back(&s);
    }
    // Stable, so groups on the same line, or without any line, keep their graph order.
    std::stable_sort(pending.begin(), pending.end(), [&](const auto* a, const auto* b) {
        return line_of(a->name) < line_of(b->name);
    });
    std::vector<std::string> order;
    std::size_t next = 0;
    for (const diagram::DiagramNode& node : graph.nodes) {
        // This name belongs to a group as well, and each group is added through pending or
        // content. Without the skip it would appear twice.
        if (node.expanded_group != 0 && graph.has_subgraph_named(node.name)) continue;
        const int line = line_of(node.name);
        // A node without a line says nothing about position, so it places no groups; they wait for
        // the next node that has one.
        if (line != INT_MAX) {
            // next only moves forward, which works because pending is sorted by line. The
            // comparison is strict, so a group on the node's own line comes after the node.
            while (next < pending.size() && line_of(pending[next]->name) != INT_MAX &&
                   line_of(pending[next]->name) < line)
                order.push_back(pending[next++]->name);
        }
        order.push_back(node.name);
    }
    // Groups first mentioned after the last placed node, and those without a line.
    for (; next < pending.size(); ++next) order.push_back(pending[next]->name);
    // Groups with content keep graph order; their lines are not looked at.
    for (const auto* s : content) order.push_back(s->name);
    return order;
}

// Each branch fills the same reading. The test for grammar kinds in general comes last, so it
// catches just those the branches before it have not taken. A type that matches no branch returns
// with nothing but its kind set, and finish_reading then adds the error for unknown text.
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
        GanttReading gantt = read_gantt_text(text, diagram::text::Dialect::plantuml, nullptr, lines);
        reading.diagnostics.insert(reading.diagnostics.end(), std::make_move_iterator(gantt.diagnostics.begin()),
                                   std::make_move_iterator(gantt.diagnostics.end()));
        // The elements were moved from and are only husks now; clearing them keeps them out of the
        // stored Gantt reading.
        gantt.diagnostics.clear();
        // Gantt text yields no canonical document here. Its result goes into reading.gantt, and
        // only if no error was found.
        if (!diagram::parser::has_error_diagnostic(reading.diagnostics)) reading.gantt = std::move(gantt);
    } else if (type == diagram::DiagramType::PlantumlComponent) {
        read_plantuml_component_into(reading, text, options, random, line_origins, lines);
    } else if (type == diagram::DiagramType::PlantumlActivity) {
        read_plantuml_activity_into(reading, text, options, random, line_origins, lines);
    } else if (type == diagram::DiagramType::PlantumlState) {
        read_plantuml_state_into(reading, text, options, random, line_origins, lines);
    } else if (type == diagram::DiagramType::PlantumlClass) {
        read_plantuml_class_into(reading, text, options, random, line_origins, lines);
    } else if (type == diagram::DiagramType::PlantumlSequence) {
        read_plantuml_sequence_into(reading, text, options, random, line_origins, lines);
    } else if (diagram::is_plantuml_grammar_kind(type)) {
        // Gives line_index_for a place for an index of its own, which has to live until the error
        // has been built from it.
        std::optional<diagram::parser::LineIndex> own_lines;
        reading.diagnostics.push_back(
            unreadable_diagram_type_error(type, diagram::parser::line_index_for(text, lines, own_lines)));
    }
    return reading;
}

}  // namespace app
