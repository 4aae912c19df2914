/*
 * Turns a flat refit input into lookups by node, domain and edge id, and maps ranks to positions
 * along the flow. buildSceneIndex has to run first: it chooses the nodes that take part and marks
 * the domains that hold moved ones, and the column queries then filter by domain and component.
 * The model stores pointers into the input, so the input must outlive it and its containers must
 * not change meanwhile.
 */
#include "lumaret/layout/column_refit/column_model.hpp"

#include <iterator>
#include <set>
#include <utility>

namespace lumaret::layout {

namespace {

bool axesDiffer(std::int32_t a, std::int32_t b) {
    return (isVerticalDirection(a) && isHorizontalDirection(b)) || (isHorizontalDirection(a) && isVerticalDirection(b));
}

}  // namespace

// A rank with a band gets the band's centre, one beyond the first or last band gets that band's
// outer edge for the flow direction, and one in between is interpolated across the gap. Without
// bands the result is 0.
double ColumnBands::positionOfRank(std::int32_t rank) const {
    if (bandByRank.empty()) return 0.0;
    if (const auto exact = bandByRank.find(rank); exact != bandByRank.end()) {
        return static_cast<double>(exact->second.lo + exact->second.hi) * 0.5;
    }
    const auto next = bandByRank.upper_bound(rank);
    if (next == bandByRank.end()) {
        const ColumnBand& last = std::prev(next)->second;
        return forward ? last.hi : last.lo;
    }
    if (next == bandByRank.begin()) return forward ? next->second.lo : next->second.hi;
    const ColumnBand& before = std::prev(next)->second;
    const ColumnBand& after = next->second;
    // The facing edges follow from where the bands really lie; the direction decides a tie. With
    // rank 1 at 0..10 and rank 4 at 40..50, rank 2 has t = 1/3 between 10 and 40 and lands on 20.
    // With the two bands swapped it runs from 40 to 10 and gives 30.
    const bool ascending = before.lo < after.lo || (before.lo == after.lo && forward);
    const double start = ascending ? before.hi : before.lo;
    const double end = ascending ? after.lo : after.hi;
    const double t = (static_cast<double>(rank) - before.rank) / (static_cast<double>(after.rank) - before.rank);
    return start + t * (end - start);
}

bool ColumnModel::isHorizontal() const { return input != nullptr && isHorizontalDirection(input->direction); }

std::vector<const ColumnNode*> ColumnModel::nodesInColumn(const ColumnKey& key) const {
    std::vector<const ColumnNode*> out;
    for (const ColumnNode* node : nodes) {
        if (node->domain == key.domain && node->component == key.component) out.push_back(node);
    }
    return out;
}

std::vector<const ColumnDomain*> ColumnModel::domainsInColumn(const ColumnKey& key) const {
    std::vector<const ColumnDomain*> out;
    if (input == nullptr) return out;
    for (const ColumnDomain& domain : input->domains) {
        if (domain.parent == key.domain && domain.component == key.component) out.push_back(&domain);
    }
    return out;
}

// Knows just the nodes that buildSceneIndex included, so a node left out there looks the same as
// an unknown id.
const ColumnNode* ColumnModel::findNode(const std::string& id) const {
    const auto it = nodeById.find(id);
    return it == nodeById.end() ? nullptr : it->second;
}

const ColumnDomain* ColumnModel::findDomain(const std::string& id) const {
    const auto it = domainById.find(id);
    return it == domainById.end() ? nullptr : it->second;
}

std::vector<const ColumnEdge*> ColumnModel::edgesById() const {
    std::vector<const ColumnEdge*> out;
    out.reserve(edgeById.size());
    for (const auto& [id, edge] : edgeById) out.push_back(edge);
    return out;
}

const ColumnEdge& ColumnModel::edgeAt(std::int32_t id) const { return *edgeById.at(id); }

bool ColumnModel::domainHasMovedNode(const std::string& domain) const { return movedDomains.count(domain) != 0; }

bool ColumnModel::domainAxisDiffers(const ColumnKey& key) const {
    const ColumnDomain* domain = findDomain(key.domain);
    return domain != nullptr && input != nullptr && axesDiffer(domain->direction, input->direction);
}

// A marked domain has had its ancestors marked by the same walk, so stopping early misses none.
void markContainerChain(ColumnModel& model, const std::string& domain) {
    // Stops at a domain already marked, so parent links that loop end too.
    for (const ColumnDomain* current = model.findDomain(domain); current != nullptr;
         current = model.findDomain(current->parent)) {
        if (!model.movedDomains.insert(current->id).second) return;
    }
}

void buildSceneIndex(ColumnModel& model, const ColumnRefitInput& input) {
    model = ColumnModel{};
    model.input = &input;
    // emplace keeps the first of several entries with the same id; nodes, edges and bands below
    // follow the same rule.
    for (const ColumnDomain& domain : input.domains) model.domainById.emplace(domain.id, &domain);

    std::set<std::pair<std::string, std::int32_t>> bandKeys;
    for (const ColumnBand& band : input.bands) bandKeys.emplace(band.domain, band.component);

    for (const ColumnNode& node : input.nodes) {
        bool included = false;
        // A node of a listed domain takes part when that domain runs across the scene's axis or
        // when its column has a band. A node with no domain needs a band, and a domain name that
        // is not listed leaves the node out.
        if (const ColumnDomain* domain = model.findDomain(node.domain)) {
            included = axesDiffer(domain->direction, input.direction) ||
                       bandKeys.count({node.domain, node.component}) != 0;
        } else {
            included = node.domain.empty() && bandKeys.count({node.domain, node.component}) != 0;
        }
        if (!included) continue;
        model.nodes.push_back(&node);
        model.nodeById.emplace(node.id, &node);
    }

    for (const ColumnEdge& edge : input.edges) model.edgeById.emplace(edge.id, &edge);

    // Goes over the chosen nodes, so a moved node that was left out marks nothing.
    for (const ColumnNode* node : model.nodes) {
        if (node->moved) markContainerChain(model, node->domain);
    }
}

void collectComponentBands(ColumnBands& bands, const ColumnRefitInput& input, const ColumnKey& key) {
    bands.forward = isForwardDirection(input.direction);
    for (const ColumnBand& band : input.bands) {
        if (band.domain == key.domain && band.component == key.component) bands.bandByRank.emplace(band.rank, band);
    }
}

}  // namespace lumaret::layout
