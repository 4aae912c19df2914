#pragma once

// New project folders made from a list of documents.

#include <string>
#include <string_view>
#include <vector>

#include "app/project/project_manifest.hpp"

namespace app::storage {
class IStorageBackend;
}

namespace app::project {

// One document of a new project; the path is relative to "src/".
struct NewProjectFile {
    std::string path;
    std::string content;
};

// Lower-case ASCII letters and digits kept, every other run of bytes one
// "-" (none leading or trailing); "project" when nothing is left.
std::string project_folder_name(std::string_view display_name);

// Creates a new folder below parent (the folder name of display_name, or
// that name with "-1", "-2", ... while something of that name exists; an
// existing folder is never written into), its hidden folder and manifest,
// and each file under "src/" through the backend. On failure everything
// written is removed again and `message` says what failed; `root` is set
// either way.
ValidatedManifest create_project_with_files(const std::string& parent, std::string_view display_name,
                                            const std::vector<NewProjectFile>& files, int notation,
                                            storage::IStorageBackend& backend);

}  // namespace app::project
