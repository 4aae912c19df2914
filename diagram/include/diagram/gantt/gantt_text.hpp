#pragma once
// What both gantt readers share: exclusion words, generated ids, setting
// keys and the recorder of statement keys and kept lines.

#include "diagram/mermaid/parse_result.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/trivia.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::gantt {

enum class GanttExclusionKind : std::int32_t { Weekends = 0, Weekday = 1, Date = 2, Other = 3 };

struct GanttExclusion {
    GanttExclusionKind kind = GanttExclusionKind::Other;
    std::int32_t weekday = 0;
    std::string date;  // "YYYY-MM-DD"
    std::string text;  // as written

    friend bool operator==(const GanttExclusion&, const GanttExclusion&) = default;
};

// 0 "sunday" .. 6 "saturday", ASCII case ignored; -1 otherwise.
std::int32_t weekday_index(std::string_view name) noexcept;
GanttExclusion parse_exclusion(std::string_view word);

// "t<n>", "s<n>", "task<n>".
std::string task_id(std::uint64_t n);
std::string section_id(std::uint64_t n);
std::string mermaid_default_task_name(std::uint64_t n);

// Statement keys and kept lines of one reading, handed over at the end.
struct GanttTextRecorder {
    text::Dialect dialect{};
    text::StatementKeyMap keys;
    std::vector<text::TriviaLine> kept_lines;

    void add_key(int line, std::string key);
    void keep_comment_line(int line, std::string_view text, bool trailing);
    void keep_verbatim_line(int line, std::string_view text);
    // Spans stable-sorted by first line; the recorder is left empty.
    void hand_over(text::StatementKeyMap& keys_out, std::vector<text::TriviaLine>& lines_out);
};

}  // namespace diagram::gantt

namespace diagram::text {

// "@setting:" and the line's first word when it is a setting word, else its
// words lower-cased (dates as YYYY-MM-DD) up to "colored" or "named"; empty
// for a blank line.
std::string gantt_setting_key(std::string_view line);

}  // namespace diagram::text
