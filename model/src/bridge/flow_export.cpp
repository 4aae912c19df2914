/*
 * Turns a resolved model view into a flowchart-style diagram graph, together with the lookup
 * tables that lead from it back to the model. The groups are analysed first, which settles what is
 * hidden inside a collapsed group, drawn as a node, drawn as a subgraph, or both. Nodes are added
 * next, then subgraphs and edges, since both refer to node ids. Note links, subgraph nesting, view
 * styles and overrides come last because they work on the filled graph.
 */
#include "model/bridge/flow_export.hpp"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "diagram/activity_names.hpp"
#include "diagram/css_color.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/container_shape.hpp"
#include "diagram/plantuml/sprites.hpp"
#include "diagram/render/style_values.hpp"
#include "diagram/style/css_values.hpp"
#include "diagram/style/model_text.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/flow_carry_over.hpp"
#include "model/bridge/flowchart_document_builder.hpp"
#include "model/bridge/node_media.hpp"
#include "model/bridge/view_styling.hpp"
#include "model/bridge/flow_style.hpp"
#include "model/edits/group_order.hpp"
#include "model/import/import_builder.hpp"
#include "util/text.hpp"


namespace app::model_bridge {

namespace {

using model::find_property;

bool is_puml_subtype(const model::ResolvedView& view, std::initializer_list<std::string_view> words) {
    const std::string_view subtype = view.property("puml_subtype");
    return std::find(words.begin(), words.end(), subtype) != words.end();
}

// Accepts 3, 6 or 8 hex digits after at most one "#": "#FFF" passes, "#FFFF" and "##FFF" do not.
// The check looks at form alone, so a word such as "fed" passes too.
bool is_hex_colour_text(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// The value of a directive written as exactly "skinparam backgroundColor <value>".
std::optional<std::string_view> skinparam_background(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
        // Trailing blanks leave start at the end of the text with nothing after it. The test keeps
        // that empty word out, which would otherwise make four words of three and reject the
        // directive.
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    if (words.size() != 3 || !diagram::parser::iequals_ascii(words[0], "skinparam") ||
        !diagram::parser::iequals_ascii(words[1], "backgroundColor")) {
        return std::nullopt;
    }
    return words[2];
}

// Tries three sources in order: the view's own canvas_background, the PlantUML directives, and the
// background theme variable in the Mermaid front matter. Reverse iteration makes the last usable
// directive win. A directive whose value is not hex is passed over, so "#FFF" followed by "red"
// gives "#FFF".
std::optional<glm::vec4> canvas_background(const model::ResolvedView& view) {
    if (auto colour = diagram::parse_css_color(view.property("canvas_background"), diagram::CssColorMode::Lenient)) {
        return colour;
    }
    if (view.raw_directives != nullptr) {
        for (auto it = view.raw_directives->rbegin(); it != view.raw_directives->rend(); ++it) {
            if (it->dialect != diagram::text::Dialect::plantuml) continue;
            const auto value = skinparam_background(it->text);
            if (!value || !is_hex_colour_text(*value)) continue;
            if (auto colour = diagram::parse_css_color(*value, diagram::CssColorMode::HexOrName)) return colour;
        }
    }
    const std::string_view front_matter = view.property("mermaid_front_matter");
    if (!front_matter.empty()) {
        if (auto value = diagram::parser::front_matter_config_value(front_matter, "themeVariables.background")) {
            return diagram::parse_css_color(*value, diagram::CssColorMode::Css);
        }
    }
    return std::nullopt;
}

std::vector<diagram::parser::plantuml::SpriteDefinition> view_sprites(const model::ResolvedView& view) {
    if (view.raw_directives == nullptr || view.raw_directives->empty()) return {};
    std::vector<std::string> texts;
    texts.reserve(view.raw_directives->size());
    for (const model::RawDirective& directive : *view.raw_directives) texts.push_back(directive.text);
    return diagram::plantuml::collect_sprites(texts);
}

// The returned function refers to image_size and must not outlive it; view_to_diagram passes it
// straight to add_element_nodes. An unknown size becomes 0 by 0, and a missing lookup gives an
// empty function, not one that returns zeros.
MeasureImage measure_through(const ImageSizeLookup& image_size) {
    if (!image_size) return {};
    return [&image_size](const std::string& source) {
        const std::optional<glm::vec2> size = image_size(source);
        return size ? std::pair<float, float>(size->x, size->y) : std::pair<float, float>(0.0f, 0.0f);
    };
}

// Element id sets that decide how each group is drawn. They are worked out once, before the graph
// is filled, and the later steps only read them.
struct ExportSets {
    CollapseMap collapse;
    ContainerIndex structure;
    // Containers that are neither collapsed nor hidden; they are drawn as subgraphs unless they
    // are in empty_containers.
    std::unordered_set<std::string> expanded_groups;
    // The part of expanded_groups that structure.linked does not name. These get no node, so an
    // edge cannot end at them.
    std::unordered_set<std::string> subgraph_only_groups;
    // Elements with a container kind that are not collapsed and have no members, drawn as single
    // nodes. Hidden elements can be listed too, as add_element_nodes drops them before it looks
    // here.
    std::unordered_set<std::string> empty_containers;
};

// The collapse map comes first, because a container counts as expanded only when that map neither
// collapses nor hides it.
ExportSets analyse_groups(const model::ResolvedView& view, const std::unordered_set<std::string>& collapsed_names) {
    ExportSets sets;
    sets.collapse = compute_collapse_map(view.relationships, element_ids_with_import_names(view, collapsed_names));
    std::unordered_set<std::string> ids;
    ids.reserve(view.elements.size());
    for (const model::Element* element : view.elements) {
        if (element != nullptr) ids.insert(element->id);
    }
    sets.structure = build_container_index(view, ids);
    for (const std::string& group : sets.structure.containers) {
        if (sets.collapse.collapsed.count(group) != 0 || sets.collapse.hidden_by.count(group) != 0) continue;
        sets.expanded_groups.insert(group);
        if (sets.structure.linked.count(group) == 0) sets.subgraph_only_groups.insert(group);
    }
    for (const model::Element* element : view.elements) {
        if (element != nullptr && model::has_property(element->properties, "component_container_kind") &&
            sets.collapse.collapsed.count(element->id) == 0 && sets.structure.members.count(element->id) == 0) {
            sets.empty_containers.insert(element->id);
        }
    }
    return sets;
}

diagram::DiagramNode default_node(const model::Element& element, model::NodeShape shape) {
    diagram::DiagramNode node;
    node.name = std::string(element.import_name());
    node.label = element.name;
    node.shape = shape;
    return node;
}

// Adds at most one node per element and records its id in node_of_element, which the subgraph,
// edge and note steps use. Hidden elements, expanded groups without links and empty containers of
// unknown kind get no node and so no entry there.
void add_element_nodes(const model::ResolvedView& view, const ExportSets& sets, const MeasureImage& measure_image,
                       FlowDiagramBuild& build, ElementNodeMap& node_of_element) {
    const bool activity_view = view.property("puml_subtype") == "activity";
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        // Recorded before any skip for hiding or grouping, so hidden elements and groups drawn
        // only as subgraphs keep their opacity under their import name. Full opacity is not
        // stored, and with two equal names the first value below 1 stays.
        if (auto opacity = diagram::parse_opacity(find_property(element->properties, "opacity")); opacity && *opacity < 1.0f) {
            build.graph.opacity_by_name.try_emplace(std::string(element->import_name()), *opacity);
        }
        if (sets.collapse.hidden_by.count(element->id) != 0) continue;
        diagram::DiagramNode node;
        if (sets.empty_containers.count(element->id) != 0) {
            const std::string_view kind = find_property(element->properties, "component_container_kind");
            const auto shape = diagram::plantuml::container_kind_shape(kind);
            if (!shape) continue;
            node = default_node(*element, *shape);
            node.container = 1;
            apply_element_style_to_node(node, *element);
            diagram::UmlElementInfo info;
            info.element_kind = std::string(kind);
            info.stereotype = std::string(find_property(element->properties, "stereotype"));
            node.detail = diagram::DeepPtr<diagram::NodeDetail>(diagram::make_node_detail(std::move(info)));
        } else {
            // An expanded group with links goes on and gets a node next to its subgraph, marked by
            // expanded_group, so that its edges have an end to attach to.
            if (sets.subgraph_only_groups.count(element->id) != 0) continue;
            node = default_node(*element, element->component_element_kind());
            if (activity_view && element->kind != model::ElementKind::Note) {
                const auto role = diagram::parse_activity_role(find_property(element->properties, "activity_role"));
                if (auto shape = diagram::activity_shape_of_role(role)) node.shape = shape->shape;
            }
            node.is_structural = model::property_is_true(element->properties, "is_structural") ? 1 : 0;
            node.expanded_group = sets.expanded_groups.count(element->id) != 0 ? 1 : 0;
            apply_element_style_to_node(node, *element);
            node.detail = diagram::DeepPtr<diagram::NodeDetail>(node_detail_from_element(*element));
            apply_node_media(node, *element, activity_view, measure_image);
            // Must follow the assignment of node.detail, which holds the flag. The label was
            // filled from the element name and would otherwise stay.
            if (const diagram::UmlElementInfo* info = node.element_info(); info && info->is_unlabelled) {
                node.label.clear();
            }
            if (sets.collapse.collapsed.count(element->id) != 0) {
                auto count = sets.collapse.member_count.find(element->id);
                const std::int32_t members = count == sets.collapse.member_count.end() ? 0 : count->second;
                // A collapsed container shows its count even when it is 0, while a collapsed
                // element that is no container and has no members gets no badge. The count covers
                // direct members only, as compute_collapse_map stores it.
                if (sets.structure.containers.count(element->id) != 0 || members > 0) node.count_badge = members;
            }
            if (auto alias = view.element_aliases.find(element->id); alias != view.element_aliases.end()) {
                node.tag_text = alias->second;
            }
        }
        std::string name = node.name;
        const std::uint32_t id = build.graph.add_node(std::move(node));
        node_of_element.insert_or_assign(element->id, id);
        // With equal import names the last element wins here, unlike in opacity_by_name.
        build.element_of_name.insert_or_assign(std::move(name), element->id);
    }
}

// Adds a subgraph for each expanded group except the empty containers, which add_element_nodes
// handles, and returns the subgraph ids by element. It needs all nodes in place, as member lists
// hold node ids.
ElementNodeMap add_group_subgraphs(const model::ResolvedView& view, const ExportSets& sets,
                                   const ElementNodeMap& node_of_element, FlowDiagramBuild& build) {
    ElementNodeMap subgraph_of_element;
    std::unordered_map<std::string_view, std::size_t> position;
    for (std::size_t i = 0; i < view.elements.size(); ++i) {
        if (view.elements[i] != nullptr) position.try_emplace(view.elements[i]->id, i);
    }
    const bool framed = !is_puml_subtype(view, {"activity", "component", "class"});
    for (const model::Element* element : view.elements) {
        if (element == nullptr || sets.expanded_groups.count(element->id) == 0 ||
            sets.empty_containers.count(element->id) != 0) {
            continue;
        }
        const model::PropertyMap& p = element->properties;
        diagram::DiagramSubgraph subgraph;
        subgraph.name = std::string(element->import_name());
        subgraph.label = element->name;
        subgraph.is_markdown = model::property_is_true(p, "node_is_markdown") ? 1 : 0;
        // Properties guarded by has_property leave the subgraph's default when the key is absent;
        // without the test the parser would be given empty text and its result would replace the
        // default.
        if (model::has_property(p, "sg_direction")) {
            subgraph.direction = model::parse_direction_text(find_property(p, "sg_direction"));
        }
        subgraph.framed = framed ? 1 : 0;
        subgraph.detail = diagram::DeepPtr<diagram::SubgraphDetail>(subgraph_detail_from_properties(p));
        subgraph.kind = diagram::parse_subgraph_kind(find_property(p, "subgraph_kind"));
        if (model::has_property(p, "fill")) subgraph.fill = diagram::parse_color_or_transparent(find_property(p, "fill"));
        if (model::has_property(p, "fill2")) subgraph.fill2 = diagram::parse_color_or_transparent(find_property(p, "fill2"));
        if (model::has_property(p, "stroke")) {
            subgraph.stroke = diagram::parse_color_or_transparent(find_property(p, "stroke"));
        }
        if (model::has_property(p, "text_color")) {
            subgraph.text_color = diagram::parse_color_or_transparent(find_property(p, "text_color"));
        }
        if (model::has_property(p, "stroke_width")) {
            subgraph.stroke_width = util::parse_float(find_property(p, "stroke_width")).value_or(0.0f);
        }
        subgraph.stroke_pattern = model::parse_stroke_pattern(find_property(p, "stroke_pattern"));
        subgraph.gradient =
            static_cast<std::uint8_t>(diagram::render::parse_gradient_direction(find_property(p, "gradient")));
        if (model::has_property(p, "element_link_url")) subgraph.link_url = std::string(find_property(p, "element_link_url"));

        if (auto children = sets.structure.members.find(element->id); children != sets.structure.members.end()) {
            // Positions looked up once; the sort compares them alone, as before.
            std::vector<std::pair<std::size_t, std::string_view>> members;
            members.reserve(children->second.size());
            for (std::string_view member : children->second) {
                auto at = position.find(member);
                // A member outside the view gets position 0 as filler; it has no node, so the loop
                // after the sort drops it.
                members.emplace_back(at == position.end() ? 0 : at->second, member);
            }
            std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& entry : members) {
                auto node_id = node_of_element.find(entry.second);
                if (node_id == node_of_element.end()) continue;
                const diagram::DiagramNode* node = build.graph.find_node(node_id->second);
                // A nested expanded group is not listed as a member through its node;
                // nest_subgraphs ties its subgraph to the parent instead.
                if (node != nullptr && node->expanded_group == 0) subgraph.members.push_back(node_id->second);
            }
        }
        build.element_of_name.insert_or_assign(subgraph.name, element->id);
        subgraph_of_element.insert_or_assign(element->id, build.graph.add_subgraph(std::move(subgraph)));
    }
    return subgraph_of_element;
}

struct EdgeEnds {
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    bool redirected = false;
};

std::optional<EdgeEnds> resolve_edge_endpoints(const model::Relationship& relationship, const ExportSets& sets,
                                               const ElementNodeMap& node_of_element) {
    // The reference return type matters: an id that is not hidden comes back as the same object,
    // and the address comparison below uses that to see whether an end was replaced. A returned
    // copy would make it look replaced each time.
    auto through_collapse = [&](const std::string& id) -> const std::string& {
        auto it = sets.collapse.hidden_by.find(id);
        return it == sets.collapse.hidden_by.end() ? id : it->second;
    };
    const std::string& source = through_collapse(relationship.source);
    const std::string& target = through_collapse(relationship.target);
    const bool replaced = &source != &relationship.source || &target != &relationship.target;
    // With A and B both hidden in G, the edge from A to B would become a loop on G and is dropped.
    // A loop the model itself has on a visible element is not replaced and stays.
    if (replaced && source == target) return std::nullopt;
    auto from = node_of_element.find(source);
    auto to = node_of_element.find(target);
    if (from == node_of_element.end() || to == node_of_element.end()) return std::nullopt;
    return EdgeEnds{from->second, to->second, replaced};
}

// Direct edges are all kept, parallel ones too. A redirected edge is kept only if no direct edge
// and no earlier redirected one joins the same pair: if G hides A and B, the edges A to X and B to
// X become one edge from G to X with the label of the first. Pairs are ordered, so X to G is
// separate.
void add_relationship_edges(const model::ResolvedView& view, const ExportSets& sets,
                            const ElementNodeMap& node_of_element, diagram::DiagramGraph& graph) {
    // Ends resolved once; the second pass needs every direct pair first.
    std::vector<std::optional<EdgeEnds>> resolved(view.relationships.size());
    std::set<std::pair<std::uint32_t, std::uint32_t>> direct_pairs;
    for (std::size_t i = 0; i < view.relationships.size(); ++i) {
        const model::Relationship* relationship = view.relationships[i];
        // Composition is shown by subgraph membership and nesting, so it gives no edge. Skipped
        // entries stay empty in resolved, which also keeps the second pass from using a null
        // relationship.
        if (relationship == nullptr || relationship->kind == model::RelationshipKind::Composition) continue;
        resolved[i] = resolve_edge_endpoints(*relationship, sets, node_of_element);
        if (resolved[i] && !resolved[i]->redirected) direct_pairs.emplace(resolved[i]->from, resolved[i]->to);
    }
    std::set<std::pair<std::uint32_t, std::uint32_t>> redirected_pairs;
    for (std::size_t i = 0; i < view.relationships.size(); ++i) {
        const model::Relationship* relationship = view.relationships[i];
        const std::optional<EdgeEnds>& ends = resolved[i];
        if (!ends) continue;
        if (ends->redirected) {
            const std::pair<std::uint32_t, std::uint32_t> pair{ends->from, ends->to};
            if (direct_pairs.count(pair) != 0 || !redirected_pairs.insert(pair).second) continue;
        }
        diagram::DiagramEdge edge;
        edge.from = ends->from;
        edge.to = ends->to;
        edge.label = relationship->label;
        edge.relationship_id = relationship->id;
        edge.min_length = 1;
        // The defaults of the kind go in first so that the relationship's own style, applied after
        // them, can replace them.
        apply_default_edge_style(edge, relationship->kind);
        edge.is_markdown = model::property_is_true(relationship->properties, "edge_is_markdown") ? 1 : 0;
        apply_relationship_style_to_edge(edge, *relationship);
        diagram::EdgeActivityInfo activity = edge_activity_info_from_properties(relationship->properties);
        if (!is_default_edge_activity(activity)) {
            edge.activity_info = diagram::DeepPtr<diagram::EdgeActivityInfo>(
                diagram::make_edge_activity_info(std::move(activity)));
        }
        graph.add_edge(std::move(edge));
    }
}

// Needs the finished edges and their index, as it turns the relationship id in note_link into an
// edge id. If that relationship gave no edge, as when both its ends are in one collapsed group,
// link_edge is left alone.
void link_note_edges(const model::ResolvedView& view, const ElementNodeMap& node_of_element, FlowDiagramBuild& build) {
    for (const model::Element* element : view.elements) {
        if (element == nullptr || element->kind != model::ElementKind::Note) continue;
        const std::string_view link = find_property(element->properties, "note_link");
        if (link.empty()) continue;
        auto node_id = node_of_element.find(element->id);
        const auto edge_id = build.edge_index.edge_for_relationship(link);
        if (node_id == node_of_element.end() || !edge_id) continue;
        diagram::DiagramNode* node = build.graph.find_node_mut(node_id->second);
        if (diagram::NoteInfo* note = node ? node->note_info() : nullptr) note->link_edge = *edge_id;
    }
}

// Only pairs in which both ends are subgraphs count. A parent_id of 0 means no parent yet, so with
// several composition relationships to one child the first usable one in view order decides.
void nest_subgraphs(const model::ResolvedView& view, const ElementNodeMap& subgraph_of_element,
                    diagram::DiagramGraph& graph) {
    for (const model::Relationship* relationship : view.relationships) {
        if (relationship == nullptr || relationship->kind != model::RelationshipKind::Composition) continue;
        auto parent = subgraph_of_element.find(relationship->source);
        auto child = subgraph_of_element.find(relationship->target);
        if (parent == subgraph_of_element.end() || child == subgraph_of_element.end()) continue;
        const diagram::DiagramSubgraph* subgraph = graph.find_subgraph(child->second);
        if (subgraph == nullptr || subgraph->parent_id != 0) continue;
        graph.set_subgraph_parent(child->second, parent->second);
    }
}


}  // namespace

// Several elements can share an import name, and then all their ids are returned.
std::unordered_set<std::string> element_ids_with_import_names(const model::ResolvedView& view,
                                                              const std::unordered_set<std::string>& names) {
    std::unordered_set<std::string> ids;
    if (names.empty()) return ids;
    for (const model::Element* element : view.elements) {
        if (element != nullptr && names.count(std::string(element->import_name())) != 0) ids.insert(element->id);
    }
    return ids;
}

// Works in two walks: first everything below a collapsed group is gathered, then each collapsed
// group that is not below another claims what it contains. If G holds H, H holds x, and both
// groups are collapsed, below is H and x, G is the only top, and hidden_by sends H and x to G. H
// stays in map.collapsed although it is hidden, so hidden_by has to be tested first.
CollapseMap compute_collapse_map(const std::vector<const model::Relationship*>& relationships,
                                 std::unordered_set<std::string> collapsed) {
    CollapseMap map;
    if (collapsed.empty()) return map;
    std::unordered_map<std::string_view, std::vector<std::string_view>> member_lists;
    for (const model::Relationship* relationship : relationships) {
        if (relationship != nullptr && relationship->kind == model::RelationshipKind::Composition) {
            member_lists[relationship->source].push_back(relationship->target);
        }
    }
    for (const std::string& group : collapsed) {
        auto it = member_lists.find(group);
        if (it != member_lists.end()) map.member_count[group] = static_cast<std::int32_t>(it->second.size());
    }
    std::unordered_set<std::string_view> below;
    std::vector<std::string_view> stack;
    for (const std::string& group : collapsed) {
        stack.push_back(group);
        while (!stack.empty()) {
            const std::string_view at = stack.back();
            stack.pop_back();
            auto it = member_lists.find(at);
            if (it == member_lists.end()) continue;
            for (std::string_view member : it->second) {
                // Only newly seen members are pushed, so groups that contain each other still end
                // the walk. Such a group is then below itself and is no top.
                if (below.insert(member).second) stack.push_back(member);
            }
        }
    }
    std::vector<std::string_view> tops;
    for (const std::string& group : collapsed) {
        if (below.count(group) == 0) tops.push_back(group);
    }
    // The set has no fixed order. Sorting makes the outcome repeatable when two tops share a
    // member: with tops A and B, it goes to A.
    std::sort(tops.begin(), tops.end());
    for (std::string_view top : tops) {
        stack.assign(1, top);
        while (!stack.empty()) {
            const std::string_view at = stack.back();
            stack.pop_back();
            auto it = member_lists.find(at);
            if (it == member_lists.end()) continue;
            // Pushed in reverse so that the stack hands the members back in relationship order.
            // try_emplace keeps the first owner and stops the walk at members already claimed.
            for (auto member = it->second.rbegin(); member != it->second.rend(); ++member) {
                if (map.hidden_by.try_emplace(std::string(*member), std::string(top)).second) stack.push_back(*member);
            }
        }
    }
    // Comes last because tops and the stack hold views of strings in this set.
    map.collapsed = std::move(collapsed);
    return map;
}

// The keys are views of the elements' own ids, so the elements must outlive the index and keep
// their ids unchanged. For equal ids the first element stays.
std::unordered_map<std::string_view, const model::Element*> element_index_by_id(
    const std::vector<const model::Element*>& elements) {
    std::unordered_map<std::string_view, const model::Element*> index;
    index.reserve(elements.size());
    for (const model::Element* element : elements) {
        if (element != nullptr) index.try_emplace(element->id, element);
    }
    return index;
}

// A null collapsed_names takes the groups that collapsed_group_import_names finds in the view,
// while a pointer to an empty set collapses nothing. The steps below feed one another, so their
// order must stay.
FlowDiagramBuild view_to_diagram(const model::ResolvedView& view,
                                 const std::unordered_set<std::string>* collapsed_names,
                                 const ImageSizeLookup& image_size) {
    FlowDiagramBuild build;
    diagram::DiagramGraph& graph = build.graph;
    graph.direction = model::parse_direction_text(view.property("direction"));
    graph.title = std::string(view.property("title"));
    graph.background_color = canvas_background(view);
    graph.background_image = std::string(view.property("background_image"));
    graph.label_format = is_puml_subtype(view, {"activity", "component", "class"}) ? diagram::LabelTextFormat::Creole
                                                                                   : diagram::LabelTextFormat::Markdown;
    graph.sprites = view_sprites(view);
    if (is_puml_subtype(view, {"component", "class"})) {
        const ChromeProperties chrome = ChromeProperties::from_view(view);
        graph.header = chrome.header;
        graph.footer = chrome.footer;
        graph.caption = chrome.caption;
        graph.legend = chrome.legend;
        graph.legend_placement = chrome.legend_placement;
    }

    // Declared outside the branch because collapsed_names may point to it afterwards.
    std::unordered_set<std::string> own_collapsed;
    if (collapsed_names == nullptr) {
        own_collapsed = collapsed_group_import_names(view);
        collapsed_names = &own_collapsed;
    }
    const ExportSets sets = analyse_groups(view, *collapsed_names);

    graph.nodes.reserve(view.elements.size());
    graph.node_index.reserve(view.elements.size());
    graph.edges.reserve(view.relationships.size());
    graph.edge_index.reserve(view.relationships.size());
    ElementNodeMap node_of_element;
    node_of_element.reserve(view.elements.size());
    add_element_nodes(view, sets, measure_through(image_size), build, node_of_element);
    const ElementNodeMap subgraph_of_element = add_group_subgraphs(view, sets, node_of_element, build);
    add_relationship_edges(view, sets, node_of_element, graph);
    // Built once all edges are in; note links, view styles and edge overrides are given this
    // index.
    build.edge_index = EdgeRelationIndex(graph);
    link_note_edges(view, node_of_element, build);
    nest_subgraphs(view, subgraph_of_element, graph);
    apply_flowchart_view_styles(view, build.edge_index, graph);

    add_stored_node_overrides(view, graph, node_of_element, subgraph_of_element, build.overrides);
    collect_edge_overrides(view, build.edge_index, build.overrides);
    return build;
}

}  // namespace app::model_bridge
