#pragma once

// What a mixed view's links and group frames read of its parts: which graph
// node draws an element in which part, and where that node lies.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/seeding.hpp"
#include "diagram/string_hash.hpp"
#include "ui2/rect.hpp"

namespace app::detail {

// Element id to the index of the part that draws it.
using ElementPartIndex = std::unordered_map<std::string, std::size_t, diagram::StringHash, std::equal_to<>>;

// One map per part, in part order, from the part's node keys that have a
// graph node; of two keys of one element the smaller wins. A part without a
// graph gives an empty map; a valueless part throws std::bad_variant_access.
std::vector<ElementNodeMap> element_node_maps(const MixedState& mixed);

// Each element to the first part whose map holds it.
ElementPartIndex element_part_index(const std::vector<ElementNodeMap>& maps);

// The box of the element's node in that part's drawn layout; nothing when
// the part does not draw it.
std::optional<ui2::Rect> find_element_box(const MixedState& mixed, const std::vector<ElementNodeMap>& maps,
                                          std::size_t part, std::string_view element_id);

}  // namespace app::detail
