#pragma once

// Lexical path rules of document links ("/"-separated, no file system), and
// the Markdown link targets they apply to.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/markdown/link_targets.hpp"

namespace app {

// Drops "." components and "x/.." pairs (and ".." right after a leading
// "/"); a path that becomes empty is "."; an empty path stays empty.
std::string normalize_link_path(std::string_view path);
// The target relative to the base folder; the target unchanged when the
// base is empty or no relative form exists.
std::string relative_link_path(std::string_view base, std::string_view target);
// Whether the link, read in the folder, names the path. A link starting
// with "/" names nothing.
bool link_resolves_to(std::string_view folder, std::string_view link, std::string_view path);
// A link target as written, resolved against the folder of the document
// that holds it; a target starting with "/" stays as it is.
std::string resolve_link_path(std::string_view source_path, std::string_view target);

}  // namespace app

namespace diagram::markdown {

struct LinkTarget {
    std::size_t start = 0;  // byte span of the target in the text
    std::size_t length = 0;
    bool url_form = false;  // an inline link's target, percent-encoded
};

// Inline link and image targets "[..](target)" (URL form) and
// "[[file:target]]" links (plain form), in text order; fenced code is skipped.
std::vector<LinkTarget> collect_link_targets(std::string_view text);

}  // namespace diagram::markdown
