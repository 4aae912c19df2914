#include "ui2/text/text_search_model.hpp"

#include <algorithm>

namespace ui2 {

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
    for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[position + k]) & 0x3F);
    position += extra + 1;
    return cp;
}

bool is_word_code_point(uint32_t cp) {
    if ((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || cp == '_' || (cp >= 'a' && cp <= 'z')) return true;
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
    ++generation_;
}

void TextSearchModel::take_text(std::string_view new_text) {
    text_.assign(new_text);
    folded_valid_ = false;
    folded_.text.clear();
    folded_.source_offsets.clear();
}

void TextSearchModel::set_text(std::string_view new_text) {
    if (new_text == text_) return;
    take_text(new_text);
    recompute();
    ++generation_;
}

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
    std::erase_if(found, [&](const TextMatch& m) {
        if (m.start < last_end || m.end < m.start || m.end > n) return true;
        last_end = m.end;
        return false;
    });
}

}  // namespace

void TextSearchModel::recompute() {
    const int reference = current_ >= 0 && current_ < count() ? matches_[static_cast<size_t>(current_)].start : 0;
    matches_.clear();
    current_ = -1;
    if (query_.empty()) return;
    std::vector<TextMatch> found;
    if (options_.matcher) {
        found = options_.matcher(text_, query_);
        drop_stray_matches(found, text_.size());
    } else if (!text_.empty()) {
        std::string q;
        if (!options_.match_case) {
            if (!folded_valid_) {
                folded_ = utf8_casefold_mapped(text_);
                folded_valid_ = true;
            }
            q = utf8_casefold(query_);
        }
        const std::string& space = options_.match_case ? text_ : folded_.text;
        const std::string& needle = options_.match_case ? query_ : q;
        if (!space.empty() && !needle.empty()) {
            const auto& m = folded_.source_offsets;
            size_t p = 0;
            while (p < space.size()) {
                const size_t s = space.find(needle, p);
                if (s == std::string::npos) break;
                const size_t e = s + needle.size();
                int32_t a = static_cast<int32_t>(s);
                int32_t b = static_cast<int32_t>(e);
                if (options_.match_case) {
                    // A query of stray bytes must not cut a character apart.
                    if (!utf8_is_character_start(text_, s) || !utf8_is_character_start(text_, e)) {
                        p = s + 1;
                        continue;
                    }
                } else {
                    if ((s > 0 && m[s] == m[s - 1]) || m[e] == m[e - 1]) {
                        p = s + 1;
                        continue;
                    }
                    a = static_cast<int32_t>(m[s]);
                    b = static_cast<int32_t>(m[e]);
                }
                p = e;
                if (options_.whole_word && (word_before(text_, a) || word_after(text_, b))) continue;
                found.push_back({a, b});
            }
        }
    }
    matches_ = std::move(found);
    if (!matches_.empty()) {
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
        if (offset - prev.start < it->start - offset) --index;
    }
    if (index != current_) ++generation_;
    current_ = index;
}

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
    current_ = (count() + current_ - 1) % count();
}

}  // namespace ui2
