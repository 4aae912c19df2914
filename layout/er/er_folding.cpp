/*
 * Gives the engine one edge for each pair of entities and spreads its answer back over all
 * relationships of the pair. Folding keeps the first relationship of a pair, whichever way it
 * points, and enlarges its label box for the others. The engine then works with ids of the folded
 * edges, and unfolding translates chains, aliases and label sizes to the caller's edge ids.
 * ErEngineRun carries the folded input and the mapping between these steps, so unfolding needs the
 * run made from the same relationships.
 */
#include <algorithm>
#include <map>
#include <utility>

#include "diagram/graph_codes.hpp"
#include "layout/er/er_layout.hpp"
#include "layout/pipeline/layout_numbering.hpp"

namespace diagram::layout::erdiag {

// The smaller name comes first, so A-B and B-A share the key (A, B).
std::pair<std::string, std::string> er_pair_key(const std::string& a, const std::string& b) {
    return b < a ? std::make_pair(b, a) : std::make_pair(a, b);
}

namespace {

// The engine edge of a pair makes room for the labels of all its
// relationships, one after the other along the flow, as they are drawn.
void add_parallel_label(::layout::LayoutEdge& folded, const ::layout::LayoutEdge& edge,
                        const ::layout::LayoutInput& input) {
    // Self-relationships and labels without an area ask for no room.
    if (edge.source == edge.target || edge.label_size.x <= 0.0f || edge.label_size.y <= 0.0f) return;
    glm::vec2& room = folded.label_size;
    // The gap only separates two labels. In a horizontal flow with a pad of 4, room of 30 by 10
    // and a label of 20 by 12 become 58 by 12.
    const float gap = room.x > 0.0f && room.y > 0.0f ? 2.0f * input.edge_label_pad : 0.0f;
    if (is_horizontal(input.direction)) {
        room = {room.x + gap + edge.label_size.x, std::max(room.y, edge.label_size.y)};
    } else {
        room = {std::max(room.x, edge.label_size.x), room.y + gap + edge.label_size.y};
    }
}

}  // namespace

// input_to_folded runs parallel to the caller's edges and is set only for the first relationship
// of a pair; folded_ids and folded_canonical run parallel to the folded edges. For A-B, B-A, B-C
// the mapping is 0, none, 1 and the folded ids are 1 and 2.
void fold_parallel_relationships(ErEngineRun& run, const ::layout::LayoutInput& input,
                                 const std::vector<CanonicalEdge>& canonical) {
    run.input = input;
    run.input.edges.clear();
    run.folded_ids.clear();
    run.folded_canonical.clear();
    run.input_to_folded.assign(input.edges.size(), std::nullopt);
    std::map<std::pair<std::string, std::string>, std::size_t> seen;
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        const ::layout::LayoutEdge& edge = input.edges[i];
        // The value offered is the index this edge gets if its pair is new; for a known pair the
        // entry keeps the index of the first edge.
        const auto [folded, added] = seen.try_emplace(er_pair_key(edge.source, edge.target), run.input.edges.size());
        if (!added) {
            add_parallel_label(run.input.edges[folded->second], edge, input);
            continue;
        }
        run.input_to_folded[i] = run.input.edges.size();
        run.input.edges.push_back(edge);
        run.folded_ids.push_back(static_cast<std::uint32_t>(run.folded_ids.size() + 1));
        // A canonical list that stops short yields a blank entry, which keeps the lists the same
        // length.
        run.folded_canonical.push_back(i < canonical.size() ? canonical[i] : CanonicalEdge{});
    }
}

void run_er_engine_pass(ErEngineRun& run, const ::layout::ILayoutEngine& engine, const ::layout::LayoutInput& input,
                        const std::vector<CanonicalEdge>& canonical,
                        const std::unordered_map<std::string, std::uint32_t>& node_numbers,
                        const DiagramGraph* graph) {
    run = ErEngineRun{};
    fold_parallel_relationships(run, input, canonical);
    EngineIdMaps maps;
    maps.node_ids = node_numbers;
    // The engine's routes come back under these folded ids, not under the caller's edge ids.
    maps.edge_slots = run.folded_ids;
    maps.edges = run.folded_canonical;
    run.core = run_engine_layout(engine, run.input, ::layout::NodeOverrideMap{}, maps, graph);
}

std::optional<LayeredStructure> unfold_engine_routes(std::optional<LayeredStructure> record, const ErEngineRun& run,
                                                     const std::vector<std::uint32_t>& edge_ids,
                                                     const std::vector<CanonicalEdge>& canonical) {
    if (!record) return record;
    std::map<std::pair<std::string, std::string>, std::size_t> pairs;
    // Leads from a pair to its folded index k, the position shared by folded_ids, folded_canonical
    // and `representative`.
    for (std::size_t k = 0; k < run.input.edges.size(); ++k) {
        const ::layout::LayoutEdge& edge = run.input.edges[k];
        pairs.emplace(er_pair_key(edge.source, edge.target), k);
    }
    std::vector<std::optional<std::uint32_t>> representative(run.folded_ids.size());
    const std::size_t relationships = std::min(run.input_to_folded.size(), edge_ids.size());
    for (std::size_t i = 0; i < relationships; ++i) {
        const std::optional<std::size_t>& k = run.input_to_folded[i];
        // Inverts input_to_folded: for each folded edge, the caller's id of the relationship that
        // stands for it.
        if (k && *k < representative.size()) representative[*k] = edge_ids[i];
    }

    decltype(record->chains) chains;
    decltype(record->aliases) aliases;
    decltype(record->edge_label_sizes) label_sizes;
    const std::size_t stated = std::min(canonical.size(), edge_ids.size());
    for (std::size_t i = 0; i < stated; ++i) {
        const auto pair = pairs.find(er_pair_key(canonical[i].source, canonical[i].target));
        if (pair == pairs.end()) continue;
        const std::size_t k = pair->second;
        const std::uint32_t id = edge_ids[i];
        // Every further relationship of a pair points to the representative's id; the
        // representative itself gets no alias.
        if (representative[k] && *representative[k] != id) aliases.emplace(id, *representative[k]);
        const auto chain = record->chains.find(run.folded_ids[k]);
        if (chain == record->chains.end()) continue;
        std::vector<glm::vec2> points = chain->second;
        // The engine's chain starts at the first end of the folded edge. If that is A-B, a
        // relationship B-A gets the points in reverse.
        if (!points.empty() && run.folded_canonical[k].source != canonical[i].source)
            std::reverse(points.begin(), points.end());
        chains.emplace(id, std::move(points));
    }
    for (std::size_t k = 0; k < run.folded_ids.size(); ++k) {
        const auto size = record->edge_label_sizes.find(run.folded_ids[k]);
        // Only the representative takes the label size, because folding already added the labels
        // of the whole pair to it.
        if (size != record->edge_label_sizes.end() && representative[k])
            label_sizes.emplace(*representative[k], size->second);
    }
    // Replaced only now: the loops above look up folded ids in the old maps, and these can equal
    // caller ids, so writing in place would mix the two.
    record->chains = std::move(chains);
    record->aliases = std::move(aliases);
    record->edge_label_sizes = std::move(label_sizes);
    return record;
}

}  // namespace diagram::layout::erdiag
