/*
 * Gives nodes, edges and subgraphs access to optional side records without callers having to test
 * for them. A node or subgraph keeps its record in a variant behind a pointer, so it has one kind
 * at a time, while an edge has a separate activity record. Read accessors fall back to an empty or
 * None value if the wanted record is absent, and the ensure methods create it. Terminal kinds,
 * visibility and frames are derived through these accessors. Views and spans taken from a record
 * point into it and end with it.
 */
#include <array>

#include "diagram/graph.hpp"
#include "diagram/plantuml/stereotypes.hpp"
#include "diagram/plantuml/keyword_tables.hpp"
#include "diagram/plantuml/note_position.hpp"

namespace diagram {

namespace {

// Null covers two cases: there is no record at all, or the record holds a different type.
template <typename T, typename Variant>
const T* alternative(const DeepPtr<Variant>& detail) noexcept {
    return detail ? std::get_if<T>(detail.get()) : nullptr;
}

template <typename T, typename Variant>
T* alternative(DeepPtr<Variant>& detail) noexcept {
    return detail ? std::get_if<T>(detail.get()) : nullptr;
}

// A fresh record holding a default value of T; the old record goes.
template <typename T, typename Variant>
T& ensure_alternative(DeepPtr<Variant>& detail) {
    // A record of the right type is kept with its content, so repeated calls are harmless.
    // Otherwise the replacement below destroys the old record, and pointers or views into it
    // become invalid.
    if (T* existing = alternative<T>(detail)) return *existing;
    detail = std::make_unique<Variant>(std::in_place_type<T>);
    return std::get<T>(*detail);
}

// For these kinds stereotype_line returns nothing when no stereotype was given; any other kind is
// shown as text.
constexpr std::array<std::string_view, 7> kFigureKinds{
    "actor", "circle", "usecase", "hexagon", "database", "component", "interface",
};

}  // namespace

// Moves the value into a new heap record that the caller owns; the two functions below do the same
// for their types.
std::unique_ptr<NodeDetail> make_node_detail(NodeDetail&& detail) {
    return std::make_unique<NodeDetail>(std::move(detail));
}

std::unique_ptr<SubgraphDetail> make_subgraph_detail(SubgraphDetail&& detail) {
    return std::make_unique<SubgraphDetail>(std::move(detail));
}

std::unique_ptr<EdgeActivityInfo> make_edge_activity_info(EdgeActivityInfo&& info) {
    return std::make_unique<EdgeActivityInfo>(std::move(info));
}

std::string_view note_side_name(NoteSide side) noexcept { return plantuml::note_position_keyword(side); }

// The element table is asked first because Card is recognised only there. Component groups share
// the frame of rectangles.
SubgraphFrame container_frame_kind(std::string_view container_kind) noexcept {
    if (const auto* element = plantuml::element_kind_of_keyword(container_kind)) {
        if (element->kind == plantuml::ElementKind::Card) return SubgraphFrame::Card;
    }
    if (auto group = plantuml::parse_group_kind(container_kind)) {
        switch (*group) {
            case plantuml::GroupKind::Rectangle:
            case plantuml::GroupKind::Component: return SubgraphFrame::Rectangle;
            case plantuml::GroupKind::Package: return SubgraphFrame::Package;
            default: break;
        }
    }
    // Reached both by words that are not known and by groups that have no frame of their own.
    return SubgraphFrame::None;
}

// Nodes.

const ActivityNodeInfo* DiagramNode::activity_info() const noexcept { return alternative<ActivityNodeInfo>(detail); }
ActivityNodeInfo* DiagramNode::activity_info() noexcept { return alternative<ActivityNodeInfo>(detail); }
const UmlElementInfo* DiagramNode::element_info() const noexcept { return alternative<UmlElementInfo>(detail); }
UmlElementInfo* DiagramNode::element_info() noexcept { return alternative<UmlElementInfo>(detail); }
const NoteInfo* DiagramNode::note_info() const noexcept { return alternative<NoteInfo>(detail); }
NoteInfo* DiagramNode::note_info() noexcept { return alternative<NoteInfo>(detail); }

// Nodes without an activity record report None, so callers can compare roles without a null check.
ActivityRole DiagramNode::activity_role() const noexcept {
    const ActivityNodeInfo* info = activity_info();
    return info ? info->role : ActivityRole::None;
}

// The text is the merge_id of the record, which ActivityStructure compares with the names of merge
// nodes.
std::string_view DiagramNode::activity_text() const noexcept {
    const ActivityNodeInfo* info = activity_info();
    return info ? std::string_view(info->merge_id) : std::string_view{};
}

std::string_view DiagramNode::join_id_text() const noexcept {
    const ActivityNodeInfo* info = activity_info();
    return info ? std::string_view(info->join_id) : std::string_view{};
}

std::string_view DiagramNode::loop_exit_label() const noexcept {
    const ActivityNodeInfo* info = activity_info();
    return info ? std::string_view(info->loop_exit_label) : std::string_view{};
}

std::span<const std::string> DiagramNode::note_anchors() const noexcept {
    const NoteInfo* info = note_info();
    return info ? std::span<const std::string>(info->anchors) : std::span<const std::string>{};
}

std::string_view DiagramNode::first_note_anchor() const noexcept {
    auto anchors = note_anchors();
    return anchors.empty() ? std::string_view{} : std::string_view(anchors.front());
}

// Only the first anchor is considered. If it is empty or there is none, the after field is used,
// even when a later anchor has a name.
std::string_view DiagramNode::note_target_name() const noexcept {
    const NoteInfo* info = note_info();
    if (info == nullptr) return {};
    if (!info->anchors.empty() && !info->anchors.front().empty()) return info->anchors.front();
    return info->after;
}

std::string_view DiagramNode::note_side_name() const noexcept {
    const NoteInfo* info = note_info();
    // The qualification is needed because the member of the same name hides the free function
    // inside the class.
    return info ? diagram::note_side_name(info->side) : std::string_view{};
}

std::string_view DiagramNode::element_kind_text() const noexcept {
    const UmlElementInfo* info = element_info();
    return info ? std::string_view(info->element_kind) : std::string_view{};
}

bool DiagramNode::is_actor_element() const noexcept { return element_kind_text() == "actor"; }

// Both spellings count as an interface; the comparison is exact, so case matters.
bool DiagramNode::is_interface_element() const noexcept {
    std::string_view kind = element_kind_text();
    return kind == "interface" || kind == "circle";
}

// A written stereotype takes precedence over the element kind. Without one, the kind "database"
// gives an empty line because it is in the figure list, while a kind outside the list is returned
// itself.
std::string_view DiagramNode::stereotype_line() const noexcept {
    const UmlElementInfo* info = element_info();
    if (info == nullptr) return {};
    // Returns at once, so there is no fallback to the kind even if nothing remains after the spot.
    if (!info->stereotype.empty()) return parser::plantuml::text_after_spot(info->stereotype);
    std::string_view kind = info->element_kind;
    if (kind.empty()) return {};
    for (std::string_view figure : kFigureKinds) {
        if (kind == figure) return {};
    }
    return kind;
}

std::string_view DiagramNode::stereotype_text() const noexcept {
    const UmlElementInfo* info = element_info();
    return info ? std::string_view(info->stereotype) : std::string_view{};
}

// The three ensure methods share one record slot. Asking for a note record on a node that holds
// activity data discards that data.
ActivityNodeInfo& DiagramNode::ensure_activity_info() { return ensure_alternative<ActivityNodeInfo>(detail); }
UmlElementInfo& DiagramNode::ensure_element_info() { return ensure_alternative<UmlElementInfo>(detail); }
NoteInfo& DiagramNode::ensure_note_info() { return ensure_alternative<NoteInfo>(detail); }

// Puts each extension point on a line of its own after the label: "Pay" with the points "A" and
// "B" becomes three lines. Nodes without an element record return the plain label.
std::string DiagramNode::display_label() const {
    std::string out = label;
    if (const UmlElementInfo* info = element_info()) {
        for (const std::string& point : info->extension_points) {
            out.push_back('\n');
            out += point;
        }
    }
    return out;
}

// Every other role, and a node without an activity record, gives None.
TerminalKind terminal_kind_of(const DiagramNode& node) noexcept {
    switch (node.activity_role()) {
        case ActivityRole::Kill: return TerminalKind::Kill;
        case ActivityRole::Detach: return TerminalKind::Detach;
        case ActivityRole::EndFlow: return TerminalKind::EndFlow;
        case ActivityRole::Start: return TerminalKind::Start;
        case ActivityRole::Stop: return TerminalKind::Stop;
        default: return TerminalKind::None;
    }
}

bool is_jump_anchor(const DiagramNode& node) noexcept {
    ActivityRole role = node.activity_role();
    return role == ActivityRole::LabelAnchor || role == ActivityRole::Goto;
}

// Edges.

EdgeBranch DiagramEdge::branch() const noexcept { return activity_info ? activity_info->branch : EdgeBranch::None; }

// An edge without an activity record behaves like one with default values, here and in the
// accessors that follow.
EdgeMiddleGlyph DiagramEdge::middle_glyph() const noexcept {
    return activity_info ? activity_info->middle_glyph : EdgeMiddleGlyph::None;
}

EdgeDirectionHint DiagramEdge::direction_hint() const noexcept {
    return activity_info ? activity_info->direction_hint : EdgeDirectionHint::None;
}

bool DiagramEdge::written_backwards() const noexcept { return activity_info && activity_info->written_backwards; }

// An empty result does not tell a missing record from a record without a crow foot.
std::optional<CrowFoot> DiagramEdge::crow_foot_from() const noexcept {
    return activity_info ? activity_info->crow_foot_from : std::nullopt;
}

std::optional<CrowFoot> DiagramEdge::crow_foot_to() const noexcept {
    return activity_info ? activity_info->crow_foot_to : std::nullopt;
}

std::string_view DiagramEdge::repeat_is_label() const noexcept {
    return activity_info ? std::string_view(activity_info->repeat_is_label) : std::string_view{};
}

std::string_view DiagramEdge::arrow_label() const noexcept {
    return activity_info ? std::string_view(activity_info->arrow_label) : std::string_view{};
}

std::span<const EdgeStroke> DiagramEdge::strokes() const noexcept {
    return activity_info ? std::span<const EdgeStroke>(activity_info->strokes) : std::span<const EdgeStroke>{};
}

// A stroke without a style of its own takes that of the edge, so the style flag must be tested
// before the stroke's field is read.
model::LineStyle DiagramEdge::stroke_line_style(const EdgeStroke& stroke) const noexcept {
    return stroke.has_line_style ? stroke.line_style : line_style;
}

// One visible part is enough. An invisible edge with two strokes, one inheriting its style and one
// with a visible style of its own, counts as visible. If the edge's own style is visible, the
// strokes are not looked at.
bool DiagramEdge::is_visible() const noexcept {
    if (line_style != model::LineStyle::Invisible) return true;
    for (const EdgeStroke& stroke : strokes()) {
        if (stroke_line_style(stroke) != model::LineStyle::Invisible) return true;
    }
    return false;
}

EdgeActivityInfo& DiagramEdge::ensure_activity_info() {
    // An existing record is kept, so references returned by earlier calls stay valid.
    if (!activity_info) activity_info = std::make_unique<EdgeActivityInfo>();
    return *activity_info;
}

// Subgraphs.

ActivityRole DiagramSubgraph::activity_role() const noexcept {
    const auto* info = alternative<SubgraphActivityInfo>(detail);
    return info ? info->role : ActivityRole::None;
}

std::string_view DiagramSubgraph::lane_alias() const noexcept {
    const auto* info = alternative<SubgraphActivityInfo>(detail);
    return info ? std::string_view(info->lane_alias) : std::string_view{};
}

// A subgraph holding activity data has no container record and gives an empty kind, just as a
// container gives the role None.
std::string_view DiagramSubgraph::container_kind() const noexcept {
    const auto* info = alternative<ComponentContainerInfo>(detail);
    return info ? std::string_view(info->container_kind) : std::string_view{};
}

std::string_view DiagramSubgraph::container_stereotype() const noexcept {
    const auto* info = alternative<ComponentContainerInfo>(detail);
    return info ? std::string_view(info->stereotype) : std::string_view{};
}

// Shares its slot with ensure_container_info, so calling one after the other drops the first
// record.
SubgraphActivityInfo& DiagramSubgraph::ensure_activity_info() {
    return ensure_alternative<SubgraphActivityInfo>(detail);
}

ComponentContainerInfo& DiagramSubgraph::ensure_container_info() {
    return ensure_alternative<ComponentContainerInfo>(detail);
}

// The activity role decides first. A container has no such role and reaches the default case,
// where its keyword picks the frame.
SubgraphFrame DiagramSubgraph::frame_kind() const noexcept {
    switch (activity_role()) {
        case ActivityRole::Swimlane: return SubgraphFrame::Swimlane;
        case ActivityRole::Group:
        case ActivityRole::Partition: return SubgraphFrame::Group;
        case ActivityRole::Package: return SubgraphFrame::Package;
        case ActivityRole::Card: return SubgraphFrame::Card;
        case ActivityRole::RectContainer: return SubgraphFrame::Rectangle;
        default: return container_frame_kind(container_kind());
    }
}

// Counts the ancestors, so a top-level subgraph has depth 0. With parent 7, whose parent is 3,
// whose parent is 0, the depth is 2. An id that cannot be found ends the count without being
// included.
std::int32_t DiagramSubgraph::nesting_depth(const DiagramGraph& graph) const noexcept {
    constexpr std::int32_t kDeepest = 32;
    std::int32_t depth = 0;
    std::uint32_t parent = parent_id;
    // The limit of 32 also ends the loop if parent ids form a circle.
    while (parent != 0 && depth < kDeepest) {
        const DiagramSubgraph* up = graph.find_subgraph(parent);
        if (up == nullptr) break;
        ++depth;
        parent = up->parent_id;
    }
    return depth;
}

EdgeActivityInfo::EdgeActivityInfo(const EdgeActivityInfo&) = default;
// The moves are noexcept, so a growing std::vector of these records moves them instead of copying.
// As all five members are defaulted, a new field is covered without a change here.
EdgeActivityInfo::EdgeActivityInfo(EdgeActivityInfo&&) noexcept = default;
EdgeActivityInfo& EdgeActivityInfo::operator=(const EdgeActivityInfo&) = default;
EdgeActivityInfo& EdgeActivityInfo::operator=(EdgeActivityInfo&&) noexcept = default;
EdgeActivityInfo::~EdgeActivityInfo() = default;

}  // namespace diagram
