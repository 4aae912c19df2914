/*
 * Keeps a markdown document parsed while its text is edited, and redoes only the blocks an edit
 * can affect. apply_edit finds the lines and the first block touched, updates the line table and
 * hands a window to Reparse, which scans new spans until they meet an old block boundary in the
 * same scan state. Entries in the window take over old blocks with identical source and the others
 * are parsed; blocks outside it move along, and are parsed again if a link definition they use has
 * changed. set_text takes the same path with no old blocks. Each block's key stays while the block
 * is kept.
 */
#include "ui2/md/incremental_document.hpp"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "diagram/parser/line_index.hpp"
#include "ui2/core/log.hpp"
#include "ui2/md/block_segments.hpp"
#include "ui2/md/block_spans.hpp"
#include "ui2/md/line_scanner.hpp"
#include "ui2/md/parser.hpp"

namespace ui2::md {
namespace {

constexpr uint64_t kFnvPrime = 0x100000001b3ull;

int32_t size_of(std::size_t n) { return static_cast<int32_t>(n); }

// The bytes of lines [first, first + count) with their breaks, up to the end
// of the text when the line after them does not exist.
std::string_view line_range(std::string_view text, const std::vector<int32_t>& starts, int32_t first,
                            int32_t count) {
    // `first` must be an existing line, as it indexes the table directly. The sum is formed in
    // size_t so that a large count cannot overflow, and a range past the last line stops at the
    // end of the text.
    const auto begin = static_cast<std::size_t>(starts[static_cast<std::size_t>(first)]);
    const auto after = static_cast<std::size_t>(first) + static_cast<std::size_t>(count);
    const std::size_t end = after < starts.size() ? static_cast<std::size_t>(starts[after]) : text.size();
    return text.substr(begin, end - begin);
}

// The table has at least the entry 0, even for empty text, and a final break adds an empty last
// line: "a\n" gives 0 and 2. The step by length - 1 keeps a break of two bytes from counting
// twice.
void rebuild_line_starts(std::string_view text, std::vector<int32_t>& starts) {
    starts.clear();
    starts.push_back(0);
    for (std::size_t p = 0; p < text.size(); ++p) {
        const std::size_t length = diagram::parser::line_end_length(text, p);
        if (length == 0) continue;
        p += length - 1;
        starts.push_back(static_cast<int32_t>(p + 1));
    }
}

// Walks the new text from the first edited line until a line start after the
// edit is one of the old table again; the rest of the old table is shifted.
std::vector<int32_t> update_line_starts(std::string_view text, const std::vector<int32_t>& old,
                                        int32_t first_line, int32_t last_line, int32_t old_edit_end,
                                        int32_t new_edit_end) {
    // Example: in "a\nb\nc" with starts 0, 2, 4, an "x" is inserted at 2, so shift is 1. The copy
    // holds 0; the break at 1 lies before the edit's end and adds 2; the break at 4 leads to 5,
    // and 5 - 1 is in the old tail, so the rest is copied shifted and the result is 0, 2, 5.
    const int32_t shift = new_edit_end - old_edit_end;
    std::vector<int32_t> starts;
    starts.reserve(old.size() + 8);
    starts.insert(starts.end(), old.begin(), old.begin() + first_line + 1);
    const auto tail = old.begin() + std::min<std::ptrdiff_t>(last_line + 1, size_of(old.size()));
    for (std::size_t p = static_cast<std::size_t>(starts.back()); p < text.size(); ++p) {
        const std::size_t length = diagram::parser::line_end_length(text, p);
        if (length == 0) continue;
        const auto next = static_cast<int32_t>(p + length);
        // Before the edit's end a match with an old start could be chance, since the text there is
        // new. From there on both texts are equal, so one match proves the remaining starts.
        if (p >= static_cast<std::size_t>(new_edit_end)) {
            const auto same = std::lower_bound(tail, old.end(), next - shift);
            if (same != old.end() && *same == next - shift) {
                for (auto it = same; it != old.end(); ++it) starts.push_back(*it + shift);
                return starts;
            }
        }
        starts.push_back(next);
        p += length - 1;
    }
    return starts;
}

// Edit offsets whose prefix or suffix is not the same in both texts (or whose
// suffixes differ in length) are widened until they describe the change, so
// that no stale block or line is kept.
void widen_to_change(std::string_view old_text, std::string_view new_text, int32_t& edit_start,
                     int32_t& old_edit_end, int32_t& new_edit_end) {
    // The start moves only left and both ends only right, so a correct edit is left as it is. For
    // "abc" to "abXc" with a claimed start of 3, the prefixes "abc" and "abX" differ at 2, so the
    // start becomes 2; with no common tail the ends are 3 and 4.
    edit_start = std::min(edit_start, size_of(std::min(old_text.size(), new_text.size())));
    const auto start = static_cast<std::size_t>(edit_start);
    if (start > 0 && std::memcmp(old_text.data(), new_text.data(), start) != 0) {
        edit_start = size_of(std::mismatch(old_text.begin(), old_text.begin() + edit_start, new_text.begin()).first -
                             old_text.begin());
    }
    const auto old_tail = static_cast<std::size_t>(size_of(old_text.size()) - old_edit_end);
    const auto new_tail = static_cast<std::size_t>(size_of(new_text.size()) - new_edit_end);
    // The last two limits keep the common tail from reaching back over the common prefix, which
    // could happen with repeated text.
    std::size_t tail = std::min({old_tail, new_tail, old_text.size() - static_cast<std::size_t>(edit_start),
                                 new_text.size() - static_cast<std::size_t>(edit_start)});
    if (tail > 0 && std::memcmp(old_text.data() + old_text.size() - tail, new_text.data() + new_text.size() - tail, tail) != 0) {
        std::size_t same = 0;
        while (same < tail && old_text[old_text.size() - 1 - same] == new_text[new_text.size() - 1 - same]) ++same;
        tail = same;
    }
    old_edit_end = size_of(old_text.size() - tail);
    new_edit_end = size_of(new_text.size() - tail);
}

// The views point into doc.text, so they have to be rebuilt after each change of the text and
// before anything scans or parses lines. The breaks are cut off here, while line_range keeps them
// for hashes and comparisons.
void rebuild_line_views(IncrementalDocument& doc) {
    const std::string_view text = doc.text;
    doc.line_views.clear();
    doc.line_views.reserve(doc.line_starts.size());
    for (std::size_t i = 0; i < doc.line_starts.size(); ++i) {
        std::string_view line = line_range(text, doc.line_starts, size_of(i), 1);
        if (line.ends_with("\r\n")) {
            line.remove_suffix(2);
        } else if (line.ends_with('\n') || line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        doc.line_views.push_back(line);
    }
}

// The old text and line table an edit replaced, which reused blocks are
// compared with; empty when there are no old blocks to reuse.
struct PriorText {
    std::string_view text;
    const std::vector<int32_t>* line_starts = nullptr;
};

// A label that appears or disappears counts as changed, as does one with another value. A label
// missing from both maps does not.
bool definition_changed(const ReferenceMap& before, const ReferenceMap& after, const std::string& label) {
    const auto a = before.find(label);
    const auto b = after.find(label);
    if ((a == before.end()) != (b == after.end())) return true;
    return a != before.end() && a->second != b->second;
}

// The old block whose first line is the line, or -1.
int32_t find_block_at_line(const std::vector<BlockEntry>& blocks, int32_t line) {
    const auto it = std::lower_bound(blocks.begin(), blocks.end(), line,
                                     [](const BlockEntry& b, int32_t l) { return b.first_line < l; });
    return it != blocks.end() && it->first_line == line ? size_of(it - blocks.begin()) : -1;
}

// Carries out one update of the document and is used for a single run: its members collect the
// results of the steps, and the old blocks are moved out of the document on the way. prior_ refers
// to text and a table owned by the caller, which must outlive the run.
class Reparse {
public:
    Reparse(IncrementalDocument& doc, PriorText prior) : doc_(doc), prior_(prior) {}

    // The order of the steps matters. Definitions must be complete before any block is parsed,
    // because a link may refer to a definition further down. unchanged_prefix compares entries
    // with the old blocks by position, so it has to come before splice moves them.
    BlockChange run(int32_t first_block, int32_t stop_line, int32_t line_delta) {
        rebuild_line_views(doc_);
        const auto old_count = size_of(doc_.blocks.size());
        first_block_ = old_count == 0 ? 0 : std::clamp(first_block, 0, old_count - 1);
        scan_window(stop_line, line_delta);
        definitions_ = collect_span_definitions(doc_.line_views, spans_after_edit(line_delta));
        references_changed_ = definitions_ != doc_.references;
        std::vector<char> used(static_cast<std::size_t>(end_block_ - first_block_), 0);
        for (BlockEntry& entry : entries_) fill_entry(entry, used);
        const int32_t same_prefix = unchanged_prefix();
        splice(line_delta);
        // Has to run while doc_.references still holds the old definitions, since it compares them
        // with the new ones. assign_block_keys comes after the move because it reads the new ones
        // from doc_.references.
        if (references_changed_) reparse_changed_references();
        doc_.references = std::move(definitions_);
        assign_block_keys();
        doc_.blocks = std::move(list_);

        const auto new_entries = size_of(entries_.size());
        // Blocks anywhere may have been parsed again, so the whole document is reported as
        // changed. Otherwise the report is narrowed: a window of old blocks 3 to 5, replaced by 4
        // entries of which the first is unchanged, gives start 4, 2 old blocks and 3 new ones.
        if (references_changed_) return {0, old_count, size_of(doc_.blocks.size()), parsed_};
        return {first_block_ + same_prefix, end_block_ - first_block_ - same_prefix, new_entries - same_prefix,
                parsed_};
    }

private:
    // Spans from the window's first block until the scan meets an old block
    // boundary at or after stop_line in the state that block started in.
    void scan_window(int32_t stop_line, int32_t line_delta) {
        const std::vector<BlockEntry>& old = doc_.blocks;
        int32_t start_line = 0;
        ScanState state;
        if (!old.empty()) {
            // The text before the window is unchanged, so the scan can start here with the stored
            // state instead of at the top.
            start_line = old[static_cast<std::size_t>(first_block_)].first_line;
            state = ScanState::unpack(old[static_cast<std::size_t>(first_block_)].start_state);
        }
        end_block_ = size_of(old.size());
        const auto line_count = size_of(doc_.line_views.size());
        BlockSpanIterator it(doc_.line_views, start_line, state);
        for (BlockSpan span = it.next(); span.valid; span = it.next()) {
            BlockEntry& entry = entries_.emplace_back();
            entry.first_line = span.first_line;
            entry.line_count = span.line_count;
            entry.start_state = span.start_state;
            entry.content_hash = word_fnv64(line_range(doc_.text, doc_.line_starts, span.first_line, span.line_count));
            const int32_t cur = it.current_line;
            // Inside the edit a boundary proves nothing, and at the end of the text no old block
            // is left to meet.
            if (cur < stop_line || cur >= line_count) continue;
            const int32_t met = find_block_at_line(old, cur - line_delta);
            if (met > first_block_ && old[static_cast<std::size_t>(met)].start_state == it.state.pack()) {
                end_block_ = met;
                break;
            }
        }
    }

    // The spans of the whole new text: those the scan did not reach are the
    // old ones, moved, so the text is not scanned again for its definitions.
    std::vector<BlockSpan> spans_after_edit(int32_t line_delta) const {
        const std::vector<BlockEntry>& old = doc_.blocks;
        std::vector<BlockSpan> spans;
        spans.reserve(old.size() - static_cast<std::size_t>(end_block_ - first_block_) + entries_.size());
        const auto add = [&spans](const BlockEntry& b, int32_t shift) {
            spans.push_back({b.first_line + shift, b.line_count, b.start_state, true});
        };
        // Unchanged blocks, window entries and shifted blocks are added in this order, so the
        // spans stay sorted by line. Has to run before fill_entry and splice start to move the old
        // blocks.
        for (int32_t i = 0; i < first_block_; ++i) add(old[static_cast<std::size_t>(i)], 0);
        for (const BlockEntry& e : entries_) add(e, 0);
        for (auto i = static_cast<std::size_t>(end_block_); i < old.size(); ++i) add(old[i], line_delta);
        return spans;
    }

    // Old block i of the window holds the entry's text, scanned from the same state.
    bool same_source(const BlockEntry& old, const BlockEntry& entry) const {
        // The hash rules out most candidates cheaply, and the text comparison below keeps a
        // collision from passing as a match. The old block's line numbers are valid only in the
        // prior text. After set_text there is no prior table, so nothing matches.
        if (old.content_hash != entry.content_hash || old.start_state != entry.start_state) return false;
        if (prior_.line_starts == nullptr) return false;
        const std::string_view before = line_range(prior_.text, *prior_.line_starts, old.first_line, old.line_count);
        const std::string_view now = line_range(doc_.text, doc_.line_starts, entry.first_line, entry.line_count);
        return before == now;
    }

    bool uses_changed_definition(const std::vector<std::string>& labels) const {
        if (!references_changed_) return false;
        return std::any_of(labels.begin(), labels.end(), [this](const std::string& label) {
            return definition_changed(doc_.references, definitions_, label);
        });
    }

    // Takes over the first unused old block of the window with the same
    // source, unless a label it used got another definition; else parses.
    void fill_entry(BlockEntry& entry, std::vector<char>& used) {
        for (std::size_t i = 0; i < used.size(); ++i) {
            BlockEntry& old = doc_.blocks[static_cast<std::size_t>(first_block_) + i];
            if (used[i]) continue;
            if (!same_source(old, entry)) {
                // The parsed entry will share this hash, so the old ordinal is noted;
                // assign_block_keys then goes above it and the new block cannot take over the old
                // block's key.
                if (old.content_hash == entry.content_hash) displaced_.emplace_back(old.content_hash, old.ordinal);
                continue;
            }
            // Marked before the label check, so the old block is spent even if the entry ends up
            // being parsed. With duplicates in the text, each old block serves at most one entry.
            used[i] = 1;
            if (uses_changed_definition(old.reference_labels)) break;
            // Only the block and its labels leave the old entry. Its hash, lines and ordinal stay
            // readable for later entries and for unchanged_prefix. The new entry keeps its own
            // line numbers from the scan.
            entry.block = std::move(old.block);
            entry.reference_labels = std::move(old.reference_labels);
            entry.ordinal = old.ordinal;
            entry.key = old.key;
            entry_fresh_.push_back(0);
            return;
        }
        parse(entry);
        entry_fresh_.push_back(1);
    }

    // Also used on blocks after splice, whose first_line is then already shifted to the new text.
    // The labels are cleared first because the parser records the ones it meets through the
    // context, and a second parse must not keep the old ones.
    void parse(BlockEntry& entry) {
        entry.reference_labels.clear();
        ParseContext ctx;
        ctx.definitions = &definitions_;
        ctx.referenced_labels = &entry.reference_labels;
        const Lines lines = Lines(doc_.line_views)
                                .subspan(static_cast<std::size_t>(entry.first_line),
                                         static_cast<std::size_t>(entry.line_count));
        entry.block = parse_block_span(lines, ScanState::unpack(entry.start_state), &ctx);
        ++parsed_;
    }

    // Leading entries that are their old block, reused where it stood.
    int32_t unchanged_prefix() const {
        // The window starts a block before the edited one, so its first entries are often the
        // same. An entry counts if it was not parsed and has the old hash, first line and line
        // count; the first one that differs ends the prefix.
        const auto limit = std::min(size_of(entries_.size()), end_block_ - first_block_);
        int32_t n = 0;
        while (n < limit) {
            const BlockEntry& e = entries_[static_cast<std::size_t>(n)];
            const BlockEntry& o = doc_.blocks[static_cast<std::size_t>(first_block_ + n)];
            if (entry_fresh_[static_cast<std::size_t>(n)] || e.content_hash != o.content_hash ||
                e.first_line != o.first_line || e.line_count != o.line_count)
                break;
            ++n;
        }
        return n;
    }

    // Joins the untouched front, the window's entries and the shifted rest. fresh_ gets one flag
    // per block in the same order, which lets the later steps tell parsed blocks from kept ones.
    // Only the rest needs line_delta, because the entries already have new line numbers.
    void splice(int32_t line_delta) {
        std::vector<BlockEntry>& old = doc_.blocks;
        const auto before = static_cast<std::size_t>(first_block_);
        const auto after = static_cast<std::size_t>(end_block_);
        list_.reserve(before + entries_.size() + (old.size() - after));
        fresh_.reserve(list_.capacity());
        for (std::size_t i = 0; i < before; ++i) {
            list_.push_back(std::move(old[i]));
            fresh_.push_back(0);
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            list_.push_back(std::move(entries_[i]));
            fresh_.push_back(entry_fresh_[i]);
        }
        for (std::size_t i = after; i < old.size(); ++i) {
            list_.push_back(std::move(old[i]));
            list_.back().first_line += line_delta;
            fresh_.push_back(0);
        }
    }

    void reparse_changed_references() {
        for (std::size_t i = 0; i < list_.size(); ++i) {
            // Fresh blocks have already been parsed with the new definitions. This reaches blocks
            // outside the window, such as a link far from the edited definition line.
            if (fresh_[i] || !uses_changed_definition(list_[i].reference_labels)) continue;
            parse(list_[i]);
            fresh_[i] = 1;
        }
    }

    // Kept blocks keep their keys; a parsed block gets an ordinal above every
    // kept block of the same content hash, and above every old block whose
    // other text had that hash, and a key from its content hash, ordinal and
    // the definitions of its labels.
    void assign_block_keys() {
        // Only the hashes of parsed blocks need a next ordinal.
        std::unordered_map<uint64_t, int32_t>& next_ordinal = doc_.ordinal_scratch;
        // The map lives in the document, so its storage can be used again on the next edit, but
        // its contents must not carry over.
        next_ordinal.clear();
        for (std::size_t i = 0; i < list_.size(); ++i) {
            if (fresh_[i]) next_ordinal.emplace(list_[i].content_hash, 0);
        }
        if (next_ordinal.empty()) return;
        const auto raise = [&next_ordinal](uint64_t hash, int32_t ordinal) {
            const auto it = next_ordinal.find(hash);
            if (it != next_ordinal.end()) it->second = std::max(it->second, ordinal + 1);
        };
        for (std::size_t i = 0; i < list_.size(); ++i) {
            if (!fresh_[i]) raise(list_[i].content_hash, list_[i].ordinal);
        }
        // Example: two parsed blocks share a hash, a kept block has it with ordinal 4 and a
        // displaced one with 6. The next ordinal is raised to 7, and the two blocks get 7 and 8.
        for (const auto& [hash, ordinal] : displaced_) raise(hash, ordinal);
        for (std::size_t i = 0; i < list_.size(); ++i) {
            if (!fresh_[i]) continue;
            BlockEntry& b = list_[i];
            int32_t& next = next_ordinal[b.content_hash];
            b.ordinal = next++;
            // Blocks with equal text differ by their ordinal. The labels are mixed in because a
            // block parsed again for a changed definition may get the same hash and ordinal as
            // before, yet needs another key.
            uint64_t key = (static_cast<uint64_t>(static_cast<int64_t>(b.ordinal)) ^ b.content_hash) * kFnvPrime;
            for (const std::string& label : b.reference_labels) {
                const auto found = doc_.references.find(label);
                // The flag separates a label without a definition from one whose definition is
                // empty.
                const uint64_t defined = found != doc_.references.end() ? 1 : 0;
                key = (((key ^ word_fnv64(label)) * kFnvPrime) ^ defined) * kFnvPrime;
                if (defined) key = (key ^ word_fnv64(found->second)) * kFnvPrime;
            }
            b.key = key;
        }
    }

    IncrementalDocument& doc_;
    PriorText prior_;
    ReferenceMap definitions_;
    bool references_changed_ = false;
    int32_t first_block_ = 0;
    int32_t end_block_ = 0;
    std::vector<BlockEntry> entries_;
    std::vector<char> entry_fresh_;
    // Old blocks of the window with an entry's hash but other text or state.
    std::vector<std::pair<uint64_t, int32_t>> displaced_;
    std::vector<BlockEntry> list_;
    std::vector<char> fresh_;
    int32_t parsed_ = 0;
};

}  // namespace

// Takes 8 bytes per step and the remainder one at a time, so 11 bytes make one word and three
// single steps. Results differ from the bytewise FNV-1a hash once there is a full word. The word
// is put together with shifts, first byte lowest, which gives the same hash on machines of either
// byte order.
uint64_t word_fnv64(std::string_view bytes) noexcept {
    uint64_t h = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w = 0;
        for (int b = 7; b >= 0; --b) w = (w << 8) | static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(b)]);
        h = (h ^ w) * kFnvPrime;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kFnvPrime;
    return h;
}

// With the blocks cleared and no prior text, each block is parsed and ordinals start at 0 again,
// so setting the same text twice gives the same keys. The old count is read before the clear, for
// the report.
BlockChange IncrementalDocument::set_text(std::string_view new_text) {
    const auto old_count = size_of(blocks.size());
    text.assign(new_text.begin(), new_text.end());
    rebuild_line_starts(text, line_starts);
    blocks.clear();
    BlockChange change = Reparse(*this, {}).run(0, 0, 0);
    return {0, old_count, size_of(blocks.size()), change.parsed_count};
}

// The offsets are bytes: [edit_start, old_edit_end) in the current text became [edit_start,
// new_edit_end) in new_text. They are clamped first, since widen_to_change subtracts them from the
// sizes.
BlockChange IncrementalDocument::apply_edit(std::string_view new_text, int32_t edit_start, int32_t old_edit_end,
                                            int32_t new_edit_end) {
    const auto old_length = size_of(text.size());
    const auto new_length = size_of(new_text.size());
    edit_start = std::clamp(edit_start, 0, old_length);
    old_edit_end = std::min(std::max(old_edit_end, edit_start), old_length);
    new_edit_end = std::min(std::max(new_edit_end, edit_start), new_length);
    widen_to_change(text, new_text, edit_start, old_edit_end, new_edit_end);

    // The byte before the edit counts as touched, because an edit can change the break in front of
    // it: a "\n" inserted after a "\r" joins it into one break, so that line must be walked again.
    // The lookups here need the old tables and come before the exchanges below.
    const int32_t first_line = line_of_offset(std::max(edit_start - 1, 0));
    const int32_t last_line = line_of_offset(old_edit_end);
    const auto old_lines = size_of(line_starts.size());
    // One block earlier than the edited one, since the edit can let the block before it take in
    // more lines, as when a heading below a paragraph becomes plain text.
    const int32_t first_block = blocks.empty() ? 0 : std::max(block_of_line(first_line) - 1, 0);

    // The old text stays until the window's blocks are compared with it; the
    // new text may be a view of it.
    std::string old_text = std::exchange(text, std::string(new_text));
    std::vector<int32_t> old_starts =
        std::exchange(line_starts, update_line_starts(text, line_starts, first_line, last_line, old_edit_end,
                                                      new_edit_end));
    const int32_t line_delta = size_of(line_starts.size()) - old_lines;
    // The stop line is the first line after the edit, counted in the new text: with last_line 9
    // and two lines added it is 12. old_text and old_starts are locals that live until run
    // returns.
    return Reparse(*this, {old_text, &old_starts}).run(first_block, last_line + line_delta + 1, line_delta);
}

int32_t IncrementalDocument::line_of_offset(int32_t offset) const noexcept {
    const auto after = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
    return std::max(size_of(after - line_starts.begin()) - 1, 0);
}

// Lines past the last block's start belong to the last block. The result is -1 only when there are
// no blocks, so callers check for that before using it as an index.
int32_t IncrementalDocument::block_of_line(int32_t line) const noexcept {
    if (blocks.empty()) return -1;
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), line,
                                        [](int32_t l, const BlockEntry& b) { return l < b.first_line; });
    const auto index = size_of(after - blocks.begin()) - 1;
    return std::clamp(index, 0, size_of(blocks.size()) - 1);
}

const BlockEntry& IncrementalDocument::block_at(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= blocks.size())
        log::assert_fail("md document: block index out of range");
    return blocks[static_cast<std::size_t>(index)];
}

std::string IncrementalDocument::block_plain_text(int32_t index) const {
    return md::block_plain_text(block_at(index).block);
}

// A span includes the blank lines after its block, so their breaks are cut from the end. Blank
// lines at the start of the first block remain, and a last line of spaces stops the cutting.
std::string IncrementalDocument::block_source(int32_t index) const {
    const BlockEntry& b = block_at(index);
    std::string_view source = line_range(text, line_starts, b.first_line, b.line_count);
    while (!source.empty() && (source.back() == '\n' || source.back() == '\r')) source.remove_suffix(1);
    return std::string(source);
}

uint64_t IncrementalDocument::line_range_hash(int32_t first_line, int32_t line_count) const noexcept {
    const auto lines = size_of(line_starts.size());
    first_line = std::clamp(first_line, 0, lines - 1);
    line_count = std::clamp(line_count, 0, lines - first_line);
    return word_fnv64(line_range(text, line_starts, first_line, line_count));
}

}  // namespace ui2::md
