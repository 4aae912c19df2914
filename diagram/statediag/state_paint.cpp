/*
 * Turns a state's fill, stroke, classes and inline styles into the values needed to draw it.
 * resolve_state_style layers the style sources into one set of optional colours, state_draw_style
 * fills the gaps from the defaults and adds border and gradient, and resolve_state_paint copies
 * that into the paint struct. Text that does not parse as a colour counts as not set, so the layer
 * below it or the default shows through.
 */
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

// The names are copied, so the set stays usable while the caller changes the model.
std::unordered_set<std::string> collect_composite_names(const StateDiagramModel& model) {
    std::unordered_set<std::string> names;
    for (const CompositeInfo& c : model.composites) names.insert(c.id);
    return names;
}

// The stereotype counts only on entry and exit points; "inputPin" on a state of another kind gives
// None. The comparison is case-sensitive.
PinKind pin_kind_of(const StateInfo& state) noexcept {
    if (state.kind != StateKind::EntryPoint && state.kind != StateKind::ExitPoint) return PinKind::None;
    if (state.stereotype == "inputPin" || state.stereotype == "outputPin") return PinKind::Pin;
    if (state.stereotype == "expansionInput" || state.stereotype == "expansionOutput") return PinKind::Expansion;
    return PinKind::None;
}

// Splits a fill at its first separator, and both halves must be colours. "#red|blue" splits at
// index 4 into "#red" and "blue". If either half fails there is no gradient, and state_fill_color
// tries the whole text as one colour.
std::optional<StateGradient> state_fill_gradient(const StateInfo& state) {
    const std::string_view text = util::trim_ascii(state.fill);
    const std::size_t start = text.starts_with('#') ? 1 : 0;
    const std::size_t at = text.find_first_of("-|/\\", start);
    if (at == std::string_view::npos) return std::nullopt;
    const std::optional<glm::vec4> first = color_of(text.substr(0, at));
    const std::optional<glm::vec4> second = color_of(text.substr(at + 1));
    if (!first || !second) return std::nullopt;
    static constexpr std::string_view kSeparators = "-|/\\";
    // The position in kSeparators plus one becomes the enum value, so "-" gives 1, "|" 2, "/" 3
    // and "\" 4. The Gradient enumerators have to keep that order.
    return StateGradient{*first, *second, static_cast<Gradient>(kSeparators.find(text[at]) + 1)};
}

std::optional<glm::vec4> state_fill_color(const StateInfo& state) {
    if (const auto gradient = state_fill_gradient(state)) return gradient->first;
    return color_of(state.fill);
}

void apply_style_class(const std::unordered_map<std::string, ClassDef>& class_defs, std::string_view name,
                       render::StyleColors& colors) {
    if (const auto it = class_defs.find(std::string(name)); it != class_defs.end()) {
        render::apply_style_colors(colors, it->second.style);
    }
}

// Layers run from weakest to strongest: the "default" class, included classes, the state's own
// classes, its own fill, the included style and last its own style. Reordering these lines changes
// which source wins. A class name without a definition is passed over.
render::StyleColors resolve_state_style(const StateInfo& state,
                                        const std::unordered_map<std::string, ClassDef>& class_defs) {
    render::StyleColors colors;
    apply_style_class(class_defs, "default", colors);
    for (const std::string& name : state.included_css_classes) apply_style_class(class_defs, name, colors);
    for (const std::string& name : state.css_classes) apply_style_class(class_defs, name, colors);
    if (const std::optional<glm::vec4> own = state_fill_color(state)) colors.fill = *own;
    if (state.included_style) render::apply_style_colors(colors, *state.included_style);
    if (state.style) render::apply_style_colors(colors, *state.style);
    return colors;
}

StateDrawStyle state_draw_style(const StateInfo& state, const std::unordered_map<std::string, ClassDef>& class_defs,
                                const StatePaintDefaults& defaults) {
    const render::StyleColors styled = resolve_state_style(state, class_defs);
    StateDrawStyle style;
    style.fill = styled.fill.value_or(defaults.fill);
    // The state's own stroke beats any style, whereas its own fill can still be replaced by an
    // inline style.
    if (const std::optional<glm::vec4> stroke = color_of(state.stroke)) style.stroke = *stroke;
    else style.stroke = styled.stroke.value_or(defaults.stroke);
    // Against the state's own fill: without one the default text colour holds.
    style.text_color = render::resolve_text_color(styled.text_color, styled.fill, defaults.text_color);
    style.stroke_width = styled.stroke_width.value_or(0.0f);
    // The default width is used only for a bold border. With a default of 1.5, a bold state
    // without a styled width gets 3, and one styled with 2 gets 4. A state that is neither bold
    // nor styled gets 0.
    if (state.border_bold) style.stroke_width = 2.0f * styled.stroke_width.value_or(defaults.stroke_width);
    style.stroke_pattern = state.stroke_pattern;
    if (const std::optional<StateGradient> gradient = state_fill_gradient(state)) {
        style.gradient_end = gradient->second;
        style.gradient = gradient->direction;
    }
    return style;
}

StatePaint resolve_state_paint(const StateInfo& state, const std::unordered_map<std::string, ClassDef>& class_defs,
                               const StatePaintDefaults& defaults) {
    const StateDrawStyle style = state_draw_style(state, class_defs, defaults);
    StatePaint paint;
    paint.fill = style.fill;
    paint.stroke = style.stroke;
    paint.text_color = style.text_color;
    paint.stroke_width = style.stroke_width;
    paint.border_pattern = style.stroke_pattern;
    // Without a gradient both fields keep the values a new StatePaint starts with.
    if (style.gradient != Gradient::None) {
        paint.gradient_end = style.gradient_end;
        paint.gradient_direction = style.gradient;
    }
    return paint;
}

glm::vec2 description_line_origin(const ui2::Rect& area, float line_height, std::size_t line) noexcept {
    return {area.x, area.y + static_cast<float>(line) * (line_height + 2.0f)};
}

}  // namespace diagram::statediag
