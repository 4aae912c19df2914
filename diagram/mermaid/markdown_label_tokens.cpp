/*
 * Works on labels held as lists of tokens, where text is split into single characters and carries
 * strong and emphasis flags. Styles are first settled around line breaks, then the flags are
 * turned into explicit delimiter tokens with a stack that keeps them properly nested, and finally
 * the list is rendered to a string. Trimming and escaping act on the same lists in between;
 * escaping sets a flag that becomes a backslash only at rendering. A few helpers at the end
 * classify plain text and map text modes to label modes.
 */
#include "diagram/mermaid/markdown_label_tokens.hpp"

#include "diagram/text/html_char_ref.hpp"
#include "diagram/mermaid/label_spelling_rich.hpp"
#include "diagram/text/mermaid_label_text.hpp"

#include <algorithm>
#include <array>

namespace diagram::mermaid {
namespace {

using Kind = MarkdownLabelTokenKind;

// Matches a token whose whole text is one space or one tab; a longer run of spaces does not match,
// as text tokens hold one character each.
bool is_space_text(std::string_view t) noexcept { return t == " " || t == "\t"; }

bool is_newline_markup(const MarkdownLabelToken& token) noexcept {
    return token.kind == Kind::Markup && token.text == "\n";
}

bool carries(const MarkdownLabelToken& token, EmphasisStyle style) noexcept {
    return style == EmphasisStyle::Strong ? token.strong != 0 : token.emphasis != 0;
}

void clear_style(MarkdownLabelToken& token, EmphasisStyle style) noexcept {
    (style == EmphasisStyle::Strong ? token.strong : token.emphasis) = 0;
}

// Printable ASCII without letters and digits. Bytes of 0x80 and above fail the upper bound because
// of the unsigned cast.
bool is_ascii_punct(char c) noexcept {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x21 && u <= 0x7E && !html::is_ascii_alnum(c);
}

bool opens_markup_at(std::string_view text, std::size_t i) {
    if (text[i] == '<') return html::starts_tag(text.substr(i + 1));
    if (text[i] == '&') return html::starts_char_ref(text.substr(i + 1));
    return false;
}

// Spaces and tabs trimmed from each line of a multi-line markup text.
std::string normalise_markup_lines(const std::string& text) {
    // Text on a single line is returned untouched, spaces included. With several lines, the start
    // of the first and the end of the last keep their spaces, because only the sides facing a
    // newline are trimmed: "<b  \n  c >" becomes "<b\nc >".
    if (text.find('\n') == std::string::npos) return text;
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    for (;;) {
        const std::size_t nl = rest.find('\n');
        lines.push_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (i > 0) {
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        }
        if (i + 1 < lines.size()) {
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        }
        if (std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; })) line = {};
        if (i > 0) out.push_back('\n');
        out.append(line);
    }
    return out;
}

// Walks the settled tokens with a stack of open styles. Before a token is copied, styles it lacks
// are closed and styles it adds are opened, so the delimiters in out are always balanced. Plain
// and class member labels share this code and differ only in the delimiter characters.
MarkdownLabelTokenList write_delimiters(const MarkdownLabelTokenList& list, std::uint8_t spacing,
                                        bool class_member) {
    const MarkdownLabelTokenList work = settle_break_styles(list, spacing);
    const std::size_t n = work.size();
    // Run ends are taken from the settled copy, not from list, because settling may have shortened
    // the runs.
    const std::vector<std::size_t> strong_end = style_run_ends(work, EmphasisStyle::Strong);
    const std::vector<std::size_t> emph_end = style_run_ends(work, EmphasisStyle::Emphasis);
    MarkdownLabelTokenList out;
    out.reserve(n + 4);
    std::vector<OpenEmphasis> stack;
    for (std::size_t i = 0; i < n; ++i) {
        const MarkdownLabelToken& t = work[i];
        // Delimiters have to close in reverse order, so everything above the first style the token
        // lacks is closed, even a style it still carries; that one is opened again below. Strong
        // a, strong and emphasised b, emphasised c come out as **a*b* and ** and then *c*.
        std::size_t keep = 0;
        while (keep < stack.size() && carries(t, stack[keep].style)) ++keep;
        close_emphasis_above(stack, out, keep);

        auto held = [&](EmphasisStyle s) {
            return std::any_of(stack.begin(), stack.end(), [s](const OpenEmphasis& e) { return e.style == s; });
        };
        std::vector<EmphasisStyle> to_open;
        for (EmphasisStyle s : {EmphasisStyle::Strong, EmphasisStyle::Emphasis}) {
            if (carries(t, s) && !held(s)) to_open.push_back(s);
        }
        // The style with the longer run is opened first and so lies outside, which avoids closing
        // and reopening it. If a has both styles and b has emphasis alone, strong ends at 1 and
        // emphasis at 2, giving ***a**b*. With equal ends strong stays outside.
        if (to_open.size() == 2 && strong_end[i] < emph_end[i]) std::reverse(to_open.begin(), to_open.end());
        for (EmphasisStyle s : to_open) {
            const bool strong = s == EmphasisStyle::Strong;
            const std::size_t run_end = strong ? strong_end[i] : emph_end[i];
            std::string delimiter = strong ? "**" : "*";
            // A run that reaches the end of a class member closes as its last characters. Mermaid
            // reads a trailing asterisk on a member as the abstract classifier, so underscores are
            // used there; runs ending earlier keep asterisks.
            if (class_member && run_end == n) delimiter = strong ? "__" : "_";
            MarkdownLabelToken d;
            d.kind = Kind::Delimiter;
            d.text = delimiter;
            out.push_back(std::move(d));
            stack.push_back({s, std::move(delimiter)});
        }
        out.push_back(t);
    }
    // Styles that last to the final token are still open here and need their closing delimiters.
    close_emphasis_above(stack, out, 0);
    return out;
}

}  // namespace

bool is_space_token(const MarkdownLabelToken& token) noexcept { return is_space_text(token.text); }

bool is_space_text_token(const MarkdownLabelToken& token) noexcept {
    return token.kind == Kind::Text && is_space_text(token.text);
}

// Blank means a space character or markup that renders to a single line with nothing on it. The
// newline token is excluded, so callers that want breaks as well use is_break_or_blank_markup.
bool is_blank_token(const MarkdownLabelToken& token) {
    if (is_space_text_token(token)) return true;
    if (token.kind != Kind::Markup || token.text == "\n") return false;
    const RichText shown = html_label_to_rich_text(token.text, 16);
    return shown.size() == 1 && shown.front().spans.empty();
}

bool is_break_or_blank_markup(const MarkdownLabelToken& token) {
    return token.kind == Kind::Markup && (token.text == "\n" || is_blank_token(token));
}

// Spacing 1 widens the notion of a break to markup that shows nothing; another value accepts
// newline markup only. This is the one place where the two spacings part, and it is why they can
// yield different candidates.
bool is_break_token(const MarkdownLabelToken& token, std::uint8_t spacing) {
    return spacing == 1 ? is_break_or_blank_markup(token) : is_newline_markup(token);
}

// Splits the text into one token per UTF-8 character, all with the same style. The lead byte gives
// the length: 0xE2 masked with 0xF0 is 0xE0, so 3 bytes are taken. The text should be valid UTF-8,
// as a byte matching no shorter pattern takes 4; substr stops at the end of a cut-off sequence.
void append_text_tokens(MarkdownLabelTokenList& list, std::string_view text, std::uint16_t style_word) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t len = 4;
        if (b < 0x80) {
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        }
        MarkdownLabelToken token;
        token.text = std::string(text.substr(i, len));
        token.set_style_word(style_word);
        list.push_back(std::move(token));
        i += len;
    }
}

void erase_token_and_spaces_after(MarkdownLabelTokenList& list, std::size_t position) {
    // A position past the end is ignored. Otherwise the token goes together with the spaces and
    // tabs directly behind it, up to the next token of another sort.
    if (position >= list.size()) return;
    std::size_t end = position + 1;
    while (end < list.size() && is_space_text_token(list[end])) ++end;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(position), list.begin() + static_cast<std::ptrdiff_t>(end));
}

// Returns the index just past the last token that is not blank, so [begin, result) has no blank
// tail. When the whole range is blank the result is begin. An end beyond the list is pulled back
// first.
std::size_t find_trailing_blanks(const MarkdownLabelTokenList& list, std::size_t begin, std::size_t end) {
    end = std::min(end, list.size());
    while (end > begin && is_blank_token(list[end - 1])) --end;
    return end;
}

// Gives for each token the end, exclusive, of the style run it lies in, or its own index if it
// lacks the style. Flags 0, 1, 1, 0 give 0, 3, 3, 3. write_delimiters compares these ends to
// choose the nesting.
std::vector<std::size_t> style_run_ends(const MarkdownLabelTokenList& list, EmphasisStyle style) {
    std::vector<std::size_t> ends(list.size());
    for (std::size_t i = 0; i < list.size();) {
        if (!carries(list[i], style)) {
            ends[i] = i;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < list.size() && carries(list[j], style)) ++j;
        std::fill(ends.begin() + static_cast<std::ptrdiff_t>(i), ends.begin() + static_cast<std::ptrdiff_t>(j), j);
        i = j;
    }
    return ends;
}

// Gives breaks the style of their surroundings, so that delimiters do not end up next to them.
// Markdown will not open emphasis before whitespace or close it after whitespace, so a strong
// newline at the end of a bold word would spoil the closing delimiter. The list is taken by value
// and the caller's copy stays as it is.
MarkdownLabelTokenList settle_break_styles(MarkdownLabelTokenList list, std::uint8_t spacing) {
    const std::size_t n = list.size();
    std::vector<bool> is_break(n);
    // Computed once up front, because testing for blank markup can involve rendering it and the
    // loops below ask repeatedly.
    for (std::size_t i = 0; i < n; ++i) is_break[i] = is_break_token(list[i], spacing);
    for (std::size_t a = 0; a < n;) {
        if (!is_break[a]) {
            ++a;
            continue;
        }
        std::size_t b = a;
        while (b < n && is_break[b]) ++b;
        // A stretch of breaks keeps a style only if the tokens on both sides have it; at either
        // end of the list it loses both. Strong a, newline, strong b stays one bold run across the
        // newline, while with a plain b the run ends after a.
        const bool strong = a > 0 && b < n && list[a - 1].strong && list[b].strong;
        const bool emphasis = a > 0 && b < n && list[a - 1].emphasis && list[b].emphasis;
        for (std::size_t j = a; j < b; ++j) {
            list[j].strong = strong ? 1 : 0;
            list[j].emphasis = emphasis ? 1 : 0;
        }
        a = b;
    }
    for (EmphasisStyle style : {EmphasisStyle::Strong, EmphasisStyle::Emphasis}) {
        for (std::size_t a = 0; a < n;) {
            if (!carries(list[a], style)) {
                ++a;
                continue;
            }
            std::size_t b = a;
            // Clears a style whose whole run shows nothing, since its delimiters would enclose no
            // visible text. Blank markup counts here at either spacing, so a run of it is caught
            // even when the first loop did not treat it as a break.
            bool all_blank = true;
            while (b < n && carries(list[b], style)) {
                all_blank = all_blank && is_break_or_blank_markup(list[b]);
                ++b;
            }
            if (all_blank) {
                for (std::size_t j = a; j < b; ++j) clear_style(list[j], style);
            }
            a = b;
        }
    }
    return list;
}

MarkdownLabelTokenList write_emphasis_delimiters(const MarkdownLabelTokenList& list, std::uint8_t spacing) {
    return write_delimiters(list, spacing, false);
}

MarkdownLabelTokenList write_class_member_emphasis_delimiters(const MarkdownLabelTokenList& list,
                                                              std::uint8_t spacing) {
    return write_delimiters(list, spacing, true);
}

// Pops the innermost style first, down to the given depth; depth 0 closes everything. The closing
// text is the one stored at opening, so "__" is closed by "__" and never by "**".
void close_emphasis_above(std::vector<OpenEmphasis>& stack, MarkdownLabelTokenList& out, std::size_t depth) {
    while (stack.size() > depth) {
        MarkdownLabelToken d;
        d.kind = Kind::Delimiter;
        d.text = stack.back().delimiter;
        out.push_back(std::move(d));
        stack.pop_back();
    }
}

void escape_all_punctuation(MarkdownLabelTokenList& list) {
    for (MarkdownLabelToken& token : list) {
        // Tokens already escaped are skipped, so calling this again changes nothing. Markup and
        // delimiters are never touched, since a backslash would turn them into plain text.
        if (token.escaped || token.kind != Kind::Text || token.text.size() != 1) continue;
        const char c = token.text[0];
        if (is_ascii_punct(c) && c != '"' && c != '&' && c != '<') token.escaped = 1;
    }
}

// Removes spaces and tabs at the ends, the leading ones only if keep_leading is false. Only text
// tokens are trimmed, so blank markup stops the trimming. A list of nothing but spaces gives an
// empty result unless keep_leading meets a non-space token first.
MarkdownLabelTokenList trim_token_list(const MarkdownLabelTokenList& list, bool markdown_string, bool keep_leading) {
    std::size_t begin = 0;
    std::size_t end = list.size();
    if (!keep_leading) {
        while (begin < end && is_space_text_token(list[begin])) ++begin;
    }
    while (end > begin && is_space_text_token(list[end - 1])) --end;
    MarkdownLabelTokenList out;
    if (begin == end) return out;
    out.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const MarkdownLabelToken& token = list[i];
        if (markdown_string) {
            // In a Markdown string, spaces around a newline are dropped as well: this line skips
            // those after it, and the next test removes those already copied before it. The tokens
            // a, space, newline, space, b become a, newline, b.
            if (is_space_text_token(token) && !out.empty() && is_newline_markup(out.back())) continue;
            if (is_newline_markup(token)) {
                while (!out.empty() && is_space_text_token(out.back())) out.pop_back();
            }
        }
        out.push_back(token);
        if (markdown_string && token.kind == Kind::Markup) out.back().text = normalise_markup_lines(token.text);
    }
    return out;
}

// Markup and delimiters are copied as they stand. Text is gathered into whole runs, each escaped
// token gets its backslash, and unless raw is set the run is then escaped as HTML. Class labels
// use raw because they have their own escaping afterwards.
std::string render_tokens(const MarkdownLabelTokenList& list, bool raw) {
    std::string out;
    for (std::size_t i = 0; i < list.size();) {
        if (list[i].kind != Kind::Text) {
            out.append(list[i].text);
            ++i;
            continue;
        }
        std::string run;
        for (; i < list.size() && list[i].kind == Kind::Text; ++i) {
            if (list[i].escaped) run.push_back('\\');
            run.append(list[i].text);
        }
        if (raw) {
            out.append(run);
        } else {
            html::append_escaped_text(run, out);
        }
    }
    return out;
}

// Splits at newlines and escapes each line by itself. The result has one more entry than there are
// newlines, so text without any gives one line and a trailing newline gives a last entry made from
// empty text.
std::vector<std::string> escape_label_lines(std::string_view text) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t nl = text.find('\n');
        lines.push_back(escape_label_text(text.substr(0, nl), LabelTextMode::html));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

// Tells whether text can stand in Markdown as it is. The test is deliberately coarse: false may be
// returned for harmless text, and callers should read it as "not known to be plain".
bool is_plain_markdown_safe(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (opens_markup_at(text, i)) return false;
    }
    if (text.empty()) return true;
    constexpr std::string_view kInlineMarks = "*_\\`~[]!<&";
    if (text.find_first_of(kInlineMarks) != std::string_view::npos) return false;
    if (text.find('\n') != std::string_view::npos) return false;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return true;
    // Four leading spaces would start an indented code block in Markdown; up to three are allowed
    // and the character after them is then checked.
    if (first >= 4) return false;
    constexpr std::string_view kBlockStarts = "#>-+=|*_~`0123456789";
    // Looks only at the first character that is not a space. Digits are included because "1."
    // opens an ordered list, so "3 items" is refused too although it would read as plain text.
    return kBlockStarts.find(text[first]) == std::string_view::npos;
}

// True for the two variants in which entity codes stay as placeholder characters;
// codes_in_reading_form and write_label_tokens choose their handling of codes by it.
bool keeps_entity_placeholders(LabelVariant variant) noexcept {
    return variant == LabelVariant::kept_codes || variant == LabelVariant::raw_html_kept_codes;
}

LabelMode rich_markup_flags_for_text_mode(LabelTextMode mode) noexcept {
    if (mode == LabelTextMode::markdown_variant_2) return {LabelVariant::kept_codes, false};
    if (mode == LabelTextMode::markdown_variant_3) return {LabelVariant::plain, true};
    return {};
}

}  // namespace diagram::mermaid
