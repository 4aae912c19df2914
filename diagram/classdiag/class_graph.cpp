/*
 * Builds the layout graph of a class diagram from its model. build_class_graph adds nodes first,
 * then edges, package groups, note ties and at last the optional mainframe, because the later
 * steps find earlier ones by node name or scan what is already in the graph. Names are thus the
 * link between steps: a class node is named by its id, a package node by package_group_name. Id 0
 * means "not found" throughout, and an edge with such an end is left out.
 */
#include "diagram/classdiag/class_graph.hpp"

#include <optional>
#include <unordered_set>

#include "diagram/classdiag/class_drawing_queries.hpp"
#include "diagram/classdiag/class_members_layout.hpp"
#include "diagram/layout/note_nodes.hpp"
#include "diagram/layout/note_placement.hpp"
#include "diagram/plantuml/keyword_tables.hpp"

namespace diagram::classdiag {
namespace {

using ParentIds = std::unordered_set<std::string_view>;

// Ids that some package names as its parent. An empty parent id means the
// top level, so it makes no package a parent.
ParentIds parent_ids_of(std::span<const ClassNamespace> packages) {
    // The set holds views of the parent ids, so the packages must outlive it.
    ParentIds ids;
    for (const ClassNamespace& package : packages)
        if (!package.parent_id.empty()) ids.insert(package.parent_id);
    return ids;
}

// Decides between a group and a plain node for a package. add_empty_package_nodes and
// add_package_groups both ask it, so that a package gets one or the other and not both.
bool has_group(const ClassNamespace& package, const ParentIds& parents) {
    return !package.class_ids.empty() || (!package.id.empty() && parents.contains(package.id));
}

std::uint32_t node_id_named(const DiagramGraph& graph, std::string_view name) {
    const DiagramNode* node = graph.find_node_by_name(name);
    return node != nullptr ? node->id : 0;
}

::layout::NotePlacementSide side_of(const ClassNote& note) {
    return layout::note_side_index(static_cast<std::uint8_t>(note.position));
}

}  // namespace

std::uint32_t resolve_endpoint_node(DiagramGraph& graph, const ClassDiagramModel& model, std::string_view name) {
    if (const std::uint32_t id = node_id_named(graph, name)) return id;
    const ClassNamespace* package = find_namespace(model, name);
    if (package == nullptr) return 0;
    std::string group = package_group_name(*package);
    if (const std::uint32_t id = node_id_named(graph, group)) return id;
    DiagramNode node;
    node.name = std::move(group);
    node.label = package->label;
    node.hidden = 1;  // stands for the group of the same name
    return graph.add_node(std::move(node));
}

// Works in two passes, since a child may be listed before its parent: the first creates the
// groups, the second links them once group_of is filled. Member names without a node are skipped,
// so the nodes must exist before this call.
void add_package_groups(DiagramGraph& graph, std::span<const ClassNamespace> packages) {
    const ParentIds parents = parent_ids_of(packages);
    std::unordered_map<std::string_view, std::uint32_t> group_of;
    for (const ClassNamespace& package : packages) {
        if (!has_group(package, parents)) continue;
        DiagramSubgraph group;
        group.name = package_group_name(package);
        group.label = package.label;
        for (const std::string& member : package.class_ids)
            if (const std::uint32_t id = node_id_named(graph, member)) group.members.push_back(id);
        group_of.insert_or_assign(package.id, graph.add_subgraph(std::move(group)));
    }
    for (const ClassNamespace& package : packages) {
        if (package.parent_id.empty()) continue;
        const auto parent = group_of.find(package.parent_id);
        // A parent id that has no group here leaves the package without a parent.
        if (parent == group_of.end()) continue;
        if (const auto own = group_of.find(package.id); own != group_of.end()) {
            // The package has no group of its own, so its node joins the parent's group as a
            // member. For example, if A is the parent of an empty B, A gets a group because B
            // names it, and B's node goes into that group.
            graph.set_subgraph_parent(own->second, parent->second);
        } else if (const std::uint32_t node = node_id_named(graph, package_group_name(package))) {
            if (DiagramSubgraph* group = graph.find_subgraph_mut(parent->second)) group->members.push_back(node);
        }
    }
}

void wrap_in_mainframe(DiagramGraph& graph, const ClassDiagramModel& model) {
    if (model.mainframe.empty()) return;
    std::unordered_set<std::uint32_t> grouped;
    for (const DiagramSubgraph& group : graph.subgraphs) grouped.insert(group.members.begin(), group.members.end());
    DiagramSubgraph frame;
    frame.name = std::string(kMainframeGroupName);
    frame.label = model.mainframe;
    for (const DiagramNode& node : graph.nodes)
        if (node.hidden == 0 && !grouped.contains(node.id)) frame.members.push_back(node.id);
    // Collected before the frame is added, so the frame cannot be listed as a child of itself.
    std::vector<std::uint32_t> top;
    for (const DiagramSubgraph& group : graph.subgraphs)
        if (group.parent_id == 0) top.push_back(group.id);
    const std::uint32_t frame_id = graph.add_subgraph(std::move(frame));
    for (const std::uint32_t group : top) graph.set_subgraph_parent(group, frame_id);
}

// Adds the plain edges between junctions and their ends. These edges are not entered in the
// relation map, so an edge id missing there can belong to one of them.
void add_association_links(DiagramGraph& graph, std::span<const AssociationPoint> points) {
    for (const AssociationPoint& point : points) {
        for (const AssociationSegment& segment : association_segments(point)) {
            const std::uint32_t first = node_id_named(graph, segment.first);
            const std::uint32_t second = node_id_named(graph, segment.second);
            if (first == 0 || second == 0) continue;
            DiagramEdge edge;
            edge.from = first;
            edge.to = second;
            edge.arrow_end = model::Arrowhead::None;
            // The cast requires the segment's number to match the values of model::LineStyle.
            edge.line_style = static_cast<model::LineStyle>(segment.line_style);
            edge.min_length = segment.min_length;
            graph.add_edge(std::move(edge));
        }
    }
}

// Looks for a node called name first and for a note with that alias second, so a class wins over
// an alias that is spelled the same. The two spans run in parallel: note_nodes[j] is the node of
// notes[j]. If notes[1] has the alias "N2", an anchor "N2" on notes[0] ties the two note nodes
// together.
void attach_note_by_name(DiagramGraph& graph, std::span<const ClassNote> notes,
                         std::span<const std::uint32_t> note_nodes, std::size_t index, std::string_view name) {
    if (index >= notes.size() || index >= note_nodes.size()) return;
    std::uint32_t target = node_id_named(graph, name);
    if (target == 0) {
        for (std::size_t j = 0; j < notes.size() && j < note_nodes.size(); ++j) {
            if (notes[j].alias == name) {
                target = note_nodes[j];
                break;
            }
        }
    }
    // A note named after itself would be tied to itself.
    if (target == 0 || target == note_nodes[index]) return;
    layout::attach_note(graph, note_nodes[index], target, side_of(notes[index]), std::nullopt);
}

namespace {

// Distance from a class box's top to the middle of a member's row, by class
// id and member name; the first row under a key wins.
using MemberOffsets = std::unordered_map<std::string_view, std::unordered_map<std::string, float>>;

// Only classes that a relation names with a member need their rows.
MemberOffsets member_offsets_of(const ClassDiagramModel& model) {
    // Both ends are checked on their own, since a relation may name a member at just one of them.
    std::unordered_set<std::string_view> named;
    for (const ClassRelation& relation : model.relations) {
        if (!relation.member_from.empty()) named.insert(relation.from);
        if (!relation.member_to.empty()) named.insert(relation.to);
    }
    MemberOffsets offsets;
    if (named.empty()) return offsets;
    const MemberRowMetrics metrics;
    for (const ClassInfo& info : model.classes) {
        if (!named.contains(info.id)) continue;
        std::vector<MemberAnchor> rows = member_anchors(info, metrics);
        // A class without rows gets no entry, and member_anchor then returns no pin for it.
        if (rows.empty()) continue;
        auto& of_class = offsets[info.id];
        for (MemberAnchor& row : rows) of_class.try_emplace(std::move(row.name), row.center_y);
    }
    return offsets;
}

std::optional<EdgePortPin> member_anchor(const MemberOffsets& offsets, std::string_view class_id,
                                         std::string_view member) {
    const auto of_class = offsets.find(class_id);
    if (of_class == offsets.end()) return std::nullopt;
    // The inner map is keyed by std::string with the default hash, so the view has to be copied
    // into a string for the lookup. The outer map is keyed by views and needs no copy.
    const auto row = of_class->second.find(std::string(member));
    if (row == of_class->second.end()) return std::nullopt;
    return EdgePortPin{PortAxis::left_right, row->second};
}

void add_class_nodes(DiagramGraph& graph, const ClassDiagramModel& model) {
    for (const ClassInfo& info : model.classes) {
        DiagramNode node;
        node.name = info.id;
        node.label = info.id;
        node.shape = model::NodeShape::Rect;
        // Only a circle figure has its label replaced by the full title. The name stays the class
        // id in all cases, because relations, groups and notes look the node up by it.
        if (is_circle_figure(info.figure)) {
            node.label = class_title_text(info);
            node.shape = model::NodeShape::Circle;
            UmlElementInfo& element = node.ensure_element_info();
            element.element_kind = std::string(figure_plantuml_keyword(ClassFigure::Circle));
            element.stereotype = info.stereotype_name;
        } else if (is_diamond_figure(info.figure)) {
            node.shape = model::NodeShape::Diamond;
        }
        graph.add_node(std::move(node));
    }
}

// Packages without classes and children: a node in place of a group.
void add_empty_package_nodes(DiagramGraph& graph, const ClassDiagramModel& model) {
    const ParentIds parents = parent_ids_of(model.namespaces);
    for (const ClassNamespace& package : model.namespaces) {
        if (has_group(package, parents)) continue;
        DiagramNode node;
        // The same name that resolve_endpoint_node and add_package_groups search for, so relations
        // and parent groups find this node.
        node.name = package_group_name(package);
        node.label = package.label;
        node.shape = model::NodeShape::Rect;
        // Without a keyword, or with one that has no known shape, the node stays a rectangle.
        if (const std::string_view keyword = package.deployment_keyword(); !keyword.empty())
            node.shape = plantuml::shape_of_element_keyword(keyword).value_or(model::NodeShape::Rect);
        node.container = 1;  // drawn as an empty group
        graph.add_node(std::move(node));
    }
}

// Returns the node ids in the order of model.notes. attach_note_by_name relies on that, so a note
// must not be skipped here.
std::vector<std::uint32_t> add_note_nodes(DiagramGraph& graph, const ClassDiagramModel& model) {
    std::vector<std::string> names = note_node_names(model.notes);
    std::vector<std::uint32_t> ids;
    ids.reserve(model.notes.size());
    for (std::size_t i = 0; i < model.notes.size(); ++i) {
        const ClassNote& note = model.notes[i];
        ids.push_back(layout::add_note_node(graph, std::move(names[i]), note.text, 0, side_of(note), std::nullopt));
    }
    return ids;
}

void add_junction_nodes(DiagramGraph& graph, std::span<const AssociationPoint> points) {
    for (const AssociationPoint& point : points) {
        DiagramNode node;
        node.name = point.name;
        node.shape = model::NodeShape::Circle;
        graph.add_node(std::move(node));
    }
}

void add_relation_edges(DiagramGraph& graph, const ClassDiagramModel& model, std::span<const AssociationPoint> points,
                        RelationByEdge* relation_by_edge) {
    // Maps a relation's index to the junction that takes the place of its second end. Only bound
    // points have their index read, and emplace keeps the first point if two name the same
    // relation.
    std::unordered_map<std::size_t, std::string_view> junction_of;
    for (const AssociationPoint& point : points)
        if (point.bound) junction_of.emplace(static_cast<std::size_t>(point.relation_index), point.name);
    const MemberOffsets offsets = member_offsets_of(model);
    for (std::size_t r = 0; r < model.relations.size(); ++r) {
        const ClassRelation& relation = model.relations[r];
        const std::uint32_t source = resolve_endpoint_node(graph, model, relation.from);
        const auto junction = junction_of.find(r);
        // If relation 2 runs from A to B and is bound to junction P, its edge goes from A to P.
        // Ends without a junction may also name a package.
        const std::uint32_t target = junction != junction_of.end() ? node_id_named(graph, junction->second)
                                                                   : resolve_endpoint_node(graph, model, relation.to);
        if (source == 0 || target == 0) continue;
        DiagramEdge edge;
        edge.from = source;
        edge.to = target;
        edge.label = relation.label;
        edge.name = relation.statement_name;
        edge.source_port = member_anchor(offsets, relation.from, relation.member_from);
        const DiagramNode* end = graph.find_node(target);
        if (end != nullptr && end->name == relation.to)
            edge.target_port = member_anchor(offsets, relation.to, relation.member_to);
        const std::uint32_t id = graph.add_edge(std::move(edge));
        // Records which relation an edge came from. Relations skipped above have no entry, so the
        // map can be smaller than the list of relations.
        if (relation_by_edge != nullptr) relation_by_edge->emplace(id, r);
    }
}

// Ties the notes to their targets first and to the anchors of all notes afterwards. A note with a
// non-empty link is not tied by its target here, though its anchors still count.
void attach_notes(DiagramGraph& graph, const ClassDiagramModel& model, std::span<const std::uint32_t> note_nodes) {
    for (std::size_t i = 0; i < model.notes.size(); ++i) {
        const ClassNote& note = model.notes[i];
        if (!note.target.empty() && note.link.empty())
            attach_note_by_name(graph, model.notes, note_nodes, i, note.target);
    }
    for (std::size_t i = 0; i < model.notes.size(); ++i)
        for (const std::string& anchor : model.notes[i].anchors)
            attach_note_by_name(graph, model.notes, note_nodes, i, anchor);
}

}  // namespace

DiagramGraph build_class_graph(const ClassDiagramModel& model, RelationByEdge* relation_by_edge) {
    DiagramGraph graph;
    graph.direction = model.direction;
    // Cleared up front, so a caller can pass the same map again without keeping edge ids of an
    // earlier graph. A null pointer means that the map is not wanted.
    if (relation_by_edge != nullptr) relation_by_edge->clear();
    add_class_nodes(graph, model);
    add_empty_package_nodes(graph, model);
    const std::vector<std::uint32_t> note_nodes = add_note_nodes(graph, model);
    const std::vector<AssociationPoint> points = collect_association_points(model);
    add_junction_nodes(graph, points);
    add_relation_edges(graph, model, points, relation_by_edge);
    add_association_links(graph, points);
    add_package_groups(graph, model.namespaces);
    attach_notes(graph, model, note_nodes);
    // Comes last because it sorts nodes and groups by what is still outside a group; run before
    // add_package_groups, it would claim the packages' classes as well.
    wrap_in_mainframe(graph, model);
    return graph;
}

}  // namespace diagram::classdiag
