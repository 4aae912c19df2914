#pragma once

// The Markdown preview's document state and its keyed caches. UI thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/markdown/diagram_block.hpp"
#include "ui2/md/incremental_document.hpp"

namespace diagram::markdown {

// The parsed document the preview shows.
struct MarkdownDocState {
    ui2::md::IncrementalDocument doc;
    std::vector<BlockEntry> block_records;  // one per block of doc, same order
    std::vector<std::uint64_t> code_keys;   // every code block, nested ones included
    std::string path;                       // the document the state was built for
};

}  // namespace diagram::markdown

namespace app {

struct FenceCacheEntry {
    diagram::markdown::DiagramBlockRenderState state = diagram::markdown::make_default_render_state();
    std::uint64_t mark = 0;  // fence_mark of the last pass that saw the fence
};

// Mark and sweep: a pass raises the mark, stamps what it still needs and
// erases the rest. A link card's stamp is its last_seen.
struct MarkdownPreviewCaches {
    std::unordered_map<std::uint64_t, FenceCacheEntry> fences;
    std::uint64_t fence_mark = 0;
    std::unordered_map<std::uint64_t, diagram::markdown::DocLinkRenderState> link_cards;
    std::uint64_t link_card_mark = 0;
};

}  // namespace app
