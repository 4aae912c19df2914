/*
 * Gives printable names for size modes and anchors, turns an anchor into pivot factors and holds
 * the counter behind type ids.
 */
#include <atomic>

#include "ui2/core/element.hpp"
#include "ui2/core/sparse_trait_storage.hpp"

namespace ui2 {

Element::Element(const Element&) = default;
Element::Element(Element&&) noexcept = default;
Element& Element::operator=(const Element&) = default;
Element& Element::operator=(Element&&) noexcept = default;
Element::~Element() = default;

const char* size_mode_name(Size::Mode mode) noexcept {
    switch (mode) {
        case Size::Mode::Fixed: return "Fixed";
        case Size::Mode::Fit: return "Fit";
        case Size::Mode::Fill: return "Fill";
        case Size::Mode::Flex: return "Flex";
        default: return "?";
    }
}

// The table follows the numeric order of Anchor, row by row, so a changed enum order needs the
// same change here.
const char* anchor_name(Anchor anchor) noexcept {
    static constexpr const char* kNames[] = {"TopLeft",    "TopCenter",  "TopRight",
                                             "MiddleLeft", "Center",     "MiddleRight",
                                             "BottomLeft", "BottomCenter", "BottomRight"};
    const auto v = static_cast<uint8_t>(anchor);
    return v < 9 ? kNames[v] : "Unknown";
}

// The column is v % 3 and the row v / 3, each halved. MiddleRight is 5, so column 2 and row 1 give
// (1.0, 0.5). A value of 9 or more gives (0, 0).
glm::vec2 anchor_factors(Anchor anchor) noexcept {
    const auto v = static_cast<uint8_t>(anchor);
    if (v >= 9) return {0.0f, 0.0f};
    return {static_cast<float>(v % 3) * 0.5f, static_cast<float>(v / 3) * 0.5f};
}

// The function-local static is set up on first use, so it is ready even when called during static
// initialisation.
std::atomic<uint32_t>& detail::type_id_counter() noexcept {
    static std::atomic<uint32_t> counter{0};
    return counter;
}

}  // namespace ui2
