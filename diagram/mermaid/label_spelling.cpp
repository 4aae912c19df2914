/*
 * Rewrites label text so that Mermaid, Markdown or HTML reads special characters as literal ones,
 * and compares labels by what they decode to. The work is done byte by byte: a character that
 * would be taken for markup becomes a code such as #lt;, while other bytes, UTF-8 included, pass
 * through. Where a caller holds byte positions, a map from input to output offsets is built in the
 * same walk. The functions share no state, so they need no order of calls.
 */
#include "diagram/mermaid/label_spelling.hpp"

#include "diagram/text/html_char_ref.hpp"
#include "diagram/text/html_tokenizer.hpp"
#include "diagram/classdiag/label_spelling_tildes.hpp"
#include "diagram/text/mermaid_label_text.hpp"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace diagram::mermaid {
namespace {

// ispunct in the C locale.
bool is_ascii_punct(char c) noexcept {
    // The cast keeps UTF-8 lead and continuation bytes above 0x7E, where a signed char would be
    // negative; they never count as punctuation.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x21 && u <= 0x7E && !html::is_ascii_alnum(c);
}

// The index must be that of an ampersand inside the text. Even for the last byte, amp + 1 equals
// the size, which substr accepts.
bool starts_reference_at(std::string_view text, std::size_t amp) {
    return html::starts_char_ref(text.substr(amp + 1));
}

bool forces_quotes(char c) noexcept {
    constexpr std::string_view kForcing = "[](){}|>\\/;@";
    return kForcing.find(c) != std::string_view::npos;
}

}  // namespace

// With a map, each input byte gets one entry: the output offset where its replacement begins. For
// a<b the result is a#lt;b and the map is 0, 1, 5.
std::string escape_class_label_mapped(std::string_view text, std::vector<std::size_t>* map) {
    std::string out;
    out.reserve(text.size());
    if (map) {
        map->clear();
        map->reserve(text.size());
    }
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t before = out.size();
        std::size_t used = 1;
        // An escaped tilde is two input bytes for one code, so both bytes map to the start of that
        // code and the map stays as long as the input.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '~') {
            out.append("#126;");
            used = 2;
        } else if (c == '<') {
            out.append("#lt;");
        } else if (c == '&' && starts_reference_at(text, i)) {
            out.append("#amp;");
        } else if (c == '#' && entity_code_length(text, i) > 0) {
            // A number sign is replaced only where an entity code would be read, so a lone one
            // stays as typed.
            out.append("#35;");
        } else {
            out.push_back(c);
        }
        if (map) map->insert(map->end(), used, before);
        i += used;
    }
    return out;
}

std::string escape_class_label(std::string_view text) { return escape_class_label_mapped(text, nullptr); }

// Only the last character matters here: a final star becomes #42; and a final dollar sign becomes
// #36;, so neither can be read as a classifier.
std::string escape_classifier_ending(std::string text) {
    if (text.empty()) return text;
    if (text.back() == '*') {
        // A backslash already before the star goes with it, since the code needs no escape and the
        // backslash would otherwise show.
        const bool escaped = text.size() >= 2 && text[text.size() - 2] == '\\';
        text.erase(text.size() - (escaped ? 2 : 1));
        text.append("#42;");
    } else if (text.back() == '$') {
        text.back() = '#';
        text.append("36;");
    }
    return text;
}

// An escape pair becomes the decimal code of its second character, so a backslash and a star give
// #42;. A backslash before anything else, or at the end, stands for itself and gives #92;.
std::string backslash_escapes_to_entity_codes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 < text.size() && is_ascii_punct(text[i + 1])) {
            // Punctuation ends at 126, so three digits are the most written; to_chars adds no
            // terminator, hence the append up to r.ptr.
            char digits[4];
            const auto r = std::to_chars(digits, digits + sizeof digits,
                                         static_cast<int>(static_cast<unsigned char>(text[i + 1])));
            out.push_back('#');
            out.append(digits, r.ptr);
            out.push_back(';');
            ++i;
        } else {
            out.append("#92;");
        }
    }
    return out;
}

// Both pointers are optional. The offsets are positions in the input and are rewritten in place to
// positions in the output. If both tildes of List~int~ are classified as brackets, each becomes a
// four-byte reference and offset 5 moves to 8.
std::string class_label_to_markdown_html(std::string_view text, bool decode_codes,
                                         std::vector<std::size_t>* offsets, std::vector<bool>* marker_bits) {
    const std::vector<std::int8_t> marks = classdiag::classify_generic_tildes(text);
    std::string out;
    out.reserve(text.size() + 8);
    std::vector<std::size_t> map;
    map.reserve(text.size() + 1);
    std::vector<std::size_t> markers;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t before = out.size();
        if (decode_codes && c == '#') {
            if (const std::size_t len = entity_code_length(text, i)) {
                out.append(entity_code_to_reference(text.substr(i, len)));
                // All bytes of a code map to the start of its reference, so an offset inside the
                // code cannot land in the middle of the reference.
                map.insert(map.end(), len, before);
                i += len;
                continue;
            }
        }
        if (c == '>') {
            out.append("&gt;");
        } else if (c == '<') {
            out.append("&lt;");
        } else if (c == '~' && marks[i] != 0) {
            markers.push_back(before);
            out.append(marks[i] > 0 ? "&lt;" : "&gt;");
        } else {
            out.push_back(c);
        }
        map.push_back(before);
        ++i;
    }
    // The extra entry lets an offset equal to the input size map to the output size; larger ones
    // are clamped to the same value.
    map.push_back(out.size());
    if (offsets) {
        for (std::size_t& p : *offsets) p = p < map.size() ? map[p] : out.size();
    }
    if (marker_bits) {
        // Only the first byte of each reference made from a tilde is marked, which tells it apart
        // from a reference made from a typed bracket.
        marker_bits->assign(out.size(), false);
        for (std::size_t p : markers) (*marker_bits)[p] = true;
    }
    return out;
}

// Entity codes are first turned into HTML references, so a code and the equivalent reference reach
// the tokenizer in one form.
std::string label_comparison_text(std::string_view text) {
    std::string html;
    html.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '#') {
            if (const std::size_t len = entity_code_length(text, i)) {
                html.append(entity_code_to_reference(text.substr(i, len)));
                i += len;
                continue;
            }
        }
        html.push_back(text[i++]);
    }
    std::string out;
    for (const html::Token& token : html::tokenize(html)) out.append(token.text);
    return out;
}

bool labels_differ(std::string_view a, std::string_view b) {
    if (a == b) return false;
    return label_comparison_text(a) != label_comparison_text(b);
}

std::string escape_markdown_string_text(std::string_view text, LabelTextMode kind) {
    const std::string e = escape_quoted_label_text(text, kind);
    std::string out;
    out.reserve(e.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
        const char c = e[i];
        if (c == '\\' && i + 1 < e.size() && e[i + 1] == '`') {
            // The backtick closes a Markdown string, so it is coded even when escaped, and its
            // backslash is dropped.
            out.append("#96;");
            ++i;
        } else if (c == '\\' && i + 1 < e.size() && is_ascii_punct(e[i + 1])) {
            // Other escape pairs are copied whole. After a doubled backslash, a backtick is thus
            // seen as unescaped and is coded by the next branch.
            out.push_back(c);
            out.push_back(e[++i]);
        } else if (c == '`') {
            out.append("#96;");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string markdown_string_literal(std::string_view text) {
    return "\"`" + escape_markdown_string_text(text, LabelTextMode::markdown_variant_2) + "`\"";
}

// Markdown labels are quoted in every case, an empty plain label in none. The test runs on the
// escaped text, so the semicolon of an entity code is itself enough to force quotes.
std::string quote_label_if_needed(std::string_view text, bool markdown) {
    if (markdown) return "\"`" + escape_markdown_string_text(text, LabelTextMode::markdown) + "`\"";
    std::string e = escape_quoted_label_text(text, LabelTextMode::html);
    if (e.empty()) return e;
    for (char c : e) {
        if (forces_quotes(c)) return "\"" + e + "\"";
    }
    return e;
}

// Four significant digits without trailing zeros: 12.3456 gives 12.35, and 10000 gives 1e+04.
std::string format_compact_number(float value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                 std::chars_format::general, 4);
    if (r.ec != std::errc{}) return {};
    return std::string(buffer, r.ptr);
}

}  // namespace diagram::mermaid

namespace diagram {

// Works in place and leaves everything before from untouched. A leading visibility sign gets a
// backslash; after that, only a bracket that starts a tag and an ampersand that starts a reference
// are replaced.
void escape_member_markup(std::string& text, std::size_t from) {
    if (from >= text.size()) return;
    const char first = text[from];
    if (first == '+' || first == '-' || first == '#' || first == '~') text.insert(from, 1, '\\');
    for (std::size_t p = from; p < text.size();) {
        // This view points into text and is invalid after an edit, so it is taken anew on each
        // turn.
        const std::string_view rest = std::string_view(text).substr(p + 1);
        if (text[p] == '<' && html::starts_tag(rest)) {
            text.replace(p, 1, "&lt;");
            // The steps of 4 and 5 jump over the reference just written; otherwise its own
            // ampersand would be escaped again.
            p += 4;
        } else if (text[p] == '&' && html::starts_char_ref(rest)) {
            text.insert(p + 1, "amp;");
            p += 5;
        } else {
            ++p;
        }
    }
}

}  // namespace diagram
