/*
 * Works out what the program starts with: font and display switches from the environment, the
 * workspace folder, and the document to open first. resolve_startup_workspace turns the command
 * line into a StartupWorkspace, or without a path looks for the nearest project folder at or above
 * the working folder. startup_document then takes that result and picks either the named file or
 * the first usable entry of the recent list.
 */
#include "app/bootstrap/startup.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/reading/include_reader.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr float kDefaultFontScale = 1.144f;
// Far outside these the faces and their atlas pages grow past use.
constexpr float kMinFontScale = 0.5f;
constexpr float kMaxFontScale = 4.0f;

// The weakly canonical form, or the path as given when it cannot be made.
fs::path canonical_or_given(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path : canonical;
}

// Inside the root, and not the root itself.
bool lies_inside(const fs::path& path, const fs::path& root) {
    // Compares whole components, not characters: /a/b against /a gives b and lies inside, while
    // /ab gives ../ab and lies outside. An empty result means the two have no common base, such as
    // a relative path against an absolute one.
    const fs::path relative = path.lexically_relative(root);
    if (relative.empty() || relative == ".") return false;
    return *relative.begin() != "..";
}

}  // namespace

float read_ui_font_scale() {
    const char* text = std::getenv("UI_FONT_SCALE");
    if (text == nullptr) return kDefaultFontScale;
    // The leading number counts, the rest is ignored.
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // Text without a leading number, zero, negatives, NaN and overflow to infinity take the
    // default; only a positive finite value is clamped, so 0.1 becomes 0.5 and 9 becomes 4.
    if (end == text || !std::isfinite(value) || !(value > 0.0f)) return kDefaultFontScale;
    return std::clamp(value, kMinFontScale, kMaxFontScale);
}

ui2::TextAlign to_ui2_alignment(int code) noexcept {
    return code == 1 || code == 2 ? static_cast<ui2::TextAlign>(code) : ui2::TextAlign::Start;
}

int font_load_px(float font_scale, float display_scale) {
    // Cut down, not rounded: 1.144 * 16 * 1.5 = 27.456 loads at 27. The range checks come before
    // the int cast, which is undefined for values an int cannot hold.
    const double px = std::trunc(double{font_scale} * 16.0 * double{display_scale});
    if (!std::isfinite(px) || px < 1.0) return 1;
    if (px > 1000.0) return 1000;
    return static_cast<int>(px);
}

std::string find_file_upward(std::string_view name, const fs::path& start) {
    constexpr int kFolders = 10;
    fs::path folder = start;
    // The start folder counts as one of the ten, so at most nine parents are searched.
    for (int budget = kFolders; budget > 0; --budget) {
        const fs::path candidate = folder / name;
        std::error_code ec;  // a folder that may not be searched counts as no entry
        // symlink_status does not follow the link, so a dangling link counts as found.
        if (fs::exists(fs::symlink_status(candidate, ec))) return candidate.string();
        const fs::path parent = folder.parent_path();
        if (parent == folder) return {};
        folder = parent;
    }
    return {};
}

std::optional<std::string> find_last_open_file(const std::vector<std::string>& recent_files,
                                               const std::string& workspace_root,
                                               const std::function<bool(const std::string&)>& accept) {
    if (workspace_root.empty()) return std::nullopt;
    const fs::path root = canonical_or_given(workspace_root);
    for (const std::string& entry : recent_files) {
        if (entry.empty()) continue;
        // The canonical form serves the comparison only; the entry is returned as it was listed,
        // and the first match in list order wins.
        if (!lies_inside(canonical_or_given(entry), root)) continue;
        if (accept && !accept(entry)) continue;
        return entry;
    }
    return std::nullopt;
}

}  // namespace app

namespace app::bootstrap {

namespace fs = std::filesystem;

bool env_switch_on(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::string_view(value) == "1";
}

DisplaySwitches read_display_env() { return {env_switch_on("KORVANE_ON_DEMAND"), env_switch_on("VSYNC")}; }

std::string url_for_display(std::string_view url) {
    std::string out;
    std::size_t authority = 0;
    if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos) {
        authority = scheme + 3;
    }
    out.append(url.substr(0, authority));
    // The authority ends at the first of these, so an '@' later in the path is not taken for a
    // login.
    std::size_t end = url.find_first_of("/?#", authority);
    if (end == std::string_view::npos) end = url.size();
    const std::string_view host = url.substr(authority, end - authority);
    // The last '@' splits the login from the host, so a password holding '@' is hidden whole. With
    // u:p@h/a?k=1#f, the u:p and k=1 turn into stars and the rest stays.
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) {
        out.append("***");
        out.append(host.substr(at));
    } else {
        out.append(host);
    }
    const std::string_view rest = url.substr(end);
    const std::size_t query = rest.find('?');
    if (query == std::string_view::npos) {
        out.append(rest);
        return out;
    }
    out.append(rest.substr(0, query));
    out.append("?***");
    if (const std::size_t fragment = rest.find('#', query); fragment != std::string_view::npos) {
        out.append(rest.substr(fragment));
    }
    return out;
}

StartupWorkspace resolve_startup_workspace(int argc, const char* const* argv) {
    StartupWorkspace workspace;
    if (argc > 1 && argv[1] != nullptr) {
        workspace.names_path = true;
        const fs::path path = app::canonical_or_given(argv[1]);
        std::error_code ec;
        workspace.path_is_folder = fs::is_directory(path, ec);
        fs::path root = workspace.path_is_folder ? path : path.parent_path();
        if (root.empty()) root = fs::current_path(ec);
        workspace.root = root.string();
        workspace.startup_path = path.string();
        return workspace;
    }
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (ec) return workspace;  // no working folder: no workspace
    const std::string marker = find_file_upward("CMakeLists.txt", current);
    // With the marker in /w/p and the program started in /w/p/src, the root is /w/p; without a
    // marker it is /w/p/src.
    workspace.root = marker.empty() ? current.string() : fs::path(marker).parent_path().string();
    return workspace;
}

bool last_file_filter(IFileProvider& provider, const std::string& workspace_root, const std::string& entry) {
    const fs::path relative = fs::path(entry).lexically_relative(workspace_root);
    if (relative.empty()) return false;
    const std::optional<FileRecord> record = provider.read_file(relative.generic_string());
    return record && !record->is_directory && record->read_error.empty();
}

std::optional<std::string> startup_document(const StartupWorkspace& workspace,
                                            const std::vector<std::string>& recent_files,
                                            IFileProvider* provider) {
    if (workspace.names_path) {
        if (workspace.path_is_folder) return std::nullopt;
        // Returned unchecked; open_document reports a file that cannot be read.
        return workspace.startup_path;
    }
    if (provider == nullptr) return std::nullopt;
    return find_last_open_file(recent_files, workspace.root, [&](const std::string& entry) {
        return last_file_filter(*provider, workspace.root, entry);
    });
}

}  // namespace app::bootstrap
