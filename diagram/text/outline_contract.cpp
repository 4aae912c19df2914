/*
 * Decides whether a TextOutline is consistent, answering with the first broken rule as a refusal
 * note, or with nullopt when every rule holds. ContractCheck first fills key tables for nodes and
 * blocks, then tests homes, children, relations and placed statements against them. The order
 * matters: later lookups skip null tests, and walks up the homes expect to end, because earlier
 * checks have passed. The other functions here build notes and derive a step budget from the
 * outline's size.
 */
#include "diagram/text/outline.hpp"
#include "diagram/text/plan_builder.hpp"

#include <vector>

namespace diagram::text {

// An empty key is used when the breach belongs to the whole outline or to an object that has no
// key.
WriteNote contract_breach(std::string_view key, std::string_view text) {
    std::string message(kContractPrefix);
    message += text;
    WriteNote loss = make_write_note(std::string(key), message.data(), message.size());
    loss.code = WriteNoteCode::WriteRefused;
    return loss;
}

// Unlike contract_breach, adds no prefix and keeps the code that make_write_note chose.
WriteNote plan_notice(std::string_view key, std::string_view message) {
    return make_write_note(std::string(key), message.data(), message.size());
}

// Grows linearly with the outline. With two blocks of 3 and 0 regions, 5 nodes, 4 relations and 1
// placed statement, regions is 3 + 1 = 4 and the budget is 2 * 4 + 4 * 10 + 16 = 64.
std::uint64_t plan_step_budget(const TextOutline& o) noexcept {
    std::uint64_t regions = 0;
    // A block without listed regions still counts as one, the same reading of an empty list that
    // region_exists uses.
    for (const OutlineBlock& b : o.blocks) regions += b.regions.size() > 1 ? b.regions.size() : 1;
    return 2 * regions + 4 * (std::uint64_t(o.nodes.size()) + o.relations.size() + o.placed.size()) + 16;
}

namespace {

// Keys with the value of their first record.
template <class T>
class KeyTable {
public:
    // `aliased`: the keys are added with their views kept as aliases.
    explicit KeyTable(std::size_t expected = 0, bool aliased = true) {
        values_.reserve(expected);
        ids_.reserve(expected, aliased ? expected : 0);
    }
    // Whether the key was new; a repeated key keeps its first value. The
    // view must outlive the table.
    bool add(std::string_view key, T value) {
        // An insert that returns the old size has made a new id; a smaller result is the id of an
        // equal key added before. values_ grows only in the first case, which keeps values_[id]
        // matched to its key.
        std::size_t before = ids_.size();
        if (ids_.insert_alias(key) != before) return false;
        values_.push_back(value);
        return true;
    }
    // The same with the key's hash given (KeyIds::hash).
    bool add(std::string_view key, std::uint64_t hash, T value) {
        std::size_t before = ids_.size();
        if (ids_.insert(key, hash) != before) return false;
        values_.push_back(value);
        return true;
    }
    bool count(std::string_view key) const { return ids_.find(key) != KeyIds::npos; }
    bool count(std::string_view key, std::uint64_t hash) const { return ids_.find(key, hash) != KeyIds::npos; }
    // Null for an unknown key. The pointer goes into values_, so a later add may invalidate it.
    const T* find(std::string_view key) const {
        std::uint32_t id = ids_.find(key);
        return id == KeyIds::npos ? nullptr : &values_[id];
    }
    // Ids count the distinct keys from 0 in the order they were added.
    std::uint32_t id_of(std::string_view key) const { return ids_.find(key); }
    // Unchecked: the id must come from this table and must not be KeyIds::npos.
    const T& at(std::uint32_t id) const { return values_[id]; }

private:
    KeyIds ids_;
    std::vector<T> values_;
};

// The tables hold pointers and key views into the outline, so it must stay alive and unchanged
// while the check runs.
class ContractCheck {
public:
    explicit ContractCheck(const TextOutline& o) : o_(o), nodes_(o.nodes.size()), blocks_(o.blocks.size()) {}

    std::optional<WriteNote> run() {
        if (o_.block_reopening == 1 && o_.blocks_claim_named_nodes)
            return contract_breach({}, "a reopenable block claims the nodes named in it");
        for (const OutlineNode& n : o_.nodes) {
            // Refusing empty keys here lets an empty home or scope mean the top level without
            // clashing with a real node.
            if (n.key.empty()) return contract_breach({}, "a node has no key");
            if (!nodes_.add(n.key, &n)) return contract_breach(n.key, "a node key repeats");
        }
        // Per node id: the node is a block; it is listed in a region.
        std::vector<std::uint8_t> is_block(o_.nodes.size(), 0), listed(o_.nodes.size(), 0);
        for (const OutlineBlock& b : o_.blocks) {
            if (!blocks_.add(b.key, &b)) return contract_breach(b.key, "a block key repeats");
            std::uint32_t id = nodes_.id_of(b.key);
            if (id == KeyIds::npos) return contract_breach(b.key, "a block is no node");
            // Node keys are known to be distinct by now, so the ids run from 0 to o_.nodes.size()
            // - 1 and can index both vectors.
            is_block[id] = 1;
        }
        KeyTable<char> relations(o_.relations.size(), false);
        for (const OutlineRelation& r : o_.relations) {
            if (r.key.empty()) return contract_breach({}, "a relation has no key");
            // One hash serves both the node lookup and the insert below.
            const std::uint64_t hash = KeyIds::hash(r.key);
            if (nodes_.count(r.key, hash)) return contract_breach(r.key, "a relation key is a node key");
            if (!relations.add(r.key, hash, 0)) return contract_breach(r.key, "a relation key repeats");
        }
        // Nodes, relations and placed statements share one key space; blocks are the exception,
        // since each must also be a node.
        KeyTable<char> statements(o_.placed.size());
        for (const PlacedStatement& p : o_.placed) {
            if (p.key.empty()) return contract_breach({}, "a placed statement has no key");
            if (nodes_.count(p.key) || relations.count(p.key))
                return contract_breach(p.key, "a placed statement key is an object key");
            if (!statements.add(p.key, 0)) return contract_breach(p.key, "a placed statement key repeats");
        }
        for (const OutlineNode& n : o_.nodes) {
            // A top-level node must say region 0. Otherwise the home must be a block that has that
            // region, and a node can't be its own home.
            bool ok = n.home.empty() ? n.region == 0 : region_exists(n.home, n.region) && n.home != n.key;
            if (!ok) return contract_breach(n.key, "a home is no region of a block");
        }
        for (const OutlineBlock& b : o_.blocks) {
            // Dereferenced without a null test because each block key was found among the nodes
            // above.
            std::string_view h = (*nodes_.find(b.key))->home;
            std::size_t steps = 0;
            while (!h.empty()) {
                // The first test finds a cycle through b itself. The step limit finds one that b
                // only leads into: with A in B, B in C and C in B, the walk from A never meets A
                // again and stops once steps reaches 4, above the 3 blocks.
                if (h == b.key || steps > o_.blocks.size()) return contract_breach(b.key, "blocks hold each other");
                ++steps;
                const OutlineNode* const* up = nodes_.find(h);
                if (!up) return contract_breach(b.key, "a home is no region of a block");
                h = (*up)->home;
            }
        }
        for (const OutlineBlock& b : o_.blocks) {
            for (std::size_t r = 0; r < b.regions.size(); ++r) {
                for (std::string_view c : b.regions[r]) {
                    std::uint32_t id = nodes_.id_of(c);
                    if (id == KeyIds::npos) return contract_breach(c, "a child is no node");
                    // The flags span all blocks and regions, so a node can be listed once in the
                    // whole outline.
                    if (listed[id]) return contract_breach(c, "a node is a child twice");
                    listed[id] = 1;
                    const OutlineNode& cn = *nodes_.at(id);
                    bool ok;
                    // A block must be listed exactly in its home and region, so a top-level block
                    // can't be listed at all. A plain node may also be listed deeper than its
                    // home: with home A it may stand in block B when B lies inside A. A plain node
                    // without a home may be listed in any block.
                    if (is_block[id]) ok = cn.home == b.key && cn.region == std::int32_t(r);
                    else if (cn.home == b.key) ok = cn.region == std::int32_t(r);
                    else ok = cn.home.empty() || block_encloses(cn.home, b.key);
                    if (!ok) return contract_breach(c, "a child stands away from its home");
                }
            }
        }
        // The loop above judged only listed nodes; this one catches nodes that name a home but
        // were listed nowhere.
        for (const OutlineNode& n : o_.nodes)
            if (!n.home.empty() && !listed[nodes_.id_of(n.key)])
                return contract_breach(n.key, "a node is no child of its home");
        for (const OutlineRelation& r : o_.relations) {
            if (!nodes_.count(r.from) || !nodes_.count(r.to)) return contract_breach(r.key, "a relation names no node");
            // The scope of an unbound relation is not looked at.
            if (r.bound && !scope_exists(r.scope, r.scope_region))
                return contract_breach(r.key, "a relation is bound to no scope");
        }
        for (const PlacedStatement& p : o_.placed) {
            if (!scope_exists(p.scope, p.region)) return contract_breach(p.key, "a placed statement stands in no block");
            // The statement may precede a node, a block or a relation, but not another placed
            // statement.
            if (p.has_before && !nodes_.count(p.before) && !relations.count(p.before))
                return contract_breach(p.key, "a placed statement precedes nothing");
            if (p.has_after) {
                const OutlineNode* const* n = nodes_.find(p.after);
                // Following is narrower than preceding: the target must be a node that is not a
                // block and that is declared or declared_in_text.
                if (!n || blocks_.count(p.after) || !((*n)->declared || (*n)->declared_in_text))
                    return contract_breach(p.key, "a placed statement follows a node the plan does not declare");
            }
        }
        return std::nullopt;
    }

private:
    // A block with an empty region list still has region 0. The sign is tested before the cast,
    // which would turn a negative region into a huge index.
    bool region_exists(std::string_view block, std::int32_t region) const {
        const OutlineBlock* const* b = blocks_.find(block);
        if (!b) return false;
        std::size_t count = (*b)->regions.size() > 1 ? (*b)->regions.size() : 1;
        return region >= 0 && std::size_t(region) < count;
    }
    // An empty scope is the top level, which has region 0 only.
    bool scope_exists(std::string_view scope, std::int32_t region) const {
        return scope.empty() ? region == 0 : region_exists(scope, region);
    }
    // Walks up from `inner` through the homes of block nodes; homes are
    // acyclic here (checked before).
    bool block_encloses(std::string_view outer, std::string_view inner) const {
        std::string_view c = inner;
        for (std::size_t guard = 0; !c.empty() && guard <= o_.blocks.size() + 1; ++guard) {
            if (c == outer) return true;
            const OutlineNode* const* n = nodes_.find(c);
            if (!n) return false;
            c = (*n)->home;
        }
        return false;
    }

    const TextOutline& o_;
    KeyTable<const OutlineNode*> nodes_;
    KeyTable<const OutlineBlock*> blocks_;
};

}  // namespace

std::optional<WriteNote> check_outline_contract(const TextOutline& outline) { return ContractCheck(outline).run(); }

}  // namespace diagram::text
