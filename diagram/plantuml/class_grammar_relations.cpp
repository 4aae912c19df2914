/*
 * Turns one line of PlantUML class text that links names into a relation, a note attachment or an
 * association-class binding in the shared ClassGrammarState. read_relation does the main work: it
 * lifts out bracket groups, finds the arrow, reads an end on each side and the tail behind the
 * target, then resolves both names and appends the relation. is_relation_statement runs only the
 * first two steps as a test, while handle_relation_statement wraps them all and records the new
 * relation's index. read_relation counts lines from zero, tokens and diagnostics from one; a
 * negative line switches off its warnings and per-line entries.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/classdiag/class_queries.hpp"
#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/statement_tests.hpp"
#include "diagram/plantuml/class_relation_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <optional>
#include <utility>

// Relations between classes and association classes.
namespace diagram::parser::plantuml {

namespace {

using classdiag::ClassRelation;
using classdiag::ClassRelationKind;

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// One end's fields moved into the relation's from or to side.
void set_from_end(ClassRelation& r, std::string&& id, RelationEnd&& end) {
    r.from = std::move(id);
    r.multiplicity_from = std::move(end.multiplicity);
    r.role_from = std::move(end.role);
    r.qualifier_from = std::move(end.qualifier);
    r.member_from = std::move(end.member);
    r.crow_foot_from = end.crow_foot;
}

void set_to_end(ClassRelation& r, std::string&& id, RelationEnd&& end) {
    r.to = std::move(id);
    r.multiplicity_to = std::move(end.multiplicity);
    r.role_to = std::move(end.role);
    r.qualifier_to = std::move(end.qualifier);
    r.member_to = std::move(end.member);
    r.crow_foot_to = end.crow_foot;
}

// The ends as written, or exchanged when the arrow names the target first.
void set_ends(ClassRelation& r, bool reversed, std::string&& source_id, RelationEnd&& source, std::string&& target_id,
              RelationEnd&& target) {
    // Multiplicity, role, qualifier, member and crow foot travel with their end: with A written
    // left, B right and reversed set, from becomes B and to becomes A, each with its own fields.
    if (reversed) {
        set_from_end(r, std::move(target_id), std::move(target));
        set_to_end(r, std::move(source_id), std::move(source));
    } else {
        set_from_end(r, std::move(source_id), std::move(source));
        set_to_end(r, std::move(target_id), std::move(target));
    }
}

// The other end joins the note's targets; an end whose arrow points at the
// note is one of its sources too.
void add_note_link(classdiag::ClassNote& note, std::string id, bool note_is_target) {
    if (id == note.target) return;
    // An end already held as target or anchor is not added again, so repeating a link leaves the
    // note unchanged.
    if (std::find(note.anchors.begin(), note.anchors.end(), id) != note.anchors.end()) return;
    // This copy has to come before the moves below, which give id away.
    if (note_is_target) note.named_first_anchors.push_back(id);
    // The first end linked becomes the target and later ones anchors: linking A, B and A again
    // leaves target A and anchors {B}.
    if (note.target.empty()) note.target = std::move(id);
    else note.anchors.push_back(std::move(id));
}

// A link to a floating note with an alias attaches the other end to the
// note instead of making a relation.
bool attach_to_note(std::string_view source_name, std::string_view target_name, std::int32_t line,
                    ClassGrammarState& state) {
    const std::vector<classdiag::ClassNote>& notes = state.result.model.notes;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const classdiag::ClassNote& note = notes[i];
        if (note.position != NoteSide::Floating || !note.link.empty() || note.alias.empty()) continue;
        // The source name is compared first, so if both ends spell the alias, the note counts as
        // the source.
        const bool note_is_source = note.alias == source_name;
        const bool note_is_target = !note_is_source && note.alias == target_name;
        if (!note_is_source && !note_is_target) continue;
        std::string id = resolve_or_create_class(state, note_is_source ? target_name : source_name, {}, line);
        add_note_link(state.result.model.notes[i], std::move(id), note_is_target);
        if (line >= 0) state.result.line_claims.push_back(line + 1);
        return true;
    }
    return false;
}

// A scanner over one end's text, as the grammar scans.
StatementScanner end_scanner(std::string_view text) {
    return StatementScanner(text, class_keywords(), TokenClass::QualifiedIdentifier, false);
}

}  // namespace

bool is_relation_statement(const Token& first, ClassGrammarState& state) {
    const std::string_view text = statement_text_at(first, state);
    std::string stripped_buffer;
    diagram::plantuml::LinkStyle style;
    BracketGroups groups;
    const std::string_view prepared = strip_bracket_groups(text, stripped_buffer, style, groups);
    std::string located_buffer;
    const RelationArrow m = locate_arrow(prepared, located_buffer);
    const int expected = link_arrow_position(m.text);
    // The sign is tested before the cast, since a negative position would turn into a huge
    // unsigned number. Finding an arrow is not enough: both searches must agree on where it
    // starts.
    return m.found && expected >= 0 && static_cast<std::size_t>(expected) == m.start;
}

// Returns false before touching the model when there is no arrow or either name is empty, so a
// caller can still try another reading of the text. A true result does not mean a relation was
// added, because a note link also returns true.
bool read_relation(std::string_view text, std::int32_t line, ClassGrammarState& state) {
    std::string stripped_buffer;
    diagram::plantuml::LinkStyle style;
    BracketGroups groups;
    const std::string_view prepared = strip_bracket_groups(text, stripped_buffer, style, groups);
    std::string located_buffer;
    RelationArrow m = locate_arrow(prepared, located_buffer);
    if (!m.found) return false;

    const std::string_view source_text = util::trim_ascii(m.text.substr(0, m.start));
    StatementScanner source_scanner = end_scanner(source_text);
    RelationEnd source = read_relation_end(source_scanner.cursor(), RelationSide::source);

    // Kept outside the lambda because the tail is later read from where the target end stopped;
    // optional lets a second attempt build a fresh scanner.
    std::optional<StatementScanner> target_scanner;
    RelationEnd target;
    auto read_target = [&] {
        target_scanner.emplace(util::trim_ascii(m.text.substr(m.end)), class_keywords(),
                               TokenClass::QualifiedIdentifier, false);
        target = read_relation_end(target_scanner->cursor(), RelationSide::target);
    };
    read_target();
    // If nothing after the arrow reads as a name, a shorter arrow is tried once. Only the target
    // is read again, and m is replaced so that its length, direction and end position below belong
    // to the arrow really used.
    if (target.name.empty()) {
        if (const std::optional<RelationArrow> shorter = shorten_arrow(m)) {
            m = *shorter;
            read_target();
        }
    }
    if (source.name.empty() || target.name.empty()) return false;

    for (QualifierGroup& group : groups.qualifiers) {
        // With an arrow spanning positions 6 to 9, a group at 6 or less qualifies the source and
        // one at 9 or more the target; 7 and 8 qualify neither. A later group on the same side
        // replaces an earlier one.
        if (group.position <= m.start) source.qualifier = std::move(group.text);
        else if (group.position >= m.end) target.qualifier = std::move(group.text);
    }

    bool warned = false;
    auto warn_once = [&] {
        // Several pieces may go unread, but one statement gives at most one warning.
        if (warned || line < 0) return;
        state.result.diagnostics.push_back(make_partially_read_warning(line + 1, 1, text));
        warned = true;
    };
    if (groups.style_not_fully_read) warn_once();
    // Text between the source end and the arrow that no piece of the end takes.
    if (!source_scanner.cursor().rest_of_line().empty()) warn_once();

    TokenStream tail_reader(*target_scanner);
    // Notes are tried before any class is resolved; otherwise the note's alias would be passed to
    // resolve_or_create_class as a class name.
    if (attach_to_note(source.name, target.name, line, state)) {
        // The note link keeps no label or style: say so rather than drop them.
        const RelationTail tail = read_relation_tail(tail_reader, style);
        if (!tail.label.empty() || tail.unread || tail.style_not_fully_read || groups.style_seen) warn_once();
        return true;
    }
    const RelationTail tail = read_relation_tail(tail_reader, style);
    if (tail.unread || tail.style_not_fully_read) warn_once();

    // Side 1 is the source and 2 the target; that end becomes a lollipop interface, while the
    // other goes through normal class resolution.
    const int lollipop = lollipop_side(m);
    std::string source_id = lollipop == 1
                                ? classdiag::add_lollipop_interface(state.result.model, state.class_index, source.name)
                                : resolve_or_create_class(state, source.name, {}, line);
    std::string target_id = lollipop == 2
                                ? classdiag::add_lollipop_interface(state.result.model, state.class_index, target.name)
                                : resolve_or_create_class(state, target.name, {}, line);

    ClassRelation r;
    // The count before the push is the index this relation will get: with three relations held,
    // the fourth is r_3 at index 3.
    r.import_name = "r_" + util::decimal_text(state.result.model.relations.size());
    r.kind = m.lollipop ? ClassRelationKind::Link : m.head;
    r.co_head = m.lollipop ? ClassRelationKind::Link : m.other_head;
    r.line_style = m.dotted || style.dashed ? model::LineStyle::Dashed : model::LineStyle::Solid;
    r.bidirectional = m.both_ends;
    // A lollipop keeps its ends as written and has a plain Link at both heads.
    const bool reversed = m.lollipop ? false : m.reversed;
    // Mirrored is an exclusive or: a target-first head and a reversed arrow cancel out, while just
    // one of them sets it. With heads on both ends only the reversal counts.
    r.mirrored = (!m.both_ends && classdiag::target_first_of(m.head)) != reversed;
    // Exchanging the ends turns the hint round too, so the drawn direction stays as written. The
    // length below takes the unturned direction.
    r.direction_hint = reversed ? diagram::opposite_direction(m.direction) : m.direction;
    r.min_length = link_length_of_arrow(m.direction, m.dash_count);
    r.label = tail.label;
    // Moved only now, after style.dashed has been read for the line style.
    r.link_style = std::move(style);
    // Crow feet are found by left and right, so they are put on the written ends before set_ends
    // may exchange them.
    source.crow_foot = m.left_crow_foot;
    target.crow_foot = m.right_crow_foot;
    set_ends(r, reversed, std::move(source_id), std::move(source), std::move(target_id), std::move(target));

    // Needs the final from and to, and must run before r is moved. The first relation on a line
    // keeps the entry.
    if (line >= 0) state.result.relation_at_line.try_emplace(line, r.from + "->" + r.to);
    state.result.model.relations.push_back(std::move(r));
    return true;
}

bool handle_relation_statement(const Token& first, ClassGrammarState& state) {
    const std::size_t before = state.result.model.relations.size();
    const bool ok = read_relation(statement_text_at(first, state), first.line - 1, state);
    if (!ok) return false;
    // A note link succeeds without adding a relation, so last_relation then keeps its earlier
    // value.
    if (state.result.model.relations.size() > before) {
        state.last_relation = before;
        record_statement_span(state, first.line, first.line, text::relation_key(util::decimal_text(before)), false);
    }
    return true;
}

// Reads "(A, B) .. C" with the cursor just after the opening parenthesis. The early returns leave
// the cursor where it was; once it has moved, failure has to go through rewind_to.
bool handle_association_class(const Token& first, ClassGrammarState& state) {
    if (first.kind != TokenKind::open_paren) return false;
    const ScanMark mark = state.scanner.mark();
    Cursor& cursor = state.scanner.cursor();
    const std::string_view rest = cursor.rest_of_line();
    const std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return false;
    const std::string_view pair = util::trim_ascii(rest.substr(0, close));
    const std::size_t comma = pair.find(',');
    if (pair.empty() || comma == std::string_view::npos) return false;
    const std::string_view first_name = util::trim_ascii(pair.substr(0, comma));
    const std::string_view second_name = util::trim_ascii(pair.substr(comma + 1));

    // Steps over the closing parenthesis as well: for "A, B) .. C" close is 4, so five characters
    // are passed.
    for (std::size_t i = 0; i <= close; ++i) cursor.advance();
    cursor.skip_blanks();
    const std::size_t arrow_start = cursor.pos;
    const char line_char = cursor.peek();
    // The arrow is a run of one character. In "-. C" the run stops after the dash, the next
    // character is not blank, and the statement is rejected.
    if (line_char == '-' || line_char == '.')
        while (cursor.peek() == line_char) cursor.advance();
    const std::string_view arrow = cursor.text().substr(arrow_start, cursor.pos - arrow_start);
    const std::string_view after = cursor.rest_of_line();
    const std::string_view class_name = util::trim_ascii(after);
    if (arrow.empty() || after.empty() || !is_blank(after.front()) || class_name.empty() || first_name.empty() ||
        second_name.empty()) {
        rewind_to(mark, state);
        return false;
    }

    classdiag::AssocClassBinding binding;
    // A name that does not resolve is stored as written.
    binding.class_a = resolve_name_or_raw(first_name, state);
    binding.class_b = resolve_name_or_raw(second_name, state);
    binding.assoc_class = resolve_name_or_raw(class_name, state);
    binding.link = std::string(arrow);
    // The key is built from binding.assoc_class, so this must precede the move.
    record_statement_span(state, first.line, first.line, text::setting_key("assoc:" + binding.assoc_class), false);
    state.result.model.assoc_bindings.push_back(std::move(binding));
    return true;
}

}  // namespace diagram::parser::plantuml
