/*
 * Splits a decoded label into blocks and builds two results side by side: an HTML string, and a
 * kind and a style for each input byte. The constructor decodes the bytes into code points, and
 * the matchers work on code point indices, with offsets_ leading back to bytes. parse_blocks tries
 * the matchers in a fixed order, sends paragraphs to parse_inline and copies other blocks as
 * source text. mark_gaps then labels the bytes between the recorded blocks, so it has to run after
 * parse_blocks. take_result moves the buffers out and comes last.
 */
#include "markdown/label_markdown_parser.hpp"

#include <algorithm>
#include <array>

namespace diagram::markdown {
namespace {

// Entries must be lower case, because block_tag_name_at lowers the input before it compares; their
// order does not matter. Keep the size equal to the number of entries: a spare slot would be an
// empty name, and "<>" would then pass as a block tag.
constexpr std::array<std::u32string_view, 62> kBlockTagNames{
    U"address",  U"article",  U"aside",    U"base",     U"basefont", U"blockquote", U"body",     U"caption",
    U"center",   U"col",      U"colgroup", U"dd",       U"details",  U"dialog",     U"dir",      U"div",
    U"dl",       U"dt",       U"fieldset", U"figcaption", U"figure", U"footer",     U"form",     U"frame",
    U"frameset", U"h1",       U"h2",       U"h3",       U"h4",       U"h5",         U"h6",       U"head",
    U"header",   U"hr",       U"html",     U"iframe",   U"legend",   U"li",         U"link",     U"main",
    U"menu",     U"menuitem", U"nav",      U"noframes", U"ol",       U"optgroup",   U"option",   U"p",
    U"param",    U"search",   U"section",  U"summary",  U"table",    U"tbody",      U"td",       U"tfoot",
    U"th",       U"thead",    U"title",    U"tr",       U"track",    U"ul"};

// In match_html_block a block opened by one of these runs to its closing tag, across blank lines,
// instead of stopping at the first blank line.
constexpr std::array<std::u32string_view, 4> kRawTextNames{U"script", U"pre", U"style", U"textarea"};

}  // namespace

// Decodes UTF-8 so that offsets_[i] is the byte where cp_[i] starts. The per-byte arrays have
// their full size from the start and are filled in place later, while cp_ may be shorter than the
// input.
LabelMarkdownParser::LabelMarkdownParser(std::string_view input)
    : input_(input), kinds_(input.size(), 0), styles_(input.size(), 0) {
    cp_.reserve(input.size());
    offsets_.reserve(input.size() + 1);
    for (std::size_t i = 0; i < input.size();) {
        const auto b = static_cast<unsigned char>(input[i]);
        std::size_t len = 0;
        char32_t value = 0;
        if (b < 0x80) {
            len = 1;
            value = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            value = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            value = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            value = b & 0x07;
        }
        offsets_.push_back(i);
        // A byte that cannot start a sequence, or a sequence cut off by the end of the input,
        // becomes U+FFFD and uses up one byte. Each byte therefore still belongs to exactly one
        // code point.
        if (len == 0 || i + len > input.size()) {
            cp_.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Each further byte adds its low six bits: 0xC3 0xA9 starts as 0x03 and becomes (0x03 <<
        // 6) | 0x29 = 0xE9.
        for (std::size_t k = 1; k < len; ++k) value = (value << 6) | (static_cast<unsigned char>(input[i + k]) & 0x3Fu);
        cp_.push_back(value);
        i += len;
    }
    // One offset past the last code point, so that a range ending at cp_.size() can be turned into
    // bytes like any other.
    offsets_.push_back(input.size());
}

// Takes code point indices and fills the matching bytes, so a three-byte character gets three
// equal entries. A later call overwrites an earlier one, which mark_gaps relies on. The style is
// whatever current_style_ holds at the time of the call, so it has to be set before the content is
// classified.
void LabelMarkdownParser::classify(std::size_t start, std::size_t end, LabelByteKind kind) {
    const std::size_t from = offsets_[start];
    const std::size_t to = offsets_[end];
    std::fill(kinds_.begin() + static_cast<std::ptrdiff_t>(from), kinds_.begin() + static_cast<std::ptrdiff_t>(to),
              static_cast<std::uint8_t>(kind));
    std::fill(styles_.begin() + static_cast<std::ptrdiff_t>(from), styles_.begin() + static_cast<std::ptrdiff_t>(to),
              current_style_);
}

// Copies the original bytes, not the decoded values, so a byte that was decoded as U+FFFD comes
// out unchanged.
void LabelMarkdownParser::append_bytes(std::size_t start, std::size_t end) {
    html_.append(input_.substr(offsets_[start], offsets_[end] - offsets_[start]));
}

void LabelMarkdownParser::append_literal(std::size_t start, std::size_t end) {
    const std::size_t from = html_.size();
    append_bytes(start, end);
    // The replacement starts at the old length of html_, so line feeds written by earlier calls
    // are left alone.
    std::replace(html_.begin() + static_cast<std::ptrdiff_t>(from), html_.end(), '\n', ' ');
    classify(start, end, LabelByteKind::literal);
}

// Writes a line feed as a break tag and drops the spaces that follow it within the range: "a",
// line feed, two spaces, "b" gives "a<br/>b".
void LabelMarkdownParser::append_text(std::size_t start, std::size_t end) {
    for (std::size_t i = start; i < end; ++i) {
        if (cp_[i] == '\n') {
            html_ += "<br/>";
            while (i + 1 < end && cp_[i + 1] == ' ') ++i;
            continue;
        }
        append_bytes(i, i + 1);
    }
    // Covers the whole range, including the dropped spaces and the line feeds, so no byte of the
    // text is left without a kind.
    classify(start, end, LabelByteKind::text);
}

// Gives the index of the line feed itself, or cp_.size() on the last line. A pos past the end also
// gives cp_.size().
std::size_t LabelMarkdownParser::line_end(std::size_t pos) const noexcept {
    const std::size_t at = std::u32string_view(cp_).find(U'\n', pos);
    return at == std::u32string_view::npos ? cp_.size() : at;
}

// For a pos before the end the result is greater than pos; the loops that walk line by line depend
// on this to finish.
std::size_t LabelMarkdownParser::next_line(std::size_t pos) const noexcept {
    const std::size_t e = line_end(pos);
    return e < cp_.size() ? e + 1 : cp_.size();
}

// The end of the text counts as blank, so callers may pass the index after a final line feed.
bool LabelMarkdownParser::is_blank_line(std::size_t pos) const noexcept {
    for (std::size_t i = pos; i < cp_.size() && cp_[i] != '\n'; ++i) {
        if (cp_[i] != ' ' && cp_[i] != '\t') return false;
    }
    return true;
}

// Returns a position, not a width: pos moved past at most three spaces. Tabs are not skipped.
std::size_t LabelMarkdownParser::indentation(std::size_t pos) const noexcept {
    std::size_t q = pos;
    while (q < cp_.size() && q - pos < 3 && cp_[q] == ' ') ++q;
    return q;
}

// True for four spaces, or for a tab after at most three spaces. With four spaces indentation
// stops after the third and the fourth is seen at q.
bool LabelMarkdownParser::is_indented(std::size_t pos) const noexcept {
    const std::size_t q = indentation(pos);
    return (q - pos == 3 && at(q) == ' ') || at(q) == '\t';
}

// Gives the start of the first line with content after the line that holds line_start, or
// cp_.size(). Any position within the line will do as argument.
std::size_t LabelMarkdownParser::through_blank_lines(std::size_t line_start) const noexcept {
    std::size_t e = next_line(line_start);
    while (e < cp_.size() && is_blank_line(e)) e = next_line(e);
    return e;
}

// Needs three or more of one mark with nothing but spaces and tabs between them: "- - -" counts
// three, while "-*-" fails at the second mark.
bool LabelMarkdownParser::is_thematic_break(std::size_t pos) const noexcept {
    const std::size_t q = indentation(pos);
    const char32_t c = at(q);
    if (c != '*' && c != '-' && c != '_') return false;
    int count = 0;
    for (std::size_t i = q; i < cp_.size() && cp_[i] != '\n'; ++i) {
        if (cp_[i] == c) {
            ++count;
        } else if (cp_[i] != ' ' && cp_[i] != '\t') {
            return false;
        }
    }
    return count >= 3;
}

bool LabelMarkdownParser::is_atx_heading(std::size_t pos) const noexcept {
    std::size_t q = indentation(pos);
    // Counting stops at seven, which is enough to tell six hashes from too many. A hash directly
    // followed by a word, as in "#tag", is not a heading.
    const std::size_t first = q;
    while (q < cp_.size() && cp_[q] == '#' && q - first < 7) ++q;
    const std::size_t hashes = q - first;
    return hashes >= 1 && hashes <= 6 && (q >= cp_.size() || md_space(cp_[q]));
}

bool LabelMarkdownParser::is_fence_opening(std::size_t pos) const noexcept {
    const std::size_t q = indentation(pos);
    const char32_t c = at(q);
    if (c != '`' && c != '~') return false;
    std::size_t r = q;
    while (r < cp_.size() && cp_[r] == c) ++r;
    if (r - q < 3) return false;
    // A backtick fence may have no further backtick on its line, so "```a```" is left to be read
    // as a code span. Tilde fences have no such rule.
    if (c == '`') {
        for (std::size_t i = r; i < cp_.size() && cp_[i] != '\n'; ++i) {
            if (cp_[i] == '`') return false;
        }
    }
    return true;
}

bool LabelMarkdownParser::is_block_quote_line(std::size_t pos) const noexcept { return at(indentation(pos)) == '>'; }

// After the marker at q: a bullet, or one to nine digits (only "1" unless
// any_ordered) and '.' or ')'; npos when there is none.
std::size_t LabelMarkdownParser::list_marker_end(std::size_t q, bool any_ordered) const noexcept {
    const char32_t c = at(q);
    if (c == '*' || c == '+' || c == '-') return q + 1;
    // Up to ten digits are counted so that a number that is too long shows itself: "1234567890."
    // gives ten and is refused.
    std::size_t d = q;
    while (d < cp_.size() && md_ascii_digit(cp_[d]) && d - q < 10) ++d;
    const std::size_t digits = d - q;
    if (digits == 0 || digits > 9) return std::u32string::npos;
    // Without any_ordered a number other than 1 is no marker, so a wrapped sentence whose next
    // line begins "1986. " does not break into a list.
    if (!any_ordered && !(digits == 1 && c == '1')) return std::u32string::npos;
    return at(d) == '.' || at(d) == ')' ? d + 1 : std::u32string::npos;
}

// Keeps "-x" or "1.5" from being read as a list item; a marker at the end of the text does count.
bool LabelMarkdownParser::marker_then_blank(std::size_t after) const noexcept {
    return after >= cp_.size() || cp_[after] == ' ' || cp_[after] == '\t' || cp_[after] == '\n';
}

// Stricter than match_list, because it decides whether an item may interrupt a paragraph or table:
// the marker must be followed by a space, and a number must be 1.
bool LabelMarkdownParser::starts_short_list_item(std::size_t pos) const noexcept {
    const std::size_t m = list_marker_end(indentation(pos), false);
    return m != std::u32string::npos && at(m) == ' ' && m < cp_.size();
}

bool LabelMarkdownParser::has_line_feed_after(std::size_t pos) const noexcept {
    return std::u32string_view(cp_).find(U'\n', pos) != std::u32string_view::npos;
}

// Compares without regard to case. The name must be followed by a line feed, a space, ">" or "/>",
// so "<div" at the very end of the text is refused. The output after is set only on success.
bool LabelMarkdownParser::block_tag_name_at(std::size_t pos, std::size_t& after) const noexcept {
    std::size_t k = pos;
    std::u32string name;
    while (k < cp_.size() && md_ascii_alnum(cp_[k])) name.push_back(md_lower(cp_[k++]));
    if (std::find(kBlockTagNames.begin(), kBlockTagNames.end(), name) == kBlockTagNames.end()) return false;
    if (k >= cp_.size()) return false;
    if (cp_[k] == '\n' || cp_[k] == ' ' || cp_[k] == '>' || (cp_[k] == '/' && at(k + 1) == '>')) {
        after = k;
        return true;
    }
    return false;
}

// Expects pos to be on the "<" itself and does not skip indentation. The "<" test comes first,
// which keeps pos + 1 within the range that substr accepts.
bool LabelMarkdownParser::starts_html_block(std::size_t pos) const noexcept {
    if (at(pos) != '<') return false;
    const std::u32string_view rest = std::u32string_view(cp_).substr(pos + 1);
    for (std::u32string_view name : kRawTextNames) {
        if (rest.substr(0, name.size()) == name) return true;
    }
    if (rest.substr(0, 3) == U"!--") return true;
    std::size_t k = pos + 1;
    if (at(k) == '/') ++k;
    std::size_t after = 0;
    return block_tag_name_at(k, after);
}

// Tells whether the line at pos cannot continue a paragraph. An indented line is missing from the
// tests, so it does continue one, and so does an item numbered other than 1.
bool LabelMarkdownParser::ends_paragraph(std::size_t pos) const {
    if (pos >= cp_.size() || is_blank_line(pos)) return true;
    if (is_thematic_break(pos) || is_atx_heading(pos) || is_block_quote_line(pos)) return true;
    if (starts_short_list_item(pos) || starts_html_block(pos)) return true;
    // A fence on the last line has no room for content and stays part of the paragraph.
    if (is_fence_opening(pos) && has_line_feed_after(pos)) return true;
    return match_table(pos).ok;
}

// The wider test, used for the lines of an underlined heading. Unlike ends_paragraph it accepts
// list markers with any number and indented code.
bool LabelMarkdownParser::starts_block(std::size_t pos) const {
    const std::size_t q = indentation(pos);
    const std::size_t m = list_marker_end(q, true);
    if (m != std::u32string::npos && marker_then_blank(m)) return true;
    if (is_indented(pos) && !is_blank_line(pos)) return true;
    if (is_fence_opening(pos) || is_block_quote_line(pos) || is_atx_heading(pos)) return true;
    if (at(q) == '<' && has_line_feed_after(pos)) return true;
    return match_table(pos).ok;
}

Match LabelMarkdownParser::match_indented_code(std::size_t b) const {
    if (!is_indented(b)) return {};
    std::size_t q = indentation(b);
    q += at(q) == '\t' || at(q) == ' ' ? 1 : 0;
    // Indentation with nothing after it is not code.
    if (q >= cp_.size() || cp_[q] == '\n') return {};
    // Blank lines are taken along with indented ones, so the block may end with blank lines;
    // mark_gaps takes those back when a paragraph follows.
    std::size_t p = next_line(b);
    while (p < cp_.size() && (is_blank_line(p) || is_indented(p))) p = next_line(p);
    return {p, true};
}

// The match ends on the line feed after the closing fence, not behind it. Without a closing fence
// the block runs to the end of the text.
Match LabelMarkdownParser::match_fenced_code(std::size_t b) const {
    if (!is_fence_opening(b)) return {};
    const std::size_t q = indentation(b);
    const char32_t c = cp_[q];
    std::size_t r = q;
    while (r < cp_.size() && cp_[r] == c) ++r;
    const std::size_t length = r - q;
    // Here p is the line feed before the line under test, so the first round starts on the line
    // after the opening fence.
    for (std::size_t p = line_end(b); p < cp_.size();) {
        const std::size_t line = p + 1;
        std::size_t k = indentation(line);
        const std::size_t run = k;
        while (k < cp_.size() && cp_[k] == c) ++k;
        // The closing run may be longer than the opening one but not shorter: a fence of four is
        // not closed by three.
        if (k - run >= length) {
            while (k < cp_.size() && (cp_[k] == '`' || cp_[k] == '~')) ++k;
            while (k < cp_.size() && cp_[k] == ' ') ++k;
            // With other text behind it, as in "``` x", the run is content and the search goes on.
            if (k >= cp_.size() || cp_[k] == '\n') return {k, true};
        }
        p = line_end(line);
    }
    return {cp_.size(), true};
}

// Lines without ">" are still taken when they could continue a paragraph: in "> a", "b", blank
// line, the quote covers both lines. It ends on the line feed of its last line, so blank lines
// after it become a gap.
Match LabelMarkdownParser::match_block_quote(std::size_t b) const {
    if (!is_block_quote_line(b)) return {};
    std::size_t p = b;
    while (true) {
        const std::size_t le = line_end(p);
        if (le >= cp_.size()) return {cp_.size(), true};
        const std::size_t next = le + 1;
        if (is_blank_line(next)) return {le, true};
        if (!is_block_quote_line(next) && ends_paragraph(next)) return {le, true};
        p = next;
    }
}

// Here last is the end of the last line taken and p the line under test. Blank lines move p but
// not last, so they belong to the list only if a later line is taken.
Match LabelMarkdownParser::match_list(std::size_t b) const {
    const std::size_t m = list_marker_end(indentation(b), true);
    if (m == std::u32string::npos || !marker_then_blank(m)) return {};
    auto marker_line = [&](std::size_t s) {
        const std::size_t e = list_marker_end(indentation(s), true);
        return e != std::u32string::npos && marker_then_blank(e);
    };
    auto leading_spaces = [&](std::size_t s) {
        std::size_t k = s;
        while (k < cp_.size() && cp_[k] == ' ') ++k;
        return k - s;
    };
    std::size_t last = line_end(b);
    std::size_t p = last < cp_.size() ? last + 1 : cp_.size();
    bool after_blank = false;
    while (last < cp_.size() && p < cp_.size()) {
        if (is_blank_line(p)) {
            after_blank = true;
            p = next_line(p);
            continue;
        }
        const std::size_t spaces = leading_spaces(p);
        bool take = false;
        // Directly after a line of the list, a plain line carries on the item. A line such as
        // "---" does not: it is no marker, since a dash follows the dash, and the thematic break
        // test then ends the list.
        if (!after_blank) {
            if (marker_line(p) || spaces >= 2) {
                take = true;
            } else {
                const std::size_t s = p + spaces;
                take = !(is_thematic_break(s) || is_atx_heading(s) || is_fence_opening(s) || starts_html_block(s));
            }
        } else {
            // After a blank line, plain text must be indented by two spaces to stay in the list:
            // "- a", blank, "b" ends it, while "- a", blank, "  b" does not. A new marker is also
            // accepted.
            const std::size_t s = p + std::min<std::size_t>(spaces, 1);
            const std::size_t e = list_marker_end(s, true);
            take = spaces >= 2 || (e != std::u32string::npos && marker_then_blank(e));
        }
        if (!take) break;
        last = line_end(p);
        after_blank = false;
        p = last < cp_.size() ? last + 1 : cp_.size();
    }
    return {last, true};
}

// Tests the forms from the most specific to the loosest: raw text elements, comments, processing
// instructions, CDATA, declarations, known block tags, and last a complete tag alone on its line.
// The first three forms that end at a marker could otherwise stop at a blank line.
Match LabelMarkdownParser::match_html_block(std::size_t pos) const {
    const std::size_t q = indentation(pos);
    if (at(q) != '<') return {};
    const std::u32string_view text(cp_);
    auto through_line_of = [&](std::size_t marker_end) { return Match{through_blank_lines(marker_end - 1), true}; };
    auto to_blank_line = [&]() {
        std::size_t p = next_line(pos);
        while (p < cp_.size() && !is_blank_line(p)) p = next_line(p);
        while (p < cp_.size() && is_blank_line(p)) p = next_line(p);
        return Match{p, true};
    };
    for (std::u32string_view name : kRawTextNames) {
        if (q + 1 + name.size() > cp_.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) same = md_lower(cp_[q + 1 + i]) == name[i];
        const char32_t after = at(q + 1 + name.size());
        // The name must end here, so "<prefix>" is not taken for "<pre>".
        if (!same || !(md_space(after) || after == '>')) continue;
        std::u32string close = U"</";
        close += name;
        close += U">";
        const std::size_t found = text.find(close, q);
        // Without its closing tag a raw text element takes the rest of the text.
        if (found == std::u32string_view::npos) return {cp_.size(), true};
        return through_line_of(found + close.size());
    }
    auto ends_after = [&](std::size_t from, std::u32string_view marker) {
        const std::size_t found = text.find(marker, from);
        return found == std::u32string_view::npos ? Match{cp_.size(), true} : through_line_of(found + marker.size());
    };
    if (text.substr(q, 4) == U"<!--") {
        // The two shortest comments, "<!-->" and "<!--->", need their own tests, because the
        // search for "-->" starts at q + 4 and would miss an end that shares the opening dashes.
        if (at(q + 4) == '>') return through_line_of(q + 5);
        if (at(q + 4) == '-' && at(q + 5) == '>') return through_line_of(q + 6);
        return ends_after(q + 4, U"-->");
    }
    if (text.substr(q, 2) == U"<?") return ends_after(q + 2, U"?>");
    // The length test guards the comparison below, which reads nine code points from q.
    if (q + 9 <= cp_.size()) {
        constexpr std::u32string_view kCdata = U"<![cdata[";
        bool same = true;
        for (std::size_t i = 0; i < kCdata.size() && same; ++i) same = md_lower(cp_[q + i]) == kCdata[i];
        if (same) return ends_after(q + 9, U"]]>");
    }
    if (text.substr(q, 2) == U"<!" && md_ascii_letter(at(q + 2))) return ends_after(q + 2, U">");
    std::size_t k = q + 1;
    if (at(k) == '/') ++k;
    std::size_t after = 0;
    // For a known block tag the name is enough; the tag need not be complete or well formed.
    if (block_tag_name_at(k, after)) return to_blank_line();
    // For other names the whole tag must match and be followed by nothing but spaces or tabs:
    // "<span>" alone opens a block, "<span>text" does not.
    const Match tag = at(q + 1) == '/' ? match_closing_tag(q) : match_open_tag(q);
    if (!tag.ok) return {};
    for (std::u32string_view name : kRawTextNames) {
        bool same = q + 1 + name.size() <= cp_.size();
        for (std::size_t i = 0; i < name.size() && same; ++i) same = md_lower(cp_[q + 1 + i]) == name[i];
        if (same) return {};
    }
    std::size_t e = tag.end;
    while (e < cp_.size() && (cp_[e] == ' ' || cp_[e] == '\t')) ++e;
    if (e < cp_.size() && cp_[e] != '\n') return {};
    return to_blank_line();
}

Match LabelMarkdownParser::match_link_reference_definition(std::size_t pos) const {
    std::size_t k = indentation(pos);
    const std::size_t n = cp_.size();
    if (at(k) != '[') return {};
    ++k;
    bool content = false;
    while (k < n && cp_[k] != ']') {
        if (cp_[k] == '[') return {};
        // The escaped character is skipped, so "\]" does not close the label. This can push k past
        // n, which the test after the loop covers.
        if (cp_[k] == '\\') {
            content = true;
            k += 2;
            continue;
        }
        content = content || !md_space(cp_[k]);
        ++k;
    }
    if (k >= n || !content || at(k + 1) != ':') return {};
    k += 2;
    auto skip_blanks = [&](std::size_t i) {
        while (i < n && (cp_[i] == ' ' || cp_[i] == '\t')) ++i;
        return i;
    };
    k = skip_blanks(k);
    // The destination may stand on the next line, but not further down: whitespace still left
    // after this step refuses the match.
    if (k < n && cp_[k] == '\n') k = skip_blanks(k + 1);
    if (k < n && md_space(cp_[k])) return {};
    if (k >= n) return {};
    if (cp_[k] == '<') {
        ++k;
        while (k < n && cp_[k] != '>') {
            if (cp_[k] == '\n') return {};
            ++k;
        }
        if (k >= n) return {};
        ++k;
    } else {
        while (k < n && !md_space(cp_[k])) ++k;
        if (k >= n) return {n, true};
    }
    const std::size_t before_title = k;
    k = skip_blanks(k);
    // A title must be separated from the destination by a blank, and an opened title that is not
    // closed refuses the whole definition.
    if (k > before_title && k < n && (cp_[k] == '"' || cp_[k] == '\'' || cp_[k] == '(')) {
        const char32_t close = cp_[k] == '(' ? U')' : cp_[k];
        ++k;
        while (k < n && cp_[k] != close) ++k;
        if (k >= n) return {};
        k = skip_blanks(k + 1);
    }
    if (k >= n) return {n, true};
    // Any other text on the line means this is not a definition.
    if (cp_[k] != '\n') return {};
    return {through_blank_lines(k), true};
}

// A table is a header line, a line of dashes with as many cells, and any rows that follow. Rows
// need no bar; they go on until a blank line or a line that starts another block.
Match LabelMarkdownParser::match_table(std::size_t pos) const {
    const std::size_t n = cp_.size();
    if (is_blank_line(pos)) return {};
    const std::size_t header_end = line_end(pos);
    if (header_end >= n) return {};
    const std::size_t delim = header_end + 1;
    std::size_t d = delim;
    while (d < n && d - delim < 3 && cp_[d] == ' ') ++d;
    const std::size_t delim_end = line_end(delim);
    if (d >= delim_end) return {};
    bool dash = false;
    bool bar_or_colon = false;
    for (std::size_t i = d; i < delim_end; ++i) {
        const char32_t c = cp_[i];
        if (c == '-') {
            dash = true;
        } else if (c == '|' || c == ':') {
            bar_or_colon = true;
        } else if (c != ' ') {
            return {};
        }
    }
    // Dashes alone are not enough, so a title underlined with "---" can still become a heading.
    if (!dash || !bar_or_colon) return {};
    // Trims the line, drops one outer bar on each side and adds one to the unescaped bars left: "|
    // a | b |" and "|---|---|" both keep one bar and give two cells.
    auto cells = [&](std::size_t from, std::size_t to) {
        while (from < to && (cp_[from] == ' ' || cp_[from] == '\t')) ++from;
        while (to > from && (cp_[to - 1] == ' ' || cp_[to - 1] == '\t')) --to;
        if (from < to && cp_[from] == '|') ++from;
        if (to > from && cp_[to - 1] == '|' && !(to - 1 > from && cp_[to - 2] == '\\')) --to;
        std::size_t count = 1;
        for (std::size_t i = from; i < to; ++i) {
            if (cp_[i] == '|' && !(i > from && cp_[i - 1] == '\\')) ++count;
        }
        return count;
    };
    if (cells(pos, header_end) != cells(delim, delim_end)) return {};
    // Starting from the delimiter line makes a table without rows valid.
    std::size_t last = delim;
    for (std::size_t p = delim_end < n ? delim_end + 1 : n; p < n; p = next_line(p)) {
        if (is_blank_line(p) || is_thematic_break(p) || is_atx_heading(p) || is_block_quote_line(p)) break;
        if (is_indented(p) || is_fence_opening(p) || starts_short_list_item(p) || starts_html_block(p)) break;
        last = p;
    }
    return {through_blank_lines(last), true};
}

// The heading may have several lines above its underline, and none of them may be blank or start
// another block.
Match LabelMarkdownParser::match_setext_heading(std::size_t b) const {
    if (starts_block(b)) return {};
    std::size_t le = line_end(b);
    while (le < cp_.size()) {
        const std::size_t p = le + 1;
        const std::size_t q = indentation(p);
        const char32_t c = at(q);
        if (c == '=' || c == '-') {
            std::size_t k = q;
            while (k < cp_.size() && cp_[k] == c) ++k;
            while (k < cp_.size() && cp_[k] == ' ') ++k;
            // The underline is tested before starts_block, which would read a line with a single
            // "-" as a list marker and refuse the heading.
            if (k >= cp_.size() || cp_[k] == '\n') return {through_blank_lines(p), true};
        }
        if (is_blank_line(p) || starts_block(p)) return {};
        le = line_end(p);
    }
    return {};
}

// Ends on the line feed of the last line, so a final line feed stays outside the paragraph.
std::size_t LabelMarkdownParser::paragraph_end(std::size_t b) const {
    std::size_t p = line_end(b);
    while (p < cp_.size()) {
        if (ends_paragraph(p + 1)) return p;
        p = line_end(p + 1);
    }
    return cp_.size();
}

void LabelMarkdownParser::parse_blocks() {
    std::size_t pos = 0;
    while (pos < cp_.size()) {
        // A block may end on its own line feed; seen from there the rest of the line is blank, so
        // this loop also steps over it.
        std::size_t b = pos;
        while (b < cp_.size() && is_blank_line(b)) b = next_line(b);
        if (b >= cp_.size()) break;
        // The order settles overlaps: a thematic break comes before lists, so "* * *" is not a
        // list item, and a table comes before an underlined heading. A paragraph is what remains
        // when all matchers refuse.
        Match m = match_indented_code(b);
        if (!m.ok) m = match_fenced_code(b);
        if (!m.ok && is_atx_heading(b)) m = {through_blank_lines(b), true};
        if (!m.ok && is_thematic_break(b)) m = {through_blank_lines(b), true};
        if (!m.ok) m = match_block_quote(b);
        if (!m.ok) m = match_list(b);
        if (!m.ok) m = match_html_block(b);
        if (!m.ok) m = match_link_reference_definition(b);
        if (!m.ok) m = match_table(b);
        if (!m.ok) m = match_setext_heading(b);
        bool paragraph = false;
        if (!m.ok) {
            m = {paragraph_end(b), true};
            paragraph = true;
        }
        const std::size_t e = std::min(m.end, cp_.size());
        if (paragraph) {
            html_ += "<p>";
            parse_inline(b, e);
            html_ += "</p>";
        } else {
            // Blocks other than paragraphs are shown as their source, with no element around them.
            append_literal(b, e);
        }
        blocks_.push_back({b, e, paragraph});
        // Guarantees progress even if a matcher were to return an empty match.
        pos = e > b ? e : next_line(b);
    }
}

// Needs blocks_ in text order, as parse_blocks leaves it. A gap that touches a paragraph becomes a
// paragraph_gap, others a block_gap.
void LabelMarkdownParser::mark_gaps() {
    auto gap = [&](std::size_t from, std::size_t to, LabelByteKind kind) {
        if (from < to) classify(from, to, kind);
    };
    const std::size_t n = blocks_.size();
    if (n == 0) {
        gap(0, cp_.size(), LabelByteKind::block_gap);
        return;
    }
    gap(0, blocks_[0].start, LabelByteKind::block_gap);
    for (std::size_t k = 1; k < n; ++k) {
        const BlockSpan& prev = blocks_[k - 1];
        const BlockSpan& next = blocks_[k];
        if (prev.paragraph) {
            gap(prev.end, next.start, LabelByteKind::paragraph_gap);
        } else if (next.paragraph) {
            // Matches such as headings include the blank lines after them, already classified as
            // literal. Before a paragraph these bytes are reclassified as gap, but not past the
            // start of the block.
            std::size_t s = prev.end;
            while (s > prev.start && (cp_[s - 1] == '\t' || cp_[s - 1] == '\n' || cp_[s - 1] == ' ')) --s;
            gap(s, next.start, LabelByteKind::paragraph_gap);
        } else {
            gap(prev.end, next.start, LabelByteKind::block_gap);
        }
    }
    gap(blocks_.back().end, cp_.size(), LabelByteKind::block_gap);
}

// Leaves the parser's buffers moved from, so the parser is finished after this call.
LabelMarkdown LabelMarkdownParser::take_result() {
    return LabelMarkdown{std::move(html_), std::move(kinds_), std::move(styles_)};
}

LabelMarkdown parse_label_markdown(std::string_view text) {
    LabelMarkdownParser parser(text);
    parser.parse_blocks();
    parser.mark_gaps();
    return parser.take_result();
}

}  // namespace diagram::markdown
