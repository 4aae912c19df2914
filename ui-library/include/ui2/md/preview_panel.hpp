#pragma once

// A Markdown document shown as a virtual list with one row per top-level
// block, in a scroll container next to the editor that holds its source, and
// the per-frame sync that keeps the two scrolled to the same place. Rows are
// rebuilt whenever the list binds them; what must outlive a row (open
// details, table metrics and widths) is kept by block key.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/components/image.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/element.hpp"
#include "ui2/md/block_estimate.hpp"
#include "ui2/md/incremental_document.hpp"
#include "ui2/md/preview_theme.hpp"
#include "ui2/md/subtree_builder.hpp"
#include "ui2/md/table_fit.hpp"

namespace ui2 {
class AsyncImageLoader;
class UIContext;
namespace text {
struct FontMetrics;
}

// An image the loader serves inside a list row: its load's completion makes
// the list measure the row again, unless the list is gone by then.
ElementId create_vlist_image_async(UIContext& ctx, VirtualList& list, int row, AsyncImageLoader& loader,
                                   std::string_view path, AsyncImageParams params, ElementId parent);
}  // namespace ui2

namespace ui2::md {

// Maps an image source of the document to the path the loader loads;
// nothing when it cannot be loaded. Sources are handed over as written: the
// resolver keeps the paths inside the folders it allows.
using ImageResolver = std::function<std::optional<std::string>(const std::string& source)>;

struct PreviewPanelConfig {
    PreviewTheme theme;
    float estimated_block_height = 80.0f;
    float block_spacing = 16.0f;
    int32_t overscan = 6;
    float list_padding = 32.0f;
    float image_max_height = 0.0f;  // > 0: the maximum height of every row image
    glm::vec4 background{0.95f, 0.95f, 0.97f, 1.0f};
    float content_width = 0.0f;  // <= 0: rows are as wide as the container less the padding
    BlockBuildHooks hooks;       // the caller's; a slot it sets wins over the panel's own
    AsyncImageLoader* image_loader = nullptr;  // null: no row images
    ImageResolver resolve_image;
    BlockTextMetrics text_metrics;  // for the height estimates
    bool seed_estimates = false;    // seed each row with its block's estimated height
};

// What the user chose in one block, kept while the block keeps its key.
struct PreviewBlockState {
    std::unordered_map<int32_t, bool> details_open;  // by details ordinal
    // The user's column proportions, by the table's place in the row's
    // registration order; empty until a column border was dragged.
    std::unordered_map<int32_t, std::vector<float>> table_widths;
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
    // over it. The document must outlive the panel.
    PreviewPanel(UIContext& ctx, ElementId parent, IncrementalDocument& doc, PreviewPanelConfig config);
    ~PreviewPanel();
    PreviewPanel(const PreviewPanel&) = delete;
    PreviewPanel& operator=(const PreviewPanel&) = delete;

    // Replaces the caller's hooks; rows built before keep theirs until the
    // list binds them again.
    void set_hooks(BlockBuildHooks hooks);
    // Once per frame after the layout pass; dt in seconds.
    void update(float dt);
    // After the document's apply_edit: the replaced rows are built again.
    void apply_block_change(const BlockChange& change);
    // After the document's set_text: every row anew, scrolled to the top.
    void reset();
    // Width a row's content gets, at least 1.
    float content_width() const;
    // <= 0: rows follow the container.
    void set_content_width(float width);
    // The next update scrolls to the heading with this anchor, if any.
    void scroll_to_anchor(std::string anchor);

    // Once per frame after the preview was refreshed: while the user scrolls
    // the editor the preview follows it for a few frames; otherwise the
    // editor follows the preview.
    void sync_scroll_with_editor(ElementId editor);
    // Row height of an editor without a line model (a single-line input).
    void set_editor_line_height(const text::FontMetrics& metrics);

    // Empty when the panel has no blocks, the editor is no text input or is a
    // multiline input without a line model.
    ScrollMapSnapshot build_scroll_map_snapshot(ElementId editor);

    // The panel's own hooks, each put only into slots the caller left empty.
    void install_details_seams();
    void install_table_seams();
    void install_image_size_seam();
    void flush_image_reloads();
    void sync_table_widths();
    void seed_initial_heights();
    // The row image for a source, 0 when none can be made.
    ElementId make_row_image(UIContext& ctx, ElementId parent, int32_t row, const std::string& source);

    // The list's callbacks.
    void bind_row(int32_t row, Element& row_element);
    MeasureResult measure_row(int32_t row, Element& row_element, float width);
    std::string row_text(int32_t row) const;
    std::string range_text(int32_t row, int32_t start, int32_t end) const;

    std::optional<std::string> pending_anchor;
    std::vector<std::string> pending_image_reloads;
    std::unordered_map<int32_t, uint64_t> loaded_image_rows;  // row -> key of the block it was built for
    UIContext* ctx;
    IncrementalDocument* doc;
    PreviewTheme theme;
    float estimated_block_height = 80.0f;
    float block_spacing = 16.0f;
    int32_t overscan = 6;
    float list_padding = 32.0f;
    float image_max_height = 0.0f;
    glm::vec4 background{0.95f, 0.95f, 0.97f, 1.0f};
    float fixed_content_width = 0.0f;  // the configured row width; <= 0 follows the container
    BlockBuildHooks user_hooks;
    AsyncImageLoader* image_loader = nullptr;
    ImageResolver resolve_image;
    BlockTextMetrics text_metrics;
    bool seed_estimates = false;
    BlockBuildHooks hooks;  // user_hooks with the panel's seams in the empty slots
    std::unordered_map<uint64_t, PreviewBlockState> row_state;
    std::unordered_map<uint64_t, std::vector<TableColumnMetrics>> table_metrics;  // by table ordinal
    std::unordered_map<int32_t, std::vector<TableLayout>> row_tables;
    bool per_row_image_hook = false;  // the caller makes no images: rows make them
    ElementId container = 0;
    float editor_line_height = 0.0f;
    // Where the preview stood at the last sync, as an editor offset; below 0
    // before the first sync.
    float last_preview_scroll = -1.0f;
    float last_editor_scroll = 0.0f;  // editor offset at the end of the last sync
    int32_t sync_settle_frames = 0;   // frames left in which the editor leads
    std::unique_ptr<VirtualList> list;
    std::unordered_map<int32_t, std::vector<ElementId>> row_images;

private:
    void install_seams();
    void rebuild_row(int32_t row);
    bool row_in_document(int32_t row) const;
    bool row_has_key(int32_t row, uint64_t key) const;
    uint64_t key_of(int32_t row) const;
    void prune_caches();

    std::weak_ptr<char> ctx_alive_;
};

}  // namespace ui2::md
