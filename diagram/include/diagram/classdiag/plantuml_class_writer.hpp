#pragma once

// Writes a class model back as PlantUML class text, keyed as the PlantUML
// class grammar keys its statements, with notes where a name or label
// cannot be written as it is.

#include "diagram/classdiag/class_model.hpp"
#include "diagram/text/outline.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace diagram::classdiag {

inline constexpr std::string_view kUnreadableClassNameMessage =
    "a class named by its label reads back as another class";

// Document parts 0 to 8 (6 stays empty) and the write notes. `placements`
// are the stored places of the user's kept statements.
text::TextDocument write_plantuml_class_text(const ClassDiagramModel& model, const text::Trivia& trivia,
                                             const text::StatementPlace* placements = nullptr,
                                             std::size_t placement_count = 0);

// A class or package name as declared: bare when it is an identifier
// (dots and inner "::" allowed), else in double quotes without its double
// quotes and line breaks.
std::string declared_name_text(std::string_view name);
// A member name or similar word: bare unless it holds a blank, line break,
// "{", "<", '"', "#" or ":".
std::string quote_unless_simple(std::string_view text);
// The name as written inside `scope` with the model's separator: the part
// after "scope" + separator, or the whole name.
std::string relative_name(const ClassDiagramModel& model, std::string_view name, std::string_view scope);

}  // namespace diagram::classdiag
