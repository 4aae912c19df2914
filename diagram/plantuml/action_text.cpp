/*
 * Finds where the text of a PlantUML action ends and what trails it. The shared test is
 * skip_stereotypes followed by is_link_tail: after the text there may be stereotypes, then at most
 * one link, and otherwise only blanks. parse_action_suffix keeps the pieces it finds, while the
 * length and terminator searches need only the yes or no. The views handed out point into the
 * caller's text.
 */
#include "diagram/plantuml/action_text.hpp"

#include "diagram/css_color.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

// A "<<...>>" run of stereotypes and blanks from the start; the text after it.
std::string_view skip_stereotypes(std::string_view rest, std::vector<std::string_view>* out) {
    for (;;) {
        rest = skip_leading_blanks(rest);
        if (rest.size() < 2 || !rest.starts_with("<<")) return rest;
        const std::optional<std::string_view> stereotype = read_stereotype(rest);
        if (!stereotype) return rest;
        if (out) out->push_back(*stereotype);
    }
}

// Only blanks, or one "[[...]]" followed by blanks.
bool is_link_tail(std::string_view rest, std::string_view* link) {
    rest = skip_leading_blanks(rest);
    if (rest.empty()) return true;
    if (rest.size() <= 2 || !rest.starts_with("[[")) return false;
    const std::size_t close = rest.find("]]", 2);
    if (close == std::string_view::npos) return false;
    if (!skip_leading_blanks(rest.substr(close + 2)).empty()) return false;
    // link is written only when there is one; a blank tail returns true and leaves it alone.
    if (link) *link = rest.substr(2, close - 2);
    return true;
}

}  // namespace

std::string_view skip_leading_blanks(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return text.substr(i);
}

// The caller must have checked that cursor begins with "<<". From "<<a>> x" it returns "a" and
// leaves " x". "<<>>" and a body holding '<' or '>' are refused, and cursor then stays where it
// was.
std::optional<std::string_view> read_stereotype(std::string_view& cursor) noexcept {
    if (cursor.size() <= 2) return std::nullopt;
    const std::size_t close = cursor.find(">>", 2);
    if (close == std::string_view::npos || close == 2) return std::nullopt;
    const std::string_view inside = cursor.substr(2, close - 2);
    if (inside.find_first_of("<>") != std::string_view::npos) return std::nullopt;
    cursor.remove_prefix(close + 2);
    return util::trim_ascii(inside);
}

ActionSuffix parse_action_suffix(std::string_view text) {
    ActionSuffix suffix;
    const std::string_view rest = skip_stereotypes(text, &suffix.stereotypes);
    std::string_view link;
    // All or nothing: if other text follows, the stereotypes already collected are dropped with
    // the local suffix. An empty text counts as found.
    if (!is_link_tail(rest, &link)) return ActionSuffix{};
    suffix.link = link;
    suffix.found = true;
    return suffix;
}

std::size_t action_text_length(std::string_view text) {
    // The suffix test from every index would be quadratic; a suffix can only
    // start at a blank, a "<<" or a "[[", and the test is cheap to reject.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '<' && c != '[') continue;
        // The leftmost match wins, so blanks before the suffix are not counted: "foo <<a>>" gives
        // 3.
        if (is_link_tail(skip_stereotypes(text.substr(i), nullptr), nullptr)) return i;
    }
    return text.size();
}

ActionTerminator find_action_terminator(std::string_view line) {
    // The tail test takes only space and tab as blanks, so a '\r' left from a CRLF would make it
    // fail.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (std::size_t i = line.find(';'); i != std::string_view::npos; i = line.find(';', i + 1)) {
        // A ';' inside the text is passed over: in "a; b; <<x>>" the one at 1 is followed by "b",
        // so the result is 4 and 5.
        if (is_link_tail(skip_stereotypes(line.substr(i + 1), nullptr), nullptr)) return {i, i + 1, true};
    }
    return {};
}

ActionTerminator find_action_end(std::string_view text, std::size_t offset) {
    if (offset > text.size()) return {};
    std::size_t start = offset;
    bool first = true;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // The line at offset is searched as it stands; only the lines after it can end the search
        // with "@end" or be skipped as comments.
        if (!first) {
            const std::string_view left = util::trim_ascii_left(line);
            if (left.size() > 3 && left.starts_with("@end")) return {};
        }
        if (first || !is_comment_line(line)) {
            const ActionTerminator t = find_action_terminator(line);
            // Positions within the line become positions in the whole text.
            if (t.found) return {start + t.semicolon, start + t.after, true};
        }
        first = false;
        if (end == text.size()) break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return {};
}

bool is_comment_line(std::string_view line) noexcept {
    const std::string_view left = util::trim_ascii_left(line);
    return !left.empty() && left.front() == '\'';
}

// Length of a colour or stereotype that stands before the ':' of an action, or 0 if there is none.
// "<<a>> :x;" gives 6, the index of the ':'.
std::size_t action_prefix_length(std::string_view statement) {
    if (statement.empty()) return 0;
    std::string_view remainder;
    if (statement.front() == '#') {
        const std::size_t colon = statement.find(':');
        if (colon == std::string_view::npos) return 0;
        if (!diagram::parse_css_color(statement.substr(0, colon), diagram::CssColorMode::Lenient)) return 0;
        remainder = statement.substr(colon);
    } else {
        if (!statement.starts_with("<<")) return 0;
        std::string_view cursor = statement;
        if (!read_stereotype(cursor)) return 0;
        remainder = skip_leading_blanks(cursor);
    }
    if (remainder.empty() || remainder.front() != ':') return 0;
    const std::string_view inner = util::trim_ascii(remainder.substr(1));
    // Text wholly in parentheses, as in ":(A)", is not taken as an action.
    if (inner.starts_with('(') && util::trim_ascii(remainder).ends_with(')')) return 0;
    // remainder is still a slice of statement, so the pointer difference is the offset.
    return static_cast<std::size_t>(remainder.data() - statement.data());
}

}  // namespace diagram::parser::plantuml
