/*
 * Builds the state of a mixed view from its regions. Each region with a supported diagram is
 * rebuilt on its own as a part, the parts are then placed against each other, and group boxes and
 * cross-region links are computed from the placed parts. The order matters: element maps and
 * indexes refer to positions in the parts list, and groups and links read the final boxes. A
 * failure at any stage discards the whole result and returns the empty state.
 */
#include "app/rebuild/mixed_rebuild.hpp"

#include <exception>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "app/pipeline/status_line.hpp"
#include "app/rebuild/mixed_edges.hpp"
#include "app/rebuild/mixed_placement.hpp"
#include "app/rebuild/mixed_refresh.hpp"
#include "app/rebuild/mixed_state.hpp"
#include "layout/engine_kind.hpp"
#include "model/fields/groups.hpp"
#include "model/fields/regions.hpp"

namespace app::detail {

namespace {

using model::ViewType;

// The upper bound compares enumerator values, so it depends on the declaration order of ViewType:
// a type declared after C4Deployment is refused until this test is widened.
bool has_rebuild_in_part(ViewType type) {
    return type != ViewType::ArchiMateIntroductory && type != ViewType::Custom &&
           static_cast<std::uint8_t>(type) <= static_cast<std::uint8_t>(ViewType::C4Deployment);
}

// The part's share of a rebuilt diagram; the empty part for any other.
MixedPartState part_state_of(DiagramState&& state) {
    return std::visit(
        [](auto&& diagram) -> MixedPartState {
            using Diagram = std::remove_cvref_t<decltype(diagram)>;
            // A type listed here must also be an alternative of MixedPartState. Anything else
            // becomes monostate, which makes rebuild_parts leave the region out.
            if constexpr (std::is_same_v<Diagram, FlowchartFamilyState> || std::is_same_v<Diagram, ClassState> ||
                          std::is_same_v<Diagram, StateDiagramState> || std::is_same_v<Diagram, ErState> ||
                          std::is_same_v<Diagram, C4State>) {
                return std::move(diagram);
            } else {
                return std::monostate{};
            }
        },
        std::move(state));
}

bool stores_position(const model::ViewLayout& layout, const std::string& element_id, bool with_size) {
    const auto entry = layout.nodes.find(element_id);
    return entry != layout.nodes.end() && entry->second.has_position && (!with_size || entry->second.has_size);
}

// An empty region counts as stored, so it does not force a relayout.
bool every_element_stored(const model::View& view, const model::RegionMembers& region, bool with_size) {
    for (const std::string& id : region.member_ids) {
        if (!stores_position(view.layout, id, with_size)) return false;
    }
    return true;
}

// One element without a stored position is enough to lay out the whole view: with 9 of 10
// positions stored, the answer is true. Sizes are not asked for here.
bool needs_relayout(const model::View& view, const std::vector<model::RegionMembers>& regions) {
    for (const model::RegionMembers& region : regions) {
        if (!every_element_stored(view, region, false)) return true;
    }
    return false;
}

// A region whose members are all hidden stays in the list with no ids, so that the result keeps
// the same indexes as the input.
std::vector<model::RegionMembers> without_hidden(std::vector<model::RegionMembers> regions,
                                                 const std::unordered_set<std::string>& hidden) {
    if (hidden.empty()) return regions;
    for (model::RegionMembers& region : regions) {
        std::erase_if(region.member_ids, [&hidden](const std::string& id) { return hidden.contains(id); });
    }
    return regions;
}

// Each element of a shown part to that part's index.
ElementPartIndex part_of_elements(const std::vector<model::RegionMembers>& working, const std::vector<MixedPart>& parts) {
    ElementPartIndex index;
    for (const model::RegionMembers& region : working) {
        const MixedPart* part = nullptr;
        for (const MixedPart& candidate : parts) {
            if (candidate.id == region.region_id) {
                part = &candidate;
                break;
            }
        }
        if (part == nullptr) continue;
        // The index counts parts, not regions, since regions without a diagram have no part. If
        // regions 0 and 2 have parts, region 2's elements map to 1.
        const std::size_t at = static_cast<std::size_t>(part - parts.data());
        for (const std::string& id : region.member_ids) index.insert_or_assign(id, at);
    }
    return index;
}

// The parts that have a diagram, in region order; false when a part's
// rebuild failed.
bool rebuild_parts(const ViewRebuild& rebuild, const model::View& view, const std::vector<model::RegionMembers>& regions,
                   const std::vector<model::RegionMembers>& working, std::vector<MixedPart>& parts) {
    for (std::size_t index = 0; index < working.size(); ++index) {
        const model::RegionMembers& region = working[index];
        if (region.view_type == ViewType::SequenceDiagram || region.member_ids.empty()) continue;
        // Looks at the region with its hidden members, so collapsing a group does not change the
        // mode. A missing size alone gives a full rebuild of the part without making
        // needs_relayout true.
        const ViewRebuildMode mode =
            every_element_stored(view, regions[index], true) ? ViewRebuildMode::restore : ViewRebuildMode::full;
        const model::ResolvedView region_view = model::resolve_region_view(*rebuild.view, region);
        MixedPartState state;
        rebuild_region_state(state, region_view, *rebuild.layout_config, mode, *rebuild.build);
        // The part was built with a copy of the context, but the copy points at the same failure
        // slot, so its failure shows here.
        if (build_has_failure(*rebuild.build)) return false;
        if (std::holds_alternative<std::monostate>(state)) continue;
        parts.push_back(MixedPart{region.region_id, std::move(state), {}});
        // Placement uses the bounds as the part's box and old origin, so they must be filled in
        // before it runs.
        refresh_region_bounds(parts.back());
    }
    return true;
}

}  // namespace

// The result is emptied first and stays empty for an unsupported type or a failed build, so a
// caller does not see an earlier state.
void rebuild_region_state(MixedPartState& result, const model::ResolvedView& region_view,
                          const diagram::layout::LayoutConfig& layout_config, ViewRebuildMode mode,
                          const pipeline::BuildContext& build) {
    result = std::monostate{};
    if (!has_rebuild_in_part(region_view.view_type)) return;
    pipeline::BuildContext own = build;
    pipeline::retarget_build_context(own, diagram_kind_of_block(region_view));
    // Set after the retargeting so that these values hold whatever it assigned. Parts use dagre
    // regardless of the view's engine, which is applied only to the composite.
    own.engine_kind = layout::LayoutEngineKind::dagre;
    own.layout_context = nullptr;
    own.route_pass = false;
    const ViewRebuild part_rebuild(region_view, layout_config, own, mode, nullptr, nullptr);
    DiagramState rebuilt = rebuild_view_of_type(part_rebuild);
    if (build_has_failure(own)) return;
    result = part_state_of(std::move(rebuilt));
}

DiagramState rebuild_mixed_state(const ViewRebuild& rebuild, const model::View& view,
                                 const model::CanonicalDocument& document, const CollapsedGroupKeys* collapsed) {
    const std::vector<model::RegionMembers> regions = model::collect_view_regions(view, document.elements());
    const model::GroupMembers members = model::group_members_by_group(document);
    const std::unordered_set<std::string> hidden = hidden_group_members(document, members, collapsed);
    const std::vector<model::RegionMembers> working = without_hidden(regions, hidden);
    // Decided on the unfiltered regions, so a hidden element without a stored position still
    // triggers a relayout.
    const bool relayout = needs_relayout(view, regions);

    MixedState mixed;
    if (!rebuild_parts(rebuild, view, regions, working, mixed.parts)) return std::monostate{};

    const ElementPartIndex part_of_element = part_of_elements(working, mixed.parts);
    // The maps hold node ids, which placement does not change, so they serve both placement and
    // the later group and link steps.
    const std::vector<ElementNodeMap> maps = element_node_maps(mixed);
    std::optional<LayoutFailure>* slot = rebuild.build->layout_failure;

    StoredLinkRoutes restored;
    // Separates a stage that ran but returned false, as with a pending engine answer, from one the
    // guard reports as failed.
    bool placed = false;
    const std::string engine_name(layout::engine_display_name(rebuild.build->engine_kind));
    if (!run_guarded_stage(slot, engine_name, LayoutStage::engine_layout, [&] {
            placed = place_mixed_regions(mixed.parts, maps, part_of_element, rebuild, relayout, restored);
        }) ||
        !placed) {
        return std::monostate{};
    }
    // Placement moved the boxes inside the parts, so the bounds taken in rebuild_parts are out of
    // date.
    for (MixedPart& part : mixed.parts) refresh_region_bounds(part);

    mixed.groups = build_mixed_group_boxes(view, document, members, mixed, maps, hidden, collapsed);
    const CollapsedGroupMap collapsed_frames = collapsed_group_of_members(mixed.groups, document, members);
    std::vector<MixedLink> links;
    if (!run_guarded_stage(slot, "mixed-composite", LayoutStage::edge_routing, [&] {
            links = compose_cross_region_edges(mixed, maps, part_of_element, rebuild.view->relationships,
                                               collapsed_frames, restored);
        })) {
        return std::monostate{};
    }
    mixed.links = std::move(links);
    return mixed;
}

}  // namespace app::detail
