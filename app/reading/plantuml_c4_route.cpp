// The C4 rows of the PlantUML route: C4-PlantUML text read, bridged into a
// C4 view and adopted as PlantUML.

#include "app/reading/read_text.hpp"

#include "diagram/c4/c4_plantuml_reader.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "model/bridge/c4_bridge.hpp"
#include "model/import/import_builder.hpp"

namespace app {

namespace {

using diagram::DiagramType;

// C4Context is the fallback as well as the value for the plain context type, so a type from
// outside this family would silently become a context view.
model::ViewType plantuml_c4_view_type(DiagramType type) noexcept {
    switch (type) {
        case DiagramType::PlantumlC4Container: return model::ViewType::C4Container;
        case DiagramType::PlantumlC4Component: return model::ViewType::C4Component;
        case DiagramType::PlantumlC4Dynamic: return model::ViewType::C4Dynamic;
        case DiagramType::PlantumlC4Deployment: return model::ViewType::C4Deployment;
        default: return model::ViewType::C4Context;
    }
}

// The kept directive lines become the view's raw directives, under the
// names their statements are keyed by.
void adopt_plantuml_directives(model::CanonicalDocument& document, const diagram::c4::C4DiagramModel& model) {
    // Both the property and the directives belong to the first view, so a document without views
    // is left unchanged.
    if (document.views().empty()) return;
    model::View& view = document.mutable_views().front();
    model::insert_or_assign_property(view.properties, "puml_subtype", "plantuml");
    // Earlier entries are dropped first, so the list matches header_entries exactly, in order.
    view.raw_directives.clear();
    view.raw_directives.reserve(model.header_entries.size());
    for (const diagram::c4::C4HeaderEntry& entry : model.header_entries) {
        view.raw_directives.push_back({entry.key, entry.text, diagram::text::Dialect::plantuml});
    }
}

}  // namespace

// Follows the same path as the Mermaid C4 reader: parse, bridge, store the directives, install,
// then map the lines.
void read_plantuml_c4_text(DiagramType kind, const std::string& text, const ReadingOptions& options,
                           std::mt19937& random, std::span<const int> line_origins, TextReading& reading,
                           const diagram::parser::LineIndex* lines) {
    namespace pp = diagram::parser::plantuml;
    pp::C4PlantUmlParseResult parsed = pp::parse_c4_plantuml(text, line_origins);
    reading.diagnostics.insert(reading.diagnostics.end(), parsed.errors.begin(), parsed.errors.end());
    // The errors have been copied by now. On this early return the reading gets no document, and
    // its kind stays as the caller left it.
    if (!pp::c4_reading_ok(parsed)) return;

    const model::ImportContext context{options.preferred_name, options.ids_in_use, options.created_ms};
    std::vector<std::string> relationship_ids;
    model::CanonicalDocument document = model_bridge::c4_diagram_to_model(
        parsed.model, context, random, plantuml_c4_view_type(kind), &relationship_ids);
    adopt_plantuml_directives(document, parsed.model);

    diagram::text::StatementKeyMap keys;
    keys.spans = std::move(parsed.statements);
    // Must come before install_and_adopt, which copies reading.kind into the adoption input.
    reading.kind = kind;
    // The format is passed explicitly here, whereas the Mermaid readers rely on the parameter's
    // default.
    install_and_adopt(reading, std::move(document), std::move(keys), parsed.comments, text, lines, line_origins,
                      relationship_ids, options, TargetTextFormat::PlantUml);
    // The parser counts lines from 1 and the reading from 0; to_line_index_map takes one off each
    // key.
    reading.element_lines = to_line_index_map(parsed.line_owners);
    reading.relationship_lines = to_line_index_map(parsed.relationship_lines);
}

}  // namespace app
