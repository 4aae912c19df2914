/*
 * Gives the elements of a resolved view their names, putting the names of the enclosing groups in
 * front, outermost first. The two public name functions differ only in how they pick the separator
 * from the view's properties; names_joined_by does the rest, and an empty separator there turns
 * qualifying off.
 */
#include "model/structure/class_names.hpp"

#include <unordered_set>
#include <vector>

namespace model {
namespace {

// Folds ASCII letters of the first argument only, so the second must already be in lower case.
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

std::string_view segment_of(const Element& element) {
    if (is_group_element(element)) {
        const std::string_view alias = find_property(element.properties, "class_package_alias");
        if (!alias.empty()) return alias;
        return element.name;
    }
    // A class read with a label keeps its id as the import name; its name is
    // the label.
    const std::string_view import_name = find_property(element.properties, "import_name");
    return import_name.empty() ? std::string_view(element.name) : import_name;
}

}  // namespace

std::string effective_class_separator(std::string_view value) {
    if (value.empty()) return ".";
    if (equals_ignoring_case(value, "none") || equals_ignoring_case(value, "null")) return {};
    return std::string(value);
}

namespace {

ElementNameMap names_joined_by(const ResolvedView& view, const std::string& separator) {
    std::unordered_map<std::string_view, const Element*> by_id;
    std::unordered_set<std::string_view> groups;
    for (const Element* element : view.elements) {
        if (element == nullptr) continue;
        by_id.emplace(element->id, element);
        if (is_group_element(*element)) groups.insert(element->id);
    }
    std::unordered_map<std::string_view, std::string_view> group_of;
    if (!separator.empty()) {
        for (const Relationship* relationship : view.relationships) {
            if (relationship == nullptr || relationship->kind != RelationshipKind::Composition) continue;
            if (groups.count(relationship->source) == 0) continue;
            // The first composition from a group wins, so an element has at most one enclosing
            // group and the walk below is a single chain.
            group_of.emplace(relationship->target, relationship->source);
        }
    }

    ElementNameMap names;
    std::vector<const Element*> chain;
    for (const Element* element : view.elements) {
        if (element == nullptr || element->kind == ElementKind::Note) continue;
        if (names.count(element->id) != 0) continue;
        chain.assign(1, element);
        if (!separator.empty()) {
            auto member = group_of.find(element->id);
            // The size limit ends the walk when groups contain each other in a circle.
            while (member != group_of.end() && chain.size() <= by_id.size()) {
                const auto group = by_id.find(member->second);
                if (group == by_id.end()) break;
                chain.push_back(group->second);
                member = group_of.find(member->second);
            }
        }
        std::string name;
        // Stops one short of the end of the reversed chain, because the element itself is added
        // separately below.
        for (auto it = chain.rbegin(); it + 1 != chain.rend(); ++it) {
            if (!name.empty()) name += separator;
            name += segment_of(**it);
        }
        // A class read from text keeps the package path in its import name.
        const std::string_view own = segment_of(*element);
        if (name.empty()) {
            // With group path "a.b" and separator ".", an own name "a.b.C" is used as it is, while
            // "C" becomes "a.b.C". Comparing the separator too keeps "a.bcd" from passing as
            // already qualified.
            name = own;
        } else if (own.size() > name.size() + separator.size() && own.starts_with(name) &&
                   own.substr(name.size(), separator.size()) == separator) {
            name = own;
        } else {
            name += separator;
            name += own;
        }
        names.emplace(element->id, std::move(name));
    }
    return names;
}

}  // namespace

// An unset class_separator still qualifies names here, joined with ".".
ElementNameMap qualified_element_names(const ResolvedView& view) {
    const bool class_view = view.property("puml_subtype") == "class";
    return names_joined_by(view, class_view ? effective_class_separator(view.property("class_separator")) : std::string());
}

// Unlike qualified_element_names, this leaves names unqualified until the view sets
// class_separator itself.
ElementNameMap class_diagram_names(const ResolvedView& view) {
    const std::string_view separator = view.property("class_separator");
    const bool qualified = view.property("puml_subtype") == "class" && !separator.empty();
    return names_joined_by(view, qualified ? effective_class_separator(separator) : std::string());
}

}  // namespace model
