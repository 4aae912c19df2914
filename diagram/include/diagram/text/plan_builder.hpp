#pragma once

// The working state of body planning: the walker that replays steps and the
// builder that decides them.

#include "diagram/text/outline.hpp"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace diagram::text {

// Thrown by PlanBuilder::push_step when the step budget is spent.
struct StepsExhausted : std::exception {
    const char* what() const noexcept override { return "plan step budget exhausted"; }
};

// A block key (empty for the top level) and a region of it.
struct PlanScope {
    std::string_view key;
    std::int32_t region = 0;
    friend bool operator==(const PlanScope&, const PlanScope&) = default;
};

struct TargetScope {
    PlanScope scope;
    bool from_statement = false;
};

// Dense ids for key texts, in an open-addressed table: the planner looks
// keys up many times per step.
class KeyIds {
public:
    static constexpr std::uint32_t npos = ~std::uint32_t(0);

    std::uint32_t find(std::string_view key) const noexcept;
    // The id of the key, given a new one when it has none yet.
    std::uint32_t insert(std::string_view key);
    // The same, and the view becomes an alias: it must outlive the table.
    std::uint32_t insert_alias(std::string_view key);
    // Remembers where a view of a known key lies, so that looking up that
    // very view needs no hashing of its text. Call before the lookups.
    void alias(std::string_view view);
    // Room for that many keys and aliased views without growing.
    void reserve(std::size_t keys, std::size_t views);
    std::size_t size() const noexcept { return keys_.size(); }

    // The same lookups with the text's hash given, for a key looked up in
    // several tables.
    static std::uint64_t hash(std::string_view key) noexcept;
    std::uint32_t find(std::string_view key, std::uint64_t hash) const noexcept;
    std::uint32_t insert(std::string_view key, std::uint64_t hash);

private:
    struct Alias {
        const char* data = nullptr;
        std::uint32_t size = 0;  // views longer than this holds are not aliased
        std::uint32_t id = 0;
    };
    // Addresses of strings in arrays of records differ in a few middle bits
    // only: every bit is mixed into the low ones, or the probes cluster.
    static std::size_t pointer_slot(const char* data, std::size_t mask) noexcept {
        std::uint64_t p = std::uint64_t(reinterpret_cast<std::uintptr_t>(data));
        p ^= p >> 33;
        p *= 0xff51afd7ed558ccdull;
        p ^= p >> 33;
        return std::size_t(p) & mask;
    }
    std::uint32_t find_alias(std::string_view view) const noexcept;
    std::uint32_t find_text(std::string_view key, std::uint64_t hash) const noexcept;
    std::uint32_t insert_text(std::string_view key, std::uint64_t hash);
    void add_alias(std::string_view view, std::uint32_t id);
    void grow(std::size_t size);
    void grow_aliases(std::size_t size);

    std::vector<std::string_view> keys_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> slots_;  // id + 1; 0 is empty
    std::vector<Alias> aliases_;        // open-addressed by data pointer
    std::size_t alias_count_ = 0;
    std::uint32_t empty_id_ = npos;  // the empty key is looked up often
};

// A set of keys: by id for the keys of the table, by text for the rest.
class PlanKeySet {
public:
    explicit PlanKeySet(const KeyIds& ids) : ids_(&ids), by_id_(ids.size(), 0) {}

    // Whether the key was new.
    bool insert(std::string_view key);
    bool count(std::string_view key) const;

private:
    const KeyIds* ids_;
    std::vector<std::uint8_t> by_id_;
    std::unordered_set<std::string_view> other_;
};

// The outline with its key indexes; the first record of a key wins.
struct PlanIndex {
    const TextOutline* outline = nullptr;
    // Node and block keys; per id, the first node and block of that key.
    KeyIds ids;
    std::vector<const OutlineNode*> node_by_id;
    std::vector<const OutlineBlock*> block_by_id;
    // Placed statements by their before (has_before set) and after
    // (has_after set) anchors, in index order.
    std::unordered_map<std::string_view, std::vector<std::size_t>> placed_before;
    std::unordered_map<std::string_view, std::vector<std::size_t>> placed_after;
    // Where each listed member stands: block, region, position.
    struct Listing {
        const OutlineBlock* block = nullptr;
        std::int32_t region = 0;
        std::size_t position = 0;
    };
    std::unordered_map<std::string_view, Listing> listings;
    // Per relation: some placed statement stands before it; the homes of its ends.
    std::vector<bool> relation_anchored;
    std::vector<std::string_view> from_home;
    std::vector<std::string_view> to_home;
    std::vector<const OutlineNode*> from_home_node;
    std::vector<const OutlineNode*> to_home_node;
    // The relations that may have a target scope (bound or anchored), in order.
    std::vector<std::size_t> scoped_relations;
    // Per block, in index order: the relations that may have the block as
    // target scope, and those plus the relations with an end inside it.
    // Both by the block's key id.
    std::vector<std::vector<std::size_t>> targeting;
    std::vector<std::vector<std::size_t>> touching;
    // Per node (by position in the outline), the node of its home.
    std::vector<const OutlineNode*> home_nodes;

    const OutlineNode* home_of(const OutlineNode* node) const {
        return home_nodes[std::size_t(node - outline->nodes.data())];
    }

    explicit PlanIndex(const TextOutline& outline_);

    const OutlineNode* node_of(std::string_view key) const;
    const OutlineBlock* block_of(std::string_view key) const;
    PlanScope place_of(std::string_view key) const;
    // The block's list in `table`; nullptr when it has none.
    const std::vector<std::size_t>* relations_of(const std::vector<std::vector<std::size_t>>& table,
                                                 std::string_view block) const;
};

std::int32_t region_count(const OutlineBlock* block) noexcept;
bool regions_list(const OutlineBlock* block, std::string_view key);

// Replays steps and records the text they make.
class PlanWalker {
public:
    explicit PlanWalker(const PlanIndex& index)
        : index_(&index),
          named_ids_(index.ids.size(), 0),
          regions_by_id_(index.ids.size()),
          has_regions_(index.ids.size(), 0),
          first_block_(index.ids.size(), KeyIds::npos),
          in_blocks_ids_(index.ids.size(), 0) {}

    void apply(const BodyStep& step);
    void name_node(std::string_view key, bool member);
    void settle_placements(std::string_view key);

    PlanScope innermost() const noexcept { return stack_.empty() ? PlanScope{} : stack_.back(); }
    const std::vector<PlanScope>& stack() const noexcept { return stack_; }
    bool is_named(std::string_view key) const {
        std::uint32_t id = index_->ids.find(key);
        return id != KeyIds::npos ? named_ids_[id] != 0 : named_other_.count(key) != 0;
    }
    bool in_named_in_blocks(std::string_view key) const {
        std::uint32_t id = index_->ids.find(key);
        return id != KeyIds::npos ? in_blocks_ids_[id] != 0 : named_in_blocks_other_.count(key) != 0;
    }
    std::size_t members_written(std::string_view block, std::int32_t region) const;
    bool region_holds(std::string_view block, std::string_view key) const;
    bool placed_as_member(std::string_view key) const;
    PlanScope current_place(std::string_view key, bool member) const;
    bool due_in_open_block(std::string_view key, bool member) const;
    bool away_from_open_region(std::string_view key) const;
    std::optional<PlanScope> realized_place(std::string_view key) const;

    PlanTables tables() const;

private:
    struct Realized {
        PlanScope place;
        bool member = false;
    };
    struct Pending {
        std::size_t index;
        std::string_view scope;
        std::size_t depth;
    };
    struct Placement {
        std::string_view key;
        std::string_view scope;
        std::string_view next;
    };

    bool member_decision(std::string_view key, bool member) const;
    using RegionLists = std::vector<std::vector<std::string_view>>;
    // The member lists of a block's regions; regions_of adds an empty entry.
    RegionLists& regions_of(std::string_view block);
    const RegionLists* find_regions(std::string_view block) const;

    const PlanIndex* index_;
    std::vector<PlanScope> stack_;
    std::vector<bool> reopen_bits_;
    // Named keys by id; keys the index does not know go to the sets.
    std::vector<std::uint8_t> named_ids_;
    std::unordered_set<std::string_view> named_other_;
    std::vector<std::string_view> named_order_;
    std::vector<std::string_view> relation_order_;
    // Members written per block, by the block's id where it has one.
    std::vector<RegionLists> regions_by_id_;
    std::vector<std::uint8_t> has_regions_;
    std::unordered_map<std::string_view, RegionLists> regions_other_;
    // Per member id, the first block that holds it; further blocks as id
    // pairs; keys without ids by text.
    std::vector<std::uint32_t> first_block_;
    std::unordered_set<std::uint64_t> member_pairs_;
    std::unordered_map<std::string_view, std::unordered_set<std::string_view>> members_other_;
    std::vector<std::uint8_t> in_blocks_ids_;
    std::unordered_set<std::string_view> named_in_blocks_other_;
    std::unordered_map<std::string_view, Realized> realized_;
    std::unordered_map<std::string_view, std::vector<std::vector<std::string_view>>> realized_members_;
    std::vector<Pending> pending_;
    std::unordered_map<std::size_t, Placement> placements_;
};

// The order the steps produce, from an index already built for the outline.
PlanTables plan_tables(const PlanIndex& index, const std::vector<BodyStep>& steps);

// Decides the steps of one plan.
class PlanBuilder {
public:
    PlanBuilder(const PlanIndex& index, std::uint64_t budget);

    // Steps.
    void push_step(const BodyStep& step);
    void write_placed(std::size_t i);
    void write_free_placed();
    void declare_node(std::string_view key);
    void declare_pending_nodes(std::string_view scope, std::int32_t region);
    void write_members_until(std::string_view stop);
    void add_pending_node(std::string_view key);

    // Queries.
    const OutlineNode* node_of(std::string_view key) const { return index_->node_of(key); }
    const OutlineBlock* block_of(std::string_view key) const { return index_->block_of(key); }
    std::int32_t last_region(std::string_view block) const;
    bool needs_declaration(std::string_view key) const;
    bool scope_is_open(std::string_view block) const;
    std::vector<std::string_view> enclosing_blocks(std::string_view key) const;
    std::vector<std::string_view> blocks_to_open(std::string_view scope) const;
    bool may_open(std::string_view block) const;
    bool scope_reachable(PlanScope scope) const;
    std::optional<TargetScope> relation_target_scope(std::size_t i) const;
    std::vector<std::string_view> unnamed_endpoints(const OutlineRelation& r) const;
    std::vector<std::string_view> next_unnamed_nodes(std::size_t n) const;
    // Whether the next n unnamed nodes are the given keys, in order.
    bool next_unnamed_are(const std::string_view* keys, std::size_t n) const;
    bool named_out_of_home(std::string_view key) const;
    bool endpoint_fits(const OutlineRelation& r, std::string_view e, PlanScope scope) const;
    bool has_unnamed_members(std::string_view block, std::int32_t from, std::int32_t to) const;
    bool unclaimed_by(std::string_view block, std::string_view e) const;
    bool placed_elsewhere(std::string_view block, const std::vector<std::string_view>& list, std::size_t i,
                          std::size_t j, std::string_view e) const;
    std::optional<std::size_t> next_unplaced_relation() noexcept;
    bool relation_written(std::size_t i) const { return written_relations_[i]; }

    // Scopes.
    bool encloses(std::string_view outer, std::string_view key) const;
    // Whether `outer` is the node or one of the blocks that hold it.
    bool encloses_node(std::string_view outer, const OutlineNode* node) const;
    void enter_scope(PlanScope target);
    void next_region();
    void finish_block();
    void open_child_blocks(std::string_view home);
    bool block_has_content(std::string_view block) const;
    void flush_relations();

    // Relations.
    bool relation_fits(std::size_t i, PlanScope scope);
    bool relation_fits_here(std::size_t i) { return relation_fits(i, walker_.innermost()); }
    std::optional<std::size_t> members_before_relation(const OutlineRelation& r, PlanScope scope) const;
    void write_relation(std::size_t i);
    void write_block_relations(std::int32_t bound, bool claim);
    void place_relation(std::size_t i);
    void claim_named_endpoints(std::size_t i);

    // The walk of the plan builder.
    void walk();
    void close_all();
    void settle_exhausted(BodyPlan& plan);

    const PlanWalker& walker() const noexcept { return walker_; }
    std::vector<BodyStep> steps;
    // Per step: a relation step whose ends were both named, and not due in
    // the open block or away from its region, when it was taken.
    std::vector<bool> movable;
    std::vector<WriteNote> losses;
    std::size_t node_cursor = 0;
    bool final_flush = false;

private:
    void introduce(std::string_view n, std::optional<std::size_t> r);
    void decide_block(std::string_view n, std::optional<std::size_t> r);
    void open_here(std::string_view n);
    void name_plain(std::string_view n);
    void try_relation_at(std::size_t r, PlanScope target, std::string_view n);
    void add_loss(std::string_view subject, std::string_view message);
    bool relation_may_move(std::size_t i) const;
    bool is_named(std::string_view key) const { return walker_.is_named(key); }
    const TextOutline& outline() const { return *index_->outline; }

    const PlanIndex* index_;
    PlanWalker walker_;
    std::vector<bool> used_placed_;
    PlanKeySet declared_nodes_;
    PlanKeySet opened_blocks_;
    PlanKeySet closed_blocks_;
    PlanKeySet reopened_blocks_;
    std::vector<std::string_view> pending_nodes_;
    std::vector<bool> written_relations_;
    std::size_t relation_cursor_ = 0;
    std::int32_t depth_ = 0;
    std::uint64_t step_budget_ = 0;
    std::size_t nesting_limit_ = 0;
};

inline constexpr std::string_view kNotAdjacentMessage = "order not reproducible: members of a block are not adjacent";
inline constexpr std::string_view kRelationFirstMessage =
    "order not reproducible: a node only a relation names comes first";
inline constexpr std::string_view kNodeOrderMessage = "order not reproducible: the order nodes are first named in";
inline constexpr std::string_view kRelationOrderMessage = "order not reproducible: the order of relations";
inline constexpr std::string_view kBlockMembersMessage = "order not reproducible: the members of a block";
inline constexpr std::string_view kStatementPlaceMessage = "order not reproducible: the place of a statement";
inline constexpr std::string_view kBudgetMessage = "not written: the plan took more steps than its outline allows";

}  // namespace diagram::text
