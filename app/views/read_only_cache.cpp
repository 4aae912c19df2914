/*
 * Keeps the last read-only answer until the active path, the read-only area or the project root
 * changes, and fills two-value message formats.
 */
#include "app/views/read_only_cache.hpp"

#include <string_view>

#include "app/edits/active_document.hpp"

namespace app {

bool ReadOnlyCheckCache::matches(const AppState& app) const {
    // The flag keeps an unfilled cache from matching an app whose paths are empty too.
    return filled_ && active_path_ == app.active_path && area_file_ == app.read_only_area.file &&
           area_root_ == app.read_only_area.root && project_root_ == app.project_root;
}

bool ReadOnlyCheckCache::is_read_only(const AppState& app, ReadOnlyCheck check) {
    if (matches(app)) return result_;
    filled_ = true;
    active_path_ = app.active_path;
    area_file_ = app.read_only_area.file;
    area_root_ = app.read_only_area.root;
    project_root_ = app.project_root;
    // A null check selects the test of the active document's area.
    result_ = check != nullptr ? check(app) : active_document_in_read_only_area(app);
    return result_;
}

// With "{} in {}", a and b give "a in b". A lone placeholder takes first and drops second, a third
// stays as text, and a format without one is returned unchanged.
std::string format_two_placeholders(const char* format, const char* first, const std::string& second) {
    if (format == nullptr) return {};
    const std::string_view text(format);
    std::string out;
    out.reserve(text.size() + second.size() + 16);
    const std::size_t one = text.find("{}");
    if (one == std::string_view::npos) return std::string(text);
    out.append(text.substr(0, one));
    out.append(first != nullptr ? first : "(null)");
    const std::string_view rest = text.substr(one + 2);
    // Searching the rest of the format, not the output, keeps a {} inside first from being filled.
    const std::size_t two = rest.find("{}");
    if (two == std::string_view::npos) {
        out.append(rest);
        return out;
    }
    out.append(rest.substr(0, two));
    out.append(second);
    out.append(rest.substr(two + 2));
    return out;
}

}  // namespace app
