/*
 * Writes a class diagram model as a PlantUML document and collects a note for what could not be
 * kept. Header settings are built first, because hide and show lines among them may be placed in
 * the body and the text plan needs those placements. The plan then drives the body step by step;
 * opening and closing blocks changes the scope in WriterContext, against which names are
 * shortened, so steps must run in plan order. ReferenceSpeller chooses how a class is referred to,
 * and WriteNotes gathers the losses of the body. Notes on links go into the body behind their
 * relations, other notes into their own part.
 */
#include "diagram/classdiag/plantuml_class_writer.hpp"

#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/classdiag/class_members_layout.hpp"
#include "diagram/classdiag/class_queries.hpp"
#include "diagram/classdiag/class_text_plan.hpp"
#include "diagram/classdiag/declaration_keywords.hpp"
#include "diagram/diagram_type.hpp"
#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/cardinality_marker.hpp"
#include "diagram/plantuml/class_markers.hpp"
#include "diagram/plantuml/link_style_text.hpp"
#include "diagram/plantuml/note_position.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

namespace diagram::classdiag {
namespace {

using text::Statement;

constexpr std::uint8_t kClass = 1;
// Kind of the empty statement that a step returns when it has nothing to write.
constexpr std::uint8_t kNothing = 2;
constexpr std::uint8_t kRelation = 3;
constexpr std::uint8_t kBlock = 4;
constexpr std::uint8_t kMember = 6;
constexpr std::uint8_t kSetting = 7;
constexpr std::uint8_t kNoteLinks = 9;
constexpr std::uint8_t kStyleComment = 10;

using ClassLookup = std::unordered_map<std::string, const ClassInfo*>;

bool is_name_start(char c) noexcept {
    // Bytes from 0x80 up are accepted so that UTF-8 letters need no quotes. The cast matters where
    // char is signed, as such bytes would compare as negative.
    return util::is_ascii_letter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool is_declared_identifier(std::string_view name) noexcept {
    if (name.empty() || !is_name_start(name[0])) return false;
    for (std::size_t i = 1; i < name.size(); ++i) {
        const char c = name[i];
        // A double colon must be followed by the start of a name, so "a::b" passes while "a::" and
        // "a::1" fail. The index then moves to that checked character. A single colon falls
        // through to the test below and is refused.
        if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            if (i + 2 >= name.size() || !is_name_start(name[i + 2])) return false;
            i += 2;
            continue;
        }
        if (!is_name_start(c) && !util::is_ascii_digit(c) && c != '.') return false;
    }
    return true;
}

// An end name the relation reader takes without quotes.
bool is_bare_end(std::string_view text) noexcept {
    return !text.empty() && text.find_first_of("\t\n\r \":<{") == std::string_view::npos;
}

// Reports once per subject and message.
class WriteNotes {
public:
    void add(std::string subject, std::string_view message) {
        std::string once = subject;
        // The null character keeps subject and message apart, so that two different pairs do not
        // join into the same key.
        once += '\0';
        once += message;
        if (!seen_.insert(std::move(once)).second) return;
        notes_.push_back({std::move(subject), std::string(message), text::WriteNoteCode::NotationLoss});
    }
    // A quoted name; a note about the subject when quotes or line breaks
    // had to be left out.
    std::string quoted(std::string_view name, std::string_view subject) {
        if (name.find_first_of("\"\r\n") != std::string_view::npos) add(std::string(subject), kQuotedTextLossMessage);
        return quote_text(name, '"');
    }
    // Hands the notes over but keeps seen_, so pairs already reported would stay silent
    // afterwards. It is meant to be called once, at the end.
    std::vector<text::WriteNote> take() { return std::move(notes_); }

private:
    std::unordered_set<std::string> seen_;
    std::vector<text::WriteNote> notes_;
};

// Picks between a class's short display name and its id when another statement refers to it. The
// class pointers and the counted names refer into the model, which therefore has to outlive the
// speller.
struct ReferenceSpeller {
    std::string_view separator;
    ClassLookup classes_by_id;
    std::unordered_set<std::string> group_names;
    std::unordered_map<std::string_view, int> display_name_counts;

    // The class's display name where that is unique and reads back as the
    // same class inside `scope`; else the name itself.
    std::string spell(std::string_view name, std::string_view scope = {}) const {
        // Without a separator the name is returned as it stands and none of the tests below apply.
        if (separator.empty()) return std::string(name);
        const std::string key(name);
        // A namespace id is kept as it is, and this comes before the class lookup, so it also
        // holds for an id shared with a class.
        if (group_names.contains(key)) return key;
        const auto found = classes_by_id.find(key);
        if (found == classes_by_id.end() || !found->second) return key;
        const std::string_view display = display_name_of(*found->second);
        if (display == name) return key;
        const std::string shown(display);
        // A display name that is itself the id of a class or namespace would refer to that one.
        // With classes "p.A", shown as "A", and "A", the first is written as "p.A".
        if (classes_by_id.contains(shown) || group_names.contains(shown)) return key;
        // The count includes the class itself, so 1 means that no other class is shown under this
        // name.
        const auto count = display_name_counts.find(display);
        if (count == display_name_counts.end() || count->second != 1) return key;
        // The reader looks a name up inside the current package first, and
        // takes a name holding the separator as an id.
        if (!is_bare_end(display) || display.find(separator) != std::string_view::npos) return key;
        // In scope "p" with the separator ".", the display name "A" is given up if "p.A" exists.
        // That holds even when "p.A" is the class meant, which is then written by its full id.
        if (!scope.empty()) {
            std::string inside(scope);
            inside.append(separator);
            inside.append(display);
            if (classes_by_id.contains(inside) || group_names.contains(inside)) return key;
        }
        return shown;
    }
};

ReferenceSpeller make_speller(const ClassDiagramModel& model) {
    ReferenceSpeller speller;
    speller.separator = namespace_separator(model);
    speller.classes_by_id = index_classes_by_id(model);
    for (const ClassNamespace& n : model.namespaces) speller.group_names.insert(n.id);
    for (const ClassInfo& c : model.classes) ++speller.display_name_counts[display_name_of(c)];
    return speller;
}

struct WriterContext {
    const ClassDiagramModel* model = nullptr;
    const ClassTextPlan* plan = nullptr;
    const ReferenceSpeller* speller = nullptr;
    WriteNotes* notes = nullptr;
    // The bottom entry is the empty top-level scope and must stay, since scope() reads the last
    // entry without a test. The other members are borrowed pointers that have to be set before the
    // first step runs.
    std::vector<std::string> scopes{std::string()};

    std::string_view scope() const { return scopes.back(); }
};

std::string name_or_quoted(WriteNotes& notes, std::string_view name, std::string_view subject) {
    return is_declared_identifier(name) ? std::string(name) : notes.quoted(name, subject);
}

// A double-quoted label as the class reader unescapes it.
std::string quoted_label_text(WriteNotes& notes, std::string_view label, std::string_view subject) {
    std::string kept;
    kept.reserve(label.size());
    // Only double quotes and carriage returns are dropped. Line feeds stay for quote_escaped_text,
    // so unlike in WriteNotes::quoted they do not count as a loss.
    for (char c : label)
        if (c != '"' && c != '\r') kept += c;
    if (kept.size() != label.size()) notes.add(std::string(subject), kQuotedTextLossMessage);
    return quote_escaped_text(kept, '"');
}

std::string stereotype_suffix(std::string_view stereotype) {
    // An empty stereotype gives empty text, so callers can append the result without a test of
    // their own.
    if (stereotype.empty()) return {};
    return " <<" + strip_line_breaks(stereotype) + ">>";
}

std::string member_line(const structure::ClassMember& member) {
    if (const auto* m = std::get_if<structure::ClassMemberStructured>(&member)) {
        std::string line;
        // The markers stand in a fixed order: mandatory star, static, abstract, field or method,
        // visibility, text, stereotype. A static public method run marked as Method comes out as
        // "{static} {method} +run()".
        if (m->ie.mandatory) line += "* ";
        if (m->is_static) line += "{static} ";
        if (m->is_abstract) line += "{abstract} ";
        if (m->classifier_kind == structure::ClassifierKind::Field) line += "{field} ";
        else if (m->classifier_kind == structure::ClassifierKind::Method) line += "{method} ";
        line += structure::visibility_char(m->visibility);
        line += member_body_text(*m, plantuml::escape_line_text);
        line += stereotype_suffix(m->ie.stereotype);
        return line;
    }
    if (const auto* raw = std::get_if<structure::ClassMemberRaw>(&member)) {
        std::string line;
        if (raw->ie.mandatory) line += "* ";
        line += plantuml::escape_line_text(raw->text);
        line += stereotype_suffix(raw->ie.stereotype);
        return line;
    }
    // Structured and raw members have returned above, which leaves the divider. Another
    // alternative in ClassMember would need its own branch, or this get would throw.
    return std::get<structure::ClassMemberDivider>(member).text;
}

// Sets keyword_as_stereotype on every path, and class_statement relies on it to choose the
// stereotype text. The keyword of a figure goes before that of the annotation.
std::string_view class_keyword(const ClassInfo& c, bool& keyword_as_stereotype) {
    const std::string_view figure = figure_plantuml_keyword(c.figure);
    keyword_as_stereotype = false;
    // When both stereotype fields agree, the stereotype is written out behind the name:
    // "interface" in both gives class X with the stereotype interface, not the keyword interface.
    // A spot rules this out, because the spot's own branch in class_statement writes the name.
    if (!c.spot && !c.stereotype.empty() && c.stereotype == c.stereotype_name) {
        keyword_as_stereotype = true;
        return figure.empty() ? std::string_view("class") : figure;
    }
    return figure.empty() ? plantuml_class_keyword(c.stereotype) : figure;
}

Statement class_statement(WriterContext& context, const ClassInfo& c) {
    WriteNotes& notes = *context.notes;
    const std::string key = text::escape_leading_marker(c.id);
    // The declaration sits inside its package block, so the name is shortened by the current
    // scope: "p.A" within "p" is written "A". The key and the loss reports keep the full id.
    const std::string rel = relative_name(*context.model, c.id, context.scope());
    bool keyword_as_stereotype = false;
    const std::string_view keyword = class_keyword(c, keyword_as_stereotype);

    std::string line(structure::visibility_char(c.declared_visibility));
    line += keyword;
    line += ' ';
    // Without a label only the name is written. A label equal to the name is written once, in
    // quotes, and a different label is followed by "as" and the name, which keeps the class
    // reachable by its id.
    if (c.element_label.empty()) {
        line += name_or_quoted(notes, rel, key);
    } else if (c.element_label == rel) {
        line += quoted_label_text(notes, c.element_label, key);
    } else {
        line += quoted_label_text(notes, c.element_label, key);
        line += " as ";
        line += name_or_quoted(notes, rel, key);
    }
    if (!c.generic_type.empty()) line += "<" + c.generic_type + ">";
    // One stereotype at most is written, the one with a spot first. The second case covers
    // annotations that the keyword did not express, and the last a name that stands alone.
    if (c.spot) {
        line += " << ";
        append_stereotype_with_spot(line, c.spot, c.stereotype_name);
        line += " >>";
    } else if (keyword_as_stereotype || needs_stereotype_spelling(c.stereotype)) {
        line += " <<" + c.stereotype + ">>";
    } else if (!c.stereotype_name.empty()) {
        line += " <<" + c.stereotype_name + ">>";
    }
    for (const std::string& tag : c.tags) line += " " + tag;
    if (!c.raw_suffix.empty()) line += " " + c.raw_suffix;

    Statement s(kClass, key, std::move(line));
    // A class without members stays a single line without braces. Otherwise the closing brace is
    // held apart from the text, since the member statements belong between the two.
    if (c.members.empty()) return s;
    s.text += " {";
    s.closing = "}";
    s.opens_block = true;
    for (const structure::ClassMember& member : c.members)
        s.body.emplace_back(kMember, text::member_key(c.id, member_name_of(member)), member_line(member));
    return s;
}

Statement group_statement(WriterContext& context, const ClassNamespace& g, std::string_view step_key) {
    WriteNotes& notes = *context.notes;
    const std::string subject = text::escape_leading_marker(g.id);
    const std::string rel = relative_name(*context.model, g.id, context.scope());
    const bool by_label = g.label == rel || !g.alias.empty();
    std::string line = g.keyword;
    line += ' ';
    if (g.keyword == "namespace") {
        line += name_or_quoted(notes, by_label ? std::string_view(g.label) : std::string_view(rel), subject);
    } else if (by_label) {
        // A bare label reads back as written; one with the separator would
        // read back as nested packages.
        line += plantuml::is_plain_name(g.label) ? g.label : notes.quoted(g.label, subject);
        if (!g.alias.empty()) line += " as " + g.alias;
    } else {
        line += name_or_quoted(notes, rel, subject);
    }
    if (!g.stereotype.empty()) line += " <<" + g.stereotype + ">>";
    if (!g.fill.empty()) line += " " + g.fill;
    line += " {";
    // The statement is keyed by the plan's step, while the subject made from the id serves the
    // loss reports alone.
    return Statement(kBlock, std::string(step_key), std::move(line));
}

std::string end_text(WriterContext& context, std::string_view id) {
    // A lollipop interface is referred to by its label, other ends by the spelling that suits the
    // current scope. If quoting loses characters, the loss is reported under the id and not under
    // the name as spelled.
    const ClassInfo* lollipop = find_lollipop_interface(context.speller->classes_by_id, id);
    const std::string name = lollipop ? lollipop->label : context.speller->spell(id, context.scope());
    if (is_bare_end(name)) return name;
    return context.notes->quoted(name, text::escape_leading_marker(id));
}

void append_end_role(std::string& out, std::string_view role) {
    if (role.empty()) return;
    out += '/';
    const std::string escaped = plantuml::escape_line_text(role);
    // Blanks and characters that arrows, qualifiers, labels and colours use too are kept apart by
    // quotes. The role "owner" becomes /owner, and "my role" becomes /"my role".
    if (escaped.find_first_of(" \t:[]<>-.|#") != std::string::npos) out += "\"" + escaped + "\"";
    else out += escaped;
}

std::optional<CrowFoot> crow_foot(const std::optional<std::uint8_t>& code) {
    if (!code) return std::nullopt;
    // The stored byte must already be the number of a CrowFoot value, as the cast does not test
    // it.
    return static_cast<CrowFoot>(*code);
}

// Builds the arrow from the inside out: the base form by kind, its orientation, the line
// character, the other head, the end markers, the lollipop circles and at last direction, length
// and style.
std::string relation_arrow(const ClassRelation& r, const WrittenEnds& ends, const ClassLookup& classes) {
    std::string arrow(r.bidirectional ? plantuml_arrow_both_ends(r.kind) : plantuml_arrow(r.kind));
    arrow = orient_arrow_text(arrow, r);
    const char line_char = r.line_style == model::LineStyle::Solid ? '-' : '.';
    // Done before the second head, the crow feet and the circles are added, so only characters of
    // the base arrow change. A line style other than Solid turns "--|>" into "..|>".
    for (char& c : arrow)
        if (c == '-' || c == '.') c = line_char;
    arrow = add_other_end_head(arrow, r);
    // Markers belong to the model's ends, so they trade places when the ends are written in
    // reverse order.
    const std::optional<std::uint8_t>& left = ends.swapped ? r.crow_foot_to : r.crow_foot_from;
    const std::optional<std::uint8_t>& right = ends.swapped ? r.crow_foot_from : r.crow_foot_to;
    arrow = parser::plantuml::arrow_with_end_markers(arrow, parser::plantuml::EndMarkers{crow_foot(left), crow_foot(right)});
    if (find_lollipop_interface(classes, *ends.first)) arrow.insert(0, "()");
    if (find_lollipop_interface(classes, *ends.second)) arrow += "()";
    // A direction holds from the first written end to the second. Once the ends are swapped it has
    // to be reversed, or the drawing would be turned round.
    const EdgeDirectionHint direction = ends.swapped ? opposite_direction(r.direction_hint) : r.direction_hint;
    return plantuml::rebuild_arrow(arrow, plantuml::dash_count_for_link_length(direction, r.min_length), direction,
                                   plantuml::link_style_text(r.link_style));
}

Statement relation_statement(WriterContext& context, const text::BodyStep& step) {
    const ClassDiagramModel& model = *context.model;
    // An index beyond the model's relations yields an empty statement instead of a read out of
    // range.
    if (step.index >= model.relations.size()) return Statement(kNothing, {}, {});
    const ClassRelation& r = model.relations[step.index];
    const WrittenEnds ends = written_ends(r);
    // Roles, members and qualifiers have to follow the swap just as the names do, or they would
    // land at the wrong end. The multiplicities below come from written_ends already in written
    // order.
    const std::string& left_role = ends.swapped ? r.role_to : r.role_from;
    const std::string& right_role = ends.swapped ? r.role_from : r.role_to;
    const std::string& left_member = ends.swapped ? r.member_to : r.member_from;
    const std::string& right_member = ends.swapped ? r.member_from : r.member_to;
    const std::string& left_qualifier = ends.swapped ? r.qualifier_to : r.qualifier_from;
    const std::string& right_qualifier = ends.swapped ? r.qualifier_from : r.qualifier_to;
    const std::string& left_cardinality = *ends.first_multiplicity;
    const std::string& right_cardinality = *ends.second_multiplicity;

    std::string line = end_text(context, *ends.first);
    if (!left_member.empty()) line += "::" + quote_unless_simple(left_member);
    if (!left_qualifier.empty()) line += " [" + plantuml::escape_line_text(left_qualifier) + "]";
    // One blank parts the end name from the cardinality and role, which are written without a gap
    // between them. Cardinality "1" and role "owner" on A, with "*" on B, give: A "1"/owner -->
    // "*" B.
    if (!left_cardinality.empty() || !left_role.empty()) line += ' ';
    if (!left_cardinality.empty()) line += plantuml::quoted_label(left_cardinality);
    append_end_role(line, left_role);
    line += ' ';
    line += relation_arrow(r, ends, context.speller->classes_by_id);
    line += ' ';
    if (!right_cardinality.empty()) line += plantuml::quoted_label(right_cardinality);
    append_end_role(line, right_role);
    if (!right_cardinality.empty() || !right_role.empty()) line += ' ';
    // The right side mirrors the left: the qualifier stays next to its class name, with
    // cardinality and role between it and the arrow.
    if (!right_qualifier.empty()) line += "[" + plantuml::escape_line_text(right_qualifier) + "] ";
    line += end_text(context, *ends.second);
    if (!right_member.empty()) line += "::" + quote_unless_simple(right_member);
    // A leading "#" is cut because the "#text:" prefix already brings one, so "#red" and "red" are
    // written alike.
    const std::string& text_colour = r.link_style.second_text;
    if (!text_colour.empty())
        line += " #text:" + std::string(text_colour.starts_with('#') ? std::string_view(text_colour).substr(1)
                                                                     : std::string_view(text_colour));
    line += stereotype_suffix(r.link_style.third_text);
    // The label comes last and its line breaks are escaped, so that the relation remains one line.
    if (!r.label.empty()) line += " : " + escape_backslashes_and_newlines(r.label);
    return Statement(kRelation, std::string(step.key), std::move(line));
}

Statement body_step_statement(WriterContext& context, const text::BodyStep& step) {
    namespace kinds = text::body_step_kind;
    switch (step.kind) {
        case kinds::element:
        case kinds::element_alt: {
            const ClassInfo* c = entity_of_key(*context.plan, step.key).class_info;
            // A lollipop interface comes from its relation's "()" end; a
            // declaration would read back as a second class.
            if (!c || c->figure == ClassFigure::Lollipop) return Statement(kNothing, {}, {});
            return class_statement(context, *c);
        }
        case kinds::relation: return relation_statement(context, step);
        case kinds::kept_statement: return placed_statement_of_step(*context.plan, step);
        case kinds::open_block: {
            const EntityOfKey entity = entity_of_key(*context.plan, step.key);
            if (entity.package) {
                // The opening line is built before the scope is pushed, because a package's own
                // name is relative to the scope around it.
                Statement s = group_statement(context, *entity.package, step.key);
                context.scopes.push_back(entity.package->id);
                return s;
            }
            if (entity.together) {
                // A together block does not change how names are read, but it pushes a copy of the
                // scope so that its closing step has an entry to pop. The copy is made first, as
                // scope() is a view into the vector that is about to grow.
                context.scopes.push_back(std::string(context.scope()));
                return Statement(kBlock, std::string(step.key), "together {");
            }
            return Statement(kBlock, {}, {});
        }
        case kinds::close_block:
            // The top-level entry is never popped, even if there are more closing than opening
            // steps.
            if (context.scopes.size() > 1) context.scopes.pop_back();
            return Statement(kBlock, {}, "}");
        default: return Statement(kNothing, {}, {});
    }
}

// Notes on links follow their relation's statement, at any depth of
// packages and together blocks.
void add_link_notes(std::vector<Statement>& top, const ClassDiagramModel& model, const ClassTextPlan& plan) {
    std::unordered_map<std::string_view, std::vector<const ClassNote*>> by_link;
    for (const ClassNote& note : model.notes)
        if (!note.link.empty()) by_link[note.link].push_back(&note);
    if (by_link.empty()) return;
    std::unordered_map<std::string_view, const ClassRelation*> relation_of_key;
    // Keys and relations correspond by index, and the shorter list sets the limit. For a repeated
    // key the first relation is kept.
    for (std::size_t j = 0; j < model.relations.size() && j < plan.relation_keys.size(); ++j)
        relation_of_key.try_emplace(plan.relation_keys[j], &model.relations[j]);

    // Lists in pre-order; handled last to first, so that a list is rebuilt
    // only after every list inside it.
    std::vector<std::vector<Statement>*> lists{&top};
    // The list grows while it is walked, hence the index. The inner loop runs over a statement
    // list that lists only points to, so growth does not disturb it.
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (Statement& s : *lists[i])
            if (!s.body.empty()) lists.push_back(&s.body);
    for (std::size_t i = lists.size(); i-- > 0;) {
        std::vector<Statement>& list = *lists[i];
        bool any = false;
        for (const Statement& s : list)
            if (s.kind == kRelation && relation_of_key.contains(s.key)) any = true;
        // A list without a known relation keeps its statements where they are and is not rebuilt.
        if (!any) continue;
        std::vector<Statement> out;
        out.reserve(list.size());
        for (Statement& s : list) {
            const bool relation = s.kind == kRelation;
            // The key is copied before the statement is moved away, since the lookups below need
            // it. The move also gives the statement's body a new address and leaves the pointer in
            // lists stale, which does no harm because inner lists have been handled by then.
            std::string key = relation ? s.key : std::string();
            out.push_back(std::move(s));
            if (!relation) continue;
            const auto r = relation_of_key.find(key);
            // Notes name a relation by its import_name, so one without it cannot have notes
            // attached.
            if (r == relation_of_key.end() || r->second->import_name.empty()) continue;
            const auto notes = by_link.find(r->second->import_name);
            if (notes == by_link.end()) continue;
            for (const ClassNote* note : notes->second)
                out.push_back(plantuml::link_note_statement(key, note->position, note->fill, note->text));
        }
        list = std::move(out);
    }
}

std::vector<Statement> body_statements(WriterContext& context) {
    std::vector<Statement> body = text::emit_body_steps(
        context.plan->body_plan, [&context](const text::BodyStep& step) { return body_step_statement(context, step); });
    // Runs on the finished body, because a note has to stand right behind its relation wherever
    // the plan put that.
    add_link_notes(body, *context.model, *context.plan);
    const ReferenceSpeller& speller = *context.speller;
    // These lines are appended at top level, after every block, so names are spelled without a
    // scope. Classes A and B joined to C by ".." give: (A, B) .. C.
    for (const AssocClassBinding& a : context.model->assoc_bindings) {
        std::string line = "(" + speller.spell(a.class_a) + ", " + speller.spell(a.class_b) + ") " + a.link + " " +
                           speller.spell(a.assoc_class);
        body.emplace_back(kRelation, text::setting_key("assoc:" + a.assoc_class), std::move(line));
    }
    return body;
}

// A note without a target floats whatever its position says. One with a target can float as well,
// and note_statements then ties it to the target by a link line.
bool is_floating(const ClassNote& note) noexcept { return note.position == NoteSide::Floating || note.target.empty(); }

// The alias of every floating note: its own, or the next "N" + number that
// no note uses, in note order.
std::vector<std::string> note_aliases(const std::vector<ClassNote>& notes) {
    // All aliases in use are collected up front, so that a generated name cannot collide with one
    // further down the list.
    std::unordered_set<std::string_view> taken;
    for (const ClassNote& note : notes)
        if (!note.alias.empty()) taken.insert(note.alias);
    std::vector<std::string> aliases(notes.size());
    std::size_t next = 1;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Attached notes are not referred to by name, so their entry stays empty.
        if (!is_floating(notes[i])) continue;
        if (!notes[i].alias.empty()) {
            aliases[i] = notes[i].alias;
            continue;
        }
        std::string name;
        // The number only rises, so generated names need not be added to the taken ones. With the
        // aliases none, "N1" and none, the first note becomes N2 and the third N3.
        do name = "N" + util::decimal_text(next++);
        while (taken.contains(name));
        aliases[i] = std::move(name);
    }
    return aliases;
}

// note_key of every note, counting in one pass what each key counts.
std::vector<std::string> note_keys(const std::vector<ClassNote>& notes) {
    std::unordered_map<std::string, std::size_t> same_anchor;
    std::vector<std::string> keys;
    keys.reserve(notes.size());
    std::size_t links = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const ClassNote& note = notes[i];
        std::string anchor = note.target;
        anchor += '\x1f';
        anchor += static_cast<char>(note.position);
        anchor += note.member;
        // The reference is read first and raised afterwards, so a note sees only the notes before
        // it. The link count below follows the same order.
        std::size_t& before = same_anchor[std::move(anchor)];
        keys.push_back(note_key_from_counts(note, i, before, links));
        ++before;
        if (!note.link.empty()) ++links;
    }
    return keys;
}

std::vector<Statement> note_statements(const ClassNote& note, const std::string& note_key, const std::string& alias,
                                       const ReferenceSpeller& speller) {
    std::string key = text::escape_leading_marker(note_key);
    std::vector<Statement> out;
    // An attached note is a single statement. A floating one is written under its alias and
    // followed by a statement with its links, if it has any.
    if (!is_floating(note)) {
        std::string head = "note ";
        head += plantuml::note_position_keyword(note.position);
        // Notes go into a part outside all packages, so the target is spelled without a scope.
        head += " of " + speller.spell(note.target);
        if (!note.member.empty()) head += "::" + quote_unless_simple(note.member);
        if (!note.fill.empty()) head += " " + note.fill;
        out.push_back(plantuml::note_statement(std::move(key), std::move(head), note.text, true));
        return out;
    }
    out.push_back(plantuml::floating_note_statement(key, note.text, alias, note.fill));
    std::vector<std::string> links;
    auto add_link = [&](const std::string& target) {
        // Keeps the order in which the link was named: an anchor listed in named_first_anchors
        // gives "A .. N1", another gives "N1 .. A".
        const bool reversed = std::find(note.named_first_anchors.begin(), note.named_first_anchors.end(), target) !=
                              note.named_first_anchors.end();
        links.push_back(reversed ? speller.spell(target) + " .. " + alias : alias + " .. " + speller.spell(target));
    };
    // The further anchors are linked only if there is a main target.
    if (!note.target.empty()) {
        add_link(note.target);
        for (const std::string& t : note.anchors) add_link(t);
    }
    if (links.empty()) return out;
    // The first link is the statement's text and the others continue it, so all links of a note
    // form one statement, which has no key.
    Statement s(kNoteLinks, {}, std::move(links.front()));
    for (std::size_t i = 1; i < links.size(); ++i) s.continuation.push_back(std::move(links[i]));
    out.push_back(std::move(s));
    return out;
}

text::EntityOf entity_of_hide_show(const ClassDiagramModel& model) {
    // The returned function shares ownership of the names, so it stays usable after this call. The
    // ids are copied and do not depend on the model's lifetime.
    auto names = std::make_shared<std::unordered_set<std::string>>();
    for (const ClassInfo& c : model.classes) names->insert(c.id);
    for (const ClassNamespace& n : model.namespaces) names->insert(n.id);
    return [names](const Statement& s) -> std::optional<std::string> {
        std::optional<std::string> target = plantuml::hide_show_target(s.text);
        // A hide or show line that names no known class or namespace is not tied to an entity.
        if (!target || !names->contains(*target)) return std::nullopt;
        return text::escape_leading_marker(*target);
    };
}

}  // namespace

// Chooses as name_or_quoted does, but has nowhere to report characters that quoting leaves out.
std::string declared_name_text(std::string_view name) {
    return is_declared_identifier(name) ? std::string(name) : quote_text(name, '"');
}

std::string quote_unless_simple(std::string_view text) {
    // Quotes are added only for characters that would break up the line: "run()" stays bare, while
    // "my field" is quoted.
    if (text.find_first_of(" \t\r\n{<\"#:") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

std::string relative_name(const ClassDiagramModel& model, std::string_view name, std::string_view scope) {
    const std::string_view separator = namespace_separator(model);
    if (scope.empty() || separator.empty()) return std::string(name);
    // The strict size test leaves at least one character of the name. Checking the separator keeps
    // scope "p" from matching "pq.A", which is returned whole, while "p.q.A" becomes "q.A".
    if (name.size() > scope.size() + separator.size() && name.starts_with(scope) &&
        name.substr(scope.size(), separator.size()) == separator)
        return std::string(name.substr(scope.size() + separator.size()));
    return std::string(name);
}

text::TextDocument write_plantuml_class_text(const ClassDiagramModel& model, const text::Trivia& trivia,
                                             const text::StatementPlace* placements, std::size_t placement_count) {
    std::vector<Statement> header;
    for (const parser::DirectiveRecord& d : model.config_entries)
        header.push_back(text::make_multiline_statement(kSetting, text::directive_key(d.id), d.text));
    if (model.direction != Direction::top_bottom) {
        const std::string_view phrase = plantuml::direction_phrase(model.direction);
        // A direction for which there is no PlantUML phrase is left out.
        if (!phrase.empty()) header.emplace_back(kSetting, "@direction", std::string(phrase));
    }
    if (!model.separator.empty())
        header.emplace_back(kSetting, text::setting_key("separator"), "set separator " + model.separator);

    // Has to run before the plan is built, which takes over the statements to place, and before
    // the header lines are moved into the settings part.
    std::vector<text::StatementToPlace> placed =
        text::take_statements_to_place(header, placements, placement_count, entity_of_hide_show(model));
    const ClassTextPlan plan = build_class_text_plan(model, text::Dialect::plantuml, trivia, std::move(placed));
    const ReferenceSpeller speller = make_speller(model);
    WriteNotes notes;

    text::TextDocument document;
    auto part = [&document](text::DocumentPart p) -> std::vector<Statement>& {
        return text::statements_of_part(document.parts, p);
    };
    part(text::document_part::header).push_back(plantuml::startuml_statement(DiagramType::PlantumlClass));
    std::vector<Statement>& title = part(text::document_part::title);
    // Markers and one-line titles and decorations report what they could not write.
    std::vector<text::WriteNote> frame_notes;
    if (!model.title.empty()) title.push_back(plantuml::title_statement(model.title, &frame_notes));
    if (!model.mainframe.empty())
        title.emplace_back(kSetting, text::setting_key("mainframe"), "mainframe " + model.mainframe);
    part(text::document_part::settings) = std::move(header);

    WriterContext context;
    context.model = &model;
    context.plan = &plan;
    context.speller = &speller;
    context.notes = &notes;
    // The context must be complete by now, since the body steps follow its pointers. Names that
    // lose characters here are reported through notes, which is emptied only at the end.
    part(text::document_part::body) = body_statements(context);

    std::vector<Statement>& note_part = part(text::document_part::notes);
    // Aliases and keys are computed over all notes, those on links included, so that both lists
    // share the model's indexes.
    const std::vector<std::string> aliases = note_aliases(model.notes);
    const std::vector<std::string> keys = note_keys(model.notes);
    for (std::size_t i = 0; i < model.notes.size(); ++i) {
        // Notes on links were already written into the body by add_link_notes.
        if (!model.notes[i].link.empty()) continue;
        for (Statement& s : note_statements(model.notes[i], keys[i], aliases[i], speller))
            note_part.push_back(std::move(s));
    }

    std::vector<Statement>& styles = part(text::document_part::styles);
    for (const ClassStyleDef& def : model.class_defs) {
        if (def.included) continue;
        std::string key = text::class_def_key(def.name);
        // Definitions and class assignments are written as marker lines. When no marker can be
        // made, the result is empty and no statement is added.
        if (std::optional<std::string> line = plantuml::classdef_marker(def, key, &frame_notes))
            styles.emplace_back(kStyleComment, std::move(key), std::move(*line));
    }
    for (const ClassInfo& c : model.classes) {
        for (const std::string& name : c.css_classes) {
            std::string key = text::css_class_key(name, c.id);
            if (std::optional<std::string> line = plantuml::class_marker(c.id, name, key, &frame_notes))
                styles.emplace_back(kStyleComment, std::move(key), std::move(*line));
        }
    }

    const DiagramChrome& chrome = model.chrome;
    part(text::document_part::decorations) = plantuml::decoration_statements(
        chrome.header, chrome.footer, chrome.caption, chrome.legend, chrome.legend_placement, &frame_notes);
    part(text::document_part::closing).push_back(plantuml::append_enduml());

    document.name_list = plan.body_plan.node_order;
    document.second_name_list = plan.body_plan.relation_order;
    document.grouped_names = plan.body_plan.block_members;
    document.string_triples = plan.body_plan.statement_places;
    // The notes of the plan come first, then those of the body, then those of titles, markers and
    // decorations. The last group does not pass through WriteNotes, so repeats in it are not
    // filtered.
    document.notes = plan.body_plan.losses;
    for (text::WriteNote& n : notes.take()) document.notes.push_back(std::move(n));
    for (text::WriteNote& n : frame_notes) document.notes.push_back(std::move(n));
    return document;
}

}  // namespace diagram::classdiag
