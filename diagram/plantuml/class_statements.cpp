/*
 * Turns the lines of a PlantUML class diagram that declare classes, add members or open and close
 * packages and together blocks into entries of state.result. A handler that returns false has
 * either not moved the scanner or has rewound it to its mark, so the same line can be offered to
 * another reader. A class declaration commits its header first, then adds its inheritance
 * relations, then deals with a body. When the body runs over several lines, body_class,
 * body_owner, body_line and in_class_body carry it from the declaration to read_class_body_line,
 * which clears the state at the closing brace. Member ids come from the current list length, so
 * spans must be recorded before the member is appended.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include <algorithm>
#include <variant>

#include "diagram/classdiag/class_member_parser.hpp"
#include "diagram/classdiag/class_queries.hpp"
#include "diagram/plantuml/color_spec.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "class_grammar_scan.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using namespace class_scan;

// The token's line after the token.
std::string_view rest_after(const Token& token, const ClassGrammarState& state) {
    // Token columns count from 1, so the offset is column - 1 plus the token's length; a column
    // below 1 is treated as 1. A token that ends the line gives an empty view.
    const std::string_view line = state.scanner.line_text(token.line);
    const std::size_t at = static_cast<std::size_t>(std::max(token.column, 1) - 1) + token.text.size();
    return at < line.size() ? line.substr(at) : std::string_view{};
}

// Pending tokens are dropped first, since they were read from beyond the new position. The offset
// is the line's start plus column - 1: column 5 on a line that starts at offset 100 resets the
// scanner to 104.
void move_to_token(const Token& token, ClassGrammarState& state) {
    state.reader.take_pending();
    const std::size_t start = state.scanner.line_index().offset_of_line(static_cast<std::size_t>(token.line)) +
                              static_cast<std::size_t>(std::max(token.column, 1) - 1);
    state.scanner.reset_to({start, token.line, std::max(token.column, 1), false});
}

void warn_partially_read(const Token& token, ClassGrammarState& state) {
    add_partially_read_warning(state.result.diagnostics, token.line, token.column,
                               state.scanner.line_text(token.line));
}

// Two equal marks at the start are enough, so "--", "==" and "-- title --" are dividers, while "-"
// and "-." are not.
bool is_divider(std::string_view text) noexcept {
    return text.size() >= 2 && std::string_view("-.=_").find(text[0]) != std::string_view::npos && text[1] == text[0];
}

// Position of the "}" that ends a body line at depth 0, if any.
std::optional<std::size_t> body_end_brace(std::string_view text) noexcept {
    // Braces inside a member are balanced out, so a modifier does not end the body. In "{abstract}
    // run() }" the depth goes to 1 and back to 0, and the last brace, at index 17, is the one
    // returned.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}') {
            if (depth == 0) return i;
            --depth;
        }
    }
    return std::nullopt;
}

// Some body line after `line` closes the body before "@enduml" or the end.
bool body_closes_after(std::int32_t line, ClassGrammarState& state) {
    // An earlier scan from no_body_closer_after found no closing line, so the same line or a later
    // one gets its answer without a new scan. This keeps many unclosed bodies from each walking
    // the rest of the text. Zero means that no scan has failed yet.
    if (state.no_body_closer_after > 0 && line >= state.no_body_closer_after) return false;
    const auto count = static_cast<std::int32_t>(state.scanner.line_index().line_count());
    for (std::int32_t n = line + 1; n <= count; ++n) {
        const std::string_view text = util::trim_ascii(state.scanner.line_text(n));
        // Dividers are skipped because read_class_body_line tests for them before it looks for a
        // brace: a "}" within a divider line would not end the body there, so it must not count
        // here.
        if (text.empty() || text.starts_with('\'') || is_divider(text)) continue;
        if (text.starts_with("@enduml")) break;
        if (body_end_brace(text)) return true;
    }
    state.no_body_closer_after = line;
    return false;
}

// Returns a copy, so the id stays usable while more classes are added to the list. A position past
// the end gives an empty string.
std::string class_id_at(std::size_t position, const ClassGrammarState& state) {
    const auto& classes = state.result.model.classes;
    return position < classes.size() ? classes[position].id : std::string();
}

// The relation runs from the child to its parent. Its import name uses the list size before the
// push, so the first relation of the model is "r_0".
void add_inheritance(const std::string& from, const std::string& to, bool dashed, ClassGrammarState& state) {
    auto& relations = state.result.model.relations;
    classdiag::ClassRelation r;
    r.import_name = "r_" + util::decimal_text(relations.size());
    r.from = from;
    r.to = to;
    r.kind = classdiag::ClassRelationKind::Inheritance;
    r.co_head = classdiag::ClassRelationKind::Link;
    r.line_style = dashed ? model::LineStyle::Dashed : model::LineStyle::Solid;
    r.min_length = 1;
    relations.push_back(std::move(r));
}

// The end of a class statement: text left on the line is reported once.
void finish_class_statement(ClassGrammarState& state) {
    // The token that ends the statement is pushed back on every path, so the next reader still
    // sees the line end, comment, closing brace or end marker.
    Token t = state.reader.next();
    switch (t.kind) {
        case TokenKind::close_brace:
            // With a block open, this brace belongs to that block and is no leftover of the class
            // statement.
            if (!state.block_stack.empty()) break;
            warn_partially_read(t, state);
            break;
        case TokenKind::end_uml:
            // An end marker in the first column stands on its own line; further right it shares
            // the line with the class and is reported.
            if (t.column < 2) break;
            warn_partially_read(t, state);
            break;
        case TokenKind::comment:
        case TokenKind::line_end:
        case TokenKind::end_of_text: break;
        default:
            warn_partially_read(t, state);
            // One warning covers the whole line, so the other leftover tokens are skipped without
            // a report, up to one that a later reader has to act on.
            for (;;) {
                t = state.reader.next();
                if (t.kind == TokenKind::end_uml || t.kind == TokenKind::close_brace || t.kind == TokenKind::comment ||
                    t.kind == TokenKind::line_end || t.kind == TokenKind::end_of_text)
                    break;
            }
            break;
    }
    state.reader.push_back(t);
}

// "{" was read: a one-line body, or a body left open for the lines after.
// False when the body stays open.
bool read_class_body_opening(const Token& first, const Token& brace, ClassGrammarState& state) {
    const std::string_view rest = line_rest(state.scanner);
    if (const std::size_t close = rest.find('}'); close != std::string_view::npos) {
        const std::string_view inner = util::trim_ascii(rest.substr(0, close));
        // body_class must already point at the committed class, as a one-line body adds its single
        // member right here. An empty body such as "{ }" adds nothing but still counts as closed.
        if (!inner.empty() && state.body_class < state.result.model.classes.size()) {
            structure::ClassMember member =
                classdiag::parse_class_member(diagram::plantuml::unescape_line_text(inner), false);
            if (classdiag::member_entry_present(member)) {
                append_member(std::move(member), state.result.model.classes[state.body_class].members);
            }
        }
        // Moves just past the brace, so the caller can check what follows it on the line.
        advance(state.scanner, close + 1);
        return true;
    }
    // Only the first character that is not blank matters: a quote starts a comment and is
    // accepted, anything else brings a warning and is not added as a member. The rest begins one
    // column after the brace, so in "class A { foo" the brace is in column 9, i is 1 and the
    // warning points at column 11.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\r') continue;
        if (rest[i] != '\'') {
            add_partially_read_warning(state.result.diagnostics, brace.line, brace.column + 1 + static_cast<int>(i),
                                       state.scanner.line_text(brace.line));
        }
        break;
    }
    // Owner and line are set before the check because report_unclosed_body builds its message and
    // position from them.
    state.body_owner = class_id_at(state.body_class, state);
    state.body_line = first.line;
    if (!body_closes_after(first.line, state)) {
        // Lines after a body that nothing closes stay statements of their own.
        report_unclosed_body(state);
        state.body_owner.clear();
        return false;
    }
    // From here on body lines belong to body_class, until read_class_body_line meets the closing
    // brace and resets the flag.
    state.in_class_body = true;
    return false;
}

}  // namespace

// --- Members -------------------------------------------------------------------

std::string next_member_id(const std::vector<structure::ClassMember>& members) {
    // Ids follow the list length: an empty list gives "m1", two members give "m3". The result is
    // the id of the member to be appended next, so it holds only until the list changes.
    return "m" + util::decimal_text(members.size() + 1);
}

// Takes over the member and gives it its id. ClassMember is a variant, so the id is set through a
// visit, which requires an id field in each alternative.
void append_member(structure::ClassMember&& member, std::vector<structure::ClassMember>& members) {
    std::string id = next_member_id(members);
    std::visit([&](auto& alternative) { alternative.id = std::move(id); }, member);
    members.push_back(std::move(member));
}

void add_member_line(std::string_view text, const std::string& owner, std::int32_t line, ClassGrammarState& state,
                     std::vector<structure::ClassMember>& members) {
    structure::ClassMember member = classdiag::parse_class_member(diagram::plantuml::unescape_line_text(text), false);
    // Text that yields no member leaves before an id is used, so it makes no gap in the numbering
    // and records no span.
    if (!classdiag::member_entry_present(member)) return;
    // Must come before the append: the key uses next_member_id, and append_member calculates the
    // same id from the same list length. After the push the key would name the following member.
    record_statement_span(state, line, line, text::member_key(owner, next_member_id(members)), false);
    append_member(std::move(member), members);
}

// Handles one line of an open body as a divider, as a closing line with or without a member before
// the brace, or as a plain member.
void read_class_body_line(const Token& first, ClassGrammarState& state) {
    // The text is taken before the pending tokens are dropped and the scanner uses up the rest of
    // the line.
    const std::string_view text = statement_text_at(first, state);
    state.reader.take_pending();
    (void)state.scanner.rest_of_line_view();
    state.scanner.clear_label_mode();
    state.result.class_at_line.emplace(first.line - 1, state.body_owner);
    auto& classes = state.result.model.classes;
    if (state.body_class >= classes.size()) return;
    // A copy, because body_owner is cleared at the closing brace while the owner is still needed
    // for the last span.
    const std::string owner = state.body_owner;
    // Tested before the brace search, so a brace in a divider is part of its text.
    // body_closes_after relies on the same order.
    if (is_divider(text)) {
        auto& members = classes[state.body_class].members;
        record_statement_span(state, first.line, first.line, text::member_key(owner, next_member_id(members)), false);
        append_member(structure::ClassMemberDivider{std::string(text), {}}, members);
        return;
    }
    // A member may share the line with the closing brace: "run() }" first adds "run()" and then
    // ends the body.
    if (const std::optional<std::size_t> close = body_end_brace(text)) {
        const std::string_view before = util::trim_ascii(text.substr(0, *close));
        if (!before.empty()) add_member_line(before, owner, first.line, state, classes[state.body_class].members);
        state.in_class_body = false;
        state.body_owner.clear();
        // The closing line is recorded under the class's own key, not under a member key.
        record_statement_span(state, first.line, first.line, text::escape_leading_marker(owner), true);
        return;
    }
    if (!text.empty()) add_member_line(text, owner, first.line, state, classes[state.body_class].members);
}

// Reads body_owner and body_line, so it has to run before the owner is cleared.
void report_unclosed_body(ClassGrammarState& state) {
    const std::string_view line = state.scanner.line_text(state.body_line);
    // The error points at the first visible character: "  class A {" gives column 3. On a blank
    // line the search finds nothing and the minimum limits the offset to the line's length.
    const std::size_t lead = std::min(line.find_first_not_of(" \t"), line.size());
    ParseError e;
    e.line = state.body_line;
    e.column = static_cast<std::int32_t>(lead) + 1;
    e.end_line = state.body_line;
    e.message = "Unclosed class body for '" + state.body_owner + "'";
    e.severity = Severity::Error;
    e.kind = ParseErrorKind::Syntax;
    state.result.diagnostics.push_back(std::move(e));
}

// Reads "Name : member" outside a body. It returns true once the class is found, even if the
// member text turns out to hold no entry, since add_member_line then simply adds nothing.
bool handle_member_statement(const Token& first, ClassGrammarState& state) {
    const ScanMark mark = state.scanner.mark();
    const bool quoted = first.kind == TokenKind::string;
    std::string_view name;
    if (quoted) {
        name = first.text;
        state.reader.rewind_pending();
    } else {
        // A bare name is read again from its first character, because take_name may join more
        // characters into one name than the first token holds.
        move_to_token(first, state);
        skip_blanks(state.scanner);
        name = take_name(state.scanner, TokenClass::BareWord);
    }
    const std::string_view rest = line_rest(state.scanner);
    std::size_t colon = 0;
    while (colon < rest.size() && is_blank(rest[colon])) ++colon;
    // The colon needs a blank on both sides and text after it. For "A : x" the rest is " : x" and
    // colon is 1; "A: x" fails with colon 0, and "A :" at the line's end fails the length check.
    if (name.empty() || colon == 0 || colon + 1 >= rest.size() || rest[colon] != ':' || !is_blank(rest[colon + 1])) {
        rewind_to(mark, state);
        return false;
    }
    std::optional<std::string> id = resolve_class_reference(state, name);
    // An unknown name creates a class only if it is quoted or is a qualified identifier over its
    // whole length, so other text with a colon in it does not add classes to the model.
    if (!id && (quoted || token_length(name, 0, TokenClass::QualifiedIdentifier) == name.size())) {
        id = resolve_or_create_class(state, name, {}, first.line - 1);
    }
    // Looked up only now, as the step above may have added the class to the index.
    const auto found = id ? state.class_index.find(*id) : state.class_index.end();
    if (found == state.class_index.end()) {
        rewind_to(mark, state);
        return false;
    }
    state.result.class_at_line.emplace(first.line - 1, *id);
    const std::string_view member = util::trim_ascii(rest.substr(colon + 1));
    advance(state.scanner, rest.size());
    state.scanner.clear_label_mode();
    add_member_line(member, *id, first.line, state, state.result.model.classes[found->second].members);
    return true;
}

// --- Packages, together blocks and closing braces ----------------------------

std::string_view group_keyword_of(const Token& token) {
    if (token.kind == TokenKind::keyword) {
        return token.keyword == "package" || token.keyword == "namespace" ? token.keyword : std::string_view{};
    }
    if (token.kind == TokenKind::word) return classdiag::match_package_keyword(token.text);
    return {};
}

bool handle_package_statement(const Token& first, ClassGrammarState& state) {
    const std::string_view keyword = group_keyword_of(first);
    if (keyword.empty()) return false;
    const std::string_view after = rest_after(first, state);
    // The keyword must be followed by a blank; at the line's end or right before another character
    // it does not start a package here.
    if (after.empty() || !is_blank(after[0])) return false;
    const ScanMark mark = state.scanner.mark();
    const bool package_word = keyword == "package" || keyword == "namespace";
    classdiag::ClassNamespace record;
    record.keyword = std::string(keyword);
    state.reader.rewind_pending();
    skip_blanks(state.scanner);
    std::string name;
    bool quoted = false;
    if (!state.scanner.at_end() && state.scanner.cursor().peek() == '"') {
        const Token t = state.reader.next();
        name = std::string(t.text);
        quoted = true;
    } else {
        name = std::string(take_name(state.scanner, TokenClass::BareWord));
    }
    Token t;
    // Stereotype, colour and alias are accepted in any order. The loop ends at the first token
    // that is none of these, or at a second colour, and that token decides below whether a block
    // opens.
    for (;;) {
        if (record.stereotype.empty()) {
            if (const std::optional<std::vector<std::string>> group = read_stereotype_group(state)) {
                if (!group->empty()) {
                    // A lone stereotype that names a deployment keyword replaces the keyword of a
                    // package or namespace and is not stored as a stereotype. In other cases only
                    // the first entry of the group is kept.
                    const std::string_view kind = classdiag::match_deployment_keyword(group->front());
                    if (group->size() == 1 && package_word && !kind.empty()) record.keyword = std::string(kind);
                    else record.stereotype = group->front();
                }
                continue;
            }
        }
        t = state.reader.next();
        if (t.kind == TokenKind::hash && record.fill.empty()) {
            const std::string_view colour = state.scanner.take_color_spec();
            // The hash was read as its own token, so it is put back in front before the fill is
            // normalised.
            record.fill = canonical_fill_text("#" + std::string(colour));
            continue;
        }
        if (t.kind == TokenKind::keyword && t.keyword == "as") {
            // read_alias_clause expects to read "as" itself, so the token goes back first.
            state.reader.push_back(t);
            const AliasClause alias = read_alias_clause(state.reader, TokenClass::BareWord);
            if (alias.name) record.alias = *alias.name;
            continue;
        }
        break;
    }
    // Only "package" and "namespace" may stand without a brace. package_word holds the word as
    // written, so a keyword replaced by a stereotype does not change this test. Nothing has been
    // declared yet, so the rewind leaves no package behind.
    if (t.kind != TokenKind::open_brace && !package_word) {
        rewind_to(mark, state);
        return false;
    }
    const std::size_t position = declare_package(state, name, quoted, std::move(record));
    record_statement_span(state, first.line, first.line,
                          text::escape_leading_marker(state.result.model.namespaces[position].id), false);
    if (t.kind == TokenKind::open_brace) {
        open_package_block(state, position);
        // The block has to be open before the rest of the line is read, since that rest may
        // already hold its closing brace.
        read_inline_block_rest(first.line - 1, state);
    } else {
        state.reader.push_back(t);
    }
    return true;
}

bool handle_together_statement(const Token& first, ClassGrammarState& state) {
    if (first.kind != TokenKind::keyword || first.keyword != "together") return false;
    const std::string_view rest = rest_after(first, state);
    // The word must end here: only a blank, a brace or the end of the line may follow it.
    if (!rest.empty() && !is_blank(rest[0]) && rest[0] != '{') return false;
    if (!rest.empty() && rest.find('{') != std::string_view::npos) {
        const ScanMark mark = state.scanner.mark();
        const Token t = state.reader.next();
        // A brace somewhere on the line is not enough, it has to be the very next token; "together
        // x {" is turned down.
        if (t.kind != TokenKind::open_brace) {
            rewind_to(mark, state);
            return false;
        }
        // The key uses the number of together blocks counted before this one is opened.
        record_statement_span(state, first.line, first.line, classdiag::together_key(state.result.model.togethers.size()),
                              false);
        open_together_block(state);
        read_inline_block_rest(first.line - 1, state);
        return true;
    }
    // Without a brace no block is opened; the line is kept as raw text and still counts as
    // handled.
    state.result.raw_lines.push_back(together_line_text(first, state));
    return true;
}

// Reads what follows an opening brace on the same line; line counts from 0. For "package A { class
// B }" the class is declared at depth 0, the brace then closes A, and the line end returns. Braces
// opened within the rest only raise the depth, so their partners do not close a block.
void read_inline_block_rest(std::int32_t line, ClassGrammarState& state) {
    int depth = 0;
    for (;;) {
        const Token t = state.reader.next();
        switch (t.kind) {
            case TokenKind::line_end:
            case TokenKind::end_of_text: return;
            // Pushed back, because the end of the diagram must also be seen by the caller; a line
            // end is simply used up.
            case TokenKind::end_uml: state.reader.push_back(t); return;
            case TokenKind::comment: read_comment(t, state); continue;
            case TokenKind::open_brace: ++depth; continue;
            case TokenKind::close_brace:
                if (depth == 0) close_innermost_block(state);
                else --depth;
                continue;
            default: break;
        }
        if (depth == 0 && parse_inline_class_declaration(t, line, state)) continue;
        warn_partially_read(t, state);
    }
}

bool handle_closing_brace(const Token& first, ClassGrammarState& state) {
    if (first.kind != TokenKind::close_brace) return false;
    const ScanMark mark = state.scanner.mark();
    // Braces are counted before any block is closed. If other text follows them, the rewind then
    // leaves the open blocks untouched; "}}" alone on a line closes two.
    std::size_t braces = 1;
    Token t = state.reader.next();
    while (t.kind == TokenKind::close_brace) {
        ++braces;
        t = state.reader.next();
    }
    if (t.kind != TokenKind::line_end && t.kind != TokenKind::end_of_text && t.kind != TokenKind::end_uml &&
        t.kind != TokenKind::comment) {
        rewind_to(mark, state);
        return false;
    }
    state.reader.push_back(t);
    for (std::size_t i = 0; i < braces; ++i) close_innermost_block(state);
    return true;
}

// --- Class declarations --------------------------------------------------------

bool handle_class_statement(const Token& first, ClassGrammarState& state) {
    const ScanMark mark = state.scanner.mark();
    if (read_class_statement(first, state)) return true;
    rewind_to(mark, state);
    return false;
}

bool read_class_statement(const Token& first, ClassGrammarState& state) {
    const std::string_view source_line = state.scanner.line_text(first.line);
    const std::size_t at = static_cast<std::size_t>(std::max(first.column, 1) - 1);
    const std::string_view from_first = at < source_line.size() ? source_line.substr(at) : std::string_view{};
    const bool circle = from_first.size() > 2 && from_first.starts_with("() ");
    const bool diamond = from_first.size() > 2 && from_first.starts_with("<> ");
    ClassHeader header;
    if (circle || diamond) {
        move_to_token(first, state);
        // Steps over the two characters of "()" or "<>", so that the name comes next.
        advance(state.scanner, 2);
        header.kind = circle ? "circle" : "diamond";
        header.shape = circle ? classdiag::ClassFigure::Circle : classdiag::ClassFigure::AssociationDiamond;
    } else if (std::optional<ClassHeader> read = parse_class_keyword(first, state)) {
        header = std::move(*read);
    } else {
        return false;
    }
    state.reader.rewind_pending();
    skip_blanks(state.scanner);
    std::string name;
    bool named = false;
    const bool quote_next = !state.scanner.at_end() && state.scanner.cursor().peek() == '"';
    if (circle && quote_next) {
        // A circle's name may itself contain quotes. For the rest "a" and "b" in quotes, the text
        // after the second quote is no alias, stereotype, colour, tag or body, so all between the
        // first and the last quote becomes the name. If such a clause follows, the normal quoted
        // path below reads it.
        const std::string_view rest = util::trim_ascii_right(line_rest(state.scanner));
        const std::size_t first_close = rest.find('"', 1);
        if (rest.size() > 1 && rest.back() == '"' && first_close != std::string_view::npos &&
            first_close + 1 < rest.size()) {
            const std::string_view after = util::trim_ascii(rest.substr(first_close + 1));
            if (!after.starts_with("as ") && !after.starts_with("<<") && !after.starts_with('#') &&
                !after.starts_with('$') && !after.starts_with('{')) {
                name = std::string(rest.substr(1, rest.size() - 2));
                header.label = diagram::plantuml::unescape_line_text(name);
                advance(state.scanner, line_rest(state.scanner).size());
                named = true;
            }
        }
    }
    if (!named && quote_next) {
        const Token t = state.reader.next();
        const std::string_view text = state.scanner.text();
        // The token's text is a view into the scanner's text, so the pointer difference gives its
        // offset. The character after it must be the closing quote, otherwise the string was never
        // ended and the line is refused.
        const std::size_t end = static_cast<std::size_t>(t.text.data() - text.data()) + t.text.size();
        if (t.kind != TokenKind::string || end >= text.size() || text[end] != '"') return false;
        header.label = diagram::plantuml::unescape_line_text(t.text);
        const AliasClause alias = read_alias_clause(state.reader, TokenClass::BareWord);
        // With an alias, the alias becomes the name and the quoted text stays the label; without
        // one, the quoted text serves as both.
        name = alias.name ? *alias.name : std::string(t.text);
        header.generics = read_generic_parameters(state);
        if (name.empty()) return false;
    } else if (!named) {
        name = std::string(take_name(state.scanner, TokenClass::BareWord));
        if (name.empty()) return false;
        header.generics = read_generic_parameters(state);
        const ScanMark before_alias = state.scanner.mark();
        const AliasClause alias = read_alias_clause(state.reader, TokenClass::BareWord);
        // After a bare name, "as" is used only if it brings a label. Otherwise the scanner goes
        // back to before "as", and the clause is left for the steps that follow.
        if (alias.has_as && alias.label) header.label = *alias.label;
        else if (alias.has_as) rewind_to(before_alias, state);
        // Type parameters may also stand after the alias, but do not replace those read before it.
        if (header.generics.empty()) header.generics = read_generic_parameters(state);
    }
    if (name.starts_with(':')) return false;
    parse_class_decorations(header, state);
    parse_inheritance_clauses(header, state);
    header.name = std::move(name);
    // Both lists are moved out first, because the header itself is given away to
    // commit_class_header.
    std::vector<std::string> extends = std::move(header.extends);
    std::vector<std::string> implements = std::move(header.implements);
    const std::int32_t line = first.line - 1;
    state.body_class = commit_class_header(std::move(header), line, state);
    // The id is copied before the parents are resolved, as that may add classes to the list.
    const std::string id = class_id_at(state.body_class, state);
    for (const std::string& parent : extends) {
        add_inheritance(id, resolve_or_create_class(state, parent, {}, line), false, state);
    }
    // Parents under "implements" are created as interfaces if they are new, and their relation is
    // dashed rather than solid.
    for (const std::string& interface : implements) {
        add_inheritance(id, resolve_or_create_class(state, interface, "interface", line), true, state);
    }
    const Token t = state.reader.next();
    if (t.kind == TokenKind::open_brace) {
        // False means that the lines after this one are read separately, so the check for leftover
        // text is skipped; the declaration itself still succeeded.
        if (!read_class_body_opening(first, t, state)) return true;
    } else {
        state.reader.push_back(t);
    }
    finish_class_statement(state);
    return true;
}

}  // namespace diagram::parser::plantuml
