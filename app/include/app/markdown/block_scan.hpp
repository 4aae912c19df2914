#pragma once

// One entry per top-level block of a parsed Markdown text, and the fence
// rules that need the layout environment or the native-document test.

#include <string_view>
#include <vector>

#include "app/markdown/diagram_block.hpp"
#include "layout/engine_kind.hpp"
#include "ui2/md/document.hpp"

namespace diagram::markdown {

struct MarkdownDocState;

BlockKind block_entry_kind(const ui2::md::Block& block);

// Keys 0.
BlockScan scan_document_blocks(const std::vector<ui2::md::Block>& blocks);
// Keys from the incremental document's blocks.
BlockScan scan_incremental_blocks(const MarkdownDocState& state);

// Info word exactly "yaml" and a native diagram document as body.
bool is_native_yaml_fence(std::string_view info, std::string_view body) noexcept;

// The environment's engine of the kind, else the kind's default engine.
::layout::LayoutEngineKind engine_for_kind(const BlockLayoutEnv& env, diagram::DiagramType kind);
// What the fence's text asks for, else engine_for_kind.
::layout::LayoutEngineKind engine_for_fence(const BlockLayoutEnv& env, diagram::DiagramType kind,
                                          std::string_view body);
// Whether the fence is built in the frame rather than in the background.
bool fence_builds_at_once(std::string_view info, std::string_view body, const BlockLayoutEnv& env);

}  // namespace diagram::markdown
