#pragma once

// Opening a URL in the user's browser.

#include <string>

namespace app {

// Starts "xdg-open URL" (found on PATH, no shell, no descriptors above 2
// inherited) and returns without waiting for it; the child is reaped on a
// thread of its own. False when the opener could not be started, and for a
// URL that is empty, holds a NUL or starts with '-' (read as an option).
bool open_url_in_browser(const std::string& url);

}  // namespace app
