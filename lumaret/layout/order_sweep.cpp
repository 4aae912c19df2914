/*
 * Runs the layer ordering on node indices. The graph's edges, parents and rank membership are
 * copied once; each sweep then sorts the layers of one direction recursively and writes positions
 * straight into the graph's labels, where the next layer's barycenters read them. Constraints
 * found in one layer bind the later layers of the same sweep and are cleared before the next.
 * After each sweep the rows are rebuilt from the labels and their weighted crossings counted.
 * Scratch arrays are shared between calls and depend on stamps or on being reset after use.
 */
#include "order_sweep.hpp"

#include "conflict_records.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumaret::layout::order::dense {

namespace {

// The local of node v in the layer, made on first use; localOf holds the
// layer's locals by node index.
std::int32_t addLocal(Layer& layer, std::vector<std::int32_t>& localOf, std::int32_t v) {
    // A reference, so the assignment below also records the new local in localOf. All the arrays
    // grow together, which keeps one local index valid in each of them.
    std::int32_t& local = localOf[static_cast<std::size_t>(v)];
    if (local != kNone) return local;
    local = static_cast<std::int32_t>(layer.global.size());
    layer.global.push_back(v);
    layer.parent.push_back(kNone);
    layer.children.emplace_back();
    layer.left.push_back(kNone);
    layer.right.push_back(kNone);
    layer.bordered.push_back(0);
    layer.member.push_back(0);
    layer.in.emplace_back();
    return local;
}

// Room for n locals, so that a layer's arrays grow once.
void reserveLocals(Layer& layer, std::size_t n) {
    layer.global.reserve(n);
    layer.parent.reserve(n);
    layer.children.reserve(n);
    layer.left.reserve(n);
    layer.right.reserve(n);
    layer.bordered.reserve(n);
    layer.member.reserve(n);
    layer.in.reserve(n);
}

using Record = ConflictRecord<std::int32_t>;

// A stable sort by position. A node has few out-edges: insertion sort
// needs no buffer, where std::stable_sort takes one each call.
void sortByPosition(std::vector<std::pair<std::int32_t, double>>& entries) {
    if (entries.size() > 16) {
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return;
    }
    for (std::size_t k = 1; k < entries.size(); ++k) {
        const std::pair<std::int32_t, double> entry = entries[k];
        std::size_t j = k;
        // The strict comparison stops at an equal position, so equal entries keep their order:
        // positions 3, 1, 3 become 1, then the first 3, then the second.
        for (; j > 0 && entry.first < entries[j - 1].first; --j) entries[j] = entries[j - 1];
        entries[j] = entry;
    }
}

}  // namespace

std::optional<Sweeper> Sweeper::build(Graph& g, const std::vector<std::int32_t>& downRanks,
                                      const std::vector<std::int32_t>& upRanks) {
    Sweeper s;
    s.g_ = &g;
    const std::vector<std::string>& ids = g.nodeIds();
    const std::size_t n = ids.size();
    s.ids_.reserve(n);
    s.labels_.reserve(n);
    s.slots_.reserve(n);
    s.ofSlot_.assign(static_cast<std::size_t>(g.slotCount()), kNone);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t slot = g.nodeSlot(ids[i]);
        s.ids_.push_back(&ids[i]);
        // The labels are held by pointer, so g must outlive the Sweeper and keep its nodes in
        // place. Orders written through these pointers land in g itself.
        s.labels_.push_back(&g.slotLabel(slot));
        s.slots_.push_back(slot);
        s.ofSlot_[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(i);
    }
    s.out_.resize(n);
    s.parentOf_.assign(n, kNone);
    // A second pass, because an edge or a parent can lead to a node later in node order, whose
    // ofSlot_ entry is set only when the first pass has reached it.
    for (std::size_t i = 0; i < n; ++i) {
        g.forEachOutEdgeOfSlot(s.slots_[i], [&](std::int32_t head, const EdgeLabel& label) {
            s.out_[i].emplace_back(s.ofSlot_[static_cast<std::size_t>(head)], label.weight);
        });
        if (const std::int32_t parent = g.parentSlot(s.slots_[i]); parent >= 0)
            s.parentOf_[i] = s.ofSlot_[static_cast<std::size_t>(parent)];
    }
    // addLayers reads the labels, slots and parents, so both passes must be done by now.
    if (!s.addLayers(downRanks, true, s.down_) || !s.addLayers(upRanks, false, s.up_)) return std::nullopt;
    // Indices below n are graph nodes; constraintNode appends further ones for ids that name no
    // node. The stamps below start at 0 and the counters are raised before use, so no entry looks
    // current at first.
    s.constraints_.resize(n);
    s.localOf_.assign(n, kNone);
    s.entryOf_.assign(n, 0);
    s.entryStamp_.assign(n, 0);
    s.seen_.assign(n, 0);
    s.southPos_.assign(n, kNone);
    return s;
}

// Mirrors buildLayerGraphs: members in node order, each under its parent
// (or the root), with its neighbour edges folded by tail.
bool Sweeper::addLayers(const std::vector<std::int32_t>& ranks, bool inEdges, std::vector<Layer>& layers) {
    layers.assign(ranks.size(), Layer{});
    std::vector<std::pair<std::int32_t, std::size_t>> byRank;
    for (std::size_t k = 0; k < ranks.size(); ++k) byRank.emplace_back(ranks[k], k);
    // Sorted by rank, then by layer position, so that a rank range is found by binary search.
    // Ranks {2, 1, 3} give (1,1), (2,0), (3,2), and pairing a rank with 0 lands on its first
    // entry.
    std::sort(byRank.begin(), byRank.end());
    const auto from = [&byRank](std::int32_t lo) {
        return std::lower_bound(byRank.begin(), byRank.end(), std::make_pair(lo, std::size_t{0}));
    };
    // False only for an id that is set but names no node. An empty id is valid and leaves out at
    // kNone.
    const auto resolveId = [this](const std::string& id, std::int32_t& out) {
        out = kNone;
        if (id.empty()) return true;
        out = indexOf(id);
        return out != kNone;
    };

    // The members of each layer, in node order.
    const std::size_t n = labels_.size();
    std::vector<std::vector<std::int32_t>> members(ranks.size());
    std::vector<std::size_t> member;
    for (std::size_t vi = 0; vi < n; ++vi) {
        const NodeLabel& label = *labels_[vi];
        member.clear();
        if (label.rank)
            for (auto it = from(*label.rank); it != byRank.end() && it->first == *label.rank; ++it)
                member.push_back(it->second);
        // A node with a rank span belongs to every requested layer inside the span, both ends
        // included.
        if (label.minRank && label.maxRank)
            for (auto it = from(*label.minRank); it != byRank.end() && it->first <= *label.maxRank; ++it)
                member.push_back(it->second);
        // The two tests can name the same layer twice. With the ranks {2, 1, 3}, a node of rank 2
        // spanning 1 to 3 collects 0, 1, 0, 2 and is left with 0, 1, 2.
        std::sort(member.begin(), member.end());
        member.erase(std::unique(member.begin(), member.end()), member.end());
        for (const std::size_t k : member) members[k].push_back(static_cast<std::int32_t>(vi));
    }


    std::vector<std::int32_t> localOf(n, kNone);
    // foldAt holds where a neighbour sits in the current member's list and counts only where
    // foldStamp equals stamp. Raising stamp for each member replaces clearing both arrays.
    std::vector<std::int32_t> foldAt(n, 0);
    std::vector<std::uint32_t> foldStamp(n, 0);
    std::uint32_t stamp = 0;
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        Layer& layer = layers[k];
        reserveLocals(layer, members[k].size() + 1);
        for (const std::int32_t v : members[k]) {
            const auto vi = static_cast<std::size_t>(v);
            const NodeLabel& label = *labels_[vi];
            const std::int32_t local = addLocal(layer, localOf, v);
            layer.member[static_cast<std::size_t>(local)] = 1;
            // A node without a parent goes under local 0, the root. A parent may get its local
            // here before its own turn as a member; its later addLocal call then returns the same
            // one.
            const std::int32_t up = parentOf_[vi] == kNone ? 0 : addLocal(layer, localOf, parentOf_[vi]);
            layer.parent[static_cast<std::size_t>(local)] = up;
            layer.children[static_cast<std::size_t>(up)].push_back(local);

            ++stamp;
            // Taken after both addLocal calls, since those can grow layer.in and move its
            // elements.
            auto& in = layer.in[static_cast<std::size_t>(local)];
            const auto add = [&](std::int32_t end, const EdgeLabel& edge) {
                const std::int32_t u = ofSlot_[static_cast<std::size_t>(end)];
                const auto ui = static_cast<std::size_t>(u);
                // Parallel edges fold into one neighbour: two edges to the same node with weights
                // 1 and 2 leave a single entry of weight 3, at the place of the first.
                if (foldStamp[ui] == stamp) {
                    auto& existing = in[static_cast<std::size_t>(foldAt[ui])].second;
                    existing = existing + edge.weight;
                    return;
                }
                foldStamp[ui] = stamp;
                foldAt[ui] = static_cast<std::int32_t>(in.size());
                in.emplace_back(u, 0.0 + edge.weight);
            };
            // Down layers are built with inEdges set and look at the tails of their in-edges; up
            // layers look at the heads of their out-edges.
            if (inEdges) g_->forEachInEdgeOfSlot(slots_[vi], add);
            else g_->forEachOutEdgeOfSlot(slots_[vi], add);

            const std::string* left = &label.layerBorderLeft;
            const std::string* right = &label.layerBorderRight;
            // A node with a rank span can have a border pair for each rank. The pair of this
            // layer's rank takes precedence, and the single pair on the label serves where the
            // maps have no entry.
            if (label.minRank) {
                if (const auto it = label.borderLeft.find(ranks[k]); it != label.borderLeft.end()) left = &it->second;
                if (const auto it = label.borderRight.find(ranks[k]); it != label.borderRight.end())
                    right = &it->second;
            }
            const auto l = static_cast<std::size_t>(local);
            // Only the left id decides whether the sort treats the node as bordered, but either id
            // failing to resolve rejects the whole build.
            layer.bordered[l] = left->empty() ? 0 : 1;
            if (!resolveId(*left, layer.left[l]) || !resolveId(*right, layer.right[l])) return false;
        }
        // Resets just the entries this layer used, so the next layer starts from an empty map. The
        // membership test has to wait until here, because a parent may turn up as a member after
        // its child.
        for (std::size_t l = 1; l < layer.global.size(); ++l) {
            localOf[static_cast<std::size_t>(layer.global[l])] = kNone;
            // A parent that is no member of the rank hangs outside the
            // layer's root.
            if (!layer.member[l] && !layer.children[l].empty()) return false;
        }
    }
    return true;
}

std::int32_t Sweeper::indexOf(const std::string& id) const {
    const std::int32_t slot = g_->nodeSlot(id);
    return slot < 0 ? kNone : ofSlot_[static_cast<std::size_t>(slot)];
}

std::int32_t Sweeper::constraintNode(const std::string& id) {
    if (const std::int32_t v = indexOf(id); v != kNone) return v;
    // The new index is the current size of constraints_: with 5 nodes the first unknown id gets 5
    // and the next 6, while a repeated id keeps its number. seen_ grows in step because
    // constraintPath indexes both with the same value.
    const auto [it, added] = extraIds_.try_emplace(id, static_cast<std::int32_t>(constraints_.size()));
    if (added) {
        constraints_.emplace_back();
        seen_.push_back(0);
    }
    return it->second;
}

void Sweeper::addConstraint(std::int32_t v, std::int32_t w) {
    auto& heads = constraints_[static_cast<std::size_t>(v)];
    if (std::find(heads.begin(), heads.end(), w) != heads.end()) return;
    // Tested before the push, so v enters touched_ once, when its list stops being empty. sweep
    // clears exactly the lists named there.
    if (heads.empty()) touched_.push_back(v);
    heads.push_back(w);
}

// Depth-first search along the constraints, true also when v equals w. Raising seenCall_ makes all
// earlier marks stale without clearing them.
bool Sweeper::constraintPath(std::int32_t v, std::int32_t w) {
    ++seenCall_;
    std::vector<std::int32_t> stack{v};
    seen_[static_cast<std::size_t>(v)] = seenCall_;
    while (!stack.empty()) {
        const std::int32_t x = stack.back();
        stack.pop_back();
        if (x == w) return true;
        for (const std::int32_t s : constraints_[static_cast<std::size_t>(x)]) {
            auto& mark = seen_[static_cast<std::size_t>(s)];
            if (mark == seenCall_) continue;
            // Marked when pushed, not when popped, so a node enters the stack at most once and the
            // search ends even where sibling pairs form a cycle.
            mark = seenCall_;
            stack.push_back(s);
        }
    }
    return false;
}

std::vector<Sweeper::Block> Sweeper::resolve(const std::vector<std::int32_t>& members,
                                             const std::vector<std::optional<double>>& barycenters,
                                             const std::vector<std::optional<double>>& weights) {
    const std::size_t count = members.size();
    const std::size_t known = labels_.size();
    // The stamp limits entryOf_ to this call's members. sortLocal calls resolve only after its
    // nested sorts have returned, so the shared arrays serve one call at a time.
    ++entryCall_;
    for (std::size_t k = 0; k < count; ++k) {
        const auto m = static_cast<std::size_t>(members[k]);
        entryStamp_[m] = entryCall_;
        entryOf_[m] = static_cast<std::int32_t>(k);
    }
    bool constrained = false;
    // Looks for a constraint between two entries of this call; those leading elsewhere have no
    // bearing here. The test against known comes first because indices of non-node ids lie past
    // the end of entryStamp_.
    for (std::size_t k = 0; k < count && !constrained; ++k)
        for (const std::int32_t h : constraints_[static_cast<std::size_t>(members[k])])
            if (static_cast<std::size_t>(h) < known && entryStamp_[static_cast<std::size_t>(h)] == entryCall_) {
                constrained = true;
                break;
            }
    std::vector<Block> blocks;
    if (!constrained) {
        // Nothing to fuse: one block per entry. The entry sort does not
        // depend on the order of its blocks.
        blocks.reserve(count);
        for (std::size_t k = 0; k < count; ++k)
            blocks.push_back({{}, static_cast<std::int32_t>(k), barycenters[k], weights[k]});
        return blocks;
    }

    // Sized once and not resized afterwards, since the out lists and the stack hold pointers to
    // its elements.
    std::vector<Record> records(count);
    for (std::size_t k = 0; k < count; ++k) {
        records[k].members = {static_cast<std::int32_t>(k)};
        records[k].i = static_cast<std::int32_t>(k);
        records[k].barycenter = barycenters[k];
        records[k].weight = weights[k];
    }
    for (std::size_t k = 0; k < count; ++k)
        for (const std::int32_t h : constraints_[static_cast<std::size_t>(members[k])]) {
            const auto hi = static_cast<std::size_t>(h);
            if (hi >= known || entryStamp_[hi] != entryCall_) continue;
            Record& head = records[static_cast<std::size_t>(entryOf_[hi])];
            ++head.indegree;
            records[k].out.push_back(&head);
        }

    // Records with no incoming constraint are the starting points.
    std::vector<Record*> stack;
    for (Record& record : records)
        if (record.indegree == 0) stack.push_back(&record);
    std::vector<Record*> processed;
    drain(stack, processed);
    // A cycle leaves its records waiting on each other: the pairs (a, b) and (b, a) give both an
    // indegree of 1, so neither starts the first drain. Zeroing the count releases one at a time,
    // in entry order, and the drain continues from it.
    for (Record& record : records) {
        if (record.processed || record.indegree == 0) continue;
        record.indegree = 0;
        stack.push_back(&record);
        drain(stack, processed);
    }

    // Records marked merged yield no block of their own. These blocks carry their entries in ks,
    // whereas the unconstrained path above leaves ks empty and uses i alone.
    for (Record* r : processed)
        if (!r->merged) blocks.push_back({std::move(r->members), r->i, r->barycenter, r->weight});
    return blocks;
}

// Works from the inside out: barycenters from fixed neighbours, then the nested sorts, then
// constraints, then the placing of blocks. localOf_ must already describe this layer, as the
// border step at the end looks nodes up in it.
Sweeper::Sorted Sweeper::sortLocal(const Layer& layer, std::int32_t v, bool biasRight) {
    const auto vl = static_cast<std::size_t>(v);
    const std::int32_t left = layer.left[vl];
    const std::int32_t right = layer.right[vl];
    const bool bordered = layer.bordered[vl] != 0;

    std::vector<std::int32_t> locals;
    locals.reserve(layer.children[vl].size());
    for (const std::int32_t c : layer.children[vl]) {
        const std::int32_t m = layer.global[static_cast<std::size_t>(c)];
        // Border nodes take no part in the sort; they are appended first and last further down.
        if (bordered && (m == left || m == right)) continue;
        locals.push_back(c);
    }

    const std::size_t count = locals.size();
    std::vector<std::int32_t> members(count);
    std::vector<std::optional<double>> barycenters(count);
    std::vector<std::optional<double>> weights(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto c = static_cast<std::size_t>(locals[k]);
        members[k] = layer.global[c];
        double sum = 0.0;
        double total = 0.0;
        for (const auto& [u, w] : layer.in[c]) {
            const NodeLabel* tail = labels_[static_cast<std::size_t>(u)];
            // A neighbour without an order has no position to pull towards, so its weight is left
            // out too. Neighbours at 1 with weight 2 and at 4 with weight 1 give 6 / 3 = 2, weight
            // 3.
            if (!tail->order) continue;
            total += w;
            sum += *tail->order * w;
        }
        // A zero total would divide by zero; the entry keeps no barycenter and is placed by its
        // index instead.
        if (total != 0.0) {
            barycenters[k] = sum / total;
            weights[k] = total;
        }
    }

    std::vector<std::optional<Sorted>> subs(count);
    for (std::size_t k = 0; k < count; ++k) {
        if (layer.children[static_cast<std::size_t>(locals[k])].empty()) continue;
        Sorted sub = sortLocal(layer, locals[k], biasRight);
        // A subgraph without a barycenter leaves the entry as it was, and an entry without one
        // takes over the subgraph's. Where both exist, each counts by its weight.
        if (sub.barycenter) {
            if (barycenters[k]) {
                const double w = weights[k].value();
                const double sw = sub.weight.value();
                barycenters[k] = (*sub.barycenter * sw + *barycenters[k] * w) / (sw + w);
                weights[k] = w + sw;
            } else {
                barycenters[k] = sub.barycenter;
                weights[k] = sub.weight;
            }
        }
        subs[k] = std::move(sub);
    }

    // Comes after the nested results are folded in, so that fused entries are combined with their
    // full weights.
    const std::vector<Block> blocks = resolve(members, barycenters, weights);

    // The entry sort over the blocks.
    std::vector<const Block*> sortable;
    std::vector<const Block*> unsortable;
    for (const Block& block : blocks) {
        // NaN compares false with everything, which would break the strict ordering std::sort
        // requires, so such a block is handled as if it had no barycenter.
        if (block.barycenter && !std::isnan(*block.barycenter)) sortable.push_back(&block);
        else unsortable.push_back(&block);
    }
    // Descending, so that back() is the block with the lowest i and pop_back takes them in rising
    // order.
    std::sort(unsortable.begin(), unsortable.end(), [](const Block* a, const Block* b) { return a->i > b->i; });
    std::sort(sortable.begin(), sortable.end(), [biasRight](const Block* a, const Block* b) {
        if (*a->barycenter < *b->barycenter) return true;
        if (*b->barycenter < *a->barycenter) return false;
        // Equal barycenters fall back on the entry index: the lower goes first, or the higher when
        // biasRight is set.
        return biasRight ? a->i > b->i : a->i < b->i;
    });
    Sorted sorted;
    if (bordered) sorted.vs.push_back(left);
    std::int64_t counter = 0;
    double sum = 0.0;
    double total = 0.0;
    // A block's nodes: its entries, a subgraph's sorted nodes in its place.
    // Returns how many were appended.
    const auto append = [&](const Block& block) {
        const std::size_t before = sorted.vs.size();
        const auto appendEntry = [&](std::int32_t k) {
            const auto& sub = subs[static_cast<std::size_t>(k)];
            if (sub) sorted.vs.insert(sorted.vs.end(), sub->vs.begin(), sub->vs.end());
            else sorted.vs.push_back(members[static_cast<std::size_t>(k)]);
        };
        if (block.ks.empty()) appendEntry(block.i);
        for (const std::int32_t k : block.ks) appendEntry(k);
        return static_cast<std::int64_t>(sorted.vs.size() - before);
    };
    // Lets a block without a barycenter keep roughly its old place: with i at 1 it waits until one
    // node has been placed before it. The counter rises by one for such a block but by the node
    // count for a sortable one, so it can fall behind the length of vs.
    const auto takeUnsortables = [&] {
        while (!unsortable.empty() && unsortable.back()->i <= counter) {
            append(*unsortable.back());
            unsortable.pop_back();
            ++counter;
        }
    };
    takeUnsortables();
    for (const Block* block : sortable) {
        counter += append(*block);
        const double w = block->weight.value_or(0.0);
        sum += *block->barycenter * w;
        total += w;
        takeUnsortables();
    }
    // Takes the blocks the counter never reached. Without sortable blocks, an unsortable one at i
    // 0 holding two nodes raises the counter only to 1, so one at i 2 is left for this loop.
    while (!unsortable.empty()) {
        append(*unsortable.back());
        unsortable.pop_back();
    }
    // Without positive weight the result has no barycenter, and the level above relies on the
    // entry's own, if it has one.
    if (total > 0.0) {
        sorted.barycenter = sum / total;
        sorted.weight = total;
    }
    if (!bordered) return sorted;
    // right is kNone when only the left id is set. It still takes up a position, which is why the
    // users of vs test for kNone.
    sorted.vs.push_back(right);

    // The first predecessor of a border node, as sortIds puts them first.
    const auto firstPredecessor = [&](std::int32_t border) {
        if (border == kNone) return kNone;
        // A border node that has no local in this layer has no neighbour list to search, so it
        // yields no predecessor.
        const std::int32_t local = localOf_[static_cast<std::size_t>(border)];
        if (local == kNone) return kNone;
        std::int32_t first = kNone;
        // The list is in first-edge order, so the lowest node index has to be searched for.
        for (const auto& edge : layer.in[static_cast<std::size_t>(local)])
            if (first == kNone || edge.first < first) first = edge.first;
        return first;
    };
    const std::int32_t leftPred = firstPredecessor(left);
    const std::int32_t rightPred = firstPredecessor(right);
    if (leftPred != kNone && rightPred != kNone) {
        // Starting from 0 with weight 0 reduces the formula to the mean of the two positions:
        // predecessors at 2 and 5 give 7 / 2 = 3.5, weight 2. Both must have an order, or value()
        // throws.
        if (!sorted.barycenter) {
            sorted.barycenter = 0.0;
            sorted.weight = 0.0;
        }
        const double pl = labels_[static_cast<std::size_t>(leftPred)]->order.value();
        const double pr = labels_[static_cast<std::size_t>(rightPred)]->order.value();
        const double w = sorted.weight.value();
        sorted.barycenter = (*sorted.barycenter * w + pl + pr) / (w + 2.0);
        sorted.weight = w + 2.0;
    }
    return sorted;
}

void Sweeper::addSubgraphConstraints(const Layer& layer, const std::vector<std::int32_t>& sorted) {
    std::vector<std::int32_t> lastChild(layer.global.size(), kNone);
    std::int32_t lastTop = kNone;
    for (const std::int32_t v : sorted) {
        if (v == kNone) continue;
        const std::int32_t local = localOf_[static_cast<std::size_t>(v)];
        // Border nodes can come from outside the layer; they have no parent chain here to climb.
        if (local == kNone) continue;
        std::int32_t child = layer.parent[static_cast<std::size_t>(local)];
        while (child != kNone) {
            const std::int32_t parent = layer.parent[static_cast<std::size_t>(child)];
            std::int32_t previous = kNone;
            if (parent != kNone) {
                std::int32_t& slot = lastChild[static_cast<std::size_t>(parent)];
                previous = slot;
                slot = child;
            } else {
                previous = lastTop;
                lastTop = child;
            }
            // Take x and y in subgraph P and z in Q, sorted x, y, z, with P and Q under the root.
            // x records P, y finds P again and climbs on, and z finds P where Q is now, so P is
            // bound before Q and the climb stops. The root itself never yields a constraint, as it
            // only ever follows itself.
            if (previous != kNone && previous != child) {
                const std::int32_t a = layer.global[static_cast<std::size_t>(previous)];
                const std::int32_t b = layer.global[static_cast<std::size_t>(child)];
                // Searches the opposite direction first: if b already leads to a, the new edge
                // would close a cycle.
                if (!constraintPath(b, a)) addConstraint(a, b);
                break;
            }
            child = parent;
        }
    }
}

void Sweeper::sweepLayers(const std::vector<Layer>& layers, bool biasRight) {
    for (const Layer& layer : layers) {
        // Both the sort and the constraint step read localOf_, so it is filled before them and
        // reset after them. Starting at 1 leaves out the root, which stands for no node.
        for (std::size_t l = 1; l < layer.global.size(); ++l)
            localOf_[static_cast<std::size_t>(layer.global[l])] = static_cast<std::int32_t>(l);
        const Sorted sorted = sortLocal(layer, 0, biasRight);
        // A node's order is its index in vs, with a gap where an entry is kNone. A subgraph node
        // is replaced in vs by its contents and so gets no order here.
        for (std::size_t i = 0; i < sorted.vs.size(); ++i)
            if (sorted.vs[i] != kNone)
                labels_[static_cast<std::size_t>(sorted.vs[i])]->order = static_cast<std::int32_t>(i);
        addSubgraphConstraints(layer, sorted.vs);
        for (std::size_t l = 1; l < layer.global.size(); ++l)
            localOf_[static_cast<std::size_t>(layer.global[l])] = kNone;
    }
}

Sweeper::Rows Sweeper::rankRows() const {
    // Ranked nodes bucketed by rank in node order, then each rank by order:
    // where the orders are 0 to n - 1 once each they place the nodes
    // directly, else a stable sort keeps the last node of equal orders.
    std::int32_t h = -1;
    for (const NodeLabel* label : labels_)
        if (label->rank) h = std::max(h, *label->rank);
    if (h < 0) return {};
    // Counts are stored one place up, so the running sums turn first[r] into the start of rank r.
    // Ranks 0, 1, 1 give counts 0, 1, 2 and then starts 0, 1, 3, which puts rank 1 at places 1 and
    // 2.
    std::vector<std::int32_t> first(static_cast<std::size_t>(h) + 2, 0);
    for (const NodeLabel* label : labels_)
        if (label->rank && *label->rank >= 0) ++first[static_cast<std::size_t>(*label->rank) + 1];
    for (std::size_t r = 1; r < first.size(); ++r) first[r] += first[r - 1];
    std::vector<std::int32_t> byRank(static_cast<std::size_t>(first.back()));
    // A moving copy of the starts; first itself must stay intact to bound each rank below.
    std::vector<std::int32_t> fill(first.begin(), first.end() - 1);
    for (std::size_t v = 0; v < labels_.size(); ++v) {
        const NodeLabel& label = *labels_[v];
        if (label.rank && *label.rank >= 0)
            byRank[static_cast<std::size_t>(fill[static_cast<std::size_t>(*label.rank)]++)] = static_cast<std::int32_t>(v);
    }
    // A missing order counts as 0 and can therefore clash with a node that really is at 0.
    const auto orderOf = [this](std::int32_t v) { return labels_[static_cast<std::size_t>(v)]->order.value_or(0); };
    Rows rows(static_cast<std::size_t>(h) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto from = byRank.begin() + first[r];
        const auto to = byRank.begin() + first[r + 1];
        const auto n = static_cast<std::int32_t>(to - from);
        std::vector<std::int32_t>& row = rows[r];
        row.assign(static_cast<std::size_t>(n), kNone);
        bool direct = true;
        for (auto it = from; it != to && direct; ++it) {
            const std::int32_t order = orderOf(*it);
            if (order < 0 || order >= n || row[static_cast<std::size_t>(order)] != kNone) direct = false;
            else row[static_cast<std::size_t>(order)] = *it;
        }
        if (direct) continue;
        // The direct attempt may have filled part of the row. Nodes 4, 7 and 9 with orders 0, 2, 2
        // clash at 2, and the sorted path then gives 4, 9.
        row.clear();
        std::stable_sort(from, to, [&](std::int32_t a, std::int32_t b) { return orderOf(a) < orderOf(b); });
        for (auto it = from; it != to; ++it)
            if (it + 1 == to || orderOf(*(it + 1)) != orderOf(*it)) row.push_back(*it);
    }
    return rows;
}

double Sweeper::countCrossings(const Rows& rows) {
    double total = 0.0;
    std::vector<std::pair<std::int32_t, double>> entries;
    std::vector<std::pair<std::int32_t, double>> own;
    std::vector<double> tree;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::int32_t>& north = rows[r - 1];
        const std::vector<std::int32_t>& south = rows[r];
        // Positions are set for the south row only, so an edge that ends anywhere else finds kNone
        // and is not counted.
        for (std::size_t i = 0; i < south.size(); ++i)
            southPos_[static_cast<std::size_t>(south[i])] = static_cast<std::int32_t>(i);
        entries.clear();
        for (const std::int32_t v : north) {
            own.clear();
            for (const auto& [w, weight] : out_[static_cast<std::size_t>(v)]) {
                const std::int32_t pos = southPos_[static_cast<std::size_t>(w)];
                if (pos != kNone) own.emplace_back(pos, weight);
            }
            // With one node's edges in rising position, none of them finds another of the same
            // node to its right, so edges sharing a tail do not count as crossing.
            sortByPosition(own);
            entries.insert(entries.end(), own.begin(), own.end());
        }
        for (const std::int32_t v : south) southPos_[static_cast<std::size_t>(v)] = kNone;

        std::size_t leaves = 1;
        while (leaves < south.size()) leaves <<= 1;
        // A binary tree of sums in one array, the leaf of position p at p + leaves - 1. Three
        // south nodes need 4 leaves and 7 places, and position 2 sits at 5.
        tree.assign(2 * leaves - 1, 0.0);
        double count = 0.0;
        for (const auto& [pos, weight] : entries) {
            std::size_t j = static_cast<std::size_t>(pos) + leaves - 1;
            tree[j] += weight;
            double rightSum = 0.0;
            while (j > 0) {
                // An odd index is a left child, so its sibling holds the weight already entered
                // further right, and those edges cross this one. An edge to position 1 of weight
                // 2, followed from a later north node by one to position 0 of weight 3, adds 3 * 2
                // = 6.
                if (j % 2 == 1) rightSum += tree[j + 1];
                j = (j - 1) / 2;
                tree[j] += weight;
            }
            count += weight * rightSum;
        }
        total += count;
    }
    return total;
}

Layering Sweeper::sweep(const std::vector<SiblingPair>& pairs) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairNodes;
    pairNodes.reserve(pairs.size());
    // Resolved before the first sweep, since unknown ids enlarge constraints_ and each sweep needs
    // the same indices again.
    for (const SiblingPair& pair : pairs) {
        const std::int32_t a = constraintNode(pair.first);
        pairNodes.emplace_back(a, constraintNode(pair.second));
    }
    Rows rows;
    Rows best;
    sweepUntilSettled(
        [&](int sweep) {
            // sweepLayers adds constraints of its own, which hold for one sweep only. The lists
            // are emptied and the sibling pairs put back before any layer is sorted.
            for (const std::int32_t v : touched_) constraints_[static_cast<std::size_t>(v)].clear();
            touched_.clear();
            for (const auto& [a, b] : pairNodes) addConstraint(a, b);
            // Odd sweeps go down and even ones up, while the bias changes every two: sweeps 0 and
            // 1 lean left, 2 and 3 lean right, so both directions run with both biases.
            sweepLayers(sweep % 2 == 1 ? down_ : up_, (sweep & 2) != 0);
            rows = rankRows();
            return countCrossings(rows);
        },
        [&](int, double) { best = rows; });

    // Built from the saved rows and not from the labels, which hold the orders of the last sweep
    // run and may differ from the best.
    Layering layering(best.size());
    for (std::size_t r = 0; r < best.size(); ++r) {
        layering[r].reserve(best[r].size());
        for (const std::int32_t v : best[r]) layering[r].push_back(*ids_[static_cast<std::size_t>(v)]);
    }
    return layering;
}

}  // namespace lumaret::layout::order::dense
