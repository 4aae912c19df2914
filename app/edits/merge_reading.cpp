/*
 * Merges a freshly read document into one view of the existing document, so that elements
 * recognised by their import name keep their canonical ids. Elements are updated or added first,
 * then the relationships are rebuilt from the resulting id map, elements gone from the reading are
 * dropped, and the view takes over the reading's order, properties and statements. Those
 * statements arrive with fresh ids, so the last steps translate them. The report gathers the
 * import name to id table that the later steps depend on, along with the counts.
 */
#include "app/edits/merge_reading.hpp"

#include <algorithm>

#include "model/c4/c4_kind_mapping.hpp"
#include "model/edits/group_order.hpp"
#include "model/fields/statement_owner.hpp"

namespace app {

namespace {

// An empty name counts as none, and an element without a name is skipped by the merge.
const std::string* fresh_import_name(const model::Element& element) {
    const std::string* name = model::find_property_value(element.properties, "import_name");
    return name != nullptr && !name->empty() ? name : nullptr;
}

// The canonical id a fresh element took, or null when it took no part.
const std::string* merged_id_of(const model::CanonicalDocument& fresh, const std::string& fresh_id,
                                const ReadingMergeReport& report) {
    const model::Element* element = fresh.find_element(fresh_id);
    const std::string* name = element != nullptr ? fresh_import_name(*element) : nullptr;
    if (name == nullptr) return nullptr;
    const auto found = report.import_ids.find(*name);
    return found == report.import_ids.end() ? nullptr : &found->second;
}

// The view's imported elements whose names the reading no longer holds, in
// view order.
std::vector<std::string> stale_elements(const model::View& view, const model::CanonicalDocument& fresh,
                                        const model::View& fresh_view, const model_bridge::ImportNameIndex& index) {
    // The views point at strings inside fresh, which is not changed while this set lives.
    std::unordered_set<std::string_view> names;
    names.reserve(fresh_view.element_ids.size());
    for (const std::string& id : fresh_view.element_ids) {
        const model::Element* element = fresh.find_element(id);
        if (const std::string* name = element != nullptr ? fresh_import_name(*element) : nullptr) names.insert(*name);
    }
    std::vector<std::string> stale;
    for (const std::string& id : view.element_ids) {
        const auto name = index.import_name_by_element.find(id);
        // An element for which the index has no import name is never stale, so one that did not
        // come from a reading stays in the view.
        if (name != index.import_name_by_element.end() && names.count(name->second) == 0) stale.push_back(id);
    }
    return stale;
}

// Drops the stale elements from the view and its layout, and from the
// document unless another view still uses them.
void remove_stale_elements(model::CanonicalDocument& document, model::View& view,
                           const std::vector<std::string>& stale, ReadingMergeReport& report) {
    if (stale.empty()) return;
    // The set makes an id listed twice count once in removed_count.
    const std::unordered_set<std::string> gone(stale.begin(), stale.end());
    report.removed_count += static_cast<std::int32_t>(gone.size());
    const OtherViewIds shared = ids_listed_by_other_views(document, view);
    std::unordered_set<std::string> removed;
    for (const std::string& id : gone) {
        view.layout.nodes.erase(id);
        // removed_count counts what leaves the view, removed_ids what leaves the document. With A
        // and B stale and B also listed by another view, the count is 2 and removed_ids gains A
        // alone.
        if (shared.elements.count(id) == 0) removed.insert(id);
    }
    document.remove_elements(removed);
    report.removed_ids.insert(removed.begin(), removed.end());
    std::erase_if(view.element_ids, [&](const std::string& id) { return gone.count(id) != 0; });
}

// Member renames move the part keys of element statements; owners are still
// fresh ids here.
void rename_member_parts(model::View& view, const MemberRenames& renames) {
    if (renames.empty()) return;
    auto rename = [&](model::TriviaAnchor& anchor) {
        // The same owner text could belong to a statement of another family, whose parts are not
        // member ids.
        if (model::statement_owner_family(anchor.target) != model::StatementOwnerFamily::element) return;
        const auto owner = renames.find(anchor.owner);
        if (owner == renames.end()) return;
        remap_id(anchor.part, owner->second);
    };
    for (model::ViewTrivia& trivia : view.trivia) rename(trivia.anchor);
    for (model::StatementPlacement& placement : view.placements) rename(placement.statement);
}

}  // namespace

// Built on the first call, so a merge that adds no element skips the scan of the document. The
// scan is not repeated, so ids given out afterwards have to come from this allocator for it to
// know them. The reserved ids are held back from the start.
model::IdAllocator& MergeIdAllocator::get() {
    if (!ids_) {
        ids_.emplace(model::IdAllocator::from_document(*document_));
        for (const std::string& id : reserved_) ids_->reserve(id);
    }
    return *ids_;
}

bool merges_reading_into_view(model::ViewType type) noexcept {
    return model::is_c4_view_type(type) || type == model::ViewType::ClassDiagram ||
           type == model::ViewType::ERDiagram || type == model::ViewType::StateDiagram;
}

namespace {

constexpr std::string_view kMemberListKeys[] = {"members", "attributes"};

// The kept properties become the reading's, with the reconciled member
// lists; values already equal are left in place.
void adopt_properties(model::PropertyMap& kept, const model::PropertyMap& read, const model::PropertyMap& lists) {
    // Erasing goes through the returned iterator, as the erased one is no longer valid.
    for (auto it = kept.begin(); it != kept.end();) {
        if (read.find(it->first) == read.end()) {
            it = kept.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [key, value] : read) {
        const auto list = lists.find(key);
        // The reading's text of a member list carries fresh member ids, while the entry in lists
        // is the same list with its ids reconciled, so that one takes precedence.
        const std::string& wanted = list != lists.end() ? list->second : value;
        const auto held = kept.find(key);
        if (held == kept.end()) {
            kept.emplace(key, wanted);
        } else if (held->second != wanted) {
            held->second = wanted;
        }
    }
}

}  // namespace

// Walks the fresh view in its order. An element whose import name the index knows is updated in
// place under its own id; another is copied in with a new id and appended to the view. Either way
// report.import_ids gains the entry through which merged_id_of later finds the canonical id.
void merge_imported_elements(model::CanonicalDocument& document, model::View& view,
                             const model::CanonicalDocument& fresh, const model::View& fresh_view,
                             const model_bridge::ImportNameIndex& index, std::uint64_t time_ms,
                             std::mt19937& random, ReadingMergeReport& report, MemberRenames& renames,
                             MergeIdAllocator& ids) {
    for (const std::string& fresh_id : fresh_view.element_ids) {
        const model::Element* read = fresh.find_element(fresh_id);
        if (read == nullptr) continue;
        const std::string* name = fresh_import_name(*read);
        if (name == nullptr) continue;

        const auto matched = index.element_by_import_name.find(*name);
        // An index entry whose element the document does not have gives null too, and the element
        // is then added as new.
        model::Element* kept =
            matched == index.element_by_import_name.end() ? nullptr : document.find_mutable_element(matched->second);
        if (kept != nullptr) {
            // Reconciling rewrites only member lists whose text changed.
            model::Element working;
            // working carries just the member lists whose text differs. A list left out equals the
            // kept one, so adopt_properties finds nothing to write for it.
            for (const std::string_view key : kMemberListKeys) {
                const std::string* text = model::find_property_value(read->properties, key);
                if (text != nullptr && *text != model::find_property(kept->properties, key))
                    working.properties.emplace(std::string(key), *text);
            }
            // Has to run before adopt_properties, which overwrites the old lists that the
            // reconciling compares with. The entry is keyed by the fresh id, because the
            // statements still name their owners that way when the renames are applied.
            renames.try_emplace(fresh_id, working.properties.empty()
                                              ? MemberIdMap{}
                                              : reconcile_member_ids(*kept, working, time_ms, random));
            // Fields are taken over one by one so that the id, and whatever else is not named
            // here, stays as the document has it.
            kept->name = read->name;
            adopt_properties(kept->properties, read->properties, working.properties);
            kept->kind = read->kind;
            kept->description = read->description;
            kept->icon = read->icon;
            kept->colour = read->colour;
            kept->technology = read->technology;
            ++report.updated_count;
            report.import_ids.insert_or_assign(*name, kept->id);
            continue;
        }
        model::Element added = *read;
        // The import name stands in when the element has no display name; it cannot be empty, as
        // fresh_import_name has checked that.
        added.id = ids.get().allocate(!read->name.empty() ? std::string_view(read->name) : std::string_view(*name),
                                "element");
        // Copied out because the next line moves the element away.
        const std::string id = added.id;
        document.add_element(std::move(added));
        view.element_ids.push_back(id);
        report.import_ids.insert_or_assign(*name, id);
        ++report.added_count;
    }
}

ReadingMergeReport merge_reading_into_view(const model::CanonicalDocument& fresh, model::CanonicalDocument& document,
                                           const std::string& view_id, std::uint64_t time_ms, std::mt19937& random,
                                           std::span<const std::string> reserved_ids) {
    ReadingMergeReport report;
    model::View* view = document.find_mutable_view(view_id);
    // An unknown view id or a reading without views changes nothing and returns an empty report.
    // Of a reading with several views, the first is used.
    if (view == nullptr || fresh.views().empty()) return report;
    const model::View& fresh_view = fresh.views().front();

    const model_bridge::ImportNameIndex index = model_bridge::import_name_index(document, *view);
    // Worked out from the view and index as they were before the merge, and acted on after the
    // relationships are rebuilt.
    const std::vector<std::string> stale = stale_elements(*view, fresh, fresh_view, index);
    MergeIdAllocator ids(document, reserved_ids);

    MemberRenames renames;
    merge_imported_elements(document, *view, fresh, fresh_view, index, time_ms, random, report, renames, ids);

    // The canonical id of each fresh element, null for one that took no part.
    std::vector<const std::string*> merged_ids;
    // The pointers lead into report.import_ids, so its entries must not be erased before
    // reading_order has been filled. The vector stays parallel to fresh_view.element_ids, with
    // null keeping the place of a skipped element.
    merged_ids.reserve(fresh_view.element_ids.size());
    IdMapPair id_maps;
    id_maps.elements.reserve(fresh_view.element_ids.size());
    for (const std::string& fresh_id : fresh_view.element_ids) {
        const std::string* id = merged_id_of(fresh, fresh_id, report);
        merged_ids.push_back(id);
        // Fresh ids without a canonical counterpart are left out of the map instead of being
        // mapped to something empty.
        if (id != nullptr) id_maps.elements.try_emplace(fresh_id, *id);
    }
    id_maps.relationships =
        rebuild_view_relationships(document, *view, fresh, fresh_view, id_maps.elements, report, reserved_ids);
    remove_stale_elements(document, *view, stale, report);

    std::vector<std::string> reading_order;
    reading_order.reserve(fresh_view.element_ids.size());
    for (const std::string* id : merged_ids) {
        // If the reading lists B, an unnamed element and A, the order passed on is the canonical
        // ids of B and A.
        if (id != nullptr) reading_order.push_back(*id);
    }
    order_view_elements(*view, reading_order);

    // The text owns these parts of the view.
    view->properties = fresh_view.properties;
    view->type = fresh_view.type;
    view->trivia = fresh_view.trivia;
    view->placements = fresh_view.placements;
    view->raw_directives = fresh_view.raw_directives;
    // The statements just copied still carry fresh ids. Member parts go first, because renames is
    // keyed by fresh element ids and would find no owner once remap_statement_ids has replaced
    // them.
    rename_member_parts(*view, renames);
    remap_statement_ids(*view, id_maps);
    remap_note_links(document, *view, id_maps);
    return report;
}

}  // namespace app
