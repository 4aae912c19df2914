#include "app/pipeline/drilldown_links.hpp"

namespace app {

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

const model::ViewDrilldown* find_drilldown_link(const std::vector<model::ViewDrilldown>& links,
                                                std::string_view element_id) {
    for (const model::ViewDrilldown& link : links) {
        if (link.element_id == element_id) return &link;
    }
    return nullptr;
}

}  // namespace app
