/*
 * Builds the PlantUML statements for start and end lines, titles, headers, footers, captions,
 * legends and notes, and holds the direction phrases and quoting helpers used around them. Free
 * text can be written in two shapes. prefers_block_form says whether a block is wanted, make_block
 * fills it in or refuses when a line would end it early, and the one-line writers take over after
 * a refusal. The notes pointer passed through the builders may be null, in which case a line break
 * lost in the one-line form goes unreported.
 */
#include "diagram/plantuml/plantuml_statements.hpp"

#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/parser/line_utils.hpp"

#include "diagram/text/label_text.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <array>

namespace diagram::plantuml {

namespace {

constexpr std::uint8_t kHeaderKind = 0;
constexpr std::uint8_t kDecorationKind = 12;
constexpr std::uint8_t kNoteKind = 9;

// A body line that the reader would take for the block's closing line, or
// for a statement of its own: preprocessor lines ("!include ...") and the
// diagram's start and end lines are live even inside a block.
bool escapes_block(const std::vector<std::string>& lines, std::string_view closer, std::string_view joined) {
    for (const std::string& line : lines) {
        // Trimming first means an indented closing line is caught as well.
        const std::string_view t = util::trim_ascii(line);
        if (t.starts_with('!') || t.starts_with('@')) return true;
        // Only the text's side is lowercased, so closer and joined must be passed in lower case.
        // "End Note" then matches "end note".
        auto same = [t](std::string_view word) {
            if (word.empty() || t.size() != word.size()) return false;
            for (std::size_t i = 0; i < t.size(); ++i) {
                if (util::ascii_lower(t[i]) != word[i]) return false;
            }
            return true;
        };
        if (same(closer) || same(joined)) return true;
    }
    return false;
}

// Fills the block members of s from the text; false when a line would not
// stay inside the block (the caller then writes one line).
bool make_block(text::Statement& s, std::string_view text, std::string_view closer, std::string_view joined) {
    std::vector<std::string> lines = block_lines(text);
    // The check comes before any write to s, so after a refusal the caller still has an untouched
    // statement to turn into one line.
    if (escapes_block(lines, closer, joined)) return false;
    s.inner_lines = std::move(lines);
    // Only the first spelling is written out; joined serves the check alone.
    s.closing = std::string(closer);
    s.opens_block = true;
    return true;
}

// The one-line escaping of the text; a break kept by the escaping is noted
// under the statement's key when the caller collects notes.
std::string escaped_one_line(std::string_view text, std::string_view key, std::vector<text::WriteNote>* notes) {
    OneLineText line = one_line_text(text);
    // Without a notes list the break is still replaced, just not reported.
    if (line.breaks_replaced && notes != nullptr) {
        notes->push_back({std::string(key), std::string(kLineBreakAsSpaceMessage), text::WriteNoteCode::NotationLoss});
    }
    return std::move(line.text);
}

void set_one_line(text::Statement& s, std::string_view opener, std::string_view text,
                  std::vector<text::WriteNote>* notes) {
    // The opener may be a view of s.text itself, as the legend does, so the line is built in a
    // separate string and moved in last.
    std::string line(opener);
    line.push_back(' ');
    line += escaped_one_line(text, s.key, notes);
    s.text = std::move(line);
}

// Appends nothing for empty text. An empty closer marks a decoration that has no block form, as
// with the caption, and forces one line.
void decoration_statement(std::vector<text::Statement>& out, std::string key, std::string_view opener,
                          std::string_view closer, std::string_view text, std::vector<text::WriteNote>* notes) {
    if (text.empty()) return;
    text::Statement s(kDecorationKind, std::move(key), std::string(opener));
    // make_block has to come last in the chain, because it changes s as soon as it succeeds. The
    // closer is passed twice since only one spelling is checked here.
    const bool block = !closer.empty() && prefers_block_form(text, false) && make_block(s, text, closer, closer);
    if (!block) set_one_line(s, opener, text, notes);
    out.push_back(std::move(s));
}

}  // namespace

text::Statement startuml_statement(DiagramType type) {
    text::Statement s(kHeaderKind, "@prologue", "@startuml");
    std::string directive = parser::plantuml::diagram_directive_comment(type);
    // The directive travels as a continuation of the start line, so the two stay in one statement;
    // an empty directive adds no line.
    if (!directive.empty()) s.continuation.push_back(std::move(directive));
    return s;
}

namespace {

// Holds each phrase whole for writing and matching, and split for callers that compare word by
// word. Both forms must be edited together.
struct DirectionPhraseRow {
    Direction direction;
    std::string_view phrase;
    std::array<std::string_view, 4> words;
};

// The four first words differ, so the first word alone selects a row: "left" can only mean
// left_right. direction_of_first_word depends on this.
constexpr std::array<DirectionPhraseRow, 4> kDirectionPhrases{{
    {Direction::top_bottom, "top to bottom direction", {"top", "to", "bottom", "direction"}},
    {Direction::left_right, "left to right direction", {"left", "to", "right", "direction"}},
    {Direction::right_left, "right to left direction", {"right", "to", "left", "direction"}},
    {Direction::bottom_top, "bottom to top direction", {"bottom", "to", "top", "direction"}},
}};

// The distinct words of all four phrases; a new phrase word has to be added here too.
constexpr std::array<std::string_view, 6> kDirectionWords{"top", "to", "bottom", "direction", "left", "right"};

const DirectionPhraseRow* direction_row(Direction direction) noexcept {
    for (const DirectionPhraseRow& row : kDirectionPhrases) {
        if (row.direction == direction) return &row;
    }
    return nullptr;
}

}  // namespace

// Gives an empty view for a direction that has no row.
std::string_view direction_phrase(Direction direction) noexcept {
    const DirectionPhraseRow* row = direction_row(direction);
    return row ? row->phrase : std::string_view{};
}

std::optional<Direction> direction_of_first_word(std::string_view word) noexcept {
    for (const DirectionPhraseRow& row : kDirectionPhrases) {
        if (parser::iequals_ascii(word, row.words[0])) return row.direction;
    }
    return std::nullopt;
}

// For left_right this is "to", "right", "direction". The span points into the constant table, so
// it stays valid after the call; a direction without a row gives an empty span.
std::span<const std::string_view> direction_rest_words(Direction direction) noexcept {
    const DirectionPhraseRow* row = direction_row(direction);
    if (!row) return {};
    return std::span<const std::string_view>(row->words).subspan(1);
}

// Compares the phrase as a single string, so the words must be separated by exactly one space,
// unlike the word by word matching in the scanner.
std::optional<Direction> parse_direction_phrase(std::string_view text) noexcept {
    for (const DirectionPhraseRow& row : kDirectionPhrases) {
        if (parser::iequals_ascii(text, row.phrase)) return row.direction;
    }
    return std::nullopt;
}

std::span<const std::string_view> direction_words() noexcept { return kDirectionWords; }

text::Statement append_enduml() { return text::Statement(kHeaderKind, "@epilogue", "@enduml"); }

// The order of the tests matters. Text that the one-line escaping cannot carry goes to a block
// even if tabs would suffer there. Next, text that the block's tab escaping cannot carry stays on
// one line, even when the caller prefers a block. Only when both forms keep the text do the
// caller's wish and a line feed decide.
bool prefers_block_form(std::string_view text, bool prefer_block) {
    if (!line_text_round_trips(text)) return true;
    if (!tab_escape_round_trips(text)) return false;
    return prefer_block || text.find('\n') != std::string_view::npos;
}

std::string quoted_label(std::string_view text) { return quote_text(escape_line_text(text), '"'); }

OneLineText one_line_text(std::string_view text) {
    // Starts from the escaped text, so only breaks that the escaping left in place are replaced
    // below.
    OneLineText out{escape_line_text(text), false};
    for (char& c : out.text) {
        // Each character is replaced on its own, so a remaining CR LF pair becomes two spaces and
        // the length does not change.
        if (c == '\n' || c == '\r') {
            c = ' ';
            out.breaks_replaced = true;
        }
    }
    return out;
}

std::string one_line_text(std::string_view text, std::string_view key, std::vector<text::WriteNote>& notes) {
    return escaped_one_line(text, key, &notes);
}

// Splits the tab-escaped text at line feeds. A final line feed adds no empty line, so "a\nb\n"
// gives two lines, while "a\n\nb" gives three with an empty one in the middle. Empty text gives no
// lines.
std::vector<std::string> block_lines(std::string_view text) {
    const std::string escaped = escape_tabs(text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < escaped.size()) {
        const std::size_t end = escaped.find('\n', start);
        if (end == std::string::npos) {
            lines.emplace_back(escaped.substr(start));
            break;
        }
        lines.emplace_back(escaped.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Unlike the other decorations, an empty title still produces a statement, so a caller that wants
// none must test for that first.
text::Statement title_statement(std::string_view text, std::vector<text::WriteNote>* notes) {
    text::Statement s(kDecorationKind, "@title", "title");
    const bool block = prefers_block_form(text, false) && make_block(s, text, "end title", "endtitle");
    if (!block) set_one_line(s, "title", text, notes);
    return s;
}

// Only top, left and right have words here; any other value adds nothing. Top with Right gives
// "top right", and an empty result means that the plain "legend" opener is enough.
std::string legend_position_text(LegendPosition position) {
    std::string out;
    if (position.vertical == VerticalAlignment::Top) out = "top";
    std::string_view horizontal;
    if (position.horizontal == HorizontalAlignment::Left) horizontal = "left";
    if (position.horizontal == HorizontalAlignment::Right) horizontal = "right";
    if (!horizontal.empty()) {
        if (!out.empty()) out.push_back(' ');
        out += horizontal;
    }
    return out;
}

// The output order is fixed as header, caption, footer, legend, whatever the order of the
// arguments. Empty texts are left out.
std::vector<text::Statement> decoration_statements(std::string_view header, std::string_view footer,
                                                   std::string_view caption, std::string_view legend,
                                                   LegendPosition legend_placement,
                                                   std::vector<text::WriteNote>* notes) {
    std::vector<text::Statement> out;
    decoration_statement(out, text::setting_key("header"), "header", "endheader", header, notes);
    decoration_statement(out, text::setting_key("caption"), "caption", {}, caption, notes);
    decoration_statement(out, text::setting_key("footer"), "footer", "endfooter", footer, notes);
    if (legend.empty()) return out;
    text::Statement s(kDecorationKind, "@legend", "legend");
    const std::string words = legend_position_text(legend_placement);
    if (!words.empty()) s.text = text::concat_views("legend ", words);
    // Position words ask for a block whatever the text looks like. Otherwise the text decides, as
    // for the other decorations.
    const bool block = (!words.empty() || prefers_block_form(legend, false)) &&
                       make_block(s, legend, "endlegend", "end legend");
    if (!block) set_one_line(s, s.text, legend, notes);
    out.push_back(std::move(s));
    return out;
}

std::vector<text::Statement> decoration_statements(const DiagramDecorations& decorations,
                                                   std::vector<text::WriteNote>* notes) {
    return decoration_statements(decorations.header, decorations.footer, decorations.caption, decorations.legend,
                                 decorations.legend_placement, notes);
}

// The head is everything before the text, such as "note left of A". One line gives "note left of A
// : text", while a block keeps the head as its opening line. Setting force asks for a block, but
// prefers_block_form can still decline it.
text::Statement note_statement(std::string key, std::string head, std::string_view text, bool force,
                               std::vector<text::WriteNote>* notes) {
    text::Statement s(kNoteKind, std::move(key), std::move(head));
    const bool block = prefers_block_form(text, force) && make_block(s, text, "end note", "endnote");
    if (!block) {
        s.text += " : ";
        // s.key is read here rather than key, which was moved into the statement above.
        s.text += escaped_one_line(text, s.key, notes);
    }
    return s;
}

text::Statement floating_note_statement(std::string key, std::string_view text, std::string_view alias,
                                        std::string_view suffix) {
    std::string tail(alias);
    if (!suffix.empty()) {
        tail += ' ';
        tail += suffix;
    }
    // A double quote in the text would clash with the quotes around a one-line floating note, so
    // it asks for a block by itself.
    const bool quoted = text.find('"') != std::string_view::npos;
    if (!text.empty() && (quoted || prefers_block_form(text, false))) {
        text::Statement s(kNoteKind, std::move(key), "note as " + tail);
        // A line that would close the block early keeps the text on one
        // line, unless a double quote rules that out.
        if (make_block(s, text, "end note", "endnote") || !quoted) {
            // Reached with opens_block unset only when make_block refused and the text has no
            // double quote; the block opener is then replaced by the quoted form.
            if (!s.opens_block) s.text = "note " + quoted_label(text) + " as " + tail;
            return s;
        }
        s.inner_lines = block_lines(text);
        s.closing = "end note";
        s.opens_block = true;
        return s;
    }
    return text::Statement(kNoteKind, std::move(key), "note " + quoted_label(text) + " as " + tail);
}

// Assembles the head and leaves the choice of form to note_statement. Left with the link text
// "#red" gives "note left on link #red".
text::Statement link_note_statement(std::string key, NoteSide position, std::string_view link_text,
                                    std::string_view text, std::vector<text::WriteNote>* notes) {
    std::string head = "note ";
    switch (position) {
        case NoteSide::Left: head += "left "; break;
        case NoteSide::Right: head += "right "; break;
        case NoteSide::Top: head += "top "; break;
        case NoteSide::Bottom: head += "bottom "; break;
        // A floating note has no side word, so the head becomes "note on link".
        default: break;
    }
    head += "on link";
    if (!link_text.empty()) {
        head += ' ';
        head += link_text;
    }
    return note_statement(std::move(key), std::move(head), text, false, notes);
}

// Rejects whitespace, double quotes, slashes, backslashes and round or square brackets. Empty text
// is not a token either.
bool is_bare_token(std::string_view text) noexcept {
    if (text.empty()) return false;
    for (const char c : text) {
        switch (c) {
            case '\t': case '\n': case '\r': case ' ': case '"': case '(': case ')': case '/': case '[': case '\\':
            case ']':
                return false;
            default: break;
        }
    }
    return true;
}

bool is_plain_name(std::string_view name) noexcept {
    // The empty test must come first, because front() needs at least one character.
    if (name.empty() || !is_name_start_char(name.front())) return false;
    for (const char c : name.substr(1)) {
        if (!is_name_char(c)) return false;
    }
    return true;
}

// Quotes the text without the line escaping that quoted_label applies first.
std::string quoted(std::string_view text) { return quote_text(text, '"'); }

std::string name_or_quoted(std::string_view name) { return is_plain_name(name) ? std::string(name) : quoted(name); }

}  // namespace diagram::plantuml
