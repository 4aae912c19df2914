/*
 * Drops merge nodes from an activity graph when a loop exit can run straight on to what follows
 * them, or when one merge only feeds another. The work runs on index-based records beside the
 * graph: edges are counted per target, removed merges hand their place to a successor through
 * union-find, and two work lists hold the merges worth testing. Nodes and edges stay at their
 * positions until the end, since the records share their indexes. Labels and styles, however, are
 * written into the graph during the work, so a run that has removed something must finish with the
 * step that retargets, compacts and reindexes.
 */
#include "diagram/plantuml/activity_merges.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/plantuml/activity_graph_queries.hpp"

namespace diagram::plantuml {
namespace {

// Style that a removed edge must hand on: what the writer draws, arrow copies
// and a thickness included.
bool carries_style(const DiagramEdge& edge) noexcept { return edge_has_visible_style(edge) || edge.width != 0.0f; }

// A merge may go by way of its loop exit when it has exactly one LoopExit edge and no Other edge.
// Break edges are counted apart because they may be redirected along with it, under extra
// conditions.
enum class InEdgeKind : std::uint8_t { Break = 0, LoopExit = 1, Other = 2 };

// Record i describes graph node i. Records past the node count stand for edge targets whose id
// names no node; they are not merges, so neither removal test accepts them.
struct NodeRecord {
    bool is_merge = false;
    bool alive = true;
    std::int32_t parent = -1;  // union-find: the record that took a removed merge's place
    // The three counters cover the live edges that arrive here, including those taken over from
    // removed merges.
    std::int32_t break_in = 0;
    std::int32_t other_in = 0;
    std::int32_t exit_in = 0;
    // Meaningful while exit_in is above zero. When a chained merge is absorbed, the survivor keeps
    // its own first exit edge if it had one.
    std::int32_t first_exit_edge = -1;
    std::int32_t out_count = 0;        // edges whose source this is, never lowered
    std::int32_t first_out_edge = -1;  // the first of them in edge order
    // Index into merge_names_, or -1 for a node without activity text. Resolve it with
    // find_merge_name_class before use, because a rename folds one class into another.
    std::int32_t merge_name_class = -1;
};

// Runs parallel to graph_.edges. The target stays the one the edge was built with; where the edge
// leads now is the root of that record.
struct EdgeRecord {
    std::int32_t source = -1;  // -1: the source id names no node
    std::int32_t target = -1;
    bool alive = true;
};

// A folded class keeps its old count, so references and text are to be read from the root alone.
struct MergeNameClass {
    std::string text;
    std::int32_t parent = -1;
    std::int32_t references = 0;  // live nodes that refer to the name
};

// A set of record indexes that hands out its smallest first: one bit per
// record and one summary bit per word of them, so finding the smallest reads
// a few words even for large graphs.
class WorkList {
public:
    // Sizes round up: 130 records need 3 words and 1 summary word. The assignments also clear what
    // was there.
    void resize(std::size_t records) {
        words_.assign((records + 63) / 64, 0);
        summary_.assign((words_.size() + 63) / 64, 0);
        low_ = 0;
    }

    // Keeps the summary exact: its bit is set just while the word holds some bit. Index 4100 falls
    // in word 64, bit 4, which is summarised in summary word 1, bit 0. Setting or clearing the
    // same index twice does no harm.
    void set(std::int32_t index, bool in) {
        const auto at = static_cast<std::size_t>(index);
        const std::size_t word = at / 64;
        const std::uint64_t bit = std::uint64_t{1} << (at % 64);
        if (in) {
            words_[word] |= bit;
            summary_[word / 64] |= std::uint64_t{1} << (word % 64);
            // A later evaluation can add an index smaller than those already taken, so the lower
            // bound has to move back down.
            low_ = std::min(low_, word / 64);
        } else {
            words_[word] &= ~bit;
            // A stale summary bit would lead take_smallest to an empty word, where counting
            // trailing zeros gives 64 and so an index of the next word.
            if (words_[word] == 0) summary_[word / 64] &= ~(std::uint64_t{1} << (word % 64));
        }
    }

    // -1 when empty; the index is taken out.
    std::int32_t take_smallest() {
        // The bound is kept between calls, so words found empty are not read again until something
        // is set there.
        for (; low_ < summary_.size(); ++low_) {
            if (summary_[low_] == 0) continue;
            const std::size_t word = low_ * 64 + static_cast<std::size_t>(std::countr_zero(summary_[low_]));
            const auto index = static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(words_[word])));
            set(index, false);
            return index;
        }
        return -1;
    }

private:
    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> summary_;
    std::size_t low_ = 0;  // no summary word below this one has a bit set
};

using TextIndex = std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>>;

// Built for one run over one graph, which it holds by reference. The graph must not gain or lose
// nodes or edges meanwhile.
class MergeSimplifier {
public:
    explicit MergeSimplifier(DiagramGraph& graph) : graph_(graph) {}

    void run() {
        build_records();
        work();
        // With nothing removed the graph has not been written to, and its indexes need no rebuild.
        if (removed_ > 0) apply();
    }

private:
    std::int32_t node_count() const noexcept { return static_cast<std::int32_t>(graph_.nodes.size()); }

    // A filled table means the ids were dense enough for it; otherwise the hash map answers. Both
    // give -1 for an id that no node has.
    std::int32_t node_index_of(std::uint32_t id) const {
        if (!index_by_id_.empty()) return id < index_by_id_.size() ? index_by_id_[id] : -1;
        auto it = index_of_id_.find(id);
        return it != index_of_id_.end() ? it->second : -1;
    }

    // Ids are handed out from 1 and never reused, so a table by id is small
    // unless ids were set by hand; then a hash map.
    void index_node_ids() {
        const std::size_t count = graph_.nodes.size();
        std::uint32_t max_id = 0;
        for (const DiagramNode& node : graph_.nodes) max_id = std::max(max_id, node.id);
        // With 10 nodes the table is used for ids up to 1064. The table has at least one slot even
        // when the largest id is 0, so being non-empty can serve as the mark of which lookup is in
        // use.
        if (static_cast<std::size_t>(max_id) <= 4 * count + 1024) {
            index_by_id_.assign(static_cast<std::size_t>(max_id) + 1, -1);
        } else {
            index_of_id_.reserve(count);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t id = graph_.nodes[i].id;
            const auto index = static_cast<std::int32_t>(i);
            // The first node of an id wins.
            if (!index_by_id_.empty()) {
                if (index_by_id_[id] < 0) index_by_id_[id] = index;
            } else {
                index_of_id_.emplace(id, index);
            }
        }
    }

    // An unknown target gives back the id its edges already carried, so retargeting leaves such
    // edges as they were.
    std::uint32_t node_id_of_record(std::int32_t record) const {
        if (record < node_count()) return graph_.nodes[static_cast<std::size_t>(record)].id;
        return unknown_target_ids_[static_cast<std::size_t>(record - node_count())];
    }

    std::string_view record_name(std::int32_t record) const {
        if (record < 0 || record >= node_count()) return {};
        return graph_.nodes[static_cast<std::size_t>(record)].name;
    }

    // Finds the root first, then points every record on the path straight at it. With 5 under 3
    // and 3 under 1, a search from 5 returns 1 and leaves 5 directly under 1. The first loop ends
    // only because parents never form a cycle.
    template <typename Records>
    static std::int32_t find_root(Records& records, std::int32_t start) {
        if (start < 0) return -1;
        std::int32_t root = start;
        while (records[static_cast<std::size_t>(root)].parent != -1) root = records[static_cast<std::size_t>(root)].parent;
        for (std::int32_t at = start; at != root;) {
            const std::int32_t next = records[static_cast<std::size_t>(at)].parent;
            records[static_cast<std::size_t>(at)].parent = root;
            at = next;
        }
        return root;
    }

    std::int32_t find_node_class(std::int32_t record) { return find_root(nodes_, record); }
    std::int32_t find_merge_name_class(std::int32_t name_class) { return find_root(merge_names_, name_class); }

    // The node id an edge leads to once the removals so far are taken into account.
    std::uint32_t root_id_of_target(std::int32_t edge_index) {
        return node_id_of_record(find_node_class(edges_[static_cast<std::size_t>(edge_index)].target));
    }

    const DiagramEdge& graph_edge(std::int32_t edge_index) const {
        return graph_.edges[static_cast<std::size_t>(edge_index)];
    }
    DiagramEdge& graph_edge(std::int32_t edge_index) { return graph_.edges[static_cast<std::size_t>(edge_index)]; }
    NodeRecord& record(std::int32_t index) { return nodes_[static_cast<std::size_t>(index)]; }

    // Break is tested first, so a break edge is not counted as a loop exit whatever its source is.
    InEdgeKind edge_kind_for_merge(std::int32_t edge_index) const {
        const DiagramEdge& edge = graph_edge(edge_index);
        if (edge.branch() == EdgeBranch::Break) return InEdgeKind::Break;
        if (is_loop_exit_edge(graph_, edge)) return InEdgeKind::LoopExit;
        return InEdgeKind::Other;
    }

    // Must see the edge in its final state: the kind is worked out from the branch and source at
    // this moment and is not stored.
    void count_in(std::int32_t target, std::int32_t edge_index) {
        NodeRecord& at = record(target);
        switch (edge_kind_for_merge(edge_index)) {
            case InEdgeKind::Break: ++at.break_in; break;
            case InEdgeKind::LoopExit:
                if (at.exit_in == 0) at.first_exit_edge = edge_index;
                ++at.exit_in;
                break;
            case InEdgeKind::Other: ++at.other_in; break;
        }
    }

    // Used for the edge leading out of a merge that is being removed, so there is no case for loop
    // exits and first_exit_edge needs no repair.
    void uncount_in(std::int32_t target, std::int32_t edge_index) {
        NodeRecord& at = record(target);
        if (graph_edge(edge_index).branch() == EdgeBranch::Break) {
            --at.break_in;
        } else {
            --at.other_in;
        }
    }

    // The returned index stays valid, but a reference into merge_names_ does not survive this
    // call, because the vector may grow.
    std::int32_t intern(std::string_view text) {
        auto it = class_of_text_.find(text);
        if (it != class_of_text_.end()) return it->second;
        const auto index = static_cast<std::int32_t>(merge_names_.size());
        merge_names_.push_back(MergeNameClass{std::string(text), -1, 0});
        class_of_text_.emplace(std::string(text), index);
        return index;
    }

    // Edges to the same unknown id share one record. Its index is the node count plus its place in
    // unknown_target_ids_, so both vectors must grow together and nodes_ must first hold the real
    // nodes.
    std::int32_t unknown_target_record(std::uint32_t id) {
        auto it = unknown_target_index_.find(id);
        if (it != unknown_target_index_.end()) return it->second;
        const auto index = static_cast<std::int32_t>(nodes_.size());
        nodes_.emplace_back();
        unknown_target_ids_.push_back(id);
        unknown_target_index_.emplace(id, index);
        return index;
    }

    void build_records() {
        const std::size_t count = graph_.nodes.size();
        nodes_.resize(count);
        index_node_ids();
        next_merge_named_.assign(count, -1);
        // Backwards, so that each name's list runs in node order.
        for (std::size_t i = count; i-- > 0;) {
            const DiagramNode& node = graph_.nodes[i];
            if (node.name.empty() || node.activity_role() != ActivityRole::Merge) continue;
            auto [it, added] = first_merge_named_.try_emplace(node.name, static_cast<std::int32_t>(i));
            if (!added) {
                next_merge_named_[i] = it->second;
                it->second = static_cast<std::int32_t>(i);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            const DiagramNode& node = graph_.nodes[i];
            NodeRecord& rec = nodes_[i];
            rec.is_merge = node.activity_role() == ActivityRole::Merge;
            // The role is not checked: activity text on any node counts as a reference to a merge
            // of that name.
            const std::string_view merge_name = node.activity_text();
            if (!merge_name.empty()) {
                rec.merge_name_class = intern(merge_name);
                ++merge_names_[static_cast<std::size_t>(rec.merge_name_class)].references;
            }
        }
        edges_.resize(graph_.edges.size());
        for (std::size_t e = 0; e < graph_.edges.size(); ++e) {
            const DiagramEdge& edge = graph_.edges[e];
            const auto edge_index = static_cast<std::int32_t>(e);
            EdgeRecord& rec = edges_[e];
            rec.source = node_index_of(edge.from);
            rec.target = node_index_of(edge.to);
            if (rec.target < 0) rec.target = unknown_target_record(edge.to);
            if (rec.source >= 0) {
                // Taken after the unknown target is added, since that can grow nodes_ and move its
                // records.
                NodeRecord& source = record(rec.source);
                if (source.out_count++ == 0) source.first_out_edge = edge_index;
            }
            count_in(rec.target, edge_index);
        }
        // Sized only now because unknown targets have added records, and the tests below need the
        // finished counts of all edges.
        exit_candidates_.resize(nodes_.size());
        chain_candidates_.resize(nodes_.size());
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(nodes_.size()); ++i) evaluate(i);
    }

    // A merge some live node still refers to by name must not vanish by the exit test. The chain
    // test does not ask, because there the references pass to the absorbing merge.
    bool name_is_referenced(std::int32_t index) {
        const std::string_view name = record_name(index);
        if (name.empty()) return false;
        auto it = class_of_text_.find(name);
        if (it == class_of_text_.end()) return false;
        return merge_names_[static_cast<std::size_t>(find_merge_name_class(it->second))].references > 0;
    }

    // Accepts a merge entered by one loop exit, plus breaks at most, with no more than one way
    // out. The edge rules then decide whether exit and continuation can become one edge without
    // losing a label or a style.
    bool passes_exit_test(std::int32_t x) {
        NodeRecord& rec = record(x);
        if (!rec.alive || !rec.is_merge) return false;
        if (rec.exit_in != 1 || rec.other_in != 0 || rec.first_exit_edge < 0) return false;
        if (rec.out_count > 1) return false;
        if (name_is_referenced(x)) return false;
        const DiagramEdge& exit = graph_edge(rec.first_exit_edge);
        const bool has_breaks = rec.break_in > 0;
        const DiagramNode* loop = graph_.find_node(exit.from);
        // Breaks out of a loop closed by a RepeatCond node need the merge as their meeting point,
        // so it stays.
        if (has_breaks && loop != nullptr && loop->activity_role() == ActivityRole::RepeatCond) return false;
        if (rec.out_count == 0) return edge_pair_is_plain(exit, nullptr, 0, has_breaks);
        const std::int32_t c = rec.first_out_edge;
        // A merge never takes its own place: the union-find must stay a forest.
        if (find_node_class(edges_[static_cast<std::size_t>(c)].target) == x) return false;
        return edge_pair_is_plain(exit, &graph_edge(c), root_id_of_target(c), has_breaks);
    }

    // Unlike the exit test this needs no style on the joining edge at all:
    // the edge is dropped, and arrow copies or a thickness on it would be lost.
    bool passes_chain_test(std::int32_t x) {
        NodeRecord& rec = record(x);
        if (!rec.alive || !rec.is_merge || rec.out_count != 1) return false;
        const std::int32_t c = rec.first_out_edge;
        const DiagramEdge& edge = graph_edge(c);
        if (edge.branch() != EdgeBranch::None || !edge.label.empty() || carries_style(edge)) return false;
        const std::int32_t y = find_node_class(edges_[static_cast<std::size_t>(c)].target);
        return y != x && record(y).is_merge && record(y).alive;
    }

    // Writes both answers, failures included, so a merge that no longer qualifies also leaves the
    // lists.
    void evaluate(std::int32_t x) {
        exit_candidates_.set(x, passes_exit_test(x));
        chain_candidates_.set(x, passes_chain_test(x));
    }

    // Removed merges stay linked in these lists; they fail both tests and are merely cleared
    // again.
    void evaluate_merges_named(std::string_view name) {
        auto it = first_merge_named_.find(name);
        if (it == first_merge_named_.end()) return;
        for (std::int32_t merge = it->second; merge >= 0; merge = next_merge_named_[static_cast<std::size_t>(merge)]) {
            evaluate(merge);
        }
    }

    // Every round asks for loop exits first, so a chain is shortened only when no exit can be
    // removed. Taking the smallest index makes the result independent of insertion order. The loop
    // ends because entries are added only after a removal, and a node is removed once.
    void work() {
        while (true) {
            if (const std::int32_t x = exit_candidates_.take_smallest(); x >= 0) {
                // The entry may be out of date, as other removals can have changed counts or
                // references since it was set.
                if (passes_exit_test(x)) remove_on_exit(x);
            } else if (const std::int32_t y = chain_candidates_.take_smallest(); y >= 0) {
                if (passes_chain_test(y)) remove_in_chain(y);
            } else {
                break;
            }
        }
    }

    // Turns loop exit to x and x to r into one edge from the loop to r. That edge keeps its place
    // in edge order; the continuation is the one dropped. Without a continuation both the merge
    // and the exit edge go.
    void remove_on_exit(std::int32_t x) {
        const std::int32_t exit_index = record(x).first_exit_edge;
        if (record(x).out_count == 0) {
            DiagramEdge& exit = graph_edge(exit_index);
            // The edge disappears, so its label moves to the loop node. An empty label leaves the
            // loop's own value alone.
            if (!exit.label.empty()) {
                if (DiagramNode* loop = graph_.find_node_mut(exit.from)) {
                    loop->ensure_activity_info().loop_exit_label = exit.label;
                }
            }
            edges_[static_cast<std::size_t>(exit_index)].alive = false;
            remove_node(x);
            return;
        }
        const std::int32_t c = record(x).first_out_edge;
        const std::int32_t r = find_node_class(edges_[static_cast<std::size_t>(c)].target);
        adopt_edge_label_and_style(graph_edge(exit_index), graph_edge(c));
        record(x).parent = r;
        record(r).break_in += record(x).break_in;
        // Counted after the adoption, which can turn the exit into a back edge and so change its
        // kind.
        count_in(r, exit_index);
        uncount_in(r, c);
        edges_[static_cast<std::size_t>(c)].alive = false;
        remove_node(x);
        evaluate(r);
    }

    // Folds x into the next merge y. If x has 2 other edges and y has just the joining one, y ends
    // with 1 - 1 + 2 = 2.
    void remove_in_chain(std::int32_t x) {
        const std::int32_t c = record(x).first_out_edge;
        const std::int32_t y = find_node_class(edges_[static_cast<std::size_t>(c)].target);
        uncount_in(y, c);
        NodeRecord& from = record(x);
        NodeRecord& into = record(y);
        into.break_in += from.break_in;
        into.other_in += from.other_in;
        // Has to come before the counts are added, because it asks whether y had an exit of its
        // own.
        if (into.exit_in == 0) into.first_exit_edge = from.first_exit_edge;
        into.exit_in += from.exit_in;
        from.parent = y;
        // References move to y's name before x is removed. The rename can put x back on a work
        // list while it still counts as alive, and remove_node then clears it.
        rename_merge(record_name(x), record_name(y));
        edges_[static_cast<std::size_t>(c)].alive = false;
        remove_node(x);
        evaluate(y);
    }

    void remove_node(std::int32_t x) {
        NodeRecord& rec = record(x);
        // Marked dead before the evaluation below, which would otherwise be able to queue x again.
        rec.alive = false;
        exit_candidates_.set(x, false);
        chain_candidates_.set(x, false);
        ++removed_;
        if (rec.merge_name_class < 0) return;
        MergeNameClass& name_class = merge_names_[static_cast<std::size_t>(find_merge_name_class(rec.merge_name_class))];
        // The node's own reference is gone, which may free a merge of that name; hence the new
        // evaluation of its namesakes.
        --name_class.references;
        const std::string text = name_class.text;
        evaluate_merges_named(text);
    }

    void rename_merge(std::string_view old_name, std::string_view new_name) {
        if (old_name.empty() || old_name == new_name) return;
        auto it = class_of_text_.find(old_name);
        if (it == class_of_text_.end()) return;
        const std::int32_t k = it->second;
        // Taken out of the index so that the text map holds roots only; old members still reach
        // the new class through the parent link.
        class_of_text_.erase(it);
        const std::int32_t j = intern(new_name);
        merge_names_[static_cast<std::size_t>(k)].parent = j;
        // With 2 references to the old name and 1 to the new, the new class now has 3.
        merge_names_[static_cast<std::size_t>(j)].references += merge_names_[static_cast<std::size_t>(k)].references;
        const std::string old_text(old_name);
        const std::string new_text(new_name);
        // Merges of the old name may have become removable, while those of the new name may no
        // longer be.
        evaluate_merges_named(old_text);
        evaluate_merges_named(new_text);
    }

    bool node_is_dead(std::uint32_t id) const {
        const std::int32_t index = node_index_of(id);
        return index >= 0 && !nodes_[static_cast<std::size_t>(index)].alive;
    }

    // Edge targets, names and subgraph members are settled first, because they look records up by
    // the old indexes; compaction ends that match, and the graph's own indexes are rebuilt last.
    // Sources need no rewriting: a removed merge had at most one outgoing edge, and it was dropped
    // too.
    void apply() {
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            if (edges_[e].alive) graph_.edges[e].to = root_id_of_target(static_cast<std::int32_t>(e));
        }
        for (std::int32_t i = 0; i < node_count(); ++i) {
            const NodeRecord& rec = record(i);
            if (!rec.alive || rec.merge_name_class < 0) continue;
            const std::string& text = merge_names_[static_cast<std::size_t>(find_merge_name_class(rec.merge_name_class))].text;
            DiagramNode& node = graph_.nodes[static_cast<std::size_t>(i)];
            if (node.activity_text() != text) node.ensure_activity_info().merge_id = text;
        }
        for (DiagramSubgraph& subgraph : graph_.subgraphs) {
            // Member ids that name no node are kept.
            std::erase_if(subgraph.members, [this](std::uint32_t id) { return node_is_dead(id); });
        }
        compact(graph_.edges, [this](std::size_t e) { return edges_[e].alive; });
        compact(graph_.nodes, [this](std::size_t i) { return nodes_[i].alive; });
        graph_.rebuild_indexes();
    }

    // Keeps the order of what remains. The predicate gets the old index, so it must read the
    // records and not the items being moved.
    template <typename Items, typename Keep>
    static void compact(Items& items, Keep keep) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!keep(i)) continue;
            if (out != i) items[out] = std::move(items[i]);
            ++out;
        }
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(out), items.end());
    }

    DiagramGraph& graph_;
    // Just one of this table and the map below is filled.
    std::vector<std::int32_t> index_by_id_;
    std::unordered_map<std::uint32_t, std::int32_t> index_of_id_;
    std::vector<NodeRecord> nodes_;
    std::vector<EdgeRecord> edges_;
    std::vector<MergeNameClass> merge_names_;
    TextIndex class_of_text_;
    // Merge nodes by name, as a list through the records; the views point
    // into node names, which stay put until the graph is compacted.
    std::unordered_map<std::string_view, std::int32_t> first_merge_named_;
    std::vector<std::int32_t> next_merge_named_;
    std::unordered_map<std::uint32_t, std::int32_t> unknown_target_index_;
    std::vector<std::uint32_t> unknown_target_ids_;
    WorkList exit_candidates_;
    WorkList chain_candidates_;
    std::size_t removed_ = 0;
};

}  // namespace

// Tells whether a loop exit and the edge after its merge can be joined without loss. Without a
// continuation the exit itself disappears, so it may carry no style and the merge no breaks.
bool edge_pair_is_plain(const DiagramEdge& exit, const DiagramEdge* continuation, std::uint32_t target_id,
                        bool merge_has_breaks) noexcept {
    if (continuation == nullptr) return !merge_has_breaks && !carries_style(exit);
    // Joining would make the exit an edge from the loop to itself.
    if (exit.from == target_id) return false;
    // For a back edge the adoption copies nothing but the branch, so it must have no label and no
    // style.
    if (continuation->branch() != EdgeBranch::None) {
        return continuation->branch() == EdgeBranch::BackEdge && !merge_has_breaks && continuation->label.empty() &&
               !carries_style(*continuation);
    }
    // One edge can show one style, so at most one of the two may have any.
    return !carries_style(*continuation) || !carries_style(exit);
}

// Expects a pair that edge_pair_is_plain accepted. The exit keeps its own label, and the
// continuation's label goes into arrow_label, so both survive.
void adopt_edge_label_and_style(DiagramEdge& exit, const DiagramEdge& continuation) {
    EdgeActivityInfo& info = exit.ensure_activity_info();
    if (continuation.branch() == EdgeBranch::BackEdge) {
        info.branch = EdgeBranch::BackEdge;
        return;
    }
    info.arrow_label = continuation.label;
    // An unstyled continuation must not overwrite a style the exit already has.
    if (!carries_style(continuation)) return;
    exit.line_style = continuation.line_style;
    exit.color = continuation.color;
    exit.arrow_start = continuation.arrow_start;
    exit.arrow_end = continuation.arrow_end;
    exit.width = continuation.width;
    if (continuation.activity_info) info.strokes = continuation.activity_info->strokes;
}

void simplify_activity_merges(DiagramGraph& graph) {
    if (graph.nodes.empty()) return;
    MergeSimplifier(graph).run();
}

}  // namespace diagram::plantuml
