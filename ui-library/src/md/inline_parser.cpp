/*
 * Splits inline text into a flat list of runs: plain or styled text, code, links, images and line
 * breaks. InlineParser walks the text once, and the byte at the current position picks a handler.
 * Text gathers in pending_ and is flushed before another kind of run is appended, which keeps the
 * runs in order. Emphasis, links and HTML elements first find their end, then a child parser one
 * level deeper handles the content and appends to the same output vector. An opener without an end
 * falls back to literal text, and memos of failed searches keep repeated openers cheap.
 */
#include "ui2/md/inline_parser.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "ui2/md/inline_html.hpp"
#include "ui2/utf8.hpp"
#include "util/hex_digit.hpp"
#include "util/text.hpp"

namespace ui2::md {
namespace {

// Tab, newline and space: what may not follow an opener or precede a closer.
bool is_flank_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// What may not stand before an opening "_" or after a closing one.
bool is_word_byte(char c) { return util::is_ascii_alnum(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }

struct NamedReference {
    std::string_view name;
    uint32_t code_point;
};

// Matched with case, and a name must be complete: "&LT;" and "&lt" without a semicolon are both
// left as text.
constexpr std::array<NamedReference, 36> kNamedReferences{{
    {"amp", 0x26},     {"apos", 0x27},    {"asymp", 0x2248}, {"bull", 0x2022},  {"copy", 0xA9},
    {"darr", 0x2193},  {"deg", 0xB0},     {"divide", 0xF7},  {"emsp", 0x2003},  {"ensp", 0x2002},
    {"ge", 0x2265},    {"gt", 0x3E},      {"harr", 0x2194},  {"hellip", 0x2026}, {"infin", 0x221E},
    {"laquo", 0xAB},   {"larr", 0x2190},  {"le", 0x2264},    {"lt", 0x3C},      {"mdash", 0x2014},
    {"micro", 0xB5},   {"middot", 0xB7},  {"nbsp", 0xA0},    {"ndash", 0x2013}, {"ne", 0x2260},
    {"para", 0xB6},    {"plusmn", 0xB1},  {"quot", 0x22},    {"raquo", 0xBB},   {"rarr", 0x2192},
    {"reg", 0xAE},     {"sect", 0xA7},    {"thinsp", 0x2009}, {"times", 0xD7},  {"trade", 0x2122},
    {"uarr", 0x2191},
}};
// Looked up by bisection.
static_assert(std::is_sorted(kNamedReferences.begin(), kNamedReferences.end(),
                             [](const NamedReference& a, const NamedReference& b) { return a.name < b.name; }));

// The caller must have checked that c is a digit in the base being read; decimal references use
// this too.
uint32_t hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    return static_cast<uint32_t>(util::ascii_lower(c) - 'a' + 10);
}

// Bytes at which some rule other than plain text may apply.
constexpr std::array<bool, 256> kSpecialBytes = [] {
    std::array<bool, 256> table{};
    // Must list each byte that has its own case in InlineParser::step. plain_bytes runs past
    // whatever is missing here, so such a case would not be reached in the middle of text.
    for (const unsigned char c : std::string_view("\\\n*_~`![&<")) table[c] = true;
    return table;
}();

// Stops counting at `most`, so a result equal to `most` means "at least that many".
std::size_t run_length(std::string_view text, std::size_t pos, char c, std::size_t most) {
    std::size_t n = 0;
    while (pos + n < text.size() && text[pos + n] == c && n < most) ++n;
    return n;
}

// The closer search itself. `visit` sees each position the search steps on
// after the start; returning true stops the search there with no match.
template <class Visit>
std::optional<EmphasisClose> search_close(std::string_view text, std::size_t p, char c, std::size_t n, Visit visit,
                                          bool& ran_out) {
    // The early returns below leave this false: they reject the opener itself and say nothing
    // about the text after it, so find_close records nothing for them.
    ran_out = false;
    const std::size_t s = p + n;
    if (n == 0 || s >= text.size() || is_flank_blank(text[s])) return std::nullopt;
    // An underscore inside a word does not open, so snake_case stays as written. Stars have no
    // such rule.
    if (c == '_' && p > 0 && is_word_byte(text[p - 1])) return std::nullopt;
    std::size_t i = s;
    // A closer of n bytes must still fit, which also keeps text[i] in range since n is at least 1
    // here.
    while (i + n <= text.size()) {
        if (i != s && visit(i)) return std::nullopt;
        const char b = text[i];
        // Delimiters inside comments do not close. An unclosed comment hides the rest, so no
        // closer can follow it.
        if (b == '<' && text.compare(i, 4, "<!--") == 0 && !is_escaped(text, i)) {
            const std::size_t close = text.find("-->", i + 4);
            if (close == std::string_view::npos) break;
            i = close + 3;
            continue;
        }
        // Code spans bind tighter than emphasis: a delimiter inside a matched span is passed over.
        // Unmatched backticks are stepped through as ordinary bytes.
        if (b == '`' && !is_escaped(text, i)) {
            const CodeSpanMatch span = match_code_span(text, i);
            if (span.matched()) {
                i = span.end;
                continue;
            }
        }
        // Demanding i != s rules out empty content. A longer run also matches, on its first n
        // bytes: in "**a***" the closer is found at 3 and ends at 5, which leaves one star over.
        if (b == c && i != s && run_length(text, i, c, n) == n && !is_escaped(text, i) &&
            !is_flank_blank(text[i - 1])) {
            // Here the whole search fails instead of moving to a later underscore: in "_a_b_" the
            // one at 2 is followed by "b", so the opener at 0 has no closer.
            if (c == '_' && i + n < text.size() && is_word_byte(text[i + n])) break;
            return EmphasisClose{{s, i}, i + n};
        }
        ++i;
    }
    ran_out = true;
    return std::nullopt;
}

// With a memo, a search gives up as soon as it steps on a position from which an earlier search
// with the same delimiter and length failed. In "*a *b *c" the opener at 0 fails and marks
// positions 2 to 7; the opener at 3 then starts at 4 and stops at 5. Without a memo the result is
// the same, at the cost of a full scan for each opener.
std::optional<EmphasisClose> find_close(std::string_view text, std::size_t p, char c, std::size_t n,
                                        EmphasisCloseMemo* memo) {
    bool ran_out = false;
    if (memo == nullptr) return search_close(text, p, c, n, [](std::size_t) { return false; }, ran_out);
    const uint8_t bit = EmphasisCloseMemo::bit_of(c, n);
    bool known = false;
    std::optional<EmphasisClose> close = search_close(
        text, p, c, n, [&](std::size_t i) { return known = memo->failed(i, bit); }, ran_out);
    // Neither flag set means the opener was rejected at once, so there is nothing to mark.
    if (close || !(ran_out || known)) return close;
    // Failed: every position the search stepped on fails as well.
    search_close(
        text, p, c, n,
        [&](std::size_t i) {
            if (memo->failed(i, bit)) return true;
            memo->mark(i, bit);
            return false;
        },
        ran_out);
    return std::nullopt;
}

// Handles one stretch of text and is used for a single run() call. Its offsets count from the
// start of its own text_, so a child parser on a substring keeps its own position and memos; just
// the output vector is shared.
class InlineParser {
public:
    // Appends the runs of the text to `out`.
    InlineParser(std::string_view text, SpanStyle style, int depth, const ParseContext* refs, bool allow_links,
                 std::vector<InlineRun>& out)
        : text_(text), style_(style), depth_(depth), refs_(refs), allow_links_(allow_links), out_(out) {}

    void run() {
        while (pos_ < text_.size() && !stopped_) step();
        flush();
    }

private:
    // Each handler must move pos_ forward or set stopped_, otherwise run() would not end.
    void step() {
        const char c = text_[pos_];
        switch (c) {
            case '\\': return backslash();
            case '\n': return line_end();
            case '*':
            case '_': return emphasis();
            case '~':
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '~' && depth_ <= kMaxOpeningDepth) return strike();
                return literal(1);
            case '`': return code_span();
            case '!':
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '[') return image();
                return literal(1);
            case '[':
                // Within link text "[" is literal. Past the depth limit openers become literal as
                // well, which bounds the recursion.
                if (allow_links_ && depth_ <= kMaxOpeningDepth) return link();
                return literal(1);
            case '&': return entity();
            case '<': return angle_bracket();
            default: return plain_bytes();
        }
    }

    void literal(std::size_t n) {
        pending_.append(text_.substr(pos_, n));
        pos_ += n;
    }

    void plain_bytes() {
        std::size_t end = pos_ + 1;
        while (end < text_.size() && !kSpecialBytes[static_cast<unsigned char>(text_[end])]) ++end;
        literal(end - pos_);
    }

    // Must come before a run of another kind is appended and before a child parser starts, or the
    // gathered text would land after them.
    void flush() {
        if (pending_.empty()) return;
        if (style_ == SpanStyle::None) {
            out_.emplace_back(PlainText{std::move(pending_)});
        } else {
            out_.emplace_back(StyledText{std::move(pending_), style_});
        }
        // Brings the moved-from string back to a known empty state for further use.
        pending_.clear();
    }

    void hard_break() {
        flush();
        out_.emplace_back(LineBreak{});
    }

    void backslash() {
        if (pos_ + 1 >= text_.size()) return literal(1);
        const char next = text_[pos_ + 1];
        if (next == '\n') {
            hard_break();
            pos_ += 2;
        } else if (util::is_ascii_punct(next)) {
            // The escaped byte goes straight into pending_, so it cannot open anything.
            pending_ += next;
            pos_ += 2;
        } else {
            literal(1);
        }
    }

    // Two or more trailing spaces make a hard break; otherwise the line end
    // reads as a space.
    void line_end() {
        // Looks just at pending_, so blanks in a run that was already flushed do not count. "a  "
        // before the line end becomes "a" and a LineBreak.
        std::size_t spaces = 0;
        while (spaces < pending_.size() && pending_[pending_.size() - 1 - spaces] == ' ') ++spaces;
        if (spaces >= 2) {
            pending_.resize(pending_.size() - spaces);
            hard_break();
        } else {
            pending_ += ' ';
        }
        ++pos_;
    }

    // Parses [begin, end) with more style bits one level deeper, links allowed.
    void nested(std::size_t begin, std::size_t end, SpanStyle bits) {
        // The child writes directly to out_, so the text before the opener has to be there first.
        flush();
        InlineParser(text_.substr(begin, end - begin), style_ | bits, depth_ + 1, refs_, true, out_).run();
    }

    void emphasis() {
        if (depth_ > kMaxOpeningDepth) return literal(1);
        const char c = text_[pos_];
        // A run of more than three is opened by its first three bytes.
        const std::size_t k = run_length(text_, pos_, c, 3);
        const std::optional<EmphasisClose> close = find_close(text_, pos_, c, k, &memo_);
        // Giving up one byte lets the next step try a shorter run. In "**a*" the pair at 0 finds
        // no closer, so one star becomes text and the star at 1 then opens italics that close at
        // 3.
        if (!close) return literal(1);
        const SpanStyle bits = k == 1 ? SpanStyle::Italic : k == 2 ? SpanStyle::Bold : SpanStyle::Bold | SpanStyle::Italic;
        nested(close->content.begin, close->content.end, bits);
        pos_ = close->end;
    }

    void strike() {
        const std::optional<EmphasisClose> close = find_close(text_, pos_, '~', 2, &memo_);
        if (!close) return literal(1);
        nested(close->content.begin, close->content.end, SpanStyle::Strike);
        pos_ = close->end;
    }

    void code_span() {
        const CodeSpanMatch match = match_code_span(text_, pos_);
        // The whole run becomes text at once; otherwise the next step would try its tail as a
        // shorter opener.
        if (!match.matched()) return literal(run_length(text_, pos_, '`', text_.size()));
        std::string code(text_.substr(match.content_start, match.close_start - match.content_start));
        std::replace(code.begin(), code.end(), '\n', ' ');
        // One space is taken off both ends so that code can begin or end with a backtick: the
        // content " `a` " becomes "`a`". Content made up of spaces alone is kept.
        if (code.size() >= 2 && code.front() == ' ' && code.back() == ' ' &&
            code.find_first_not_of(' ') != std::string::npos) {
            code = code.substr(1, code.size() - 2);
        }
        flush();
        out_.emplace_back(CodeSpan{std::move(code), style_});
        pos_ = match.end;
    }

    void entity() {
        std::optional<DecodedEntity> decoded = decode_entity(text_, pos_);
        if (!decoded) return literal(1);
        // Decoded text is not scanned again, so "&#42;" gives a star that cannot open emphasis.
        pending_ += decoded->text;
        pos_ = decoded->end;
    }

    // A URL from a definition is used as it is; a destination written in the link still has its
    // backslash escapes and needs them removed.
    std::string link_url(const LinkMatch& match) const {
        return match.defined_url ? *match.defined_url : unescape_backslashes(match.destination.in(text_));
    }

    void link() {
        const LinkMatch match = parse_link(text_, pos_, refs_);
        if (!match.found) return literal(1);
        flush();
        const std::string url = link_url(match);
        // Empty text would yield no runs, so the link gets a piece with empty text to carry its
        // URL.
        if (match.text.empty()) {
            out_.emplace_back(LinkSpan{"", url, SpanStyle::None});
        } else {
            // An index is kept, not an iterator, because the child appends to out_ and may make it
            // reallocate. The runs from here on are the link's content, and each is rewritten to
            // carry the URL.
            const std::size_t first = out_.size();
            InlineParser(match.text.in(text_), style_, depth_ + 1, refs_, false, out_).run();
            for (std::size_t i = first; i < out_.size(); ++i) out_[i] = as_link_piece(std::move(out_[i]), url);
        }
        pos_ = match.end;
    }

    // Turns one run of link content into a piece of the link. Line breaks pass through unchanged,
    // and images keep their kind and take the URL in their own field.
    static InlineRun as_link_piece(InlineRun&& run, const std::string& url) {
        switch (run_kind(run)) {
            case RunKind::Plain: return LinkSpan{std::move(std::get<PlainText>(run).text), url, SpanStyle::None};
            case RunKind::Styled: {
                auto& styled = std::get<StyledText>(run);
                return LinkSpan{std::move(styled.text), url, styled.style};
            }
            case RunKind::Code: {
                auto& code = std::get<CodeSpan>(run);
                // The run stops being a CodeSpan here, so Samp and Kbd are set together in the
                // style in its place.
                return LinkSpan{std::move(code.text), url, code.style | SpanStyle::Samp | SpanStyle::Kbd};
            }
            // Links can occur inside link text because nested() turns them back on within
            // emphasis. The outer URL replaces the inner one.
            case RunKind::Link: {
                auto& piece = std::get<LinkSpan>(run);
                return LinkSpan{std::move(piece.text), url, piece.style};
            }
            // bare_link does not look at allow_links_, so these also turn up here. The inner
            // address is kept as the visible text.
            case RunKind::AutoLink: return LinkSpan{std::move(std::get<AutoLink>(run).url), url, SpanStyle::None};
            case RunKind::Image: {
                auto& image = std::get<ImageSpan>(run);
                image.link = url;
                return std::move(run);
            }
            case RunKind::LineBreak: break;
        }
        return std::move(run);
    }

    // The alternative text keeps the link text as written, less escapes
    // before punctuation and with character references decoded.
    static std::string image_alt(std::string_view raw) {
        std::string alt;
        alt.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size();) {
            if (raw[i] == '\\' && i + 1 < raw.size() && util::is_ascii_punct(raw[i + 1])) {
                alt += raw[i + 1];
                i += 2;
                continue;
            }
            if (raw[i] == '&') {
                if (std::optional<DecodedEntity> decoded = decode_entity(raw, i)) {
                    alt += decoded->text;
                    i = decoded->end;
                    continue;
                }
            }
            alt += raw[i++];
        }
        return alt;
    }

    void image() {
        // parse_link expects the position of the "[", one past the "!".
        const LinkMatch match = parse_link(text_, pos_ + 1, refs_);
        if (!match.found) return literal(1);
        flush();
        out_.emplace_back(ImageSpan{image_alt(match.text.in(text_)), link_url(match), std::nullopt, 0.0f, 0.0f});
        pos_ = match.end;
    }

    void angle_bracket() {
        // Comments are tested first, then bare links, then tags. A closed comment is dropped
        // without a flush, so the text on both sides of it joins into one run.
        if (text_.compare(pos_, 4, "<!--") == 0) {
            const std::size_t close = text_.find("-->", pos_ + 4);
            if (close == std::string_view::npos) {
                stopped_ = true;  // an unclosed comment hides the rest
                return;
            }
            pos_ = close + 3;
            return;
        }
        if (bare_link()) return;
        inline_html();
    }

    bool bare_link() {
        // A cached ">" that is still ahead of pos_ is also the first one after it, so many "<"
        // before one ">" cost a single scan. Once a scan has reached the end without a ">", later
        // positions cannot find one either.
        if (next_gt_ == std::string_view::npos || next_gt_ <= pos_) {
            if (gt_searched_to_end_) return false;
            next_gt_ = text_.find('>', pos_ + 1);
            if (next_gt_ == std::string_view::npos) {
                gt_searched_to_end_ = true;
                return false;
            }
        }
        const std::string_view inside = text_.substr(pos_ + 1, next_gt_ - pos_ - 1);
        if (!(inside.starts_with("http://") || inside.starts_with("https://")) ||
            inside.find(' ') != std::string_view::npos) {
            return false;
        }
        flush();
        out_.emplace_back(AutoLink{std::string(inside)});
        pos_ = next_gt_ + 1;
        return true;
    }

    // Where an element's content ends: at its closing tag, or else at the
    // end of the line. Returns the content end and where parsing goes on.
    std::pair<std::size_t, std::size_t> element_content(const HtmlTag& tag) {
        const ClosingTag close = closing_tags_.find(text_, tag.end, tag.name);
        if (close.found) return {close.start, close.end};
        // The newline is left out of the content and parsing resumes on it, so line_end still
        // turns it into a space or a break.
        const std::size_t line_end = std::min(text_.find('\n', tag.end), text_.size());
        return {line_end, line_end};
    }

    void inline_html() {
        const HtmlTag tag = parse_html_tag(text_, pos_);
        // A closing tag reached here belongs to no element being parsed, so it is shown as text,
        // starting with its "<".
        if (!tag.found || tag.closing) return literal(1);
        if (tag.name == "img") {
            flush();
            out_.emplace_back(image_from_tag(text_, tag));
            pos_ = tag.end;
            return;
        }
        if (tag.name == "br") {
            hard_break();
            pos_ = tag.end;
            return;
        }
        if (tag.name == "wbr") {
            pos_ = tag.end;
            return;
        }
        // Content of this element is copied raw, with neither references decoded nor nested tags
        // parsed. As it needs no child parser, the depth limit does not apply.
        if (tag.name == "code" && !tag.self_closing) {
            const auto [content_end, next] = element_content(tag);
            flush();
            out_.emplace_back(CodeSpan{std::string(text_.substr(tag.end, content_end - tag.end)), style_});
            pos_ = next;
            return;
        }
        const std::optional<SpanStyle> bits = tag_style(tag.name);
        if (!bits || depth_ > kMaxOpeningDepth) return literal(1);
        // A known tag that closes itself has no content, so it just disappears.
        if (tag.self_closing) {
            pos_ = tag.end;
            return;
        }
        const auto [content_end, next] = element_content(tag);
        nested(tag.end, content_end, *bits);
        pos_ = next;
    }

    std::string_view text_;
    SpanStyle style_;
    int depth_;
    const ParseContext* refs_;
    bool allow_links_;

    std::size_t pos_ = 0;
    bool stopped_ = false;
    // Initialised from text_, which therefore has to be declared above it: members are set up in
    // declaration order.
    EmphasisCloseMemo memo_{text_.size()};
    ClosingTagMemo closing_tags_;
    std::vector<InlineRun>& out_;
    std::string pending_;
    // The first ">" after the last "<" looked at, for bare links.
    std::size_t next_gt_ = std::string_view::npos;
    bool gt_searched_to_end_ = false;
};

}  // namespace

std::vector<InlineRun> parse_inlines(std::string_view text, SpanStyle style, int depth, const ParseContext* refs,
                                     bool allow_links) {
    std::vector<InlineRun> runs;
    // The estimate is capped: 240 bytes reserve 11 runs, and 360 bytes or more reserve 16.
    runs.reserve(std::min<std::size_t>(text.size() / 24 + 1, 16));  // about one run in 24 bytes
    InlineParser(text, style, depth, refs, allow_links, runs).run();
    return runs;
}

std::vector<InlineRun> parse_inline_text(std::string_view text, const ParseContext* refs) {
    return parse_inlines(text, SpanStyle::None, 0, refs, true);
}

EmphasisCloseMemo::EmphasisCloseMemo(std::size_t text_size) : size_(text_size) {}

// An empty table means no search has failed yet. Otherwise i must be below the text size given to
// the constructor.
bool EmphasisCloseMemo::failed(std::size_t i, uint8_t bit) const { return !marks_.empty() && (marks_[i] & bit) != 0; }

void EmphasisCloseMemo::mark(std::size_t i, uint8_t bit) {
    // The table, one byte per text position, is allocated at the first failure, so text whose
    // openers all close costs nothing.
    if (marks_.empty()) marks_.assign(size_, 0);
    marks_[i] |= bit;
}

// Gives each pair of delimiter and length its own bit: stars of length 1 to 3 take bits 0 to 2,
// underscores 3 to 5, and "~~" takes 6 + 2 - 1 = 7. n must be at least 1, and "~" has room for
// lengths 1 and 2.
uint8_t EmphasisCloseMemo::bit_of(char c, std::size_t n) {
    const int slot = c == '*' ? 0 : c == '_' ? 3 : 6;
    return static_cast<uint8_t>(1u << (slot + static_cast<int>(std::min<std::size_t>(n, 3)) - 1));
}

// A memo passed in must have been made for this same text, since its marks are bare positions. It
// may be null.
std::optional<EmphasisClose> find_emphasis_close(std::string_view text, std::size_t p, char c, std::size_t n,
                                                 EmphasisCloseMemo* memo) {
    return find_close(text, p, c, n, memo);
}

// Decodes the reference whose "&" is at pos and returns its UTF-8 text with the position after the
// ";". nullopt means the "&" is ordinary text; callers then copy it unchanged.
std::optional<DecodedEntity> decode_entity(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || text[pos] != '&') return std::nullopt;
    std::size_t i = pos + 1;
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) ++i;
        const std::size_t digits_begin = i;
        uint32_t value = 0;
        while (i < text.size() && (hex ? util::is_hex_digit(text[i]) : util::is_ascii_digit(text[i]))) {
            // An eighth digit fails the reference, leading zeros included. Seven hex digits stay
            // below 2 to the power 28, so value cannot overflow.
            if (i - digits_begin == 7) return std::nullopt;
            value = value * (hex ? 16 : 10) + hex_value(text[i]);
            ++i;
        }
        if (i == digits_begin || i >= text.size() || text[i] != ';') return std::nullopt;
        // Zero, surrogates and values beyond the Unicode range are not refused but become U+FFFD,
        // so "&#0;" still decodes.
        const bool replaced = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF);
        return DecodedEntity{utf8_encode(replaced ? 0xFFFD : value), i + 1};
    }
    const std::size_t name_begin = i;
    while (i < text.size() && util::is_ascii_alnum(text[i])) {
        // Bounds the scan when a long word follows an "&".
        if (i - name_begin == 32) return std::nullopt;
        ++i;
    }
    if (i == name_begin || i >= text.size() || text[i] != ';') return std::nullopt;
    const std::string_view name = text.substr(name_begin, i - name_begin);
    const auto it = std::lower_bound(kNamedReferences.begin(), kNamedReferences.end(), name,
                                     [](const NamedReference& r, std::string_view n) { return r.name < n; });
    if (it == kNamedReferences.end() || it->name != name) return std::nullopt;
    return DecodedEntity{utf8_encode(it->code_point), i + 1};
}

// "Hello, World!" becomes "hello-world". Other ASCII punctuation is dropped and blanks are not
// merged, so "a & b" gives "a--b". Bytes of non-ASCII characters are kept without changing case.
// Equal headings give equal slugs, and a heading of dropped characters alone gives an empty one.
std::string slugify_heading(std::string_view text) {
    std::string slug;
    slug.reserve(text.size());
    for (const char c : text) {
        if (util::is_ascii_alnum(c)) {
            slug += util::ascii_lower(c);
        } else if (static_cast<unsigned char>(c) >= 0x80 || c == '-' || c == '_') {
            slug += c;
        } else if (c == ' ' || c == '\t') {
            slug += '-';
        }
    }
    return slug;
}

}  // namespace ui2::md
