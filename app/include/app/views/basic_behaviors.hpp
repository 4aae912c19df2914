#pragma once

// The behaviours of documents whose canvas is not an editable node graph:
// sequence diagrams, gantt charts, images and read-only documents.

#include <optional>
#include <string>

#include "app/desktop/browser.hpp"
#include "app/views/view_behavior.hpp"

namespace app {

// Finds nothing, moves nothing, edits nothing; only sizes from its type.
class ReadOnlyViewBehavior final : public IDiagramViewBehavior {
public:
    ReadOnlyViewBehavior() = default;
    std::optional<InlineEditTarget> node_text_edit_target(const std::string&, bool, glm::vec2) const override {
        return std::nullopt;
    }
    std::optional<std::string> hit_test(glm::vec2) const override { return std::nullopt; }
    void set_node_position(const std::string&, glm::vec2, bool) override {}
    void snap_node_to_grid(const std::string&, bool, float) override {}
    std::optional<ContentBounds> content_bounds() const override { return std::nullopt; }

private:
    void* unused_ = nullptr;  // read by no operation
};

class SequenceViewBehavior final : public IDiagramViewBehavior {
public:
    explicit SequenceViewBehavior(AppState& app) : app_(&app) {}
    std::optional<InlineEditTarget> node_text_edit_target(const std::string&, bool, glm::vec2) const override {
        return std::nullopt;
    }
    // The first participant, in the diagram's order, whose head box or foot
    // box holds the point, edges included.
    std::optional<std::string> hit_test(glm::vec2 point) const override;
    void set_node_position(const std::string&, glm::vec2, bool) override {}
    void snap_node_to_grid(const std::string&, bool, float) override {}
    std::optional<ContentBounds> content_bounds() const override;

private:
    AppState* app_;
};

class GanttViewBehavior final : public IDiagramViewBehavior {
public:
    explicit GanttViewBehavior(AppState& app) : app_(&app) {}
    bool supports_node_properties() const override { return true; }
    std::optional<InlineEditTarget> node_text_edit_target(const std::string& node_key, bool has_point,
                                                          glm::vec2 point) const override;
    // The task whose first bar holds the point, edges included; bars are
    // tried in the chart's order.
    std::optional<std::string> hit_test(glm::vec2 point) const override;
    void set_node_position(const std::string&, glm::vec2, bool) override {}
    void snap_node_to_grid(const std::string&, bool, float) override {}
    std::optional<ContentBounds> content_bounds() const override;
    // The first link of the task with that id.
    std::optional<std::string> link_target_of(const std::string& id) const override;

private:
    AppState* app_;
};

class ImageViewBehavior final : public IDiagramViewBehavior {
public:
    explicit ImageViewBehavior(AppState& app) : app_(&app) {}
    std::optional<InlineEditTarget> node_text_edit_target(const std::string&, bool, glm::vec2) const override {
        return std::nullopt;
    }
    std::optional<std::string> hit_test(glm::vec2) const override { return std::nullopt; }
    void set_node_position(const std::string&, glm::vec2, bool) override {}
    void snap_node_to_grid(const std::string&, bool, float) override {}
    // The picture at the origin, when it has a width and a height.
    std::optional<ContentBounds> content_bounds() const override;

private:
    AppState* app_;
};

// Opens the node's link through the checked browser launcher: only http and
// https links reach it. False when the node has no link or it is refused.
bool open_node_link(const IDiagramViewBehavior& behavior, const std::string& id, const UrlLauncher& launcher);

}  // namespace app
