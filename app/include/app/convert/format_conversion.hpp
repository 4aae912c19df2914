#pragma once

// Converting one diagram document between diagram text and canonical YAML.
// Pure: no file is read or written.

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/parse_error.hpp"
#include "diagram/text/dialect.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

struct FormatConversion {
    bool ok = false;
    std::string output_path;  // set only on success
    std::string text;         // set only on success
    std::vector<diagram::parser::ParseError> diagnostics;
    std::string error;  // empty on success
};

enum class ConvertSourceKind : int { none = 0, diagram_text = 1, canonical_yaml = 2 };

FormatConversion convert_text_to_canonical(const std::string& path, const std::string& text, std::mt19937& rng);
FormatConversion convert_canonical_to_text(const std::string& path, const std::string& yaml,
                                           diagram::text::Dialect dialect, const model::ResolveScope& scope);

// The path before the extension of its last component, then the extension;
// a leading dot (".hidden") starts no extension.
std::string replace_extension(std::string_view path, std::string_view extension);
ConvertSourceKind convert_source_kind(std::string_view path);
// The name, or the first of name-1, name-2, ... (before the extension) that
// is not taken. An empty is_taken throws std::bad_function_call.
std::string unique_file_name(std::string_view name, const std::function<bool(const std::string&)>& is_taken);

// The last component up to its last dot; the whole component when the dot
// is its first character or it has none; empty for a path ending in "/".
std::string path_stem(std::string_view path);

}  // namespace app
