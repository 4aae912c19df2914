/*
 * Turns label markup into normalized markup or plain text, and splits the inside of a tag into
 * attributes. Both text conversions walk the tokens of the tokenizer and differ in what they keep:
 * one writes tags and raw parts back, the other drops them. Attribute values pass through the
 * plain text conversion.
 */
#include "diagram/text/html_conversions.hpp"

#include "diagram/text/html_char_ref.hpp"
#include "diagram/text/html_tokenizer.hpp"

namespace diagram::html {

namespace {

constexpr bool is_attr_space(char c) noexcept {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// Text without these bytes is one text token as written, and stays as it is.
bool is_plain(std::string_view text) noexcept { return text.find_first_of("<&\n") == std::string_view::npos; }

}  // namespace

std::string normalize_text(std::string_view text) {
    if (is_plain(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (const Token& token : tokenize(text)) {
        switch (token.kind) {
            case TokenKind::text:
                // Token text is already decoded, so it must be escaped again where it would read
                // as markup. `&#65;` comes out as `A`, while `&lt;b` decodes to `<b` and is
                // written as `&lt;b` once more.
                append_escaped_text(token.text, out);
                break;
            case TokenKind::line_break:
                out.push_back('\n');
                break;
            case TokenKind::unlisted_ref:
            case TokenKind::start_tag:
            case TokenKind::end_tag:
            case TokenKind::raw:
                out.append(token.text);
                break;
        }
    }
    return out;
}

std::string to_plain_text(std::string_view text) {
    if (is_plain(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (const Token& token : tokenize(text)) {
        switch (token.kind) {
            case TokenKind::text:
            case TokenKind::unlisted_ref:
                // A reference with an unlisted name has no decoded form, so it stays visible as
                // written.
                out.append(token.text);
                break;
            case TokenKind::line_break:
                out.push_back('\n');
                break;
            case TokenKind::start_tag:
            case TokenKind::end_tag:
            // Raw tokens hold comments and the content of elements such as script, which are not
            // part of the visible text.
            case TokenKind::raw:
                break;
        }
    }
    return out;
}

std::vector<Attribute> parse_attributes(std::string_view text) {
    std::vector<Attribute> attributes;
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (;;) {
        while (i < n && (is_attr_space(text[i]) || text[i] == '/')) ++i;
        if (i >= n) return attributes;
        // The first byte is taken whatever it is, even `=`, so each round moves forward.
        const std::size_t name_begin = i++;
        while (i < n && !is_attr_space(text[i]) && text[i] != '/' && text[i] != '=') ++i;
        Attribute attribute;
        attribute.name.assign(text.substr(name_begin, i - name_begin));
        for (char& c : attribute.name) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        while (i < n && is_attr_space(text[i])) ++i;
        // Blanks around the equals sign are allowed. Without the sign the attribute is stored with
        // no value assigned.
        if (i < n && text[i] == '=') {
            ++i;
            while (i < n && is_attr_space(text[i])) ++i;
            std::string_view value;
            if (i < n && (text[i] == '"' || text[i] == '\'')) {
                const std::size_t close = text.find(text[i], i + 1);
                if (close == std::string_view::npos) {
                    // A quote that is not closed takes the rest of the text as its value.
                    value = text.substr(i + 1);
                    i = n;
                } else {
                    value = text.substr(i + 1, close - i - 1);
                    i = close + 1;
                }
            } else {
                // Only a blank ends an unquoted value, so the slash in `href=a/b` belongs to it.
                const std::size_t begin = i;
                while (i < n && !is_attr_space(text[i])) ++i;
                value = text.substr(begin, i - begin);
            }
            // Decodes references in the value, and also removes whatever reads as a tag there.
            attribute.value = to_plain_text(value);
        }
        attributes.push_back(std::move(attribute));
    }
}

}  // namespace diagram::html
