/*
 * Moves comments and blank lines, kept as trivia entries tied to statement keys, onto statements
 * that are really written. settle_trivia writes the document, collects facts about the result,
 * reanchors the entries against them and repeats until nothing changes. The facts say which keys
 * were written and which statements come first, last or next to each other; the keyed line index
 * supplies the order and nesting of the given statement spans, used to find a new neighbour for an
 * entry whose own statement is gone.
 */
#include "diagram/text/settle_trivia.hpp"

#include <algorithm>

namespace diagram::text {

using KeySet = std::unordered_set<std::string, hash_key, key_equal>;

WriteNote unsettled_trivia_note() {
    WriteNote note;
    note.message = std::string(kUnsettledTriviaMessage);
    note.code = WriteNoteCode::NotationLoss;
    return note;
}

// Looks for a fixed point: trivia that stays the same after being written and reanchored. The
// number of passes is capped, at 5 for 3 entries, so entries that keep moving back and forth
// cannot loop forever.
SettledTrivia settle_trivia(const TriviaWriter& writer, const std::vector<StatementSpan>& keys, Trivia trivia) {
    SettledTrivia out;
    std::size_t limit = trivia.entries.size() + 2;
    Trivia current = std::move(trivia);
    // The spans do not change between passes, so one index serves them all.
    const KeyedLineIndex index = build_keyed_line_index(keys);
    for (std::size_t pass = 0; pass < limit; ++pass) {
        Trivia next = current;
        TextDocument written = writer(current);
        ++out.writer_calls;
        reanchor_trivia(written, index, next);
        if (same_entries(next.entries, current.entries)) {
            // Returns the trivia the last writer call was given, so that output matches it. At the
            // limit below, the returned trivia has not been through the writer.
            out.trivia = std::move(current);
            return out;
        }
        current = std::move(next);
    }
    out.trivia = std::move(current);
    out.settled = false;
    return out;
}

// A list a, b, c gives (a, b) and (b, c); shorter lists than two give nothing.
void collect_sibling_pairs(const std::vector<Statement>& list, WrittenFacts& facts) {
    for (std::size_t i = 1; i < list.size(); ++i) facts.sibling_pairs.emplace_back(list[i - 1].key, list[i].key);
}

void collect_written_keys(const std::vector<Statement>& list, WrittenFacts& facts) {
    for (const Statement& s : list) {
        if (!s.key.empty()) facts.written_keys.insert(s.key);
        // Leading statements count as written, but they take no part in the sibling or first-key
        // facts.
        for (const Statement& l : s.leading)
            if (!l.key.empty()) facts.written_keys.insert(l.key);
        if (!s.opens_block) continue;
        collect_written_keys(s.body, facts);
        collect_sibling_pairs(s.body, facts);
        if (!s.body.empty()) {
            facts.first_keys.insert(s.body.front().key);
            // Lets reanchor_trivia turn an entry after the last child into one at the end of the
            // block. A block without a key cannot be an anchor and is left out.
            if (!s.key.empty()) facts.block_of_last_child.emplace(s.body.back().key, s.key);
        }
    }
}

WrittenFacts collect_written_facts(const TextDocument& written) {
    WrittenFacts facts;
    // The end marker always counts as written, so entries that fall back to it are not treated as
    // orphans in the next pass.
    facts.written_keys.insert("@end");
    for (const std::vector<Statement>& part : written.parts) {
        collect_written_keys(part, facts);
        collect_sibling_pairs(part, facts);
        if (!part.empty()) facts.first_keys.insert(part.front().key);
    }
    const std::vector<Statement>& body = written.parts[document_part::body];
    // The statement at the body break counts as a first one too, so prune_blank_lines drops a
    // blank tied to it.
    if (written.body_break && *written.body_break < body.size()) facts.first_keys.insert(body[*written.body_break].key);
    return facts;
}

KeyedLineIndex build_keyed_line_index(const std::vector<StatementSpan>& keys) {
    KeyedLineIndex index;
    index.lines = keys;
    auto by_line = [](const StatementSpan& a, const StatementSpan& b) { return a.first_line < b.first_line; };
    // Neighbour searches walk this list by position, so it must follow line order; the stable sort
    // keeps spans with equal lines in their given order.
    if (!std::is_sorted(index.lines.begin(), index.lines.end(), by_line))
        std::stable_sort(index.lines.begin(), index.lines.end(), by_line);
    index.by_key.reserve(2 * index.lines.size());
    for (std::size_t i = 0; i < index.lines.size(); ++i) {
        const StatementSpan& l = index.lines[i];
        // A closing line carries the key of its block. It stays in lines as a boundary, but a key
        // lookup should lead to a statement.
        if (l.closes_block) continue;
        // Either name of a statement finds it, and the first line with a name keeps it.
        index.by_key.emplace(l.key, i);
        index.by_key.emplace(l.read_key, i);
    }
    return index;
}

// Searches forward for the nearest written statement with the same parent. With x, y, z in one
// block and only z written, x gives z. Statements in nested blocks have another parent and are
// passed over; the closing line of the common block ends the search.
std::optional<std::string> next_written_sibling(const KeyedLineIndex& index, std::string_view key,
                                                const KeySet& written) {
    auto it = index.by_key.find(key);
    if (it == index.by_key.end()) return std::nullopt;
    const std::string& home = index.lines[it->second].parent_key;
    for (std::size_t j = it->second + 1; j < index.lines.size(); ++j) {
        const StatementSpan& l = index.lines[j];
        if (l.closes_block) {
            if (l.key == home) return std::nullopt;
            continue;
        }
        if (l.parent_key == home && written.count(l.key)) return l.key;
    }
    return std::nullopt;
}

// Finds a new anchor for entries whose statement was not written. A blank line moves to the next
// written sibling or is dropped. Other entries are never dropped: they try the nearest written
// sibling before them, then the next one, then the end of the enclosing block, and last the end
// marker.
std::vector<TriviaEntry> reanchor_orphans(std::vector<TriviaEntry> entries, const KeySet& written,
                                          const KeyedLineIndex& index) {
    std::vector<TriviaEntry> out;
    out.reserve(entries.size());
    for (TriviaEntry& e : entries) {
        if (written.count(e.key)) {
            out.push_back(std::move(e));
            continue;
        }
        if (e.kind == kKeptBlank) {
            if (auto next = next_written_sibling(index, e.key, written)) {
                e.key = std::move(*next);
                out.push_back(std::move(e));
            }
            continue;
        }
        auto found = index.by_key.find(std::string_view(e.key));
        if (found != index.by_key.end()) {
            const std::string& home = index.lines[found->second].parent_key;
            bool done = false;
            // The decrement in the condition makes the scan start just before the statement and
            // reach index 0 without wrapping the unsigned counter.
            for (std::size_t j = found->second; j-- > 0;) {
                const StatementSpan& l = index.lines[j];
                if (l.parent_key != home) continue;
                // For a nested block the closing line is met first when going backwards, and it
                // names the block by its key.
                const std::string& candidate = l.closes_block ? l.key : l.read_key;
                if (written.count(candidate)) {
                    e.key = candidate;
                    e.placement = trivia_placement::after;
                    done = true;
                    break;
                }
            }
            if (done) {
                out.push_back(std::move(e));
                continue;
            }
        }
        if (auto next = next_written_sibling(index, e.key, written)) {
            e.key = std::move(*next);
            e.placement = trivia_placement::before;
            out.push_back(std::move(e));
            continue;
        }
        if (found != index.by_key.end()) {
            const std::string& home = index.lines[found->second].parent_key;
            // An empty home means the top level, which has no block end to attach to.
            if (!home.empty() && written.count(home)) {
                e.key = home;
                e.placement = trivia_placement::block_end;
                out.push_back(std::move(e));
                continue;
            }
        }
        e.key = "@end";
        e.placement = trivia_placement::before;
        out.push_back(std::move(e));
    }
    return out;
}

// Drops blank lines tied to a statement that opens a list or directly follows an entry placed
// after its predecessor, and keeps one blank per key. With siblings a and b and a comment after a,
// a blank tied to b goes away. Other entries pass through in order.
std::vector<TriviaEntry> prune_blank_lines(std::vector<TriviaEntry> entries, const WrittenFacts& facts) {
    KeySet after;
    for (const TriviaEntry& e : entries)
        if (e.placement == trivia_placement::after) after.insert(e.key);
    KeySet opening = facts.first_keys;
    for (const auto& [previous, next] : facts.sibling_pairs)
        if (after.count(previous)) opening.insert(next);
    KeySet seen;
    std::vector<TriviaEntry> out;
    out.reserve(entries.size());
    for (TriviaEntry& e : entries) {
        if (e.kind != kKeptBlank) {
            out.push_back(std::move(e));
            continue;
        }
        if (opening.count(e.key)) continue;
        if (seen.insert(e.key).second) out.push_back(std::move(e));
    }
    return out;
}

void reanchor_trivia(const TextDocument& written, const std::vector<StatementSpan>& keys, Trivia& trivia) {
    reanchor_trivia(written, build_keyed_line_index(keys), trivia);
}

void reanchor_trivia(const TextDocument& written, const KeyedLineIndex& index, Trivia& trivia) {
    WrittenFacts facts = collect_written_facts(written);
    std::vector<TriviaEntry> work = trivia.entries;
    // Orphans go first, because pruning looks at the final keys and placements; two blanks may
    // only now share a key.
    work = reanchor_orphans(std::move(work), facts.written_keys, index);
    work = prune_blank_lines(std::move(work), facts);

    std::unordered_map<std::string, std::vector<TriviaEntry>, hash_key, key_equal> groups;
    std::vector<bool> marked(work.size(), false);
    for (std::size_t i = 0; i < work.size(); ++i) {
        TriviaEntry& e = work[i];
        if (e.placement != trivia_placement::after) continue;
        // After the last child and at the end of its block are the same spot, so the entry takes
        // the block_end form.
        auto block = facts.block_of_last_child.find(std::string_view(e.key));
        if (block == facts.block_of_last_child.end()) continue;
        e.key = block->second;
        e.placement = trivia_placement::block_end;
        marked[i] = true;
        groups[e.key].push_back(e);
    }
    if (!groups.empty()) {
        for (std::size_t i = 0; i < work.size(); ++i) {
            // Entries that were at the block end already go behind the converted ones, which
            // belonged to the last child. The marks keep converted entries from being added twice.
            const TriviaEntry& e = work[i];
            if (e.placement != trivia_placement::block_end || marked[i]) continue;
            auto g = groups.find(std::string_view(e.key));
            if (g != groups.end()) g->second.push_back(e);
        }
        std::unordered_set<std::string, hash_key, key_equal> emptied;
        std::vector<TriviaEntry> result;
        result.reserve(work.size());
        for (TriviaEntry& e : work) {
            if (e.placement == trivia_placement::block_end) {
                auto g = groups.find(std::string_view(e.key));
                if (g != groups.end()) {
                    // The whole group comes out at the position of its first entry, and the later
                    // ones are skipped. With p at the end of block B and then q after B's last
                    // child, the result is q, p.
                    if (emptied.insert(e.key).second)
                        for (TriviaEntry& x : g->second) result.push_back(std::move(x));
                    continue;
                }
            }
            result.push_back(std::move(e));
        }
        work = std::move(result);
    }
    trivia = Trivia(std::move(work));
}

}  // namespace diagram::text
