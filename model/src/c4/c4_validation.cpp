/*
 * Checks the elements of a resolved C4 view against the rules of its level and returns the first
 * problem as a message, or an empty string. A first pass looks at aliases, deployed instances,
 * deployment hosts and element kinds, and a second one checks placement. The previous state of the
 * view, if given, excuses a misplaced host or kind that was already there unchanged. Views of
 * other types pass without a check.
 */
#include "model/c4/c4_validation.hpp"

#include <optional>
#include <unordered_set>

#include "model/c4/c4_kind_mapping.hpp"
#include "model/c4/c4_placement.hpp"
#include "model/c4/c4_tables.hpp"
#include "model/fields/import_name.hpp"

namespace model {
namespace {

using structure::C4ElementKind;

// The level a C4 view is validated at: dynamic views at the component level.
std::optional<structure::C4ViewKind> c4_level_of(ViewType type) {
    switch (type) {
        case ViewType::C4Context: return structure::C4ViewKind::C4Context;
        case ViewType::C4Container: return structure::C4ViewKind::C4Container;
        case ViewType::C4Component:
        case ViewType::C4Dynamic: return structure::C4ViewKind::C4Component;
        case ViewType::C4Deployment: return structure::C4ViewKind::C4Deployment;
        default: return std::nullopt;
    }
}

// A linear search, run only for elements that already break a rule.
const Element* find_previous(const ResolvedView* previous, const std::string& id) {
    if (previous == nullptr) return nullptr;
    for (const Element* element : previous->elements) {
        if (element != nullptr && element->id == id) return element;
    }
    return nullptr;
}

bool is_deployment_host(std::string_view boundary_kind) {
    return boundary_kind == "DeploymentNode" || boundary_kind == "DeploymentNodeExt";
}

}  // namespace

std::string check_c4_elements(const ResolvedView& view, const ResolvedView* previous) {
    std::optional<structure::C4ViewKind> level = c4_level_of(view.view_type);
    if (!level) return {};
    const bool deployment = view.view_type == ViewType::C4Deployment;
    // A lookup table by kind value, so the loop below need not search the list for each element.
    bool allowed[structure::kC4ElementKindCount] = {};
    for (C4ElementKind kind : c4_element_kinds_for_view_type(*level)) allowed[static_cast<int>(kind)] = true;

    std::unordered_set<std::string> aliases;
    for (const Element* element : view.elements) {
        if (element == nullptr) continue;
        std::string alias = import_name_of(*element);
        // Stands before the Note and Boundary branches, so those elements share one set of aliases
        // with the rest.
        if (alias.empty() || !aliases.insert(alias).second) {
            return "C4 membership requires unique nonempty aliases: " + alias;
        }

        if (!find_property(element->properties, "c4_instance_of").empty()) {
            if (!deployment) return "Deployed instances belong to C4 Deployment views";
            auto target = view.instance_targets.find(element->id);
            // An instance without an entry in instance_targets is passed on as null, which
            // check_deployed_container reports as unavailable.
            const Element* definition = target == view.instance_targets.end() ? nullptr : target->second;
            std::string problem = check_deployed_container(*element, definition);
            if (!problem.empty()) return problem;
        }
        if (element->kind == ElementKind::Note) continue;
        if (element->kind == ElementKind::Boundary) {
            std::string_view boundary_kind = find_property(element->properties, "boundary_kind");
            if (!deployment && is_deployment_host(boundary_kind)) {
                const Element* before = find_previous(previous, element->id);
                // Only a boundary that had the same host kind before is excused; one that is new
                // or was changed into a host is refused.
                bool tolerated = before != nullptr && before->kind == ElementKind::Boundary &&
                                 find_property(before->properties, "boundary_kind") == boundary_kind;
                if (!tolerated) return "Deployment hosts belong to C4 Deployment views: " + alias;
            }
            continue;
        }
        std::string_view kind_text = find_property(element->properties, "c4_element_kind");
        // The element kind supplies the C4 kind when the property is missing; a stored name takes
        // precedence but must be known.
        C4ElementKind kind = c4_kind_for_element_kind(element->kind);
        if (!kind_text.empty()) {
            std::optional<C4ElementKind> parsed = parse_c4_element_kind(kind_text);
            if (!parsed) return "Unknown C4 element kind: " + std::string(kind_text);
            kind = *parsed;
        }
        // Interface and the kinds after it are in no level's list, so they pass here at each
        // level. The order of the test also keeps those values from indexing the table.
        if (kind >= C4ElementKind::Interface || allowed[static_cast<int>(kind)]) continue;
        const Element* before = find_previous(previous, element->id);
        // Compares the stored text rather than the derived kind, so two elements of one element
        // kind that both lack the property also match.
        bool tolerated = before != nullptr && before->kind == element->kind &&
                         find_property(before->properties, "c4_element_kind") == kind_text;
        if (!tolerated) return "The C4 element kind is not available at this view level: " + alias;
    }

    // Placement resolves among this view's elements, with one index for all.
    C4AliasIndex index(view.elements);
    // Runs as a separate pass, so kind and alias problems anywhere in the view are reported before
    // placement problems.
    for (const Element* element : view.elements) {
        if (element == nullptr) continue;
        std::string problem = check_c4_placement(index, element->id, true);
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace model
