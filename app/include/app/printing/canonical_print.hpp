#pragma once

// Printing one view of a canonical document as diagram text, checked by
// reading the printed text back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/reading/text_reading.hpp"
#include "diagram/parser/include_expansion.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/write_result.hpp"
#include "diagram/text/writer_core.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

struct PrintScope {
    model::ResolveScope scope;
    diagram::parser::IncludeResolver read_include;  // may be empty
    std::string document_path;                      // may be empty
};

// The statements of a re-read text by 0-based line.
struct PrintedStatementKeys {
    LineMap element_lines;
    LineMap relationship_lines;
};

// What reading the printed text back under the document's own path found.
struct PrintedReading {
    std::vector<diagram::parser::ParseError> parse_errors;
    PrintedStatementKeys statement_keys;
    bool has_document = false;
};

struct CanonicalPrint {
    diagram::text::TextWriteResult written;
    std::optional<PrintedReading> reading;
};

struct AsPrinted {
    std::vector<diagram::text::WriteNote> notes;
    std::optional<PrintedReading> reading;
};

struct ViewWriting {
    diagram::text::TextDocument plan;
    diagram::text::Trivia trivia;
};

inline constexpr std::string_view kNotReproduciblePrefix = "not reproducible: ";
inline constexpr std::string_view kOtherDialectPrefix = "not kept in the other dialect: ";
inline constexpr std::string_view kDoesNotReadBackMessage = "the written text does not read back";
inline constexpr std::string_view kWritesItselfDifferentlyMessage = "the written text writes itself differently";
inline constexpr std::string_view kErHasNoPlantumlMessage = "an ER diagram has no PlantUML text";
inline constexpr std::string_view kViewNotInDocumentMessage = "the document has no such view";
inline constexpr std::string_view kDiagramNameDroppedMessage = "the diagram name is dropped in Mermaid";
inline constexpr std::string_view kUnresolvedRegistryElementMessage =
    "an element of the project registry the view names is left out";

// ---- which dialect a view is written in ----

// A view is PlantUML when its "puml_subtype" is "activity", "component" or
// "class" (Mixed views aside), or "plantuml" on a C4, state or sequence view.
bool kind_is_plantuml(model::ViewType type, const model::PropertyMap* properties);
bool view_is_plantuml(const model::View& view);
bool view_type_printable_in(model::ViewType type, diagram::text::Dialect dialect) noexcept;

// ".yaml" or ".yml" in any letter case.
bool is_yaml_path(std::string_view path) noexcept;

// ---- writing a view ----

// No result for a missing view or a type with no writer in the dialect.
std::optional<diagram::text::TextDocument> write_view_by_type(const model::CanonicalDocument& document,
                                                              const std::string& view_id,
                                                              diagram::text::Dialect dialect,
                                                              const model::ResolvedView& resolved,
                                                              const diagram::text::Trivia& trivia);
void apply_diagram_name(diagram::text::TextDocument& plan, std::string_view name, diagram::text::Dialect dialect);

std::optional<diagram::text::TextDocument> write_view(const model::CanonicalDocument& document,
                                                      const std::string& view_id, diagram::text::Dialect dialect,
                                                      const model::ResolveScope& scope,
                                                      const diagram::text::Trivia& trivia);
std::optional<ViewWriting> write_view_with_trivia(const model::CanonicalDocument& document,
                                                  const std::string& view_id, diagram::text::Dialect dialect,
                                                  const model::ResolveScope& scope);
std::optional<diagram::text::TextWriteResult> write_view_text(const model::CanonicalDocument& document,
                                                              const std::string& view_id,
                                                              diagram::text::Dialect dialect,
                                                              const model::ResolveScope& scope);

// ---- printing with the check ----

diagram::text::WriteNote not_reproducible_note(std::string_view message);
std::string_view first_line(std::string_view text) noexcept;

struct DumpFilter {
    bool loose = false;
    std::vector<std::string> lost_lines;  // statement keys the writer reported as not kept
};
std::vector<std::string> filter_dump_lines(const std::vector<std::string>& dump, const DumpFilter& filter);

CanonicalPrint print_canonical_document(const model::CanonicalDocument& document, const std::string& view_id,
                                        diagram::text::Dialect dialect, const PrintScope& context);
diagram::text::TextWriteResult print_canonical_text(const model::CanonicalDocument& document,
                                                    const std::string& view_id, diagram::text::Dialect dialect,
                                                    const PrintScope& context);

}  // namespace app
