/*
 * Converts label text between its written notations and its decoded form, and finds icon words in
 * it. The first part handles backslash escapes, quoting and icons; the second handles Mermaid
 * codes such as `#quot;`. Decoding turns codes into HTML references and leaves their meaning to
 * the HTML functions, while escaping walks HTML tokens and writes codes for what would otherwise
 * be misread. Both directions use entity_code_length to decide what counts as a code, so a change
 * there affects reading and writing together.
 */
#include "diagram/text/label_text.hpp"

#include "diagram/text/html_char_ref.hpp"
#include "diagram/text/html_conversions.hpp"
#include "diagram/text/html_tokenizer.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "diagram/mermaid/markdown_label_canonical.hpp"


namespace diagram {

namespace {

constexpr bool is_decimal(char c) noexcept { return c >= '0' && c <= '9'; }

bool all_decimal(std::string_view s) noexcept {
    for (char c : s) {
        if (!is_decimal(c)) return false;
    }
    return true;
}

}  // namespace

std::size_t line_break_tag_length(std::string_view text, std::size_t pos) noexcept {
    // The shortest tag has four bytes, so the reads up to pos + 3 are valid. Each later advance
    // checks the bounds again.
    if (pos >= text.size() || text.size() - pos <= 3) return 0;
    if (text[pos] != '<' || (text[pos + 1] != 'b' && text[pos + 1] != 'B') ||
        (text[pos + 2] != 'r' && text[pos + 2] != 'R')) {
        return 0;
    }
    std::size_t at = pos + 3;
    if (text[at] == ' ') {
        if (++at >= text.size()) return 0;
    }
    if (text[at] == '/') {
        if (++at >= text.size()) return 0;
    }
    // Counts both brackets: `<br />` returns 6.
    return text[at] == '>' ? at - pos + 1 : 0;
}

// Decodes backslash escapes and, unless told to keep them, line break tags. newline_escapes 1
// decodes `\n`, 2 also decodes a doubled backslash, and other values decode neither. `pairs` is a
// flat array of 2 * count characters, each escaped character followed by its replacement.
std::string unescape_backslash_sequences(std::string_view text, int newline_escapes, const char* pairs,
                                         std::size_t count, bool keep_line_break_tags) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char b = text[i];
        // A backslash at the very end has nothing to escape and is copied below.
        if (b == '\\' && i + 1 < n) {
            const char c = text[i + 1];
            if (c == 'n' && (newline_escapes == 1 || newline_escapes == 2)) {
                out.push_back('\n');
                i += 2;
                continue;
            }
            if (c == '\\' && newline_escapes == 2) {
                out.push_back('\\');
                i += 2;
                continue;
            }
            // The table comes after the built-in escapes, so an entry for `n` takes effect only
            // when newline_escapes is neither 1 nor 2.
            bool matched = false;
            for (std::size_t k = 0; k < count; ++k) {
                if (pairs[2 * k] == c) {
                    out.push_back(pairs[2 * k + 1]);
                    matched = true;
                    break;
                }
            }
            if (matched) {
                i += 2;
                continue;
            }
            // For an unknown escape only the backslash is consumed. The next character is read by
            // the usual rules, so a `<br>` after it can still become a newline.
            out.push_back('\\');
            ++i;
            continue;
        }
        if (b == '<' && !keep_line_break_tags) {
            if (const std::size_t len = line_break_tag_length(text, i)) {
                out.push_back('\n');
                i += len;
                continue;
            }
        }
        out.push_back(b);
        ++i;
    }
    return out;
}

std::string escape_backslashes_and_newlines(std::string_view text) {
    if (text.find_first_of("\\\n") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        // Doubling backslashes keeps a real newline, written `\n`, apart from a backslash followed
        // by the letter n, written `\\n`.
        if (c == '\\') {
            out.append("\\\\");
        } else if (c == '\n') {
            out.append("\\n");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string unescape_backslashes_and_newlines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char d = text[i + 1];
            // Other escapes keep both characters. Skipping the second character of a decoded pair
            // makes `\\n` a backslash and an n, not a newline.
            if (d == 'n' || d == '\\' || d == '"') {
                out.push_back(d == 'n' ? '\n' : d);
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

std::string strip_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') out.push_back(c);
    }
    return out;
}

std::string quote_text(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(quote);
    for (char c : text) {
        // Drops quotes and line breaks instead of escaping them, so the content cannot end the
        // quoted text early, but the original cannot be restored.
        if (c != quote && c != '\r' && c != '\n') out.push_back(c);
    }
    out.push_back(quote);
    return out;
}

std::string quote_text(std::string_view text, char quote, std::string_view subject,
                       std::vector<text::WriteNote>& notes) {
    // The note is made from the original text, since the quoted result no longer shows that
    // something was dropped.
    if (has_line_break_or_char(text, quote)) {
        notes.push_back(text::make_write_note(std::string(subject), kQuotedTextLossMessage.data(),
                                              kQuotedTextLossMessage.size()));
    }
    return quote_text(text, quote);
}

std::string quote_escaped_text(std::string_view text, char quote) {
    std::string out(1, quote);
    out += escape_backslashes_and_newlines(text);
    out.push_back(quote);
    return out;
}

std::string quote_with_backslash_escapes(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(quote);
    for (char c : text) {
        if (c == '\\') {
            out.append("\\\\");
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == quote) {
            // With `"` as the quote, `a"b` is written as `"a\"b"`.
            out.push_back('\\');
            out.push_back(c);
        } else {
            out.push_back(c);
        }
    }
    out.push_back(quote);
    return out;
}

// Decodes a written label according to its mode. The html mode keeps markup and normalizes it, the
// plain mode yields bare text, and the remaining modes go to unescape_label_text.
std::string decode_label_text(std::string_view text, LabelTextMode mode) {
    if (mode == LabelTextMode::html) {
        std::string intermediate;
        intermediate.reserve(text.size());
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == '#') {
                // Codes become HTML references first, so the normalization below treats both
                // notations alike: `#65;` turns into `&#65;` and then into `A`.
                if (const std::size_t len = mermaid::entity_code_length(text, i)) {
                    // A quote is harmless in text and must stay a quote inside
                    // a tag, where "&quot;" would no longer delimit a value.
                    const std::string_view code = text.substr(i, len);
                    if (code == "#quot;") {
                        intermediate.push_back('"');
                    } else {
                        intermediate.append(mermaid::entity_code_to_reference(code));
                    }
                    i += len;
                    continue;
                }
            }
            intermediate.push_back(text[i++]);
        }
        return html::normalize_text(intermediate);
    }
    if (mode == LabelTextMode::plain) {
        // Break tags are replaced before the codes are decoded. That order lets `#lt;br>` come out
        // as the literal text `<br>` instead of a newline.
        return mermaid::decode_entity_codes(unescape_backslash_sequences(text, 0, nullptr, 0, false));
    }
    return mermaid::unescape_label_text(text, mode).text;
}

namespace {

constexpr bool is_icon_name_char(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Length of the icon words starting at pos (0: none); name_start gets where NAME begins.
std::size_t icon_words_at(std::string_view text, std::size_t pos, std::size_t& name_start) noexcept {
    // The words must start at a boundary, so the `fa` in `sofa:fa-x` is not an icon.
    if (pos > 0 && (is_icon_name_char(text[pos - 1]) || text[pos - 1] == ':')) return 0;
    if (text.substr(pos, 2) != "fa") return 0;
    std::size_t at = pos + 2;
    // One style letter may follow `fa`. For `fas:fa-car` at position 0, the name starts at 7 and
    // the length is 10.
    if (at < text.size() && std::string_view("bsrldk").find(text[at]) != std::string_view::npos) ++at;
    if (text.substr(at, 4) != ":fa-") return 0;
    at += 4;
    name_start = at;
    while (at < text.size() && is_icon_name_char(text[at])) ++at;
    // The prefix without a name is no icon.
    return at == name_start ? 0 : at - pos;
}

}  // namespace

std::vector<LabelIcon> find_label_icons(std::string_view text) {
    std::vector<LabelIcon> out;
    for (std::size_t pos = text.find('f'); pos != std::string_view::npos; pos = text.find('f', pos)) {
        std::size_t name_start = 0;
        const std::size_t length = icon_words_at(text, pos, name_start);
        if (length == 0) {
            ++pos;
            continue;
        }
        out.push_back({pos, length, text.substr(name_start, pos + length - name_start)});
        // Jumps over the whole match, so an `f` inside an icon name is not tried as a new start.
        pos += length;
    }
    return out;
}

bool has_label_icons(std::string_view text) noexcept {
    // Looks for the distinctive middle part and steps back two or three bytes, the length of `fa`
    // without and with a style letter. The test against `pos` keeps the start from going below
    // zero.
    for (std::size_t pos = text.find(":fa-"); pos != std::string_view::npos; pos = text.find(":fa-", pos + 1)) {
        std::size_t name_start = 0;
        for (std::size_t back = 2; back <= 3 && back <= pos; ++back) {
            if (icon_words_at(text, pos - back, name_start) != 0) return true;
        }
    }
    return false;
}

}  // namespace diagram

namespace diagram::mermaid {

namespace {

// End of the run of bytes from i on that no Mermaid label rule rewrites.
std::size_t plain_run_end(std::string_view text, std::size_t i) noexcept {
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n' || c == '<' || c == '&' || c == '"' || c == '#') break;
        ++i;
    }
    return i;
}

void append_code_escape(char c, std::string& out) {
    // Writes the code for a single byte ("#<decimal>;").
    const unsigned value = static_cast<unsigned char>(c);
    out.push_back('#');
    if (value >= 100) out.push_back(static_cast<char>('0' + value / 100));
    if (value >= 10) out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
    out.push_back(';');
}

// Start tags, end tags and raw tokens: written as they are, with newlines,
// quotes and code starts escaped, and numeric references turned into codes.
void append_markup_token(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '&' && i + 1 < text.size() && text[i + 1] == '#') {
            const std::size_t len = entity_code_length(text, i + 1);
            // The digits lie between `#` and `;`, hence the length minus 2. `&#34;` is written as
            // `#34;` and five bytes are consumed. Other references fall through to the byte rules
            // below.
            if (len != 0 && all_decimal(text.substr(i + 2, len - 2))) {
                out.append(text.substr(i + 1, len));
                i += 1 + len;
                continue;
            }
        }
        if (c == '\n') {
            out.append("<br>");
        } else if (c == '"') {
            // A bare double quote, even one around an attribute value, would end a label that is
            // itself in double quotes.
            out.append("#quot;");
        } else if (c == '#' && entity_code_length(text, i) != 0) {
            out.append("#35;");
        } else {
            out.push_back(c);
        }
        ++i;
    }
}

}  // namespace

// Returns the length of the code at pos including `#` and `;`, or 0 if there is none: `#35;` gives
// 4. An empty name or a missing semicolon is no code, so such a `#` is ordinary text.
std::size_t entity_code_length(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size() || text[pos] != '#' || pos + 1 >= text.size()) return 0;
    std::size_t i = pos + 1;
    while (i < text.size() && is_name_char(text[i])) ++i;
    if (i == pos + 1 || i >= text.size() || text[i] != ';') return 0;
    return i - pos + 1;
}

std::string entity_code_to_reference(std::string_view code) {
    // code is '#', a name, ';'.
    const std::string_view name = code.size() >= 2 ? code.substr(1, code.size() - 2) : std::string_view{};
    std::string out;
    out.reserve(code.size() + 2);
    // Decimal codes need the `#` of a numeric reference: `#35;` becomes `&#35;`, while `#amp;`
    // becomes `&amp;`. The code must not be empty, because the substr below would throw.
    out.append(!name.empty() && all_decimal(name) ? "&#" : "&");
    out.append(code.substr(1));
    return out;
}

std::string decode_entity_codes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '#') {
            if (const std::size_t len = entity_code_length(text, i)) {
                // Each code is decoded by itself, so its result cannot join the text after it into
                // a new reference: `#amp;lt;` gives `&lt;`, not `<`.
                out.append(html::to_plain_text(entity_code_to_reference(text.substr(i, len))));
                i += len;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

// Escapes decoded text for use in a label. If `offsets` is given, it receives for each input byte
// the position where its output starts: `a"b` becomes `a#quot;b` with offsets 0, 1 and 7. With
// `tag_aware`, a `<` that cannot start a tag is left as it is.
std::string escape_text_run(std::string_view text, std::vector<std::size_t>* offsets, bool tag_aware) {
    std::string out;
    out.reserve(text.size());
    if (offsets != nullptr) {
        offsets->clear();
        offsets->reserve(text.size());
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t run_end = plain_run_end(text, i);
        if (run_end > i) {
            if (offsets != nullptr) {
                for (std::size_t k = 0; k < run_end - i; ++k) offsets->push_back(out.size() + k);
            }
            out.append(text.data() + i, run_end - i);
            // The byte that stopped the run is handled in this same pass, so the end of the text
            // must be ruled out before it is read.
            i = run_end;
            if (i == text.size()) break;
        }
        if (offsets != nullptr) offsets->push_back(out.size());
        const char c = text[i];
        if (c == '<') {
            if (tag_aware && !html::starts_tag(text.substr(i + 1))) {
                out.push_back(c);
            } else {
                out.append("#lt;");
            }
        } else if (c == '&' && html::starts_char_ref(text.substr(i + 1))) {
            out.append("#amp;");
        } else if (c == '"') {
            out.append("#quot;");
        } else if (c == '#' && entity_code_length(text, i) != 0) {
            out.append("#35;");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Writes decoded label text in the notation of the given mode. Plain text is escaped byte by byte,
// while the other modes split it into HTML tokens, so that markup is kept and only the text
// between it is fully escaped.
std::string escape_label_text(std::string_view text, LabelTextMode mode) {
    std::string out;
    out.reserve(text.size());
    if (mode == LabelTextMode::plain) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t run_end = plain_run_end(text, i);
            if (run_end > i) {
                out.append(text.data() + i, run_end - i);
                i = run_end;
                if (i == text.size()) break;
            }
            const char c = text[i];
            if (c == '\n') {
                out.append("<br>");
            } else if (c == '<' && line_break_tag_length(text, i) != 0) {
                out.append("#lt;");
            } else if (c == '"') {
                out.append("#quot;");
            } else if (c == '#' && entity_code_length(text, i) != 0) {
                out.append("#35;");
            } else {
                out.push_back(c);
            }
        }
        return out;
    }
    // These two modes leave a `<` bare when no tag can start there; the others write each `<` in
    // text as a code.
    const bool tag_aware = mode == LabelTextMode::markdown_variant_2 || mode == LabelTextMode::markdown_variant_3;
    // Without these bytes the text is a single text token as written.
    if (text.find_first_of("<&\n") == std::string_view::npos) return escape_text_run(text, nullptr, tag_aware);
    for (const html::Token& token : html::tokenize(text)) {
        switch (token.kind) {
            case html::TokenKind::text:
                out.append(escape_text_run(token.text, nullptr, tag_aware));
                break;
            case html::TokenKind::unlisted_ref: {
                const std::string_view t = token.text;
                out.push_back('#');
                // Drops the ampersand, and a `#` right after it, because a `#` has just been
                // written: `&foo;` becomes `#foo;`.
                out.append(t.substr(t.size() >= 2 && t[0] == '&' && t[1] == '#' ? 2 : 1));
                break;
            }
            case html::TokenKind::line_break:
                // Newlines and all spellings of the break tag come out in this one form.
                out.append("<br>");
                break;
            case html::TokenKind::start_tag:
            case html::TokenKind::end_tag:
            case html::TokenKind::raw:
                append_markup_token(token.text, out);
                break;
        }
    }
    return out;
}

std::string quote_escaped_label(std::string_view text, LabelTextMode mode, char quote) {
    std::string escaped = escape_label_text(text, mode);
    std::string out;
    out.reserve(escaped.size() + 2);
    out.push_back(quote);
    out.append(escaped);
    out.push_back(quote);
    return out;
}

// Escapes a label that will stand between quotes. Beyond the rules of the mode, it protects
// backslashes that could be read as part of an escape.
std::string escape_quoted_label_text(std::string_view text, LabelTextMode mode) {
    const std::string e = escape_label_text(text, mode);
    std::string out;
    out.reserve(e.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
        // Before an `n` the backslash would look like a newline escape, and at the end it would
        // stand directly before the closing quote. `C:\new` is written as `C:#92;new`; other
        // backslashes stay.
        if (e[i] == '\\' && (i + 1 == e.size() || e[i + 1] == 'n')) {
            out.append("#92;");
        } else {
            out.push_back(e[i]);
        }
    }
    return out;
}

std::string quote_escaped_label_guarded(std::string_view text, char quote) {
    std::string escaped = escape_quoted_label_text(text, LabelTextMode::html);
    std::string out;
    out.reserve(escaped.size() + 2);
    out.push_back(quote);
    out.append(escaped);
    out.push_back(quote);
    return out;
}

std::string escape_chars_as_codes(std::string_view text, const CodePredicate& predicate) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Codes already in the text are copied whole, so the predicate is not asked about their
        // characters and they are not escaped twice.
        if (const std::size_t len = entity_code_length(text, i)) {
            out.append(text.substr(i, len));
            i += len;
            continue;
        }
        // The predicate gets the whole text and the position, so it can look at neighbouring
        // bytes. An empty predicate escapes nothing.
        if (predicate && predicate(text, i)) {
            append_code_escape(text[i], out);
        } else {
            out.push_back(text[i]);
        }
        ++i;
    }
    return out;
}

// Escapes text that has to stay on one line. Each `#` and `;` is coded, whether or not it forms a
// code, so `a;b` becomes `a#59;b`. The single pass over the input keeps the semicolons of written
// codes from being escaped again.
std::string escape_line_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            out.append("<br>");
        } else if (c == '\r') {
            out.append("#13;");  // the readers end a line there
        } else if (c == '<' && line_break_tag_length(text, i) != 0) {
            out.append("#lt;");
        } else if (c == '#') {
            out.append("#35;");
        } else if (c == ';') {
            out.append("#59;");
        } else if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out.append("#37;");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Escapes only double quotes and `#` signs that start a code; newlines and `<` pass through
// unchanged.
std::string escape_argument_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            out.append("#quot;");
        } else if (c == '#' && entity_code_length(text, i) != 0) {
            out.append("#35;");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace diagram::mermaid
