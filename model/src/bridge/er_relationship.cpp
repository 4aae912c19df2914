/*
 * Translates entity-relationship values between stored text and typed form, and builds the diagram
 * graph of an ER model. The name functions reverse the parsers for the words they know, and the
 * source marker lengths are set only once the graph is built.
 */
#include "model/bridge/er_relationship.hpp"

#include "diagram/layout/marker_lengths.hpp"
#include "diagram/mermaid/er_writer.hpp"

namespace app::model_bridge {

ErCardinality parse_er_cardinality(std::string_view text) noexcept {
    if (text == "md_parent") return {model::Cardinality::ExactlyOne, 0};
    // Unknown text falls back to ExactlyOne with regular set to 1, so it is not written back as
    // md_parent.
    return {model::parse_cardinality(text).value_or(model::Cardinality::ExactlyOne), 1};
}

std::string er_cardinality_name(ErCardinality value) {
    if (value.regular == 0) return "md_parent";
    return model::cardinality_name(value.cardinality);
}

model::LineStyle parse_er_line_style(std::string_view text) noexcept {
    return text == "Dashed" ? model::LineStyle::Dashed : model::LineStyle::Solid;
}

std::string er_line_style_name(model::LineStyle style) {
    if (style == model::LineStyle::Solid) return "Solid";
    if (style == model::LineStyle::Dashed) return "Dashed";
    return {};
}

diagram::DiagramGraph er_diagram_graph(const diagram::erdiag::ErDiagramModel& model) {
    diagram::DiagramGraph graph = diagram::erdiag::build_er_graph(model);
    diagram::layout::set_er_source_marker_lengths(model, graph);
    return graph;
}

}  // namespace app::model_bridge
