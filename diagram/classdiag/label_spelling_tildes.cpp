/*
 * Decides which tildes of a label stand for generic brackets and rewrites the text accordingly.
 * The text is cut at commas, and the role of a segment's tildes depends on their count there and
 * in the neighbouring segments, so a list such as Map~K,V~ pairs up across its comma.
 * classify_generic_tildes gives one mark per character: 1 opens, -1 closes and 0 is literal.
 * convert_generic_tildes turns the marks into angle brackets and escapes the literal tildes.
 */
#include "diagram/classdiag/label_spelling_tildes.hpp"

#include <string>

namespace diagram::classdiag {
namespace {

std::size_t segment_end(std::string_view text, std::size_t start) {
    const std::size_t comma = text.find(',', start);
    return comma == std::string_view::npos ? text.size() : comma;
}

// Positions of the unescaped tildes of [start, end).
std::vector<std::size_t> unescaped_tildes(std::string_view text, std::size_t start, std::size_t end) {
    std::vector<std::size_t> out;
    for (std::size_t i = start; i < end; ++i) {
        // An escaped tilde is skipped together with its backslash. The backslash directly before
        // the tilde decides, so a doubled backslash still escapes it.
        if (text[i] == '\\' && i + 1 < end && text[i + 1] == '~') {
            ++i;
        } else if (text[i] == '~') {
            out.push_back(i);
        }
    }
    return out;
}

int count_in(std::string_view text, std::size_t start) {
    // A text that ends in a comma puts the next segment's start at the text's size, which counts
    // as no tildes.
    if (start >= text.size()) return 0;
    return static_cast<int>(unescaped_tildes(text, start, segment_end(text, start)).size());
}

}  // namespace

int count_generic_tildes(std::string_view text, std::size_t start) { return count_in(text, start); }

// Returns 0 to pair the tildes within the segment, 1 when they open, 2 when they close and 3 when
// they stay literal. In "Map~K,V~" the first segment has one tilde and so has the next, giving 1;
// the second follows a one and has nothing after it, giving 2.
int tilde_segment_mode(std::string_view text, std::size_t segment_start, int previous_count, int count) {
    if (count == 0) return 3;
    if (count >= 2) return 0;
    const std::size_t end = segment_end(text, segment_start);
    const bool has_next = end < text.size();
    const int next = has_next ? count_in(text, end + 1) : 0;
    if (previous_count == 1 && next != 1) return 2;
    if (next != 1) return 3;
    const std::size_t next_end = segment_end(text, end + 1);
    const int after_next = next_end < text.size() ? count_in(text, next_end + 1) : 0;
    // In a longer run of segments with one tilde each, the last two form the pair. For "A~,B~,C~"
    // the results are 3, 1 and 2.
    return after_next == 1 ? 3 : 1;
}

namespace {

// Of the tildes of one run: a leading literal one when their count is odd
// and the run starts with it, then as many opening as closing ones, and a
// literal one in the middle when one is left over.
void mark_pairs(std::string_view text, std::size_t start, const std::vector<std::size_t>& tildes,
                std::vector<std::int8_t>& marks) {
    // "a~b~c~" has count 3, lead 0 and half 1: the first opens, the last closes and the middle one
    // stays literal. "~List~T~" has lead 1, so its first tilde is literal and the other two pair
    // up.
    const int count = static_cast<int>(tildes.size());
    const int lead = (count % 2 == 1 && start < text.size() && text[start] == '~') ? 1 : 0;
    const int half = (count - lead) / 2;
    for (int j = lead; j < count; ++j) {
        if (j < lead + half) {
            marks[tildes[static_cast<std::size_t>(j)]] = 1;
        } else if (j >= count - half) {
            marks[tildes[static_cast<std::size_t>(j)]] = -1;
        }
    }
}

}  // namespace

// Treats the whole text as one segment, commas included. A lone tilde stays literal.
std::vector<std::int8_t> classify_tildes_single(std::string_view text) {
    std::vector<std::int8_t> marks(text.size(), 0);
    const std::vector<std::size_t> tildes = unescaped_tildes(text, 0, text.size());
    if (tildes.size() >= 2) mark_pairs(text, 0, tildes, marks);
    return marks;
}

void convert_generic_tildes(std::string& text, std::size_t start) {
    if (start >= text.size() || text.find('~', start) == std::string::npos) return;
    const std::string_view part = std::string_view(text).substr(start);
    const std::vector<std::int8_t> marks = classify_generic_tildes(part);
    const std::vector<std::size_t> tildes = unescaped_tildes(part, 0, part.size());
    std::size_t literal = 0;
    for (std::size_t p : tildes) {
        if (marks[p] == 0) ++literal;
    }
    // Replacing characters in place keeps the view in part valid. The insertions below may move
    // the string's storage, so part must not be read after them.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] != 0) text[start + i] = marks[i] > 0 ? '<' : '>';
    }
    // Going backwards keeps the positions still to be visited unshifted by the insertions. The
    // tildes left at this point are literal or already escaped, and the latter are known by their
    // backslash. At start itself the character before lies outside the converted range and is not
    // consulted.
    for (std::size_t i = text.size(); literal > 0 && i > start; --i) {
        const std::size_t at = i - 1;
        if (text[at] != '~') continue;
        if (at == start || text[at - 1] != '\\') {
            text.insert(at, 1, '\\');
            --literal;
        }
    }
}

std::vector<std::int8_t> classify_generic_tildes(std::string_view text) {
    std::vector<std::int8_t> marks(text.size(), 0);
    int previous = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = segment_end(text, start);
        const std::vector<std::size_t> tildes = unescaped_tildes(text, start, end);
        const int count = static_cast<int>(tildes.size());
        // An empty segment marks nothing but still sets the previous count to 0, so the tildes in
        // "A~,,B~" do not pair across it.
        if (end > start) {
            const int mode = tilde_segment_mode(text, start, previous, count);
            if (mode == 1 || mode == 2) {
                for (std::size_t p : tildes) marks[p] = mode == 1 ? 1 : -1;
            } else if (mode == 0) {
                mark_pairs(text, start, tildes, marks);
            }
        }
        previous = count;
        if (end >= text.size()) break;
        start = end + 1;
    }
    return marks;
}

}  // namespace diagram::classdiag
