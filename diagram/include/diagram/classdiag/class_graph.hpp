#pragma once

// The graph of a class diagram: what layout, routing, drawing and the canvas
// work on. Class k is node k + 1; packages, notes, association points and
// the mainframe follow under reserved names.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/graph.hpp"

namespace diagram::classdiag {

inline constexpr std::string_view kMainframeGroupName = "__mainframe__";
inline constexpr std::string_view kAssociationPointPrefix = "__assoc_point_";

// Node name of notes[index]: "__note_" and its stored id, else its key.
std::string note_node_name(const ClassNote& note, std::size_t index, std::span<const ClassNote> notes);
// note_key of every note, in one pass over the list.
std::vector<std::string> note_keys(std::span<const ClassNote> notes);
// note_node_name of every note, in one pass over the list.
std::vector<std::string> note_node_names(std::span<const ClassNote> notes);

// An association class joined to the relation between two classes.
struct AssociationPoint {
    std::string name;                 // "__assoc_point_" + binding index
    std::uint64_t relation_index = 0;  // meaningful when bound
    bool bound = false;
    std::string end_a;
    std::string end_b;
    std::string assoc_class;
    std::int32_t min_length = 1;
    std::int32_t class_link_min_length = 0;
    std::uint8_t class_link_style = 1;  // 0 solid, 1 dashed
};

enum class AssociationSegmentKind : std::uint8_t { FirstLeg = 0, SecondLeg = 1, ClassLink = 2 };

// One line of a point; views the point's names.
struct AssociationSegment {
    AssociationSegmentKind kind = AssociationSegmentKind::FirstLeg;
    std::string_view first;
    std::string_view second;
    std::int32_t min_length = 1;
    std::uint8_t line_style = 0;
};

struct AssociationPointEdges {
    std::uint32_t junction = 0;
    std::uint64_t relation_index = 0;
    bool bound = false;
    std::uint32_t in_edge = 0;     // end_a to the junction
    std::uint32_t out_edge = 0;    // junction to end_b
    std::uint32_t class_edge = 0;  // junction to the association class
    std::uint8_t class_link_style = 1;
};

// One point per binding whose three classes exist, in binding order; each
// claims the last unclaimed relation between its two classes.
std::vector<AssociationPoint> collect_association_points(const ClassDiagramModel& model);
// The first leg (unbound points only), the second leg and the class link.
std::vector<AssociationSegment> association_segments(const AssociationPoint& point);
// The junction and first matching edges of every point found in the graph.
std::vector<AssociationPointEdges> association_point_edges(const ClassDiagramModel& model, const DiagramGraph& graph);

// The node a relation end names: a node of that name, else the node of the
// first package with that id, made as a stand-in for its group when missing.
// 0 when neither exists.
std::uint32_t resolve_endpoint_node(DiagramGraph& graph, const ClassDiagramModel& model, std::string_view name);
// One group per package with classes or children, nested by parent id;
// the nodes of childless empty packages join their parent's group.
void add_package_groups(DiagramGraph& graph, std::span<const ClassNamespace> packages);
// With a mainframe title, one group around the loose nodes and top groups.
void wrap_in_mainframe(DiagramGraph& graph, const ClassDiagramModel& model);
// Plain edges for the segments of every point whose two ends are nodes.
void add_association_links(DiagramGraph& graph, std::span<const AssociationPoint> points);
// Ties note index to the node of that name, else to the node of the first
// note with that alias; nothing when neither exists or it is the note itself.
void attach_note_by_name(DiagramGraph& graph, std::span<const ClassNote> notes,
                         std::span<const std::uint32_t> note_nodes, std::size_t index, std::string_view name);

// Edge id to the index of the relation it draws, for every relation edge.
using RelationByEdge = std::unordered_map<std::uint32_t, std::size_t>;

// The graph of the model. A relation whose end resolves to nothing has no
// edge; relation_by_edge, when given, tells which relation each edge draws.
DiagramGraph build_class_graph(const ClassDiagramModel& model, RelationByEdge* relation_by_edge = nullptr);

}  // namespace diagram::classdiag
