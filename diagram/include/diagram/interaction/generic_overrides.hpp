#pragma once

// Positions and sizes the user fixed by hand, keyed by node name, with a
// flag that tells the owner a setter changed them since it last looked.

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "diagram/string_hash.hpp"

namespace diagram::interaction {

class GenericOverrides {
public:
    using PointMap = std::unordered_map<std::string, glm::vec2, StringHash, std::equal_to<>>;

    bool has_position(std::string_view name) const { return positions_.find(name) != positions_.end(); }
    // (0, 0) for a name without one; callers test has_position first.
    glm::vec2 position(std::string_view name) const;
    // Storing the value already held changes nothing, the flag included.
    void set_position(std::string_view name, glm::vec2 position);
    bool erase_position(std::string_view name);
    const PointMap& positions() const noexcept { return positions_; }

    bool has_size(std::string_view name) const { return sizes_.find(name) != sizes_.end(); }
    glm::vec2 size(std::string_view name) const;
    // Always marks the record changed, also for the value already held.
    void set_size(std::string_view name, glm::vec2 size);
    bool erase_size(std::string_view name);
    const PointMap& sizes() const noexcept { return sizes_; }

    // Marks the record changed even when it was empty.
    void clear() noexcept;
    bool empty() const noexcept { return positions_.empty() && sizes_.empty(); }
    bool changed() const noexcept { return changed_; }
    void clear_changed() noexcept { changed_ = false; }

private:
    PointMap positions_;
    PointMap sizes_;
    bool changed_ = false;
};

}  // namespace diagram::interaction
