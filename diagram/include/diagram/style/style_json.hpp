#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "diagram/style/style_definition.hpp"

namespace diagram {

// One named style of a diagram (a class definition).
struct ClassStyleDefinition {
    std::string name;
    StyleDefinition style;
    std::int32_t line = 0;
    bool included = false;

    friend bool operator==(const ClassStyleDefinition&, const ClassStyleDefinition&) = default;
};

// Adds the declarations as string members: the five named fields first, then
// the extra pairs. A value that is not an object is replaced by one.
void style_to_json(nlohmann::ordered_json& object, const StyleDefinition& style);
// Compact text; invalid UTF-8 is written as U+FFFD.
std::string style_to_json_text(const StyleDefinition& style);
// String members other than "name"; anything else is ignored.
StyleDefinition style_from_json(const nlohmann::ordered_json& object);
// No value for empty text, malformed JSON or a document that is not an object.
std::optional<StyleDefinition> style_from_json_text(std::string_view text);

// [{"name":..., declarations...}, ...]; line and included are not written.
std::string class_styles_to_json_text(const std::vector<ClassStyleDefinition>& styles);
// Elements without a non-empty string "name" are skipped.
std::vector<ClassStyleDefinition> class_styles_from_json_text(std::string_view text);

}  // namespace diagram
