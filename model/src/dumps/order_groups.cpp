/*
 * Collects the order in which the parts of a view are stored, as groups of member texts under a
 * header, and finds what moved between two documents. order_groups_of_view picks a builder by view
 * type; append_order_lines prints its groups, and order_difference_anchors matches the groups of a
 * printed and a reread view by header. Each group keeps member_texts and member_keys in parallel:
 * the texts are compared, and the keys are names that lead back to element ids. Headers have to
 * come out equal for both documents, so they are built from printed names or fixed text.
 */
#include "model/dumps/order_groups.hpp"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "model/bridge/c4_bridge.hpp"
#include "model/bridge/class_bridge.hpp"
#include "model/structure/class_names.hpp"

namespace diagram::text {
namespace {

// Decides which views go through the C4 bridge; a C4 view type not listed here would fall through
// to the node groups in order_groups_of_view.
bool is_c4_view(model::ViewType type) {
    using model::ViewType;
    return type == ViewType::C4Context || type == ViewType::C4Container || type == ViewType::C4Component ||
           type == ViewType::C4Dynamic || type == ViewType::C4Deployment;
}

OrderGroup group_named(std::string header) {
    OrderGroup group;
    group.header = std::move(header);
    return group;
}

}  // namespace

// Builds one group per parent, then the boundaries, the relations and, for a diagram with PlantUML
// data, the notes. Names go through reference_names because the C4 model refers to elements by
// alias, not by the view's element ids.
std::vector<OrderGroup> c4_order_groups(const SemanticContext& context) {
    const c4::C4DiagramModel diagram = app::model_bridge::view_to_c4_diagram(context.view);
    const model::IdTextMap& names = context.reference_names;
    std::vector<OrderGroup> out;
    // Keyed by the parent's alias, so the groups come out sorted by alias whatever the element
    // order, while members inside a group keep the diagram's order. A parent without elements gets
    // no group.
    std::map<std::string, OrderGroup, std::less<>> containment;
    for (const c4::C4Element& element : diagram.elements) {
        auto it = containment.find(element.parent);
        if (it == containment.end()) {
            it = containment.emplace(element.parent, group_named("O c4 in " + printed_name(names, element.parent) + ":"))
                     .first;
        }
        it->second.add_member(printed_name(names, element.alias));
    }
    for (auto& [alias, group] : containment) out.push_back(std::move(group));
    OrderGroup boundaries = group_named("O c4 boundaries");
    for (const c4::C4Boundary& boundary : diagram.boundaries) boundaries.add_member(printed_name(names, boundary.alias));
    out.push_back(std::move(boundaries));
    OrderGroup relations = group_named("O c4 relations");
    for (const c4::C4Relationship& relation : diagram.relationships) {
        relations.add_link(printed_name(names, relation.from), printed_name(names, relation.to));
    }
    out.push_back(std::move(relations));
    if (diagram.plantuml) {
        OrderGroup notes = group_named("O c4 notes");
        for (const c4::C4Note& note : diagram.plantuml->notes) {
            // The text and its key are pushed together because order_difference_anchors uses the
            // index of a differing text to pick the key. The key is the printed name, since that
            // is what gets looked up there.
            notes.member_texts.push_back(note.target + ":" + note.text);
            notes.member_keys.push_back({printed_name(names, note.target)});
        }
        out.push_back(std::move(notes));
    }
    return out;
}

// Builds groups for classes, for the members of each package, for the packages themselves, and for
// notes and relations.
std::vector<OrderGroup> class_order_groups(const SemanticContext& context) {
    const classdiag::ClassDiagramModel diagram = app::model_bridge::class_diagram_of_view(context.view);
    // Group names of the class model -> printed names; other names print as
    // stored.
    model::IdTextMap names;
    const model::ElementNameMap model_names = model::class_diagram_names(context.view);
    for (const model::Element* element : context.view.elements) {
        if (element == nullptr || !model::is_group_element(*element)) continue;
        const auto model_name = model_names.find(element->id);
        const auto printed = context.printed_names.find(element->id);
        // A group element is mapped only when it has both a class model name and a printed name;
        // otherwise printed_name falls back to the name as stored.
        if (model_name == model_names.end() || printed == context.printed_names.end()) continue;
        names.emplace(model_name->second, printed->second);
    }

    std::vector<OrderGroup> out;
    OrderGroup classes = group_named("O classes");
    for (const classdiag::ClassInfo& info : diagram.classes) classes.add_member(printed_name(names, info.id));
    out.push_back(std::move(classes));
    OrderGroup packages = group_named("O packages");
    for (const classdiag::ClassNamespace& package : diagram.namespaces) {
        const std::string name = printed_name(names, package.id);
        packages.add_member(name);
        OrderGroup members = group_named("O package " + name + ":");
        for (const std::string& member : package.class_ids) members.add_member(printed_name(names, member));
        // The member groups are pushed while packages is still being filled, so they stand before
        // the "O packages" group in the result.
        out.push_back(std::move(members));
    }
    out.push_back(std::move(packages));
    OrderGroup notes = group_named("O notes");
    for (const classdiag::ClassNote& note : diagram.notes) {
        const std::string owner = printed_name(names, note.target);
        notes.member_texts.push_back(owner + ":" + note.text);
        notes.member_keys.push_back({owner});
    }
    out.push_back(std::move(notes));
    OrderGroup relations = group_named("O relations");
    for (const classdiag::ClassRelation& relation : diagram.relations) {
        relations.add_link(printed_name(names, relation.from), printed_name(names, relation.to));
    }
    out.push_back(std::move(relations));
    return out;
}

// Handles the views that are neither C4 nor class diagrams, with fixed slots: 0 for nodes, 1 for
// subgraphs and 2 for relations.
std::vector<OrderGroup> node_order_groups(const SemanticContext& context) {
    // Holds views into the source ids of the relationships, so it must not outlive the context's
    // view.
    std::unordered_set<std::string_view> containers;
    for (const model::Relationship* relationship : context.view.relationships) {
        if (relationship != nullptr && relationship->kind == model::RelationshipKind::Composition) {
            containers.insert(relationship->source);
        }
    }
    std::vector<OrderGroup> out{group_named("O nodes"), group_named("O subgraphs"), group_named("O relations")};
    for (const model::Element* element : context.view.elements) {
        if (element == nullptr) continue;
        // An element with component_container_kind counts as a subgraph only if it is the source
        // of a composition, so a container without children is listed among the nodes. Without
        // that property the element's own kind decides.
        const bool container = model::has_property(element->properties, "component_container_kind")
                                   ? containers.count(element->id) != 0
                                   : model::is_group_element(*element);
        out[container ? 1 : 0].add_member(printed_name(context.printed_names, element->id));
    }
    for (const model::Relationship* relationship : context.view.relationships) {
        // Compositions express containment and were used above to find containers, so they are not
        // listed as relations.
        if (relationship == nullptr || relationship->kind == model::RelationshipKind::Composition) continue;
        out[2].add_link(printed_name(context.printed_names, relationship->source),
                        printed_name(context.printed_names, relationship->target));
    }
    return out;
}

std::vector<OrderGroup> order_groups_of_view(const SemanticContext& context) {
    if (is_c4_view(context.view.view_type)) return c4_order_groups(context);
    if (context.view.view_type == model::ViewType::ClassDiagram) return class_order_groups(context);
    return node_order_groups(context);
}

void append_order_lines(const SemanticContext& context, std::vector<std::string>& lines) {
    for (const OrderGroup& group : order_groups_of_view(context)) lines.push_back(group.line());
}

// Returns the elements of the printed document at which the order first differs, group by group.
// Comparing A B C with A C B stops at index 1 and yields B, then C. Names are mapped to ids of the
// printed document, so a name found only in the reread one yields nothing.
std::vector<model::TriviaAnchor> order_difference_anchors(const model::CanonicalDocument& printed,
                                                          const std::string& printed_view,
                                                          const model::ResolveScope& scope,
                                                          const model::CanonicalDocument& reread,
                                                          const std::string& reread_view) {
    const SemanticContext a(printed, printed_view, scope);
    const model::IdTextMap ids = ids_by_printed_name(a);
    std::map<std::string, OrderGroup, std::less<>> reread_groups;
    {
        const SemanticContext b(reread, reread_view, model::ResolveScope{});
        for (OrderGroup& group : order_groups_of_view(b)) {
            std::string header = group.header;
            reread_groups.emplace(std::move(header), std::move(group));
        }
    }
    std::vector<model::TriviaAnchor> out;
    std::unordered_set<std::string> collected;
    // Adds an element once at most, even when several groups or both ends of a link name it.
    const auto collect = [&](const std::vector<std::string>& keys) {
        for (const std::string& name : keys) {
            const auto id = ids.find(name);
            if (id == ids.end() || !collected.insert(id->second).second) continue;
            out.push_back(model::TriviaAnchor{model::TriviaTarget::element, id->second, {}});
        }
    };
    // Stands in for a group missing from the reread view, so the comparison stops at index 0 and
    // the first member is reported.
    const OrderGroup empty;
    for (const OrderGroup& g : order_groups_of_view(a)) {
        const auto found = reread_groups.find(g.header);
        const OrderGroup& h = found == reread_groups.end() ? empty : found->second;
        if (g.member_texts == h.member_texts) continue;
        // The four-iterator form stops at the end of the shorter list. For A B against A the index
        // is 1, which is valid for the first group but not the second; the two size checks below
        // rely on that.
        const auto mismatch = std::mismatch(g.member_texts.begin(), g.member_texts.end(), h.member_texts.begin(),
                                            h.member_texts.end());
        const std::size_t k = static_cast<std::size_t>(mismatch.first - g.member_texts.begin());
        if (k < g.member_keys.size()) collect(g.member_keys[k]);
        if (k < h.member_keys.size()) collect(h.member_keys[k]);
    }
    return out;
}

}  // namespace diagram::text
