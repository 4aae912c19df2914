/*
 * Works out how the elements, boundaries and relationships of a C4 diagram are drawn, in two
 * stages. The first gathers raw texts into slots, asking the most specific source first and the
 * most general last; a filled slot keeps its text, so the order of the calls is the precedence.
 * The second parses the slots into colours, thickness, shape and line style. The slots are string
 * views, so the texts they were filled from have to outlive them. collect_render_styles runs both
 * stages for a whole model and adds the legend.
 */
#include "diagram/c4/c4_styles.hpp"

#include <cmath>

#include "diagram/c4/c4_texts.hpp"
#include "diagram/css_color.hpp"
#include "util/text.hpp"

namespace diagram::c4 {

namespace {

// The first non-empty value wins: offered "red" and then "blue", an open slot ends as "red". An
// empty value changes nothing and leaves the slot open for the next source.
void fill(std::string_view& slot, std::string_view value) {
    if (slot.empty()) slot = value;
}

bool new_box_style(const C4DiagramModel& model) {
    return model.plantuml && model.plantuml->box_style == C4BoxStyle::NewStyle;
}

bool is_boundary_scope(C4TagScope scope) {
    return scope == C4TagScope::boundary || scope == C4TagScope::boundary_style;
}

std::optional<glm::vec4> color_of(std::string_view text, bool plantuml) {
    text = util::trim_ascii(text);
    // Blank text ends here as nullopt, so a slot that was not filled yields no colour and is not
    // handed to the parser.
    if (text.empty()) return std::nullopt;
    return parse_css_color(text, plantuml ? CssColorMode::Lenient : CssColorMode::Css);
}

bool is_true_word(std::string_view text) {
    // On all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the text becomes
    // empty. The min on the next line then keeps remove_prefix within the text.
    text = text.substr(0, text.find_last_not_of(" \t\r") + 1);
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r"), text.size()));
    if (text.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (util::ascii_lower(text[i]) != "true"[i]) return false;
    }
    return true;
}

}  // namespace

// In the new box style the two colours trade places: font_color "white" with bg_color "navy" gives
// a white fill and navy text, where the old style gives a navy fill and white text. The c4::
// prefix is needed because the member named fill hides the free function.
void C4StyleSlots::fill_missing(const C4ElementStyle& style, bool new_style) {
    c4::fill(fill, new_style ? style.font_color : style.bg_color);
    c4::fill(text, new_style ? style.bg_color : style.font_color);
    c4::fill(border, style.border_color);
    c4::fill(shadowing, style.shadowing);
    c4::fill(shape, style.shape_override);
    c4::fill(border_style, style.border_style);
    c4::fill(border_thickness, style.border_thickness);
}

// Merges the styles of that name whose scope is neither rel nor one of the two boundary scopes.
// Where several share the name, the earlier one in the list wins field by field. Without PlantUML
// data nothing changes.
void C4StyleSlots::apply_element_styles(const C4DiagramModel& model, std::string_view name) {
    if (!model.plantuml) return;
    const bool new_style = new_box_style(model);
    for (const C4TagStyle& tag : model.plantuml->tag_styles) {
        if (tag.scope == C4TagScope::rel || is_boundary_scope(tag.scope) || tag.name != name) continue;
        fill_missing(tag.style, new_style);
    }
}

void C4StyleSlots::apply_boundary_styles(const C4DiagramModel& model, std::string_view name) {
    if (!model.plantuml) return;
    const bool new_style = new_box_style(model);
    for (const C4TagStyle& tag : model.plantuml->tag_styles) {
        if (!is_boundary_scope(tag.scope) || tag.name != name) continue;
        fill_missing(tag.style, new_style);
    }
}

// The name under which a style for a whole kind is looked up. Database and queue variants share
// the name of their base kind, so SystemDb gives "system"; a kind not listed gives an empty name.
std::string_view element_kind_style_name(structure::C4ElementKind kind) noexcept {
    using enum structure::C4ElementKind;
    switch (kind) {
        case Person: return "person";
        case PersonExt: return "external_person";
        case System:
        case SystemDb:
        case SystemQueue: return "system";
        case SystemExt:
        case SystemDbExt:
        case SystemQueueExt: return "external_system";
        case Container:
        case ContainerDb:
        case ContainerQueue:
        case ContainerInstance:
        case ContainerDbInstance:
        case ContainerQueueInstance: return "container";
        case ContainerExt:
        case ContainerDbExt:
        case ContainerQueueExt: return "external_container";
        case Component:
        case ComponentDb:
        case ComponentQueue: return "component";
        case ComponentExt:
        case ComponentDbExt:
        case ComponentQueueExt: return "external_component";
        case InfrastructureNode:
        case InfrastructureNodeExt: return "node";
        default: return {};
    }
}

C4StyleSlots element_style_slots(const C4DiagramModel& model, const C4Element& element) {
    C4StyleSlots slots;
    // The element's own style goes first, then its tags from left to right, then the style of its
    // kind. With tags "a+b" a border colour set by both comes from a. Moving a call up raises its
    // precedence.
    slots.fill_missing(element.style, new_box_style(model));
    for (std::string_view tag : split_tag_list(element.tags)) slots.apply_element_styles(model, tag);
    slots.apply_element_styles(model, element_kind_style_name(element.kind));
    return slots;
}

C4StyleSlots boundary_style_slots(const C4DiagramModel& model, const C4Boundary& boundary) {
    using enum structure::C4BoundaryKind;
    C4StyleSlots slots;
    slots.fill_missing(boundary.style, new_box_style(model));
    const std::vector<std::string_view> tags = split_tag_list(boundary.tags);
    // Deployment nodes are kept among the boundaries but styled like elements: they take the
    // element scopes, fall back to "node", and return before the boundary scopes are asked.
    if (is_deployment_node_kind(boundary.kind)) {
        for (std::string_view tag : tags) slots.apply_element_styles(model, tag);
        slots.apply_element_styles(model, "node");
        return slots;
    }
    for (std::string_view tag : tags) slots.apply_boundary_styles(model, tag);
    if (boundary.kind == System) slots.apply_boundary_styles(model, "system");
    else if (boundary.kind == ContainerBoundary) slots.apply_boundary_styles(model, "container");
    else if (boundary.kind == Enterprise) slots.apply_boundary_styles(model, "enterprise");
    slots.apply_boundary_styles(model, "");
    slots.apply_element_styles(model, "boundary");
    return slots;
}

C4RelStyleSlots relationship_style_slots(const C4DiagramModel& model, const C4Relationship& relationship) {
    C4RelStyleSlots slots;
    slots.line_color = relationship.appearance.line_color;
    slots.text_color = relationship.appearance.text_color;
    // Without PlantUML data the relationship's own two colours are the whole answer, and line
    // style and thickness stay empty.
    if (!model.plantuml) return slots;
    const auto fill_from = [&](const C4RelStyle& style) {
        fill(slots.line_color, style.line_color);
        fill(slots.text_color, style.text_color);
        fill(slots.line_style, style.line_style);
        fill(slots.line_thickness, style.line_thickness);
    };
    // The outer loop runs over the tags, so the order of the relationship's tags decides first and
    // the order of the style list second. The diagram-wide rel_style_update comes after them and
    // fills what is still open.
    for (std::string_view tag : split_tag_list(relationship.tags)) {
        for (const C4TagStyle& style : model.plantuml->tag_styles) {
            if (style.scope == C4TagScope::rel && style.name == tag) fill_from(style.rel_style);
        }
    }
    fill_from(model.plantuml->rel_style_update);
    return slots;
}

C4ElementRenderStyle resolve_element_render_style(const C4StyleSlots& slots, bool plantuml) {
    C4ElementRenderStyle out;
    out.fill = color_of(slots.fill, plantuml);
    out.text = color_of(slots.text, plantuml);
    out.border = color_of(slots.border, plantuml);
    out.thickness = parse_positive_float(slots.border_thickness, 0.0f);
    out.shape = parse_box_shape(slots.shape);
    // Unset is kept apart from solid, so a caller can tell "nothing given" from a given style. Any
    // other non-empty text, "BoldLine()" included, ends as solid.
    if (slots.border_style.empty()) out.line = C4LineStyle::unset;
    else if (is_dashed_line(slots.border_style)) out.line = C4LineStyle::dashed;
    else if (is_dotted_line(slots.border_style)) out.line = C4LineStyle::dotted;
    else out.line = C4LineStyle::solid;
    out.shadow = is_true_word(slots.shadowing);
    return out;
}

C4ElementRenderStyle element_render_style(const C4DiagramModel& model, const C4Element& element) {
    // The colour mode follows model.notation, while filling the slots depends on whether
    // model.plantuml is present; the two are separate conditions.
    return resolve_element_render_style(element_style_slots(model, element), model.notation == C4Notation::PlantUml);
}

C4ElementRenderStyle boundary_render_style(const C4DiagramModel& model, const C4Boundary& boundary) {
    return resolve_element_render_style(boundary_style_slots(model, boundary), model.notation == C4Notation::PlantUml);
}

C4RelRenderStyle relationship_render_style(const C4DiagramModel& model, const C4Relationship& relationship) {
    const C4RelStyleSlots slots = relationship_style_slots(model, relationship);
    const bool plantuml = model.notation == C4Notation::PlantUml;
    C4RelRenderStyle out;
    out.line = color_of(slots.line_color, plantuml);
    out.text = color_of(slots.text_color, plantuml);
    out.thickness = parse_positive_float(slots.line_thickness, 0.0f);
    // At most one of these three flags is set, since no text matches two of the tests. Unlike for
    // boxes, an empty style and an unknown one look the same here.
    out.dashed = is_dashed_line(slots.line_style);
    out.dotted = is_dotted_line(slots.line_style);
    out.bold = is_bold_line(slots.line_style);
    return out;
}

// Entry i of each style list belongs to entry i of the matching model list, so a record must not
// be skipped or reordered here.
C4RenderStyles collect_render_styles(const C4DiagramModel& model) {
    C4RenderStyles out;
    out.elements.reserve(model.elements.size());
    for (const C4Element& element : model.elements) out.elements.push_back(element_render_style(model, element));
    out.boundaries.reserve(model.boundaries.size());
    for (const C4Boundary& boundary : model.boundaries) out.boundaries.push_back(boundary_render_style(model, boundary));
    out.relationships.reserve(model.relationships.size());
    for (const C4Relationship& r : model.relationships) out.relationships.push_back(relationship_render_style(model, r));
    out.legend = legend_entries(model);
    return out;
}

C4BoxShape parse_box_shape(std::string_view text) noexcept {
    // The prefix test accepts the call form, such as "SharpCornerShape()", whatever follows the
    // name; the short word has to match whole. Letter case counts and blanks are not trimmed.
    if (text.starts_with("SharpCornerShape") || text == "sharpCorner") return C4BoxShape::sharp;
    if (text.starts_with("RoundedBoxShape") || text == "roundedBox") return C4BoxShape::rounded;
    if (text.starts_with("EightSidedShape") || text == "eightSided") return C4BoxShape::eight_sided;
    return C4BoxShape::unset;
}

bool is_dashed_line(std::string_view text) noexcept { return text == "dashed" || text.starts_with("DashedLine"); }
bool is_dotted_line(std::string_view text) noexcept { return text == "dotted" || text.starts_with("DottedLine"); }
bool is_bold_line(std::string_view text) noexcept { return text == "bold" || text.starts_with("BoldLine"); }

float parse_positive_float(std::string_view text, float fallback) noexcept {
    const std::optional<float> value = util::parse_float(text);
    // Zero, negative numbers, infinities and NaN all give the fallback, as does text that does not
    // parse: "-2" gives the fallback, "1.5" gives 1.5.
    if (!value || !std::isfinite(*value) || !(*value > 0.0f)) return fallback;
    return *value;
}

}  // namespace diagram::c4
