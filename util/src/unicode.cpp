/*
 * Decodes, checks, repairs and case-folds UTF-8, and classifies code points. decode_utf8 is the
 * strict base: the loops over text advance by the length it returns, for valid and invalid input
 * alike. Folding and the punctuation and letter tests use binary searches over tables, which must
 * therefore stay sorted by code point.
 */
#include "util/unicode.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "util/unicode_tables.hpp"

namespace util {
namespace {

bool is_continuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// Last range whose first code point is not above cp, if cp lies in it.
bool in_ranges(std::span<const CodePointRange> ranges, std::uint32_t cp) noexcept {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), cp,
                               [](std::uint32_t c, const CodePointRange& r) { return c < r.first; });
    if (it == ranges.begin()) return false;
    return cp <= std::prev(it)->last;
}

void append_folded(std::string& out, std::uint32_t cp) {
    // Runs cover regular stretches where each step-th code point folds by the same delta. In a run
    // starting at 0x100 with step 2, 0x102 is shifted but 0x101 is not and goes on to the single
    // mappings.
    const auto runs = case_fold_ranges();
    auto run = std::upper_bound(runs.begin(), runs.end(), cp,
                                [](std::uint32_t c, const CaseFoldRange& r) { return c < r.first; });
    if (run != runs.begin()) {
        const CaseFoldRange& r = *std::prev(run);
        if (cp <= r.last && (cp - r.first) % r.step == 0) {
            // The sum is signed and 64 bits wide because delta may be negative.
            append_utf8(out, static_cast<std::uint32_t>(static_cast<std::int64_t>(cp) + r.delta));
            return;
        }
    }
    const auto maps = case_fold_mappings();
    auto hit = std::lower_bound(maps.begin(), maps.end(), cp,
                                [](const CaseFoldMapping& m, std::uint32_t c) { return m.code_point < c; });
    if (hit != maps.end() && hit->code_point == cp) {
        // A single mapping supplies its finished replacement, appended as it stands.
        out += hit->replacement;
        return;
    }
    append_utf8(out, cp);
}

}  // namespace

DecodedCodePoint decode_utf8(std::string_view text, std::size_t pos) noexcept {
    // The loops in replace_invalid_utf8 and casefold_utf8 add this result's length to their
    // position, so its default must be 1: zero would never end, and more would skip bytes unseen.
    constexpr DecodedCodePoint invalid{};
    if (pos >= text.size()) return invalid;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, 1, true};

    std::size_t length;
    std::uint32_t cp;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 only values past
    // U+10FFFF, so they are invalid, as is a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return invalid;
    }
    if (text.size() - pos < length) return invalid;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!is_continuation(b)) return invalid;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // A value that fits a shorter form is overlong: E0 80 80 would be another spelling of zero.
    if (length == 3 && cp < 0x800) return invalid;
    if (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return invalid;
    // Surrogates are not characters in UTF-8; ED A0 80 would give 0xD800.
    if (cp >= 0xD800 && cp <= 0xDFFF) return invalid;
    return {cp, length, true};
}

bool is_valid_utf8(std::size_t length, const char* bytes) noexcept {
    const std::string_view text(bytes, length);
    for (std::size_t pos = 0; pos < length;) {
        // ASCII bytes skip the full decoder.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const DecodedCodePoint decoded = decode_utf8(text, pos);
        if (!decoded.valid) return false;
        pos += decoded.length;
    }
    return true;
}

// Does not validate cp: a surrogate would be written as three bytes that decode_utf8 refuses, so
// callers must pass a real code point.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string replace_invalid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const DecodedCodePoint d = decode_utf8(text, pos);
        if (d.valid) {
            out.append(text.substr(pos, d.length));
        } else {
            // The replacement character takes three bytes, so the output can outgrow its
            // reservation.
            append_utf8(out, 0xFFFD);
        }
        pos += d.length;
    }
    return out;
}

std::string casefold_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
            ++pos;
            continue;
        }
        const DecodedCodePoint d = decode_utf8(text, pos);
        if (d.valid) {
            append_folded(out, d.code_point);
        } else {
            // An invalid byte is copied unchanged, so folding does not repair the text.
            out += text[pos];
        }
        pos += d.length;
    }
    return out;
}

// U+FEFF counts as a space here, while U+0085 and U+200B do not.
bool is_unicode_space(std::uint32_t cp) noexcept {
    if (cp < 0x80) return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20;
    switch (cp) {
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

// The tables' answers for ASCII, read once: the hot paths of the readers ask
// mostly about ASCII characters.
template <typename Ranges>
std::array<bool, 128> ascii_answers(const Ranges& ranges) noexcept {
    std::array<bool, 128> out{};
    for (std::uint32_t c = 0; c < 128; ++c) out[c] = in_ranges(ranges, c);
    return out;
}

bool is_unicode_punctuation_or_symbol(std::uint32_t cp) noexcept {
    // Filled on the first call; initialization of a local static is thread-safe.
    static const std::array<bool, 128> ascii = ascii_answers(punctuation_symbol_ranges());
    if (cp < 128) return ascii[cp];
    return in_ranges(punctuation_symbol_ranges(), cp);
}

bool is_unicode_letter_or_digit(std::uint32_t cp) noexcept {
    static const std::array<bool, 128> ascii = ascii_answers(letter_number_ranges());
    if (cp < 128) return ascii[cp];
    return in_ranges(letter_number_ranges(), cp);
}

// Gives the byte length of the space at pos, or 0 if there is none. A newline gives 0, so a run of
// blanks stops at the line's end, but a carriage return counts as 1.
std::size_t unicode_space_length(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return lead != '\n' && is_unicode_space(lead) ? 1 : 0;
    // Strict decoding: an overlong form of an ASCII blank is no white space.
    const DecodedCodePoint d = decode_utf8(text, pos);
    // The highest space accepted is U+FEFF, which needs three bytes, so longer forms cannot match.
    if (!d.valid || d.length > 3) return 0;
    return is_unicode_space(d.code_point) ? d.length : 0;
}

}  // namespace util
