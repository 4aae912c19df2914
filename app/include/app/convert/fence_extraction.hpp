#pragma once

// Moving a fenced diagram block of a Markdown text into a canonical YAML
// file of its own, with a file link in its place. Pure: nothing is written.

#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/parse_error.hpp"

namespace app {

struct FenceSpan {
    std::size_t start = 0;  // start of the opening fence line
    std::size_t end = 0;    // end of the closing fence line
};

struct FenceExtraction {
    bool ok = false;
    std::string markdown;  // set only when ok
    std::string yaml;      // set only when ok
    std::vector<diagram::parser::ParseError> diagnostics;  // on lines of the Markdown text
    std::string error;
};

// The first closed block of the language whose body equals the body,
// trailing blanks aside.
std::optional<FenceSpan> find_fence_span(std::string_view markdown, std::string_view language, std::string_view body);
// "src/<stem>.yaml", then "src/<stem>-1.yaml", ... An empty is_taken throws
// std::bad_function_call.
std::string unique_extraction_path(std::string_view document_path,
                                   const std::function<bool(const std::string&)>& is_taken);
FenceExtraction extract_fence_to_canonical(std::string_view markdown, std::size_t start, std::size_t end,
                                           std::mt19937& rng, std::string_view language, std::string_view body,
                                           std::string_view new_path, std::string_view document_path);

}  // namespace app
