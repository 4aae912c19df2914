/*
 * Works out the colours, line widths and font sizes used to draw a class diagram from its style
 * definitions and inline colour specs. For a class, resolve_class_style lays the sources over one
 * another from general to specific, and a source that leaves a value out keeps the earlier one. An
 * inline spec passes through normalise_inline_color_spec, read_color_spec_parts and
 * color_spec_colors in turn. class_render_styles does this for a whole model and returns lists in
 * model order, and relation_layout_hints gives the layout one hint per relation.
 */
#include "diagram/classdiag/class_styles.hpp"

#include "diagram/classdiag/class_queries.hpp"
#include "diagram/css_color.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/arrow_direction.hpp"
#include "diagram/style/resolved_style.hpp"
#include "util/text.hpp"

#include <array>
#include <utility>

namespace diagram::parser::plantuml {
namespace {

bool starts_with_folded(std::string_view text, std::string_view lower) noexcept {
    return text.size() >= lower.size() && iequals_ascii(text.substr(0, lower.size()), lower);
}

bool equals_folded(std::string_view text, std::string_view lower) noexcept { return iequals_ascii(text, lower); }

// The leading # is optional here, so "#red" and "red" give the same colour. Blank text gives no
// colour and does not reach the parser.
std::optional<glm::vec4> spec_color(std::string_view text) {
    text = util::trim_ascii(text);
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    return parse_css_color(text, CssColorMode::HexOrName);
}

}  // namespace

// Splits at semicolons. A part without a known prefix counts as the background if it comes first
// and is ignored later on, so "#pink;line:red;line.bold" gives back "pink", line "red" and the
// Bold style. When a key is repeated, the last one wins.
ColorSpecParts read_color_spec_parts(std::string_view spec) {
    ColorSpecParts parts;
    if (spec.starts_with('#')) spec.remove_prefix(1);
    bool first = true;
    while (true) {
        const std::size_t end = spec.find(';');
        std::string_view part = util::trim_ascii(spec.substr(0, end));
        if (starts_with_folded(part, "line:")) {
            parts.line = part.substr(5);
        } else if (starts_with_folded(part, "line.")) {
            std::string_view style = part.substr(5);
            if (equals_folded(style, "dashed")) parts.line_style = ColorSpecLine::Dashed;
            else if (equals_folded(style, "dotted")) parts.line_style = ColorSpecLine::Dotted;
            else if (equals_folded(style, "bold")) parts.line_style = ColorSpecLine::Bold;
        } else if (starts_with_folded(part, "text:")) {
            parts.text = part.substr(5);
        } else if (starts_with_folded(part, "back:")) {
            parts.back = part.substr(5);
        } else if (first) {
            parts.back = part;
        }
        first = false;
        if (end == std::string_view::npos) break;
        spec.remove_prefix(end + 1);
    }
    return parts;
}

// A missing background stays an empty optional, while a missing line or text colour becomes alpha
// 0. Callers must therefore test the alpha of those two, and a fully transparent line colour reads
// as not given.
ColorSpecColors color_spec_colors(const ColorSpecParts& parts) {
    ColorSpecColors colors;
    colors.back = spec_color(parts.back);
    colors.line = spec_color(parts.line).value_or(glm::vec4(0.0f));
    colors.text = spec_color(parts.text).value_or(glm::vec4(0.0f));
    colors.line_style = parts.line_style;
    return colors;
}

}  // namespace diagram::parser::plantuml

namespace diagram::classdiag {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kSpotColors{{
    {"abstract", "#A9DCDF"},
    {"interface", "#B4A7E5"},
    {"enumeration", "#EB937F"},
    {"annotation", "#E3664A"},
    {"entity", "#ADD1B2"},
    {"protocol", "#F1F1F1"},
    {"struct", "#F1F1F1"},
    {"exception", "#D94321"},
    {"metaclass", "#CCCCCC"},
    {"stereotype", "#FF77FF"},
    {"dataclass", "#7E57C2"},
    {"record", "#FF8F00"},
    {"", "#ADD1B2"},
}};

// Leaves the field alone when the text is empty, does not parse or gives alpha 0, so a transparent
// colour cannot replace one set earlier.
void set_color(StyleColor& field, std::string_view text, CssColorMode mode) {
    if (text.empty()) return;
    std::optional<glm::vec4> color = parse_css_color(text, mode);
    if (color && color->a > 0.0f) field = {*color, true};
}

// "#" hex forms and colour names; no "rgb(" or "rgba(" forms.
StyleColor strict_color(std::string_view text) {
    const std::string_view trimmed = util::trim_ascii(text);
    // The three-letter test ignores case and covers both rgb( and rgba(.
    if (trimmed.empty() || (trimmed.size() >= 3 && parser::iequals_ascii(trimmed.substr(0, 3), "rgb")))
        return {};
    std::optional<glm::vec4> color = parse_css_color(trimmed, CssColorMode::Css);
    // Alpha is not tested, unlike in set_color, so a fully transparent colour still counts as set.
    return color ? StyleColor{*color, true} : StyleColor{};
}

// The first definition with the name wins. The pointer refers into the given span and lasts as
// long as its elements.
const StyleDefinition* find_definition(std::span<const ClassStyleDef> definitions, std::string_view name) {
    for (const ClassStyleDef& d : definitions)
        if (d.name == name) return &d.style;
    return nullptr;
}

}  // namespace

std::string_view spot_colour_of(std::string_view stereotype) noexcept {
    for (const auto& [name, color] : kSpotColors)
        if (name == stereotype) return color;
    return "#ADD1B2";
}

// Overwrites just the values the definition supplies in usable form, which lets
// resolve_class_style call it repeatedly with the later call winning. A stroke width or font size
// of zero or less is skipped.
void apply_style_value(const StyleDefinition& definition, ClassBoxStyle& style) {
    set_color(style.fill, definition.fill, CssColorMode::Css);
    set_color(style.stroke, definition.stroke, CssColorMode::Css);
    set_color(style.text_color, definition.color, CssColorMode::Css);
    if (!definition.stroke_width.empty()) {
        const float width = parse_stroke_width(definition.stroke_width);
        if (width > 0.0f) {
            style.stroke_width = width;
            style.stroke_width_set = true;
        }
    }
    std::string_view font_size = definition.font_size;
    if (font_size.ends_with("px")) font_size.remove_suffix(2);
    if (std::optional<std::int32_t> size = util::parse_int(font_size); size && *size > 0)
        style.font_size = style.label_font_size = *size;
}

// Rewrites the ## shorthand for borders into the semicolon form that read_color_spec_parts
// understands: "#pink##[dashed]green" becomes "#pink;line.dashed;line:green". A spec without ## or
// with an unclosed bracket comes back unchanged.
std::string normalise_inline_color_spec(std::string_view spec) {
    const std::size_t marks = spec.find("##");
    if (marks == std::string_view::npos) return std::string(spec);
    std::string out(util::trim_ascii_right(spec.substr(0, marks)));
    // With nothing before the marks, "##red" becomes "#;line:red"; its first part is then empty,
    // so no fill is set.
    if (out.empty()) out = "#";
    std::string_view after = spec.substr(marks + 2);
    if (after.empty()) return out;
    if (after.front() == '[') {
        const std::size_t close = after.find(']');
        if (close == std::string_view::npos) return std::string(spec);
        out += ";line.";
        out += after.substr(1, close - 1);
        after.remove_prefix(close + 1);
        if (after.empty()) return out;
    }
    out += ";line:";
    out += after;
    return out;
}

// Text that does not start with # is ignored. A transparent background is applied, but line and
// text colours need an alpha above 0 because 0 stands for absent.
void apply_inline_color_spec(std::string_view spec, ClassBoxStyle& style) {
    if (!spec.starts_with('#')) return;
    const std::string normalised = normalise_inline_color_spec(spec);
    const parser::plantuml::ColorSpecColors colors =
        parser::plantuml::color_spec_colors(parser::plantuml::read_color_spec_parts(normalised));
    if (colors.back) style.fill = {*colors.back, true};
    if (colors.line.a > 0.0f) style.stroke = {colors.line, true};
    if (colors.text.a > 0.0f) style.text_color = {colors.text, true};
    switch (colors.line_style) {
    case parser::plantuml::ColorSpecLine::Dashed: style.line_style = model::StrokePattern::Dashed; break;
    case parser::plantuml::ColorSpecLine::Dotted: style.line_style = model::StrokePattern::Dotted; break;
    // Bold is drawn as a width of 2 and leaves the line pattern as it was.
    case parser::plantuml::ColorSpecLine::Bold:
        style.stroke_width = 2.0f;
        style.stroke_width_set = true;
        break;
    default: break;
    }
}

// The order of the calls is the order of precedence: the default definition, included classes, the
// class's own css classes, the included style, its own style and last the inline suffix. Names
// without a definition are skipped.
ClassBoxStyle resolve_class_style(const ClassInfo& info, std::span<const ClassStyleDef> definitions) {
    ClassBoxStyle style;
    if (const StyleDefinition* d = find_definition(definitions, "default")) apply_style_value(*d, style);
    for (const std::string& name : info.included_css_classes)
        if (const StyleDefinition* d = find_definition(definitions, name)) apply_style_value(*d, style);
    for (const std::string& name : info.css_classes)
        if (const StyleDefinition* d = find_definition(definitions, name)) apply_style_value(*d, style);
    if (info.included_style) apply_style_value(*info.included_style, style);
    if (info.style) apply_style_value(*info.style, style);
    apply_inline_color_spec(info.raw_suffix, style);
    // The stereotype's colour is passed as the fallback for a spot without one of its own.
    if (info.spot) style.spot_color = info.spot->color_or(spot_colour_of(info.stereotype));
    return style;
}

// Entry i of each list belongs to entry i of the model's list, so nothing may be skipped while
// filling them. If two namespaces share an id, package_index keeps the first.
ClassRenderStyles class_render_styles(const ClassDiagramModel& model) {
    ClassRenderStyles styles;
    styles.class_styles.reserve(model.classes.size());
    for (const ClassInfo& info : model.classes) styles.class_styles.push_back(resolve_class_style(info, model.class_defs));
    styles.package_styles.reserve(model.namespaces.size());
    for (std::size_t k = 0; k < model.namespaces.size(); ++k) {
        const ClassNamespace& p = model.namespaces[k];
        styles.package_index.try_emplace(p.id, k);
        styles.package_styles.push_back({strict_color(p.fill), package_title(p), std::string(p.deployment_keyword())});
    }
    styles.note_colors.reserve(model.notes.size());
    for (const ClassNote& note : model.notes) styles.note_colors.push_back(strict_color(note.fill));
    return styles;
}

std::vector<RelationLayoutHint> relation_layout_hints(std::span<const ClassRelation> relations) {
    std::vector<RelationLayoutHint> hints;
    hints.reserve(relations.size());
    for (const ClassRelation& r : relations) {
        // An explicit direction hint decides by itself; how the relation was written counts when
        // there is none. A relation from a class to itself is not marked as backward.
        const bool hinted = direction_points_backward(r.direction_hint) ||
                            (r.direction_hint == EdgeDirectionHint::None && is_relation_written_reversed(r));
        hints.push_back({hinted && r.from != r.to, r.min_length});
    }
    return hints;
}

}  // namespace diagram::classdiag
