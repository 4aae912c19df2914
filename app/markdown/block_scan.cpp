/*
 * Sorts the top-level blocks of a parsed Markdown document into kinds and settles how a diagram
 * fence is laid out. Both scan functions feed one scanner in document order, because its ordinals
 * and task counts are running totals; each block is also walked in depth for its code keys, which
 * end up in one flat list for the whole document. The fence rules pick a layout engine and, from
 * it, whether the diagram is built at once.
 */
#include "app/markdown/block_scan.hpp"

#include <array>
#include <variant>

#include "app/preview/markdown_preview_records.hpp"
#include "diagram/markdown/fence_rules.hpp"
#include "diagram/markdown/link_targets.hpp"
#include "layout/engines/diagram_type_layout_table.hpp"
#include "model/native_document.hpp"

namespace diagram::markdown {
namespace {

// Code keys and task items of one block, depth first.
struct BlockWalk {
    std::vector<std::uint64_t>* code_keys;
    std::int32_t tasks = 0;

    // Goes down through lists, quotes and details only; any other block except code adds nothing.
    // A list of two task items, one of them holding a sublist with one more, counts 3.
    void walk(const ui2::md::Block& block) {
        const auto& v = block.as_variant();
        if (const auto* code = std::get_if<ui2::md::CodeBlock>(&v)) {
            code_keys->push_back(code_key(code->info, code->text));
        } else if (const auto* list = std::get_if<ui2::md::ListBlock>(&v)) {
            for (const auto& item : list->items) {
                if (item.task) ++tasks;
                walk_all(item.children);
            }
        } else if (const auto* quote = std::get_if<ui2::md::QuoteBlock>(&v)) {
            walk_all(quote->children);
        } else if (const auto* details = std::get_if<ui2::md::DetailsBlock>(&v)) {
            walk_all(details->children);
        }
    }
    void walk_all(const std::vector<ui2::md::Block>& blocks) {
        for (const auto& b : blocks) walk(b);
    }
};

// The target and text of a paragraph's one link or image.
void copy_single_run(const ui2::md::Block& block, BlockEntry& entry) {
    // std::get throws for anything but a paragraph, so the caller must have settled the kind
    // first. The first link or image wins.
    const auto& runs = std::get<ui2::md::ParagraphBlock>(block.as_variant()).runs;
    for (const auto& run : runs) {
        if (const auto* link = std::get_if<ui2::md::LinkSpan>(&run)) {
            entry.target = link->url;
            entry.text = link->text;
            return;
        }
        if (const auto* image = std::get_if<ui2::md::ImageSpan>(&run)) {
            entry.target = image->src;
            entry.text = image->alt;
            return;
        }
    }
}

class Scanner {
public:
    void add(const ui2::md::Block& block, std::uint64_t key) {
        BlockEntry entry;
        entry.kind = block_entry_kind(block);
        // The array has four slots and the index is unchecked, so a further kind needs a larger
        // array.
        auto& counter = counters_[static_cast<std::size_t>(entry.kind)];
        entry.ordinal = counter++;
        entry.key = key;
        // Taken before this block's own tasks are added: blocks with 2, 0 and 3 tasks get 0, 2 and
        // 2.
        entry.tasks_before = tasks_;
        BlockWalk walk{&scan_.code_keys};
        walk.walk(block);
        entry.task_count = walk.tasks;
        tasks_ += walk.tasks;
        if (entry.kind == BlockKind::doc_link || entry.kind == BlockKind::image) copy_single_run(block, entry);
        scan_.entries.push_back(std::move(entry));
    }
    BlockScan take() { return std::move(scan_); }

private:
    BlockScan scan_;
    std::array<std::uint64_t, 4> counters_{};
    std::int32_t tasks_ = 0;
};

}  // namespace

// Judges the block itself, not what it holds: a fence within a list leaves the list as other,
// though its code key is still collected. A paragraph that passes both tests counts as a document
// link.
BlockKind block_entry_kind(const ui2::md::Block& block) {
    const auto& v = block.as_variant();
    if (std::holds_alternative<ui2::md::ParagraphBlock>(v)) {
        if (is_doc_link_paragraph(block)) return BlockKind::doc_link;
        if (is_image_paragraph(block)) return BlockKind::image;
        return BlockKind::other;
    }
    if (const auto* code = std::get_if<ui2::md::CodeBlock>(&v)) {
        // Code that did not come from a fence is never a diagram, whatever its text looks like.
        if (code->origin != ui2::md::CodeOrigin::Fenced) return BlockKind::other;
        if (fence_language_kind(code->info) != FenceLanguage::other) return BlockKind::diagram_fence;
        return is_native_yaml_fence(code->info, code->text) ? BlockKind::diagram_fence : BlockKind::other;
    }
    return BlockKind::other;
}

BlockScan scan_document_blocks(const std::vector<ui2::md::Block>& blocks) {
    Scanner scanner;
    for (const auto& block : blocks) scanner.add(block, 0);
    return scanner.take();
}

BlockScan scan_incremental_blocks(const MarkdownDocState& state) {
    Scanner scanner;
    for (const auto& record : state.doc.blocks) scanner.add(record.block, record.key);
    return scanner.take();
}

bool is_native_yaml_fence(std::string_view info, std::string_view body) noexcept {
    // The info string must match exactly, case included; otherwise the body is not examined at
    // all.
    return info == "yaml" && model::is_native_diagram_text(body);
}

::layout::LayoutEngineKind engine_for_kind(const BlockLayoutEnv& env, diagram::DiagramType kind) {
    const auto index = static_cast<std::size_t>(kind);
    // The table may be absent or shorter than the list of diagram types; a type beyond its end
    // takes its default engine.
    if (env.engines && index < env.engines->size()) return (*env.engines)[index];
    return ::layout::diagram_type_layout_row(kind).default_engine;
}

::layout::LayoutEngineKind engine_for_fence(const BlockLayoutEnv& env, diagram::DiagramType kind,
                                          std::string_view body) {
    if (env.engine_request) {
        // An engine requested for this body outranks the table; an empty answer falls through to
        // it.
        if (const auto requested = env.engine_request(body, kind)) return *requested;
    }
    return engine_for_kind(env, kind);
}

// A native YAML body or a kind that needs text measuring answers true before an engine is even
// chosen. After that a Graphviz engine qualifies, an ELK one only while network layout is allowed,
// and the rest do not.
bool fence_builds_at_once(std::string_view info, std::string_view body, const BlockLayoutEnv& env) {
    if (body.empty()) return false;
    if (is_native_yaml_fence(info, body)) return true;
    const SupportedFenceKind* found = find_supported_fence_kind(info, body);
    if (found == nullptr) return false;
    if (found->needs_text_measure) return true;
    const ::layout::LayoutEngineKind engine = engine_for_fence(env, found->kind, body);
    if (::layout::engine_is_graphviz(engine)) return true;
    if (::layout::engine_is_elk(engine)) return env.allow_network_layout;
    return false;
}

}  // namespace diagram::markdown
