/*
 * Adds note links and package groups to a class layout request. The structure comes from the
 * graph, whose ids are translated into the names the layout uses, while the model supplies the
 * side of each note and the title of each package. An edge or member whose node cannot be found is
 * left out.
 */
#include <unordered_map>

#include "diagram/graph.hpp"
#include "diagram/layout/note_placement.hpp"
#include "layout/class/class_layout_request.hpp"

namespace diagram::layout::classdiag {

namespace cd = diagram::classdiag;
using ::layout::NotePlacementSide;

namespace {

constexpr std::int32_t kGroupTitleFontSize = 11;

// The class graph draws its notes as note shapes.
bool is_note_node(const DiagramNode& node) noexcept {
    return node.is_note() || node.shape == model::NodeShape::Note;
}

}  // namespace

void add_note_links(ClassLayoutRequest& request, const cd::ClassDiagramModel& model, const DiagramGraph& graph) {
    std::unordered_map<std::string, NotePlacementSide> sides;
    sides.reserve(model.notes.size());
    std::vector<std::string> names = cd::note_node_names(model.notes);
    // Sides are stored by note node name, since the links below reach a note through its graph
    // node and not through its position in the model.
    for (std::size_t i = 0; i < model.notes.size(); ++i)
        sides.insert_or_assign(std::move(names[i]), note_side_index(static_cast<std::uint8_t>(model.notes[i].position)));

    for (const DiagramEdge& link : graph.edges) {
        // Only edges with an attached node are note links; the rest are passed over here.
        if (link.attached_node == 0) continue;
        const DiagramNode* a = graph.find_node(link.from);
        const DiagramNode* b = graph.find_node(link.to);
        if (a == nullptr || b == nullptr) continue;
        ::layout::LayoutEdge edge;
        edge.source = a->name;
        edge.target = b->name;
        edge.minlen = link.min_length;
        request.input.edges.push_back(std::move(edge));
        // Pushed together with the edge, so that each layout edge keeps its graph edge id at the
        // same position.
        request.edge_slots.push_back(link.id);

        // The target counts as the note unless the source alone is one. Between two notes the
        // target is still the one to be placed, except when its side is floating; then the source
        // is placed against it.
        const DiagramNode* note = b;
        const DiagramNode* other = a;
        if (is_note_node(*a) && !is_note_node(*b)) {
            note = a;
            other = b;
        } else if (is_note_node(*a) && is_note_node(*b)) {
            // A floating target note is the one left where it is.
            const auto side = sides.find(b->name);
            if (side != sides.end() && side->second == NotePlacementSide::floating) {
                note = a;
                other = b;
            }
        }
        // Looked up again because the choice above may have switched notes. A name without an
        // entry is placed on the right.
        const auto side = sides.find(note->name);
        request.note_attachments.push_back(
            {note->name, other->name, side != sides.end() ? side->second : NotePlacementSide::right});
    }
}

void add_package_groups(ClassLayoutRequest& request, const cd::ClassDiagramModel& model, const DiagramGraph& graph,
                        const ClassLayoutConfig& config) {
    std::unordered_map<std::string, std::string> titles;
    titles.reserve(model.namespaces.size());
    // try_emplace keeps the first title when two namespaces share a group name.
    for (const cd::ClassNamespace& package : model.namespaces)
        titles.try_emplace(cd::package_group_name(package), cd::package_title(package));
    const ITextMetrics& metrics = config.text_metrics(kGroupTitleFontSize);
    const LabelTextFormat format = is_primary_rich_format(config.notation) ? LabelTextFormat::Creole : LabelTextFormat::Plain;

    // Filled in a pass of its own, so a subgraph finds its parent even if the parent comes later
    // in the list. The pointers refer to names inside the graph.
    std::unordered_map<std::uint32_t, const std::string*> names;
    names.reserve(graph.subgraphs.size());
    for (const DiagramSubgraph& subgraph : graph.subgraphs) names.try_emplace(subgraph.id, &subgraph.name);

    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        ::layout::LayoutGroup group;
        group.id = subgraph.name;
        group.label = subgraph.label;
        group.members.reserve(subgraph.members.size());
        for (const std::uint32_t member : subgraph.members)
            if (const DiagramNode* node = graph.find_node(member)) group.members.push_back(node->name);
        // Id 0 stands for no parent. An id that matches no subgraph also leaves the group without
        // one.
        if (subgraph.parent_id != 0) {
            if (const auto parent = names.find(subgraph.parent_id); parent != names.end()) group.parent = *parent->second;
        }
        // Only a subgraph that matches a namespace gets a band measured from its title; others
        // keep the group's default.
        if (const auto title = titles.find(subgraph.name); title != titles.end())
            group.label_band = measure_label_lines(title->second, metrics, format, config.text_context).first;
        request.input.groups.push_back(std::move(group));
    }
}

}  // namespace diagram::layout::classdiag
