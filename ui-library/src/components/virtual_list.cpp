/*
 * Shows a long list through a small pool of row elements that are recycled as the container
 * scrolls. Each update() compares scroll, size and position with the last pass and, when something
 * moved or is dirty, runs layout_pass: compute_window picks the item range, realise binds and
 * places rows, and settle measures pending ones. In variable mode a height index holds estimates
 * that measurements replace, and changes above the viewport shift the scroll offset so visible
 * content stays put. Callbacks can alter the element tree, so rows are looked up again by id after
 * them. update() expects a fresh update_layout() before it.
 */
#include "ui2/containers/virtual_list.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/layout/sizing.hpp"

namespace ui2 {

namespace {

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

bool has_children(const Element& e) { return !e.children.empty(); }

// Raises the computed z of a subtree by dz.
void raise_subtree(UIContext& ctx, ElementId id, int32_t dz, int depth) {
    // Bounds the recursion: the starting element has depth 0, so descendants more than 64 levels
    // below it keep their old z.
    if (depth > 64) return;
    Element* e = ctx.find_element(id);
    if (!e) return;
    e->computed_z += dz;
    const std::vector<uint32_t> children = e->children;
    for (uint32_t c : children) {
        if (const Element* ce = ctx.element_at(c)) raise_subtree(ctx, ce->id, dz, depth + 1);
    }
}

}  // namespace

// Offsets count bytes, not characters. Clamping makes bad ranges harmless to substr: "hello" with
// 3 and 99 gives "lo", and an end before the start gives an empty string.
std::string default_item_text_range(const std::string& text, int start, int end) {
    const int length = static_cast<int>(text.size());
    const int from = std::clamp(start, 0, length);
    const int to = std::clamp(end, from, length);
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// A missing container or one with its own layout leaves initialised_ false, and update(),
// set_item_count() and scroll_to_index() then return at once. Negative spacings are clamped here
// because later arithmetic adds them to heights directly.
VirtualList::VirtualList(UIContext& ctx, ElementId container_id, const VirtualListConfig& config)
    : ctx_(&ctx),
      ctx_token_(ctx.alive_token()),
      token_(std::make_shared<char>(1)),
      container_(container_id),
      config_(config) {
    Element* c = ctx.find_element(container_id);
    if (!c) {
        log::write_line(log::Level::Error, "VirtualList container {} must exist", container_id);
        return;
    }
    if (c->trait_bits & ElementFlag::LayoutContainer) {
        log::write_line(log::Level::Error,
                        "VirtualList container '{}' must not have layout enabled \xE2\x80\x94 VirtualList manages "
                        "positions",
                        c->name);
        return;
    }
    c->once_warnings |= LayoutWarn::ScrollWithoutLayout;
    if (config_.spacing < 0.0f) {
        log::write_line(log::Level::Warn, "VirtualList: negative spacing {} clamped to 0 (negative row gaps are not supported)",
                        config_.spacing);
        config_.spacing = 0.0f;
    }
    if (config_.column_spacing < 0.0f) {
        log::write_line(log::Level::Warn, "VirtualList: negative column_spacing {} clamped to 0", config_.column_spacing);
        config_.column_spacing = 0.0f;
    }
    if (variable() && config_.item_count > 0) resize_heights();
    initialised_ = true;
}

VirtualList::~VirtualList() {
    if (initialised_ || !pool_.empty()) {
        // ctx_ is a raw pointer, so the context must be known to be alive before it is used. A row
        // may also have been destroyed already, hence the contains() check.
        if (context_alive()) {
            for (const RowSlot& slot : pool_) {
                if (ctx_->contains(slot.id)) ctx_->destroy(slot.id);
            }
        }
    }
}

int VirtualList::item_count() const { return config_.item_count; }

// Distance from the top of the content to the item's top edge, gaps included. With height 40 and
// spacing 8, item 3 starts at 3 * 48 = 144. The height index stores spacing with each entry, so
// its prefix sum needs no extra term.
float VirtualList::item_offset(int index) const {
    if (index < 1) return 0.0f;
    if (!variable()) return (config_.item_height + config_.spacing) * static_cast<float>(index);
    return heights_.prefix(index);
}

// In variable mode a real measurement wins, then the estimate in the height index with its spacing
// taken off again, then the configured height for indexes beyond both tables.
float VirtualList::item_height(int index) const {
    if (!variable() || index < 0) return config_.item_height;
    const auto i = static_cast<size_t>(index);
    if (i < measured_.size() && measured_[i] > 0.0f) return measured_[i];
    if (index < heights_.size()) return std::max(heights_.get(index) - config_.spacing, 0.0f);
    return config_.item_height;
}

int VirtualList::first_index() const { return window_first_; }

int VirtualList::last_index() const { return window_last_; }

// A gap counts as part of the item above it: with a step of 48, y = 100 gives 2.08 and so item 2,
// and y = 90 still gives item 1. Positions past the end give the last item, and an empty list
// gives 0.
int VirtualList::index_at_offset(float y) const {
    const int n = config_.item_count;
    if (n < 1 || y <= 0.0f) return 0;
    if (!variable()) {
        const float step = config_.item_height + config_.spacing;
        if (!(step > 0.0f)) return 0;
        const float at = std::trunc(y / step);
        // Compare as float before casting, since converting a float too large for int is
        // undefined.
        if (at >= static_cast<float>(n - 1)) return n - 1;
        return static_cast<int>(at);
    }
    if (heights_.empty()) return 0;
    if (y > heights_.total()) return n - 1;
    return std::min(heights_.search(y), n - 1);
}

int VirtualList::item_text_length(int index) const {
    return text_func_ ? static_cast<int>(text_func_(index).size()) : 0;
}

// Finds an item only while a row is bound to it; otherwise the result is 0. The index >= 0 test
// stops a query for -1 from matching free slots, which also hold -1.
ElementId VirtualList::element_for_index(int index) const {
    for (const RowSlot& slot : pool_) {
        if (slot.bound == index && index >= 0) return slot.id;
    }
    return 0;
}

// Gives -1 both for an element outside the pool and for a pooled row that is currently free.
int VirtualList::index_for_element(ElementId id) const {
    if (id == 0) return -1;
    for (const RowSlot& slot : pool_) {
        if (slot.id == id) return slot.bound;
    }
    return -1;
}

std::string VirtualList::item_text(int index) const { return text_func_ ? text_func_(index) : std::string(); }

std::string VirtualList::item_text_range(int index, int start, int end) const {
    // A range callback can avoid building the item's whole text; the fallback fetches the full
    // string and cuts it.
    if (text_range_func_) return text_range_func_(index, start, end);
    return default_item_text_range(item_text(index), start, end);
}

// ---- callbacks and item count ----

void VirtualList::unbind_all() {
    // -1 marks a free slot. The elements stay alive, and the next realise hands the slots out
    // again and calls the bind callback for each row it fills.
    for (RowSlot& slot : pool_) slot.bound = -1;
}

void VirtualList::set_bind_func(BindFunc f) {
    bind_func_ = std::move(f);
    rebind_counts_.clear();
    dirty_ = true;
    // Makes the next update() skip its check for a repeated layout count, so setting a callback
    // between two updates does not trigger that warning.
    seen_layouts_valid_ = false;
    unbind_all();
}

void VirtualList::rebind_all() {
    dirty_ = true;
    rebind_counts_.clear();
    unbind_all();
}

// Row bindings and queued rebinds are dropped because an index may now stand for different data.
// Measurements of indexes that still exist are kept, and new ones start at 0, meaning unmeasured.
void VirtualList::set_item_count(int n) {
    if (!initialised_) return;
    dirty_ = true;
    config_.item_count = n;
    rebind_counts_.clear();
    pending_rebinds_.clear();
    if (variable()) resize_heights();
    // Publishes the new extent right away, so the scroll range matches the new count before the
    // next update(). publish_scroll_content reads inner_width_ and last_vh_, so both are refreshed
    // first.
    if (const Element* c = ctx_->find_element(container_); c && ctx_->has_trait<ScrollTrait>(container_)) {
        const float vh = c->computed_size.y - config_.padding_top - config_.padding_bottom;
        if (vh > 0.0f) {
            inner_width_ = c->computed_size.x - config_.padding_left - config_.padding_right;
            last_vh_ = vh;
            publish_scroll_content();
        }
    }
    unbind_all();
}

// ---- heights ----

void VirtualList::resize_heights() {
    // Sets the convention for both tables: heights_ entries are height plus spacing, while
    // measured_ holds the bare height, with 0 for an item not measured yet. A negative count is
    // treated as empty.
    const int n = std::max(config_.item_count, 0);
    heights_.resize(n, config_.item_height + config_.spacing);
    measured_.resize(static_cast<size_t>(n), 0.0f);
}

// Spacing lies between items, not after the last. Three items of 40 with spacing 8 give 120 + 16 =
// 136; in variable mode the index totals 144 and the trailing 8 is taken off.
float VirtualList::content_height() const {
    const int n = config_.item_count;
    if (variable()) return n <= 0 ? 0.0f : heights_.total() - config_.spacing;
    return static_cast<float>(n) * config_.item_height +
           static_cast<float>(std::max(n - 1, 0)) * config_.spacing;
}

bool VirtualList::is_item_measured(int index) const {
    if (!variable()) return true;
    if (index < 0) return false;
    const auto i = static_cast<size_t>(index);
    return i < measured_.size() && measured_[i] > 0.0f;
}

// While this is true, update() runs a full pass even if nothing moved, which is how rows with late
// content get measured again and their timeout advances.
bool VirtualList::has_pending_measurements() const {
    if (!variable()) return false;
    return std::any_of(pool_.begin(), pool_.end(), [](const RowSlot& s) { return s.bound >= 0 && s.pending; });
}

// Forgets the measurements and raises generation_. realise compares that number with the one
// stored in each slot and marks rows from an older generation pending, so they are measured again
// without being rebound.
void VirtualList::reset_heights() {
    if (!variable()) return;
    dirty_ = true;
    ++generation_;
    resize_heights();
    std::fill(measured_.begin(), measured_.end(), 0.0f);
}

void VirtualList::set_item_width(float w) {
    if (w == config_.item_width) return;
    config_.item_width = w;
    // Content can wrap differently at another width, so heights measured at the old one no longer
    // hold.
    if (variable()) reset_heights();
}

void VirtualList::set_estimated_height(float h) {
    dirty_ = true;
    config_.item_height = h;
    if (!variable()) return;
    // Replaces estimates alone; measured items keep their real height, so content already seen
    // does not jump.
    for (int i = 0; i < heights_.size(); ++i) {
        if (!is_item_measured(i)) heights_.update(i, h + config_.spacing);
    }
}

// Seeds better per-item estimates, such as ones derived from text length, to reduce scrollbar
// drift before rows are measured. Measured items are skipped, and an invalid estimate leaves the
// item's current one in place.
void VirtualList::set_initial_heights(const std::function<float(int)>& estimate) {
    if (!variable() || !estimate) return;
    for (int i = 0; i < heights_.size(); ++i) {
        if (is_item_measured(i)) continue;
        const float h = estimate(i);
        if (!std::isfinite(h) || h <= 0.0f) {
            log::write_line(log::Level::Warn,
                            "VirtualList::set_initial_heights: non-finite/non-positive estimate {} for index {} ignored",
                            h, i);
            continue;
        }
        heights_.update(i, h + config_.spacing);
    }
    dirty_ = true;
}

// Queues a new measurement for the row bound to this item, with its timeout restarted. An item
// that already has a measurement keeps that height until the new result arrives, which avoids a
// visible collapse.
void VirtualList::invalidate_item(int index) {
    if (!variable() || index < 0 || index >= config_.item_count) return;
    dirty_ = true;
    if (!is_item_measured(index) && index < heights_.size()) {
        measured_[static_cast<size_t>(index)] = 0.0f;
        heights_.update(index, config_.item_height + config_.spacing);
    }
    for (RowSlot& slot : pool_) {
        if (slot.bound == index) {
            slot.pending = true;
            slot.waited = 0.0f;
        }
    }
}

// Queues the item for another bind in the next realise. The budget stops an item that keeps asking
// for rebinds without becoming Ready from doing so forever; a successful measurement erases its
// count.
void VirtualList::force_rebind(int index) {
    if (index < 0 || index >= config_.item_count) return;
    int32_t& count = rebind_counts_[index];
    if (count < kRebindBudget) {
        ++count;
        pending_rebinds_.push_back(index);
        dirty_ = true;
    } else if (count == kRebindBudget) {
        log::write_line(log::Level::Warn,
                        "VirtualList: force_rebind budget ({}) exhausted for block {}; ignoring further rebinds until "
                        "it measures Ready",
                        kRebindBudget, index);
        // One step past the budget means the warning was given, so later calls match neither
        // branch and stay silent.
        count = kRebindBudget + 1;
    }
}

// Clears the item's count first, so an explicit request goes through even after force_rebind has
// used up the budget.
void VirtualList::rebind(int index) {
    rebind_counts_.erase(index);
    force_rebind(index);
}

void VirtualList::update_item_height(int index, float h) { record_height(index, h); }

// Returns whether the height index changed.
bool VirtualList::record_height(int index, float h) {
    if (!std::isfinite(h) || h <= 0.0f) {
        log::write_line(log::Level::Warn, "VirtualList::update_item_height: invalid height {} for index {} rejected", h,
                        index);
        return false;
    }
    if (index < 0 || static_cast<size_t>(index) >= measured_.size()) return false;
    measured_[static_cast<size_t>(index)] = h;
    const float value = h + config_.spacing;
    const float old = heights_.get(index);
    // Differences of up to half a pixel are not passed to the index, so rounding noise cannot
    // cause endless relayout. measured_ is still set above, so the item counts as measured.
    if (near(value, old, 0.5f)) return false;
    heights_.update(index, value);
    // An item above the first visible one pushes the visible content by its change in height.
    // Growing from 40 to 60 adds 20 here, and settle later moves the scroll offset by the same
    // amount.
    if (config_.anchor_scroll && index < anchor_index_) pending_adjust_ += value - old;
    return true;
}

// ---- per-frame pass ----

float VirtualList::row_width() const noexcept { return config_.item_width > 0.0f ? config_.item_width : inner_width_; }

void VirtualList::update(float dt) {
    if (!initialised_) return;
    Element* c = ctx_->find_element(container_);
    if (!c) {
        // Once the container is gone, this stops later updates from doing any work.
        initialised_ = false;
        return;
    }

    const uint64_t layouts = ctx_->update_count();
    if (!warned_update_) {
        if (layouts == 0) {
            warned_update_ = true;
            log::write_line(log::Level::Warn, "VirtualList::update() called before any update_layout()");
        } else if (seen_layouts_valid_ && layouts == seen_layouts_) {
            warned_update_ = true;
            log::write_line(log::Level::Warn, "VirtualList::update() called without update_layout() since last update");
        }
    }
    seen_layouts_ = layouts;
    seen_layouts_valid_ = true;

    const float vh = c->computed_size.y - config_.padding_top - config_.padding_bottom;
    // Leaves before dirty_ is cleared, so pending work waits until the container has a usable
    // height.
    if (vh <= 0.0f) return;
    float sx = 0.0f;
    float sy = 0.0f;
    if (const ScrollTrait* s = ctx_->try_trait<ScrollTrait>(container_)) {
        sx = s->offset.x;
        sy = s->offset.y;
    }
    const float inner = c->computed_size.x - config_.padding_left - config_.padding_right;
    const glm::vec2 position = c->computed_position;

    bool row_dirty = false;
    // A row whose content was changed from outside loses its laid_out mark, which keeps place_row
    // off its move-only path and forces a new layout.
    for (RowSlot& slot : pool_) {
        if (slot.bound < 0) continue;
        const Element* row = ctx_->find_element(slot.id);
        if (row && (row->dirty != 0 || row->subtree_layout_dirty)) {
            slot.laid_out = false;
            row_dirty = true;
        }
    }

    // Values are compared after rounding, so sub-pixel jitter does not cost a full pass.
    const bool changed = row_dirty || dirty_ || has_pending_measurements() ||
                         std::round(sx) != std::round(last_scroll_x_) || std::round(sy) != std::round(last_scroll_y_) ||
                         std::round(vh) != std::round(last_vh_) || std::round(inner) != std::round(last_inner_width_);
    if (changed) {
        dirty_ = false;
        // A new width makes measured heights stale, so bound rows are measured again through the
        // generation number. The last_inner_width_ > 0 test keeps the very first pass from
        // counting as a change. Setting dirty_ again asks for one more pass on the next update.
        if (variable() && std::round(inner) != std::round(last_inner_width_) && last_inner_width_ > 0.0f) {
            ++generation_;
            dirty_ = true;
        }
        last_vh_ = vh;
        layout_pass(vh, sy, inner, dt);
    } else if (std::round(position.x) != std::round(last_position_.x) ||
               std::round(position.y) != std::round(last_position_.y)) {
        // Rows are placed in absolute coordinates, so they must follow a container that moved
        // without resizing or scrolling.
        layout_pass(vh, sy, inner, dt);
    }
}

// The order matters: grow the pool, publish the extent, bind and place rows, then measure. If a
// measurement changed a height, offsets and perhaps the window are outdated, so realise runs a
// second time.
void VirtualList::layout_pass(float vh, float scroll_y, float inner_width, float dt) {
    // Taken from the previous pass, since corrections must be judged against the item that was at
    // the top before this one.
    anchor_index_ = prev_first_visible_;
    inner_width_ = inner_width;
    last_vh_ = vh;

    const float step = config_.item_height + config_.spacing;
    size_t needed = 0;
    if (step > 0.0f) {
        // Covers the viewport, overscan on both sides and one row cut by an edge. A viewport of
        // 600 with a step of 40 and overscan 2 needs 15 + 4 + 1 = 20 rows.
        needed = static_cast<size_t>(std::ceil(vh / step)) + 2 * static_cast<size_t>(std::max(config_.overscan, 0)) + 1;
    }
    if (vh != pool_vh_ || pool_.empty() || pool_.size() < needed) {
        if (pool_.size() < needed) grow_pool(needed);
        pool_vh_ = vh;
    }

    if (!ctx_->find_element(container_)) return;
    publish_scroll_content();
    // Read the offset again, so the pass uses whatever publishing the extent left in the trait.
    if (const ScrollTrait* s = ctx_->try_trait<ScrollTrait>(container_)) scroll_y = s->offset.y;

    const bool bound_changed = realise(scroll_y);
    const bool measured_changed = settle(dt);
    if (measured_changed) {
        float y = scroll_y;
        if (const ScrollTrait* s = ctx_->try_trait<ScrollTrait>(container_)) y = s->offset.y;
        realise(y);
        ctx_->bump_structure_version();
        measuring_ = true;
    } else {
        if (bound_changed) ctx_->bump_structure_version();
        measuring_ = has_pending_measurements();
    }

    prev_first_visible_ = first_visible_;
    const ScrollTrait* s = ctx_->try_trait<ScrollTrait>(container_);
    // Stores the offset as it stands after the pass, so a correction made by settle is not taken
    // for a new scroll by the next update().
    last_scroll_y_ = s ? s->offset.y : scroll_y;
    if (s) last_scroll_x_ = s->offset.x;
    last_inner_width_ = inner_width;
    if (const Element* c = ctx_->find_element(container_)) last_position_ = c->computed_position;
}

void VirtualList::publish_scroll_content() {
    if (!ctx_->has_trait<ScrollTrait>(container_)) return;
    const float w = config_.item_width > 0.0f ? config_.item_width : inner_width_;
    set_scroll_extent(*ctx_, container_, {w, content_height()},
                      {std::max(inner_width_, 0.0f), std::max(last_vh_, 0.0f)});
}

// Sets two ranges: the visible items, and the window to realise, which adds overscan. With step
// 50, viewport 100, offset 120, overscan 1 and 10 items, 2 to 4 are visible and the window is 1 to
// 5. An empty range is 0 to -1, which gives a window size of 0.
void VirtualList::compute_window(float scroll_y, float vh) {
    const int n = config_.item_count;
    if (n < 1) {
        window_first_ = 0;
        window_last_ = -1;
        first_visible_ = 0;
        last_visible_ = -1;
        return;
    }
    int first = 0;
    int last = 0;
    int seen_last = 0;  // the item under the viewport's last pixel row
    // Half a pixel short of the edge, so an item that starts exactly there is not called visible.
    // With step 50, offset 0 and viewport 100, the edge gives item 2 but 99.5 gives item 1.
    const float bottom = scroll_y + std::max(vh - 0.5f, 0.0f);
    if (!variable()) {
        const float step = config_.item_height + config_.spacing;
        if (!(step > 0.0f)) {
            window_first_ = 0;
            window_last_ = -1;
            first_visible_ = 0;
            last_visible_ = -1;
            return;
        }
        // Limits the value before the cast to int, and the negated test also sends NaN to 0. The
        // result may equal n; the clamps at the end bring it into range.
        const auto clamp_index = [n](float v) {
            if (!(v > 0.0f)) return 0;
            return v >= static_cast<float>(n) ? n : static_cast<int>(v);
        };
        first = clamp_index(std::floor(scroll_y / step));
        last = clamp_index(std::floor((scroll_y + vh) / step));
        seen_last = clamp_index(std::floor(bottom / step));
    } else {
        const int size = heights_.size();
        const float total = heights_.total();
        auto locate = [&](float y) {
            if (y <= 0.0f) return 0;
            if (y > total) return size - 1;
            return std::min(heights_.search(y), size - 1);
        };
        first = locate(scroll_y);
        last = locate(scroll_y + vh);
        seen_last = locate(bottom);
    }
    const int overscan = std::max(config_.overscan, 0);
    first_visible_ = std::clamp(first, 0, n - 1);
    last_visible_ = std::clamp(seen_last, first_visible_, n - 1);
    window_first_ = std::max(first - overscan, 0);
    window_first_ = std::min(window_first_, n - 1);
    window_last_ = std::max(std::min(n - 1, last + overscan), window_first_);
}

// Assigns pool rows to the window with as few binds as possible. If slots hold items 4, 5, 6 and 7
// and the window becomes 5 to 8, the slot of item 4 is freed and rebound to 8 while the others
// just move. Returns true when a row was bound, placed differently, shown or hidden.
bool VirtualList::realise(float scroll_y) {
    const Element* c = ctx_->find_element(container_);
    if (!c) return false;
    compute_window(scroll_y, last_vh_);
    const int window = window_last_ - window_first_ + 1;
    // layout_pass sizes the pool from the estimated height; rows that measured shorter can put
    // more items in the window than that. Creating rows changes the tree, so the container is
    // fetched again afterwards.
    if (window > 0 && pool_.size() < static_cast<size_t>(window)) grow_pool(static_cast<size_t>(window));
    c = ctx_->find_element(container_);
    if (!c) return false;

    const float w = row_width();
    float sx = 0.0f;
    if (const ScrollTrait* s = ctx_->try_trait<ScrollTrait>(container_)) sx = s->offset.x;
    // Centres rows narrower than the viewport and includes the horizontal scroll. The vertical
    // scroll is left out because place_row subtracts it.
    const glm::vec2 origin{c->computed_position.x + config_.padding_left + std::max((inner_width_ - w) / 2.0f, 0.0f) - sx,
                           c->computed_position.y + config_.padding_top};

    // Freeing the slot makes the code below treat the item as new and bind it again. Requests for
    // items without a row are simply dropped, as those get bound when they scroll in.
    for (int32_t index : pending_rebinds_) {
        for (RowSlot& slot : pool_) {
            if (slot.bound == index) {
                slot.bound = -1;
                break;
            }
        }
    }
    pending_rebinds_.clear();

    // The pool can be smaller than the window if creating a row failed, in which case the last
    // items go without one.
    const int k = window > 0 ? std::min(window, static_cast<int>(pool_.size())) : 0;
    slot_map_.assign(static_cast<size_t>(k), -1);
    for (size_t p = 0; p < pool_.size(); ++p) {
        RowSlot& slot = pool_[p];
        if (slot.bound < 0) continue;
        const int at = slot.bound - window_first_;
        // Keeps a slot that already shows an item in the window. Slots outside it, or a second
        // slot for the same item, are freed in the else branch.
        if (at >= 0 && at < k && slot_map_[static_cast<size_t>(at)] < 0) {
            slot_map_[static_cast<size_t>(at)] = static_cast<int32_t>(p);
        } else {
            slot.bound = -1;
        }
    }
    // Fills the remaining window positions with free slots. scan moves forward alone, so no slot
    // is handed out twice.
    size_t scan = 0;
    for (int i = 0; i < k; ++i) {
        if (slot_map_[static_cast<size_t>(i)] >= 0) continue;
        while (scan < pool_.size() && (pool_[scan].bound >= 0 ||
                                       std::find(slot_map_.begin(), slot_map_.end(), static_cast<int32_t>(scan)) !=
                                           slot_map_.end())) {
            ++scan;
        }
        if (scan >= pool_.size()) break;
        slot_map_[static_cast<size_t>(i)] = static_cast<int32_t>(scan++);
    }

    bool changed = false;
    for (int i = 0; i < k; ++i) {
        const int32_t p = slot_map_[static_cast<size_t>(i)];
        if (p < 0) continue;
        RowSlot& slot = pool_[static_cast<size_t>(p)];
        const int item = window_first_ + i;
        size_t index = ctx_->index_of(slot.id);
        if (index == kNoIndex) continue;
        if (!ctx_->element_at(index)->active) {
            ctx_->set_active_by_index(index, true);
            changed = true;
        }
        if (slot.bound == item) {
            if (variable() && slot.generation != generation_) {
                slot.pending = true;
                slot.waited = 0.0f;
                slot.laid_out = false;
                slot.generation = generation_;
            }
        } else {
            slot.bound = item;
            slot.laid_out = false;
            // A recycled button must not carry the hover or pressed state of the item it showed
            // before.
            if (ButtonTrait* b = ctx_->try_trait<ButtonTrait>(slot.id)) b->state = ControlState::Normal;
            if (bind_func_) {
                bind_func_(item, *ctx_->element_at(index));
                // The callback may add or remove elements, so the old index can be out of date and
                // the row itself may be gone.
                index = ctx_->index_of(slot.id);
                if (index == kNoIndex) {
                    changed = true;
                    continue;
                }
            }
            if (variable()) {
                slot.pending = true;
                slot.waited = 0.0f;
                slot.generation = generation_;
            }
            changed = true;
        }
        if (place_row(slot, origin, w)) changed = true;
        if (variable() && !slot.pending && !(slot.laid_out && near(slot.laid_out_width, w, 0.5f))) {
            const Element* row = ctx_->element_at(index);
            if (row && row->computed_size.y > 0.0f && !near(row->computed_size.y, item_height(item), 0.5f)) {
                slot.pending = true;
            }
        }
    }
    // Leftover rows are hidden rather than destroyed, ready for reuse on the next scroll.
    for (RowSlot& slot : pool_) {
        if (slot.bound >= 0) continue;
        const size_t index = ctx_->index_of(slot.id);
        const Element* row = ctx_->element_at(index);
        if (row && row->active) {
            ctx_->set_active_by_index(index, false);
            changed = true;
        }
    }
    origin_ = origin;
    return changed;
}

// Computes the row's screen rectangle and z, then does the least work that gets its content there.
// The return value tells whether the rectangle or z differed from before, not whether layout ran.
bool VirtualList::place_row(RowSlot& slot, glm::vec2 origin, float w) {
    const Element* c = ctx_->find_element(container_);
    Element* row = ctx_->find_element(slot.id);
    if (!c || !row || slot.bound < 0) return false;
    const int item = slot.bound;
    float sy = 0.0f;
    if (const ScrollTrait* s = ctx_->try_trait<ScrollTrait>(container_)) sy = s->offset.y;
    const glm::vec2 pos{origin.x, origin.y + item_offset(item) - sy};
    const glm::vec2 size{w, item_height(item)};
    const int32_t z = c->computed_z + row->z_order;
    const glm::vec2 old_pos = row->computed_position;
    const bool resized = glm::length(size - row->computed_size) > 0.5f;
    const bool rez = z != row->computed_z;
    const glm::vec2 delta = pos - old_pos;
    const bool moved = glm::length(delta) > 0.01f;
    const bool changed = resized || rez || moved;
    row->computed_z = z;
    // Without children there is nothing to lay out, so the rectangle is written directly.
    if (!has_children(*row)) {
        row->computed_position = pos;
        row->computed_size = size;
        row->dirty = 0;
        return changed;
    }
    // The cheap path for plain scrolling: a settled row with the same size, z and width has its
    // children shifted by the delta instead of being laid out again.
    if (!slot.pending && !rez && !resized && slot.laid_out && near(slot.laid_out_width, w, 0.5f)) {
        if (moved) {
            row->computed_position = pos;
            ctx_->shift_subtree_positions(ctx_->index_of(slot.id), delta, 0, 0);
        }
        return changed;
    }
    row->computed_position = pos;
    row->computed_size = size;
    layout_row_content(slot, *row, w);
    row = ctx_->find_element(slot.id);
    // A stacked row with no active children collapses to height 0 in layout; a row not awaiting
    // measurement gets its known height back.
    if (row && !slot.pending && row->computed_size.y <= 0.0f) row->computed_size.y = item_height(item);
    return changed;
}

void VirtualList::layout_row_content(RowSlot& slot, Element& row_ref, float w) {
    const ElementId id = row_ref.id;
    const float inner = std::max(w - row_ref.padding.x - row_ref.padding.z, 0.0f);
    const bool vertical = config_.row_direction == RowCells::Stacked;
    // Stacked rows get a practically unlimited height so that content takes its natural size, from
    // which the row height is then derived. Horizontal rows stay within the fixed row height less
    // padding.
    const float height = vertical ? 1000000.0f
                                  : std::max(row_ref.computed_size.y - row_ref.padding.y - row_ref.padding.w, 0.0f);
    ctx_->layout_subtree_at_size(id, {inner, height});
    ++row_layouts_;
    Element* row = ctx_->find_element(id);
    if (!row) return;
    // The height is the distance from the row's top to the lowest edge of an active child. A row
    // at y = 100 with children ending at 130 and 164 becomes 64 high.
    if (vertical) {
        float bottom = row->computed_position.y;
        bool any = false;
        for (uint32_t c : row->children) {
            const Element* child = ctx_->element_at(c);
            if (!child || !child->active) continue;
            any = true;
            bottom = std::max(bottom, child->computed_position.y + child->computed_size.y);
        }
        row->computed_size.y = any ? bottom - row->computed_position.y : 0.0f;
    }
    // Children must draw above their row. A child below this level is raised together with its
    // whole subtree by one amount, which keeps the order inside it.
    const int32_t floor_z = row->computed_z + 1;
    const std::vector<uint32_t> children = row->children;
    for (uint32_t c : children) {
        const Element* child = ctx_->element_at(c);
        if (!child) continue;
        if (!vertical && !warned_fit_ && child->height.mode == Size::Mode::Fit) {
            warned_fit_ = true;
            log::write_line(log::Level::Warn,
                            "VirtualList: Fit-height cell in a Horizontal pool row is not async-collapse protected (row "
                            "height is fixed); use a fixed or Fill height for cells with async content");
        }
        if (child->computed_z < floor_z) raise_subtree(*ctx_, child->id, floor_z - child->computed_z, 0);
    }
    row = ctx_->find_element(id);
    if (!row) return;
    // Clears the flags that update() inspects; left set, they would make every frame look dirty
    // and repeat this layout.
    row->dirty = 0;
    row->subtree_layout_dirty = false;
    slot.laid_out = true;
    slot.laid_out_width = w;
}

// Asks the measure callback about each pending bound row and returns true if a height changed
// enough to need new placement. The caller must have checked that measure_func_ is set.
bool VirtualList::measure_pending(float dt) {
    bool changed = false;
    const float w = row_width();
    for (RowSlot& slot : pool_) {
        if (!slot.pending || slot.bound < 0 || slot.bound >= config_.item_count) continue;
        Element* row = ctx_->find_element(slot.id);
        if (!row) continue;
        const int item = slot.bound;
        // The callback must see content laid out at the current width, or it would report a height
        // for the wrong wrapping.
        if (has_children(*row) && !(slot.laid_out && near(slot.laid_out_width, w, 0.5f))) {
            layout_row_content(slot, *row, w);
            row = ctx_->find_element(slot.id);
            if (!row) continue;
        }
        const MeasureResult r = measure_func_(item, *row, w);
        row = ctx_->find_element(slot.id);
        if (row && row->computed_size.y <= 0.0f) row->computed_size.y = item_height(item);
        if (r.status == MeasureStatus::NotReady) {
            // Waiting time adds up over passes. At the timeout the row stops being pending and
            // stays at its current height, so one item that never loads cannot keep the list in
            // full passes.
            slot.waited += dt;
            if (slot.waited >= config_.measure_timeout) {
                log::write_line(log::Level::Warn, "VirtualList: block {} not ready after {}s; fixing at estimate {}", item,
                                config_.measure_timeout, item_height(item));
                slot.pending = false;
            }
            continue;
        }
        if (!std::isfinite(r.height) || r.height <= 0.0f) {
            log::write_line(log::Level::Warn, "VirtualList: measure_func returned invalid height {} for block {}; keeping estimate",
                            r.height, item);
            slot.pending = false;
            slot.waited = 0.0f;
            continue;
        }
        slot.pending = false;
        slot.waited = 0.0f;
        // A valid measurement restores the item's full force_rebind budget.
        rebind_counts_.erase(item);
        const float m = measured_[static_cast<size_t>(item)];
        if (m > 0.0f) {
            if (!near(m, r.height, 0.5f)) {
                record_height(item, r.height);
                changed = true;
            }
        } else {
            // A first measurement counts as a change when it moved the item's
            // own estimate, whatever estimate that was.
            if (record_height(item, r.height)) changed = true;
        }
    }
    return changed;
}

// Measures rows, applies the collected scroll correction and places rows again. It can have work
// without a new measurement, because update_item_height also adds to pending_adjust_ between
// passes. The result reports measured changes alone.
bool VirtualList::settle(float dt) {
    bool changed = false;
    if (variable() && measure_func_ && row_width() > 0.5f) changed = measure_pending(dt);
    if (!changed && pending_adjust_ == 0.0f) return false;
    // The extent is published before the correction, which is clamped against the trait's
    // max_offset.y.
    publish_scroll_content();
    if (pending_adjust_ != 0.0f) {
        const float adjust = pending_adjust_;
        // Reset before use, so the same correction is not applied again in the next pass.
        pending_adjust_ = 0.0f;
        if (ScrollTrait* s = ctx_->try_trait<ScrollTrait>(container_)) {
            const float old = s->offset.y;
            const float now = std::min(s->max_offset.y, std::max(0.0f, old + adjust));
            if (now != old) {
                s->offset.y = now;
                // Passes on what was left after clamping: offset 100 with a correction of 20 and a
                // maximum of 110 gives 10.
                scroll_by(*ctx_, container_, {0.0f, now - old});
            }
        }
    }
    for (RowSlot& slot : pool_) {
        if (slot.bound < 0) continue;
        const Element* row = ctx_->find_element(slot.id);
        if (row && row->active) place_row(slot, origin_, row_width());
    }
    return changed;
}

// The pool grows and does not shrink. New rows are excluded from the container's layout and start
// inactive; realise activates them once they have an item.
void VirtualList::grow_pool(size_t n) {
    while (pool_.size() < n) {
        Element e;
        e.width = Size::fixed(100.0f);
        e.height = Size::fixed(config_.item_height);
        e.z_order = 1;
        e.layout_excluded = true;
        e.active = false;
        e.trait_bits |= ElementFlag::LayoutContainer;
        e.direction =
            config_.row_direction == RowCells::Stacked ? LayoutDirection::Vertical : LayoutDirection::Horizontal;
        e.gap = config_.column_spacing;
        const ElementId id = ctx_->create(std::move(e), container_);
        // On failure the pool stays shorter than asked, which realise allows for.
        if (id == 0) return;
        if (create_func_) create_func_(*ctx_, id);
        const size_t index = ctx_->index_of(id);
        RowSlot slot;
        slot.id = id;
        slot.index = index == kNoIndex ? -1 : static_cast<int64_t>(index);
        pool_.push_back(slot);
    }
}

// Moves the offset at once, but rows follow on the next update(). In variable mode the target
// rests on estimates for items not yet measured, so it can shift as they are.
void VirtualList::scroll_to_index(int index, ScrollAlign align) {
    if (!initialised_) return;
    if (index < 0 || index >= config_.item_count) {
        log::write_line(log::Level::Warn, "VirtualList::scroll_to_index: index {} out of range [0, {})", index,
                        config_.item_count);
        return;
    }
    const Element* c = ctx_->find_element(container_);
    ScrollTrait* s = ctx_->try_trait<ScrollTrait>(container_);
    if (!c || !s) return;
    const float viewport = c->computed_size.y - config_.padding_top - config_.padding_bottom;
    const float top = item_offset(index);
    const float h = item_height(index);
    const float cur = s->offset.y;
    float target = cur;
    switch (align) {
        case ScrollAlign::Nearest:
            // Moves as little as possible, and not at all if the item is fully in view. At offset
            // 100 with a viewport of 200, an item from 280 to 320 scrolls to 320 - 200 = 120.
            if (top < cur) {
                target = top;
            } else if (top + h > cur + viewport) {
                target = top + h - viewport;
            }
            break;
        case ScrollAlign::Start: target = top; break;
        // Leaves equal space above and below: top 500, height 40 and viewport 200 give 500 - 80 =
        // 420.
        case ScrollAlign::Center: target = top - (viewport - h) / 2.0f; break;
        default: break;
    }
    target = std::clamp(target, 0.0f, std::max(s->max_offset.y, 0.0f));
    if (std::fabs(target - cur) < 0.5f) return;
    s->offset.y = target;
    scroll_by(*ctx_, container_, {0.0f, target - cur});
    // update() compares rounded offsets, so a move from 9.6 to 10.4 would go unnoticed without
    // this flag.
    dirty_ = true;
}

}  // namespace ui2
