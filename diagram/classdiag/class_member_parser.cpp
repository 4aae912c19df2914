/*
 * Turns one line of a class body, in Mermaid or PlantUML spelling, into a class member.
 * parse_class_member peels the line from the outside in: entity marks (PlantUML only), brace
 * modifiers, then the visibility mark, and hands the rest to the field or the method reader. These
 * readers work on their own copy of the partly filled member and give back nothing when the text
 * breaks their rules. Mermaid then tries a looser reading, and a line that still can't be read is
 * kept as raw text. A GenericBrackets value carries the difference between angle brackets and
 * tildes through the helpers.
 */
#include "diagram/classdiag/class_member_parser.hpp"

#include "diagram/classdiag/label_spelling_tildes.hpp"

#include "util/text.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace diagram::classdiag {
namespace {

using structure::ClassifierKind;
using structure::ClassMember;
using structure::ClassMemberRaw;
using structure::ClassMemberStructured;
using structure::IeAnnotation;
using structure::TypePosition;

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }
bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_alnum(char c) noexcept { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }
bool is_visibility_mark(char c) noexcept { return c == '+' || c == '-' || c == '#' || c == '~'; }
bool is_classifier_mark(char c) noexcept { return c == '$' || c == '*'; }

void apply_mark(ClassMemberStructured& member, char mark) noexcept {
    if (mark == '$') member.is_static = true;
    else if (mark == '*') member.is_abstract = true;
}

// Gives +1 for an opening bracket, -1 for a closing one and 0 elsewhere, so "A<B>" yields 0, 1, 0,
// -1. A tilde looks the same on both sides, so its direction comes from classify_tildes_single.
std::vector<std::int8_t> bracket_steps(std::string_view text, const GenericBrackets& brackets) {
    if (brackets.tilde_matching) return classify_tildes_single(text);
    std::vector<std::int8_t> steps(text.size(), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == brackets.open) steps[i] = 1;
        else if (text[i] == brackets.close) steps[i] = -1;
    }
    return steps;
}

// First (or last) occurrence of c outside parentheses and generic brackets.
std::optional<std::size_t> find_top_level(std::string_view text, char c, bool last, const GenericBrackets& brackets) {
    // Looking for the last space in "Map<K, V> m", the one at index 6 is skipped at depth 1 and
    // the one at index 9 is returned. The loop needs one step entry per character.
    const std::vector<std::int8_t> steps = bracket_steps(text, brackets);
    int parens = 0;
    int depth = 0;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '(') {
            ++parens;
        } else if (ch == ')') {
            if (parens > 0) --parens;
        } else if (steps[i] != 0) {
            // Clamping at zero keeps a stray closing bracket from hiding later matches: in "a> b"
            // the depth stays 0 and the space is still found.
            depth = std::max(0, depth + steps[i]);
        } else if (ch == c && parens == 0 && depth == 0) {
            found = i;
            if (!last) return found;
        }
    }
    return found;
}

// One character outside the allowed set refuses the whole text. type_mode also refuses square
// brackets and the marks "$" and "*"; leading_mark_allowed matters just for a mark at index 0
// outside type_mode. Empty text passes, so callers test for that themselves.
bool is_member_text_valid(std::string_view text, const GenericBrackets& brackets, bool type_mode,
                          bool leading_mark_allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The cast is needed because char may be signed: the bytes of a non-ASCII name would then
        // compare as negative and be refused.
        if (is_ascii_alnum(c) || static_cast<unsigned char>(c) >= 0x80 || is_blank(c)) continue;
        switch (c) {
        case '(':
        case ')':
        case ',':
        case '.':
        case ':':
        case '_': continue;
        default: break;
        }
        if (c == brackets.open || c == brackets.close) continue;
        if (c == '[' || c == ']') {
            if (type_mode) return false;
            continue;
        }
        if (is_classifier_mark(c)) {
            if (type_mode) return false;
            if (i == 0) {
                if (!leading_mark_allowed) return false;
                continue;
            }
            // Index 0 was dealt with above, so i - 1 is in range. A mark must touch the text
            // before it: "a*" passes and "a *" does not.
            if (is_blank(text[i - 1])) return false;
            continue;
        }
        // Mermaid text may spell a tilde with a backslash before it or as the code "#126;". Both
        // are stepped over whole, since a backslash or "#" is refused otherwise; the loop's own
        // ++i adds the last step.
        if (brackets.tilde_matching) {
            if (c == '\\' && i + 1 < text.size() && text[i + 1] == '~') {
                ++i;
                continue;
            }
            if (text.substr(i, 5) == "#126;") {
                i += 4;
                continue;
            }
        }
        return false;
    }
    return true;
}

// "{static}", "{abstract}", "{field}", "{method}" outside parentheses are
// taken out of the text; other groups stay.
std::string split_member_modifiers(std::string_view text, ClassMemberStructured& member) {
    std::string kept;
    // Marks where the text not yet copied begins. For "int {static} x" the group opens at 4, "int
    // " is copied, the blank after the group is skipped and kept_from becomes 13, which gives "int
    // x". An unknown or unclosed group doesn't move it, so that text is copied later.
    std::size_t kept_from = 0;
    bool removed = false;
    int parens = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '(') ++parens;
        else if (c == ')' && parens > 0) --parens;
        if (c != '{' || parens != 0) {
            ++i;
            continue;
        }
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) break;
        const std::string_view inside = util::trim_ascii(text.substr(i + 1, close - i - 1));
        bool known = true;
        if (inside == "static" || inside == "classifier") member.is_static = true;
        else if (inside == "abstract") member.is_abstract = true;
        else if (inside == "field") member.classifier_kind = ClassifierKind::Field;
        else if (inside == "method") member.classifier_kind = ClassifierKind::Method;
        else known = false;
        const std::size_t open = i;
        i = close + 1;
        if (!known) continue;
        kept.append(text.substr(kept_from, open - kept_from));
        while (i < text.size() && is_blank(text[i])) ++i;
        kept_from = i;
        removed = true;
    }
    if (!removed) return std::string(text);
    kept.append(text.substr(kept_from));
    return std::string(util::trim_ascii(kept));
}

// Splits at the first top-level colon, then splits the part before it at a space: the last one in
// Mermaid, the first in PlantUML. "a b c" gives type "a b" and name "c" in Mermaid, but type "a"
// and name "b c" in PlantUML. A part with no space is the name alone.
std::optional<ClassMemberStructured> parse_field_member(std::string_view text, ClassMemberStructured member,
                                                        const GenericBrackets& brackets, bool mermaid) {
    std::string_view part = text;
    std::optional<std::string_view> type_text;
    if (const auto colon = find_top_level(text, ':', false, brackets)) {
        type_text = util::trim_ascii(text.substr(*colon + 1));
        if (!mermaid && type_text->empty()) return std::nullopt;
        part = util::trim_ascii(text.substr(0, *colon));
    }
    const auto space = find_top_level(part, ' ', mermaid, brackets);
    if (!space) {
        if (part.empty()) return std::nullopt;
        member.name = std::string(part);
        if (type_text) member.set_type_after(std::string(*type_text));
        return member;
    }
    member.type = std::string(util::trim_ascii(part.substr(0, *space)));
    member.name = std::string(util::trim_ascii(part.substr(*space + 1)));
    member.type_position = TypePosition::Before;
    if (member.name.empty()) return std::nullopt;
    if (type_text) {
        // A Mermaid field has its type before the name or after a ':', not both.
        if (mermaid) return std::nullopt;
        member.set_type_after(std::string(*type_text));
    }
    return member;
}

// Reads what follows ")" in a fixed order: a mark touching the parenthesis, a mark at the very
// end, an optional colon, then the type. "$ : int" sets is_static and the type "int". Marks set
// before a false result are lost with the caller's copy of the member.
bool read_mermaid_method_tail(std::string_view rest, ClassMemberStructured& member, const GenericBrackets& brackets) {
    if (!rest.empty() && is_classifier_mark(rest.front())) {
        apply_mark(member, rest.front());
        rest.remove_prefix(1);
    }
    rest = util::trim_ascii(rest);
    if (rest.empty()) return true;
    if (is_classifier_mark(rest.back())) {
        apply_mark(member, rest.back());
        rest.remove_suffix(1);
        rest = util::trim_ascii(rest);
        if (rest.empty()) return true;
    }
    if (rest.front() == ':') rest = util::trim_ascii(rest.substr(1));
    if (rest.empty()) return true;
    if (!is_member_text_valid(rest, brackets, true, false)) return false;
    member.type = std::string(rest);
    // A type found here replaces one read before the name, so "int get() long" ends up with "long"
    // alone.
    member.leading_type.clear();
    member.type_position = TypePosition::After;
    return true;
}

// A tail of ": int" gives a type, while "const" goes to trailing_text. An empty type after the
// colon, a tail starting with "**" or a refused character fails the whole method.
bool read_plantuml_method_tail(std::string_view rest, ClassMemberStructured& member, const GenericBrackets& brackets) {
    rest = util::trim_ascii(rest);
    if (rest.empty()) return true;
    if (rest.front() == ':') {
        const std::string_view type = util::trim_ascii(rest.substr(1));
        if (type.empty() || !is_member_text_valid(type, brackets, false, false)) return false;
        member.set_type_after(std::string(type));
        return true;
    }
    if (rest.size() > 1 && rest.substr(0, 2) == "**") return false;
    if (!is_member_text_valid(rest, brackets, false, true)) return false;
    member.trailing_text = std::string(rest);
    return true;
}

// open is npos when a "{method}" line has no parenthesis. The whole text is then type and name,
// and the function returns before the scan that needs a valid index.
std::optional<ClassMemberStructured> parse_method_member(std::string_view text, std::size_t open,
                                                         ClassMemberStructured member,
                                                         const GenericBrackets& brackets, bool mermaid) {
    member.is_method = true;
    const bool has_list = open != std::string_view::npos;
    const std::string_view head = util::trim_ascii(has_list ? text.substr(0, open) : text);
    if (!is_member_text_valid(head, brackets, mermaid, false)) return std::nullopt;
    if (head.find_first_of("):") != std::string_view::npos) return std::nullopt;
    if (const auto space = find_top_level(head, ' ', true, brackets)) {
        member.type = std::string(util::trim_ascii(head.substr(0, *space)));
        member.name = std::string(util::trim_ascii(head.substr(*space + 1)));
        member.type_position = TypePosition::Before;
    } else {
        member.name = std::string(head);
    }
    if (member.name.empty()) return std::nullopt;
    member.parameter_list = has_list;
    if (!has_list) return member;
    // Nested parentheses are counted to find the partner of the first one: "f(a(b), c)" gives the
    // parameters "a(b), c". They are stored as they stand, without the character check.
    int depth = 0;
    std::size_t close = std::string_view::npos;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == std::string_view::npos) return std::nullopt;
    member.params = std::string(text.substr(open + 1, close - open - 1));
    const std::string_view rest = text.substr(close + 1);
    const bool tail_read = mermaid ? read_mermaid_method_tail(rest, member, brackets)
                                   : read_plantuml_method_tail(rest, member, brackets);
    if (!tail_read) return std::nullopt;
    return member;
}

// The Mermaid reading of a line the strict rules refuse: the outermost
// parentheses make a method, anything else is a field named by the text.
std::optional<ClassMemberStructured> read_lenient(std::string_view text, ClassMemberStructured member,
                                                  bool method_guess) {
    if (method_guess) {
        const std::size_t close = text.rfind(')');
        if (close == std::string_view::npos) return std::nullopt;
        const std::size_t open = text.rfind('(', close);
        if (open == std::string_view::npos || open == 0) return std::nullopt;
        member.is_method = true;
        member.parameter_list = true;
        member.name = std::string(util::trim_ascii(text.substr(0, open)));
        if (member.name.empty()) return std::nullopt;
        member.params = std::string(util::trim_ascii(text.substr(open + 1, close - open - 1)));
        std::string_view rest = text.substr(close + 1);
        if (rest.empty()) return member;
        if (is_classifier_mark(rest.front())) {
            apply_mark(member, rest.front());
            rest = util::trim_ascii(rest.substr(1));
        } else {
            rest = util::trim_ascii(rest);
            if (!rest.empty() && is_classifier_mark(rest.back())) {
                apply_mark(member, rest.back());
                rest = util::trim_ascii(rest.substr(0, rest.size() - 1));
            }
        }
        if (!rest.empty()) {
            member.type = std::string(rest);
            member.type_position = TypePosition::After;
        }
        return member;
    }
    // With no method guess, parentheses may stay in the name, so "foo(bar" becomes a field of that
    // name. A text that is just a mark leaves no name and is refused.
    if (!text.empty() && is_classifier_mark(text.back())) {
        apply_mark(member, text.back());
        text.remove_suffix(1);
    }
    member.name = std::string(util::trim_ascii(text));
    if (member.name.empty()) return std::nullopt;
    return member;
}

// Marks of a PlantUML entity attribute: a leading "*" and a final "<<...>>".
std::string_view split_entity_marks(std::string_view text, IeAnnotation& ie) {
    if (text.size() > 1 && text[0] == '*' &&
        (is_blank(text[1]) || text[1] == '_' || is_ascii_letter(text[1]))) {
        ie.mandatory = true;
        text = util::trim_ascii(text.substr(1));
    }
    if (text.size() >= 2 && text.substr(text.size() - 2) == ">>" && text.size() >= 4) {
        const std::size_t close = text.size() - 2;
        // Starting at close - 2 keeps the "<<" from overlapping the ">>", and the size test above
        // keeps that index from wrapping below zero. In "id <<PK>>" close is 7 and open is 3,
        // which leaves "id" and the stereotype "PK".
        const std::size_t open = text.rfind("<<", close - 2);
        // A mark with no attribute before it stays text: nothing is lost.
        if (open != std::string_view::npos && !util::trim_ascii(text.substr(0, open)).empty()) {
            ie.stereotype = std::string(util::trim_ascii(text.substr(open + 2, close - open - 2)));
            text = util::trim_ascii(text.substr(0, open));
        }
    }
    return text;
}

// Mermaid goes by a ")" that isn't the first character, PlantUML by either parenthesis anywhere.
// The guess serves raw entries and the lenient reading; it doesn't choose the strict reader.
bool guess_method(std::string_view raw, bool mermaid) noexcept {
    if (!mermaid) return raw.find_first_of("()") != std::string_view::npos;
    const std::size_t close = raw.find(')');
    return close != std::string_view::npos && close != 0;
}

}  // namespace

GenericBrackets generic_brackets(bool mermaid) noexcept {
    if (mermaid) return {'~', '~', true};
    return {'<', '>', false};
}

ClassMember parse_class_member(std::string_view text, bool mermaid) {
    std::string_view line = util::trim_ascii(text);
    IeAnnotation ie;
    if (!mermaid) line = split_entity_marks(line, ie);
    // Raw entries keep this text, with modifiers and visibility mark still in it but without the
    // entity marks, which travel in ie.
    const std::string_view raw_text = line;
    const GenericBrackets brackets = generic_brackets(mermaid);

    ClassMemberStructured base;
    base.ie = ie;
    std::string body = split_member_modifiers(raw_text, base);
    // rest is a view into body, so body must stay unchanged until the readers have copied their
    // parts. Modifiers are gone by now, so a visibility mark after "{static}" has come to the
    // front.
    std::string_view rest = body;
    if (!rest.empty() && is_visibility_mark(rest.front())) {
        base.visibility = structure::visibility_of_char(rest.front());
        rest = util::trim_ascii(rest.substr(1));
    }
    rest = util::trim_ascii(rest);
    const bool method_guess = is_method_for_kind(base.classifier_kind, guess_method(raw_text, mermaid));

    auto raw_entry = [&] { return ClassMember(ClassMemberRaw{std::string(raw_text), method_guess, ie, {}}); };
    if (rest.empty()) return raw_entry();

    const bool has_open = rest.find('(') != std::string_view::npos;
    std::optional<ClassMemberStructured> read;
    if (mermaid) {
        // "{field}" overrules a parenthesis, and "{method}" works without one; find then gives
        // npos, which parse_method_member accepts.
        if ((has_open && base.classifier_kind != ClassifierKind::Field) || base.classifier_kind == ClassifierKind::Method) {
            read = parse_method_member(rest, rest.find('('), base, brackets, true);
        } else {
            ClassMemberStructured field = base;
            std::string_view name = rest;
            // rest isn't empty here, so back() is valid. The mark must come off first because the
            // check below refuses marks in type mode.
            if (is_classifier_mark(name.back())) {
                apply_mark(field, name.back());
                name.remove_suffix(1);
            }
            name = util::trim_ascii(name);
            if (is_member_text_valid(name, brackets, true, false)) read = parse_field_member(name, field, brackets, true);
        }
        // Starts again from base and the full rest, so nothing from the failed strict attempt
        // carries over.
        if (!read) read = read_lenient(rest, base, method_guess);
    } else {
        const bool has_paren = rest.find_first_of("()") != std::string_view::npos;
        // A lone ")" also picks the method reader, which refuses it, so "a)" ends as a raw entry.
        const bool as_method = has_paren ? base.classifier_kind != ClassifierKind::Field
                                         : base.classifier_kind == ClassifierKind::Method;
        if (as_method) {
            read = parse_method_member(rest, rest.find('('), base, brackets, false);
        } else if (is_member_text_valid(rest, brackets, false, false)) {
            read = parse_field_member(rest, base, brackets, false);
        }
    }
    if (!read) return raw_entry();
    return ClassMember(std::move(*read));
}

// An entry that is neither raw nor structured, such as a divider, counts as present even with no
// text.
bool member_entry_present(const structure::ClassMember& member) noexcept {
    if (const auto* raw = std::get_if<ClassMemberRaw>(&member)) return !raw->text.empty();
    if (const auto* structured = std::get_if<ClassMemberStructured>(&member)) return !structured->name.empty();
    return true;
}

}  // namespace diagram::classdiag
