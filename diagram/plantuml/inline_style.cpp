/*
 * Reads inline style text such as "back:red;line.dashed;text:blue", turns it into colours and line
 * styles, and writes it back as text. parse_inline_style_spec splits the text into an
 * InlineStyleSpec, which the resolving, link and writing functions take as input. Parts that fit
 * no field land in its extras, and a non-empty extras is how the later steps know the text was not
 * fully understood. The canonical functions run the same parse, normalise each colour and write
 * the result, or hand back the original words when that fails.
 */
#include "diagram/plantuml/inline_style.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/link_style_parse.hpp"
#include "util/text.hpp"

#include <optional>

namespace diagram::parser::plantuml {

namespace {

using parser::iequals_ascii;

bool istarts_with(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() && iequals_ascii(text.substr(0, prefix.size()), prefix);
}

// The style named after "line." in a key longer than five characters.
std::optional<LineStyle> line_dot_style(std::string_view key) noexcept {
    if (key.size() <= 5 || !istarts_with(key, "line.")) return std::nullopt;
    const std::string_view name = key.substr(5);
    if (iequals_ascii(name, "dashed")) return LineStyle::dashed;
    if (iequals_ascii(name, "dotted")) return LineStyle::dotted;
    if (iequals_ascii(name, "bold")) return LineStyle::bold;
    return std::nullopt;
}

// Holds for unknown names too. That lets the parser send "line.wavy" to the extras instead of
// taking it for a bare colour.
bool is_line_dot_key(std::string_view key) noexcept { return key.size() > 5 && istarts_with(key, "line."); }

bool is_known_key(std::string_view key) noexcept {
    key = strip_hash(key);
    return iequals_ascii(key, "back") || iequals_ascii(key, "line") || iequals_ascii(key, "text") ||
           iequals_ascii(key, "header") || line_dot_style(key).has_value();
}

// The strongest style wins: dashed over dotted over bold.
void merge_line_style(LineStyle& current, LineStyle seen) noexcept {
    // The result does not depend on the order of the parts: "line.bold;line.dashed" and
    // "line.dashed;line.bold" both end as dashed.
    switch (seen) {
        case LineStyle::dashed: current = seen; break;
        case LineStyle::dotted:
            if (current != LineStyle::dashed && current != LineStyle::dotted) current = seen;
            break;
        case LineStyle::bold:
            if (current == LineStyle::none) current = seen;
            break;
        default: break;
    }
}

// Reads a colour text into out; false when it is given and unreadable.
bool read_color_into(const std::string& text, glm::vec4& out) {
    // An absent colour is no error, and out keeps the value it had.
    if (text.empty()) return true;
    const auto color = parse_plantuml_color(text);
    if (!color) return false;
    out = *color;
    return true;
}

std::string_view line_style_part(LineStyle style) noexcept {
    switch (style) {
        case LineStyle::dashed: return "line.dashed";
        case LineStyle::dotted: return "line.dotted";
        case LineStyle::bold: return "line.bold";
        default: return {};
    }
}

}  // namespace

// Finds where a style ends when other text follows it directly. A colon after a known key belongs
// to the style, and any other colon ends it. In "back:red;line:blue:label" the colons at 4 and 13
// follow "back" and "line"; at 18 the part so far is "line:blue", which is no key, so the length
// is 18. With no stopping byte the whole text counts.
std::size_t color_spec_length(std::string_view text, std::string_view stop_chars) noexcept {
    std::size_t part_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '{') return i;
        if (stop_chars.find(c) != std::string_view::npos) return i;
        if (c == ';') {
            part_start = i + 1;
        } else if (c == ':') {
            if (!is_known_key(text.substr(part_start, i - part_start))) return i;
        }
    }
    return text.size();
}

InlineStyleSpec parse_inline_style_spec(std::string_view spec) {
    InlineStyleSpec out;
    std::string_view rest = strip_hash(spec);
    bool first = true;
    while (true) {
        const std::size_t cut = rest.find(';');
        std::string_view part = util::trim_ascii(rest.substr(0, cut));
        // Being first is a matter of position, not content: in ";red" the blank part uses up the
        // first place, so "red" goes to the extras.
        const bool is_first = first;
        first = false;
        if (!part.empty() && part != "#") {
            part = strip_hash(part);
            const std::size_t colon = part.find(':');
            const std::string_view key = colon == std::string_view::npos ? part : part.substr(0, colon);
            // Tested before the general colon case because the style name can carry a colour:
            // "line.dashed:red" sets both the dashed style and the line colour.
            if (is_line_dot_key(key)) {
                if (const auto style = line_dot_style(key)) {
                    merge_line_style(out.line_style, *style);
                    if (colon != std::string_view::npos && colon + 1 < part.size())
                        out.line = std::string(part.substr(colon + 1));
                } else {
                    out.extras.emplace_back(part);
                }
            } else if (colon != std::string_view::npos) {
                const std::string_view value = part.substr(colon + 1);
                // A key without a value, such as "back:", fails these tests and lands in the
                // extras. When a key is repeated the last value stays.
                if (!value.empty() && iequals_ascii(key, "back")) out.back = std::string(value);
                else if (!value.empty() && iequals_ascii(key, "line")) out.line = std::string(value);
                else if (!value.empty() && iequals_ascii(key, "text")) out.text = std::string(value);
                else out.extras.emplace_back(part);
            } else if (is_first) {
                out.color = std::string(part);
            } else {
                out.extras.emplace_back(part);
            }
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return out;
}

// The bare colour changes its meaning with for_line. For a shape it is the fill, unless "back" is
// given; for a line it is the line colour, unless "line" is given, and a "back" makes the result
// invalid. A failure clears valid but does not stop the reading, so the other fields are still
// filled.
ResolvedInlineStyle resolve_inline_style(const InlineStyleSpec& spec, bool for_line) {
    ResolvedInlineStyle out;
    out.valid = spec.extras.empty();
    out.line_style = spec.line_style;
    if (!for_line) {
        const std::string& fill_text = spec.back.empty() ? spec.color : spec.back;
        if (!fill_text.empty()) {
            out.fill = parse_color_fill(fill_text);
            if (!out.fill.valid) out.valid = false;
        }
        if (!read_color_into(spec.line, out.line_color)) out.valid = false;
    } else {
        if (!spec.back.empty()) out.valid = false;
        if (!read_color_into(spec.line.empty() ? spec.color : spec.line, out.line_color)) out.valid = false;
    }
    if (!read_color_into(spec.text, out.text_color)) out.valid = false;
    return out;
}

FillOnlyStyle read_fill_only_style(std::string_view spec) {
    const ResolvedInlineStyle resolved = resolve_inline_style(parse_inline_style_spec(spec), false);
    FillOnlyStyle out;
    out.fill = resolved.fill;
    // A line or text colour counts as given when its alpha is above zero, so a fully transparent
    // one does not rule out a fill-only style.
    out.fill_only = resolved.valid && resolved.fill.valid && !(resolved.line_color.a > 0.0f) &&
                    !(resolved.text_color.a > 0.0f) && resolved.line_style == LineStyle::none;
    return out;
}

LineStroke line_style_stroke(LineStyle style) noexcept {
    switch (style) {
        case LineStyle::dashed: return {1, false};
        case LineStyle::dotted: return {2, false};
        case LineStyle::bold: return {0, true};
        default: return {};
    }
}

model::LineStyle model_line_style(LineStyle style, model::LineStyle fallback) noexcept {
    switch (style) {
        case LineStyle::dashed: return model::LineStyle::Dashed;
        case LineStyle::dotted: return model::LineStyle::Dotted;
        case LineStyle::bold: return model::LineStyle::Thick;
        default: return fallback;
    }
}

diagram::plantuml::LinkStyle make_link_style(LineStyle style) {
    diagram::plantuml::LinkStyle out;
    out.dashed = style == LineStyle::dashed;
    out.dotted = style == LineStyle::dotted;
    out.bold = style == LineStyle::bold;
    return out;
}

// The merge through fill_from happens before the verdict, so a false result does not mean that
// style was left alone. It says that the spec held extras or a background, which are not carried
// over to the link.
bool apply_to_link_style(const InlineStyleSpec& spec, diagram::plantuml::LinkStyle& style) {
    diagram::plantuml::LinkStyle fresh = make_link_style(spec.line_style);
    fresh.color = parse_inline_color_spec(ensure_hash_prefix(spec.line.empty() ? spec.color : spec.line));
    fresh.second_text = parse_inline_color_spec(ensure_hash_prefix(spec.text));
    style.fill_from(fresh);
    return spec.extras.empty() && spec.back.empty();
}

void append_style_property(std::string& out, std::string_view name, std::string_view value) {
    if (value.empty()) return;
    out += out.empty() ? '#' : ';';
    out += name;
    out += ':';
    out += value;
}

// Writes the fields in a fixed order, whatever order they were read in: "line.dashed:red" comes
// back as "#line:red;line.dashed". The extras are not written, so a caller that must not lose text
// checks them first.
std::string inline_style_text(const InlineStyleSpec& spec) {
    std::string out;
    if (!spec.color.empty()) {
        out += '#';
        out += spec.color;
    }
    append_style_property(out, "back", spec.back);
    append_style_property(out, "line", spec.line);
    if (const std::string_view part = line_style_part(spec.line_style); !part.empty()) {
        out += out.empty() ? '#' : ';';
        out += part;
    }
    append_style_property(out, "text", spec.text);
    return out;
}

// All or nothing: one extra part or one colour that cannot be normalised returns the spec as it
// was given. Fields rewritten before the failure exist just in the local copy and are dropped with
// it.
std::string canonical_inline_style_text(std::string_view spec) {
    InlineStyleSpec parsed = parse_inline_style_spec(spec);
    if (!parsed.extras.empty()) return std::string(spec);
    const auto rewrite = [](std::string& field, auto normalize) {
        if (field.empty()) return true;
        auto digits = normalize(field);
        if (!digits) return false;
        field = std::move(*digits);
        return true;
    };
    if (!rewrite(parsed.color, normalize_fill_hex) || !rewrite(parsed.back, normalize_fill_hex) ||
        !rewrite(parsed.line, normalize_color_hex) || !rewrite(parsed.text, normalize_color_hex))
        return std::string(spec);
    return inline_style_text(parsed);
}

// Rewrites the colour words in a run of words and copies the others. Words are split at spaces
// alone, and several spaces between two words shrink to one.
std::string canonical_color_words(std::string_view words) {
    std::string out;
    const auto append = [&out](std::string_view word) {
        if (word.empty()) return;
        if (!out.empty()) out += ' ';
        out += word;
    };
    std::size_t pos = 0;
    while (pos < words.size()) {
        if (words[pos] == ' ') {
            ++pos;
            continue;
        }
        const std::size_t cut = words.find(' ', pos);
        const std::string_view word = words.substr(pos, cut == std::string_view::npos ? cut : cut - pos);
        // Moved on before the word is examined, because the branches below use continue and would
        // otherwise meet the same word for ever.
        pos = cut == std::string_view::npos ? words.size() : cut;

        if (word.size() == 1) {
            // A lone "#" parses to an empty style, whose text is empty, and append skips empty
            // words; so it disappears from the result.
            if (word == "#") append(canonical_inline_style_text(word));
            else append(word);
        } else if (word.starts_with("##")) {
            std::string_view bracket;
            std::string_view color = word.substr(2);
            if (color.starts_with('[')) {
                const std::size_t close = color.find(']');
                // A bracket that is not closed, or has no colour after it, leaves nothing to
                // normalise, so the word is kept as written.
                if (close == std::string_view::npos || close + 1 == color.size()) {
                    append(word);
                    continue;
                }
                bracket = color.substr(0, close + 1);
                color = color.substr(close + 1);
            }
            const auto digits = color.empty() ? std::nullopt : normalize_color_hex(color);
            if (!digits) {
                append(word);
                continue;
            }
            std::string rewritten = "##";
            rewritten += bracket;
            rewritten += *digits;
            append(rewritten);
        } else if (word.starts_with('#')) {
            append(canonical_inline_style_text(word));
        } else {
            append(word);
        }
    }
    return out;
}

}  // namespace diagram::parser::plantuml
