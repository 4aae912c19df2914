/*
 * Decides from the text of one line whether it looks like a PlantUML link, and of which diagram
 * family. scan_link_statement parses from the first character: endpoint, arrow, endpoint, tail. It
 * tries the sequence, class and use case readings independently, so one line may satisfy several.
 * infer_from_links needs no complete statement: it looks for weaker clues in a fixed order and
 * returns at the first hit. Positions are offsets into the line, an endpoint's end lies just past
 * it, and an arrow length of 0 means there is no arrow.
 */
#include "diagram/plantuml/detection_rules.hpp"

#include "diagram/parser/cursor.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/arrow_patterns.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/statement_tests.hpp"
#include "diagram/sequence/plantuml_arrows.hpp"

namespace diagram::parser::plantuml {

namespace {

using Kind = LinkEndpointKind;

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

bool one_of(Kind kind, std::initializer_list<Kind> kinds) noexcept {
    for (Kind k : kinds) {
        if (k == kind) return true;
    }
    return false;
}

// Past a quoted label right after at least one blank, and the blanks after it.
std::size_t skip_label(std::string_view s, std::size_t endpoint_end) noexcept {
    const std::size_t at = skip_blanks_from(s, endpoint_end);
    // A quote that touches the endpoint is not a label, hence the test for at least one blank. In
    // `A "1" --> B` the endpoint ends at 1, the label spans 2 to 4 and the result is 6, where the
    // arrow starts. With no label or an unclosed one, the position after the blanks is returned.
    if (at == endpoint_end || at >= s.size() || s[at] != '"') return at;
    const std::size_t close = s.find('"', at + 1);
    return close == std::string_view::npos ? at : skip_blanks_from(s, close + 1);
}

// Holds what differs between the class and the use case reading, so that relation_arrow and
// relation_holds can serve both.
struct RelationTry {
    std::size_t (*arrow_length)(std::string_view, std::size_t) noexcept;
    bool accepts_pair;  // endpoint kind 6 on the far side
    bool accepts_any;   // every kind but 6
    const LinkProfile* profile;
};

bool far_end_accepted(Kind kind, const RelationTry& how) noexcept {
    // accepts_any is tested first, so accepts_pair matters only when accepts_any is false.
    if (how.accepts_any) return kind != Kind::pair;
    return one_of(kind, {Kind::identifier, Kind::quoted}) || (how.accepts_pair && kind == Kind::pair);
}

// The second endpoint after an arrow of length d at q, and its tail.
bool relation_holds(std::string_view s, std::size_t q, std::size_t d, const RelationTry& how) {
    std::optional<LinkEndpoint> far = scan_link_endpoint(s, skip_blanks_from(s, q + d));
    // A quoted text here may be a label in front of the real endpoint, as in `A --> "1" B`. If a
    // blank and something other than ':' follow, a second endpoint is tried and replaces the
    // quoted one. When that scan fails, as at the '#' in `A --> "B" #red`, the quoted text stays
    // the endpoint and the tail check judges the rest.
    if (far && far->kind == Kind::quoted) {
        const std::size_t next = skip_blanks_from(s, far->end);
        if (next > far->end && next < s.size() && s[next] != ':') {
            if (std::optional<LinkEndpoint> after = scan_link_endpoint(s, next)) far = after;
        }
    }
    return far && far_end_accepted(far->kind, how) && link_tail_ok(s, far->end, *how.profile);
}

// The arrow of a relation of the given kind after the first endpoint; empty when none.
std::optional<std::string_view> relation_arrow(std::string_view s, const LinkEndpoint& first, const RelationTry& how) {
    const std::size_t q = skip_label(s, first.end);
    const std::size_t d = how.arrow_length(s, q);
    if (d == 0) return std::nullopt;
    if (relation_holds(s, q, d, how)) return s.substr(q, d);
    const std::string_view arrow = s.substr(q, d);
    const char last = arrow.back();
    // A final 'o', 'x' or '0' can be an arrow end or the first character of the far name. The full
    // arrow is tried first; only if no valid far end follows is that character handed back. Should
    // `A --x` read as the arrow "--x", nothing is left for an endpoint, so "--" is tried with x as
    // the name. The d > 1 test keeps the shortened arrow from being empty.
    if (d > 1 && (last == 'o' || last == 'x' || last == '0') && is_whole_link_arrow(arrow.substr(0, d - 1)) &&
        relation_holds(s, q, d - 1, how)) {
        return s.substr(q, d - 1);
    }
    return std::nullopt;
}

}  // namespace

// Reads one endpoint that starts exactly at i; leading blanks are the caller's job. Unclosed or
// empty brackets, quotes and colons give no endpoint, as does a position at or past the end of the
// text.
std::optional<LinkEndpoint> scan_link_endpoint(std::string_view s, std::size_t i) noexcept {
    if (i >= s.size()) return std::nullopt;
    // A '/' directly after a use case or actor belongs to the endpoint, so the arrow search begins
    // behind it.
    const auto after_slash = [s](std::size_t end) { return end < s.size() && s[end] == '/' ? end + 1 : end; };
    switch (s[i]) {
        case '"': {
            const std::size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos || close == i + 1) return std::nullopt;
            return LinkEndpoint{Kind::quoted, close + 1};
        }
        case '(': {
            if (i + 1 < s.size() && s[i + 1] == ')') {
                const std::size_t at = skip_blanks_from(s, i + 2);
                // Refusing a second '(' limits the recursion below to one level, since the other
                // forms do not recurse. For "() Foo" the name is scanned from 3, and the interface
                // ends at 6.
                if (at >= s.size() || s[at] == '(') return std::nullopt;
                const std::optional<LinkEndpoint> name = scan_link_endpoint(s, at);
                if (!name || !one_of(name->kind, {Kind::identifier, Kind::quoted})) return std::nullopt;
                return LinkEndpoint{Kind::interface, name->end};
            }
            // Text that opens with "(*" is no use case; this keeps out the activity start "(*)".
            if (i + 1 < s.size() && s[i + 1] == '*') return std::nullopt;
            const std::size_t close = s.find(')', i + 1);
            if (close == std::string_view::npos || close == i + 1) return std::nullopt;
            // A comma between the parentheses makes a pair: "(A, B)" is one, "(Login)" is a use
            // case.
            const bool pair = s.substr(i + 1, close - i - 1).find(',') != std::string_view::npos;
            return LinkEndpoint{pair ? Kind::pair : Kind::usecase, after_slash(close + 1)};
        }
        case ':': {
            const std::size_t close = s.find(':', i + 1);
            if (close == std::string_view::npos || close == i + 1) return std::nullopt;
            return LinkEndpoint{Kind::actor, after_slash(close + 1)};
        }
        case '[': {
            // "[*]" is the start or end point of a state diagram, not a component.
            if (s.substr(i).starts_with("[*]")) return std::nullopt;
            // Searching for both brackets finds a nested '[' before the closing one, so "[a[b]" is
            // refused.
            const std::size_t next = s.find_first_of("[]", i + 1);
            if (next == std::string_view::npos || s[next] == '[' || next == i + 1) return std::nullopt;
            return LinkEndpoint{Kind::component, next + 1};
        }
        default:
            break;
    }
    std::size_t end = i;
    while (end < s.size()) {
        // A dot joins a name only between two word characters. "a.b" is one identifier, while in
        // "A..B" the name stops at 1 and leaves the dots to be read as an arrow.
        if (is_word_char(s[end])) {
            ++end;
        } else if (s[end] == '.' && end > i && end + 1 < s.size() && is_word_char(s[end + 1])) {
            ++end;
        } else {
            break;
        }
    }
    if (end == i) return std::nullopt;
    return LinkEndpoint{Kind::identifier, end};
}

// Accepts what may follow the last endpoint: an optional activation mark if the profile allows it,
// a colour, a stereotype, and then the end of the line or a ':'. The order is fixed: with marks
// allowed, "++ #gold : hi" passes, but "#gold ++" fails because the mark is no longer looked for
// after the colour.
bool link_tail_ok(std::string_view s, std::size_t p, const LinkProfile& profile) noexcept {
    p = skip_blanks_from(s, p);
    if (profile.allows_activation_marks) {
        // substr throws when the start lies past the end, which would terminate the program in
        // this noexcept function; min prevents that.
        const std::string_view rest = s.substr(std::min(p, s.size()));
        // The four-character marks must be tested before the two-character ones. Otherwise "++--"
        // would match "++" and the remaining "--" would fail the tail.
        if (rest.starts_with("++--") || rest.starts_with("--++")) {
            p = skip_blanks_from(s, p + 4);
        } else if (rest.starts_with("++") || rest.starts_with("--") || rest.starts_with("**") ||
                   rest.starts_with("!!")) {
            p = skip_blanks_from(s, p + 2);
        }
    }
    if (p < s.size() && s[p] == '#') {
        while (p < s.size() && !is_blank(s[p])) ++p;
        p = skip_blanks_from(s, p);
    }
    if (p + 1 < s.size() && s[p] == '<' && s[p + 1] == '<') {
        const std::size_t close = s.find(">>", p + 2);
        if (close == std::string_view::npos) return false;
        p = skip_blanks_from(s, close + 2);
    }
    return p >= s.size() || s[p] == ':';
}

// p must not exceed s.size(), because the remaining length is an unsigned subtraction. An arrow
// without a head or a cross, such as a bare "--", counts as none, so a plain line is no message.
std::size_t sequence_arrow_length(std::string_view s, std::size_t p) {
    const std::optional<diagram::sequence::PlantumlArrow> arrow = diagram::sequence::read_plantuml_arrow(s, p);
    if (!arrow) return 0;
    const std::size_t length = std::min(arrow->length, s.size() - p);
    if (s.substr(p, length).find_first_of("/<>\\x") == std::string_view::npos) return 0;
    return length;
}

// Same arrow reader as usecase_arrow_length, but wavy arrows are refused here, which leaves them
// to the use case reading.
std::size_t class_arrow_length(std::string_view s, std::size_t p) noexcept {
    const std::size_t a = link_arrow_length_at(s, static_cast<int>(p));
    if (a == 0 || parse_link_arrow(s.substr(p, a), 0).wavy) return 0;
    return a;
}

std::size_t usecase_arrow_length(std::string_view s, std::size_t p) noexcept {
    return link_arrow_length_at(s, static_cast<int>(p));
}

// Unlike sequence_arrow_length, this does not count 'x' as a head. The result is an optional
// because a head at offset 0, as in "<-", is a valid hit.
std::optional<std::size_t> find_arrow_head(std::string_view text) noexcept {
    const std::size_t at = text.find_first_of("/<>\\");
    if (at == std::string_view::npos) return std::nullopt;
    return at;
}

LinkShape scan_link_statement(std::string_view s) {
    LinkShape shape;
    const std::optional<LinkEndpoint> first = scan_link_endpoint(s, 0);
    if (!first) return shape;
    if (one_of(first->kind, {Kind::identifier, Kind::quoted})) {
        const std::size_t q = skip_blanks_from(s, first->end);
        if (const std::size_t length = sequence_arrow_length(s, q)) {
            std::size_t p = skip_blanks_from(s, q + length);
            // A message may lack a second name if its arrow has a real head. In "A -> : hi" the
            // arrow starts at 2 and the ':' stands at 5, so the tail check runs from there. An
            // arrow ending in a cross still needs a name after it.
            const bool to_border = find_arrow_head(s.substr(q, length)) && (p >= s.size() || s[p] == ':');
            bool ok = true;
            if (!to_border) {
                const std::optional<LinkEndpoint> second = scan_link_endpoint(s, p);
                ok = second && one_of(second->kind, {Kind::identifier, Kind::quoted});
                if (ok) p = second->end;
            }
            shape.sequence_message = ok && link_tail_ok(s, p, kSequenceMessageProfile);
        }
    }
    if (one_of(first->kind, {Kind::identifier, Kind::quoted, Kind::pair})) {
        const RelationTry how{&class_arrow_length, true, false, &kClassRelationProfile};
        // Only the flag is kept here; shape.arrow is filled by the use case reading alone.
        shape.class_relation = relation_arrow(s, *first, how).has_value();
    }
    // Pairs are excluded at both ends of a use case link: the first here, the far one in
    // far_end_accepted.
    if (first->kind != Kind::pair) {
        const RelationTry how{&usecase_arrow_length, false, true, &kUsecaseLinkProfile};
        if (const std::optional<std::string_view> arrow = relation_arrow(s, *first, how)) {
            shape.usecase_link = true;
            shape.arrow = *arrow;
        }
    }
    return shape;
}

KindEvidence infer_from_links(std::string_view s) {
    KindEvidence e;
    // Set by the first rule and read again by the fifth, once the rules between have found
    // nothing.
    int family = 0;
    // 1. A class-style arrow, or a quoted multiplicity beside the arrow.
    if (const LinkArrowSpan link = find_link_arrow(s); link.found) {
        family = classify_relation_arrow(link.text);
        bool class_like = family == 1;
        if (!class_like && link.start >= 2 && s[link.start - 1] == ' ' && s[link.start - 2] == '"' && link.start >= 3) {
            // Walks left over a multiplicity. In `A "1" -- B` the link starts at 6, the closing
            // quote is at 4, the opening one at 2 and the name ends at 0. The check for start >= 3
            // keeps this subtraction from wrapping.
            const std::size_t open = s.rfind('"', link.start - 3);
            class_like = open != std::string_view::npos && open >= 2 && s[open - 1] == ' ' && is_word_char(s[open - 2]);
        }
        if (!class_like && link.end + 1 < s.size() && s[link.end] == ' ' && s[link.end + 1] == '"') {
            const std::size_t close = s.find('"', link.end + 2);
            // The sum wraps if no quote was found, so close must be tested before word is used as
            // an index.
            const std::size_t word = close + 2;
            if (close != std::string_view::npos && word < s.size() && s[close + 1] == ' ' && is_word_char(s[word])) {
                const std::string_view from = s.substr(word);
                // A separate word "as" after the quotes introduces an alias, so the quoted text is
                // a display name and not a multiplicity. A name that merely begins with those
                // letters, such as "assembly", still counts.
                class_like = from.size() == 1 || !from.starts_with("as") || (from.size() > 2 && is_word_char(from[2]));
            }
        }
        if (class_like) {
            e.class_or_component = true;
            return e;
        }
    }
    // 2. After a leading name, an arrow to a component, a use case, or a wavy one.
    if (const int start = leading_name_end(s); start >= 0) {
        const std::size_t q = skip_blanks_from(s, static_cast<std::size_t>(start));
        const std::size_t length = link_arrow_length_at(s, static_cast<int>(q));
        if (length > 0) {
            const std::size_t next = skip_blanks_from(s, q + length);
            const std::string_view rest = s.substr(next);
            // "[*]", "[H]" and "[H*]" are state diagram points, not components. A '(' counts only
            // with a blank after the arrow, whereas '[' may touch it.
            bool usecase = rest.starts_with('[') ? !rest.starts_with("[*]") && !rest.starts_with("[H]") &&
                                                       !rest.starts_with("[H*]")
                                                 : rest.starts_with('(') && next > q + length;
            if (!usecase) usecase = length > 1 && parse_link_arrow(s.substr(q, length), 0).wavy;
            if (usecase) {
                e.usecase = true;
                e.component_hint = true;
                return e;
            }
        }
    }
    // 3. An arrow with a direction word anywhere.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '-' && direction_arrow_length(s, i) > 0) {
            e.class_decl = true;
            return e;
        }
    }
    // 4. A link word before " (" («User --> (Login)»). Each word is looked at
    // once: the scan keeps the last blank instead of searching back.
    if (s.size() > 2) {
        // The scan stops at " : " so that words in the label are not taken for arrows.
        const std::size_t colon = s.find(" : ");
        const std::size_t n = colon == std::string_view::npos ? s.size() : colon;
        std::size_t word_start = 0;
        for (std::size_t i = 3; i < n; ++i) {
            // In "User --> (Login)" the blank at 4 sets word_start to 5 when i is 7. At i = 10 the
            // blank and '(' stand at 8 and 9, and the word is the three characters "-->". Two
            // blanks before the '(' give an empty word, which is skipped.
            if (s[i - 3] == ' ' || s[i - 3] == '\t') word_start = i - 2;
            if (s[i - 2] != ' ' || s[i - 1] != '(' || s[i] == ')') continue;
            const std::string_view word = s.substr(word_start, i - 2 - word_start);
            if (word.empty()) continue;
            // Three or more dots alone are treated as an ellipsis, not as a dotted link.
            if (word.size() >= 3 && word.find_first_not_of('.') == std::string_view::npos) continue;
            if (diagram::plantuml::link_arrow_length(word, 0) == word.size()) {
                e.usecase = true;
                e.component_hint = true;
                return e;
            }
        }
    }
    // 5. A sequence arrow between two names. The nearest non-blank before
    // each position is carried along, so the scan stays linear.
    if (family == 2) {
        e.sequence = true;
        return e;
    }
    if (s.size() > 2) {
        std::optional<char> before;
        for (std::size_t k = 1; k + 2 < s.size(); ++k) {
            // Must run before the filters below, which skip to the next position. In "Bob ->
            // Alice" the blank at 3 leaves 'b' in place when the '-' at 4 is examined.
            if (!is_blank(s[k - 1])) before = s[k - 1];
            const char c = s[k];
            if (c != '-' && c != '<' && c != 'o' && c != 'x' && c != '\\' && c != '/') continue;
            if (!before || !(is_word_char(*before) || *before == ']' || *before == '}' || *before == '"' || *before == ')')) {
                continue;
            }
            const std::optional<diagram::sequence::PlantumlArrow> arrow = diagram::sequence::read_plantuml_arrow(s, k);
            if (!arrow) continue;
            const std::size_t length = std::min(arrow->length, s.size() - k);
            if (!find_arrow_head(s.substr(k, length))) continue;
            const std::size_t after = skip_blanks_from(s, k + length);
            if (after >= s.size()) continue;
            const char next = s[after];
            if (is_word_char(next) || next == '"' || next == '?' || next == '[' || next == ']' || next == '{') {
                e.sequence = true;
                return e;
            }
        }
    }
    return e;
}

}  // namespace diagram::parser::plantuml
