#pragma once

// Opening a URL in the user's browser.

#include <functional>
#include <string>
#include <string_view>

namespace app {

// Starts "xdg-open URL" (found on PATH, no shell, no descriptors above 2
// inherited) and returns without waiting for it; the child is reaped on a
// thread of its own. False when the opener could not be started, and for a
// URL that is empty, holds a NUL or starts with '-' (read as an option).
bool open_url_in_browser(const std::string& url);

// Hands the link to the launcher only once normalize_external_url accepts
// it, in its normalised form. False for a refused link, an empty launcher,
// or when the launcher reports failure.
using UrlLauncher = std::function<bool(const std::string& url)>;
bool open_external_url_with(std::string_view text, const UrlLauncher& launcher);
// The same with the system browser.
bool open_external_url(std::string_view text);

// The feedback page, told the version (its first '+' escaped), the platform
// and the edition in the fragment.
std::string feedback_page_address(std::string_view version, std::string_view edition);
// "elk" with the ELK jar installed beside the program, else "standard".
std::string feedback_edition();
bool open_feedback_page();

}  // namespace app
