/*
 * Stores positions and sizes set by hand, in two separate maps keyed by name. Setters and erasers
 * raise changed_ when they alter an entry, and nothing here lowers it again.
 */
#include "diagram/interaction/generic_overrides.hpp"

namespace diagram::interaction {

namespace {

// A missing name and a stored (0,0) look the same to the caller.
glm::vec2 value_or_zero(const GenericOverrides::PointMap& map, std::string_view name) {
    const auto it = map.find(name);
    return it == map.end() ? glm::vec2{0.0f, 0.0f} : it->second;
}

// Reports whether there was an entry, so that erase_position and erase_size raise the flag only
// after a real removal.
bool erase(GenericOverrides::PointMap& map, std::string_view name) {
    const auto it = map.find(name);
    if (it == map.end()) return false;
    map.erase(it);
    return true;
}

}  // namespace

glm::vec2 GenericOverrides::position(std::string_view name) const { return value_or_zero(positions_, name); }

void GenericOverrides::set_position(std::string_view name, glm::vec2 position) {
    const auto it = positions_.find(name);
    if (it != positions_.end()) {
        // Setting the same position again must not count as a change.
        if (it->second == position) return;
        it->second = position;
    } else {
        // The name is copied into a string only here; lookups work on the view.
        positions_.emplace(std::string(name), position);
    }
    changed_ = true;
}

bool GenericOverrides::erase_position(std::string_view name) {
    if (!erase(positions_, name)) return false;
    changed_ = true;
    return true;
}

glm::vec2 GenericOverrides::size(std::string_view name) const { return value_or_zero(sizes_, name); }

void GenericOverrides::set_size(std::string_view name, glm::vec2 size) {
    const auto it = sizes_.find(name);
    if (it != sizes_.end()) {
        it->second = size;
    } else {
        sizes_.emplace(std::string(name), size);
    }
    changed_ = true;
}

bool GenericOverrides::erase_size(std::string_view name) {
    if (!erase(sizes_, name)) return false;
    changed_ = true;
    return true;
}

// The flag goes up even if both maps were already empty.
void GenericOverrides::clear() noexcept {
    positions_.clear();
    sizes_.clear();
    changed_ = true;
}

}  // namespace diagram::interaction
