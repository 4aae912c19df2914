/*
 * Writes one view of a document as Mermaid or PlantUML text and checks the text by reading it
 * back. The view is resolved, write_view_by_type picks the writer for its type and dialect, and
 * the plan is rendered with the view's trivia. as_printed then reads the text, compares the
 * semantic lines of both documents and writes the reread view again, which must give the same
 * text. Losses come out as notes: NotationLoss for what the notation cannot hold, PlannerLoss for
 * a text that does not reproduce the view, and WriteRefused for most views that give no text.
 */
#include "app/printing/canonical_print.hpp"

#include <algorithm>
#include <random>
#include <string_view>
#include <unordered_map>

#include "app/bridge/view_trivia.hpp"
#include "diagram/text/settle_trivia.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "app/reading/read_text.hpp"
#include "diagram/c4/c4_view_types.hpp"
#include "diagram/classdiag/class_writer.hpp"
#include "diagram/mermaid/er_writer.hpp"
#include "diagram/plantuml/activity_writer.hpp"
#include "diagram/plantuml/component_writer.hpp"
#include "diagram/plantuml/legacy_activity.hpp"
#include "diagram/mermaid/flowchart_writer.hpp"
#include "diagram/sequence/sequence_writer.hpp"
#include "diagram/classdiag/plantuml_class_writer.hpp"
#include "diagram/statediag/plantuml_state_writer.hpp"
#include "diagram/text/statement_keys.hpp"
#include "app/bridge/placements.hpp"
#include "model/bridge/c4_bridge.hpp"
#include "model/bridge/class_bridge.hpp"
#include "model/bridge/er_bridge.hpp"
#include "model/bridge/flow_export.hpp"
#include "model/bridge/flowchart_document_builder.hpp"
#include "model/bridge/sequence_bridge.hpp"
#include "model/bridge/state_export.hpp"
#include "model/dumps/document_dump.hpp"

namespace app {

using diagram::text::Dialect;
using diagram::text::TextDocument;
using diagram::text::TextWriteResult;
using diagram::text::WriteNote;
using diagram::text::WriteNoteCode;

namespace {

WriteNote note_of(std::string subject, std::string message, WriteNoteCode code) {
    WriteNote note;
    note.subject = std::move(subject);
    note.message = std::move(message);
    note.code = code;
    return note;
}

// These are the types for which kind_is_plantuml accepts the general subtype "plantuml"; other
// types need one of the specific subtypes.
bool is_c4_state_or_sequence(model::ViewType type) noexcept {
    switch (type) {
        case model::ViewType::C4Context:
        case model::ViewType::C4Container:
        case model::ViewType::C4Component:
        case model::ViewType::C4Dynamic:
        case model::ViewType::C4Deployment:
        case model::ViewType::StateDiagram:
        case model::ViewType::SequenceDiagram:
            return true;
        default:
            return false;
    }
}

// Doubles as the test for a C4 view: write_view_by_type takes its C4 branch exactly when this
// returns a value.
std::optional<diagram::c4::C4ViewType> c4_view_type_of(model::ViewType type) noexcept {
    switch (type) {
        case model::ViewType::C4Context: return diagram::c4::c4_view::context;
        case model::ViewType::C4Container: return diagram::c4::c4_view::container;
        case model::ViewType::C4Component: return diagram::c4::c4_view::component;
        case model::ViewType::C4Dynamic: return diagram::c4::c4_view::dynamic;
        case model::ViewType::C4Deployment: return diagram::c4::c4_view::deployment;
        default: return std::nullopt;
    }
}

// Looks inside the parts, because a plan can hold parts that are all empty, and such a plan counts
// as nothing written.
bool has_statements(const TextDocument& plan) noexcept {
    for (const std::vector<diagram::text::Statement>& part : plan.parts)
        if (!part.empty()) return true;
    return false;
}

// A C4 view in either notation; none when the notation's writer wrote nothing.
std::optional<TextDocument> write_c4_view(const model::ResolvedView& resolved, diagram::c4::C4ViewType view,
                                          const diagram::text::Trivia& trivia, Dialect dialect) {
    const diagram::c4::C4DiagramModel diagram = model_bridge::view_to_c4_diagram(resolved);
    const std::vector<diagram::text::StatementPlace> places = bridge::placements_to_keys(resolved);
    TextDocument plan;
    diagram::c4::write_c4_text(plan, diagram, view, trivia, places, dialect);
    if (!has_statements(plan)) return std::nullopt;
    return plan;
}

// Lowers only the path's ASCII letters, so the suffix must be passed in lower case: "A.YML"
// matches ".yml". The length test comes first because the subtraction would wrap around on a
// shorter path.
bool ends_with_lower(std::string_view path, std::string_view suffix) noexcept {
    if (path.size() < suffix.size()) return false;
    const std::string_view tail = path.substr(path.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        return static_cast<char>(a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
    });
}

}  // namespace

// Decides from the puml_subtype property. "activity", "component" and "class" count for each type
// but Mixed, while "plantuml" counts only for C4, state and sequence views. So a Generic view with
// the subtype "plantuml" gives false. Without properties the answer is false as well.
bool kind_is_plantuml(model::ViewType type, const model::PropertyMap* properties) {
    if (properties == nullptr || type == model::ViewType::Mixed) return false;
    const std::string_view subtype = model::find_property(*properties, "puml_subtype");
    if (subtype == "activity" || subtype == "component" || subtype == "class") return true;
    return subtype == "plantuml" && is_c4_state_or_sequence(type);
}

bool view_is_plantuml(const model::View& view) { return kind_is_plantuml(view.type, &view.properties); }

// Answers by type alone, without looking at the view's content, so a true result does not promise
// that a writer returns text. It must be kept in step with the branches of write_view_by_type.
bool view_type_printable_in(model::ViewType type, Dialect dialect) noexcept {
    switch (type) {
        case model::ViewType::ERDiagram:
            return dialect == Dialect::mermaid;
        case model::ViewType::ArchiMateIntroductory:
        case model::ViewType::Custom:
        case model::ViewType::Mixed:
            return false;
        default:
            return true;
    }
}

bool is_yaml_path(std::string_view path) noexcept {
    return ends_with_lower(path, ".yaml") || ends_with_lower(path, ".yml");
}

// ---- writing a view ----

void apply_diagram_name(TextDocument& plan, std::string_view name, Dialect dialect) {
    if (name.empty()) return;
    if (dialect == Dialect::plantuml) {
        diagram::plantuml::apply_diagram_name(plan.parts, name);
        return;
    }
    // Mermaid has no place for the name.
    plan.notes.push_back(note_of({}, std::string(kDiagramNameDroppedMessage), WriteNoteCode::NotationLoss));
}

namespace {

// A sequence view without sequence data is written as an empty diagram.
const model::ViewContent& sequence_content(const model::View& view) {
    // Static, because the function returns a reference that must outlive the call. std::get_if
    // gives null when the view's content holds another alternative.
    static const model::ViewContent empty;
    const auto* content = std::get_if<model::ViewContent>(&view.content);
    return content != nullptr ? *content : empty;
}

// The views only a Mermaid writer writes yet.
std::optional<TextDocument> write_mermaid_view(const model::View& view, const model::ResolvedView& resolved,
                                               const diagram::text::Trivia& trivia) {
    const Dialect dialect = Dialect::mermaid;
    std::optional<TextDocument> plan;
    // C4 and state views do not reach this switch through write_view_by_type, which handles them
    // earlier for both dialects. The types left to the default have no Mermaid writer and give no
    // plan.
    switch (view.type) {
        case model::ViewType::Generic:
            plan = diagram::mermaid::write_flowchart_text(model_bridge::view_to_flowchart_document(resolved), trivia);
            break;
        case model::ViewType::ERDiagram:
            plan = diagram::erdiag::build_mermaid_er_text(model_bridge::view_to_er_state(resolved), trivia);
            break;
        case model::ViewType::SequenceDiagram:
            plan = diagram::sequence::write_sequence_text(model_bridge::sequence_model_to_diagram(sequence_content(view)),
                                                          trivia, {}, dialect);
            break;
        case model::ViewType::ClassDiagram:
            plan = diagram::classdiag::write_class_text(model_bridge::class_diagram_of_view(resolved), trivia, dialect);
            if (!plan) return std::nullopt;
            break;
        default:
            return std::nullopt;
    }
    return plan;
}

// A sequence view as PlantUML, with the PlantUML statements it keeps.
TextDocument write_plantuml_sequence_view(const model::View& view, const model::ViewContent& content,
                                          const diagram::text::Trivia& trivia) {
    diagram::sequence::SequenceModel sequence = model_bridge::sequence_model_to_diagram(content);
    // Directives kept from another dialect are left out, since their text would not be valid in a
    // PlantUML diagram.
    for (const model::RawDirective& d : view.raw_directives) {
        if (d.dialect == Dialect::plantuml) sequence.directives.push_back({d.id, d.text, true});
    }
    return diagram::sequence::write_sequence_text(sequence, trivia, {}, Dialect::plantuml);
}

// A Generic view read from a PlantUML class diagram.
bool is_class_view(const model::View& view) {
    return view.type == model::ViewType::Generic && model::find_property(view.properties, "puml_subtype") == "class";
}

// Pairs with is_class_view. Both read the same property, so a view can match at most one of them.
bool is_component_view(const model::View& view) {
    return view.type == model::ViewType::Generic && model::find_property(view.properties, "puml_subtype") == "component";
}

// Exports the resolved view as a graph and adds what the graph does not carry: the kept PlantUML
// directives, the trivia and the places of statements. Directives of other dialects are filtered
// out first, as for sequence views.
TextDocument write_component_view(const model::View& view, const model::ResolvedView& resolved,
                                  const diagram::text::Trivia& trivia) {
    const diagram::DiagramGraph graph = model_bridge::view_to_diagram(resolved, nullptr, {}).graph;
    std::vector<diagram::text::KeptDirective> directives;
    for (const model::RawDirective& d : view.raw_directives) {
        if (d.dialect == Dialect::plantuml) directives.push_back({d.id, d.text, 1});
    }
    const std::vector<diagram::text::StatementPlace> places = bridge::placements_to_keys(resolved);
    return diagram::plantuml::write_component_text(graph, directives.data(), directives.size(), trivia, places.data(),
                                                   places.size());
}

std::string_view legacy_activity_statements(const model::View& view) {
    return model::find_property(view.properties, diagram::parser::plantuml::kLegacyActivityStatementsKey);
}

// A view read in the legacy activity syntax is written back from its
// statement map, or refused.
TextDocument write_legacy_activity_view(const model::View& view, const model::ResolvedView& resolved) {
    const diagram::DiagramGraph graph = model_bridge::view_to_diagram(resolved, nullptr, {}).graph;
    return diagram::plantuml::write_legacy_activity_text(graph, legacy_activity_statements(view));
}

// Generic views in the new activity syntax; a view read as legacy activity
// text carries its statement map and is written by that writer.
TextDocument write_activity_view(const model::View& view, const model::ResolvedView& resolved) {
    const diagram::DiagramGraph graph = model_bridge::view_to_diagram(resolved, nullptr, {}).graph;
    std::vector<diagram::text::KeptDirective> directives;
    // The same selection as in write_component_view; a change to which directives are kept has to
    // be made in both places, and in the sequence writer.
    for (const model::RawDirective& d : view.raw_directives) {
        if (d.dialect == Dialect::plantuml) directives.push_back({d.id, d.text, 1});
    }
    const std::vector<diagram::text::StatementPlace> places = bridge::placements_to_keys(resolved);
    return diagram::plantuml::write_activity_text(graph, directives.data(), directives.size(), places.data(),
                                                  places.size());
}

// Component text for the component subtype, else activity text: in the
// legacy syntax when the view keeps a legacy statement map, even an empty one.
TextDocument write_plantuml_generic_view(const model::View& view, const model::ResolvedView& resolved,
                                         const diagram::text::Trivia& trivia) {
    if (is_component_view(view)) return write_component_view(view, resolved, trivia);
    // Tests that the property exists rather than that it has a value, so an empty statement map
    // still goes to the legacy writer and is not rewritten in the new syntax.
    if (model::has_property(view.properties, diagram::parser::plantuml::kLegacyActivityStatementsKey))
        return write_legacy_activity_view(view, resolved);
    return write_activity_view(view, resolved);
}

}  // namespace

// Picks the writer from the view's type, subtype and dialect, and adds the notes that hold for all
// of them. The resolved view and the trivia are passed in so that a caller can resolve once and
// write several times with different trivia, as with_written_trivia does. An unknown view id gives
// no plan.
std::optional<TextDocument> write_view_by_type(const model::CanonicalDocument& document, const std::string& view_id,
                                               Dialect dialect, const model::ResolvedView& resolved,
                                               const diagram::text::Trivia& trivia) {
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return std::nullopt;
    std::optional<TextDocument> plan;
    // The order of these branches matters. C4 and state views are written for both dialects by one
    // writer each. A sequence view has its own branch only for PlantUML, and in Mermaid it falls
    // through to write_mermaid_view.
    if (const std::optional<diagram::c4::C4ViewType> c4_view = c4_view_type_of(view->type))
        plan = write_c4_view(resolved, *c4_view, trivia, dialect);
    else if (view->type == model::ViewType::StateDiagram)
        plan = diagram::statediag::build_state_text(model_bridge::view_to_state_diagram(resolved), trivia, dialect);
    else if (view->type == model::ViewType::SequenceDiagram && dialect == Dialect::plantuml)
        plan = write_plantuml_sequence_view(*view, sequence_content(*view), trivia);
    else if (dialect == Dialect::plantuml && (view->type == model::ViewType::ClassDiagram || is_class_view(*view))) {
        // Also reached by a Generic view with the class subtype. This test must stay ahead of the
        // Generic branch below, which would write such a view as activity text.
        const std::vector<diagram::text::StatementPlace> places = bridge::placements_to_keys(resolved);
        plan = diagram::classdiag::write_plantuml_class_text(model_bridge::class_diagram_of_view(resolved), trivia,
                                                             places.data(), places.size());
    }
    else if (dialect == Dialect::plantuml && view->type == model::ViewType::Generic)
        plan = write_plantuml_generic_view(*view, resolved, trivia);
    else if (dialect == Dialect::mermaid)
        plan = write_mermaid_view(*view, resolved, trivia);
    // Also the way out for combinations with no branch, such as an ER view in PlantUML.
    if (!plan) return std::nullopt;
    apply_diagram_name(*plan, model::find_property(view->properties, "plantuml_diagram_name"), dialect);
    for (const std::string& id : resolved.unresolved_element_ids) {
        // The subject is the escaped id, in the same form that lost_line_filter builds, so that it
        // can recognise these notes later.
        plan->notes.push_back(note_of(diagram::text::escape_leading_marker(id),
                                      std::string(kUnresolvedRegistryElementMessage), WriteNoteCode::NotationLoss));
    }
    return plan;
}

// Resolves the view anew on each call and takes the trivia from the caller instead of from the
// view.
std::optional<TextDocument> write_view(const model::CanonicalDocument& document, const std::string& view_id,
                                       Dialect dialect, const model::ResolveScope& scope,
                                       const diagram::text::Trivia& trivia) {
    const model::ResolvedView resolved = model::resolve_view(document, view_id, scope);
    return write_view_by_type(document, view_id, dialect, resolved, trivia);
}

// Returns the plan together with the trivia it was made from, because rendering and settling need
// that same trivia again.
std::optional<ViewWriting> write_view_with_trivia(const model::CanonicalDocument& document,
                                                  const std::string& view_id, Dialect dialect,
                                                  const model::ResolveScope& scope) {
    const model::ResolvedView resolved = model::resolve_view(document, view_id, scope);
    diagram::text::Trivia trivia = bridge::trivia_of_view(resolved);
    std::optional<TextDocument> plan = write_view_by_type(document, view_id, dialect, resolved, trivia);
    if (!plan) return std::nullopt;
    return ViewWriting{std::move(*plan), std::move(trivia)};
}

// Writes and renders without the check by reading back; as_printed uses it for the second writing.
std::optional<TextWriteResult> write_view_text(const model::CanonicalDocument& document, const std::string& view_id,
                                               Dialect dialect, const model::ResolveScope& scope) {
    std::optional<ViewWriting> writing = write_view_with_trivia(document, view_id, dialect, scope);
    if (!writing) return std::nullopt;
    return diagram::text::render_document_text(writing->plan, diagram::text::dialect_profile(dialect),
                                               writing->trivia);
}

// ---- the check ----

WriteNote not_reproducible_note(std::string_view message) {
    // Has no subject, so the note stands for the whole view and not for one element.
    return note_of({}, std::string(kNotReproduciblePrefix) + std::string(message), WriteNoteCode::PlannerLoss);
}

std::string_view first_line(std::string_view text) noexcept {
    const std::size_t end = text.find('\n');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

// Both sides of a comparison must go through the same filter, or the filtering itself would show
// up as a difference. Excused lines are dropped first, while they are still in their full form;
// only then does a loose filter reduce the rest.
std::vector<std::string> filter_dump_lines(const std::vector<std::string>& dump, const DumpFilter& filter) {
    std::vector<std::string> kept = diagram::text::drop_excused_lines(dump, filter.lost_lines);
    if (!filter.loose) return kept;
    return diagram::text::reduce_dump_lines(kept.data(), kept.size());
}

namespace {

// Chooses the name under which the written text is read back. The document's own path is used only
// when it is set, is not YAML and has the dialect being written. For example, "a.mmd" printed as
// PlantUML is read as "diagram.puml", so the extension fits the text.
std::string reread_name(const PrintScope& context, Dialect dialect) {
    const std::string& path = context.document_path;
    if (!path.empty() && !is_yaml_path(path) && dialect_for_path(path) == dialect) return path;
    return dialect == Dialect::plantuml ? "diagram.puml" : "diagram.mmd";
}

// Turns the writer's notes into the differences that the comparison will forgive. Only
// NotationLoss notes count: a loss with a subject excuses the lines of that subject, and one
// without a subject makes the whole comparison loose.
DumpFilter lost_line_filter(const model::ResolvedView& resolved,
                            const TextWriteResult& written, bool own_dialect) {
    DumpFilter filter;
    // A view that came from the other dialect is compared loosely from the start.
    filter.loose = !own_dialect;
    std::vector<std::string> registry_keys;
    for (const std::string& id : resolved.unresolved_element_ids) {
        registry_keys.push_back(diagram::text::escape_leading_marker(id));
    }
    for (const WriteNote& note : written.notes) {
        if (note.code != WriteNoteCode::NotationLoss) continue;
        // These notes report an element missing from the registry, not a line the notation cannot
        // hold, so they excuse nothing.
        if (std::find(registry_keys.begin(), registry_keys.end(), note.subject) != registry_keys.end()) continue;
        if (note.subject.empty()) {
            filter.loose = true;
        } else {
            filter.lost_lines.push_back(note.subject);
        }
    }
    return filter;
}

// The printed names of the elements whose dump lines differ, in the order
// of the difference, once each; they are the elements' statement keys.
std::vector<std::string> differing_element_keys(std::string_view difference) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < difference.size()) {
        std::size_t end = difference.find('\n', start);
        // The last line may lack a newline. Setting end to the size makes start one past it, which
        // ends the loop.
        if (end == std::string_view::npos) end = difference.size();
        const std::string_view line = difference.substr(start, end - start);
        start = end + 1;
        // The first two characters of a line are skipped, and the next two must be "E ", as in "-
        // E Shop". The length test has to come first, because substr throws when its start lies
        // past the end.
        if (line.size() < 4 || line.substr(2, 2) != "E ") continue;
        const std::vector<std::string_view> fields = diagram::text::split_line_fields(line.substr(2));
        if (fields.empty() || fields.front().empty()) continue;
        const std::string key(fields.front());
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

// A blank line the writer puts between the parts of a text (after a title
// or the settings) reads back as a gap the source did not have; an added
// blank line loses nothing, so only gaps the source had must come back.
void drop_added_gaps(const std::vector<std::string>& expected, std::vector<std::string>& actual) {
    // Counts how often each gap line is expected. The keys are views into the strings of expected,
    // so that vector must not change while the map is in use.
    std::unordered_map<std::string_view, std::size_t> had;
    for (const std::string& line : expected)
        if (line.starts_with("C gap ")) ++had[line];
    std::erase_if(actual, [&had](const std::string& line) {
        if (!line.starts_with("C gap ")) return false;
        // Each match uses up one expected gap. If a gap line is expected once and read twice, the
        // first is kept and the second erased. An expected gap that was not read stays in expected
        // and still shows as a difference.
        const auto found = had.find(line);
        if (found == had.end() || found->second == 0) return true;
        --found->second;
        return false;
    });
}

// The document with the view's kept lines where the written text holds
// them: the writer moves a comment whose statement it does not write, and
// drops blank lines it cannot place, and the text reads back that way. None
// when the view keeps no lines (nothing moves) or cannot be written.
std::optional<model::CanonicalDocument> with_written_trivia(const model::CanonicalDocument& document,
                                                            const model::View& view, const TextWriteResult& written,
                                                            Dialect dialect, const model::ResolveScope& scope) {
    if (view.trivia.empty()) return std::nullopt;
    std::optional<ViewWriting> writing = write_view_with_trivia(document, view.id, dialect, scope);
    if (!writing) return std::nullopt;
    // Lets settle_trivia write the view again with changed trivia. If the view cannot be written,
    // it gets an empty plan instead of an error.
    const diagram::text::TriviaWriter replan = [&](const diagram::text::Trivia& trivia) {
        std::optional<TextDocument> plan = write_view(document, view.id, dialect, scope, trivia);
        return plan ? std::move(*plan) : TextDocument{};
    };
    std::vector<diagram::text::TriviaEntry> entries =
        diagram::text::settle_trivia(replan, written.spans, std::move(writing->trivia)).trivia.entries;
    // A blank line left over for the end of the text is never written.
    std::erase_if(entries, [](const diagram::text::TriviaEntry& entry) {
        return entry.kind == diagram::text::kKeptBlank && entry.key == "@end";
    });
    // Works on a copy, so the caller's document keeps its trivia where it was. The view exists in
    // the copy under the same id, and the names for the anchors still come from the original.
    model::CanonicalDocument copy = document;
    copy.find_mutable_view(view.id)->trivia =
        bridge::anchor_trivia_items(entries, bridge::text_names_for_view(document, view, scope));
    return copy;
}

// Checks a written text in two steps. First the text is read and its semantic lines are compared
// with those of the document; then, if they agree, the reread view is written once more and must
// give the same text. Each failure ends the check with its notes, so the second step never runs on
// a view that already differs.
AsPrinted as_printed(const model::CanonicalDocument& document, const std::string& view_id,
                     const model::ResolvedView& resolved, const TextWriteResult& written, Dialect dialect,
                     const PrintScope& context) {
    AsPrinted result;
    const model::View* view = document.find_view(view_id);
    // With no text there is nothing to read back, and the result stays without notes.
    if (view == nullptr || written.text.empty()) return result;

    // A fixed seed: the same text re-reads to the same ids.
    std::mt19937 random(42);
    const std::string name = reread_name(context, dialect);
    ReadingOptions options;
    options.document_path = name;
    TextReading reading = read_and_adopt_text(written.text, name, options, random, context.read_include);
    if (name == context.document_path) {
        result.reading = PrintedReading{reading.diagnostics, {reading.element_lines, reading.relationship_lines},
                                        reading.document.has_value()};
    }
    // A reading without a view counts the same as one that failed, because the comparison below
    // needs a first view.
    if (!reading.document || reading.document->views().empty()) {
        result.notes.push_back(not_reproducible_note(kDoesNotReadBackMessage));
        return result;
    }
    const model::CanonicalDocument& reread = *reading.document;
    const std::string& reread_view = reread.views().front().id;

    // True when the view is written in the notation it belongs to: a PlantUML view as PlantUML, or
    // another view as Mermaid. It sets how strict the comparison is and which note a difference
    // gives.
    const bool own_dialect = view_is_plantuml(*view) == (dialect == Dialect::plantuml);
    const DumpFilter filter = lost_line_filter(resolved, written, own_dialect);

    const std::optional<model::CanonicalDocument> as_written =
        with_written_trivia(document, *view, written, dialect, context.scope);
    // The expected side uses the document with its trivia moved to where the writer put it, when
    // there is such a copy. Otherwise each moved comment would count as a loss.
    std::vector<std::string> expected = filter_dump_lines(
        diagram::text::document_semantic_lines(as_written ? *as_written : document, view_id, context.scope), filter);
    std::vector<std::string> actual =
        filter_dump_lines(diagram::text::document_semantic_lines(reread, reread_view), filter);
    // Comes after the filtering, so that the gap lines of both sides are compared in the same
    // form.
    drop_added_gaps(expected, actual);
    // Both sides are sorted, so a mere change in the order of the lines is not reported.
    diagram::text::sort_semantic_lines(expected);
    diagram::text::sort_semantic_lines(actual);
    const std::string difference = diagram::text::diff_semantic_lines(expected, actual);
    if (!difference.empty()) {
        const std::string first(first_line(difference));
        // In its own dialect a view should come back whole, so a difference is a PlannerLoss. In
        // the other dialect some loss is expected, and a single NotationLoss note reports the
        // first differing line.
        if (own_dialect) {
            const std::string message = std::string(kNotReproduciblePrefix) + first;
            // Each differing element gets its own note with its key as the subject, but all of
            // them quote the same first line of the difference.
            for (const std::string& key : differing_element_keys(difference)) {
                result.notes.push_back(note_of(key, message, WriteNoteCode::PlannerLoss));
            }
            // A difference that touches no element line, such as one only in comments, still has
            // to leave a note, or the print would look complete.
            if (result.notes.empty()) result.notes.push_back(not_reproducible_note(first));
        } else {
            result.notes.push_back(note_of({}, std::string(kOtherDialectPrefix) + first, WriteNoteCode::NotationLoss));
        }
        return result;
    }
    // Equal semantic lines do not prove a stable text, so the reread view is written again and
    // compared character by character. The scope is empty here, just as it was for the semantic
    // lines of the reread document.
    const std::optional<TextWriteResult> again = write_view_text(reread, reread_view, dialect, {});
    if (!again || again->text != written.text) {
        result.notes.push_back(not_reproducible_note(kWritesItselfDifferentlyMessage));
    }
    return result;
}

// Why a view gave no text. Only the ER view's note lets the caller go on;
// every other empty print refuses, so that no caller writes it over a text.
WriteNote no_text_note(const model::View* view, Dialect dialect) {
    // The null test comes first because the lines below read the view's type.
    if (view == nullptr) return note_of({}, std::string(kViewNotInDocumentMessage), WriteNoteCode::WriteRefused);
    if (view->type == model::ViewType::ERDiagram) {
        return note_of({}, std::string(kErHasNoPlantumlMessage), WriteNoteCode::NotationLoss);
    }
    std::string message = "a view of type " + model::view_type_name(view->type) + " has no ";
    message += dialect == Dialect::plantuml ? "PlantUML" : "Mermaid";
    message += " text";
    return note_of({}, std::move(message), WriteNoteCode::WriteRefused);
}

}  // namespace

// The main entry: it resolves, writes, renders and checks one view. The result carries the text
// with the notes of both the writer and the check, and the reading when as_printed supplies one.
CanonicalPrint print_canonical_document(const model::CanonicalDocument& document, const std::string& view_id,
                                        Dialect dialect, const PrintScope& context) {
    CanonicalPrint print;
    // Resolved once for the writing and the check.
    const model::ResolvedView resolved = model::resolve_view(document, view_id, context.scope);
    const diagram::text::Trivia trivia = bridge::trivia_of_view(resolved);
    const std::optional<TextDocument> plan = write_view_by_type(document, view_id, dialect, resolved, trivia);
    // The result then has no text, and its one note says why; a caller must look at the note's
    // code before it replaces an existing text.
    if (!plan) {
        print.written.notes.push_back(no_text_note(document.find_view(view_id), dialect));
        return print;
    }
    std::optional<TextWriteResult> written =
        diagram::text::render_document_text(*plan, diagram::text::dialect_profile(dialect), trivia);
    // Runs before the check's notes are appended, so lost_line_filter sees only notes that come
    // from the writing.
    AsPrinted checked = as_printed(document, view_id, resolved, *written, dialect, context);
    written->notes.insert(written->notes.end(), std::make_move_iterator(checked.notes.begin()),
                          std::make_move_iterator(checked.notes.end()));
    print.written = std::move(*written);
    print.reading = std::move(checked.reading);
    return print;
}

// Drops the reading but still runs the full check, so it costs as much as
// print_canonical_document.
TextWriteResult print_canonical_text(const model::CanonicalDocument& document, const std::string& view_id,
                                     Dialect dialect, const PrintScope& context) {
    return print_canonical_document(document, view_id, dialect, context).written;
}

}  // namespace app
