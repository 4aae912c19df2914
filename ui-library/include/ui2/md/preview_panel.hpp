#pragma once

// A Markdown document shown as a virtual list with one row per top-level
// block, in a scroll container next to the editor that holds its source, and
// the per-frame sync that keeps the two scrolled to the same place.

#include <cstdint>
#include <memory>

#include <glm/vec4.hpp>

#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/element.hpp"
#include "ui2/md/incremental_document.hpp"
#include "ui2/md/preview_theme.hpp"

namespace ui2 {
class UIContext;
namespace text {
struct FontMetrics;
}
}  // namespace ui2

namespace ui2::md {

struct PreviewPanelConfig {
    PreviewTheme theme;
    float estimated_block_height = 80.0f;
    float block_spacing = 16.0f;
    int32_t overscan = 6;
    float list_padding = 32.0f;
    glm::vec4 background{0.95f, 0.95f, 0.97f, 1.0f};
    float content_width = 0.0f;  // <= 0: rows are as wide as the container less the padding
};

// Where both views stand, taken afresh for every use. Rows are editor rows
// (wrapped visual lines), offsets vertical scroll positions in pixels, block
// offsets and heights those of the list.
struct ScrollMapSnapshot {
    float preview_scroll = 0.0f;
    float preview_max = 0.0f;
    float editor_scroll = 0.0f;
    float editor_max = 0.0f;
    float row_height = 0.0f;
    int32_t block_count = 0;
    int32_t top_block = -1;  // block at the top of the preview
    float top_block_y = 0.0f;
    int32_t top_block_row = 0;
    float top_block_height = 0.0f;
    int32_t top_block_rows = 0;
    int32_t editor_block = -1;  // block of the editor's top row; -1 without a row height
    float editor_block_y = 0.0f;
    float editor_block_height = 0.0f;
    int32_t editor_block_row = 0;
    int32_t editor_block_rows = 0;
    int32_t end_block = -1;  // block at the top of the preview scrolled to its end
    float end_block_y = 0.0f;
    int32_t end_block_row = 0;
};

// x mapped linearly from [x0, x1] onto [y0, y1], limited to the range; y1
// when the source range is 1 or less.
float remap_clamped(float x, float x0, float x1, float y0, float y1) noexcept;
// Editor offset that shows what the preview shows, and the other way round.
float editor_offset_for_preview(const ScrollMapSnapshot& s) noexcept;
float preview_offset_for_editor(const ScrollMapSnapshot& s) noexcept;

class PreviewPanel {
public:
    // Builds the scroll container "md_preview" under the parent and the list
    // over it. The document must outlive the panel. Rows are bound through
    // `list`.
    PreviewPanel(UIContext& ctx, ElementId parent, IncrementalDocument& doc, PreviewPanelConfig config);
    ~PreviewPanel();
    PreviewPanel(const PreviewPanel&) = delete;
    PreviewPanel& operator=(const PreviewPanel&) = delete;

    // Once per frame after the preview was refreshed: while the user scrolls
    // the editor the preview follows it for a few frames; otherwise the
    // editor follows the preview.
    void sync_scroll_with_editor(ElementId editor);
    // Row height of an editor without a line model (a single-line input).
    void set_editor_line_height(const text::FontMetrics& metrics);

    // Empty when the panel has no blocks, the editor is no text input or is a
    // multiline input without a line model.
    ScrollMapSnapshot build_scroll_map_snapshot(ElementId editor);

    UIContext* ctx;
    IncrementalDocument* doc;
    ElementId container = 0;
    float editor_line_height = 0.0f;
    // Where the preview stood at the last sync, as an editor offset; below 0
    // before the first sync.
    float last_preview_scroll = -1.0f;
    float last_editor_scroll = 0.0f;  // editor offset at the end of the last sync
    int32_t sync_settle_frames = 0;   // frames left in which the editor leads
    std::unique_ptr<VirtualList> list;

private:
    std::weak_ptr<char> ctx_alive_;
};

}  // namespace ui2::md
