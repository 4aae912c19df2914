/*
 * Holds the lines kept beside the statements, such as comments, and finds them by statement key.
 * The constructor indexes the entries by position, and the lookups go through that index, so
 * entries must not be reordered, removed or rekeyed afterwards. The splitter turns raw text into
 * numbered lines.
 */
#include "diagram/text/trivia.hpp"

#include "diagram/parser/line_index.hpp"
#include "diagram/text/writer_lines.hpp"

#include <utility>

namespace diagram::text {

Trivia::Trivia(std::vector<TriviaEntry> entries_) : entries(std::move(entries_)) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto it = positions_by_key.find(std::string_view(entries[i].key));
        // The key is copied into the map only on its first appearance. Positions are added in
        // rising order, so entries sharing a key keep their original order.
        if (it == positions_by_key.end()) it = positions_by_key.emplace(entries[i].key, std::vector<std::size_t>{}).first;
        it->second.push_back(i);
    }
}

bool Trivia::has_key(std::string_view key) const { return positions_by_key.find(key) != positions_by_key.end(); }

const std::vector<std::size_t>* Trivia::positions_of(std::string_view key) const {
    auto it = positions_by_key.find(key);
    return it == positions_by_key.end() ? nullptr : &it->second;
}

// The pointers refer into entries and stay valid only as long as that vector does.
std::vector<const TriviaEntry*> Trivia::entries_at(std::string_view key, TriviaPlacement placement) const {
    std::vector<const TriviaEntry*> out;
    auto it = positions_by_key.find(key);
    if (it == positions_by_key.end()) return out;
    for (std::size_t pos : it->second) {
        if (entries[pos].placement == placement) out.push_back(&entries[pos]);
    }
    return out;
}

bool same_entries(const std::vector<TriviaEntry>& a, const std::vector<TriviaEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const TriviaEntry& x = a[i];
        const TriviaEntry& y = b[i];
        if (x.key != y.key || x.placement != y.placement || x.kind != y.kind || x.text != y.text ||
            x.dialect != y.dialect || x.block_key != y.block_key)
            return false;
    }
    return true;
}

std::string_view strip_one_leading_blank(std::string_view text) noexcept {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return trim_trailing_blanks(text);
}

std::vector<TriviaLine> split_trivia_lines(std::int32_t first_line, std::string_view text) {
    std::vector<TriviaLine> out;
    std::vector<std::string_view> lines = parser::split_lines(text);
    // An index equal to the line count means that no line with content has been found yet.
    std::size_t a = lines.size();
    std::size_t z = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!trim_blanks(lines[k]).empty()) {
            if (a == lines.size()) a = k;
            z = k;
        }
    }
    if (a == lines.size()) return out;
    out.reserve(z - a + 1);
    // Blank lines at both ends are dropped, those in between are kept. With first_line 5 and the
    // lines "", " x ", "", "y", the results are " x" at 6, "" at 7 and "y" at 8. Only the very
    // first line of the text loses its leading blanks as well.
    for (std::size_t k = a; k <= z; ++k) {
        TriviaLine t;
        t.line = first_line + static_cast<std::int32_t>(k);
        t.text = std::string(k == 0 ? trim_blanks(lines[k]) : trim_trailing_blanks(lines[k]));
        t.kind = 0;
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace diagram::text
