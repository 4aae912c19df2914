#pragma once

#include <cstdint>

// C4 codes shared by the diagram and the canonical model: element and
// boundary kinds, a relationship macro's variant and the layout direction of
// a directional macro (Rel_D, Rel_Up, ...). The values are the stored codes.
namespace structure {

enum class C4ElementKind : std::uint8_t {
    Person, PersonExt, System, SystemExt, SystemDb, SystemDbExt, SystemQueue, SystemQueueExt,
    Container, ContainerExt, ContainerDb, ContainerDbExt, ContainerQueue, ContainerQueueExt,
    Component, ComponentExt, ComponentDb, ComponentDbExt, ComponentQueue, ComponentQueueExt,
    ContainerInstance, ContainerDbInstance, ContainerQueueInstance, InfrastructureNode,
    InfrastructureNodeExt, Interface, DescriptionComponent, UseCase, Actor,
};
inline constexpr int kC4ElementKindCount = 29;

enum class C4BoundaryKind : std::uint8_t {
    Enterprise, System, Generic, DeploymentNode, DeploymentNodeExt, ContainerBoundary,
};
inline constexpr int kC4BoundaryKindCount = 6;

enum class C4RelationDirection : std::uint8_t { Forward, Back, Neighbor, BackNeighbor };

enum class C4LayoutDirection : std::uint8_t { None, Down, Up, Left, Right };

}  // namespace structure
