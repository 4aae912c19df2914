#include "ui2/core/context.hpp"

#include <algorithm>
#include <tuple>

#include "src/core/context_impl.hpp"
#include "ui2/core/hit_test.hpp"
#include "ui2/core/log.hpp"
#include "util/format_placeholder.hpp"

namespace ui2 {

namespace {

const std::vector<uint32_t>& empty_children() {
    static const std::vector<uint32_t> none;
    return none;
}

template <class Vec, class V>
void erase_first(Vec& v, const V& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

}  // namespace

void detail::reset_layout_scratch(LayoutScratch& scratch) noexcept {
    scratch.order.clear();
    scratch.sizes.clear();
    scratch.count = 0;
}

// ---------------------------------------------------------------- life

UIContext::UIContext() : impl_(std::make_unique<Impl>()) {}

UIContext::~UIContext() {
    if (!impl_) return;
    impl_->alive_token.reset();
    release_trait_storages();
}

UIContext::UIContext(UIContext&& other) noexcept = default;
UIContext& UIContext::operator=(UIContext&& other) noexcept = default;

void UIContext::clear() {
    Impl& s = *impl_;
    const glm::vec2 viewport = s.viewport_size;
    s.elements.clear();
    s.alive.clear();
    s.free_slots.clear();
    s.id_to_index.clear();
    s.name_to_id.clear();
    s.roots.clear();
    std::apply([](auto&... storage) { (storage.clear(), ...); }, s.storages);
    s.popups.clear();
    release_trait_storages();
    s.default_parent = 0;
    s.default_parent_stack.clear();
    s.layout_pending = true;
    s.effective_active_valid = false;
    s.effective_active.clear();
    s.render_list.reset();
    s.render_list_valid = false;
    s.wake_counts = WakeCounts{};
    s.pending_text_inputs = 0;
    detail::reset_layout_scratch(s.full_scratch);
    detail::reset_layout_scratch(s.subtree_scratch);
    s.viewport_size = viewport;
    ++s.structure_version;
    ++s.element_set_version;
}

std::weak_ptr<char> UIContext::alive_token() const { return impl_->alive_token; }

void UIContext::set_services(ContextServices services) { impl_->services = std::move(services); }
ContextServices& UIContext::services() noexcept { return impl_->services; }

// ---------------------------------------------------------------- look-ups

Element* UIContext::find_element(ElementId id) noexcept {
    const size_t i = impl_->index_of(id);
    return i == kNoIndex ? nullptr : &impl_->elements[i];
}
const Element* UIContext::find_element(ElementId id) const noexcept {
    const size_t i = impl_->index_of(id);
    return i == kNoIndex ? nullptr : &impl_->elements[i];
}
bool UIContext::contains(ElementId id) const noexcept { return impl_->index_of(id) != kNoIndex; }
size_t UIContext::index_of(ElementId id) const noexcept { return impl_->index_of(id); }

Element* UIContext::element_at(size_t index) noexcept {
    return impl_->is_live(index) ? &impl_->elements[index] : nullptr;
}
const Element* UIContext::element_at(size_t index) const noexcept {
    return impl_->is_live(index) ? &impl_->elements[index] : nullptr;
}
Element& UIContext::element_at_unchecked(size_t index) noexcept { return impl_->elements[index]; }

Element* UIContext::parent_of(ElementId id) noexcept {
    Element* e = find_element(id);
    return e ? parent_of(*e) : nullptr;
}
Element* UIContext::parent_of(const Element& element) noexcept {
    return impl_->element_at(element.parent);
}

const std::vector<uint32_t>& UIContext::children_of(ElementId id) const noexcept {
    const Element* e = find_element(id);
    return e ? e->children : empty_children();
}

Element* UIContext::find(std::string_view name) noexcept { return find_element(find_id(name)); }

ElementId UIContext::find_id(std::string_view name) const noexcept {
    auto it = impl_->name_to_id.find(std::string(name));
    if (it == impl_->name_to_id.end() || !contains(it->second)) return 0;
    return it->second;
}

ElementId UIContext::find_descendant(ElementId root, std::string_view name) const {
    const Impl& s = *impl_;
    const size_t start = s.index_of(root);
    if (start == kNoIndex) return 0;
    // A subtree never holds more elements than the context; the bound keeps
    // the walk finite even if the links were ever corrupt.
    size_t budget = s.id_to_index.size();
    std::vector<size_t> stack{start};
    while (!stack.empty() && budget > 0) {
        const size_t i = stack.back();
        stack.pop_back();
        if (!s.is_live(i)) continue;
        --budget;
        const Element& e = s.elements[i];
        if (e.name.size() == name.size() && e.name == name) return e.id;
        for (auto it = e.children.rbegin(); it != e.children.rend(); ++it) stack.push_back(*it);
    }
    return 0;
}

bool UIContext::is_ancestor(ElementId ancestor, ElementId id) const noexcept {
    const Impl& s = *impl_;
    const size_t start = s.index_of(id);
    if (start == kNoIndex) return false;
    int64_t p = s.elements[start].parent;
    for (int step = 0; step < 64; ++step) {
        if (p < 0 || static_cast<size_t>(p) >= s.elements.size()) return false;
        const Element& e = s.elements[static_cast<size_t>(p)];
        if (e.id == ancestor && s.is_live(static_cast<size_t>(p))) return true;
        p = e.parent;
    }
    return false;
}

bool UIContext::is_effectively_active(ElementId id) {
    const size_t i = impl_->index_of(id);
    if (i == kNoIndex) return false;
    impl_->refresh_effective_active();
    return i < impl_->effective_active.size() && impl_->effective_active[i] != 0;
}

size_t UIContext::slot_count() const noexcept { return impl_->elements.size(); }
size_t UIContext::element_count() const noexcept { return impl_->id_to_index.size(); }
bool UIContext::empty() const noexcept { return impl_->id_to_index.empty(); }
const std::vector<ElementId>& UIContext::roots() const noexcept { return impl_->roots; }

void UIContext::Impl::refresh_effective_active() {
    if (effective_active_valid) return;
    effective_active.assign(elements.size(), 0);
    std::vector<uint8_t> seen(elements.size(), 0);
    std::vector<std::pair<size_t, bool>> stack;
    for (uint32_t root : roots) {
        const size_t i = index_of(root);
        if (i != kNoIndex) stack.emplace_back(i, true);
    }
    while (!stack.empty()) {
        auto [i, inherited] = stack.back();
        stack.pop_back();
        if (!is_live(i) || seen[i]) continue;
        seen[i] = 1;
        const bool on = inherited && elements[i].active;
        effective_active[i] = on ? 1 : 0;
        for (uint32_t c : elements[i].children) stack.emplace_back(c, on);
    }
    effective_active_valid = true;
}

void UIContext::Impl::ancestor_mark(size_t index) noexcept {
    int64_t p = elements[index].parent;
    // Bounded by the slot count so that a corrupt link cannot spin forever.
    for (size_t steps = 0; p >= 0 && steps <= elements.size(); ++steps) {
        if (!is_live(static_cast<size_t>(p))) return;
        Element& a = elements[static_cast<size_t>(p)];
        a.subtree_layout_dirty = true;
        if (a.dirty & Dirty::LayoutBelow) return;
        a.dirty |= Dirty::LayoutBelow;
        p = a.parent;
    }
}

// ---------------------------------------------------------------- counters

uint32_t UIContext::structure_version() const noexcept { return impl_->structure_version; }
uint32_t UIContext::element_set_version() const noexcept { return impl_->element_set_version; }
uint32_t UIContext::storage_generation() const noexcept { return impl_->storage_generation; }
glm::vec2 UIContext::viewport_size() const noexcept { return impl_->viewport_size; }
uint64_t UIContext::update_count() const noexcept { return impl_->update_count; }
bool UIContext::layout_pending() const noexcept { return impl_->layout_pending; }
uint32_t UIContext::pending_text_inputs() const noexcept { return impl_->pending_text_inputs; }
void UIContext::add_pending_text_input() noexcept { ++impl_->pending_text_inputs; }
void UIContext::release_pending_text_input() noexcept {
    if (impl_->pending_text_inputs > 0) --impl_->pending_text_inputs;
}
void UIContext::invalidate_render_list() noexcept { impl_->invalidate_render_list(); }
bool UIContext::has_popups() const noexcept { return !impl_->popups.empty(); }
PopupManager& UIContext::popups() noexcept { return impl_->popups; }
void UIContext::set_positions_dirty() noexcept { impl_->positions_dirty = true; }

// ---------------------------------------------------------------- tree walks

ElementTreeView UIContext::Impl::tree_view() {
    refresh_effective_active();
    ElementTreeView v;
    v.elements = elements.data();
    v.element_count = elements.size();
    v.alive = alive.data();
    v.alive_count = alive.size();
    v.effective_active = effective_active.data();
    v.effective_active_count = effective_active.size();
    v.id_to_index = &id_to_index;
    v.roots = roots.data();
    v.root_count = roots.size();
    v.max_depth = 64;
    return v;
}

ElementTreeView UIContext::tree_view() { return impl_->tree_view(); }

std::pair<ElementId, ElementId> UIContext::hit_test_both(glm::vec2 point) {
    const ElementTreeView view = impl_->tree_view();
    if (!impl_->services.hit_test_walk) return hit_test_best(view, point);
    const uint64_t packed = impl_->services.hit_test_walk(view, point);
    return {static_cast<ElementId>(packed & 0xFFFFFFFFu), static_cast<ElementId>(packed >> 32)};
}

ElementId UIContext::hit_test(glm::vec2 point, bool interactable_only) {
    const auto both = hit_test_both(point);
    return interactable_only ? both.first : both.second;
}

std::vector<ElementId> UIContext::elements_at(glm::vec2 point, int arg) {
    const ElementTreeView view = impl_->tree_view();
    if (!impl_->services.elements_at_walk) return hit_test_all(view, point, arg != 0);
    return impl_->services.elements_at_walk(view, point, arg);
}

const std::shared_ptr<void>& UIContext::render_commands() {
    Impl& s = *impl_;
    if (!s.render_list_valid) {
        const ElementTreeView view = s.tree_view();
        if (s.services.collect_render_commands) s.services.collect_render_commands(*this, view, s.render_list);
        s.render_list_valid = true;
    }
    return s.render_list;
}

// ---------------------------------------------------------------- text setters

bool UIContext::set_label_text(ElementId id, std::string text) {
    LabelTrait* label = try_trait<LabelTrait>(id);
    if (!label) return false;
    if (label->text != text) {
        label->text = std::move(text);
        mark_dirty(id, Dirty::Layout);
    }
    return true;
}

bool UIContext::set_button_text(ElementId id, std::string_view text) {
    ButtonTrait* button = try_trait<ButtonTrait>(id);
    if (!button) return false;
    if (button->label != text) {
        button->label = std::string(text);
        mark_dirty(id, Dirty::Layout);
    }
    return true;
}

// ---------------------------------------------------------------- creation

void UIContext::Impl::warn_overlay_root(Element& e) {
    if (!e.overlay || (e.once_warnings & kWarnedOverlayOnRoot)) return;
    if (log::enabled(log::Level::Warn)) {
        log::write_text(log::Level::Warn,
                        util::format_with_string(
                            "Element '{}' has overlay=true but no parent (root) -- overlay is a no-op on "
                            "roots (roots never go through layout_overlay_children); use position, or "
                            "create it as an overlay child of a container.",
                            e.name));
    }
    e.once_warnings |= kWarnedOverlayOnRoot;
}

ElementId UIContext::Impl::create(UIContext& /*ctx*/, Element record, ElementId parent) {
    // 1. parent
    ElementId p = parent != 0 ? parent : default_parent;
    size_t parent_index = kNoIndex;
    if (p != 0) {
        parent_index = index_of(p);
        if (parent_index == kNoIndex) {
            log::write_line(log::Level::Error,
                            "UIContext::create: parent {} does not exist (stale/dangling ElementId) -- "
                            "element '{}' NOT created. Re-fetch the parent id after any prior "
                            "create()/destroy() call, or pass InvalidElementId to create as a root "
                            "explicitly.",
                            p, record.name);
            return 0;
        }
    }
    // 2. id
    if (next_id == 0) next_id = 1;
    uint32_t n = next_id;
    uint32_t attempts = 0;
    while (id_to_index.count(n) != 0) {
        n = n == 0xFFFFFFFFu ? 1 : n + 1;
        next_id = n;
        if (++attempts >= max_id_attempts) {
            log::write_line(log::Level::Error, "UIContext::create - ElementId space exhausted, cannot allocate new ID");
            return 0;
        }
    }
    next_id = n + 1;
    record.id = n;
    record.dirty = Dirty::Layout | Dirty::Paint | Dirty::Created;
    // A new element has no children yet; stale indices would break the tree.
    record.children.clear();
    // 3. slot
    size_t i;
    if (!free_slots.empty()) {
        i = free_slots.back();
        free_slots.pop_back();
        elements[i] = std::move(record);
        alive[i] = 1;
    } else {
        if (elements.size() == elements.capacity()) ++storage_generation;
        elements.push_back(std::move(record));
        alive.push_back(1);
        i = elements.size() - 1;
    }
    // 4. id
    id_to_index[n] = i;
    // 5. name
    Element& e = elements[i];
    claim_name(n, e.name);
    // 6. attach
    if (parent_index != kNoIndex) {
        e.parent = static_cast<int32_t>(parent_index);
        // The slot is new or was detached when its element was destroyed:
        // no child list holds it, and a search would make building n
        // children cost n squared.
        elements[parent_index].children.push_back(static_cast<uint32_t>(i));
    } else {
        e.parent = -1;
        roots.push_back(n);
        warn_overlay_root(e);
    }
    // 7, 8
    ancestor_mark(i);
    note_structure_change();
    return n;
}

void UIContext::Impl::claim_name(ElementId id, const std::string& name) {
    if (name.empty()) return;
    auto it = name_to_id.find(name);
    if (it == name_to_id.end()) {
        name_to_id.emplace(name, id);
        return;
    }
    if (it->second != id) {
        log::write_line(log::Level::Warn,
                        "UIContext::create: name collision '{}' -- id {} overrides id {}. find() "
                        "will return new element; old remains alive but unreachable by name.",
                        name, id, it->second);
    }
    it->second = id;
}

void UIContext::set_name(ElementId id, std::string name) {
    Impl& s = *impl_;
    const size_t i = s.index_of(id);
    if (i == kNoIndex) return;
    std::string& current = s.elements[i].name;
    if (current == name) return;
    if (!current.empty()) {
        auto it = s.name_to_id.find(current);
        if (it != s.name_to_id.end() && it->second == id) s.name_to_id.erase(it);
    }
    current = std::move(name);
    s.claim_name(id, s.elements[i].name);
}

ElementId UIContext::create(Element element, ElementId parent) {
    return impl_->create(*this, std::move(element), parent);
}

ElementId UIContext::create(std::string name, ElementId parent) {
    Element e;
    e.name = std::move(name);
    return impl_->create(*this, std::move(e), parent);
}

// ---------------------------------------------------------------- destruction

void UIContext::destroy(ElementId id) {
    Impl& s = *impl_;
    if (s.index_of(id) == kNoIndex) {
        if (id != 0) {
            log::write_line(log::Level::Debug,
                            "UIContext::destroy: element id={} not found (already destroyed or invalid)", id);
        }
        return;
    }
    // Collect the subtree, each element after all of its descendants. A
    // subtree never holds more elements than the context; the bound keeps the
    // walk finite even if the links were ever corrupt.
    std::vector<ElementId> order;
    size_t budget = s.id_to_index.size();
    std::vector<ElementId> stack{id};
    while (!stack.empty() && budget > 0) {
        const ElementId cur = stack.back();
        stack.pop_back();
        const size_t i = s.index_of(cur);
        if (i == kNoIndex) continue;
        --budget;
        order.push_back(cur);
        for (uint32_t c : s.elements[i].children) {
            if (s.is_live(c)) stack.push_back(s.elements[c].id);
        }
    }
    std::reverse(order.begin(), order.end());
    for (ElementId e : order) {
        if (impl_ && impl_->index_of(e) != kNoIndex) impl_->destroy_one(*this, e);
    }
    impl_->note_structure_change();
}

void UIContext::Impl::destroy_one(UIContext& ctx, ElementId id) {
    const size_t i = index_of(id);
    if (i == kNoIndex || !is_live(i)) return;
    // 2. wake bits
    if (elements[i].wake_bits != 0) detail::wake_counts_remove(wake_counts, i, elements[i].wake_bits, elements);
    // 3. parent needs layout
    const int32_t parent = elements[i].parent;
    if (Element* p = element_at(parent)) {
        p->dirty |= Dirty::Layout;
        ancestor_mark(static_cast<size_t>(parent));
    }
    // 4, 5
    detach_from_parent(id);
    remove_root(id);
    // 6. name
    {
        const std::string& name = elements[i].name;
        if (!name.empty()) {
            auto it = name_to_id.find(name);
            if (it != name_to_id.end() && it->second == id) name_to_id.erase(it);
        }
    }
    // 7. id
    id_to_index.erase(id);
    // 8. trait clean-up
    const uint32_t bits = elements[i].trait_bits;
    if (bits & TraitBit<ScrollTrait>::mask) {
        if (ScrollTrait* t = std::get<SparseTraitStorage<ScrollTrait>>(storages).find(i)) t->v_scrollbar = 0;
    }
    if (bits & TraitBit<TextInputTrait>::mask) {
        if (TextInputTrait* t = std::get<SparseTraitStorage<TextInputTrait>>(storages).find(i)) {
            if (t->has_pending_change && pending_text_inputs > 0) --pending_text_inputs;
        }
    }
    if (bits & TraitBit<ScrollbarTrait>::mask) {
        if (ScrollbarTrait* t = std::get<SparseTraitStorage<ScrollbarTrait>>(storages).find(i)) {
            const size_t c = index_of(t->container);
            if (c != kNoIndex) {
                if (ScrollTrait* st = std::get<SparseTraitStorage<ScrollTrait>>(storages).find(c)) {
                    if (st->v_scrollbar == id) st->v_scrollbar = 0;
                    if (st->h_scrollbar == id) st->h_scrollbar = 0;
                }
            }
        }
    }
    if ((bits & TraitBit<TooltipTrait>::mask) && std::get<SparseTraitStorage<TooltipTrait>>(storages).contains(i)) {
        if (services.on_tooltip_destroyed) {
            auto hook = services.on_tooltip_destroyed;  // the hook may replace the services
            hook(ctx, id);
        }
    }
    // 9. destroy callbacks; the slot check stops when a callback cleared the
    // context (or the slot was handed to another element).
    std::vector<std::function<void()>> callbacks = std::move(elements[i].destroy_callbacks);
    elements[i].destroy_callbacks.clear();
    Impl* self = this;
    for (auto& cb : callbacks) {
        if (cb) cb();
        if (!ctx.impl_ || ctx.impl_.get() != self || !is_live(i) || elements[i].id != id) return;
    }
    // 10, 11
    remove_from_storages(i, id);
    free_slots.push_back(i);
}

void UIContext::Impl::remove_from_storages(size_t index, ElementId /*id*/) {
    std::apply([index](auto&... storage) { (storage.erase(index), ...); }, storages);
    alive[index] = 0;
}

void UIContext::destroy_children(ElementId id) {
    const Element* e = find_element(id);
    if (!e || e->children.empty()) return;
    const std::vector<uint32_t> copy = e->children;
    for (uint32_t c : copy) {
        if (impl_->is_live(c)) destroy(impl_->elements[c].id);
    }
}

// ---------------------------------------------------------------- parenting

void UIContext::Impl::attach_child(ElementId child, ElementId parent) {
    const size_t c = index_of(child);
    const size_t p = index_of(parent);
    if (c == kNoIndex || p == kNoIndex) return;
    elements[c].parent = static_cast<int32_t>(p);
    auto& kids = elements[p].children;
    if (std::find(kids.begin(), kids.end(), static_cast<uint32_t>(c)) == kids.end()) {
        kids.push_back(static_cast<uint32_t>(c));
    }
}

void UIContext::Impl::detach_from_parent(ElementId child) {
    const size_t c = index_of(child);
    if (c == kNoIndex) return;
    if (Element* p = element_at(elements[c].parent)) erase_first(p->children, static_cast<uint32_t>(c));
    elements[c].parent = -1;
}

void UIContext::Impl::remove_root(ElementId id) { erase_first(roots, id); }

bool UIContext::set_parent(ElementId child, ElementId new_parent) {
    Impl& s = *impl_;
    const size_t c = s.index_of(child);
    if (c == kNoIndex) return false;
    if (new_parent != 0) {
        if (new_parent == child) {
            log::write_line(log::Level::Warn, "UIContext: cannot parent element {} to itself", child);
            return false;
        }
        // Follow every link up from the new parent: the tree never holds a
        // cycle, so the walk ends at a root; the bound only guards corruption.
        const size_t p = s.index_of(new_parent);
        int64_t at = p == kNoIndex ? -1 : s.elements[p].parent;
        for (size_t steps = 0; at >= 0 && static_cast<size_t>(at) < s.elements.size() &&
                               steps <= s.elements.size();
             ++steps) {
            const Element& a = s.elements[static_cast<size_t>(at)];
            if (a.id == child && s.is_live(static_cast<size_t>(at))) {
                log::write_line(log::Level::Warn, "UIContext: cycle detected, {} is ancestor of {}", child, new_parent);
                return false;
            }
            at = a.parent;
        }
        if (p == kNoIndex) return false;
    }
    const int32_t old_parent = s.elements[c].parent;
    if (Element* op = s.element_at(old_parent)) {
        op->dirty |= Dirty::Layout;
        s.ancestor_mark(static_cast<size_t>(old_parent));
    }
    s.detach_from_parent(child);
    s.remove_root(child);
    if (new_parent != 0) {
        s.attach_child(child, new_parent);
    } else {
        s.elements[c].parent = -1;
        s.roots.push_back(child);
        s.warn_overlay_root(s.elements[c]);
    }
    s.effective_active_valid = false;
    s.layout_pending = true;
    mark_dirty(child, Dirty::Layout);
    return true;
}

void UIContext::move_child(ElementId parent, ElementId child, size_t position) {
    Element* p = find_element(parent);
    const size_t c = index_of(child);
    if (!p || c == kNoIndex) return;
    auto& kids = p->children;
    auto it = std::find(kids.begin(), kids.end(), static_cast<uint32_t>(c));
    if (it == kids.end()) return;
    kids.erase(it);
    const size_t at = std::min(position, kids.size());
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint32_t>(c));
    mark_dirty(parent, Dirty::Layout);
    ++impl_->structure_version;
}

void UIContext::push_default_parent(ElementId id) {
    if (id != 0 && !contains(id)) {
        log::write_line(log::Level::Warn, "UIContext: push_default_parent with invalid id={}", id);
    }
    impl_->default_parent_stack.push_back(impl_->default_parent);
    impl_->default_parent = id;
}

void UIContext::pop_default_parent() {
    auto& stack = impl_->default_parent_stack;
    if (!stack.empty()) {
        impl_->default_parent = stack.back();
        stack.pop_back();
        return;
    }
    log::write_line(log::Level::Warn, "pop_default_parent without matching push");
    impl_->default_parent = 0;
}

void UIContext::set_default_parent(ElementId id) {
    if (!impl_->default_parent_stack.empty()) {
        log::write_line(log::Level::Warn, "set_default_parent called while UIParentScope is active");
    }
    if (id != 0 && !contains(id)) {
        log::write_line(log::Level::Warn, "UIContext: set_default_parent with invalid id={}", id);
    }
    impl_->default_parent = id;
}

ElementId UIContext::default_parent() const noexcept { return impl_->default_parent; }
void UIContext::clear_default_parent() noexcept { impl_->default_parent = 0; }

// ---------------------------------------------------------------- activity

void UIContext::set_active(ElementId id, bool active) {
    const size_t i = index_of(id);
    if (i == kNoIndex) return;
    Impl& s = *impl_;
    if (s.elements[i].active == active) return;
    if (!active && s.elements[i].wake_bits != 0) sleep(i, s.elements[i].wake_bits);
    s.elements[i].active = active;
    s.note_activity_change();
    if (!s.elements[i].layout_excluded) mark_dirty_at(i, Dirty::Layout);
}

void UIContext::toggle_active(ElementId id) {
    if (const Element* e = find_element(id)) set_active(id, !e->active);
}

void UIContext::set_active_by_index(size_t index, bool active) {
    Element* e = element_at(index);
    if (!e || e->active == active) return;
    if (!e->layout_excluded) {
        log::assert_fail("set_active_by_index only for layout_excluded elements");
    }
    e->active = active;
    impl_->note_activity_change();
}

void UIContext::set_visible(ElementId id, bool visible) {
    Element* e = find_element(id);
    if (!e || e->visible == visible) return;
    e->visible = visible;
    impl_->render_list_valid = false;
    e->dirty |= Dirty::Paint;
}

void UIContext::wake(size_t index, uint8_t bits) {
    if (!impl_->is_live(index)) log::assert_fail("wake: index OOB or inactive slot");
    detail::wake_counts_add(impl_->wake_counts, index, bits, impl_->elements);
}

void UIContext::sleep(size_t index, uint8_t bits) {
    if (!impl_->is_live(index)) log::assert_fail("sleep: index OOB or inactive slot");
    detail::wake_counts_remove(impl_->wake_counts, index, bits, impl_->elements);
}

int32_t UIContext::awake_count() const noexcept { return impl_->wake_counts.awake; }
bool UIContext::has_input_awake() const noexcept { return impl_->wake_counts.input_awake != 0; }
bool UIContext::has_animation_awake() const noexcept { return impl_->wake_counts.animation_awake != 0; }

// ---------------------------------------------------------------- storage table

void* UIContext::trait_storage(uint32_t type_id) const noexcept {
    const auto& table = impl_->storage_table;
    return type_id < table.size() ? table[type_id].get() : nullptr;
}

void* UIContext::install_trait_storage(uint32_t type_id, std::shared_ptr<void>&& candidate) {
    auto& table = impl_->storage_table;
    if (table.size() < static_cast<size_t>(type_id) + 1) table.resize(static_cast<size_t>(type_id) + 1);
    if (table[type_id]) return table[type_id].get();
    table[type_id] = std::move(candidate);
    return table[type_id].get();
}

void UIContext::release_trait_storages() {
    auto& table = impl_->storage_table;
    // An object's destructor may look into the table, so each entry is moved
    // out before it is released.
    for (size_t i = 0; i < table.size(); ++i) {
        std::shared_ptr<void> entry = std::move(table[i]);
        entry.reset();
    }
    table.clear();
}

BuiltinTraitStorages& UIContext::builtin_storages() noexcept { return impl_->storages; }
const BuiltinTraitStorages& UIContext::builtin_storages() const noexcept { return impl_->storages; }

}  // namespace ui2
