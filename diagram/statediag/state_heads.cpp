/*
 * Scans the small pieces of state diagram text: what follows the state keyword, the arguments of
 * class and style, comment starts and direction phrases. lex_state_head tries the forms in a fixed
 * order, markers first, then a direction inside a body, then the quoted or plain word form, and
 * reports in end how far it read. The is_bare tests near the end ask whether a name can stand
 * unquoted, and they lean on the same marker table, space rules and scanners. A change to one of
 * those therefore shifts both what is read and which names count as bare.
 */
#include "diagram/statediag/state_heads.hpp"

#include <array>

#include "diagram/mermaid/markdown_label_canonical.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/label_text.hpp"
#include "util/unicode.hpp"

namespace diagram::statediag {
namespace {

struct Marker {
    std::string_view text;
    std::string_view kind;
};
// Order matters: lex_state_head takes the first entry found anywhere in the text, not the leftmost
// marker. In "a <<join>> <<fork>>" fork wins and the name becomes "a <<join>>".
constexpr std::array<Marker, 6> kMarkers{{
    {"<<fork>>", "fork"},
    {"<<join>>", "join"},
    {"<<choice>>", "choice"},
    {"[[fork]]", "fork"},
    {"[[join]]", "join"},
    {"[[choice]]", "choice"},
}};

struct DirectionName {
    std::string_view name;
    Direction direction;
};
// The order is a ranking, since find_direction_phrase prefers an earlier entry over an earlier
// place in the text.
constexpr std::array<DirectionName, 4> kDirections{{
    {"tb", Direction::top_bottom},
    {"bt", Direction::bottom_top},
    {"rl", Direction::right_left},
    {"lr", Direction::left_right},
}};

constexpr std::array<std::string_view, 5> kStatementKeywords{"state", "note", "class", "classdef", "style"};

// Bytes of the white space character at pos, a line feed included; 0 when
// there is none.
std::size_t space_at(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return 0;
    if (text[pos] == '\n') return 1;
    return util::unicode_space_length(text, pos);
}

std::size_t skip_space(std::string_view text, std::size_t pos) noexcept {
    while (std::size_t n = space_at(text, pos)) pos += n;
    return pos;
}

// Plain ASCII by design of the ranges, so a byte of an accented letter ends an id.
bool is_id_char(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool iequals_at(std::string_view text, std::size_t pos, std::string_view word) noexcept {
    // The position is checked first because the unsigned subtraction would wrap for a position
    // past the end.
    return pos <= text.size() && text.size() - pos >= word.size() &&
           parser::iequals_ascii(text.substr(pos, word.size()), word);
}

// Case-insensitive search from the last possible position backwards.
std::size_t rfind_ci(std::string_view text, std::string_view needle) noexcept {
    if (needle.size() > text.size()) return std::string_view::npos;
    // Starts one past the last candidate and tests before decrementing, so position 0 is tried
    // too. With 10 bytes of text and a needle of 8 it visits 2, 1 and 0.
    for (std::size_t pos = text.size() - needle.size() + 1; pos-- > 0;) {
        if (iequals_at(text, pos, needle)) return pos;
    }
    return std::string_view::npos;
}

// "as" followed by white space at pos.
bool as_word_at(std::string_view text, std::size_t pos) noexcept {
    return iequals_at(text, pos, "as") && space_at(text, pos + 2) > 0;
}

// A head without a result; end still tells the caller how much text to pass over.
StateHead nothing(std::size_t end) {
    StateHead head;
    head.end = end;
    return head;
}

// Reads a quoted description, the word as and a name, followed by an opening brace or a label. The
// text must begin with the quote, which lex_state_head has checked.
StateHead described_head(std::string_view text) {
    const std::size_t close = text.find('"', 1);
    if (text.size() == 1 || close == std::string_view::npos) return nothing(text.size());
    std::size_t pos = skip_space(text, close + 1);
    if (text.size() - pos < 2 || !as_word_at(text, pos)) return nothing(text.size());
    pos = skip_space(text, pos + 2);
    StateHead head;
    head.kind = StateHeadKind::Described;
    head.description = std::string(trim_space(text.substr(1, close - 1)));
    const std::string_view rest = text.substr(pos);
    // A brace takes precedence over a colon, so in "a : l {" the name is "a : l". The end stays on
    // the brace, leaving it for the caller.
    if (const std::size_t brace = rest.find('{'); brace != std::string_view::npos) {
        head.name = std::string(trim_space(rest.substr(0, brace)));
        head.end = pos + brace;
        return head;
    }
    head.end = text.size();
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) {
        head.name = std::string(trim_space(rest));
        return head;
    }
    head.name = std::string(trim_space(rest.substr(0, colon)));
    // The label stops at a second colon: "a: b: c" gives name a, label b and has_extra set, while
    // c is dropped.
    const std::size_t next = rest.find(':', colon + 1);
    head.label = std::string(trim_space(rest.substr(colon + 1, next == std::string_view::npos ? rest.npos : next - colon - 1)));
    head.has_extra = next != std::string_view::npos;
    return head;
}

// Collects words up to a brace, a "#" that begins a word, or the end. The name depends on which
// comes: "a b {" opens a composite named b with has_extra set, while "a b" yields a.
StateHead word_head(std::string_view text) {
    std::size_t pos = 0;
    std::size_t words = 0;
    std::string_view first;
    std::string_view last;
    while (true) {
        pos = skip_space(text, pos);
        if (pos >= text.size() || text[pos] == '#') break;
        if (text[pos] == '{') {
            if (words == 0) return nothing(text.size());
            StateHead head;
            head.kind = StateHeadKind::CompositeOpen;
            head.name = std::string(last);
            head.end = pos;
            head.has_extra = words > 1;
            return head;
        }
        // Tested only where a word would begin, so a quote inside a word is kept. An "as" at the
        // very end has no space after it and passes as an ordinary word.
        if (text[pos] == '"' || as_word_at(text, pos)) return nothing(text.size());
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != '{' && space_at(text, pos) == 0) ++pos;
        last = text.substr(start, pos - start);
        if (words++ == 0) first = last;
    }
    if (words == 0) return nothing(text.size());
    StateHead head;
    head.kind = StateHeadKind::Words;
    head.name = std::string(first);
    head.end = text.size();
    return head;
}

}  // namespace

StateHead lex_state_head(std::string_view text, bool in_body) {
    // The carriage return is cut before anything is measured, so end does not count it.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.empty() || text.front() == '#') return nothing(0);

    for (const Marker& marker : kMarkers) {
        // Markers are looked for before the quote or the words are examined, so everything in
        // front of one, quotes and spaces included, becomes the name.
        const std::size_t at = rfind_ci(text, marker.text);
        if (at == std::string_view::npos) continue;
        const std::string_view name = trim_space(text.substr(0, at));
        if (name.empty()) return nothing(text.size());
        StateHead head;
        head.kind = StateHeadKind::Marker;
        head.name = std::string(name);
        head.marker_kind = marker.kind;
        head.end = at + marker.text.size();
        return head;
    }

    // Outside a body a direction phrase is not special and its words are read as names.
    if (in_body) {
        if (const auto phrase = find_direction_phrase(text)) {
            StateHead head;
            head.kind = StateHeadKind::Direction;
            head.direction = phrase->direction;
            head.direction_exact = phrase->exact;
            head.end = text.size();
            return head;
        }
    }

    if (text.front() == '"') return described_head(text);
    return word_head(text);
}

// Splits "a, b hot big" into ids a and b and words hot and big. Only a missing first id gives
// nullopt; the word list may come back empty, and the caller has to check that.
std::optional<ClassArguments> split_class_arguments(std::string_view text) {
    auto id_run = [&](std::size_t pos) {
        std::size_t end = pos;
        while (end < text.size() && is_id_char(text[end])) ++end;
        return end;
    };
    std::size_t pos = id_run(0);
    if (pos == 0) return std::nullopt;
    ClassArguments args;
    args.ids.emplace_back(text.substr(0, pos));
    // The position moves on only after a full id, so "a,-x" leaves ",-x" to be read as a word.
    while (pos < text.size() && text[pos] == ',') {
        const std::size_t start = skip_space(text, pos + 1);
        const std::size_t end = id_run(start);
        if (end == start) break;  // the remainder starts at this comma
        args.ids.emplace_back(text.substr(start, end - start));
        pos = end;
    }
    pos = skip_space(text, pos);
    while (pos < text.size()) {
        const std::size_t start = pos;
        while (pos < text.size() && space_at(text, pos) == 0) ++pos;
        args.words.emplace_back(text.substr(start, pos - start));
        pos = skip_space(text, pos);
    }
    return args;
}

// Stricter than the class form: ids and commas must form one unbroken run with white space after
// it. "a,b fill:red" gives a and b with rest "fill:red", but "a, b fill:red" gives only a, and b
// falls into the rest.
std::optional<StyleArguments> split_style_arguments(std::string_view text) {
    std::size_t run = 0;
    while (run < text.size() && (is_id_char(text[run]) || text[run] == ',')) ++run;
    if (run == 0 || run == text.size() || space_at(text, run) == 0) return std::nullopt;
    StyleArguments args;
    std::size_t start = 0;
    // Running up to and including the end of the run lets that position act as a last comma, so
    // the final id is stored as well. Empty pieces between commas are skipped.
    for (std::size_t i = 0; i <= run; ++i) {
        if (i == run || text[i] == ',') {
            if (i > start) args.ids.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // Reached when the run held nothing but commas.
    if (args.ids.empty()) return std::nullopt;
    args.rest = trim_space(text.substr(run));
    return args;
}

// Reports whether a comment starts at the position. The second value is the length up to the line
// feed, which is not included; the first is 2 for "%%", 1 for a single sign and 0 when the comment
// begins with another character. Inside a body only "%%" and "#" qualify.
std::optional<CommentStart> comment_start_at(std::string_view text, std::size_t position, bool in_body) {
    if (position >= text.size()) return std::nullopt;
    const std::size_t line_end = text.find('\n', position);
    const std::size_t n = (line_end == std::string_view::npos ? text.size() : line_end) - position;
    const std::string_view at = text.substr(position);
    if (at.starts_with("%%")) return CommentStart{2, n};
    if (in_body) {
        if (at.front() == '#') return CommentStart{1, n};
        return std::nullopt;
    }
    // This has to come before the next test, or "}%%" would be swallowed as a comment and the
    // closing brace lost.
    if (at.front() == '}') return std::nullopt;
    const std::size_t len = util::utf8_sequence_length(static_cast<unsigned char>(at.front()));
    // Outside a body one character of up to three bytes directly before "%%" belongs to the
    // comment, as in "x%% y".
    if (len <= 3 && at.size() >= len + 2 && at.substr(len, 2) == "%%") return CommentStart{0, n};
    if (at.front() == '#' || at.front() == '%') return CommentStart{1, n};
    return std::nullopt;
}

// Walks forward only, because a white space character may take several bytes and cannot be
// recognised from its last one. The result is a view into the same text even when empty, which
// find_direction_phrase needs for its pointer subtraction.
std::string_view trim_space(std::string_view text) noexcept {
    const std::size_t start = skip_space(text, 0);
    std::size_t end = start;
    for (std::size_t pos = start; pos < text.size();) {
        if (const std::size_t n = space_at(text, pos)) {
            pos += n;
        } else {
            // Marks the end just past the latest byte that is not space, so inner spaces stay and
            // trailing ones fall away.
            end = ++pos;
        }
    }
    return text.substr(start, end - start);
}

std::optional<DirectionPhrase> find_direction_phrase(std::string_view text) {
    constexpr std::string_view kWord = "direction";
    if (text.size() < 9) return std::nullopt;
    const std::string_view trimmed = trim_space(text);
    const std::size_t trimmed_start = static_cast<std::size_t>(trimmed.data() - text.data());
    // The earliest direction of the table wins, then the earliest place: one
    // pass over the places of the word, keeping the best entry seen.
    std::size_t best = kDirections.size();
    std::size_t best_pos = 0;
    std::size_t best_end = 0;
    for (std::size_t pos = 0; pos + kWord.size() <= text.size(); ++pos) {
        // Setting bit 0x20 folds the case of a letter and cheaply skips most places; the full
        // comparison then decides.
        if ((text[pos] | 0x20) != 'd' || !iequals_at(text, pos, kWord)) continue;
        const std::size_t after = pos + kWord.size();
        const std::size_t name_at = skip_space(text, after);
        if (name_at == after) continue;
        // Only entries ranked above the best so far are tried, so an equal one later in the text
        // cannot replace it. "direction LR direction TB" first finds entry 3, then entry 0, and
        // returns top to bottom.
        for (std::size_t entry = 0; entry < best; ++entry) {
            if (!iequals_at(text, name_at, kDirections[entry].name)) continue;
            best = entry;
            best_pos = pos;
            best_end = name_at + kDirections[entry].name.size();
            break;
        }
        if (best == 0) break;
    }
    if (best == kDirections.size()) return std::nullopt;
    // Exact means the phrase is the whole trimmed text. Nothing checks that the name ends a word,
    // so "direction tbx" matches but is not exact.
    return DirectionPhrase{kDirections[best].direction,
                           best_pos == trimmed_start && best_end == trimmed_start + trimmed.size()};
}

bool is_identifier(std::string_view text) noexcept {
    if (text.empty()) return false;
    for (char c : text) {
        if (!is_id_char(c)) return false;
    }
    return true;
}

// With statements_only set, scale and statediagram are not treated as keywords.
bool is_state_keyword(std::string_view text, bool statements_only) noexcept {
    for (std::string_view keyword : kStatementKeywords) {
        if (parser::iequals_ascii(text, keyword)) return true;
    }
    return !statements_only && (parser::iequals_ascii(text, "scale") || parser::iequals_ascii(text, "statediagram"));
}

bool starts_with_link_keyword(std::string_view text) noexcept {
    for (std::string_view keyword : {std::string_view("click"), std::string_view("href"), std::string_view("default")}) {
        // The keyword must not run on into an id character: "click-a" counts, "clicks" does not.
        if (iequals_at(text, 0, keyword) && (text.size() == keyword.size() || !is_id_char(text[keyword.size()]))) {
            return true;
        }
    }
    return false;
}

std::string decode_state_text(std::string_view text, bool decoded) {
    // Letters and digits joined by "_" inside a word: no entity, no markup.
    const bool word_like = !text.empty() && is_identifier(text) && text.front() != '_' && text.back() != '_';
    if (word_like) return std::string(text);
    if (decoded) return decode_label_text(text, LabelTextMode::html);
    return mermaid::unescape_label_text(text, LabelTextMode::markdown).text;
}

namespace {

bool has_space_or_newline(std::string_view text) noexcept {
    for (std::size_t pos = 0; pos < text.size(); ++pos)
        if (space_at(text, pos) > 0) return true;
    return false;
}

bool has_marker(std::string_view text) noexcept {
    for (const Marker& marker : kMarkers)
        if (rfind_ci(text, marker.text) != std::string_view::npos) return true;
    return false;
}

}  // namespace

// The strictest of the name tests. Comment starts are tried for both places, since "x%%y" is a
// comment only outside a body.
bool is_bare_state_id(std::string_view text) noexcept {
    if (text.empty() || has_space_or_newline(text)) return false;
    if (text.find_first_of(":-{") != std::string_view::npos) return false;
    if (comment_start_at(text, 0, true) || comment_start_at(text, 0, false)) return false;
    if (text[0] == '}' || text[0] == '"' || text.starts_with("[*]")) return false;
    if (is_state_keyword(text, false) || parser::iequals_ascii(text, "acctitle") ||
        parser::iequals_ascii(text, "accdescr"))
        return false;
    return !starts_with_link_keyword(text);
}

bool is_bare_note_target(std::string_view text) noexcept {
    return !text.empty() && !has_space_or_newline(text) && text.find_first_of(":-") == std::string_view::npos;
}

bool is_bare_declared_name(std::string_view text) noexcept {
    if (text.empty() || has_space_or_newline(text) || text.find('{') != std::string_view::npos) return false;
    // A lone "as" is refused because word_head gives up on that word when a space follows it.
    if (text[0] == '"' || text[0] == '#' || parser::iequals_ascii(text, "as")) return false;
    return !has_marker(text);
}

// Inner spaces are allowed, since the marker form takes all text before the marker as the name. A
// line feed inside needs its own test because trimming looks only at the edges.
bool is_bare_pseudo_state_name(std::string_view text) noexcept {
    if (text.empty() || trim_space(text) != text || text.find('\n') != std::string_view::npos) return false;
    if (text[0] == '"' || text[0] == '#' || has_marker(text)) return false;
    return !find_direction_phrase(text);
}

}  // namespace diagram::statediag
