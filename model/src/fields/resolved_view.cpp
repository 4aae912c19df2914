/*
 * Turns a stored view, which lists ids, into pointers to the elements and relationships they name.
 * An element id is looked for in the document, then in the shared registry, then as alias/name in
 * the dependencies, so a local element hides a shared one with the same id. The results point into
 * those sources and must not outlive them or be used after a change that moves their contents.
 */
#include "model/fields/resolved_view.hpp"

#include <algorithm>
#include <unordered_set>

namespace model {
namespace {

using IdSet = std::unordered_set<std::string_view>;

const Element* find_by_slug(const CanonicalDocument& document, std::string_view slug) {
    for (const Element& element : document.elements()) {
        const std::string* value = find_property_value(element.properties, "slug");
        if (value != nullptr && *value == slug) return &element;
    }
    return nullptr;
}

ResolvedElement resolve_local_first(const CanonicalDocument& document, const std::string& id,
                                    const ResolveScope& scope) {
    if (const Element* element = document.find_element(id)) return {element, ElementOrigin::Local, {}};
    return resolve_in_scope(scope, id);
}

}  // namespace

std::string_view ResolvedView::property(std::string_view key) const {
    return properties ? find_property(*properties, key) : std::string_view();
}

bool ResolvedView::shows_local_element(const CanonicalDocument& document,
                                       std::span<const std::string> ids) const {
    if (ids.empty()) return false;
    const auto shown = [&](const Element* element) {
        // Compares addresses, not just ids: a shared or dependency element may carry the same id
        // as a local one and must not count as local.
        if (element == nullptr || document.find_element(element->id) != element) return false;
        return std::find(ids.begin(), ids.end(), element->id) != ids.end();
    };
    if (std::any_of(elements.begin(), elements.end(), shown)) return true;
    return std::any_of(instance_targets.begin(), instance_targets.end(),
                       [&](const auto& entry) { return shown(entry.second); });
}

ResolvedElement resolve_in_scope(const ResolveScope& scope, const std::string& id) {
    if (scope.registry != nullptr) {
        if (const Element* element = scope.registry->find_element(id)) return {element, ElementOrigin::Shared, {}};
    }
    const std::size_t slash = id.find('/');
    if (scope.dependencies == nullptr || slash == std::string::npos) return {};
    // "ui/button" splits into alias "ui" and name "button"; only the first slash counts, so
    // "a/b/c" looks for "b/c" in "a".
    const std::string_view alias = std::string_view(id).substr(0, slash);
    const std::string_view local = std::string_view(id).substr(slash + 1);
    for (const ScopeDependency& dependency : *scope.dependencies) {
        if (dependency.alias != alias) continue;
        const Element* element = dependency.document.find_element(local);
        if (element == nullptr) element = find_by_slug(dependency.document, local);
        // The first dependency with a matching alias decides. When neither an id nor a slug
        // matches in it, no later dependency is tried.
        if (element == nullptr) return {};
        return {element, ElementOrigin::Dependency, dependency.alias};
    }
    return {};
}

bool is_resolvable_in_scope(const ResolveScope& scope, const std::string& id) {
    return resolve_in_scope(scope, id).element != nullptr;
}

ResolvedElement resolve_element(const CanonicalDocument& document, const std::string& id,
                                const ResolveScope& scope) {
    return resolve_local_first(document, id, scope);
}

ResolvedView resolve_view(const CanonicalDocument& document, const std::string& view_id,
                          const ResolveScope& scope) {
    ResolvedView out;
    out.view_id = view_id;
    const View* view = document.find_view(view_id);
    // A missing view is not an error here: the result carries just the id that was asked for.
    if (view == nullptr) return out;
    out.view_type = view->type;
    out.labelled_entries = &view->annotations;
    out.layout = &view->layout;
    out.properties = &view->properties;
    out.trivia = &view->trivia;
    out.raw_directives = &view->raw_directives;
    out.placements = &view->placements;

    IdSet included;
    included.reserve(view->element_ids.size());
    out.elements.reserve(view->element_ids.size());
    for (const std::string& id : view->element_ids) {
        ResolvedElement resolved = resolve_local_first(document, id, scope);
        if (resolved.element == nullptr) {
            out.unresolved_element_ids.push_back(id);
            continue;
        }
        const Element& element = *resolved.element;
        out.elements.push_back(&element);
        const std::string* instance_of = find_property_value(element.properties, "c4_instance_of");
        if (instance_of != nullptr && !instance_of->empty() &&
            out.instance_targets.find(element.id) == out.instance_targets.end()) {
            // The target goes into the map, not into the shown elements, and one that cannot be
            // resolved is left out without a record.
            const ResolvedElement target = resolve_local_first(document, *instance_of, scope);
            if (target.element != nullptr) out.instance_targets.emplace(element.id, target.element);
        }
        // Keeps the id as the view lists it, not element.id. A dependency element listed as
        // "ui/button" may itself have the id "button", and relationships are matched below by the
        // listed form.
        included.insert(id);
        if (!resolved.alias.empty() && out.element_aliases.find(element.id) == out.element_aliases.end()) {
            out.element_aliases.emplace(element.id, std::move(resolved.alias));
        }
    }

    out.relationships.reserve(view->relationship_ids.size());
    for (const std::string& id : view->relationship_ids) {
        const Relationship* relationship = document.find_relationship(id);
        if (relationship == nullptr && scope.registry != nullptr) relationship = scope.registry->find_relationship(id);
        if (relationship == nullptr) continue;
        // Both ends must have been resolved above, which is why this loop has to follow the
        // element loop. Otherwise a relationship could lead to something the view does not show.
        if (included.count(relationship->source) != 0 && included.count(relationship->target) != 0) {
            out.relationships.push_back(relationship);
        }
    }
    return out;
}

}  // namespace model
