#pragma once

// A list of any length shown in one scroll container; rows exist only for
// the realised window of items. This holds the item queries; row pooling
// and the per-frame pass live with the list's owner.

#include <cstdint>
#include <functional>
#include <string>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

struct VirtualListConfig {
    int32_t item_count = 0;
    float item_height = 0.0f;
};

// The characters [start, end) of text, both clamped into the text.
std::string default_item_text_range(const std::string& text, int start, int end);

class VirtualList {
public:
    using TextFunc = std::function<std::string(int)>;
    using TextRangeFunc = std::function<std::string(int, int, int)>;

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

    void set_text_func(TextFunc f) { text_func_ = std::move(f); }
    void set_text_range_func(TextRangeFunc f) { text_range_func_ = std::move(f); }
    void set_item_count(int n) { config_.item_count = n; }
    ElementId container() const noexcept { return container_; }

private:
    UIContext* ctx_;
    ElementId container_;
    VirtualListConfig config_;
    TextFunc text_func_;
    TextRangeFunc text_range_func_;
};

}  // namespace ui2
