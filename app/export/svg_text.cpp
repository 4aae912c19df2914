/*
 * Turns floats, colours, points and text into the compact strings SVG markup needs, and makes
 * small edits to attribute text and icon paths. The write functions put characters at a raw
 * pointer and return the new end without a terminator. The append functions run them on a stack
 * buffer and add the result to a string, and the string-returning forms wrap those. Whoever calls
 * a write function directly must supply the full kSvgNumberMaxLength or kSvgColorMaxLength bytes.
 */
#include "app/export/svg_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/bootstrap/icon_sources.hpp"
#include "util/unicode.hpp"

namespace app::export_utils {

namespace {

// The two digits of v, from 0 to 99, sit at 2v and 2v + 1, so 45 is read from index 90.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of a whole number, written at out.
char* write_whole(char* out, std::uint32_t value) {
    // The length is settled first because the digits are filled in from the right; ten digits
    // cover the largest 32-bit value.
    char* const end = out + (value < 10          ? 1
                             : value < 100       ? 2
                             : value < 1000      ? 3
                             : value < 10000     ? 4
                             : value < 100000    ? 5
                             : value < 1000000   ? 6
                             : value < 10000000  ? 7
                             : value < 100000000 ? 8
                             : value < 1000000000 ? 9
                                                  : 10);
    char* p = end;
    // Two digits go per round: 12345 writes 45, then 23, and leaves 1 for the single-digit case
    // below.
    while (value >= 100) {
        const std::uint32_t pair = value % 100 * 2;
        value /= 100;
        p -= 2;
        p[0] = kDigitPairs[pair];
        p[1] = kDigitPairs[pair + 1];
    }
    if (value >= 10) {
        p[-2] = kDigitPairs[value * 2];
        p[-1] = kDigitPairs[value * 2 + 1];
    } else {
        p[-1] = static_cast<char>('0' + value);
    }
    return end;
}

// A finite value below 1e7 rounded to two decimals as the fixed-point
// formatting does (ties to even on the exact value), at a fraction of its
// cost. The product with 100 is exact: a float's 24 significant bits and
// the 7 of 100 fit in a double's 53.
char* write_hundredths(char* out, float value) {
    const double scaled = std::fabs(static_cast<double>(value)) * 100.0;
    // A value below 1e7 gives a product below 1e9, so the cast to 32 bits cannot overflow.
    auto hundredths = static_cast<std::uint32_t>(scaled);
    const double rest = scaled - static_cast<double>(hundredths);
    // 0.125 gives 12.5 and stays at the even 12, while 0.375 gives 37.5 and goes up to 38.
    if (rest > 0.5 || (rest == 0.5 && (hundredths & 1U) != 0)) ++hundredths;
    // The sign comes from the value before rounding, so -0.001 is written as -0.
    if (value < 0.0f) *out++ = '-';
    out = write_whole(out, hundredths / 100);
    const std::uint32_t fraction = hundredths % 100;
    // Trailing zeros are dropped: 150 hundredths become 1.5, and 200 become 2 with no point.
    if (fraction != 0) {
        *out++ = '.';
        *out++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *out++ = static_cast<char>('0' + fraction % 10);
    }
    return out;
}

}  // namespace

char* write_svg_number(char* out, float value) {
    // NaN fails this comparison and so takes the general path together with the infinities.
    if (std::fabs(value) < 10000000.0f) {
        if (std::floor(value) != value) return write_hundredths(out, value);
        // -0 is written as 0.
        if (value < 0.0f) *out++ = '-';
        return write_whole(out, static_cast<std::uint32_t>(std::fabs(value)));
    }
    // Whole values from 1e7 up (every float there is one), infinities, NaN.
    char* end = std::to_chars(out, out + kSvgNumberMaxLength, static_cast<double>(value), std::chars_format::fixed, 2)
                    .ptr;
    // Zeros may be stripped only behind a decimal point. Text for infinity or NaN has none and is
    // kept as it is.
    if (std::find(out, end, '.') != end) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    return end;
}

void append_svg_number(std::string& out, float value) {
    char buffer[kSvgNumberMaxLength];
    out.append(buffer, write_svg_number(buffer, value));
}

std::string svg_number(float value) {
    std::string text;
    append_svg_number(text, value);
    return text;
}

namespace {

// The channel's 0..255 value, rounded half away from zero; NaN counts as 0.
// The rest after the whole part is exact below 256.
unsigned channel(float value) {
    // NaN is replaced before the clamp, because clamp would pass it through and its cast to an
    // integer is undefined.
    const float scaled = (std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f)) * 255.0f;
    auto whole = static_cast<unsigned>(scaled);
    // 0.5 scales to 127.5 and becomes 128.
    if (scaled - static_cast<float>(whole) >= 0.5f) ++whole;
    return whole;
}

// Writes 0..255 without leading zeros. The tens digit is tested on the whole value, so 105 keeps
// its inner zero.
char* write_channel(char* out, unsigned value) {
    if (value >= 100) *out++ = static_cast<char>('0' + value / 100);
    if (value >= 10) *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

// An alpha in 0..1 with exactly two decimals, rounded as the fixed-point
// formatting rounds (ties to even on the exact value, which the product
// with 100 keeps); -0 keeps its sign as that formatting writes it.
char* write_alpha(char* out, float alpha) {
    if (std::signbit(alpha)) *out++ = '-';
    const double scaled = std::fabs(static_cast<double>(alpha)) * 100.0;
    auto hundredths = static_cast<unsigned>(scaled);
    const double rest = scaled - static_cast<double>(hundredths);
    if (rest > 0.5 || (rest == 0.5 && (hundredths & 1U) != 0)) ++hundredths;
    *out++ = static_cast<char>('0' + hundredths / 100);
    *out++ = '.';
    *out++ = static_cast<char>('0' + hundredths / 10 % 10);
    *out++ = static_cast<char>('0' + hundredths % 10);
    return out;
}

// Chars XML 1.0 allows: tab, line feed, carriage return, U+20..U+D7FF,
// U+E000..U+FFFD and U+10000 up.
bool xml_char(std::uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           cp >= 0x10000;
}

}  // namespace

// Nearly opaque colours, and those with a NaN alpha, take the shorter rgb form. Red 1, green 0,
// blue 0.5 and alpha 0.25 give rgba(255,0,128,0.25).
char* write_svg_color(char* out, const glm::vec4& color) {
    const bool translucent = color.a < 0.9999f;
    out = translucent ? std::copy_n("rgba(", 5, out) : std::copy_n("rgb(", 4, out);
    out = write_channel(out, channel(color.r));
    *out++ = ',';
    out = write_channel(out, channel(color.g));
    *out++ = ',';
    out = write_channel(out, channel(color.b));
    if (translucent) {
        *out++ = ',';
        out = write_alpha(out, std::isnan(color.a) ? 0.0f : std::clamp(color.a, 0.0f, 1.0f));
    }
    *out++ = ')';
    return out;
}

void append_svg_color(std::string& out, const glm::vec4& color) {
    char buffer[kSvgColorMaxLength];
    out.append(buffer, write_svg_color(buffer, color));
}

std::string svg_color(const glm::vec4& color) {
    std::string text;
    append_svg_color(text, color);
    return text;
}

// The colour is passed on with alpha 1 so that it is written as plain rgb, and the transparency
// goes into its own attribute. The leading space lets the result follow a tag name or another
// attribute directly.
std::string fill_attributes(const glm::vec4& color) {
    std::string out = " fill=\"" + svg_color({color.r, color.g, color.b, 1.0f}) + "\"";
    if (color.a < 1.0f) out += " fill-opacity=\"" + svg_number(color.a) + "\"";
    return out;
}

// Markup characters are replaced byte by byte, which cannot split a character because every byte
// of a multi-byte UTF-8 sequence is 0x80 or above. Everything else is decoded and either copied
// unchanged or replaced.
std::string xml_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        switch (c) {
            case '"': out += "&quot;"; ++pos; continue;
            case '&': out += "&amp;"; ++pos; continue;
            case '\'': out += "&#39;"; ++pos; continue;
            case '<': out += "&lt;"; ++pos; continue;
            case '>': out += "&gt;"; ++pos; continue;
            default: break;
        }
        const util::DecodedCodePoint d = util::decode_utf8(text, pos);
        if (d.valid && xml_char(d.code_point)) {
            out.append(text.substr(pos, d.length));
        } else {
            // These bytes are U+FFFD, the replacement character, written once for each failed
            // decoding step or disallowed character.
            out += "\xEF\xBF\xBD";
        }
        // The loop ends only because each decoding step moves on, so d.length must be at least 1
        // for invalid input too.
        pos += d.length;
    }
    return out;
}

// Writes pairs as x,y with a space between them, such as 1,2 3.5,4. With a count of 0 the pointer
// is not read.
void append_svg_points(std::string& out, const glm::vec2* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ' ';
        append_svg_number(out, points[i].x);
        out += ',';
        append_svg_number(out, points[i].y);
    }
}

std::string svg_points(const glm::vec2* points, std::size_t count) {
    std::string out;
    append_svg_points(out, points, count);
    return out;
}

// By default, SVG drops spaces at the ends of text and merges runs of them, so these are the cases
// in which the text would change.
bool needs_space_preserve(std::string_view text) {
    return !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string_view::npos);
}

// Removes the first attribute of that name with its quoted value; the blank before it stays. Text
// without a match, or with an unclosed value, is left unchanged.
void remove_attribute(std::string& attributes, std::string_view name) {
    const std::string needle = std::string(name) + "=\"";
    for (std::size_t at = attributes.find(needle); at != std::string::npos; at = attributes.find(needle, at + 1)) {
        // The name must start the text or follow a blank. Removing x from rx="2" x="3" thus skips
        // the hit inside rx and takes the second.
        if (at != 0 && attributes[at - 1] != ' ' && attributes[at - 1] != '\t') continue;
        const std::size_t close = attributes.find('"', at + needle.size());
        if (close == std::string::npos) return;
        attributes.erase(at, close + 1 - at);
        return;
    }
}

void use_current_color(std::string& text) {
    static constexpr std::string_view kWhite = "#ffffff";
    static constexpr std::string_view kCurrent = "currentColor";
    // The search resumes behind the inserted word, since the replacement is longer than the match.
    // Matching is exact, so upper-case hex digits are not replaced.
    for (std::size_t at = text.find(kWhite); at != std::string::npos; at = text.find(kWhite, at + kCurrent.size())) {
        text.replace(at, kWhite.size(), kCurrent);
    }
}

std::string icon_file_path(std::string_view icons_folder, std::string_view name) {
    // The name is checked before it becomes part of a path; a rejected one yields an empty string,
    // which callers must tell apart from a path.
    if (!icons::is_plain_icon_name(name)) return {};
    std::string path(icons_folder);
    path += '/';
    path += name;
    path += ".svg";
    return path;
}

}  // namespace app::export_utils
