#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/canonical_document.hpp"
#include "model/view_layout.hpp"
#include "model/view_trivia.hpp"

namespace model {

// Modes of the layout resets.
inline constexpr std::uint8_t kFullLayoutReset = 0;
inline constexpr std::uint8_t kSeededLayoutReset = 1;

// Computed (seeded by a layout run) or NotPersisted (transient).
bool is_provisional_origin(GeometryOrigin origin);

// Erases the node entries that the reset mode clears; a full reset of a
// Mixed view keeps seeded entries.
void erase_provisional_nodes(std::unordered_map<std::string, NodeLayout>& nodes, const View& view,
                             std::uint8_t mode);
// The same rule for edge entries, without the Mixed exception.
void erase_provisional_edges(std::unordered_map<std::string, EdgeLayout>& edges, std::uint8_t mode);

// The kind of object that a trivia target of this kind names.
ObjectKind trivia_target_object_kind(TriviaTarget kind);

}  // namespace model
