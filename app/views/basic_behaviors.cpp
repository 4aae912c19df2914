/*
 * Answers hits, bounds, edit targets and links for sequence, Gantt and image diagrams. The state
 * is looked up in app_ on each call, and hit tests, edit targets and link lookups return nothing
 * when another kind is active. Positions come from the layout and names or links from the model,
 * joined by id. open_node_link sits on top and works with any behaviour through link_target_of.
 */
#include "app/views/basic_behaviors.hpp"

#include <unordered_set>
#include <variant>

#include "app/app_state.hpp"
#include "app/views/content_bounds.hpp"
#include "ui2/assets/image_data.hpp"

namespace app {

namespace {

// All four edges count as inside: a box at x 10 with width 20 contains x 30. Where boxes touch or
// overlap, the first one tested wins.
bool contains(const ui2::Rect& rect, glm::vec2 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

}  // namespace

std::optional<std::string> SequenceViewBehavior::hit_test(glm::vec2 point) const {
    const auto* sequence = std::get_if<SequenceState>(&app_->diagram_state);
    if (sequence == nullptr) return std::nullopt;
    for (const diagram::sequence::ParticipantInfo& info : sequence->model.participants) {
        const diagram::layout::seqdiag::ParticipantBox* placed = sequence->layout.participant(info.id);
        // A participant of the model may have no box in the layout; it cannot be hit.
        if (placed == nullptr) continue;
        const diagram::layout::seqdiag::FootBox& foot = placed->foot_box;
        // The foot box, when there is one, stands for the same participant as the head.
        if (contains(ui2::Rect{placed->x, placed->y, placed->width, placed->height}, point) ||
            (foot.present && contains(ui2::Rect{foot.x, foot.y, foot.width, foot.height}, point))) {
            return info.id;
        }
    }
    return std::nullopt;
}

std::optional<ContentBounds> SequenceViewBehavior::content_bounds() const {
    return content_bounds_of(app_->diagram_state, app_->active_view_title);
}

std::optional<std::string> GanttViewBehavior::hit_test(glm::vec2 point) const {
    const auto* gantt = std::get_if<GanttState>(&app_->diagram_state);
    if (gantt == nullptr) return std::nullopt;
    std::unordered_set<std::string> seen;
    for (const diagram::layout::gantt::GanttSectionLayout& section : gantt->layout.sections) {
        for (const diagram::layout::gantt::GanttBarLayout& bar : section.bars) {
            // Just the first bar of a task id can be hit; later bars with that id are passed over.
            // node_text_edit_target takes the first bar too, so a hit and its editor agree on the
            // box.
            if (!seen.insert(bar.task_id).second) continue;
            if (contains(bar.box, point)) return bar.task_id;
        }
    }
    return std::nullopt;
}

std::optional<InlineEditTarget> GanttViewBehavior::node_text_edit_target(const std::string& node_key, bool,
                                                                         glm::vec2) const {
    const auto* gantt = std::get_if<GanttState>(&app_->diagram_state);
    if (gantt == nullptr) return std::nullopt;
    const diagram::layout::gantt::GanttBarLayout* found = nullptr;
    for (const auto& section : gantt->layout.sections) {
        for (const auto& bar : section.bars) {
            if (bar.task_id == node_key) {
                found = &bar;
                break;
            }
        }
        // The inner break leaves one section only, so the outer loop has to stop as well to keep
        // the first match.
        if (found != nullptr) break;
    }
    if (found == nullptr) return std::nullopt;
    // The bar's box is enough for an edit target: if the model has no task with this id, the
    // editor shows the id itself.
    std::string text = node_key;
    bool named = false;
    for (const auto& section : gantt->model.sections) {
        for (const auto& task : section.tasks) {
            if (task.id == node_key) {
                text = task.label;
                named = true;
                break;
            }
        }
        if (named) break;
    }
    const ui2::Rect& box = found->box;
    return InlineEditTarget{node_key, text, {box.x, box.y, box.width, box.height}, 0, InlineEditMode::gantt_task};
}

std::optional<ContentBounds> GanttViewBehavior::content_bounds() const {
    return content_bounds_of(app_->diagram_state, app_->active_view_title);
}

std::optional<std::string> GanttViewBehavior::link_target_of(const std::string& id) const {
    const auto* gantt = std::get_if<GanttState>(&app_->diagram_state);
    if (gantt == nullptr) return std::nullopt;
    for (const auto& section : gantt->model.sections) {
        for (const auto& task : section.tasks) {
            if (task.id != id) continue;
            // The first task with this id settles the answer, so one without links ends the
            // search. Of several links the first is used.
            if (task.links.empty()) return std::nullopt;
            return task.links.front().url;
        }
    }
    return std::nullopt;
}

std::optional<ContentBounds> ImageViewBehavior::content_bounds() const {
    const auto* image = std::get_if<ImageState>(&app_->diagram_state);
    if (image == nullptr || image->image == nullptr) return std::nullopt;
    const float width = static_cast<float>(image->image->display_width());
    const float height = static_cast<float>(image->image->display_height());
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(width > 0.0f) || !(height > 0.0f)) return std::nullopt;
    // An image starts at the origin, so its centre is half its size: 200x100 gives (100, 50).
    return ContentBounds{{width, height}, {width * 0.5f, height * 0.5f}, {0.0f, 0.0f}};
}

bool open_node_link(const IDiagramViewBehavior& behavior, const std::string& id, const UrlLauncher& launcher) {
    const std::optional<std::string> link = behavior.link_target_of(id);
    // False here means that the id has no link; otherwise the launcher call decides the result.
    if (!link) return false;
    return open_external_url_with(*link, launcher);
}

}  // namespace app
