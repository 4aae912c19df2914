/*
 * Keeps a history of visited views as two stacks: the last item of back_ is the current entry, and
 * the last item of forward_ is the next one to return to. A push drops the forward entries. Each
 * change raises generation_, except storing a viewport.
 */
#include "app/pipeline/view_history.hpp"

#include <algorithm>

namespace app {

void ViewNavigationHistory::push(ViewNavigationEntry entry) {
    if (back_.size() >= kMaxEntries) back_.erase(back_.begin());
    back_.push_back(std::move(entry));
    forward_.clear();
    ++generation_;
}

void ViewNavigationHistory::step_back() {
    if (back_.empty()) return;
    forward_.push_back(std::move(back_.back()));
    back_.pop_back();
    ++generation_;
}

void ViewNavigationHistory::step_forward() {
    if (forward_.empty()) return;
    back_.push_back(std::move(forward_.back()));
    forward_.pop_back();
    ++generation_;
}

void ViewNavigationHistory::truncate_to(std::int64_t n) {
    const auto keep = static_cast<std::size_t>(std::max<std::int64_t>(n, 0));
    if (keep >= back_.size()) return;
    // Moved newest first, so step_forward returns them in order: keeping 2 of A, B, C, D pushes D
    // and then C, and C comes back first.
    for (std::size_t i = back_.size(); i > keep; --i) forward_.push_back(std::move(back_[i - 1]));
    back_.resize(keep);
    ++generation_;
}

void ViewNavigationHistory::clear() {
    back_.clear();
    forward_.clear();
    ++generation_;
}

void ViewNavigationHistory::set_current_viewport(const ViewportState& viewport) {
    if (!back_.empty()) back_.back().viewport = viewport;
}

void ViewNavigationHistory::set_current_title(std::string title) {
    if (back_.empty()) return;
    back_.back().title = std::move(title);
    ++generation_;
}

const ViewNavigationEntry& ViewNavigationHistory::current() const noexcept {
    // Static, so the returned reference stays valid when there is no entry.
    static const ViewNavigationEntry kEmpty;
    return back_.empty() ? kEmpty : back_.back();
}

}  // namespace app
