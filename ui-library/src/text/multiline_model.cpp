/*
 * Keeps a text split into logical lines, each with its byte length, content hash, wrapped row
 * count and width, and answers offset, row and pixel queries from them. The entry point is sync,
 * which either splices re-measured lines into the list through apply_edit or rebuilds the whole
 * list with rescan_all. Both mark the running sums dirty, so that they are brought up to date
 * before a query reads them. Full layouts are made on demand by shaped and kept in a cache keyed
 * by content hash until a frame passes without their use. Caret, row and selection code adds the
 * sums, which place a line in the document, to the cached layout, which places things inside that
 * line.
 */
#include "ui2/text/multiline_model.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui2/core/log.hpp"

namespace ui2::text {

namespace {

constexpr uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
// Compares floats exactly, so even a tiny change in size or width makes sync reconfigure and
// rescan everything.
bool same_params(const MultilineLayoutParams& a, const MultilineLayoutParams& b) noexcept {
    return a.font.index == b.font.index && a.font.generation == b.font.generation &&
           a.pixel_size == b.pixel_size && a.line_height_factor == b.line_height_factor && a.wrap == b.wrap &&
           a.tab_width == b.tab_width && a.wrap_width == b.wrap_width;
}

// Length of the terminator at i (0 when text[i] ends no line).
int32_t terminator_at(std::string_view text, std::size_t i) noexcept {
    const char c = text[i];
    if (c == '\n') return 1;
    // "\r\n" counts as one terminator and a lone '\r' as another. Scanners must jump by the
    // returned length, because stepping a single byte into a pair would report its '\n' as a
    // second line end.
    if (c == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    return 0;
}

}  // namespace

// Mixes eight bytes per step instead of one, so results differ from plain byte-wise FNV-1a. An
// empty input returns kFnvBasis unchanged, which rescan_all relies on when it writes the entry for
// an empty text by hand.
uint64_t line_content_hash(std::string_view bytes) noexcept {
    uint64_t h = kFnvBasis;
    std::size_t i = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        // Building the word from the highest byte down gives a little-endian value whatever the
        // host's byte order, and avoids an unaligned 64-bit read.
        for (int b = 7; b >= 0; --b) word = (word << 8) | p[i + static_cast<std::size_t>(b)];
        h = (h ^ word) * kFnvPrime;
    }
    for (; i < bytes.size(); ++i) h = (h ^ p[i]) * kFnvPrime;
    return h;
}

// Folds a sequence of edits into one replaced range: start and old_end are offsets in the text
// before the first edit, new_end an offset in the text after the last. Each record is read in the
// coordinates left by the records before it, so their order matters. One not_mergeable record
// gives up the whole merge and returns the default result.
MergedEdit merge_edits(const TextEditRecord* edits, std::size_t count) {
    MergedEdit m;
    if (count == 0 || edits == nullptr) return m;
    for (std::size_t i = 0; i < count; ++i) {
        if (edits[i].not_mergeable) return m;
    }
    // 64-bit sums: offsets from a faulty log must not overflow.
    int64_t start = edits[0].start;
    int64_t old_end = edits[0].old_end;
    int64_t new_end = edits[0].new_end;
    for (std::size_t i = 1; i < count; ++i) {
        const int64_t s = edits[i].start, o = edits[i].old_end, n = edits[i].new_end;
        start = std::min(start, s);
        // Only the part of this edit beyond the merged range reaches untouched old text, so only
        // that part extends old_end. With 2..4 replaced up to 5, then 7..8 replaced up to 8,
        // old_end grows by 8 - 5 = 3 to 7 and new_end becomes max(5 + 8 - 8, 8) = 8.
        old_end += std::max<int64_t>(o - new_end, 0);
        new_end = std::max(new_end + n - o, n);
    }
    const auto clamp32 = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    m.mergeable = true;
    m.start = clamp32(start);
    m.old_end = clamp32(old_end);
    m.new_end = clamp32(new_end);
    return m;
}

LayoutStyle MultilineTextModel::default_style() {
    LayoutStyle s;
    s.size_px = 16;
    s.line_spacing = 1.2f;
    s.break_words = 1;
    return s;
}

std::unordered_map<uint64_t, ShapedLine> MultilineTextModel::empty_cache() {
    std::unordered_map<uint64_t, ShapedLine> cache(1);
    cache.max_load_factor(1.0f);
    return cache;
}

// Every completed rescan leaves at least one entry, even for an empty text, so an empty list means
// that no sync has filled the model.
void MultilineTextModel::require_synced() const {
    if (line_entries.empty()) log::assert_fail("MultilineTextModel: query before sync");
}

// ---------------------------------------------------------------- queries

void MultilineTextModel::rebuild_prefix() {
    const std::size_t n = line_entries.size();
    // The extra last element holds the total, so the end of the last line and the overall row
    // count need no special case. Lines of 3 and 1 bytes give starts 0, 3, 4.
    line_starts.resize(n + 1);
    visual_line_starts.resize(n + 1);
    int32_t bytes = 0, visual = 0;
    float widest = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        line_starts[i] = bytes;
        visual_line_starts[i] = visual;
        bytes += line_entries[i].length;
        visual += line_entries[i].visual_lines;
        widest = std::max(widest, line_entries[i].width);
    }
    line_starts[n] = bytes;
    visual_line_starts[n] = visual;
    max_width = widest;
    prefix_dirty = false;
}

int MultilineTextModel::visual_line_count() {
    ensure_prefix();
    return visual_line_starts.empty() ? 0 : visual_line_starts.back();
}

float MultilineTextModel::max_line_width() {
    ensure_prefix();
    return max_width;
}

int MultilineTextModel::line_start(int n) {
    ensure_prefix();
    return line_starts[static_cast<std::size_t>(n)];
}

// Counts content bytes only; the stored length includes the terminator. It reads the entry
// directly and so does not depend on the running sums.
int MultilineTextModel::line_length(int n) const {
    const LineEntry& e = line_entries[static_cast<std::size_t>(n)];
    return e.length - e.terminator_length;
}

int MultilineTextModel::first_visual_line(int n) {
    ensure_prefix();
    return visual_line_starts[static_cast<std::size_t>(n)];
}

// The returned view points into the model's own text, so it must not be kept across a sync that
// changes that text.
std::string_view MultilineTextModel::line_text(int n) {
    // Stale starts would point past a shrunk text.
    ensure_prefix();
    const std::size_t start = static_cast<std::size_t>(line_starts[static_cast<std::size_t>(n)]);
    // An empty last line, as after a trailing newline, starts exactly at the text's end and gets
    // an empty view here.
    if (start >= text.size()) return {};
    const std::size_t len = static_cast<std::size_t>(std::max(line_length(n), 0));
    return std::string_view(text).substr(start, len);
}

int MultilineTextModel::line_at_offset(int offset) {
    require_synced();
    ensure_prefix();
    offset = std::clamp(offset, 0, static_cast<int>(text.size()));
    const auto begin = line_starts.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(line_entries.size());
    return static_cast<int>(std::upper_bound(begin, end, offset) - begin) - 1;
}

int MultilineTextModel::line_at_visual_line(int v) {
    require_synced();
    ensure_prefix();
    // Rows outside the document are pulled to its first or last row, so the result is a valid line
    // index even for a row far past the end.
    v = std::clamp(v, 0, std::max(visual_line_starts.back() - 1, 0));
    const auto begin = visual_line_starts.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(line_entries.size());
    return static_cast<int>(std::upper_bound(begin, end, v) - begin) - 1;
}

// ---------------------------------------------------------------- scanning

MultilineTextModel::LineEntry MultilineTextModel::measure_line_entry(int32_t start, int32_t content_length,
                                                                     int32_t terminator_length) {
    LineEntry e;
    e.length = content_length + terminator_length;
    e.terminator_length = terminator_length;
    const std::string_view content =
        std::string_view(text).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(content_length));
    // The terminator stays out of the hash, so "a\n" and "a\r\n" share one cached layout.
    e.hash = line_content_hash(content);
    if (layout_enabled) {
        const TextLayout l = engine->layout_lines(content, style);
        // An empty line can lay out to no rows but still takes up one on screen.
        e.visual_lines = std::max(l.line_count, 1);
        e.width = l.width;
        ++lines_measured;
    }
    return e;
}

// Appends an entry for each line found from `from`, which must be a line start. With at_end the
// remainder becomes the last line, even when it has no bytes, so "a\n" yields two lines. Without
// it no entry is made for leftover bytes, and the result is false if there are any.
bool MultilineTextModel::rescan_range(int32_t from, int32_t to, bool at_end, std::vector<LineEntry>& out) {
    const std::string_view t(text);
    int32_t line_begin = from;
    int32_t i = from;
    while (i < to) {
        const int32_t term = terminator_at(t, static_cast<std::size_t>(i));
        if (term == 0) {
            ++i;
            continue;
        }
        out.push_back(measure_line_entry(line_begin, i - line_begin, term));
        i += term;
        line_begin = i;
    }
    if (at_end) {
        out.push_back(measure_line_entry(line_begin, to - line_begin, 0));
        return true;
    }
    return line_begin >= to;
}

// Lays out each line on its own, at the cost of one engine call per line. It starts from a cleared
// list because rescan_all may already have added entries from a grouping that failed.
void MultilineTextModel::rescan_per_line() {
    line_entries.clear();
    prefix_dirty = true;
    rescan_range(0, static_cast<int32_t>(text.size()), true, line_entries);
}

void MultilineTextModel::rescan_all() {
    ++full_rescans;
    line_entries.clear();
    prefix_dirty = true;
    if (text.empty()) {
        // Written by hand as one line with one row; its hash equals that of empty content, so
        // shaped finds the same cache key as for other empty lines.
        line_entries.push_back(LineEntry{0, 0, 1, 0.0f, kFnvBasis});
        return;
    }
    const int32_t total = static_cast<int32_t>(text.size());
    if (!layout_enabled) {
        rescan_range(0, total, true, line_entries);
        return;
    }
    // One layout call covers the whole text, and its rows are then dealt out to logical lines by
    // their start offsets. This path does not raise lines_measured, which counts only lines
    // measured singly.
    const TextLayout whole = engine->layout_lines(text, style);
    const std::string_view t(text);
    std::size_t cursor = 0;
    const std::size_t visual_count = std::min(whole.lines.size(), static_cast<std::size_t>(std::max(whole.line_count, 0)));
    // Consumes the rows that start before next_start and takes the widest as the line's width. The
    // cursor only moves forward, so calls must follow text order. In "ab\ncd" the first call takes
    // rows starting below 3.
    const auto take = [&](int32_t start, int32_t content, int32_t term, int64_t next_start) {
        LineEntry e;
        e.length = content + term;
        e.terminator_length = term;
        e.hash = line_content_hash(t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(content)));
        int32_t taken = 0;
        float widest = 0.0f;
        while (cursor < visual_count && whole.lines[cursor].start < next_start) {
            if (cursor < whole.line_widths.size()) widest = std::max(widest, whole.line_widths[cursor]);
            ++cursor;
            ++taken;
        }
        e.visual_lines = std::max(taken, 1);
        e.width = widest;
        line_entries.push_back(e);
    };
    int32_t line_begin = 0;
    int32_t i = 0;
    while (i < total) {
        const int32_t term = terminator_at(t, static_cast<std::size_t>(i));
        if (term == 0) {
            ++i;
            continue;
        }
        take(line_begin, i - line_begin, term, i + term);
        i += term;
        line_begin = i;
    }
    // The limit is one past the text size so that a row starting exactly at the end, as after a
    // trailing newline, still goes to the last line.
    take(line_begin, total - line_begin, 0, static_cast<int64_t>(total) + 1);
    if (cursor < visual_count) {
        // The engine's lines do not group into ours: measure line by line.
        log::write_line(log::Level::Error,
                    "MultilineTextModel: visual-line grouping must consume every line ({} of {} taken); "
                    "measuring line by line",
                    cursor, visual_count);
        rescan_per_line();
    }
}

// Re-measures only the lines touched by one replaced range and keeps the other entries. The member
// text is still the old one until the checks have passed. On false the caller must rescan fully,
// because the last failure comes after text was replaced but before the entries were.
bool MultilineTextModel::apply_edit(std::string_view new_text, int32_t start, int32_t old_end, int32_t new_end) {
    ensure_prefix();
    const std::string_view old_text(text);
    const int32_t L = static_cast<int32_t>(old_text.size());
    const int32_t N = static_cast<int32_t>(new_text.size());
    int32_t s = std::max(start, 0);
    int32_t e;
    // A start beyond the old text is treated as an insertion at its end.
    if (s > L) {
        s = L;
        e = L;
    } else {
        e = old_end < s ? s : std::min(old_end, L);
    }
    int32_t g = std::min(std::max(new_end, 0), N);
    // The untouched tail must have the same length in both texts; otherwise the range cannot
    // describe this change.
    if (N - g != L - e) return false;

    if (s > 0 && old_text[static_cast<std::size_t>(s - 1)] == '\r') {
        const bool old_pair = s < L && old_text[static_cast<std::size_t>(s)] == '\n';
        const bool new_lf = s < N && new_text[static_cast<std::size_t>(s)] == '\n';
        if (old_pair ? !new_lf : new_lf) --s;
    }
    if (e < L && old_text[static_cast<std::size_t>(e)] == '\n') {
        const bool old_cr = e > 0 && old_text[static_cast<std::size_t>(e - 1)] == '\r';
        const bool new_cr = g > 0 && new_text[static_cast<std::size_t>(g - 1)] == '\r';
        // Here a '\n' after the edit gains or loses its '\r' and is taken into the range. Both
        // ends move by one, so g - e, which later shifts the range end, stays the same.
        if (old_cr != new_cr) {
            ++e;
            ++g;
        }
    }

    const int first = line_at_offset(s);
    int last = line_at_offset(e);
    const int count = line_count();
    const auto end_of = [&](int line) {
        return line_starts[static_cast<std::size_t>(line)] + line_entries[static_cast<std::size_t>(line)].length;
    };
    // Text ending in a newline has an empty last line that starts where the previous one ends. An
    // edit in the "a" of "a\n" must include it, or the rescan would reach the end of the text with
    // at_end false and the next check would fail.
    while (last + 1 < count && line_entries[static_cast<std::size_t>(last + 1)].length == 0 &&
           line_starts[static_cast<std::size_t>(last + 1)] == end_of(last)) {
        ++last;
    }
    const int32_t range_start = line_starts[static_cast<std::size_t>(first)];
    const int32_t old_range_end = end_of(last);
    // Bytes after the edit keep their distance from it, so the old end of the last touched line
    // moves by the change in length.
    const int32_t range_end = old_range_end + (g - e);
    const bool at_end = last == count - 1;
    if (at_end != (range_end == N)) {
        log::write_line(log::Level::Error, "MultilineTextModel: rescan range/doc-end mismatch; rescanning the whole text");
        return false;
    }
    // The log must describe the change: everything outside the range is the
    // same in both texts, or the kept entries would be stale.
    if (range_end < range_start || range_end > N || old_range_end > L ||
        old_text.substr(0, static_cast<std::size_t>(range_start)) !=
            new_text.substr(0, static_cast<std::size_t>(range_start)) ||
        old_text.substr(static_cast<std::size_t>(old_range_end)) !=
            new_text.substr(static_cast<std::size_t>(range_end))) {
        log::write_line(log::Level::Error, "MultilineTextModel: edit log does not match the text; rescanning the whole text");
        return false;
    }

    // Must come before the rescan, which measures from the member text. From here on old_text no
    // longer describes the old content and must not be read.
    text.assign(new_text.data(), new_text.size());
    scratch_lines.clear();
    if (!rescan_range(range_start, range_end, at_end, scratch_lines)) {
        log::write_line(log::Level::Error,
                    "MultilineTextModel: rescan range must end on a line boundary; rescanning the whole text");
        return false;
    }
    // Entries store lengths, not offsets, so those after the range stay valid wherever they move.
    // The overlapping part is overwritten in place and only the difference is erased or inserted:
    // one line replaced by three overwrites one entry and inserts two.
    const auto first_it = line_entries.begin() + first;
    const auto last_it = line_entries.begin() + last + 1;
    const auto replaced = last_it - first_it;
    const auto added = static_cast<std::ptrdiff_t>(scratch_lines.size());
    if (added <= replaced) {
        std::copy(scratch_lines.begin(), scratch_lines.end(), first_it);
        line_entries.erase(first_it + added, last_it);
    } else {
        std::copy(scratch_lines.begin(), scratch_lines.begin() + replaced, first_it);
        line_entries.insert(line_entries.begin() + last + 1, scratch_lines.begin() + replaced, scratch_lines.end());
    }
    prefix_dirty = true;
    return true;
}

// ---------------------------------------------------------------- sync

void MultilineTextModel::reconfigure(const MultilineLayoutParams& given) {
    params = given;
    style = default_style();
    style.family = params.font;
    style.fallbacks.clear();
    style.size_px = quantize_pixel_size(params.pixel_size);
    style.line_spacing = params.line_height_factor;
    // Without wrapping the width limit is passed as 0, whatever wrap_width holds.
    style.max_width = params.wrap ? params.wrap_width : 0.0f;
    style.h_align = TextAlign::Start;
    style.v_align = TextAlign::Start;
    style.tab_width = params.tab_width;
    style.break_words = 1;
    style.load_flags = 0;
    style.chain_generation = 0;
    layout_enabled = params.font.generation != 0 && engine->font_manager().is_valid(params.font);
    metrics = layout_enabled ? engine->font_manager().sized_face(params.font, style.size_px) : FontMetrics{};
    visual_line_height = line_advance(metrics, params.line_height_factor);
    // Cache keys cover only the bytes of a line, not the style, so layouts made with the old
    // parameters would otherwise be found again.
    shaped_cache = empty_cache();
    lines_measured = 0;
}

// Brings the model to new_text by the cheapest route that applies: nothing for an unchanged
// revision and text, a local splice for a usable edit log, or a full rescan. Changed parameters or
// a changed engine rule out the first two.
void MultilineTextModel::sync(std::string_view new_text, int64_t new_revision, const MultilineLayoutParams& given,
                              TextLayoutEngine& given_engine, std::span<const TextEditRecord> edits, bool use_edits,
                              uintptr_t token) {
    // Runs before the early return so that cached layouts age even in frames where the text does
    // not change.
    begin_frame(token);
    bool reconfigure_now = engine == nullptr || !same_params(given, params);
    if (engine != nullptr && engine != &given_engine) {
        // A different engine means different fonts: start over with it rather
        // than mixing layouts of two engines.
        log::write_line(log::Level::Error,
                    "MultilineTextModel: engine identity must be stable across syncs; rebuilding with the new engine");
        reconfigure_now = true;
    }
    if (!reconfigure_now) {
        // A revision says nothing about a buffer that was replaced whole.
        if (new_revision == revision && new_text == text) return;
        lines_measured = 0;
        if (use_edits && !edits.empty()) {
            const MergedEdit m = merge_edits(edits.data(), edits.size());
            if (m.mergeable && apply_edit(new_text, m.start, m.old_end, m.new_end)) {
                revision = new_revision;
                return;
            }
            // Counts only merged edits that apply_edit refused; a log that could not be merged is
            // not counted.
            if (m.mergeable) ++edit_fallbacks;
        }
    } else {
        engine = &given_engine;
        reconfigure(given);
    }
    text.assign(new_text.data(), new_text.size());
    rescan_all();
    revision = new_revision;
}

// ---------------------------------------------------------------- geometry

const ShapedLine* MultilineTextModel::shaped(int line) {
    if (engine == nullptr) log::assert_fail("MultilineTextModel::shaped before sync");
    if (line < 0 || line >= line_count()) {
        log::assert_fail("MultilineTextModel::shaped: line out of range");
    }
    ensure_prefix();
    const LineEntry& e = line_entries[static_cast<std::size_t>(line)];
    auto [it, inserted] = shaped_cache.try_emplace(e.hash);
    // Marks the entry as used on hits as well as on new entries; without this a visible line would
    // be evicted at the next frame change.
    it->second.last_used = frame_generation;
    if (!inserted) return &it->second;
    const std::size_t start = static_cast<std::size_t>(line_starts[static_cast<std::size_t>(line)]);
    const std::size_t len = static_cast<std::size_t>(std::max(e.length - e.terminator_length, 0));
    const std::string_view content = start < text.size() ? std::string_view(text).substr(start, len) : std::string_view{};
    it->second.layout = engine->layout(content, style);
    it->second.caret_stops = build_caret_stops(it->second.layout);
    ++shaped_this_frame;
    return &it->second;
}

// Repeated calls with the same token belong to one frame and do nothing, so several syncs in a
// frame evict only once.
void MultilineTextModel::begin_frame(uintptr_t token) {
    if (token == frame_token) return;
    if (frame_token != 0) {
        // Eviction compares against the finishing frame, so it must come before the generation is
        // raised; the other way round, every entry would be dropped.
        std::erase_if(shaped_cache, [&](const auto& kv) { return kv.second.last_used != frame_generation; });
        shaped_last_frame = shaped_this_frame;
    }
    ++frame_generation;
    shaped_this_frame = 0;
    frame_token = token;
}

// Renews existing cache entries for an inclusive range of logical lines without shaping those that
// are absent.
void MultilineTextModel::keep_lines_alive(int first, int last) {
    ensure_prefix();
    const int top = line_count() - 1;
    if (top < 0) return;
    first = std::clamp(first, 0, top);
    last = std::clamp(last, first, top);
    for (int i = first; i <= last; ++i) {
        auto it = shaped_cache.find(line_entries[static_cast<std::size_t>(i)].hash);
        if (it != shaped_cache.end()) it->second.last_used = frame_generation;
    }
}

VisualPosition MultilineTextModel::position_of(int offset) {
    const int line = line_at_offset(offset);
    // An offset inside the terminator is drawn at the end of the content. In "ab\r\ncd", offset 3
    // gives local min(3, 2) = 2.
    const int local = std::min(offset - line_start(line), line_length(line));
    const CaretStops& stops = shaped(line)->caret_stops;
    const int row = stops.line_of_offset(local);
    return VisualPosition{row + first_visual_line(line), stops.x_at_offset(local, row)};
}

int MultilineTextModel::offset_at(int visual_line, float x) {
    const int line = line_at_visual_line(visual_line);
    const int first = first_visual_line(line);
    const int rows = line_entries[static_cast<std::size_t>(line)].visual_lines;
    // A row beyond the document resolves to the nearest row of the chosen line, so the index
    // passed to the caret stops stays within its row count.
    const int v = std::clamp(visual_line, first, first + rows - 1);
    return line_start(line) + shaped(line)->caret_stops.offset_at_x(v - first, x);
}

int MultilineTextModel::visual_line_start(int visual_line) {
    const int line = line_at_visual_line(visual_line);
    const int k = visual_line - first_visual_line(line);
    const int start = line_start(line);
    const auto& lines = shaped(line)->layout.lines;
    // Row starts in the cached layout count from the line's first byte, hence the added document
    // offset.
    if (k >= 0 && k < static_cast<int>(lines.size())) return start + lines[static_cast<std::size_t>(k)].start;
    return start;
}

int MultilineTextModel::visual_line_end(int visual_line) {
    const int line = line_at_visual_line(visual_line);
    const int k = visual_line - first_visual_line(line);
    const int start = line_start(line);
    const auto& lines = shaped(line)->layout.lines;
    // A wrapped row ends where the next row of the same line starts; the last row ends before the
    // terminator.
    if (k + 1 >= 0 && k + 1 < static_cast<int>(lines.size())) return start + lines[static_cast<std::size_t>(k + 1)].start;
    return start + line_length(line);
}

// Returns how far the content extends past the view on each axis. Ten rows of 20 in a view 150
// high give 200 - 150 = 50. A view size of zero or less gives 0 on that axis, as does wrapping for
// x.
glm::vec2 MultilineTextModel::content_overflow(bool wrap, float view_width, float view_height, float overflow_margin) {
    ensure_prefix();
    float y = 0.0f;
    if (view_height > 0.0f) {
        y = static_cast<float>(std::max(visual_line_count(), 1)) * std::max(visual_line_height, 1.0f) - view_height;
        // Written as a negated test so that NaN also becomes 0.
        if (!(y > 0.0f)) y = 0.0f;
    }
    float x = 0.0f;
    if (!wrap && view_width > 0.0f) {
        x = max_width + std::max(overflow_margin, 0.0f) - view_width;
        if (!(x > 0.0f)) x = 0.0f;
    }
    return {x, y};
}

// Builds rectangles for the byte range start to end, limited to the inclusive rows first to last.
// y is measured from the top of the document, not from the first visible row. Shaping happens only
// for lines in both the selection and the row range.
std::vector<SelectionRect> selection_rects(MultilineTextModel& model, int start, int end, int first, int last) {
    std::vector<SelectionRect> out;
    if (start >= end || last < first) return out;
    const int top = model.visual_line_count() - 1;
    first = std::clamp(first, 0, std::max(top, 0));
    last = std::min(std::max(last, first), top);
    if (last < first) return out;
    const float h = std::max(model.visual_line_height, 1.0f);
    const int from = std::max(model.line_at_offset(start), model.line_at_visual_line(first));
    const int to = std::min(model.line_at_offset(end), model.line_at_visual_line(last));
    const int count = model.line_count();
    for (int i = from; i <= to; ++i) {
        const int s = model.line_start(i);
        const int c = model.line_length(i);
        const int fv = model.first_visual_line(i);
        // Cuts the selection down to this line's content: a line wholly inside gets 0 to c, and a
        // selected terminator adds nothing here.
        const int lo = std::clamp(start - s, 0, c);
        const int hi = std::clamp(end - s, 0, c);
        const CaretStops& stops = model.shaped(i)->caret_stops;
        for (const CaretSelectionRect& r :
             caret_selection_rects(stops, lo, hi, model.metrics, model.params.line_height_factor)) {
            const int v = r.line + fv;
            // The first and last lines may wrap into rows outside the requested range, so each
            // rectangle is checked again.
            if (v < first || v > last) continue;
            out.push_back(SelectionRect{r.x, static_cast<float>(fv) * h + r.y, r.width, r.height});
        }
        if (i + 1 < count) {
            const int next_start = model.line_start(i + 1);
            // A selected terminator gets a box one space wide, which also makes selected empty
            // lines visible. In "ab\ncd", selecting 1 to 4 passes since 2 < min(4, 3); selecting 1
            // to 2 does not, as the newline is left out.
            if (s + c < std::min(end, next_start) && start < next_start) {
                const VisualPosition p = model.position_of(s + c);
                if (p.visual_line >= first && p.visual_line <= last) {
                    const SelectionRect box{p.x, static_cast<float>(p.visual_line) * h,
                                            std::max(model.metrics.space_advance, 1.0f), h};
                    // A box that continues the previous rectangle on the same row widens it, so
                    // the two do not show a seam or overlap.
                    if (!out.empty() && out.back().y == box.y &&
                        std::abs(out.back().x + out.back().width - box.x) < 0.001f) {
                        out.back().width += box.width;
                    } else {
                        out.push_back(box);
                    }
                }
            }
        }
    }
    return out;
}

}  // namespace ui2::text
