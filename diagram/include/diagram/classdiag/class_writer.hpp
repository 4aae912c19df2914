#pragma once

// Writes a class model back as Mermaid "classDiagram" statements, keyed as
// the Mermaid class reader keys them, with notes for what Mermaid cannot
// say.

#include "diagram/classdiag/class_model.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/write_result.hpp"
#include "diagram/text/writer_core.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace diagram::classdiag {

inline constexpr std::string_view kTogetherLossMessage = "a `together` block is dropped in Mermaid";
inline constexpr std::string_view kDeploymentKeywordLossMessage =
    "a package's deployment keyword is dropped in Mermaid";
inline constexpr std::string_view kBodyDividerLossMessage = "a body divider is dropped in Mermaid";
inline constexpr std::string_view kNamespaceRelationLossMessage =
    "a relation naming a namespace is dropped in Mermaid";
inline constexpr std::string_view kLollipopEndLossMessage =
    "a lollipop end beside a bare end is an interface in Mermaid";
inline constexpr std::string_view kCrossSquarePlusLossMessage = "an `x`, `#` or `+` end is dropped in Mermaid";
inline constexpr std::string_view kArrowTriangleLossMessage = "a `>>` head is written as Mermaid's `>` head";
inline constexpr std::string_view kLabelBlanksLossMessage =
    "the blanks around a relation label are dropped in Mermaid";
inline constexpr std::string_view kNoteOnNoteLossMessage = "a note on another note is written as a free note in Mermaid";
inline constexpr std::string_view kClassNameTextLossMessage =
    "a backtick or line break in a class name is dropped in Mermaid";
inline constexpr std::string_view kTildeInClassIdLossMessage =
    "a `~` in a class name reads back as the start of a generic type in Mermaid";
inline constexpr std::string_view kClassSuffixLossMessage =
    "a `#` suffix of a class that would read back as other parts of its line is dropped";
inline constexpr std::string_view kCssClassIdLossMessage =
    "a class whose id holds a double quote, a comma or edge blanks cannot be named in a `cssClass` statement";

// Document parts 0 to 6 of the diagram and its write notes.
text::TextDocument write_mermaid_class_text(const ClassDiagramModel& model, const text::Trivia& trivia);

// The class writer of a dialect.
std::optional<text::TextDocument> write_class_text(const ClassDiagramModel& model, const text::Trivia& trivia,
                                                   text::Dialect dialect);

// cssClass, then classDef, then style statements.
std::vector<text::Statement> mermaid_style_statements(const ClassDiagramModel& model,
                                                      std::vector<text::WriteNote>* losses = nullptr);
std::vector<text::Statement> mermaid_click_statements(const ClassDiagramModel& model,
                                                      std::vector<text::WriteNote>* losses = nullptr);

// Appends what the model holds and Mermaid text cannot say.
void add_mermaid_write_losses(const ClassDiagramModel& model, std::vector<text::WriteNote>& losses);

}  // namespace diagram::classdiag
