/*
 * Encodes, decodes, steps through and case-folds UTF-8. Folding walks the source with decode_at,
 * looks each non-ASCII code point up in the Unicode tables and writes the result with utf8_append,
 * on request noting which source byte every output byte came from. The boundary functions take
 * byte indices and mostly judge by the high bits of single bytes, without validating.
 * utf8_is_character_start asks the decoder instead, so on malformed input it agrees with the way
 * folding splits the text.
 */
#include "ui2/utf8.hpp"

#include <algorithm>

#include "util/unicode_tables.hpp"

namespace ui2 {

// The low bits go out in groups of six behind a lead byte that tells the length: 0x20AC becomes E2
// 82 AC. The value is not validated, so callers must keep it at or below 0x10FFFF.
void utf8_append(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf8_encode(uint32_t cp) {
    std::string out;
    utf8_append(cp, out);
    return out;
}

namespace {

inline bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes one character at k; returns the code point and sets len to the
// number of bytes consumed (at least 1).
uint32_t decode_at(std::string_view s, std::size_t k, std::size_t& len) {
    const auto lead = static_cast<unsigned char>(s[k]);
    len = 1;
    if (lead < 0x80) return lead;
    std::size_t expect;
    // C0 and C1 could only begin overlong forms and F5 upward would pass 0x10FFFF, so these count
    // as single bad bytes, like a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        expect = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        expect = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        expect = 3;
    } else {
        return kReplacement;
    }
    // A sequence cut off by the end of the text uses up its lead byte only; the continuation bytes
    // left over are then decoded one by one, each to a replacement.
    if (s.size() - k - 1 < expect) return kReplacement;
    const auto b1 = static_cast<unsigned char>(s[k + 1]);
    if (!is_continuation(b1)) return kReplacement;
    if (expect == 1) {
        const uint32_t cp = (static_cast<uint32_t>(lead & 0x1F) << 6) | (b1 & 0x3F);
        len = 2;
        return cp <= 0x7F ? kReplacement : cp;
    }
    const auto b2 = static_cast<unsigned char>(s[k + 2]);
    // The byte that breaks the sequence is not consumed, since it may start the next character. In
    // E2 82 41 the first two bytes give one replacement and the 41 is still read as 'A'.
    if (!is_continuation(b2)) {
        len = 2;
        return kReplacement;
    }
    if (expect == 2) {
        const uint32_t cp =
            (static_cast<uint32_t>(lead & 0x0F) << 12) | (static_cast<uint32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
        len = 3;
        // Overlong forms and surrogates are well-formed in their bits, so all three bytes are
        // consumed for one replacement: ED A0 80 would be 0xD800.
        if (cp <= 0x7FF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
        return cp;
    }
    const auto b3 = static_cast<unsigned char>(s[k + 3]);
    if (!is_continuation(b3)) {
        len = 3;
        return kReplacement;
    }
    const uint32_t cp = (static_cast<uint32_t>(lead & 0x07) << 18) | (static_cast<uint32_t>(b1 & 0x3F) << 12) |
                        (static_cast<uint32_t>(b2 & 0x3F) << 6) | (b3 & 0x3F);
    len = 4;
    // Catches what the lead byte alone cannot: F0 80 80 80 is overlong, and F4 90 80 80 would be
    // 0x110000.
    if (cp < 0x10000 || cp > 0x10FFFF) return kReplacement;
    return cp;
}

// Appends the folding of cp to out.
void fold_into(uint32_t cp, std::string& out) {
    // Single mappings go first because their replacement is a ready string that may hold several
    // characters. Both searches need their tables sorted.
    const auto mappings = util::case_fold_mappings();
    auto m = std::lower_bound(mappings.begin(), mappings.end(), cp,
                              [](const util::CaseFoldMapping& e, uint32_t c) { return e.code_point < c; });
    if (m != mappings.end() && m->code_point == cp) {
        out.append(m->replacement);
        return;
    }
    const auto ranges = util::case_fold_ranges();
    // Finds the first range ending at or after cp; the test below then rejects a cp in the gap
    // before it. The step lets a range cover alternate code points: one starting at 0x100 with
    // step 2 shifts 0x102 but not 0x101.
    auto r = std::lower_bound(ranges.begin(), ranges.end(), cp,
                              [](const util::CaseFoldRange& e, uint32_t c) { return e.last < c; });
    if (r != ranges.end() && cp >= r->first && r->step != 0 && (cp - r->first) % r->step == 0) {
        // Added in signed 64 bits so that a negative delta can move the code point down.
        utf8_append(static_cast<uint32_t>(static_cast<int64_t>(cp) + r->delta), out);
        return;
    }
    utf8_append(cp, out);
}

// With WithOffsets false each use of offsets is compiled out, so the pointer may be null. With it
// true, and both outputs empty at the start, offsets ends up one entry longer than text.
template <bool WithOffsets>
void casefold_impl(std::string_view s, std::string& text, std::vector<uint32_t>* offsets) {
    text.reserve(s.size());
    if constexpr (WithOffsets) offsets->reserve(s.size() + 1);
    std::size_t k = 0;
    while (k < s.size()) {
        // ASCII folds to itself with A-Z lowered: no table look-up.
        const auto b = static_cast<unsigned char>(s[k]);
        if (b < 0x80) {
            text.push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b));
            if constexpr (WithOffsets) offsets->push_back(static_cast<uint32_t>(k));
            ++k;
            continue;
        }
        std::size_t len = 1;
        const uint32_t cp = decode_at(s, k, len);
        const std::size_t before = text.size();
        fold_into(cp, text);
        // Folding can change the byte count, so the character's start is repeated for each byte
        // written: three bytes from a character at 5 add 5, 5, 5.
        if constexpr (WithOffsets) offsets->insert(offsets->end(), text.size() - before, static_cast<uint32_t>(k));
        k += len;
    }
    // The closing entry lets an end position in the folded text be mapped back as well.
    if constexpr (WithOffsets) offsets->push_back(static_cast<uint32_t>(s.size()));
}

}  // namespace

// Counts the bytes that are not continuation bytes, so stray continuation bytes add nothing,
// although decoding turns each into a replacement.
int utf8_length(std::string_view text) {
    int n = 0;
    for (char c : text) {
        if (!is_continuation(static_cast<unsigned char>(c))) ++n;
    }
    return n;
}

// Clamps the index, then walks back to the byte that starts the character: in C3 A9, index 1
// becomes 0. An index at the end stays there.
int utf8_floor_boundary(std::string_view text, int index) {
    const int length = static_cast<int>(text.size());
    int i = std::clamp(index, 0, length);
    while (i > 0 && i < length && is_continuation(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]))) {
        --i;
    }
    return i;
}

namespace {
// Reads the length from the lead bits alone; a continuation byte or an impossible lead counts as
// 1, which keeps forward stepping from stalling.
int lead_length(unsigned char b) {
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}
}  // namespace

// The index should already be on a boundary. A last character that is cut short ends at the text's
// length.
int utf8_next_boundary(std::string_view text, int index) {
    const int length = static_cast<int>(text.size());
    if (index < 0) return 0;
    if (index >= length) return length;
    return std::min(length, index + lead_length(static_cast<unsigned char>(text[static_cast<std::size_t>(index)])));
}

int utf8_previous_boundary(std::string_view text, int index) {
    if (index <= 0) return 0;
    // Starts one byte before the index so that a boundary yields the one before it. Empty text
    // makes this -1, which the final max turns into 0.
    int i = std::min(static_cast<int>(text.size()), index) - 1;
    while (i > 0 && is_continuation(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]))) --i;
    return std::max(i, 0);
}

// A count of zero or less gives 0, and one past the last character gives the text's length.
int utf8_byte_offset_of_char(std::string_view text, int n) {
    const int length = static_cast<int>(text.size());
    int p = 0;
    for (int k = 0; k < n && p < length; ++k) p = utf8_next_boundary(text, p);
    return p;
}

bool utf8_is_character_start(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return pos == text.size();
    if (!is_continuation(static_cast<unsigned char>(text[pos]))) return true;
    // Only a lead byte at most three bytes back can take this byte in.
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        const std::size_t lead = pos - back;
        if (is_continuation(static_cast<unsigned char>(text[lead]))) continue;
        std::size_t len = 1;
        decode_at(text, lead, len);
        // The byte starts a character of its own if the decoded one ends before it. In C3 A9 A9,
        // position 1 lies inside the first character, while position 2 is a stray byte and counts
        // as a start.
        return lead + len <= pos;
    }
    // No lead byte is in reach, so this continuation byte is decoded by itself.
    return true;
}

std::string utf8_casefold(std::string_view text) {
    std::string out;
    casefold_impl<false>(text, out, nullptr);
    return out;
}

FoldedText utf8_casefold_mapped(std::string_view text) {
    FoldedText out;
    casefold_impl<true>(text, out.text, &out.source_offsets);
    return out;
}

}  // namespace ui2
