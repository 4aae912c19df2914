#pragma once

// Per-frame answers that would otherwise repeat string work every frame: the
// read-only rule of the active document, kept until what it depends on
// changes, and a message with two placeholders.

#include <string>

#include "app/app_state.hpp"

namespace app {

using ReadOnlyCheck = bool (*)(const AppState&);

// One per caller. The answer is computed again only when the active path,
// a read-only root or the project root changed since the last computation.
class ReadOnlyCheckCache {
public:
    bool matches(const AppState& app) const;
    // The check defaults to the read-only rule of the active document.
    bool is_read_only(const AppState& app, ReadOnlyCheck check = nullptr);

private:
    bool filled_ = false;
    bool result_ = false;
    std::string active_path_;
    std::string area_file_;
    std::string area_root_;
    std::string project_root_;
};

// The template with its first "{}" replaced by first ("(null)" for a null
// pointer) and its second by second; further placeholders stay as written.
std::string format_two_placeholders(const char* format, const char* first, const std::string& second);

}  // namespace app
