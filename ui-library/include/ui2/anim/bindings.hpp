#pragma once

// Reactive bindings: an element property follows a function of reactive
// values, re-evaluated whenever a value it read last time changes. Each
// binding is an effect owned by the element and ends with it.

#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "ui2/anim/animation.hpp"
#include "ui2/core/element.hpp"

namespace ui2 {

class ReactiveContext;
class UIContext;

// The label's text (replaced and marked for layout on every evaluation);
// discarded when the element has no label.
void bind_text(UIContext& ctx, ElementId id, ReactiveContext& rctx, std::function<std::string()> fn);
// The label's colour override, through write_color_channel.
void bind_label_color(UIContext& ctx, ElementId id, ReactiveContext& rctx, std::function<glm::vec4()> fn);
// The element's active flag.
void bind_active(UIContext& ctx, ElementId id, ReactiveContext& rctx, std::function<bool()> fn);
// A float channel, through write_float_channel; a colour channel binds nothing.
void bind_float(UIContext& ctx, ElementId id, ReactiveContext& rctx, AnimChannel channel,
                std::function<float()> fn);
// A colour channel, through write_color_channel; a float channel binds nothing.
void bind_color(UIContext& ctx, ElementId id, ReactiveContext& rctx, AnimChannel channel,
                std::function<glm::vec4()> fn);

// In every form: the function runs once at once; an empty function throws
// std::bad_function_call out of that first run and nothing is kept. An id
// that names no element binds nothing (with a warning).

}  // namespace ui2
