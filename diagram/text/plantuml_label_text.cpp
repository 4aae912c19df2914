/*
 * Escapes and unescapes label text for PlantUML and decodes quoted labels for Mermaid. The
 * PlantUML functions share one scanner that hands the text around latex and math spans to a
 * segment converter and copies the spans as they are. The round-trip checks run both directions
 * and compare, so a caller can find out whether a text survives being written and read back.
 */
#include "diagram/text/plantuml_label_text.hpp"

#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/text/label_text.hpp"

namespace diagram::plantuml {

namespace {

// Converts the segments outside "<latex>...</latex>" and "<math>...</math>"
// spans with `convert` and copies the spans unchanged.
template <typename Convert>
std::string convert_outside_spans(std::string_view text, Convert convert) {
    std::string out;
    out.reserve(text.size());
    std::size_t off = 0;
    // Once a closing tag is missing after some position it is missing after
    // every later one: remember that, so that many unclosed openers stay linear.
    bool no_latex_close = false;
    bool no_math_close = false;
    std::size_t p = text.find('<');
    while (p != std::string_view::npos) {
        std::string_view closing;
        std::size_t open_len = 0;
        bool* missing = nullptr;
        if (text.compare(p, 7, "<latex>") == 0) {
            closing = "</latex>";
            open_len = 7;
            missing = &no_latex_close;
        } else if (text.compare(p, 6, "<math>") == 0) {
            closing = "</math>";
            open_len = 6;
            missing = &no_math_close;
        }
        // The opener stays in the pending segment, because off does not move, and is converted
        // like ordinary text.
        if (open_len == 0 || *missing) {
            p = text.find('<', p + 1);
            continue;
        }
        const std::size_t close = text.find(closing, p + open_len);
        if (close == std::string_view::npos) {
            *missing = true;
            p = text.find('<', p + 1);
            continue;
        }
        convert(text.substr(off, p - off), out);
        const std::size_t span_end = close + closing.size();
        out.append(text.substr(p, span_end - p));
        // Scanning resumes behind the closing tag, so an opener inside a span has no effect.
        off = span_end;
        p = text.find('<', off);
    }
    convert(text.substr(off), out);
    return out;
}

void escape_line_segment(std::string_view segment, std::string& out) {
    for (char c : segment) {
        // Doubling the backslash keeps a literal backslash followed by n apart from the escape
        // written for a line break.
        if (c == '\\') {
            out.append("\\\\");
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\t') {
            out.append("\\t");
        } else {
            out.push_back(c);
        }
    }
}

// Letter and result alternate. Both l and r give a line break, so the result no longer shows which
// was written. The 3 passed below is the number of pairs and must grow with the table.
constexpr char kLineEscapes[] = {'t', '\t', 'l', '\n', 'r', '\n'};

void unescape_line_segment(std::string_view segment, std::string& out) {
    out.append(unescape_backslash_sequences(segment, 2, kLineEscapes, 3, false));
}

// Leaves backslashes alone, unlike escape_line_segment, so a literal backslash followed by t looks
// the same as an escaped tab.
void escape_tab_segment(std::string_view segment, std::string& out) {
    for (char c : segment) {
        if (c == '\t') {
            out.append("\\t");
        } else {
            out.push_back(c);
        }
    }
}

void unescape_tab_segment(std::string_view segment, std::string& out) {
    for (std::size_t i = 0; i < segment.size(); ++i) {
        // A backslash at the very end has no letter after it and is copied.
        if (segment[i] == '\\' && i + 1 < segment.size() && segment[i + 1] == 't') {
            out.push_back('\t');
            ++i;
        } else {
            out.push_back(segment[i]);
        }
    }
}

}  // namespace

std::string escape_line_text(std::string_view text) { return convert_outside_spans(text, escape_line_segment); }

std::string unescape_line_text(std::string_view text) { return convert_outside_spans(text, unescape_line_segment); }

std::string escape_tabs(std::string_view text) { return convert_outside_spans(text, escape_tab_segment); }

std::string unescape_tabs(std::string_view text) { return convert_outside_spans(text, unescape_tab_segment); }

bool line_text_round_trips(std::string_view text) { return unescape_line_text(escape_line_text(text)) == text; }

// False, for example, for a backslash followed by t outside a span: escaping leaves it alone and
// unescaping turns it into a tab.
bool tab_escape_round_trips(std::string_view text) { return unescape_tabs(escape_tabs(text)) == text; }

}  // namespace diagram::plantuml

namespace diagram::mermaid {

namespace {
constexpr char kQuoteEscape[] = {'"', '"'};
}

std::string decode_quoted_label(std::string_view text) {
    // Backslash escapes are resolved first, and the html decoding then works on their result.
    return decode_label_text(unescape_backslash_sequences(text, 1, kQuoteEscape, 1, true), LabelTextMode::html);
}

bool quoted_label_round_trips(std::string_view text) {
    return decode_quoted_label(escape_quoted_label_text(text, LabelTextMode::html)) == text;
}

}  // namespace diagram::mermaid
