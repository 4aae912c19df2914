/*
 * Works out the space offered to a measurement and the final size of a container axis.
 * measure_constraint narrows the outer box by the element's own sizes and leaves the height open
 * where it is Fit. resolve_container_axis then turns content or available space into a size within
 * the limits, adding padding for Fit alone.
 */
#include "ui2/layout/sizing.hpp"

namespace ui2 {

glm::vec2 measure_constraint(const Element& e, float outer_w, float outer_h) noexcept {
    glm::vec2 a{outer_w, outer_h};
    // If neither axis is Fit, the outer box is passed on unchanged.
    if (e.width.mode == Size::Mode::Fit) {
        a.x = e.max_width >= 0.0f && e.max_width < outer_w ? e.max_width : outer_w;
        switch (e.height.mode) {
            case Size::Mode::Fixed: a.y = clamp_size(e.height.value, e.min_height, e.max_height); break;
            case Size::Mode::Fill: a.y = clamp_size(outer_h * e.height.value, e.min_height, e.max_height); break;
            case Size::Mode::Fit: a.y = kUnboundedExtent; break;
            default: a.y = outer_h; break;
        }
    } else if (e.height.mode == Size::Mode::Fit) {
        a.y = kUnboundedExtent;
        switch (e.width.mode) {
            case Size::Mode::Fixed: a.x = clamp_size(e.width.value, e.min_width, e.max_width); break;
            case Size::Mode::Fill: a.x = clamp_size(outer_w * e.width.value, e.min_width, e.max_width); break;
            default: a.x = outer_w; break;
        }
    }
    return a;
}

float resolve_container_axis(Size size, float min, float max, float available, float content,
                             float padding) noexcept {
    switch (size.mode) {
        case Size::Mode::Fit: return clamp_size(content + padding, min, max);
        case Size::Mode::Fill: return clamp_size(available * size.value, min, max);
        case Size::Mode::Fixed: return clamp_size(size.value, min, max);
        // Flex has no siblings to share with here, so it falls back to the minimum.
        default: return floor_size(min);
    }
}

}  // namespace ui2
