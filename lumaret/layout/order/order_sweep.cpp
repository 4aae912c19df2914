/*
 * Orders the nodes within ranks by repeated barycenter sweeps, with nodes held as indices and
 * layers as flat arrays instead of graphs and string ids. build numbers the nodes, copies the
 * out-edges and parents and shapes the layers for both directions, or gives nothing when a layer
 * does not fit. sweep then repeats one round until the crossings settle: reset the constraints,
 * sort the layers in turn, read the rows back, count their crossings. The node labels' order
 * fields carry the state from layer to layer and from sweep to sweep, so they must be set before
 * the first sweep. Scratch arrays are shared between calls and cleared by stamps or by undoing the
 * entries used.
 */
#include "order_sweep.hpp"

#include "conflict_records.hpp"
#include "lumaret/layout/order/entry_sort.hpp"

#include <algorithm>
#include <limits>

namespace lumaret::layout::order::dense {

namespace {

// The local of node v in the layer, made on first use; localOf holds the
// layer's locals by node index.
std::int32_t addLocal(Layer& layer, std::vector<std::int32_t>& localOf, std::int32_t v) {
    // A reference into localOf, so the assignment below also records the new local for later
    // lookups.
    std::int32_t& local = localOf[static_cast<std::size_t>(v)];
    if (local != kNone) return local;
    local = static_cast<std::int32_t>(layer.locals.size());
    layer.locals.push_back({});
    layer.locals.back().global = v;
    // children runs parallel to locals: the two must grow together, since both are read with the
    // same local index.
    layer.children.emplace_back();
    return local;
}

// Room for n locals, so that a layer's arrays grow once.
void reserveLocals(Layer& layer, std::size_t n) {
    layer.locals.reserve(n);
    layer.children.reserve(n);
}

// The layer's root, local 0.
void addRoot(Layer& layer) {
    // The root stands for no node of the graph, which is why loops that read a local's global
    // start at 1.
    layer.locals.push_back({});
    layer.children.emplace_back();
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
        // Taken by copy, because the shift below overwrites slot k. The strict comparison stops at
        // an equal position, which keeps equal entries in their first order.
        const std::pair<std::int32_t, double> entry = entries[k];
        std::size_t j = k;
        for (; j > 0 && entry.first < entries[j - 1].first; --j) entries[j] = entries[j - 1];
        entries[j] = entry;
    }
}

}  // namespace

// Gives nullopt when addLayers refuses a layer in either direction; the caller then needs another
// way to sweep. The result keeps pointers to g and to its ids and labels, so g's nodes must stay
// as they are while the sweeper is in use.
std::optional<Sweeper> Sweeper::build(Graph& g, const std::vector<std::int32_t>& downRanks,
                                      const std::vector<std::int32_t>& upRanks) {
    Sweeper s;
    s.g_ = &g;
    const std::vector<std::string>& ids = g.nodeIds();
    const std::size_t n = ids.size();
    s.ids_.reserve(n);
    s.labels_.reserve(n);
    s.slots_.reserve(n);
    // Slots may have gaps, node indices do not: ofSlot_ is sized by slots and holds kNone where no
    // listed node sits.
    s.ofSlot_.assign(static_cast<std::size_t>(g.slotCount()), kNone);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t slot = g.nodeSlot(ids[i]);
        s.ids_.push_back(&ids[i]);
        s.labels_.push_back(&g.slotLabel(slot));
        s.slots_.push_back(slot);
        s.ofSlot_[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(i);
    }
    // The out-edges of node i lie in out_ from outFrom_[i] up to outFrom_[i + 1]. The leading 0
    // and one push per node give n + 1 offsets, so the last node needs no special case.
    s.outFrom_.reserve(n + 1);
    s.outFrom_.push_back(0);
    s.out_.reserve(static_cast<std::size_t>(g.edgeCount()));
    s.parentOf_.assign(n, kNone);
    for (std::size_t i = 0; i < n; ++i) {
        g.forEachOutEdgeOfSlot(s.slots_[i], [&](std::int32_t head, const EdgeLabel& label) {
            s.out_.emplace_back(s.ofSlot_[static_cast<std::size_t>(head)], label.weight);
        });
        s.outFrom_.push_back(s.out_.size());
        if (const std::int32_t parent = g.parentSlot(s.slots_[i]); parent >= 0)
            s.parentOf_[i] = s.ofSlot_[static_cast<std::size_t>(parent)];
    }
    if (!s.addLayers(downRanks, true, s.down_) || !s.addLayers(upRanks, false, s.up_)) return std::nullopt;
    // constraints_ and seen_ start with one entry per node and may grow in constraintNode; the
    // arrays below stay at n and must not be indexed by an id that is no node.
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
    layers.clear();
    layers.resize(ranks.size());
    std::vector<std::pair<std::int32_t, std::size_t>> byRank;
    // Pairs of rank and layer index, sorted by rank, so that a span of ranks is one run. Ranks {1,
    // 0} give (0, 1), (1, 0): rank 0 is layer 1.
    for (std::size_t k = 0; k < ranks.size(); ++k) byRank.emplace_back(ranks[k], k);
    std::sort(byRank.begin(), byRank.end());
    const auto from = [&byRank](std::int32_t lo) {
        return std::lower_bound(byRank.begin(), byRank.end(), std::make_pair(lo, std::size_t{0}));
    };
    // An empty id is allowed and gives kNone. An id that names no node fails, which makes the
    // whole build give up.
    const auto resolveId = [this](const std::string& id, std::int32_t& out) {
        out = kNone;
        if (id.empty()) return true;
        out = indexOf(id);
        return out != kNone;
    };

    // The members of each layer, in node order: members[memberFrom[k]] up
    // to members[memberFrom[k + 1]] for layer k.
    const std::size_t n = labels_.size();
    std::vector<std::pair<std::size_t, std::int32_t>> placed;  // (layer, node) in node order
    placed.reserve(n);
    std::vector<std::size_t> member;
    for (std::size_t vi = 0; vi < n; ++vi) {
        const NodeLabel& label = *labels_[vi];
        member.clear();
        if (label.rank)
            for (auto it = from(*label.rank); it != byRank.end() && it->first == *label.rank; ++it)
                member.push_back(it->second);
        if (label.minRank && label.maxRank)
            for (auto it = from(*label.minRank); it != byRank.end() && it->first <= *label.maxRank; ++it)
                member.push_back(it->second);
        // A node whose rank lies within its own span is found twice; it must enter the layer once,
        // or it would be listed twice among its parent's children.
        std::sort(member.begin(), member.end());
        member.erase(std::unique(member.begin(), member.end()), member.end());
        for (const std::size_t k : member) placed.emplace_back(k, static_cast<std::int32_t>(vi));
    }
    // Counts are stored one place up, so that the running sum turns them into start offsets:
    // layers of 2 and 3 members give 0, 2, 5. Filling from placed, which is in node order, keeps
    // that order within each layer.
    std::vector<std::size_t> memberFrom(ranks.size() + 1, 0);
    for (const auto& entry : placed) ++memberFrom[entry.first + 1];
    for (std::size_t k = 1; k < memberFrom.size(); ++k) memberFrom[k] += memberFrom[k - 1];
    std::vector<std::int32_t> members(placed.size());
    {
        std::vector<std::size_t> fill(memberFrom.begin(), memberFrom.end() - 1);
        for (const auto& [k, v] : placed) members[fill[k]++] = v;
    }


    // foldStamp tells whether foldAt holds a position for the current member. Raising stamp for
    // the next member voids the old marks without clearing an array of n entries.
    std::vector<std::int32_t> localOf(n, kNone);
    std::vector<std::int32_t> foldAt(n, 0);
    std::vector<std::uint32_t> foldStamp(n, 0);
    std::uint32_t stamp = 0;
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        Layer& layer = layers[k];
        const std::size_t count = memberFrom[k + 1] - memberFrom[k];
        reserveLocals(layer, count + 1);
        addRoot(layer);
        layer.children.front().reserve(count);
        for (std::size_t m = memberFrom[k]; m < memberFrom[k + 1]; ++m) {
            const std::int32_t v = members[m];
            const auto vi = static_cast<std::size_t>(v);
            const NodeLabel& label = *labels_[vi];
            const std::int32_t local = addLocal(layer, localOf, v);
            layer.locals[static_cast<std::size_t>(local)].member = true;
            // The parent may get its local here before its own turn as a member, or without ever
            // having one; its member flag stays unset until that turn. addLocal can also grow
            // locals, so the entry is looked up again by index rather than held by reference.
            const std::int32_t up = parentOf_[vi] == kNone ? 0 : addLocal(layer, localOf, parentOf_[vi]);
            layer.locals[static_cast<std::size_t>(local)].parent = up;
            layer.children[static_cast<std::size_t>(up)].push_back(local);

            ++stamp;
            auto& in = layer.in;
            layer.locals[static_cast<std::size_t>(local)].inFrom = static_cast<std::int32_t>(in.size());
            // Folds parallel edges to one neighbour into a single entry with summed weight: edges
            // of weight 1 and 2 from the same tail leave one entry of 3, at the place where the
            // first was met.
            const auto add = [&](std::int32_t end, const EdgeLabel& edge) {
                const std::int32_t u = ofSlot_[static_cast<std::size_t>(end)];
                const auto ui = static_cast<std::size_t>(u);
                if (foldStamp[ui] == stamp) {
                    auto& existing = in[static_cast<std::size_t>(foldAt[ui])].second;
                    existing = existing + edge.weight;
                    return;
                }
                foldStamp[ui] = stamp;
                foldAt[ui] = static_cast<std::int32_t>(in.size());
                in.emplace_back(u, 0.0 + edge.weight);
            };
            if (inEdges) g_->forEachInEdgeOfSlot(slots_[vi], add);
            else g_->forEachOutEdgeOfSlot(slots_[vi], add);
            layer.locals[static_cast<std::size_t>(local)].inTo = static_cast<std::int32_t>(in.size());

            const std::string* left = &label.layerBorderLeft;
            const std::string* right = &label.layerBorderRight;
            // A node that spans ranks has border ids per rank; where the map has none for this
            // rank, the label's single layer border stands.
            if (label.minRank) {
                if (const auto it = label.borderLeft.find(ranks[k]); it != label.borderLeft.end()) left = &it->second;
                if (const auto it = label.borderRight.find(ranks[k]); it != label.borderRight.end())
                    right = &it->second;
            }
            const auto l = static_cast<std::size_t>(local);
            Layer::Local& at = layer.locals[l];
            // Decided by the left id alone. The right one may be empty and resolve to kNone, which
            // is why later loops over sorted nodes test for kNone.
            at.bordered = !left->empty();
            if (!resolveId(*left, at.left) || !resolveId(*right, at.right)) return false;
        }
        // Undoes just the entries this layer set, so that localOf is blank for the next one at a
        // cost that follows the layer's size, not the graph's.
        for (std::size_t l = 1; l < layer.locals.size(); ++l) {
            localOf[static_cast<std::size_t>(layer.locals[l].global)] = kNone;
            // A parent that is no member of the rank hangs outside the
            // layer's root.
            if (!layer.locals[l].member && !layer.children[l].empty()) return false;
        }
    }
    return true;
}

std::int32_t Sweeper::indexOf(const std::string& id) const {
    const std::int32_t slot = g_->nodeSlot(id);
    return slot < 0 ? kNone : ofSlot_[static_cast<std::size_t>(slot)];
}

// An id that is no node gets an index from n upward: with 10 nodes the first such id becomes 10,
// the next 11, and a repeated id keeps its index. These can carry constraints and take part in
// paths, but have no label, and resolve skips them.
std::int32_t Sweeper::constraintNode(const std::string& id) {
    if (const std::int32_t v = indexOf(id); v != kNone) return v;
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
    // Noted when the list gets its first head, so v appears once in touched_ and the next sweep
    // can clear just the lists in use.
    if (heads.empty()) touched_.push_back(v);
    heads.push_back(w);
}

// A depth-first search along the constraints, true also when v and w are the same. Marks equal to
// the current seenCall_ count as visited, which ends the search on cycles and spares a reset of
// seen_ between calls.
bool Sweeper::constraintPath(std::int32_t v, std::int32_t w) {
    ++seenCall_;
    std::vector<std::int32_t>& stack = pathStack_;
    stack.assign(1, v);
    seen_[static_cast<std::size_t>(v)] = seenCall_;
    while (!stack.empty()) {
        const std::int32_t x = stack.back();
        stack.pop_back();
        if (x == w) return true;
        for (const std::int32_t s : constraints_[static_cast<std::size_t>(x)]) {
            auto& mark = seen_[static_cast<std::size_t>(s)];
            if (mark == seenCall_) continue;
            mark = seenCall_;
            stack.push_back(s);
        }
    }
    return false;
}

// Turns the frame's entries into blocks, fusing entries where constraints between them conflict
// with their barycenters. Entries are named by their position k in the frame, not by node, so the
// frame's arrays must already be filled and of equal length.
void Sweeper::resolve(const Frame& frame, std::vector<Block>& blocks) {
    const std::vector<std::int32_t>& members = frame.members;
    const std::vector<std::optional<double>>& barycenters = frame.barycenters;
    const std::vector<std::optional<double>>& weights = frame.weights;
    const std::size_t count = members.size();
    const std::size_t known = labels_.size();
    ++entryCall_;
    for (std::size_t k = 0; k < count; ++k) {
        const auto m = static_cast<std::size_t>(members[k]);
        entryStamp_[m] = entryCall_;
        entryOf_[m] = static_cast<std::int32_t>(k);
    }
    // A constraint matters here when both its ends are entries of this frame; the stamp test rules
    // out heads that belong elsewhere. The common case without one skips the records altogether.
    bool constrained = false;
    for (std::size_t k = 0; k < count && !constrained; ++k)
        for (const std::int32_t h : constraints_[static_cast<std::size_t>(members[k])])
            if (static_cast<std::size_t>(h) < known && entryStamp_[static_cast<std::size_t>(h)] == entryCall_) {
                constrained = true;
                break;
            }
    blocks.clear();
    if (!constrained) {
        // Nothing to fuse: one block per entry. The entry sort does not
        // depend on the order of its blocks.
        blocks.reserve(count);
        for (std::size_t k = 0; k < count; ++k)
            blocks.push_back({{}, static_cast<std::int32_t>(k), barycenters[k], weights[k]});
        return;
    }

    // Sized once and not grown after this: the records point at one another through out, and stack
    // and processed hold pointers into the vector.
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

    std::vector<Record*> stack;
    for (Record& record : records)
        if (record.indegree == 0) stack.push_back(&record);
    std::vector<Record*> processed;
    drain(stack, processed);
    // Entries on a cycle of constraints, and those behind it, still have a count above 0 after the
    // first drain. They are released one at a time in entry order, with a drain after each, so
    // that one release may free others before the loop reaches them.
    for (Record& record : records) {
        if (record.processed || record.indegree == 0) continue;
        record.indegree = 0;
        stack.push_back(&record);
        drain(stack, processed);
    }

    for (Record* r : processed)
        if (!r->merged) blocks.push_back({std::move(r->members), r->i, r->barycenter, r->weight});
}

// Sorts the subtree under local v: takes barycenters from the neighbours, sorts child subgraphs by
// recursion, fuses by constraints, then appends the result to vs. The barycenter and weight handed
// back let the caller place the whole subtree as one entry; both stay empty if nothing under v has
// a position to go by.
void Sweeper::sortLocal(const Layer& layer, std::int32_t v, bool biasRight, std::size_t depth,
                        std::vector<std::int32_t>& vs, std::optional<double>& barycenter,
                        std::optional<double>& weight) {
    const auto vl = static_cast<std::size_t>(v);
    const std::int32_t left = layer.locals[vl].left;
    const std::int32_t right = layer.locals[vl].right;
    const bool bordered = layer.locals[vl].bordered;
    barycenter.reset();
    weight.reset();

    // One frame per depth, kept between calls to reuse its buffers. f is held across the recursive
    // call, which may append a deeper frame, so frames_ must keep references valid when it grows
    // at the end.
    if (frames_.size() <= depth) frames_.emplace_back();
    Frame& f = frames_[depth];
    std::vector<std::int32_t>& locals = f.locals;
    locals.clear();
    for (const std::int32_t c : layer.children[vl]) {
        const std::int32_t m = layer.locals[static_cast<std::size_t>(c)].global;
        // Border nodes take no part in the sort: they are put back at the two ends further down,
        // so that they enclose the rest.
        if (bordered && (m == left || m == right)) continue;
        locals.push_back(c);
    }

    const std::size_t count = locals.size();
    std::vector<std::int32_t>& members = f.members;
    std::vector<std::optional<double>>& barycenters = f.barycenters;
    std::vector<std::optional<double>>& weights = f.weights;
    members.resize(count);
    barycenters.assign(count, std::nullopt);
    weights.assign(count, std::nullopt);
    for (std::size_t k = 0; k < count; ++k) {
        const auto c = static_cast<std::size_t>(locals[k]);
        const Layer::Local& local = layer.locals[c];
        members[k] = local.global;
        // The mean of the neighbours' orders by edge weight, leaving out neighbours with no order
        // yet. Orders 1 and 4 with weights 2 and 1 give 6 / 3 = 2, with weight 3. A total of 0
        // leaves the entry without a barycenter and avoids the division.
        double sum = 0.0;
        double total = 0.0;
        for (std::int32_t e = local.inFrom; e < local.inTo; ++e) {
            const auto& [u, w] = layer.in[static_cast<std::size_t>(e)];
            const NodeLabel* tail = labels_[static_cast<std::size_t>(u)];
            if (!tail->order) continue;
            total += w;
            sum += *tail->order * w;
        }
        if (total != 0.0) {
            barycenters[k] = sum / total;
            weights[k] = total;
        }
    }

    f.subFrom.assign(count, kNone);
    f.subTo.assign(count, kNone);
    f.subVs.clear();
    for (std::size_t k = 0; k < count; ++k) {
        if (layer.children[static_cast<std::size_t>(locals[k])].empty()) continue;
        std::optional<double> subBarycenter;
        std::optional<double> subWeight;
        // Child results are laid end to end in subVs and kept as offsets, since the vector may
        // move its storage as later children append to it.
        f.subFrom[k] = static_cast<std::int32_t>(f.subVs.size());
        sortLocal(layer, locals[k], biasRight, depth + 1, f.subVs, subBarycenter, subWeight);
        f.subTo[k] = static_cast<std::int32_t>(f.subVs.size());
        if (subBarycenter) {
            if (barycenters[k]) {
                const double w = weights[k].value();
                const double sw = subWeight.value();
                // The subgraph's inner barycenter and the one from its own edges are joined by
                // weight: 2 with weight 3 and 5 with weight 1 give 11 / 4 = 2.75, with weight 4.
                barycenters[k] = (*subBarycenter * sw + *barycenters[k] * w) / (sw + w);
                weights[k] = w + sw;
            } else {
                barycenters[k] = subBarycenter;
                weights[k] = subWeight;
            }
        }
    }

    // Must come after the loop above, because the blocks copy the barycenters and weights as they
    // stand now.
    resolve(f, f.blocks);

    if (bordered) vs.push_back(left);
    // A block's nodes: its entries, a subgraph's sorted nodes in its place.
    // Returns how many were appended.
    const auto append = [&](const Block& block) {
        const std::size_t before = vs.size();
        const auto appendEntry = [&](std::int32_t k) {
            const auto ki = static_cast<std::size_t>(k);
            // A subgraph's own node is not emitted; its sorted contents stand in for it.
            if (f.subFrom[ki] != kNone)
                vs.insert(vs.end(), f.subVs.begin() + f.subFrom[ki], f.subVs.begin() + f.subTo[ki]);
            else vs.push_back(members[ki]);
        };
        // Blocks made without constraints leave ks empty and name their single entry in i.
        if (block.ks.empty()) appendEntry(block.i);
        for (const std::int32_t k : block.ks) appendEntry(k);
        return vs.size() - before;
    };
    const MergedWeight merged = mergeEntries(f.blocks, biasRight, f.sortable, f.unsortable, append);
    barycenter = merged.barycenter;
    weight = merged.weight;
    if (!bordered) return;
    vs.push_back(right);

    // The first predecessor of a border node, as sortIds puts them first.
    const auto firstPredecessor = [&](std::int32_t border) {
        // Relies on localOf_ being filled for the current layer. The entries in the layer are in
        // edge order, so the lowest node index has to be searched for.
        if (border == kNone) return kNone;
        const std::int32_t local = localOf_[static_cast<std::size_t>(border)];
        if (local == kNone) return kNone;
        std::int32_t first = kNone;
        const auto l = static_cast<std::size_t>(local);
        for (std::int32_t e = layer.locals[l].inFrom; e < layer.locals[l].inTo; ++e) {
            const std::int32_t u = layer.in[static_cast<std::size_t>(e)].first;
            if (first == kNone || u < first) first = u;
        }
        return first;
    };
    const std::int32_t leftPred = firstPredecessor(left);
    const std::int32_t rightPred = firstPredecessor(right);
    if (leftPred != kNone && rightPred != kNone) {
        // The border predecessors join as two more positions of weight 1. Barycenter 2 with weight
        // 2 and predecessors at 4 and 6 give (4 + 4 + 6) / 4 = 3.5, with weight 4. Starting from 0
        // with weight 0 gives their plain mean, here 5. Both predecessors must have an order by
        // now, or value() throws.
        if (!barycenter) {
            barycenter = 0.0;
            weight = 0.0;
        }
        const double pl = labels_[static_cast<std::size_t>(leftPred)]->order.value();
        const double pr = labels_[static_cast<std::size_t>(rightPred)]->order.value();
        const double w = weight.value();
        barycenter = (*barycenter * w + pl + pr) / (w + 2.0);
        weight = w + 2.0;
    }
}

// Makes later layers of the sweep keep subgraphs in the order found here. For each sorted node it
// climbs through the enclosing subgraphs and, at the first level where the subgraph last seen
// under the same parent differs, constrains that one to come before the current one.
void Sweeper::addSubgraphConstraints(const Layer& layer, const std::vector<std::int32_t>& sorted) {
    std::vector<std::int32_t>& lastChild = lastChild_;
    lastChild.assign(layer.locals.size(), kNone);
    std::int32_t lastTop = kNone;
    for (const std::int32_t v : sorted) {
        if (v == kNone) continue;
        const std::int32_t local = localOf_[static_cast<std::size_t>(v)];
        if (local == kNone) continue;
        std::int32_t child = layer.locals[static_cast<std::size_t>(local)].parent;
        while (child != kNone) {
            const std::int32_t parent = layer.locals[static_cast<std::size_t>(child)].parent;
            std::int32_t previous = kNone;
            if (parent != kNone) {
                std::int32_t& slot = lastChild[static_cast<std::size_t>(parent)];
                previous = slot;
                slot = child;
            } else {
                // The root alone has no parent, so the previous top is either kNone or the root
                // itself, and no constraint is made from its missing node.
                previous = lastTop;
                lastTop = child;
            }
            if (previous != kNone && previous != child) {
                const std::int32_t a = layer.locals[static_cast<std::size_t>(previous)].global;
                const std::int32_t b = layer.locals[static_cast<std::size_t>(child)].global;
                // Skipped when b already leads to a, since the new constraint would close a cycle.
                // With nodes of A, B, A in turn, A before B is added at the second node, and B
                // before A is refused at the third.
                if (!constraintPath(b, a)) addConstraint(a, b);
                break;
            }
            child = parent;
        }
    }
}

// The layers must be taken in the given order: the orders written for one are the positions the
// next reads, and the constraints drawn from one bind those after it.
void Sweeper::sweepLayers(const std::vector<Layer>& layers, bool biasRight) {
    for (const Layer& layer : layers) {
        for (std::size_t l = 1; l < layer.locals.size(); ++l)
            localOf_[static_cast<std::size_t>(layer.locals[l].global)] = static_cast<std::int32_t>(l);
        std::vector<std::int32_t>& sorted = layerOrder_;
        sorted.clear();
        std::optional<double> barycenter;
        std::optional<double> weight;
        sortLocal(layer, 0, biasRight, 0, sorted, barycenter, weight);
        // A missing border still uses up its index, so the orders of a layer can have a gap.
        for (std::size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i] != kNone) labels_[static_cast<std::size_t>(sorted[i])]->order = static_cast<std::int32_t>(i);
        addSubgraphConstraints(layer, sorted);
        for (std::size_t l = 1; l < layer.locals.size(); ++l)
            localOf_[static_cast<std::size_t>(layer.locals[l].global)] = kNone;
    }
}

void Sweeper::rankRows(Rows& rows) {
    // Ranked nodes bucketed by rank in node order, then each rank by order:
    // where the orders are 0 to n - 1 once each they place the nodes
    // directly, else a stable sort keeps the last node of equal orders.
    std::int32_t h = -1;
    for (const NodeLabel* label : labels_)
        if (label->rank) h = std::max(h, *label->rank);
    if (h < 0) {
        rows.clear();
        return;
    }
    std::vector<std::int32_t>& first = rowStart_;
    // Offsets per rank with one extra end entry, built like memberFrom: ranks 0 to h need h + 2
    // places.
    first.assign(static_cast<std::size_t>(h) + 2, 0);
    for (const NodeLabel* label : labels_)
        if (label->rank && *label->rank >= 0) ++first[static_cast<std::size_t>(*label->rank) + 1];
    for (std::size_t r = 1; r < first.size(); ++r) first[r] += first[r - 1];
    std::vector<std::int32_t>& byRank = byRank_;
    byRank.resize(static_cast<std::size_t>(first.back()));
    std::vector<std::int32_t>& fill = rowFill_;
    fill.assign(first.begin(), first.end() - 1);
    for (std::size_t v = 0; v < labels_.size(); ++v) {
        const NodeLabel& label = *labels_[v];
        if (label.rank && *label.rank >= 0)
            byRank[static_cast<std::size_t>(fill[static_cast<std::size_t>(*label.rank)]++)] = static_cast<std::int32_t>(v);
    }
    const auto orderOf = [this](std::int32_t v) { return labels_[static_cast<std::size_t>(v)]->order.value_or(0); };
    rows.resize(static_cast<std::size_t>(h) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto from = byRank.begin() + first[r];
        const auto to = byRank.begin() + first[r + 1];
        const auto n = static_cast<std::int32_t>(to - from);
        std::vector<std::int32_t>& row = rows[r];
        row.assign(static_cast<std::size_t>(n), kNone);
        bool direct = true;
        for (auto it = from; it != to && direct; ++it) {
            // Orders 2, 0, 1 among three nodes fill the row directly. An order out of range or
            // already taken ends the attempt, and the half-filled row is dropped for the sort.
            const std::int32_t order = orderOf(*it);
            if (order < 0 || order >= n || row[static_cast<std::size_t>(order)] != kNone) direct = false;
            else row[static_cast<std::size_t>(order)] = *it;
        }
        if (direct) continue;
        row.clear();
        std::stable_sort(from, to, [&](std::int32_t a, std::int32_t b) { return orderOf(a) < orderOf(b); });
        // Equal orders keep the last node in node order, so nodes a, b, c with orders 0, 0, 1 give
        // the row b, c, shorter than its rank.
        for (auto it = from; it != to; ++it)
            if (it + 1 == to || orderOf(*(it + 1)) != orderOf(*it)) row.push_back(*it);
    }
}

// Sums, over neighbouring rows, the products of the weights of crossing edges. Edges are taken by
// north position, then by south position; an edge crosses the earlier ones that end strictly to
// its right, and the tree holds the weight seen so far under each south position.
double Sweeper::countCrossings(const Rows& rows) {
    double total = 0.0;
    std::vector<std::pair<std::int32_t, double>>& entries = crossEntries_;
    std::vector<std::pair<std::int32_t, double>>& own = crossOwn_;
    std::vector<double>& tree = crossTree_;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::int32_t>& north = rows[r - 1];
        const std::vector<std::int32_t>& south = rows[r];
        for (std::size_t i = 0; i < south.size(); ++i)
            southPos_[static_cast<std::size_t>(south[i])] = static_cast<std::int32_t>(i);
        entries.clear();
        for (const std::int32_t v : north) {
            own.clear();
            const auto vi = static_cast<std::size_t>(v);
            for (std::size_t k = outFrom_[vi]; k < outFrom_[vi + 1]; ++k) {
                const auto& [w, weight] = out_[k];
                const std::int32_t pos = southPos_[static_cast<std::size_t>(w)];
                // Edges that do not end in the row below have no position and are left out.
                if (pos != kNone) own.emplace_back(pos, weight);
            }
            sortByPosition(own);
            entries.insert(entries.end(), own.begin(), own.end());
        }
        // Only the entries set for this row are undone; a stale position would make the next row
        // pair count edges that do not end there.
        for (const std::int32_t v : south) southPos_[static_cast<std::size_t>(v)] = kNone;

        // A full binary tree in an array: three south nodes take 4 leaves at indices 3 to 6 of 7.
        // An empty row leaves a single unused leaf.
        std::size_t leaves = 1;
        while (leaves < south.size()) leaves <<= 1;
        tree.assign(2 * leaves - 1, 0.0);
        double count = 0.0;
        for (const auto& [pos, weight] : entries) {
            std::size_t j = static_cast<std::size_t>(pos) + leaves - 1;
            tree[j] += weight;
            double rightSum = 0.0;
            while (j > 0) {
                // An odd index is a left child, so its sibling holds the weight further right.
                // Take an edge of weight 2 to position 1, then one of weight 3 from the next north
                // node to position 0: the second starts at index 1, finds 2 at index 2 and adds 3
                // * 2 = 6.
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

// Returns the rows with the fewest crossings as ids. The labels are left with the orders of the
// last sweep, not the best, so the caller has to write the returned layering back.
Layering Sweeper::sweep(const std::vector<SiblingPair>& pairs) {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairNodes;
    pairNodes.reserve(pairs.size());
    for (const SiblingPair& pair : pairs) {
        // Resolved in its own statement so that new ids are numbered first before second; as
        // arguments of one call their order would be unspecified.
        const std::int32_t a = constraintNode(pair.first);
        pairNodes.emplace_back(a, constraintNode(pair.second));
    }
    Rows rows;
    Rows best;
    // Stops after three sweeps in a row without a strictly lower count: counts 5, 3, 3, 3, 4 end
    // it after the fifth sweep, with the rows of the second kept.
    sweepUntilSettled(
        [&](int sweep) {
            // Constraints found from subgraphs hold for one sweep. Each sweep starts again from
            // the given pairs, or an earlier arrangement would bind the later ones.
            for (const std::int32_t v : touched_) constraints_[static_cast<std::size_t>(v)].clear();
            touched_.clear();
            for (const auto& [a, b] : pairNodes) addConstraint(a, b);
            // Direction and bias run in a cycle of four: up, down, then up and down again with the
            // bias to the right.
            sweepLayers(sweep % 2 == 1 ? down_ : up_, (sweep & 2) != 0);
            rankRows(rows);
            return countCrossings(rows);
        },
        [&](int, double) { best = rows; });

    Layering layering(best.size());
    for (std::size_t r = 0; r < best.size(); ++r) {
        layering[r].reserve(best[r].size());
        for (const std::int32_t v : best[r]) layering[r].push_back(*ids_[static_cast<std::size_t>(v)]);
    }
    return layering;
}

}  // namespace lumaret::layout::order::dense
