/*
 * Reads the inline content of a paragraph from left to right and writes its HTML while it
 * classifies the bytes. parse_inline is the entry; unless the range is plain or nested too deeply
 * it creates an InlinePass, which first masks spans that could hide delimiters and indexes the
 * delimiter runs. The pass then alternates between constructs and stretches of text, and emphasis
 * calls parse_inline again for its content. The matchers for tags, links and addresses belong to
 * the parser and write nothing; the two tag matchers also serve the block stage.
 */
#include "markdown/label_markdown_parser.hpp"

#include "util/unicode.hpp"

#include <algorithm>
#include <limits>
#include <vector>

namespace diagram::markdown {

bool md_space(char32_t c) noexcept { return util::is_unicode_space(static_cast<std::uint32_t>(c)); }
bool md_punct(char32_t c) noexcept { return util::is_unicode_punctuation(static_cast<std::uint32_t>(c)); }
bool md_alnum(char32_t c) noexcept { return util::is_unicode_alnum(static_cast<std::uint32_t>(c)); }

namespace {

// Deeper emphasis is read as plain text, so that no label can exhaust the stack.
constexpr int kMaxEmphasisDepth = 64;
// The 33rd parenthesis open at the same time in a bare destination makes match_inline_link refuse
// the link.
constexpr int kMaxDestinationParens = 32;

constexpr bool tag_name_char(char32_t c) noexcept { return md_ascii_alnum(c) || c == '-' || c == '_'; }
constexpr bool attribute_name_char(char32_t c) noexcept {
    return md_ascii_alnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
}

// The prefix must be lower case, as only the text is lowered. Clamping pos keeps the unsigned
// subtraction from wrapping when pos is past the end.
bool starts_with_ci(std::u32string_view text, std::size_t pos, std::string_view prefix) noexcept {
    if (text.size() - std::min(pos, text.size()) < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (md_lower(text[pos + i]) != static_cast<char32_t>(prefix[i])) return false;
    }
    return true;
}

std::size_t url_prefix_length(std::u32string_view text, std::size_t pos) noexcept {
    constexpr std::string_view kPrefixes[] = {"https://", "http://", "ftp://", "www."};
    if (pos >= text.size()) return 0;
    // text_run_end asks this for one character after another, so the first letter rules out most
    // positions before any prefix is compared.
    const char32_t first = md_lower(text[pos]);
    if (first != 'h' && first != 'f' && first != 'w') return 0;
    for (std::string_view p : kPrefixes) {
        if (starts_with_ci(text, pos, p)) return p.size();
    }
    return 0;
}

// Indices count from the start of the pass's range, not of the label. Runs are stored in ascending
// order of before, which the binary search in emphasis needs.
struct DelimiterRun {
    std::size_t before = 0;  // index of the character before the run
    std::size_t length = 0;
    int type = 0;            // 1, 2 close only; 3, 4 open only; 5, 6 both
};

// Sorts the neighbours into space 0, punctuation 1 and letter-like 2, and looks up the type by
// before and after. The star in "a* " gives (2, 0) and can only close; in " *a" it gives (0, 2)
// and can only open; in "a*b" it gives (2, 2) and can do both.
int classify_run(char32_t d, char32_t b, bool a_at_end, char32_t a) noexcept {
    auto letter_like = [d](char32_t c) {
        if (md_placeholder(c) || (d == '*' && c == '~')) return true;
        return !md_space(c) && !md_punct(c);
    };
    auto cls = [&](char32_t c) { return md_space(c) ? 0 : letter_like(c) ? 2 : 1; };
    const int bc = cls(b);
    // The end of the range counts as a space.
    const int ac = a_at_end ? 0 : cls(a);
    static constexpr int kStar[3][3] = {{0, 4, 3}, {1, 5, 3}, {2, 2, 6}};
    // An underscore run between two letter-like characters gets type 0, so the one in snake_case
    // neither opens nor closes.
    return d == '_' && bc == 2 && ac == 2 ? 0 : kStar[bc][ac];
}

}  // namespace

// One call's inline reading of [start, end).
class InlinePass {
public:
    InlinePass(LabelMarkdownParser& p, std::size_t start, std::size_t end) : p_(p), start_(start), end_(end) {}

    // mask has to come before index_runs, which reads masked_. Each round then writes either a
    // construct or a text of at least one character, so pos advances in both cases.
    void run() {
        mask();
        index_runs();
        std::size_t pos = start_;
        bool previous_was_text = false;
        while (pos < end_) {
            // The previous character counts as known only directly after text. After a construct
            // it is unknown, and emphasis skips the tests that depend on it.
            if (!previous_was_text) prev_known_ = false;
            previous_was_text = false;
            if (std::size_t next = construct_at(pos); next > pos) {
                pos = next;
                continue;
            }
            const std::size_t e = text_run_end(pos);
            p_.append_text(pos, e);
            // A text ending in an underscore leaves prev_char_ as it was, so in "a" followed by a
            // lone "_" the letter is still remembered.
            if (p_.cp_[e - 1] != '_') {
                prev_char_ = p_.cp_[e - 1];
                prev_known_ = true;
            }
            previous_was_text = true;
            pos = e;
        }
    }

private:
    // Reads as NUL from end_ on, so a comparison with a real character needs no bounds test of its
    // own.
    char32_t at(std::size_t i) const noexcept { return i < end_ ? p_.cp_[i] : U'\0'; }

    // The end of a construct starting at pos, or pos when none does.
    std::size_t construct_at(std::size_t pos) {
        // The order of the tests decides between readings that start with the same character.
        // Except for escapes, raw HTML, a lone bracket and emphasis, a recognised construct is
        // written as its source text.
        const char32_t c = p_.cp_[pos];
        // The backslash is classified but not written: "\*" gives "*". Before a letter it is no
        // escape and stays in the text.
        if (c == '\\' && pos + 1 < end_ && md_ascii_punct(p_.cp_[pos + 1])) {
            p_.classify(pos, pos + 1, LabelByteKind::escape_mark);
            p_.append_bytes(pos + 1, pos + 2);
            p_.classify(pos + 1, pos + 2, LabelByteKind::text);
            return pos + 2;
        }
        if (c == '<') {
            bool decided = false;
            const Match m = p_.match_raw_html(pos, end_, decided);
            if (m.ok) {
                p_.append_bytes(pos, m.end);
                p_.classify(pos, m.end, LabelByteKind::inline_html);
                return m.end;
            }
        }
        if (c == '[' || c == '!') {
            if (const Match m = p_.match_inline_link(pos, end_); m.ok) {
                p_.append_literal(pos, m.end);
                return m.end;
            }
            // Writes just the bracket or "!" and goes on behind it, so that the content of "[*a*]"
            // is still read for emphasis.
            if (bracket_without_link(pos)) {
                p_.append_text(pos, pos + 1);
                return pos + 1;
            }
        }
        if (c == '*' || c == '_') {
            if (const std::size_t e = emphasis(pos); e > pos) return e;
        }
        if (c == '`') {
            if (const std::size_t e = code_span(pos); e > pos) {
                p_.append_literal(pos, e);
                return e;
            }
        }
        if (const std::size_t e = hard_break(pos); e > pos) {
            p_.append_literal(pos, e);
            return e;
        }
        if (c == '~') {
            if (const std::size_t e = strikethrough(pos); e > pos) {
                p_.append_literal(pos, e);
                return e;
            }
        }
        // An address in angle brackets gets here because match_open_tag refuses it at its ":" or
        // "@".
        if (c == '<') {
            if (const Match m = p_.match_angle_autolink(pos, end_); m.ok) {
                p_.append_literal(pos, m.end);
                return m.end;
            }
        }
        // Bare addresses have no opening mark, so this is tried at each position that nothing else
        // claimed.
        if (const Match m = p_.match_extended_autolink(pos, end_); m.ok) {
            p_.append_literal(pos, m.end);
            return m.end;
        }
        return pos;
    }

    // True when the brackets close again, hold something other than whitespace and contain no
    // further "[". "[]" gives false and is read as ordinary text.
    bool bracket_without_link(std::size_t pos) const {
        std::size_t i = pos;
        if (p_.cp_[i] == '!') {
            if (at(i + 1) != '[') return false;
            ++i;
        }
        bool content = false;
        for (std::size_t j = i + 1; j < end_; ++j) {
            const char32_t c = p_.cp_[j];
            // An escape counts as content, and its second character is stepped over so that "\]"
            // does not close the bracket.
            if (c == '\\') {
                if (j + 1 < end_) content = content || !md_space(p_.cp_[j + 1]);
                content = true;
                ++j;
                continue;
            }
            if (c == '[') return false;
            if (c == ']') return content;
            content = content || !md_space(c);
        }
        return false;
    }

    // The closing run must have exactly the opening length: in "``a`b``" the single backtick is
    // passed over. Returns pos when there is no such run.
    std::size_t code_span(std::size_t pos) const {
        std::size_t run_end = pos;
        while (run_end < end_ && p_.cp_[run_end] == '`') ++run_end;
        if (run_end >= end_) return pos;
        const std::size_t length = run_end - pos;
        std::size_t j = run_end;
        while (j < end_) {
            // Looks for the first backtick of a run; starting in the middle of one would measure
            // it too short.
            if (p_.cp_[j] != '`' || p_.cp_[j - 1] == '`') {
                ++j;
                continue;
            }
            std::size_t k = j;
            while (k < end_ && p_.cp_[k] == '`') ++k;
            if (k - j == length) return k;
            j = k;
        }
        return pos;
    }

    // A break is a backslash or at least two spaces before a line feed. It needs something other
    // than whitespace after it in the range, so one at the end of a paragraph is not a break.
    std::size_t hard_break(std::size_t pos) const {
        std::size_t lf = end_;
        if (p_.cp_[pos] == '\\' && at(pos + 1) == '\n') {
            lf = pos + 1;
        } else if (p_.cp_[pos] == ' ') {
            std::size_t k = pos;
            while (k < end_ && p_.cp_[k] == ' ') ++k;
            if (k - pos >= 2 && at(k) == '\n') lf = k;
        }
        if (lf >= end_) return pos;
        for (std::size_t k = lf + 1; k < end_; ++k) {
            if (!md_space(p_.cp_[k])) return lf + 1;
        }
        return pos;
    }

    // Accepts one or two tildes directly followed by a non-space. With three or more n stays 0 and
    // the run is left as text.
    std::size_t strikethrough(std::size_t pos) {
        std::size_t n = 0;
        if (pos + 1 < end_ && p_.cp_[pos + 1] != '~') {
            n = 1;
        } else if (pos + 2 < end_ && p_.cp_[pos + 1] == '~' && p_.cp_[pos + 2] != '~') {
            n = 2;
        }
        if (n == 0 || md_space(p_.cp_[pos + n])) return pos;
        const std::size_t close = tilde_closer(n, pos + n);
        return close == kNone ? pos : close;
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The end of the first closing run of n tildes that a scan from j finds,
    // or kNone: escapes are stepped over in pairs and other runs as a whole.
    // Built once per pass from the right, so every opener looks it up.
    std::size_t tilde_closer(std::size_t n, std::size_t j) {
        // One table for each opener length, built at the first request. It gets size + 2 entries,
        // so a built table is not empty even for an empty range.
        std::vector<std::size_t>& table = tilde_closers_[n - 1];
        if (table.empty()) {
            const auto& cp = p_.cp_;
            const std::size_t size = end_ - start_;
            table.assign(size + 2, kNone);
            // Going from right to left means that the entries an escape, a character or a run
            // refers to are already final. Entry size stays kNone and stands for the end of the
            // range.
            for (std::size_t i = size; i-- > 0;) {
                const std::size_t at = start_ + i;
                const char32_t c = cp[at];
                if (c == '\\') {
                    table[i] = table[i + 2 <= size ? i + 2 : size];
                } else if (c != '~') {
                    table[i] = table[i + 1];
                } else {
                    // Entries exist for positions inside a run too, since the jump over an escape
                    // can land there; the length then counts from that position.
                    const std::size_t k = same_run_end(at);
                    const bool escaped_two_before = at >= 2 && cp[at - 2] == '\\';
                    const char32_t before = at > 0 ? cp[at - 1] : U' ';  // unused at the text's start
                    // A run closes when its length fits and no space or lone backslash stands
                    // before it. An escaped character before it counts as content, even an escaped
                    // space.
                    const bool closes = k - at == n && (escaped_two_before || (!md_space(before) && before != '\\'));
                    table[i] = closes ? k : table[k - start_];
                }
            }
        }
        return j >= end_ ? kNone : table[j - start_];
    }

    // The end of the run of equal characters from i.
    std::size_t same_run_end(std::size_t i) {
        if (same_run_ends_.empty()) {
            const auto& cp = p_.cp_;
            const std::size_t size = end_ - start_;
            same_run_ends_.assign(size, end_);
            for (std::size_t k = size; k-- > 0;) {
                const std::size_t at = start_ + k;
                same_run_ends_[k] = at + 1 < end_ && cp[at + 1] == cp[at] ? same_run_ends_[k + 1] : at + 1;
            }
        }
        return i >= end_ ? end_ : same_run_ends_[i - start_];
    }

    // The end of the run of e-mail name characters from i.
    std::size_t email_local_end(std::size_t i) const {
        if (email_local_ends_.empty()) {
            const auto& cp = p_.cp_;
            const std::size_t size = end_ - start_;
            email_local_ends_.assign(size, end_);
            for (std::size_t k = size; k-- > 0;) {
                const std::size_t at = start_ + k;
                // The runs ignore what stands before them, so one table built from the right
                // answers the question for each start.
                const bool local = md_ascii_alnum(cp[at]) || md_email_char(cp[at]);
                email_local_ends_[k] = !local ? at : k + 1 < size ? email_local_ends_[k + 1] : end_;
            }
        }
        return i >= end_ ? end_ : email_local_ends_[i - start_];
    }

    // Called once construct_at has refused start, so start itself is taken as text and the result
    // lies beyond it. The text ends before the next character where a construct could begin;
    // stopping too early costs another round, while stopping too late would swallow a construct.
    std::size_t text_run_end(std::size_t start) const {
        const auto& cp = p_.cp_;
        std::size_t r = start + 1;
        // Takes the rest of a run of backticks or tildes along, so that a refused run is not tried
        // again from its middle as a shorter opener.
        if (cp[start] == '`' || cp[start] == '~') {
            while (r < end_ && (cp[r] == '`' || cp[r] == '~')) ++r;
        }
        auto spaces_then_lf = [&](std::size_t k) {
            std::size_t m = k;
            while (m < end_ && cp[m] == ' ') ++m;
            return m - k >= 2 && m < end_ && cp[m] == '\n';
        };
        auto email_local_then_at = [&](std::size_t k) {
            const std::size_t m = email_local_end(k);
            return m > k && m < end_ && cp[m] == '@';
        };
        if (r >= end_ || spaces_then_lf(r) || email_local_then_at(r)) return std::min(r, end_);
        for (std::size_t c = r; c < end_; ++c) {
            const char32_t ch = cp[c];
            if (ch == '[' || ch == '\\' || ch == '_' || ch == '`' || ch == '!' || ch == '*' || ch == '<' || ch == '~') return c;
            if (url_prefix_length(cp, c) > 0 && c + url_prefix_length(cp, c) <= end_) return c;
            // Tested after a character that is not a space, so that the whole run of spaces goes
            // to hard_break and not just its tail.
            if (ch != ' ' && spaces_then_lf(c + 1)) return c + 1;
            // An e-mail name is looked for only where one can begin, after a character that cannot
            // be part of it.
            if (!md_ascii_alnum(ch) && !md_email_char(ch) && email_local_then_at(c + 1)) return c + 1;
        }
        return end_;
    }

    // Opens emphasis at pos if a matching closer exists, writes the element with its content and
    // returns the index after the closing marks, or pos when the run stays text. One level is
    // handled per call: for "***a***" the outer "<em>" is written here, and the range "**a**" goes
    // back to parse_inline and becomes the strong element.
    std::size_t emphasis(std::size_t pos) {
        const auto& cp = p_.cp_;
        const char32_t d = cp[pos];
        const std::size_t a = same_run_end(pos);
        if (a >= end_) return pos;
        const char32_t x = cp[a];
        if (md_space(x)) return pos;
        // Before punctuation a run opens only after a space or other punctuation, as far as the
        // previous character is known: the star in "a*(b)" stays text.
        if (md_punct(x) && x != '~' && !md_placeholder(x)) {
            if (prev_known_ && (prev_char_ == '*' || prev_char_ == '_' ||
                                !(md_space(prev_char_) || (md_punct(prev_char_) && !md_placeholder(prev_char_))))) {
                return pos;
            }
        } else if (d == '_' && prev_known_ && (md_placeholder(prev_char_) || md_alnum(prev_char_))) {
            // An underscore after a letter or digit does not open emphasis, so the words in
            // snake_case stay whole.
            return pos;
        }
        const std::size_t length = a - pos;
        const int kind = d == '*' ? 0 : 1;
        const std::vector<DelimiterRun>& runs = runs_[kind];
        // The index of the first character after the opener. A run is found by the character
        // before it, so a closer always has at least one character between itself and the opener.
        const std::size_t from = closer_search_start(a - start_, d);
        const auto first = std::lower_bound(runs.begin(), runs.end(), from,
                                            [](const DelimiterRun& r, std::size_t v) { return r.before < v; });
        const std::size_t s = static_cast<std::size_t>(first - runs.begin());
        const CloserTable& table = closer_table(kind, length % 3);
        const long opener = static_cast<long>(length);
        const std::size_t j = table.first_closer(s, table.sums[s] - opener);
        if (j >= runs.size()) return pos;
        const DelimiterRun& closer = runs[j];
        // The count left at the closer. In "**a* b*" the first closing star lowers 2 to 1, so the
        // last star closes with 1 remaining: this gives an outer "<em>" whose content "*a* b"
        // holds another.
        const long remaining = opener + table.sums[j] - table.sums[s];
        const long skipped = table.passed[j] - table.passed[s];
        const std::size_t m = closer.length;
        const std::size_t c = start_ + closer.before + 1;
        // Lengths that were passed over are added back, but no more marks are used than the closer
        // has.
        const std::size_t used = std::min<std::size_t>(m, static_cast<std::size_t>(remaining + skipped));
        const std::size_t w = std::min(used, length);
        // An odd number of marks makes one "<em>", an even number one "<strong>". Marks beyond
        // that width stay in the inner range for the recursive call.
        const bool em = w % 2 == 1;
        const std::size_t width = em ? 1 : 2;
        const std::size_t close_at = c + used - width;
        // The opening marks are classified before the style changes and the closing marks after it
        // is restored, so both carry the surrounding style and just the content has the new one.
        p_.classify(pos, pos + width, LabelByteKind::emphasis_mark);
        p_.html_ += em ? "<em>" : "<strong>";
        const std::int16_t saved = p_.current_style_;
        p_.current_style_ = static_cast<std::int16_t>(saved | (em ? kEmphasisStyle : kStrongStyle));
        p_.parse_inline(pos + width, close_at);
        p_.current_style_ = saved;
        p_.html_ += em ? "</em>" : "</strong>";
        p_.classify(close_at, c + used, LabelByteKind::emphasis_mark);
        return c + used;
    }

    // A closer search from run s with an opener of length L keeps a count
    // that starts at L: a run that only opens adds its length, a run that
    // closes takes its length off unless its length already reaches the
    // count, in which case it is the closer. Runs that can do both and whose
    // length with L's is a multiple of 3 (L itself not one) are passed over.
    // With sums[j] the signed lengths of the runs before j, run j closes when
    // sums[j] - length <= sums[s] - L, so each search is one descent of a
    // minimum tree over those keys, for every opener of a length class.
    struct CloserTable {
        // Greater than any limit a search uses, so runs that cannot close and the unused leaves
        // are not found.
        static constexpr long kNoKey = std::numeric_limits<long>::max();
        std::vector<long> sums;    // one per run and one past the last
        std::vector<long> passed;  // lengths of the runs passed over, likewise
        std::vector<long> keys;    // minimum tree; leaves from `leaves` on
        // A power of two not below the number of runs; run j has its leaf at leaves + j.
        std::size_t leaves = 1;

        // The first run from s on whose key is at most limit, or the run count.
        std::size_t first_closer(std::size_t s, long limit) const {
            const std::size_t none = sums.size() - 1;
            if (s >= none) return none;
            std::size_t i = s + leaves;
            // Climbs while the node is a right child, then moves to the subtree on its right. With
            // four leaves and s = 1 the search starts at node 5, goes up to 2 and on to 3, which
            // covers runs 2 and 3.
            while (keys[i] > limit) {
                while (i & 1) i >>= 1;
                // Reaching 0 means that no runs are left to the right.
                if (i == 0) return none;
                ++i;
            }
            // Goes down through the left child whenever its minimum is within the limit, which
            // yields the first such run and not just any.
            while (i < leaves) {
                i *= 2;
                if (keys[i] > limit) ++i;
            }
            return i - leaves;
        }
    };

    const CloserTable& closer_table(int kind, std::size_t length_class) {
        CloserTable& t = closer_tables_[kind][length_class];
        // Filled on first use. sums has n + 1 entries, so the table counts as built even when
        // there are no runs.
        if (!t.sums.empty()) return t;
        const std::vector<DelimiterRun>& runs = runs_[kind];
        const std::size_t n = runs.size();
        t.sums.assign(n + 1, 0);
        t.passed.assign(n + 1, 0);
        while (t.leaves < n) t.leaves *= 2;
        t.keys.assign(2 * t.leaves, CloserTable::kNoKey);
        for (std::size_t j = 0; j < n; ++j) {
            const DelimiterRun& r = runs[j];
            const long len = static_cast<long>(r.length);
            const bool opens_only = r.type == 3 || r.type == 4;
            // With a single star as opener, the middle run of "*a**b*" can open and close, and 1 +
            // 2 is a multiple of 3. It is passed over with length 2, and the last star becomes the
            // closer.
            const bool passed_over =
                (r.type == 5 || r.type == 6) && length_class != 0 && (length_class + r.length) % 3 == 0;
            t.sums[j + 1] = t.sums[j] + (opens_only ? len : passed_over ? 0 : -len);
            t.passed[j + 1] = t.passed[j] + (passed_over ? len : 0);
            if (!opens_only && !passed_over) t.keys[t.leaves + j] = t.sums[j] - len;
        }
        // Fills the inner nodes from the bottom up, so both children are ready before their
        // parent; node 1 is the root and node 0 is unused.
        for (std::size_t i = t.leaves; i-- > 1;) t.keys[i] = std::min(t.keys[2 * i], t.keys[2 * i + 1]);
        return t;
    }

    // Every delimiter run of the masked range, classified once per pass.
    void index_runs() {
        const std::size_t n = masked_.size();
        // For each index the next star or underscore at or after it, or n when there is none. The
        // extra entry lets closer_search_start look up an index just past the last character.
        next_delimiter_.assign(n + 1, n);
        for (std::size_t i = n; i-- > 0;) {
            next_delimiter_[i] = masked_[i] == '*' || masked_[i] == '_' ? i : next_delimiter_[i + 1];
        }
        for (int k = 0; k < 2; ++k) {
            const char32_t d = k == 0 ? U'*' : U'_';
            runs_[k].clear();
            // Starts at 1 because a run at the very beginning has no character before it. It could
            // only open, and emphasis meets openers by itself while reading.
            for (std::size_t i = 1; i < n; ++i) {
                if (masked_[i] != d || masked_[i - 1] == d) continue;
                std::size_t e = i;
                while (e < n && masked_[e] == d) ++e;
                // The end of the range is passed as a flag, and the space given with it is not
                // looked at.
                const int type = classify_run(d, masked_[i - 1], e >= n, e < n ? masked_[e] : U' ');
                if (type != 0) runs_[k].push_back({i - 1, e - i, type});
                i = e - 1;
            }
        }
    }

    // The first run index (by the character before it) that a closer search
    // from a may use: a text piece over "__", d, "__" hides the runs inside it.
    std::size_t closer_search_start(std::size_t a, char32_t d) const {
        const std::size_t n = masked_.size();
        // In "*a __*__ b*" the star at index 5 stands between two double underscores. The search
        // then starts at index 6, so that star is skipped and the last one closes.
        const char32_t g = d == '*' ? U'_' : U'*';
        const std::size_t p1 = next_delimiter_[a];
        if (p1 + 1 < n && masked_[p1] == g && masked_[p1 + 1] == g) {
            const std::size_t p2 = next_delimiter_[p1 + 2];
            if (p2 < n && masked_[p2] == d) {
                const std::size_t p3 = next_delimiter_[p2 + 1];
                if (p3 + 1 < n && masked_[p3] == g && masked_[p3 + 1] == g) return p3;
            }
        }
        return a;
    }

    // Constructs that cannot hold a closing delimiter are blotted out.
    void mask() {
        // The copy keeps its length through all replacements, so an index in masked_ plus start_
        // is the same character in cp_.
        const auto& cp = p_.cp_;
        masked_.assign(cp.begin() + static_cast<std::ptrdiff_t>(start_), cp.begin() + static_cast<std::ptrdiff_t>(end_));
        const std::size_t n = masked_.size();
        // Escapes go first, so that an escaped bracket, backtick or star no longer counts in the
        // steps below.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (masked_[i] == '\\' && md_punct(masked_[i + 1]) && !md_placeholder(masked_[i + 1])) {
                masked_[i] = masked_[i + 1] = '+';
                ++i;
            }
        }
        auto run_length = [&](std::size_t k) {
            std::size_t m = k;
            while (m < n && masked_[m] == '`') ++m;
            return m - k;
        };
        for (std::size_t i = 0; i < n;) {
            std::size_t span_end = 0;  // exclusive; 0 when nothing is masked
            const char32_t c = masked_[i];
            if (c == '[') {
                // Here 0 means no link. It cannot be mistaken for an end, because the test below
                // asks for at least i + 2.
                span_end = masked_link_end(i);
            } else if (c == '`' && (i == 0 || masked_[i - 1] != '`')) {
                const std::size_t len = run_length(i);
                std::size_t k = i + len;
                while (k < n && masked_[k] != '`') ++k;
                if (k < n && run_length(k) == len) span_end = k + len;
            } else if (c == '<' && i + 1 < n && masked_[i + 1] != ' ') {
                for (std::size_t k = i + 1; k < n; ++k) {
                    // A second "<" before the ">" means that the first one opens nothing.
                    if (masked_[k] == '<') break;
                    if (masked_[k] == '>') {
                        span_end = k + 1;
                        break;
                    }
                }
            }
            // The span becomes brackets around letters of the same total length: "*a `*` b*" turns
            // into "*a [a] b*", so the star in the code span cannot close the emphasis.
            if (span_end >= i + 2) {
                masked_[i] = '[';
                for (std::size_t k = i + 1; k + 1 < span_end; ++k) masked_[k] = 'a';
                masked_[span_end - 1] = ']';
                i = span_end;
            } else {
                ++i;
            }
        }
    }

    // Returns the index after "[text](destination)" in masked_, or 0. It is a rougher test than
    // match_inline_link, used for hiding delimiters and not for output.
    std::size_t masked_link_end(std::size_t i) const {
        const std::size_t n = masked_.size();
        std::size_t k = i + 1;
        while (k < n && masked_[k] != ']') {
            if (masked_[k] == '[') return 0;
            // Code spans in the link text are stepped over whole, so a "]" inside one does not end
            // the text. A backtick run without a partner refuses the link.
            if (masked_[k] == '`') {
                std::size_t len = 0;
                while (k + len < n && masked_[k + len] == '`') ++len;
                std::size_t m = k + len;
                bool closed = false;
                while (m < n) {
                    if (masked_[m] != '`') {
                        ++m;
                        continue;
                    }
                    std::size_t l2 = 0;
                    while (m + l2 < n && masked_[m + l2] == '`') ++l2;
                    if (l2 == len) {
                        closed = true;
                        break;
                    }
                    m += l2;
                }
                if (!closed) return 0;
                k = m + len;
                continue;
            }
            ++k;
        }
        if (k + 1 >= n || masked_[k + 1] != '(') return 0;
        int depth = 0;
        for (std::size_t m = k + 2; m < n; ++m) {
            const char32_t c = masked_[m];
            if (c == '\\') {
                ++m;
            } else if (c == '(') {
                // One pair of parentheses is allowed inside the destination; a second level
                // refuses it.
                if (++depth > 1) return 0;
            } else if (c == ')') {
                if (depth == 0) return m + 1;
                --depth;
            }
        }
        return 0;
    }

    LabelMarkdownParser& p_;
    std::size_t start_;
    std::size_t end_;
    // Index 0 of this and of the tables below is start_. The values in the tilde, run and e-mail
    // tables are positions in cp_, whereas the delimiter tables hold indices of masked_.
    std::u32string masked_;
    std::vector<std::size_t> next_delimiter_;
    // Stars at index 0, underscores at 1. The closer tables use the same first index, and the
    // opener's length modulo 3 as the second.
    std::vector<DelimiterRun> runs_[2];
    CloserTable closer_tables_[2][3];
    std::vector<std::size_t> tilde_closers_[2];
    std::vector<std::size_t> same_run_ends_;
    // Mutable because it is filled at the first call from text_run_end, which is const.
    mutable std::vector<std::size_t> email_local_ends_;
    bool prev_known_ = false;
    char32_t prev_char_ = 0;
};

// Writes the range as inline content; an empty range writes nothing. At the depth limit the range
// is written as plain text with its marks left in place.
void LabelMarkdownParser::parse_inline(std::size_t start, std::size_t end) {
    if (start >= end) return;
    if (inline_depth_ >= kMaxEmphasisDepth) {
        append_text(start, end);
        return;
    }
    // Letters, digits and spaces start no construct: such a range, as inside
    // most emphasis, is text without a pass of its own.
    const bool plain = std::all_of(cp_.begin() + static_cast<std::ptrdiff_t>(start),
                                   cp_.begin() + static_cast<std::ptrdiff_t>(end),
                                   [](char32_t c) { return md_ascii_alnum(c) || c == ' '; });
    if (plain) {
        append_text(start, end);
        return;
    }
    // Counts the passes that are active at the same time. Each level of emphasis adds one, and the
    // count is back at its old value when the call returns.
    ++inline_depth_;
    InlinePass(*this, start, end).run();
    --inline_depth_;
}

// Returns cp_.size() in place of npos, so the result can be compared as a position.
std::size_t LabelMarkdownParser::find_text(std::size_t from, std::u32string_view needle) const noexcept {
    const std::size_t at = std::u32string_view(cp_).find(needle, from);
    return at == std::u32string_view::npos ? cp_.size() : at;
}

// Reads a tag from "<" on and returns the index after ">". It may run to the end of the label, so
// a caller with a narrower range has to check the end itself, as match_raw_html does.
Match LabelMarkdownParser::match_open_tag(std::size_t start) const {
    const std::size_t n = cp_.size();
    std::size_t i = start + 1;
    if (i >= n || !md_ascii_letter(cp_[i])) return {};
    while (i < n && tag_name_char(cp_[i])) ++i;
    // Each round reads either the end of the tag or one attribute with its optional value.
    while (true) {
        const std::size_t blank_from = i;
        while (i < n && md_space(cp_[i])) ++i;
        if (i >= n) return {};
        if (cp_[i] == '>') return {i + 1, true};
        if (cp_[i] == '/') return at(i + 1) == '>' ? Match{i + 2, true} : Match{};
        // Without whitespace since the last part, the next character can only be the end of the
        // tag; an attribute glued to the name or to a quoted value refuses it.
        if (i == blank_from) return {};
        if (!md_ascii_letter(cp_[i]) && cp_[i] != '_' && cp_[i] != ':') return {};
        ++i;
        while (i < n && attribute_name_char(cp_[i])) ++i;
        // Looks ahead with j so that i stays before the whitespace when no "=" follows. The next
        // round then still sees the blank that must separate two attributes.
        std::size_t j = i;
        while (j < n && md_space(cp_[j])) ++j;
        if (j < n && cp_[j] == '=') {
            ++j;
            while (j < n && md_space(cp_[j])) ++j;
            if (j >= n) return {};
            if (cp_[j] == '"' || cp_[j] == '\'') {
                // A quoted value ends at the next equal quote, with no escapes, and may contain
                // ">" or line feeds.
                const std::size_t close = std::u32string_view(cp_).find(cp_[j], j + 1);
                if (close == std::u32string_view::npos) return {};
                i = close + 1;
            } else {
                std::size_t k = j;
                constexpr std::u32string_view kStops = U"\"'=<>`";
                while (k < n && !md_space(cp_[k]) && kStops.find(cp_[k]) == std::u32string_view::npos) ++k;
                // An equals sign without a value refuses the tag.
                if (k == j) return {};
                i = k;
            }
        }
    }
}

// Allows whitespace before ">" but no attributes.
Match LabelMarkdownParser::match_closing_tag(std::size_t start) const {
    const std::size_t n = cp_.size();
    if (at(start) != '<' || at(start + 1) != '/' || !md_ascii_letter(at(start + 2))) return {};
    std::size_t i = start + 3;
    while (i < n && (tag_name_char(cp_[i]) || cp_[i] == ':')) ++i;
    while (i < n && md_space(cp_[i])) ++i;
    return at(i) == '>' && i < n ? Match{i + 1, true} : Match{};
}

// Handles comments, processing instructions, CDATA, declarations and tags. The output decided
// stays true once the characters after "<" point to one of these forms, even if the form then
// fails; it is false when none of them applies.
Match LabelMarkdownParser::match_raw_html(std::size_t start, std::size_t end, bool& decided) const {
    const std::u32string_view text(cp_);
    // The searches run over the whole label, so a match that ends beyond the range is dropped
    // here.
    auto within = [end](Match m) { return m.ok && m.end <= end ? m : Match{}; };
    auto after_marker = [&](std::size_t from, std::u32string_view marker) {
        const std::size_t at = text.find(marker, from);
        return at == std::u32string_view::npos ? Match{} : Match{at + marker.size(), true};
    };
    decided = true;
    if (text.substr(start, 4) == U"<!--") {
        if (at(start + 4) == '>') return within({start + 5, true});
        if (at(start + 4) == '-' && at(start + 5) == '>') return within({start + 6, true});
        return within(after_marker(start + 4, U"-->"));
    }
    if (text.substr(start, 2) == U"<?") return within(after_marker(start + 2, U"?>"));
    if (text.substr(start, 9) == U"<![CDATA[") return within(after_marker(start + 9, U"]]>"));
    if (text.substr(start, 2) == U"<!" && md_ascii_letter(at(start + 2))) {
        std::size_t i = start + 2;
        while (i < text.size() && md_ascii_letter(cp_[i])) ++i;
        // The letters of a declaration must be followed by whitespace: "<!x>" is refused, "<!x y>"
        // is accepted.
        if (i >= text.size() || !md_space(cp_[i])) return {};
        return within(after_marker(i, U">"));
    }
    if (at(start + 1) == '/' && md_ascii_letter(at(start + 2))) return within(match_closing_tag(start));
    if (md_ascii_letter(at(start + 1))) return within(match_open_tag(start));
    decided = false;
    return {};
}

// Matches "[text](destination "title")", with an optional "!" in front, and returns the index
// after the last parenthesis. Destination and title may both be missing, as in "[a]()". Steps over
// an escape can carry an index past end, which is why the tests use >= and not equality.
Match LabelMarkdownParser::match_inline_link(std::size_t start, std::size_t end) const {
    std::size_t i = start;
    if (cp_[i] == '!') {
        if (i + 1 >= end || cp_[i + 1] != '[') return {};
        ++i;
    }
    if (cp_[i] != '[') return {};
    auto skip_space = [&](std::size_t k) {
        while (k < end && md_space(cp_[k])) ++k;
        return k;
    };
    std::size_t j = i + 1;
    while (j < end && cp_[j] != ']') {
        const char32_t c = cp_[j];
        if (c == '\\') {
            j += 2;
        } else if (c == '`') {
            std::size_t len = 0;
            while (j + len < end && cp_[j + len] == '`') ++len;
            std::size_t m = j + len;
            std::size_t found = end;
            while (m < end) {
                if (cp_[m] != '`') {
                    ++m;
                    continue;
                }
                std::size_t l2 = 0;
                while (m + l2 < end && cp_[m + l2] == '`') ++l2;
                if (l2 == len) {
                    found = m + l2;
                    break;
                }
                m += l2;
            }
            // A backtick run without a partner is passed as ordinary characters, and a "]" after
            // it can still end the text.
            j = found < end ? found : j + len;
        } else if (c == '[') {
            // One inner pair of brackets is allowed, as in "[a [b] c](d)"; a "[" inside that pair
            // refuses the link.
            std::size_t k = j + 1;
            while (k < end && cp_[k] != ']') {
                if (cp_[k] == '[') return {};
                k += cp_[k] == '\\' ? 2 : 1;
            }
            if (k >= end) return {};
            j = k + 1;
        } else {
            ++j;
        }
    }
    if (j >= end || j + 1 >= end || cp_[j + 1] != '(') return {};
    std::size_t k = skip_space(j + 2);
    // A destination in angle brackets may contain spaces and parentheses, but no line feed and no
    // further "<".
    if (k < end && cp_[k] == '<') {
        ++k;
        while (k < end && cp_[k] != '>') {
            if (cp_[k] == '<' || cp_[k] == '\n') return {};
            k += cp_[k] == '\\' ? 2 : 1;
        }
        if (k >= end) return {};
        k = skip_space(k + 1);
    } else {
        int depth = 0;
        while (k < end) {
            const char32_t c = cp_[k];
            if (md_space(c) || c < 0x20) break;
            if (c == '\\') {
                k += 2;
                continue;
            }
            if (c == '(') {
                // Deeper nesting is no destination; this bounds the scans
                // that restart at every "[" of a crafted label.
                if (++depth > kMaxDestinationParens) return {};
            } else if (c == ')') {
                // At depth 0 this parenthesis closes the link itself and is left for the final
                // test.
                if (depth == 0) break;
                --depth;
            }
            ++k;
        }
        if (depth != 0) return {};
        // An escape as the last character moves k one past end, so it is clamped before use.
        k = skip_space(std::min(k, end));
    }
    if (k < end && (cp_[k] == '"' || cp_[k] == '\'' || cp_[k] == '(')) {
        const char32_t close = cp_[k] == '(' ? U')' : cp_[k];
        k = find_unescaped(k + 1, end, close);
        if (k >= end) return {};
        k = skip_space(k + 1);
    }
    if (k < end && cp_[k] == ')') return {k + 1, true};
    return {};
}

// Returns the first close from from on that no backslash escapes, or end. Each closing character
// has its own cache, so close must be one of ")", the double quote and the single quote.
std::size_t LabelMarkdownParser::find_unescaped(std::size_t from, std::size_t end, char32_t close) const noexcept {
    NextCache& cache = close == ')' ? next_paren_ : close == '"' ? next_double_quote_ : next_single_quote_;
    for (std::size_t k = from;;) {
        const std::size_t p = next_position(cache, k, [close](char32_t c) { return c == close; });
        if (p >= end) return end;
        // A backslash escapes the next character; in a run of them from k
        // on, the last one escapes `close` when the run is odd.
        std::size_t run = 0;
        while (p - run > k && cp_[p - run - 1] == '\\') ++run;
        if (run % 2 == 0) return p;
        k = p + 1;
    }
}

// Tries a scheme address first and an e-mail address second, both up to the closing ">". The
// second try starts again from the first character, whatever the first one has read.
Match LabelMarkdownParser::match_angle_autolink(std::size_t start, std::size_t end) const {
    std::size_t i = start + 1;
    if (i < end && md_ascii_letter(cp_[i])) {
        std::size_t k = i + 1;
        while (k < end && (md_ascii_alnum(cp_[k]) || cp_[k] == '+' || cp_[k] == '.' || cp_[k] == '-')) ++k;
        // The scheme must have 2 to 32 characters, so a single letter before the colon is not
        // enough.
        if (k - i >= 2 && k - i <= 32 && k < end && cp_[k] == ':') {
            ++k;
            while (k < end && !md_space(cp_[k]) && cp_[k] >= 0x20 && cp_[k] != '<' && cp_[k] != '>') ++k;
            if (k < end && cp_[k] == '>') return {k + 1, true};
        }
    }
    std::size_t k = i;
    while (k < end && (md_ascii_alnum(cp_[k]) || md_email_char(cp_[k]))) ++k;
    if (k == i || k >= end || cp_[k] != '@') return {};
    ++k;
    int labels = 0;
    while (true) {
        if (k >= end || !md_ascii_alnum(cp_[k])) return {};
        while (k < end && (md_ascii_alnum(cp_[k]) || cp_[k] == '-')) ++k;
        // A part of the host name may contain a hyphen but not end in one.
        if (cp_[k - 1] == '-') return {};
        ++labels;
        if (k < end && cp_[k] == '.') {
            ++k;
            continue;
        }
        break;
    }
    // At least two parts are needed, so a host name without a dot is refused.
    if (labels >= 2 && k < end && cp_[k] == '>') return {k + 1, true};
    return {};
}

Match LabelMarkdownParser::match_extended_autolink(std::size_t start, std::size_t end) const {
    // The view stops at end, so a prefix that is cut off by the end of the range is not
    // recognised.
    const std::u32string_view text(cp_.data(), end);
    if (const std::size_t prefix = url_prefix_length(text, start); prefix > 0) {
        std::size_t d = start + prefix;
        const std::size_t domain = d;
        while (d < end && (md_ascii_alnum(cp_[d]) || cp_[d] == '-' || cp_[d] == '.')) ++d;
        if (d == domain) return {};
        std::size_t link_end = d;
        link_end = std::min(end, next_position(next_link_stop_, d, [](char32_t c) { return md_space(c) || c == '<'; }));
        constexpr std::u32string_view kTrail = U"!\"')*,.:;?_~";
        // Scans the link to find where it really ends. Each branch either moves on or cuts
        // link_end back to k, so that punctuation and brackets belonging to the sentence stay
        // outside.
        for (std::size_t k = start; k < link_end;) {
            const char32_t c = cp_[k];
            if (c == '(') {
                const std::size_t close = next_position(next_paren_, k + 1, [](char32_t c) { return c == ')'; });
                // An opening parenthesis whose partner is not within the link ends the link before
                // it. With a partner the scan jumps behind the pair, so a link ending in "(b)"
                // keeps its last parenthesis.
                if (close >= link_end) {
                    link_end = k;
                    break;
                }
                k = close + 1;
            } else if (c == '&') {
                std::size_t m = k + 1;
                while (m < link_end && md_ascii_alnum(cp_[m])) ++m;
                // Something like "&amp;" at the very end is left out of the link, while the same
                // text in the middle is kept.
                if (m > k + 1 && m + 1 == link_end && cp_[m] == ';') {
                    link_end = k;
                    break;
                }
                ++k;
            } else if (kTrail.find(c) != std::u32string_view::npos) {
                std::size_t r = k;
                while (r < link_end && kTrail.find(cp_[r]) != std::u32string_view::npos) ++r;
                // Trailing marks are cut only when they reach the end: the dot in "a.b" stays, the
                // one in "a.b." at the end goes.
                if (r >= link_end) {
                    link_end = k;
                    break;
                }
                k = r;
            } else {
                ++k;
            }
        }
        return link_end > start ? Match{link_end, true} : Match{};
    }
    auto label_char = [](char32_t c) { return md_ascii_alnum(c) || c == '-' || c == '_'; };
    auto name_char = [](char32_t c) { return md_ascii_alnum(c) || c == '.' || c == '+' || c == '_' || c == '-'; };
    // The reader may ask again at each character of one name. All positions inside it share the
    // same end, so the remembered stretch answers them without another scan. It is measured on the
    // whole label and can therefore be reused by inner passes; end is applied afterwards.
    if (start < email_name_from_ || start > email_name_end_) {
        std::size_t m = start;
        while (m < cp_.size() && name_char(cp_[m])) ++m;
        email_name_from_ = start;
        email_name_end_ = m;
    }
    std::size_t k = std::min(email_name_end_, end);
    if (k == start || k >= end || cp_[k] != '@') return {};
    ++k;
    const std::size_t first = k;
    while (k < end && label_char(cp_[k])) ++k;
    if (k == first) return {};
    bool further = false;
    // A dot is taken only with a host character behind it, so the full stop of a sentence stays
    // outside the address.
    while (k + 1 < end && cp_[k] == '.' && label_char(cp_[k + 1])) {
        ++k;
        while (k < end && label_char(cp_[k])) ++k;
        // A part after a dot must end in a letter or digit; ending in a hyphen or underscore
        // refuses the whole address.
        if (!md_ascii_alnum(cp_[k - 1])) return {};
        further = true;
    }
    return further ? Match{k, true} : Match{};
}

}  // namespace diagram::markdown
