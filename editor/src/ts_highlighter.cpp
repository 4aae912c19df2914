/*
 * Colours text with tree-sitter: a grammar pairs a parser with a compiled query, and the captures
 * of that query become sorted, non-overlapping spans. A state object carries the last tree, its
 * line starts and its spans from one run to the next. The editor reports each edit before the next
 * run, which shifts the stored tree so that the parser can reuse it. After exactly one reported
 * edit the old spans are patched around the change; otherwise the whole tree is queried again.
 * Whenever the state cannot be matched to the text it is cleared, and the next run starts afresh.
 */
#include "editor/ts_highlighter.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <regex>
#include <string>

#include "editor/highlight_palette.hpp"

namespace editor {

// Node texts longer than this never match a "#match?" pattern: the regular
// expression engine recurses per byte.
constexpr std::size_t kMaxMatchedText = 1024;

// A condition on the captures of one match. The subject is compared with other_capture if that is
// set, and with literal otherwise.
struct TsPredicate {
    enum class Op : std::uint8_t { Eq, NotEq, Match, NotMatch };
    Op op = Op::Eq;
    std::uint32_t capture = 0;
    std::optional<std::uint32_t> other_capture;
    std::string literal;
    std::optional<std::regex> regex;  // Match and NotMatch; none when the pattern is invalid
};

namespace {

// Frees the cursor on each way out, including an exception while spans are being stored.
struct CursorDeleter {
    void operator()(TSQueryCursor* cursor) const noexcept { ts_query_cursor_delete(cursor); }
};

// Names arrive without the leading "#" of the query source. An unknown one gives none, and its
// predicate is then ignored, so the pattern matches as if it had not been written.
std::optional<TsPredicate::Op> predicate_op(std::string_view name) noexcept {
    using Op = TsPredicate::Op;
    if (name == "eq?") return Op::Eq;
    if (name == "not-eq?") return Op::NotEq;
    if (name == "match?") return Op::Match;
    if (name == "not-match?") return Op::NotMatch;
    return std::nullopt;
}

// One predicate from the steps [begin, end) of a pattern (without the Done
// step); none for predicates this highlighter does not evaluate.
std::optional<TsPredicate> read_predicate(const TSQuery* query, const TSQueryPredicateStep* steps, std::size_t count) {
    // The accepted form is name, capture, argument: (#eq? @a "x") arrives as string, capture,
    // string. Predicates with more or fewer arguments are dropped.
    if (count != 3 || steps[0].type != TSQueryPredicateStepTypeString ||
        steps[1].type != TSQueryPredicateStepTypeCapture) {
        return std::nullopt;
    }
    std::uint32_t len = 0;
    const char* name = ts_query_string_value_for_id(query, steps[0].value_id, &len);
    const std::optional<TsPredicate::Op> op = predicate_op(std::string_view(name, len));
    if (!op) return std::nullopt;
    TsPredicate p;
    p.op = *op;
    p.capture = steps[1].value_id;
    if (steps[2].type == TSQueryPredicateStepTypeCapture) {
        // A regular expression must be known when the query is compiled, so it cannot come from a
        // capture.
        if (p.op == TsPredicate::Op::Match || p.op == TsPredicate::Op::NotMatch) return std::nullopt;
        p.other_capture = steps[2].value_id;
        return p;
    }
    const char* value = ts_query_string_value_for_id(query, steps[2].value_id, &len);
    p.literal.assign(value, len);
    if (p.op == TsPredicate::Op::Match || p.op == TsPredicate::Op::NotMatch) {
        // A bad pattern does not spoil the query. The predicate stays without a regex, so "match?"
        // fails for any text and "not-match?" passes.
        try {
            p.regex.emplace(p.literal, std::regex::ECMAScript | std::regex::optimize);
        } catch (const std::regex_error&) {
            p.regex.reset();
        }
    }
    return p;
}

std::vector<TsPredicate> read_predicates(const TSQuery* query, std::uint32_t pattern) {
    std::vector<TsPredicate> out;
    std::uint32_t count = 0;
    const TSQueryPredicateStep* steps = ts_query_predicates_for_pattern(query, pattern, &count);
    std::uint32_t begin = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Done steps separate the predicates. With Done at 3 and 7, the calls get steps 0 to 2 and
        // 4 to 6.
        if (steps[i].type != TSQueryPredicateStepTypeDone) continue;
        if (auto p = read_predicate(query, steps + begin, i - begin)) out.push_back(std::move(*p));
        begin = i + 1;
    }
    return out;
}

// None means that the capture took no part in the match, which holds() treats as a pass. A node
// outside the text gives an empty view instead, which is compared like any other text. If a
// capture holds several nodes, the first one counts.
std::optional<std::string_view> capture_text(const TSQueryMatch& match, std::uint32_t capture, std::string_view text) {
    for (std::uint16_t i = 0; i < match.capture_count; ++i) {
        if (match.captures[i].index != capture) continue;
        const std::uint32_t start = ts_node_start_byte(match.captures[i].node);
        const std::uint32_t end = ts_node_end_byte(match.captures[i].node);
        if (start > end || end > text.size()) return std::string_view{};
        return text.substr(start, end - start);
    }
    return std::nullopt;
}

bool regex_matches(const std::optional<std::regex>& regex, std::string_view s) {
    // Returning false for a long text or an invalid pattern means that NotMatch, which negates
    // this result, holds for them.
    if (!regex || s.size() > kMaxMatchedText) return false;
    // A search, not a full match: a pattern that must cover the whole node needs its own anchors.
    return std::regex_search(s.begin(), s.end(), *regex);
}

bool holds(const TsPredicate& p, const TSQueryMatch& match, std::string_view text) {
    using Op = TsPredicate::Op;
    const std::optional<std::string_view> subject = capture_text(match, p.capture, text);
    if (!subject) return true;  // an optional capture that did not take part
    switch (p.op) {
        case Op::Eq:
        case Op::NotEq: {
            std::string_view other = p.literal;
            if (p.other_capture) {
                const std::optional<std::string_view> o = capture_text(match, *p.other_capture, text);
                // A missing second capture passes too, for both Eq and NotEq.
                if (!o) return true;
                other = *o;
            }
            // For NotEq the right side is false, so equal texts give false and different texts
            // give true.
            return (*subject == other) == (p.op == Op::Eq);
        }
        case Op::Match: return regex_matches(p.regex, *subject);
        case Op::NotMatch: return !regex_matches(p.regex, *subject);
    }
    return true;
}

// Columns count bytes, as tree-sitter points do. From row 2, column 5, the bytes "a\nbc" lead to
// row 3, column 2.
TSPoint advance(TSPoint point, std::string_view bytes) noexcept {
    for (char c : bytes) {
        if (c == '\n') {
            ++point.row;
            point.column = 0;
        } else {
            ++point.column;
        }
    }
    return point;
}

}  // namespace

void delete_ts_tree(TSTree* tree) noexcept {
    if (tree) ts_tree_delete(tree);
}

// After this the next run parses and queries the whole text.
void TsTreeState::clear() noexcept {
    tree_.reset();
    line_starts_.clear();
    length_ = 0;
    spans_.clear();
    spans_valid_ = false;
    edits_ = 0;
}

// Takes the tree over on success; on failure it is left with the caller and the state is emptied.
// The stored spans are marked invalid here, so the caller has to store the new ones afterwards.
void TsTreeState::reset(TsTreePtr& tree, std::string_view text) {
    // The limit leaves room for i + 1 below: a line start just past a final line break must still
    // fit in 32 bits.
    if (!tree || text.size() > std::numeric_limits<std::uint32_t>::max() - 1) {
        clear();
        return;
    }
    line_starts_.clear();
    line_starts_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // The first line starts at 0 even in an empty text, so point_at can always step back one
    // entry. "ab\ncd" gives 0 and 3.
    line_starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') line_starts_.push_back(static_cast<std::uint32_t>(i + 1));
    }
    length_ = static_cast<std::uint32_t>(text.size());
    tree_ = std::move(tree);
    spans_valid_ = false;
    edits_ = 0;
}

TSPoint TsTreeState::point_at(std::uint32_t byte) const noexcept {
    if (line_starts_.empty()) return {0, byte};
    // Finds the first line that starts after the byte, then steps back one. With starts 0 and 3,
    // byte 2 is row 0, column 2 and byte 3 is row 1, column 0.
    const auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), byte);
    const auto row = static_cast<std::uint32_t>(it - line_starts_.begin()) - 1;
    return {row, byte - line_starts_[row]};
}

// Takes ownership of the parser and the query. Colours are stored by capture id and predicates by
// pattern index, so both loops must run in id order.
TsGrammar::TsGrammar(TSParser* parser, TSQuery* query) : parser_(parser), query_(query) {
    const std::uint32_t captures = ts_query_capture_count(query);
    capture_colors_.reserve(captures);
    for (std::uint32_t id = 0; id < captures; ++id) {
        std::uint32_t len = 0;
        const char* name = ts_query_capture_name_for_id(query, id, &len);
        capture_colors_.push_back(editor::capture_color(std::string_view(name, len)));
    }
    const std::uint32_t patterns = ts_query_pattern_count(query);
    predicates_.reserve(patterns);
    for (std::uint32_t i = 0; i < patterns; ++i) predicates_.push_back(read_predicates(query, i));
}

TsGrammar::~TsGrammar() {
    ts_query_delete(query_);
    ts_parser_delete(parser_);
}

bool TsGrammar::match_passes(const TSQueryMatch& match, std::string_view text) const {
    // A pattern without a predicate entry is unconditional.
    if (match.pattern_index >= predicates_.size()) return true;
    for (const TsPredicate& p : predicates_[match.pattern_index]) {
        if (!holds(p, match, text)) return false;
    }
    return true;
}

// Returns null on failure, and each failing path after ts_parser_new must free the parser itself,
// as no grammar owns it yet.
std::unique_ptr<TsGrammar> compile_ts_query(const TSLanguage* language, const char* query_text) {
    if (!language || !query_text) return nullptr;
    TSParser* parser = ts_parser_new();
    // Fails when the grammar was generated for an ABI version that this tree-sitter library does
    // not support.
    if (!ts_parser_set_language(parser, language)) {
        ts_parser_delete(parser);
        return nullptr;
    }
    const std::size_t len = std::strlen(query_text);
    if (len == 0 || len > std::numeric_limits<std::uint32_t>::max()) {
        ts_parser_delete(parser);
        return nullptr;
    }
    std::uint32_t offset = 0;
    TSQueryError error = TSQueryErrorNone;
    TSQuery* query = ts_query_new(language, query_text, static_cast<std::uint32_t>(len), &offset, &error);
    if (!query) {
        // The offset is a byte position in the query text, not in the highlighted text.
        std::fprintf(stderr, "[ts_grammar] query compile error at offset %u, type %d\n", offset,
                     static_cast<int>(error));
        ts_parser_delete(parser);
        return nullptr;
    }
    return std::make_unique<TsGrammar>(parser, query);
}

TsGrammar* TsGrammarCache::get(int language) {
    if (const auto it = grammars_.find(language); it != grammars_.end()) return it->second.get();
    const TsGrammarSpec* spec = ts_grammar_spec(language);
    if (!spec || !spec->query || spec->query[0] == '\0') return nullptr;
    std::unique_ptr<TsGrammar> grammar = compile_ts_query(spec->language(), spec->query);
    TsGrammar* raw = grammar.get();
    // A failed compile is stored as null too, so the error is printed once and not on each
    // request. The raw pointer survives a rehash of the map, because the grammar lives on the
    // heap.
    grammars_[language] = std::move(grammar);
    return raw;
}

namespace {

// The captures of the query over [lo, hi) of the tree, in match order.
void collect_captures(const TsGrammar& grammar, std::string_view text, const TSTree* tree, std::uint32_t lo,
                      std::uint32_t hi, std::vector<ui2::ColoredSpan>& out) {
    const std::unique_ptr<TSQueryCursor, CursorDeleter> cursor(ts_query_cursor_new());
    // The range selects matches that touch it and does not clip them, so captures may reach beyond
    // [lo, hi). patch_spans relies on seeing those.
    ts_query_cursor_set_byte_range(cursor.get(), lo, hi);
    ts_query_cursor_exec(cursor.get(), grammar.query(), ts_tree_root_node(tree));
    TSQueryMatch match;
    while (ts_query_cursor_next_match(cursor.get(), &match)) {
        if (!grammar.match_passes(match, text)) continue;
        for (std::uint16_t i = 0; i < match.capture_count; ++i) {
            const TSQueryCapture& capture = match.captures[i];
            const std::uint32_t start = ts_node_start_byte(capture.node);
            const std::uint32_t end = ts_node_end_byte(capture.node);
            if (start >= end) continue;
            const glm::vec4* color = grammar.capture_color(capture.index);
            // Captures without a colour leave no span, so they cannot hide others in
            // drop_overlaps.
            if (!color) continue;
            out.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end), *color});
        }
    }
}

// Of spans that begin together the shorter, more specific one goes first (a
// key before the pair that holds it); equal ones keep their order.
bool span_before(const ui2::ColoredSpan& a, const ui2::ColoredSpan& b) {
    return a.start != b.start ? a.start < b.start : a.end < b.end;
}

// Keeps, of sorted spans, each one that begins after the last kept one ends.
void drop_overlaps(std::vector<ui2::ColoredSpan>& spans) {
    std::size_t kept = 0;
    std::int32_t last_end = 0;
    for (const ui2::ColoredSpan& span : spans) {
        // Of [0, 3), [0, 10) and [4, 10) the second is dropped, as 0 lies before 3, and the third
        // stays. A span that starts exactly where the last one ended is kept.
        if (span.start < last_end) continue;
        last_end = span.end;
        // Compacts in place: kept does not pass the element being read.
        spans[kept++] = span;
    }
    spans.resize(kept);
}

// A byte of the text before the edit, in the text after it; bytes the edit
// replaced go to its start.
std::int32_t carried(std::int32_t pos, const TSInputEdit& edit) {
    const auto start = static_cast<std::int32_t>(edit.start_byte);
    const auto old_end = static_cast<std::int32_t>(edit.old_end_byte);
    // With bytes 10 to 12 replaced by five new ones, 10 stays, 11 goes to 10, 12 becomes 15 and 20
    // becomes 23. The order of positions is preserved, so the carried spans stay sorted.
    if (pos <= start) return pos;
    if (pos >= old_end) return pos - old_end + static_cast<std::int32_t>(edit.new_end_byte);
    return start;
}

// The sorted, non-overlapping spans hold one equal to span.
bool is_kept(const std::vector<ui2::ColoredSpan>& spans, const ui2::ColoredSpan& span) {
    // Starts are unique in a list without overlap, so the first candidate is the one to compare.
    const auto it = std::lower_bound(spans.begin(), spans.end(), span.start,
                                     [](const ui2::ColoredSpan& s, std::int32_t start) { return s.start < start; });
    return it != spans.end() && it->start == span.start && it->end == span.end && it->color == span.color;
}

// The spans of the new tree from those of the old one: only the edit, the
// ranges whose structure changed and the old spans that touch them are
// queried again.
std::vector<ui2::ColoredSpan> patch_spans(const TsGrammar& grammar, std::string_view text, const TSTree* old_tree,
                                          const TSTree* tree, const std::vector<ui2::ColoredSpan>& old_spans,
                                          const TSInputEdit& edit) {
    std::uint32_t lo = edit.start_byte;
    // A pure deletion inserts nothing; the extra byte keeps the range from being empty.
    std::uint32_t hi = std::max(edit.new_end_byte, edit.start_byte + 1);
    std::uint32_t count = 0;
    // Comparing the trees works because edit_tree has already moved the old one into the new
    // text's coordinates. The array belongs to the caller and is released with free().
    TSRange* ranges = ts_tree_get_changed_ranges(old_tree, tree, &count);
    for (std::uint32_t i = 0; i < count; ++i) {
        lo = std::min(lo, ranges[i].start_byte);
        hi = std::max(hi, ranges[i].end_byte);
    }
    std::free(ranges);

    std::vector<ui2::ColoredSpan> moved;
    moved.reserve(old_spans.size() + 64);
    for (const ui2::ColoredSpan& span : old_spans) {
        const std::int32_t start = carried(span.start, edit);
        const std::int32_t end = carried(span.end, edit);
        if (start < end) moved.push_back({start, end, span.color});  // else the edit removed it
    }
    // Old spans that reach into the range, and new captures that reach out of
    // it unlike any old span, widen it until the range holds both: what they
    // hid is queried again. A capture the old run had already (the key of a
    // pair that holds the whole document) widens nothing.
    std::vector<ui2::ColoredSpan> fresh;
    for (int round = 0;; ++round) {
        // One pass is enough, as moved is sorted without overlap. A larger hi is seen by the later
        // spans, and a smaller lo cannot reach an earlier one. With the range [10, 14), an old
        // span [8, 12) lowers lo to 8.
        for (const ui2::ColoredSpan& span : moved) {
            const auto start = static_cast<std::uint32_t>(span.start);
            const auto end = static_cast<std::uint32_t>(span.end);
            if (start < hi && end > lo) {
                lo = std::min(lo, start);
                hi = std::max(hi, end);
            }
        }
        fresh.clear();
        // Stops a long chain of widening. The whole-text range contains each capture, so this
        // round finds nothing to widen and the loop ends.
        if (round == 8) {
            lo = 0;
            hi = std::numeric_limits<std::uint32_t>::max();
        }
        collect_captures(grammar, text, tree, lo, hi, fresh);
        std::uint32_t wider_lo = lo;
        std::uint32_t wider_hi = hi;
        for (const ui2::ColoredSpan& span : fresh) {
            const auto start = static_cast<std::uint32_t>(span.start);
            const auto end = static_cast<std::uint32_t>(span.end);
            if ((start >= lo && end <= hi) || is_kept(moved, span)) continue;
            wider_lo = std::min(wider_lo, start);
            wider_hi = std::max(wider_hi, end);
        }
        if (wider_lo == lo && wider_hi == hi) break;
        lo = wider_lo;
        hi = wider_hi;
    }
    // Stable, so captures with the same range keep match order and the first one wins, as in a
    // full run.
    std::stable_sort(fresh.begin(), fresh.end(), span_before);
    // Splits the old spans into those that end by lo and those that start at hi or later. The ones
    // between are discarded in favour of fresh.
    const auto before_end = std::partition_point(moved.begin(), moved.end(), [lo](const ui2::ColoredSpan& span) {
        return static_cast<std::uint32_t>(span.end) <= lo;
    });
    const auto after_start = std::partition_point(before_end, moved.end(), [hi](const ui2::ColoredSpan& span) {
        return static_cast<std::uint32_t>(span.start) < hi;
    });

    std::vector<ui2::ColoredSpan> spans;
    spans.reserve(moved.size() + fresh.size());
    spans.insert(spans.end(), moved.begin(), before_end);
    const auto first = static_cast<std::ptrdiff_t>(spans.size());
    spans.insert(spans.end(), fresh.begin(), fresh.end());
    // Merged, not just joined: a fresh capture can start before lo. It may also repeat an old span
    // kept from outside the range, and drop_overlaps removes the second copy.
    std::inplace_merge(spans.begin(), spans.begin() + first, spans.end(), span_before);
    const auto second = static_cast<std::ptrdiff_t>(spans.size());
    spans.insert(spans.end(), after_start, moved.end());
    std::inplace_merge(spans.begin(), spans.begin() + second, spans.end(), span_before);
    drop_overlaps(spans);
    return spans;
}

}  // namespace

std::vector<ui2::ColoredSpan> run_ts_highlight(TsGrammar& grammar, std::string_view text, TsTreeState& state) {
    std::vector<ui2::ColoredSpan> spans;
    // Spans hold signed 32-bit offsets, so longer text gets no highlighting.
    if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        state.clear();
        return spans;
    }
    TsTreePtr old = state.take_tree();
    // A tree whose text length differs missed an edit notice: parse afresh.
    if (old && state.length() != text.size()) old.reset();
    TsTreePtr tree(
        ts_parser_parse_string(grammar.parser(), old.get(), text.data(), static_cast<std::uint32_t>(text.size())));
    if (!tree) {
        std::fputs("[ts_grammar] parse returned null\n", stderr);
        state.clear();
        return spans;
    }
    // One known edit since the last run: only what it touched is queried.
    if (old && state.edits_ == 1 && state.spans_valid_) {
        spans = patch_spans(grammar, text, old.get(), tree.get(), state.spans_, state.last_edit_);
    } else {
        collect_captures(grammar, text, tree.get(), 0, std::numeric_limits<std::uint32_t>::max(), spans);
        std::stable_sort(spans.begin(), spans.end(), span_before);
        drop_overlaps(spans);
    }
    old.reset();
    // Must come before the spans are stored, because it marks them invalid and sets the edit count
    // to zero.
    state.reset(tree, text);
    if (state.tree_) {
        state.spans_ = spans;
        state.spans_valid_ = true;
    }
    return spans;
}

std::vector<ui2::ColoredSpan> TsHighlighter::highlight(std::string_view text) {
    // Without a grammar or state the text stays uncoloured.
    if (!grammar_ || !state_) return {};
    return run_ts_highlight(*grammar_, text, *state_);
}

// The text is the one after the edit, while start and old_end are offsets valid in the text before
// it. Returns false when no tree was updated, in which case the next run parses in full.
bool TsHighlighter::apply_edit(std::string_view text, std::int32_t start, std::int32_t old_end, std::int32_t new_end) {
    if (!state_) return false;
    return edit_tree(*state_, text, start, old_end, new_end);
}

bool TsHighlighter::edit_tree(TsTreeState& state, std::string_view new_text, std::int32_t start, std::int32_t old_end,
                              std::int32_t new_end) {
    if (!state.tree_) return false;
    // Held in 64 bits so that the length sum below cannot overflow.
    const std::int64_t kept = state.length_;
    // The old length plus the growth must give the new length: 100 bytes with 10 to 12 replaced by
    // five give 100 + 15 - 12 = 103. Testing start first also rules out a negative new_end before
    // its cast to unsigned.
    const bool fits = start >= 0 && start <= old_end && start <= new_end && old_end <= kept &&
                      static_cast<std::uint64_t>(new_end) <= new_text.size() &&
                      kept + new_end - old_end == static_cast<std::int64_t>(new_text.size()) &&
                      new_text.size() < (std::uint64_t{1} << 32);
    if (!fits) {
        // The notice does not fit the stored tree, so reusing it would put nodes at wrong offsets.
        state.clear();
        return false;
    }
    const auto s = static_cast<std::uint32_t>(start);
    const auto oe = static_cast<std::uint32_t>(old_end);
    const auto ne = static_cast<std::uint32_t>(new_end);
    TSInputEdit edit;
    edit.start_byte = s;
    edit.old_end_byte = oe;
    edit.new_end_byte = ne;
    // Both points are looked up in the line table of the old text, so this must happen before the
    // table is updated below.
    edit.start_point = state.point_at(s);
    edit.old_end_point = state.point_at(oe);
    edit.new_end_point = advance(edit.start_point, new_text.substr(s, ne - s));
    ts_tree_edit(state.tree_.get(), &edit);
    state.last_edit_ = edit;
    ++state.edits_;

    std::vector<std::uint32_t>& starts = state.line_starts_;
    // Line starts up to s stay. Those in (s, oe] follow line breaks that were replaced, and later
    // ones move with the text. With starts 0, 5, 9 and bytes 4 to 6 replaced by three without a
    // break, 5 goes and 9 becomes 10.
    const auto lo = std::upper_bound(starts.begin(), starts.end(), s);
    const auto hi = std::upper_bound(lo, starts.end(), oe);
    // Copied first, because the erase below invalidates hi.
    std::vector<std::uint32_t> tail(hi, starts.end());
    starts.erase(lo, starts.end());
    for (std::uint32_t i = s; i < ne; ++i) {
        if (new_text[i] == '\n') starts.push_back(i + 1);
    }
    // Each t is greater than oe, so the unsigned subtraction does not wrap.
    for (std::uint32_t t : tail) starts.push_back(t - oe + ne);
    state.length_ = static_cast<std::uint32_t>(new_text.size());
    return true;
}

}  // namespace editor
