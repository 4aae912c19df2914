#pragma once

// The context's measure callback: text-bearing elements (labels, text inputs,
// buttons, toggles) measure their text in the element's font, image elements
// their natural size; anything else is not measured.

#include <optional>

#include <glm/vec2.hpp>

#include "ui2/core/context_services.hpp"
#include "ui2/core/element.hpp"
#include "ui2/layout/image_config.hpp"

namespace ui2 {
class UIContext;
class IUITextMeasure;
namespace text {
class TextLayoutEngine;
}
}  // namespace ui2

namespace ui2::runtime {

// None of the pointers is owned; the context and the text measure must outlive
// the callable. The layout engine may be null.
MeasureFunc make_measure_function(UIContext& context, IUITextMeasure& measure, text::TextLayoutEngine* engine);

std::optional<glm::vec2> measure_element(UIContext& context, IUITextMeasure& measure, Element& e,
                                         glm::vec2 available);
std::optional<glm::vec2> measure_image(const Element& e, const ImageConfig* image, glm::vec2 available) noexcept;

}  // namespace ui2::runtime
