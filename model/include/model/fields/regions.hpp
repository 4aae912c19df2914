#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace model {

// One block of a Mixed view: its region and the elements assigned to it by
// "region_id".
struct RegionMembers {
    std::string region_id;
    ViewType view_type = ViewType::Generic;
    std::vector<std::string> member_ids;

    bool operator==(const RegionMembers&) const = default;
};

bool is_block_view_type(ViewType type);
// "block_generic", "block_c4", "block_class", "block_er", "block_state",
// else "block_<number>".
std::string block_region_id(ViewType type);

// The view's regions in list order (the first entry of an id wins), each
// with the elements of the range that name it.
std::vector<RegionMembers> collect_view_regions(const View& view, std::span<const Element> elements);

// The part of a resolved Mixed view that belongs to one region; relationships
// that cross regions belong to none.
ResolvedView resolve_region_view(const ResolvedView& whole, const RegionMembers& region);

bool region_has_other_members(std::span<const Element> elements, std::string_view region_id,
                              const std::unordered_set<std::string>& excluded);

}  // namespace model
