#pragma once

// The defaults of new documents in a project: notations and their file
// extensions, the blank canonical document, and which project folders are
// kept out of the document tree.

#include <optional>
#include <string>
#include <string_view>

#include "app/project/project_file_store.hpp"
#include "model/canonical_document.hpp"

namespace app::project {

// ".mmd" for 1 (Mermaid), ".puml" for 2 (PlantUML), ".yaml" otherwise.
std::string_view extension_for_notation(int notation) noexcept;
// "mermaid", "plantuml" or "yaml", as a manifest names the notation.
std::string_view notation_name(int notation) noexcept;
// 1 for ".mmd", 2 for ".puml", 0 otherwise (exact comparison).
int notation_for_extension(std::string_view extension) noexcept;

struct DefaultDocument {
    std::string extension;
    std::string text;
};

// "graph TD\n" for Mermaid, "@startuml\n@enduml\n" for PlantUML, else the
// canonical YAML of a blank Generic document.
DefaultDocument default_document_for_notation(int notation);

// A new document holding one view of the type and nothing else.
model::CanonicalDocument make_blank_canonical_document(model::ViewType type);

// The nearest folder at or above `folder` that holds ".korvane/project.yaml";
// none when no ancestor does.
std::optional<std::string> find_project_root(std::string_view folder);

// The folder itself when no project encloses it, else the folder that holds
// the outermost enclosing project root.
std::string folder_outside_projects(std::string_view folder);

// ".korvane", the model folder or the dependencies folder, or below one of
// them; the path is project-relative with forward slashes.
bool is_hidden_project_path(std::string_view relative_path, const model::DeclaredLayout& layout) noexcept;

}  // namespace app::project
