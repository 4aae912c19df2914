/*
 * Finds a query in a text and keeps track of the current match. A new query or text triggers a
 * recompute, which takes matches from a custom matcher or the built-in scan and selects the one
 * nearest to the previous current match. When case is ignored, the search runs on a folded copy,
 * cached until the text changes, and hits are mapped back to offsets in the original. Matches stay
 * in ascending order without overlaps, which the binary searches depend on, and the generation
 * counter lets an observer notice changes.
 */
#include "ui2/text/text_search_model.hpp"

#include <algorithm>

namespace ui2 {

// Decodes one code point and moves position past it. A bad lead byte or a sequence cut off by the
// end gives 0xFFFD and moves one byte. At the end position does not move, so a loop must test the
// length itself.
uint32_t decode_utf8_at(size_t length, const char* bytes, size_t& position) {
    if (position >= length) return 0xFFFD;
    const auto b = static_cast<unsigned char>(bytes[position]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (b < 0x80) {
        ++position;
        return b;
    }
    if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07;
    } else {
        ++position;
        return 0xFFFD;
    }
    if (position + extra >= length) {
        ++position;
        return 0xFFFD;
    }
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[position + k]) & 0x3F);
    position += extra + 1;
    return cp;
}

bool is_word_code_point(uint32_t cp) {
    if ((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || cp == '_' || (cp >= 'a' && cp <= 'z')) return true;
    // The multiplication and division signs sit among the letters here and are taken out. The
    // replacement value 0xFFFD falls outside the ranges, so broken bytes act as word boundaries.
    if (cp >= 0x00C0 && cp <= 0x02AF) return cp != 0x00D7 && cp != 0x00F7;
    return (cp >= 0x0300 && cp <= 0x052F) || (cp >= 0x0590 && cp <= 0x1FFF) || (cp >= 0x2C00 && cp <= 0xD7FF) ||
           (cp >= 0xF900 && cp <= 0xFDCF) || (cp >= 0xFF10 && cp <= 0xFF19) || (cp >= 0xFF21 && cp <= 0xFF3A) ||
           (cp >= 0xFF41 && cp <= 0xFF5A);
}

TextMatch TextSearchModel::current_match() const noexcept {
    if (current_ < 0 || current_ >= count()) return {};
    return matches_[static_cast<size_t>(current_)];
}

void TextSearchModel::set_query(std::string_view query, TextSearchOptions options) {
    query_.assign(query);
    options_ = std::move(options);
    recompute();
    // Raised even for an unchanged query. select_nearest may raise it too, so compare generations
    // for inequality and do not count steps.
    ++generation_;
}

// Drops the folding along with the old text. The matches still refer to that old text, so a
// recompute must follow.
void TextSearchModel::take_text(std::string_view new_text) {
    text_.assign(new_text);
    folded_valid_ = false;
    folded_.clear();
    fold_runs_.clear();
}

void TextSearchModel::set_text(std::string_view new_text) {
    if (new_text == text_) return;
    take_text(new_text);
    recompute();
    ++generation_;
}

// Returns whether the revision was new, not whether the text differed. A known revision skips the
// text comparison, so the caller must change it with every edit.
bool TextSearchModel::sync_text(std::string_view new_text, uint64_t revision) {
    if (has_text_revision_ && revision == text_revision_) return false;
    text_revision_ = revision;
    has_text_revision_ = true;
    if (new_text != text_) {
        take_text(new_text);
        recompute();
        ++generation_;
    }
    return true;
}

namespace {

bool word_before(const std::string& text, int32_t a) {
    if (a <= 0) return false;
    size_t p = static_cast<size_t>(a - 1);
    while (p > 0 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80) --p;
    return is_word_code_point(decode_utf8_at(text.size(), text.data(), p));
}

bool word_after(const std::string& text, int32_t b) {
    if (static_cast<size_t>(b) >= text.size()) return false;
    size_t p = static_cast<size_t>(b);
    return is_word_code_point(decode_utf8_at(text.size(), text.data(), p));
}

// Keeps the matches that lie inside the text, each starting at or after the
// end of the one before.
void drop_stray_matches(std::vector<TextMatch>& found, size_t length) {
    const auto n = static_cast<int64_t>(length);
    int64_t last_end = 0;
    // last_end is captured by reference, so it survives if the predicate is copied. With {0,3},
    // {2,5}, {3,4} the second is dropped and the third kept; starting from 0 also removes negative
    // starts.
    std::erase_if(found, [&](const TextMatch& m) {
        if (m.start < last_end || m.end < m.start || m.end > n) return true;
        last_end = m.end;
        return false;
    });
}

}  // namespace

// Compresses the byte-by-byte offset map into runs: one for each ASCII stretch that moves in step
// with the source, one for each other character. For "aÄb" with source offsets 0, 1, 1, 3 the runs
// start at folded offsets 0, 1 and 3.
void TextSearchModel::fold_text() {
    FoldedText folded = utf8_casefold_mapped(text_);
    const std::vector<uint32_t>& m = folded.source_offsets;
    fold_runs_.clear();
    for (size_t k = 0; k < folded.text.size(); ++k) {
        const uint32_t src = m[k];
        // Judged by the source byte, since a character beyond ASCII can fold to an ASCII letter
        // and still needs its own run.
        const bool ascii = static_cast<unsigned char>(text_[src]) < 0x80;
        const auto at = static_cast<uint32_t>(k);
        if (ascii) {
            const bool extends = !fold_runs_.empty() && fold_runs_.back().ascii &&
                                 fold_runs_.back().source + (at - fold_runs_.back().folded) == src;
            if (!extends) fold_runs_.push_back({at, src, true});
        } else if (k == 0 || m[k - 1] != src) {
            fold_runs_.push_back({at, src, false});
        }
    }
    fold_runs_.shrink_to_fit();
    folded_ = std::move(folded.text);
    folded_valid_ = true;
}

// Source offsets of folded offsets asked for in mostly ascending order.
class TextSearchModel::FoldCursor {
public:
    // Keeps a reference to the runs, so the text must not be folded again while a cursor is in
    // use.
    FoldCursor(const std::vector<FoldRun>& runs, size_t folded_length, size_t source_length)
        : runs_(runs), folded_length_(folded_length), source_length_(source_length) {}

    // The byte at k is not the first of its character's folding.
    bool inside(size_t k) {
        // The end of the folding is a valid match boundary; source maps it to the end of the text.
        if (k >= folded_length_) return false;
        const FoldRun& r = run_at(k);
        return !r.ascii && k != r.folded;
    }
    uint32_t source(size_t k) {
        if (k >= folded_length_) return static_cast<uint32_t>(source_length_);
        const FoldRun& r = run_at(k);
        return r.ascii ? r.source + static_cast<uint32_t>(k - r.folded) : r.source;
    }

private:
    // Starts from the last run found, so ascending requests cost little. It can also step back, as
    // a scan may resume before the end offset it has just asked about. k must be below the folded
    // length.
    const FoldRun& run_at(size_t k) {
        while (i_ + 1 < runs_.size() && runs_[i_ + 1].folded <= k) ++i_;
        while (i_ > 0 && runs_[i_].folded > k) --i_;
        return runs_[i_];
    }

    const std::vector<FoldRun>& runs_;
    size_t folded_length_;
    size_t source_length_;
    size_t i_ = 0;
};

// The built-in search: non-overlapping occurrences of the needle in the
// search space (the text, or its folding), as ranges of the text.
void TextSearchModel::scan(std::string_view space, std::string_view needle, std::vector<TextMatch>& found) const {
    const bool folded = !options_.match_case;
    FoldCursor cursor(fold_runs_, folded_.size(), text_.size());
    size_t p = 0;
    while (p < space.size()) {
        const size_t s = space.find(needle, p);
        if (s == std::string_view::npos) break;
        const size_t e = s + needle.size();
        int32_t a = static_cast<int32_t>(s);
        int32_t b = static_cast<int32_t>(e);
        if (!folded) {
            // A query of stray bytes must not cut a character apart.
            if (!utf8_is_character_start(text_, s) || !utf8_is_character_start(text_, e)) {
                // Resumes one byte on, not after the candidate, because a valid match may start
                // inside it.
                p = s + 1;
                continue;
            }
        } else {
            // Starting or ending inside the folding of one character.
            if (cursor.inside(s) || cursor.inside(e)) {
                p = s + 1;
                continue;
            }
            a = static_cast<int32_t>(cursor.source(s));
            b = static_cast<int32_t>(cursor.source(e));
        }
        // Advances before the whole-word test, or a rejected candidate would be found again
        // without end.
        p = e;
        if (options_.whole_word && (word_before(text_, a) || word_after(text_, b))) continue;
        found.push_back({a, b});
    }
}

void TextSearchModel::recompute() {
    // Remembers where the current match began, so that the selection stays near it after the
    // matches are replaced.
    const int reference = current_ >= 0 && current_ < count() ? matches_[static_cast<size_t>(current_)].start : 0;
    matches_.clear();
    current_ = -1;
    if (query_.empty()) return;
    std::vector<TextMatch> found;
    if (options_.matcher) {
        found = options_.matcher(text_, query_);
        drop_stray_matches(found, text_.size());
    } else if (!text_.empty()) {
        if (options_.match_case) {
            scan(text_, query_, found);
        } else {
            if (!folded_valid_) fold_text();
            const std::string needle = utf8_casefold(query_);
            if (!folded_.empty() && !needle.empty()) scan(folded_, needle, found);
        }
    }
    matches_ = std::move(found);
    if (!matches_.empty()) {
        // Set first so that select_nearest raises the generation only when it settles on another
        // match.
        current_ = 0;
        select_nearest(reference);
    }
}

void TextSearchModel::select_nearest(int offset) {
    if (matches_.empty()) return;
    const auto it = std::lower_bound(matches_.begin(), matches_.end(), offset,
                                     [](const TextMatch& m, int o) { return m.start < o; });
    int index = 0;
    if (it == matches_.end()) {
        index = count() - 1;
    } else if (it != matches_.begin()) {
        index = static_cast<int>(it - matches_.begin());
        const TextMatch& prev = *(it - 1);
        // With starts 10 and 20, offset 14 picks the first; at 15 the distances tie and the later
        // one stays.
        if (offset - prev.start < it->start - offset) --index;
    }
    if (index != current_) ++generation_;
    current_ = index;
}

// Picks the first match starting at or after offset and wraps to the first of all when there is
// none.
void TextSearchModel::select_from(int offset) {
    if (matches_.empty()) return;
    const auto it = std::lower_bound(matches_.begin(), matches_.end(), offset,
                                     [](const TextMatch& m, int o) { return m.start < o; });
    current_ = it == matches_.end() ? 0 : static_cast<int32_t>(it - matches_.begin());
    ++generation_;
}

void TextSearchModel::select_next() {
    if (matches_.empty()) return;
    ++generation_;
    current_ = (current_ + 1) % count();
}

void TextSearchModel::select_previous() {
    if (matches_.empty()) return;
    ++generation_;
    // Adding the count first keeps the value from going negative: with three matches, 0 becomes 2.
    current_ = (count() + current_ - 1) % count();
}

}  // namespace ui2
