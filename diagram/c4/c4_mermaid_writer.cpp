/*
 * Converts a C4 model to a Mermaid document made of header, title, body and style statements, with
 * notes for what Mermaid cannot hold. The model is first reduced to a working copy without
 * PlantUML-only figures and empty boundaries, and a body plan is built from that copy. Every later
 * step reads the copy and the plan together, because the plan's written flags and relation keys go
 * by position in the copy's lists. Style statements follow the same tests as the body, so they
 * refer only to things the body writes.
 */
#include "diagram/c4/c4_mermaid_writer.hpp"

#include <unordered_set>
#include <utility>

#include "diagram/c4/c4_macro_arguments.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/plan_notices.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"

namespace diagram::c4 {

namespace {

constexpr std::uint8_t kElementStatement = 1;
constexpr std::uint8_t kFiller = 2;
constexpr std::uint8_t kRelationStatement = 3;
constexpr std::uint8_t kBlockLine = 4;
constexpr std::uint8_t kHeaderLine = 7;
constexpr std::uint8_t kSettingStatement = 10;

constexpr text::Dialect kMermaid = text::Dialect::mermaid;
constexpr std::string_view kDirectivePrefix = "@directive:";

// Each note made here carries the NotationLoss code, whatever its message.
text::WriteNote writer_note(std::string key, std::string message) {
    return {std::move(key), std::move(message), text::WriteNoteCode::NotationLoss};
}

void add_counted(std::vector<text::WriteNote>& notes, std::uint64_t count, std::string_view one,
                 std::string_view many) {
    // A zero count adds no note, so callers can pass their totals unchecked.
    if (count > 0) notes.push_back(writer_note({}, text::counted_notice(count, {one, many})));
}

// Both ends are elements or boundaries the plan writes.
bool ends_are_written(const C4BodyPlan& plan, const C4Relationship& relation) {
    return plan.alias_is_written(relation.from) && plan.alias_is_written(relation.to);
}

// Boundaries holding no element, judged on the list before any goes.
C4DiagramModel without_empty_boundaries(C4DiagramModel model, std::vector<text::WriteNote>& notes) {
    // The flags line up with model.boundaries by position, so they are taken before the loop moves
    // entries out. The model is received by value, which makes that moving possible without
    // touching the caller's data.
    const std::vector<bool> holding = boundaries_holding_elements(model);
    std::vector<C4Boundary> kept;
    kept.reserve(model.boundaries.size());
    for (std::size_t j = 0; j < model.boundaries.size(); ++j) {
        if (holding[j]) {
            kept.push_back(std::move(model.boundaries[j]));
            continue;
        }
        // The alias can still be read here because only kept boundaries are moved from.
        notes.push_back(writer_note(text::escape_leading_marker(model.boundaries[j].alias), std::string(kEmptyBoundaryMessage)));
    }
    model.boundaries = std::move(kept);
    return model;
}

}  // namespace

C4DiagramModel strip_interface_figures(const C4DiagramModel& model, std::vector<text::WriteNote>& notes) {
    // The set holds views into the aliases of the model passed in, which stays unchanged while the
    // set is in use.
    std::unordered_set<std::string_view> interfaces;
    for (const C4Element& element : model.elements)
        if (is_plantuml_element_kind(element.kind)) interfaces.insert(element.alias);
    // Fields are copied one by one so that elements and relationships can be filtered as they are
    // added. A field added to C4DiagramModel must be copied here as well, or it is lost from
    // Mermaid output.
    C4DiagramModel copy;
    copy.title = model.title;
    copy.config_text = model.config_text;
    copy.header_entries = model.header_entries;
    copy.acc_title = model.acc_title;
    copy.acc_descr = model.acc_descr;
    copy.boundaries = model.boundaries;
    copy.layout = model.layout;
    copy.notation = model.notation;
    copy.dynamic = model.dynamic;
    copy.plantuml = model.plantuml;
    copy.elements.reserve(model.elements.size());
    for (const C4Element& element : model.elements)
        if (!is_plantuml_element_kind(element.kind)) copy.elements.push_back(element);
    std::uint64_t dropped = 0;
    copy.relationships.reserve(model.relationships.size());
    for (const C4Relationship& relation : model.relationships) {
        // One removed end is enough to drop the relation, since it would otherwise name an alias
        // that is never declared.
        if (interfaces.count(relation.from) != 0 || interfaces.count(relation.to) != 0) {
            ++dropped;
            continue;
        }
        copy.relationships.push_back(relation);
    }
    add_counted(notes, dropped, "relation to an undeclared figure is dropped in Mermaid",
                "relations to undeclared figures are dropped in Mermaid");
    return copy;
}

std::vector<text::Statement> body_statements(const C4DiagramModel& model, const C4BodyPlan& plan) {
    namespace kinds = text::body_step_kind;
    // Gives a statement for each step of the plan, with empty text when there is nothing to write.
    // Only steps that write an element, a relation or an opening line carry a key.
    const auto write_step = [&](const text::BodyStep& step) -> text::Statement {
        switch (step.kind) {
            case kinds::element:
                if (const C4Element* element = plan.element_of_step(step))
                    return {kElementStatement, std::string(step.key), element_macro_text(*element, kMermaid)};
                break;
            case kinds::relation: {
                const C4Relationship* relation = plan.relation_of_step(step);
                // Links to notes are left blank here and counted in mermaid_c4_loss_notes.
                if (relation == nullptr || is_note_link(model, *relation)) return {kRelationStatement, {}, {}};
                // mermaid.js draws nothing for a relation to an alias no statement declares.
                if (!ends_are_written(plan, *relation)) return {kRelationStatement, {}, {}};
                return {kRelationStatement, std::string(step.key),
                        relation_macro_text(*relation, relation->from, relation->to, kMermaid)};
            }
            case kinds::open_block:
                if (const C4Boundary* boundary = plan.boundary_of_step(step))
                    return {kBlockLine, std::string(step.key), boundary_macro_text(*boundary, kMermaid) + " {"};
                break;
            case kinds::close_block:
                // The closing line has no key, as it belongs to the block opened by an earlier
                // step.
                return {kBlockLine, {}, "}"};
            default:
                break;
        }
        // Covers unknown step kinds and also steps whose element or boundary the plan cannot find.
        return {kFiller, {}, {}};
    };
    return text::emit_body_steps(plan.body_steps(), write_step);
}

void append_setting_statement(std::vector<text::Statement>& statements, std::string key, std::string text) {
    // The style and layout builders return empty text for unchanged settings, and this one test
    // keeps those out of the document.
    if (text.empty()) return;
    statements.emplace_back(kSettingStatement, std::move(key), std::move(text));
}

void mermaid_c4_loss_notes(const C4DiagramModel& model, std::vector<text::WriteNote>& notes) {
    std::vector<std::string> names;
    if (model.plantuml) {
        if (!model.plantuml->tag_styles.empty()) notes.push_back(writer_note({}, std::string(kTagDefinitionsMessage)));
        // A note without an alias is listed under the name of its target.
        for (const C4Note& note : model.plantuml->notes) names.push_back(note.alias.empty() ? note.target : note.alias);
    }
    if (!names.empty())
        notes.push_back(writer_note(
            {}, text::counted_notice_with_names(names, {"note is dropped in Mermaid", "notes are dropped in Mermaid"})));
    std::uint64_t note_links = 0;
    std::uint64_t procedures = 0;
    for (const C4Relationship& relation : model.relationships) {
        if (is_note_link(model, relation)) ++note_links;
        // Counts single index steps, not relations, so one relation with three steps adds 3.
        procedures += relation.index_steps.size();
    }
    add_counted(notes, note_links, "link to a note is dropped in Mermaid", "links to notes are dropped in Mermaid");
    add_counted(notes, procedures, "index procedure is dropped in Mermaid", "index procedures are dropped in Mermaid");
    if (model.title.find('\n') != std::string::npos) notes.push_back(writer_note({}, std::string(kTitleLineBreakMessage)));
}

text::TextDocument write_c4_mermaid_text(const C4DiagramModel& model, C4ViewType view) {
    std::vector<text::WriteNote> writer_notes;
    // The order matters: figures go first, so a boundary that held nothing but such figures counts
    // as empty and is removed too. Both steps add to the same list of notes.
    const C4DiagramModel working = without_empty_boundaries(strip_interface_figures(model, writer_notes), writer_notes);

    C4BodyPlan plan;
    mermaid_c4_body_plan(plan, working, {});

    text::TextDocument document;
    std::vector<text::MermaidDirective> directives;
    directives.reserve(working.header_entries.size());
    for (const C4HeaderEntry& entry : working.header_entries) {
        // Lines kept from C4-PlantUML text mean nothing to Mermaid.
        const bool plantuml_line = entry.kind == static_cast<std::uint8_t>(text::Dialect::plantuml);
        std::string_view name = entry.key;
        // The prefix is cut off so that only the directive's own name reaches the header:
        // "@directive:x" becomes "x". Keys without it pass unchanged.
        if (name.starts_with(kDirectivePrefix)) name.remove_prefix(kDirectivePrefix.size());
        directives.push_back({std::string(name), entry.text, plantuml_line});
    }
    // The title in the front matter is read so that the title part can avoid repeating it.
    const std::string front_title = parser::front_matter_title(working.config_text);
    text::MermaidHeader header;
    header.front_matter = working.config_text;
    header.title = front_title;
    header.directives = directives;
    header.keyword = c4_view_keyword(view);
    text::statements_of_part(document.parts, text::document_part::header) = text::mermaid_header_statements(header);

    std::vector<text::Statement>& title = text::statements_of_part(document.parts, text::document_part::title);
    // A title statement is written only if it differs from the front matter title. It takes a
    // single line, so breaks are stripped, and mermaid_c4_loss_notes reports that.
    if (!working.title.empty() && working.title != front_title)
        title.emplace_back(kHeaderLine, "@title", "title " + strip_line_breaks(working.title));
    if (std::optional<text::Statement> acc = text::accessibility_statements(working.acc_title, working.acc_descr))
        title.push_back(std::move(*acc));

    text::statements_of_part(document.parts, text::document_part::body) = body_statements(working, plan);

    std::vector<text::Statement>& settings = text::statements_of_part(document.parts, text::document_part::styles);
    for (std::size_t i = 0; i < working.elements.size(); ++i) {
        // An element left out of the body gets no style statement, which would name an undeclared
        // alias.
        if (!plan.element_written[i]) continue;
        const C4Element& element = working.elements[i];
        append_setting_statement(settings, text::style_key(element.alias),
                                 update_element_style_text("UpdateElementStyle", element.alias, element.style, kMermaid));
    }
    for (std::size_t j = 0; j < working.boundaries.size(); ++j) {
        if (!plan.boundary_written[j]) continue;
        const C4Boundary& boundary = working.boundaries[j];
        // Boundaries are styled with the same macro as elements, told apart only by alias.
        append_setting_statement(settings, text::style_key(boundary.alias),
                                 update_element_style_text("UpdateElementStyle", boundary.alias, boundary.style, kMermaid));
    }
    std::uint64_t unwritten_ends = 0;
    for (std::size_t i = 0; i < working.relationships.size(); ++i) {
        const C4Relationship& relation = working.relationships[i];
        // Note links are skipped before the test of the ends, so they are not reported a second
        // time as relations with unwritten ends.
        if (is_note_link(working, relation)) continue;
        // The same test as in body_statements, so a relation has a style statement only if the
        // body also writes the relation. The losses are counted here, as the body leaves them out
        // without a note.
        if (!ends_are_written(plan, relation)) {
            ++unwritten_ends;
            continue;
        }
        // The key is looked up by position in working.relationships, which is why the loop runs by
        // index.
        append_setting_statement(settings, text::link_style_key(plan.relation_key_at(i)),
                                 update_rel_style_text(relation, kMermaid));
    }
    append_setting_statement(settings, text::setting_key("UpdateLayoutConfig"),
                             update_layout_config_text(working.layout, kMermaid));

    document.name_list = plan.body.node_order;
    document.second_name_list = plan.body.relation_order;
    document.grouped_names = plan.body.block_members;
    document.string_triples = plan.body.statement_places;

    // Notes are gathered in order: losses of the plan, removed figures and boundaries, relations
    // with unwritten ends, then general losses.
    document.notes = plan.body.losses;
    for (text::WriteNote& note : writer_notes) document.notes.push_back(std::move(note));
    add_counted(document.notes, unwritten_ends, "relation to an end that is not written is dropped in Mermaid",
                "relations to ends that are not written are dropped in Mermaid");
    // The working copy is passed, not the original model, so relations already dropped with their
    // figures are not counted again.
    mermaid_c4_loss_notes(working, document.notes);
    return document;
}

}  // namespace diagram::c4
