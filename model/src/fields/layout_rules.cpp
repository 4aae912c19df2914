/*
 * Decides by origin and reset mode which stored node and edge geometry a layout reset discards,
 * and maps trivia target kinds to object kinds. clear_seeded_layout applies the reset to one view
 * or to all of them, and both erase functions share the rule in reset_erases.
 */
#include "model/fields/layout_rules.hpp"

#include <array>

namespace model {
namespace {

// A full reset erases Computed and NotPersisted entries, a seeded one only Computed. Other modes
// erase nothing.
bool reset_erases(GeometryOrigin origin, std::uint8_t mode) {
    if (mode == kFullLayoutReset) return is_provisional_origin(origin);
    if (mode == kSeededLayoutReset) return origin == GeometryOrigin::Computed;
    return false;
}

template <class Map, class Erases>
void erase_entries(Map& map, Erases&& erases) {
    for (auto it = map.begin(); it != map.end();) {
        // Erasing invalidates the current iterator, so the loop continues from the one that erase
        // returns.
        it = erases(it->second.origin) ? map.erase(it) : std::next(it);
    }
}

constexpr std::uint8_t kElement = static_cast<std::uint8_t>(ObjectKind::element);
constexpr std::uint8_t kRelation = static_cast<std::uint8_t>(ObjectKind::relation);
constexpr std::uint8_t kStream = static_cast<std::uint8_t>(ObjectKind::stream);
constexpr std::uint8_t kNone = static_cast<std::uint8_t>(ObjectKind::none);

// Indexed by target kind 0..24; every kind above names no object.
constexpr std::array<std::uint8_t, 25> kTargetObjectKinds = {
    kNone,     kNone,    kNone,     kNone,    kNone,    kStream,  kNone,    kStream,   kElement,
    kRelation, kElement, kRelation, kElement, kElement, kElement, kRelation, kStream,  kElement,
    kStream,   kElement, kElement,  kElement, kStream,  kNone,    kStream,
};

}  // namespace

bool is_provisional_origin(GeometryOrigin origin) {
    return origin == GeometryOrigin::Computed || origin == GeometryOrigin::NotPersisted;
}

void erase_provisional_nodes(std::unordered_map<std::string, NodeLayout>& nodes, const View& view,
                             std::uint8_t mode) {
    // In a Mixed view a full reset spares Computed nodes, which leaves NotPersisted as the only
    // origin erased. Edges have no such exception.
    const bool keep_seeded = mode == kFullLayoutReset && view.type == ViewType::Mixed;
    erase_entries(nodes, [&](GeometryOrigin origin) {
        if (keep_seeded && origin == GeometryOrigin::Computed) return false;
        return reset_erases(origin, mode);
    });
}

void erase_provisional_edges(std::unordered_map<std::string, EdgeLayout>& edges, std::uint8_t mode) {
    erase_entries(edges, [&](GeometryOrigin origin) { return reset_erases(origin, mode); });
}

ObjectKind trivia_target_object_kind(TriviaTarget kind) {
    const auto value = static_cast<std::size_t>(kind);
    // Values past the table give none; value 8, for instance, gives element.
    return value < kTargetObjectKinds.size() ? static_cast<ObjectKind>(kTargetObjectKinds[value])
                                             : ObjectKind::none;
}

void CanonicalDocument::clear_seeded_layout(std::uint8_t mode, const std::optional<std::string>& view_id) {
    const auto clear = [mode](View& view) {
        erase_provisional_edges(view.layout.edges, mode);
        erase_provisional_nodes(view.layout.nodes, view, mode);
    };
    if (view_id) {
        // An id that finds no view clears nothing; it does not fall through to all views.
        if (View* view = find_mutable_view(*view_id)) clear(*view);
        return;
    }
    for (View& view : views_) clear(view);
}

}  // namespace model
