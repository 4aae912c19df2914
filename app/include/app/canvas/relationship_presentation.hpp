#pragma once

// How a relationship or element is presented, read from and written back to
// its stored properties. A value equal to the kind's default is erased, not
// stored.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/canonical_document.hpp"
#include "model/drawing_names.hpp"

namespace app {

// The relation a use-case link stands for; the numbers are stored.
enum class UseCaseRelation : std::int32_t { association = 0, extend = 1, include = 2, generalization = 3 };

// Which ends carry an arrowhead: bit 0 the target, bit 1 the source.
enum class ArrowDirection : std::int32_t { none = 0, target = 1, source = 2, both = 3 };

// The stereotype prefix a label begins with: "<<extend>>", "<<include>>" or
// their guillemet spellings. Length 0 and empty text when there is none.
struct UseCaseStereotype {
    std::size_t length = 0;
    std::string_view text;
};

UseCaseStereotype match_use_case_stereotype(std::string_view label) noexcept;
// The label after its prefix and one blank following it; unchanged without a prefix.
std::string_view strip_use_case_stereotype(std::string_view label) noexcept;

UseCaseRelation use_case_relation_from_style(model::LineStyle line_style, model::Arrowhead end_arrow,
                                             std::string_view label) noexcept;
// From the style properties (or the kind's defaults), the label, and for a
// dashed plain link the "stereotypes" list.
UseCaseRelation use_case_relation_kind(const model::Relationship& relationship);
void set_use_case_relation_kind(model::Relationship& relationship, UseCaseRelation relation);
// Replaces the label's text and keeps its prefix in its own spelling.
void set_use_case_label_text(model::Relationship& relationship, std::string_view text);

ArrowDirection relationship_arrow_direction(const model::Relationship& relationship);
// Changes only the arrowheads: the kind, and with it its line style and the
// glyphs of the ends it already draws, stay.
void set_relationship_arrow_direction(model::Relationship& relationship, ArrowDirection direction);

void set_element_node_shape(model::Element& element, model::NodeShape shape);
// A shape that followed the default keeps following it.
void set_component_element_kind(model::Element& element, std::string_view kind);

}  // namespace app
