/*
 * Translates between C4 element kinds and canonical element kinds, and tells which view types
 * count as C4 views. Several C4 kinds share one canonical kind, so going there and back can lose
 * detail: SystemDbExt becomes Database, which comes back as SystemDb.
 */
#include "model/c4/c4_kind_mapping.hpp"

#include <array>

namespace model {

ElementKind element_kind_for_c4_kind(structure::C4ElementKind kind) noexcept {
    using E = ElementKind;
    // The position is the enum value, so the rows must keep the order of C4ElementKind. A kind
    // inserted in the middle of the enum shifts the meaning of every later entry.
    static constexpr std::array<E, 25> kinds = {
        E::Person, E::Person,                                        // Person, PersonExt
        E::System, E::ExternalSystem, E::Database, E::Database,      // System .. SystemDbExt
        E::System, E::System,                                        // SystemQueue, SystemQueueExt
        E::Container, E::Container, E::Container, E::Container, E::Container, E::Container,
        E::Component, E::Component, E::Component, E::Component, E::Component, E::Component,
        E::Container, E::Container, E::Container, E::Container, E::Container,  // instances, nodes
    };
    auto index = static_cast<std::size_t>(kind);
    // Values beyond the table give Generic instead of reading past its end.
    return index < kinds.size() ? kinds[index] : E::Generic;
}

structure::C4ElementKind c4_kind_for_element_kind(ElementKind kind) noexcept {
    using K = structure::C4ElementKind;
    switch (kind) {
        case ElementKind::Person: return K::Person;
        case ElementKind::Container: return K::Container;
        case ElementKind::Component: return K::Component;
        case ElementKind::Database: return K::SystemDb;
        case ElementKind::ExternalSystem: return K::SystemExt;
        // Kinds without a C4 counterpart listed above, Boundary among them, fall back to System.
        default: return K::System;
    }
}

bool is_c4_structure_view_type(ViewType type) noexcept {
    return type == ViewType::C4Context || type == ViewType::C4Container || type == ViewType::C4Component;
}

bool is_c4_view_type(ViewType type) noexcept {
    return is_c4_structure_view_type(type) || type == ViewType::C4Dynamic || type == ViewType::C4Deployment;
}

}  // namespace model
