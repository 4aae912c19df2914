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

// The outline with its key indexes; the first record of a key wins.
struct PlanIndex {
    const TextOutline* outline = nullptr;
    std::unordered_map<std::string_view, const OutlineNode*> nodes;
    std::unordered_map<std::string_view, const OutlineBlock*> blocks;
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
    // Per block, in index order: the relations that may have the block as
    // target scope, and those plus the relations with an end inside it.
    std::unordered_map<std::string_view, std::vector<std::size_t>> targeting;
    std::unordered_map<std::string_view, std::vector<std::size_t>> touching;
    // Per node (by position in the outline), the node of its home.
    std::vector<const OutlineNode*> home_nodes;

    const OutlineNode* home_of(const OutlineNode* node) const {
        return home_nodes[std::size_t(node - outline->nodes.data())];
    }

    explicit PlanIndex(const TextOutline& outline_);

    const OutlineNode* node_of(std::string_view key) const;
    const OutlineBlock* block_of(std::string_view key) const;
    PlanScope place_of(std::string_view key) const;
};

std::int32_t region_count(const OutlineBlock* block) noexcept;
bool regions_list(const OutlineBlock* block, std::string_view key);

// Replays steps and records the text they make.
class PlanWalker {
public:
    explicit PlanWalker(const PlanIndex& index) : index_(&index) {
        named_.reserve(index.outline->nodes.size());
        named_in_blocks_.reserve(index.outline->nodes.size());
    }

    void apply(const BodyStep& step);
    void name_node(std::string_view key, bool member);
    void settle_placements(std::string_view key);

    PlanScope innermost() const noexcept { return stack_.empty() ? PlanScope{} : stack_.back(); }
    const std::vector<PlanScope>& stack() const noexcept { return stack_; }
    bool is_named(std::string_view key) const { return named_.count(key) != 0; }
    bool in_named_in_blocks(std::string_view key) const { return named_in_blocks_.count(key) != 0; }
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

    const PlanIndex* index_;
    std::vector<PlanScope> stack_;
    std::vector<bool> reopen_bits_;
    std::unordered_set<std::string_view> named_;
    std::vector<std::string_view> named_order_;
    std::vector<std::string_view> relation_order_;
    std::unordered_map<std::string_view, std::vector<std::vector<std::string_view>>> region_members_;
    std::unordered_map<std::string_view, std::unordered_set<std::string_view>> block_members_;
    std::unordered_set<std::string_view> named_in_blocks_;
    std::unordered_map<std::string_view, Realized> realized_;
    std::unordered_map<std::string_view, std::vector<std::vector<std::string_view>>> realized_members_;
    std::vector<Pending> pending_;
    std::unordered_map<std::size_t, Placement> placements_;
};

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
    std::vector<WriteLoss> losses;
    std::size_t node_cursor = 0;
    bool final_flush = false;

private:
    void introduce(std::string_view n, std::optional<std::size_t> r);
    void decide_block(std::string_view n, std::optional<std::size_t> r);
    void open_here(std::string_view n);
    void name_plain(std::string_view n);
    void try_relation_at(std::size_t r, PlanScope target, std::string_view n);
    void add_loss(std::string_view subject, std::string_view message);
    bool is_named(std::string_view key) const { return walker_.is_named(key); }
    const TextOutline& outline() const { return *index_->outline; }

    const PlanIndex* index_;
    PlanWalker walker_;
    std::vector<bool> used_placed_;
    std::unordered_set<std::string_view> declared_nodes_;
    std::unordered_set<std::string_view> opened_blocks_;
    std::unordered_set<std::string_view> closed_blocks_;
    std::unordered_set<std::string_view> reopened_blocks_;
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
