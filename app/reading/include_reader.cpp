/*
 * Finds and reads the files named by include statements, within limits set by where the including
 * document lives. A scope is worked out from its path first: shared files, the open project, or
 * neither. The target is then turned into a path, checked against that scope and read through the
 * host's file provider. An empty result stands for a refused target as well as for a file that
 * could not be supplied.
 */
#include "app/reading/include_reader.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/project/project_file_store.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

std::string normal_generic(const fs::path& path) { return path.lexically_normal().generic_string(); }

bool relative_inside(const fs::path& relative) {
    // An empty relative path means the two have no common base, so it counts as outside.
    if (relative.empty()) return false;
    const auto first = relative.begin();
    // Whole components are compared: "../x" is outside, while "..x/a" is inside. Equal paths give
    // ".", so the root lies within itself.
    return first == relative.end() || first->string() != "..";
}

bool is_lower_package_char(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// "pkg/rest" with a lowercase package name; nothing otherwise.
std::optional<std::pair<std::string_view, std::string_view>> split_library_target(std::string_view target) {
    const std::size_t slash = target.find('/');
    if (slash == std::string_view::npos || slash == 0) return std::nullopt;
    const std::string_view package = target.substr(0, slash);
    if (!is_lower_package_char(package.front())) return std::nullopt;
    if (!std::all_of(package.begin(), package.end(), [](char c) { return is_lower_package_char(c) || c == '-'; })) {
        return std::nullopt;
    }
    // "c4/sub/a.puml" splits into "c4" and "sub/a.puml". "C4/a.puml" was turned away above for its
    // capital letter, and "-x/a.puml" for its first character.
    return std::make_pair(package, target.substr(slash + 1));
}

std::optional<diagram::parser::ResolvedInclude> read_candidate(IFileProvider& provider, const std::string& path) {
    std::optional<FileRecord> file = provider.read_file(path);
    if (!file) return std::nullopt;
    // A read error travels with the record, so a file found but not readable still counts as a
    // result and ends the search.
    return diagram::parser::ResolvedInclude{path, std::move(file->content), std::move(file->read_error)};
}

std::optional<diagram::parser::ResolvedInclude> resolve(const ReadingHost& host, std::string_view target,
                                                        std::string_view including_path) {
    IFileProvider* provider = host.file_provider.get();
    if (provider == nullptr || target.empty()) return std::nullopt;
    const PathScope scope = path_scope_for(host, including_path);

    if (scope.kind == PathScopeKind::project) {
        // Inside a project the library folder is tried first. With root "/p", the target
        // "c4/a.puml" means "/p/lib/c4/a.puml". If that gives no file, the search goes on relative
        // to the including file, so "/p/docs/x.puml" would then reach "/p/docs/c4/a.puml".
        if (auto library = split_library_target(target); library && model::is_safe_relative_path(library->second)) {
            const fs::path root(scope.root);
            const fs::path package_dir = root / "lib" / fs::path(library->first);
            const fs::path candidate = (fs::path("lib") / fs::path(library->first) / fs::path(library->second))
                                           .lexically_normal();
            const std::string resolved = normal_generic(root / candidate);
            // Tested against the package folder rather than the project, so a link in one package
            // cannot lead into another.
            if (path_is_within(resolved, package_dir.generic_string())) {
                if (auto file = read_candidate(*provider, resolved)) return file;
            }
        }
    }

    const fs::path target_path(target);
    // Absolute targets are refused before joining, because the / operator would discard the folder
    // in front of them.
    if (target_path.has_root_directory() || target_path.has_root_name()) return std::nullopt;
    const fs::path folder = fs::path(including_path).parent_path();
    const std::string resolved = normal_generic(folder / target_path);
    if (resolved.empty() || !scope.contains(resolved)) return std::nullopt;
    // Without a scope, contains accepts whatever it is given, so the limit has to be applied here.
    if (scope.kind == PathScopeKind::none) {
        // Below the including file's folder only, also after links resolve.
        if (!model::is_safe_relative_path(target)) return std::nullopt;
        if (!path_is_within(resolved, folder.empty() ? std::string(".") : folder.string())) return std::nullopt;
    }
    return read_candidate(*provider, resolved);
}

}  // namespace

bool PathScope::contains(std::string_view path) const {
    switch (kind) {
        case PathScopeKind::none:
            return true;
        case PathScopeKind::project:
            return path_is_within(path, root);
        case PathScopeKind::shared: {
            // Shared files are matched by their normalised text, so "a/../b.puml" equals a listed
            // "b.puml".
            const std::string normal = normal_generic(fs::path(path));
            return std::find(shared_files.begin(), shared_files.end(), normal) != shared_files.end();
        }
    }
    return false;
}

bool path_is_within(std::string_view path, std::string_view root) {
    // Absolute first: a relative path none of whose parts exists stays
    // relative under weakly_canonical and would not compare with the root.
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    if (ec) return false;
    const fs::path r = fs::weakly_canonical(fs::absolute(fs::path(root), ec), ec);
    if (ec) return false;
    // Links were resolved on both sides. If "/p/link" leads to "/q", then "/p/link/a" compares as
    // "/q/a" and falls outside "/p".
    return relative_inside(p.lexically_relative(r));
}

// The first match wins: the shared document, the shared root, then the project. A shared document
// opened by itself may include no file but itself.
PathScope path_scope_for(const ReadingHost& host, std::string_view document_path) {
    PathScope scope;
    if (!host.shared_document.empty() && document_path == host.shared_document) {
        scope.kind = PathScopeKind::shared;
        scope.shared_files.push_back(normal_generic(fs::path(document_path)));
        return scope;
    }
    if (!host.shared_root.empty()) {
        // The closing slash keeps "/s/ab/x" from matching the root "/s/a".
        const std::string prefix = host.shared_root.back() == '/' ? host.shared_root : host.shared_root + "/";
        if (document_path.substr(0, prefix.size()) == prefix) {
            scope.kind = PathScopeKind::shared;
            for (const std::string& file : host.shared_files) scope.shared_files.push_back(normal_generic(fs::path(file)));
            return scope;
        }
    }
    if (!host.project_root.empty() && path_is_within(document_path, host.project_root)) {
        scope.kind = PathScopeKind::project;
        scope.root = host.project_root;
    }
    return scope;
}

diagram::parser::IncludeResolver make_include_reader(const ReadingHost& host) {
    if (!host.file_provider) return {};
    const std::thread::id owner = std::this_thread::get_id();
    // The host is captured by reference and must outlive the resolver. Its settings are read at
    // call time, so later changes to them take effect. Calls from a thread other than the creating
    // one resolve nothing.
    return [&host, owner](std::string_view target,
                          std::string_view including_path) -> std::optional<diagram::parser::ResolvedInclude> {
        if (std::this_thread::get_id() != owner) return std::nullopt;
        return resolve(host, target, including_path);
    };
}

}  // namespace app
