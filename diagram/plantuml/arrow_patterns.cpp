#include "diagram/plantuml/arrow_patterns.hpp"

#include <algorithm>
#include <array>

#include "diagram/parser/cursor.hpp"
#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/cardinality_marker.hpp"
#include "diagram/text/arrow_spelling.hpp"

namespace diagram::parser::plantuml {

namespace {

constexpr std::array<std::string_view, 26> kBasicForms{
    "<|--", "<|..", "--|>", "..|>", "-->>", "<-->", "<->", "<--", "<..", "-->", "..>", "--*", "--o",
    "->>",  "--x",  "-x",   "->",   "<-",   ".>",   "<.",  "-(",  ")-",  "--",  "..",  "--)", "-)",
};

constexpr std::array<std::string_view, 38> kDecoratedForms{
    "#--",   "x--",    "+--",    "^--",   "--#",    "--+",   "--^",    "<--*",  "*-->",   "<--o",
    "o-->",  "<--#",   "#-->",   "<--+",  "+-->",   "<--x",  "x-->",   "<--^",  "^-->",   "-->>",
    "<<--",  "<<-->>", "*-->>",  "<<--*", "o-->>",  "<<--o", "x-->>",  "<<--x", "#-->>",  "<<--#",
    "+-->>", "<<--+",  "^-->>",  "<<--^", "<|-->>", "<<--|>", "<-->>", "<<-->",
};

constexpr std::array<std::string_view, 7> kSpecialForms{"<|--|>", "o--o", "*--*", "()--", "--()", "*--", "o--"};

// Characters an arrow may give up to a right marker that follows it.
constexpr std::size_t kMarkerGiveBack = 2;

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// Only these bytes can open an arrow, a marker or a circle.
constexpr bool may_start_arrow(char c) noexcept {
    switch (c) {
        case '-': case '.': case '<': case '>': case '*': case 'o': case '#': case 'x':
        case '+': case '^': case '(': case ')': case '0': case '|': case '}':
            return true;
        default:
            return false;
    }
}

template <std::size_t N>
std::size_t longest_stretched(std::string_view text, std::size_t pos, const std::array<std::string_view, N>& forms,
                              unsigned minimum_run, bool loose) noexcept {
    std::size_t best = 0;
    for (std::string_view form : forms) best = std::max(best, match_arrow_runs(text, pos, form, minimum_run, loose));
    return best;
}

std::size_t longest_at(std::string_view text, std::size_t pos, ArrowScanMode mode) noexcept {
    return mode == ArrowScanMode::loose ? longest_relation_arrow_loose(text, pos) : longest_relation_arrow(text, pos);
}

// The closing quote after an opening one at pos; none when it is missing.
std::optional<std::size_t> closing_quote(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    const std::size_t close = text.find('"', pos + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return close;
}

std::size_t skip_blanks(std::string_view text, std::size_t pos) noexcept {
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    return pos;
}

}  // namespace

std::size_t direction_arrow_length(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size() || text[pos] != '-') return 0;
    if (const auto word = match_direction_word(text, pos + 1)) {
        const std::string_view after = text.substr(pos + 1 + word->length);
        if (after.starts_with("->>")) return 1 + word->length + 3;
        if (after.starts_with("->")) return 1 + word->length + 2;
    }
    if (pos + 1 < text.size() && text[pos + 1] == '-') {
        if (const auto word = match_direction_word(text, pos + 2)) {
            const std::size_t after = pos + 2 + word->length;
            if (after < text.size() && text[after] == '-') return word->length + 3;
        }
    }
    return 0;
}

std::size_t skip_bracket_group(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size() || text[pos] != '[') return pos;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ']') return i + 1;
        if (c == '[' || c == '\n' || c == '\r') return pos;
    }
    return pos;
}

std::size_t longest_basic_arrow(std::string_view text, std::size_t pos, unsigned minimum_run, bool loose) noexcept {
    return longest_stretched(text, pos, kBasicForms, minimum_run, loose);
}

std::size_t longest_plain_arrow(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return 0;
    if (const std::size_t d = direction_arrow_length(text, pos)) return d;
    std::size_t best = 0;
    for (std::string_view form : kBasicForms)
        if (diagram::arrow_at(text, pos, form)) best = std::max(best, form.size());
    return std::max(best, longest_basic_arrow(text, pos, 2, false));
}

std::size_t longest_relation_arrow(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return 0;
    std::size_t best = 0;
    if (diagram::arrow_at_any_line(text, pos, "<|--|>")) {
        best = 6;
    } else {
        for (std::string_view form : {"o--o", "*--*", "()--", "--()"})
            if (best == 0 && diagram::arrow_at_any_line(text, pos, form)) best = 4;
        for (std::string_view form : {"*--", "o--"})
            if (best == 0 && diagram::arrow_at_any_line(text, pos, form)) best = 3;
    }
    for (std::string_view form : kDecoratedForms)
        if (form.size() > best && diagram::arrow_at_any_line(text, pos, form)) best = form.size();
    best = std::max(best, longest_plain_arrow(text, pos));
    return std::max(best, longest_basic_arrow(text, pos, 2, true));
}

std::size_t longest_relation_arrow_loose(std::string_view text, std::size_t pos) noexcept {
    std::size_t best = longest_relation_arrow(text, pos);
    if (pos >= text.size()) return best;
    best = std::max(best, longest_stretched(text, pos, kSpecialForms, 1, true));
    best = std::max(best, longest_stretched(text, pos, kDecoratedForms, 1, true));
    return std::max(best, longest_basic_arrow(text, pos, 1, true));
}

ArrowMatch match_arrow(std::string_view text, std::size_t pos, ArrowScanMode mode) noexcept {
    ArrowMatch none;
    if (pos >= text.size() || !may_start_arrow(text[pos])) return none;

    std::size_t left_length = 0;
    ArrowMatch best;
    if (const auto marker = match_cardinality_marker(text.substr(pos), ArrowSide::Left)) {
        best.left_cardinality = marker->code;
        best.has_left_cardinality = true;
        left_length = marker->length;
    } else if (text[pos] == '0' && pos + 1 < text.size() && diagram::is_line_char(text[pos + 1])) {
        best.circle_before = true;
        left_length = 1;
    }
    const std::size_t at = pos + left_length;
    const std::size_t d = longest_at(text, at, mode);
    if (d == 0) return none;

    // The full arrow, then arrows that give characters up to a right marker;
    // on equal totals the shorter one wins.
    std::size_t best_total = 0;
    std::size_t best_arrow = 0;
    for (std::size_t j = 0; j <= kMarkerGiveBack && j < d; ++j) {
        const std::size_t arrow = d - j;
        const std::string_view after = text.substr(at + arrow);
        std::size_t right = 0;
        bool circle_after = false;
        std::optional<CardinalityMarker> marker = match_cardinality_marker(after, ArrowSide::Right);
        if (j > 0) {
            if (!marker || longest_at(text.substr(at, arrow), 0, mode) != arrow) continue;
            right = marker->length;
        } else if (marker) {
            right = marker->length;
        } else if (!after.empty() && after.front() == '0' && diagram::is_line_char(text[at + arrow - 1])) {
            circle_after = true;
            right = 1;
        }
        const std::size_t total = left_length + arrow + right;
        if (total < best_total) continue;
        best_total = total;
        best_arrow = arrow;
        best.circle_after = circle_after;
        best.has_right_cardinality = marker.has_value() && !circle_after;
        if (best.has_right_cardinality) best.right_cardinality = marker->code;
    }
    if (best_total == 0) return none;

    best.text = text.substr(at, best_arrow);
    if (best.circle_before || best.circle_after) {
        const std::string_view t = best.text;
        if (t.size() > 1 && t.find("()") != std::string_view::npos) return none;
        if ((best.circle_before || t.size() <= 1) && !diagram::is_line_char(t.front())) return none;
        if (best.circle_after && !diagram::is_line_char(t.back())) return none;
    }
    best.dotted = diagram::has_dotted_line(best.text);
    best.length = best_total;
    best.found = true;
    return best;
}

std::size_t arrow_length_strict(std::string_view text, std::size_t pos) noexcept {
    const ArrowMatch m = match_arrow(text, pos, ArrowScanMode::strict);
    return m.found ? m.length : 0;
}

std::size_t arrow_length_loose(std::string_view text, std::size_t pos) noexcept {
    const ArrowMatch m = match_arrow(text, pos, ArrowScanMode::loose);
    return m.found ? m.length : 0;
}

bool has_arrow_at(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return false;
    if (pos + 1 < text.size() && diagram::is_line_char(text[pos])) {
        const std::size_t after = skip_bracket_group(text, pos + 1);
        if (after != pos + 1) return arrow_length_loose(text, after) > 0;
    }
    return arrow_length_strict(text, pos) > 0;
}

std::optional<std::size_t> leading_name_end(std::string_view line) noexcept {
    if (line.empty() || !diagram::parser::is_ident_start(line[0])) return std::nullopt;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (is_blank(line[i])) return i;
        if (!diagram::parser::is_word_char(line[i]) && has_arrow_at(line, i)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> link_arrow_position(std::string_view line) noexcept {
    if (line.empty()) return std::nullopt;
    std::size_t pos = 0;
    if (line[0] == '"') {
        const auto close = closing_quote(line, 0);
        if (!close) return std::nullopt;
        pos = *close + 1;
    } else {
        const auto end = leading_name_end(line);
        if (!end) return std::nullopt;
        pos = *end;
    }
    pos = skip_blanks(line, pos);
    if (const auto close = closing_quote(line, pos)) pos = skip_blanks(line, *close + 1);
    return pos;
}

LinkArrowSpan find_link_arrow(std::string_view line) noexcept {
    const std::optional<std::size_t> expected = link_arrow_position(line);
    // After the arrow: nothing, no name, one byte, or a name that ends at a
    // blank or the line end.
    auto rest_fits = [line](std::size_t end) {
        const std::string_view rest = line.substr(end);
        if (rest.size() <= 1 || !diagram::parser::is_ident_start(rest[0])) return true;
        std::size_t i = 1;
        while (i < rest.size() && diagram::parser::is_word_char(rest[i])) ++i;
        return i == rest.size() || is_blank(rest[i]);
    };
    auto bounded = [line](std::size_t at) { return at >= line.size() || line[at] == ' ' || line[at] == '"'; };

    std::size_t p = 0;
    while (p < line.size()) {
        if (const std::size_t d = direction_arrow_length(line, p)) {
            p += d;
            continue;
        }
        if (const auto close = closing_quote(line, p)) {
            p = *close + 1;
            continue;
        }
        const bool left = p == 0 || line[p - 1] == ' ' || line[p - 1] == '"';
        // An arrow glued to the text before it counts only where the arrow
        // is expected; this also keeps long runs of dashes linear.
        const std::size_t f = left || expected == p ? arrow_length_loose(line, p) : 0;
        if (f > 0) {
            std::size_t length = f;
            bool took_extra = false;
            bool check = false;
            if (arrow_length_strict(line, p) == f) {
                const std::size_t end = p + f;
                check = expected == p && rest_fits(end);
                if (end + 1 < line.size() && (line[end] == 'o' || line[end] == 'x') &&
                    arrow_length_strict(line.substr(0, end + 1), p) == f + 1 && expected == p && rest_fits(end + 1)) {
                    length = f + 1;
                    took_extra = true;
                    check = true;
                }
            }
            const std::size_t end = p + length;
            const bool right = bounded(end);
            bool report = false;
            if (left && right) report = true;
            else if (right) report = check;
            else report = check && (took_extra || !diagram::parser::is_word_char(line[end - 1]));
            if (report) return {line.substr(p, length), p, end, true};
        }
        ++p;
    }
    return {};
}

}  // namespace diagram::parser::plantuml
