/*
 * Turns a C4 model into the parts of a PlantUML document, from the start line through title,
 * settings, body, notes and styles to the closing line. A body plan fixes the order of steps, and
 * the body is produced by running the same steps twice. The first pass writes elements,
 * boundaries, layout hints and ordinary relations; the second writes just the relations that end
 * at a note, after the notes themselves. Both passes share one alias index and one property
 * writer. Whatever the text cannot hold is reported in the result's notes.
 */
#include "diagram/c4/c4_plantuml_writer.hpp"

#include "diagram/c4/c4_arrow.hpp"
#include "diagram/c4/c4_body_plan.hpp"
#include "diagram/c4/c4_macro_arguments.hpp"
#include "diagram/c4/c4_plantuml_header.hpp"
#include "diagram/c4/c4_property_writer.hpp"
#include "diagram/c4/c4_texts.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/statement_keys.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace diagram::c4 {

namespace {

namespace kind = c4_statement_kind;
using text::BodyStep;
using text::Statement;
namespace step_kind = text::body_step_kind;

constexpr text::Dialect kDialect = text::Dialect::plantuml;
constexpr std::string_view kLegendKey = "@setting:legend";

// A step handler has to return a statement, so a step with nothing to write yields this one, with
// a kind but no key or text.
Statement filler(std::uint8_t statement_kind) { return Statement(statement_kind, {}, {}); }

// Also no index expression: an arrow cannot carry one.
bool kept_as_arrow(const C4Relationship& relation) noexcept {
    // relation_statement picks its form with this test and add_interface_name_notes skips
    // relations by it, so both agree on which relations become arrows.
    return is_plain_arrow_relationship(relation) && !relation.index_macro;
}

// Adds the view code to the first C4 diagram type, so the C4 enumerators of DiagramType must be
// consecutive and in the order of the c4_view codes. View 2, for example, gives the enumerator two
// after PlantumlC4Context. Codes beyond deployment fall back to the context type.
DiagramType prologue_type(C4ViewType view) noexcept {
    if (view > c4_view::deployment) return DiagramType::PlantumlC4Context;
    return static_cast<DiagramType>(static_cast<int>(DiagramType::PlantumlC4Context) + view);
}

// Look-ups by alias for one write: relation ends are spelled and note links
// found without a scan of the model per relation.
class AliasIndex {
public:
    // The maps refer to the model's own elements and alias text, so the model must outlive the
    // index and stay unchanged meanwhile.
    explicit AliasIndex(const C4DiagramModel& model) : model_(model) {
        elements_.reserve(model.elements.size());
        // With duplicate aliases the first element wins, because try_emplace leaves an existing
        // entry alone.
        for (const C4Element& element : model.elements) elements_.try_emplace(element.alias, &element);
        if (model.plantuml) {
            for (const C4Note& note : model.plantuml->notes) {
                // Notes without an alias are left out, so a relation with an empty end is not
                // mistaken for a link to a note.
                if (!note.alias.empty()) note_aliases_.insert(note.alias);
            }
        }
    }

    const C4Element* element(std::string_view alias) const {
        const auto it = elements_.find(alias);
        return it == elements_.end() ? nullptr : it->second;
    }

    // The alias, or the bracketed form of a plain PlantUML element.
    std::string_view endpoint_text(std::string_view alias) const {
        const C4Element* e = element(alias);
        // An alias that names no element is written as it stands.
        if (!e || !is_plantuml_element_kind(e->kind)) return alias;
        // The spelling is built once per alias and kept here, since the caller receives only a
        // view of it. References into an unordered_map survive rehashing, so the view of one end
        // stays valid when the other end is added. The key is itself a view, so the alias passed
        // in must live as long as the index.
        auto [it, added] = spelled_.try_emplace(alias);
        if (added) it->second = endpoint_reference_text(model_, alias);
        return it->second;
    }

    bool links_to_note(const C4Relationship& relation) const {
        return note_aliases_.contains(relation.to) || note_aliases_.contains(relation.from);
    }

private:
    const C4DiagramModel& model_;
    std::unordered_map<std::string_view, const C4Element*> elements_;
    std::unordered_set<std::string_view> note_aliases_;
    mutable std::unordered_map<std::string_view, std::string> spelled_;
};

// Function object that turns one plan step into one statement for either pass. It holds references
// only and must not outlive the objects it was built from.
class StepWriter {
public:
    StepWriter(const C4DiagramModel& model, const AliasIndex& index, const C4BodyPlan& plan, bool second_pass,
               PropertyWriter& properties)
        : model_(model), index_(index), plan_(plan), second_pass_(second_pass), properties_(properties) {}

    Statement operator()(const BodyStep& step) const {
        if (second_pass_) return second_pass_statement(step);
        switch (step.kind) {
            case step_kind::element: return element_statement(step);
            case step_kind::relation: return relation_step_statement(step);
            case step_kind::kept_statement: return plan_.kept_statement_of_step(step);
            case step_kind::open_block: return boundary_statement(step);
            case step_kind::close_block: return Statement(kind::block_line, {}, "}");
            default: return filler(kind::filler);
        }
    }

private:
    // A step whose element the plan cannot find becomes a filler instead of failing.
    Statement element_statement(const BodyStep& step) const {
        const C4Element* element = plan_.element_of_step(step);
        if (!element) return filler(kind::element);
        Statement s(kind::element, std::string(step.key), element_macro_text(*element, kDialect));
        // C4-PlantUML attaches properties to the element that follows them, so they go into the
        // leading statements, under the same key as the element.
        s.leading = properties_.property_statements(element->properties, step.key);
        return s;
    }

    Statement boundary_statement(const BodyStep& step) const {
        const C4Boundary* boundary = plan_.boundary_of_step(step);
        if (!boundary) return filler(kind::block_line);
        // The brace opened here is closed by a separate close_block step, so the plan has to
        // supply the two in pairs.
        Statement s(kind::block_line, std::string(step.key), boundary_macro_text(*boundary, kDialect) + " {");
        s.leading = properties_.property_statements(boundary->properties, step.key);
        return s;
    }

    Statement relation_step_statement(const BodyStep& step) const {
        // A relation step stands for either a layout hint or a relationship. The hint index is
        // tested first, and one that points past the stored hints gives a filler.
        if (const std::optional<std::size_t> lay = plan_.lay_index_of_step(step)) {
            if (!model_.plantuml || *lay >= model_.plantuml->layout_hints.size()) return filler(kind::relation);
            const C4LayoutHint& hint = model_.plantuml->layout_hints[*lay];
            return Statement(kind::relation, std::string(step.key),
                             layout_hint_text(hint, index_.endpoint_text(hint.from), index_.endpoint_text(hint.to)));
        }
        const C4Relationship* relation = plan_.relation_of_step(step);
        // Relations that touch a note wait for the second pass, because the note's alias is not
        // declared until after the body.
        if (!relation || index_.links_to_note(*relation)) return filler(kind::relation);
        return relation_statement(step, *relation);
    }

    // Used by both passes, so a relation reads the same whether it stands in the body or after the
    // notes.
    Statement relation_statement(const BodyStep& step, const C4Relationship& relation) const {
        Statement s(kind::relation, std::string(step.key), {});
        const std::string_view from = index_.endpoint_text(relation.from);
        const std::string_view to = index_.endpoint_text(relation.to);
        if (kept_as_arrow(relation)) {
            s.text = relation_arrow_text(relation, from, to);
        } else {
            s.text = relation_macro_text(relation, from, to, kDialect);
            // Only the macro form takes property statements; the arrow form writes none.
            s.leading = properties_.property_statements(relation.properties, step.key);
        }
        // Index steps apply to both forms and come after any properties, directly ahead of the
        // relation.
        for (const C4IndexStep& index : relation.index_steps)
            s.leading.emplace_back(kind::header_line, std::string(step.key), index_step_text(index));
        return s;
    }

    // The counterpart of relation_step_statement with the note test inverted, so a relation is
    // written in exactly one of the two passes. Everything else, layout hints included, was
    // handled in the first pass and yields a filler here.
    Statement second_pass_statement(const BodyStep& step) const {
        switch (step.kind) {
            case step_kind::element: return filler(kind::element);
            case step_kind::relation: {
                if (plan_.lay_index_of_step(step)) return filler(kind::relation);
                const C4Relationship* relation = plan_.relation_of_step(step);
                if (!relation || !index_.links_to_note(*relation)) return filler(kind::relation);
                return relation_statement(step, *relation);
            }
            case step_kind::kept_statement: return filler(kind::kept_filler);
            case step_kind::open_block:
            case step_kind::close_block: return filler(kind::block_line);
            default: return filler(kind::filler);
        }
    }

    const C4DiagramModel& model_;
    const AliasIndex& index_;
    const C4BodyPlan& plan_;
    bool second_pass_;
    // Not const, so the const call operator can still change the property writer's state, which
    // carries over from step to step and from the first pass to the second.
    PropertyWriter& properties_;
};

// Looks in both places where an include line can survive: text kept verbatim and the PlantUML
// header entries. A hit keeps the writer from adding a second include.
bool user_text_includes_c4(const C4DiagramModel& model, const text::Trivia& trivia) {
    for (const text::TriviaEntry& entry : trivia.entries) {
        if (entry.kind == text::kKeptVerbatim && is_c4_library_include(entry.text)) return true;
    }
    // The entry's kind holds a dialect number, so entries from Mermaid are passed over even if
    // their text looks like an include.
    return std::any_of(model.header_entries.begin(), model.header_entries.end(), [](const C4HeaderEntry& entry) {
        return entry.kind == static_cast<std::uint8_t>(text::Dialect::plantuml) && is_c4_library_include(entry.text);
    });
}

// After the leading run of "!" lines.
void insert_include(std::vector<Statement>& header, C4ViewType view) {
    // Stops at the first statement that is empty or does not begin with "!". For "!a", "!b", "x"
    // the include becomes the third line; if all lines begin with "!", it goes to the end.
    auto at = std::find_if(header.begin(), header.end(),
                           [](const Statement& s) { return s.text.empty() || s.text.front() != '!'; });
    header.insert(at, Statement(kind::header_line, text::setting_key("include"), c4_include_line(view)));
}

// Returns the first place with this key, or null. The pointer is into the caller's placements and
// lives only as long as they do.
const text::StatementPlace* find_place(std::span<const text::StatementPlace> places, std::string_view key) {
    for (const text::StatementPlace& place : places) {
        if (place.key == key) return &place;
    }
    return nullptr;
}

// Reports one loss for each element, boundary or relation that has styling. Relations are named by
// the plan's key for their index in the model, so the plan must be built first.
void add_style_notes(const C4DiagramModel& model, const C4BodyPlan& plan, std::vector<text::WriteNote>& notes) {
    for (const C4Element& element : model.elements) {
        if (!element.style.empty()) add_style_note(notes, text::style_key(element.alias));
    }
    for (const C4Boundary& boundary : model.boundaries) {
        if (!boundary.style.empty()) add_style_note(notes, text::style_key(boundary.alias));
    }
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        if (!model.relationships[i].appearance.empty())
            add_style_note(notes, text::link_style_key(plan.relation_key_at(i)));
    }
}

void add_note(std::vector<text::WriteNote>& notes, std::string subject, std::string_view message) {
    text::WriteNote note;
    note.subject = std::move(subject);
    note.message = std::string(message);
    notes.push_back(std::move(note));
}

// What a Mermaid reading holds that C4-PlantUML text has no place for.
void add_mermaid_only_notes(const C4DiagramModel& model, std::vector<text::WriteNote>& notes) {
    for (const C4HeaderEntry& entry : model.header_entries) {
        // A key that already begins with "@" is used as the subject unchanged; others are turned
        // into a directive key.
        if (entry.kind == static_cast<std::uint8_t>(text::Dialect::mermaid))
            add_note(notes, entry.key.starts_with('@') ? entry.key : text::directive_key(entry.key),
                     kMermaidDirectiveLossMessage);
    }
    if (!model.config_text.empty()) add_note(notes, "@prologue", kFrontMatterLossMessage);
    // Title and description share one note, so having both still gives a single "@acc" entry.
    if (!model.acc_title.empty() || !model.acc_descr.empty()) add_note(notes, "@acc", kAccessibilityLossMessage);
}

// False for an alias that names no element, so only known interfaces with a non-plain alias count.
bool names_unbare_interface(const AliasIndex& index, std::string_view alias) {
    const C4Element* element = index.element(alias);
    return element && is_interface_kind(element->kind) && !is_plain_alias(alias);
}

void add_interface_name_notes(const C4DiagramModel& model, const AliasIndex& index, const C4BodyPlan& plan,
                              std::vector<text::WriteNote>& notes) {
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        const C4Relationship& relation = model.relationships[i];
        if (kept_as_arrow(relation)) continue;
        // Both ends are tested together, so a relation between two such interfaces is reported
        // once.
        if (!names_unbare_interface(index, relation.from) && !names_unbare_interface(index, relation.to)) continue;
        add_note(notes, plan.relation_key_at(i), kInterfaceNameLossMessage);
    }
}

std::vector<Statement> body_pass(const C4DiagramModel& model, const AliasIndex& index, const C4BodyPlan& plan,
                                 bool second_pass, PropertyWriter& properties) {
    const StepWriter writer(model, index, plan, second_pass, properties);
    return text::emit_body_steps(plan.body_steps(), [&writer](const BodyStep& step) { return writer(step); });
}

}  // namespace

// Runs a single pass with its own alias index, which lives until the call returns. The caller
// supplies the property writer and so decides whether its state carries over between passes.
std::vector<Statement> body_statements(const C4DiagramModel& model, const C4BodyPlan& plan, bool second_pass,
                                       PropertyWriter& properties) {
    return body_pass(model, AliasIndex(model), plan, second_pass, properties);
}

text::TextDocument& write_c4_plantuml_text(text::TextDocument& result, const C4DiagramModel& model, C4ViewType view,
                                           const text::Trivia& trivia,
                                           std::span<const text::StatementPlace> placements) {
    std::vector<Statement> header = c4_plantuml_header_statements(model);
    const bool has_notes = model.plantuml && !model.plantuml->notes.empty();

    // The legend goes through the plan, unless notes come after the body and
    // no place says where it stood: then it is written after them.
    std::optional<Statement> held_legend;
    std::vector<text::StatementToPlace> placed;
    const auto legend = std::find_if(header.begin(), header.end(), [](const Statement& s) { return s.key == kLegendKey; });
    if (legend != header.end()) {
        // Moved out before the erase, which would otherwise destroy the statement.
        Statement statement = std::move(*legend);
        header.erase(legend);
        const text::StatementPlace* place = find_place(placements, kLegendKey);
        // A stored place with neither home nor before counts as no place. The entry recorded for a
        // held legend at the end of this function has that shape, so if it comes back in
        // placements the legend is held again.
        if (has_notes && (!place || (place->home.empty() && place->before.empty()))) {
            held_legend = std::move(statement);
        } else {
            text::add_statement_at_stored_place(placed, std::move(statement), placements.data(), placements.size());
        }
    }

    C4BodyPlan plan;
    // Has to run before the loss notes and both body passes, which take their keys and steps from
    // the plan.
    plantuml_c4_body_plan(plan, model, std::move(placed), placements);

    if (!user_text_includes_c4(model, trivia)) insert_include(header, view);

    // Drops whatever the caller's document held, so notes may be added only from here on.
    result = text::TextDocument{};
    add_style_notes(model, plan, result.notes);

    auto part = [&result](text::DocumentPart p) -> std::vector<Statement>& {
        return text::statements_of_part(result.parts, p);
    };
    part(text::document_part::header).push_back(plantuml::startuml_statement(prologue_type(view)));
    // Escaping newlines keeps the title on one line. An empty title writes no statement.
    if (!model.title.empty())
        part(text::document_part::title)
            .emplace_back(kind::header_line, "@title", "title " + escape_backslashes_and_newlines(model.title));
    part(text::document_part::settings) = std::move(header);

    const AliasIndex index(model);
    PropertyWriter properties;
    part(text::document_part::body) = body_pass(model, index, plan, false, properties);
    // This reference is used again after later calls of part, so fetching another part must not
    // move the statements of this one.
    std::vector<Statement>& after_body = part(text::document_part::notes);
    if (has_notes) {
        const std::vector<C4Note>& notes = model.plantuml->notes;
        // The position is passed along because a note without an alias needs it for its key.
        for (std::size_t i = 0; i < notes.size(); ++i) after_body.push_back(c4_note_statement(notes[i], i));
    }
    // Appended to the notes part, so the links to notes follow the notes they name.
    for (Statement& s : body_pass(model, index, plan, true, properties)) after_body.push_back(std::move(s));

    std::string layout = update_layout_config_text(model.layout, kDialect);
    if (!layout.empty())
        part(text::document_part::styles)
            .emplace_back(kind::trailing_setting, text::setting_key("UpdateLayoutConfig"), std::move(layout));
    part(text::document_part::closing).push_back(plantuml::append_enduml());

    const auto [node_order, relation_order] = plan.body_key_lists();
    result.name_list = node_order;
    result.second_name_list = relation_order;
    result.grouped_names = plan.body_steps().block_members;
    result.string_triples = plan.body_steps().statement_places;
    if (held_legend) {
        // Recorded by hand because a held legend never went through the plan. It is appended last,
        // after the relations of the second pass.
        result.string_triples.push_back({std::string(kLegendKey), {}, {}});
        after_body.push_back(std::move(*held_legend));
    }
    // Keeps the losses in a fixed order: styles, then those of the plan, then interface names,
    // then what only Mermaid can hold.
    const std::vector<text::WriteNote>& plan_notes = plan.body_steps().losses;
    result.notes.insert(result.notes.end(), plan_notes.begin(), plan_notes.end());
    add_interface_name_notes(model, index, plan, result.notes);
    add_mermaid_only_notes(model, result.notes);
    return result;
}

}  // namespace diagram::c4
