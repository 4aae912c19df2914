/*
 * Converts between the text of marker comments and border specifications and the structures that
 * hold them, in both directions. The reading half splits a marker body at blanks into names,
 * property=value pairs and quoted values, and reports failure through its return value or a list
 * of unknown items. The writing half first checks words and declarations against those same
 * splitting rules, and leaves out, with a note, what would not read back. The two halves must
 * therefore change together: a new separator or quoting rule on one side needs its counterpart on
 * the other.
 */
#include "diagram/plantuml/state_markers.hpp"

#include "diagram/plantuml/color_spec.hpp"
#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/text/label_text.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {
namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

std::size_t skip_blanks(std::string_view text, std::size_t at) noexcept {
    while (at < text.size() && is_blank(text[at])) ++at;
    return at;
}

// Returns the start position unchanged if no word begins there, which callers can use to detect a
// missing word.
std::size_t word_end(std::string_view text, std::size_t at) noexcept {
    while (at < text.size() && !is_blank(text[at])) ++at;
    return at;
}

// Supplies the "#" if it is absent, so "red" and "#red" reach the colour parser in the same form.
std::string border_color(std::string_view text) {
    std::string hashed = text.starts_with('#') ? std::string(text) : "#" + std::string(text);
    return parse_inline_color_spec(hashed);
}

}  // namespace

// Reads "##", an optional item list in brackets and an optional colour. Parts that cannot be used
// go to unknown_items instead of failing the whole text, and "##" alone gives the default values.
diagram::plantuml::StateBorderSpec parse_state_border_spec(std::string_view text) {
    diagram::plantuml::StateBorderSpec spec;
    if (text.size() < 2 || !text.starts_with("##")) {
        spec.unknown_items.push_back(text);
        return spec;
    }
    std::string_view rest = text.substr(2);
    if (rest.empty()) return spec;
    if (!rest.starts_with('[')) {
        spec.color = border_color(rest);
        return spec;
    }
    const std::size_t close = rest.find(']');
    // Without a closing bracket the items cannot be told from the colour, so everything after "##"
    // is reported as one unknown item.
    if (close == std::string_view::npos) {
        spec.unknown_items.push_back(rest);
        return spec;
    }
    const std::string_view inside = rest.substr(1, close - 1);
    std::size_t at = 0;
    // Items are separated by a comma or a semicolon. The last one sets the position to the size
    // plus one, which ends the loop; an empty list makes a single pass over an empty part and adds
    // nothing.
    while (at <= inside.size()) {
        std::size_t stop = inside.find_first_of(",;", at);
        if (stop == std::string_view::npos) stop = inside.size();
        const std::string_view part = util::trim_ascii(inside.substr(at, stop - at));
        at = stop + 1;
        if (part.empty()) continue;
        if (part.starts_with('#')) {
            // The first colour wins. In "##[dashed;#blue]red" the list supplies the colour, and
            // the "red" behind the bracket ends up among the unknown items.
            if (spec.color.empty()) {
                spec.color = border_color(part);
            } else {
                spec.unknown_items.push_back(part);
            }
            continue;
        }
        const diagram::plantuml::LinkStyle style = parse_link_style(part);
        // An item counts for one thing, tested in this order. Dashed and dotted share the line
        // field, so a later item replaces an earlier one, while bold is separate and combines with
        // either.
        if (style.dashed) {
            spec.line = 1;
        } else if (style.dotted) {
            spec.line = 2;
        } else if (style.bold) {
            spec.bold = true;
        } else {
            spec.unknown_items.push_back(part);
        }
    }
    const std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
        if (spec.color.empty()) {
            spec.color = border_color(after);
        } else {
            spec.unknown_items.push_back(after);
        }
    }
    return spec;
}

// Takes the first word as the name and the rest as property=value pairs. False means an empty body
// and nothing else: broken declarations are passed over or end the reading, but what was read
// before them stays. For "hot fill=#f00 junk" the name is "hot", fill becomes "#f00", and "junk"
// is dropped.
bool parse_style_class_body(std::string_view body, std::string& name, StyleDefinition& style) {
    body = util::trim_ascii(body);
    if (body.empty()) return false;
    std::size_t at = word_end(body, 0);
    name = std::string(body.substr(0, at));
    while (true) {
        at = skip_blanks(body, at);
        if (at >= body.size()) return true;
        const std::size_t stop = body.find_first_of(" \t=", at);
        // A blank or the end of the body comes before any "=", so this word is not a declaration
        // and is stepped over.
        if (stop == std::string_view::npos || body[stop] != '=') {
            at = word_end(body, at);
            continue;
        }
        const std::string_view property = body.substr(at, stop - at);
        std::size_t value_at = stop + 1;
        // A quote is recognised directly after the "=" and lets the value contain blanks. It runs
        // to the next double quote, as there is no escape; if none follows, reading stops with the
        // properties gathered so far.
        if (value_at < body.size() && body[value_at] == '"') {
            const std::size_t close = body.find('"', value_at + 1);
            if (close == std::string_view::npos) return true;
            style.set_property(property, body.substr(value_at + 1, close - value_at - 1));
            at = close + 1;
            continue;
        }
        value_at = skip_blanks(body, value_at);
        const std::size_t end = word_end(body, value_at);
        style.set_property(property, body.substr(value_at, end - value_at));
        at = end;
    }
}

bool parse_state_classdef_marker(std::string_view body, diagram::statediag::ClassDef& def) {
    return parse_style_class_body(body, def.name, def.style);
}

// Needs two words, the state and then the class; further words are ignored, so "s1 hot extra"
// gives "s1" and "hot". Both outputs are left untouched on failure.
bool parse_state_class_marker(std::string_view body, std::string& state_id, std::string& class_name) {
    body = util::trim_ascii(body);
    const std::size_t first_end = word_end(body, 0);
    const std::size_t second = skip_blanks(body, first_end);
    const std::size_t second_end = word_end(body, second);
    if (first_end == 0 || second_end == second) return false;
    state_id = std::string(body.substr(0, first_end));
    class_name = std::string(body.substr(second, second_end - second));
    return true;
}

// Takes a quoted value off the front of the text and moves the caller's view past the closing
// quote, so that calls can be chained. On failure the view has lost its leading blanks and nothing
// more. The value is a view into the same characters, not a copy.
std::optional<std::string_view> take_quoted_value(std::string_view& text) {
    text = util::trim_ascii_left(text);
    if (text.size() < 2 || text.front() != '"') return std::nullopt;
    const std::size_t close = text.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = text.substr(1, close - 1);
    text.remove_prefix(close + 1);
    return value;
}

// Expects an id, a quoted url and optionally a quoted tooltip. Unlike the class marker, it rejects
// the whole body if anything else follows.
std::optional<diagram::statediag::StateClick> parse_state_click_marker(std::string_view body) {
    body = util::trim_ascii(body);
    const std::size_t blank = body.find_first_of(" \t");
    if (body.empty() || blank == std::string_view::npos) return std::nullopt;
    diagram::statediag::StateClick click;
    click.id = std::string(body.substr(0, blank));
    std::string_view rest = body.substr(blank);
    const std::optional<std::string_view> url = take_quoted_value(rest);
    if (!url) return std::nullopt;
    click.url = std::string(*url);
    if (const std::optional<std::string_view> tooltip = take_quoted_value(rest)) click.tooltip = std::string(*tooltip);
    // Also catches a tooltip with no closing quote: take_quoted_value leaves it in place, so the
    // remainder is not empty.
    if (!util::trim_ascii(rest).empty()) return std::nullopt;
    return click;
}

}  // namespace diagram::parser::plantuml

namespace diagram::plantuml {
namespace {

bool holds_line_break(std::string_view text) noexcept { return text.find_first_of("\r\n") != std::string_view::npos; }

void refuse(std::vector<text::WriteNote>* notes, std::string_view subject, std::string message) {
    // A caller may pass no list of notes; the refusal then still happens, but leaves no message.
    if (notes != nullptr) notes->push_back({std::string(subject), std::move(message), text::WriteNoteCode::NotationLoss});
}

// The name and every word a marker body splits at blanks.
bool words_read_back(std::initializer_list<std::string_view> words, std::string_view subject,
                     std::vector<text::WriteNote>* notes) {
    // Stops at the first word that would not survive, so a refused marker gives one note even if
    // several words are bad.
    for (const std::string_view word : words) {
        if (is_marker_word(word)) continue;
        refuse(notes, subject, "a marker comment is not written: '" + std::string(word) + "' " +
                                   std::string(kMarkerWordReason));
        return false;
    }
    return true;
}

// Writes without checking, so the pair must have passed style_declaration_reads_back first. A
// value with a blank is put in quotes, because the reader ends an unquoted one there.
void append_declaration(std::string& out, std::string_view property, std::string_view value) {
    out += ' ';
    out += property;
    out += '=';
    if (value.find_first_of(" \t") == std::string_view::npos) {
        out += value;
        return;
    }
    out += '"';
    out += value;
    out += '"';
}

}  // namespace

// Line breaks are excluded along with blanks, since a marker has to fit on a single comment line.
bool is_marker_word(std::string_view word) noexcept {
    return !word.empty() && word.find_first_of(" \t\r\n") == std::string_view::npos;
}

// Mirrors parse_style_class_body. The property may hold no "=", which would end it early. A value
// such as "5 5" passes and will be quoted, but with a double quote inside it would be cut short
// and is refused.
bool style_declaration_reads_back(std::string_view property, std::string_view value) noexcept {
    if (value.empty()) return true;  // not written at all
    if (!is_marker_word(property) || property.find_first_of("=\"") != std::string_view::npos) return false;
    if (holds_line_break(value)) return false;
    // An unquoted value must not look quoted; a quoted one has no escape for
    // a double quote.
    if (value.find_first_of(" \t") == std::string_view::npos) return value.front() != '"';
    return value.find('"') == std::string_view::npos;
}

void write_style_declaration(std::string& out, std::string_view property, std::string_view value,
                             std::string_view subject, std::vector<text::WriteNote>* notes) {
    if (value.empty()) return;
    if (!style_declaration_reads_back(property, value)) {
        refuse(notes, subject, "a style declaration is not written: '" + std::string(property) + "' " +
                                   std::string(kMarkerValueReason));
        return;
    }
    append_declaration(out, property, value);
}

// The inverse of parse_state_border_spec: dashed and bold with the colour "#red" give
// "##[dashed,bold]red". Default values give an empty text, not a bare "##", and unknown items are
// not written.
std::string state_border_spec_text(const StateBorderSpec& spec) {
    if (spec.color.empty() && spec.line == 0 && !spec.bold) return {};
    std::string items;
    if (spec.line == 1) items = "dashed";
    if (spec.line == 2) items = "dotted";
    if (spec.bold) items += items.empty() ? "bold" : ",bold";
    // The "#" is dropped here because border_color puts it back on reading.
    const std::string_view color = spec.color.starts_with('#') ? std::string_view(spec.color).substr(1) : spec.color;
    std::string out = "##";
    // A colour that begins with "[" would read as the item list: an empty
    // list in front keeps it a colour.
    if (!items.empty() || color.starts_with('[')) {
        out += '[';
        out += items;
        out += ']';
    }
    out += color;
    return out;
}

// An unusable name refuses the whole definition, since the reader takes its first word as the
// name. An unusable property costs just that declaration and adds a note, while the others are
// still written.
std::optional<std::string> write_style_definition(std::string_view prefix, std::string_view name,
                                                  const StyleDefinition& style, std::string_view subject,
                                                  std::vector<text::WriteNote>* notes) {
    if (!words_read_back({name}, subject, notes)) return std::nullopt;
    std::string out(prefix);
    out += name;
    write_style_declaration(out, "fill", style.fill, subject, notes);
    write_style_declaration(out, "stroke", style.stroke, subject, notes);
    write_style_declaration(out, "stroke-width", style.stroke_width, subject, notes);
    write_style_declaration(out, "color", style.color, subject, notes);
    write_style_declaration(out, "font-size", style.font_size, subject, notes);
    for (const auto& [property, value] : style.extra) write_style_declaration(out, property, value, subject, notes);
    return out;
}

std::optional<std::string> state_classdef_marker(const diagram::statediag::ClassDef& definition,
                                                 std::string_view subject, std::vector<text::WriteNote>* notes) {
    return write_style_definition(kStateClassDefMarker, definition.name, definition.style, subject, notes);
}

// Writes the id before the class name, the order in which parse_state_class_marker takes its two
// words. The prefix is used as passed, so it must already contain whatever separates it from the
// id.
std::optional<std::string> assignment_marker(std::string_view prefix, std::string_view id, std::string_view class_name,
                                             std::string_view subject, std::vector<text::WriteNote>* notes) {
    if (!words_read_back({id, class_name}, subject, notes)) return std::nullopt;
    std::string out(prefix);
    out += id;
    out += ' ';
    out += class_name;
    return out;
}

std::optional<std::string> state_class_marker(std::string_view state_id, std::string_view class_name,
                                              std::string_view subject, std::vector<text::WriteNote>* notes) {
    return assignment_marker(kStateClassMarker, state_id, class_name, subject, notes);
}

std::optional<std::string> state_click_marker(const diagram::statediag::StateClick& click, std::string_view subject,
                                              std::vector<text::WriteNote>* notes) {
    // The id is the one part checked as a word, because it is written bare; the url and tooltip
    // are passed through quote_text instead.
    if (!words_read_back({click.id}, subject, notes)) return std::nullopt;
    std::string out(kStateClickMarker);
    out += click.id;
    out += ' ';
    out += quote_text(click.url, '"');
    // An empty tooltip is omitted altogether, which the reader accepts because it treats the
    // second quoted value as optional.
    if (!click.tooltip.empty()) {
        out += ' ';
        out += quote_text(click.tooltip, '"');
    }
    return out;
}

}  // namespace diagram::plantuml
