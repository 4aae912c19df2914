#include "model/bridge/flow_import.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "diagram/style/model_text.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/flow_carry_over.hpp"
#include "model/bridge/flow_mermaid_styles.hpp"
#include "model/bridge/flow_style.hpp"
#include "model/edits/group_order.hpp"
#include "model/edits/relationship_id_index.hpp"
#include "model/import/import_builder.hpp"
#include "model/ulid.hpp"

namespace app::model_bridge {

namespace {

using model::set_property;

struct GraphImportContext {
    ImportNameIndex index;
    std::unordered_set<std::string_view> graph_names;
    ImportNameMap group_id_by_name;
    std::uint64_t clock_ms = 0;
    std::mt19937* random = nullptr;
    const model::CanonicalDocument* document = nullptr;
    const std::vector<std::string>* taken_ids = nullptr;
    std::optional<model::IdAllocator> id_allocator;  // seeded when first needed
    // With a style pass after the structural steps, matched elements are
    // compared once at the end instead of step by step: the pass rewrites
    // keys that the node writer has just set.
    bool compare_at_end = false;
    std::vector<model::Element> before;
    std::unordered_set<std::string> compared;
};

// Every id of the document and the taken ids; new ids are recorded as they
// are handed out, so seeding late gives the same ids as seeding first.
model::IdAllocator& ids(GraphImportContext& context) {
    if (!context.id_allocator) {
        context.id_allocator = model::IdAllocator::from_document(*context.document);
        for (const std::string& id : *context.taken_ids) context.id_allocator->reserve(id);
    }
    return *context.id_allocator;
}

// Counts the change of a matched element now, or remembers it for the end.
bool count_now(GraphImportContext& context, const model::Element& element) {
    if (!context.compare_at_end) return true;
    if (context.compared.insert(element.id).second) context.before.push_back(element);
    return false;
}

std::string colour_or_empty(const glm::vec4& colour) {
    return colour.a > 0.0f ? diagram::css_color_text(colour) : std::string();
}

// A fresh ULID for an object with neither text nor name, else a slug.
std::string new_object_id(GraphImportContext& context, std::string_view text, std::string_view name,
                          std::string_view stem) {
    if (text.empty() && name.empty()) {
        std::string id = model::generate_ulid(static_cast<std::int64_t>(context.clock_ms), *context.random);
        ids(context).reserve(id);
        return id;
    }
    return ids(context).allocate(text.empty() ? name : text, stem);
}

std::string add_new_element(model::CanonicalDocument& document, model::View& view, model::Element element) {
    std::string id = element.id;
    document.add_element(std::move(element));
    view.element_ids.push_back(id);
    return id;
}

void import_nodes(model::CanonicalDocument& document, model::View& view, const diagram::DiagramGraph& graph,
                  GraphImportContext& context, DiagramImportSummary& summary) {
    for (const diagram::DiagramNode& node : graph.nodes) {
        if (node.hidden != 0) continue;
        const std::string text = imported_node_text(node);
        auto found = context.index.element_by_import_name.find(node.name);
        model::Element* element =
            found == context.index.element_by_import_name.end() ? nullptr : document.find_mutable_element(found->second);
        if (element != nullptr) {
            const bool counted = count_now(context, *element);
            bool changed = false;
            if (element->name != text) {
                element->name = text;
                changed = true;
            }
            changed |= write_node_properties(*element, node);
            changed |= model::erase_property(element->properties, "is_group");
            if (changed && counted) ++summary.elements_updated;
            summary.element_id_by_name.insert_or_assign(node.name, element->id);
            continue;
        }
        model::Element fresh;
        fresh.id = new_object_id(context, text, node.name, "element");
        fresh.name = text;
        model::insert_or_assign_property(fresh.properties, "import_name", node.name);
        write_node_properties(fresh, node);
        summary.element_id_by_name.insert_or_assign(node.name, add_new_element(document, view, std::move(fresh)));
        ++summary.elements_created;
    }
}

void import_subgraphs(model::CanonicalDocument& document, model::View& view, const diagram::DiagramGraph& graph,
                      GraphImportContext& context, DiagramImportSummary& summary) {
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        auto found = context.index.element_by_import_name.find(subgraph.name);
        model::Element* element = found == context.index.element_by_import_name.end()
                                      ? nullptr
                                      : document.find_mutable_element(found->second);
        std::string id;
        if (element != nullptr) {
            const bool counted = count_now(context, *element);
            bool changed = false;
            if (element->name != subgraph.label) {
                element->name = subgraph.label;
                changed = true;
            }
            changed |= write_subgraph_properties(*element, subgraph);
            if (changed && counted) ++summary.elements_updated;
            id = element->id;
        } else {
            model::Element fresh;
            fresh.id = new_object_id(context, subgraph.label, subgraph.name, "group");
            fresh.name = subgraph.label;
            model::insert_or_assign_property(fresh.properties, "import_name", subgraph.name);
            write_subgraph_properties(fresh, subgraph);
            id = add_new_element(document, view, std::move(fresh));
            ++summary.elements_created;
        }
        context.group_id_by_name.insert_or_assign(subgraph.name, id);
        summary.element_id_by_name.insert_or_assign(subgraph.name, std::move(id));
    }
}

template <typename T>
void erase_listed(std::vector<std::string>& ids, const std::unordered_set<T>& drop) {
    if (drop.empty()) return;
    ids.erase(std::remove_if(ids.begin(), ids.end(), [&](const std::string& id) { return drop.count(id) != 0; }),
              ids.end());
}

struct StaleObjects {
    std::unordered_set<std::string> elements;
    std::vector<std::string> relationships;  // in view order
    std::vector<const model::Relationship*> records;  // the same, valid until they are removed
};

// Elements whose import name left the text, and the relationships that go
// with them: every Flow and Composition and any that touches a stale element.
StaleObjects find_stale_objects(const model::CanonicalDocument& document, const model::View& view,
                                const GraphImportContext& context) {
    StaleObjects stale;
    for (const std::string& id : view.element_ids) {
        auto name = context.index.import_name_by_element.find(id);
        if (name != context.index.import_name_by_element.end() && context.graph_names.count(name->second) == 0) {
            stale.elements.insert(id);
        }
    }
    std::unordered_set<std::string_view> seen;
    for (const std::string& id : view.relationship_ids) {
        const model::Relationship* relationship = document.find_relationship(id);
        if (relationship == nullptr || seen.count(id) != 0) continue;
        const bool rebuilt = relationship->kind == model::RelationshipKind::Flow ||
                             relationship->kind == model::RelationshipKind::Composition;
        if (rebuilt || stale.elements.count(relationship->source) != 0 ||
            stale.elements.count(relationship->target) != 0) {
            seen.insert(id);
            stale.relationships.push_back(id);
            stale.records.push_back(relationship);
        }
    }
    return stale;
}

void remove_stale_objects(model::CanonicalDocument& document, model::View& view, StaleObjects stale,
                          DiagramImportSummary& summary) {
    const std::unordered_set<std::string> dropped(stale.relationships.begin(), stale.relationships.end());
    document.remove_relationships(dropped);
    summary.elements_removed = static_cast<std::int32_t>(stale.elements.size());
    summary.removed_element_ids = std::move(stale.elements);
    remove_view_elements(document, view, summary.removed_element_ids);
    erase_listed(view.relationship_ids, dropped);
}

std::vector<std::string> written_order(const diagram::DiagramGraph& graph, const DiagramImportSummary& summary,
                                       const std::vector<std::string>& names) {
    std::vector<std::string> order;
    std::unordered_set<std::string_view> seen;
    auto add = [&](const std::string& name) {
        auto it = summary.element_id_by_name.find(name);
        if (it != summary.element_id_by_name.end() && seen.insert(it->second).second) order.push_back(it->second);
    };
    for (const std::string& name : names) add(name);
    for (const diagram::DiagramNode& node : graph.nodes) {
        if (node.hidden == 0) add(node.name);
    }
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) add(subgraph.name);
    return order;
}

const std::string* element_of_node(const diagram::DiagramGraph& graph, std::uint32_t node_id,
                                   const DiagramImportSummary& summary) {
    const diagram::DiagramNode* node = graph.find_node(node_id);
    if (node == nullptr) return nullptr;
    auto it = summary.element_id_by_name.find(node->name);
    return it == summary.element_id_by_name.end() ? nullptr : &it->second;
}

void add_relationship(model::CanonicalDocument& document, model::View& view, model::Relationship relationship,
                      DiagramImportSummary& summary) {
    std::string id = relationship.id;
    if (document.add_relationship(std::move(relationship))) {
        view.relationship_ids.push_back(std::move(id));
        ++summary.relationships_created;
    }
}

void import_edges(model::CanonicalDocument& document, model::View& view, const diagram::DiagramGraph& graph,
                  RelationshipIdIndex& pool, DiagramImportSummary& summary) {
    summary.relationship_id_by_edge.assign(graph.edges.size(), std::string());
    const diagram::EdgeActivityInfo no_activity;
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const diagram::DiagramEdge& edge = graph.edges[i];
        const std::string* source = element_of_node(graph, edge.from, summary);
        const std::string* target = element_of_node(graph, edge.to, summary);
        if (source == nullptr || target == nullptr) continue;
        model::Relationship relationship;
        relationship.kind = model::RelationshipKind::Flow;
        relationship.id = claim_relationship_id(pool, relationship.kind, *source, *target, edge.label);
        relationship.source = *source;
        relationship.target = *target;
        relationship.label = edge.label;
        write_edge_style_properties(relationship, edge);
        write_edge_activity_properties(relationship, edge.activity_info ? *edge.activity_info : no_activity);
        summary.relationship_id_by_edge[i] = relationship.id;
        add_relationship(document, view, std::move(relationship), summary);
    }
}

void import_note_links(model::CanonicalDocument& document, const diagram::DiagramGraph& graph,
                       const GraphImportContext& context, DiagramImportSummary& summary) {
    for (const diagram::DiagramNode& node : graph.nodes) {
        const diagram::NoteInfo* note = node.note_info();
        if (node.hidden != 0 || note == nullptr || note->link_edge == 0) continue;
        std::string value;
        auto position = graph.edge_index.find(note->link_edge);
        if (position != graph.edge_index.end() && position->second < summary.relationship_id_by_edge.size()) {
            value = summary.relationship_id_by_edge[position->second];
        }
        auto id = summary.element_id_by_name.find(node.name);
        model::Element* element =
            id == summary.element_id_by_name.end() ? nullptr : document.find_mutable_element(id->second);
        if (element != nullptr && set_note_link(*element, value) && context.compared.count(element->id) == 0) {
            ++summary.elements_updated;
        }
    }
}

class MembershipWriter {
public:
    MembershipWriter(model::CanonicalDocument& document, model::View& view, RelationshipIdIndex& pool,
                     DiagramImportSummary& summary)
        : document_(document), view_(view), pool_(pool), summary_(summary) {}

    void add(const diagram::DiagramSubgraph& group, const std::string& group_id, const std::string& member_id) {
        if (group_id == member_id) return;
        if (group.kind == diagram::SubgraphKind::Plain) {
            if (!in_plain_group_.insert(member_id).second) return;
        } else if (!lane_pairs_.emplace(group_id, member_id).second) {
            return;
        }
        model::Relationship relationship;
        relationship.kind = model::RelationshipKind::Composition;
        relationship.id = claim_relationship_id(pool_, relationship.kind, group_id, member_id, {});
        relationship.source = group_id;
        relationship.target = member_id;
        add_relationship(document_, view_, std::move(relationship), summary_);
    }

private:
    model::CanonicalDocument& document_;
    model::View& view_;
    RelationshipIdIndex& pool_;
    DiagramImportSummary& summary_;
    std::unordered_set<std::string> in_plain_group_;
    std::set<std::pair<std::string, std::string>> lane_pairs_;
};

void import_memberships(model::CanonicalDocument& document, model::View& view, const diagram::DiagramGraph& graph,
                        const GraphImportContext& context, RelationshipIdIndex& pool,
                        DiagramImportSummary& summary) {
    MembershipWriter writer(document, view, pool, summary);
    auto group_id_of = [&](const diagram::DiagramSubgraph& subgraph) -> const std::string* {
        auto it = context.group_id_by_name.find(subgraph.name);
        return it == context.group_id_by_name.end() ? nullptr : &it->second;
    };
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        const std::string* group_id = group_id_of(subgraph);
        if (group_id == nullptr) continue;
        for (std::uint32_t member : subgraph.members) {
            if (const std::string* member_id = element_of_node(graph, member, summary)) {
                writer.add(subgraph, *group_id, *member_id);
            }
        }
    }
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        if (subgraph.parent_id == 0) continue;
        const diagram::DiagramSubgraph* parent = graph.find_subgraph(subgraph.parent_id);
        if (parent == nullptr) continue;
        const bool through_proxy = std::any_of(parent->members.begin(), parent->members.end(), [&](std::uint32_t id) {
            const diagram::DiagramNode* node = graph.find_node(id);
            return node != nullptr && node->hidden != 0 && node->name == subgraph.name;
        });
        if (through_proxy) continue;
        const std::string* parent_id = group_id_of(*parent);
        const std::string* child_id = group_id_of(subgraph);
        if (parent_id != nullptr && child_id != nullptr) writer.add(*parent, *parent_id, *child_id);
    }
}

void write_view_header(model::PropertyMap& properties, const diagram::DiagramGraph& graph) {
    model::insert_or_assign_property(properties, "direction",
                                     model::direction_text(static_cast<diagram::Direction>(graph.direction)));
    set_title_property(properties, graph.title);
    ChromeProperties chrome;
    chrome.header = graph.header;
    chrome.footer = graph.footer;
    chrome.caption = graph.caption;
    chrome.legend = graph.legend;
    chrome.legend_placement = graph.legend_placement;
    store_chrome_properties(properties, chrome);
}

}  // namespace

std::string imported_node_text(const diagram::DiagramNode& node) {
    const diagram::ActivityRole role = node.activity_role();
    if (node.is_structural != 0 && role != diagram::ActivityRole::LabelAnchor && role != diagram::ActivityRole::Goto) {
        return {};
    }
    if (!node.label.empty() || node.media || node.activity_info() != nullptr) return node.label;
    return node.name;
}

bool write_node_properties(model::Element& element, const diagram::DiagramNode& node) {
    bool changed = set_property(element.properties, "is_structural", node.is_structural ? "true" : "");
    changed |= write_node_detail_properties(element, node.detail.get());
    changed |= write_node_style_properties(element, node);
    return changed;
}

bool write_subgraph_properties(model::Element& element, const diagram::DiagramSubgraph& subgraph) {
    model::PropertyMap& p = element.properties;
    bool changed = set_property(
        p, "sg_direction",
        subgraph.direction ? model::direction_text(static_cast<diagram::Direction>(*subgraph.direction)) : std::string());
    changed |= write_subgraph_detail_properties(element, subgraph.detail.get());
    changed |= set_property(p, "subgraph_kind", diagram::subgraph_kind_name(subgraph.kind));
    const bool fill_override = subgraph.style.fill && subgraph.style.fill->a > 0.0f;
    changed |= set_property(p, "fill", colour_or_empty(fill_override ? *subgraph.style.fill : subgraph.fill));
    changed |= set_property(p, "fill2", colour_or_empty(subgraph.fill2));
    changed |= set_property(p, "element_link_url", subgraph.link_url);
    changed |= set_property(p, "stroke", colour_or_empty(subgraph.stroke));
    changed |= set_property(p, "stroke_width",
                            subgraph.stroke_width > 0.0f ? diagram::format_number_g(subgraph.stroke_width) : std::string());
    changed |= set_property(p, "stroke_pattern",
                            subgraph.stroke_pattern == diagram::StrokePattern::Solid
                                ? std::string()
                                : model::stroke_pattern_name(subgraph.stroke_pattern));
    changed |= set_property(p, "text_color", colour_or_empty(subgraph.text_color));
    changed |= set_property(p, "gradient",
                            subgraph.fill2.a > 0.0f
                                ? gradient_direction_name(static_cast<diagram::Gradient>(subgraph.gradient))
                                : std::string_view{});
    changed |= model::mark_as_group(element);
    return changed;
}

void remove_view_elements(model::CanonicalDocument& document, model::View& view,
                          const std::unordered_set<std::string>& ids) {
    if (ids.empty()) return;
    for (const std::string& id : ids) view.layout.nodes.erase(id);
    document.remove_elements(ids);
    erase_listed(view.element_ids, ids);
}

DiagramImportSummary diagram_to_model(const diagram::DiagramGraph& graph, model::CanonicalDocument& document,
                                      const std::string& view_id, std::uint64_t clock_ms, std::mt19937& random,
                                      const FlowchartExtras* extras, const std::vector<std::string>& order_names,
                                      const std::vector<std::string>& taken_ids) {
    DiagramImportSummary summary;
    model::View* view = document.find_mutable_view(view_id);
    if (view == nullptr) return summary;

    write_view_header(view->properties, graph);

    GraphImportContext context;
    context.index = index_view_import_names(document, *view);
    context.graph_names.reserve(graph.nodes.size() + graph.subgraphs.size());
    for (const diagram::DiagramNode& node : graph.nodes) {
        if (node.hidden == 0) context.graph_names.insert(node.name);
    }
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) context.graph_names.insert(subgraph.name);
    context.clock_ms = clock_ms;
    context.random = &random;
    context.document = &document;
    context.taken_ids = &taken_ids;
    context.compare_at_end = extras != nullptr;

    summary.element_id_by_name.reserve(context.graph_names.size());
    import_nodes(document, *view, graph, context, summary);
    import_subgraphs(document, *view, graph, context, summary);

    StaleObjects stale = find_stale_objects(document, *view, context);
    RelationshipIdIndex pool(document, stale.records, taken_ids);
    for (const std::string& id : stale.elements) pool.keep_taken(id);
    remove_stale_objects(document, *view, std::move(stale), summary);

    order_view_elements(*view, written_order(graph, summary, extras ? extras->element_order : order_names));

    import_edges(document, *view, graph, pool, summary);
    import_note_links(document, graph, context, summary);
    import_memberships(document, *view, graph, context, pool, summary);
    prune_edge_layouts(pool, view->layout);

    order_view_elements(*view, group_ordered_element_ids(document, *view, extras != nullptr));

    if (extras != nullptr) {
        import_mermaid_styles(document, *view, graph, *extras, summary);
        for (const model::Element& before : context.before) {
            const model::Element* after = document.find_element(before.id);
            if (after != nullptr && !(*after == before)) ++summary.elements_updated;
        }
    }
    return summary;
}

}  // namespace app::model_bridge
