/*
 * Translates two enums to names and back by using the enum value as an array position. An unknown
 * relation kind falls back to Link in both directions, while an unknown cardinality is written as
 * exactly_one but refused when parsed.
 */
#include "model/command/registry_types.hpp"

#include <array>

namespace model {
namespace {

// The order must follow the enum's numeric values, so a name put in the middle would shift all
// those after it.
constexpr std::array<std::string_view, 11> kClassRelationKindNames = {
    "Inheritance", "Composition", "Aggregation", "Association", "Link", "Extension",
    "CrossLink", "Square", "Plus", "Lollipop", "ArrowTriangle",
};
constexpr std::array<std::string_view, 5> kCardinalityNames = {
    "exactly_one", "zero_or_one", "zero_or_more", "one_or_more", "many",
};

template <std::size_t N>
std::optional<std::size_t> find_name(const std::array<std::string_view, N>& names, std::string_view text) noexcept {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) return i;
    }
    return std::nullopt;
}

}  // namespace

std::string class_relation_kind_name(ClassRelationKind kind) {
    auto index = static_cast<std::size_t>(kind);
    // Index 4 is Link. The range check covers enum values cast from numbers beyond the table.
    return std::string(kClassRelationKindNames[index < kClassRelationKindNames.size() ? index : 4]);
}

ClassRelationKind parse_class_relation_kind(std::string_view name) noexcept {
    return static_cast<ClassRelationKind>(find_name(kClassRelationKindNames, name).value_or(4));
}

std::string cardinality_name(Cardinality cardinality) {
    auto index = static_cast<std::size_t>(cardinality);
    return std::string(kCardinalityNames[index < kCardinalityNames.size() ? index : 0]);
}

std::optional<Cardinality> parse_cardinality(std::string_view name) noexcept {
    std::optional<std::size_t> index = find_name(kCardinalityNames, name);
    // No fallback here: the caller has to decide what an unknown name means.
    if (!index) return std::nullopt;
    return static_cast<Cardinality>(*index);
}

}  // namespace model
