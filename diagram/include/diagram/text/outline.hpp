#pragma once

// The outline a notation writer gives of a diagram body: nodes in the order
// the text names them first, blocks with their regions, relations and the
// statements kept from the user's text, with the flags of the notation.
// Keys are views into data the writer keeps alive until it has walked the
// plan built from the outline.

#include "diagram/text/body_plan.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::text {

// How a node may first be named.
enum class NodeIntroduction : std::uint8_t {
    free = 0,
    by_relation = 1,        // the first relation that names it is written where the node is due
    never_by_relation = 2,  // a relation is never the first statement to name it
};

// How block members are tracked.
enum class MemberMode : std::uint8_t {
    none = 0,                  // not per region: no member table, no pending list
    regions_with_pending = 1,  // per region; a node named away from its home is named again there
    regions = 2,               // per region without a pending list
};

struct OutlineNode {
    std::string_view key;
    std::string_view home;  // block whose region holds the node; empty at top level
    std::int32_t region = 0;
    std::uint8_t declared = 0;
    std::uint8_t declare_before_relations = 0;
    NodeIntroduction introduction = NodeIntroduction::free;
    std::uint8_t declared_in_text = 0;
    std::uint8_t named_in_place = 0;
    // Relations listed before this index stay above the node when relations
    // move down past nodes.
    std::uint64_t relations_before = 0;

    OutlineNode(std::string_view key_ = {}, std::string_view home_ = {}, std::int32_t region_ = 0)
        : key(key_), home(home_), region(region_) {}

    std::uint8_t names_itself() const noexcept { return declared != 0 ? declared : declared_in_text; }
};

struct OutlineBlock {
    std::string_view key;
    std::vector<std::vector<std::string_view>> regions;  // member keys per region
};

struct OutlineRelation {
    std::string_view key;
    std::string_view from;
    std::string_view to;
    std::string_view scope;
    std::int32_t scope_region = 0;
    std::uint8_t bound = 0;

    OutlineRelation(std::string_view key_ = {}, std::string_view from_ = {}, std::string_view to_ = {},
                    std::string_view scope_ = {}, std::int32_t scope_region_ = 0, std::uint8_t bound_ = 0)
        : key(key_), from(from_), to(to_), scope(scope_), scope_region(scope_region_), bound(bound_) {}
};

struct PlacedStatement {
    std::string_view key;
    std::string_view scope;
    std::int32_t region = 0;
    std::string_view before;
    std::uint8_t has_before = 0;
    std::string_view after;
    std::uint8_t has_after = 0;
    std::uint8_t no_place_record = 0;

    PlacedStatement(std::string_view key_ = {}, std::string_view scope_ = {}, std::int32_t region_ = 0,
                    std::string_view before_ = {}, std::uint8_t has_before_ = 0, std::string_view after_ = {},
                    std::uint8_t has_after_ = 0, std::uint8_t no_place_record_ = 0)
        : key(key_), scope(scope_), region(region_), before(before_), has_before(has_before_), after(after_),
          has_after(has_after_), no_place_record(no_place_record_) {}
};

struct TextOutline {
    std::vector<OutlineNode> nodes;
    std::vector<OutlineBlock> blocks;
    std::vector<OutlineRelation> relations;
    std::vector<PlacedStatement> placed;
    std::uint8_t relations_name_new_nodes = 0;
    std::uint8_t relations_in_blocks = 0;
    std::uint8_t homeless_to_top_level = 0;
    std::uint8_t declare_after_relation = 0;
    std::uint8_t blocks_claim_named_nodes = 0;
    std::uint8_t endpoints_inside_scope = 0;
    std::uint8_t relation_declares_nodes = 0;
    MemberMode member_mode = MemberMode::none;
    std::uint8_t block_reopening = 0;  // 1: a block may be written in pieces
};

inline constexpr std::string_view kContractPrefix = "outline contract: ";

// An entry with the message "outline contract: " + text that refuses the
// write: a body written from such a plan must not replace the text.
WriteNote contract_breach(std::string_view key, std::string_view text);
// A planner entry with the message as given.
WriteNote plan_notice(std::string_view key, std::string_view message);

// The first breach of the outline's contract, or nothing.
std::optional<WriteNote> check_outline_contract(const TextOutline& outline);

// The number of steps a plan of the outline may hold.
std::uint64_t plan_step_budget(const TextOutline& outline) noexcept;

// Plans the body. Never throws for outline content.
BodyPlan plan_from_outline(const TextOutline& outline);

struct PlanTables {
    std::vector<std::string> node_order;
    std::vector<std::string> relation_order;
    std::vector<BlockMembers> block_members;
    std::vector<StatementPlace> statement_places;
};

// The order the steps produce, and the order the outline asks for.
PlanTables plan_tables(const TextOutline& outline, const std::vector<BodyStep>& steps);
PlanTables outline_tables(const TextOutline& outline);

}  // namespace diagram::text
