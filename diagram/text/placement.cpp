/*
 * Turns lines kept from a diagram text into Trivia entries, each tied to a key and a placement.
 * place_trivia gives each line a class and lists the unclaimed ones; place_kept_lines then groups
 * neighbouring kept lines into runs, gets one anchor per run from anchor_for_run and adds entries
 * for blank lines. The steps share TriviaPlacementState, in which lines count from 1 but positions
 * in listed_lines count from 0. Entries gather in pending and are sorted by line at the end, so
 * they needn't be appended in text order.
 */
#include "diagram/text/placement.hpp"

#include "diagram/text/front_matter.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_lines.hpp"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

namespace diagram::text {

namespace {

// The static empty vector gives callers a reference that stays valid when there is no reading or
// it has no spans.
const std::vector<StatementSpan>& spans_of(const TriviaPlacementState& state) {
    static const std::vector<StatementSpan> none;
    return state.reading && state.reading->spans ? *state.reading->spans : none;
}

std::int32_t line_count(const TriviaPlacementState& state) { return static_cast<std::int32_t>(state.lines.size()); }

// `pos` is a position in listed_lines, not a line; the helpers below take the same kind of index.
LineClass class_at(const TriviaPlacementState& state, std::size_t pos) {
    return state.line_class[static_cast<std::size_t>(state.listed_lines[pos])];
}

std::int32_t span_index_at(const TriviaPlacementState& state, std::size_t pos) {
    return state.span_of_line[static_cast<std::size_t>(state.listed_lines[pos])];
}

// The line at `pos` must belong to a span. An index of -1 would become a huge subscript, so
// callers test for in_statement first.
const StatementSpan& span_at(const TriviaPlacementState& state, std::size_t pos) {
    return spans_of(state)[static_cast<std::size_t>(span_index_at(state, pos))];
}

// Keeps the parent key as the block, which append_pending_entry passes on for verbatim lines only.
TriviaAnchor before_anchor(const StatementSpan& s) { return {s.key, trivia_placement::before, s.parent_key}; }

// A closing span is named by its key, any other span by its read_key, whereas before_anchor takes
// the key in both cases.
TriviaAnchor after_anchor(const StatementSpan& s) {
    return {s.closes_block ? s.key : s.read_key, trivia_placement::after, s.parent_key};
}

TriviaAnchor end_anchor() { return {"@end", trivia_placement::before, {}}; }

// Anchor of a kept line on line k strictly inside the front matter.
TriviaAnchor front_matter_anchor(const TriviaPlacementState& state, std::int32_t k) {
    const std::int32_t end = state.front_matter_end;
    auto path_of = [&](std::int32_t line) -> const std::string& {
        return state.front_matter_keys[static_cast<std::size_t>(line - 2)];
    };
    for (std::int32_t line = k + 1; line <= end - 1; ++line) {
        if (!path_of(line).empty()) return {config_key(path_of(line)), trivia_placement::before, {}};
    }
    for (std::int32_t line = k - 1; line >= 2; --line) {
        if (!path_of(line).empty()) return {config_key(path_of(line)), trivia_placement::after, {}};
    }
    return {"@prologue", trivia_placement::block_end, {}};
}

// The line must have a kept line, since its slot is used as an index without a test for -1.
// Further kept lines of the same line follow in reading order and share the anchor.
void append_kept_lines_of_line(TriviaPlacementState& state, std::int32_t line, const TriviaAnchor& anchor) {
    const auto& kept = state.reading->kept_lines;
    const auto k = static_cast<std::size_t>(line);
    append_pending_entry(state, line, kept[static_cast<std::size_t>(state.kept_line_of_line[k])], anchor);
    auto more = state.more_kept_lines.find(line);
    if (more == state.more_kept_lines.end()) return;
    for (std::int32_t t : more->second) append_pending_entry(state, line, kept[static_cast<std::size_t>(t)], anchor);
}

}  // namespace

void TriviaPlacementState::order_pending() {
    // The sort must be stable: entries of one line keep the order in which they were appended.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const PendingTriviaEntry& a, const PendingTriviaEntry& b) { return a.line < b.line; });
}

void append_pending_entry(TriviaPlacementState& state, std::int32_t line, const TriviaLine& kept,
                          const TriviaAnchor& anchor) {
    PendingTriviaEntry p;
    p.line = line;
    p.entry.key = anchor.key;
    p.entry.placement = anchor.placement;
    p.entry.kind = kept.kind;
    p.entry.text = kept.text;
    p.entry.dialect = kept.dialect;
    // Entries of other kinds leave block_key unset, even when the anchor names a block.
    if (kept.kind == kKeptVerbatim) p.entry.block_key = anchor.block;
    state.pending.push_back(std::move(p));
}

Trivia place_trivia(const TriviaReading& reading) {
    TriviaPlacementState state(&reading);
    std::optional<parser::LineIndex> own_lines;
    state.lines = parser::line_index_for(reading.text, reading.lines, own_lines).lines();
    const std::int32_t n = line_count(state);
    // One slot more than there are lines, so the arrays can be indexed by line directly; slot 0
    // stays unused.
    const auto size = static_cast<std::size_t>(n) + 1;

    // Front matter needs a fence on the very first line and a second one later. The first match
    // closes it; without one, no line is treated as front matter.
    if (n >= 2 && trim_blanks(state.lines[0]) == "---") {
        for (std::int32_t k = 2; k <= n; ++k) {
            if (trim_blanks(state.lines[static_cast<std::size_t>(k - 1)]) == "---") {
                state.front_matter_end = k;
                state.front_matter_keys = front_matter_key_paths(
                    std::span<const std::string_view>(state.lines.data() + 1, static_cast<std::size_t>(k - 2)));
                break;
            }
        }
    }

    state.line_class.assign(size, line_class::other);
    state.span_of_line.assign(size, -1);
    state.kept_line_of_line.assign(size, -1);
    state.list_position.assign(size, -1);

    const std::vector<StatementSpan>& spans = spans_of(state);
    for (std::size_t s = 0; s < spans.size(); ++s) {
        // Spans may reach outside the text, so both ends are cut to 1..n. A span wholly outside
        // gives an empty loop.
        const std::int32_t from = std::max(spans[s].first_line, 1);
        const std::int32_t to = std::min(spans[s].last_line, n);
        for (std::int32_t k = from; k <= to; ++k) {
            auto& slot = state.span_of_line[static_cast<std::size_t>(k)];
            // Where spans overlap, the earlier one in the list keeps the line.
            if (slot == -1) slot = static_cast<std::int32_t>(s);
        }
    }

    std::vector<bool> claimed(size, false);
    for (std::int32_t line : reading.claimed_lines) {
        if (line >= 1 && line <= n) claimed[static_cast<std::size_t>(line)] = true;
    }

    for (std::size_t t = 0; t < reading.kept_lines.size(); ++t) {
        const TriviaLine& kept = reading.kept_lines[t];
        // Statement-bound lines are gathered separately further down; lines outside the text are
        // dropped.
        if (kept.statement_bound || kept.line < 1 || kept.line > n) continue;
        // The slot holds one index, enough for a line with a single kept entry; extra ones go to
        // the map.
        auto& slot = state.kept_line_of_line[static_cast<std::size_t>(kept.line)];
        if (slot == -1)
            slot = static_cast<std::int32_t>(t);
        else
            state.more_kept_lines[kept.line].push_back(static_cast<std::int32_t>(t));
    }

    for (std::int32_t k = 1; k <= n; ++k) {
        const auto idx = static_cast<std::size_t>(k);
        // A claim wins over everything else. The line is also left out of listed_lines, so its
        // neighbours become adjacent and a run of kept lines can continue across it.
        if (claimed[idx]) {
            state.line_class[idx] = line_class::claimed;
            continue;
        }
        // A kept line wins over a statement covering the same line. An empty line inside a span
        // counts as in_statement, not as blank.
        if (state.kept_line_of_line[idx] == -1) {
            if (state.span_of_line[idx] != -1)
                state.line_class[idx] = line_class::in_statement;
            else if (trim_blanks(state.lines[idx - 1]).empty())
                state.line_class[idx] = line_class::blank;
        } else if (state.front_matter_end > 0 && k > 1 && k < state.front_matter_end) {
            // These lines get their entries at once and keep the class `other`, so they never join
            // a run but still act as a barrier when anchor_for_run searches past them.
            append_kept_lines_of_line(state, k, front_matter_anchor(state, k));
        } else {
            state.line_class[idx] = line_class::kept;
        }
        // The inverse of listed_lines; claimed lines keep -1 here.
        state.list_position[idx] = static_cast<std::int32_t>(state.listed_lines.size());
        state.listed_lines.push_back(k);
    }

    for (const TriviaLine& kept : reading.kept_lines) {
        if (!kept.statement_bound) continue;
        if (kept.line >= 1 && kept.line <= n && claimed[static_cast<std::size_t>(kept.line)]) continue;
        // Stores a pointer into reading.kept_lines, so the reading must outlive the state.
        state.detached_kept_lines.push_back(&kept);
    }

    return place_kept_lines(state);
}

Trivia place_kept_lines(TriviaPlacementState& state) {
    const std::size_t count = state.listed_lines.size();
    // The three tables record the nearest statement position in each direction, or -1, so that
    // anchor_for_run needn't scan for every run. For statement, kept, blank, statement,
    // statement_at_or_below is 0 0 0 3 and statement_at_or_after is 0 3 3 3.
    state.run_of_position.assign(count, -1);
    state.statement_at_or_below.assign(count, -1);
    state.statement_at_or_after.assign(count, -1);
    state.open_statement_at_or_after.assign(count, -1);
    for (std::size_t x = 0; x < count; ++x) {
        if (class_at(state, x) == line_class::in_statement)
            state.statement_at_or_below[x] = static_cast<std::int32_t>(x);
        else if (x > 0)
            state.statement_at_or_below[x] = state.statement_at_or_below[x - 1];
    }
    for (std::size_t x = count; x-- > 0;) {
        const bool next_known = x + 1 < count;
        state.statement_at_or_after[x] = next_known ? state.statement_at_or_after[x + 1] : -1;
        state.open_statement_at_or_after[x] = next_known ? state.open_statement_at_or_after[x + 1] : -1;
        if (class_at(state, x) != line_class::in_statement) continue;
        state.statement_at_or_after[x] = static_cast<std::int32_t>(x);
        // Closing statements are skipped, since a kept line is never placed before one through
        // this table.
        if (!span_at(state, x).closes_block) state.open_statement_at_or_after[x] = static_cast<std::int32_t>(x);
    }

    for (std::size_t p = 0; p < count;) {
        if (class_at(state, p) != line_class::kept) {
            ++p;
            continue;
        }
        // Extends the run to the last neighbouring kept position, so the whole group gets one
        // anchor and isn't split between two statements.
        std::size_t q = p;
        while (q + 1 < count && class_at(state, q + 1) == line_class::kept) ++q;
        TriviaAnchor anchor = anchor_for_run(state, p, q);
        const auto r = static_cast<std::int32_t>(state.run_anchors.size());
        for (std::size_t x = p; x <= q; ++x) {
            state.run_of_position[x] = r;
            append_kept_lines_of_line(state, state.listed_lines[x], anchor);
        }
        // The anchor's strings are moved out only after the loop above has used them for each
        // line. `r` was taken before this push, so it is the index of the new element.
        state.run_anchors.push_back({p, q, std::move(anchor.key), anchor.placement, std::move(anchor.block)});
        p = q + 1;
    }

    const std::int32_t n = line_count(state);
    const std::vector<StatementSpan>& spans = spans_of(state);
    for (const TriviaLine* kept : state.detached_kept_lines) {
        if (kept->line < 1 || kept->line > n) continue;
        const std::int32_t s = state.span_of_line[static_cast<std::size_t>(kept->line)];
        // A bound line follows the statement that covers its line, or goes to the end when no span
        // does.
        TriviaAnchor anchor = s == -1 ? end_anchor() : after_anchor(spans[static_cast<std::size_t>(s)]);
        append_pending_entry(state, kept->line, *kept, anchor);
    }

    // Must come after the runs, because it reads their anchors, and before the sort, because it
    // appends entries.
    add_blank_line_entries(state);
    state.order_pending();

    std::vector<TriviaEntry> entries;
    entries.reserve(state.pending.size());
    for (PendingTriviaEntry& p : state.pending) entries.push_back(std::move(p.entry));
    state.pending.clear();
    return Trivia(std::move(entries));
}

// Adds at most one blank entry per statement key, however many blank lines stand above the
// statement. Blank lines before a closing statement give no entry.
void add_blank_line_entries(TriviaPlacementState& state) {
    const std::size_t count = state.listed_lines.size();
    std::unordered_set<std::string> done;
    auto run_of = [&](std::size_t pos) -> const RunAnchor& {
        return state.run_anchors[static_cast<std::size_t>(state.run_of_position[pos])];
    };
    auto is_run_line = [&](std::size_t pos) {
        return class_at(state, pos) == line_class::kept && state.run_of_position[pos] >= 0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (class_at(state, i) != line_class::in_statement) continue;
        // Acts only on a statement's first listed line. Kept lines inside a span carry its index
        // too, so the statement doesn't start again after them.
        if (i > 0 && span_index_at(state, i - 1) == span_index_at(state, i)) continue;
        const StatementSpan& s = span_at(state, i);
        if (s.closes_block || done.count(s.key)) continue;

        // Climbs from the statement over the runs placed before it, and over blank lines between
        // them, so that `p` ends at the top of the whole group. For statement A, blank, kept,
        // statement B at positions 0 to 3, `p` goes from 3 to 2 and the blank at position 1 is
        // found above the group.
        std::size_t p = i;
        for (;;) {
            std::size_t q = p;
            while (q > 0 && class_at(state, q - 1) == line_class::blank) --q;
            if (q == 0) break;
            const std::size_t prev = q - 1;
            if (!is_run_line(prev)) break;
            const RunAnchor& run = run_of(prev);
            if (run.placement != trivia_placement::before || run.key != s.key) break;
            p = static_cast<std::size_t>(run.first_position);
        }
        if (p == 0 || class_at(state, p - 1) != line_class::blank) continue;
        std::size_t b = p - 1;
        while (b > 0 && class_at(state, b - 1) == line_class::blank) --b;
        // A blank below a run placed after an earlier statement is what tied that run to it, so it
        // isn't recorded again for this statement.
        if (b > 0 && is_run_line(b - 1) && run_of(b - 1).placement == trivia_placement::after) continue;

        done.insert(s.key);
        PendingTriviaEntry entry;
        // Takes the topmost blank line, which lies above the group's kept lines, so sorting puts
        // the blank entry ahead of them.
        entry.line = state.listed_lines[b];
        entry.entry.key = s.key;
        entry.entry.placement = trivia_placement::before;
        entry.entry.kind = kKeptBlank;
        state.pending.push_back(std::move(entry));
    }
}

// `first` and `last` are positions in listed_lines that bound the run. Tries the end of an
// enclosing block, then the statement above, then the next statement below, and falls back to the
// end of the text.
TriviaAnchor anchor_for_run(const TriviaPlacementState& state, std::uint64_t first, std::uint64_t last) {
    const std::size_t count = state.listed_lines.size();
    const auto f = static_cast<std::size_t>(first);
    const auto l = static_cast<std::size_t>(last);
    const std::int32_t n = line_count(state);
    const std::vector<StatementSpan>& spans = spans_of(state);

    // Blank and kept lines are passed over; an `other` line stops the search, so a closing
    // statement beyond it isn't taken as the next one.
    std::size_t next = count;
    for (std::size_t x = l + 1; x < count; ++x) {
        LineClass c = class_at(state, x);
        if (c == line_class::in_statement || c == line_class::other) {
            next = x;
            break;
        }
    }
    const bool next_in_statement = next < count && class_at(state, next) == line_class::in_statement;
    if (next_in_statement) {
        const StatementSpan& s = span_at(state, next);
        // Kept lines just before a block closes stay inside the block as its last content. The
        // epilogue is left for a later test.
        if (s.closes_block && s.key != "@epilogue") return {s.key, trivia_placement::block_end, s.key};
    }

    // Stays -1 when a blank line stands directly above the run, which therefore can't attach
    // upwards. An `other` line above doesn't cut the tie: the nearest statement above it is used.
    std::int32_t prev = -1;  // span index of the previous statement
    if (f > 0) {
        LineClass c = class_at(state, f - 1);
        if (c == line_class::in_statement) {
            prev = span_index_at(state, f - 1);
        } else if (c == line_class::other && f >= 2) {
            std::int32_t below = -1;
            // A table is used only when it covers the current positions; otherwise the scan finds
            // the same statement.
            if (state.statement_at_or_below.size() == count) {
                below = state.statement_at_or_below[f - 2];
            } else {
                for (std::size_t x = f - 1; x-- > 0;) {
                    if (class_at(state, x) == line_class::in_statement) {
                        below = static_cast<std::int32_t>(x);
                        break;
                    }
                }
            }
            if (below >= 0) prev = span_index_at(state, static_cast<std::size_t>(below));
        }
    }
    const StatementSpan* p = prev >= 0 ? &spans[static_cast<std::size_t>(prev)] : nullptr;

    // With nothing but blank lines or the epilogue below, the run follows the statement above, or
    // goes to the end if there is none.
    if (next == count || (next_in_statement && span_at(state, next).closes_block &&
                          span_at(state, next).key == "@epilogue"))
        return p ? after_anchor(*p) : end_anchor();

    // A run that touches the statement above and has a blank line below belongs to that statement.
    // For statement A, kept, blank, statement B, it goes after A; without the blank, it would go
    // before B.
    if (l + 1 < count && class_at(state, l + 1) == line_class::blank && p) {
        if (p->closes_block) return after_anchor(*p);
        if (p->last_line < 1 || p->last_line > n) return after_anchor(*p);
        const std::int32_t last_pos = state.list_position[static_cast<std::size_t>(p->last_line)];
        // The statement's last line was claimed and has no position, so what follows it can't be
        // looked up from there.
        if (last_pos == -1) return after_anchor(*p);
        // A span covers one stretch of lines, so no position after its last
        // line belongs to it.
        const StatementSpan* q = nullptr;
        const auto from = static_cast<std::size_t>(last_pos) + 1;
        if (state.statement_at_or_after.size() == count) {
            if (from < count && state.statement_at_or_after[from] >= 0)
                q = &span_at(state, static_cast<std::size_t>(state.statement_at_or_after[from]));
        } else {
            for (std::size_t x = from; x < count; ++x) {
                if (class_at(state, x) == line_class::in_statement && span_index_at(state, x) != prev) {
                    q = &span_at(state, x);
                    break;
                }
            }
        }
        if (!q) return after_anchor(*p);
        // When the next statement is a child of the one above, or closes it, the run already
        // stands inside that block. Placing it after the opening statement is then refused, and it
        // goes before the next non-closing statement below.
        const bool inside = q->parent_key == p->key || (q->closes_block && q->key == p->key);
        if (!inside) return after_anchor(*p);
    }

    // The normal case, a run that leads the next statement. Closing statements are skipped, and if
    // none but those remain, the run goes to the end.
    if (state.open_statement_at_or_after.size() == count) {
        if (l + 1 < count && state.open_statement_at_or_after[l + 1] >= 0)
            return before_anchor(span_at(state, static_cast<std::size_t>(state.open_statement_at_or_after[l + 1])));
        return end_anchor();
    }
    for (std::size_t x = l + 1; x < count; ++x) {
        if (class_at(state, x) == line_class::in_statement && !span_at(state, x).closes_block)
            return before_anchor(span_at(state, x));
    }
    return end_anchor();
}

}  // namespace diagram::text
