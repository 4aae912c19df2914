/*
 * Measures and classifies arrows at a given position of PlantUML text. Tables of fixed spellings
 * are tried both as written and with their line runs stretched, and the longest match wins; the
 * plain, relation and loose levels build on one another, each accepting what the one before does
 * and more. match_arrow adds the ends to this: it takes a crow's foot marker or circle off the
 * left, measures the arrow, then decides how many characters belong to a marker on the right. The
 * length and presence checks are thin layers over match_arrow, and classify_relation_arrow uses it
 * to spot crow's foot ends before turning to its own tables.
 */
#include "diagram/plantuml/arrow_patterns.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/plantuml/cardinality_marker.hpp"
#include "diagram/text/arrow_spelling.hpp"

namespace diagram::parser::plantuml {

namespace {

// Order is free here, because the readers of this table compare every form and keep the longest.
constexpr std::array<std::string_view, 26> kBasicForms{
    "<|--", "<|..", "--|>", "..|>", "-->>", "<-->", "<->", "<--", "<..", "-->", "..>", "--*", "--o",
    "->>",  "--x",  "-x",   "->",   "<-",   ".>",   "<.",  "-(",  ")-",  "--",  "..",  "--)", "-)",
};

constexpr std::array<std::string_view, 38> kDecoratedForms{
    "#--",   "x--",   "+--",   "^--",    "--#",    "--+",    "--^",    "<--*",  "*-->",   "<--o",
    "o-->",  "<--#",  "#-->",  "<--+",   "+-->",   "<--x",   "x-->",   "<--^",  "^-->",   "-->>",
    "<<--",  "<<-->>", "*-->>", "<<--*", "o-->>",  "<<--o",  "x-->>",  "<<--x", "#-->>",  "<<--#",
    "+-->>", "<<--+", "^-->>", "<<--^",  "<|-->>", "<<--|>", "<-->>",  "<<-->",
};

// Order matters: relation_length stops at the first match, so "o--o" and "*--*" must come before
// their prefixes "o--" and "*--".
constexpr std::array<std::string_view, 7> kSpecialForms{"<|--|>", "o--o", "*--*", "()--", "--()", "*--", "o--"};

// Compared by shape in classify_relation_arrow, not searched for in text.
constexpr std::array<std::string_view, 33> kClassFamilyForms{
    "<|--",  "--|>",  "<|--|>", "*--",   "--*",   "o--",   "--o",   "o--o",  "*--*",  "#--",  "+--",
    "^--",   "--#",   "--+",    "--^",   "*-->",  "<--*",  "#-->",  "<--#",  "+-->",  "<--+", "^-->",
    "<--^",  "*-->>", "<<--*",  "#-->>", "<<--#", "+-->>", "<<--+", "^-->>", "<<--^", "<|-->>", "<<--|>",
};

// Returns 0 when no form fits. The cache is shared by all forms, so it must belong to this same
// text.
template <std::size_t N>
std::size_t longest_stretched(const std::array<std::string_view, N>& forms, std::string_view text, std::size_t pos,
                              unsigned minimum_run, bool loose, diagram::LineRunCache& runs) noexcept {
    std::size_t best = 0;
    for (std::string_view form : forms)
        best = std::max(best, diagram::match_arrow_runs(text, pos, form, minimum_run, loose, &runs));
    return best;
}

// Every form, marker and circle starts with one of these: other positions
// are turned away before the tables are tried.
bool may_start_arrow(std::string_view text, std::size_t pos) noexcept {
    return pos < text.size() && std::string_view("<-.)#x+^*o(|}0").find(text[pos]) != std::string_view::npos;
}

// The three strengths share the runs they measure: a long run of dashes is
// walked a few times per position, not once per form.
std::size_t plain_length(std::string_view text, std::size_t pos, diagram::LineRunCache& runs) noexcept {
    if (pos >= text.size()) return 0;
    // An arrow with a direction word inside settles the length at once, and the tables are not
    // tried.
    if (const std::size_t n = direction_arrow_length(text, pos)) return n;
    std::size_t best = 0;
    for (std::string_view form : kBasicForms) {
        if (diagram::arrow_at(text, pos, form)) best = std::max(best, form.size());
    }
    // Exact spellings come first, then the same forms with runs of two or more line characters.
    return std::max(best, longest_stretched(kBasicForms, text, pos, 2, false, runs));
}

std::size_t relation_length(std::string_view text, std::size_t pos, diagram::LineRunCache& runs) noexcept {
    std::size_t best = 0;
    if (diagram::arrow_at_any_line(text, pos, kSpecialForms[0])) {
        best = kSpecialForms[0].size();
    } else {
        for (std::size_t i = 1; i < kSpecialForms.size() && best == 0; ++i) {
            if (diagram::arrow_at_any_line(text, pos, kSpecialForms[i])) best = kSpecialForms[i].size();
        }
    }
    for (std::string_view form : kDecoratedForms) {
        // A decorated form replaces a special one only when it is strictly longer.
        if (form.size() > best && diagram::arrow_at_any_line(text, pos, form)) best = form.size();
    }
    best = std::max(best, plain_length(text, pos, runs));
    return std::max(best, longest_stretched(kBasicForms, text, pos, 2, true, runs));
}

// Differs from relation_length in letting a run of a single line character stand for the line, in
// all three tables.
std::size_t relation_loose_length(std::string_view text, std::size_t pos, diagram::LineRunCache& runs) noexcept {
    std::size_t best = relation_length(text, pos, runs);
    best = std::max(best, longest_stretched(kSpecialForms, text, pos, 1, true, runs));
    best = std::max(best, longest_stretched(kDecoratedForms, text, pos, 1, true, runs));
    return std::max(best, longest_stretched(kBasicForms, text, pos, 1, true, runs));
}

// Turns away impossible starts first, including a position past the end, so the level functions
// run only where an arrow can begin.
std::size_t length_of(std::string_view text, std::size_t pos, ArrowMatchMode mode, diagram::LineRunCache& runs) noexcept {
    if (!may_start_arrow(text, pos)) return 0;
    return mode == ArrowMatchMode::loose ? relation_loose_length(text, pos, runs) : relation_length(text, pos, runs);
}

}  // namespace

// Measures two spellings and returns 0 for anything else. One dash, a word and a head: "-left->"
// is 1 + 4 + 2 = 7. Two dashes, a word and a dash: "--up-" is 2 + 3 = 5.
std::size_t direction_arrow_length(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size() || text[pos] != '-') return 0;
    if (const auto word = match_direction_word(text, pos + 1)) {
        const std::string_view after = text.substr(pos + 1 + word->length);
        // The longer head goes first, since "->" is also a prefix of "->>".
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

// Returns the position after the closing bracket. A group that is unclosed on its line or holds
// another "[" is not a group, and pos comes back unchanged, which is how has_arrow_at tells the
// two apart.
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
    diagram::LineRunCache runs;
    return longest_stretched(kBasicForms, text, pos, minimum_run, loose, runs);
}

// This and its sibling entry points start with an empty cache on each call, so no measured run
// outlives the text it was taken from.
std::size_t longest_plain_arrow(std::string_view text, std::size_t pos) noexcept {
    diagram::LineRunCache runs;
    return plain_length(text, pos, runs);
}

std::size_t longest_relation_arrow(std::string_view text, std::size_t pos) noexcept {
    diagram::LineRunCache runs;
    return relation_length(text, pos, runs);
}

std::size_t longest_relation_arrow_loose(std::string_view text, std::size_t pos) noexcept {
    diagram::LineRunCache runs;
    return relation_loose_length(text, pos, runs);
}

// Callers must test found before using the other fields: the left cardinality is filled in before
// an arrow is known to follow, and stays set on an early return.
ArrowMatch match_arrow(std::string_view text, std::size_t pos, ArrowMatchMode mode) noexcept {
    ArrowMatch out;
    if (!may_start_arrow(text, pos)) return out;
    std::size_t at = pos;
    std::size_t left_part = 0;
    bool circle_before = false;
    if (const auto marker = crows_foot_marker(text.substr(at), ArrowSide::Left)) {
        out.left_cardinality = marker->code;
        out.has_left_cardinality = true;
        left_part = marker->length;
    } else if (text[at] == '0' && at + 1 < text.size() && diagram::is_line_char(text[at + 1])) {
        circle_before = true;
        left_part = 1;
    }
    at += left_part;
    diagram::LineRunCache runs;
    const std::size_t d = length_of(text, at, mode, runs);
    if (d == 0) return out;

    std::size_t best_total = 0;
    std::size_t best_arrow = 0;
    std::size_t best_right = 0;
    bool best_circle_after = false;
    std::optional<CrowsFootMarker> best_marker;
    bool any = false;
    // The measured arrow may have swallowed the start of a right marker, so up to a marker's
    // length is handed back from its end, one character per round. The bound j < d leaves the
    // arrow at least one character.
    for (std::size_t j = 0; j <= crows_foot_marker_max_length() && j < d; ++j) {
        const std::size_t arrow = d - j;
        const std::string_view rest = text.substr(at + arrow);
        std::optional<CrowsFootMarker> marker = crows_foot_marker(rest, ArrowSide::Right);
        bool circle_after = false;
        std::size_t right = 0;
        if (j > 0) {
            if (!marker) continue;
            // The text is cut at the shorter arrow, so runs measured on the full text would reach
            // past the cut; this needs a cache of its own.
            diagram::LineRunCache shorter_runs;
            // A shortened arrow counts only if it is a complete arrow by itself and a marker
            // follows it.
            if (length_of(text.substr(at, arrow), 0, mode, shorter_runs) != arrow) continue;
            right = marker->length;
        } else if (marker) {
            right = marker->length;
        } else if (!rest.empty() && rest.front() == '0' && diagram::is_line_char(text[at + arrow - 1])) {
            circle_after = true;
            right = 1;
        }
        const std::size_t total = left_part + arrow + right;
        // A tie goes to the later, shorter arrow. For "--o{", arrow "--o" with "{" and arrow "--"
        // with "o{" both total 4, and the second wins, giving ZeroOrMore instead of Many.
        if (any && total < best_total) continue;
        any = true;
        best_total = total;
        best_arrow = arrow;
        best_right = right;
        best_circle_after = circle_after;
        best_marker = circle_after ? std::nullopt : marker;
    }
    if (!any) return out;
    const std::string_view arrow_text = text.substr(at, best_arrow);
    // A circle has to touch the line itself, so an arrow that holds "()" or ends in a head on the
    // circle's side is refused.
    if (circle_before || best_circle_after) {
        if (arrow_text.size() > 1 && arrow_text.find("()") != std::string_view::npos) return out;
        if ((circle_before || arrow_text.size() <= 1) && !diagram::is_line_char(arrow_text.front())) return out;
        if (best_circle_after && !diagram::is_line_char(arrow_text.back())) return out;
    }
    if (best_marker && best_right > 0) {
        out.right_cardinality = best_marker->code;
        out.has_right_cardinality = true;
    }
    out.circle_before = circle_before;
    out.circle_after = best_circle_after;
    out.text = arrow_text;
    out.dotted = arrow_text.find('.') != std::string_view::npos;
    out.length = best_total;
    out.found = true;
    return out;
}

std::size_t arrow_length_strict(std::string_view text, std::size_t pos) noexcept {
    const ArrowMatch m = match_arrow(text, pos, ArrowMatchMode::strict);
    return m.found ? m.length : 0;
}

std::size_t arrow_length_loose(std::string_view text, std::size_t pos) noexcept {
    const ArrowMatch m = match_arrow(text, pos, ArrowMatchMode::loose);
    return m.found ? m.length : 0;
}

// For a line character followed by a bracket group, as in "-[#red]->", the answer depends on the
// arrow after the group. That part is matched loosely because it can be as short as "->". There is
// no second try at pos in that case.
bool has_arrow_at(std::string_view text, std::size_t pos) noexcept {
    if (pos + 1 < text.size() && diagram::is_line_char(text[pos])) {
        const std::size_t after = skip_bracket_group(text, pos + 1);
        if (after != pos + 1) {
            const ArrowMatch m = match_arrow(text, after, ArrowMatchMode::loose);
            return m.found && m.length > 0;
        }
    }
    const ArrowMatch m = match_arrow(text, pos, ArrowMatchMode::strict);
    return m.found && m.length > 0;
}

// Returns family 1 or 2, or 0 when the arrow is in neither. Runs are normalised first, so longer
// lines compare equal to the table spellings.
int classify_relation_arrow(std::string_view arrow) {
    const std::string n = diagram::normalize_arrow_runs(arrow);
    const ArrowMatch whole = match_arrow(n, 0, ArrowMatchMode::loose);
    // The match must cover the whole arrow; a crow's foot at the front of some longer text does
    // not count.
    if (whole.found && whole.length == n.size() && (whole.has_left_cardinality || whole.has_right_cardinality)) return 1;
    struct Row {
        std::string_view text;
        int family;
    };
    // Compared letter by letter, because the line style decides the family: "x.." is 1 while "x--"
    // is 2, and likewise "o..>" and "o-->".
    static constexpr std::array<Row, 18> kByText{{
        {"x..", 1},    {"..x", 1},    {"x--", 2},    {"--x", 2},    {"o..>", 1},   {"<..o", 1},  {"<..>", 1},
        {"..>>", 1},   {"<<..", 1},   {"o-->", 2},   {"<--o", 2},   {"o..>>", 1},  {"<<..o", 1}, {"x..>>", 1},
        {"<<..x", 1},  {"<..>>", 1},  {"<<..>", 1},  {"<<..>>", 1},
    }};
    for (const Row& row : kByText) {
        if (row.text == n) return row.family;
    }
    for (std::string_view form : kClassFamilyForms) {
        if (diagram::same_arrow_shape(n, form)) return 1;
    }
    return 0;
}

}  // namespace diagram::parser::plantuml
