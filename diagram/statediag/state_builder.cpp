/*
 * Turns the statements of a state diagram, fed in reading order, into a StateDiagramModel with its
 * diagnostics and a record of which source lines belong to what. A stack of block scopes follows
 * the open blocks, with the root scope at the bottom, and closing a block turns its scope into a
 * composite. Where a state stands is kept twice: in the child lists of the scopes and as one
 * placement per state. The two may disagree while reading goes on; finish() prunes the lists by
 * the placements, so it has to come last, after the open blocks are closed.
 */
#include "diagram/statediag/state_builder.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "diagram/parser/line_utils.hpp"
#include "diagram/statediag/state_hierarchy.hpp"
#include "diagram/text/statement_keys.hpp"

namespace diagram::statediag {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// 1-based column of the first non-blank character; 0 for a blank line.
std::int32_t text_column_or_zero(std::string_view line) noexcept {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!is_blank(line[i])) return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

}  // namespace

// Only the spelling of the id decides, so the state need not exist yet. place_in_current_block
// gives such ids no placement, which is why belongs_to accepts them without one.
bool is_pseudo_or_history_id(std::string_view id) noexcept {
    return id.starts_with("[*]") || id.starts_with("[H]_") || id.starts_with("[H*]_");
}

LineOwnerGuard::LineOwnerGuard(std::unordered_map<std::int32_t, std::string>* owners, std::string owner,
                               std::int32_t line, bool armed) noexcept
    : owners_(owners), owner_(std::move(owner)), line_(line), armed_(armed && owners != nullptr) {}

// Disarming the source leaves one guard responsible for the line. Otherwise the moved-from guard
// would write an entry too, with whatever its string still holds.
LineOwnerGuard::LineOwnerGuard(LineOwnerGuard&& other) noexcept
    : owners_(other.owners_), owner_(std::move(other.owner_)), line_(other.line_), armed_(other.armed_) {
    other.armed_ = false;
}

LineOwnerGuard::~LineOwnerGuard() {
    // Runs when the guard's scope ends. A state created on the line in the meantime has already
    // taken the entry, and try_emplace leaves it alone, so the scope id is only a fallback owner.
    if (armed_) owners_->try_emplace(line_, std::move(owner_));
}

// The sets keep duplicates out while the vectors keep the order of first mention. The region test
// stands apart from the first one: a child known from an earlier region still enters the current
// one, so it can be in several region lists until finish_composites keeps the placed one.
void StateModelBuilder::BlockScope::add_child(const std::string& child) {
    if (child_set.insert(child).second) children.push_back(child);
    if (has_regions && current_region_set.insert(child).second) current_region.push_back(child);
}

// Keeps a pointer to the model, which must outlive the builder. The model may already hold states
// and composites, so the look-up tables are filled from it before anything is read.
StateModelBuilder::StateModelBuilder(StateDiagramModel& model, std::string_view source_text,
                                     StateBuilderOptions options)
    : target(&model),
      source(source_text),
      line_break_count(static_cast<std::int32_t>(std::count(source_text.begin(), source_text.end(), '\n'))),
      explicit_placement_mode(options.explicit_placement_mode),
      drop_empty_composites(options.drop_empty_composites),
      nesting_separator(options.nesting_separator),
      lines_(source_text),
      line_count_(static_cast<std::int32_t>(lines_.line_count())) {
    BlockScope root;
    root.id = std::string(kRootScopeId);
    scopes.push_back(std::move(root));
    // Composites already in the model (a builder over a model read before)
    // are found by name as well.
    for (std::size_t i = 0; i < model.composites.size(); ++i) {
        const CompositeInfo& c = model.composites[i];
        // Of two composites with the same id the first is the one found by name, and the child
        // sets below are filled for that one alone.
        if (!composite_index_.try_emplace(c.id, i).second) continue;
    }
    composite_children_.resize(model.composites.size());
    for (const auto& [name, index] : composite_index_) {
        const CompositeInfo& c = model.composites[index];
        composite_children_[index].insert(c.members.begin(), c.members.end());
    }
    for (std::size_t i = 0; i < model.states.size(); ++i) state_index.try_emplace(model.states[i].id, i);
    // States from this index on belong to this reading. claim_pseudo_id uses the mark to take up a
    // pseudo-state of an earlier reading again, yet treat the same id within this reading as a
    // clash.
    states_before_ = model.states.size();
    // About one state per line: growing the tables step by step would move
    // every state several times over.
    const std::size_t expected = model.states.size() + static_cast<std::size_t>(line_count_);
    model.states.reserve(expected);
    state_index.reserve(expected);
    placements.reserve(expected);
}

std::string_view StateModelBuilder::line_text(std::int32_t line) const noexcept {
    // Lines count from 1, and 0 stands for no line. Without this test a negative number would wrap
    // to a huge index in the cast.
    if (line < 1) return {};
    return lines_.line(static_cast<std::size_t>(line));
}

// Look-ups.

StateInfo* StateModelBuilder::find_state(std::string_view id) noexcept {
    // The pointer goes into target->states, so it must not be kept across a call that may add a
    // state and make the vector grow.
    const auto it = state_index.find(std::string(id));
    return it == state_index.end() ? nullptr : &target->states[it->second];
}

bool StateModelBuilder::has_composite(std::string_view name) const noexcept {
    return composite_index_.find(std::string(name)) != composite_index_.end();
}

CompositeInfo* StateModelBuilder::find_composite(std::string_view name) noexcept {
    const auto it = composite_index_.find(std::string(name));
    if (it == composite_index_.end() || it->second >= target->composites.size()) return nullptr;
    return &target->composites[it->second];
}

bool StateModelBuilder::has_note_alias(std::string_view name) const noexcept {
    return note_index.find(std::string(name)) != note_index.end();
}

bool StateModelBuilder::is_line_accounted(std::int32_t line) const noexcept {
    return claimed_lines.contains(line) || consumed_set_.contains(line);
}

const StatePlacement* StateModelBuilder::placement_of(std::string_view id) const noexcept {
    const auto it = placements.find(std::string(id));
    return it == placements.end() ? nullptr : &it->second;
}

// States.

StateInfo& StateModelBuilder::state(std::string_view id, std::int32_t line) {
    // A single try_emplace both looks the id up and stores the new index, which is right only
    // because the state is pushed at once below. The returned reference lasts until the vector
    // grows.
    const auto [it, added] = state_index.try_emplace(std::string(id), target->states.size());
    if (!added) return target->states[it->second];
    StateInfo info;
    info.id = std::string(id);
    target->states.push_back(std::move(info));
    if (line > 0 && !is_pseudo_or_history_id(id)) target->state_line_ids.try_emplace(line - 1, std::string(id));
    return target->states.back();
}

namespace {

// Who a pseudo-state belongs to: its role, whether its scope is the top
// level, the scope's id and the region.
std::string pseudo_owner_key(char role, bool top_level, std::string_view scope, std::int32_t region) {
    // The T or C keeps the top level apart from a composite with the same id as the root scope.
    // The NUL keeps scope "a1", region 2 apart from scope "a", region 12, which would otherwise
    // both end in "a12".
    std::string key;
    key += role;
    key += top_level ? 'T' : 'C';
    key += scope;
    key += '\0';
    key += std::to_string(region);
    return key;
}

}  // namespace

std::string StateModelBuilder::claim_pseudo_id(std::string stem, std::int32_t region, std::string owner,
                                               std::int32_t line) {
    // One owner keeps one id, so repeated uses of a pseudo-state in the same scope and region meet
    // in one state. A new owner gets the stem, plus the region number from region 1 on: stem S in
    // region 2 gives S_r2. If that is taken, zeros are added until an id is free: S_r02, S_r002,
    // or S_r0 for region 0.
    if (const auto known = pseudo_id_of_owner_.find(owner); known != pseudo_id_of_owner_.end()) return known->second;
    // Taken: owned by another, or a state of this reading that no owner holds.
    auto taken = [&](const std::string& candidate) {
        if (pseudo_owner_of_id_.contains(candidate)) return true;
        const auto at = state_index.find(candidate);
        return at != state_index.end() && at->second >= states_before_;
    };
    const std::string index = region > 0 ? std::to_string(region) : std::string();
    std::string id = region > 0 ? stem + "_r" + index : stem;
    if (taken(id)) {
        // "_r" with a zero-led index is never generated, and reads back as a
        // region suffix: the free id still names its scope.
        std::string candidate;
        for (std::size_t zeros = 1;; ++zeros) {
            candidate = stem + "_r" + std::string(zeros, '0') + index;
            // Here states of an earlier reading count as well, since a made-up id must not fall
            // together with any existing state.
            if (!taken(candidate) && !state_index.contains(candidate)) break;
        }
        add_warning(line, "pseudo-state id '" + id + "' already names another state; this one is '" + candidate + "'");
        id = std::move(candidate);
    }
    // The owner is copied here and moved on the next line, so the two calls cannot change places.
    pseudo_owner_of_id_.try_emplace(id, owner);
    pseudo_id_of_owner_.try_emplace(std::move(owner), id);
    return id;
}

std::string StateModelBuilder::terminal_state(bool as_source, std::int32_t line) {
    const BlockScope& scope = current_scope();
    // The stem is asked for with region 0 because claim_pseudo_id appends the region itself. The
    // root scope is told by its serial 0, not by its id, which a composite may share.
    std::string id = claim_pseudo_id(terminal_state_id(scope.id, as_source, 0), scope.region_index,
                                     pseudo_owner_key(as_source ? 's' : 'e', scope.serial == 0, scope.id,
                                                      scope.region_index),
                                     line);
    state(id, line).kind = as_source ? StateKind::Start : StateKind::End;
    return id;
}

std::string StateModelBuilder::history_state(bool deep, std::int32_t line, std::string_view owner) {
    // A written owner wins over the current scope. The key takes region 0 whatever the region, so
    // all regions of a composite share one shallow and one deep history state.
    const bool top_level = owner.empty() && at_root();
    const std::string_view scope = owner.empty() ? std::string_view(current_scope().id) : owner;
    std::string id =
        claim_pseudo_id(history_state_id(scope, deep), 0, pseudo_owner_key(deep ? 'H' : 'h', top_level, scope, 0), line);
    state(id, line).kind = deep ? StateKind::DeepHistory : StateKind::History;
    return id;
}

std::string StateModelBuilder::resolve_endpoint(const parser::statediag::Endpoint& endpoint, bool as_source,
                                                std::int32_t line) {
    using parser::statediag::EndpointKind;
    switch (endpoint.kind) {
        case EndpointKind::Terminal: return terminal_state(as_source, line);
        case EndpointKind::History:
        case EndpointKind::DeepHistory: {
            std::string owner;
            if (!endpoint.owner.empty()) owner = resolve_qualified_name(endpoint.owner, line, false);
            return history_state(endpoint.kind == EndpointKind::DeepHistory, line, owner);
        }
        case EndpointKind::Named: break;
    }
    std::string id = resolve_qualified_name(endpoint.name, line, false);
    // Makes sure the state exists, as resolve_qualified_name returns a name without separator
    // untouched. Such a name gets no placement here.
    state(id, line);
    return id;
}

// Blocks and regions.

bool StateModelBuilder::open_composite(std::string_view id, std::uint8_t block_value, std::int32_t line) {
    // The state is created before the depth check, so a refused block still leaves its state in
    // the model. The caller must pair a refused block with close_composite too, which counts it
    // off.
    StateInfo& info = state(id, line);
    info.framed = block_value != 0;
    if (info.kind != StateKind::Normal) {
        parser::ParseError error;
        error.line = line;
        error.column = 0;
        error.message = "State '" + std::string(id) + "' declared as annotation and compound simultaneously";
        error.severity = parser::Severity::Error;
        error.kind = parser::ParseErrorKind::Syntax;
        target->diagnostics.push_back(std::move(error));
        info.kind = StateKind::Normal;
        info.stereotype.clear();
    }
    // scopes includes the root, so exactly kMaxNestedBlocks blocks can be open: with a limit of 3,
    // the fourth finds four scopes and is refused.
    if (scopes.size() > kMaxNestedBlocks || refused_blocks_ > 0) {
        // A block inside a refused one is refused as well, without a second
        // warning.
        if (refused_blocks_ == 0) {
            parser::ParseError warning;
            warning.line = line;
            warning.column = 0;
            warning.message = "state nesting depth limit exceeded";
            warning.severity = parser::Severity::Warning;
            warning.kind = parser::ParseErrorKind::PartiallyRead;
            target->diagnostics.push_back(std::move(warning));
        }
        ++refused_blocks_;
        return false;
    }
    BlockScope scope;
    scope.id = std::string(id);
    // A fresh serial for each opening tells two blocks of the same state apart. Serial 0 is left
    // for the root scope and for placements whose block has closed.
    scope.serial = ++block_serial;
    // A block starts from the diagram's direction, not from that of the block around it.
    scope.direction = target->direction;
    scope.opening_line = line;
    scopes.push_back(std::move(scope));
    return true;
}

void StateModelBuilder::close_composite(bool closed_by_end_of_text) {
    // Refused blocks are the innermost ones and so close first. No real scope may be popped until
    // the count is back at 0.
    if (refused_blocks_ > 0) {
        --refused_blocks_;
        if (closed_by_end_of_text) unclosed_block_pending = true;
        return;
    }
    if (at_root()) return;
    // The scope leaves the stack first, so that at_root() further down tells whether the outermost
    // block has just closed.
    BlockScope scope = std::move(scopes.back());
    scopes.pop_back();
    if (closed_by_end_of_text) unclosed_block_pending = true;
    // start_region stores a region only when the next one begins, so the last one is still waiting
    // in current_region.
    if (scope.has_regions) scope.regions.push_back(std::move(scope.current_region));
    // Has to come before add_composite: the shift of region numbers needs the count of regions the
    // composite had before this block's own are appended.
    merge_block_placements(scope);
    if (!scope.children.empty() || !scope.regions.empty() || !drop_empty_composites) {
        CompositeInfo composite;
        composite.id = scope.id;
        composite.members = std::move(scope.children);
        composite.regions = std::move(scope.regions);
        composite.direction = scope.direction;
        composite.region_axis = scope.region_axis;
        composite.line = scope.opening_line;
        add_composite(std::move(composite));
    }
    // The warning waits for the outermost block. A text that ends inside three nested blocks thus
    // gets one warning, reaching from the outermost opening line to the last line.
    if (at_root() && unclosed_block_pending) {
        unclosed_block_pending = false;
        target->diagnostics.push_back(parser::make_swallowed_block_warning(
            scope.opening_line, std::max(line_count_, scope.opening_line), "unclosed state block",
            line_text(scope.opening_line)));
    }
}

void StateModelBuilder::close_block_line(std::int32_t line) {
    // Call this before close_composite, because the closing line is recorded under the id of the
    // scope still open. A block directly below the root gets an empty parent, and a line already
    // claimed is not recorded again.
    if (at_root() || line <= 0) return;
    if (!claimed_lines.insert(line).second) return;
    std::string parent = scopes.size() > 2 ? text::escape_leading_marker(scopes[scopes.size() - 2].id) : std::string();
    target->statement_lines.push_back(
        text::statement_span(line, line, text::escape_leading_marker(current_scope().id), std::move(parent), true));
}

void StateModelBuilder::add_composite(CompositeInfo composite) {
    // A state opened in several blocks ends up as one composite. The set of listed children spares
    // a search through the members for each child.
    if (CompositeInfo* existing = find_composite(composite.id)) {
        std::unordered_set<std::string>& listed = composite_children_[composite_index_.find(composite.id)->second];
        // A block that closes after a block of the same state opened inside
        // it was written first: its members come first, in its order.
        if (composite.line > 0 && composite.line < existing->line) {
            // If the outer block lists x, y and the inner one, closed earlier, left y, z, the
            // result is x, y, z.
            std::unordered_set<std::string> first(composite.members.begin(), composite.members.end());
            for (std::string& child : existing->members)
                if (!first.contains(child)) composite.members.push_back(std::move(child));
            listed.insert(composite.members.begin(), composite.members.end());
            existing->members = std::move(composite.members);
        } else {
            for (std::string& child : composite.members) {
                if (listed.insert(child).second) existing->members.push_back(std::move(child));
            }
        }
        // Regions are appended, not merged, which matches the shifted numbers that
        // merge_block_placements has already given the placements.
        for (std::vector<std::string>& region : composite.regions) existing->regions.push_back(std::move(region));
        existing->region_axis = std::max(existing->region_axis, composite.region_axis);
        // A block without a direction of its own carries the diagram's, and that must not undo a
        // direction set by another block of the same state.
        if (composite.direction != target->direction) existing->direction = composite.direction;
        return;
    }
    const std::size_t index = target->composites.size();
    composite_index_[composite.id] = index;
    // composite_children_ runs parallel to target->composites, so both must grow together.
    if (composite_children_.size() <= index) composite_children_.resize(index + 1);
    composite_children_[index] = std::unordered_set<std::string>(composite.members.begin(), composite.members.end());
    target->composites.push_back(std::move(composite));
}

void StateModelBuilder::start_region(RegionAxis kind) {
    BlockScope& scope = current_scope();
    // The first separator turns the children read so far into region 0, as a copy, because
    // children goes on listing all members. Later separators store the region being filled. Two
    // separators give two stored regions and region_index 2, with the third still open.
    if (!scope.has_regions) {
        scope.has_regions = true;
        scope.regions.push_back(scope.children);
    } else {
        scope.regions.push_back(std::move(scope.current_region));
    }
    scope.current_region.clear();
    scope.current_region_set.clear();
    scope.region_index += 1;
    scope.region_axis = std::max(scope.region_axis, kind);
}

std::string StateModelBuilder::current_region_key() const {
    // The top level has no region key, even after a separator there. In a block the keys count
    // from 1, so region_index 0 gives "r1".
    if (at_root()) return {};
    const BlockScope& scope = current_scope();
    return text::region_key(text::escape_leading_marker(scope.id), "r" + std::to_string(scope.region_index + 1));
}

void StateModelBuilder::set_direction(Direction direction) {
    // At the top level this also sets what later blocks start from, while blocks already open or
    // closed keep the direction they have.
    if (at_root()) {
        target->direction = direction;
    } else {
        current_scope().direction = direction;
    }
}

// Placement.

void StateModelBuilder::store_placement(const std::string& id, StatePlacement placement) {
    // The list lets merge_block_placements visit just the states of one block. An id may be in it
    // twice, or still be there after moving to another block; the merge compares the serial and
    // skips such entries.
    if (placement.block_serial != 0) placed_in_block_[placement.block_serial].push_back(id);
    placements.insert_or_assign(id, std::move(placement));
}

void StateModelBuilder::place_in_current_block(std::string_view id, bool explicit_flag, std::int32_t line) {
    BlockScope& scope = current_scope();
    const std::string child(id);
    // The child is listed even if record_placement then leaves the state where it stood.
    // finish_composites later removes the entries that do not agree with the placement.
    scope.add_child(child);
    if (is_pseudo_or_history_id(id)) return;
    StatePlacement placement{scope.id, scope.serial, scope.region_index, explicit_flag, scope.serial == 0};
    record_placement(id, placement, line);
}

void StateModelBuilder::record_placement(std::string_view id, const StatePlacement& placement, std::int32_t line) {
    const std::string key(id);
    const auto it = placements.find(key);
    if (it == placements.end()) {
        store_placement(key, placement);
        return;
    }
    StatePlacement& stored = it->second;
    const bool same = stored.top_level == placement.top_level && stored.parent == placement.parent &&
                      stored.block_serial == placement.block_serial &&
                      stored.region == placement.region;
    // In this mode the first explicit placement settles where a state stands, and an implicit
    // mention does not move it. A state first named in a top-level transition and then explicitly
    // placed in the first region of block B moves to B and stays there.
    if (explicit_placement_mode) {
        if (!placement.explicit_ || stored.explicit_) return;
        // Set before the region test, so a refused move also fixes the state where it stands.
        stored.explicit_ = true;
        if (same) return;
        if (placement.region > 0) {
            add_warning(line, "state '" + key + "' named elsewhere first cannot move into a later region");
            return;
        }
        store_placement(key, placement);
        return;
    }
    // In the other mode the latest mention inside a block wins. A mention at the top level does
    // not pull a state out of its block.
    if (at_root() || same) return;
    if (is_ancestor_or_self(placement, id)) {
        add_warning(line, "state '" + key + "' cannot stand inside itself");
        return;
    }
    store_placement(key, placement);
}

bool StateModelBuilder::is_ancestor_or_self(const StatePlacement& placement, std::string_view id) const {
    // The top level stands inside nothing, whatever a state named like its
    // scope does.
    if (placement.top_level) return false;
    std::string_view current = placement.parent;
    // Climbs from parent to parent. A chain without a loop passes at most one name more than there
    // are placements, so the count lets the walk end even if the placements form a loop.
    for (std::size_t k = 0; k <= placements.size(); ++k) {
        if (current == id) return true;
        const auto it = placements.find(std::string(current));
        if (it == placements.end() || it->second.top_level) return false;
        current = it->second.parent;
    }
    return false;
}

void StateModelBuilder::merge_block_placements(const BlockScope& scope) {
    std::int32_t earlier_regions = 0;
    if (scope.has_regions) {
        if (const CompositeInfo* existing = find_composite(scope.id)) {
            earlier_regions = static_cast<std::int32_t>(existing->regions.size());
        }
    }
    const auto placed = placed_in_block_.find(scope.serial);
    if (placed == placed_in_block_.end()) return;
    for (const std::string& id : placed->second) {
        const auto it = placements.find(id);
        if (it == placements.end() || it->second.block_serial != scope.serial) continue;
        // Serial 0 marks the block as closed and makes a second entry of the same id skip the
        // shift below.
        it->second.block_serial = 0;
        // If earlier blocks of the state left 2 regions, region 1 of this block becomes region 3,
        // counted from 0.
        it->second.region = scope.has_regions ? it->second.region + earlier_regions : 0;
    }
    placed_in_block_.erase(placed);
}

void StateModelBuilder::place_under(std::string_view parent, std::string_view child, std::int32_t line,
                                    bool override_flag) {
    const std::string child_id(child);
    if (const auto it = placements.find(child_id); it != placements.end()) {
        // A state that already stands elsewhere, the top level included, stays there with a
        // warning. It moves only if the caller asks for the override and its placement was not
        // explicit.
        const bool strict = !(override_flag && !it->second.explicit_);
        if ((it->second.top_level || it->second.parent != parent) && strict) {
            add_warning(line, "state '" + child_id + "' already stands outside '" + std::string(parent) + "'");
            return;
        }
    }
    // A parent standing inside the child would close a loop.
    if (is_ancestor_or_self(StatePlacement{std::string(parent), 0, 0, true}, child)) {
        add_warning(line, "state '" + child_id + "' cannot stand inside itself");
        return;
    }
    // A parent named "root" is a composite of that name, never the top level.
    for (std::size_t i = 1; i < scopes.size(); ++i) {
        // While the parent's block is open the child joins that scope, and the composite follows
        // when the block closes. Otherwise the composite is made or extended at once below. If the
        // parent is open twice, the outer scope is taken.
        BlockScope& scope = scopes[i];
        if (scope.id != parent) continue;
        scope.add_child(child_id);
        store_placement(child_id, StatePlacement{scope.id, scope.serial, scope.region_index, true});
        return;
    }
    store_placement(child_id, StatePlacement{std::string(parent), 0, 0, true});
    CompositeInfo composite;
    composite.id = std::string(parent);
    composite.members.push_back(child_id);
    // The diagram's direction tells add_composite to leave the direction of an existing composite
    // alone.
    composite.direction = target->direction;
    composite.line = line;
    add_composite(std::move(composite));
}

std::string StateModelBuilder::resolve_qualified_name(std::string_view text, std::int32_t line, bool override_flag) {
    // With "." as separator, "A.B.C" places A in the current block, B under A and C under B, and
    // returns "C". A separator at the end adds no empty part.
    if (nesting_separator.empty() || text.find(nesting_separator) == std::string_view::npos) return std::string(text);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t at = text.find(nesting_separator, start);
        if (at == std::string_view::npos) {
            if (start < text.size()) parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + nesting_separator.size();
    }
    if (parts.empty()) return {};
    state(parts[0], line);
    // Inside block A the name "A.B" must not make A a child of itself.
    if (parts[0] != current_scope().id) place_in_current_block(parts[0], false, line);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        state(parts[i], line);
        // Only the last step may override an earlier placement; the steps before it just name the
        // way there.
        place_under(parts[i - 1], parts[i], line, override_flag && i + 1 == parts.size());
    }
    return std::string(parts.back());
}

// Transitions and notes.

std::size_t StateModelBuilder::add_transition(Transition transition, std::int32_t line) {
    // The key reads from and to, so it has to be built before the transition is moved into the
    // model. The first transition of a line keeps the entry.
    if (line > 0) target->transition_line_keys.try_emplace(line - 1, transition.from + "->" + transition.to);
    target->transitions.push_back(std::move(transition));
    last_transition = target->transitions.size() - 1;
    after_transition = true;
    return last_transition;
}

bool StateModelBuilder::attach_link_note(LinkNote note, std::int32_t first_line, std::int32_t last_line) {
    // The note goes to the transition added last. On false the model is unchanged.
    if (!after_transition || last_transition >= target->transitions.size()) return false;
    Transition& transition = target->transitions[last_transition];
    if (transition.note.has_value()) {
        // A transition holds one note, so a second one replaces the first. The warning points at
        // the lines of the note that is lost, or at 0 if they were not recorded.
        const auto old = transition_note_lines.find(last_transition);
        const std::pair<std::int32_t, std::int32_t> lines =
            old == transition_note_lines.end() ? std::pair<std::int32_t, std::int32_t>{0, 0} : old->second;
        parser::ParseError warning;
        warning.line = lines.first;
        warning.column = 0;
        warning.end_line = lines.second;
        warning.message = "note on link replaced by the note on line " + std::to_string(first_line);
        warning.severity = parser::Severity::Warning;
        warning.kind = parser::ParseErrorKind::PartiallyRead;
        target->diagnostics.push_back(std::move(warning));
    }
    transition.note = std::move(note);
    transition_note_lines[last_transition] = {first_line, last_line};
    return true;
}

std::size_t StateModelBuilder::add_note(StateNote note) {
    // The counts tell how many states and transitions came before the note, which keeps its place
    // in the reading order.
    note.state_count = target->states.size();
    note.transition_count = target->transitions.size();
    target->notes.push_back(std::move(note));
    return target->notes.size() - 1;
}

void StateModelBuilder::register_note_alias(std::string_view name, std::size_t index) {
    // An alias used again refers to the later note from then on.
    note_index.insert_or_assign(std::string(name), index);
}

void StateModelBuilder::set_note_target(std::string_view name, std::string_view state_id) {
    const auto it = note_index.find(std::string(name));
    if (it == note_index.end() || it->second >= target->notes.size()) return;
    target->notes[it->second].target = std::string(state_id);
}

// Lines, comments and diagnostics.

void StateModelBuilder::record_statement(std::int32_t first_line, std::int32_t last_line, std::string_view key,
                                         bool closes_block) {
    // The first statement to claim a line keeps it: a second record with the same first line is
    // dropped as a whole.
    if (first_line <= 0) return;
    if (!claimed_lines.insert(first_line).second) return;
    for (std::int32_t line = first_line + 1; line <= last_line; ++line) claimed_lines.insert(line);
    // The parent is the scope open at the time of the call, so the opening line of a block has to
    // be recorded before open_composite, or the block would count as standing inside itself.
    std::string parent = at_root() ? std::string() : text::escape_leading_marker(current_scope().id);
    target->statement_lines.push_back(text::statement_span(first_line, std::max(first_line, last_line), std::string(key),
                                                           std::move(parent), closes_block));
}

void StateModelBuilder::record_multiline_statement(std::int32_t first_line, std::int32_t last_line,
                                                   std::string_view key) {
    if (first_line >= last_line) {
        record_statement(first_line, first_line, key, false);
        return;
    }
    record_statement(first_line, last_line - 1, key, false);
    record_statement(last_line, last_line, key, true);
}

void StateModelBuilder::record_comment(const parser::statediag::Token& token, parser::statediag::StateLexMode mode) {
    // A directive is recorded as a statement under the key that absorb_directive returns and is
    // not kept as a comment.
    if (token.directive) {
        const std::string key = parser::absorb_directive(token.text, target->front_matter, target->config_entries);
        record_statement(token.line, token.line, key, false);
        return;
    }
    const std::string_view line = line_text(token.line);
    // Columns count from 1, so a comment at column 6 has five characters before it. The clamps
    // keep column 0, or one past the end, within the line.
    const std::size_t before = std::min(static_cast<std::size_t>(std::max(token.column - 1, 0)), line.size());
    const bool trailing = line.substr(0, before).find_first_not_of(" \t") != std::string_view::npos;
    if (mode == parser::statediag::StateLexMode::PlantUml && trailing && !token.block_comment) {
        target->diagnostics.push_back(parser::make_trailing_comment_note(token.line));
    }
    std::string_view body = token.text;
    // The two marks are tested separately, so a block comment without its end loses only the
    // opening mark.
    if (token.block_comment && body.size() >= 2) {
        if (body.starts_with("/'")) body.remove_prefix(2);
        if (body.size() >= 2 && body.ends_with("'/")) body.remove_suffix(2);
    }
    text::TriviaLine kept;
    kept.line = token.line;
    kept.text = std::string(body);
    kept.kind = text::kKeptComment;
    kept.statement_bound = trailing;
    target->comments.push_back(std::move(kept));
}

void StateModelBuilder::note_read_line(std::int32_t line) {
    target->consumed_lines.push_back(line);
    consumed_set_.insert(line);
}

void StateModelBuilder::add_warning(std::int32_t line, std::string message) {
    parser::ParseError warning;
    warning.line = line;
    // The column is that of the first text on the line, or 0 if the line is blank or its number is
    // below 1.
    warning.column = text_column_or_zero(line_text(line));
    warning.message = std::move(message);
    warning.severity = parser::Severity::Warning;
    warning.end_line = 0;
    warning.kind = parser::ParseErrorKind::PartiallyRead;
    target->diagnostics.push_back(std::move(warning));
}

void StateModelBuilder::add_partially_read_warning(std::int32_t line, std::int32_t column) {
    parser::add_partially_read_warning(target->diagnostics, covered_, line, column, line_text(line));
}

LineOwnerGuard StateModelBuilder::line_owner_guard(std::int32_t line) {
    // Only lines inside a block have a scope to fall back on. The caller must hold the guard while
    // it reads the line, because a discarded one would write its entry at once, ahead of any
    // state.
    const bool armed = !at_root() && line > 0;
    return LineOwnerGuard(&target->state_line_ids, current_scope().id, line - 1, armed);
}

void StateModelBuilder::finish() {
    // Runs first because it may erase composites, which leaves the indices in composite_index_ out
    // of date until they are rebuilt below.
    finish_composites();
    // Blocks that end together (at the end of the text) closed inner first:
    // siblings are listed in the order they opened, as they are written.
    auto opened = [](const CompositeInfo& c) { return c.line > 0 ? c.line : std::numeric_limits<std::int32_t>::max(); };
    // Composites without an opening line count as the largest number and go last, in the order
    // they had.
    std::stable_sort(target->composites.begin(), target->composites.end(),
                     [&opened](const CompositeInfo& a, const CompositeInfo& b) { return opened(a) < opened(b); });
    target->composites = order_composites_children_first(std::move(target->composites));
    // Look-ups by name still work after the reordering.
    composite_index_.clear();
    composite_children_.assign(target->composites.size(), {});
    for (std::size_t i = 0; i < target->composites.size(); ++i) {
        const CompositeInfo& composite = target->composites[i];
        composite_index_.try_emplace(composite.id, i);
        composite_children_[i].insert(composite.members.begin(), composite.members.end());
        // Done at the end because only now is it certain which states have kept a composite.
        if (StateInfo* info = find_state(composite.id)) info->declared = false;
    }
    std::stable_sort(target->statement_lines.begin(), target->statement_lines.end(),
                     [](const text::StatementSpan& a, const text::StatementSpan& b) {
                         return a.first_line < b.first_line;
                     });
}

bool StateModelBuilder::belongs_to(std::string_view child, const CompositeInfo& composite) const {
    if (is_pseudo_or_history_id(child)) return true;
    const StatePlacement* placement = placement_of(child);
    return placement != nullptr && !placement->top_level && placement->parent == composite.id;
}

std::string StateModelBuilder::top_level_parent() const {
    // If a composite has the very id of the root scope, the top level is written as an empty
    // parent, so that the two cannot be mixed up.
    return has_composite(kRootScopeId) ? std::string() : std::string(kRootScopeId);
}

void StateModelBuilder::fill_missing_regions(CompositeInfo& composite) const {
    if (composite.regions.empty()) return;
    std::unordered_set<std::string> listed;
    for (const std::vector<std::string>& region : composite.regions) listed.insert(region.begin(), region.end());
    const std::int32_t last = static_cast<std::int32_t>(composite.regions.size()) - 1;
    for (const std::string& child : composite.members) {
        if (listed.contains(child)) continue;
        const StatePlacement* placement = placement_of(child);
        // A member can lack a region when it comes from a block without separators that was merged
        // with one that has them. The clamp keeps the index valid: with 2 regions, region 5
        // becomes 1. A member without placement goes to region 0.
        const std::int32_t region = placement == nullptr ? 0 : std::clamp(placement->region, 0, last);
        composite.regions[static_cast<std::size_t>(region)].push_back(child);
        listed.insert(child);
    }
}

// Members are written region by region, so they are listed that way: a
// state named in a later region than it first appeared is listed there.
void StateModelBuilder::order_members_by_region(CompositeInfo& composite) {
    if (composite.regions.empty()) return;
    // The views point into composite.members, so the ids are copied rather than moved until the
    // whole list is replaced at the end.
    std::unordered_set<std::string_view> members(composite.members.begin(), composite.members.end());
    std::vector<std::string> ordered;
    ordered.reserve(composite.members.size());
    // Erasing an id when it is met lists it once and passes over region entries that are not
    // members. Members a, b, c with regions {a, c} and {b} become a, c, b.
    for (const std::vector<std::string>& region : composite.regions)
        for (const std::string& id : region)
            if (members.erase(id) > 0) ordered.push_back(id);
    for (const std::string& id : composite.members)
        if (members.contains(id)) ordered.push_back(id);
    composite.members = std::move(ordered);
}

void StateModelBuilder::finish_composites() {
    const std::string top_level = top_level_parent();
    // The placements decide: entries that disagree with them are removed first, then members left
    // without a region are put into one, and only then can the members be ordered by region.
    for (CompositeInfo& composite : target->composites) {
        const StatePlacement* own = placement_of(composite.id);
        composite.parent = own == nullptr || own->top_level ? top_level : own->parent;
        std::erase_if(composite.members, [&](const std::string& child) { return !belongs_to(child, composite); });
        for (std::size_t i = 0; i < composite.regions.size(); ++i) {
            std::erase_if(composite.regions[i], [&](const std::string& id) {
                if (is_pseudo_or_history_id(id)) return false;
                const StatePlacement* placement = placement_of(id);
                return placement == nullptr || placement->top_level || placement->parent != composite.id ||
                       placement->region != static_cast<std::int32_t>(i);
            });
        }
        fill_missing_regions(composite);
        order_members_by_region(composite);
    }
    // Has to follow the pruning, since a composite may have lost its last member there. One with
    // regions stays, even if those are empty.
    if (drop_empty_composites) {
        std::erase_if(target->composites, [](const CompositeInfo& composite) {
            return composite.members.empty() && composite.regions.empty();
        });
    }
}

}  // namespace diagram::statediag
