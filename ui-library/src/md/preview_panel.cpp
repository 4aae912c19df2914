/*
 * Shows a parsed document as a virtual list with one row per block, and keeps its scroll position
 * in step with a text editor. The list calls back to bind, measure and copy rows. Data tied to a
 * row's elements is held by row number and dropped on rebinding, while details states, table
 * widths and table metrics are held by block key and outlive it. Anchor jumps, image reloads and
 * finished loads wait for update, which handles them before it runs the list and fits the tables.
 * After an edit of the document, apply_block_change or reset must pass it on to the list.
 */
#include "ui2/md/preview_panel.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "ui2/assets/async_image_loader.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/layout/image_config.hpp"
#include "ui2/layout/sizing.hpp"
#include "ui2/md/block_segments.hpp"
#include "ui2/md/clipboard_export.hpp"
#include "ui2/md/inline_parser.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace ui2 {

// Wraps the caller's callback so that a finished load first has the row measured again. The token
// guards the captured list reference: once the list is gone, neither the list nor the caller's
// callback is touched.
ElementId create_vlist_image_async(UIContext& ctx, VirtualList& list, int row, AsyncImageLoader& loader,
                                   std::string_view path, AsyncImageParams params, ElementId parent) {
    params.on_loaded = [token = list.liveness_token(), &list, row,
                        inner = std::move(params.on_loaded)](TextureHandle texture, bool ok) {
        if (token.expired()) return;
        list.invalidate_item(row);
        if (inner) inner(texture, ok);
    };
    return create_image_async(ctx, loader, path, std::move(params), parent);
}

}  // namespace ui2

namespace ui2::md {

namespace {

constexpr float kTolerance = 0.5f;
// Number of syncs for which the preview keeps following after the editor last moved.
constexpr int32_t kEditorLeadFrames = 10;

bool near(float a, float b) noexcept { return std::fabs(a - b) <= kTolerance; }

// Row at an offset, for any float the scroll state may hold.
int32_t row_at(float offset, float row_height) noexcept {
    const float row = std::floor(offset / row_height);
    // Written as a negated test so that NaN ends up at row 0 too.
    if (!(row > 0.0f)) return 0;
    // The largest float below 2^31; anything above it would overflow the cast.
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
    // A source range of one unit or less goes straight to the end, which also avoids dividing by
    // zero.
    if (x1 - x0 <= 1.0f) return y1;
    const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
    return std::lerp(y0, y1, t);  // exact at both ends
}

// Splits the editor's travel in two. Up to the row of the end block, the share of the current
// block's rows scrolled past becomes the same share of its height in the preview. From there on,
// the rest of one range is stretched over the rest of the other, so both views reach their bottom
// together.
float preview_offset_for_editor(const ScrollMapSnapshot& s) noexcept {
    if (s.row_height <= 0.0f) return std::min(s.preview_max, s.editor_block_y);
    if (s.preview_max > 1.0f && s.end_block >= 0 && s.end_block < s.block_count) {
        // With row height 20, end_block_row 40 and editor_max 1000 this starts at 800. An editor
        // at 900 is halfway, so with end_block_y 1500 and preview_max 1600 the preview goes to
        // 1550.
        const float s0 = std::min(s.editor_max, static_cast<float>(s.end_block_row) * s.row_height);
        if (s.editor_scroll >= s0 - kTolerance) {
            return remap_clamped(s.editor_scroll, s0, s.editor_max, s.end_block_y, s.preview_max);
        }
    }
    if (s.editor_block_rows <= 0) return std::min(s.preview_max, s.editor_block_y);
    // At scroll 130 and row height 20 the editor is at row 6.5. A block of 5 rows from row 4 gives
    // f = 0.5, and with y 300 and height 80 the result is 340.
    const float rows_in = s.editor_scroll / s.row_height - static_cast<float>(s.editor_block_row);
    const float f = std::clamp(rows_in / static_cast<float>(s.editor_block_rows), 0.0f, 1.0f);
    return std::min(s.preview_max, s.editor_block_y + f * s.editor_block_height);
}

// Maps the other way, from the block at the top of the preview, with the same split at the end
// block. Scroll 340 in a block at y 300 with height 80 gives f = 0.5; with 5 rows from row 4 that
// is row 6.5, or offset 130 at row height 20.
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
    : ctx(&context),
      doc(&document),
      theme(config.theme),
      estimated_block_height(config.estimated_block_height),
      block_spacing(config.block_spacing),
      overscan(config.overscan),
      list_padding(config.list_padding),
      image_max_height(config.image_max_height),
      background(config.background),
      fixed_content_width(config.content_width),
      user_hooks(std::move(config.hooks)),
      image_loader(config.image_loader),
      resolve_image(std::move(config.resolve_image)),
      text_metrics(config.text_metrics),
      seed_estimates(config.seed_estimates),
      ctx_alive_(context.alive_token()) {
    ElementBuilder b;
    b.name("md_preview").size(Size::fill(1.0f), Size::fill(1.0f)).panel_color(background).scroll(3);
    b.scroll_->track_color = theme.scrollbar_track_color;
    b.scroll_->thumb_color = theme.scrollbar_thumb_color;
    container = ctx->create(std::move(b), parent);
    // The list places the rows itself; the container has no layout of its own.
    if (Element* c = ctx->find_element(container)) c->once_warnings |= LayoutWarn::ScrollWithoutLayout;
    // Gives the container a computed size, which content_width reads when the heights are
    // estimated below.
    ctx->update_layout();

    VirtualListConfig lc;
    lc.item_count = static_cast<int32_t>(doc->blocks.size());
    lc.item_height = estimated_block_height;
    lc.spacing = block_spacing;
    lc.overscan = overscan;
    lc.padding_left = lc.padding_top = lc.padding_right = lc.padding_bottom = list_padding;
    lc.height_mode = ItemHeights::Measured;
    lc.anchor_scroll = 1;
    lc.row_direction = RowCells::Stacked;
    lc.column_spacing = 0.0f;
    lc.measure_timeout = 2.0f;
    lc.item_width = fixed_content_width;
    list = std::make_unique<VirtualList>(*ctx, container, lc);

    hooks = user_hooks;
    // Without a caller's make_image, bind_row installs one for each row it binds.
    per_row_image_hook = !user_hooks.make_image;
    install_seams();

    // These callbacks and the hooks capture this, so the panel has to stay at one address while
    // the list lives.
    list->set_bind_func([this](int row, Element& e) { bind_row(row, e); });
    list->set_measure_func([this](int row, Element& e, float width) { return measure_row(row, e, width); });
    list->set_text_func([this](int row) { return row_text(row); });
    list->set_text_range_func([this](int row, int start, int end) { return range_text(row, start, end); });
    ctx->set_trait(container, VirtualListTrait{list.get()});
    seed_initial_heights();
}

PreviewPanel::~PreviewPanel() {
    // The container outlives the panel; it must not point at the dead list.
    if (!ctx_alive_.expired() && ctx->has_trait<VirtualListTrait>(container)) {
        const VirtualListTrait* t = ctx->try_trait<VirtualListTrait>(container);
        // Another list may have taken over the container's trait in the meantime, and that one
        // stays.
        if (t && t->list == list.get()) ctx->remove_trait<VirtualListTrait>(container);
    }
}

// ---------------------------------------------------------------- hooks and seams

void PreviewPanel::set_hooks(BlockBuildHooks replacement) {
    // Starts again from the replacement, so the panel's own hooks from before do not linger. Rows
    // already built are not rebound here.
    user_hooks = std::move(replacement);
    hooks = user_hooks;
    per_row_image_hook = !user_hooks.make_image;
    install_seams();
}

// Each seam tests user_hooks rather than hooks, because hooks also holds what the panel itself put
// in. A hook set by the caller is left in place.
void PreviewPanel::install_seams() {
    install_details_seams();
    install_table_seams();
    install_image_size_seam();
}

void PreviewPanel::install_details_seams() {
    // The query and the toggle only work as a pair: a caller who keeps
    // either keeps the details' state, or leaves the block to toggle itself.
    if (user_hooks.is_details_open || user_hooks.on_details_toggled) return;
    hooks.is_details_open = [this](int block, int ordinal, bool default_open) {
        if (!row_in_document(block)) return default_open;
        const auto state = row_state.find(key_of(block));
        if (state == row_state.end()) return default_open;
        const auto open = state->second.details_open.find(ordinal);
        return open == state->second.details_open.end() ? default_open : open->second;
    };
    hooks.on_details_toggled = [this](int block, int ordinal, bool open) {
        if (!row_in_document(block)) return;
        // Stored under the block's key, so the state follows the block when edits move it to
        // another row. The row is then rebuilt and measured again to show it.
        row_state[key_of(block)].details_open[ordinal] = open;
        list->force_rebind(block);
        list->invalidate_item(block);
    };
}

void PreviewPanel::install_table_seams() {
    if (!user_hooks.register_table_widths) {
        hooks.register_table_widths = [this](int block, TableLayout table) {
            row_tables[block].push_back(std::move(table));
        };
    }
    if (!user_hooks.cached_table_metrics) {
        // The pointer leads into table_metrics, so it holds only until the block's entry is stored
        // to, pruned or erased.
        hooks.cached_table_metrics = [this](int block, int ordinal) -> const TableColumnMetrics* {
            if (!row_in_document(block) || ordinal < 0) return nullptr;
            const auto it = table_metrics.find(key_of(block));
            if (it == table_metrics.end() || static_cast<size_t>(ordinal) >= it->second.size()) return nullptr;
            const TableColumnMetrics& metrics = it->second[static_cast<size_t>(ordinal)];
            // An empty preferred list marks a slot that the resize in store_table_metrics made and
            // nothing filled: storing ordinal 2 first leaves 0 and 1 like that.
            return metrics.preferred.empty() ? nullptr : &metrics;
        };
    }
    if (!user_hooks.store_table_metrics) {
        hooks.store_table_metrics = [this](int block, int ordinal, TableColumnMetrics metrics) {
            if (!row_in_document(block) || ordinal < 0) return;
            std::vector<TableColumnMetrics>& tables = table_metrics[key_of(block)];
            if (static_cast<size_t>(ordinal) >= tables.size()) tables.resize(static_cast<size_t>(ordinal) + 1);
            tables[static_cast<size_t>(ordinal)] = std::move(metrics);
        };
    }
}

void PreviewPanel::install_image_size_seam() {
    // Reloads are only offered when the panel can carry them out.
    if (!user_hooks.on_image_reload && image_loader && resolve_image) {
        // Queued here; flush_image_reloads does the loading and rebinding in the next update,
        // outside this callback.
        hooks.on_image_reload = [this](const std::string& source) { pending_image_reloads.push_back(source); };
    }
    if (!user_hooks.image_size) {
        // {0, 0} stands for a size not known, be it for want of a loader, a path or a loaded
        // texture.
        hooks.image_size = [this](const std::string& source) -> std::pair<float, float> {
            if (!image_loader || !resolve_image) return {0.0f, 0.0f};
            const std::optional<std::string> path = resolve_image(source);
            if (!path) return {0.0f, 0.0f};
            const std::optional<AsyncImageLoader::TextureInfo> info = image_loader->lookup(*path);
            if (!info) return {0.0f, 0.0f};
            return {static_cast<float>(info->width), static_cast<float>(info->height)};
        };
    }
}

// ---------------------------------------------------------------- rows

bool PreviewPanel::row_in_document(int32_t row) const {
    // The list asks by row number and may lag behind an edit of the document, so rows are tested
    // before blocks is indexed.
    return row >= 0 && static_cast<size_t>(row) < doc->blocks.size();
}

// Does no range check; callers test row_in_document first.
uint64_t PreviewPanel::key_of(int32_t row) const { return doc->blocks[static_cast<size_t>(row)].key; }

// Tells a late callback whether the row still shows the block it was made for.
bool PreviewPanel::row_has_key(int32_t row, uint64_t key) const {
    return row_in_document(row) && key_of(row) == key;
}

void PreviewPanel::rebuild_row(int32_t row) {
    list->rebind(row);
    list->invalidate_item(row);
}

void PreviewPanel::bind_row(int32_t row, Element& row_element) {
    const ElementId id = row_element.id;  // creating elements may move the record
    ctx->destroy_children(id);
    // The children are destroyed, so the ids and tables recorded for them must go as well;
    // otherwise measure_row would wait on images that no longer exist.
    row_images.erase(row);
    row_tables.erase(row);
    if (!row_in_document(row)) return;
    if (per_row_image_hook) {
        // Overwritten at each bind, because the row is captured here and the hook's own arguments
        // do not carry it.
        hooks.make_image = [this, row](UIContext& c, uint32_t parent, const std::string& source, const std::string&) {
            return make_row_image(c, parent, row, source);
        };
    }
    // A copy, so the wrapper below goes around the toggle once and does not pile up in hooks with
    // each bind.
    BlockBuildHooks local = hooks;
    const BlockEntry& entry = doc->blocks[static_cast<size_t>(row)];
    if (local.on_task_toggle) {
        // A click that arrives once the row shows another block, or after
        // the list is gone, is dropped.
        local.on_task_toggle = [this, row, key = entry.key, alive = list->liveness_token(),
                                toggle = std::move(local.on_task_toggle)](int block, int ordinal, bool checked) {
            if (alive.expired() || !row_has_key(row, key)) return;
            toggle(block, ordinal, checked);
        };
    }
    build_block_subtree(*ctx, id, entry.block, theme, local, static_cast<uint32_t>(row));
}

MeasureResult PreviewPanel::measure_row(int32_t row, Element& row_element, float) {
    if (row_in_document(row)) {
        const auto* paragraph = std::get_if<ParagraphBlock>(&doc->blocks[static_cast<size_t>(row)].block);
        if (paragraph && paragraph->runs.empty() && !(row_element.computed_size.y > 0.0f)) {
            return {MeasureStatus::Ready, 1.0f};  // the list takes no height of 0
        }
    }
    if (const auto images = row_images.find(row); images != row_images.end()) {
        for (const ElementId image : images->second) {
            // One image still loading holds back the whole row, since its height may change again;
            // an image whose component is missing counts as loading too.
            const ImageConfig* state = find_component<ImageConfig>(*ctx, image);
            if (!state || state->status == ImageLoadStatus::Loading) return {MeasureStatus::NotReady, 0.0f};
        }
    }
    return {MeasureStatus::Ready, row_element.computed_size.y};
}

std::string PreviewPanel::row_text(int32_t row) const {
    return row_in_document(row) ? doc->block_plain_text(row) : std::string();
}

std::string PreviewPanel::range_text(int32_t row, int32_t start, int32_t end) const {
    if (!row_in_document(row)) return {};
    return export_block_markdown(doc->blocks[static_cast<size_t>(row)].block, start, end);
}

// ---------------------------------------------------------------- images

ElementId PreviewPanel::make_row_image(UIContext& context, ElementId parent, int32_t row, const std::string& source) {
    if (!image_loader || !resolve_image) return 0;
    const std::optional<std::string> path = resolve_image(source);
    if (!path) return 0;
    AsyncImageParams params;
    params.fit = ImageFit::Constrained;
    params.tint = glm::vec4(1.0f);
    params.fade_in_seconds = 0.25f;
    params.pulse_while_loading = false;
    // Only a load that is still to come reports back.
    if (!image_loader->lookup(*path) && !image_loader->has_failed(*path) && row_in_document(row)) {
        // Only notes the row; update rebuilds it later. Capturing this relies on
        // create_vlist_image_async, which drops the callback once the list, owned by the panel, is
        // gone.
        params.on_loaded = [this, row, key = key_of(row)](TextureHandle, bool) {
            if (row_has_key(row, key)) loaded_image_rows[row] = key;
        };
    }
    const ElementId image =
        create_vlist_image_async(context, *list, row, *image_loader, *path, std::move(params), parent);
    if (image == 0) return 0;
    if (image_max_height > 0.0f) {
        if (Element* e = context.find_element(image)) e->max_height = image_max_height;
    }
    row_images[row].push_back(image);
    return image;
}

void PreviewPanel::flush_image_reloads() {
    if (pending_image_reloads.empty() || !image_loader || !resolve_image) return;
    // The queue is emptied first, so requests that arrive during the loop wait for the next
    // update.
    const std::vector<std::string> sources = std::exchange(pending_image_reloads, {});
    for (const std::string& source : sources) {
        const std::optional<std::string> path = resolve_image(source);
        if (!path || image_loader->is_pending(*path)) continue;
        image_loader->invalidate(*path);
        image_loader->request_texture(*path);
    }
    const int32_t blocks = static_cast<int32_t>(doc->blocks.size());
    // Sources are not traced back to rows, so each visible row is rebuilt; rows out of view are
    // left alone.
    for (int32_t row = std::max(list->first_visible(), 0); row <= list->last_visible() && row < blocks; ++row) {
        rebuild_row(row);
    }
}

// ---------------------------------------------------------------- tables and heights

void PreviewPanel::sync_table_widths() {
    if (row_tables.empty()) return;
    const int32_t first = list->first_visible();
    const int32_t last = list->last_visible();
    for (auto& [row, tables] : row_tables) {
        if (row < first || row > last || !row_in_document(row)) continue;
        const uint64_t key = key_of(row);
        bool changed = false;
        for (size_t p = 0; p < tables.size(); ++p) {
            const auto position = static_cast<int32_t>(p);
            // Widths saved under the block's key are adjusted in place. Without any, the fit
            // starts from an empty list, and an entry is made only if it filled that list.
            std::vector<float>* kept = nullptr;
            if (const auto state = row_state.find(key); state != row_state.end()) {
                if (const auto w = state->second.table_widths.find(position); w != state->second.table_widths.end()) {
                    kept = &w->second;
                }
            }
            std::vector<float> fresh;
            std::vector<float>& widths = kept ? *kept : fresh;
            if (fit_table_columns(*ctx, tables[p], widths)) changed = true;
            if (!kept && !fresh.empty()) row_state[key].table_widths[position] = std::move(fresh);
        }
        // New widths can change how cells wrap, and with that the row's height.
        if (changed) list->invalidate_item(row);
    }
}

void PreviewPanel::seed_initial_heights() {
    if (!seed_estimates) return;
    list->set_initial_heights([this](int row) {
        if (!row_in_document(row)) return estimated_block_height;
        return estimate_block_height(doc->blocks[static_cast<size_t>(row)].block, theme, text_metrics, content_width());
    });
}

float PreviewPanel::content_width() const {
    float w = fixed_content_width;
    // No fixed width: a container of 640 with padding 16 on both sides leaves 608.
    if (!(w > 0.0f)) {
        const Element* c = ctx->find_element(container);
        w = (c ? c->computed_size.x : 0.0f) - 2.0f * list_padding;
    }
    return std::max(w, 1.0f);
}

void PreviewPanel::set_content_width(float width) {
    fixed_content_width = width;
    list->set_item_width(width);
}

// ---------------------------------------------------------------- edits and frames

void PreviewPanel::apply_block_change(const BlockChange& change) {
    // Reads the new size from doc, so the document must already hold the edit. With an equal count
    // just the changed rows are rebuilt: first_block 5 and new_count 2 touch rows 5 and 6.
    if (change.new_count != change.old_count) {
        list->set_item_count(static_cast<int32_t>(doc->blocks.size()));
    } else {
        for (int32_t i = 0; i < change.new_count; ++i) {
            list->force_rebind(change.first_block + i);
            list->invalidate_item(change.first_block + i);
        }
    }
    prune_caches();
}

void PreviewPanel::reset() {
    sync_settle_frames = 0;
    // A negative value makes the next sync record the positions without moving either view.
    last_preview_scroll = -1.0f;
    last_editor_scroll = 0.0f;
    row_images.clear();
    loaded_image_rows.clear();
    pending_image_reloads.clear();
    row_tables.clear();
    list->set_item_count(static_cast<int32_t>(doc->blocks.size()));
    prune_caches();
    list->reset_heights();
    seed_initial_heights();
    list->scroll_to_index(0, ScrollAlign::Start);
}

void PreviewPanel::prune_caches() {
    if (row_state.empty() && table_metrics.empty()) return;
    // Both maps would otherwise keep entries for blocks that have left the document.
    std::unordered_set<uint64_t> keys(std::max<size_t>(doc->blocks.size(), 1));
    for (const BlockEntry& entry : doc->blocks) keys.insert(entry.key);
    std::erase_if(row_state, [&keys](const auto& kv) { return keys.count(kv.first) == 0; });
    std::erase_if(table_metrics, [&keys](const auto& kv) { return keys.count(kv.first) == 0; });
}

// Resolved in the next update; a second call before that replaces the first.
void PreviewPanel::scroll_to_anchor(std::string anchor) { pending_anchor = std::move(anchor); }

// Order matters here: reloads and finished images mark rows for rebuilding before the list runs,
// and the tables are fitted after it, when the rows it bound have registered them.
void PreviewPanel::update(float dt) {
    if (pending_anchor) {
        const std::string anchor = std::move(*pending_anchor);
        // Cleared before the search, so an anchor that matches no heading is dropped and not tried
        // again each frame.
        pending_anchor.reset();
        std::unordered_set<std::string> used;
        for (size_t i = 0; i < doc->blocks.size(); ++i) {
            const Block& block = doc->blocks[i].block;
            if (!std::holds_alternative<HeadingBlock>(block)) continue;
            std::string slug = slugify_heading(block_plain_text(block));
            // Repeated slugs are numbered in document order: three headings with slug a are
            // reached as a, a-1 and a-2. A number already in use is passed over.
            if (used.count(slug) != 0) {
                for (int n = 1;; ++n) {
                    std::string candidate = slug + "-" + std::to_string(n);
                    if (used.count(candidate) == 0) {
                        slug = std::move(candidate);
                        break;
                    }
                }
            }
            used.insert(slug);
            if (slug == anchor) {
                // Ends the editor's lead, which would otherwise pull the preview back from the
                // anchor.
                sync_settle_frames = 0;
                list->scroll_to_index(static_cast<int>(i), ScrollAlign::Start);
                break;
            }
        }
    }
    flush_image_reloads();
    for (const auto& [row, key] : loaded_image_rows) {
        if (!row_has_key(row, key)) continue;
        // The metrics may have been stored before the image had its size, so the table has to be
        // measured anew.
        table_metrics.erase(key);
        rebuild_row(row);
    }
    loaded_image_rows.clear();
    list->update(dt);
    sync_table_widths();
}

void PreviewPanel::set_editor_line_height(const text::FontMetrics& metrics) {
    // Serves editors without a line model; a height of 0 or less is ignored and the earlier one
    // stays.
    if (metrics.line_height > 0.0f) editor_line_height = metrics.line_height;
}

// Takes the figures for both mappings at one moment. An early return leaves the snapshot at its
// defaults, which sync_scroll_with_editor recognises by a block_count of 0.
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
    // Looks one unit further down, so that an offset rounded to just above a boundary still finds
    // the block that starts there.
    const auto block_at = [&](float y) { return std::clamp(l.index_at_offset(y + 1.0f), 0, blocks - 1); };
    const auto height_of = [&](int32_t i) {
        // Measured from one block's start to the next, so the spacing between them counts and no
        // offset falls between blocks.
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
        // Wrapped rows are turned back into source lines, because the document finds blocks by
        // line; without a model the two are the same.
        const int32_t line = model ? model->line_at_visual_line(row) : row;
        s.editor_block = std::min(doc->block_of_line(line), blocks - 1);
        const BlockRows at = rows_of(doc->blocks[static_cast<size_t>(s.editor_block)], model);
        s.editor_block_y = l.item_offset(s.editor_block);
        s.editor_block_height = height_of(s.editor_block);
        s.editor_block_row = at.first;
        s.editor_block_rows = at.count;
    }

    // The block at the top of the view once the preview is scrolled to its end. Blocks after it
    // cannot reach the top, which is why the mappings treat the stretch from here separately.
    s.end_block = block_at(s.preview_max);
    s.end_block_y = l.item_offset(s.end_block);
    s.end_block_row = rows_of(doc->blocks[static_cast<size_t>(s.end_block)], model).first;
    return s;
}

void PreviewPanel::sync_scroll_with_editor(ElementId editor) {
    const ScrollMapSnapshot s = build_scroll_map_snapshot(editor);
    if (s.block_count == 0 || s.row_height <= 0.0f) return;

    // last_preview_scroll holds the preview's position converted to an editor offset, not a raw
    // preview offset. Recorded values are kept at 0 or more, so a negative one means nothing is
    // recorded yet.
    if (last_preview_scroll < 0.0f) {
        // The first sync only records where both views are.
        last_editor_scroll = s.editor_scroll;
        last_preview_scroll = std::max(editor_offset_for_preview(s), 0.0f);
        return;
    }

    // The editor leads if it moved since the last sync and for some syncs after that, as row
    // heights may still settle; otherwise the preview leads.
    bool editor_leads = sync_settle_frames > 0;
    if (!near(s.editor_scroll, last_editor_scroll)) {
        sync_settle_frames = kEditorLeadFrames;
        editor_leads = true;
    }

    if (!editor_leads) {
        const float target = editor_offset_for_preview(s);
        TextInputTrait* input = ctx->try_trait<TextInputTrait>(editor);
        // Compared with the last recorded target and not with the editor's own position, so the
        // editor is left alone while the preview stands still, even where the mapping does not
        // lead back to the same offset.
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
            // Read back to see whether the container took the target or stayed where it was.
            const float now = ctx->trait<ScrollTrait>(container).offset.y;
            if (near(now, s.preview_scroll)) {
                sync_settle_frames = 0;  // the list cannot move further
            } else {
                // Counts down from kEditorLeadFrames, which a further move of the editor sets
                // again.
                --sync_settle_frames;
            }
        }
    }

    // Taken again after the move and recorded, so the next sync does not mistake the panel's own
    // scrolling for the user's.
    const ScrollMapSnapshot after = build_scroll_map_snapshot(editor);
    last_editor_scroll = after.editor_scroll;
    last_preview_scroll = std::max(editor_offset_for_preview(after), 0.0f);
}

}  // namespace ui2::md
