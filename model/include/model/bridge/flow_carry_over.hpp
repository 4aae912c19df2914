#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/details.hpp"
#include "model/canonical_document.hpp"

namespace app::model_bridge {

// One property key with the two converters of one field of a record. The
// empty text stands for the field's default.
template <typename Record>
struct PropertyAccessor {
    std::string_view key;
    std::string (*to_text)(const Record& record);
    void (*from_text)(Record& record, std::string_view text);
};

// "component_container_kind", "stereotype".
extern const std::array<PropertyAccessor<diagram::ComponentContainerInfo>, 2> subgraph_container_accessors;
// "activity_role", "activity_lane_alias".
extern const std::array<PropertyAccessor<diagram::SubgraphActivityInfo>, 2> subgraph_activity_accessors;
extern const std::array<PropertyAccessor<diagram::EdgeActivityInfo>, 12> edge_property_accessors;
// The component range of the node table, then its activity range.
extern const std::array<PropertyAccessor<diagram::UmlElementInfo>, 6> node_component_accessors;
extern const std::array<PropertyAccessor<diagram::ActivityNodeInfo>, 14> node_activity_accessors;

struct MiddleGlyphWord {
    diagram::EdgeMiddleGlyph value;
    std::string_view word;
};
extern const std::array<MiddleGlyphWord, 4> middle_glyph_words;

// "#RRGGBB" of a coloured stroke and its line style word, per item.
std::string edge_strokes_to_text(std::span<const diagram::EdgeStroke> strokes);
std::vector<diagram::EdgeStroke> edge_strokes_from_text(std::string_view text);

diagram::EdgeActivityInfo edge_activity_info_from_properties(const model::PropertyMap& properties);
// A default record erases every key. Whether the map changed.
bool write_edge_activity_properties(model::Relationship& relationship, const diagram::EdgeActivityInfo& info);
bool is_default_edge_activity(const diagram::EdgeActivityInfo& info) noexcept;

// Null unless the element carries a container kind or an activity role.
std::unique_ptr<diagram::SubgraphDetail> subgraph_detail_from_properties(const model::PropertyMap& properties);
bool write_subgraph_detail_properties(model::Element& element, const diagram::SubgraphDetail* detail);

// Note, UML element or activity detail of an element's node; null for none.
std::unique_ptr<diagram::NodeDetail> node_detail_from_element(const model::Element& element);
// Sets the kind (Note or not) and every detail key; whether anything changed.
bool write_node_detail_properties(model::Element& element, const diagram::NodeDetail* detail);
bool set_note_link(model::Element& element, std::string_view relationship_id);

}  // namespace app::model_bridge
