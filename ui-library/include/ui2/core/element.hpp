#pragma once

// The element record of the retained UI tree and the small types it uses.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/render_context/types.hpp"

namespace ui2 {

using ElementId = uint32_t;
inline constexpr ElementId InvalidElementId = 0;

// Index value meaning "no element" in size_t interfaces.
inline constexpr size_t kNoIndex = static_cast<size_t>(-1);

// A width or height request.
// What a fill draws; every other non-zero value is a plain fill, textured
// when a texture is set.
enum class VisualKind : uint8_t { None = 0, Fill = 1, Image = 3, LinearGradient = 5, RadialGradient = 6 };

struct Size {
    enum class Mode : uint8_t { Fixed = 0, Fit = 1, Fill = 2, Flex = 3 };

    float value = 0.0f;
    Mode mode = Mode::Fixed;

    static constexpr Size fixed(float px) { return {px, Mode::Fixed}; }
    static constexpr Size fit() { return {0.0f, Mode::Fit}; }
    static constexpr Size fill(float fraction = 1.0f) { return {fraction, Mode::Fill}; }
    static constexpr Size flex(float weight = 1.0f) { return {weight, Mode::Flex}; }

    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Name of a size mode as the inspector shows it; "?" for unknown values.
const char* size_mode_name(Size::Mode mode) noexcept;

// Point of the parent's box from which an element's position is measured.
enum class Anchor : uint8_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    Center = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// Axis along which a layout container places its children; any value but
// Vertical lays them out in a row.
enum class LayoutDirection : uint8_t { Horizontal = 0, Vertical = 1 };

// Side of its target on which an anchored element is placed; Unset and
// unknown values place it below.
enum class AnchorSide : int32_t { Unset = 0, Above = 1, Below = 2, Left = 3, Right = 4 };

// "TopLeft" ... "BottomRight", "Unknown" for other values.
const char* anchor_name(Anchor anchor) noexcept;
// Factors applied to the parent's size; unknown values place like TopLeft.
glm::vec2 anchor_factors(Anchor anchor) noexcept;

// Bits of Element::dirty.
using DirtyFlags = uint8_t;
namespace Dirty {
inline constexpr DirtyFlags Layout = 1;
inline constexpr DirtyFlags Paint = 2;
inline constexpr DirtyFlags Created = 4;
inline constexpr DirtyFlags LayoutBelow = 8;
}  // namespace Dirty

// Element flags kept in trait_bits beside the trait bits.
namespace ElementFlag {
inline constexpr uint32_t Panel = 0x1;
inline constexpr uint32_t LayoutContainer = 0x2;
inline constexpr uint32_t SelectionScope = 0x4000;
inline constexpr uint32_t SelectsAllLabels = 0x8000;
inline constexpr uint32_t Focusable = 0x40000;
}  // namespace ElementFlag

// Wake bits.
namespace Wake {
inline constexpr uint8_t InputMotion = 1;
inline constexpr uint8_t ChildAwake = 2;
inline constexpr uint8_t Animation = 4;
}  // namespace Wake

// Bits of Element::once_warnings owned by the tree itself.
inline constexpr uint16_t kWarnedOverlayOnRoot = 0x4000;

struct Element {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    Element() = default;
    Element(const Element&);
    Element(Element&&) noexcept;
    Element& operator=(const Element&);
    Element& operator=(Element&&) noexcept;
    ~Element();

    ElementId id = 0;
    std::string name;
    int32_t parent = -1;
    std::vector<uint32_t> children;
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 offset{0.0f, 0.0f};
    Size width{100.0f, Size::Mode::Fixed};
    Size height{50.0f, Size::Mode::Fixed};
    float min_width = -1.0f;
    float max_width = -1.0f;
    float min_height = -1.0f;
    float max_height = -1.0f;
    glm::vec2 pivot{0.0f, 0.0f};
    Anchor anchor = Anchor::TopLeft;
    int32_t z_order = 0;
    glm::vec4 corner_radius{0.0f};
    glm::vec2 computed_position{0.0f, 0.0f};
    glm::vec2 computed_size{0.0f, 0.0f};
    int32_t computed_z = 0;
    bool active = true;
    bool visible = true;
    bool layout_excluded = false;
    bool overlay = false;
    bool interactable = false;
    bool clip_children = false;
    bool hide_focus_ring = false;
    float opacity = 1.0f;
    uint32_t trait_bits = 0;
    DirtyFlags dirty = Dirty::Layout | Dirty::Paint | Dirty::Created;
    std::vector<std::function<void()>> destroy_callbacks;
    uint16_t once_warnings = 0;
    uint16_t render_once_warnings = 0;
    uint8_t wake_bits = 0;
    uint16_t awake_children = 0;
    bool subtree_layout_dirty = false;
    glm::vec2 measure_input{0.0f, 0.0f};
    glm::vec2 measured_size{0.0f, 0.0f};
    bool measure_valid = false;
    glm::vec4 layout_state{0.0f};  // carried for the layout pass

    // Panel style (drawn while ElementFlag::Panel is set).
    VisualKind fill_kind = VisualKind::Fill;
    glm::vec4 fill_params{0.0f};       // read by the panel renderer only
    glm::vec2 fill_scale{1.0f, 1.0f};  // read by the panel renderer only
    glm::vec4 panel_color{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec4 fill_extra{0.0f};        // read by the panel renderer only
    float fill_strength = 1.0f;        // read by the panel renderer only
    TextureHandle fill_texture{};      // an image fill when valid
    float border_width = 0.0f;
    glm::vec4 border_color{0.0f};
    uint8_t border_sides = 15;
    glm::vec2 shadow_offset{0.0f, 0.0f};
    float shadow_blur = 0.0f;
    float shadow_spread = 0.0f;
    glm::vec4 shadow_color{0.0f, 0.0f, 0.0f, 0.5f};

    // Container layout (used while ElementFlag::LayoutContainer is set).
    LayoutDirection direction = LayoutDirection::Vertical;
    float gap = 0.0f;
    glm::vec4 padding{0.0f};  // left, top, right, bottom
    bool wrap = false;
    int32_t wrap_columns = 0;
    float wrap_line_gap = 0.0f;
    bool stack_pivot_main = false;
    uint8_t container_extra = 0;  // carried for the layout pass
};

}  // namespace ui2
