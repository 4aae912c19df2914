/*
 * Keeps a labelled graph, optionally with a hierarchy, in two growing arrays of node and edge
 * slots that refer to each other by number. Hash indices lead from ids and edge keys to slots, and
 * calls that take strings resolve them first and then work on numbers. Removal takes the slot out
 * of its index and clears its live flag; the number is not reused, so other slots keep theirs.
 * Adjacency and child lists hold slot numbers in insertion order. The sorted views of the nodes
 * are caches, which adding or removing a node marks as stale.
 */
#include "lumaret/layout/graph/graph.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "lumaret/layout/graph/id_order.hpp"

namespace lumaret::layout {

namespace {

// The root of the hierarchy and the name of unnamed edges: a single NUL.
const std::string& reservedId() {
    // One character long, so it differs from the empty string.
    static const std::string id(1, '\0');
    return id;
}

}  // namespace

// Orders undirected endpoints by string, as indexKey and storeEdge also do. All of them must
// agree, or an edge set from one end would not be found from the other.
EdgeObj makeEdgeObj(bool directed, const std::string& v, const std::string& w,
                    const std::optional<std::string>& name) {
    EdgeObj e;
    if (!directed && v > w) {
        e.v = w;
        e.w = v;
    } else {
        e.v = v;
        e.w = w;
    }
    if (name && !name->empty()) e.name = *name;
    return e;
}

// Builds a textual key, for example "a", \x01, "b", \x01, "n" for an undirected edge "n" between
// "b" and "a". Graph itself finds edges by slot numbers instead.
std::string edgeKey(bool directed, const std::string& v, const std::string& w,
                    const std::optional<std::string>& name) {
    const bool swap = !directed && v > w;
    const std::string& first = swap ? w : v;
    const std::string& second = swap ? v : w;
    const std::string& tail = name ? *name : reservedId();
    std::string key;
    key.reserve(first.size() + second.size() + tail.size() + 2);
    key += first;
    key += '\x01';
    key += second;
    key += '\x01';
    key += tail;
    return key;
}

std::string edgeKey(bool directed, const EdgeObj& e) {
    return edgeKey(directed, e.v, e.w, e.name);
}

// ------------------------------------------------------------ OrderedIndices

namespace detail {

// Allocates for the size, not the capacity, so a list that has shrunk to kInPlace entries or fewer
// is copied without a heap block.
OrderedIndices::EntryList::EntryList(const EntryList& other) : size_(other.size_) {
    if (size_ > kInPlace) {
        capacity_ = size_;
        heap_ = new Entry[capacity_];
    }
    std::copy(other.begin(), other.end(), data());
}

OrderedIndices::EntryList& OrderedIndices::EntryList::operator=(const EntryList& other) {
    // The copy is completed before it is moved in, so a failed allocation leaves this list
    // unchanged.
    if (this != &other) *this = EntryList(other);
    return *this;
}

// Takes over a heap block, or copies the few entries held in place. The source is then reset to
// empty in-place storage, so that its release cannot free the block now owned here.
OrderedIndices::EntryList::EntryList(EntryList&& other) noexcept
    : size_(other.size_), capacity_(other.capacity_) {
    if (other.onHeap()) heap_ = other.heap_;
    else std::copy(other.inPlace_, other.inPlace_ + other.size_, inPlace_);
    other.size_ = 0;
    other.capacity_ = kInPlace;
}

OrderedIndices::EntryList& OrderedIndices::EntryList::operator=(EntryList&& other) noexcept {
    if (this == &other) return *this;
    // Frees this list's own block before the pointer is overwritten. The self-check above is
    // needed because this would otherwise discard the entries being assigned.
    release();
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.onHeap()) heap_ = other.heap_;
    else std::copy(other.inPlace_, other.inPlace_ + other.size_, inPlace_);
    other.size_ = 0;
    other.capacity_ = kInPlace;
    return *this;
}

void OrderedIndices::EntryList::release() {
    // The block must be freed before capacity_ returns to its in-place value.
    if (onHeap()) delete[] heap_;
    capacity_ = kInPlace;
    size_ = 0;
}

// Doubles the capacity. The new block is filled before any member changes, so the old entries can
// still be read and a failed allocation changes nothing.
void OrderedIndices::EntryList::grow() {
    const std::uint32_t grown = capacity_ * 2;
    Entry* moved = new Entry[grown];
    std::copy(begin(), end(), moved);
    if (onHeap()) delete[] heap_;
    heap_ = moved;
    capacity_ = grown;
}

// Closes the gap by shifting later entries down, which keeps their order but changes their
// positions.
void OrderedIndices::EntryList::eraseAt(std::size_t pos) {
    std::copy(begin() + pos + 1, end(), begin() + pos);
    --size_;
}

// The index is held by a unique pointer, so the map behind it is copied; sharing it would let one
// list's changes corrupt the other.
OrderedIndices::OrderedIndices(const OrderedIndices& other)
    : slots_(other.slots_),
      index_(other.index_ ? std::make_unique<std::unordered_map<std::int32_t, std::size_t>>(*other.index_)
                          : nullptr),
      live_(other.live_),
      deadCount_(other.deadCount_) {}

OrderedIndices& OrderedIndices::operator=(const OrderedIndices& other) {
    if (this != &other) *this = OrderedIndices(other);
    return *this;
}

// Returns the position of i, or npos. Although const, the first search after the list outgrows
// kIndexFrom builds the map. Slots are marked dead only while a map exists, so every slot is live
// when it is built.
std::size_t OrderedIndices::find(std::int32_t i) const {
    if (!index_ && slots_.size() > kIndexFrom) {
        index_ = std::make_unique<std::unordered_map<std::int32_t, std::size_t>>();
        index_->reserve(slots_.size());
        for (std::size_t k = 0; k < slots_.size(); ++k) index_->emplace(slots_[k].index, k);
    }
    if (index_) {
        const auto it = index_->find(i);
        return it == index_->end() ? npos : it->second;
    }
    for (std::size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].index == i) return k;
    return npos;
}

// May be called only once index_ exists, right after an entry was added at the end.
void OrderedIndices::indexLast() { index_->emplace(slots_[slots_.size() - 1].index, slots_.size() - 1); }

bool OrderedIndices::erase(std::int32_t i) {
    const std::size_t pos = find(i);
    if (pos == npos) return false;
    eraseAt(pos);
    return true;
}

// Without a map the entry is removed and later ones shift. With one it is only marked, so that
// stored positions stay right.
void OrderedIndices::eraseAt(std::size_t pos) {
    --live_;
    if (!index_) {
        slots_.eraseAt(pos);
        return;
    }
    // Must come before the next line, which overwrites the number used as the key.
    index_->erase(slots_[pos].index);
    slots_[pos].index = -1;
    ++deadCount_;
    // With 5 live entries, compaction starts at the 33rd dead one; with 50 live, at the 51st.
    if (deadCount_ > 32 && deadCount_ > live_) compact();
}

// Counts a parallel edge to a neighbour that is already listed, and appends the neighbour
// otherwise.
void OrderedIndices::addOneIndexed(std::int32_t i) {
    const std::size_t pos = find(i);
    if (pos == npos) append(i);
    else ++slots_[pos].count;
}

// Drops the neighbour when its count reaches zero: from 2 the entry stays with 1, from 1 it goes.
// An absent i is ignored.
void OrderedIndices::removeOne(std::int32_t i) {
    const std::size_t pos = find(i);
    if (pos != npos && --slots_[pos].count <= 0) eraseAt(pos);
}

// Reached only from the branch of eraseAt that has a map, so index_ is set. Whole entries move,
// which carries their counts along.
void OrderedIndices::compact() {
    std::size_t out = 0;
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        if (slots_[k].index < 0) continue;
        slots_[out] = slots_[k];
        (*index_)[slots_[out].index] = out;
        ++out;
    }
    slots_.truncate(out);
    deadCount_ = 0;
}

// place_ maps a slot number to its position in slots_, with -1 for absent. The number must not be
// negative or already listed, since a second append would overwrite the first position and leave a
// stray entry.
void SlotList::append(std::int32_t i) {
    const auto at = static_cast<std::size_t>(i);
    // Grows at least twofold, to keep repeated appends cheap: with 4 places, number 5 asks for
    // max(6, 8) = 8.
    if (at >= place_.size()) place_.resize(std::max(at + 1, place_.size() * 2), -1);
    place_[at] = static_cast<std::int32_t>(slots_.size());
    slots_.push_back(i);
    ++live_;
}

// Finds the entry through place_ without a search and marks it with -1 in both arrays. An absent
// number returns false.
bool SlotList::erase(std::int32_t i) {
    const std::int32_t at = placeOf(i);
    if (at < 0) return false;
    slots_[static_cast<std::size_t>(at)] = -1;
    place_[static_cast<std::size_t>(i)] = -1;
    --live_;
    // The difference is the number of dead entries: 33 dead with 32 live compacts, 33 with 33 does
    // not.
    if (slots_.size() - live_ > 32 && slots_.size() - live_ > live_) compact();
    return true;
}

// Writes into the array it is reading, which works because out never gets ahead of the entry being
// read.
void SlotList::compact() {
    std::size_t out = 0;
    for (const std::int32_t i : slots_) {
        if (i < 0) continue;
        place_[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(out);
        slots_[out++] = i;
    }
    slots_.resize(out);
}

}  // namespace detail

// ------------------------------------------------------------ construction

std::size_t Graph::IdHash::operator()(const std::string& s) const {
    // Fixed-size loads only: the tail is read as two overlapping words
    // rather than copied byte by byte.
    const char* p = s.data();
    const std::size_t n = s.size();
    const auto load8 = [](const char* at) {
        std::uint64_t word;
        // memcpy reads a word from any address, where a cast pointer would break alignment and
        // aliasing rules.
        std::memcpy(&word, at, 8);
        return word;
    };
    const auto load4 = [](const char* at) {
        std::uint32_t word;
        std::memcpy(&word, at, 4);
        return static_cast<std::uint64_t>(word);
    };
    // Mixing in the length sets apart strings of different length whose loaded words happen to be
    // equal.
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    std::uint64_t rest = 0;
    if (n >= 8) {
        // Stops while up to 8 bytes remain, and the load after the loop covers them. For 20 bytes
        // it takes 0 to 7 and 8 to 15, then the last load takes 12 to 19. For exactly 8 bytes the
        // loop does not run.
        for (std::size_t k = 0; k + 8 < n; k += 8) {
            h = (h ^ load8(p + k)) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        rest = load8(p + n - 8);
    } else if (n >= 4) {
        // Two 4-byte words cover lengths 4 to 7: for 5 bytes, 0 to 3 and 1 to 4.
        rest = load4(p) | (load4(p + n - 4) << 32);
    } else if (n > 0) {
        // First, middle and last byte cover lengths 1 to 3, with repeats when shorter: for 2 bytes
        // these are 0, 1 and 1. The casts to unsigned stop a negative char from spreading its sign
        // over the higher bits.
        rest = static_cast<std::uint8_t>(p[0]) | (static_cast<std::uint64_t>(static_cast<std::uint8_t>(p[n / 2])) << 8) |
               (static_cast<std::uint64_t>(static_cast<std::uint8_t>(p[n - 1])) << 16);
    }
    h = (h ^ rest) * 0xc4ceb9fe1a85ec53ull;
    // Multiplication carries only upwards, so the high bits are folded back into the low ones.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

Graph::Graph(GraphOptions options)
    : options_(options),
      nodeLabelFn_([](const std::string&) { return NodeLabel{}; }),
      edgeLabelFn_([](const std::string&, const std::string&, const std::optional<std::string>&) {
          return EdgeLabel{};
      }) {}

Graph& Graph::setGraph(const GraphLabel& label) {
    label_ = label;
    return *this;
}

Graph& Graph::setDefaultNodeLabel(const NodeLabel& label) {
    nodeLabelFn_ = [copy = label](const std::string&) { return copy; };
    return *this;
}

Graph& Graph::setDefaultEdgeLabel(const EdgeLabel& label) {
    edgeLabelFn_ = [copy = label](const std::string&, const std::string&,
                                  const std::optional<std::string>&) { return copy; };
    return *this;
}

// The function is called only for nodes that do not exist yet and come without a label.
Graph& Graph::setDefaultNodeLabelFn(NodeLabelFn fn) {
    nodeLabelFn_ = std::move(fn);
    return *this;
}

Graph& Graph::setDefaultEdgeLabelFn(EdgeLabelFn fn) {
    edgeLabelFn_ = std::move(fn);
    return *this;
}

// Keeps the order of the list; children sorts the result afterwards.
std::vector<std::string> Graph::idsOf(const detail::OrderedIndices& slots) const {
    std::vector<std::string> out;
    out.reserve(slots.size());
    slots.forEach([&](std::int32_t i) { out.push_back(nodeSlots_[static_cast<std::size_t>(i)].id); });
    return out;
}

std::vector<std::string> Graph::idsOf(const detail::SlotList& slots) const {
    std::vector<std::string> out;
    out.reserve(slots.size());
    slots.forEach([&](std::int32_t i) { out.push_back(nodeSlots_[static_cast<std::size_t>(i)].id); });
    return out;
}

// ------------------------------------------------------------------- nodes

void Graph::sortSlots() const {
    // Rebuilds the sorted list of live slots. The id strings derive from it, so their cache is
    // marked stale in the same step.
    sortedSlots_.clear();
    sortedSlots_.reserve(nodeIndex_.size());
    for (std::size_t slot = 0; slot < nodeSlots_.size(); ++slot)
        if (nodeSlots_[slot].live) sortedSlots_.push_back(static_cast<std::int32_t>(slot));
    sortSlotsAsIds(sortedSlots_, 0);
    sortedValid_ = true;
    idsValid_ = false;
}

// Fills the caches in two stages, so the slot order can be used without copying strings. Though
// const, it writes to them. The returned reference shows new content after a node is added or
// removed and this is called again.
const std::vector<std::string>& Graph::nodeIds() const {
    if (!sortedValid_) sortSlots();
    if (!idsValid_) {
        sortedIds_.clear();
        sortedIds_.reserve(sortedSlots_.size());
        for (const std::int32_t slot : sortedSlots_) sortedIds_.push_back(nodeSlots_[static_cast<std::size_t>(slot)].id);
        idsValid_ = true;
    }
    return sortedIds_;
}

std::vector<std::string> Graph::nodes() const { return nodeIds(); }

// Removed nodes give null although their slots still exist, because the lookup goes through the
// index.
NodeLabel* Graph::node(const std::string& v) {
    const std::int32_t slot = slotOf(v);
    return slot < 0 ? nullptr : &nodeSlots_[static_cast<std::size_t>(slot)].label;
}

const NodeLabel* Graph::nodeConst(const std::string& v) const {
    const std::int32_t slot = slotOf(v);
    return slot < 0 ? nullptr : &nodeSlots_[static_cast<std::size_t>(slot)].label;
}

Graph& Graph::setNode(const std::string& v) {
    if (hasNode(v)) return *this;
    return setNode(v, nodeLabelFn_(v));
}

// Returns the slot of v, making the node if needed. The number is read off before the node is
// appended, so the label function must not add nodes itself.
std::int32_t Graph::ensureNode(const std::string& v) {
    if (const std::int32_t slot = slotOf(v); slot >= 0) return slot;
    const auto slot = static_cast<std::int32_t>(nodeSlots_.size());
    setNode(v, nodeLabelFn_(v));
    return slot;
}

// As ensureNode, but with the label supplied; an existing node keeps its own label.
std::int32_t Graph::ensureNodeWith(const std::string& v, const NodeLabel& label) {
    if (const std::int32_t slot = slotOf(v); slot >= 0) return slot;
    const auto slot = static_cast<std::int32_t>(nodeSlots_.size());
    setNode(v, label);
    return slot;
}

// Serves both setNode overloads, copying or moving the label as it was passed. A known id only has
// its label replaced, which leaves the sorted views valid.
template <class Label>
Graph& Graph::storeNode(const std::string& v, Label&& label) {
    const auto slot = static_cast<std::int32_t>(nodeSlots_.size());
    const std::size_t hash = IdHash{}(v);
    const std::int32_t found =
        nodeIndex_.find(hash, [&](std::int32_t s) { return sameId(nodeSlots_[static_cast<std::size_t>(s)].id, v); });
    if (found >= 0) {
        NodeLabel& stored = nodeSlots_[static_cast<std::size_t>(found)].label;
        // Guards against moving or copying a label onto itself when the caller passes the stored
        // one.
        if (&stored != &label) stored = std::forward<Label>(label);
        return *this;
    }
    // v or the label may live in this graph; the slots grow without moving.
    nodeIndex_.reserve(nodeIndex_.size() + 1);
    // The index has made room by now, so a failure to grow it cannot leave a slot without an
    // entry.
    nodeSlots_.emplace_back(v, std::forward<Label>(label));
    nodeIndex_.insert(hash, slot);
    if (options_.compound) rootChildren_.append(slot);
    sortedValid_ = false;
    idsValid_ = false;
    return *this;
}

Graph& Graph::setNode(const std::string& v, const NodeLabel& label) { return storeNode(v, label); }

Graph& Graph::setNode(const std::string& v, NodeLabel&& label) { return storeNode(v, std::move(label)); }

Graph& Graph::setNodes(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) setNode(id);
    return *this;
}

Graph& Graph::setNodes(const std::vector<std::string>& ids, const NodeLabel& label) {
    for (const std::string& id : ids) setNode(id, label);
    return *this;
}

// Removes the slot from the child list that node.parent names, where a negative value means the
// root. The field itself is left alone, so callers must set it afterwards.
void Graph::detachFromParent(NodeSlot& node, std::int32_t slot) {
    if (node.parent < 0) rootChildren_.erase(slot);
    else nodeSlots_[static_cast<std::size_t>(node.parent)].children.erase(slot);
}

// Appends without looking for v first, so the caller must know it is absent; otherwise two live
// slots would share one id. The label function is not used.
std::int32_t Graph::addNodeSlot(const std::string& v) {
    const auto slot = static_cast<std::int32_t>(nodeSlots_.size());
    nodeIndex_.reserve(nodeIndex_.size() + 1);
    nodeSlots_.emplace_back(v);
    nodeIndex_.insert(IdHash{}(v), slot);
    if (options_.compound) rootChildren_.append(slot);
    sortedValid_ = false;
    idsValid_ = false;
    return slot;
}

Graph& Graph::removeNode(const std::string& id) {
    const std::int32_t slot = slotOf(id);
    return slot < 0 ? *this : removeNodeSlot(slot);
}

// Detaches the node, hands its children to the root and removes its edges. A slot that is already
// dead is left alone, so a repeated call does nothing.
Graph& Graph::removeNodeSlot(std::int32_t slot) {
    NodeSlot& node = nodeSlots_[static_cast<std::size_t>(slot)];
    if (!node.live) return *this;
    nodeIndex_.erase(IdHash{}(node.id), slot);
    node.live = false;
    sortedValid_ = false;
    idsValid_ = false;
    if (options_.compound) {
        detachFromParent(node, slot);
        node.parent = -1;
        // Can walk the list directly, since only the children's parent fields and the root's list
        // change. The children reach the root in their present order.
        node.children.forEach([&](std::int32_t child) {
            NodeSlot& c = nodeSlots_[static_cast<std::size_t>(child)];
            c.parent = -1;
            rootChildren_.append(child);
        });
        node.children = {};
    }
    // The edges are taken first: removing one changes the lists. Most
    // nodes have a few, kept in place.
    const std::size_t count = node.inEdges.size() + node.outEdges.size();
    std::array<std::int32_t, 8> few;
    std::vector<std::int32_t> many;
    std::int32_t* edges = few.data();
    if (count > few.size()) {
        many.resize(count);
        edges = many.data();
    }
    std::size_t taken = 0;
    node.inEdges.forEach([&](std::int32_t e) { edges[taken++] = e; });
    node.outEdges.forEach([&](std::int32_t e) { edges[taken++] = e; });
    // The second mention of a self-loop finds its slot dead and returns.
    for (std::size_t k = 0; k < taken; ++k) removeEdgeSlot(edges[k]);
    // The dead slot keeps its label until the graph goes: clearing it here
    // would only move that work earlier.
    return *this;
}

// ------------------------------------------------------------------- edges

std::vector<EdgeObj> Graph::edges() const {
    // Slots are in order of creation, so an edge that was removed and set again comes last.
    std::vector<EdgeObj> out;
    out.reserve(edgeIndex_.size());
    for (const EdgeSlot& edge : edgeSlots_)
        if (edge.live) out.push_back(edge.obj);
    return out;
}

bool Graph::hasEdge(const std::string& v, const std::string& w) const {
    return hasEdge(v, w, std::nullopt);
}

// Translates endpoints and name into slot numbers. No value means that an endpoint or the name is
// unknown, so no such edge can exist.
std::optional<Graph::EdgeIndexKey> Graph::indexKey(const std::string& v, const std::string& w,
                                                   const std::optional<std::string>& name) const {
    // The swap compares ids, not slot numbers: for an undirected "b", "a" the tail is the slot of
    // "a", whichever was added first.
    const bool swapped = !options_.directed && v > w;
    const std::int32_t tail = slotOf(swapped ? w : v);
    if (tail < 0) return std::nullopt;
    const std::int32_t head = slotOf(swapped ? v : w);
    if (head < 0) return std::nullopt;
    // -1 stands for an unnamed edge, both here and in the stored slots.
    std::int32_t number = -1;
    // A name spelled like the reserved id stands for no name.
    if (name && *name != reservedId()) {
        number = nameNumber(*name);
        if (number < 0) return std::nullopt;
    }
    return EdgeIndexKey{tail, head, number};
}

std::int32_t Graph::edgeSlotOf(const std::string& v, const std::string& w,
                               const std::optional<std::string>& name) const {
    const std::optional<EdgeIndexKey> key = indexKey(v, w, name);
    return key ? edgeSlotOf(*key) : -1;
}

bool Graph::hasEdge(const std::string& v, const std::string& w,
                    const std::optional<std::string>& name) const {
    return edgeSlotOf(v, w, name) >= 0;
}

bool Graph::hasEdge(const EdgeObj& e) const { return hasEdge(e.v, e.w, e.name); }

EdgeLabel* Graph::edge(const std::string& v, const std::string& w) {
    return edge(v, w, std::nullopt);
}

EdgeLabel* Graph::edge(const std::string& v, const std::string& w,
                       const std::optional<std::string>& name) {
    const std::int32_t slot = edgeSlotOf(v, w, name);
    return slot < 0 ? nullptr : &edgeSlots_[static_cast<std::size_t>(slot)].label;
}

EdgeLabel* Graph::edge(const EdgeObj& e) { return edge(e.v, e.w, e.name); }

const EdgeLabel* Graph::edgeConst(const std::string& v, const std::string& w) const {
    return edgeConst(v, w, std::nullopt);
}

const EdgeLabel* Graph::edgeConst(const std::string& v, const std::string& w,
                                  const std::optional<std::string>& name) const {
    const std::int32_t slot = edgeSlotOf(v, w, name);
    return slot < 0 ? nullptr : &edgeSlots_[static_cast<std::size_t>(slot)].label;
}

const EdgeLabel* Graph::edgeConst(const EdgeObj& e) const { return edgeConst(e.v, e.w, e.name); }

// Leaves the label of an existing edge alone; a new edge is labelled by edgeLabelFn_.
Graph& Graph::setEdge(const std::string& v, const std::string& w) {
    return setEdgeWith(v, w, nullptr, std::nullopt, false);
}

// The label counts as given even when null, and null then means an empty label.
Graph& Graph::setEdge(const std::string& v, const std::string& w, const EdgeLabel* label) {
    return setEdgeWith(v, w, label, std::nullopt, true);
}

Graph& Graph::setEdge(const std::string& v, const std::string& w, const EdgeLabel* label,
                      const std::optional<std::string>& name) {
    return setEdgeWith(v, w, label, name, true);
}

Graph& Graph::setEdge(const EdgeObj& e) { return setEdgeWith(e.v, e.w, nullptr, e.name, false); }

Graph& Graph::setEdge(const EdgeObj& e, const EdgeLabel* label) {
    return setEdgeWith(e.v, e.w, label, e.name, true);
}

Graph& Graph::setEdgeWith(const std::string& v, const std::string& w, const EdgeLabel* label,
                          const std::optional<std::string>& name, bool labelGiven) {
    // An empty name would be stored under a key that its EdgeObj, which has
    // no name, cannot rebuild.
    if (name && name->empty()) throw std::runtime_error("Cannot set an edge with an empty name");
    // Checked before the endpoints are made, so a refused edge adds no nodes. An edge that already
    // exists may still be relabelled.
    if (name && !options_.multigraph && edgeSlotOf(v, w, name) < 0)
        throw std::runtime_error("Cannot set a named edge when isMultigraph = false");

    const std::int32_t vSlot = ensureNode(v);
    const std::int32_t wSlot = ensureNode(w);
    return storeEdge(vSlot, wSlot, label, name, labelGiven);
}

// Finds unnamed edges only. Undirected endpoints are put in id order first, as storeEdge does when
// it builds the key.
EdgeLabel* Graph::edgeOfSlots(std::int32_t tail, std::int32_t head) {
    if (!options_.directed && slotId(tail) > slotId(head)) std::swap(tail, head);
    const std::int32_t slot = edgeSlotOf(EdgeIndexKey{tail, head, -1});
    return slot < 0 ? nullptr : &edgeSlots_[static_cast<std::size_t>(slot)].label;
}

// As setEdge with a label, for callers that already hold slot numbers. Both must be existing
// slots, since nothing here checks them.
Graph& Graph::setEdgeOfSlots(std::int32_t tail, std::int32_t head, const EdgeLabel* label,
                             const std::optional<std::string>& name) {
    if (name && name->empty()) throw std::runtime_error("Cannot set an edge with an empty name");
    if (name && !options_.multigraph && edgeSlotOf(slotId(tail), slotId(head), name) < 0)
        throw std::runtime_error("Cannot set a named edge when isMultigraph = false");
    return storeEdge(tail, head, label, name, true);
}

// Finds or appends the edge and links it into both endpoints. It expects its callers to have ruled
// out empty names and names that the graph does not allow.
Graph& Graph::storeEdge(std::int32_t vSlot, std::int32_t wSlot, const EdgeLabel* label,
                        const std::optional<std::string>& name, bool labelGiven) {
    // The ids as stored; they never move.
    const std::string& v = nodeSlots_[static_cast<std::size_t>(vSlot)].id;
    const std::string& w = nodeSlots_[static_cast<std::size_t>(wSlot)].id;
    const bool swapped = !options_.directed && v > w;
    std::int32_t number = -1;
    // The assignment inside the condition looks the name up. A new name gets the next number, so
    // the third distinct name becomes 2, and it keeps that number after its edges are gone.
    if (name && *name != reservedId() && (number = nameNumber(*name)) < 0) {
        number = static_cast<std::int32_t>(names_.size());
        nameIndex_.reserve(names_.size() + 1);
        names_.push_back(*name);
        nameIndex_.insert(IdHash{}(*name), number);
    }
    const auto slot = static_cast<std::int32_t>(edgeSlots_.size());
    const EdgeIndexKey key{swapped ? wSlot : vSlot, swapped ? vSlot : wSlot, number};
    // For an existing edge only the label can change; the adjacency lists already have it.
    if (const std::int32_t found = edgeSlotOf(key); found >= 0) {
        if (labelGiven) {
            EdgeLabel& stored = edgeSlots_[static_cast<std::size_t>(found)].label;
            if (!label) stored = EdgeLabel{};
            else if (label != &stored) stored = *label;
        }
        return *this;
    }

    // Built in place: v, w, name or the label may live inside this graph,
    // and the slots grow without moving them. The slot counts as live once
    // it is whole and indexed.
    std::optional<EdgeLabel> made;
    // Called before the slot is appended, so if it throws, no half-made edge is left. The slot
    // number was read off above, so the function must not add edges itself.
    if (!labelGiven) made = edgeLabelFn_(v, w, name);
    edgeIndex_.reserve(edgeIndex_.size() + 1);
    {
        EdgeSlot& stored = edgeSlots_.emplace_back();
        // Should copying an id or label below throw, the slot stays behind dead, and edges() skips
        // it.
        stored.live = false;
        stored.obj.v = swapped ? w : v;
        stored.obj.w = swapped ? v : w;
        if (name && !name->empty()) stored.obj.name = *name;
        if (made) stored.label = std::move(*made);
        else if (label) stored.label = *label;
    }
    EdgeSlot& stored = edgeSlots_[static_cast<std::size_t>(slot)];
    stored.tail = key.tail;
    stored.head = key.head;
    stored.name = number;
    // removeEdgeSlot computes this hash again from the stored tail, head and name, so those fields
    // must not change while the edge is live.
    edgeIndex_.insert(EdgeIndexHash{}(key), slot);
    stored.live = true;
    const std::int32_t tail = stored.tail;
    const std::int32_t head = stored.head;

    NodeSlot& out = nodeSlots_[static_cast<std::size_t>(tail)];
    NodeSlot& in = nodeSlots_[static_cast<std::size_t>(head)];
    // Neighbours are counted, so parallel edges share one entry, while inEdges and outEdges list
    // each edge. For a self-loop both references name the same node.
    out.successors.addOne(head);
    in.predecessors.addOne(tail);
    in.inEdges.append(slot);
    out.outEdges.append(slot);
    return *this;
}

Graph& Graph::removeEdge(const std::string& v, const std::string& w) {
    return removeEdge(v, w, std::nullopt);
}

Graph& Graph::removeEdge(const std::string& v, const std::string& w,
                         const std::optional<std::string>& name) {
    const std::int32_t slot = edgeSlotOf(v, w, name);
    return slot < 0 ? *this : removeEdgeSlot(slot);
}

Graph& Graph::removeEdge(const EdgeObj& e) { return removeEdge(e.v, e.w, e.name); }

// Moves the label out before removing the edge, which saves a copy; the dead slot keeps only the
// emptied label.
std::optional<EdgeLabel> Graph::takeEdge(const EdgeObj& e) {
    const std::int32_t slot = edgeSlotOf(e.v, e.w, e.name);
    if (slot < 0) return std::nullopt;
    std::optional<EdgeLabel> label(std::move(edgeSlots_[static_cast<std::size_t>(slot)].label));
    removeEdgeSlot(slot);
    return label;
}

// Reverses the linking done by storeEdge. The endpoints stay in the graph, and a dead slot is
// ignored.
Graph& Graph::removeEdgeSlot(std::int32_t e) {
    EdgeSlot& edge = edgeSlots_[static_cast<std::size_t>(e)];
    if (!edge.live) return *this;
    edgeIndex_.erase(EdgeIndexHash{}(EdgeIndexKey{edge.tail, edge.head, edge.name}), e);
    edge.live = false;
    const std::int32_t tail = edge.tail;
    const std::int32_t head = edge.head;

    NodeSlot& out = nodeSlots_[static_cast<std::size_t>(tail)];
    NodeSlot& in = nodeSlots_[static_cast<std::size_t>(head)];
    // A neighbour disappears only with its last parallel edge: after one of two edges from a to b
    // is removed, b is still a successor of a.
    in.predecessors.removeOne(tail);
    out.successors.removeOne(head);
    in.inEdges.erase(e);
    out.outEdges.erase(e);
    return *this;
}

// --------------------------------------------------------------- hierarchy

Graph& Graph::setParent(const std::string& id, const std::optional<std::string>& parentId) {
    if (!options_.compound) throw std::runtime_error("Cannot set parent in a non-compound graph");
    const std::string v = id;
    std::int32_t p = -1;
    if (parentId) {
        const std::string parentCopy = *parentId;
        // Climbs from the proposed parent before anything changes. With c under b and b under a,
        // putting a under c visits c, b and a, and throws. A parent that does not exist yet ends
        // the climb after one step.
        for (std::optional<std::string> step = parentCopy; step; step = parent(*step)) {
            if (*step == v)
                throw std::runtime_error("Setting " + parentCopy + " as parent of " + v +
                                         " would create a cycle");
        }
        setNode(parentCopy);
        // A node named like the root is made, but the root stays the parent.
        if (parentCopy != reservedId()) p = slotOf(parentCopy);
    }
    setNode(v);
    const std::int32_t slot = slotOf(v);
    NodeSlot& node = nodeSlots_[static_cast<std::size_t>(slot)];
    // Done even when the parent stays the same, because appending a listed slot would enter it
    // twice; the node then moves to the end of its siblings. It must precede the assignment, as it
    // reads the old parent.
    detachFromParent(node, slot);
    node.parent = p;
    if (p < 0) rootChildren_.append(slot);
    else nodeSlots_[static_cast<std::size_t>(p)].children.append(slot);
    return *this;
}

// The three empty results look alike to the caller: no hierarchy, no such node, or a node directly
// under the root.
std::optional<std::string> Graph::parent(const std::string& v) const {
    if (!options_.compound) return std::nullopt;
    const std::int32_t slot = slotOf(v);
    if (slot < 0) return std::nullopt;
    const std::int32_t p = nodeSlots_[static_cast<std::size_t>(slot)].parent;
    if (p < 0) return std::nullopt;
    return nodeSlots_[static_cast<std::size_t>(p)].id;
}

std::vector<std::string> Graph::children(const std::optional<std::string>& v) const {
    // No id and the reserved id both ask for the root's children, which without a hierarchy are
    // all nodes.
    const bool root = !v || *v == reservedId();
    if (!options_.compound) return root ? nodes() : std::vector<std::string>{};
    if (root) return sortIds(idsOf(rootChildren_));
    const std::int32_t slot = slotOf(*v);
    if (slot < 0) return {};
    return sortIds(idsOf(nodeSlots_[static_cast<std::size_t>(slot)].children));
}

// Copies the nodes that have no children, in id order, and every live edge into a new graph.
Graph Graph::leafCopy() const {
    Graph out(GraphOptions{true, options_.multigraph, false});
    out.setGraph(label_);
    // Copies slot by slot, with the names numbered as here.
    std::vector<std::int32_t> copied(nodeSlots_.size(), -1);
    // The ids are distinct and out starts empty: each is stored without
    // asking whether it is there.
    for (const std::string& v : nodeIds()) {
        const std::int32_t slot = slotOf(v);
        const NodeSlot& node = nodeSlots_[static_cast<std::size_t>(slot)];
        const bool parent = options_.compound && v != reservedId() ? !node.children.empty() : hasChildren(v);
        if (parent) continue;
        // Noted before storeNode appends, while the size is still the number the new slot will
        // get. Nodes left out keep -1.
        copied[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(out.nodeSlots_.size());
        out.storeNode(v, node.label);
    }
    if (!options_.directed) {
        // Undirected edges take the ordinary route through setEdge, which orders endpoints and
        // numbers names afresh.
        for (const EdgeObj& e : edges()) out.setEdge(e, edgeConst(e));
        return out;
    }
    // An edge may end at a node that was left out for having children. It is then added on first
    // use, with the default label of out rather than its own.
    const auto copyOf = [&](std::int32_t slot) {
        std::int32_t& to = copied[static_cast<std::size_t>(slot)];
        if (to < 0) to = out.ensureNode(nodeSlots_[static_cast<std::size_t>(slot)].id);
        return to;
    };
    // Copying the whole name table lets each edge keep its name number.
    out.names_ = names_;
    out.nameIndex_ = nameIndex_;
    // The loop inserts without reserving each time, as storeEdge would, so room for all live edges
    // is made here.
    out.edgeIndex_.reserve(edgeIndex_.size());
    for (const EdgeSlot& edge : edgeSlots_) {
        if (!edge.live) continue;
        const std::int32_t tail = copyOf(edge.tail);
        const std::int32_t head = copyOf(edge.head);
        // Dead slots are skipped, so an edge may get a lower number than it has here.
        const auto slot = static_cast<std::int32_t>(out.edgeSlots_.size());
        EdgeSlot& stored = out.edgeSlots_.emplace_back();
        stored.obj = edge.obj;
        stored.label = edge.label;
        stored.tail = tail;
        stored.head = head;
        stored.name = edge.name;
        // Needs no search for duplicates: live edges have distinct keys, and each node maps to one
        // new slot.
        out.edgeIndex_.insert(EdgeIndexHash{}(EdgeIndexKey{tail, head, edge.name}), slot);
        NodeSlot& from = out.nodeSlots_[static_cast<std::size_t>(tail)];
        NodeSlot& to = out.nodeSlots_[static_cast<std::size_t>(head)];
        from.successors.addOne(head);
        to.predecessors.addOne(tail);
        to.inEdges.append(slot);
        from.outEdges.append(slot);
    }
    return out;
}

// True when no node has children, which holds if the root's list is as long as the node index. A
// node named like the root rules it out, since hasChildren answers for the root under that name.
bool Graph::leavesOnly() const {
    if (hasNode(reservedId())) return false;
    return !options_.compound || rootChildren_.size() == nodeIndex_.size();
}

bool Graph::hasChildren(const std::string& v) const {
    // Without a hierarchy only the root has children, and only while there are nodes.
    if (!options_.compound) return v == reservedId() && !nodeIndex_.empty();
    if (v == reservedId()) return !rootChildren_.empty();
    // With every node under the root, none has children.
    if (rootChildren_.size() == nodeIndex_.size()) return false;
    const std::int32_t slot = slotOf(v);
    return slot >= 0 && !nodeSlots_[static_cast<std::size_t>(slot)].children.empty();
}

}  // namespace lumaret::layout
