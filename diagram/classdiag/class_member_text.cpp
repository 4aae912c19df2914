/*
 * Writes class members and class names as Mermaid text. mermaid_member_text copies a raw entry
 * with its outer marks kept apart, or builds a structured one through append_structured_member,
 * then guards the start of the line against reading as a comment. Text parts are escaped before
 * marks and separators are added, with a further escape for a part that ends the line.
 * split_member_marks and join_member_marks take a line apart around its body and put it back
 * together after the body may have changed.
 */
#include "diagram/classdiag/class_member_text.hpp"

#include "diagram/mermaid/label_spelling.hpp"
#include "diagram/text/mermaid_label_text.hpp"

namespace diagram::classdiag {
namespace {

bool is_classifier_mark(char c) noexcept { return c == '$' || c == '*'; }

// Callers need just the parity of this run: after an odd run the next character is escaped, after
// an even run the backslashes pair off.
std::size_t backslashes_before(std::string_view text, std::size_t end) noexcept {
    std::size_t run = 0;
    while (run < end && text[end - 1 - run] == '\\') ++run;
    return run;
}

// A brace inside a class body would open or close a block.
bool is_brace_at(std::string_view text, std::size_t i) { return text[i] == '{' || text[i] == '}'; }

std::string escaped(std::string_view text) {
    return mermaid::escape_chars_as_codes(mermaid::escape_class_label(text), is_brace_at);
}
// Text that ends the line: a final "$" or "*" must not read as a mark.
std::string escaped_tail(std::string_view text) { return mermaid::escape_classifier_ending(escaped(text)); }

bool is_name_start(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 128;
}

bool is_identifier(std::string_view id) noexcept {
    // An empty id counts as an identifier, so mermaid_class_name returns it as it is and not as a
    // pair of backticks.
    if (id.empty()) return true;
    // ".." would read as a dotted line; a last "." joins nothing and ends the name.
    if (!is_name_start(id.front()) || id.find("..") != std::string_view::npos || id.back() == '.') return false;
    for (char c : id.substr(1))
        if (!is_name_start(c) && !(c >= '0' && c <= '9') && c != '.') return false;
    return true;
}

}  // namespace

// The marks and the body are views into line, whose text must outlive them. "+x$" gives "+", "x"
// and "$"; a lone "+" leaves an empty body.
MemberMarks split_member_marks(std::string_view line) noexcept {
    MemberMarks marks;
    if (line.empty()) return marks;
    const char first = line.front();
    if (first == '+' || first == '-' || first == '#' || first == '~') {
        marks.has_visibility = true;
        marks.visibility_mark = line.substr(0, 1);
        line.remove_prefix(1);
    }
    if (!line.empty() && is_classifier_mark(line.back())) {
        marks.has_classifier = true;
        marks.classifier_mark = line.substr(line.size() - 1);
        line.remove_suffix(1);
    }
    marks.body = line;
    return marks;
}

std::string join_member_marks(const MemberMarks& marks, std::string body) {
    // Without has_classifier, a body ending in a bare "$" would gain a mark, so "x$" gets a
    // backslash before the "$".
    if (!body.empty() && is_classifier_mark(body.back()) && !marks.has_classifier &&
        backslashes_before(body, body.size() - 1) % 2 == 0) {
        body.insert(body.size() - 1, 1, '\\');
    }
    // An odd run of backslashes at the end would escape the mark added below; one more makes the
    // run even.
    if (marks.has_classifier && !body.empty() && body.back() == '\\' &&
        backslashes_before(body, body.size()) % 2 == 1) {
        body.push_back('\\');
    }
    std::string out;
    if (marks.has_visibility) out += marks.visibility_mark;
    out += body;
    if (marks.has_classifier) out += marks.classifier_mark;
    return out;
}

void append_structured_member(std::string& out, const structure::ClassMemberStructured& m) {
    using structure::TypePosition;
    out += structure::visibility_char(m.visibility);
    // A type with position None leads on a field but follows the parentheses on a method. When
    // type leads, leading_type isn't written.
    const bool type_leads = (m.type_position == TypePosition::Before ||
                             (m.type_position == TypePosition::None && !m.is_method)) &&
                            !m.type.empty();
    const std::string_view lead = type_leads ? std::string_view(m.type) : std::string_view(m.leading_type);
    const std::string_view trailing_type = type_leads ? std::string_view() : std::string_view(m.type);
    std::string marks;
    if (m.is_static) marks += '$';
    if (m.is_abstract) marks += '*';
    if (!lead.empty()) {
        out += escaped(lead);
        out += ' ';
    }
    // The name ends the line only if no mark, type or trailing text follows, and just then does
    // its own final "$" or "*" need the tail escape.
    const bool field_ends_with_name = !m.is_method && marks.empty() && trailing_type.empty() && m.trailing_text.empty();
    out += field_ends_with_name ? escaped_tail(m.name) : escaped(m.name);
    if (m.is_method) {
        out += '(';
        out += escaped(m.params);
        out += ')';
        // Marks go right after ")" on a method but at the end of the line on a field, so only on a
        // field do they keep the last text part from ending the line.
        out += marks;
        if (!trailing_type.empty()) {
            out += ' ';
            out += m.trailing_text.empty() ? escaped_tail(trailing_type) : escaped(trailing_type);
        }
    } else if (!trailing_type.empty()) {
        out += " : ";
        out += (marks.empty() && m.trailing_text.empty()) ? escaped_tail(trailing_type) : escaped(trailing_type);
    }
    if (!m.trailing_text.empty()) {
        out += ' ';
        out += (m.is_method || marks.empty()) ? escaped_tail(m.trailing_text) : escaped(m.trailing_text);
    }
    if (!m.is_method) out += marks;
}

namespace {

// A member line that starts with "%%" would read back as a comment.
std::string not_a_comment(std::string line) {
    // Changing the first "%" is enough to break the pair: "%%x" becomes "#37;%x".
    if (line.starts_with("%%")) line.replace(0, 1, "#37;");
    return line;
}

}  // namespace

std::string mermaid_member_text(const structure::ClassMember& member) {
    std::string out;
    if (const auto* raw = std::get_if<structure::ClassMemberRaw>(&member)) {
        std::string_view rest = raw->text;
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-' || rest.front() == '#' || rest.front() == '~')) {
            out += rest.front();
            rest.remove_prefix(1);
        }
        // A final mark counts as one when no odd run of backslashes escapes it.
        const bool classifier = !rest.empty() && is_classifier_mark(rest.back()) &&
                                (rest.size() == 1 || backslashes_before(rest, rest.size() - 1) % 2 == 0);
        if (classifier) {
            out += escaped(rest.substr(0, rest.size() - 1));
            out += rest.back();
        } else {
            out += escaped_tail(rest);
        }
        return not_a_comment(std::move(out));
    }
    // A divider matches neither branch and gives an empty string.
    if (const auto* structured = std::get_if<structure::ClassMemberStructured>(&member))
        append_structured_member(out, *structured);
    return not_a_comment(std::move(out));
}

}  // namespace diagram::classdiag

namespace diagram::classdiag {

std::string mermaid_class_name(std::string_view id) {
    if (is_identifier(id)) return std::string(id);
    // A name between backticks can't hold a backtick or a line break, so these are dropped.
    // class_name_loses_text tests for the same three characters and must stay in step.
    std::string out = "`";
    for (char c : id)
        if (c != '\r' && c != '\n' && c != '`') out += c;
    out += '`';
    return out;
}

bool class_name_loses_text(std::string_view id) noexcept {
    return !is_identifier(id) && id.find_first_of("\r\n`") != std::string_view::npos;
}

bool is_colon_or_semicolon_at(std::string_view text, std::size_t pos) noexcept {
    return pos < text.size() && (text[pos] == ':' || text[pos] == ';');
}

}  // namespace diagram::classdiag
