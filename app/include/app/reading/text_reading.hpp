#pragma once

// The result of reading one diagram text into a canonical document, and the
// steps every notation route shares.

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/diagram_type.hpp"
#include "diagram/gantt/gantt_model.hpp"
#include "diagram/graph.hpp"
#include "diagram/mermaid/flowchart_reader.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/sequence/sequence_model.hpp"
#include "model/bridge/flow_import.hpp"
#include "model/canonical_document.hpp"

namespace app {

// The notation an adopted document is written back in.
enum class TargetTextFormat : std::uint8_t { Mermaid = 0, PlantUml = 1 };

struct ReadingOptions {
    std::int64_t created_ms = 0;  // time part of new ULIDs
    std::string preferred_name;
    std::string document_path;
    std::vector<std::string> ids_in_use;
};

using LineMap = std::unordered_map<int, std::string>;

// What the graph-based kinds keep beside the document.
struct GraphReading {
    diagram::DiagramGraph graph;
    diagram::parser::flowchart::FlowchartExtras extras;
    model_bridge::DiagramImportSummary summary;
};

// A gantt chart read from its text: gantt charts have no canonical view.
struct GanttReading {
    diagram::gantt::GanttDiagramModel model;
    std::vector<diagram::parser::ParseError> diagnostics;
    diagram::text::StatementKeyMap statement_keys;
};

struct TextReading {
    std::optional<model::CanonicalDocument> document;
    diagram::DiagramType kind = diagram::DiagramType::Unknown;
    std::vector<diagram::parser::ParseError> diagnostics;
    std::optional<GraphReading> graph;
    // Gantt texts; its diagnostics are moved to the reading's.
    std::optional<GanttReading> gantt;
    LineMap element_lines;       // 0-based line -> declared name
    LineMap relationship_lines;  // 0-based line -> relationship key
    // Of the text as read; gantt charts keep theirs with the chart.
    diagram::text::StatementKeyMap statement_keys;
    std::vector<int> included_statement_lines;  // 1-based lines of the expanded text, ascending
    std::vector<std::string> lines;
};

// What a prepared source holds beside its line table.
struct PreparedText {
    std::string text;
    std::vector<int> document_lines;  // 1-based document line per line of text
    std::vector<int> line_origins;    // -1, or index into included_files
    std::vector<std::string> included_files;
    std::vector<diagram::parser::ParseError> include_diagnostics;
    bool expanded = false;
    diagram::text::Dialect dialect = diagram::text::Dialect::mermaid;
    diagram::DiagramType diagram_type = diagram::DiagramType::Unknown;
    // Of the text as read, read once for kind detection and the readers; Mermaid only.
    diagram::parser::FrontMatter front_matter;
};

// Includes expanded, notation and kind told; lives for one reading.
struct PreparedSource : PreparedText {
    // The lines of the text as read, found once for kind detection, the front
    // matter and the readers. They view `text` when it was expanded, so a
    // copy finds them again over its own text.
    diagram::parser::LineIndex lines{std::string_view()};

    PreparedSource() = default;
    PreparedSource(const PreparedSource& other) : PreparedText(other), lines(lines_of(other)) {}
    PreparedSource(PreparedSource&& other) : PreparedText(std::move(other)), lines(lines_of(other)) {}
    PreparedSource& operator=(const PreparedSource& other) {
        PreparedText::operator=(other);
        lines = lines_of(other);
        return *this;
    }
    PreparedSource& operator=(PreparedSource&& other) {
        PreparedText::operator=(std::move(other));
        lines = lines_of(other);
        return *this;
    }

private:
    diagram::parser::LineIndex lines_of(const PreparedSource& other) const {
        return expanded ? diagram::parser::LineIndex(text) : other.lines;
    }
};

// One document with one Generic view; ids from the preferred name, else ULIDs.
model::CanonicalDocument new_reading_document(const ReadingOptions& options, std::mt19937& random);
// The same with a sequence view holding the diagram's data.
model::CanonicalDocument new_sequence_reading_document(const diagram::sequence::SequenceModel& diagram,
                                                       const ReadingOptions& options, std::mt19937& random);

// Entries of the document's own lines, keyed by 0-based document line; the
// first entry for a line wins. Included lines and lines past the tables go.
LineMap map_to_document_lines(const LineMap& lines, const PreparedSource& source);

// Whether a 1-based line of the text as read came from an included file.
bool is_included_line(int line, std::span<const int> line_origins) noexcept;
// Sorted, without duplicates.
void normalise_line_list(std::vector<int>& lines);

// What a reading hands to its adoption beside the document; views into the
// reading, which must outlive the call.
struct AdoptionInput {
    const diagram::text::StatementKeyMap* statement_keys = nullptr;
    std::span<const diagram::text::TriviaLine> trivia_lines;
    // Per line of the text: -1 for the document's own lines.
    std::span<const int> line_origins;
    // The model id of each link of the text, by position; empty for none.
    std::span<const std::string> relationship_ids;
    diagram::DiagramType diagram_kind = diagram::DiagramType::Unknown;
    TargetTextFormat format = TargetTextFormat::Mermaid;
    std::string_view document_path;
    const diagram::parser::LineIndex* lines = nullptr;  // of the text; null: found here
};

// Adopts the reading into the first view: its statement placements, kept
// lines, PlantUML diagram name and drill-down links. Lines that nothing in
// the reading accounts for, and drill-down targets that leave the
// document's folder, are appended to the diagnostics.
void adopt_reading(model::CanonicalDocument& document, const AdoptionInput& input, const std::string& text,
                   std::vector<diagram::parser::ParseError>& diagnostics);

// Each line of the text, without its line end.
std::vector<std::string> source_lines(const diagram::parser::LineIndex& lines);

}  // namespace app
