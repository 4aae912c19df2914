#pragma once

#include <optional>
#include <string_view>

#include "diagram/graph_codes.hpp"

namespace diagram::plantuml {

// Node shape of a component container drawn without members, from its
// keyword: the shape the same keyword gives a declared element ("package"
// a plain box). No shape for "together" and for words that open no container.
std::optional<model::NodeShape> container_kind_shape(std::string_view kind) noexcept;

}  // namespace diagram::plantuml
