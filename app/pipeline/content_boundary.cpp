/*
 * Decides which files a document's links may lead to. content_boundary_for picks a boundary from
 * where the source document lives, and ContentBoundary::allows tests a target against it. Project
 * boundaries compare resolved filesystem paths, while shared ones accept only listed paths. The
 * boundary's allowed list is a view into AppState, so a boundary must not be kept beyond the state
 * it was made from.
 */
#include "app/pipeline/content_boundary.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

// Both paths are resolved through symlinks as far as they exist, and an error on either one
// refuses the target. With root /a/b, the target /a/c/x becomes ../c/x and is refused, while
// /a/b/x becomes x and passes. The root itself gives "." and passes too.
bool inside_root(std::string_view root, std::string_view target) {
    std::error_code error;
    const fs::path canonical_root = fs::weakly_canonical(fs::path(root), error);
    if (error) return false;
    const fs::path canonical_target = fs::weakly_canonical(fs::path(target), error);
    if (error) return false;
    const fs::path relative = canonical_target.lexically_relative(canonical_root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

bool ContentBoundary::allows(std::string_view target) const {
    switch (kind) {
        case BoundaryKind::none:
            return true;
        case BoundaryKind::project:
            return inside_root(root, target);
        case BoundaryKind::shared: {
            // Normalising is purely textual, so /s/a/../b.md is looked up as /s/b.md. List entries
            // are compared as stored and have to be in that same form to match.
            const std::string normal = fs::path(target).lexically_normal().generic_string();
            return std::find(allowed.begin(), allowed.end(), normal) != allowed.end();
        }
    }
    return false;
}

ContentBoundary content_boundary_for(const AppState& state, std::string_view source_path) {
    ContentBoundary boundary;
    const SharedFileView& shared_file = state.shared_file;
    // The single shared file is tested before the shared project, and both before the local
    // project, so a shared document never gets the wider project boundary.
    if (!shared_file.share_id.empty() && source_path == shared_file.path) {
        boundary.kind = BoundaryKind::shared;
        boundary.root = shared_file.path;
        boundary.allowed = std::span<const std::string>(&shared_file.path, 1);
        return boundary;
    }
    const SharedProjectView& shared_project = state.shared_project;
    const std::string_view prefix = shared_project.root;
    // The slash check stops a sibling folder from matching: with prefix /p/docs, the path
    // /p/docs2/a.md has '2' at index 7 and fails.
    if (!shared_project.share_id.empty() && !prefix.empty() && prefix.size() < source_path.size() &&
        source_path.starts_with(prefix) && source_path[prefix.size()] == '/') {
        boundary.kind = BoundaryKind::shared;
        boundary.root = prefix;
        boundary.allowed = shared_project.document_paths;
        return boundary;
    }
    if (!state.project_root.empty() && inside_root(state.project_root, source_path)) {
        boundary.kind = BoundaryKind::project;
        boundary.root = state.project_root;
    }
    return boundary;
}

std::string_view boundary_refusal_message(BoundaryKind kind) noexcept {
    switch (kind) {
        case BoundaryKind::project:
            return "Link points outside the project; navigation cancelled";
        case BoundaryKind::shared:
            return "Link points outside the shared project; navigation cancelled";
        default:
            return "Link points outside this document's scope; navigation cancelled";
    }
}

bool boundary_allows_link(const AppState& state, std::string_view source_path, std::string_view target_path,
                          LinkMode /*mode*/) {
    // The link mode plays no part, so every way of opening a link meets the same boundary.
    return content_boundary_for(state, source_path).allows(target_path);
}

}  // namespace app
