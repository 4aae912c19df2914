/*
 * Splits label text into decoded text, line breaks, tags, unlisted references and raw parts.
 * tokenize calls step until the position reaches the end, and each step consumes at least one byte
 * and appends what it found to the shared token list. step chooses by the byte at the position and
 * leaves tags to read_tag and other bracketed constructs to raw_through_gt. Malformed input is no
 * error: it ends up as text or raw tokens.
 */
#include "diagram/text/html_tokenizer.hpp"

#include "diagram/text/html_char_ref.hpp"

#include <array>
#include <ui2/utf8.hpp>

namespace diagram::html {

namespace {

constexpr bool is_tag_space(char c) noexcept {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

constexpr char to_lower_ascii(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = to_lower_ascii(c);
    return out;
}

constexpr std::array<std::string_view, 10> kRawTextElements{
    "xmp", "style", "title", "iframe", "script", "noembed", "noframes", "noscript", "textarea", "plaintext",
};

bool is_raw_text_element(std::string_view lowered) noexcept {
    for (std::string_view name : kRawTextElements) {
        if (name == lowered) return true;
    }
    return false;
}

// Folds only the first argument, so the second must already be lower case.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view lowered) noexcept {
    if (a.size() != lowered.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_lower_ascii(a[i]) != lowered[i]) return false;
    }
    return true;
}

// Extends the last text token when there is one, so `a&amp;b` gives a single token `a&b` although
// it is read in three steps.
void append_to_text(std::vector<Token>& tokens, std::string_view bytes) {
    if (tokens.empty() || tokens.back().kind != TokenKind::text) {
        tokens.emplace_back();
    }
    tokens.back().text.append(bytes);
}

void push_token(std::vector<Token>& tokens, TokenKind kind, std::string_view text) {
    Token token;
    token.kind = kind;
    token.text.assign(text);
    tokens.push_back(std::move(token));
}

}  // namespace

// Expects the position on a `<` whose tag name starts with a letter. It scans to the closing `>`,
// emits the tag, and for a raw-text element also emits its content.
void Tokenizer::read_tag(bool is_end_tag) {
    const std::string_view in(data, length);
    const std::size_t lt = position;
    const std::size_t name_begin = lt + (is_end_tag ? 2 : 1);
    std::size_t i = name_begin;
    while (i < length && !is_tag_space(in[i]) && in[i] != '/' && in[i] != '>') ++i;
    const std::size_t name_end = i;

    // A tag that does not close turns everything from its `<` to the end of the input into one raw
    // token.
    auto unterminated = [&] {
        push_token(tokens, TokenKind::raw, in.substr(lt));
        position = length;
    };

    for (;;) {
        if (i >= length) return unterminated();
        while (i < length && (is_tag_space(in[i]) || in[i] == '/')) ++i;
        if (i >= length) return unterminated();
        // Quoted values are skipped whole further down, so the `>` inside `<a title="x>y">` does
        // not end the tag.
        if (in[i] == '>') break;
        // Attribute name: its first byte is taken whatever it is.
        ++i;
        while (i < length && !is_tag_space(in[i]) && in[i] != '/' && in[i] != '=' && in[i] != '>') ++i;
        while (i < length && is_tag_space(in[i])) ++i;
        // An attribute without a value goes back to the top, where the end of input and the
        // closing `>` are handled.
        if (i >= length || in[i] != '=') continue;
        ++i;
        while (i < length && is_tag_space(in[i])) ++i;
        if (i >= length) continue;
        if (in[i] == '"' || in[i] == '\'') {
            const std::size_t close = in.find(in[i], i + 1);
            if (close == std::string_view::npos) return unterminated();
            i = close + 1;
        } else {
            while (i < length && !is_tag_space(in[i]) && in[i] != '>') ++i;
        }
    }

    const std::size_t gt = i;
    std::string name = lower_ascii(in.substr(name_begin, name_end - name_begin));
    const std::string_view tag_text = in.substr(lt, gt + 1 - lt);
    position = gt + 1;
    // Covers `<br/>`, `<BR>` and `</br>` alike, since the name is lowered and stops at a slash.
    // The token keeps the tag as written.
    if (name == "br") {
        push_token(tokens, TokenKind::line_break, tag_text);
        return;
    }
    Token token;
    token.kind = is_end_tag ? TokenKind::end_tag : TokenKind::start_tag;
    token.text.assign(tag_text);
    // Keeps the source between the name and `>` undecoded.
    if (!is_end_tag) token.attributes.assign(in.substr(name_end, gt - name_end));
    // Must be evaluated before the name is moved into the token.
    const bool raw_text = !is_end_tag && is_raw_text_element(name);
    token.name = std::move(name);
    tokens.push_back(std::move(token));
    if (!raw_text) return;

    // Raw-text content runs to the element's own end tag, in any case.
    const std::string_view element = tokens.back().name;
    // The element name is a view into the last token, and pushing a token can move the list's
    // storage. The search therefore has to finish before the pushes below.
    std::size_t search = position;
    std::size_t found = std::string_view::npos;
    while (search < length) {
        const std::size_t candidate = in.find("</", search);
        if (candidate == std::string_view::npos) break;
        // Index just past the name in the candidate end tag. The byte there must end the name, so
        // `</styles>` does not close a style element; the bounds test comes first because the
        // input may end right there.
        const std::size_t after = candidate + 2 + element.size();
        if (after <= length && equals_ignoring_ascii_case(in.substr(candidate + 2, element.size()), element) &&
            (after == length || is_tag_space(in[after]) || in[after] == '/' || in[after] == '>')) {
            found = candidate;
            break;
        }
        search = candidate + 1;
    }
    // Without a matching end tag the rest of the input is the element's content.
    if (found == std::string_view::npos) {
        if (position < length) push_token(tokens, TokenKind::raw, in.substr(position));
        position = length;
        return;
    }
    // Empty content produces no raw token. The position stops on the end tag, which the next step
    // reads as an ordinary tag.
    if (found > position) {
        push_token(tokens, TokenKind::raw, in.substr(position, found - position));
        position = found;
    }
}

// The token starts at the current position; `from` only says where the search for `>` begins.
// Without a `>` it takes the rest of the input.
void Tokenizer::raw_through_gt(std::size_t from) {
    const std::string_view text(data, length);
    const std::size_t gt = text.find('>', from);
    const std::size_t end = gt == std::string_view::npos ? length : gt + 1;
    push_token(tokens, TokenKind::raw, text.substr(position, end - position));
    position = end;
}

void Tokenizer::step() {
    const std::string_view text(data, length);
    const std::size_t n = length;
    const std::size_t p = position;
    const char c = text[p];
    if (c == '\n') {
        push_token(tokens, TokenKind::line_break, "\n");
        position = p + 1;
    } else if (c == '&') {
        // The reference length leaves out the ampersand, hence the extra 1 below: `&#65;` has
        // length 4 and moves the position by 5.
        const CharRef ref = parse_char_ref(text.substr(p + 1));
        switch (ref.kind) {
            case CharRefKind::none:
                // Only the ampersand is consumed, so the bytes after it are read by the usual
                // rules.
                append_to_text(tokens, "&");
                position = p + 1;
                break;
            case CharRefKind::numeric: {
                std::string encoded;
                ui2::utf8_append(ref.code_point, encoded);
                append_to_text(tokens, encoded);
                position = p + 1 + ref.length;
                break;
            }
            case CharRefKind::named:
                append_to_text(tokens, ref.text);
                position = p + 1 + ref.length;
                break;
            case CharRefKind::unlisted_name:
                push_token(tokens, TokenKind::unlisted_ref, text.substr(p, 1 + ref.length));
                position = p + 1 + ref.length;
                break;
        }
    } else if (c == '<') {
        if (p + 1 >= n) {
            append_to_text(tokens, "<");
            position = p + 1;
            return;
        }
        const char d = text[p + 1];
        if (is_ascii_letter(d)) {
            read_tag(false);
        } else if (d == '/') {
            if (p + 2 >= n) {
                append_to_text(tokens, "</");
                position = p + 2;
            } else if (is_ascii_letter(text[p + 2])) {
                read_tag(true);
            } else {
                // The search begins right after the slash, so `</>` is taken whole.
                raw_through_gt(p + 2);
            }
        } else if (d == '!') {
            if (p + 4 <= n && text.compare(p, 4, "<!--") == 0) {
                std::size_t end;
                if (p + 4 == n) {
                    end = n;
                } else if (text[p + 4] == '>') {
                    // `<!-->` is a complete comment, as is `<!--->` in the next branch. Their
                    // closing dashes overlap the opening ones, so the search for `-->` from p + 4
                    // would run past them.
                    end = p + 5;
                } else if (p + 5 < n && text[p + 4] == '-' && text[p + 5] == '>') {
                    end = p + 6;
                } else {
                    const std::size_t close = text.find("-->", p + 4);
                    end = close == std::string_view::npos ? n : close + 3;
                }
                push_token(tokens, TokenKind::raw, text.substr(p, end - p));
                position = end;
            } else {
                raw_through_gt(p + 1);
            }
        } else if (d == '?') {
            raw_through_gt(p + 1);
        } else {
            // A `<` that opens nothing is text, as in `a < b`.
            append_to_text(tokens, "<");
            position = p + 1;
        }
    } else {
        // A run of ordinary bytes at once.
        std::size_t e = p + 1;
        while (e < n && text[e] != '\n' && text[e] != '&' && text[e] != '<') ++e;
        append_to_text(tokens, text.substr(p, e - p));
        position = e;
    }
}

std::vector<Token> tokenize(std::string_view text) {
    Tokenizer t;
    t.length = text.size();
    // The tokenizer only points at the caller's text, which must stay alive until the loop ends;
    // the tokens hold copies.
    t.data = text.data();
    while (t.position < t.length) t.step();
    return std::move(t.tokens);
}

}  // namespace diagram::html
