/*
 * Turns the contents of a model into legend rows, and adds two helpers for callers that place new
 * nodes or lay out boundaries. Rows come out in a fixed order: element kinds by enum code,
 * boundary kinds by enum code, element and boundary tags, one row for relationships, then
 * relationship tags. A kind gets one row however many records use it. The model is only read, so
 * the rows have to be built again after it changes.
 */
#include "diagram/c4/c4_legend.hpp"

#include <algorithm>

#include "diagram/c4/c4_texts.hpp"

namespace diagram::c4 {

namespace {

// The first non-empty legend text of a record of the kind.
template <class Record, class Kind>
std::string_view first_legend_text(const std::vector<Record>& records, Kind kind) {
    for (const Record& record : records) {
        if (record.kind == kind && !record.style.legend_text.empty()) return record.style.legend_text;
    }
    return {};
}

void append_tag_rows(const C4DiagramModel& model, bool relationship_tags, std::vector<C4LegendEntry>& out) {
    // Tag styles live in the plantuml data, so a model without it gets no tag rows.
    if (!model.plantuml) return;
    const std::vector<C4TagStyle>& styles = model.plantuml->tag_styles;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const C4TagStyle& style = styles[i];
        // The flag splits the styles between two calls: true keeps only the rel scope and false
        // keeps the others, so no style is listed twice.
        if ((style.scope == C4TagScope::rel) != relationship_tags) continue;
        if (style.scope == C4TagScope::element_style || style.scope == C4TagScope::boundary_style) continue;
        if (!tag_style_in_use(model, style)) continue;
        C4LegendEntry entry;
        entry.is_tag = true;
        // The index counts positions in tag_styles, not in the rows. If style 0 is skipped and
        // style 1 is kept, the row stores 1.
        entry.tag_index = i;
        if (!style.style.legend_text.empty()) entry.label = style.style.legend_text;
        else entry.label = style.scope == C4TagScope::boundary ? style.name + " boundary" : style.name;
        out.push_back(std::move(entry));
    }
}

}  // namespace

std::vector<C4LegendEntry> legend_entries(const C4DiagramModel& model) {
    std::vector<C4LegendEntry> out;
    // The loop trusts the enum to hold the macro kinds at codes 0 to 24. Kinds with higher codes
    // get no row here.
    constexpr int kMacroKinds = 25;  // Person to InfrastructureNodeExt
    for (int code = 0; code < kMacroKinds; ++code) {
        const auto kind = static_cast<structure::C4ElementKind>(code);
        if (std::none_of(model.elements.begin(), model.elements.end(),
                         [&](const C4Element& e) { return e.kind == kind; }))
            continue;
        C4LegendEntry entry;
        entry.is_element = true;
        entry.element_kind = kind;
        // The first non-empty text in model order wins, and differing texts on later records of
        // the same kind are ignored.
        const std::string_view text = first_legend_text(model.elements, kind);
        entry.label = text.empty() ? element_kind_display_name(kind) : text;
        out.push_back(std::move(entry));
    }
    for (int code = 0; code < structure::kC4BoundaryKindCount; ++code) {
        const auto kind = static_cast<structure::C4BoundaryKind>(code);
        if (std::none_of(model.boundaries.begin(), model.boundaries.end(),
                         [&](const C4Boundary& b) { return b.kind == kind; }))
            continue;
        C4LegendEntry entry;
        entry.is_boundary = true;
        entry.boundary_kind = kind;
        const std::string_view text = first_legend_text(model.boundaries, kind);
        entry.label = text.empty() ? boundary_kind_display_name(kind) : text;
        out.push_back(std::move(entry));
    }
    append_tag_rows(model, false, out);
    if (!model.relationships.empty()) {
        C4LegendEntry entry;
        entry.is_relationship = true;
        entry.label = "Relationship";
        out.push_back(std::move(entry));
    }
    append_tag_rows(model, true, out);
    return out;
}

std::string next_free_node_alias(const C4DiagramModel& model) {
    for (std::size_t n = 1;; ++n) {
        // Elements and boundaries share one set of aliases, so both are searched. With C4Node1 an
        // element and C4Node2 a boundary the result is C4Node3. Nothing is reserved: a second call
        // before the node is added returns the same alias.
        std::string alias = "C4Node" + std::to_string(n);
        if (!model.find_element(alias) && !model.find_boundary(alias)) return alias;
    }
}

layout::LayoutConfig layout_config_with_c4_spacing(const layout::LayoutConfig& config, const C4LayoutConfig& c4) {
    // Starting from a copy keeps every setting other than the three subgraph distances as the
    // caller had it.
    layout::LayoutConfig out = config;
    out.subgraph_padding = c4.boundary_padding;
    out.subgraph_label_band = c4.boundary_header_height;
    out.subgraph_top_padding = c4.boundary_content_gap;
    return out;
}

}  // namespace diagram::c4
