#pragma once

// Back and forward history of the views visited in the active document.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/string_hash.hpp"

namespace app {

struct ViewportState {
    float zoom = 1.0f;
    float pan_x = 0.0f;
    float pan_y = 0.0f;
};

struct ViewNavigationEntry {
    std::string view_id;
    std::string title;
    ViewportState viewport;
};

class ViewNavigationHistory {
public:
    static constexpr std::size_t kMaxEntries = 32;

    // Drops the oldest entry when full; empties the forward list.
    void push(ViewNavigationEntry entry);
    void step_back();
    void step_forward();
    // Keeps the first n entries; the rest go to the forward list, the entry
    // at n last, so that a forward step returns to it.
    void truncate_to(std::int64_t n);
    void clear();
    // Does not count as a change.
    void set_current_viewport(const ViewportState& viewport);
    void set_current_title(std::string title);

    bool is_empty() const noexcept { return back_.empty(); }
    std::size_t size() const noexcept { return back_.size(); }
    bool can_go_back() const noexcept { return back_.size() > 1; }
    bool can_go_forward() const noexcept { return !forward_.empty(); }
    std::uint64_t generation() const noexcept { return generation_; }
    // An empty entry when the history is empty.
    const ViewNavigationEntry& current() const noexcept;
    const std::vector<ViewNavigationEntry>& back() const noexcept { return back_; }
    const std::vector<ViewNavigationEntry>& forward() const noexcept { return forward_; }

private:
    std::vector<ViewNavigationEntry> back_;     // last: the current entry
    std::vector<ViewNavigationEntry> forward_;  // last: the next forward target
    std::uint64_t generation_ = 0;
};

// The view history of the active document with the viewport last seen in
// each view.
struct ViewNavigationState {
    ViewNavigationHistory history;
    std::unordered_map<std::string, ViewportState, diagram::StringHash, std::equal_to<>> last_viewport_by_view;
    // Applied once by the canvas after the next layout; never set together
    // with the canvas's fit_pending.
    std::optional<ViewportState> pending_viewport;
};

}  // namespace app
