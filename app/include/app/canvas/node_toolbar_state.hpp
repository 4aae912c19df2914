#pragma once

// The element ids of the floating toolbar over the canvas selection and of
// the menus it has open. Ids are the UI tree's; 0 is none.

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace ui2 {
class UIContext;
}

namespace app {

struct NodeToolbarState {
    std::uint32_t container = 0;
    std::uint32_t props_button = 0;  // Rename, or Properties
    std::uint32_t sources_button = 0;
    std::uint32_t delete_button = 0;
    std::uint32_t fill_button = 0;
    std::uint32_t stroke_button = 0;
    std::uint32_t shape_button = 0;
    std::uint32_t kind_button = 0;
    std::uint32_t align_button = 0;
    std::uint32_t align_popup = 0;  // 0 while the align menu is closed
    // What the open align menu was made for.
    std::uint64_t align_selection_revision = 0;
    std::string align_document_path;
    std::string align_view_id;
    std::uint32_t lock_button = 0;
    std::uint32_t shape_popup = 0;
    std::uint32_t kind_popup = 0;
    bool props_mode = false;        // the props button shows Properties
    bool props_mode_valid = false;  // false until the props button was labelled

    // The shown toolbar's laid-out rectangle holds the point, edges included.
    bool contains(const ui2::UIContext& ui, glm::vec2 point) const;
};

}  // namespace app
