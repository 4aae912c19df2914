/*
 * Provides a concrete view behaviour whose queries find nothing and whose setters change nothing,
 * so a test derives from it and overrides just the calls it needs.
 */
#pragma once

// A view behaviour that answers nothing: tests override what they ask.

#include <optional>
#include <string>

#include "app/views/view_behavior.hpp"

namespace app::testing {

class StubViewBehavior : public IDiagramViewBehavior {
public:
    std::optional<InlineEditTarget> node_text_edit_target(const std::string&, bool, glm::vec2) const override {
        return std::nullopt;
    }
    std::optional<std::string> hit_test(glm::vec2) const override { return std::nullopt; }
    // Moves and snaps are dropped silently; a test that expects a new position must override
    // these.
    void set_node_position(const std::string&, glm::vec2, bool) override {}
    void snap_node_to_grid(const std::string&, bool, float) override {}
    std::optional<ContentBounds> content_bounds() const override { return std::nullopt; }
};

}  // namespace app::testing
