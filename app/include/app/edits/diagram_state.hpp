#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/c4/c4_model.hpp"
#include "diagram/c4/c4_styles.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/diagram_type.hpp"
#include "diagram/gantt/gantt_model.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/gantt_layout.hpp"
#include "diagram/layout/layout_debug_report.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/sequence_layout.hpp"
#include "diagram/layout/state_labels.hpp"
#include "diagram/mermaid/er_reader.hpp"
#include "diagram/render/class_render.hpp"
#include "diagram/render/state_render.hpp"
#include "diagram/sequence/sequence_model.hpp"
#include "diagram/statediag/state_model.hpp"
#include "diagram/layout/layout_engine_kind.hpp"
#include "layout/state/state_layout.hpp"
#include "model/bridge/flow_import_names.hpp"
#include "model/drawing_names.hpp"
#include "model/edits/edge_relation_index.hpp"
#include "ui2/md/document.hpp"

namespace ui2::assets {
struct ImageData;
}

namespace diagram::interaction {
class GenericOverrides;
}

namespace diagram::layout {
enum class StepStatus : std::uint8_t;
struct DragRoutingContext;
struct LayoutConfig;
}  // namespace diagram::layout

namespace app {

// The part every graph-based diagram state begins with: the graph, what the
// user fixed by hand and the layout the canvas draws.
struct FlowchartState {
    diagram::DiagramType kind = diagram::DiagramType::Flowchart;  // the type the text was read as
    diagram::layout::LayoutResult layout;  // the one the canvas draws
    // As the engine and the routers left it, before stored geometry was laid
    // over it; geometry updates start from here.
    diagram::layout::LayoutResult base_layout;
    diagram::layout::LayoutOverrides overrides;
    std::unordered_map<std::string, std::uint32_t> node_index;   // node id to graph node number
    model_bridge::ImportNameMap node_elements;  // canvas node id to model element id
    EdgeRelationIndex edge_index;               // of graph, rebuilt with it
    diagram::DiagramGraph graph;
    std::optional<diagram::layout::LayoutDebugReport> debug_report;  // when layout debugging is on
};

// Which notation a flowchart-family diagram came from.
enum class FlowchartSubtype : std::uint8_t {
    mermaid_flowchart = 0,
    plantuml_activity = 1,
    plantuml_component = 2,
    plantuml_class = 3,
};

// The subtype of a flowchart-family type; Mermaid for any other type.
FlowchartSubtype flowchart_subtype_of(diagram::DiagramType type) noexcept;
diagram::DiagramType diagram_type_of(FlowchartSubtype subtype) noexcept;

struct FlowchartFamilyState {
    FlowchartState flowchart;
    FlowchartSubtype subtype = FlowchartSubtype::mermaid_flowchart;
    float arrow_separation = 0.0f;  // the view's "colorArrowSeparationSpace"; 0 when unset
};

struct SequenceState {
    diagram::sequence::SequenceModel model;
    diagram::layout::seqdiag::SequenceLayout layout;
    diagram::DiagramType kind = diagram::DiagramType::Sequence;  // Mermaid or PlantUML
};

struct ClassState {
    FlowchartState flowchart;
    diagram::classdiag::ClassDiagramModel model;
    std::unordered_map<std::uint32_t, std::size_t> relation_by_edge;  // graph edge to model relation
    std::vector<std::string> note_node_ids;                           // one per note, in note order
    diagram::classdiag::ClassRenderStyles styles;                     // per class, package and note
    std::vector<diagram::render::QualifierBox> qualifier_boxes;       // beside the classes they qualify
    std::vector<diagram::render::AssociationJunction> junctions;      // of the association classes
    // Qualifier box sizes by relation: source end width and height, then
    // the target end's; the boxes are placed again whenever routes change.
    std::vector<std::array<float, 4>> qualifier_sizes;

    // The stored geometry laid over the engine layout, frames padded as the
    // class layout pads them; the qualifier boxes follow the new routes.
    // The routing status.
    diagram::layout::StepStatus apply_stored_geometry(const diagram::interaction::GenericOverrides& stored,
                                                      const diagram::layout::DragRoutingContext& routing);
    // The qualifier boxes placed again against their classes where the drawn
    // routes leave them; the routes then start at the boxes' outer sides.
    void place_relation_end_labels();
};

struct StateDiagramState {
    FlowchartState flowchart;
    diagram::statediag::StateDiagramModel model;
    std::vector<diagram::render::LinkNoteBox> link_note_boxes;          // the notes on transitions
    std::unordered_map<std::uint32_t, std::size_t> transition_by_edge;  // graph edge to model transition
    // Measured transition labels, those the blocks leave out, and where the
    // last refresh placed them along the drawn routes.
    std::vector<diagram::layout::statediag::TransitionLabelMeasure> label_blocks;
    std::vector<diagram::layout::statediag::LaneLabel> lane_labels;
    std::vector<diagram::layout::statediag::PlacedLabel> placed_labels;  // lane labels
    std::vector<diagram::layout::statediag::PlacedLabel> label_anchors;  // measured labels
    std::vector<ui2::Rect> note_boxes;  // by note, from the drawn layout; zero for a note without a box
    layout::LayoutEngineKind engine_kind = layout::LayoutEngineKind::dagre;  // the engine that placed it

    // The stored geometry laid over the engine layout; the routing status.
    diagram::layout::StepStatus apply_stored_geometry(const diagram::interaction::GenericOverrides& stored,
                                                      const diagram::layout::DragRoutingContext& routing);
    // After the drawn layout changed: notes kept beside their targets,
    // labels placed along the routes again and the composite frames grown
    // around them, the note boxes collected.
    void refresh_state_geometry(const diagram::layout::LayoutConfig& config);
};

struct ErState {
    FlowchartState flowchart;
    diagram::erdiag::ErDiagramModel model;
};

struct GanttState {
    diagram::DiagramType kind = diagram::DiagramType::Gantt;
    diagram::layout::gantt::GanttLayoutResult layout;
    diagram::gantt::GanttDiagramModel model;
};

// Which C4 diagram a C4 state draws.
enum class C4Kind : std::uint8_t { context = 0, container = 1, component = 2, dynamic = 3, deployment = 4 };

// The kind of a Mermaid or PlantUML C4 type; context for any other type.
C4Kind c4_kind_of(diagram::DiagramType type) noexcept;

struct C4State {
    FlowchartState flowchart;
    C4Kind c4_kind = C4Kind::context;
    std::optional<diagram::c4::C4DiagramModel> model;
    std::unordered_map<std::string, std::uint32_t> boundary_index;  // boundary id to boundary number
    // The model's layout numbers; labels are measured as markup for
    // C4-PlantUML and as plain text for Mermaid.
    diagram::c4::C4LayoutConfig settings;
    diagram::c4::C4RenderStyles style_tables;  // by element, boundary and relationship index; legend rows
    std::unordered_map<std::uint32_t, std::uint32_t> relationship_of_edge;  // edge id to relationship index
    // Texts in their boxes, relationship labels, containment and deployment
    // depths are the C4 tables of flowchart.layout (not of its base layout).

    // The stored geometry laid over the engine layout, the frames padded as
    // the C4 settings say; the routing status.
    diagram::layout::StepStatus apply_stored_geometry(const diagram::interaction::GenericOverrides& stored,
                                                      const diagram::layout::DragRoutingContext& routing);
};

// A Markdown document shown as a document.
struct MarkdownState {
    std::string path;
    std::vector<ui2::md::Block> blocks;
};

// An image document.
struct ImageState {
    std::shared_ptr<const ui2::assets::ImageData> image;  // null until decoded
    std::string path;
};

// A diagram of a mixed view; the index is the part's kind: 0 empty,
// 1 flowchart, 2 class, 3 state, 4 ER, 5 C4.
using MixedPartState =
    std::variant<std::monostate, FlowchartFamilyState, ClassState, StateDiagramState, ErState, C4State>;

struct MixedPart {
    std::string id;
    MixedPartState state;
    ui2::Rect bounds{};  // around the part's layout; kept while that layout is empty
};

// The frame a mixed view draws around a group of its diagrams.
// The layer of a collapsed group: drawn above the parts, hit anywhere inside.
inline constexpr std::uint8_t kCollapsedGroupLayer = 1;

struct MixedGroup {
    std::string element_id;
    std::string label;
    ui2::Rect frame;
    std::uint8_t layer = 0;  // 0: drawn below the parts; kCollapsedGroupLayer: above them
    std::int32_t count = 0;  // what a collapsed group holds

    bool whole_area_hit() const noexcept { return layer == kCollapsedGroupLayer; }
};

// How a link between two parts is stroked; stored numbers are kept.
enum class MixedLinkStyle : std::uint8_t { solid = 0, broken = 1, thick = 2, unlabelled = 3, hidden = 4 };

// A routed link between elements of two parts.
struct MixedLink {
    std::string id;
    std::vector<glm::vec2> points;  // diagram units
    std::string label;
    model::Arrowhead start_arrow = model::Arrowhead::None;
    model::Arrowhead end_arrow = model::Arrowhead::Filled;
    MixedLinkStyle style = MixedLinkStyle::solid;
    glm::vec4 color{0.0f};  // alpha 0: the theme's edge colour
    float width = 0.0f;     // 0 or less: the theme's edge width
};

// Several diagrams of one view, each with its own state, in view order.
struct MixedState {
    std::vector<MixedPart> parts;
    std::vector<MixedGroup> groups;
    std::vector<MixedLink> links;
};

// The render state of one diagram; the alternative's index is
// DiagramStateIndex. Valueless only while a move between alternatives runs.
using DiagramState = std::variant<std::monostate, FlowchartFamilyState, SequenceState, ClassState, StateDiagramState,
                                  ErState, GanttState, C4State, MarkdownState, ImageState, MixedState>;

// Stored and compared by number: 2 to 6 are the diagram type codes of those
// notations.
enum class DiagramStateIndex : std::uint8_t {
    empty = 0,
    flowchart_family = 1,
    sequence = 2,
    class_diagram = 3,
    state_diagram = 4,
    er = 5,
    gantt = 6,
    c4 = 7,
    markdown = 8,
    image = 9,
    mixed = 10,
    valueless = 255,
};

DiagramStateIndex diagram_state_index(const DiagramState& state) noexcept;

// 1, 3, 4, 5 and 7: the alternatives that begin with a FlowchartState.
constexpr bool is_graph_based(DiagramStateIndex index) noexcept {
    return index == DiagramStateIndex::flowchart_family || index == DiagramStateIndex::class_diagram ||
           index == DiagramStateIndex::state_diagram || index == DiagramStateIndex::er ||
           index == DiagramStateIndex::c4;
}

// The flowchart part of a graph-based state; null for the others and for a
// valueless state.
FlowchartState* graph_state_part(DiagramState& state);
const FlowchartState* graph_state_part(const DiagramState& state);
// The same over the sub-state of a mixed view's part.
FlowchartState* graph_state_part(MixedPartState& state);
const FlowchartState* graph_state_part(const MixedPartState& state);
// The same, but a valueless state raises std::bad_variant_access.
FlowchartState* graph_state_part_or_throw(DiagramState& state);
const FlowchartState* graph_state_part_or_throw(const DiagramState& state);
const FlowchartState* graph_state_part_or_throw(const MixedPartState& state);

// Makes one part of a mixed view the active diagram for as long as it
// lives, then moves the part's diagram, as the scope left it, back into the
// part and the mixed view back into the active state. A part without a
// diagram installs nothing. When the scope leaves a mixed view of its own
// active, that view stays. When it leaves a diagram that no part can hold,
// the part gets back the diagram it had.
class MixedPartScope {
public:
    MixedPartScope(DiagramState& active, MixedPart& part);
    ~MixedPartScope();
    MixedPartScope(const MixedPartScope&) = delete;
    MixedPartScope& operator=(const MixedPartScope&) = delete;

private:
    DiagramState& active_;
    MixedPart* part_;
    std::optional<DiagramState> saved_;
    std::optional<MixedPartState> kept_;  // the part's diagram as it came in
};

}  // namespace app
