/*
 * Reads label source the way it will be displayed and cuts it into tokens, and picks line breaks
 * that do not alter the look. Entity codes are first swapped for single placeholder characters, so
 * that sanitizing and Markdown parsing cannot break them up; later they are expanded to HTML
 * references or to their first spelling. Two labels count as alike when their styled lines agree
 * after white space is collapsed. Writing relies on this: a newline replaces a br only if the
 * label, read again, still looks the same.
 */
#include "diagram/mermaid/markdown_label_analysis.hpp"

#include "diagram/text/html_conversions.hpp"
#include "diagram/text/html_tokenizer.hpp"
#include "diagram/markdown/html_fragment.hpp"
#include "diagram/markdown/label_markdown.hpp"
#include "diagram/mermaid/label_spelling_rich.hpp"
#include "diagram/text/mermaid_label_text.hpp"

#include <ui2/utf8.hpp>

#include <algorithm>
#include <charconv>

namespace diagram::mermaid {

namespace {

// The code point of a character of the placeholder range written at i, or 0.
std::uint32_t literal_placeholder_at(std::string_view text, std::size_t i) noexcept {
    // Four bytes with lead byte 0xF3 are needed, and the second byte limits the result to U+F0000
    // through U+FFFFF. The length test comes first, so a sequence cut off by the end of the text
    // is not read.
    if (i + 4 > text.size() || static_cast<unsigned char>(text[i]) != 0xF3) return 0;
    const auto b1 = static_cast<unsigned char>(text[i + 1]);
    const auto b2 = static_cast<unsigned char>(text[i + 2]);
    const auto b3 = static_cast<unsigned char>(text[i + 3]);
    if (b1 < 0xB0 || b1 > 0xBF || (b2 & 0xC0) != 0x80 || (b3 & 0xC0) != 0x80) return 0;
    // The 3 is the payload of the lead byte 0xF3. The bytes F3 B0 80 80 give 0xF0000.
    const std::uint32_t cp = (3u << 18) | ((b1 & 0x3Fu) << 12) | ((b2 & 0x3Fu) << 6) | (b3 & 0x3Fu);
    return markdown::placeholder_index(cp) == 0xFFFEu ? 0 : cp;
}

}  // namespace

// Adds to the table without clearing it. Both lists grow together, so the index in a placeholder
// fits html and source alike.
std::string protect_entity_codes(std::string_view text, EntityCodeTable& codes) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = text[i] == '#' ? entity_code_length(text, i) : 0;
        // A character of the placeholder range in the text itself gets an
        // entry of its own, so that expanding never puts a code in its place.
        const std::uint32_t literal = len == 0 ? literal_placeholder_at(text, i) : 0;
        // Once the table is full, further codes stay in the text as written.
        if ((len > 0 || literal != 0) && codes.html.size() < kMaxEntityPlaceholders) {
            const auto n = static_cast<std::uint32_t>(codes.html.size());
            ui2::utf8_append(markdown::placeholder_char(n), out);
            if (literal != 0) {
                char digits[12];
                const auto r = std::to_chars(digits, digits + sizeof digits, literal);
                // The literal character gets a numeric reference as its HTML form, for example
                // 983040 for U+F0000, and its own four bytes as its source form.
                codes.html.push_back("&#" + std::string(digits, r.ptr) + ";");
                codes.source.emplace_back(text.substr(i, 4));
                i += 4;
                continue;
            }
            const std::string_view code = text.substr(i, len);
            codes.html.push_back(entity_code_to_reference(code));
            codes.source.emplace_back(code);
            i += len;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

// The entries decide the outcome: the html list gives references, the source list restores the
// original spelling. A placeholder whose index is beyond the list is copied unchanged.
std::string expand_entity_placeholders(std::string_view text, const std::vector<std::string>& entries) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Also the value for a stray continuation byte, but the copy below then takes just one
        // byte, as that byte is under 0xC0.
        std::size_t len = 4;
        if (b < 0x80) {
            len = 1;
        } else if (b >= 0xC0 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
        }
        if (len == 4 && b == 0xF3 && i + 4 <= text.size()) {
            const std::uint32_t cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                                     ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) |
                                     (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
            const std::uint32_t n = markdown::placeholder_index(cp);
            if (n < entries.size()) {
                out.append(entries[n]);
                i += 4;
                continue;
            }
        }
        // A broken sequence (a stray or cut lead byte) passes one byte at a
        // time, so a placeholder right after it is still seen.
        std::size_t take = 1;
        if (b >= 0xC0) {
            const std::size_t limit = std::min(len, text.size() - i);
            while (take < limit && (static_cast<unsigned char>(text[i + take]) & 0xC0u) == 0x80u) ++take;
            // Fewer continuation bytes than the lead byte promises means a broken sequence, so
            // only the lead byte is copied.
            if (take != len) take = 1;
        }
        out.append(text.substr(i, take));
        i += take;
    }
    return out;
}

// Gap i lies between lines i and i + 1; a gap missing from the list counts as br. Lines a, b, c
// with the single gap true give a, newline and four spaces, b, br, c.
std::string join_label_lines(const std::vector<std::string>& lines, const std::vector<bool>& gaps) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.append(i - 1 < gaps.size() && gaps[i - 1] ? "\n    " : "<br>");
        out.append(lines[i]);
    }
    return out;
}

namespace {

// normalise_line_runs span by span. Once a further run has begun, the runs
// before it no longer change: a later span can only grow the last run, and
// the trailing trim never reaches past the last run, since a run of blanks
// alone only follows a run that ends in a non-blank.
class LineRuns {
public:
    void add(const RichSpan& span) {
        std::string collapsed;
        for (char c : span.text) {
            const bool white = c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
            if (white) {
                // The white state carries over from span to span, so a blank that ends one run
                // swallows the blanks that begin the next, even if their styles differ.
                if (!previous_white_) collapsed.push_back(' ');
                previous_white_ = true;
            } else {
                collapsed.push_back(c);
                previous_white_ = false;
            }
        }
        // A span that collapses to nothing adds no run, so no run in out_ has empty text.
        if (collapsed.empty()) return;
        if (!out_.empty() && out_.back().same_style(span)) {
            out_.back().text.append(collapsed);
        } else {
            RichSpan copy = span;
            copy.text = std::move(collapsed);
            out_.push_back(std::move(copy));
        }
    }

    const std::vector<RichSpan>& runs() const noexcept { return out_; }

    // Trims the end of the line and removes a run that consisted only of the blank. It applies to
    // the finished object, as the runs are moved out.
    std::vector<RichSpan> finish() && {
        while (!out_.empty() && !out_.back().text.empty() && out_.back().text.back() == ' ') {
            out_.back().text.pop_back();
            if (out_.back().text.empty()) out_.pop_back();
        }
        return std::move(out_);
    }

private:
    std::vector<RichSpan> out_;
    // Starts as true so that blanks at the beginning of a line are dropped.
    bool previous_white_ = true;
};

bool same_run(const RichSpan& a, const RichSpan& b) noexcept { return a.text == b.text && a.same_style(b); }

bool same_runs(const std::vector<RichSpan>& a, const std::vector<RichSpan>& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same_run);
}

}  // namespace

std::vector<RichSpan> normalise_line_runs(const RichBlock& line) {
    LineRuns runs;
    for (const RichSpan& span : line.spans) runs.add(span);
    return std::move(runs).finish();
}

bool labels_look_alike(std::string_view a, std::string_view b) { return LabelLook(b).matches(a); }

// Keeps the parsed form of its own label, so comparing many candidates with one reference parses
// the reference once. The first call that needs it fills lines_ inside a const method, so threads
// sharing an object need a lock.
bool LabelLook::matches(std::string_view html) const {
    if (html == html_) return true;
    if (!lines_) {
        lines_.emplace();
        // The base size of 16 is used for both labels; with different sizes, equal sub and sup
        // spans would not match.
        for (const RichBlock& line : html_label_to_rich_text(html_, 16)) lines_->push_back(normalise_line_runs(line));
    }
    const std::vector<std::vector<RichSpan>>& want = *lines_;
    // Runs that can no longer change are compared while the text is read,
    // so that a text which differs early is not read to its end.
    std::size_t line = 0;
    // Index of the next span of the current line to feed into runs; it and runs start afresh for
    // each line.
    std::size_t spans = 0;
    LineRuns runs;
    auto going_on = [&](const RichText& text) {
        // The reader adds only to its last line, so all lines before it are final and can be
        // compared whole.
        for (; line + 1 < text.size(); ++line) {
            if (line >= want.size() || !same_runs(normalise_line_runs(text[line]), want[line])) return false;
            spans = 0;
            runs = LineRuns();
        }
        const std::vector<RichSpan>& settled = text[line].spans;
        // The last run was left out of the previous comparison because it could still grow, so the
        // check resumes there.
        const std::size_t compared = runs.runs().empty() ? 0 : runs.runs().size() - 1;
        // The newest span is held back, since the next text of the same style is appended to it.
        for (; spans + 1 < settled.size(); ++spans) runs.add(settled[spans]);
        const std::vector<RichSpan>& out = runs.runs();
        for (std::size_t k = compared; k + 1 < out.size(); ++k) {
            if (line >= want.size() || k >= want[line].size() || !same_run(out[k], want[line][k])) return false;
        }
        return true;
    };
    RichText text;
    if (!html_label_to_rich_text(html, 16, going_on, text)) return false;
    if (text.size() != want.size()) return false;
    // The callback leaves out the last line's final runs and the trim at its end, so the finished
    // text is compared in full.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!same_runs(normalise_line_runs(text[i]), want[i])) return false;
    }
    return true;
}

namespace {

constexpr std::size_t kMaxTriedLineBreaks = 32;

bool has_lt(std::string_view s) noexcept { return s.find('<') != std::string_view::npos; }

// Segment classes of label_tokens: 0 text, 1 code span, 2 markup, 3 line
// break, 4 nothing shown.
int segment_class(std::uint8_t kind) noexcept {
    // Kind 1 falls into class 0, so it does not split the text around it into segments;
    // label_tokens then drops the byte itself.
    switch (kind) {
        case 2: return 4;
        case 3: return 2;
        case 4: return 1;
        case 5: return 3;
        case 6: return 4;
        default: return 0;
    }
}

bool is_break_markup(const MarkdownLabelToken& t) noexcept {
    return t.kind == MarkdownLabelTokenKind::Markup && t.text == "\n";
}

// Index of the last token that is not blank; list size when there is none.
std::size_t last_non_blank(const MarkdownLabelTokenList& list, std::size_t end) {
    // Looks only below end, which lets a caller search before a token already found.
    for (std::size_t i = end; i-- > 0;) {
        if (!is_blank_token(list[i])) return i;
    }
    return list.size();
}

MarkdownLabelToken markup_token(std::string text, std::uint16_t style) {
    MarkdownLabelToken t;
    t.kind = MarkdownLabelTokenKind::Markup;
    t.text = std::move(text);
    t.set_style_word(style);
    return t;
}

}  // namespace

// If the placeholders were kept through parsing, they are still in html and become references
// here; otherwise analyse_label has already expanded them.
std::string AnalysedLabel::rendered_html() const {
    return keeps_placeholders ? expand_entity_placeholders(html, codes.html) : html;
}

// The order matters: codes are hidden before anything parses the text, and a.text has its final
// form before the Markdown parse, because the byte kinds and styles are indexed by its bytes.
AnalysedLabel analyse_label(std::string_view source, LabelMode mode) {
    AnalysedLabel a;
    const LabelVariant variant = mode.variant;
    std::string t = protect_entity_codes(source, a.codes);
    if ((variant == LabelVariant::plain || variant == LabelVariant::kept_codes) && has_lt(t))
        t = html::sanitize_fragment(t);
    if (keeps_entity_placeholders(variant)) {
        a.keeps_placeholders = true;
    } else {
        t = expand_entity_placeholders(t, a.codes.html);
        // Runs on the text with its references expanded. For the plain variant it is a second
        // pass, for other variants that reach this branch the only one.
        if (has_lt(t)) t = html::sanitize_fragment(t);
    }
    a.text = std::move(t);
    markdown::LabelMarkdown reading = markdown::parse_label_markdown(a.text);
    a.html = std::move(reading.html);
    a.byte_kinds = std::move(reading.byte_kinds);
    a.byte_styles = std::move(reading.byte_styles);
    return a;
}

std::string label_html(std::string_view source, LabelMode mode) { return analyse_label(source, mode).rendered_html(); }

std::string normalise_label_html(std::string_view source) {
    if (!has_lt(source)) return std::string(source);
    EntityCodeTable codes;
    const std::string protected_text = protect_entity_codes(source, codes);
    // Expanding from the source list brings each code back as it was typed, so only the HTML
    // around the codes is normalised.
    return expand_entity_placeholders(html::sanitize_fragment(protected_text), codes.source);
}

// Cuts the text into stretches of equal class and style and turns each into tokens. In class mode
// the content is decoded to plain text; otherwise it is tokenized as HTML, so tags become markup
// tokens of their own.
MarkdownLabelTokenList label_tokens(const AnalysedLabel& a, bool class_mode, const std::vector<bool>* marker_bits) {
    MarkdownLabelTokenList out;
    const std::string& text = a.text;
    // The shortest of the three lengths bounds the loop, so no array is read past its end.
    const std::size_t n = std::min({text.size(), a.byte_kinds.size(), a.byte_styles.size()});
    auto marked = [&](std::size_t i) { return marker_bits && i < marker_bits->size() && (*marker_bits)[i]; };
    auto style_at = [&](std::size_t i) { return static_cast<std::uint16_t>(a.byte_styles[i]); };
    auto white = [](char c) { return c == '\t' || c == '\n' || c == ' '; };
    for (std::size_t i = 0; i < n;) {
        if (marked(i)) {
            while (i < n && marked(i)) {
                out.push_back(markup_token("~", style_at(i)));
                // A marked byte begins a four-byte reference standing for a generic bracket, as
                // class_label_to_markdown_html writes it. The whole reference becomes one tilde
                // token.
                i += 4;
            }
            continue;
        }
        const int cls = segment_class(a.byte_kinds[i]);
        const std::uint16_t style = style_at(i);
        std::size_t j = i + 1;
        while (j < n && segment_class(a.byte_kinds[j]) == cls && style_at(j) == style && !marked(j)) ++j;
        std::string seg;
        for (std::size_t k = i; k < j;) {
            const std::uint8_t kind = a.byte_kinds[k];
            if (kind == 1) {
                ++k;
            } else if (kind == 4 && white(text[k])) {
                std::size_t r = k;
                // Inside a code span, white space containing a line feed shows as a single space,
                // while plain blanks keep their number.
                bool line_feed = false;
                for (; r < j && white(text[r]); ++r) line_feed = line_feed || text[r] == '\n';
                if (line_feed) {
                    seg.push_back(' ');
                } else {
                    seg.append(text, k, r - k);
                }
                k = r;
            } else {
                seg.push_back(text[k++]);
            }
        }
        // Expansion waits until the segment is cut, because the kinds and styles describe the
        // bytes with placeholders still in them.
        seg = expand_entity_placeholders(seg, a.codes.html);
        if (cls == 3) {
            // A break with nothing visible before it is left out. If the last visible token is
            // itself a break, it is erased first, so two in a row leave one.
            const std::size_t last = last_non_blank(out, out.size());
            if (last < out.size()) {
                if (is_break_markup(out[last])) erase_token_and_spaces_after(out, last);
                out.push_back(markup_token("\n", 0));
            }
        } else if (cls != 4 && class_mode) {
            std::string content = html::to_plain_text(seg);
            if (cls == 2) {
                if (!content.empty()) out.push_back(markup_token(std::move(content), style));
            } else {
                append_text_tokens(out, content, style);
            }
        } else if (cls != 4) {
            for (const html::Token& t : html::tokenize(html::normalize_text(seg))) {
                if (t.kind == html::TokenKind::text) {
                    append_text_tokens(out, t.text, style);
                } else {
                    out.push_back(markup_token(t.kind == html::TokenKind::line_break ? "\n" : t.text, style));
                }
            }
        }
        i = j;
    }
    // A single break at the end shows no further line and is removed. If another break comes right
    // before it, both stay.
    const std::size_t last = last_non_blank(out, out.size());
    if (last < out.size() && is_break_markup(out[last])) {
        const std::size_t before = last_non_blank(out, last);
        if (before >= out.size() || !is_break_markup(out[before])) erase_token_and_spaces_after(out, last);
    }
    return out;
}

// Decides for each gap whether a newline can replace br. It starts with br everywhere and goes
// from left to right, so each trial includes the choices already made.
std::vector<bool> choose_newline_breaks(const std::vector<std::string>& lines) {
    std::vector<bool> bits(lines.empty() ? 0 : lines.size() - 1, false);
    // Every tried gap reads the whole label again; long labels keep "<br>".
    if (bits.empty() || bits.size() > kMaxTriedLineBreaks) return bits;
    const LabelMode plain{};
    const LabelLook reference(label_html(join_label_lines(lines, bits), plain));
    for (std::size_t i = 0; i < bits.size(); ++i) {
        // Skips gaps where a newline would leave a blank source line: the next line is empty, or
        // this one is empty and no br comes before it.
        if (lines[i + 1].empty() || !(!lines[i].empty() || (i > 0 && !bits[i - 1]))) continue;
        bits[i] = true;
        // The trial stays only if the whole label still looks like the version with br throughout.
        bits[i] = reference.matches(label_html(join_label_lines(lines, bits), plain));
    }
    return bits;
}

std::vector<std::string> markdown_label_lines(std::string_view text) {
    const std::vector<std::string> lines = escape_label_lines(text);
    const std::vector<bool> bits = choose_newline_breaks(lines);
    // Relies on escape_label_lines returning at least one line, even for empty text.
    std::vector<std::string> out{lines.front()};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Only newline gaps start a new entry. Lines a, b, c with gaps false and true give two
        // entries: a and b joined by br, then c.
        if (bits[i - 1]) {
            out.push_back(lines[i]);
        } else {
            out.back() += "<br>";
            out.back() += lines[i];
        }
    }
    return out;
}

std::string label_source_for_mode(std::string_view text, LabelMode mode) {
    if (mode.markdown_string) {
        std::string out;
        for (const std::string& entry : markdown_label_lines(text)) {
            // The same separator as in join_label_lines, so the text written is the one whose look
            // was tested.
            if (!out.empty()) out += "\n    ";
            out += entry;
        }
        return out;
    }
    switch (mode.variant) {
        case LabelVariant::raw_html_kept_codes: return escape_label_text(text, LabelTextMode::markdown_variant_3);
        case LabelVariant::kept_codes: return escape_label_text(text, LabelTextMode::markdown_variant_2);
        default: return escape_label_text(text, LabelTextMode::html);
    }
}

// Escapes the text and reads it back. Both steps must get the same mode, because the escaping is
// chosen for the way that mode is parsed.
std::string label_display_html(std::string_view text, LabelMode mode) {
    return label_html(label_source_for_mode(text, mode), mode);
}

}  // namespace diagram::mermaid
