/*
 * Builds the PlantUML text of single C4 statements, such as layout hints, index steps, relation
 * arrows and notes, and recognises lines that include the C4 library. Where a function has two
 * overloads, the one taking the model works out how the relation ends are spelled and passes them
 * to the one that takes finished spellings. Nothing is kept between calls.
 */
#include "diagram/c4/c4_arrow.hpp"
#include "diagram/c4/c4_plantuml_header.hpp"
#include "diagram/c4/c4_plantuml_writer.hpp"
#include "diagram/c4/c4_texts.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/plantuml/note_position.hpp"
#include "util/text.hpp"

#include <charconv>

namespace diagram::c4 {

namespace {

// Folds case for ASCII letters only; an empty prefix matches any text.
bool starts_with_ci(std::string_view text, std::string_view prefix) noexcept {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (util::ascii_lower(text[i]) != util::ascii_lower(prefix[i])) return false;
    }
    return true;
}

void append_decimal(std::string& out, std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room and ec needs no check.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

std::string_view lay_macro(C4HintDirection direction) noexcept {
    switch (direction) {
        case C4HintDirection::down: return "Lay_D";
        case C4HintDirection::up: return "Lay_U";
        case C4HintDirection::left: return "Lay_L";
        case C4HintDirection::right: return "Lay_R";
    }
    return "Lay_D";  // codes outside the enumeration lay out downwards
}

}  // namespace

bool is_c4_library_include(std::string_view line) {
    const std::string_view text = util::trim_ascii_left(line);
    // Only the start of the first word is tested, so variants such as "!include_once" pass too.
    // The target is whatever follows that word: "!include <C4/C4_Container>" gives
    // "<C4/C4_Container>" and is accepted.
    if (!text.starts_with("!include")) return false;
    std::size_t word_end = 0;
    while (word_end < text.size() && text[word_end] != ' ' && text[word_end] != '\t') ++word_end;
    const std::string_view target = util::trim_ascii(text.substr(word_end));
    if (target.starts_with('<')) return starts_with_ci(target, "<C4/");
    if (target.find('<') != std::string_view::npos) return false;
    // Only the file name counts, with either kind of slash: "C4/other.puml" is reduced to
    // "other.puml" and refused.
    const std::size_t slash = target.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? target : target.substr(slash + 1);
    // "c4" starting a word of the file name: "C4_Context.puml", "my_c4.puml",
    // not "doc4.puml" or "C40.puml".
    for (std::size_t i = 0; i + 1 < file.size(); ++i) {
        if (util::ascii_lower(file[i]) != 'c' || file[i + 1] != '4') continue;
        // An underscore is not alphanumeric, so in "my_c4.puml" the "c" starts a word, while the
        // "o" before it in "doc4.puml" rules that name out.
        const bool word_start = i == 0 || !util::is_ascii_alnum(file[i - 1]);
        // A letter may follow the 4, as in "C4Context.puml"; another digit may not.
        const bool number_ends = i + 2 == file.size() || !util::is_ascii_digit(file[i + 2]);
        if (word_start && number_ends) return true;
    }
    return false;
}

void add_style_note(std::vector<text::WriteNote>& notes, std::string key) {
    text::WriteNote note;
    note.subject = std::move(key);
    note.message = std::string(kElementStyleLossMessage);
    notes.push_back(std::move(note));
}

// A positive distance takes precedence over the direction: distance 3 between a and b gives
// "Lay_Distance(a, b, 3)". With distance 0 and direction down the result is "Lay_D(a, b)".
std::string layout_hint_text(const C4LayoutHint& hint, std::string_view from, std::string_view to) {
    std::string text(hint.dist > 0 ? "Lay_Distance" : lay_macro(hint.dir));
    text += '(';
    text += from;
    text += ", ";
    text += to;
    if (hint.dist > 0) {
        text += ", ";
        append_decimal(text, hint.dist);
    }
    text += ')';
    return text;
}

std::string layout_hint_text(const C4DiagramModel& model, const C4LayoutHint& hint) {
    return layout_hint_text(hint, endpoint_reference_text(model, hint.from), endpoint_reference_text(model, hint.to));
}

// An increment of 1 is written without an argument, while 3 gives "increment(3)". setIndex always
// carries its value.
std::string index_step_text(const C4IndexStep& step) {
    if (step.kind == C4IndexStepKind::SetIndex) {
        std::string text = "setIndex(";
        append_decimal(text, step.value);
        return text + ")";
    }
    if (step.value == 1) return "increment()";
    std::string text = "increment(";
    append_decimal(text, step.value);
    return text + ")";
}

std::string relation_arrow_text(const C4Relationship& relationship, std::string_view from, std::string_view to) {
    // A reversed arrow swaps the ends in the text, so a relation from a to b is written with b on
    // the left and a on the right.
    const bool reversed = relationship.arrow && relationship.arrow->reversed;
    std::string text(reversed ? to : from);
    text += ' ';
    text += plantuml_arrow_text(relationship);
    text += ' ';
    text += reversed ? from : to;
    if (!relationship.label.empty()) {
        text += " : ";
        // A raw line break would end the statement, so the label is escaped to stay on the arrow's
        // line.
        text += escape_backslashes_and_newlines(relationship.label);
    }
    return text;
}

std::string relation_arrow_text(const C4DiagramModel& model, const C4Relationship& relationship) {
    return relation_arrow_text(relationship, endpoint_reference_text(model, relationship.from),
                               endpoint_reference_text(model, relationship.to));
}

std::string quoted_line_text(std::string_view text) {
    std::string out = "\"";
    out += plantuml::escape_line_text(text);
    out += '"';
    return out;
}

text::Statement c4_note_statement(const C4Note& note, std::size_t index) {
    const std::string name = note_key(note, index);
    // Only the key has a leading marker escaped; the text of the note uses the plain name.
    std::string key = text::escape_leading_marker(name);
    // An attached note is placed by its side and target, and its name appears only in the key.
    if (note.position != NoteSide::Floating) {
        std::string head = "note ";
        head += plantuml::note_position_keyword(note.position);
        head += " of ";
        head += note.target;
        return plantuml::note_statement(std::move(key), std::move(head), note.text, false);
    }
    // PlantUML has no floating note without a name: one without an alias
    // takes its key's name, which reads back as the same key.
    const bool quoted = note.text.find('"') != std::string::npos;
    // The one-line form encloses the text in double quotes, so text that contains one must go into
    // a block.
    if (quoted || plantuml::prefers_block_form(note.text, false)) {
        // The key is copied, not moved, because the one-line form below may still need it.
        text::Statement block = plantuml::note_statement(key, "note as " + name, note.text, true);
        // A line that would end the block early leaves it; the one-line
        // form then holds the text, unless a double quote rules that out.
        if (block.opens_block || quoted) {
            // Reached with a double quote in the text and no block from note_statement: the block
            // is then assembled here. Without a quote, the same refusal falls through to the
            // one-line form.
            if (!block.opens_block) {
                block.text = "note as " + name;
                block.inner_lines = plantuml::block_lines(note.text);
                block.closing = "end note";
                block.opens_block = true;
            }
            return block;
        }
    }
    return text::Statement(c4_statement_kind::note, std::move(key),
                           "note " + quoted_line_text(note.text) + " as " + name);
}

}  // namespace diagram::c4
