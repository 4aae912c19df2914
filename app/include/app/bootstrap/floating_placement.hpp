#pragma once

// Where floating windows and popups go: kept inside the viewport, centred,
// or beside an anchor on the side with the most room. UI pixels, y down.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "ui2/rect.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct FontResources;

enum class PopupSide : std::int32_t { Above = 1, Below = 2, Left = 3, Right = 4 };

// Each axis apart: 0 for a negative coordinate, else at most
// max(0, viewport - size).
glm::vec2 clamp_to_viewport(glm::vec2 position, glm::vec2 size, glm::vec2 viewport);

// The top-left corner that centres size, never negative.
glm::vec2 center_in_viewport(glm::vec2 size, glm::vec2 viewport);

// The side with the most room for the popup and the gap; a tie goes to the
// earlier of below, right, above, left.
PopupSide choose_popup_side(const ui2::Rect& anchor, glm::vec2 viewport, glm::vec2 popup, float gap);

// The popup's top-left corner on the chosen side, centred along it and kept
// inside the viewport; centred in the viewport when it does not fit there
// (no other side is tried).
glm::vec2 place_beside_anchor(const ui2::Rect& anchor, glm::vec2 popup, glm::vec2 viewport, float gap);

// Gives the element a fixed size and the position and marks it for layout;
// an unknown id changes nothing.
void set_floating_geometry(ui2::UIContext& ui, std::uint32_t element, glm::vec2 size, glm::vec2 position);

// A 30 px bar "<id>_title_bar" under parent with its top corners rounded,
// holding the centred title "<id>_title" in the UI face at 13 px scaled.
// Returns (bar, title).
std::pair<std::uint32_t, std::uint32_t> build_dialog_title_bar(ui2::UIContext& ui, std::uint32_t parent,
                                                               std::string_view id, std::string title,
                                                               float radius, const FontResources& fonts);

}  // namespace app
