/*
 * Compares and rewrites the text of arrows such as "-->" where the line part may be drawn with
 * different characters or lengths. arrow_at and arrow_at_any_line test for an arrow of fixed
 * length through one shared matcher, while match_arrow_runs lets each line run stretch. Both apply
 * the same rule to heads 'x' and 'o'. LineRunCache can be passed in to spare repeated counting of
 * the same run.
 */
#include "diagram/text/arrow_spelling.hpp"

namespace diagram {

namespace {

constexpr bool is_word_char(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The byte after the arrow must not continue a name when the head is 'x' or 'o'.
bool head_rule_holds(std::string_view text, std::size_t end, char head) noexcept {
    if (head != 'x' && head != 'o') return true;
    // Reaching the end of the text is fine. After "--o" a following "rder" fails the rule, since
    // the 'o' could belong to the word "order", while a blank passes.
    return end >= text.size() || !is_word_char(text[end]);
}

bool arrow_matches(std::string_view text, std::size_t pos, std::string_view arrow, bool any_line) noexcept {
    // The position is checked before the subtraction, which would otherwise wrap around for a
    // position past the end.
    if (arrow.empty() || pos > text.size() || text.size() - pos < arrow.size()) return false;
    for (std::size_t i = 0; i < arrow.size(); ++i) {
        const char t = text[pos + i];
        const char a = arrow[i];
        if (t == a) continue;
        if (any_line && is_line_char(t) && is_line_char(a)) continue;
        return false;
    }
    return head_rule_holds(text, pos + arrow.size(), arrow.back());
}

}  // namespace

std::string with_line_char(std::string_view text, bool dotted) {
    std::string out(text);
    for (char& c : out) {
        if (is_line_char(c)) c = dotted ? '.' : '-';
    }
    return out;
}

// Each run of one repeated line character becomes exactly two of it, so a lone character grows and
// a long run shrinks. With '-' as a line character, both "->" and "---->" become "-->".
std::string normalize_arrow_runs(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (!is_line_char(c)) {
            out.push_back(c);
            ++i;
            continue;
        }
        while (i < text.size() && text[i] == c) ++i;
        out.push_back(c);
        out.push_back(c);
    }
    return out;
}

bool same_arrow_shape(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && !(is_line_char(a[i]) && is_line_char(b[i]))) return false;
    }
    return true;
}

bool arrow_at(std::string_view text, std::size_t pos, std::string_view arrow) noexcept {
    return arrow_matches(text, pos, arrow, false);
}

bool arrow_at_any_line(std::string_view text, std::size_t pos, std::string_view arrow) noexcept {
    return arrow_matches(text, pos, arrow, true);
}

std::size_t LineRunCache::run_length(std::string_view text, std::size_t at, char c) noexcept {
    // The cache recognises a text by address and size alone, so the bytes must not be changed in
    // place between calls.
    if (text.data() != text_ || text.size() != size_) {
        text_ = text.data();
        size_ = text.size();
        used_ = 0;
        next_ = 0;
    }
    for (std::size_t i = 0; i < used_; ++i) {
        if (entries_[i].at == at && entries_[i].c == c) return entries_[i].length;
    }
    std::size_t length = 0;
    while (at + length < text.size() && text[at + length] == c) ++length;
    constexpr std::size_t kSlots = sizeof entries_ / sizeof entries_[0];
    // Slots are overwritten in turn, oldest first. A run of length 0 is stored too.
    entries_[next_] = {at, length, c};
    next_ = (next_ + 1) % kSlots;
    if (used_ < kSlots) ++used_;
    return length;
}

// Returns the number of bytes matched, or 0 for no match. With a minimum run of 2 the pattern
// "-->" matches "---->" and gives 5.
std::size_t match_arrow_runs(std::string_view text, std::size_t pos, std::string_view pattern,
                             unsigned minimum_run, bool any_line_char, LineRunCache* runs) noexcept {
    if (pattern.empty() || pos > text.size()) return 0;
    std::size_t t = pos;
    std::size_t p = 0;
    while (p < pattern.size()) {
        const char pc = pattern[p];
        if (!is_line_char(pc)) {
            if (t >= text.size() || text[t] != pc) return 0;
            ++t;
            ++p;
            continue;
        }
        // With any_line_char the text picks the character, but the run must then keep to it; a
        // change of character ends the run.
        const char run_char = (any_line_char && t < text.size() && is_line_char(text[t])) ? text[t] : pc;
        std::size_t run = 0;
        if (runs != nullptr) {
            run = runs->run_length(text, t, run_char);
        } else {
            while (t + run < text.size() && text[t + run] == run_char) ++run;
        }
        if (run < minimum_run) return 0;
        t += run;
        while (p < pattern.size() && pattern[p] == pc) ++p;
    }
    if (!head_rule_holds(text, t, pattern.back())) return 0;
    return t - pos;
}

}  // namespace diagram
