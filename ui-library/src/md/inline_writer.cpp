/*
 * Turns a list of inline runs into Markdown that should parse back to the same runs. Each run
 * first becomes a piece of escaped text with its style bits, and neighbouring styled pieces are
 * then grouped and wrapped in emphasis markers or HTML tags. Because markers next to certain
 * characters may not open or close, inline_runs_to_markdown feeds every group back through the
 * parser with several marker choices and keeps the first whose text, styles and targets match the
 * input. The escape functions work on one run at a time, so conflicts between adjacent runs are
 * settled later, in inline_runs_to_markdown.
 */
#include "ui2/md/inline_writer.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "ui2/md/block_segments.hpp"
#include "ui2/md/inline_parser.hpp"
#include "ui2/md/link_syntax.hpp"
#include "util/text.hpp"

namespace ui2::md {
namespace {

// White space as the C locale's isspace gives it.
constexpr bool is_c_space(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Letters, digits, "_" and every byte of a multi-byte character.
constexpr bool is_word_byte(char c) noexcept {
    return util::is_ascii_alnum(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// "&", an optional "#", letters or digits and ";", with something between
// the "&" and the ";": what would read as a character reference.
bool reference_like_at(std::string_view text, std::size_t amp) {
    std::size_t i = amp + 1;
    if (i < text.size() && text[i] == '#') ++i;
    while (i < text.size() && util::is_ascii_alnum(text[i])) ++i;
    // The last test rejects a bare "&;", where i never moved past amp + 1. "&amp;" and "&#39;"
    // pass, while "a & b" stops at the blank and fails.
    return i < text.size() && text[i] == ';' && i > amp + 1;
}

// One run after escaping. The two space flags describe the raw text of plain and styled runs and
// stay false for the other kinds: a code span's blanks lie inside its backticks, so a marker
// outside never touches them.
struct InlinePiece {
    std::string markdown;
    SpanStyle style = SpanStyle::None;
    bool leading_space = false;
    bool trailing_space = false;
};

// The variant number is a set of bits: bit 1 switches bold to "__" and bit 2 switches italic to
// "_". Variant 0 gives "**" and "*", variant 3 gives "__" and "_". A variant_bit of 0 means the
// marker does not change.
struct StyleWrapper {
    SpanStyle bit;
    const char* tag;
    const char* marker;      // nullptr: HTML only
    const char* alt_marker;  // the marker when the variant's bit for it is set
    int variant_bit;
};

// In the order the wrappers nest, outermost first.
constexpr StyleWrapper kWrappers[] = {
    {SpanStyle::Bold, "strong", "**", "__", 1},
    {SpanStyle::Italic, "em", "*", "_", 2},
    {SpanStyle::Strike, "del", "~~", "~~", 0},
    {SpanStyle::Underline, "u", nullptr, nullptr, 0},
    {SpanStyle::Subscript, "sub", nullptr, nullptr, 0},
    {SpanStyle::Superscript, "sup", nullptr, nullptr, 0},
    {SpanStyle::Mark, "mark", nullptr, nullptr, 0},
    {SpanStyle::Samp, "samp", nullptr, nullptr, 0},
    {SpanStyle::Kbd, "kbd", nullptr, nullptr, 0},
    {SpanStyle::Small, "small", nullptr, nullptr, 0},
    {SpanStyle::Big, "big", nullptr, nullptr, 0},
    {SpanStyle::Center, "center", nullptr, nullptr, 0},
};
// Variants above this write every style as an HTML tag.
constexpr int kLastMarkerVariant = 3;
// Must stay the highest variant tried, since the writer keeps its output even when the check
// fails.
constexpr int kHtmlOnlyVariant = 4;

bool has_bit(SpanStyle style, SpanStyle bit) { return (style & bit) != SpanStyle::None; }

// The views must stay valid only during the call, so temporaries may be passed. The result is a
// fresh string, which lets a caller pass the very string it then assigns to.
std::string concat(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) size += part.size();
    std::string out;
    out.reserve(size);
    for (const std::string_view part : parts) out += part;
    return out;
}

std::string code_span_markdown(const std::string& text) {
    const std::string fence = make_fence(text, '`', 1);
    // True for empty text too, which keeps front() and back() below from being called on an empty
    // string.
    const bool only_blanks = text.find_first_not_of(' ') == std::string::npos;
    // A backtick at either end would merge with the fence, so "`a" is written "`` `a ``". Text
    // with a blank at both ends is padded as well, because a Markdown reader strips one blank from
    // each side; it leaves all-blank spans alone, so those get no padding.
    const bool pad = !only_blanks && (text.front() == '`' || text.back() == '`' ||
                                      (text.front() == ' ' && text.back() == ' '));
    const char* space = pad ? " " : "";
    return concat({fence, space, text, space, fence});
}

std::string image_markdown(const ImageSpan& image) {
    std::string out;
    // Markdown's image syntax has no place for a size, so one positive dimension is enough to
    // switch to an HTML tag. A dimension of zero or less is left out of it.
    if (image.width > 0.0f || image.height > 0.0f) {
        out = concat({"<img src=\"", escape_html(image.src), "\" alt=\"", escape_html(image.alt), "\""});
        if (image.width > 0.0f) out += concat({" width=\"", util::decimal_text(std::lround(image.width)), "\""});
        if (image.height > 0.0f) out += concat({" height=\"", util::decimal_text(std::lround(image.height)), "\""});
        out += ">";
    } else {
        out = concat({"![", escape_markdown_text(image.alt, true), "](", escape_link_destination(image.src), ")"});
    }
    // Either form can stand inside the brackets of a link.
    if (image.link) out = concat({"[", out, "](", escape_link_destination(*image.link), ")"});
    return out;
}

// Kinds that set no style here (plain text, automatic links, images and breaks) keep
// SpanStyle::None and so end a styled group in inline_runs_to_markdown.
InlinePiece make_piece(const InlineRun& run, bool in_table_cell) {
    InlinePiece piece;
    const auto spaces = [&piece](const std::string& text) {
        piece.leading_space = !text.empty() && is_c_space(text.front());
        piece.trailing_space = !text.empty() && is_c_space(text.back());
    };
    std::visit(
        [&](const auto& r) {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, PlainText>) {
                piece.markdown = escape_markdown_text(r.text, false);
                spaces(r.text);
            } else if constexpr (std::is_same_v<T, StyledText>) {
                piece.markdown = escape_markdown_text(r.text, false);
                piece.style = r.style;
                spaces(r.text);
            } else if constexpr (std::is_same_v<T, CodeSpan>) {
                piece.markdown = code_span_markdown(r.text);
                piece.style = r.style;
            } else if constexpr (std::is_same_v<T, LinkSpan>) {
                piece.markdown =
                    concat({"[", escape_markdown_text(r.text, true), "](", escape_link_destination(r.url), ")"});
                piece.style = r.style;
            } else if constexpr (std::is_same_v<T, AutoLink>) {
                piece.markdown = concat({"<", escape_link_destination(r.url), ">"});
            } else if constexpr (std::is_same_v<T, ImageSpan>) {
                piece.markdown = image_markdown(r);
            } else {
                // A new kind of run fails to compile here instead of being written as a break.
                static_assert(std::is_same_v<T, LineBreak>);
                // A table row has to stay on one line, so a cell cannot hold the backslash and
                // newline form.
                piece.markdown = in_table_cell ? "<br>" : "\\\n";
            }
        },
        run);
    return piece;
}

// The text of pieces [a, end), each style bit not in `open` written around
// the longest stretch of pieces that carries it.
std::string wrap_styled_pieces(const std::vector<InlinePiece>& pieces, std::size_t a, std::size_t end,
                               SpanStyle open, int marker_variant) {
    // Works by recursion: the outermost wrapper that piece a still needs is stretched over the
    // following pieces that share it, and the inside is written with that bit added to `open`.
    // Bold "a" followed by bold italic "b" gives "**a*b***". Each level adds a bit, so the
    // recursion ends.
    std::string out;
    while (a < end) {
        const StyleWrapper* wrapper = nullptr;
        for (const StyleWrapper& w : kWrappers) {
            if (has_bit(pieces[a].style, w.bit) && !has_bit(open, w.bit)) {
                wrapper = &w;
                break;
            }
        }
        if (wrapper == nullptr) {
            out += pieces[a].markdown;
            ++a;
            continue;
        }
        std::size_t i = a + 1;
        while (i < end && has_bit(pieces[i].style, wrapper->bit)) ++i;
        const std::string inner = wrap_styled_pieces(pieces, a, i, open | wrapper->bit, marker_variant);
        // A marker with a blank on its inner side does not open or close emphasis, so such a
        // stretch gets the HTML tag in every variant.
        if (wrapper->marker != nullptr && marker_variant <= kLastMarkerVariant && !pieces[a].leading_space &&
            !pieces[i - 1].trailing_space) {
            const char* marker = (marker_variant & wrapper->variant_bit) != 0 ? wrapper->alt_marker : wrapper->marker;
            out += concat({marker, inner, marker});
        } else {
            out += concat({"<", wrapper->tag, ">", inner, "</", wrapper->tag, ">"});
        }
        a = i;
    }
    return out;
}

// The runs' selectable text, merged where kind, style and target agree, so
// that runs split differently compare equal.
std::vector<PlainSegment> normalized_inline_segments(std::vector<InlineRun> runs) {
    std::vector<PlainSegment> out;
    for (PlainSegment& segment : flatten_block_segments(Block{ParagraphBlock{std::move(runs)}})) {
        if (!segment.selectable || segment.text.empty()) continue;
        // The style is compared separately, so a styled run without style bits must equal plain
        // text.
        if (segment.kind == SegmentKind::StyledText) segment.kind = SegmentKind::PlainText;
        if (!out.empty() && out.back().kind == segment.kind && out.back().style == segment.style &&
            out.back().target == segment.target) {
            out.back().text += segment.text;
        } else {
            out.push_back(std::move(segment));
        }
    }
    return out;
}

// A hard break, or plain white space that the end of a paragraph drops.
bool ends_invisibly(const InlineRun& run) {
    // An empty plain run also counts as invisible, since all_of is true for no characters. Styled
    // white space does not.
    if (std::holds_alternative<LineBreak>(run)) return true;
    const auto* plain = std::get_if<PlainText>(&run);
    return plain != nullptr && std::all_of(plain->text.begin(), plain->text.end(), is_c_space);
}

// A backslash more before every "|" that an even number of backslashes
// (none included) leaves unescaped.
std::string escape_cell_bars(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t backslashes = 0;
    for (const char c : text) {
        // "a|b" becomes "a\|b", and a bar after two backslashes gets a third, because those two
        // only escape each other. A bar after a single backslash is left as it is.
        if (c == '|' && backslashes % 2 == 0) out += '\\';
        out += c;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return out;
}

}  // namespace

// One character longer than the longest run of fence_char in text, so nothing inside can close the
// fence. For "a``b" with a minimum of 1 the result has three characters; without any such
// character it has the minimum, but at least one.
std::string make_fence(std::string_view text, char fence_char, std::size_t minimum) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : text) {
        run = c == fence_char ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return std::string(std::max(longest + 1, minimum), fence_char);
}

// Escapes only where the character could start or end markup, to keep ordinary prose readable.
// Neighbours are looked up within this text alone; at its edges they count as missing.
std::string escape_markdown_text(std::string_view text, bool in_brackets) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool has_prev = i > 0;
        const bool has_next = i + 1 < text.size();
        const char prev = has_prev ? text[i - 1] : '\0';
        const char next = has_next ? text[i + 1] : '\0';
        bool escape = false;
        switch (c) {
            case '*':
            case '[':
            case '\\':
            case '`': escape = true; break;
            case ']': escape = in_brackets; break;
            // An underscore between two word bytes cannot open or close emphasis, so "snake_case"
            // stays as it is, while "_a" is escaped.
            case '_': escape = !(has_prev && is_word_byte(prev) && has_next && is_word_byte(next)); break;
            case '~': escape = prev == '~' || next == '~'; break;
            case '!': escape = next == '['; break;
            case '<':
                // "a < b" needs no backslash; "<b" could start a tag.
                escape = has_next && (util::is_ascii_letter(next) || next == '!' || next == '/' || next == '?');
                break;
            case '&': escape = reference_like_at(text, i); break;
            default: break;
        }
        if (escape) out += '\\';
        out += c;
    }
    return out;
}

std::string escape_link_destination(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that bytes of multi-byte characters compare above 0x20 and pass through
        // unchanged where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        // A blank becomes "%20" and ">" becomes "%3E", so neither can end the destination. "%"
        // itself is kept, and an address that is already encoded is not encoded twice.
        if (byte <= 0x20 || c == '"' || c == '<' || c == '>') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out;
}

std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each input character is replaced once, so the "&" of a new entity is not escaped again.
    for (const char c : text) {
        switch (c) {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string inline_runs_to_markdown(const std::vector<InlineRun>& runs, bool in_table_cell) {
    // A hard break with nothing visible after it would read back as a
    // backslash; outside tables it is left out.
    std::size_t n = runs.size();
    while (!in_table_cell && n > 0 && ends_invisibly(runs[n - 1])) --n;
    if (n == 0) return {};
    std::vector<InlinePiece> pieces;
    pieces.reserve(n);
    for (std::size_t k = 0; k < n; ++k) pieces.push_back(make_piece(runs[k], in_table_cell));
    // "!" before "[" would read as an image.
    for (std::size_t k = 1; k < n; ++k) {
        // escape_markdown_text cannot see the next run and leaves a final "!" bare, so "Hi!"
        // before a link becomes "Hi\!" here. This must precede the loop below, whose check also
        // reads the neighbours' text.
        std::string& prev = pieces[k - 1].markdown;
        if (!pieces[k].markdown.empty() && pieces[k].markdown.front() == '[' && !prev.empty() && prev.back() == '!') {
            prev.insert(prev.size() - 1, 1, '\\');
        }
    }

    const ParseContext no_context;
    std::string out;
    std::size_t k = 0;
    while (k < n) {
        if (pieces[k].style == SpanStyle::None) {
            out += pieces[k].markdown;
            ++k;
            continue;
        }
        // A group runs up to the next unstyled piece, so the neighbours at k - 1 and e carry no
        // style and their bare markdown can stand for them in the check.
        std::size_t e = k + 1;
        while (e < n && pieces[e].style != SpanStyle::None) ++e;
        // The group is checked together with its neighbours, which decide
        // whether its delimiters open and close.
        const std::size_t window_begin = k > 0 ? k - 1 : 0;
        const std::size_t window_end = std::min(e + 1, n);
        const std::vector<PlainSegment> expected = normalized_inline_segments(
            std::vector<InlineRun>(runs.begin() + static_cast<std::ptrdiff_t>(window_begin),
                                   runs.begin() + static_cast<std::ptrdiff_t>(window_end)));
        std::string group;
        // Stops at the first variant that reads back as expected. If none does, group still holds
        // the last one, made of HTML tags only.
        for (int variant = 0; variant <= kHtmlOnlyVariant; ++variant) {
            group = wrap_styled_pieces(pieces, k, e, SpanStyle::None, variant);
            std::string candidate;
            if (k > 0) candidate += pieces[k - 1].markdown;
            candidate += group;
            if (e < n) candidate += pieces[e].markdown;
            if (normalized_inline_segments(parse_inline_text(candidate, &no_context)) == expected) break;
        }
        out += group;
        k = e;
    }
    // Bars are escaped over the finished text, which also covers code spans and destinations. It
    // comes after the check because that parses inline text and not a table cell.
    return in_table_cell ? escape_cell_bars(out) : out;
}

}  // namespace ui2::md
