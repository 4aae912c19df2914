/*
 * Turns a hierarchical data source into a flat list of visible rows and shows it through a pooled
 * VirtualList, with selection, keyboard control and type-to-search. Node ids are the stable
 * identity; flat_list_ holds the rows in display order and flat_index_ maps an id to its position,
 * and both are rebuilt when expansion or data changes. Selection changes patch the flags in that
 * list and rebind the affected rows, which brings bind_row to dress a pooled element for its
 * current node. Scrolling asked for by keys, search or reveal is parked in pending_scroll_node_
 * until update() runs, so the owner has to call update() regularly.
 */
#include "ui2/containers/tree_view.hpp"

#include <algorithm>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/text_search_model.hpp"
#include "ui2/utf8.hpp"

namespace ui2 {

namespace {

namespace Key {
inline constexpr uint16_t F = 9;
inline constexpr uint16_t Return = 40;
inline constexpr uint16_t Escape = 41;
inline constexpr uint16_t Backspace = 42;
inline constexpr uint16_t Home = 74;
inline constexpr uint16_t PageUp = 75;
inline constexpr uint16_t Delete = 76;
inline constexpr uint16_t End = 77;
inline constexpr uint16_t PageDown = 78;
inline constexpr uint16_t Right = 79;
inline constexpr uint16_t Left = 80;
inline constexpr uint16_t Down = 81;
inline constexpr uint16_t Up = 82;
inline constexpr uint16_t KeypadEnter = 88;
}  // namespace Key

inline constexpr uint8_t kCtrl = 1;
inline constexpr uint8_t kAlt = 4;
inline constexpr int32_t kSearchOverlayZ = 665360;

// Adds a key once, so overlapping branches can consume the same key without leaving duplicates.
void consume(input::ConsumedKeys& consumed, uint16_t key) {
    if (!consumed.contains(key)) consumed.add(key);
}

bool pressed_or_repeated(const input::IUIInputSource& in, uint16_t key) {
    return in.key_pressed(key) || in.key_repeated(key);
}

// Pressed without Ctrl or Alt (Shift allowed).
bool plain_press(const input::IUIInputSource& in, uint16_t key) {
    return in.key_pressed(key) && (in.key_event_modifiers(key) & (kCtrl | kAlt)) == 0;
}

bool plain_press_or_repeat(const input::IUIInputSource& in, uint16_t key) {
    return pressed_or_repeated(in, key) && (in.key_event_modifiers(key) & (kCtrl | kAlt)) == 0;
}

// Finds the slot by its type, or gives null if BuildResult has no such trait. The pointer leads
// into result and lives no longer than it.
template <class T>
std::optional<T>* slot_of(BuildResult& result) {
    std::optional<T>* out = nullptr;
    result.for_each_trait([&out](auto& slot) {
        if constexpr (std::is_same_v<std::decay_t<decltype(slot)>, std::optional<T>>) out = &slot;
    });
    return out;
}

// Sets one bit per trait that is present, so two descriptions can be compared with plain bit
// operations.
uint32_t trait_mask_of(BuildResult& result) {
    uint32_t mask = 0;
    result.for_each_trait([&mask](auto& slot) {
        using T = typename std::decay_t<decltype(slot)>::value_type;
        if (slot) mask |= TraitBit<T>::mask;
    });
    return mask;
}

}  // namespace

TreeView::TreeView(UIContext& ctx, unsigned container_id, TreeDataSource&& data, const TreeViewConfig& config,
                   TreeViewCallbacks&& callbacks)
    : ctx_(&ctx),
      ctx_alive_(ctx.alive_token()),
      container_id_(container_id),
      config_(config),
      data_(std::move(data)),
      callbacks_(std::move(callbacks)) {
    const UITheme& theme = theme_for(ctx, container_id);
    if (config_.row_height <= 0.0f) config_.row_height = theme.tree_view.item_height;
    if (config_.indent <= 0.0f) config_.indent = theme.tree_view.indent_width;
    // Has to come before the list is made, because the list takes its item count from flat_list_.
    rebuild_flat_list();
    VirtualListConfig lc;
    lc.item_count = static_cast<int32_t>(flat_list_.size());
    lc.item_height = config_.row_height;
    lc.spacing = config_.row_spacing;
    lc.overscan = config_.overscan;
    lc.padding_left = config_.padding_left;
    lc.padding_top = config_.padding_top;
    lc.padding_right = config_.padding_right;
    lc.padding_bottom = config_.padding_bottom;
    lc.column_spacing = config_.column_spacing;
    lc.height_mode = ItemHeights::Fixed;
    lc.anchor_scroll = 1;
    lc.row_direction = RowCells::SideBySide;
    lc.measure_timeout = 2.0f;
    lc.item_width = 0.0f;
    list_ = std::make_unique<VirtualList>(ctx, container_id, lc);
    install_vlist_adapter();
    install_keyboard();
}

TreeView::~TreeView() {
    // The context may be destroyed before the tree, and ctx_ then dangles, so it is touched only
    // while the token lives. The key handler captures this and sits on a container that can
    // outlive the tree, hence its removal.
    if (!ctx_alive_.expired()) {
        if (config_.keyboard && ctx_->contains(container_id_) && ctx_->has_trait<KeyHandlerTrait>(container_id_)) {
            ctx_->remove_trait<KeyHandlerTrait>(container_id_);
        }
        if (search_overlay_id_ != 0 && ctx_->contains(search_overlay_id_)) ctx_->destroy(search_overlay_id_);
    }
    list_.reset();
}

// ---- model ----

void TreeView::rebuild_flat_list() {
    const size_t hint = flat_list_.size();
    flat_list_.clear();
    flat_index_.clear();
    flat_index_.reserve(hint);
    // flat_index_ doubles as the visited set: a node is listed right after
    // it is first seen.
    if (data_.roots) {
        for (int root : data_.roots()) flatten_node(root, 0);
    }
    recompute_search_matches();
}

void TreeView::flatten_node(int id, int depth) {
    if (depth >= config_.max_depth) {
        log::write_line(log::Level::Warn, "TreeView: depth {} >= max_depth {} for node {}, skipping subtree", depth,
                        config_.max_depth, id);
        return;
    }
    // The stored position is the one the push_back below is about to fill, so nothing may be
    // appended in between. A node reachable through two parents is stopped here as well as a true
    // cycle, and keeps its first place.
    if (!flat_index_.try_emplace(id, static_cast<unsigned>(flat_list_.size())).second) {
        log::write_line(log::Level::Warn, "TreeView: cycle detected for node {}, skipping", id);
        return;
    }
    const bool kids = data_.has_children ? data_.has_children(id) : false;
    const bool open = kids && expanded_.count(id) != 0;
    // The expanded flag is copied from the set even for a node without children, so it means
    // something only together with has_children.
    flat_list_.push_back({id, depth, kids, expanded_.count(id) != 0, selected_.count(id) != 0});
    if (open && data_.children) {
        for (int child : data_.children(id)) flatten_node(child, depth + 1);
    }
}

void TreeView::sync_item_count() {
    if (list_) list_->set_item_count(static_cast<int>(flat_list_.size()));
}

void TreeView::refresh() {
    rebuild_flat_list();
    sync_item_count();
}

void TreeView::set_data_source(TreeDataSource&& data) {
    // Ids of the old source mean nothing in the new one, so search, expansion, selection and
    // anchor are all dropped before the rebuild. No collapse or selection callback runs for this.
    end_type_to_search();
    data_ = std::move(data);
    expanded_.clear();
    selected_.clear();
    anchor_ = -1;
    refresh();
}

void TreeView::expand(int node) {
    if (!data_.has_children || !data_.has_children(node) || expanded_.count(node)) return;
    expanded_.insert(node);
    // Refreshing before the callback lets on_expand see the new rows already in place.
    refresh();
    if (callbacks_.on_expand) callbacks_.on_expand(node);
}

void TreeView::collapse(int node) {
    // Only this node leaves the set. Descendants that were expanded stay in it, so they come back
    // open when the node is expanded again.
    if (!expanded_.erase(node)) return;
    refresh();
    if (callbacks_.on_collapse) callbacks_.on_collapse(node);
}

void TreeView::toggle(int node) {
    if (expanded_.count(node)) {
        collapse(node);
    } else {
        expand(node);
    }
}

// User input comes through here. With on_toggle set the tree does not change its own expansion;
// the callback's owner decides whether to call toggle, expand or collapse.
void TreeView::request_toggle(int node) {
    if (callbacks_.on_toggle) {
        callbacks_.on_toggle(node);
    } else {
        toggle(node);
    }
}

void TreeView::collapse_all() {
    expanded_.clear();
    refresh();
}

// An explicit stack replaces recursion, and the visited set ends the walk on cyclic data. Nodes
// are expanded regardless of max_depth, which flatten_node still applies to the rows. on_expand is
// not called.
void TreeView::expand_all() {
    if (!data_.has_children || !data_.roots) return;
    std::vector<int> stack = data_.roots();
    std::unordered_set<int> visited;
    visited.reserve(flat_list_.size() + expanded_.size());
    while (!stack.empty()) {
        const int id = stack.back();
        stack.pop_back();
        if (!visited.insert(id).second) continue;
        if (data_.has_children(id)) {
            expanded_.insert(id);
            if (data_.children) {
                for (int child : data_.children(id)) stack.push_back(child);
            }
        }
    }
    refresh();
}

// ---- selection ----

void TreeView::select(int node) {
    // Selecting the sole selected node again is a no-op, so no callback repeats. Otherwise the old
    // selection and the new node both go into the changed list, since the former lose their
    // highlight.
    if (selected_.size() == 1 && selected_.count(node)) return;
    std::vector<int> changed(selected_.begin(), selected_.end());
    selected_.clear();
    selected_.insert(node);
    anchor_ = node;
    changed.push_back(node);
    apply_selection_change(&changed);
}

void TreeView::clear_selection() {
    if (selected_.empty()) return;
    std::vector<int> changed(selected_.begin(), selected_.end());
    selected_.clear();
    anchor_ = -1;
    apply_selection_change(&changed);
}

void TreeView::select_with_modifiers(int node, bool toggle_one, bool extend) {
    if (config_.selection_mode != TreeSelection::Multiple) {
        select(node);
        return;
    }
    // Extending takes precedence over toggling, and without an anchor it falls through to the
    // other two cases.
    if (extend && anchor_ != -1) {
        select_range(anchor_, node);
        return;
    }
    std::vector<int> changed;
    if (toggle_one) {
        // Deselecting a node leaves the anchor where it was; selecting one moves it there.
        if (selected_.erase(node) == 0) {
            selected_.insert(node);
            anchor_ = node;
        }
        changed.push_back(node);
    } else {
        changed.assign(selected_.begin(), selected_.end());
        changed.push_back(node);
        selected_.clear();
        selected_.insert(node);
        anchor_ = node;
    }
    apply_selection_change(&changed);
}

// Replaces the selection with the visible rows between two nodes, in either order. The anchor does
// not move, so repeated extensions pivot on it: from row 5, extending to row 2 selects 2 to 5, and
// then to row 8 selects 5 to 8. If either end is not a visible row, nothing changes.
void TreeView::select_range(int from, int to) {
    const auto a = flat_index_.find(from);
    const auto b = flat_index_.find(to);
    if (a == flat_index_.end() || b == flat_index_.end()) return;
    const unsigned lo = std::min(a->second, b->second);
    const unsigned hi = std::max(a->second, b->second);
    selected_.clear();
    for (unsigned i = lo; i <= hi; ++i) selected_.insert(flat_list_[i].id);
    apply_selection_change(nullptr);
}

void TreeView::select_all() {
    if (config_.selection_mode != TreeSelection::Multiple) return;
    for (const FlatNode& n : flat_list_) selected_.insert(n.id);
    apply_selection_change(nullptr);
}

// Ancestors are not opened here: a node hidden under a collapsed parent is selected, but the
// parked scroll finds no row for it and is dropped. scroll_to_node is the call that opens the
// path.
void TreeView::reveal_and_select(int node) {
    pending_scroll_node_ = node;
    select(node);
}

// A null list means that any flag may have changed, so they are all recomputed. A given list must
// name each node whose state changed, deselected ones included, or their rows keep the old flag.
void TreeView::refresh_selection(const std::vector<int>* changed) {
    if (!list_) return;
    if (!changed) {
        for (FlatNode& n : flat_list_) n.selected = selected_.count(n.id) != 0;
        unbind_rows();
        return;
    }
    if (changed->empty()) return;
    // Rebinding one by one pays off only below the pool size: with 20 pooled rows, 3 changes are
    // rebound singly, while 25 lead to one full rebind.
    const bool few = changed->size() < list_->pool().size();
    for (int id : *changed) {
        const auto it = flat_index_.find(id);
        if (it == flat_index_.end()) continue;
        flat_list_[it->second].selected = selected_.count(id) != 0;
        if (few) list_->force_rebind(static_cast<int>(it->second));
    }
    if (!few) unbind_rows();
}

void TreeView::apply_selection_change(const std::vector<int>* changed) {
    refresh_selection(changed);
    if (callbacks_.on_selection_changed) {
        // The callback may replace callbacks_ or change the selection while it runs, so it works
        // on copies of both.
        const auto callback = callbacks_.on_selection_changed;
        const std::unordered_set<int> copy = selected_;
        callback(copy);
    }
}

// ---- scrolling to a node ----

bool TreeView::find_path(int id, int target, int depth, std::unordered_set<int>& visited, std::vector<int>& path) {
    if (depth > config_.max_depth || !visited.insert(id).second) return false;
    if (id == target) return true;
    if (!data_.children || !data_.has_children || !data_.has_children(id)) return false;
    path.push_back(id);
    for (int child : data_.children(id)) {
        if (find_path(child, target, depth + 1, visited, path)) return true;
    }
    path.pop_back();
    return false;
}

void TreeView::scroll_to_node(int node) {
    if (!list_ || !data_.roots) return;
    std::vector<int> path;
    bool found = false;
    for (int root : data_.roots()) {
        std::unordered_set<int> visited;
        path.clear();
        if (find_path(root, node, 0, visited, path)) {
            found = true;
            break;
        }
    }
    if (!found) {
        const std::vector<int> roots = data_.roots();
        if (std::find(roots.begin(), roots.end(), node) == roots.end()) {
            log::write_line(log::Level::Warn, "TreeView::scroll_to_node: node {} not found in tree", node);
            return;
        }
        path.clear();
    }
    std::vector<int> opened;
    for (int id : path) {
        if (!expanded_.count(id) && data_.has_children && data_.has_children(id)) {
            expanded_.insert(id);
            opened.push_back(id);
        }
    }
    // The whole path is expanded with a single refresh, and the callbacks follow once the rows
    // exist.
    if (!opened.empty()) {
        refresh();
        for (int id : opened) {
            if (callbacks_.on_expand) callbacks_.on_expand(id);
        }
    }
    // Looked up only now, as the refresh moves rows and an on_expand callback may change the tree
    // again.
    const auto it = flat_index_.find(node);
    if (it == flat_index_.end()) {
        log::write_line(log::Level::Warn, "TreeView::scroll_to_node: node {} not in flat_list after expand", node);
        return;
    }
    list_->scroll_to_index(static_cast<int>(it->second), ScrollAlign::Nearest);
}

// ---- rows ----

void TreeView::unbind_rows() {
    if (list_) list_->rebind_all();
}

void TreeView::set_row_template(RowTemplate row_template) {
    if (!list_) return;
    list_->set_create_func([this, row_template = std::move(row_template)](UIContext& ctx, unsigned row) {
        // The template has to run first: the snapshot reads the traits it sets, and install_twisty
        // looks for a cell it creates.
        if (row_template) row_template(ctx, row);
        snapshot_template(row);
        install_twisty(row);
    });
}

void TreeView::set_row_builder(RowBuilder builder) {
    row_builder_ = std::move(builder);
    if (list_) install_vlist_adapter();
}

void TreeView::set_row_binder(RowBinder binder) {
    row_binder_ = std::move(binder);
    if (list_) install_vlist_adapter();
}

void TreeView::install_vlist_adapter() {
    if (!list_) return;
    list_->set_bind_func([this](int index, Element& row) { bind_row(index, row); });
}

// Remembers the traits a freshly made row has, so that a later description
// that leaves a trait out gets the template's record back instead of the
// previous node's.
void TreeView::snapshot_template(unsigned row) {
    RowState& state = rows_[row];
    state.from_template = std::make_unique<BuildResult>();
    const size_t index = ctx_->index_of(row);
    if (index == kNoIndex) return;
    state.from_template->for_each_trait([&](auto& slot) {
        using T = typename std::decay_t<decltype(slot)>::value_type;
        if (const T* t = ctx_->try_trait_at<T>(index)) {
            slot = *t;
            state.template_mask |= TraitBit<T>::mask;
        }
    });
    // This is the click as the template made it, saved before bind_row wraps it.
    if (const ButtonTrait* b = ctx_->try_trait_at<ButtonTrait>(index)) state.base_click = b->on_click;
}

void TreeView::apply_description(unsigned row, BuildResult& result) {
    RowState& state = rows_[row];
    // Taken before the loop below fills empty slots from the template, so description_mask records
    // only what the builder itself supplied.
    const uint32_t mask = trait_mask_of(result);
    if (result.button) state.base_click = result.button->on_click;
    // Traits the previous description set and this one lacks: back to the
    // template's record, or gone.
    const uint32_t stale = state.description_mask & ~mask;
    if (stale != 0) {
        const size_t index = ctx_->index_of(row);
        result.for_each_trait([&](auto& slot) {
            using T = typename std::decay_t<decltype(slot)>::value_type;
            if (!(stale & TraitBit<T>::mask)) return;
            std::optional<T>* kept = state.from_template ? slot_of<T>(*state.from_template) : nullptr;
            if (kept && *kept) {
                slot = **kept;
                if constexpr (std::is_same_v<T, ButtonTrait>) state.base_click = slot->on_click;
            } else if (index != kNoIndex && ctx_->try_trait_at<T>(index)) {
                ctx_->remove_trait_at<T>(index);
                if constexpr (std::is_same_v<T, ButtonTrait>) state.base_click = nullptr;
            }
        });
    }
    state.description_mask = mask;
    Element* e = ctx_->find_element(row);
    if (e) ctx_->update_element(*e, result);
}

// Order matters: the builder's description goes on first, then the indent, which that update would
// overwrite, then the binder, and last the highlight and click wrapper, which act on whatever
// those left. The row is looked up again by id after steps that can move or remove elements.
void TreeView::bind_row(int index, Element& row_ref) {
    if (index < 0 || static_cast<size_t>(index) >= flat_list_.size()) return;
    // A copy, because a builder or binder that changes the tree would rewrite flat_list_ under a
    // reference.
    const FlatNode node = flat_list_[static_cast<size_t>(index)];
    const unsigned r = row_ref.id;
    float base = 0.0f;
    if (row_builder_) {
        BuildResult result = row_builder_(node).build();
        base = result.element.padding.x;
        apply_description(r, result);
    }
    Element* row = ctx_->find_element(r);
    if (!row) return;
    // Assigned rather than added, so a reused row does not accumulate indents. Depth 3 with indent
    // 16 and a described padding of 8 gives 56.
    row->padding.x = static_cast<float>(node.depth) * config_.indent + base;
    if (row_binder_) row_binder_(node, r);
    if (config_.type_to_search && ctx_->has_trait<LabelTrait>(r)) apply_search_highlight(r, node.id);
    row = ctx_->find_element(r);
    if (!row) return;
    if (config_.keyboard) {
        // Focus belongs to the container, which carries the key handler; a focusable row would
        // draw it away.
        row->trait_bits &= ~ElementFlag::Focusable;
        if (ButtonTrait* b = ctx_->try_trait<ButtonTrait>(r)) {
            // Wraps the click of the row's own description, never an earlier wrapper.
            auto it = rows_.find(r);
            std::function<void()> held = it != rows_.end() ? it->second.base_click : b->on_click;
            // A row with no record yet stores its bare click now, so the next bind wraps that and
            // not the wrapper set below.
            if (it == rows_.end()) rows_[r].base_click = held;
            const int id = node.id;
            // Captures the node id, not the index, so the click still selects the right node if
            // rows shift before the next bind. Selection comes before the row's own click.
            b->on_click = [this, id, held = std::move(held)] {
                select(id);
                if (held) held();
            };
        }
    }
    update_twisty(r, node);
}

// Zero stands for no cell: the feature is off, the row is gone, or it has too few children.
unsigned TreeView::twisty_cell_of(unsigned row) const {
    if (config_.twisty_cell < 0) return 0;
    const Element* e = ctx_->find_element(row);
    if (!e || e->children.size() <= static_cast<size_t>(config_.twisty_cell)) return 0;
    const Element* cell = ctx_->element_at(e->children[static_cast<size_t>(config_.twisty_cell)]);
    return cell ? cell->id : 0;
}

void TreeView::install_twisty(unsigned row) {
    if (config_.twisty_cell < 0) return;
    const unsigned cell = twisty_cell_of(row);
    if (cell == 0) {
        log::write_line(log::Level::Warn, "TreeView: the row template has no cell {} for the twisty", config_.twisty_cell);
        return;
    }
    // The handlers capture the row element and not a node, since the row shows different nodes
    // over time; toggle_row works out the node at the click.
    PointerTrait group;
    group.on_click = [this, row] { toggle_row(row); };
    group.on_hover = [this, row] { set_row_hovered(row, true); };
    group.on_hover_end = [this, row] { set_row_hovered(row, false); };
    ctx_->set_trait<PointerTrait>(cell, std::move(group));
    // Inert until update_twisty turns it on for a node that has children.
    if (Element* c = ctx_->find_element(cell)) c->interactable = false;
}

void TreeView::update_twisty(unsigned row, const FlatNode& node) {
    const unsigned cell = twisty_cell_of(row);
    if (cell == 0) return;
    if (Element* c = ctx_->find_element(cell)) c->interactable = node.has_children;
}

void TreeView::toggle_row(unsigned row) {
    if (!list_ || row == 0) return;
    int index = -1;
    for (const RowSlot& slot : list_->pool()) {
        // Finds which list position the row shows at this moment. The bounds check after the loop
        // covers a binding that is older than the last rebuild of flat_list_.
        if (slot.id == row && slot.bound >= 0) index = slot.bound;
    }
    if (index < 0 || static_cast<size_t>(index) >= flat_list_.size()) return;
    const FlatNode& node = flat_list_[static_cast<size_t>(index)];
    if (!node.has_children) return;
    request_toggle(node.id);
}

void TreeView::set_row_hovered(unsigned row, bool hovered) {
    ButtonTrait* b = ctx_->try_trait<ButtonTrait>(row);
    // A disabled button keeps its state, so hovering the cell cannot make it look active.
    if (!b || !b->enabled) return;
    b->state = hovered ? ControlState::Hovered : ControlState::Normal;
}

void TreeView::for_each_bound_row(const std::function<void(unsigned, int)>& f) const {
    if (!list_ || !f) return;
    for (const RowSlot& slot : list_->pool()) {
        if (slot.bound >= 0 && slot.id != 0) f(slot.id, slot.bound);
    }
}

int TreeView::pool_row_count() const { return list_ ? static_cast<int>(list_->pool().size()) : 0; }

// Search ends once the tree is hidden, inactive or behind a modal. The parked scroll is handed
// over before list_->update, so the list can act on it in the same call. It is cleared even when
// the node has no row, so it never fires later by surprise.
void TreeView::update(float dt) {
    if (!list_) return;
    const Element* c = ctx_->find_element(container_id_);
    if (!c || !c->visible || !ctx_->is_effectively_active(container_id_) ||
        ModalStack::is_blocked_by_modal(*ctx_, container_id_)) {
        end_type_to_search();
    }
    if (search_active_) update_search_overlay();
    if (pending_scroll_node_ != -1) {
        const auto it = flat_index_.find(pending_scroll_node_);
        if (it != flat_index_.end()) list_->scroll_to_index(static_cast<int>(it->second), ScrollAlign::Nearest);
        pending_scroll_node_ = -1;
    }
    list_->update(dt);
}

// ---- keyboard ----

void TreeView::install_keyboard() {
    if (!config_.keyboard) return;
    Element* c = ctx_->find_element(container_id_);
    if (!c) return;
    // The container takes focus on behalf of the rows, whose Focusable bit bind_row clears.
    c->interactable = true;
    c->trait_bits |= ElementFlag::Focusable;
    KeyHandlerTrait handler;
    handler.on_key = [this](const input::IUIInputSource& in, input::ConsumedKeys& consumed) { handle_key(in, consumed); };
    handler.on_focus_changed = [this](bool focused) { on_key_focus(focused); };
    ctx_->set_trait<KeyHandlerTrait>(container_id_, std::move(handler));
    ctx_->mark_dirty(container_id_, Dirty::Layout);
}

void TreeView::on_key_focus(bool focused) {
    // Set before the rebind, so a binder that asks about focus gets the new value.
    has_key_focus_ = focused;
    unbind_rows();
    if (!focused) end_type_to_search();
}

// Moves the selection within one of two sequences: the matches while a query is typed, otherwise
// the visible rows. An open search with an empty query still moves through the rows.
void TreeView::navigate(uint16_t key) {
    const bool search_mode = search_active_ && !search_query_.empty();
    const int n = static_cast<int>(search_mode ? search_matches_.size() : flat_list_.size());
    if (n == 0) return;
    int c = -1;
    if (search_mode) {
        const auto it = std::find(search_matches_.begin(), search_matches_.end(), anchor_);
        if (it != search_matches_.end()) c = static_cast<int>(it - search_matches_.begin());
    } else if (const auto it = flat_index_.find(anchor_); it != flat_index_.end()) {
        c = static_cast<int>(it->second);
    }
    int page = 1;
    if (const Element* e = ctx_->find_element(container_id_)) {
        const float step = config_.row_height + config_.row_spacing;
        // A page is the number of whole rows the container holds, at least one: height 300 with
        // rows of 24 and spacing 1 gives 12.
        page = step > 0.0f ? std::max(static_cast<int>(e->computed_size.y / step), 1) : 1;
    }
    int t = 0;
    if (key == Key::Home) {
        t = 0;
    } else if (key == Key::End) {
        t = n - 1;
    } else if (c == -1) {
        // With no current position, upward keys enter from the end and the others from the start.
        t = key == Key::Up || key == Key::PageUp ? n - 1 : 0;
    } else {
        const int d = key == Key::Up ? -1 : key == Key::Down ? 1 : key == Key::PageUp ? -page : page;
        t = c + d;
        // Matches wrap around and rows stop at the ends. The extra + n is there because % keeps
        // the sign in C++: with 5 matches, stepping up from 0 gives -1, then 4.
        t = search_mode ? ((t % n) + n) % n : std::clamp(t, 0, n - 1);
    }
    const int node = search_mode ? search_matches_[static_cast<size_t>(t)] : flat_list_[static_cast<size_t>(t)].id;
    pending_scroll_node_ = node;
    select(node);
}

// Branches run from most to least specific, and the first that applies returns: text composition,
// Escape, query editing, row movement, then keys that act on the anchor row. A key is marked
// consumed before its action runs.
void TreeView::handle_key(const input::IUIInputSource& in, input::ConsumedKeys& consumed) {
    // During composition these keys steer the input method, so they are swallowed without effect;
    // otherwise confirming a candidate would also activate a row.
    if (!in.composition_text().empty()) {
        for (uint16_t k : {Key::Escape, Key::Return, Key::KeypadEnter, Key::Up, Key::Down}) {
            if (pressed_or_repeated(in, k)) consume(consumed, k);
        }
        return;
    }
    // Escape is taken only when it does something here: a modal around the
    // tree still closes on it otherwise.
    if (in.key_pressed(Key::Escape) && (search_active_ || callbacks_.on_escape)) {
        consume(consumed, Key::Escape);
        if (search_active_) {
            end_type_to_search();
        } else {
            // Run from a copy, as the handler may replace callbacks_ while it executes.
            auto on_escape = callbacks_.on_escape;
            on_escape();
        }
        return;
    }
    if (config_.type_to_search) {
        // The modifiers must equal Ctrl exactly, so Ctrl+Shift+F passes through. If a search is
        // already open, its query is kept.
        if (pressed_or_repeated(in, Key::F) && in.key_event_modifiers(Key::F) == kCtrl) {
            consume(consumed, Key::F);
            if (!search_active_) set_search_query(std::string());
            return;
        }
        if (data_.label && !in.text_input().empty()) {
            // Text typed with Ctrl alone is a shortcut, not a query.
            if (!(in.ctrl_down() && !in.alt_down())) {
                // Consumes the keys that may have produced the text, so they do not also act as
                // shortcuts elsewhere. The range takes in Return, Escape and Backspace but ends
                // before the navigation keys, which start at 74.
                for (uint16_t k = 4; k <= 56; ++k) {
                    if (pressed_or_repeated(in, k)) consume(consumed, k);
                }
                set_search_query(search_query_ + in.text_input());
                return;
            }
        }
    }
    if (search_active_) {
        // Swallowed without changing the query, so Delete typed during a search does not reach a
        // handler that would delete something.
        if (pressed_or_repeated(in, Key::Delete)) {
            consume(consumed, Key::Delete);
            return;
        }
        if (pressed_or_repeated(in, Key::Backspace)) {
            consume(consumed, Key::Backspace);
            std::string q;
            if (!(in.key_event_modifiers(Key::Backspace) & kCtrl) && !search_query_.empty()) {
                // Steps back to the start of the last code point, so a multi-byte character goes
                // as a whole: "aé" has 3 bytes, the cut from 2 lands on 1 and "a" remains.
                // Ctrl+Backspace skips this and empties the query, yet search stays open.
                const int cut = utf8_floor_boundary(search_query_, static_cast<int>(search_query_.size()) - 1);
                q = search_query_.substr(0, static_cast<size_t>(cut));
            }
            set_search_query(std::move(q));
            return;
        }
    }
    for (uint16_t k : {Key::Up, Key::Down, Key::Home, Key::End, Key::PageUp, Key::PageDown}) {
        if (plain_press_or_repeat(in, k)) {
            consume(consumed, k);
            navigate(k);
            return;
        }
    }
    // The remaining keys act on the anchor, so it must be a visible row.
    const auto row = flat_index_.find(anchor_);
    if (row == flat_index_.end()) return;
    // With a query that matches nothing, the anchor is a leftover from before, and acting on it
    // would surprise the user.
    if (search_active_ && !search_query_.empty() && search_matches_.empty()) return;
    const unsigned r = row->second;
    const FlatNode f = flat_list_[r];
    const bool right = plain_press_or_repeat(in, Key::Right);
    const bool left = !right && plain_press_or_repeat(in, Key::Left);
    if (right || left) {
        consume(consumed, right ? Key::Right : Key::Left);
        end_type_to_search();
        if (right) {
            if (!f.has_children) return;
            if (!f.expanded) {
                request_toggle(f.id);
            } else if (r + 1 < flat_list_.size() && flat_list_[r + 1].depth > f.depth) {
                const int child = flat_list_[r + 1].id;
                pending_scroll_node_ = child;
                select(child);
            }
            return;
        }
        if (f.has_children && f.expanded) {
            request_toggle(f.id);
            return;
        }
        // Rows are in pre-order, so the nearest earlier row with a smaller depth is the parent.
        // With depths 0, 1, 2, 2, going left from row 3 skips row 2 and lands on row 1.
        for (int i = static_cast<int>(r) - 1; i >= 0; --i) {
            if (flat_list_[static_cast<size_t>(i)].depth < f.depth) {
                const int parent = flat_list_[static_cast<size_t>(i)].id;
                pending_scroll_node_ = parent;
                select(parent);
                return;
            }
        }
        return;
    }
    const bool ret = plain_press(in, Key::Return);
    if (ret || plain_press(in, Key::KeypadEnter)) {
        consume(consumed, ret ? Key::Return : Key::KeypadEnter);
        end_type_to_search();
        // on_activate replaces the default toggle; it does not run in addition to it.
        if (callbacks_.on_activate) {
            callbacks_.on_activate(f.id);
        } else if (f.has_children) {
            request_toggle(f.id);
        }
    }
}

// ---- type-to-search ----

void TreeView::set_search_query(std::string&& query) {
    search_active_ = true;
    search_query_ = std::move(query);
    recompute_search_matches();
    unbind_rows();
    update_search_overlay();
    if (!search_matches_.empty()) {
        pending_scroll_node_ = search_matches_.front();
        select(search_matches_.front());
    }
}

namespace {

bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

// Searches the visible rows, so nodes under a collapsed parent are not found. Matches keep row
// order, which navigate relies on, and each stores the range of its first hit, end exclusive: "me"
// in "ReadMe" gives {4, 6}.
void TreeView::recompute_search_matches() {
    search_matches_.clear();
    search_match_ranges_.clear();
    if (search_query_.empty() || !data_.label) return;
    // ASCII labels against an ASCII folded query need no folding tables:
    // folding ASCII is lowering A-Z, so offsets stay the same.
    const std::string folded_query = utf8_casefold(search_query_);
    const bool ascii_query = is_ascii(folded_query) && !folded_query.empty();
    TextSearchModel engine;
    engine.set_query(search_query_, TextSearchOptions{});
    for (const FlatNode& n : flat_list_) {
        const std::string label = data_.label(n.id);
        if (ascii_query && is_ascii(label)) {
            // Only the label is lowered while comparing, because the query is already folded.
            const auto at = std::search(label.begin(), label.end(), folded_query.begin(), folded_query.end(),
                                        [](char a, char b) { return ascii_lower(a) == b; });
            if (at == label.end()) continue;
            const int start = static_cast<int>(at - label.begin());
            search_matches_.push_back(n.id);
            search_match_ranges_[n.id] = {start, start + static_cast<int>(folded_query.size())};
            continue;
        }
        engine.set_text(label);
        if (engine.count() == 0) continue;
        search_matches_.push_back(n.id);
        const TextMatch first = engine.match_list().front();
        search_match_ranges_[n.id] = {first.start, first.end};
    }
}

void TreeView::end_type_to_search() {
    if (!search_active_) return;
    search_active_ = false;
    search_query_.clear();
    search_matches_.clear();
    search_match_ranges_.clear();
    // Comes after the ranges are cleared, so that bind_row finds none and removes the highlights.
    // The overlay is merely deactivated, and the next search reuses it.
    unbind_rows();
    if (search_overlay_id_ != 0 && ctx_->contains(search_overlay_id_)) ctx_->set_active(search_overlay_id_, false);
}

// Creates the search box on first use and afterwards syncs its width, text and colour. It runs on
// each update while a search is open, so the width and colour steps mark things dirty only on a
// real change.
void TreeView::update_search_overlay() {
    const Element* c = ctx_->find_element(container_id_);
    if (!c) return;
    float width = c->computed_size.x;
    float text_width = 1.0f;
    if (width > 1.0f) {
        // Takes off the 8 of padding on each side: a container 240 wide leaves 224 for text. A
        // container not laid out yet counts as 1 wide, and a later update corrects it.
        text_width = std::max(width - 16.0f, 1.0f);
    } else {
        width = 1.0f;
    }
    const UITheme& theme = theme_for(*ctx_, container_id_);
    if (search_overlay_id_ == 0 || !ctx_->contains(search_overlay_id_)) {
        ElementBuilder b;
        b.name("tree_speed_search")
            .width(Size::fit())
            .height(Size::fixed(config_.row_height))
            .max_width(width)
            .z_order(kSearchOverlayZ)
            .opacity(1.0f)
            .panel_color(theme.color_bg_popup)
            .border(1.0f, theme.color_accent)
            .padding(glm::vec4{8.0f, 0.0f, 8.0f, 0.0f})
            .text("Search...")
            .text_style(TextStyle{style_family(theme.ui_font), TextFace::Regular, theme.font_size_normal,
                                  theme.color_text_primary})
            .label_max_width(text_width);
        BuildResult result = b.build();
        if (result.label) result.label->line_spacing = 1.2f;
        AnchorToElementTrait anchor;
        anchor.target = container_id_;
        anchor.side = AnchorSide::Above;
        // The negative gap cancels the box's own height, so it lies over the top of the container
        // instead of above it.
        anchor.gap = -config_.row_height;
        result.anchor = std::move(anchor);
        // Parented outside the container, so it does not go away with it; the destructor destroys
        // it by this id.
        search_overlay_id_ = ctx_->create_element(std::move(result), ctx_->default_parent());
    } else if (LabelTrait* label = ctx_->try_trait<LabelTrait>(search_overlay_id_);
               label && label->max_width != text_width) {
        label->max_width = text_width;
        if (Element* o = ctx_->find_element(search_overlay_id_)) o->max_width = width;
        ctx_->mark_dirty(search_overlay_id_, Dirty::Layout);
    }
    std::string text;
    if (search_query_.empty()) {
        text = "Search...";
    } else if (search_matches_.empty()) {
        text = search_query_ + "  (no matches)";
    } else {
        text = search_query_ + "  (" + std::to_string(search_matches_.size()) + ")";
    }
    ctx_->set_label_text(search_overlay_id_, std::move(text));
    if (LabelTrait* label = ctx_->try_trait<LabelTrait>(search_overlay_id_)) {
        const glm::vec4 colour = !search_query_.empty() && search_matches_.empty() ? theme.color_accent_danger
                                                                                   : theme.color_text_primary;
        if (label->style.color != colour) {
            label->style.color = colour;
            ctx_->mark_dirty(search_overlay_id_, Dirty::Paint);
        }
    }
    ctx_->set_active(search_overlay_id_, true);
}

// Marks the node's first match in the row's label. Pooled rows carry spans over from the previous
// node, so a node without a match has them cleared.
void TreeView::apply_search_highlight(unsigned row, int node) {
    LabelTrait* label = ctx_->try_trait<LabelTrait>(row);
    if (!label) return;
    const auto it = search_match_ranges_.find(node);
    if (it != search_match_ranges_.end()) {
        const glm::vec4 w = theme_for(*ctx_, container_id_).color_accent_warning;
        const glm::vec4 colour{w.r, w.g, w.b, 0.35f};
        // An identical span is left alone, which spares a repaint when a rebind changes nothing.
        if (label->rich_spans.size() == 1 && label->rich_spans[0].start == it->second.first &&
            label->rich_spans[0].end == it->second.second && label->rich_spans[0].background == colour) {
            return;
        }
        text::RichTextSpan span;
        span.start = it->second.first;
        span.end = it->second.second;
        span.background = colour;
        label->rich_spans.assign(1, span);
        ctx_->mark_dirty(row, Dirty::Paint);
    } else if (!label->rich_spans.empty()) {
        label->rich_spans.clear();
        ctx_->mark_dirty(row, Dirty::Paint);
    }
}

}  // namespace ui2
