/*
 * Turns a class diagram model into the parts of a Mermaid text document and collects a note for
 * what that notation cannot carry. write_mermaid_class_text first builds the text plan and the
 * class lookup, because the body, the name lists and the loss checks all draw on them. It then
 * fills header, settings, body, notes, styles and interactions in turn. The note, style and click
 * builders append to one shared list that starts with the losses of the plan and the header, and
 * the checks over the whole model add theirs at the end. write_class_text picks this writer or the
 * PlantUML one by dialect.
 */
#include "diagram/classdiag/class_writer.hpp"

#include "class_writer_body.hpp"
#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/classdiag/class_member_text.hpp"
#include "diagram/classdiag/class_queries.hpp"
#include "diagram/classdiag/class_text_plan.hpp"
#include "diagram/classdiag/plantuml_class_writer.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_lines.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "util/text.hpp"

#include <unordered_set>
#include <utility>
#include <variant>

namespace diagram::classdiag {
namespace {

using text::Statement;

constexpr std::uint8_t kDirection = 7;
constexpr std::uint8_t kNote = 9;
constexpr std::uint8_t kStyle = 10;
constexpr std::uint8_t kClick = 11;

text::WriteNote loss(std::string subject, std::string_view message) {
    return {std::move(subject), std::string(message), text::WriteNoteCode::NotationLoss};
}

// The set holds views into the model's alias strings, so it must not outlive the model or a change
// to its notes.
std::unordered_set<std::string_view> note_aliases(const ClassDiagramModel& model) {
    std::unordered_set<std::string_view> aliases;
    for (const ClassNote& note : model.notes)
        if (!note.alias.empty()) aliases.insert(note.alias);
    return aliases;
}

std::vector<Statement> note_statements(const ClassDiagramModel& model, std::vector<text::WriteNote>& losses) {
    const std::unordered_set<std::string_view> aliases = note_aliases(model);
    std::vector<Statement> out;
    out.reserve(model.notes.size());
    for (std::size_t i = 0; i < model.notes.size(); ++i) {
        const ClassNote& note = model.notes[i];
        std::string key = text::escape_leading_marker(note_key(note, i, model.notes));
        std::string line = "note";
        if (!note.target.empty()) {
            // A note whose target is the alias of another note keeps its text but loses the "for"
            // part, so it is written as a free note. The key is copied into the loss here because
            // the statement below still needs it.
            if (aliases.contains(note.target)) losses.push_back(loss(key, kNoteOnNoteLossMessage));
            else line += " for " + mermaid_class_name(note.target);
        }
        line += " " + mermaid::quote_escaped_label(note.text, LabelTextMode::html, '"');
        out.emplace_back(kNote, std::move(key), std::move(line));
    }
    return out;
}

// A cssClass statement names its classes in one quoted, comma-separated
// and trimmed list.
bool fits_css_class_list(std::string_view id) noexcept {
    // A quote would end the list early, a comma would split one id into two, and blanks at either
    // end would be trimmed away. So "a,b" and " a" are refused, while "a b" fits.
    return id.find_first_of("\",\r\n") == std::string_view::npos && util::trim_ascii(id) == id && !id.empty();
}

// Blocks are counted from one in reports: index 0 gives "together1".
std::string together_block_name(std::size_t index) { return "together" + util::decimal_text(index + 1); }

std::string relation_subject(const ClassRelation& r, std::size_t index) {
    // A relation without a statement name is keyed by its zero-based position in the model.
    return text::relation_key(r.statement_name.empty() ? util::decimal_text(index) : std::string_view(r.statement_name));
}

// The first matching test decides, so a relation yields one message at most, and an empty view
// means that nothing is lost. An ArrowTriangle relation with the label " x" therefore reports the
// triangle and not the blanks.
std::string_view relation_loss(const ClassDiagramModel& model, const ClassRelation& r, const ClassLookup& classes) {
    using K = ClassRelationKind;
    auto is_dropped_end = [](K kind) { return kind == K::CrossLink || kind == K::Square || kind == K::Plus; };
    if (relation_names_namespace(model, r, &classes)) return kNamespaceRelationLossMessage;
    if (r.kind == K::Lollipop && !r.bidirectional) return kLollipopEndLossMessage;
    // The test for a kind other than Lollipop keeps a bidirectional lollipop, which passed the
    // line above, from being reported for its second head. A lollipop second head is a loss only
    // when end_marker_of finds nothing for the main kind.
    if (r.kind != K::Lollipop && r.co_head == K::Lollipop && !end_marker_of(r.kind)) return kLollipopEndLossMessage;
    if (is_dropped_end(r.kind) || is_dropped_end(r.co_head)) return kCrossSquarePlusLossMessage;
    if (r.kind == K::ArrowTriangle || r.co_head == K::ArrowTriangle) return kArrowTriangleLossMessage;
    if (text::trim_blanks(r.label) != r.label) return kLabelBlanksLossMessage;
    return {};
}

void add_relation_losses(const ClassDiagramModel& model, const ClassLookup& classes,
                         std::vector<text::WriteNote>& losses) {
    for (std::size_t i = 0; i < model.relations.size(); ++i) {
        const ClassRelation& r = model.relations[i];
        // Relations are judged one by one, and an empty message stands for a relation that is
        // written in full.
        const std::string_view message = relation_loss(model, r, classes);
        if (!message.empty()) losses.push_back(loss(relation_subject(r, i), message));
    }
}

// Names that lose characters in backticks, once per class or namespace.
void add_name_losses(const ClassDiagramModel& model, std::vector<text::WriteNote>& losses) {
    for (const ClassInfo& c : model.classes) {
        if (c.figure == ClassFigure::Lollipop) continue;
        // The two name tests exclude each other, with lost text going before a tilde, so a class
        // gets one name loss at most. The suffix test below is independent and can add a second
        // note for the same class.
        if (class_name_loses_text(c.id))
            losses.push_back(loss(text::escape_leading_marker(c.id), kClassNameTextLossMessage));
        else if (c.id.find('~') != std::string::npos)
            losses.push_back(loss(text::escape_leading_marker(c.id), kTildeInClassIdLossMessage));
        if (!c.raw_suffix.empty() && !suffix_reads_back(c.raw_suffix))
            losses.push_back(loss(text::escape_leading_marker(c.id), kClassSuffixLossMessage));
    }
    // Id and label share one condition, so a namespace that loses text in both is still reported
    // once. Implicit namespaces are passed over.
    for (const ClassNamespace& n : model.namespaces)
        if (!n.implicit && (class_name_loses_text(n.id) || class_name_loses_text(n.label)))
            losses.push_back(loss(text::escape_leading_marker(n.id), kClassNameTextLossMessage));
}

void add_mermaid_write_losses(const ClassDiagramModel& model, const ClassLookup& classes,
                              std::vector<text::WriteNote>& losses) {
    for (std::size_t i = 0; i < model.togethers.size(); ++i)
        losses.push_back(loss(together_block_name(i), kTogetherLossMessage));
    for (const ClassNamespace& n : model.namespaces)
        if (is_deployment_keyword(n.keyword))
            losses.push_back(loss(text::escape_leading_marker(n.id), kDeploymentKeywordLossMessage));
    for (const ClassInfo& c : model.classes)
        for (const structure::ClassMember& member : c.members)
            if (std::holds_alternative<structure::ClassMemberDivider>(member)) {
                losses.push_back(loss(text::escape_leading_marker(c.id), kBodyDividerLossMessage));
                // One divider is enough to report the class, and leaving the loop keeps it at one
                // note however many dividers follow.
                break;
            }
    add_relation_losses(model, classes, losses);
}

}  // namespace

// Writes class assignments first, then class definitions, then the classes' own styles. The list
// of losses may be null, in which case an assignment that does not fit is dropped without a note.
std::vector<Statement> mermaid_style_statements(const ClassDiagramModel& model, std::vector<text::WriteNote>* losses) {
    std::vector<Statement> out;
    for (const ClassInfo& c : model.classes)
        for (const std::string& name : c.css_classes) {
            std::string key = text::css_class_key(name, c.id);
            if (!fits_css_class_list(c.id)) {
                // Moving the key is possible here because the loop goes on to the next name before
                // the statement that would use it.
                if (losses) losses->push_back(loss(std::move(key), kCssClassIdLossMessage));
                continue;
            }
            out.emplace_back(kStyle, std::move(key), "cssClass \"" + c.id + "\" " + name);
        }
    for (const ClassStyleDef& def : model.class_defs) {
        // Included definitions get no line, and neither do those whose style formats to nothing,
        // as a classDef line would then have a name but no declarations.
        if (def.included) continue;
        std::string declarations = format_style_declarations(def.style);
        if (declarations.empty()) continue;
        out.emplace_back(kStyle, text::class_def_key(def.name), "classDef " + def.name + " " + declarations);
    }
    for (const ClassInfo& c : model.classes)
        if (c.style)
            out.emplace_back(kStyle, text::style_key(c.id),
                             "style " + mermaid_class_name(c.id) + " " + format_style_declarations(*c.style));
    return out;
}

// A link goes before a callback, so a class with both is written with its link alone, and a class
// with neither yields no statement.
std::vector<Statement> mermaid_click_statements(const ClassDiagramModel& model, std::vector<text::WriteNote>* losses) {
    std::vector<Statement> out;
    // append_click_href needs a list to write to. When the caller passed none, its notes land here
    // and are thrown away.
    std::vector<text::WriteNote> ignored;
    for (const ClassInfo& c : model.classes) {
        std::string key = text::click_key(c.id);
        std::string line = "click " + mermaid_class_name(c.id);
        if (!c.link_url.empty()) {
            text::append_click_href(line, c.link_url, c.link_tooltip, c.link_target, key, losses ? *losses : ignored);
        } else if (!c.callback_name.empty()) {
            // Line breaks are stripped because the statement has to stay on one line. Callback f
            // with the arguments "a, b" on class C gives: click C call f(a, b).
            line += " call " + strip_line_breaks(c.callback_name) + "(" + strip_line_breaks(c.callback_args) + ")";
            if (!c.link_tooltip.empty()) line += " " + quote_text(c.link_tooltip, '"');
        } else {
            continue;
        }
        out.emplace_back(kClick, std::move(key), std::move(line));
    }
    return out;
}

// For callers that have no class lookup at hand. Name losses are not part of this check;
// write_mermaid_class_text adds them in a separate call.
void add_mermaid_write_losses(const ClassDiagramModel& model, std::vector<text::WriteNote>& losses) {
    add_mermaid_write_losses(model, index_classes_by_id(model), losses);
}

text::TextDocument write_mermaid_class_text(const ClassDiagramModel& model, const text::Trivia& trivia) {
    const ClassTextPlan plan = build_class_text_plan(model, text::Dialect::mermaid, trivia, {});
    const ClassLookup classes = index_classes_by_id(model);
    text::TextDocument document;
    auto part = [&document](text::DocumentPart p) -> std::vector<Statement>& {
        return text::statements_of_part(document.parts, p);
    };

    // The directives are converted before the main list of losses exists, so their notes wait here
    // and are joined to it after the plan's losses.
    std::vector<text::WriteNote> header_losses;
    const std::vector<text::MermaidDirective> directives = text::mermaid_directives(model.config_entries, header_losses);
    text::MermaidHeader header;
    header.front_matter = model.front_matter;
    header.title = model.title;
    header.directives = directives;
    header.keyword = "classDiagram";
    part(text::document_part::header) = text::mermaid_header_statements(header);

    std::vector<Statement>& settings = part(text::document_part::title);
    // Top to bottom is what Mermaid draws without a direction statement, so it is left unwritten.
    if (model.direction != Direction::top_bottom)
        settings.emplace_back(kDirection, "@direction", "direction " + std::string(text::direction_code(model.direction)));
    if (std::optional<Statement> acc = text::accessibility_statements(model.acc_title, model.acc_descr))
        settings.push_back(std::move(*acc));

    // Copied, not moved, since the plan is still read below for the body and the name lists. From
    // here on the order of the calls is the order in which notes appear in the document.
    std::vector<text::WriteNote> losses = plan.body_plan.losses;
    losses.insert(losses.end(), header_losses.begin(), header_losses.end());
    part(text::document_part::body) = body_statements(model, plan, classes);
    part(text::document_part::notes) = note_statements(model, losses);
    part(text::document_part::styles) = mermaid_style_statements(model, &losses);
    part(text::document_part::interactions) = mermaid_click_statements(model, &losses);

    document.name_list = plan.body_plan.node_order;
    document.second_name_list = plan.body_plan.relation_order;
    document.grouped_names = plan.body_plan.block_members;
    document.string_triples = plan.body_plan.statement_places;

    add_mermaid_write_losses(model, classes, losses);
    add_name_losses(model, losses);
    document.notes = std::move(losses);
    return document;
}

std::optional<text::TextDocument> write_class_text(const ClassDiagramModel& model, const text::Trivia& trivia,
                                                   text::Dialect dialect) {
    // Every dialect other than plantuml falls through to the Mermaid writer.
    if (dialect == text::Dialect::plantuml) return write_plantuml_class_text(model, trivia);
    return write_mermaid_class_text(model, trivia);
}

}  // namespace diagram::classdiag
