#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lumaret/layout/graph/graph_labels.hpp"
#include "lumaret/layout/graph/id_order.hpp"

namespace lumaret::layout {

struct GraphOptions {
    bool directed = true;
    bool multigraph = false;
    bool compound = false;
};

// The key an edge is stored under: v, 0x01, w, 0x01, then the name or, for
// an unnamed edge, a NUL. Undirected ends are put in byte order first.
std::string edgeKey(bool directed, const std::string& v, const std::string& w,
                    const std::optional<std::string>& name = std::nullopt);
std::string edgeKey(bool directed, const EdgeObj& e);

namespace detail {

// Distinct indices in the order they were appended. Removal keeps the order
// of the rest; a long list gets an index the first time it is searched, so
// that lookups and removals stay cheap and lists only walked need none.
// Each index can also carry a count of how often it was added.
class OrderedIndices {
public:
    OrderedIndices() = default;
    OrderedIndices(const OrderedIndices& other);
    OrderedIndices& operator=(const OrderedIndices& other);
    OrderedIndices(OrderedIndices&&) noexcept = default;
    OrderedIndices& operator=(OrderedIndices&&) noexcept = default;

    bool contains(std::int32_t i) const { return find(i) != npos; }
    // i must not be in the list.
    void append(std::int32_t i) {
        slots_.push_back({i, 1});
        ++live_;
        if (index_) indexLast();
    }
    bool erase(std::int32_t i);
    // Counts i once more, appending it the first time.
    void addOne(std::int32_t i) {
        // A short list without an index is searched here.
        if (!index_ && slots_.size() <= kIndexFrom) {
            for (Entry& entry : slots_)
                if (entry.index == i) {
                    ++entry.count;
                    return;
                }
            append(i);
            return;
        }
        addOneIndexed(i);
    }
    // Counts i once less, erasing it when none is left.
    void removeOne(std::int32_t i);
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    template <class F>
    void forEach(F&& f) const {
        for (const Entry& entry : slots_)
            if (entry.index >= 0) f(entry.index);
    }

private:
    struct Entry {
        std::int32_t index;  // -1 where erased, only once indexed
        std::int32_t count;
    };
    // A vector of entries whose first few live in place: most lists hold
    // one or two, and a graph has several lists per node.
    class EntryList {
    public:
        EntryList() = default;
        EntryList(const EntryList& other);
        EntryList& operator=(const EntryList& other);
        EntryList(EntryList&& other) noexcept;
        EntryList& operator=(EntryList&& other) noexcept;
        ~EntryList() { release(); }

        std::size_t size() const { return size_; }
        Entry* begin() { return data(); }
        Entry* end() { return data() + size_; }
        const Entry* begin() const { return data(); }
        const Entry* end() const { return data() + size_; }
        Entry& operator[](std::size_t k) { return data()[k]; }
        const Entry& operator[](std::size_t k) const { return data()[k]; }
        void push_back(Entry entry) {
            if (size_ == capacity_) grow();
            data()[size_++] = entry;
        }
        void eraseAt(std::size_t pos);
        void truncate(std::size_t n) { size_ = static_cast<std::uint32_t>(n); }

    private:
        static constexpr std::uint32_t kInPlace = 2;
        bool onHeap() const { return capacity_ > kInPlace; }
        void grow();
        Entry* data() { return onHeap() ? heap_ : inPlace_; }
        const Entry* data() const { return onHeap() ? heap_ : inPlace_; }
        void release();

        union {
            Entry inPlace_[kInPlace];
            Entry* heap_;
        };
        std::uint32_t size_ = 0;
        std::uint32_t capacity_ = kInPlace;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr std::size_t kIndexFrom = 16;
    std::size_t find(std::int32_t i) const;
    void addOneIndexed(std::int32_t i);
    void indexLast();
    void eraseAt(std::size_t pos);
    void compact();

    EntryList slots_;
    // Position of each index, made on the first search of a long list.
    mutable std::unique_ptr<std::unordered_map<std::int32_t, std::size_t>> index_;
    std::size_t live_ = 0;
    std::size_t deadCount_ = 0;
};

// Distinct node slots in the order they were appended, for a list that may
// hold most of a graph's nodes: the place of each slot is kept in an array
// by slot, so that a removal needs no search.
class SlotList {
public:
    bool contains(std::int32_t i) const { return placeOf(i) >= 0; }
    void append(std::int32_t i);  // i must not be in the list
    bool erase(std::int32_t i);
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    template <class F>
    void forEach(F&& f) const {
        for (const std::int32_t i : slots_)
            if (i >= 0) f(i);
    }

private:
    std::int32_t placeOf(std::int32_t i) const {
        return static_cast<std::size_t>(i) < place_.size() ? place_[static_cast<std::size_t>(i)] : -1;
    }
    void compact();

    std::vector<std::int32_t> slots_;  // -1 where erased
    std::vector<std::int32_t> place_;  // index into slots_ by slot; -1 for none
    std::size_t live_ = 0;
};

// Slot numbers found by a hash of their key in an open-addressed table. The
// keys stay with their owner, who compares them; each entry keeps the full
// hash, so that a lookup compares keys only where the hashes agree. A
// removed entry leaves a mark that lookups step over until the table is
// rebuilt.
class SlotIndex {
public:
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    // The slot whose key eq(slot) accepts, or -1.
    template <class Eq>
    std::int32_t find(std::uint64_t hash, Eq&& eq) const {
        if (entries_.empty()) return -1;
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = start(hash);; i = (i + 1) & mask) {
            const Entry& entry = entries_[i];
            if (entry.slot == kEmpty) return -1;
            if (entry.slot >= 0 && entry.hash == hash && eq(entry.slot)) return entry.slot;
        }
    }
    // Room for n entries in all, so that as many inserts cannot throw.
    void reserve(std::size_t n) {
        if ((n + (used_ - live_)) * 2 > entries_.size()) rebuild(n);
    }
    // Adds a slot whose key is not in the table; reserve room first.
    void insert(std::uint64_t hash, std::int32_t slot) {
        const std::size_t mask = entries_.size() - 1;
        std::size_t i = start(hash);
        while (entries_[i].slot >= 0) i = (i + 1) & mask;
        if (entries_[i].slot == kEmpty) ++used_;
        entries_[i] = Entry{hash, slot};
        ++live_;
    }
    // Removes the entry of the slot, whose key has this hash.
    void erase(std::uint64_t hash, std::int32_t slot) {
        if (entries_.empty()) return;
        const std::size_t mask = entries_.size() - 1;
        for (std::size_t i = start(hash);; i = (i + 1) & mask) {
            Entry& entry = entries_[i];
            if (entry.slot == kEmpty) return;
            if (entry.slot == slot) {
                entry.slot = kErased;
                --live_;
                return;
            }
        }
    }

private:
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::int32_t kErased = -2;
    struct Entry {
        std::uint64_t hash;
        std::int32_t slot;  // kEmpty or kErased where no slot is
    };
    std::size_t start(std::uint64_t hash) const {
        return static_cast<std::size_t>((hash * 0x9e3779b97f4a7c15ull) >> shift_);
    }
    // A table for n live entries at most half full, without erased marks.
    void rebuild(std::size_t n) {
        std::size_t capacity = 16;
        while (capacity < n * 4) capacity *= 2;
        std::vector<Entry> old(capacity, Entry{0, kEmpty});
        old.swap(entries_);
        shift_ = 64 - std::bit_width(capacity - 1);
        live_ = 0;
        used_ = 0;
        for (const Entry& entry : old)
            if (entry.slot >= 0) insert(entry.hash, entry.slot);
    }

    std::vector<Entry> entries_;  // a power of two long, or empty
    std::size_t live_ = 0;
    std::size_t used_ = 0;  // entries not empty, erased ones included
    int shift_ = 64;
};

// Elements that never move once made, in the order they were appended:
// chunks of 16, 32, 64, ... elements, so that an append allocates rarely
// and an index is found with a few shifts.
template <class T>
class SlotStore {
public:
    SlotStore() = default;
    SlotStore(const SlotStore& other) {
        for (std::size_t i = 0; i < other.size_; ++i) emplace_back(other[i]);
    }
    SlotStore& operator=(const SlotStore& other) {
        if (this != &other) {
            SlotStore copy(other);
            swap(copy);
        }
        return *this;
    }
    SlotStore(SlotStore&& other) noexcept { swap(other); }
    SlotStore& operator=(SlotStore&& other) noexcept {
        if (this != &other) {
            SlotStore gone(std::move(*this));
            swap(other);
        }
        return *this;
    }
    ~SlotStore() {
        for (std::size_t i = 0; i < size_; ++i) std::destroy_at(&(*this)[i]);
        for (std::size_t c = 0; c < chunks_.size(); ++c)
            ::operator delete(chunks_[c], std::align_val_t{alignof(T)});
    }

    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return *slot(i); }
    const T& operator[](std::size_t i) const { return *const_cast<SlotStore*>(this)->slot(i); }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == capacity()) {
            const std::size_t count = kFirst << chunks_.size();
            chunks_.push_back(static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{alignof(T)})));
        }
        T* made = ::new (static_cast<void*>(slot(size_))) T(std::forward<Args>(args)...);
        ++size_;
        return *made;
    }

    template <class Store, class Element>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Element*;
        using reference = Element&;
        Iterator(Store* store, std::size_t i) : store_(store), i_(i) {}
        Element& operator*() const { return (*store_)[i_]; }
        Element* operator->() const { return &(*store_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        Store* store_;
        std::size_t i_;
    };
    Iterator<SlotStore, T> begin() { return {this, 0}; }
    Iterator<SlotStore, T> end() { return {this, size_}; }
    Iterator<const SlotStore, const T> begin() const { return {this, 0}; }
    Iterator<const SlotStore, const T> end() const { return {this, size_}; }

private:
    static constexpr std::size_t kFirst = 16;
    std::size_t capacity() const { return kFirst * ((std::size_t{1} << chunks_.size()) - 1); }
    T* slot(std::size_t i) {
        // Chunk c holds indices from kFirst * (2^c - 1) on.
        const std::size_t c = static_cast<std::size_t>(std::bit_width(i / kFirst + 1)) - 1;
        return chunks_[c] + (i - kFirst * ((std::size_t{1} << c) - 1));
    }
    void swap(SlotStore& other) noexcept {
        chunks_.swap(other.chunks_);
        std::swap(size_, other.size_);
    }

    std::vector<T*> chunks_;  // raw storage; the first size_ elements live
    std::size_t size_ = 0;
};

}  // namespace detail

// The string-keyed compound multigraph every layered layout stage works on.
// Node id lists come out in sortIds order; edge lists in the order the edges
// were added. Label pointers stay valid until their node or edge is removed.
class Graph {
public:
    using NodeLabelFn = std::function<NodeLabel(const std::string&)>;
    using EdgeLabelFn = std::function<EdgeLabel(const std::string&, const std::string&,
                                                const std::optional<std::string>&)>;

    explicit Graph(GraphOptions options);

    bool isDirected() const { return options_.directed; }
    bool isMultigraph() const { return options_.multigraph; }
    bool isCompound() const { return options_.compound; }

    GraphLabel& graph() { return label_; }
    const GraphLabel& graphConst() const { return label_; }
    Graph& setGraph(const GraphLabel& label);
    Graph& setDefaultNodeLabel(const NodeLabel& label);
    Graph& setDefaultEdgeLabel(const EdgeLabel& label);
    Graph& setDefaultNodeLabelFn(NodeLabelFn fn);
    Graph& setDefaultEdgeLabelFn(EdgeLabelFn fn);

    // Nodes
    std::int32_t nodeCount() const { return static_cast<std::int32_t>(nodeIndex_.size()); }
    std::vector<std::string> nodes() const;
    // The ids nodes() lists, without a copy; valid until a node is added or
    // removed.
    const std::vector<std::string>& nodeIds() const;
    // The slots of nodeIds(), in its order and valid as long.
    const std::vector<std::int32_t>& sortedSlots() const {
        if (!sortedValid_) sortSlots();
        return sortedSlots_;
    }
    bool hasNode(const std::string& v) const { return slotOf(v) >= 0; }
    // f(const std::string& id, NodeLabel&) for each node in nodes() order,
    // without looking ids up; f may change labels, but must not add or
    // remove nodes.
    template <class F>
    void forEachNode(F&& f) {
        for (const std::int32_t slot : sortedSlots()) {
            NodeSlot& node = nodeSlots_[static_cast<std::size_t>(slot)];
            f(static_cast<const std::string&>(node.id), node.label);
        }
    }
    template <class F>
    void forEachNode(F&& f) const {
        for (const std::int32_t slot : sortedSlots()) {
            const NodeSlot& node = nodeSlots_[static_cast<std::size_t>(slot)];
            f(node.id, node.label);
        }
    }
    NodeLabel* node(const std::string& v);
    const NodeLabel* nodeConst(const std::string& v) const;
    Graph& setNode(const std::string& v);
    Graph& setNode(const std::string& v, const NodeLabel& label);
    Graph& setNode(const std::string& v, NodeLabel&& label);
    Graph& setNodes(const std::vector<std::string>& ids);
    Graph& setNodes(const std::vector<std::string>& ids, const NodeLabel& label);
    Graph& removeNode(const std::string& v);
    // A new node under a fresh id, given the default label; v must not be
    // in the graph. Returns its slot.
    std::int32_t addNodeSlot(const std::string& v);

    // Edges. A present name must not be empty, and only a multigraph takes
    // named edges. A label pointer of null stores the EdgeLabel defaults.
    std::int32_t edgeCount() const { return static_cast<std::int32_t>(edgeIndex_.size()); }
    std::vector<EdgeObj> edges() const;
    bool hasEdge(const std::string& v, const std::string& w) const;
    bool hasEdge(const std::string& v, const std::string& w,
                 const std::optional<std::string>& name) const;
    bool hasEdge(const EdgeObj& e) const;
    EdgeLabel* edge(const std::string& v, const std::string& w);
    EdgeLabel* edge(const std::string& v, const std::string& w,
                    const std::optional<std::string>& name);
    EdgeLabel* edge(const EdgeObj& e);
    const EdgeLabel* edgeConst(const std::string& v, const std::string& w) const;
    const EdgeLabel* edgeConst(const std::string& v, const std::string& w,
                               const std::optional<std::string>& name) const;
    const EdgeLabel* edgeConst(const EdgeObj& e) const;
    Graph& setEdge(const std::string& v, const std::string& w);
    Graph& setEdge(const std::string& v, const std::string& w, const EdgeLabel* label);
    Graph& setEdge(const std::string& v, const std::string& w, const EdgeLabel* label,
                   const std::optional<std::string>& name);
    Graph& setEdge(const EdgeObj& e);
    Graph& setEdge(const EdgeObj& e, const EdgeLabel* label);
    Graph& removeEdge(const std::string& v, const std::string& w);
    Graph& removeEdge(const std::string& v, const std::string& w,
                      const std::optional<std::string>& name);
    Graph& removeEdge(const EdgeObj& e);
    // Removes e and gives its label back; nothing when there is no such edge.
    std::optional<EdgeLabel> takeEdge(const EdgeObj& e);
    // edge(slotId(tail), slotId(head)), for live slots.
    EdgeLabel* edgeOfSlots(std::int32_t tail, std::int32_t head);
    // setEdge(slotId(tail), slotId(head), label, name), for live slots.
    Graph& setEdgeOfSlots(std::int32_t tail, std::int32_t head, const EdgeLabel* label,
                          const std::optional<std::string>& name);

    // Hierarchy (compound graphs). No parent means the root.
    Graph& setParent(const std::string& v,
                     const std::optional<std::string>& parent = std::nullopt);
    std::optional<std::string> parent(const std::string& v) const;
    std::vector<std::string> children(const std::optional<std::string>& v = std::nullopt) const;
    bool hasChildren(const std::string& v) const;

    // Queries
    std::vector<std::string> sources() const;
    std::vector<std::string> sinks() const;
    std::vector<std::string> predecessors(const std::string& v) const;
    std::vector<std::string> adjacentNodes(const std::string& v) const;
    std::vector<std::string> neighbors(const std::string& v) const;
    bool isLeaf(const std::string& v) const;
    std::vector<EdgeObj> inEdges(const std::string& v) const;
    std::vector<EdgeObj> inEdges(const std::string& v, const std::string& u) const;
    std::vector<EdgeObj> outEdges(const std::string& v) const;
    std::vector<EdgeObj> outEdges(const std::string& v, const std::string& w) const;
    std::vector<EdgeObj> nodeEdges(const std::string& v) const;
    std::vector<EdgeObj> nodeEdges(const std::string& v, const std::string& other) const;
    // f(const EdgeObj&, const EdgeLabel&) for each edge into (out of) v, in
    // the order of inEdges(v) (outEdges(v)), without copies; f must not
    // change the graph.
    template <class F>
    void forEachInEdge(const std::string& v, F&& f) const {
        forEachEdgeOf(v, true, f);
    }
    template <class F>
    void forEachOutEdge(const std::string& v, F&& f) const {
        forEachEdgeOf(v, false, f);
    }
    // f(const EdgeObj&, EdgeLabel&) for each edge in edges() order, without
    // copies; f may change labels and add nodes, but must not add or remove
    // edges nor remove nodes.
    template <class F>
    void forEachEdge(F&& f) {
        for (EdgeSlot& edge : edgeSlots_)
            if (edge.live) f(static_cast<const EdgeObj&>(edge.obj), edge.label);
    }
    template <class F>
    void forEachEdge(F&& f) const {
        for (const EdgeSlot& edge : edgeSlots_)
            if (edge.live) f(edge.obj, edge.label);
    }
    // f(const EdgeObj&, EdgeLabel&, const NodeLabel& v, const NodeLabel& w)
    // for each edge in edges() order, with the labels of its ends; the same
    // promises as forEachEdge.
    template <class F>
    void forEachEdgeWithEnds(F&& f) {
        for (EdgeSlot& edge : edgeSlots_)
            if (edge.live)
                f(static_cast<const EdgeObj&>(edge.obj), edge.label,
                  static_cast<const NodeLabel&>(nodeSlots_[static_cast<std::size_t>(edge.tail)].label),
                  static_cast<const NodeLabel&>(nodeSlots_[static_cast<std::size_t>(edge.head)].label));
    }
    // f(std::int32_t tailSlot, std::int32_t headSlot, const EdgeLabel&) for
    // each edge in edges() order; undirected ends come as in edges().
    template <class F>
    void forEachEdgeOfSlots(F&& f) const {
        for (const EdgeSlot& edge : edgeSlots_)
            if (edge.live) f(edge.tail, edge.head, edge.label);
    }

    // Node slots, for walks that keep per-node arrays instead of looking ids
    // up: a node keeps its slot while it lives, slots are never reused, and
    // every slot is below slotCount(). Slot arguments must be of live nodes.
    std::int32_t slotCount() const { return static_cast<std::int32_t>(nodeSlots_.size()); }
    // The slot of v, or -1 when the graph has no such node.
    std::int32_t nodeSlot(const std::string& v) const { return slotOf(v); }
    const std::string& slotId(std::int32_t slot) const { return nodeSlots_[static_cast<std::size_t>(slot)].id; }
    NodeLabel& slotLabel(std::int32_t slot) { return nodeSlots_[static_cast<std::size_t>(slot)].label; }
    // Whether the slot's node is still in the graph; any slot below
    // slotCount() may be asked.
    bool slotLive(std::int32_t slot) const { return nodeSlots_[static_cast<std::size_t>(slot)].live; }
    // removeNode(slotId(slot)) for a live slot.
    Graph& removeNodeSlot(std::int32_t slot);
    const NodeLabel& slotLabel(std::int32_t slot) const { return nodeSlots_[static_cast<std::size_t>(slot)].label; }
    // The parent's slot, -1 for the root (or a graph that is not compound).
    std::int32_t parentSlot(std::int32_t slot) const {
        return options_.compound ? nodeSlots_[static_cast<std::size_t>(slot)].parent : -1;
    }
    // Appends the slots of predecessors() (upwards) or adjacentNodes() of
    // the slot's node to out, in the same order.
    void neighbourSlots(std::int32_t slot, bool upwards, std::vector<std::int32_t>& out) const;
    // Puts out[first] on, slots of live nodes, in sortIds order of their
    // ids, equal keys keeping their order.
    void sortSlotsAsIds(std::vector<std::int32_t>& out, std::size_t first) const;
    // f(std::int32_t otherEnd, const EdgeLabel&) for each edge into (out of)
    // the slot's node, in the order of inEdges (outEdges), with the slot of
    // the edge's other end; f must not change the graph.
    template <class F>
    void forEachInEdgeOfSlot(std::int32_t slot, F&& f) const {
        nodeSlots_[static_cast<std::size_t>(slot)].inEdges.forEach([&](std::int32_t e) {
            const EdgeSlot& edge = edgeSlots_[static_cast<std::size_t>(e)];
            f(edge.tail, edge.label);
        });
    }
    // f(const EdgeObj&, std::int32_t headSlot) for each edge out of the
    // slot's node, in the order of outEdges; the EdgeObj stays where it is
    // until the graph goes.
    template <class F>
    void forEachOutEdgeObjOfSlot(std::int32_t slot, F&& f) const {
        nodeSlots_[static_cast<std::size_t>(slot)].outEdges.forEach([&](std::int32_t e) {
            const EdgeSlot& edge = edgeSlots_[static_cast<std::size_t>(e)];
            f(edge.obj, edge.head);
        });
    }
    template <class F>
    void forEachOutEdgeOfSlot(std::int32_t slot, F&& f) const {
        nodeSlots_[static_cast<std::size_t>(slot)].outEdges.forEach([&](std::int32_t e) {
            const EdgeSlot& edge = edgeSlots_[static_cast<std::size_t>(e)];
            f(edge.head, edge.label);
        });
    }

    // A new graph with the nodes the predicate keeps, the edges between them,
    // and each kept node under its nearest kept ancestor.
    Graph filterNodes(const std::function<bool(const std::string&)>& keep) const;
    // A directed graph that is not compound, with this graph's label, the
    // nodes without children in nodes() order and every edge in edge order;
    // an edge end with children comes back with the default node label.
    Graph leafCopy() const;
    // Whether leafCopy() keeps every node: no node has children and none
    // has the root's reserved id.
    bool leavesOnly() const;
    Graph& setPath(const std::vector<std::string>& ids);
    Graph& setPath(const std::vector<std::string>& ids, const EdgeLabel* label);
    // The prefix followed by the next number of this graph's counter.
    std::string uniqueId(const std::string& prefix);

private:
    // Nodes and edges live in slots that are never reused, so slot order is
    // insertion order; a removed one stays behind, dead, and its id leaves
    // the index. No parent (-1) is the root.
    struct NodeSlot {
        NodeSlot() = default;
        explicit NodeSlot(const std::string& v) : id(v), numericKey(numericIdKey(v)) {}
        template <class Label>
        NodeSlot(const std::string& v, Label&& l)
            : id(v), label(std::forward<Label>(l)), numericKey(numericIdKey(v)) {}

        std::string id;
        NodeLabel label;
        bool live = true;
        std::int32_t parent = -1;
        std::optional<std::uint32_t> numericKey;  // of id, for sortIds' order
        detail::OrderedIndices children;  // node slots
        detail::OrderedIndices inEdges;   // edge slots
        detail::OrderedIndices outEdges;
        detail::OrderedIndices predecessors;  // node slots, counted by edges
        detail::OrderedIndices successors;
    };
    struct EdgeSlot {
        EdgeObj obj;
        EdgeLabel label;
        std::int32_t tail = 0;  // node slots of obj.v and obj.w
        std::int32_t head = 0;
        std::int32_t name = -1;  // number of obj.name; -1 for none
        bool live = true;
    };
    // An edge is indexed by its end slots and the number of its name.
    struct EdgeIndexKey {
        std::int32_t tail;
        std::int32_t head;
        std::int32_t name;
        bool operator==(const EdgeIndexKey&) const = default;
    };
    struct EdgeIndexHash {
        std::size_t operator()(const EdgeIndexKey& k) const noexcept {
            std::uint64_t h = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.tail)) << 32) |
                              static_cast<std::uint32_t>(k.head);
            h = (h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.name)) * 0x9e3779b97f4a7c15ull)) *
                0xff51afd7ed558ccdull;
            return static_cast<std::size_t>(h ^ (h >> 32));
        }
    };

    std::int32_t slotOf(const std::string& v) const {
        return nodeIndex_.find(IdHash{}(v), [&](std::int32_t slot) {
            return sameId(nodeSlots_[static_cast<std::size_t>(slot)].id, v);
        });
    }
    // The number of an edge name once given, or -1.
    std::int32_t nameNumber(const std::string& name) const {
        return nameIndex_.find(IdHash{}(name), [&](std::int32_t k) {
            return sameId(names_[static_cast<std::size_t>(k)], name);
        });
    }
    // a == b, without a call for the short ids most graphs have.
    static bool sameId(const std::string& a, const std::string& b) {
        const std::size_t n = a.size();
        if (n != b.size()) return false;
        const char* p = a.data();
        const char* q = b.data();
        if (n > 16) return std::memcmp(p, q, n) == 0;
        const auto word = [](const char* at) {
            std::uint64_t w;
            std::memcpy(&w, at, 8);
            return w;
        };
        const auto half = [](const char* at) {
            std::uint32_t w;
            std::memcpy(&w, at, 4);
            return w;
        };
        if (n >= 8) return word(p) == word(q) && word(p + n - 8) == word(q + n - 8);
        if (n >= 4) return half(p) == half(q) && half(p + n - 4) == half(q + n - 4);
        for (std::size_t k = 0; k < n; ++k)
            if (p[k] != q[k]) return false;
        return true;
    }
    std::int32_t edgeSlotOf(const EdgeIndexKey& key) const {
        return edgeIndex_.find(EdgeIndexHash{}(key), [&](std::int32_t slot) {
            const EdgeSlot& edge = edgeSlots_[static_cast<std::size_t>(slot)];
            return edge.tail == key.tail && edge.head == key.head && edge.name == key.name;
        });
    }
    // The index key of edge (v, w, name), with undirected ends in byte
    // order; none when an end or the name is unknown.
    std::optional<EdgeIndexKey> indexKey(const std::string& v, const std::string& w,
                                         const std::optional<std::string>& name) const;
    std::int32_t edgeSlotOf(const std::string& v, const std::string& w,
                            const std::optional<std::string>& name) const;
    template <class F>
    void forEachEdgeOf(const std::string& v, bool incoming, F& f) const {
        const std::int32_t slot = slotOf(v);
        if (slot < 0) return;
        const NodeSlot& node = nodeSlots_[static_cast<std::size_t>(slot)];
        (incoming ? node.inEdges : node.outEdges).forEach([&](std::int32_t e) {
            const EdgeSlot& edge = edgeSlots_[static_cast<std::size_t>(e)];
            f(edge.obj, edge.label);
        });
    }
    void sortSlots() const;
    std::vector<std::string> idsOf(const detail::OrderedIndices& slots) const;
    std::vector<std::string> idsOf(const detail::SlotList& slots) const;
    template <class Label>
    Graph& storeNode(const std::string& v, Label&& label);
    Graph& setEdgeWith(const std::string& v, const std::string& w, const EdgeLabel* label,
                       const std::optional<std::string>& name, bool labelGiven);
    // The rest of setEdgeWith once both ends are in the graph.
    Graph& storeEdge(std::int32_t vSlot, std::int32_t wSlot, const EdgeLabel* label,
                     const std::optional<std::string>& name, bool labelGiven);
    std::int32_t ensureNode(const std::string& v);
    std::int32_t ensureNodeWith(const std::string& v, const NodeLabel& label);
    Graph& removeEdgeSlot(std::int32_t e);
    std::vector<EdgeObj> edgesOf(const std::string& v, bool incoming) const;
    void detachFromParent(NodeSlot& node, std::int32_t slot);

    GraphOptions options_;
    GraphLabel label_;
    NodeLabelFn nodeLabelFn_;
    EdgeLabelFn edgeLabelFn_;
    detail::SlotStore<NodeSlot> nodeSlots_;  // label pointers stay valid
    detail::SlotStore<EdgeSlot> edgeSlots_;
    // Ids are short: a word-at-a-time hash beats the general one.
    struct IdHash {
        std::size_t operator()(const std::string& s) const;
    };
    detail::SlotIndex nodeIndex_;  // live node slots by id
    detail::SlotIndex edgeIndex_;  // live edge slots by EdgeIndexKey
    // Each edge name once given, numbered in the order first seen.
    std::vector<std::string> names_;
    detail::SlotIndex nameIndex_;
    detail::SlotList rootChildren_;
    // nodes() in sortIds order, rebuilt after the node set changes. With
    // the lazily made list indexes, this makes even const reads unsafe from
    // two threads at once.
    mutable std::vector<std::string> sortedIds_;
    mutable std::vector<std::int32_t> sortedSlots_;  // the slots of sortedIds_
    mutable bool sortedValid_ = false;  // sortedSlots_ is up to date
    mutable bool idsValid_ = false;     // and sortedIds_ too
    std::uint32_t idCounter_ = 0;
};

}  // namespace lumaret::layout
