/*
 * Keeps the text layouts of C4 elements and boundaries in tables keyed by alias, so that text laid
 * out during placement can be used again. move_text_layouts empties the placement tables into them
 * and stores, beside an element's text, the inputs it was made from. refresh_element_layouts
 * compares those inputs with the current model, style, font key and box size, and lays the text
 * out again where they differ. copy_labels_by_edge turns labels held by relationship index into a
 * table by edge id.
 */
#include "diagram/layout/c4_text_layouts.hpp"

#include <unordered_set>
#include <utility>

#include "diagram/layout/c4_measure.hpp"

namespace diagram::layout::c4 {

namespace {

namespace dc4 = diagram::c4;

// The inputs the entry was laid out from are still those of the element.
bool made_from(const dc4::C4ElementTextLayout& layout, const dc4::C4Element& element, glm::vec2 size,
               std::uint16_t style_code, const std::uint32_t (&font_key)[2]) {
    // Sizes are compared exactly, so even the smallest change of a box forces a new layout. An
    // input that shapes the text but is not compared here would leave a stale layout in use, and
    // whatever is compared must also be stored by move_text_layouts.
    return layout.size.x == size.x && layout.size.y == size.y && layout.kind == element.kind &&
           layout.technology == element.techn && layout.label_text == element.label &&
           layout.description == element.descr && layout.properties == element.properties &&
           layout.tags == element.tags && layout.style_code == style_code && layout.font_key[0] == font_key[0] &&
           layout.font_key[1] == font_key[1];
}

}  // namespace

void move_text_layouts(C4PlacementTables& tables, const dc4::C4DiagramModel& model, const MetricsFn& metrics,
                       C4ElementLayoutTable& element_layouts, C4BoundaryLayoutTable& boundary_layouts) {
    std::uint32_t font_key[2];
    detail::font_key_of(metrics, font_key);
    const std::uint16_t style_code = dc4::header_style_of(model).code();
    element_layouts.reserve(tables.elements.size());
    std::unordered_set<std::string_view> done;
    for (const dc4::C4Element& element : model.elements) {
        // The first element with an alias wins. A repeat would find the placement already emptied
        // by the exchanges below and overwrite good text with blank layouts.
        if (!done.insert(element.alias).second) continue;
        const auto placed = tables.elements.find(element.alias);
        if (placed == tables.elements.end()) continue;
        C4ElementPlacement& from = placed->second;
        dc4::C4ElementTextLayout& to = element_layouts[element.alias];
        to.header() = std::exchange(from.header, {});
        to.label() = std::exchange(from.label, {});
        to.body() = std::exchange(from.body, {});
        to.size = {from.box.width, from.box.height};
        to.kind = element.kind;
        to.technology = element.techn;
        to.label_text = element.label;
        to.description = element.descr;
        to.properties = element.properties;
        to.tags = element.tags;
        to.style_code = style_code;
        to.font_key[0] = font_key[0];
        to.font_key[1] = font_key[1];
    }
    for (auto& [alias, placement] : tables.boundaries) {
        // The negated comparison skips a NaN height along with zero and negative ones. Such a
        // boundary gets no entry.
        if (!(placement.header.text.height > 0.0f)) continue;
        boundary_layouts[alias] = std::exchange(placement.header, {});
    }
}

void refresh_element_layouts(const std::unordered_map<std::uint32_t, NodeBox>& node_boxes,
                             const std::unordered_map<std::string, std::uint32_t>& node_ids_by_name,
                             const dc4::C4DiagramModel& model, const dc4::C4LayoutConfig& config,
                             const MetricsFn& metrics, C4ElementLayoutTable& element_layouts) {
    std::uint32_t font_key[2];
    detail::font_key_of(metrics, font_key);
    const std::uint16_t style_code = dc4::header_style_of(model).code();
    for (const dc4::C4Element& element : model.elements) {
        const auto id = node_ids_by_name.find(element.alias);
        if (id == node_ids_by_name.end()) continue;
        const auto box = node_boxes.find(id->second);
        // An element without a box of positive size keeps whatever entry it already has.
        if (box == node_boxes.end() || !(box->second.width > 0.0f) || !(box->second.height > 0.0f)) continue;
        const glm::vec2 size{box->second.width, box->second.height};
        const auto known = element_layouts.find(element.alias);
        if (known != element_layouts.end() && made_from(known->second, element, size, style_code, font_key)) continue;
        element_layouts[element.alias] =
            detail::compute_element_layout_in_box(element, style_code, config, metrics, size);
    }
}

void copy_labels_by_edge(const std::unordered_map<std::uint32_t, std::uint32_t>& relationship_of_edge,
                         const dc4::C4RelationshipLabel* labels, std::size_t count,
                         std::unordered_map<std::uint32_t, dc4::C4RelationshipLabel>& out) {
    for (const auto& [edge, index] : relationship_of_edge) {
        // An index at or past count has no label in the array, so that edge is left out and an
        // entry already in `out` stays as it was.
        if (index < count) out[edge] = labels[index];
    }
}

}  // namespace diagram::layout::c4
