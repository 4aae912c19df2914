#pragma once

// Reading diagram text (Mermaid or PlantUML, by file name) into a canonical
// document, and checking a text for its diagnostics only.

#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/reading/gantt_reading.hpp"
#include "app/reading/text_reading.hpp"
#include "diagram/c4/c4_reader.hpp"
#include "diagram/parser/include_expansion.hpp"
#include "diagram/text/front_matter_read.hpp"

namespace app {

struct TextCheck {
    std::vector<diagram::parser::ParseError> diagnostics;
    LineMap element_lines;
    LineMap relationship_lines;
    bool has_document = false;
};

// Includes are expanded only with a reader and at least one include line.
PreparedSource prepare_reading_source(const std::string& text, const std::string& path,
                                      const diagram::parser::IncludeResolver& reader);

TextReading finish_reading(const std::string& text, const PreparedSource& source, const ReadingOptions& options,
                           std::mt19937& random);

TextReading read_and_adopt_text(const std::string& text, const std::string& path, const ReadingOptions& options,
                                std::mt19937& random, const diagram::parser::IncludeResolver& reader);

// Repeatable: its engine is seeded with 0 and it uses no ids in use.
TextCheck check_text(const std::string& text, const std::string& path,
                     const diagram::parser::IncludeResolver& reader);
std::vector<diagram::parser::ParseError> text_diagnostics(const std::string& text, const std::string& path,
                                                          const diagram::parser::IncludeResolver& reader);

// lines: the text's lines when found already.
TextReading read_mermaid_text(const std::string& text, const diagram::parser::FrontMatter& front_matter,
                              diagram::DiagramType type, const ReadingOptions& options, std::mt19937& random,
                              std::span<const int> line_origins, const diagram::parser::LineIndex* lines = nullptr);

// The C4 rows of the Mermaid route: the reader of the kind, bridged into a
// view of the given type and adopted; no document when the reading has an
// error.
void read_mermaid_c4_text(diagram::DiagramType kind, model::ViewType view_type, const std::string& text,
                          const diagram::parser::FrontMatter& front_matter, const ReadingOptions& options,
                          std::mt19937& random, std::span<const int> line_origins, TextReading& reading,
                          const diagram::parser::LineIndex* lines = nullptr);

// The C4 rows of the PlantUML route: the C4-PlantUML reader, bridged into a
// view of the kind and adopted as PlantUML; no document when the reading has
// an error.
void read_plantuml_c4_text(diagram::DiagramType kind, const std::string& text, const ReadingOptions& options,
                           std::mt19937& random, std::span<const int> line_origins, TextReading& reading,
                           const diagram::parser::LineIndex* lines = nullptr);

TextReading read_plantuml_text(const std::string& text, diagram::DiagramType type, const ReadingOptions& options,
                               std::mt19937& random, std::span<const int> line_origins,
                               const diagram::parser::LineIndex* lines = nullptr);

// Replaces the first view's raw directives; a non-empty front matter sets
// "mermaid_front_matter".
void adopt_mermaid_directives(model::CanonicalDocument& document,
                              const std::vector<diagram::parser::DirectiveRecord>& directives,
                              const std::string& front_matter);

LineMap to_line_index_map(const std::map<int, std::string>& lines);

// Installs a reading's document, keeps the source lines and adopts it in the
// given notation with its statement keys, kept comments and relationship ids.
void install_and_adopt(TextReading& reading, model::CanonicalDocument document, diagram::text::StatementKeyMap keys,
                       std::span<const diagram::text::TriviaLine> trivia, const std::string& text,
                       const diagram::parser::LineIndex* lines, std::span<const int> line_origins,
                       std::span<const std::string> relationship_ids, const ReadingOptions& options,
                       TargetTextFormat format = TargetTextFormat::Mermaid);

// Names of a component diagram's nodes and groups in the order the text
// wrote them; first_names: 0-based line to the name first declared there.
std::vector<std::string> component_written_order(const diagram::DiagramGraph& graph,
                                                 const std::unordered_map<int, std::string>& first_names);

// The first import name that a group and another element of the view share.
std::optional<std::string> find_group_name_conflict(const model::CanonicalDocument& document,
                                                    const model::View& view);

}  // namespace app
