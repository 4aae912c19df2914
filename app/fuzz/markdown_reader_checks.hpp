/*
 * Checks the block scan against counts taken afresh from the parsed blocks, so the scanner is not
 * compared with itself. check_markdown_blocks drives it: it tries the text as one fence, parses
 * and scans it as a whole, then does the same through an incremental document and compares the two
 * scans. Both scans pass through check_scan, while check_fence_rules looks at single fences. One
 * Findings object goes by reference through the helpers and is returned to the caller. The block
 * pointer lists borrow from the document and the state, which must stay unchanged while the lists
 * are in use.
 */
#pragma once

// The promises of the Markdown block scan and the fence rules, checked on any
// text. Shared by the fuzz target beside this file and the regression test
// that reads every fixture under tests/data/fuzz/markdown_blocks/.

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/markdown/block_scan.hpp"
#include "app/preview/markdown_preview_records.hpp"
#include "diagram/markdown/fence_rules.hpp"
#include "fuzz/fuzz_support.hpp"
#include "ui2/md/incremental_document.hpp"
#include "ui2/md/parser.hpp"

namespace app::fuzz {

namespace markdown_checks {

using diagram::markdown::BlockEntry;
using diagram::markdown::BlockKind;
using diagram::markdown::BlockScan;
using diagram::markdown::FenceLanguage;
using fuzz_support::Findings;

// Code blocks and task items of a block and everything nested in it.
struct Counts {
    std::size_t code_blocks = 0;
    std::int32_t tasks = 0;

    // Adds to the running totals and calls itself for nested blocks. A list of two task items, one
    // holding a quote with a code block, gives tasks 2 and code_blocks 1. Block kinds without a
    // branch here add nothing, so a new container kind needs its own.
    void add(const ui2::md::Block& block) {
        const auto& v = block.as_variant();
        if (std::holds_alternative<ui2::md::CodeBlock>(v)) {
            ++code_blocks;
        } else if (const auto* list = std::get_if<ui2::md::ListBlock>(&v)) {
            for (const auto& item : list->items) {
                if (item.task) ++tasks;
                for (const auto& child : item.children) add(child);
            }
        } else if (const auto* quote = std::get_if<ui2::md::QuoteBlock>(&v)) {
            for (const auto& child : quote->children) add(child);
        } else if (const auto* details = std::get_if<ui2::md::DetailsBlock>(&v)) {
            for (const auto& child : details->children) add(child);
        }
    }
};

// What a fence's rules say of one info word and body.
inline void check_fence_rules(Findings& f, std::string_view info, std::string_view body) {
    const FenceLanguage language = diagram::markdown::fence_language_kind(info);
    const diagram::markdown::SupportedFenceKind* found = diagram::markdown::find_supported_fence_kind(info, body);
    // Holds one way only: a diagram language may still have no kind for this body.
    if (language == FenceLanguage::other) f.expect(found == nullptr, "fence: a kind for no diagram language");
    if (found != nullptr) f.expect(found->language == language, "fence: a kind of another language");
    const bool measure = diagram::markdown::fence_needs_text_measure(info, body);
    // An empty body expects false even when the kind found needs text measuring.
    f.expect(measure == (!body.empty() && found != nullptr && found->needs_text_measure),
             "fence: the text-measure answer disagrees with the kind");
    const diagram::markdown::BlockLayoutEnv env;
    const bool at_once = diagram::markdown::fence_builds_at_once(info, body, env);
    if (body.empty()) f.expect(!at_once, "fence: an empty body builds at once");
    // Native YAML fences are exempt because they may build at once without a supported kind.
    if (found == nullptr && !diagram::markdown::is_native_yaml_fence(info, body)) {
        f.expect(!at_once, "fence: a fence that is no diagram builds at once");
    }
    if (measure) f.expect(at_once, "fence: a fence that measures text builds in the background");
    if (found != nullptr) {
        f.expect(diagram::markdown::engine_for_fence(env, found->kind, body) ==
                     diagram::markdown::engine_for_kind(env, found->kind),
                 "fence: without a request the fence's engine is not its kind's");
    }
    // Asks twice so that a key depending on anything beyond info and body can show up.
    f.expect(diagram::markdown::code_key(info, body) == diagram::markdown::code_key(info, body),
             "fence: the code key changes between calls");
}

// The scan of the blocks against the blocks themselves.
inline void check_scan(Findings& f, std::string_view what, const std::vector<const ui2::md::Block*>& blocks,
                       const BlockScan& scan) {
    // The loop below indexes the entries by block position, so unequal sizes must end the check
    // here.
    if (scan.entries.size() != blocks.size()) return f.add(std::string(what) + ": not one entry per block");
    std::array<std::uint64_t, 4> ordinals{};
    std::int32_t tasks = 0;
    std::size_t code_blocks = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const BlockEntry& e = scan.entries[i];
        const ui2::md::Block& block = *blocks[i];
        const auto kind = static_cast<std::size_t>(e.kind);
        // Must come before ordinals is indexed; a negative kind turns into a huge unsigned value
        // and is caught too.
        if (kind >= ordinals.size()) return f.add(std::string(what) + ": an entry of no kind");
        f.expect(e.kind == diagram::markdown::block_entry_kind(block),
                 [&] { return std::string(what) + ": an entry's kind is not its block's"; });
        // Each kind counts from 0 on its own: kinds A, B, A expect ordinals 0, 0, 1. The counter
        // moves on even after a mismatch.
        f.expect(e.ordinal == ordinals[kind]++, [&] { return std::string(what) + ": ordinals skip or repeat"; });
        Counts counts;
        counts.add(block);
        code_blocks += counts.code_blocks;
        // Blocks with 2, 0 and 3 tasks expect tasks_before of 0, 2 and 2, so the total may grow
        // only after this comparison.
        f.expect(e.tasks_before == tasks && e.task_count == counts.tasks,
                 [&] { return std::string(what) + ": task counts disagree with the blocks"; });
        tasks += counts.tasks;
        if (e.kind == BlockKind::diagram_fence) {
            const auto* code = std::get_if<ui2::md::CodeBlock>(&block.as_variant());
            if (code == nullptr || code->origin != ui2::md::CodeOrigin::Fenced) {
                f.add(std::string(what) + ": a diagram fence that is no fenced code block");
            } else {
                f.expect(diagram::markdown::fence_language_kind(code->info) != FenceLanguage::other ||
                             diagram::markdown::is_native_yaml_fence(code->info, code->text),
                         [&] { return std::string(what) + ": a diagram fence in no diagram language"; });
            }
        }
        if (e.kind != BlockKind::doc_link && e.kind != BlockKind::image) {
            f.expect(e.target.empty() && e.text.empty(),
                     [&] { return std::string(what) + ": a link target on a block that is no link"; });
        }
    }
    // Nested code blocks count as well: a quote holding two needs two keys, though it has a single
    // entry.
    f.expect(scan.code_keys.size() == code_blocks,
             [&] { return std::string(what) + ": not one code key per code block"; });
}

// The text as a whole document and as an incremental one, whose scans must
// agree wherever the two parses give the same blocks; the first line also
// stands as the info word and the rest as the body of a fence.
inline Findings check_markdown_blocks(std::string_view text) {
    Findings f;
    const std::size_t line_end = text.find('\n');
    const std::string_view info = text.substr(0, line_end);
    // Without a newline the info word takes the whole text and the body is empty. The test is
    // needed because npos + 1 wraps to 0, which would make the whole text the body too.
    const std::string_view body = line_end == std::string_view::npos ? std::string_view{} : text.substr(line_end + 1);
    check_fence_rules(f, info, body);

    const ui2::md::MarkdownDocument document = ui2::md::parse_document(text);
    std::vector<const ui2::md::Block*> whole;
    for (const auto& block : document.blocks) whole.push_back(&block);
    const BlockScan scan = diagram::markdown::scan_document_blocks(document.blocks);
    check_scan(f, "document", whole, scan);
    for (const BlockEntry& e : scan.entries) f.expect(e.key == 0, "document: a block key other than 0");
    // Visits top-level code blocks only; those inside lists, quotes or details are not tried as
    // fences here.
    for (const ui2::md::Block* block : whole) {
        if (const auto* code = std::get_if<ui2::md::CodeBlock>(&block->as_variant())) {
            check_fence_rules(f, code->info, code->text);
        }
    }

    diagram::markdown::MarkdownDocState state;
    state.doc.set_text(text);
    std::vector<const ui2::md::Block*> incremental;
    for (const auto& record : state.doc.blocks) incremental.push_back(&record.block);
    const BlockScan rescan = diagram::markdown::scan_incremental_blocks(state);
    check_scan(f, "incremental", incremental, rescan);
    // check_scan records a size mismatch but does not stop this function, so the sizes are tested
    // again before indexing.
    if (rescan.entries.size() == state.doc.blocks.size()) {
        for (std::size_t i = 0; i < rescan.entries.size(); ++i) {
            f.expect(rescan.entries[i].key == state.doc.blocks[i].key, "incremental: an entry without its block's key");
        }
    }
    bool same_blocks = incremental.size() == whole.size();
    // Compares the blocks' contents, not their addresses, and stops at the first difference.
    // Unequal sizes skip the loop, which keeps the index in range.
    for (std::size_t i = 0; same_blocks && i < whole.size(); ++i) same_blocks = *incremental[i] == *whole[i];
    // Block keys are left out of this comparison, since whole-document entries carry 0 and
    // incremental ones their record's key.
    if (same_blocks && rescan.entries.size() == scan.entries.size()) {
        for (std::size_t i = 0; i < scan.entries.size(); ++i) {
            const BlockEntry& a = scan.entries[i];
            const BlockEntry& b = rescan.entries[i];
            f.expect(a.kind == b.kind && a.ordinal == b.ordinal && a.tasks_before == b.tasks_before &&
                         a.task_count == b.task_count && a.target == b.target && a.text == b.text,
                     "incremental: the same blocks scan differently");
        }
        f.expect(scan.code_keys == rescan.code_keys, "incremental: the same blocks give other code keys");
    }
    return f;
}

}  // namespace markdown_checks

using markdown_checks::check_markdown_blocks;

}  // namespace app::fuzz
