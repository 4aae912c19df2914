// Relation, member, class, namespace, note, style and interaction
// statements of the Mermaid class reader.

#include "class_reader_state.hpp"
#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/classdiag/class_member_parser.hpp"
#include "diagram/classdiag/class_queries.hpp"
#include "diagram/classdiag/member_html.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <charconv>

namespace diagram::classdiag::reading {
namespace {

using K = ClassTokenKind;

// std::to_chars writes no terminator, so the string is built from the returned end pointer. 24
// characters hold the 20 digits of the largest 64-bit value, so the conversion cannot run out of
// room.
std::string decimal(std::size_t n) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    (void)ec;
    return std::string(buffer, end);
}

// Keeps the order of first use: a name that is already present is left where it stands.
void add_css_class_once(std::vector<std::string>& classes, std::string_view name) {
    if (std::find(classes.begin(), classes.end(), name) == classes.end()) classes.emplace_back(name);
}

// Without a leading "<<" (in a text of at least 4 bytes) and a final ">>".
std::string_view strip_annotation_delimiters(std::string_view text) noexcept {
    // The two ends are cut independently: "<<interface>>" becomes "interface>>" and then
    // "interface", while "<<>>" ends up empty.
    if (text.size() >= 4 && text.substr(0, 2) == "<<") text.remove_prefix(2);
    if (text.size() >= 2 && text.substr(text.size() - 2) == ">>") text.remove_suffix(2);
    return text;
}

// The generic lambda works because every alternative of the variant has an id field. Exactly one
// alternative is visited, so the id is moved only once.
void set_member_id(structure::ClassMember& member, std::string id) {
    std::visit([&](auto& alternative) { alternative.id = std::move(id); }, member);
}

}  // namespace

// --- relations and members by colon ---------------------------------------

void ClassReader::read_name_statement(const ClassToken& first) {
    // Handles a statement that opens with a name. The next tokens decide: a colon makes it a
    // member, an arrow makes it a relation, and quoted text before the arrow is the left
    // cardinality.
    const std::int32_t line = first.line;
    std::string first_name(name_of(first.text));
    if (first_name.empty()) {
        // A quoted generic alone ("~T~") names no class.
        add_error(first.line, first.column, "Unexpected token '" + std::string(first.text) + "'");
        return finish_statement();
    }
    ClassToken token = next_token();

    if (token.kind == K::style_shorthand) {
        const ClassToken style = next_token();
        token = next_token();
        // A name with a shorthand and nothing after it only yields a warning. The return comes
        // before ensure_class, so the class is not created here and the style is not applied.
        if (ends_line(token)) {
            out_.diagnostics.push_back(parser::make_unrecognised_statement_warning(line, first.column, line_text(line)));
            return;
        }
        // In "A:::hot --> B" the style goes to A, the class in front of the shorthand.
        if (is_name_token(style)) add_css_class_once(out_.model.classes[ensure_class(first_name, line - 1)].css_classes, style.text);
    }
    if (token.kind == K::colon) {
        const std::size_t position = ensure_class(first_name, line - 1);
        return read_member_by_colon(position, line);
    }
    std::string card_left;
    if (token.kind == K::word) {
        bool joined = false;
        if (!token.quoted) {
            // Looks ahead over a run of unquoted words. If an arrow follows, the words are one
            // name written with gaps, so "Foo Bar --> C" relates FooBar to C. The joined name is
            // built in a copy because first_name is still needed for the error message if no arrow
            // comes.
            const parser::CursorMark mark = scanner_.mark();
            std::string joined_name = first_name;
            ClassToken look = token;
            while (look.kind == K::word && !look.quoted) {
                joined_name += name_of(look.text);
                look = next_token();
            }
            if (look.kind == K::arrow) {
                first_name = std::move(joined_name);
                token = look;
                joined = true;
            } else {
                // The mark was taken after the current token, so going back leaves token valid and
                // the scanner on whatever follows it.
                scanner_.restore(mark);
            }
        }
        if (!joined) {
            // Only quoted text can become a cardinality here. An unquoted word directly before an
            // arrow was already joined to the name above, so one that gets this far is followed by
            // something else and ends in the error.
            const ClassToken candidate = token;
            token = next_token();
            if (token.kind != K::arrow) {
                add_error(first.line, first.column,
                          "Expected relation between '" + first_name + "' and '" + std::string(candidate.text) + "'");
                // When the token taken in place of the arrow was the line end, the statement is
                // already over and nothing is left to skip.
                if (!ends_line(token)) finish_statement();
                return;
            }
            card_left = std::string(candidate.text);
        }
    }
    if (token.kind != K::arrow) return finish_statement();
    read_relation(first, std::move(first_name), std::move(card_left), token);
}

// Takes the whole rest of the line as one member. The tokens serve only to find its two ends; the
// text itself is cut from the source, which keeps spacing, quotes and backticks as written.
void ClassReader::read_member_by_colon(std::size_t class_position, std::int32_t line) {
    std::vector<ClassToken> tokens;
    while (true) {
        const ClassToken token = next_token();
        if (ends_line(token)) break;
        tokens.push_back(token);
    }
    // "Foo :" with nothing behind it adds no member, although the caller has already made sure
    // that the class exists.
    if (tokens.empty()) return;
    const std::size_t begin = written_begin(tokens.front());
    // The offsets are unsigned, so an end before the beginning would turn the length into a huge
    // number. The maximum makes it an empty text instead.
    const std::size_t end = std::max(begin, written_end(tokens.back()));
    add_member_text(class_position, text_.substr(begin, end - begin), line, structure::ClassifierKind::None);
}

// Reads everything after the arrow, creates both classes and stores one relation. The relation's
// direction comes from the arrow and not from the written order, so the two names and their
// cardinalities may trade places on the way.
void ClassReader::read_relation(const ClassToken& first, std::string first_name, std::string card_left,
                                const ClassToken& arrow_token) {
    const std::int32_t line = first.line;
    std::string arrow_text(arrow_token.text);
    // A star that touches the left name arrives as part of that word. It is moved to the arrow
    // before the arrow is parsed: "Car*" and "--" become "Car" and "*--".
    while (!first_name.empty() && first_name.back() == '*') {
        first_name.pop_back();
        arrow_text.insert(arrow_text.begin(), '*');
    }
    const ParsedArrow arrow = read_mermaid_arrow(arrow_text);

    ClassToken token = next_token();
    std::string card_right;
    // Only quoted text counts as the right cardinality; an unquoted word here is already the class
    // name.
    if (token.kind == K::word && token.quoted) {
        card_right = std::string(token.text);
        token = next_token();
    }
    if (!is_name_token(token)) {
        add_error(first.line, first.column, "Expected class name after relation");
        if (!ends_line(token)) finish_statement();
        return;
    }
    std::string second_name(name_of(token.text));
    token = next_token();
    // Joins unquoted words to a single name, as is done on the left side. Quoted text ends the
    // name.
    while (token.kind == K::word && !token.quoted) {
        second_name += name_of(token.text);
        token = next_token();
    }
    // Checked again because moving stars to the arrow can empty the left name, and name_of can
    // return nothing for a word that is only a generic.
    if (first_name.empty() || second_name.empty()) {
        add_error(first.line, first.column, "Expected class name after relation");
        if (!ends_line(token)) finish_statement();
        return;
    }

    ClassRelation relation;
    // Position of the class written second, whichever end of the relation it becomes. A style
    // shorthand after the second name belongs to that class.
    std::size_t second_position = 0;
    bool swapped = false;
    // A lollipop end is an interface with an entry of its own, so the relation has to use the id
    // returned by add_lollipop_interface and not the written name. Its ends keep the written order
    // and swapped stays false, even when the arrow is target_first.
    if (arrow.lollipop) {
        std::string left = first_name;
        std::string right = second_name;
        if (arrow.target_first) {
            left = add_lollipop_interface(out_.model, class_positions_, first_name);
            set_class_line(line - 1, left);
            second_position = ensure_class(right, line - 1);
        } else {
            ensure_class(left, line - 1);
            right = add_lollipop_interface(out_.model, class_positions_, second_name);
            set_class_line(line - 1, right);
            // at() relies on add_lollipop_interface having entered the returned id in
            // class_positions_; it throws if the id is absent.
            second_position = class_positions_.at(right);
        }
        relation.from = std::move(left);
        relation.to = std::move(right);
        relation.multiplicity_from = std::move(card_left);
        relation.multiplicity_to = std::move(card_right);
        relation.kind = ClassRelationKind::Link;
        relation.co_head = ClassRelationKind::Link;
        relation.bidirectional = arrow.both_ends;
    } else {
        ensure_class(first_name, line - 1);
        second_position = ensure_class(second_name, line - 1);
        swapped = arrow.target_first;
        // Cardinalities stay with their class. If A has "1", B has "2" and the arrow is
        // target_first, the relation runs from B with "2" to A with "1".
        if (swapped) {
            relation.from = second_name;
            relation.to = first_name;
            relation.multiplicity_from = std::move(card_right);
            relation.multiplicity_to = std::move(card_left);
        } else {
            relation.from = first_name;
            relation.to = second_name;
            relation.multiplicity_from = std::move(card_left);
            relation.multiplicity_to = std::move(card_right);
        }
        relation.kind = arrow.kind;
        relation.co_head = arrow.other_end;
        relation.bidirectional = arrow.both_ends;
    }
    relation.line_style = arrow.dotted ? model::LineStyle::Dashed : model::LineStyle::Solid;
    // Records whether the written order differs from the usual one for this kind, so that the
    // direction in the text is not lost. For a one-way kind whose target normally comes first, a
    // swapped relation gives true != true and is not mirrored, while an unswapped one is. For a
    // bidirectional relation the value is simply swapped.
    relation.mirrored = ((!relation.bidirectional) && target_first_of(relation.kind)) != swapped;

    if (token.kind == K::style_shorthand) {
        const ClassToken style = next_token();
        if (is_name_token(style)) add_css_class_once(out_.model.classes[second_position].css_classes, style.text);
        token = next_token();
    }
    if (token.kind == K::colon) {
        // After a colon the label takes the whole rest of the line, which is why the check for
        // leftover tokens below leaves out the colon case.
        relation.label = decode_label(util::trim_ascii(scanner_.rest_of_line()), 4, line);
    }
    // try_emplace keeps the first relation if a line holds several. The map counts lines from 0.
    out_.line_to_relation.try_emplace(line - 1, relation.from + "->" + relation.to);
    // Uses the size before the push, so the key is the relation's own zero-based index: the first
    // relation gets "0". Recording after the push would shift every key by one.
    record_statement(line, text::relation_key(decimal(out_.model.relations.size())));
    out_.model.relations.push_back(std::move(relation));
    if (token.kind != K::colon && !ends_line(token)) {
        add_partially_read(token);
        finish_statement();
    }
}

// --- classes, bodies and annotations --------------------------------------

std::string ClassReader::read_class_statement(std::int32_t line, std::int32_t column) {
    // Reads the name, its generic and any decorations, then the body if one opens. Returns the
    // class name, or an empty string when no class was declared, which the namespace reader checks
    // before it binds the class.
    ClassToken token = next_token();
    if (!is_name_token(token)) {
        add_error(line, column, "Expected class name after 'class'");
        if (!ends_line(token)) finish_statement();
        return {};
    }
    std::string_view written = token.text;
    std::string name(written);
    std::string generic;
    // Takes the first and the last tilde, so nested generics stay whole: "List~int~" gives "List"
    // and "int", and "List~List~int~~" gives "List" and "List~int~". With a single tilde both
    // searches find the same place and the name is left uncut.
    const std::size_t open = written.find('~');
    const std::size_t close = written.rfind('~');
    if (open != std::string_view::npos && close != open) {
        name = std::string(written.substr(0, open));
        generic = std::string(written.substr(open + 1, close - open - 1));
    }
    // A name in quotes or backticks ends before its generic.
    if (token.quoted || token.backticked) {
        const std::string_view more = scanner_.take_adjacent_generic();
        if (!more.empty()) {
            // The piece needs a tilde at both ends. "~T~" has 3 characters, so one character from
            // index 1 is taken: "T". An unclosed generic is reported and left out, but the class
            // is still declared.
            if (more.size() < 2 || more.back() != '~') {
                parser::add_partially_read_warning(out_.diagnostics, covered_, line, column, line_text(line));
            } else {
                generic += more.substr(1, more.size() - 2);
            }
        }
    }
    if (name.empty()) {
        add_error(line, column, "Expected class name after 'class'");
        finish_statement();
        return {};
    }
    const std::size_t position = ensure_class(name, line - 1);
    const std::string key = text::escape_leading_marker(name);
    record_statement(line, key);
    // Guarded so that a second declaration without a generic does not wipe the one already known.
    if (!generic.empty()) out_.model.classes[position].generic_type = generic;

    token = next_token();
    // Accepts labels, style shorthands, annotations and a "#" suffix in whatever order they come.
    // Repeated labels or annotations overwrite the earlier value, while styles add up. A malformed
    // part breaks out with the offending token in hand, and the code after the loop reports it.
    while (true) {
        ClassInfo& info = out_.model.classes[position];
        if (token.kind == K::open_bracket) {
            token = next_token();
            if (is_text_token(token)) {
                info.element_label = decode_label(token.text, 2, token.line);
                token = next_token();
            }
            if (token.kind != K::close_bracket) break;
            token = next_token();
        } else if (token.kind == K::style_shorthand) {
            token = next_token();
            if (!is_name_token(token)) break;
            add_css_class_once(info.css_classes, token.text);
            token = next_token();
        } else if (token.kind == K::annotation) {
            info.stereotype = decode_label(strip_annotation_delimiters(token.text), 2, token.line);
            token = next_token();
        } else if (token.kind == K::marker && token.text == "#") {
            std::string suffix;
            // Gathers token texts up to the line end or an opening brace, so a body after the
            // suffix is still found. The marker itself is the first character collected.
            while (!ends_line(token) && token.kind != K::open_brace) {
                suffix += token.text;
                token = next_token();
            }
            while (!suffix.empty() && (suffix.back() == ' ' || suffix.back() == '\t' || suffix.back() == '\r'))
                suffix.pop_back();
            // A length of 1 means the bare "#", which carries nothing worth keeping.
            if (suffix.size() > 1) info.raw_suffix = std::move(suffix);
        } else {
            break;
        }
    }
    // Leftover text is reported once and then skipped only as far as a brace, so the body of a
    // partly understood class is still read.
    if (token.kind != K::open_brace && !ends_line(token)) {
        add_partially_read(token);
        while (!ends_line(token) && token.kind != K::open_brace) token = next_token();
    }
    if (token.kind == K::open_brace) read_class_body(position, key, line, column);
    return name;
}

// Reads member lines until the closing brace. The brace may be a token of its own, handled here,
// or stand at the end of a member line, where read_body_member handles it and returns true.
void ClassReader::read_class_body(std::size_t class_position, const std::string& key, std::int32_t line,
                                  std::int32_t column) {
    const std::string outer = statement_context_;
    // Statements recorded from here on belong to this class. The enclosing key is kept in outer
    // for the closing brace and for the restore at the end.
    statement_context_ = key;
    // Inside a body, comment marks count only when they take up the whole line. Every way out of
    // the loop passes the reset below; without it the setting would leak into the statements after
    // the body.
    scanner_.set_whole_line_comments_only(true);
    while (true) {
        const ClassToken token = next_token();
        if (token.kind == K::end) {
            // Reported at the class statement and not at the end of the text, so the message
            // points to the body that was left open.
            add_error(line, column, "Unclosed class body for '" + out_.model.classes[class_position].id + "'");
            break;
        }
        if (token.kind == K::line_end) continue;
        if (token.kind == K::close_brace) {
            set_class_line(token.line - 1, out_.model.classes[class_position].id);
            // The context still names this class here, so the enclosing key is passed explicitly:
            // the closing line sits in the block around the class.
            record_statement_span(token.line, token.line, key, outer, true);
            break;
        }
        if (token.kind == K::annotation) {
            ClassInfo& info = out_.model.classes[class_position];
            // Replaces a stereotype set on the class line or by an earlier annotation in the body.
            info.stereotype = decode_label(strip_annotation_delimiters(token.text), 2, token.line);
            set_class_line(token.line - 1, info.id);
            out_.body_annotation_lines.push_back(token.line);
            finish_statement();
            continue;
        }
        if (read_body_member(class_position, token, key, outer)) break;
    }
    scanner_.set_whole_line_comments_only(false);
    statement_context_ = outer;
}

// Reads one member that starts at first. The loop ends at the line end, at a brace that closes the
// body, or after a classifier; the member is then cut from the source between its first and last
// token.
bool ClassReader::read_body_member(std::size_t class_position, const ClassToken& first, const std::string& key,
                                   const std::string& outer_context) {
    std::vector<ClassToken> tokens{first};
    structure::ClassifierKind classifier = structure::ClassifierKind::None;
    // The body's close, recorded after the member so that a member and a "}"
    // on one line keep the member's key.
    std::int32_t close_line = 0;
    while (true) {
        const ClassToken token = next_token();
        if (ends_line(token)) break;
        if (token.kind == K::close_brace) {
            close_line = token.line;
            break;
        }
        if (token.kind == K::open_brace) {
            // Tests for exactly "{field}" or "{method}" after the member. The classifier's tokens
            // are not added to the list, so they stay out of the member text. After a match the
            // loop ends with close_line at 0, so the body goes on.
            const parser::CursorMark mark = scanner_.mark();
            const ClassToken word = next_token();
            if (word.kind == K::word && (word.text == "field" || word.text == "method") &&
                next_token().kind == K::close_brace) {
                classifier = word.text == "field" ? structure::ClassifierKind::Field : structure::ClassifierKind::Method;
                break;
            }
            // Not a classifier: the scanner returns to just behind the brace, so the tokens tried
            // above can be read again by whoever comes next.
            scanner_.restore(mark);
            close_line = token.line;
            break;
        }
        tokens.push_back(token);
    }
    const std::string& id = out_.model.classes[class_position].id;
    // Tokens may lie on different lines, so each one's line is assigned to the class and not just
    // the first.
    for (const ClassToken& token : tokens) set_class_line(token.line - 1, id);
    const std::size_t begin = written_begin(tokens.front());
    const std::size_t end = std::max(begin, written_end(tokens.back()));
    add_member_text(class_position, text_.substr(begin, end - begin), first.line, classifier);
    // Line numbers start at 1, so 0 can stand for a body that is still open.
    if (close_line == 0) return false;
    record_statement_span(close_line, close_line, key, outer_context, true);
    return true;
}

// Shared end point for members written after a colon and members in a body. The text is checked,
// parsed, given its classifier and stored if anything is left.
void ClassReader::add_member_text(std::size_t class_position, std::string_view text, std::int32_t line,
                                  structure::ClassifierKind classifier) {
    // The sanitised form is used only for the note to the reader of the diagram; parsing below
    // works on the text as written.
    const std::string sanitised = sanitize_member_html(text);
    if (member_html_changes(text, sanitised)) {
        out_.diagnostics.push_back(parser::make_note_diagnostic(
            line, 0, "mermaid.js sanitizes this member as HTML and draws `" + sanitised + "`"));
    }
    structure::ClassMember member = parse_member_line(text);
    // An explicit classifier can override what the parser concluded from the text, so is_method is
    // worked out again. Members that were not parsed into the structured form have no such fields
    // and stay as they are.
    if (classifier != structure::ClassifierKind::None) {
        if (auto* structured = std::get_if<structure::ClassMemberStructured>(&member)) {
            structured->classifier_kind = classifier;
            structured->is_method = is_method_for_kind(classifier, structured->is_method);
        }
    }
    // A line that parses to an empty entry is dropped here, so it uses up no member number.
    if (member_entry_present(member)) add_member(class_position, std::move(member), line);
}

void ClassReader::add_member(std::size_t class_position, structure::ClassMember member, std::int32_t line) {
    ClassInfo& info = out_.model.classes[class_position];
    // Numbers count from 1 in order of appearance: a class with two members gives the next one
    // "m3". This holds because the id is built before the push.
    std::string id = "m" + decimal(info.members.size() + 1);
    // Must come before the next line, which moves the id away and would leave the key without it.
    record_statement(line, text::member_key(info.id, id));
    set_member_id(member, std::move(id));
    info.members.push_back(std::move(member));
}

// Handles an annotation written outside a body, such as "<<interface>> Shape". An annotation
// without a name after it changes nothing, as the class is only looked up once the name is known.
void ClassReader::read_annotation_statement(const ClassToken& annotation) {
    const std::int32_t line = annotation.line;
    std::string stereotype = decode_label(strip_annotation_delimiters(annotation.text), 2, line);
    const ClassToken token = next_token();
    if (!is_name_token(token)) {
        if (!ends_line(token)) finish_statement();
        return;
    }
    const std::size_t position = ensure_class(token.text, line - 1);
    record_statement(line, text::escape_leading_marker(token.text));
    out_.model.classes[position].stereotype = std::move(stereotype);
    finish_statement();
}

// --- namespaces and notes ---------------------------------------------------

void ClassReader::read_namespace(const ClassToken& keyword) {
    // Reads a namespace and its block. The block accepts only nested namespaces, notes and
    // classes; other statements are reported one by one, and reading goes on after each.
    ClassToken token = next_token();
    if (!is_name_token(token)) {
        add_error(keyword.line, keyword.column, "Expected namespace name");
        if (!ends_line(token)) finish_statement();
        return;
    }
    const std::string name(token.text);
    token = next_token();
    // A bracketed part after the name is skipped and not stored. If the line ends before the
    // bracket closes, the line end is handled like the one after a plain name.
    if (token.kind == K::open_bracket) {
        while (!ends_line(token) && token.kind != K::close_bracket) token = next_token();
        if (token.kind == K::close_bracket) token = next_token();
    }
    while (token.kind == K::line_end) token = next_token();
    if (token.kind != K::open_brace) {
        const std::string message = "Expected '{' after namespace name '" + name + "'";
        // At the end of the text there is no useful token to point at, so the error goes to the
        // keyword; otherwise it goes to the token found in place of the brace.
        if (token.kind == K::end) {
            add_error(keyword.line, keyword.column, message);
        } else {
            add_error(token.line, token.column, message);
            finish_statement();
        }
        return;
    }
    std::size_t position = out_.model.namespaces.size();
    // Opening a namespace again under the same name continues the existing entry, so its classes
    // collect in one place. A position equal to the size means that none was found.
    for (std::size_t i = 0; i < out_.model.namespaces.size(); ++i) {
        if (out_.model.namespaces[i].id == name) {
            position = i;
            break;
        }
    }
    if (position == out_.model.namespaces.size()) {
        ClassNamespace& created = out_.model.namespaces.emplace_back();
        created.label = name;
        created.id = name;
        created.keyword = "namespace";
    }
    const std::string key = text::escape_leading_marker(name);
    record_statement(keyword.line, key);
    const std::string outer = statement_context_;
    statement_context_ = key;
    while (true) {
        token = next_token();
        if (token.kind == K::end) {
            add_error(keyword.line, keyword.column, "Unclosed namespace '" + name + "'");
            break;
        }
        if (token.kind == K::line_end) continue;
        if (token.kind == K::close_brace) {
            // As with class bodies, the closing brace is recorded under the enclosing context,
            // which is not yet restored at this point.
            record_statement_span(token.line, token.line, key, outer, true);
            break;
        }
        if (token.kind == K::keyword && token.text == "namespace") {
            // The nested call saves and restores the context itself. It may append to the
            // namespace list, which is why this level holds an index and not a reference.
            read_namespace(token);
            continue;
        }
        if (token.kind == K::keyword && token.text == "note") {
            read_note(token.line);
            finish_statement();
            continue;
        }
        if (token.kind == K::keyword && token.text == "class") {
            // The class name comes back empty after a failed declaration, and binding it would put
            // a nameless class in the namespace.
            const std::string id = read_class_statement(token.line, token.column);
            if (!id.empty()) bind_class(id, position, token);
            continue;
        }
        add_error(token.line, token.column, "Unexpected token in namespace body");
        finish_statement();
    }
    statement_context_ = outer;
}

// Keeps each class in at most one namespace, with the latest declaration winning. If Shape is
// declared in X and then in Y, it is erased from X, a note is issued and Y receives it.
void ClassReader::bind_class(const std::string& id, std::size_t namespace_position, const ClassToken& keyword) {
    auto& namespaces = out_.model.namespaces;
    if (const auto bound = class_namespaces_.find(id); bound != class_namespaces_.end()) {
        if (bound->second != namespace_position) {
            ClassNamespace& previous = namespaces[bound->second];
            std::erase(previous.class_ids, id);
            out_.diagnostics.push_back(parser::make_note_diagnostic(
                keyword.line, keyword.column,
                "Class '" + id + "' already declared in namespace '" + previous.label + "', reassigning"));
        }
    }
    class_namespaces_[id] = namespace_position;
    std::vector<std::string>& ids = namespaces[namespace_position].class_ids;
    // A class declared twice in one namespace belongs to it once.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

// Reads "note" or "note for" with its text. The keyword is already taken, and finishing the
// statement is left to the caller.
void ClassReader::read_note(std::int32_t line) {
    ClassNote note;
    ClassToken token = next_token();
    // Only a bare for introduces a target; in quotes or backticks the same word is the text of the
    // note.
    if (token.kind == K::word && !token.quoted && !token.backticked && token.text == "for") {
        const ClassToken target = next_token();
        if (!is_name_token(target)) {
            add_error(target.line, target.column, "Expected class name after 'note for'");
            return;
        }
        note.target = std::string(target.text);
        token = next_token();
    }
    if (!is_text_token(token)) {
        add_error(token.line, token.column, "Expected quoted text after 'note'");
        return;
    }
    note.text = decode_label(token.text, 3, token.line);
    auto& notes = out_.model.notes;
    // Reader notes are floating, on no member and on no link: notes with the
    // same target are the ones that share its anchor.
    std::size_t& same_target = notes_per_target_[note.target];
    // Both counts are taken before this note is added, so the first note overall and the first on
    // its target see zero. The counter must be raised only after the key is built.
    const std::string key = note_key_from_counts(note, notes.size(), same_target, 0);
    ++same_target;
    record_statement(line, text::escape_leading_marker(key));
    notes.push_back(std::move(note));
}

// --- style and interaction statements ---------------------------------------

void ClassReader::read_style() {
    const ClassToken token = next_token();
    if (!is_name_token(token)) {
        if (!ends_line(token)) finish_statement();
        return;
    }
    const std::string id(token.text);
    // Fetch the position first and the reference afterwards: ensure_class can add a class, which
    // could leave an earlier reference dangling.
    const std::size_t position = ensure_class(id, -1);
    StyleDefinition style = parse_style_declarations(scanner_.rest_of_line());
    ClassInfo& info = out_.model.classes[position];
    // Lines claimed by the caller hold included content. Their style goes to a separate field and
    // they get no statement record, so it does not mix with the style written in the diagram
    // itself.
    if (caller_claims(token.line)) {
        out_.included_style_lines.push_back(token.line);
        info.included_style = std::move(style);
    } else {
        record_statement(statement_line_, text::style_key(id));
        info.style = std::move(style);
    }
    finish_statement();
}

void ClassReader::read_class_def() {
    // Works on the raw rest of the line because names and declarations are split by characters
    // here. For "a,b fill:red" the names are a and b, and the declarations start at the blank
    // after b.
    const std::string_view rest = scanner_.rest_of_line();
    std::vector<std::string_view> names;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = at;
        while (at < rest.size() && rest[at] != ' ' && rest[at] != '\t' && rest[at] != ',') ++at;
        // An empty name ends the list, which also covers a line with no names at all; then nothing
        // is stored.
        if (at == start) break;
        names.push_back(rest.substr(start, at - start));
        if (at < rest.size() && rest[at] == ',') {
            ++at;
            continue;
        }
        break;
    }
    if (!names.empty()) {
        const StyleDefinition style = parse_style_declarations(rest.substr(at));
        // Class definitions from included content are not written back.
        const bool included = caller_claims(statement_line_);
        // One statement gets one record, keyed by its first name, even if it defines several
        // classes.
        if (!included) record_statement(statement_line_, text::class_def_key(names.front()));
        for (std::string_view name : names) {
            ClassStyleDef def;
            def.name = std::string(name);
            // Copied and not moved, since every name in the list needs the same declarations.
            def.style = style;
            def.line = statement_line_;
            def.included = included;
            out_.model.class_defs.push_back(std::move(def));
        }
    }
    finish_statement();
}

// Gives one style name to each class in a comma-separated list. Blanks around an id are trimmed
// and empty entries are skipped, so "A, ,B" reaches A and B.
void ClassReader::read_css_class() {
    const ClassToken ids = next_token();
    if (!is_text_token(ids)) {
        if (!ends_line(ids)) finish_statement();
        return;
    }
    const ClassToken style = next_token();
    if (!is_name_token(style)) {
        if (!ends_line(style)) finish_statement();
        return;
    }
    const bool included = caller_claims(ids.line);
    // Only the first id goes into the statement key, however many follow.
    const std::string_view first_id = util::trim_ascii(ids.text.substr(0, ids.text.find(',')));
    if (included) out_.included_style_lines.push_back(ids.line);
    else if (!first_id.empty()) record_statement(statement_line_, text::css_class_key(style.text, first_id));
    std::string_view list = ids.text;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view id = util::trim_ascii(list.substr(0, comma));
        if (!id.empty()) {
            ClassInfo& info = out_.model.classes[ensure_class(id, -1)];
            (included ? info.included_css_classes : info.css_classes).emplace_back(style.text);
        }
        // This has to come before the prefix is removed: npos + 1 wraps to 0, so nothing would be
        // cut and the loop would never end.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    finish_statement();
}

// Covers three keywords that share one shape: a class name, then a link or a callback. The link
// and callback keywords fix the form at once; otherwise the token after the name decides between
// href, call and a bare callback name.
void ClassReader::read_click(const ClassToken& keyword) {
    const ClassToken id = next_token();
    if (!is_name_token(id)) {
        if (!ends_line(id)) finish_statement();
        return;
    }
    const std::size_t position = ensure_class(id.text, -1);
    record_statement(statement_line_, text::click_key(id.text));
    if (keyword.text == "link") {
        read_link_form(position);
    } else if (keyword.text == "callback") {
        const ClassToken callback = next_token();
        if (is_text_token(callback)) read_callback(position, callback.text);
        else if (ends_line(callback)) return;
    } else {
        const ClassToken form = next_token();
        if (form.kind == K::keyword && form.text == "href") {
            // From here on this is the same as the link keyword, since the URL, tooltip and target
            // follow in the same order.
            read_link_form(position);
        } else if (form.kind == K::word && !form.quoted && form.text == "call") {
            const ClassToken callback = next_token();
            if (is_name_token(callback)) read_callback(position, callback.text);
            else if (ends_line(callback)) return;
        } else if (is_name_token(form)) {
            read_callback(position, form.text);
        } else if (ends_line(form)) {
            return;
        }
    }
    finish_statement();
}

// Reads a URL, then an optional tooltip, then an optional target. The order is fixed, so a target
// can only be given after a tooltip.
void ClassReader::read_link_form(std::size_t class_position) {
    const ClassToken url = next_token();
    if (!is_text_token(url)) {
        if (!ends_line(url)) finish_statement();
        return;
    }
    ClassInfo& info = out_.model.classes[class_position];
    // An accepted link is stored in its normalised form, not as it was typed.
    if (std::optional<std::string> accepted = util::normalize_external_link(url.text)) {
        info.link_url = std::move(*accepted);
    } else {
        // Kept as written, so that a rewrite keeps the statement; nothing
        // opens or exports it.
        info.link_url = std::string(url.text);
        out_.diagnostics.push_back(parser::make_note_diagnostic(
            url.line, url.column,
            "link not followed: only http, https, mailto and tel links open; the statement is kept as written"));
    }
    const ClassToken tooltip = next_token();
    if (!is_text_token(tooltip)) {
        if (!ends_line(tooltip)) finish_statement();
        return;
    }
    out_.model.classes[class_position].link_tooltip = std::string(tooltip.text);
    const ClassToken target = next_token();
    if (is_text_token(target)) out_.model.classes[class_position].link_target = std::string(target.text);
    else if (!ends_line(target)) finish_statement();
}

// Splits a callback at its first "(": "f(a, b)" has brackets at 1 and 6, which gives the name "f"
// and the arguments "a, b". Without a "(" the whole text is the name, because substr with npos
// runs to the end.
void ClassReader::read_callback(std::size_t class_position, std::string_view text) {
    ClassInfo& info = out_.model.classes[class_position];
    const std::size_t open = text.find('(');
    info.callback_name = std::string(text.substr(0, open));
    if (open != std::string_view::npos) {
        const std::size_t close = text.find(')', open + 1);
        // Without a closing bracket the arguments are left unset, while the name is still cut at
        // the opening one.
        if (close != std::string_view::npos) info.callback_args = std::string(text.substr(open + 1, close - open - 1));
    }
    const ClassToken tooltip = next_token();
    // Callbacks and links share the tooltip field, so a class has one tooltip and the last
    // statement to give one sets it.
    if (is_text_token(tooltip)) out_.model.classes[class_position].link_tooltip = std::string(tooltip.text);
    else if (!ends_line(tooltip)) finish_statement();
}

}  // namespace diagram::classdiag::reading
