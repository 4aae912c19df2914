#include "ui2/md/preview_panel.hpp"

#include <algorithm>
#include <cmath>

#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace ui2::md {

namespace {

constexpr float kTolerance = 0.5f;
constexpr int32_t kEditorLeadFrames = 10;

bool near(float a, float b) noexcept { return std::fabs(a - b) <= kTolerance; }

// Row at an offset, for any float the scroll state may hold.
int32_t row_at(float offset, float row_height) noexcept {
    const float row = std::floor(offset / row_height);
    if (!(row > 0.0f)) return 0;
    if (row >= 2147483520.0f) return INT32_MAX;
    return static_cast<int32_t>(row);
}

// Editor rows of a block: wrapped visual rows with a line model, source
// lines without one.
struct BlockRows {
    int32_t first = 0;
    int32_t count = 0;
};

BlockRows rows_of(const BlockEntry& block, text::MultilineTextModel* model) {
    if (!model) return {block.first_line, block.line_count};
    const int64_t lines = model->line_count();
    const auto clamp_line = [lines](int64_t line) { return static_cast<int>(std::clamp<int64_t>(line, 0, lines)); };
    const int first = model->first_visual_line(clamp_line(block.first_line));
    const int end = model->first_visual_line(clamp_line(int64_t{block.first_line} + block.line_count));
    return {first, end - first};
}

}  // namespace

float remap_clamped(float x, float x0, float x1, float y0, float y1) noexcept {
    if (x1 - x0 <= 1.0f) return y1;
    const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
    return std::lerp(y0, y1, t);  // exact at both ends
}

float preview_offset_for_editor(const ScrollMapSnapshot& s) noexcept {
    if (s.row_height <= 0.0f) return std::min(s.preview_max, s.editor_block_y);
    if (s.preview_max > 1.0f && s.end_block >= 0 && s.end_block < s.block_count) {
        const float s0 = std::min(s.editor_max, static_cast<float>(s.end_block_row) * s.row_height);
        if (s.editor_scroll >= s0 - kTolerance) {
            return remap_clamped(s.editor_scroll, s0, s.editor_max, s.end_block_y, s.preview_max);
        }
    }
    if (s.editor_block_rows <= 0) return std::min(s.preview_max, s.editor_block_y);
    const float rows_in = s.editor_scroll / s.row_height - static_cast<float>(s.editor_block_row);
    const float f = std::clamp(rows_in / static_cast<float>(s.editor_block_rows), 0.0f, 1.0f);
    return std::min(s.preview_max, s.editor_block_y + f * s.editor_block_height);
}

float editor_offset_for_preview(const ScrollMapSnapshot& s) noexcept {
    if (s.row_height > 0.0f && s.preview_max > 1.0f && s.end_block >= 0 && s.end_block < s.block_count &&
        s.preview_scroll >= s.end_block_y - kTolerance) {
        const float start = std::min(s.editor_max, static_cast<float>(s.end_block_row) * s.row_height);
        return remap_clamped(s.preview_scroll, s.end_block_y, s.preview_max, start, s.editor_max);
    }
    float f = 0.0f;
    if (s.top_block_rows > 0 && s.top_block_height > 1.0f) {
        f = std::clamp((s.preview_scroll - s.top_block_y) / s.top_block_height, 0.0f, 1.0f);
    }
    const float row = static_cast<float>(s.top_block_row) + f * static_cast<float>(s.top_block_rows);
    return std::min(s.editor_max, row * s.row_height);
}

PreviewPanel::PreviewPanel(UIContext& context, ElementId parent, IncrementalDocument& document,
                           PreviewPanelConfig config)
    : ctx(&context), doc(&document), ctx_alive_(context.alive_token()) {
    ElementBuilder b;
    b.name("md_preview").size(Size::fill(1.0f), Size::fill(1.0f)).panel_color(config.background).scroll(3);
    b.scroll_->track_color = config.theme.scrollbar_track_color;
    b.scroll_->thumb_color = config.theme.scrollbar_thumb_color;
    container = ctx->create(std::move(b), parent);
    ctx->update_layout();

    VirtualListConfig lc;
    lc.item_count = static_cast<int32_t>(doc->blocks.size());
    lc.item_height = config.estimated_block_height;
    lc.spacing = config.block_spacing;
    lc.overscan = config.overscan;
    lc.padding_left = lc.padding_top = lc.padding_right = lc.padding_bottom = config.list_padding;
    lc.height_mode = ItemHeights::Measured;
    lc.anchor_scroll = 1;
    lc.row_direction = RowCells::Stacked;
    lc.column_spacing = 0.0f;
    lc.measure_timeout = 2.0f;
    lc.item_width = config.content_width;
    list = std::make_unique<VirtualList>(*ctx, container, lc);
    ctx->set_trait(container, VirtualListTrait{list.get()});
}

PreviewPanel::~PreviewPanel() {
    // The container outlives the panel; it must not point at the dead list.
    if (!ctx_alive_.expired() && ctx->has_trait<VirtualListTrait>(container)) {
        const VirtualListTrait* t = ctx->try_trait<VirtualListTrait>(container);
        if (t && t->list == list.get()) ctx->remove_trait<VirtualListTrait>(container);
    }
}

void PreviewPanel::set_editor_line_height(const text::FontMetrics& metrics) {
    if (metrics.line_height > 0.0f) editor_line_height = metrics.line_height;
}

ScrollMapSnapshot PreviewPanel::build_scroll_map_snapshot(ElementId editor) {
    ScrollMapSnapshot s;
    const TextInputTrait* input = ctx->try_trait<TextInputTrait>(editor);
    if (!input || !list || !ctx->has_trait<ScrollTrait>(container)) return s;
    // Blocks the list does not hold yet (an edit not passed on to it) are
    // left out.
    const int32_t blocks = std::min(static_cast<int32_t>(doc->blocks.size()), list->item_count());
    if (blocks <= 0) return s;

    text::MultilineTextModel* model = nullptr;
    if (input->multiline) {
        model = text::model_for_element(*ctx, editor);
        if (!model) return s;
        input = ctx->try_trait<TextInputTrait>(editor);  // the sync may have touched the storage
        if (!input) return s;
    }
    const ScrollTrait& scroll = ctx->trait<ScrollTrait>(container);
    s.block_count = blocks;
    s.row_height = model ? model->visual_line_height : editor_line_height;
    s.preview_scroll = scroll.offset.y;
    s.preview_max = std::max(scroll.max_offset.y, 0.0f);
    s.editor_scroll = input->scroll_offset.y;
    s.editor_max = std::max(input->max_scroll.y, 0.0f);

    const VirtualList& l = *list;
    const auto block_at = [&](float y) { return std::clamp(l.index_at_offset(y + 1.0f), 0, blocks - 1); };
    const auto height_of = [&](int32_t i) {
        const float next = i + 1 < l.item_count() ? l.item_offset(i + 1) : l.content_height();
        return std::max(next - l.item_offset(i), 0.0f);
    };

    s.top_block = block_at(s.preview_scroll);
    const BlockRows top = rows_of(doc->blocks[static_cast<size_t>(s.top_block)], model);
    s.top_block_y = l.item_offset(s.top_block);
    s.top_block_row = top.first;
    s.top_block_height = height_of(s.top_block);
    s.top_block_rows = top.count;

    if (s.row_height > 0.0f) {
        const int32_t row = row_at(s.editor_scroll, s.row_height);
        const int32_t line = model ? model->line_at_visual_line(row) : row;
        s.editor_block = std::min(doc->block_of_line(line), blocks - 1);
        const BlockRows at = rows_of(doc->blocks[static_cast<size_t>(s.editor_block)], model);
        s.editor_block_y = l.item_offset(s.editor_block);
        s.editor_block_height = height_of(s.editor_block);
        s.editor_block_row = at.first;
        s.editor_block_rows = at.count;
    }

    s.end_block = block_at(s.preview_max);
    s.end_block_y = l.item_offset(s.end_block);
    s.end_block_row = rows_of(doc->blocks[static_cast<size_t>(s.end_block)], model).first;
    return s;
}

void PreviewPanel::sync_scroll_with_editor(ElementId editor) {
    const ScrollMapSnapshot s = build_scroll_map_snapshot(editor);
    if (s.block_count == 0 || s.row_height <= 0.0f) return;

    if (last_preview_scroll < 0.0f) {
        // The first sync only records where both views are.
        last_editor_scroll = s.editor_scroll;
        last_preview_scroll = std::max(editor_offset_for_preview(s), 0.0f);
        return;
    }

    bool editor_leads = sync_settle_frames > 0;
    if (!near(s.editor_scroll, last_editor_scroll)) {
        sync_settle_frames = kEditorLeadFrames;
        editor_leads = true;
    }

    if (!editor_leads) {
        const float target = editor_offset_for_preview(s);
        TextInputTrait* input = ctx->try_trait<TextInputTrait>(editor);
        if (input && !near(target, last_preview_scroll)) {
            input->scroll_offset.y = std::min(std::max(target, 0.0f), std::max(input->max_scroll.y, 0.0f));
            ctx->sync_scrollbars(editor);
        }
    } else {
        const float target = preview_offset_for_editor(s);
        if (near(target, s.preview_scroll)) {
            sync_settle_frames = 0;
        } else {
            const float x = ctx->trait<ScrollTrait>(container).offset.x;
            set_scroll_offset(*ctx, container, {x, target});
            ctx->sync_scrollbars(container);
            const float now = ctx->trait<ScrollTrait>(container).offset.y;
            if (near(now, s.preview_scroll)) {
                sync_settle_frames = 0;  // the list cannot move further
            } else {
                --sync_settle_frames;
            }
        }
    }

    const ScrollMapSnapshot after = build_scroll_map_snapshot(editor);
    last_editor_scroll = after.editor_scroll;
    last_preview_scroll = std::max(editor_offset_for_preview(after), 0.0f);
}

}  // namespace ui2::md
