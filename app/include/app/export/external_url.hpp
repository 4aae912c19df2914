#pragma once

// The check a link must pass before it leaves the program.

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The text without surrounding white space and with its scheme in lower
// case, when it is an http, https, mailto or tel URL: nothing below '!',
// no DEL and no backslash inside; http and https need "//" and a host,
// mailto and tel an address that does not begin with "//". None otherwise.
std::optional<std::string> normalize_external_url(std::string_view text);

}  // namespace app
