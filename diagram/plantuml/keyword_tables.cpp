/*
 * Holds the fixed tables that tie PlantUML keywords to node shapes, element kinds and group kinds,
 * with the lookups over them. Searches by word are linear and compare exactly, so "Component" is
 * not found where "component" is; searches by enum value use the value as an index. A word may sit
 * in several tables, since some keywords name both a plain element and a container. The tables are
 * constant, so the pointers, spans and views handed out stay good for the whole run.
 */
#include "diagram/plantuml/keyword_tables.hpp"

#include <array>

namespace diagram::plantuml {

namespace {

using model::NodeShape;

// The row order has to follow the numeric values of ElementKind, because element_kind_info uses
// the value as an index. A row inserted in the wrong place would give later kinds another kind's
// keyword and shape.
constexpr std::array<ElementKindInfo, 17> kElementKinds{{
    {"component", NodeShape::Rect, ElementKind::Component},
    {"interface", NodeShape::Circle, ElementKind::Interface},
    {"actor", NodeShape::Circle, ElementKind::Actor},
    {"artifact", NodeShape::Rect, ElementKind::Artifact},
    {"card", NodeShape::Rect, ElementKind::Card},
    {"usecase", NodeShape::Ellipse, ElementKind::Usecase},
    {"storage", NodeShape::Stadium, ElementKind::Storage},
    {"boundary", NodeShape::Rect, ElementKind::Boundary},
    {"control", NodeShape::Rect, ElementKind::Control},
    {"entity", NodeShape::Rect, ElementKind::Entity},
    {"queue", NodeShape::Parallelogram, ElementKind::Queue},
    {"hexagon", NodeShape::Hexagon, ElementKind::Hexagon},
    {"label", NodeShape::Rect, ElementKind::Label},
    {"file", NodeShape::Rect, ElementKind::File},
    {"port", NodeShape::Rect, ElementKind::Port},
    {"portin", NodeShape::Rect, ElementKind::PortIn},
    {"portout", NodeShape::Rect, ElementKind::PortOut},
}};

// Words such as "card", "queue" and "file" are in the element table as well, so being a container
// keyword does not rule out a plain element.
constexpr std::array<std::string_view, 16> kContainerKeywords{
    "package", "node",     "database", "cloud", "folder", "frame",   "rectangle", "component",
    "together", "card",    "artifact", "queue", "stack",  "storage", "file",      "hexagon",
};

struct ShapeRow {
    std::string_view keyword;
    NodeShape shape;
};

// Not every container keyword has a row: "package" and "together", for example, yield no shape
// from this table.
constexpr std::array<ShapeRow, 7> kContainerShapes{{
    {"component", NodeShape::Rect},
    {"rectangle", NodeShape::Rect},
    {"node", NodeShape::Rect},
    {"folder", NodeShape::Rect},
    {"frame", NodeShape::Rect},
    {"database", NodeShape::Cylinder},
    {"cloud", NodeShape::RoundedRect},
}};

// Ordered by the value of GroupKind, as group_keyword indexes it directly. Its size is also the
// upper bound that group_kind_from_int accepts.
constexpr std::array<GroupKindInfo, 8> kGroupKinds{{
    {"package", GroupKind::Package},
    {"rectangle", GroupKind::Rectangle},
    {"folder", GroupKind::Folder},
    {"frame", GroupKind::Frame},
    {"database", GroupKind::Database},
    {"cloud", GroupKind::Cloud},
    {"node", GroupKind::Node},
    {"component", GroupKind::Component},
}};

constexpr std::array<ShapeRow, 7> kFigures{{
    {"action", NodeShape::Asymmetric},
    {"agent", NodeShape::Rect},
    {"circle", NodeShape::Circle},
    {"collections", NodeShape::Rect},
    {"person", NodeShape::RoundedRect},
    {"process", NodeShape::Asymmetric},
    {"stack", NodeShape::Rect},
}};

// Repeats the keywords of kFigures as a plain list. A figure added to one table has to be added to
// the other, or it would be listed without a shape or have a shape without being listed.
constexpr std::array<std::string_view, 7> kFigureKeywords{
    "action", "agent", "circle", "collections", "person", "process", "stack",
};

// The empty entry covers an element written without a keyword.
constexpr std::array<std::string_view, 8> kCaptionFree{
    "", "component", "interface", "circle", "actor", "usecase", "database", "hexagon",
};

// std::string_view equality compares the lengths before the bytes.
template <typename Row>
const Row* find_row(std::span<const Row> rows, std::string_view word) {
    for (const Row& r : rows) {
        if (r.keyword == word) return &r;
    }
    return nullptr;
}

bool contains(std::span<const std::string_view> words, std::string_view word) {
    for (std::string_view w : words) {
        if (w == word) return true;
    }
    return false;
}

std::optional<NodeShape> shape_in(std::span<const ShapeRow> rows, std::string_view word) {
    if (const ShapeRow* r = find_row(rows, word)) return r->shape;
    return std::nullopt;
}

}  // namespace

std::span<const ElementKindInfo> element_kind_table() noexcept { return kElementKinds; }

const ElementKindInfo* element_kind_of_keyword(std::string_view word) noexcept {
    return find_row(element_kind_table(), word);
}

const ElementKindInfo* element_kind_info(ElementKind kind) noexcept {
    // The unsigned cast lets one comparison turn away values past the table and negative ones,
    // which become large.
    auto i = static_cast<std::uint32_t>(kind);
    return i < kElementKinds.size() ? &kElementKinds[i] : nullptr;
}

std::string_view element_keyword(ElementKind kind) noexcept {
    const ElementKindInfo* row = element_kind_info(kind);
    return row ? row->keyword : std::string_view{};
}

std::optional<ElementKind> parse_element_kind(std::string_view word) noexcept {
    if (const ElementKindInfo* row = element_kind_of_keyword(word)) return row->kind;
    return std::nullopt;
}

std::span<const std::string_view> container_keywords() noexcept { return kContainerKeywords; }

bool is_container_keyword(std::string_view word) noexcept {
    return contains(kContainerKeywords, word);
}

std::optional<NodeShape> container_shape_of_keyword(std::string_view word) noexcept {
    return shape_in(kContainerShapes, word);
}

std::span<const GroupKindInfo> group_kind_table() noexcept { return kGroupKinds; }

std::string_view group_keyword(GroupKind kind) noexcept {
    auto i = static_cast<std::size_t>(kind);
    return i < kGroupKinds.size() ? kGroupKinds[i].keyword : std::string_view{};
}

std::optional<GroupKind> parse_group_kind(std::string_view word) noexcept {
    if (const GroupKindInfo* row = find_row(group_kind_table(), word)) return row->kind;
    return std::nullopt;
}

std::optional<GroupKind> group_kind_from_int(int value) noexcept {
    // Both bounds are checked before the cast, so an integer from outside yields no value instead
    // of a GroupKind without a row.
    if (value < 0 || value >= static_cast<int>(kGroupKinds.size())) return std::nullopt;
    return static_cast<GroupKind>(value);
}

std::string_view default_group_keyword() noexcept { return "package"; }

std::span<const std::string_view> figure_keywords() noexcept { return kFigureKeywords; }

std::optional<NodeShape> figure_shape_of_keyword(std::string_view word) noexcept {
    return shape_in(kFigures, word);
}

std::optional<NodeShape> shape_of_element_keyword(std::string_view word) noexcept {
    // "component" is the one word found in two of these three tables, and it is a Rect in both, so
    // the order of the lookups does not affect the result at present.
    if (auto s = container_shape_of_keyword(word)) return s;
    if (const ElementKindInfo* row = element_kind_of_keyword(word)) return row->shape;
    return figure_shape_of_keyword(word);
}

std::optional<NodeShape> shape_of_keyword(std::string_view word) noexcept {
    if (auto s = shape_of_element_keyword(word)) return s;
    // Kept apart from shape_of_element_keyword, which therefore gives nothing for "package".
    // "together" has no shape in either function.
    if (word == "package") return NodeShape::Rect;
    return std::nullopt;
}

bool keyword_needs_no_caption(std::string_view word) noexcept {
    return contains(kCaptionFree, word);
}

bool is_circle_keyword(std::string_view word) noexcept {
    return word == "interface" || word == "circle";
}

}  // namespace diagram::plantuml
