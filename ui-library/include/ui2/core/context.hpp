#pragma once

// The retained element tree of one window.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/anchoring.hpp"
#include "ui2/core/build_result.hpp"
#include "ui2/core/context_services.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/element.hpp"
#include "ui2/core/sparse_trait_storage.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {

struct UITheme;

class UIContext {
public:
    struct Impl;

    UIContext();
    ~UIContext();
    UIContext(UIContext&& other) noexcept;
    UIContext& operator=(UIContext&& other) noexcept;
    UIContext(const UIContext&) = delete;
    UIContext& operator=(const UIContext&) = delete;

    // Empties the tree; ids are not reused afterwards and the viewport stays.
    void clear();
    std::weak_ptr<char> alive_token() const;

    // Services of other parts of the library (layout pass, popups, renderer).
    void set_services(ContextServices services);
    ContextServices& services() noexcept;

    // ---- look-ups
    Element* find_element(ElementId id) noexcept;
    const Element* find_element(ElementId id) const noexcept;
    bool contains(ElementId id) const noexcept;
    size_t index_of(ElementId id) const noexcept;
    Element* element_at(size_t index) noexcept;
    const Element* element_at(size_t index) const noexcept;
    Element& element_at_unchecked(size_t index) noexcept;
    Element* parent_of(ElementId id) noexcept;
    Element* parent_of(const Element& element) noexcept;
    const std::vector<uint32_t>& children_of(ElementId id) const noexcept;
    Element* find(std::string_view name) noexcept;
    ElementId find_id(std::string_view name) const noexcept;
    ElementId find_descendant(ElementId root, std::string_view name) const;
    bool is_ancestor(ElementId ancestor, ElementId id) const noexcept;
    bool is_effectively_active(ElementId id);
    size_t slot_count() const noexcept;
    size_t element_count() const noexcept;
    bool empty() const noexcept;
    const std::vector<ElementId>& roots() const noexcept;

    // ---- counters and small state
    uint32_t structure_version() const noexcept;
    uint32_t element_set_version() const noexcept;
    uint32_t storage_generation() const noexcept;
    glm::vec2 viewport_size() const noexcept;
    uint64_t update_count() const noexcept;
    bool layout_pending() const noexcept;
    uint32_t pending_text_inputs() const noexcept;
    void add_pending_text_input() noexcept;
    void release_pending_text_input() noexcept;
    void invalidate_render_list() noexcept;
    bool has_popups() const noexcept;
    PopupManager& popups() noexcept;
    // Replaces the context's theme record (created with its defaults on first use).
    void set_theme(const UITheme& theme);
    // Positions changed outside the layout pass: popups and anchors follow.
    void set_positions_dirty() noexcept;

    // ---- tree walks for other subsystems
    ElementTreeView tree_view();
    ElementId hit_test(glm::vec2 point, bool interactable_only);
    // {topmost interactable, topmost of any kind}
    std::pair<ElementId, ElementId> hit_test_both(glm::vec2 point);
    // Visible elements under the point, highest computed_z first; a non-zero
    // arg keeps only interactable ones.
    std::vector<ElementId> elements_at(glm::vec2 point, int arg);
    // The cached render command list, rebuilt when stale; its type is the
    // renderer's.
    const std::shared_ptr<void>& render_commands();

    // ---- label and button text
    bool set_label_text(ElementId id, std::string text);
    bool set_button_text(ElementId id, std::string_view text);

    // ---- creation and destruction
    ElementId create(Element element, ElementId parent);
    ElementId create(std::string name, ElementId parent);
    // Creates the element of a built description with its traits, runs its
    // creation hook and applies the input gates of enclosing scopes.
    ElementId create_element(BuildResult&& result, ElementId parent);
    // Applies a description to an existing element in place: corner radii,
    // interactable, opacity, padding, the panel style when the result has
    // one, and every trait the result carries; then its after-build hook.
    // Traits the result lacks stay on the element.
    void update_element(Element& target, BuildResult& result);
    ElementId create(ElementBuilder&& builder, ElementId parent);
    void destroy(ElementId id);
    void destroy_children(ElementId id);
    // Renames a live element; find() then finds it by the new name only.
    void set_name(ElementId id, std::string name);

    // ---- parenting and the default parent
    bool set_parent(ElementId child, ElementId new_parent);
    void move_child(ElementId parent, ElementId child, size_t position);
    void push_default_parent(ElementId id);
    void pop_default_parent();
    void set_default_parent(ElementId id);
    ElementId default_parent() const noexcept;
    void clear_default_parent() noexcept;

    // ---- activity, visibility, wake bits
    void set_active(ElementId id, bool active);
    void toggle_active(ElementId id);
    void set_active_by_index(size_t index, bool active);
    void set_visible(ElementId id, bool visible);
    void wake(size_t index, uint8_t bits);
    void sleep(size_t index, uint8_t bits);
    int32_t awake_count() const noexcept;
    bool has_input_awake() const noexcept;
    bool has_animation_awake() const noexcept;

    // ---- dirty flags and the layout update
    void mark_dirty(ElementId id, DirtyFlags flags);
    void mark_dirty_at(size_t index, DirtyFlags flags);
    void request_repaint();
    void update_layout();
    void set_viewport_size(glm::vec2 size);
    void invalidate_all_layout();
    void bump_structure_version() noexcept;
    void layout_subtree_at_size(ElementId id, glm::vec2 inner_size);
    void set_measure_func(MeasureFunc func);
    const MeasureFunc& measure_func() const noexcept;

    // ---- anchored satellites and subtree moves
    // Places every satellite against its target; true when one moved.
    bool update_anchors();
    // The tail point of a placed satellite; nothing without a valid placement.
    std::optional<AnchorTailPoint> anchor_tail_point(ElementId satellite);
    // Moves the computed positions of the element's descendants (not the
    // element itself); the bars of scrolled_container stay in place.
    void shift_subtree_positions(size_t index, glm::vec2 delta, ElementId scrolled_container, int depth);
    // The thumbs of a container's scrollbars after its offset changed.
    void sync_scrollbars(ElementId container);
    // Fades idle auto-hiding scrollbars; dt in seconds.
    void fade_scrollbars(float dt);

    // ---- per-type objects by type id
    void* trait_storage(uint32_t type_id) const noexcept;
    void* install_trait_storage(uint32_t type_id, std::shared_ptr<void>&& candidate);
    void release_trait_storages();

    // ---- built-in traits
    BuiltinTraitStorages& builtin_storages() noexcept;
    const BuiltinTraitStorages& builtin_storages() const noexcept;

    template <BuiltinTrait T>
    SparseTraitStorage<T>& storage() noexcept {
        return std::get<SparseTraitStorage<T>>(builtin_storages());
    }
    template <BuiltinTrait T>
    const SparseTraitStorage<T>& storage() const noexcept {
        return std::get<SparseTraitStorage<T>>(builtin_storages());
    }

    template <BuiltinTrait T> T& trait(ElementId id);
    template <BuiltinTrait T> const T& trait(ElementId id) const;
    template <BuiltinTrait T> T* try_trait(ElementId id) noexcept;
    template <BuiltinTrait T> const T* try_trait(ElementId id) const noexcept;
    template <BuiltinTrait T> bool has_trait(ElementId id) const noexcept;
    template <BuiltinTrait T> T* try_trait_at(size_t index) noexcept;
    template <BuiltinTrait T> const T* try_trait_at(size_t index) const noexcept;
    template <BuiltinTrait T> void remove_trait(ElementId id);
    template <BuiltinTrait T> void remove_trait_at(size_t index);
    // Insert or replace; the id must name an element (else an assertion).
    template <BuiltinTrait T> T& set_trait(ElementId id, T&& record);
    // The index must name a live slot; it is not checked.
    template <BuiltinTrait T> T& set_trait_at(size_t index, T&& record);
    // Insert only: asserts when the element already has a record.
    template <BuiltinTrait T> T& add_trait(ElementId id, T&& record);
    template <BuiltinTrait T> T& add_trait_at(size_t index, T&& record);

    Impl& impl() noexcept { return *impl_; }
    const Impl& impl() const noexcept { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Makes an id the default parent for the lifetime of the scope.
class UIParentScope {
public:
    UIParentScope(UIContext& context, ElementId parent) : context_(context) {
        context_.push_default_parent(parent);
    }
    ~UIParentScope() { context_.pop_default_parent(); }
    UIParentScope(const UIParentScope&) = delete;
    UIParentScope& operator=(const UIParentScope&) = delete;

private:
    UIContext& context_;
};

}  // namespace ui2

#include "ui2/core/context_template_impl.hpp"
