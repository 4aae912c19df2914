/*
 * Reads HTML tags embedded in inline text. parse_html_tag turns the bytes at a "<" into an HtmlTag
 * that holds offsets into that text, so the later steps (reading attributes, building an image,
 * searching for the closing tag) must be given the same text. Closing tags are found by counting
 * nested tags of one name, and ClosingTagMemo keeps the counts of failed searches so that a series
 * of unclosed tags need not be walked again from each one. Tag and attribute names are lower-cased
 * while they are read, which the style table relies on.
 */
#include "ui2/md/inline_html.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "ui2/md/inline_parser.hpp"
#include "util/text.hpp"

namespace ui2::md {
namespace {

// Tab, newline and space: the blanks inside tags.
bool is_tag_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

struct TagStyleEntry {
    std::string_view name;
    SpanStyle bits;
};

// Names must stay in ascending order, because tag_style bisects the table. An entry with None is a
// known tag that adds no style: the inline parser drops the tag and parses its content, whereas it
// leaves a name missing from the table as text.
constexpr std::array<TagStyleEntry, 24> kTagStyles{{
    {"abbr", SpanStyle::None},      {"b", SpanStyle::Bold},          {"big", SpanStyle::Big},
    {"center", SpanStyle::Center},  {"cite", SpanStyle::Italic},     {"del", SpanStyle::Strike},
    {"div", SpanStyle::None},       {"em", SpanStyle::Italic},       {"i", SpanStyle::Italic},
    {"ins", SpanStyle::Underline},  {"kbd", SpanStyle::Kbd},         {"mark", SpanStyle::Mark},
    {"q", SpanStyle::None},         {"s", SpanStyle::Strike},        {"samp", SpanStyle::Samp},
    {"small", SpanStyle::Small},    {"span", SpanStyle::None},       {"strike", SpanStyle::Strike},
    {"strong", SpanStyle::Bold},    {"sub", SpanStyle::Subscript},   {"sup", SpanStyle::Superscript},
    {"tt", SpanStyle::Samp},        {"u", SpanStyle::Underline},     {"var", SpanStyle::Italic},
}};
static_assert(std::is_sorted(kTagStyles.begin(), kTagStyles.end(),
                             [](const TagStyleEntry& a, const TagStyleEntry& b) { return a.name < b.name; }));

std::size_t skip_tag_blanks(std::string_view text, std::size_t i, std::size_t limit) {
    while (i < limit && is_tag_blank(text[i])) ++i;
    return i;
}

// Attributes of an opening tag, first occurrence of a name kept, read up to
// the tag's ">".
std::vector<std::pair<std::string, std::string>> read_attributes(std::string_view text, const HtmlTag& tag) {
    std::vector<std::pair<std::string, std::string>> attributes;
    // The tag must be one that parse_html_tag found: its end is one past the closing ">", so limit
    // is the position of that ">".
    const std::size_t limit = tag.end - 1;
    std::size_t i = tag.attributes_begin;
    while (i < limit) {
        i = skip_tag_blanks(text, i, limit);
        // A ">" can turn up before limit, because parse_html_tag skips whatever stands between
        // quotes, even when the quote sits inside an unquoted value. In a=b"c>d" the value read
        // here is b"c, and reading stops at the inner ">".
        if (i >= limit || text[i] == '/' || text[i] == '>') break;
        const std::size_t name_begin = i;
        while (i < limit && !is_tag_blank(text[i]) && text[i] != '/' && text[i] != '=' && text[i] != '>') ++i;
        if (i == name_begin) {  // a stray "="
            ++i;
            continue;
        }
        std::string name(text.substr(name_begin, i - name_begin));
        for (char& c : name) c = util::ascii_lower(c);
        i = skip_tag_blanks(text, i, limit);
        // Stays empty for an attribute written without "=".
        std::string_view value;
        if (i < limit && text[i] == '=') {
            i = skip_tag_blanks(text, i + 1, limit);
            if (i < limit && (text[i] == '"' || text[i] == '\'')) {
                // If the quote has no partner inside the tag, the value runs up to limit instead
                // of into the text after the tag.
                const std::size_t close = std::min(text.find(text[i], i + 1), limit);
                value = text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                // A slash does not end an unquoted value, so src=a/b.png is read whole.
                const std::size_t value_begin = i;
                while (i < limit && !is_tag_blank(text[i]) && text[i] != '>') ++i;
                value = text.substr(value_begin, i - value_begin);
            }
        }
        const bool known = std::any_of(attributes.begin(), attributes.end(),
                                       [&name](const auto& a) { return a.first == name; });
        if (!known) attributes.emplace_back(std::move(name), decode_attribute_value(value));
    }
    return attributes;
}

}  // namespace

// Returns an empty HtmlTag unless a whole tag, from "<" to its ">", starts at pos. The name must
// follow "<" or "</" directly, so "a < b" stays text.
HtmlTag parse_html_tag(std::string_view text, std::size_t pos) {
    if (pos + 1 >= text.size() || text[pos] != '<') return {};
    HtmlTag tag;
    std::size_t i = pos + 1;
    if (text[i] == '/') {
        tag.closing = true;
        if (++i >= text.size()) return {};
    }
    const std::size_t name_begin = i;
    while (i < text.size() && util::is_ascii_alnum(text[i])) ++i;
    if (i == name_begin) return {};
    tag.name.assign(text.substr(name_begin, i - name_begin));
    for (char& c : tag.name) c = util::ascii_lower(c);

    // A closing tag takes no attributes: just blanks may stand between its name and the ">".
    if (tag.closing) {
        i = skip_tag_blanks(text, i, text.size());
        if (i >= text.size() || text[i] != '>') return {};
        tag.end = i + 1;
        tag.found = true;
        return tag;
    }
    if (i >= text.size() || !(is_tag_blank(text[i]) || text[i] == '/' || text[i] == '>')) return {};
    tag.attributes_begin = i;
    while (i < text.size()) {
        const char c = text[i];
        // Quoted stretches are jumped over, so a "<" or ">" inside them does not end the tag. A
        // quote left open means there is no tag.
        if (c == '"' || c == '\'') {
            const std::size_t close = text.find(c, i + 1);
            if (close == std::string_view::npos) return {};
            i = close + 1;
            continue;
        }
        // Failing at a second "<" lets a caller treat the first as text and try again from the
        // later one.
        if (c == '<') return {};
        if (c == '>') {
            tag.self_closing = text[i - 1] == '/';
            tag.end = i + 1;
            tag.found = true;
            return tag;
        }
        ++i;
    }
    return {};
}

namespace {

// The closing tag search; `on_tag` sees the end of every tag named `name`
// and the nesting count after it.
template <class OnTag>
ClosingTag walk_to_closing_tag(std::string_view text, std::size_t from, std::string_view name, OnTag on_tag) {
    // Inside "code" a comment is content, so closing tags within it count. For other names
    // comments are skipped, and an unclosed one ends the search because it hides the rest of the
    // text.
    const bool skip_comments = name != "code";
    // The opening tag before `from` is already counted. In "<b>x<b>y</b></b>" the count goes 1, 2,
    // 1, 0, and the tag that brings it to 0 is the match; on_tag is not called for that one.
    int depth = 1;
    std::size_t i = text.find('<', from);
    while (i != std::string_view::npos) {
        if (skip_comments && text.compare(i, 4, "<!--") == 0) {
            const std::size_t close = text.find("-->", i + 4);
            if (close == std::string_view::npos) return {};
            i = text.find('<', close + 3);
            continue;
        }
        const HtmlTag tag = parse_html_tag(text, i);
        if (!tag.found) {
            i = text.find('<', i + 1);
            continue;
        }
        if (tag.name == name) {
            if (tag.closing) {
                if (--depth == 0) return {true, i, tag.end};
            } else if (!tag.self_closing) {
                ++depth;
            }
            on_tag(tag.end, depth);
        }
        // Going on from the tag's end passes over a "<" inside a quoted attribute.
        i = text.find('<', tag.end);
    }
    return {};
}

}  // namespace

ClosingTag find_closing_tag(std::string_view text, std::size_t from, std::string_view name) {
    return walk_to_closing_tag(text, from, name, [](std::size_t, int) {});
}

// Offsets are remembered without the text, so one memo must serve one text. It holds one failed
// search per name; a successful search is returned without being stored. For "<b><b><b>" the
// search from 3 records ends 6 and 9 with depths 2 and 3. A later call from 6 finds that the count
// after it did not go below 3, which is not under 2, so it fails without a walk.
ClosingTag ClosingTagMemo::find(std::string_view text, std::size_t from, std::string_view name) {
    auto known = std::find_if(failed_.begin(), failed_.end(), [name](const Failed& f) { return f.name == name; });
    if (known != failed_.end()) {
        // From the end of a tag the failed search read, the count starts
        // at 1 where that search had depths[k]: it reaches 0 only where that
        // search came down to depths[k] - 1.
        const auto at = std::lower_bound(known->ends.begin(), known->ends.end(), from);
        if (at != known->ends.end() && *at == from) {
            const auto k = static_cast<std::size_t>(at - known->ends.begin());
            if (known->least_after[k] >= known->depths[k]) return {};
        }
    }
    Failed search{std::string(name), {}, {}, {}};
    const ClosingTag close = walk_to_closing_tag(text, from, name, [&search](std::size_t end, int depth) {
        search.ends.push_back(end);
        search.depths.push_back(depth);
    });
    if (close.found) return close;
    // least_after[k] is the smallest depth recorded after tag k, filled from the back. The last
    // tag has nothing after it and keeps the maximum, so a search starting there is known to fail.
    // Depths 2, 3, 1 give 1, 1, maximum.
    search.least_after.assign(search.depths.size(), std::numeric_limits<int>::max());
    for (std::size_t k = search.depths.size(); k-- > 1;) {
        search.least_after[k - 1] = std::min(search.least_after[k], search.depths[k]);
    }
    if (known != failed_.end()) {
        *known = std::move(search);
    } else {
        failed_.push_back(std::move(search));
    }
    return close;
}

// An "&" that does not start a reference decode_entity knows is copied as it stands; decoding is
// done once, so "&amp;lt;" becomes "&lt;".
std::string decode_attribute_value(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        if (value[i] == '&') {
            if (std::optional<DecodedEntity> entity = decode_entity(value, i)) {
                out += entity->text;
                i = entity->end;
                continue;
            }
        }
        out += value[i++];
    }
    return out;
}

// Accepts plain digits with blanks around them: " 120 " gives 120. Empty input, "50%", "12px" and
// numbers above 1000000 give 0.
float parse_html_dimension(std::string_view value) {
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && is_tag_blank(value[begin])) ++begin;
    while (end > begin && is_tag_blank(value[end - 1])) --end;
    if (begin == end) return 0.0f;
    uint32_t number = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (!util::is_ascii_digit(value[i])) return 0.0f;
        number = number * 10 + static_cast<uint32_t>(value[i] - '0');
        // Checked after each digit, so the next multiplication by 10 cannot overflow 32 bits.
        if (number > 1000000) return 0.0f;
    }
    return static_cast<float>(number);
}

// nullopt means an unknown tag and differs from SpanStyle::None, a known tag without style. The
// name must already be in lower case.
std::optional<SpanStyle> tag_style(std::string_view name) {
    const auto it = std::lower_bound(kTagStyles.begin(), kTagStyles.end(), name,
                                     [](const TagStyleEntry& e, std::string_view n) { return e.name < n; });
    if (it == kTagStyles.end() || it->name != name) return std::nullopt;
    return it->bits;
}

// Other attributes are ignored, and fields without an attribute keep their defaults. The width and
// height go through parse_html_dimension, so a malformed size becomes 0.
ImageSpan image_from_tag(std::string_view text, const HtmlTag& tag) {
    ImageSpan image;
    for (auto& [name, value] : read_attributes(text, tag)) {
        if (name == "alt") {
            image.alt = std::move(value);
        } else if (name == "src") {
            image.src = std::move(value);
        } else if (name == "width") {
            image.width = parse_html_dimension(value);
        } else if (name == "height") {
            image.height = parse_html_dimension(value);
        }
    }
    return image;
}

}  // namespace ui2::md
