/*
 * Turns label HTML into lines of styled spans. Tokens go one by one to a reader that keeps a stack
 * of open elements, and each piece of text takes the combined style of that stack. Line breaks are
 * not applied at once: they stay pending until text needs a new line, so neighbouring block edges
 * merge and a final break adds no line. A second entry point reports the partial result after each
 * token, which lets a caller stop early.
 */
#include "diagram/mermaid/label_spelling_rich.hpp"

#include "diagram/css_color.hpp"
#include "diagram/text/html_conversions.hpp"
#include "diagram/text/html_tokenizer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace diagram::html {

// Only ASCII letters change, so the length and any UTF-8 sequences are kept.
std::string lowercase_copy(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace diagram::html

namespace diagram {
namespace {

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view name) {
    return std::find(table.begin(), table.end(), name) != table.end();
}

// isspace in the C locale.
bool is_c_space(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim_c_space(std::string_view s) {
    while (!s.empty() && is_c_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_c_space(s.back())) s.remove_suffix(1);
    return s;
}

// What one open tag adds to the text inside it. The reader folds these records from the outermost
// to the innermost element.
struct OpenElement {
    std::string name;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool monospace = false;
    bool hidden = false;
    int shift = 0;  // 1 subscript, -1 superscript
    // Left empty, a colour does not override the one set by an outer element.
    std::optional<glm::vec4> color;
    std::optional<glm::vec4> background;
};

std::optional<glm::vec4> read_color(std::string_view value) {
    return parse_css_color(value, CssColorMode::Css);
}

// Expects a lowercase value. Numbers count from 600 up and must fill the whole value: 700 is
// heavy, 599 and 700px are not.
bool heavy_weight(std::string_view value) {
    if (value == "bold" || value == "bolder") return true;
    std::int32_t weight = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), weight);
    return r.ec == std::errc{} && r.ptr == value.data() + value.size() && !value.empty() && value.front() != '+' &&
           weight > 599;
}

// The tag name sets the defaults first and the attributes are applied after it, so a style can
// undo what the tag itself brought.
OpenElement open_element(const html::Token& token) {
    OpenElement e;
    e.name = token.name;
    const std::string_view n = e.name;
    if (n == "b" || n == "strong" || (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6')) e.bold = true;
    if (n == "i" || n == "em" || n == "cite" || n == "dfn" || n == "var") e.italic = true;
    if (n == "u" || n == "ins") e.underline = true;
    if (n == "s" || n == "strike" || n == "del") e.strike = true;
    if (n == "code" || n == "kbd" || n == "pre" || n == "samp" || n == "tt") e.monospace = true;
    if (n == "sub") e.shift = 1;
    if (n == "sup") e.shift = -1;
    if (listed(html::kHiddenContentTags, n)) e.hidden = true;

    for (const html::Attribute& attribute : html::parse_attributes(token.attributes)) {
        if (attribute.name == "color" && n == "font") {
            e.color = read_color(attribute.value);
            continue;
        }
        if (attribute.name != "style") continue;
        std::string_view rest = attribute.value;
        for (;;) {
            const std::size_t semi = rest.find(';');
            // Without a further semicolon, semi is npos and substr takes the rest, so the last
            // declaration needs no terminator.
            const std::string_view declaration = rest.substr(0, semi);
            const std::size_t colon = declaration.find(':');
            if (colon != std::string_view::npos) {
                const std::string property = html::lowercase_copy(trim_c_space(declaration.substr(0, colon)));
                const std::string_view raw_value = trim_c_space(declaration.substr(colon + 1));
                const std::string value = html::lowercase_copy(raw_value);
                if (property == "color") {
                    // Colours are parsed from the value in its original case; keyword comparisons
                    // below use the lowercase copy.
                    e.color = read_color(raw_value);
                } else if (property == "background" || property == "background-color") {
                    e.background = read_color(raw_value);
                } else if (property == "font-style") {
                    // Assigned rather than or-ed: font-style normal on an i element clears the
                    // italic that its tag name set. The same holds for the properties below.
                    e.italic = value == "italic" || value == "oblique";
                } else if (property == "font-weight") {
                    e.bold = heavy_weight(value);
                } else if (property == "font-family") {
                    e.monospace = value.find("mono") != std::string::npos || value.find("courier") != std::string::npos;
                } else if (property == "text-decoration" || property == "text-decoration-line") {
                    // One declaration sets both flags, so underline alone also clears a strike set
                    // by the tag.
                    e.underline = value.find("underline") != std::string::npos;
                    e.strike = value.find("line-through") != std::string::npos;
                }
            }
            if (semi == std::string_view::npos) break;
            rest.remove_prefix(semi + 1);
        }
    }
    return e;
}

// True for empty text as well. A no-break space is not in the set and counts as content.
bool only_blank_bytes(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; });
}

// Invariants: result_ holds at least one line until take(), and at most one of the two break flags
// is set.
class RichReader {
public:
    // The first line is made here because text() and block_boundary() call result_.back() without
    // a check.
    explicit RichReader(int base_size) : base_size_(base_size) { result_.emplace_back(); }

    void read(std::string_view html) {
        for (const html::Token& token : html::tokenize(html)) take_token(token);
    }

    // Each token as soon as it is whole: only the last one may still grow.
    bool read(std::string_view html, const std::function<bool(const RichText&)>& going_on) {
        html::Tokenizer t;
        t.length = html.size();
        t.data = html.data();
        std::size_t done = 0;
        while (t.position < t.length) {
            t.step();
            // The newest token is held back, since a later step may still extend it; the loop
            // after the scan delivers the final one.
            for (; done + 1 < t.tokens.size(); ++done) {
                take_token(t.tokens[done]);
                // On a stop, result_ keeps the lines read so far, and the caller can still take
                // them.
                if (!going_on(result_)) return false;
            }
        }
        for (; done < t.tokens.size(); ++done) {
            take_token(t.tokens[done]);
            if (!going_on(result_)) return false;
        }
        return true;
    }

    // To be called last: the move takes away the line that the other methods rely on.
    RichText take() { return std::move(result_); }

private:
    void take_token(const html::Token& token) {
        switch (token.kind) {
        case html::TokenKind::start_tag: start_tag(token); break;
        case html::TokenKind::end_tag: end_tag(token); break;
        case html::TokenKind::line_break: line_break(); break;
        case html::TokenKind::text:
        case html::TokenKind::unlisted_ref: text(token.text); break;
        case html::TokenKind::raw: break;
        }
    }

    // Block edges never stack up: a pending break stays a single one, now soft, and without one a
    // break is noted only if the current line has text. A label that begins with a div therefore
    // gets no empty first line.
    void block_boundary() {
        if (soft_break_ || hard_break_) {
            soft_break_ = true;
            hard_break_ = false;
        } else {
            hard_break_ = false;
            soft_break_ = !result_.back().spans.empty();
        }
    }

    void start_tag(const html::Token& token) {
        if (listed(html::kBlockTags, token.name)) block_boundary();
        // Void elements have no end tag and would stay on the stack, styling all later text.
        if (listed(html::kVoidTags, token.name)) return;
        stack_.push_back(open_element(token));
    }

    // Closes the innermost element of that name and leaves others open: in b, i, x, end of b, y,
    // the y is still italic. An end tag without a match is ignored and makes no block edge.
    void end_tag(const html::Token& token) {
        for (std::size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].name == token.name) {
                stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(i));
                if (listed(html::kBlockTags, token.name)) block_boundary();
                return;
            }
        }
    }

    void line_break() {
        // A break already pending becomes a line of its own here. So a, br, br, b gives three
        // lines, the middle one empty, while a, br, b gives two.
        if (soft_break_ || hard_break_) result_.emplace_back();
        soft_break_ = false;
        hard_break_ = true;
    }

    void text(std::string_view text) {
        for (const OpenElement& e : stack_) {
            if (e.hidden) return;
        }
        const bool pending = soft_break_ || hard_break_;
        // Blank text at the start of a line is dropped and the pending break is kept, so white
        // space between two blocks opens no line.
        if ((pending || result_.back().spans.empty()) && only_blank_bytes(text)) return;
        if (pending) result_.emplace_back();
        soft_break_ = hard_break_ = false;

        bool bold = false, italic = false;
        RichSpan span;
        span.text = std::string(text);
        int shift = 0;
        for (const OpenElement& e : stack_) {
            bold = bold || e.bold;
            italic = italic || e.italic;
            span.underline = span.underline || e.underline;
            span.strike = span.strike || e.strike;
            span.monospace = span.monospace || e.monospace;
            // The stack runs from outer to inner, so the innermost colour wins, whereas the flags
            // above add up.
            if (e.color) span.color = e.color;
            if (e.background) span.background = e.background;
            // Nested sub and sup do not accumulate; the innermost one decides.
            if (e.shift != 0) shift = e.shift;
        }
        if (bold && italic) {
            span.face = TextFace::BoldItalic;
        } else if (bold) {
            span.face = TextFace::Bold;
        } else if (italic) {
            span.face = TextFace::Italic;
        }
        if (shift != 0) {
            // With a base size of 16 the text becomes 12, shifted by 4 for a subscript and by -6
            // for a superscript (-6.4 rounded).
            span.size = static_cast<int>(std::lround(base_size_ * 0.75));
            span.baseline_shift = static_cast<int>(std::lround(base_size_ * (shift > 0 ? 0.25 : -0.4)));
        }
        std::vector<RichSpan>& spans = result_.back().spans;
        // Text split only by tags that change no style is joined again, so the spans reflect looks
        // and not the tag structure.
        if (!spans.empty() && spans.back().same_style(span)) {
            spans.back().text.append(span.text);
        } else {
            spans.push_back(std::move(span));
        }
    }

    int base_size_;
    RichText result_;
    std::vector<OpenElement> stack_;
    // Set by a block edge, as hard_break_ is by a br. Both mean that the next text starts a new
    // line.
    bool soft_break_ = false;
    bool hard_break_ = false;
};

}  // namespace

// Even empty input yields one line, without spans.
RichText html_label_to_rich_text(std::string_view html, int base_size) {
    RichReader reader(base_size);
    reader.read(html);
    return reader.take();
}

// Returns false if going_on stopped the reading; out then holds only the part read up to that
// point.
bool html_label_to_rich_text(std::string_view html, int base_size,
                             const std::function<bool(const RichText&)>& going_on, RichText& out) {
    RichReader reader(base_size);
    const bool whole = reader.read(html, going_on);
    out = reader.take();
    return whole;
}

}  // namespace diagram
