/*
 * Parses Creole inline markup into styled spans. Text containing "<<" first has its stereotypes
 * rewritten to guillemets, then a single left-to-right scan handles tags, links, paired toggles
 * and escapes. Toggles live in an array of flags and open tags on a stack; both feed one cached
 * style, which is rebuilt only after either has changed. Markup that is not recognised is kept as
 * literal text, so a rejected tag costs one character and the scan goes on right behind it.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "diagram/css_color.hpp"
#include "diagram/style/creole.hpp"
#include "ui2/utf8.hpp"
#include "util/text.hpp"

namespace diagram {

namespace {

bool is_c_space(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_alnum(char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trim_c_space(std::string_view s) noexcept {
    while (!s.empty() && is_c_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_c_space(s.back())) s.remove_suffix(1);
    return s;
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool starts_with(std::string_view s, std::string_view prefix) noexcept {
    return s.substr(0, prefix.size()) == prefix;
}

// A whole-text base-16 integer with an optional leading "-"; no value when it
// does not fit in 64 bits of magnitude.
std::optional<std::int64_t> parse_hex(std::string_view s) noexcept {
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        const int d = hex_value(c);
        if (d < 0) return std::nullopt;
        // Checked before multiplying: a value up to this limit times 16 plus 15 is at most the
        // largest signed 64-bit number, so neither the conversion nor the negation below can
        // overflow.
        if (value > (0x7FFFFFFFFFFFFFFFull >> 4)) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(d);
    }
    const auto signed_value = static_cast<std::int64_t>(value);
    return negative ? -signed_value : signed_value;
}

// Only Unicode scalar values are encoded, so label text stays valid UTF-8.
bool is_scalar_value(std::int64_t cp) noexcept {
    // Leaves out zero, negative numbers, surrogates and anything above the Unicode range.
    return cp >= 1 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

std::optional<glm::vec4> markup_color(std::string_view text) {
    return parse_css_color(text, CssColorMode::HexOrName);
}

enum class MarkupTag : std::uint8_t { Bold, Italic, Underline, Strike, Wave, Color, Back, Size, Font, Sub, Sup };

// One open tag on the style stack. Unset options mean the tag leaves that property as the tags
// below it set it, except that plain color, back and size tags are pushed only with a value.
struct MarkupStyleEntry {
    MarkupTag kind = MarkupTag::Bold;
    std::optional<glm::vec4> color;
    std::optional<int> size;
    bool monospace = false;
};

// Expects a lower-case name. Several spellings share a kind, so "<s>" may be closed by "</del>".
std::optional<MarkupTag> tag_kind(std::string_view name) noexcept {
    struct Entry {
        std::string_view name;
        MarkupTag kind;
    };
    static constexpr std::array<Entry, 13> kTags{{
        {"b", MarkupTag::Bold},       {"i", MarkupTag::Italic},     {"u", MarkupTag::Underline},
        {"s", MarkupTag::Strike},     {"strike", MarkupTag::Strike}, {"del", MarkupTag::Strike},
        {"w", MarkupTag::Wave},       {"color", MarkupTag::Color},  {"back", MarkupTag::Back},
        {"size", MarkupTag::Size},    {"font", MarkupTag::Font},    {"sub", MarkupTag::Sub},
        {"sup", MarkupTag::Sup},
    }};
    for (const Entry& e : kTags) {
        if (e.name == name) return e.kind;
    }
    return std::nullopt;
}

// Must be at least the length of the longest name in the tag table, or that tag would be rejected
// by the length checks before the look-up.
constexpr std::size_t kLongestTagName = 6;  // "strike"

const glm::vec4 kLinkColor{0.12f, 0.36f, 0.68f, 1.0f};

// The order must match the marker list below and the finder array in the parser, since all three
// are indexed by these values.
enum Toggle { kBold, kItalic, kMonospace, kStrike, kUnderline, kWave, kToggleCount };
constexpr std::array<std::string_view, kToggleCount> kToggleMarkers{"**", "//", "\"\"", "--", "__", "~~"};
// Characters that a preceding '~' makes literal. The tilde itself is missing, as "~~" is the wave
// marker.
constexpr std::string_view kEscapable = "*/\"-_<[`|=#.";

// Remembers the last search so that repeated look-ups from growing start
// positions stay linear over the text.
class NextFinder {
public:
    explicit NextFinder(std::string_view needle) : needle_(needle) {}

    std::size_t find(std::string_view text, std::size_t start) {
        // The cached answer holds if the new start lies between the old start and the hit, or if
        // the old search found nothing. After a hit at 20 from 3, a query from 10 returns 20 at
        // once and one from 21 searches again. The text is not part of the check, so one finder
        // must serve one text.
        if (valid_ && start >= from_ && (found_ == std::string_view::npos || found_ >= start)) return found_;
        found_ = text.find(needle_, start);
        from_ = start;
        valid_ = true;
        return found_;
    }

private:
    std::string_view needle_;
    std::size_t from_ = 0;
    std::size_t found_ = std::string_view::npos;
    bool valid_ = false;
};

// Holds a view of the text, which must outlive the parser; the spans own copies. An object is good
// for one run, because the result is moved out.
class CreoleInlineParser {
public:
    CreoleInlineParser(std::string_view text, int base_size) : text_(text), base_size_(base_size) {}

    std::vector<RichSpan> run() {
        while (pos_ < text_.size()) step();
        return std::move(spans_);
    }

    void append_text(std::string_view bytes) {
        const RichSpan& style = current_style();
        // Text in an unchanged style extends the last span, so literal characters and plain runs
        // do not split it into pieces.
        if (spans_.empty() || !spans_.back().same_style(style)) spans_.push_back(style);
        spans_.back().text.append(bytes);
    }

private:
    // Characters that may start markup, an escape or a tab expansion.
    static bool may_start_markup(char c) noexcept {
        switch (c) {
            case '<': case '[': case '*': case '/': case '"': case '-': case '_': case '~': case '\t': return true;
            default: return false;
        }
    }

    void step() {
        const char c = text_[pos_];
        if (!may_start_markup(c)) {
            // Takes the whole run up to the next character of interest in one go. Any new markup
            // must have its first character in the list above, or this run would swallow it.
            std::size_t end = pos_ + 1;
            while (end < text_.size() && !may_start_markup(text_[end])) ++end;
            append_text(text_.substr(pos_, end - pos_));
            pos_ = end;
            return;
        }
        if (c == '<' && try_tag()) return;
        if (c == '[' && try_link()) return;
        // Toggles come before the escape, so "~~" is tried as a wave marker first. An escape
        // covers one character: in "~**a" the first '*' is literal and the scan resumes at the
        // second.
        if (try_toggle()) return;
        if (c == '~' && pos_ + 1 < text_.size() && kEscapable.find(text_[pos_ + 1]) != std::string_view::npos) {
            append_text(text_.substr(pos_ + 1, 1));
            pos_ += 2;
            return;
        }
        if (c == '\t') {
            // A tab becomes four spaces wherever it stands; it is not aligned to a column.
            append_text("    ");
        } else {
            append_text(text_.substr(pos_, 1));
        }
        ++pos_;
    }

    // The tag reaches to the nearest '>', and "<>" is not a tag. The position moves only on
    // success, so on false the caller treats the '<' as text.
    bool try_tag() {
        const std::size_t gt = next_gt_.find(text_, pos_ + 1);
        if (gt == std::string_view::npos || gt == pos_ + 1) return false;
        const std::string_view content = text_.substr(pos_ + 1, gt - pos_ - 1);
        bool accepted = false;
        if (content.front() == '/') {
            // The extra character is the slash. Checking the length first avoids copying a long
            // stretch of text just to lower its case.
            if (auto kind = content.size() <= kLongestTagName + 1 ? tag_kind(lower(content.substr(1))) : std::nullopt) {
                close_tag(*kind);
                accepted = true;
            }
        } else {
            accepted = open_tag(content);
        }
        if (accepted) pos_ = gt + 1;
        return accepted;
    }

    void close_tag(MarkupTag kind) {
        // Removes the innermost entry of this kind even if other tags were opened after it, so
        // "<b><i></b>" leaves italic on. With no such entry nothing changes, yet the closing tag
        // is still consumed. Toggles such as "**" are not affected.
        for (std::size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].kind == kind) {
                stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(i));
                dirty_ = true;
                return;
            }
        }
    }

    void push_entry(MarkupStyleEntry entry) {
        stack_.push_back(entry);
        dirty_ = true;
    }

    // Icons and images get a span of their own with placeholder text in the current style. The
    // member pointer selects which field carries the name or source.
    void push_special(std::string RichSpan::*member, std::string value) {
        RichSpan span = current_style();
        span.text = kRichPlaceholder;
        span.*member = std::move(value);
        spans_.push_back(std::move(span));
    }

    bool append_code_point(std::int64_t cp) {
        // A false result rejects the whole tag, which then shows as typed.
        if (!is_scalar_value(cp)) return false;
        std::string bytes;
        ui2::utf8_append(static_cast<std::uint32_t>(cp), bytes);
        append_text(bytes);
        return true;
    }

    bool open_tag(std::string_view content) {
        // "<U+41>" gives 0x41 = 65, the letter A.
        if (content.size() >= 2 && (starts_with(content, "U+") || starts_with(content, "u+"))) {
            auto cp = parse_hex(trim_c_space(content.substr(2)));
            return cp && append_code_point(*cp);
        }
        if (content.front() == '&') {
            const std::string_view name = content.substr(1);
            if (name.empty()) return false;
            // All characters are checked before a span is added, so a rejected name leaves no
            // trace in the output.
            for (char c : name) {
                if (!is_alnum(c) && c != '-' && c != '_') return false;
            }
            push_special(&RichSpan::icon, "openiconic-" + std::string(name));
            return true;
        }
        if (content.size() > 3 && (starts_with(content, "img:") || starts_with(content, "img "))) {
            const std::string_view source = trim_c_space(content.substr(4));
            if (source.empty()) return false;
            push_special(&RichSpan::image, std::string(source));
            return true;
        }
        if (content.front() == '$') {
            append_text(kRichPlaceholder);
            return true;
        }
        if (content.size() >= 3 && content.front() == ':' && content.back() == ':') {
            const std::string_view inner = content.substr(1, content.size() - 2);
            // Hexadecimal is tried before names, so ":bee:" is the code point 0xBEE = 3054 and not
            // an emoji name. A number that is no scalar value rejects the tag instead of being
            // read as a name.
            if (auto cp = parse_hex(trim_c_space(inner)); cp && *cp > 0 && *cp <= 0xFFFFFFFFll) {
                return append_code_point(*cp);
            }
            for (char c : inner) {
                if (!is_alnum(c) && c != '+' && c != '-' && c != '_') return false;
            }
            push_special(&RichSpan::icon, "emoji-" + std::string(inner));
            return true;
        }
        // Only the attribute form goes here, as in "<font color=red size=12>". With a colon, as in
        // "<font:courier>", the tag takes a family name and is handled as a style tag.
        if (starts_with(lower(content.substr(0, 5)), "font ") && content.find(':') == std::string_view::npos) {
            return open_font_attributes(content.substr(5));
        }
        return open_style_tag(content);
    }

    bool open_font_attributes(std::string_view attrs) {
        MarkupStyleEntry entry{MarkupTag::Font, std::nullopt, std::nullopt, false};
        std::size_t pos = 0;
        while (pos < attrs.size()) {
            const std::size_t eq = attrs.find('=', pos);
            if (eq == std::string_view::npos) break;
            const std::string key = lower(trim_c_space(attrs.substr(pos, eq - pos)));
            // A value ends at the next space, even inside quotes, so quoted values cannot contain
            // one.
            const std::size_t end = attrs.find(' ', eq + 1);
            std::string_view value =
                trim_c_space(attrs.substr(eq + 1, end == std::string_view::npos ? std::string_view::npos : end - eq - 1));
            if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            if (key == "color") {
                // Values that do not parse leave the property unset, and other keys are skipped.
                if (auto c = markup_color(value)) entry.color = c;
            } else if (key == "size") {
                if (auto s = util::parse_int(value)) entry.size = *s;
            }
            if (end == std::string_view::npos) break;
            pos = end + 1;
        }
        // Without a usable color or size the tag is rejected and stays visible as text. Both share
        // one entry, so a single "</font>" ends them together.
        if (!entry.color && !entry.size) return false;
        push_entry(entry);
        return true;
    }

    bool open_style_tag(std::string_view content) {
        // A head longer than every tag name names no tag however it ends.
        const std::size_t split = content.substr(0, kLongestTagName + 1).find_first_of(": ");
        if (split == std::string_view::npos && content.size() > kLongestTagName) return false;
        const bool has_arg = split != std::string_view::npos;
        const std::string name = lower(content.substr(0, split));
        const std::string_view arg = has_arg ? content.substr(split + 1) : std::string_view{};
        const auto kind = tag_kind(name);
        if (!kind) return false;
        MarkupStyleEntry entry{*kind, std::nullopt, std::nullopt, false};
        switch (*kind) {
            case MarkupTag::Bold:
            case MarkupTag::Italic:
            case MarkupTag::Sub:
            case MarkupTag::Sup:
                // These tags take no argument, so "<b:x>" is literal text.
                if (has_arg) return false;
                break;
            case MarkupTag::Underline:
            case MarkupTag::Strike:
            case MarkupTag::Wave:
                if (has_arg) {
                    // The argument colors the line and not the text; a color that does not parse
                    // rejects the tag.
                    entry.color = markup_color(arg);
                    if (!entry.color) return false;
                }
                break;
            case MarkupTag::Color:
            case MarkupTag::Back:
                if (!has_arg) return false;
                entry.color = markup_color(arg);
                if (!entry.color) return false;
                break;
            case MarkupTag::Size: {
                if (!has_arg) return false;
                auto size = util::parse_int(trim_c_space(arg));
                if (!size) return false;
                entry.size = *size;
                break;
            }
            case MarkupTag::Font: {
                const std::string family = lower(trim_c_space(arg));
                // The family only decides whether the span is monospaced. Other families, or none,
                // still push an entry so that the matching "</font>" closes this tag and not an
                // outer one.
                entry.monospace = family.find("mono") != std::string::npos ||
                                  family.find("courier") != std::string::npos;
                break;
            }
        }
        push_entry(entry);
        return true;
    }

    bool try_link() {
        if (text_.substr(pos_, 2) != "[[" || text_.size() - pos_ < 4) return false;
        const std::size_t close = next_link_end_.find(text_, pos_ + 2);
        if (close == std::string_view::npos) return false;
        const std::string_view content = trim_c_space(text_.substr(pos_ + 2, close - pos_ - 2));
        if (content.empty()) return false;
        const std::size_t blank = content.find_first_of(" \t");
        const std::string_view target = content.substr(0, blank);
        // "[[page Read more]]" splits at the first blank into the target "page" and the label
        // "Read more". Without a blank the target is also the label. The label is stored as it
        // stands, with no markup parsed inside it.
        const std::string_view label =
            blank == std::string_view::npos ? target : trim_c_space(content.substr(blank + 1));
        RichSpan span = current_style();
        // Set on a copy of the current style, so underline and color end with the link.
        span.underline = true;
        span.color = kLinkColor;
        span.link = std::string(target);
        span.text = std::string(label);
        spans_.push_back(std::move(span));
        pos_ = close + 2;
        return true;
    }

    bool try_toggle() {
        const std::string_view rest = text_.substr(pos_);
        for (int t = 0; t < kToggleCount; ++t) {
            const std::string_view marker = kToggleMarkers[t];
            if (!starts_with(rest, marker)) continue;
            // An active toggle is switched off at once, with no look ahead.
            if (toggles_[t]) {
                toggles_[t] = false;
            } else {
                // Opening needs the same marker further on with something in between. A lone "**"
                // and the empty pair "****" therefore stay literal.
                const std::size_t next = next_marker_[t].find(text_, pos_ + marker.size());
                if (next == std::string_view::npos || next == pos_ + marker.size()) continue;
                toggles_[t] = true;
            }
            dirty_ = true;
            pos_ += marker.size();
            return true;
        }
        return false;
    }

    // The reference is to the cached style and changes with the next rebuild, so callers copy it
    // before they alter it.
    const RichSpan& current_style() {
        if (!dirty_) return style_;
        dirty_ = false;
        RichSpan s;
        s.monospace = toggles_[kMonospace];
        s.strike = toggles_[kStrike];
        s.underline = toggles_[kUnderline];
        s.wave = toggles_[kWave];
        bool bold = toggles_[kBold];
        bool italic = toggles_[kItalic];
        int script = 0;  // 1 subscript, 2 superscript
        // Entries run from the outermost to the innermost, so the latest color or size wins. After
        // "<color:red><color:blue>", one "</color>" brings red back.
        for (const MarkupStyleEntry& e : stack_) {
            switch (e.kind) {
                case MarkupTag::Bold: bold = true; break;
                case MarkupTag::Italic: italic = true; break;
                case MarkupTag::Underline:
                    s.underline = true;
                    if (e.color) s.decoration_color = e.color;
                    break;
                case MarkupTag::Strike:
                    s.strike = true;
                    if (e.color) s.decoration_color = e.color;
                    break;
                case MarkupTag::Wave:
                    s.wave = true;
                    if (e.color) s.decoration_color = e.color;
                    break;
                case MarkupTag::Color: s.color = e.color; break;
                case MarkupTag::Back: s.background = e.color; break;
                case MarkupTag::Size: s.size = e.size; break;
                case MarkupTag::Font:
                    // Monospace adds to the toggle and to outer font tags; an inner font of
                    // another family does not turn it off.
                    s.monospace = s.monospace || e.monospace;
                    if (e.color) s.color = e.color;
                    if (e.size) s.size = e.size;
                    break;
                case MarkupTag::Sub: script = 1; break;
                case MarkupTag::Sup: script = 2; break;
            }
        }
        if (bold && italic) {
            s.face = TextFace::BoldItalic;
        } else if (bold) {
            s.face = TextFace::Bold;
        } else if (italic) {
            s.face = TextFace::Italic;
        }
        if (script != 0) {
            // The full size is read before it is reduced, and the shift is based on the full one.
            // At 16 both scripts get size 12, with a shift of 4 for subscript and -6 (from -6.4)
            // for superscript. Nested scripts do not shrink twice, as the innermost alone counts.
            const double size = s.size.value_or(base_size_);
            s.size = static_cast<int>(std::lround(0.75 * size));
            s.baseline_shift = static_cast<int>(std::lround((script == 1 ? 0.25 : -0.4) * size));
        }
        style_ = std::move(s);
        return style_;
    }

    std::string_view text_;
    int base_size_;
    std::size_t pos_ = 0;
    std::array<bool, kToggleCount> toggles_{};
    std::vector<MarkupStyleEntry> stack_;
    std::vector<RichSpan> spans_;
    RichSpan style_;
    // Starts true so that the first use builds a style. Every change to the toggles or the stack
    // must set it, or text would keep the old style.
    bool dirty_ = true;
    NextFinder next_gt_{">"};
    NextFinder next_link_end_{"]]"};
    std::array<NextFinder, kToggleCount> next_marker_{NextFinder(kToggleMarkers[0]), NextFinder(kToggleMarkers[1]),
                                                      NextFinder(kToggleMarkers[2]), NextFinder(kToggleMarkers[3]),
                                                      NextFinder(kToggleMarkers[4]), NextFinder(kToggleMarkers[5])};
};

// Finds the end of a stereotype whose content starts at `start`; the content
// may hold "<&name>" icons but no other angle bracket.
std::optional<std::size_t> stereotype_end(std::string_view text, std::size_t start) {
    std::size_t j = start;
    while (j < text.size()) {
        const char c = text[j];
        if (c == '>') break;
        if (c == '<') {
            // A nested '<' must begin a complete icon with at least one letter, digit or
            // underscore in its name. Its '>' is skipped here, so it cannot be taken for the end.
            if (j + 1 >= text.size() || text[j + 1] != '&') return std::nullopt;
            std::size_t k = j + 2;
            while (k < text.size() && (is_alnum(text[k]) || text[k] == '_')) ++k;
            if (k == j + 2 || k >= text.size() || text[k] != '>') return std::nullopt;
            j = k + 1;
            continue;
        }
        ++j;
    }
    // Requires ">>" and non-empty content. The result is the index of the first of the two closing
    // brackets.
    if (j + 1 >= text.size() || text[j + 1] != '>' || j == start) return std::nullopt;
    return j;
}

std::string rewrite_stereotypes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<' || i + 1 >= text.size() || text[i + 1] != '<') {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t start = i + 2;
        std::optional<std::size_t> end;
        // One blank after "<<" is dropped if content remains without it. "<< >>" has nothing else,
        // so the second try keeps the blank as the content.
        if (start < text.size() && is_c_space(text[start])) end = stereotype_end(text, start + 1);
        if (end) {
            ++start;
        } else {
            end = stereotype_end(text, start);
        }
        if (!end) {
            // Only one bracket is given up before trying again, so "<<<a>>" still finds the
            // stereotype that starts at the second one.
            out.push_back('<');
            ++i;
            continue;
        }
        std::string_view content = text.substr(start, *end - start);
        // Drops one trailing blank but never the sole character: "<< a >>" ends up holding just
        // "a".
        if (content.size() >= 2 && is_c_space(content.back())) content.remove_suffix(1);
        // The UTF-8 bytes of the opening guillemet; the closing one follows the content.
        out += "\xC2\xAB";
        out += content;
        out += "\xC2\xBB";
        i = *end + 2;
    }
    return out;
}

}  // namespace

std::vector<RichSpan> parse_creole_inline(std::string_view text, int base_size) {
    if (text.find("<<") != std::string_view::npos) {
        // Must happen before parsing, where the brackets would be read as tags. The string is
        // named so that it stays alive while the parser views it.
        const std::string rewritten = rewrite_stereotypes(text);
        return CreoleInlineParser(rewritten, base_size).run();
    }
    return CreoleInlineParser(text, base_size).run();
}

}  // namespace diagram
