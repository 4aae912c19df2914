#pragma once

// A fresh reading of a diagram's text merged into one view of the canonical
// document: elements keep their ids by import name, relationships by kind
// and ends, members by content, signature or place; tags, stored layout and
// the elements the text does not describe stay.

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/edits/merge_members.hpp"
#include "model/bridge/flow_import_names.hpp"
#include "model/canonical_document.hpp"
#include "model/edits/merge_remap.hpp"
#include "model/id_allocator.hpp"

namespace app {

struct ReadingMergeReport {
    std::unordered_map<std::string, std::string> import_ids;  // import name -> canonical element id
    std::unordered_set<std::string> removed_ids;               // canonical elements the merge removed
    std::vector<std::string> notes;                            // not filled by this merge
    std::int32_t added_count = 0;
    std::int32_t removed_count = 0;
    std::int32_t updated_count = 0;
    std::int32_t relationship_count = 0;
};

// Fresh element id -> its member id map.
using MemberRenames = std::unordered_map<std::string, MemberIdMap>;

// The view types whose readings merge into their view.
bool merges_reading_into_view(model::ViewType type) noexcept;

// Merges the first view of fresh into the view of the document; an unknown
// view or a reading without a view changes nothing. reserved_ids are never
// given to new elements or relationships (the shared model's ids).
ReadingMergeReport merge_reading_into_view(const model::CanonicalDocument& fresh, model::CanonicalDocument& document,
                                           const std::string& view_id, std::uint64_t time_ms, std::mt19937& random,
                                           std::span<const std::string> reserved_ids);

// Every id of the document and the reserved ids, gathered on first use, so
// that a merge which adds no element does not fold them all.
class MergeIdAllocator {
public:
    MergeIdAllocator(const model::CanonicalDocument& document, std::span<const std::string> reserved)
        : document_(&document), reserved_(reserved) {}
    model::IdAllocator& get();

private:
    const model::CanonicalDocument* document_;
    std::span<const std::string> reserved_;
    std::optional<model::IdAllocator> ids_;
};

// The element step: matched elements follow the text (keeping id and tags),
// the others are added under new ids.
void merge_imported_elements(model::CanonicalDocument& document, model::View& view,
                             const model::CanonicalDocument& fresh, const model::View& fresh_view,
                             const model_bridge::ImportNameIndex& index, std::uint64_t time_ms,
                             std::mt19937& random, ReadingMergeReport& report, MemberRenames& renames,
                             MergeIdAllocator& ids);

// What views other than the one given list: their element and relationship
// ids, and the ends of those relationships. A merge leaves these in the document.
struct OtherViewIds {
    std::unordered_set<std::string> elements;
    std::unordered_set<std::string> relationships;
};
OtherViewIds ids_listed_by_other_views(const model::CanonicalDocument& document, const model::View& view);

// Rebuilds the view's relationships from the fresh view, handing old ids
// back by (kind, source, target); returns fresh relationship id -> canonical id.
IdMap rebuild_view_relationships(model::CanonicalDocument& document, model::View& view,
                                 const model::CanonicalDocument& fresh, const model::View& fresh_view,
                                 const IdMap& element_ids, ReadingMergeReport& report,
                                 std::span<const std::string> reserved_ids);

}  // namespace app
