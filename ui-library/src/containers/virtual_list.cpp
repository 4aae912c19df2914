#include "ui2/containers/virtual_list.hpp"

#include <algorithm>
#include <cmath>

namespace ui2 {

std::string default_item_text_range(const std::string& text, int start, int end) {
    const int length = static_cast<int>(text.size());
    const int from = std::clamp(start, 0, length);
    const int to = std::clamp(end, from, length);
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

VirtualList::VirtualList(UIContext& ctx, ElementId container_id, const VirtualListConfig& config)
    : ctx_(&ctx), container_(container_id), config_(config) {}

VirtualList::~VirtualList() = default;

int VirtualList::item_count() const { return config_.item_count; }

float VirtualList::item_offset(int index) const { return static_cast<float>(index) * config_.item_height; }

float VirtualList::item_height(int) const { return config_.item_height; }

int VirtualList::first_index() const { return 0; }

int VirtualList::last_index() const { return -1; }

int VirtualList::index_at_offset(float y) const {
    if (config_.item_count <= 0 || !(config_.item_height > 0.0f)) return 0;
    const float at = std::floor(y / config_.item_height);
    if (!(at >= 0.0f)) return 0;
    return at >= static_cast<float>(config_.item_count) ? config_.item_count - 1 : static_cast<int>(at);
}

int VirtualList::item_text_length(int index) const {
    return text_func_ ? static_cast<int>(text_func_(index).size()) : 0;
}

ElementId VirtualList::element_for_index(int) const { return 0; }

int VirtualList::index_for_element(ElementId) const { return -1; }

std::string VirtualList::item_text(int index) const { return text_func_ ? text_func_(index) : std::string(); }

std::string VirtualList::item_text_range(int index, int start, int end) const {
    if (text_range_func_) return text_range_func_(index, start, end);
    return default_item_text_range(item_text(index), start, end);
}

}  // namespace ui2
