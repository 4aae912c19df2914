#include "app/rebuild/new_document.hpp"

#include <filesystem>
#include <string>

namespace app {

model::CanonicalDocument make_diagram_document(DiagramEditFormat format, const model::IdGenerator& new_id,
                                               DiagramDocumentKind kind, std::string_view file_name) {
    const bool activity = format == DiagramEditFormat::PlantumlActivity || kind == DiagramDocumentKind::Activity;
    std::string title = std::filesystem::path(file_name).stem().string();
    if (title.empty()) title = activity ? "activity-document" : "flowchart-document";

    model::CanonicalDocument document;
    document.id = new_id(title);
    document.title = title;

    model::View view;
    view.id = new_id(activity ? "activity" : "flowchart");
    view.type = model::ViewType::Generic;
    view.name = activity ? "Activity" : "Flowchart";
    model::insert_or_assign_property(view.properties, "direction", "TB");
    if (activity) model::insert_or_assign_property(view.properties, "puml_subtype", "activity");
    document.add_view(std::move(view));
    return document;
}

}  // namespace app
