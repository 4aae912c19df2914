/*
 * Keeps the tables of C4 macro names and answers questions about them: which name a record is
 * written under, whether a notation knows a macro, and what a kind accepts. Element rows are found
 * by enum code, so their order is part of the contract. Relationship rows are searched from the
 * top, so there an earlier row wins over a later one that fits equally well. The tables are
 * constant and the lookups keep no state.
 */
#include "diagram/c4/c4_macros.hpp"

namespace diagram::c4 {

namespace {

using K = structure::C4ElementKind;
using B = structure::C4BoundaryKind;
using D = structure::C4LayoutDirection;
using V = structure::C4RelationDirection;
using N = MacroNotation;
using L = C4Level;
using S = C4TextSide;

// Row order must follow the enum, because element_row uses the enum code as the index. Two swapped
// rows would give both kinds the wrong name, level and technology flag. The two name columns
// differ only for the three instance kinds.
constexpr ElementMacro kElementMacros[] = {
    {K::Person, "Person", "Person", L::context, false},
    {K::PersonExt, "Person_Ext", "Person_Ext", L::context, false},
    {K::System, "System", "System", L::context, false},
    {K::SystemExt, "System_Ext", "System_Ext", L::context, false},
    {K::SystemDb, "SystemDb", "SystemDb", L::context, false},
    {K::SystemDbExt, "SystemDb_Ext", "SystemDb_Ext", L::context, false},
    {K::SystemQueue, "SystemQueue", "SystemQueue", L::context, false},
    {K::SystemQueueExt, "SystemQueue_Ext", "SystemQueue_Ext", L::context, false},
    {K::Container, "Container", "Container", L::container, true},
    {K::ContainerExt, "Container_Ext", "Container_Ext", L::container, true},
    {K::ContainerDb, "ContainerDb", "ContainerDb", L::container, true},
    {K::ContainerDbExt, "ContainerDb_Ext", "ContainerDb_Ext", L::container, true},
    {K::ContainerQueue, "ContainerQueue", "ContainerQueue", L::container, true},
    {K::ContainerQueueExt, "ContainerQueue_Ext", "ContainerQueue_Ext", L::container, true},
    {K::Component, "Component", "Component", L::component, true},
    {K::ComponentExt, "Component_Ext", "Component_Ext", L::component, true},
    {K::ComponentDb, "ComponentDb", "ComponentDb", L::component, true},
    {K::ComponentDbExt, "ComponentDb_Ext", "ComponentDb_Ext", L::component, true},
    {K::ComponentQueue, "ComponentQueue", "ComponentQueue", L::component, true},
    {K::ComponentQueueExt, "ComponentQueue_Ext", "ComponentQueue_Ext", L::component, true},
    {K::ContainerInstance, "ContainerInstance", "Container_Instance", L::deployment, true},
    {K::ContainerDbInstance, "ContainerDbInstance", "ContainerDb_Instance", L::deployment, true},
    {K::ContainerQueueInstance, "ContainerQueueInstance", "ContainerQueue_Instance", L::deployment, true},
    {K::InfrastructureNode, "InfrastructureNode", "InfrastructureNode", L::deployment, true},
    {K::InfrastructureNodeExt, "InfrastructureNode_Ext", "InfrastructureNode_Ext", L::deployment, true},
};
// This catches a missing or extra row, but not rows in the wrong order.
static_assert(std::size(kElementMacros) == 25);

// Several names can stand for one kind: DeploymentNode has six rows, told apart by spelling,
// notation and text side. The kind therefore cannot serve as an index here as it does for
// elements.
constexpr BoundaryMacro kBoundaryMacros[] = {
    {B::Enterprise, "Enterprise_Boundary", N::both, L::context, S::none},
    {B::System, "System_Boundary", N::both, L::context, S::none},
    {B::Generic, "Boundary", N::both, L::context, S::none},
    {B::DeploymentNode, "Deployment_Node", N::both, L::deployment, S::none},
    {B::DeploymentNode, "Deployment_Node_L", N::plantuml, L::deployment, S::left},
    {B::DeploymentNode, "Deployment_Node_R", N::plantuml, L::deployment, S::right},
    {B::DeploymentNode, "Node", N::both, L::deployment, S::none},
    {B::DeploymentNode, "Node_L", N::both, L::deployment, S::left},
    {B::DeploymentNode, "Node_R", N::both, L::deployment, S::right},
    {B::DeploymentNodeExt, "Deployment_Ext", N::both, L::deployment, S::none},
    {B::ContainerBoundary, "Container_Boundary", N::both, L::context, S::none},
};
static_assert(std::size(kBoundaryMacros) == 11);

// Order matters when writing, since relationship_macro_name takes the first row that fits. Rel_D
// stands before Rel_Down with the same meaning, so a downward relation is written as Rel_D. Moving
// the long spellings up would change the output.
constexpr RelationshipMacro kRelationshipMacros[] = {
    {"Rel", N::both, false, D::None, V::Forward, false},
    {"Rel_D", N::both, false, D::Down, V::Forward, false},
    {"Rel_U", N::both, false, D::Up, V::Forward, false},
    {"Rel_L", N::both, false, D::Left, V::Forward, false},
    {"Rel_R", N::both, false, D::Right, V::Forward, false},
    {"Rel_Down", N::both, false, D::Down, V::Forward, false},
    {"Rel_Up", N::both, false, D::Up, V::Forward, false},
    {"Rel_Left", N::both, false, D::Left, V::Forward, false},
    {"Rel_Right", N::both, false, D::Right, V::Forward, false},
    {"RelIndex", N::both, false, D::None, V::Forward, true},
    {"RelIndex_D", N::plantuml, false, D::Down, V::Forward, true},
    {"RelIndex_U", N::plantuml, false, D::Up, V::Forward, true},
    {"RelIndex_L", N::plantuml, false, D::Left, V::Forward, true},
    {"RelIndex_R", N::plantuml, false, D::Right, V::Forward, true},
    {"RelIndex_Down", N::plantuml, false, D::Down, V::Forward, true},
    {"RelIndex_Up", N::plantuml, false, D::Up, V::Forward, true},
    {"RelIndex_Left", N::plantuml, false, D::Left, V::Forward, true},
    {"RelIndex_Right", N::plantuml, false, D::Right, V::Forward, true},
    {"RelIndex_Back", N::plantuml, false, D::None, V::Back, true},
    {"RelIndex_Neighbor", N::plantuml, false, D::None, V::Neighbor, true},
    {"RelIndex_Back_Neighbor", N::plantuml, false, D::None, V::BackNeighbor, true},
    {"Rel_Back", N::both, false, D::None, V::Back, false},
    {"Rel_Neighbor", N::plantuml, false, D::None, V::Neighbor, false},
    {"Rel_Back_Neighbor", N::plantuml, false, D::None, V::BackNeighbor, false},
    {"BiRel", N::both, true, D::None, V::Forward, false},
    {"BiRel_D", N::plantuml, true, D::Down, V::Forward, false},
    {"BiRel_U", N::plantuml, true, D::Up, V::Forward, false},
    {"BiRel_L", N::plantuml, true, D::Left, V::Forward, false},
    {"BiRel_R", N::plantuml, true, D::Right, V::Forward, false},
    {"BiRel_Down", N::plantuml, true, D::Down, V::Forward, false},
    {"BiRel_Up", N::plantuml, true, D::Up, V::Forward, false},
    {"BiRel_Left", N::plantuml, true, D::Left, V::Forward, false},
    {"BiRel_Right", N::plantuml, true, D::Right, V::Forward, false},
    {"BiRel_Neighbor", N::plantuml, true, D::None, V::Neighbor, false},
};
static_assert(std::size(kRelationshipMacros) == 34);

const ElementMacro* element_row(structure::C4ElementKind kind) noexcept {
    const auto code = static_cast<std::size_t>(kind);
    // A kind beyond the last row gives null instead of reading past the table, and the callers
    // turn that into an empty name or false.
    return code < std::size(kElementMacros) ? &kElementMacros[code] : nullptr;
}

}  // namespace

// The spans refer to constant tables that last as long as the program, so callers may keep them.
std::span<const ElementMacro> element_macros() noexcept { return kElementMacros; }
std::span<const BoundaryMacro> boundary_macros() noexcept { return kBoundaryMacros; }
std::span<const RelationshipMacro> relationship_macros() noexcept { return kRelationshipMacros; }

bool macro_in_notation(MacroNotation notation, bool plantuml) noexcept {
    switch (notation) {
        case MacroNotation::both: return true;
        case MacroNotation::mermaid: return !plantuml;
        case MacroNotation::plantuml: return plantuml;
    }
    // Reached only by a value outside the enum, which then belongs to neither notation.
    return false;
}

bool macro_name_matches(std::string_view text, std::string_view name) noexcept {
    if (!text.starts_with(name)) return false;
    // The name must end the text or be followed directly by a bracket. Rel matches "Rel(a, b)" but
    // not "Rel_D(a, b)", and a space before the bracket also prevents a match.
    return text.size() == name.size() || text[name.size()] == '(';
}

std::string_view element_macro_name(structure::C4ElementKind kind, bool plantuml) noexcept {
    const ElementMacro* row = element_row(kind);
    // An empty name tells the caller that the kind has no macro in the table.
    return row ? row->name_in(plantuml) : std::string_view{};
}

bool kind_takes_technology(structure::C4ElementKind kind) noexcept {
    const ElementMacro* row = element_row(kind);
    return row && row->takes_technology;
}

bool kind_is_external(structure::C4ElementKind kind) noexcept {
    const ElementMacro* row = element_row(kind);
    // Externality is read from the name's ending and has no column of its own, so an external kind
    // added to the table needs a PlantUML name ending in _Ext.
    return row && row->plantuml_name.ends_with("_Ext");
}

// Returns one fixed spelling per kind, not the one a boundary was read with, so Node and
// Deployment_Node both come out as Deployment_Node. The text side changes the name only for
// DeploymentNode in PlantUML.
std::string_view boundary_macro_name(const C4Boundary& boundary, bool plantuml) noexcept {
    using enum structure::C4BoundaryKind;
    switch (boundary.kind) {
        case Enterprise: return "Enterprise_Boundary";
        case System: return "System_Boundary";
        case Generic: return "Boundary";
        case DeploymentNode:
            if (plantuml && boundary.text_side == C4TextSide::left) return "Node_L";
            if (plantuml && boundary.text_side == C4TextSide::right) return "Node_R";
            return "Deployment_Node";
        case DeploymentNodeExt: return "Deployment_Ext";
        case ContainerBoundary: return "Container_Boundary";
    }
    // A value outside the enum gives an empty name.
    return {};
}

std::string_view relationship_macro_name(bool bidirectional, structure::C4LayoutDirection direction,
                                         structure::C4RelationDirection variant, bool plantuml) noexcept {
    // Indexed rows are skipped, so a RelIndex name is never returned. The index of a relation is
    // written as an argument by relation_macro_text instead. Rows that the notation lacks are
    // skipped too.
    const auto first_row = [&](auto&& test) -> const RelationshipMacro* {
        for (const RelationshipMacro& row : kRelationshipMacros) {
            if (row.indexed || !macro_in_notation(row.notation, plantuml)) continue;
            if (row.bidirectional == bidirectional && test(row)) return &row;
        }
        return nullptr;
    };
    // First an exact match on direction and variant. PlantUML with no direction and the Neighbor
    // variant finds Rel_Neighbor here.
    if (const auto* row = first_row([&](const RelationshipMacro& r) { return r.direction == direction && r.variant == variant; }))
        return row->name;
    // Next the variant is given up and the direction kept. Down with Back has no plain row, so it
    // becomes Rel_D.
    if (const auto* row = first_row([&](const RelationshipMacro& r) { return r.direction == direction && r.variant == V::Forward; }))
        return row->name;
    // Last the direction goes too. A two-way Down relation in Mermaid ends here as BiRel, since
    // BiRel_D exists only in PlantUML. Whether the relation is two-way is kept in all three
    // searches.
    if (const auto* row = first_row([](const RelationshipMacro& r) { return r.direction == D::None && r.variant == V::Forward; }))
        return row->name;
    // Both plain names are in the table for both notations, so this is reached only if those rows
    // are taken out.
    return bidirectional ? "BiRel" : "Rel";
}

}  // namespace diagram::c4
