#include "diagram/statediag/state_paint.hpp"

#include <algorithm>

#include "diagram/css_color.hpp"
#include "diagram/render/style_values.hpp"
#include "util/text.hpp"

namespace diagram::statediag {
namespace {

// A leading "#" is optional.
std::optional<glm::vec4> color_of(std::string_view text) {
    text = util::trim_ascii(text);
    if (text.empty()) return std::nullopt;
    return parse_css_color(text, CssColorMode::Lenient);
}

}  // namespace

std::unordered_set<std::string> collect_composite_names(const StateDiagramModel& model) {
    std::unordered_set<std::string> names;
    for (const CompositeInfo& c : model.composites) names.insert(c.id);
    return names;
}

PinKind pin_kind_of(const StateInfo& state) noexcept {
    if (state.kind != StateKind::EntryPoint && state.kind != StateKind::ExitPoint) return PinKind::None;
    if (state.stereotype == "inputPin" || state.stereotype == "outputPin") return PinKind::Pin;
    if (state.stereotype == "expansionInput" || state.stereotype == "expansionOutput") return PinKind::Expansion;
    return PinKind::None;
}

std::optional<StateGradient> state_fill_gradient(const StateInfo& state) {
    const std::string_view text = util::trim_ascii(state.fill);
    const std::size_t start = text.starts_with('#') ? 1 : 0;
    const std::size_t at = text.find_first_of("-|/\\", start);
    if (at == std::string_view::npos) return std::nullopt;
    const std::optional<glm::vec4> first = color_of(text.substr(0, at));
    const std::optional<glm::vec4> second = color_of(text.substr(at + 1));
    if (!first || !second) return std::nullopt;
    static constexpr std::string_view kSeparators = "-|/\\";
    return StateGradient{*first, *second, static_cast<Gradient>(kSeparators.find(text[at]) + 1)};
}

std::optional<glm::vec4> state_fill_color(const StateInfo& state) {
    if (const auto gradient = state_fill_gradient(state)) return gradient->first;
    return color_of(state.fill);
}

StatePaint resolve_state_paint(const StateInfo& state, const std::unordered_map<std::string, ClassDef>& class_defs,
                               const StatePaintDefaults& defaults) {
    render::StyleColors styled;
    for (const std::string& name : state.css_classes) {
        if (const auto it = class_defs.find(name); it != class_defs.end()) render::apply_style_colors(styled, it->second.style);
    }
    if (state.style) render::apply_style_colors(styled, *state.style);

    StatePaint paint;
    const std::optional<StateGradient> gradient = state_fill_gradient(state);
    std::optional<glm::vec4> fill = gradient ? std::optional<glm::vec4>(gradient->first) : color_of(state.fill);
    if (!fill) fill = styled.fill;
    paint.fill = fill.value_or(defaults.fill);
    if (const auto stroke = color_of(state.stroke)) paint.stroke = *stroke;
    else paint.stroke = styled.stroke.value_or(defaults.stroke);
    paint.text_color = render::resolve_text_color(styled.text_color, fill, defaults.text_color);
    paint.stroke_width = styled.stroke_width.value_or(0.0f);
    if (state.border_bold) paint.stroke_width = (paint.stroke_width > 0.0f ? paint.stroke_width : 1.5f) * 2.0f;
    paint.border_pattern = state.stroke_pattern;
    if (gradient) {
        paint.gradient_end = gradient->second;
        paint.gradient_direction = gradient->direction;
    }
    return paint;
}

ui2::Rect description_area(const ui2::Rect& box) noexcept {
    return {box.x + 5.0f, box.y + 32.0f, std::max(box.width - 10.0f, 0.0f), std::max(box.height - 38.0f, 0.0f)};
}

glm::vec2 description_line_origin(const ui2::Rect& area, float line_height, std::size_t line) noexcept {
    return {area.x, area.y + static_cast<float>(line) * (line_height + 2.0f)};
}

}  // namespace diagram::statediag
