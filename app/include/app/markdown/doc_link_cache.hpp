#pragma once

// The states of the document-link cards of one Markdown document: built
// when a link is first met or its target changed, kept while nothing
// changed, dropped when the link is gone. UI thread only.

#include <string>
#include <string_view>
#include <vector>

#include "app/markdown/diagram_block.hpp"

namespace app {
struct MarkdownPreviewCaches;
}

namespace diagram::markdown {

// Raises link_card_mark, keeps or rebuilds the state of every doc_link
// entry and erases the states of links no longer met.
void refresh_doc_link_cards(const std::vector<BlockEntry>& entries, app::MarkdownPreviewCaches& caches,
                            const std::string& document_path, const BoundaryReadFn& read,
                            const diagram::layout::MetricsFn& text_measure, const BlockLayoutEnv& env,
                            const CanonicalRenderFn& render_canonical);

// The state of a card whose target is a diagram file (all but last_seen).
DocLinkRenderState build_doc_link_card_state(const std::string& resolved_path, const BoundaryReadFn& read,
                                             const diagram::layout::MetricsFn& text_measure,
                                             const BlockLayoutEnv& env, const CanonicalRenderFn& render_canonical,
                                             std::string_view document_path);

// The target's last-write time now differs from file_time; false while the
// time cannot be read.
bool doc_link_changed_on_disk(const DocLinkRenderState& state);

}  // namespace diagram::markdown
