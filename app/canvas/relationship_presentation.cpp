/*
 * Reads and writes how relationships and elements are drawn, using their properties, kind and
 * label. An empty property means that the default of the kind applies, so setters write an empty
 * value where the default already fits. A use-case relation is recognised from line style and end
 * arrow together with a stereotype, which is either a label prefix or an entry in the
 * "stereotypes" list. The setters keep whichever of these two places the relationship already
 * uses.
 */
#include "app/canvas/relationship_presentation.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/flow_style.hpp"

namespace app {

namespace {

using model::Arrowhead;
using model::LineStyle;

constexpr std::string_view kExtend = "<<extend>>";
constexpr std::string_view kInclude = "<<include>>";
// The guillemets are written as UTF-8 bytes. The literal is split because the "e" of "extend" is a
// hex digit and would otherwise be read as part of the escape before it.
constexpr std::string_view kExtendGuillemets = "\xC2\xAB" "extend\xC2\xBB";
constexpr std::string_view kIncludeGuillemets = "\xC2\xAB" "include\xC2\xBB";

// In the order they are tried.
constexpr std::array<std::string_view, 4> kPrefixes{kExtend, kInclude, kExtendGuillemets, kIncludeGuillemets};

bool is_extend(std::string_view prefix) noexcept { return prefix == kExtend || prefix == kExtendGuillemets; }

bool is_relation_stereotype(const std::string& entry) { return entry == "include" || entry == "extend"; }

// A missing property and an empty one look the same here, and both give the default for the
// relationship kind.
LineStyle line_style_of(const model::Relationship& relationship) {
    const std::string_view stored = model::find_property(relationship.properties, "edge_line_style");
    return stored.empty() ? model::default_edge_style(relationship.kind).line_style : model::parse_line_style(stored);
}

Arrowhead arrow_of(const model::Relationship& relationship, std::string_view key, Arrowhead fallback) {
    const std::string_view stored = model::find_property(relationship.properties, key);
    return stored.empty() ? fallback : model::parse_arrowhead(stored);
}

Arrowhead end_arrow_of(const model::Relationship& relationship) {
    return arrow_of(relationship, "edge_arrow_type", model::default_edge_style(relationship.kind).arrow_type);
}

Arrowhead start_arrow_of(const model::Relationship& relationship) {
    return arrow_of(relationship, "edge_arrow_start", model::default_edge_style(relationship.kind).arrow_start);
}

// One end: erased while the kind's default already draws what is wanted,
// else a filled head or an explicit none.
void set_end_arrow(model::PropertyMap& properties, std::string_view key, Arrowhead kind_default, bool wanted) {
    // With a default of None, a wanted head is stored as "Filled" and an unwanted one is cleared.
    // With a default that has a head it is the reverse: wanted clears the property, unwanted
    // stores "None". A head shape stored earlier is not kept.
    if (wanted == (kind_default != Arrowhead::None)) {
        model::set_property(properties, key, "");
    } else {
        model::set_property(properties, key, wanted ? "Filled" : "None");
    }
}

// The "stereotypes" list with its relation entries set to the relation
// (the first kept and renamed, the rest removed) or all removed; false when
// it held none.
bool rewrite_relation_stereotypes(model::Relationship& relationship, UseCaseRelation relation) {
    std::vector<std::string> stereotypes =
        model::parse_json_string_array(model::find_property(relationship.properties, "stereotypes"));
    const auto first = std::find_if(stereotypes.begin(), stereotypes.end(), is_relation_stereotype);
    if (first == stereotypes.end()) return false;
    const bool keep = relation == UseCaseRelation::extend || relation == UseCaseRelation::include;
    std::vector<std::string> kept;
    kept.reserve(stereotypes.size());
    // For example include, x, extend set to extend gives extend, x; set to association it gives
    // just x. The first entry is recognised by its position, so it is renamed whichever of the two
    // words it held.
    for (auto it = stereotypes.begin(); it != stereotypes.end(); ++it) {
        if (it == first && keep) {
            kept.emplace_back(relation == UseCaseRelation::extend ? "extend" : "include");
        } else if (!is_relation_stereotype(*it)) {
            kept.push_back(std::move(*it));
        }
    }
    model::set_property(relationship.properties, "stereotypes", kept.empty() ? "" : model::to_json_string_array(kept));
    return true;
}

}  // namespace

// The returned text refers to the constant prefix, not to the label, so it stays valid after the
// label changes. No match gives a length of 0.
UseCaseStereotype match_use_case_stereotype(std::string_view label) noexcept {
    for (std::string_view prefix : kPrefixes) {
        if (label.starts_with(prefix)) return {prefix.size(), prefix};
    }
    return {};
}

// Drops one space at most after the prefix: "<<extend>> pay" gives "pay", and a second space would
// stay. The result is a view into the given label and must not outlive it.
std::string_view strip_use_case_stereotype(std::string_view label) noexcept {
    const UseCaseStereotype prefix = match_use_case_stereotype(label);
    if (prefix.length == 0) return label;
    std::string_view rest = label.substr(prefix.length);
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    return rest;
}

// Solid with a hollow triangle is a generalization. Dashed with a filled head is extend or
// include, but only if the label carries a prefix; every other combination is an association.
UseCaseRelation use_case_relation_from_style(LineStyle line_style, Arrowhead end_arrow, std::string_view label) noexcept {
    if (line_style != LineStyle::Dashed || end_arrow != Arrowhead::Filled) {
        return line_style == LineStyle::Solid && end_arrow == Arrowhead::HollowTriangle ? UseCaseRelation::generalization
                                                                                        : UseCaseRelation::association;
    }
    const UseCaseStereotype prefix = match_use_case_stereotype(label);
    if (prefix.length == 0) return UseCaseRelation::association;
    // Safe to treat as a two-way choice, since a matched prefix is one of the extend or include
    // forms.
    return is_extend(prefix.text) ? UseCaseRelation::extend : UseCaseRelation::include;
}

// The label is tried first. The stereotypes list is read only for a dashed line that gave no
// relation, whatever its end arrow, and its first include or extend entry decides.
UseCaseRelation use_case_relation_kind(const model::Relationship& relationship) {
    const LineStyle line_style = line_style_of(relationship);
    const UseCaseRelation relation =
        use_case_relation_from_style(line_style, end_arrow_of(relationship), relationship.label);
    if (relation != UseCaseRelation::association || line_style != LineStyle::Dashed) return relation;
    for (const std::string& entry :
         model::parse_json_string_array(model::find_property(relationship.properties, "stereotypes"))) {
        if (entry == "include") return UseCaseRelation::include;
        if (entry == "extend") return UseCaseRelation::extend;
    }
    return UseCaseRelation::association;
}

void set_use_case_relation_kind(model::Relationship& relationship, UseCaseRelation relation) {
    model::PropertyMap& properties = relationship.properties;
    switch (relation) {
        case UseCaseRelation::extend:
        case UseCaseRelation::include:
            relationship.kind = model::RelationshipKind::Dependency;
            model::set_property(properties, "edge_line_style", "Dashed");
            model::set_property(properties, "edge_arrow_type", "Filled");
            break;
        // The line style is cleared, so it comes from the default of Association, while the hollow
        // triangle is stored explicitly.
        case UseCaseRelation::generalization:
            relationship.kind = model::RelationshipKind::Association;
            model::set_property(properties, "edge_line_style", "");
            model::set_property(properties, "edge_arrow_type", "HollowTriangle");
            break;
        case UseCaseRelation::association:
            relationship.kind = model::RelationshipKind::Association;
            model::set_property(properties, "edge_line_style", "");
            model::set_property(properties, "edge_arrow_type", "");
            break;
    }
    model::set_property(properties, "edge_arrow_start", "");
    model::set_property(properties, "puml_edge_middle_glyph", "");

    // A real copy is needed: the stripped text is a view into the label, which is overwritten
    // below.
    const std::string rest(strip_use_case_stereotype(relationship.label));
    if (rewrite_relation_stereotypes(relationship, relation)) {
        // The relation lives in the stereotypes, not in the label.
        relationship.label = rest;
        return;
    }
    // The label is first reduced to the bare prefix, then the old text is put back behind it.
    // "<<include>> pay" becomes "<<extend>> pay" for extend and "pay" for association.
    relationship.label = relation == UseCaseRelation::extend    ? std::string(kExtend)
                         : relation == UseCaseRelation::include ? std::string(kInclude)
                                                                : std::string();
    set_use_case_label_text(relationship, rest);
}

// Replaces the text but keeps the present prefix in the form it was written. Empty text leaves the
// prefix without a trailing space. The new label is built separately first, so the text may be a
// view into the old one.
void set_use_case_label_text(model::Relationship& relationship, std::string_view text) {
    const UseCaseStereotype prefix = match_use_case_stereotype(relationship.label);
    std::string label(prefix.text);
    if (!label.empty() && !text.empty()) label += ' ';
    label += text;
    relationship.label = std::move(label);
}

// Bit 1 stands for a head at the end and bit 2 for one at the start, so both give 3. The values of
// ArrowDirection must match these bits because of the cast.
ArrowDirection relationship_arrow_direction(const model::Relationship& relationship) {
    const int end = end_arrow_of(relationship) != Arrowhead::None ? 1 : 0;
    const int start = start_arrow_of(relationship) != Arrowhead::None ? 2 : 0;
    return static_cast<ArrowDirection>(end | start);
}

// The defaults come from the present kind, so a later change of kind can alter the direction
// wherever a property was cleared here.
void set_relationship_arrow_direction(model::Relationship& relationship, ArrowDirection direction) {
    const int bits = static_cast<int>(direction);
    const model::EdgeStyleDefaults defaults = model::default_edge_style(relationship.kind);
    set_end_arrow(relationship.properties, "edge_arrow_type", defaults.arrow_type, (bits & 1) != 0);
    set_end_arrow(relationship.properties, "edge_arrow_start", defaults.arrow_start, (bits & 2) != 0);
}

// Stores the shape only when it differs from the element's default, so an element without a stored
// shape follows its component kind.
void set_element_node_shape(model::Element& element, model::NodeShape shape) {
    const bool is_default = shape == element.component_element_kind();
    model::set_property(element.properties, "node_shape", is_default ? std::string() : model::node_shape_name(shape));
}

void set_component_element_kind(model::Element& element, std::string_view kind) {
    // The default and the shape must be read before the kind is written, because the default
    // depends on it.
    const model::NodeShape old_default = element.component_element_kind();
    const std::string_view stored = model::find_property(element.properties, "node_shape");
    const model::NodeShape old_shape = stored.empty() ? old_default : model::parse_node_shape(stored);
    model::set_property(element.properties, "component_element_kind", kind);
    // An element that had its default shape moves to the new kind's default, while one with a
    // different shape keeps it. If the kept shape equals the new default, the stored value is
    // cleared.
    set_element_node_shape(element, old_shape == old_default ? element.component_element_kind() : old_shape);
}

}  // namespace app
