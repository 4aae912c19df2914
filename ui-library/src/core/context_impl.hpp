/*
 * Keeps the whole state of a context in parallel slots: a record in elements and its flag in alive
 * share one index, and id_to_index leads from an id to that index. Callers resolve an id first,
 * check that the slot is live, then touch the record. The vector may grow, so a pointer or
 * reference to a record is good just until the next element is added. The note_ methods reset
 * cached results and raise version counters after a change.
 */
#pragma once

// Private state of UIContext.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui2/core/context.hpp"

namespace ui2 {

struct UIContext::Impl {
    std::shared_ptr<char> alive_token = std::make_shared<char>(0);
    std::vector<Element> elements;
    std::vector<uint8_t> alive;
    std::vector<size_t> free_slots;
    std::unordered_map<uint32_t, size_t> id_to_index;
    std::unordered_map<std::string, uint32_t> name_to_id;
    std::vector<uint32_t> roots;
    uint32_t next_id = 1;
    uint32_t max_id_attempts = 0xFFFFFFFEu;
    uint32_t storage_generation = 0;
    glm::vec2 viewport_size{800.0f, 600.0f};
    bool layout_pending = true;
    bool positions_dirty = false;
    uint32_t structure_version = 0;
    uint32_t element_set_version = 0;
    uint32_t default_parent = 0;
    std::vector<uint32_t> default_parent_stack;
    WakeCounts wake_counts;
    uint32_t pending_text_inputs = 0;
    uint64_t update_count = 0;
    PopupManager popups;
    ContextServices services;
    BuiltinTraitStorages storages;
    std::vector<std::shared_ptr<void>> storage_table;
    std::vector<uint8_t> effective_active;
    bool effective_active_valid = false;
    MeasureFunc measure_func_;
    uint32_t layout_pass_value = 0;
    LayoutScratch full_scratch;
    LayoutScratch subtree_scratch;
    std::shared_ptr<void> render_list;
    bool render_list_valid = false;

    // Id 0 means no element and gives kNoIndex without a lookup, as does an id that is not in the
    // map.
    size_t index_of(ElementId id) const noexcept {
        if (id == 0) return kNoIndex;
        auto it = id_to_index.find(id);
        return it == id_to_index.end() ? kNoIndex : it->second;
    }
    bool is_live(size_t index) const noexcept { return index < alive.size() && alive[index] != 0; }
    // Takes a signed index so that a parent link can be passed as it stands: a negative link, a
    // slot past the end and a dead slot all give null.
    Element* element_at(int64_t index) noexcept {
        if (index < 0 || !is_live(static_cast<size_t>(index))) return nullptr;
        return &elements[static_cast<size_t>(index)];
    }

    ElementId create(UIContext& ctx, Element record, ElementId parent);
    void destroy_one(UIContext& ctx, ElementId id);
    void remove_from_storages(size_t index, ElementId id);
    void attach_child(ElementId child, ElementId parent);
    void detach_from_parent(ElementId child);
    void remove_root(ElementId id);
    void warn_overlay_root(Element& e);
    // Makes the element's name find it; a name in use is taken over with a warning.
    void claim_name(ElementId id, const std::string& name);

    // Marks every ancestor of the element at index as having a descendant
    // that needs layout; the element itself is not touched.
    void ancestor_mark(size_t index) noexcept;
    void refresh_effective_active();
    ElementTreeView tree_view();

    void note_structure_change() noexcept {
        layout_pending = true;
        effective_active_valid = false;
        render_list_valid = false;
        ++structure_version;
        ++element_set_version;
    }
    // Unlike a structure change, this neither requests a layout nor raises element_set_version,
    // since the set of elements is the same.
    void note_activity_change() noexcept {
        ++structure_version;
        effective_active_valid = false;
        render_list_valid = false;
    }
    void invalidate_render_list() noexcept { render_list_valid = false; }

    PresentationMarks* presentation_marks() const noexcept;
};

}  // namespace ui2
