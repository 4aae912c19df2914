/*
 * Creates new diagram documents: a bare one with a title and a single view, and a starter activity
 * diagram as YAML text. The starter builds on the bare document, applies a fixed batch of edits to
 * it and writes the outcome, so a failure in reading, editing or writing surfaces as an exception.
 */
#include "app/rebuild/new_document.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "model/canonical_yaml.hpp"
#include "model/id_allocator.hpp"

namespace app {

model::CanonicalDocument make_diagram_document(DiagramEditFormat format, const model::IdGenerator& new_id,
                                               DiagramDocumentKind kind, std::string_view file_name) {
    // Either the format or the kind is enough to make the document an activity.
    const bool activity = format == DiagramEditFormat::PlantumlActivity || kind == DiagramDocumentKind::Activity;
    // The title is the file name without folder and last extension, so "notes/flow.yaml" gives
    // "flow". An empty name falls back to a default.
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

namespace app {

// Nodes come before the edges that name them, giving the chain begin, action, finish.
std::string starter_activity_document_yaml() {
    // The starter flow goes through the same reader and batch as every other
    // flow edit, so a new document passes their rules.
    const model::command::DiagramEditReading reading = model::command::read_diagram_edit_commands(
        R"([{"op":"add_node","id":"begin","role":"start","label":""},)"
        R"({"op":"add_node","id":"action","role":"action","label":"Action"},)"
        R"({"op":"add_node","id":"finish","role":"stop","label":""},)"
        R"({"op":"add_edge","id":"enter","source":"begin","target":"action"},)"
        R"({"op":"add_edge","id":"leave","source":"action","target":"finish"}])");
    if (!reading.error.empty()) throw std::runtime_error(reading.error);

    const model::CanonicalDocument empty;
    const model::IdGenerator new_id = model::make_id_generator(empty, nullptr);
    // The YAML format does not mark an activity by itself, so the kind argument is what sets the
    // activity subtype here.
    const model::CanonicalDocument document =
        make_diagram_document(DiagramEditFormat::KorvaneYaml, new_id, DiagramDocumentKind::Activity, "Activity");
    // The same id generator serves both the document and the edits.
    DiagramEditOutcome outcome =
        apply_diagram_edit(document, document.views().front().id, DiagramEditFormat::KorvaneYaml, reading.commands, new_id);
    if (!outcome.error.empty()) throw std::runtime_error(outcome.error);
    const model::CanonicalWriteResult written = model::write_canonical_yaml(outcome.document);
    if (!written.ok) throw std::runtime_error(written.message);
    return written.text;
}

}  // namespace app
