#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/project/project_file_store.hpp"

namespace app::project {

inline constexpr int newest_schema_version = 2;

// The parsed ".korvane/project.yaml".
struct ProjectManifest {
    int schema_version = 1;
    std::string id;
    std::string name;
    std::vector<std::string> documents;
    model::DeclaredLayout layout;
    std::string default_view;  // project-relative path; empty when none
    // Keys this reader does not know, as YAML text, in file order: written
    // back unchanged.
    std::vector<std::pair<std::string, std::string>> other_fields;

    // Moves the first listed entry equal to old_path, and the default view
    // when it names old_path (also when the list does not hold it, so that
    // no stale default is left). True when anything changed.
    bool rename_document(const std::string& old_path, const std::string& new_path);
};

struct ValidatedManifest {
    bool ok = false;
    ProjectManifest manifest;
    std::string message;  // empty when ok
    std::string root;     // set by project creation: the new project's folder
};

// Empty when the text is not a manifest; never throws.
std::optional<ProjectManifest> try_parse_manifest(std::string_view yaml);
ValidatedManifest check_manifest_schema(std::string_view yaml);
std::string manifest_to_yaml(const ProjectManifest& manifest);

// Empty when valid: three distinct safe relative folders, none inside ".korvane".
std::string layout_error(const model::DeclaredLayout& layout);
// Throw std::runtime_error with the validation message.
model::DeclaredLayout require_valid_layout(const model::DeclaredLayout& layout);
model::DeclaredLayout require_valid_layout(const model::ProjectFileStore& store);

struct UnlistedDocuments {
    std::vector<std::string> unlisted;  // on disk, not in the list
    std::vector<std::string> missing;   // in the list, not on disk
};

// Diagram and Markdown files below root, skipping ".korvane", the model and
// dependencies folders and nested projects. Both lists sorted.
UnlistedDocuments find_unlisted_documents(const std::vector<std::string>& documents, const std::string& root,
                                          const model::DeclaredLayout& layout);

}  // namespace app::project
