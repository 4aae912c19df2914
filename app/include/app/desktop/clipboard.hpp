#pragma once

// Text on the system clipboard, through SDL (its video subsystem must be up).

#include <string_view>

namespace app {

// The text is cut at its first NUL; failures are not reported.
void set_clipboard_text(std::string_view text);

}  // namespace app
