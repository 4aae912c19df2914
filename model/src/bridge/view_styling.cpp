/*
 * Applies the styling stored in a view's properties to a flowchart graph and works out the style
 * an element holds itself. Style text from the view, its elements and its relationships is
 * collected into a style sheet that is applied to the graph, and a second pass sets edge
 * animations. Both passes find edges through one list of positions in graph.edges, so the edges
 * must not be reordered between building that list and using it. Included values are read before
 * own ones throughout. Separate lookups read options from the view's directives and front matter.
 */
#include "model/bridge/view_styling.hpp"

#include "diagram/mermaid/label_spelling.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/style/model_text.hpp"
#include "diagram/style/resolved_style.hpp"
#include "diagram/style/style_json.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/flow_export.hpp"
#include "util/text.hpp"

#include "util/json.hpp"

#include <array>
#include <cmath>
#include <span>
#include <unordered_map>

namespace diagram {

namespace {

// nullopt means there is no front matter, which differs from front matter that is present but
// empty. The returned view points into the map, so the map must outlive it and stay unmodified.
std::optional<std::string_view> front_matter_of(const model::PropertyMap* properties) {
    if (!properties) return std::nullopt;
    auto it = properties->find(std::string_view("mermaid_front_matter"));
    if (it == properties->end()) return std::nullopt;
    return std::string_view(it->second);
}

}  // namespace

std::vector<text::MermaidDirective> header_entries_of(const model::ResolvedView& view) {
    std::vector<text::MermaidDirective> out;
    if (!view.raw_directives) return out;
    out.reserve(view.raw_directives->size());
    for (const model::RawDirective& d : *view.raw_directives) {
        std::string_view t = d.text;
        // Only the leading marker is cut: "%%{init: {}}%%" becomes "{init: {}}%%". Text without
        // the marker is passed on as it is.
        if (t.substr(0, 2) == "%%") t.remove_prefix(2);
        out.push_back({d.id, std::string(t), false});
    }
    return out;
}

std::optional<std::string> lookup_front_matter_option(const model::PropertyMap* properties,
                                                      std::span<const text::MermaidDirective> entries,
                                                      std::string_view key) {
    const std::vector<std::string_view> texts = directive_texts(entries);
    return front_matter_option(texts, front_matter_of(properties), key);
}

std::optional<LayoutEngineRequest> requested_layout_engine(const model::PropertyMap* properties,
                                                           std::span<const text::MermaidDirective> entries,
                                                           DiagramType type) {
    const std::vector<std::string_view> texts = directive_texts(entries);
    return requested_layout_engine_from(texts, front_matter_of(properties), type);
}

std::vector<std::pair<std::string, std::string>> elk_layout_options(const model::PropertyMap* properties,
                                                                   std::span<const text::MermaidDirective> entries) {
    const std::vector<std::string_view> texts = directive_texts(entries);
    return elk_layout_options_from(texts, front_matter_of(properties));
}

}  // namespace diagram

namespace app::model_bridge {

namespace {

using diagram::StyleDefinition;

std::string_view prop(const model::PropertyMap& properties, std::string_view key) {
    return model::find_property(properties, key);
}

std::string_view view_prop(const model::ResolvedView& view, std::string_view key) { return view.property(key); }

const model::PropertyMap kNoProperties;

// Emits the non-empty fields in a fixed order, followed by the extra properties. with_fill is off
// for the default link style, where a fill is left out.
void append_pairs(const StyleDefinition& s, diagram::StyleDeclarations& out, bool with_fill) {
    if (with_fill && !s.fill.empty()) out.emplace_back("fill", s.fill);
    if (!s.stroke.empty()) out.emplace_back("stroke", s.stroke);
    if (!s.stroke_width.empty()) out.emplace_back("stroke-width", s.stroke_width);
    if (!s.color.empty()) out.emplace_back("color", s.color);
    if (!s.font_size.empty()) out.emplace_back("font-size", s.font_size);
    for (const auto& extra : s.extra) out.push_back(extra);
}

std::string& field_of(StyleDefinition& s, StyleField field) {
    switch (field) {
        case StyleField::Fill: return s.fill;
        case StyleField::Stroke: return s.stroke;
        case StyleField::StrokeWidth: return s.stroke_width;
        case StyleField::Color: return s.color;
    }
    // Reached only for a value outside the enum, so that the function still returns a valid
    // reference.
    return s.fill;
}

const std::string& field_of(const StyleDefinition& s, StyleField field) {
    // The cast allows one switch to serve both overloads. The non-const version only picks a field
    // and writes nothing, and the result is const again on return.
    return field_of(const_cast<StyleDefinition&>(s), field);
}

// Each row ties a style field to the flat property that can set it. The last value is is_length,
// which makes same_value and derived_style treat the text as a width and not as a colour.
constexpr std::array<StylePropertyRule, 4> kNodeRules{{
    {StyleField::Fill, "fill", false},
    {StyleField::Stroke, "stroke", false},
    {StyleField::StrokeWidth, "stroke_width", true},
    {StyleField::Color, "text_color", false},
}};

// Links use their own property keys for the same fields, and there is no row for a fill.
constexpr std::array<StylePropertyRule, 3> kLinkRules{{
    {StyleField::Stroke, "edge_color", false},
    {StyleField::StrokeWidth, "edge_width", true},
    {StyleField::Color, "edge_text_color", false},
}};

bool is_css_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Seconds of a "dash <duration> linear infinite" shorthand; 0 when unusable.
double animation_seconds_of(std::string_view text) {
    // The words may come in any order, but all three must be present, and any other token has to
    // be the duration. "linear dash 2s infinite" gives 2, while "dash 2s linear" gives 0 because
    // infinite is absent.
    bool dash = false, linear = false, infinite = false;
    double seconds = 0.0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_css_white(text[i])) ++i;
        if (i >= text.size()) break;
        std::size_t j = i;
        while (j < text.size() && !is_css_white(text[j])) ++j;
        const std::string_view token = text.substr(i, j - i);
        i = j;
        if (token == "dash") {
            dash = true;
        } else if (token == "linear") {
            linear = true;
        } else if (token == "infinite") {
            infinite = true;
        } else {
            if (token.empty() || token.back() != 's') return 0.0;
            // The longer suffix is tested first because "ms" also ends in s. "500ms" is cut to
            // "500" and divided by 1000, giving 0.5.
            const bool ms = token.size() >= 2 && token.substr(token.size() - 2) == "ms";
            const std::string_view number = token.substr(0, token.size() - (ms ? 2 : 1));
            const auto value = util::parse_float(number);
            // The check on seconds rejects a second duration: "dash 1s 2s linear infinite" gives
            // 0.
            if (!value || !std::isfinite(*value) || !(*value > 0.0f) || seconds != 0.0) return 0.0;
            seconds = static_cast<double>(*value);
            if (ms) seconds /= 1000.0;
        }
    }
    if (!(dash && linear && infinite)) return 0.0;
    return seconds;
}

// Returns a duration in seconds, or 0 for no animation. Empty, malformed or non-object data also
// gives 0.
double shape_data_animation(std::string_view shape_data) {
    if (shape_data.empty()) return 0.0;
    const nlohmann::json doc = nlohmann::json::parse(shape_data, nullptr, false, false);
    if (doc.is_discarded() || !doc.is_object()) return 0.0;
    // "animation" is looked at before "animate", so "slow" gives 50 even if "animate" is true. A
    // word other than these two falls through to the "animate" check.
    if (auto it = doc.find("animation"); it != doc.end() && it->is_string()) {
        if (it->get_ref<const std::string&>() == "fast") return 20.0;
        if (it->get_ref<const std::string&>() == "slow") return 50.0;
    }
    if (auto it = doc.find("animate"); it != doc.end()) {
        if ((it->is_string() && it->get_ref<const std::string&>() == "true") || (it->is_boolean() && it->get<bool>()))
            return 20.0;
    }
    return 0.0;
}

void start_animation(diagram::DiagramEdge& edge, const StyleDefinition& style) {
    std::string_view offset = style.get_property("stroke-dashoffset");
    // Cuts a "px" suffix before the number is parsed, so "300px" is read as 300.
    if (offset.size() > 1 && offset.substr(offset.size() - 2) == "px") offset.remove_suffix(2);
    const auto value = util::parse_float(offset);
    // An absent or unusable offset falls back to 900.
    edge.dash_offset = value && std::isfinite(*value) ? static_cast<double>(*value) : 900.0;
    // A moving dash offset shows only on a dashed line, so a pattern is supplied when the edge has
    // none. One set earlier, for example by a style sheet, is kept.
    if (!edge.style.stroke_dasharray) edge.style.stroke_dasharray = std::vector<float>{9.0f, 5.0f};
    if (edge.line_style == model::LineStyle::Solid) edge.line_style = model::LineStyle::Dashed;
}

// The largest size_t value, which cannot be a real position in a vector.
constexpr std::size_t kNoEdge = static_cast<std::size_t>(-1);

// Position in graph.edges of the edge drawn for each view relationship, or
// kNoEdge; looked up once for all style passes.
std::vector<std::size_t> relationship_edge_positions(const model::ResolvedView& view,
                                                     const app::EdgeRelationIndex& index,
                                                     const diagram::DiagramGraph& graph) {
    // The result runs parallel to view.relationships, with a slot even for null entries, so the
    // passes can use the same index i for both.
    std::vector<std::size_t> out(view.relationships.size(), kNoEdge);
    for (std::size_t i = 0; i < view.relationships.size(); ++i) {
        const model::Relationship* relationship = view.relationships[i];
        if (!relationship) continue;
        const auto id = index.edge_for_relationship(relationship->id);
        if (!id) continue;
        if (const diagram::DiagramEdge* edge = graph.find_edge(*id))
            out[i] = static_cast<std::size_t>(edge - graph.edges.data());
    }
    return out;
}

// Both passes are declared ahead because the public functions that call them stand before their
// definitions.
void style_sheet_pass(const model::ResolvedView& view, std::span<const std::size_t> edge_positions,
                      diagram::DiagramGraph& graph);
void animation_pass(const model::ResolvedView& view, std::span<const std::size_t> edge_positions,
                    diagram::DiagramGraph& graph);

}  // namespace

// An absent property, an empty one and text that cannot be read all give the same empty style, so
// callers need no error handling.
StyleDefinition style_from_property(const model::PropertyMap& properties, std::string_view key) {
    const std::string_view text = prop(properties, key);
    if (text.empty()) return {};
    return diagram::style_from_json_text(text).value_or(StyleDefinition{});
}

// Included classes come before the element's own, and duplicates are kept. The order matters in
// animation_pass, where a later class can overwrite values of an earlier one.
std::vector<std::string> css_classes_of(const model::PropertyMap& properties) {
    std::vector<std::string> out = model::parse_json_string_array(prop(properties, "included_css_classes"));
    std::vector<std::string> own = model::parse_json_string_array(prop(properties, "element_css_classes"));
    out.insert(out.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    return out;
}

// Builds one declaration list from three layers: included style, own style, then the flat
// properties. The flat ones are assigned last, so a non-empty "fill" property replaces a fill from
// either JSON style.
diagram::StyleDeclarations style_declarations_of(const model::PropertyMap& properties, bool is_edge) {
    StyleDefinition s = style_from_property(properties, "included_style_props");
    s.overlay(style_from_property(properties, "element_style_props"));
    auto flat = [&](std::string_view key, std::string& field) {
        const std::string_view v = prop(properties, key);
        // An empty flat property leaves the value from the JSON styles alone and does not clear
        // it.
        if (!v.empty()) field = std::string(v);
    };
    flat("fill", s.fill);
    if (is_edge) {
        flat("edge_color", s.stroke);
        flat("edge_width", s.stroke_width);
        flat("edge_text_color", s.color);
    } else {
        flat("stroke", s.stroke);
        flat("stroke_width", s.stroke_width);
        flat("text_color", s.color);
    }
    diagram::StyleDeclarations out;
    append_pairs(s, out, true);
    return out;
}

// Appends to rules without clearing them, so a caller can read included rules first and the view's
// own next into one list. Unusable entries are skipped one by one, while text that is not a JSON
// array adds nothing.
void read_class_style_rules(const model::ResolvedView& view, std::string_view key,
                            std::vector<diagram::ClassStyleRule>& rules) {
    const std::string_view text = view_prop(view, key);
    if (text.empty()) return;
    // ordered_json keeps the keys as written, so declarations stay in their source order. The
    // plain json type would sort them by name.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false, false);
    if (doc.is_discarded() || !doc.is_array()) return;
    for (const auto& item : doc) {
        if (!item.is_object()) continue;
        auto name = item.find("name");
        if (name == item.end() || !name->is_string()) continue;
        diagram::ClassStyleRule rule;
        rule.name = name->get<std::string>();
        for (auto it = item.begin(); it != item.end(); ++it) {
            // "name" identifies the rule and is not a declaration. Values that are not strings,
            // such as a bare number, are dropped.
            if (it.key() == "name" || !it.value().is_string()) continue;
            rule.declarations.emplace_back(it.key(), it.value().get<std::string>());
        }
        rules.push_back(std::move(rule));
    }
}

void apply_flowchart_style_sheet(const model::ResolvedView& view, const app::EdgeRelationIndex& index,
                                 diagram::DiagramGraph& graph) {
    style_sheet_pass(view, relationship_edge_positions(view, index, graph), graph);
}

namespace {

// Gathers class rules, node rules and link rules into one sheet and applies it in a single call at
// the end. Nodes are addressed by import name, links by their position in graph.edges.
void style_sheet_pass(const model::ResolvedView& view, std::span<const std::size_t> edge_positions,
                      diagram::DiagramGraph& graph) {
    diagram::FlowchartStyleSheet sheet;
    read_class_style_rules(view, "included_class_style_defs", sheet.class_rules);
    read_class_style_rules(view, "class_style_defs", sheet.class_rules);

    for (const model::Element* element : view.elements) {
        if (!element) continue;
        const std::string_view name = element->import_name();
        std::vector<std::string> classes = css_classes_of(element->properties);
        // If two elements share an import name, the class list of the first is kept. Their node
        // rules below are not merged and both go into the sheet.
        if (!classes.empty()) sheet.class_assignments.try_emplace(std::string(name), std::move(classes));
        diagram::StyleDeclarations pairs = style_declarations_of(element->properties, false);
        if (!pairs.empty()) {
            diagram::NodeStyleRule rule;
            rule.node = std::string(name);
            rule.declarations = std::move(pairs);
            sheet.node_rules.push_back(std::move(rule));
        }
    }

    const std::string_view default_text = view_prop(view, "link_style_default");
    const StyleDefinition default_style =
        default_text.empty() ? StyleDefinition{} : diagram::style_from_json_text(default_text).value_or(StyleDefinition{});
    diagram::StyleDeclarations default_pairs;
    append_pairs(default_style, default_pairs, false);
    // The default rule is added ahead of the rules for single edges and marked by is_default, as
    // index 0 alone would look like the first edge.
    if (!default_pairs.empty()) {
        diagram::LinkStyleRule rule;
        rule.index = 0;
        rule.is_default = true;
        rule.declarations = std::move(default_pairs);
        sheet.link_rules.push_back(std::move(rule));
    }

    for (std::size_t i = 0; i < view.relationships.size(); ++i) {
        const model::Relationship* relationship = view.relationships[i];
        if (!relationship) continue;
        // Classes are assigned by edge name, so an unnamed relationship gets none here. This
        // happens before the position check, so a named relationship contributes its classes even
        // when no edge is drawn for it.
        if (const std::string_view edge_name = prop(relationship->properties, "edge_name"); !edge_name.empty()) {
            std::vector<std::string> classes = css_classes_of(relationship->properties);
            if (!classes.empty()) sheet.class_assignments.try_emplace(std::string(edge_name), std::move(classes));
        }
        if (edge_positions[i] == kNoEdge) continue;
        diagram::StyleDeclarations pairs = style_declarations_of(relationship->properties, true);
        if (pairs.empty()) continue;
        diagram::LinkStyleRule rule;
        rule.index = edge_positions[i];
        rule.declarations = std::move(pairs);
        sheet.link_rules.push_back(std::move(rule));
    }
    diagram::apply_style_sheet(graph, sheet);
}

}  // namespace

void apply_edge_animations(const model::ResolvedView& view, const app::EdgeRelationIndex& index,
                           diagram::DiagramGraph& graph) {
    animation_pass(view, relationship_edge_positions(view, index, graph), graph);
}

namespace {

// Works out the full style of each drawn edge again, because the animation may come from a class,
// the default link style or the relationship itself. The layers are applied in that order, with
// the included style before the own one.
void animation_pass(const model::ResolvedView& view, std::span<const std::size_t> edge_positions,
                    diagram::DiagramGraph& graph) {
    std::vector<diagram::ClassStyleRule> rules;
    read_class_style_rules(view, "included_class_style_defs", rules);
    read_class_style_rules(view, "class_style_defs", rules);
    const std::string_view default_text = view_prop(view, "link_style_default");
    const StyleDefinition default_style =
        default_text.empty() ? StyleDefinition{} : diagram::style_from_json_text(default_text).value_or(StyleDefinition{});

    for (std::size_t i = 0; i < view.relationships.size(); ++i) {
        const model::Relationship* relationship = view.relationships[i];
        if (!relationship || edge_positions[i] == kNoEdge) continue;
        diagram::DiagramEdge* edge = &graph.edges[edge_positions[i]];
        // Invisible edges are left out, since animating them would have nothing to show.
        if (edge->line_style == model::LineStyle::Invisible) continue;
        StyleDefinition s;
        if (!rules.empty()) {
            // Classes are walked in the order the relationship lists them, then rules in
            // definition order, with later values overwriting earlier ones. For classes a and b, a
            // property set by both ends up with b's value even if b was defined first.
            for (const std::string& class_name : css_classes_of(relationship->properties))
                for (const diagram::ClassStyleRule& rule : rules)
                    if (rule.name == class_name)
                        for (const auto& [name, value] : rule.declarations) s.set_property(name, value);
        }
        s.overlay(default_style);
        s.overlay(style_from_property(relationship->properties, "included_style_props"));
        s.overlay(style_from_property(relationship->properties, "element_style_props"));

        const std::string_view animation = s.get_property("animation");
        // An "animation" style property settles the matter: the edge's shape data is then ignored,
        // even when the property yields no duration.
        if (!animation.empty()) {
            edge->animation = animation_seconds_of(animation);
            if (edge->animation > 0.0) {
                start_animation(*edge, s);
            } else if (animation != "none" && edge->line_style == model::LineStyle::Solid &&
                       !edge->style.stroke_dasharray) {
                edge->line_style = model::LineStyle::Dashed;
            }
            continue;
        }
        edge->animation = shape_data_animation(prop(relationship->properties, "mermaid_shape_data"));
        if (edge->animation > 0.0) start_animation(*edge, s);
    }
}

}  // namespace

// Sets edge curves, then the style sheet, then animations. The animation pass has to come last
// because it looks at the line style and dash pattern that the edge has by then, and fills them in
// only where needed.
void apply_flowchart_view_styles(const model::ResolvedView& view, const app::EdgeRelationIndex& index,
                                 diagram::DiagramGraph& graph) {
    const std::vector<diagram::text::MermaidDirective> entries = diagram::header_entries_of(view);
    const std::optional<std::string> front_matter_curve =
        diagram::lookup_front_matter_option(view.properties, entries, "flowchart.curve");
    // The first non-empty source wins: the view's own default curve, then the included default,
    // then the "flowchart.curve" option. If none is set, the curve stays empty.
    std::string curve(view_prop(view, "link_style_default_curve"));
    if (curve.empty()) curve = std::string(view_prop(view, "included_default_curve"));
    if (curve.empty() && front_matter_curve) curve = *front_matter_curve;

    const std::vector<std::size_t> edge_positions = relationship_edge_positions(view, index, graph);
    for (std::size_t i = 0; i < view.relationships.size(); ++i) {
        const model::Relationship* relationship = view.relationships[i];
        if (!relationship || edge_positions[i] == kNoEdge) continue;
        diagram::DiagramEdge* edge = &graph.edges[edge_positions[i]];
        // A curve already set on the edge takes precedence over the defaults from the view.
        if (!edge->interpolate.empty()) continue;
        // A curve stored on the relationship itself goes before the default for the whole diagram.
        const std::string_view own = prop(relationship->properties, "included_edge_curve");
        edge->interpolate = own.empty() ? curve : std::string(own);
    }
    style_sheet_pass(view, edge_positions, graph);
    animation_pass(view, edge_positions, graph);
}

// Compares by meaning, so two spellings of one value can match. An empty value equals only another
// empty one.
bool StylePropertyRule::same_value(std::string_view a, std::string_view b) const {
    if (a == b) return true;
    if (a.empty() || b.empty()) return false;
    if (is_length) return diagram::parse_stroke_width(a) == diagram::parse_stroke_width(b);
    // Colours are resolved through a temporary "fill" declaration, whichever field they belong to.
    // If either text gives no fill, differing texts count as different.
    const diagram::ResolvedStyle ra(diagram::StyleDeclarations{{"fill", std::string(a)}});
    const diagram::ResolvedStyle rb(diagram::StyleDeclarations{{"fill", std::string(b)}});
    return ra.fill && rb.fill && *ra.fill == *rb.fill;
}

std::span<const StylePropertyRule> node_style_rules() noexcept { return kNodeRules; }
std::span<const StylePropertyRule> link_style_rules() noexcept { return kLinkRules; }

// Returns the element's own style with its flat properties folded in. base is used only for
// comparison and is not merged into the result: if base has a red stroke and the flat stroke is
// the same red, an empty own stroke stays empty.
StyleDefinition derived_style(const model::PropertyMap& properties, std::span<const StylePropertyRule> rules,
                              const StyleDefinition& base) {
    StyleDefinition r = style_from_property(properties, "element_style_props");
    for (const StylePropertyRule& rule : rules) {
        const std::string_view v = prop(properties, rule.key);
        if (v.empty()) continue;
        std::string c;
        if (rule.is_length) {
            const float x = diagram::parse_float_or(v, 0.0f);
            // A negative width leaves c empty, which clears a width in the own style below. Text
            // that is not a number is read as 0.
            if (!(x < 0.0f)) c = diagram::mermaid::format_compact_number(x) + "px";
        } else {
            c = diagram::color_to_style_text(diagram::parse_color_or_transparent(v));
        }
        std::string& a = field_of(r, rule.field);
        const std::string& b = field_of(base, rule.field);
        if (!a.empty()) {
            // An own value that already means the same is left untouched, so its original spelling
            // survives.
            if (!rule.same_value(a, c)) a = c;
        } else if (!rule.same_value(b, c)) {
            a = c;
        }
    }
    return r;
}

StyleDefinition element_style_of(const model::Element& element) {
    // The included style serves as the base, so the result holds what the element adds to or
    // changes from it.
    return derived_style(element.properties, kNodeRules, style_from_property(element.properties, "included_style_props"));
}

}  // namespace app::model_bridge
