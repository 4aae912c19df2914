/*
 * Connects elements of a view to the documents they open. apply_drilldown_links takes targets
 * keyed by element name, finds the element for each, resolves the target against the document's
 * path and replaces the view's links with the result. find_drilldown_link later looks a link up by
 * element id.
 */
#include "app/pipeline/drilldown_links.hpp"

#include "app/convert/link_paths.hpp"
#include "app/project/project_file_store.hpp"

namespace app {

// A matching import_name wins over a matching display name, even when the element comes later in
// the view. Among equal display names the first in view order is taken. Ids without an element are
// skipped, and no match gives an empty string.
std::string find_view_element_by_name(const model::View& view, const model::CanonicalDocument& document,
                                      std::string_view name) {
    const model::Element* first = nullptr;
    for (const std::string& id : view.element_ids) {
        const model::Element* element = document.find_element(id);
        if (element == nullptr) continue;
        const std::string* import_name = model::find_property_value(element->properties, "import_name");
        if (import_name != nullptr && *import_name == name) return element->id;
        if (first == nullptr && element->name == name) first = element;
    }
    return first != nullptr ? first->id : std::string();
}

// Returns a pointer into links, valid only until that vector changes, or null if the element has
// no link.
const model::ViewDrilldown* find_drilldown_link(const std::vector<model::ViewDrilldown>& links,
                                                std::string_view element_id) {
    for (const model::ViewDrilldown& link : links) {
        if (link.element_id == element_id) return &link;
    }
    return nullptr;
}

// Returns the names whose targets were refused, in the sorted order of the map. Names that match
// no element are dropped without being returned.
std::vector<std::string> apply_drilldown_links(model::CanonicalDocument& document, std::string_view view_id,
                                               const std::map<std::string, std::string>& targets,
                                               std::string_view document_path) {
    model::View* view = document.find_mutable_view(view_id);
    if (view == nullptr) return {};
    std::vector<std::string> refused;
    std::vector<model::ViewDrilldown> links;
    for (const auto& [name, target] : targets) {
        std::string element_id = find_view_element_by_name(*view, document, name);
        if (element_id.empty()) continue;
        // Confined like include paths: relative, and never above the folder.
        if (!model::is_safe_relative_path(target)) {
            refused.push_back(name);
            continue;
        }
        links.push_back({std::move(element_id), resolve_link_path(document_path, target)});
    }
    // The whole list is replaced, so a link missing from targets disappears, and empty targets
    // remove them all.
    view->drilldowns = std::move(links);
    return refused;
}

}  // namespace app
