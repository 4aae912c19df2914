#pragma once

#include "diagram/plantuml/sprites.hpp"
#include "diagram/render/viewport.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

// The sprite centred on `centre` (diagram units), target_height tall at most,
// as one rectangle per run of equal grey level.
void draw_sprite(ui2::IUIRenderContext& context, const parser::plantuml::SpriteDefinition& sprite,
                 const glm::vec4& color, int z, const RenderViewport& transform, glm::vec2 centre,
                 float target_height);

}  // namespace diagram::render
