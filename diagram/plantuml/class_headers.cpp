/*
 * Reads the parts of a class declaration's header and writes them into the model's class list.
 * parse_class_keyword starts a ClassHeader with kind, figure and visibility, the decoration and
 * inheritance readers add to it, and commit_class_header creates the class or updates the one
 * already known by that id. parse_inline_class_declaration is a shorter route that goes straight
 * from keyword or marker to a named class. Tokens from state.reader and raw characters from
 * state.scanner share one position, so a pushed-back token must be rewound before raw text is
 * read.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include <algorithm>

#include "diagram/classdiag/declaration_keywords.hpp"
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/stereotypes.hpp"
#include "class_grammar_scan.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using namespace class_scan;

// Pieces between the commas that stand outside angle brackets, empty ones dropped.
void split_outside_brackets(std::string_view name, std::vector<std::string>& out) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        // An extra comma after the last character closes the final piece: "Map<K,V>,List" gives
        // "Map<K,V>" at index 8 and "List" at the end.
        const char c = i < name.size() ? name[i] : ',';
        if (c == '<') ++depth;
        else if (c == '>' && depth > 0) --depth;
        else if (c == ',' && depth == 0) {
            if (i > start) out.emplace_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
}

// The "()" or "<>" short form at the token: its kind and shape.
struct ShortForm {
    std::string_view kind;
    classdiag::ClassFigure shape;
};

// Looks at the raw line without moving the cursor. The marker must be followed by a space, so "()
// Name" matches but "()Name" and a bare "()" do not.
std::optional<ShortForm> short_form_at(const Token& first, const ClassGrammarState& state) {
    const std::string_view line = state.scanner.line_text(first.line);
    const std::size_t at = static_cast<std::size_t>(std::max(first.column, 1) - 1);
    // The first test keeps the subtraction in the second from wrapping below zero, and the second
    // makes at + 2 a valid index.
    if (at >= line.size() || line.size() - at <= 2 || line[at + 2] != ' ') return std::nullopt;
    const std::string_view marker = line.substr(at, 2);
    if (marker == "()") return ShortForm{"circle", classdiag::ClassFigure::Circle};
    if (marker == "<>") return ShortForm{"diamond", classdiag::ClassFigure::AssociationDiamond};
    return std::nullopt;
}

// Puts the cursor just after the two marker characters at the token.
void move_past_marker(const Token& first, ClassGrammarState& state) {
    // A pending token belongs to the old position, so it is taken out before the scanner is moved;
    // otherwise the reader could hand it out again.
    state.reader.take_pending();
    const auto& lines = state.scanner.line_index();
    const std::size_t start = lines.offset_of_line(static_cast<std::size_t>(first.line)) +
                              static_cast<std::size_t>(std::max(first.column, 1) - 1);
    state.scanner.reset_to({start, first.line, std::max(first.column, 1), false});
    advance(state.scanner, 2);
}

}  // namespace

// Gives the comma-separated names of a "<<...>>" group, or nullopt without consuming it when the
// group does not open here or does not close on this line. "<<>>" yields one empty name, not an
// empty list.
std::optional<std::vector<std::string>> read_stereotype_group(ClassGrammarState& state) {
    state.reader.rewind_pending();
    const std::string_view rest = line_rest(state.scanner);
    std::size_t open = 0;
    while (open < rest.size() && is_blank(rest[open])) ++open;
    if (!rest.substr(open).starts_with("<<")) return std::nullopt;
    const std::size_t close = rest.find(">>", open + 2);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inner = rest.substr(open + 2, close - open - 2);
    std::vector<std::string> out;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= inner.size(); ++i) {
        const char c = i < inner.size() ? inner[i] : ',';
        // Commas inside parentheses do not split: "(A,red) entity, table" gives "(A,red) entity"
        // and "table".
        if (c == '(') ++depth;
        else if (c == ')' && depth > 0) --depth;
        else if (c == ',' && depth == 0) {
            out.emplace_back(util::trim_ascii(inner.substr(start, i - start)));
            start = i + 1;
        }
    }
    // Counted from the start of rest, so the advance covers leading blanks, the group and the
    // blanks behind it.
    std::size_t after = close + 2;
    while (after < rest.size() && is_blank(rest[after])) ++after;
    advance(state.scanner, after);
    return out;
}

// Breaks each keyword prefix into its runs of letters, so a two-word prefix gives two entries.
// Words shared by several rows are pushed once per row, and the views point into the table's text
// rather than owning a copy.
void collect_class_keyword_words(std::vector<std::string_view>& words) {
    for (const classdiag::PlantumlKeywordRow& row : classdiag::plantuml_keyword_table()) {
        const std::string_view text = row.prefix;
        std::size_t i = 0;
        while (i < text.size()) {
            if (!util::is_ascii_letter(text[i])) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < text.size() && util::is_ascii_letter(text[i])) ++i;
            words.push_back(text.substr(start, i - start));
        }
    }
    // parse_inheritance_clauses recognises extends and implements only as keyword tokens, not as
    // plain names.
    for (std::string_view w : {"extends", "implements", "namespace", "package", "together"}) words.push_back(w);
}

// May consume tokens and still return nullopt, so the caller has to hold a mark and rewind, as
// parse_inline_class_declaration does.
std::optional<ClassHeader> parse_class_keyword(const Token& first, ClassGrammarState& state) {
    ClassHeader header;
    Token keyword = first;
    if (first.text.size() == 1 && std::string_view("+-#~").find(first.text[0]) != std::string_view::npos) {
        keyword = state.reader.next();
        // The visibility sign must touch the keyword: "+class" is accepted, while in "+ class" the
        // column is off by one.
        if (keyword.line != first.line || keyword.column != first.column + 1) return std::nullopt;
        header.visibility = structure::visibility_of_char(first.text[0]);
    }
    if (keyword.kind != TokenKind::keyword) return std::nullopt;
    std::string_view spelling = keyword.keyword;
    // The word class after abstract is consumed but spelling stays "abstract", so both forms
    // select the same row. Any other token is given back, as it may be the class name.
    if (spelling == "abstract") {
        const ScanMark mark = state.scanner.mark();
        const Token next = state.reader.next();
        if (next.kind != TokenKind::keyword || next.keyword != "class") rewind_to(mark, state);
    }
    const std::string_view rest = line_rest(state.scanner);
    if (rest.empty() || (!is_blank(rest[0]) && rest[0] != '{')) return std::nullopt;
    // A tab counts as a space here, because the separator is compared with the last character of
    // the row's prefix.
    const char separator = rest[0] == '{' ? '{' : ' ';
    for (const classdiag::PlantumlKeywordRow& row : classdiag::plantuml_keyword_table()) {
        const std::string_view prefix = row.prefix;
        // The prefix has to be the spelling plus exactly one separator: "class" before a brace
        // matches only "class{". The length test keeps a longer keyword with the same beginning
        // from matching.
        if (prefix.size() == spelling.size() + 1 && prefix.starts_with(spelling) && prefix.back() == separator) {
            header.kind = std::string(row.annotation);
            header.shape = classdiag::parse_plantuml_figure_keyword(header.kind);
            return header;
        }
    }
    return std::nullopt;
}

// Returns the text inside the outer angle brackets, without them. An unclosed bracket gives an
// empty string and consumes nothing, whereas "<>" also gives an empty string but is passed over.
std::string read_generic_parameters(ClassGrammarState& state) {
    state.reader.rewind_pending();
    const std::string_view rest = line_rest(state.scanner);
    std::size_t open = 0;
    while (open < rest.size() && is_blank(rest[open])) ++open;
    // A double "<<" opens a stereotype and is left for read_stereotype_group.
    if (open >= rest.size() || rest[open] != '<' || (open + 1 < rest.size() && rest[open + 1] == '<')) return {};
    int depth = 0;
    for (std::size_t i = open; i < rest.size(); ++i) {
        if (rest[i] == '<') {
            ++depth;
        } else if (rest[i] == '>') {
            // For "<K, List<V>>" the first closing bracket lowers the depth from 2 to 1 and the
            // second ends the scan, giving "K, List<V>".
            if (depth == 1) {
                advance(state.scanner, i + 1);
                return std::string(rest.substr(open + 1, i - open - 1));
            }
            --depth;
        }
    }
    return {};
}

// Takes the clauses in either order and as often as they occur; the first token that starts
// neither is pushed back for the next reader.
void parse_inheritance_clauses(ClassHeader& header, ClassGrammarState& state) {
    for (;;) {
        const Token t = state.reader.next();
        std::vector<std::string>* target = nullptr;
        if (t.kind == TokenKind::keyword && t.keyword == "extends") target = &header.extends;
        else if (t.kind == TokenKind::keyword && t.keyword == "implements") target = &header.implements;
        if (target == nullptr) {
            state.reader.push_back(t);
            return;
        }
        std::vector<std::string> names;
        for (;;) {
            state.reader.rewind_pending();
            skip_blanks(state.scanner);
            std::string name(take_name(state.scanner, TokenClass::BareWord));
            const std::string generics = read_generic_parameters(state);
            // The generics are joined on before the split so that their commas stay protected:
            // name "A,B" with generics "C,D" becomes "A" and "B<C,D>".
            if (!generics.empty()) name += "<" + generics + ">";
            split_outside_brackets(name, names);
            skip_blanks(state.scanner);
            if (!state.scanner.at_end() && state.scanner.cursor().peek() == ',') {
                state.scanner.cursor().advance();
                continue;
            }
            // A comma may have been taken as the end of the name itself, in which case another
            // name follows after the blanks.
            if (!name.empty() && name.back() == ',') continue;
            break;
        }
        append_unique(*target, std::move(names));
    }
}

// Accepts one stereotype group and any number of colours and tags, in any order. Each pass has to
// consume something, or the loop ends with the unused token left pending.
void parse_class_decorations(ClassHeader& header, ClassGrammarState& state) {
    bool stereotype_read = false;
    for (;;) {
        bool read = false;
        if (!stereotype_read) {
            if (const std::optional<std::vector<std::string>> group = read_stereotype_group(state)) {
                stereotype_read = true;
                read = true;
                if (!group->empty()) {
                    // Only the first name of the group is used. If it carries no spot and no
                    // keyword has set a kind, the stereotype also serves as the kind.
                    const StereotypeSpotText spot = read_stereotype_spot(group->front());
                    header.stereotype = std::string(spot.rest);
                    header.spot = spot.spot;
                    if (!spot.spot && header.kind.empty()) header.kind = header.stereotype;
                }
            }
        }
        const Token t = state.reader.next();
        if (t.kind == TokenKind::hash) {
            const std::string_view colour = state.scanner.take_color_spec();
            // Several colours are kept in one string: specs red and blue give "#red #blue". The
            // hash token has already taken the sign, so it is put back here.
            if (!header.colour.empty()) header.colour.push_back(' ');
            header.colour.push_back('#');
            header.colour.append(colour);
            read = true;
        } else {
            state.reader.push_back(t);
        }
        TagList tags = read_tags(state.reader);
        append_unique(header.tags, std::move(tags.tags));
        if (!read && !tags.saw_tag_sign) return;
    }
}

// Keeps first-seen order and also drops repeats within source, since each string is compared with
// those just added: {A} plus {B, A, B} gives {A, B}.
void append_unique(std::vector<std::string>& destination, std::vector<std::string>&& source) {
    for (std::string& s : source) {
        if (std::find(destination.begin(), destination.end(), s) == destination.end()) destination.push_back(std::move(s));
    }
}

std::size_t commit_class_header(ClassHeader&& header, std::int32_t line, ClassGrammarState& state) {
    const DeclaredName declared = resolve_declared_name(state, header.name);
    // A label equal to the name is treated as no label, so it cannot replace one set by an earlier
    // declaration.
    std::string label = header.label == header.name ? std::string() : std::move(header.label);
    auto& classes = state.result.model.classes;
    std::size_t position = 0;
    // A repeated declaration always replaces kind and figure, but generics, label, visibility,
    // spot and colour only when the new header has them; tags are merged. The stereotype name
    // changes only together with a spot.
    if (const auto found = state.class_index.find(declared.id); found != state.class_index.end()) {
        position = found->second;
        classdiag::ClassInfo& info = classes[position];
        info.stereotype = std::move(header.kind);
        info.figure = header.shape;
        if (!header.generics.empty()) info.generic_type = std::move(header.generics);
        if (!label.empty()) info.element_label = std::move(label);
        if (header.visibility != structure::MemberVisibility::None) info.declared_visibility = header.visibility;
        if (header.spot) {
            info.spot = std::move(header.spot);
            info.stereotype_name = std::move(header.stereotype);
        }
        append_unique(info.tags, std::move(header.tags));
        if (!header.colour.empty()) info.raw_suffix = canonical_color_words(header.colour);
    } else {
        position = ensure_class(state, declared, header.kind, line);
        // Taken after ensure_class, which may grow the vector and so invalidate an earlier
        // reference to an element.
        classdiag::ClassInfo& info = classes[position];
        info.figure = header.shape;
        info.generic_type = std::move(header.generics);
        info.element_label = std::move(label);
        info.declared_visibility = header.visibility;
        info.spot = std::move(header.spot);
        info.stereotype_name = std::move(header.stereotype);
        info.tags = std::move(header.tags);
        info.raw_suffix = canonical_color_words(header.colour);
    }
    claim_class_line(position, line, state);
    return position;
}

void claim_class_line(std::size_t class_position, std::int32_t line, ClassGrammarState& state) {
    const auto& classes = state.result.model.classes;
    if (class_position >= classes.size()) return;
    const std::string& id = classes[class_position].id;
    // class_at_line is keyed from zero, while the statement span below counts from one.
    if (line >= 0) state.result.class_at_line.emplace(line, id);
    record_statement_span(state, line + 1, line + 1, text::escape_leading_marker(id), false);
}

std::string resolve_name_or_raw(std::string_view name, ClassGrammarState& state) {
    if (auto id = resolve_class_reference(state, name)) return std::move(*id);
    return std::string(name);
}

// Returns true once a marker or keyword is recognised, even if no name follows; then no class is
// made and the cursor stays past what was read. A false result restores the position.
bool parse_inline_class_declaration(const Token& first, std::int32_t line, ClassGrammarState& state) {
    const ScanMark mark = state.scanner.mark();
    std::string kind;
    classdiag::ClassFigure shape = classdiag::ClassFigure::None;
    // Tried first because it only looks at the line, while parse_class_keyword may take tokens.
    if (const std::optional<ShortForm> form = short_form_at(first, state)) {
        move_past_marker(first, state);
        kind = std::string(form->kind);
        shape = form->shape;
    } else if (std::optional<ClassHeader> header = parse_class_keyword(first, state)) {
        kind = std::move(header->kind);
        shape = header->shape;
    } else {
        rewind_to(mark, state);
        return false;
    }
    state.reader.rewind_pending();
    skip_blanks(state.scanner);
    const std::string_view name = take_name(state.scanner, TokenClass::BareWord);
    if (name.empty()) return true;
    const DeclaredName declared = resolve_declared_name(state, name);
    const std::size_t position = ensure_class(state, declared, kind, line);
    // Set for a class that already existed as well as for a new one.
    state.result.model.classes[position].figure = shape;
    claim_class_line(position, line, state);
    return true;
}

}  // namespace diagram::parser::plantuml
