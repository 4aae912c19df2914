/*
 * Reads typed architectural links out of ordinary relationships. A relationship carries a link
 * when its "architecture_link" property is nonempty, and that text must name a row of a fixed
 * table, which also gives the kind the relationship must have. Collecting and validating both go
 * through architecture_link_of, which throws on an unknown name or a mismatched kind. The
 * validator turns that exception into its returned message, while the collector lets it reach the
 * caller.
 */
#include "model/fields/architecture_links.hpp"

#include <array>
#include <exception>
#include <set>
#include <stdexcept>
#include <tuple>

namespace model {
namespace {

struct LinkKindRow {
    std::string_view name;
    RelationshipKind relationship_kind;
};

// A row's position is the numeric value of ArchitectureLinkKind, so rows and enumerators must keep
// the same order. "reads" and "writes" share Access, so the relationship kind alone cannot tell
// them apart.
constexpr std::array<LinkKindRow, 4> kLinkKinds = {{
    {"uses", RelationshipKind::Dependency},
    {"realizes", RelationshipKind::Realization},
    {"reads", RelationshipKind::Access},
    {"writes", RelationshipKind::Access},
}};

[[noreturn]] void throw_unknown_kind() { throw std::runtime_error("Unknown architectural link kind"); }

const LinkKindRow& row_of(ArchitectureLinkKind kind) {
    const auto value = static_cast<std::int32_t>(kind);
    // An enum can hold a number outside its enumerators, so -1 or 4 throws here instead of
    // indexing past the table.
    if (value < 0 || value >= static_cast<std::int32_t>(kLinkKinds.size())) throw_unknown_kind();
    return kLinkKinds[static_cast<std::size_t>(value)];
}

}  // namespace

std::string_view architecture_link_kind_name(ArchitectureLinkKind kind) { return row_of(kind).name; }

ArchitectureLinkKind parse_architecture_link_kind(std::string_view text) {
    for (std::size_t i = 0; i < kLinkKinds.size(); ++i) {
        if (kLinkKinds[i].name == text) return static_cast<ArchitectureLinkKind>(i);
    }
    throw_unknown_kind();
}

RelationshipKind architecture_link_relationship_kind(ArchitectureLinkKind kind) {
    return row_of(kind).relationship_kind;
}

std::optional<ArchitectureLinkKind> architecture_link_of(const Relationship& relationship) {
    const std::string_view text = find_property(relationship.properties, "architecture_link");
    // No text means a plain relationship, which is not an error.
    if (text.empty()) return std::nullopt;
    const ArchitectureLinkKind kind = parse_architecture_link_kind(text);
    // For example, "reads" on a Dependency throws, because its row asks for Access.
    if (relationship.kind != architecture_link_relationship_kind(kind)) {
        throw std::runtime_error("Architectural link type disagrees with its kind");
    }
    return kind;
}

bool is_semantic_object(const Element& element) {
    return element.kind != ElementKind::Boundary && element.kind != ElementKind::Note &&
           !is_group_element(element) && find_property(element.properties, "activity_role").empty();
}

std::vector<ArchitectureLink> collect_architecture_links(const CanonicalDocument& document,
                                                         std::string_view element_id, bool incoming) {
    std::vector<ArchitectureLink> links;
    for (const Relationship& relationship : document.relationships()) {
        // The end is compared before the link is parsed, so a malformed link elsewhere in the
        // document does not make this call throw.
        if ((incoming ? relationship.target : relationship.source) != element_id) continue;
        const std::optional<ArchitectureLinkKind> kind = architecture_link_of(relationship);
        if (!kind) continue;
        links.push_back({relationship.id, relationship.source, relationship.target, *kind, relationship.label});
    }
    return links;
}

std::string validate_architecture_links(const CanonicalDocument& document) {
    try {
        std::set<std::tuple<std::string_view, std::string_view, ArchitectureLinkKind>> seen;
        for (const Relationship& relationship : document.relationships()) {
            const std::optional<ArchitectureLinkKind> kind = architecture_link_of(relationship);
            if (!kind) continue;
            const Element* source = document.find_element(relationship.source);
            const Element* target = document.find_element(relationship.target);
            if (source == nullptr || target == nullptr || relationship.source == relationship.target ||
                !is_semantic_object(*source) || !is_semantic_object(*target)) {
                return "An architectural link requires two distinct shared semantic objects";
            }
            // The key includes direction and kind: A to B may carry both "reads" and "writes", but
            // a second "reads" from A to B is reported.
            if (!seen.emplace(relationship.source, relationship.target, *kind).second) {
                return "Duplicate architectural link";
            }
        }
    } catch (const std::exception& error) {
        return error.what();
    }
    // Empty text means that every link passed; otherwise the first problem found is returned.
    return {};
}

}  // namespace model
