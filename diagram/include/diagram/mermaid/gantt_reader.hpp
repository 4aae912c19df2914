#pragma once
// Reading Mermaid gantt text into chart settings, sections and tasks, with
// the diagnostics, statement keys and kept lines of the reading.

#include "diagram/gantt/gantt_text.hpp"
#include "diagram/mermaid/gantt_task.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "diagram/parser/line_utils.hpp"

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser::gantt {

struct GanttSectionEntry {
    std::string name;
    std::string key;  // "s1", "s2", ...
    std::vector<GanttTaskEntry> tasks;
};

struct GanttParseResult {
    std::string title;
    std::string acc_title;
    std::string acc_descr;
    std::string date_format;  // empty: "YYYY-MM-DD"
    std::string axis_format;
    std::string tick_interval;
    std::int32_t weekday = 0;  // 0 sunday .. 6 saturday
    std::int32_t weekend = 6;  // 5 friday or 6 saturday
    bool inclusive_end_dates = false;
    bool top_axis = false;
    std::vector<diagram::gantt::GanttExclusion> excludes;
    std::vector<std::string> includes;
    bool today_marker_shown = true;
    std::string today_marker_style;
    std::optional<glm::vec4> today_marker_stroke;
    std::optional<float> today_marker_stroke_width;
    std::optional<float> today_marker_opacity;
    std::string front_matter;
    std::vector<GanttSectionEntry> sections;
    std::vector<DirectiveRecord> directives;
    std::vector<ParseError> diagnostics;
    text::StatementKeyMap statement_keys;
    std::vector<text::TriviaLine> trivia_lines;

    bool ok() const noexcept { return !has_error_diagnostic(diagnostics); }
};

// front, lines: the text's front matter and lines when the caller has read
// them already.
GanttParseResult parse_gantt(std::string_view text, const FrontMatter* front = nullptr,
                             const LineIndex* lines = nullptr);

}  // namespace diagram::parser::gantt
