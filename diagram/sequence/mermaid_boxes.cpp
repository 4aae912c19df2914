/*
 * Reads and writes the header line of a Mermaid box, which holds an optional colour followed by a
 * title. Reading first decides where the colour ends, and make_box_spec then decodes the rest as
 * the title. Writing turns the colour into rgb text and escapes the title. When the title has line
 * breaks, the writer runs make_box_spec on its own output to see whether the title survives.
 */
#include "diagram/sequence/mermaid_boxes.hpp"

#include "diagram/css_color.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/text/html_conversions.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "util/text.hpp"

namespace diagram::sequence {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) noexcept {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view skip_blanks(std::string_view text) noexcept {
    const std::size_t at = text.find_first_not_of(" \t");
    return at == std::string_view::npos ? std::string_view{} : text.substr(at);
}

bool is_color_word(std::string_view word) {
    return word == "transparent" || parse_css_color(word, CssColorMode::Css).has_value();
}

}  // namespace

BoxSpec parse_mermaid_box_spec(std::string_view text) {
    if (starts_with(text, "rgb(") || starts_with(text, "rgba(") || starts_with(text, "hsl(") ||
        starts_with(text, "hsla(")) {
        const std::size_t close = text.find(')');
        // Colour functions may contain blanks, so the closing bracket marks their end. Without one
        // the text falls through to the first-word test below.
        if (close != std::string_view::npos) {
            return make_box_spec(text.substr(0, close + 1), skip_blanks(text.substr(close + 1)));
        }
    }
    if (text.empty()) return {};
    const std::size_t blank = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, blank);
    // "transparent My team" splits into the colour "transparent" and the title "My team". If the
    // first word is no colour, the whole text is the title.
    if (is_color_word(word)) {
        return make_box_spec(word, blank == std::string_view::npos ? std::string_view{} : skip_blanks(text.substr(blank)));
    }
    return make_box_spec({}, text);
}

BoxSpec make_box_spec(std::string_view color, std::string_view raw_title) {
    BoxSpec spec;
    spec.color = std::string(color);
    const std::string normalised =
        raw_title.find('<') == std::string_view::npos ? std::string(raw_title) : html::normalize_text(raw_title);
    // Compared before entity codes are decoded, so it records a change by the markup step alone.
    spec.title_rewritten = normalised != raw_title;
    spec.title = decode_label_text(normalised, LabelTextMode::plain);
    return spec;
}

// Returns an empty string for "transparent", the canonical form for a colour that can be
// normalised, and otherwise the trimmed text as it was.
std::string normalize_mermaid_color(std::string_view text) {
    const std::string_view trimmed = util::trim_ascii(text);
    if (trimmed == "transparent") return {};
    if (std::optional<std::string> canonical = normalize_color_text(trimmed)) return *std::move(canonical);
    return std::string(trimmed);
}

}  // namespace diagram::sequence

namespace diagram::sequence {

namespace {

// The title on one line, with '<' written "#lt;" except in line breaks.
std::string box_title_text(std::string_view title, std::string_view line_break) {
    std::string out;
    const std::string escaped = mermaid::escape_line_text(title);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped.compare(i, 4, "<br>") == 0) {
            out += line_break;
            // Together with the loop's own step this skips the four characters of "<br>".
            i += 3;
        } else if (escaped[i] == '<') {
            out += "#lt;";
        } else if (escaped[i] == '\r') {
            out += "#13;";
        } else {
            out.push_back(escaped[i]);
        }
    }
    return text::keep_edge_blanks(std::move(out));
}

}  // namespace

std::string mermaid_box_header(std::string_view color, std::string_view title) {
    std::string out = "box ";
    if (color.empty() || color == "transparent") {
        // The word is written even when there is no colour. Without it, a title whose first word
        // names a colour would lose that word to the colour when read back.
        out += "transparent";
    } else if (std::optional<glm::vec4> parsed = parse_css_color(color, CssColorMode::Css);
               parsed && normalize_color_text(color)) {
        out += color_to_rgb_text(*parsed);
    } else {
        // A colour only the lenient reading takes ("#aliceblue") stays as written.
        out += strip_line_breaks(color);
    }
    if (title.empty()) return out;
    out.push_back(' ');
    // A "<br>" makes the reader read the title as markup, which respells
    // entities and brackets; a title that would not come back so gets its
    // line breaks as codes.
    std::string written = box_title_text(title, "<br>");
    if (written.find("<br>") != std::string::npos && make_box_spec({}, written).title != title) {
        // The code form contains no '<', so the reader skips the markup step.
        written = box_title_text(title, "#10;");
    }
    return out + written;
}

std::string_view mermaid_box_end() noexcept { return "end"; }

}  // namespace diagram::sequence
