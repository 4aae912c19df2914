/*
 * Turns an element's styling fields into the values used for drawing. An element's fill is first
 * packed into a RenderVisual, then joined with radii, border and shadow, and finally overlaid with
 * the current values of tweens registered for that element's id. Image fills can take a further
 * step that picks the texture, crops its uv and applies tint and fade. The functions keep no state
 * of their own; tween values are read from the context at each call.
 */
#include "ui2/element_renderer/visual.hpp"

#include <cmath>

#include "ui2/anim/animation.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"

namespace ui2 {

RenderVisual render_visual_of(const Visual& visual) {
    RenderVisual v;
    v.kind = visual.kind;
    v.color = visual.color;
    v.color2 = visual.params;
    v.texture = visual.texture;
    // An all-zero extra counts as unset, so both points keep their RenderVisual defaults. For
    // example, (0, 0, 1, 0) gives point0 (0, 0) and point1 (1, 0).
    if (visual.extra != glm::vec4(0.0f)) {
        v.point0 = glm::vec2(visual.extra.x, visual.extra.y);
        v.point1 = glm::vec2(visual.extra.z, visual.extra.w);
    }
    return v;
}

bool visual_visible(const RenderVisual& visual) noexcept {
    if (visual.kind == VisualKind::None) return false;
    // A gradient fading from transparent to opaque must still be drawn, so either colour's alpha
    // is enough.
    if (visual.kind == VisualKind::LinearGradient || visual.kind == VisualKind::RadialGradient) {
        return visual.color.a > 0.0f || visual.color2.a > 0.0f;
    }
    return visual.color.a > 0.0f;
}

CornerRadii corner_radii_of(const Element& element) noexcept {
    return CornerRadii{element.corner_radius.x, element.corner_radius.y, element.corner_radius.z,
                       element.corner_radius.w};
}

ResolvedStyle resolve_element_style(const UIContext* context, const Element& element) {
    ResolvedStyle s;
    // Arguments are matched by position, so their order must follow Visual's declaration.
    s.visual = render_visual_of(Visual{element.fill_kind, element.fill_params, element.fill_scale,
                                       element.panel_color, element.fill_extra, element.fill_strength,
                                       element.fill_texture});
    s.radii = corner_radii_of(element);
    s.border_width = element.border_width;
    s.border_color = element.border_color;
    s.border_sides = element.border_sides;
    s.shadow = glm::vec4(element.shadow_offset.x, element.shadow_offset.y, element.shadow_blur,
                         element.shadow_spread);
    s.shadow_color = element.shadow_color;

    // Each early return hands back the static style, so a null context, no registry or no entry
    // for this id simply means no animation.
    if (context == nullptr) return s;
    const auto* tweens = detail::find_context_object<ComponentRegistry<TweenSet>>(*context);
    if (tweens == nullptr) return s;
    const auto it = tweens->entries().find(element.id);
    if (it == tweens->entries().end()) return s;
    const TweenSet& set = it->second;
    // One animated value replaces all four corners, so differing static radii are lost while this
    // tween is present.
    if (const FloatTween* t = set.find_float(AnimChannel::CornerRadius)) {
        s.radii = CornerRadii{t->current, t->current, t->current, t->current};
    }
    if (const FloatTween* t = set.find_float(AnimChannel::BorderWidth)) s.border_width = t->current;
    // z is the blur slot of the packed shadow; offset and spread stay static.
    if (const FloatTween* t = set.find_float(AnimChannel::ShadowBlur)) s.shadow.z = t->current;
    if (const ColorTween* t = set.find_color(AnimChannel::PanelColor)) s.visual.color = t->current;
    if (const ColorTween* t = set.find_color(AnimChannel::BorderColor)) s.border_color = t->current;
    if (const ColorTween* t = set.find_color(AnimChannel::ShadowColor)) s.shadow_color = t->current;
    return s;
}

RenderVisual substitute_image_visual(const RenderVisual& visual, const ImageDrawState& image, const Rect& rect) {
    RenderVisual v = visual;
    if (image.load_state == ImageLoadStatus::Loading && image.loading_texture.valid()) v.texture = image.loading_texture;
    if (image.load_state == ImageLoadStatus::Failed && image.failed_texture.valid()) v.texture = image.failed_texture;
    // Both dimensions must be positive because the height is a divisor and a zero ratio would
    // break the crop maths.
    if (image.load_state == ImageLoadStatus::Ready && image.image_width > 0 && image.image_height > 0) {
        const float ai = static_cast<float>(image.image_width) / static_cast<float>(image.image_height);
        const float ae = rect.width / rect.height;
        switch (image.fit_mode) {
            case ImageFit::Cover:
                if (ai > ae) {
                    // uv holds offset then extent. A 200x100 image in a 100x100 rect has ai 2 and
                    // ae 1, so r is 0.5 and uv becomes (0.25, 0, 0.5, 1), the centred half.
                    const float r = ae / ai;
                    v.uv = glm::vec4((1.0f - r) / 2.0f, 0.0f, r, 1.0f);
                } else {
                    const float r = ai / ae;
                    v.uv = glm::vec4(0.0f, (1.0f - r) / 2.0f, 1.0f, r);
                }
                break;
            case ImageFit::FitWidth:
                // Crops top and bottom only when the image is proportionally taller than the rect;
                // otherwise the full texture is used.
                if (ai < ae) {
                    const float r = ai / ae;
                    v.uv = glm::vec4(0.0f, (1.0f - r) / 2.0f, 1.0f, r);
                } else {
                    v.uv = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
                }
                break;
            case ImageFit::FitHeight:
                if (ae < ai) {
                    const float r = ae / ai;
                    v.uv = glm::vec4((1.0f - r) / 2.0f, 0.0f, r, 1.0f);
                } else {
                    v.uv = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
                }
                break;
            default:
                break;
        }
    }
    // The tint replaces the incoming colour, including any tweened panel colour, so the fade must
    // be multiplied in afterwards.
    v.color = image.tint;
    if (image.fade_alpha < 1.0f) v.color.a *= image.fade_alpha;
    return v;
}

// The sine term keeps the result between 0.1 and 0.6 times opacity. As t grows the wave moves
// towards larger x, by 300 units per unit of t.
float shimmer_alpha(float t, float x, float opacity) noexcept {
    return (std::sin(3.0f * t - 0.01f * x) * 0.25f + 0.35f) * opacity;
}

}  // namespace ui2
