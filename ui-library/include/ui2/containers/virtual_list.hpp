#pragma once

// A list of any length shown in one scroll container. Only the rows of the
// visible window (plus overscan) exist: a pool of row elements, created once
// and recycled, is bound to items, placed directly and hidden again. Heights
// are one fixed height or measured per item through a Fenwick tree.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"
#include "ui2/core/fenwick_tree.hpp"

namespace ui2 {

class UIContext;

// Row heights: all item_height, or each measured from its item.
enum class ItemHeights : int32_t { Fixed = 0, Measured = 1 };
// The cells of a row: side by side at the row height, or stacked at their
// content height.
enum class RowCells : uint8_t { SideBySide = 0, Stacked = 1 };

struct VirtualListConfig {
    int32_t item_count = 0;
    float item_height = 0.0f;
    float spacing = 0.0f;  // gap below every row
    int32_t overscan = 0;  // extra rows realised above and below the view
    float padding_left = 0.0f;
    float padding_top = 0.0f;
    float padding_right = 0.0f;
    float padding_bottom = 0.0f;
    ItemHeights height_mode = ItemHeights::Fixed;
    uint8_t anchor_scroll = 1;  // keep the first visible row in place when rows above change
    RowCells row_direction = RowCells::SideBySide;
    float column_spacing = 0.0f;
    float measure_timeout = 2.0f;  // seconds an item may answer NotReady
    float item_width = 0.0f;       // <= 0: the container's inner width
};

enum class MeasureStatus : uint8_t { Ready = 0, NotReady = 1 };

struct MeasureResult {
    MeasureStatus status = MeasureStatus::Ready;  // every value but NotReady counts as Ready
    float height = 0.0f;
};

// Where scroll_to_index puts the row: the least scroll that shows it, at the
// top, or centred. Other values leave the scroll as it is.
enum class ScrollAlign : int { Nearest = 0, Start = 1, Center = 2 };

struct RowSlot {
    ElementId id = 0;
    int64_t index = -1;  // dense index at creation; rows are looked up by id
    int32_t bound = -1;  // item shown, -1 unbound
    int32_t generation = 0;
    bool pending = false;
    float waited = 0.0f;
    bool laid_out = false;
    float laid_out_width = -1.0f;
};

// The characters [start, end) of text, both clamped into the text.
std::string default_item_text_range(const std::string& text, int start, int end);

class VirtualList {
public:
    using BindFunc = std::function<void(int, Element&)>;
    using MeasureFunc = std::function<MeasureResult(int, Element&, float)>;
    using CreateFunc = std::function<void(UIContext&, uint32_t)>;
    using TextFunc = std::function<std::string(int)>;
    using TextRangeFunc = std::function<std::string(int, int, int)>;

    static constexpr int kRebindBudget = 8;

    VirtualList(UIContext& ctx, ElementId container_id, const VirtualListConfig& config);
    virtual ~VirtualList();
    VirtualList(const VirtualList&) = delete;
    VirtualList& operator=(const VirtualList&) = delete;

    virtual int item_count() const;
    virtual float item_offset(int index) const;
    virtual float item_height(int index) const;
    // The realised window, including overscan; 0 and -1 when empty.
    virtual int first_index() const;
    virtual int last_index() const;
    virtual int index_at_offset(float y) const;
    virtual int item_text_length(int index) const;
    // The row element bound to the item, 0 when none.
    virtual ElementId element_for_index(int index) const;
    virtual int index_for_element(ElementId id) const;
    virtual std::string item_text(int index) const;
    virtual std::string item_text_range(int index, int start, int end) const;

    void set_bind_func(BindFunc f);
    void set_create_func(CreateFunc f) { create_func_ = std::move(f); }
    void set_text_func(TextFunc f) { text_func_ = std::move(f); }
    void set_text_range_func(TextRangeFunc f) { text_range_func_ = std::move(f); }
    void rebind_all();
    void set_item_count(int n);
    void scroll_to_index(int index, ScrollAlign align);
    // Once per frame after the context's layout pass; dt in seconds.
    void update(float dt);

    // Heights.
    float content_height() const;
    bool is_item_measured(int index) const;
    bool has_pending_measurements() const;
    void set_measure_func(MeasureFunc f) { measure_func_ = std::move(f); }
    void reset_heights();
    void set_item_width(float w);
    void set_estimated_height(float h);
    void set_initial_heights(const std::function<float(int)>& estimate);
    void invalidate_item(int index);
    void force_rebind(int index);
    void rebind(int index);
    void update_item_height(int index, float h);

    std::weak_ptr<char> liveness_token() const { return token_; }
    const std::vector<RowSlot>& pool() const noexcept { return pool_; }
    ElementId container() const noexcept { return container_; }
    bool initialised() const noexcept { return initialised_; }
    const VirtualListConfig& config() const noexcept { return config_; }
    // Rows whose content was laid out since construction.
    uint64_t row_layouts() const noexcept { return row_layouts_; }
    // The items in the viewport, both inclusive; 0 and -1 when empty.
    int first_visible() const noexcept { return first_visible_; }
    int last_visible() const noexcept { return last_visible_; }
    bool measuring() const noexcept { return measuring_; }

private:
    bool variable() const noexcept { return config_.height_mode == ItemHeights::Measured; }
    float row_width() const noexcept;
    void resize_heights();
    void unbind_all();
    bool record_height(int index, float h);
    void layout_pass(float vh, float scroll_y, float inner_width, float dt);
    void publish_scroll_content();
    void compute_window(float scroll_y, float vh);
    bool realise(float scroll_y);
    bool settle(float dt);
    bool measure_pending(float dt);
    bool place_row(RowSlot& slot, glm::vec2 origin, float w);
    void layout_row_content(RowSlot& slot, Element& row, float w);
    void grow_pool(size_t n);
    bool context_alive() const { return !ctx_token_.expired(); }

    UIContext* ctx_;
    std::weak_ptr<char> ctx_token_;
    std::shared_ptr<char> token_;
    ElementId container_;
    VirtualListConfig config_;
    BindFunc bind_func_;
    MeasureFunc measure_func_;
    CreateFunc create_func_;
    TextFunc text_func_;
    TextRangeFunc text_range_func_;

    std::vector<RowSlot> pool_;
    std::vector<int32_t> slot_map_;
    FenwickTree heights_;
    std::vector<float> measured_;
    int32_t generation_ = 0;
    int32_t anchor_index_ = 0;
    float pending_adjust_ = 0.0f;
    std::unordered_map<int32_t, int32_t> rebind_counts_;
    std::vector<int32_t> pending_rebinds_;

    bool initialised_ = false;
    bool dirty_ = true;
    bool measuring_ = false;
    int32_t window_first_ = 0;
    int32_t window_last_ = -1;
    int32_t first_visible_ = 0;
    int32_t last_visible_ = -1;
    int32_t prev_first_visible_ = 0;
    float pool_vh_ = -1.0f;
    float last_scroll_x_ = 0.0f;
    float last_scroll_y_ = 0.0f;
    float last_vh_ = -1.0f;
    float last_inner_width_ = 0.0f;
    glm::vec2 last_position_{0.0f};
    float inner_width_ = 0.0f;
    glm::vec2 origin_{0.0f};
    uint64_t seen_layouts_ = 0;
    bool seen_layouts_valid_ = false;
    uint64_t row_layouts_ = 0;
    bool warned_update_ = false;
    bool warned_fit_ = false;
};

}  // namespace ui2
