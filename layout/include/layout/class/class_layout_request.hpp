#pragma once

// The argument bundle of a class diagram layout: engine nodes for classes,
// boxed packages, notes and association junctions, relation edges with the
// room their end labels need, note links and package groups, built from the
// class model and the graph the class reader made of it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/classdiag/class_graph.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/layout/class_box.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/note_link.hpp"
#include "layout/layout_input.hpp"
#include "layout/pipeline/engine_adoption.hpp"

namespace diagram {
class DiagramGraph;
struct DiagramNode;
}  // namespace diagram

namespace diagram::layout {
class IEdgeRouter;
class IInitialEdgeRouter;
}  // namespace diagram::layout

namespace diagram::layout::classdiag {

// Qualifier boxes by relation: width and height at the source end, then at
// the target end; zero where that end has no qualifier.
using QualifierSizes = std::array<float, 4>;

struct ClassRenderData {
    std::vector<QualifierSizes> qualifier_sizes;  // one per relation of the model
};

// A note held beside its target on one side (the note placement sides).
struct NoteAttachment {
    std::string note;
    std::string target;
    ::layout::NotePlacementSide side = ::layout::NotePlacementSide::right;

    friend bool operator==(const NoteAttachment&, const NoteAttachment&) = default;
};

struct ClassLayoutRequest {
    ::layout::LayoutInput input;
    std::vector<CanonicalEdge> edges;  // one per relation and junction edge of the input, in input order
    ClassRenderData render_data;
    std::unordered_map<std::string, std::uint32_t> subgraph_ids;  // group id to subgraph id; the rebuild fills it
    bool debug_report = false;
    LayoutConfig config;
    IEdgeRouter* router = nullptr;
    const DiagramGraph* graph = nullptr;
    const IInitialEdgeRouter* initial_router = nullptr;
    // The graph edge each input edge draws, by input edge; 0 where none.
    std::vector<std::uint32_t> edge_slots;
    std::vector<NoteAttachment> note_attachments;
};

// One end of a relation edge as the engine sees it.
struct RelationEnd {
    std::string node;
    bool is_group = false;   // the end names a package laid out as a group
    float clearance = 0.0f;  // room along the edge for that end's labels
};

// The junctions of association classes, as the class graph names them.
using Junctions = std::vector<diagram::classdiag::AssociationPoint>;

// Metrics at size 10, the gap between labels and their box, the markup
// switch and the rich-text cache of one measuring pass.
struct EndLabelContext {
    const ITextMetrics* metrics = nullptr;
    bool markup = false;
    float gap = 8.0f;
    RichTextCache* text_context = nullptr;
};

// The engine's axis for a relation: the diagram's, turned across for one
// drawn side by side (minimum length 0).
Direction relation_axis(Direction direction, std::int32_t min_length) noexcept;
// Height along a vertical axis, width along a horizontal one.
float extent_along(glm::vec2 size, Direction axis) noexcept;

// Room the multiplicity and role texts of one end take along the axis.
float end_label_clearance(std::string_view multiplicity, std::string_view role, Direction axis,
                          const EndLabelContext& context);

// The class of that id, else the group node of the package of that id, else
// the name itself; the clearance is left 0.
RelationEnd resolve_relation_end(const diagram::classdiag::ClassDiagramModel& model,
                                 const std::unordered_map<std::string_view, const diagram::classdiag::ClassInfo*>& classes,
                                 const DiagramGraph& graph, std::string_view name);

// Graph edge ids of the relations, by relation; 0 for a relation without
// an edge. Without a map the first edges stand for the relations in order.
std::vector<std::uint32_t> relation_edge_ids(const diagram::classdiag::ClassDiagramModel& model,
                                             const DiagramGraph& graph,
                                             const diagram::classdiag::RelationByEdge* relation_by_edge);

// One edge per relation and three (or two) per junction, with a canonical
// edge each. Throws std::bad_function_call without text metrics.
void add_relation_edges(ClassLayoutRequest& request, const diagram::classdiag::ClassDiagramModel& model,
                        const DiagramGraph& graph, const ClassLayoutConfig& config, const Junctions& junctions,
                        const std::vector<std::uint32_t>& relation_edges);
// A plain edge and an attachment for every note link of the graph.
void add_note_links(ClassLayoutRequest& request, const diagram::classdiag::ClassDiagramModel& model,
                    const DiagramGraph& graph);
// One group per subgraph; packages get a title band for their title.
// Throws std::bad_function_call without text metrics.
void add_package_groups(ClassLayoutRequest& request, const diagram::classdiag::ClassDiagramModel& model,
                        const DiagramGraph& graph, const ClassLayoutConfig& config);

// The box of a package node whose keyword is a deployment keyword: its
// label, with a «keyword» line unless the shape shows the keyword itself.
glm::vec2 package_box_with_keyword(const DiagramNode& node, std::string_view keyword, const ClassLayoutConfig& config);

// The request for the model and its graph; edges, note links and groups in
// that order. An empty model gives the defaults. Throws
// std::bad_function_call without text metrics.
ClassLayoutRequest build_class_layout_request(const diagram::classdiag::ClassDiagramModel& model,
                                              const DiagramGraph& graph, const ClassLayoutConfig& config,
                                              const diagram::classdiag::RelationByEdge* relation_by_edge = nullptr);

}  // namespace diagram::layout::classdiag
