/*
 * Carries styling from stored properties of views, elements and relationships to a flowchart graph
 * and to the style statements printed for it. The readers return their results by value, whereas
 * the apply functions change the caller's graph in place and take an edge index to match
 * relationships with graph edges. For printing, a rule list for nodes or links is handed to
 * derived_style together with a base style, and the result holds what the object must declare on
 * its own.
 */
#pragma once

// Styling of a flowchart built from a model view: style keys, class rules,
// link rules, edge curves and animations, and the derived style a node or
// link prints.

#include "diagram/graph.hpp"
#include "diagram/style/front_matter_options.hpp"
#include "diagram/style/style_definition.hpp"
#include "diagram/style/style_sheet.hpp"
#include "model/canonical_document.hpp"
#include "model/edits/edge_relation_index.hpp"
#include "model/fields/resolved_view.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram {

// The view's header directives as header entries.
std::vector<text::MermaidDirective> header_entries_of(const model::ResolvedView& view);

// The optional result can tell a missing option from one whose text is empty.
std::optional<std::string> lookup_front_matter_option(const model::PropertyMap* properties,
                                                      std::span<const text::MermaidDirective> entries,
                                                      std::string_view key);
std::optional<LayoutEngineRequest> requested_layout_engine(const model::PropertyMap* properties,
                                                           std::span<const text::MermaidDirective> entries,
                                                           DiagramType type);
// A vector of pairs keeps its order and can repeat a key, which a map would not.
std::vector<std::pair<std::string, std::string>> elk_layout_options(const model::PropertyMap* properties,
                                                                   std::span<const text::MermaidDirective> entries);

}  // namespace diagram

namespace app::model_bridge {

diagram::StyleDefinition style_from_property(const model::PropertyMap& properties, std::string_view key);
std::vector<std::string> css_classes_of(const model::PropertyMap& properties);
diagram::StyleDeclarations style_declarations_of(const model::PropertyMap& properties, bool is_edge);
void read_class_style_rules(const model::ResolvedView& view, std::string_view key,
                            std::vector<diagram::ClassStyleRule>& rules);

void apply_flowchart_style_sheet(const model::ResolvedView& view, const app::EdgeRelationIndex& index,
                                 diagram::DiagramGraph& graph);
void apply_edge_animations(const model::ResolvedView& view, const app::EdgeRelationIndex& index,
                           diagram::DiagramGraph& graph);
// Curves, then the style rules, then the animations.
void apply_flowchart_view_styles(const model::ResolvedView& view, const app::EdgeRelationIndex& index,
                                 diagram::DiagramGraph& graph);

enum class StyleField : std::uint8_t { Fill, Stroke, StrokeWidth, Color };

// There are no default member values, so initialise a rule in full, in the order field, key,
// is_length; otherwise field and is_length can be left indeterminate.
struct StylePropertyRule {
    StyleField field;
    // Does not own its text: a string literal outlives the rule, a temporary std::string does not.
    std::string_view key;
    bool is_length;

    bool same_value(std::string_view a, std::string_view b) const;
};

// The span refers to rules stored elsewhere; copying it copies no rules, and they cannot be
// changed through it.
std::span<const StylePropertyRule> node_style_rules() noexcept;
std::span<const StylePropertyRule> link_style_rules() noexcept;

// What the object's own style declaration must hold beyond `base`.
diagram::StyleDefinition derived_style(const model::PropertyMap& properties, std::span<const StylePropertyRule> rules,
                                       const diagram::StyleDefinition& base);
diagram::StyleDefinition element_style_of(const model::Element& element);

}  // namespace app::model_bridge
