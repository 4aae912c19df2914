/*
 * Writes a diagram's nodes and edges as JSON for --dump-graph, with identities, labels and roles
 * but no positions. graph_dump_text builds the text, and dump_graph_json finds the graph in the
 * app state and writes the file.
 */
#include "app/cli/graph_dump.hpp"

#include "app/export/export_file.hpp"
#include "diagram/activity_names.hpp"
#include "util/json.hpp"
#include "util/json_text.hpp"

namespace app::cli {

namespace {

// A missing role becomes an empty string, so the key is present in each entry.
std::string role_text(std::string_view name, bool none) { return none ? std::string() : std::string(name); }

}  // namespace

std::string graph_dump_text(const diagram::DiagramGraph& graph) {
    // Created as an array so that a graph without nodes gives [] and not null; edges are handled
    // the same way.
    nlohmann::json nodes = nlohmann::json::array();
    for (const diagram::DiagramNode& node : graph.nodes) {
        if (node.hidden != 0) continue;  // stands for a subgraph
        const diagram::ActivityRole role = node.activity_role();
        nodes.push_back({{"id", node.id},
                         {"key", node.name},
                         {"label", node.label},
                         {"role", role_text(diagram::activity_role_name(role), role == diagram::ActivityRole::None)}});
    }
    nlohmann::json edges = nlohmann::json::array();
    for (const diagram::DiagramEdge& edge : graph.edges) {
        const diagram::EdgeBranch branch = edge.branch();
        if (branch == diagram::EdgeBranch::Unlinked) continue;
        const diagram::DiagramNode* from = graph.find_node(edge.from);
        const diagram::DiagramNode* to = graph.find_node(edge.to);
        // Hidden nodes are left out above, so an edge that touches one, or whose end cannot be
        // found, is dropped too. The src and dst that remain refer to listed nodes.
        if (from == nullptr || to == nullptr || from->hidden != 0 || to->hidden != 0) continue;
        edges.push_back({{"dst", edge.to},
                         {"label", edge.label},
                         {"role", role_text(diagram::edge_branch_name(branch), branch == diagram::EdgeBranch::None)},
                         {"src", edge.from}});
    }
    const nlohmann::json document{{"edges", std::move(edges)}, {"nodes", std::move(nodes)}};
    return util::dump_json_replacing(document, 2) + "\n";
}

bool dump_graph_json(const AppState& app, const std::string& path, std::string& error, const std::string& source) {
    const auto* state = graph_state_part(app.diagram_state);
    if (state == nullptr) {
        error = "diagram type not supported by --dump-graph";
        return false;
    }
    // An empty string from the writer means success, and the return value is derived from it.
    error = export_utils::write_export_file(path, graph_dump_text(state->graph), source,
                                            export_utils::PipeReader::wait);
    return error.empty();
}

}  // namespace app::cli
