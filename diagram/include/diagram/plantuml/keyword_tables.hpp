#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "model/drawing_names.hpp"

// PlantUML keywords that name element kinds, containers, groups and figures,
// and the node shapes they draw. Lookups are exact and case-sensitive.
namespace diagram::plantuml {

enum class ElementKind : std::uint32_t {
    Component = 0,
    Interface = 1,
    Actor = 2,
    Artifact = 3,
    Card = 4,
    Usecase = 5,
    Storage = 6,
    Boundary = 7,
    Control = 8,
    Entity = 9,
    Queue = 10,
    Hexagon = 11,
    Label = 12,
    File = 13,
    Port = 14,
    PortIn = 15,
    PortOut = 16,
};

struct ElementKindInfo {
    std::string_view keyword;
    model::NodeShape shape;
    ElementKind kind;
};

enum class GroupKind : std::uint8_t {
    Package = 0,
    Rectangle = 1,
    Folder = 2,
    Frame = 3,
    Database = 4,
    Cloud = 5,
    Node = 6,
    Component = 7,
};

struct GroupKindInfo {
    std::string_view keyword;
    GroupKind kind;
};

std::span<const ElementKindInfo> element_kind_table() noexcept;
const ElementKindInfo* element_kind_of_keyword(std::string_view word) noexcept;
const ElementKindInfo* element_kind_info(ElementKind kind) noexcept;
std::string_view element_keyword(ElementKind kind) noexcept;
std::optional<ElementKind> parse_element_kind(std::string_view word) noexcept;

std::span<const std::string_view> container_keywords() noexcept;
bool is_container_keyword(std::string_view word) noexcept;
std::optional<model::NodeShape> container_shape_of_keyword(std::string_view word) noexcept;

std::span<const GroupKindInfo> group_kind_table() noexcept;
std::string_view group_keyword(GroupKind kind) noexcept;
std::optional<GroupKind> parse_group_kind(std::string_view word) noexcept;
std::optional<GroupKind> group_kind_from_int(int value) noexcept;
std::string_view default_group_keyword() noexcept;

std::span<const std::string_view> figure_keywords() noexcept;
std::optional<model::NodeShape> figure_shape_of_keyword(std::string_view word) noexcept;

// Container shapes first, then element kinds, then figures.
std::optional<model::NodeShape> shape_of_element_keyword(std::string_view word) noexcept;
// As above, and "package" gives Rect.
std::optional<model::NodeShape> shape_of_keyword(std::string_view word) noexcept;

// Keywords whose figure already shows the kind (the empty keyword among them).
bool keyword_needs_no_caption(std::string_view word) noexcept;
bool is_circle_keyword(std::string_view word) noexcept;

}  // namespace diagram::plantuml
