/*
 * Gives the node shape of a container keyword, and nullopt for words that are not container
 * keywords.
 */
#include "diagram/plantuml/container_shape.hpp"

#include "diagram/plantuml/keyword_tables.hpp"

namespace diagram::plantuml {

std::optional<model::NodeShape> container_kind_shape(std::string_view kind) noexcept {
    if (!is_container_keyword(kind)) return std::nullopt;
    return shape_of_keyword(kind);
}

}  // namespace diagram::plantuml
