/*
 * Ties the elements listed in a view to the "import_name" property stored on them. Two functions
 * turn it into lookup maps, and a third looks for a name shared by several elements of which at
 * least one is a group or boundary. Ids that the document cannot resolve are passed over without
 * an error.
 */
#include "model/bridge/flow_import_names.hpp"

#include <string_view>
#include <vector>

namespace app::model_bridge {

namespace {

// Each listed element id with the import name its element has, if any.
template <typename Visit>
void for_each_import_name(const model::CanonicalDocument& document, const model::View& view, Visit&& visit) {
    for (const std::string& id : view.element_ids) {
        const model::Element* element = document.find_element(id);
        if (element == nullptr) continue;
        const std::string_view name = model::find_property(element->properties, "import_name");
        if (!name.empty()) visit(id, name);
    }
}

}  // namespace

// Fills both directions in one pass. If elements a and b both carry the name X, X maps to b, the
// later one in view order, while a and b both still map back to X, so the two maps need not be
// exact inverses.
ImportNameIndex import_name_index(const model::CanonicalDocument& document, const model::View& view) {
    ImportNameIndex index;
    index.element_by_import_name.reserve(view.element_ids.size());
    index.import_name_by_element.reserve(view.element_ids.size());
    for (const std::string& id : view.element_ids) {
        const model::Element* element = document.find_element(id);
        if (element == nullptr) continue;
        const std::string* name = model::find_property_value(element->properties, "import_name");
        if (name == nullptr) continue;
        index.element_by_import_name.insert_or_assign(*name, id);
        index.import_name_by_element.insert_or_assign(id, *name);
    }
    return index;
}

ImportNameMap elements_by_import_name(const model::CanonicalDocument& document, const model::View& view) {
    ImportNameMap elements;
    elements.reserve(view.element_ids.size());
    for_each_import_name(document, view, [&](const std::string& id, std::string_view name) {
        elements.insert_or_assign(std::string(name), id);
    });
    return elements;
}

std::optional<std::string> find_group_name_collision(const model::CanonicalDocument& document,
                                                     const model::View& view) {
    struct Use {
        int count = 0;
        bool group = false;
    };
    std::unordered_map<std::string_view, Use> uses;
    // Hash map iteration has no dependable order, so first-seen order is kept here and the name
    // reported is the earliest colliding one in the view.
    std::vector<std::string_view> order;
    for (const std::string& id : view.element_ids) {
        const model::Element* element = document.find_element(id);
        if (element == nullptr) continue;
        const std::string_view name = model::find_property(element->properties, "import_name");
        if (name.empty()) continue;
        auto [it, inserted] = uses.try_emplace(name);
        if (inserted) order.push_back(name);
        ++it->second.count;
        if (model::is_group_element(*element) || element->kind == model::ElementKind::Boundary) it->second.group = true;
    }
    for (std::string_view name : order) {
        const Use& use = uses[name];
        // Two plain elements named X pass. A plain element and a boundary both named X give count
        // 2 with group set, so X is returned.
        if (use.count > 1 && use.group) return std::string(name);
    }
    return std::nullopt;
}

}  // namespace app::model_bridge
