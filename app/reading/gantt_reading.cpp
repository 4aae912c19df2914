/*
 * Reads a Gantt chart from Mermaid or PlantUML text into one common result. The dialect picks the
 * parser, whose model, diagnostics and statement keys are moved into the result. A shared step
 * then attaches the kept lines to the model and adds notes on lines that were not kept. Separate
 * checks tell whether a text is a Gantt chart and whether a finished reading can be used.
 */
#include "app/reading/gantt_reading.hpp"

#include <optional>
#include <span>

#include "app/bridge/reading_trivia.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/mermaid/gantt_reader.hpp"
#include "diagram/plantuml/gantt_reader.hpp"

namespace app {

namespace {

using diagram::DiagramType;
using diagram::text::Dialect;

// Kept lines into the model's trivia, then the notes on lines kept nothing of.
void keep_text_lines(GanttReading& reading, std::string_view text, const diagram::parser::LineIndex& lines,
                     std::span<const diagram::text::TriviaLine> kept_lines, Dialect dialect) {
    bridge::ReadingSource source;
    source.text = text;
    source.lines = &lines;
    // Points into the reading itself, so the parser's keys must have been moved there before this
    // function is called.
    source.statement_keys = &reading.statement_keys;
    source.trivia_lines = kept_lines;
    source.dialect = dialect == Dialect::plantuml ? Dialect::plantuml : Dialect::mermaid;
    source.diagram_kind = dialect == Dialect::plantuml ? DiagramType::PlantumlGantt : DiagramType::Gantt;
    diagram::text::Trivia trivia = bridge::trivia_of_reading(source);
    reading.model.trivia.entries = std::move(trivia.entries);
    reading.model.trivia.positions_by_key = std::move(trivia.positions_by_key);

    // Set after the trivia has been taken, so that step runs without diagnostics, while the search
    // for unread lines does see what the parser reported.
    source.diagnostics = reading.diagnostics;
    std::vector<diagram::parser::ParseError> unkept = bridge::unread_line_diagnostics(source);
    reading.diagnostics.insert(reading.diagnostics.end(), std::make_move_iterator(unkept.begin()),
                               std::make_move_iterator(unkept.end()));
}

}  // namespace

GanttReading read_gantt_text(std::string_view text, Dialect dialect, const diagram::parser::FrontMatter* front,
                             const diagram::parser::LineIndex* lines) {
    GanttReading reading;
    std::optional<diagram::parser::LineIndex> own_lines;
    // The result may refer to own_lines, which therefore has to stay alive until the kept lines
    // are processed.
    const diagram::parser::LineIndex& table = diagram::parser::line_index_for(text, lines, own_lines);
    if (dialect == Dialect::plantuml) {
        // This parser takes the text alone; front matter and the line table are not passed to it.
        diagram::parser::plantuml::PumlGanttParseResult parsed = diagram::parser::plantuml::parse_plantuml_gantt(text);
        reading.model = std::move(parsed.model);
        reading.diagnostics = std::move(parsed.diagnostics);
        reading.statement_keys = std::move(parsed.keys);
        keep_text_lines(reading, text, table, parsed.kept_lines, dialect);
        return reading;
    }
    diagram::parser::gantt::GanttParseResult parsed = diagram::parser::gantt::parse_gantt(text, front, &table);
    reading.model = std::move(parsed.model);
    reading.diagnostics = std::move(parsed.diagnostics);
    reading.statement_keys = std::move(parsed.statement_keys);
    keep_text_lines(reading, text, table, parsed.trivia_lines, dialect);
    return reading;
}

bool gantt_reading_is_usable(const GanttReading& reading) noexcept {
    // Warnings do not make a reading unusable; an error does.
    return !diagram::parser::has_error_diagnostic(reading.diagnostics);
}

bool is_gantt_source(std::string_view text, const std::string& path) {
    // The path's extension decides which detector looks at the text, so a PlantUML file is not
    // tested for Mermaid syntax.
    if (diagram::parser::plantuml::has_plantuml_extension(path)) return diagram::parser::plantuml::detect_diagram_type(text) == DiagramType::PlantumlGantt;
    return detect_diagram_kind(text) == DiagramType::Gantt;
}

}  // namespace app
