/*
 * Chooses edges to reverse by repeatedly peeling nodes off a working copy of the graph. Sinks and
 * sources go first and cost nothing; when neither is at hand, the node with the largest surplus of
 * outgoing over incoming weight goes, and its incoming edges are collected. greedyFAS merges
 * parallel edges, sizes the buckets from the largest counts and places the nodes before
 * doGreedyFAS drains them. The collected pairs are finally expanded to the edges of the given
 * graph.
 */
#include "lumaret/layout/cycles/greedy_fas.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

namespace lumaret::layout::greedy_fas {
namespace {

// in and out hold the weight counts of the edges still in the working graph; prev and next are
// null while the entry is in no list.
struct Entry {
    std::string v;
    int in = 0;
    int out = 0;
    Entry* prev = nullptr;
    Entry* next = nullptr;
};

// Circular first-in, first-out list around a sentinel; new entries go in on
// the sentinel's next side and leave from its prev side.
class List {
public:
    // An empty list is the sentinel linked to itself. Copying is ruled out because the copied
    // links would still point at the old sentinel.
    List() { sentinel_.prev = sentinel_.next = &sentinel_; }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    void enqueue(Entry* e) {
        // An entry is taken off whichever list holds it, so place can move it between buckets
        // without knowing the old one.
        if (e->prev && e->next) unlink(e);
        e->next = sentinel_.next;
        sentinel_.next->prev = e;
        sentinel_.next = e;
        e->prev = &sentinel_;
    }
    Entry* dequeue() {
        Entry* e = sentinel_.prev;
        if (e == &sentinel_) return nullptr;
        unlink(e);
        return e;
    }

private:
    static void unlink(Entry* e) {
        e->prev->next = e->next;
        e->next->prev = e->prev;
        e->prev = e->next = nullptr;
    }
    Entry sentinel_;
};

// The weight an edge adds to the counts: whole, never negative and at most
// kMaxCount, so that every bucket index stays inside a table of bounded size.
constexpr double kMaxCount = 1024.0;

int countOf(double weight) {
    // Written as a negation so that NaN also counts as 0. Fractions are cut off: 2.9 counts as 2,
    // 0.5 as 0, and 5000 as 1024.
    if (!(weight > 0.0)) return 0;
    return static_cast<int>(std::min(weight, kMaxCount));
}

struct State {
    Graph work{GraphOptions{true, false, false}};
    // A deque does not move its elements on push_back, so the pointers in byId and in the lists
    // stay valid.
    std::deque<Entry> entries;
    std::unordered_map<std::string, Entry*> byId;
    std::vector<std::unique_ptr<List>> buckets;
    int zeroIndex = 0;

    void place(Entry* e) {
        const int last = static_cast<int>(buckets.size()) - 1;
        // Tested first, so a node with neither incoming nor outgoing weight counts as a sink.
        if (e->out == 0) {
            buckets[0]->enqueue(e);
        } else if (e->in == 0) {
            buckets[last]->enqueue(e);
        } else {
            // The clamp keeps ordinary nodes out of the two end buckets. With maxIn 2 and maxOut 3
            // there are 8 buckets and zeroIndex is 3, so out 3 and in 1 land in bucket 5.
            const int index = std::clamp(e->out - e->in + zeroIndex, 1, last - 1);
            buckets[index]->enqueue(e);
        }
    }

    void removeNode(Entry* entry, std::vector<EdgeObj>* collected) {
        for (const EdgeObj& e : work.inEdges(entry->v)) {
            const int wt = countOf(work.edgeConst(e)->weight);
            if (collected) collected->push_back(EdgeObj{e.v, e.w, std::nullopt});
            Entry* tail = byId.at(e.v);
            // The floor is needed because merged weights are rounded after summing: two parallel
            // edges of 0.5 added 0 each to the count, but their sum of 1.0 takes off 1.
            tail->out = std::max(0, tail->out - wt);
            place(tail);
        }
        for (const EdgeObj& e : work.outEdges(entry->v)) {
            const int wt = countOf(work.edgeConst(e)->weight);
            Entry* head = byId.at(e.w);
            head->in = std::max(0, head->in - wt);
            place(head);
        }
        work.removeNode(entry->v);
    }
};

std::vector<EdgeObj> doGreedyFAS(State& st) {
    std::vector<EdgeObj> result;
    const int count = static_cast<int>(st.buckets.size());
    List& sinks = *st.buckets[0];
    List& sources = *st.buckets[count - 1];
    while (st.work.nodeCount() > 0) {
        while (Entry* e = sinks.dequeue()) st.removeNode(e, nullptr);
        while (Entry* e = sources.dequeue()) st.removeNode(e, nullptr);
        if (st.work.nodeCount() == 0) break;
        // Scans from the largest surplus down and removes a single node, since that may create new
        // sinks or sources to peel first. In a three-node cycle of unit weights, one collected
        // edge opens the rest.
        for (int i = count - 2; i > 0; --i) {
            if (Entry* e = st.buckets[i]->dequeue()) {
                st.removeNode(e, &result);
                break;
            }
        }
    }
    return result;
}

}  // namespace

std::vector<EdgeObj> greedyFAS(const Graph& g) {
    return greedyFAS(g, [](const EdgeObj&) { return 1.0; });
}

std::vector<EdgeObj> greedyFAS(const Graph& g, const WeightFn& weightFn) {
    if (g.nodeCount() <= 1) return {};
    State st;
    for (const std::string& v : g.nodes()) {
        st.work.setNode(v);
        st.entries.push_back(Entry{v});
        st.byId[v] = &st.entries.back();
    }
    int maxIn = 0;
    int maxOut = 0;
    for (const EdgeObj& e : g.edges()) {
        // Parallel edges become one working edge with the summed weight.
        const EdgeLabel* prior = st.work.edgeConst(e.v, e.w);
        const double priorWeight = prior ? prior->weight : 0.0;
        const double wt = weightFn(e);
        EdgeLabel label;
        label.weight = priorWeight + wt;
        st.work.setEdge(e.v, e.w, &label);
        Entry* tail = st.byId.at(e.v);
        Entry* head = st.byId.at(e.w);
        tail->out += countOf(wt);
        head->in += countOf(wt);
        maxOut = std::max(maxOut, tail->out);
        maxIn = std::max(maxIn, head->in);
    }
    // Differences range from -maxIn to maxOut, which takes maxOut + maxIn + 1 buckets, plus one
    // each for sinks and sources. Setting zeroIndex to maxIn + 1 puts the lowest difference in
    // bucket 1.
    const std::size_t bucketCount = static_cast<std::size_t>(maxOut) + maxIn + 3;
    for (std::size_t i = 0; i < bucketCount; ++i) st.buckets.push_back(std::make_unique<List>());
    st.zeroIndex = maxIn + 1;
    for (const std::string& v : st.work.nodes()) st.place(st.byId.at(v));

    std::vector<EdgeObj> result;
    for (const EdgeObj& pair : doGreedyFAS(st)) {
        // A pair stands for all parallel edges between its nodes in that direction, so each of
        // them is returned.
        for (const EdgeObj& e : g.outEdges(pair.v, pair.w)) result.push_back(e);
    }
    return result;
}

}  // namespace lumaret::layout::greedy_fas
