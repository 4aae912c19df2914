/*
 * Makes readable ids from free text and keeps them unique. Text is reduced to a case-folded,
 * hyphenated slug, make_id_stem supplies a substitute where that comes out empty or reserved, and
 * IdAllocator adds a number if the stem is taken. Taken ids are stored case-folded, so ids that
 * differ only in case collide. Ids already in use must be reserved before allocate is called, or
 * they can be handed out again.
 */
#include "model/id_allocator.hpp"

#include <algorithm>
#include <charconv>
#include <memory>

#include "model/canonical_document.hpp"
#include "util/unicode.hpp"

namespace model {
namespace {

constexpr std::size_t kMaxSlugBytes = 80;

bool ascii_upper(std::uint32_t c) { return c >= 'A' && c <= 'Z'; }
bool ascii_lower(std::uint32_t c) { return c >= 'a' && c <= 'z'; }
bool ascii_digit(std::uint32_t c) { return c >= '0' && c <= '9'; }

// ASCII without capitals: case folding leaves it as it is.
bool is_folded_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

bool is_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool ascii_letter_or_digit(std::uint32_t c) { return ascii_upper(c) || ascii_lower(c) || ascii_digit(c); }

// The slug of ASCII text, byte by byte: its letters and digits are their own
// code points, folding is lower-casing and every kept character is one byte.
std::string slugify_ascii(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size() + text.size() / 2, kMaxSlugBytes + 1));
    std::uint32_t prev = 0;
    bool pending = false;
    for (std::size_t pos = 0; pos < text.size() && out.size() <= kMaxSlugBytes; ++pos) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (!ascii_letter_or_digit(c)) {
            // A run of other characters becomes one hyphen, written when the next letter or digit
            // arrives; leading and trailing runs leave none.
            pending = !out.empty();
            prev = 0;
            continue;
        }
        const std::uint32_t next = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
        // A capital opens a new word after a lower-case letter or digit, or when it ends a run of
        // capitals and a lower-case letter follows: "HTTPServer2Go" becomes "http-server2-go".
        const bool boundary = ascii_upper(c) && ((ascii_digit(prev) || ascii_lower(prev)) ||
                                                 (ascii_upper(prev) && ascii_lower(next)));
        if (!out.empty() && (boundary || pending)) out += '-';
        out += static_cast<char>(ascii_upper(c) ? c - 'A' + 'a' : c);
        prev = c;
        pending = false;
    }
    // After 79 bytes, a hyphen and one more letter make 81; the cut to 80 leaves the hyphen last,
    // and the loop below removes it.
    if (out.size() > kMaxSlugBytes) out.resize(kMaxSlugBytes);
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

}  // namespace

std::string slugify_id(std::string_view text) {
    if (is_ascii(text)) return slugify_ascii(text);
    std::string out;
    std::uint32_t prev = 0;
    bool pending = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const util::DecodedCodePoint cur = util::decode_utf8_at(text, pos);
        const std::size_t next_pos = pos + cur.length;
        std::uint32_t next = 0;
        if (next_pos < text.size()) {
            const util::DecodedCodePoint n = util::decode_utf8_at(text, next_pos);
            if (n.valid) next = n.code_point;
        }
        if (!cur.valid || !util::is_unicode_letter_or_number(cur.code_point)) {
            pending = !out.empty();
            prev = 0;
            pos = next_pos;
            continue;
        }
        const std::uint32_t c = cur.code_point;
        // Only ASCII capitals with ASCII neighbours mark a word start, so "cafeBar" gives
        // "cafe-bar" but "caféBar" gives "cafébar".
        const bool boundary = ascii_upper(c) && ((ascii_digit(prev) || ascii_lower(prev)) ||
                                                 (ascii_upper(prev) && ascii_lower(next)));
        if (!out.empty() && (boundary || pending)) out += '-';
        out.append(text.substr(pos, cur.length));
        prev = c;
        pending = false;
        pos = next_pos;
    }

    // Folding waits until the words are split, since the split depends on capitals.
    const std::string folded = util::casefold_utf8(out);
    std::string result;
    pos = 0;
    while (pos < folded.size()) {
        const util::DecodedCodePoint cur = util::decode_utf8_at(folded, pos);
        const std::size_t len = cur.length;
        if (cur.valid && (cur.code_point == '-' || util::is_unicode_letter_or_number(cur.code_point))) {
            // Stops before a character that does not fit instead of cutting into it, so the result
            // stays valid UTF-8.
            if (result.size() + len > kMaxSlugBytes) break;
            result.append(folded, pos, len);
        }
        pos += len;
    }
    while (!result.empty() && result.back() == '-') result.pop_back();
    return result;
}

// Windows reserves these names. The comparison covers lower case only, so callers pass folded
// text.
bool is_reserved_device_name(std::string_view text) {
    if (text.size() == 3) return text == "con" || text == "prn" || text == "aux" || text == "nul";
    if (text.size() == 4) {
        const std::string_view head = text.substr(0, 3);
        return (head == "com" || head == "lpt") && text[3] >= '1' && text[3] <= '9';
    }
    return false;
}

// The result is never empty. "CON" slugs to "con" and becomes "item-con".
std::string make_id_stem(std::string_view preferred, std::string_view fallback) {
    std::string stem = slugify_id(preferred);
    if (stem.empty()) stem = slugify_id(fallback);
    if (stem.empty()) stem = "item";
    if (is_reserved_device_name(stem)) stem = "item-" + stem;
    return stem;
}

bool is_valid_object_id(std::string_view id) {
    // The limit is in bytes. It leaves room for an allocated id: a stem of up to 80, a hyphen and
    // at most 20 digits make 101.
    if (id.empty() || id.size() > 128) return false;
    if (is_reserved_device_name(util::casefold_utf8(id))) return false;
    std::size_t pos = 0;
    while (pos < id.size()) {
        const util::DecodedCodePoint cur = util::decode_utf8_at(id, pos);
        if (!cur.valid) return false;
        if (cur.code_point != '-' && cur.code_point != '_' &&
            !util::is_unicode_letter_or_number(cur.code_point)) {
            return false;
        }
        pos += cur.length;
    }
    return true;
}

IdAllocator::IdAllocator(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) reserve(id);
}

IdAllocator IdAllocator::from_document(const CanonicalDocument& document) {
    IdAllocator allocator;
    allocator.reserve_document_ids(document);
    return allocator;
}

void IdAllocator::reserve(std::string_view id) {
    if (id.empty()) return;
    if (!is_folded_ascii(id)) {
        taken_.insert(util::casefold_utf8(id));
    } else if (taken_.find(id) == taken_.end()) {
        taken_.emplace(id);
    }
}

void IdAllocator::reserve_document_ids(const CanonicalDocument& document) {
    reserve_document_ids(document, {});
}

void IdAllocator::reserve_document_ids(const CanonicalDocument& document, const std::vector<char>& skip_ends) {
    reserve(document.id);
    for (const Element& e : document.elements()) reserve(e.id);
    const std::vector<Relationship>& relationships = document.relationships();
    for (std::size_t i = 0; i < relationships.size(); ++i) {
        const Relationship& r = relationships[i];
        reserve(r.id);
        // The flags in skip_ends run parallel to the relationships, and a missing one counts as
        // not skipped. Ends are otherwise reserved even when no element has that id, so a new
        // element cannot become the target of an existing reference by accident.
        if (i < skip_ends.size() && skip_ends[i] != 0) continue;
        reserve(r.source);
        reserve(r.target);
    }
    for (const View& v : document.views()) {
        reserve(v.id);
        for (const std::string& id : v.element_ids) reserve(id);
        for (const std::string& id : v.relationship_ids) reserve(id);
    }
}

bool IdAllocator::contains(std::string_view id) const {
    // Lookup must fold in the same way as reserve, or a taken id would seem free.
    if (is_folded_ascii(id)) return taken_.find(id) != taken_.end();
    return taken_.count(util::casefold_utf8(id)) != 0;
}

std::string IdAllocator::allocate(std::string_view preferred, std::string_view fallback) {
    std::string stem = make_id_stem(preferred, fallback);
    if (taken_.insert(stem).second) return stem;
    // The counter per stem remembers where the last search ended, so many equal names do not
    // rescan from 2. If "node" and "node-2" are taken, the first call returns "node-3" and leaves
    // 4 for the next.
    unsigned long long& next = next_suffix_.try_emplace(stem, 2).first->second;
    std::string candidate = std::move(stem);
    candidate += '-';
    const std::size_t prefix = candidate.size();
    for (;; ++next) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, next);
        candidate.resize(prefix);
        candidate.append(digits, written.ptr);
        if (taken_.insert(candidate).second) {
            ++next;
            return candidate;
        }
    }
}

std::function<std::string(std::string_view)> make_id_generator(const CanonicalDocument& document,
                                                               const CanonicalDocument* other) {
    // A std::function may be copied, and the shared pointer makes the copies draw from one
    // allocator, so no two of them return the same id. Ids added to the document later by other
    // means are not known to it.
    auto allocator = std::make_shared<IdAllocator>(IdAllocator::from_document(document));
    if (other != nullptr) allocator->reserve_document_ids(*other);
    return [allocator](std::string_view preferred) { return allocator->allocate(preferred, "item"); };
}

}  // namespace model
