#pragma once
// What both gantt readers and both gantt writers share: exclusion words,
// generated ids and names, setting keys, statement builders, small text
// helpers and the recorder of statement keys and kept lines.

#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/mermaid/parse_result.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/trivia.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::gantt {

struct GanttTask;
struct GanttSection;

enum class GanttExclusionKind : std::int32_t { Weekends = 0, Weekday = 1, Date = 2, Other = 3 };

struct GanttExclusion {
    GanttExclusionKind kind = GanttExclusionKind::Other;
    std::int32_t weekday = 0;
    std::string date;  // "YYYY-MM-DD"
    std::string text;  // as written

    friend bool operator==(const GanttExclusion&, const GanttExclusion&) = default;
};

// "sunday" .. "saturday", by weekday number.
std::span<const std::string_view, 7> weekday_names() noexcept;
// 0 "sunday" .. 6 "saturday", ASCII case ignored; -1 otherwise.
std::int32_t weekday_index(std::string_view name) noexcept;
GanttExclusion parse_exclusion(std::string_view word);
// "weekends", the weekday's name, the date, or the text as written.
std::string day_spec_text(const GanttExclusion& exclusion);

// "sunday" .. "saturday" for 0..6; "monday" for any other value.
std::string_view weekday_name(std::int32_t day) noexcept;

// Statement kinds of gantt text.
namespace gantt_statement_kind {
inline constexpr std::uint8_t frame = 0;    // document frame, diagram keyword line
inline constexpr std::uint8_t task = 1;     // task line or task clause
inline constexpr std::uint8_t section = 4;  // section heading, Mermaid front matter
inline constexpr std::uint8_t setting = 7;  // setting or calendar line, title, kept directive
inline constexpr std::uint8_t note = 9;
inline constexpr std::uint8_t click = 11;
}  // namespace gantt_statement_kind

// "t<n>", "s<n>", "task<n>".
std::string task_id(std::uint64_t n);
std::string section_id(std::uint64_t n);
std::string mermaid_default_task_name(std::uint64_t n);

// "@setting:today:colour" and "@setting:<style><n>".
std::string today_colour_key();
std::string style_block_key(std::uint64_t n);

// Kind 7, keyed by the gantt setting key of the text.
text::Statement setting_statement(std::string text);
// Kind 1, "@task:" + the task's key.
text::Statement task_statement(const GanttTask& task, std::string text);
// Kind 4, "@section:" + the section's key.
text::Statement section_statement(const GanttSection& section, std::string text);

// At most six significant digits, as "%g" writes them in the C locale
// ("36", "1.5", "1e+06", "0.333333"), whatever the process locale.
std::string format_number(double value);

// The texts with the separator between neighbours.
std::string join_texts(const std::vector<std::string>& texts, std::string_view separator);

// "ms", "s", "m", "h", "d", "w", "M", "y"; "d" for a value outside the
// enumeration.
std::string_view time_unit_letter(DurationUnit unit) noexcept;
// Length of one unit; none for months, years and values outside the
// enumeration.
std::optional<double> time_unit_milliseconds(DurationUnit unit) noexcept;

// Statement keys and kept lines of one reading, handed over at the end.
// Line numbers are 1-based; keys on lines below 1 and empty keys are skipped.
struct GanttTextRecorder {
    text::Dialect dialect{};
    text::StatementKeyMap keys;
    std::vector<text::TriviaLine> kept_lines;

    // One-line statement. The key is taken only when it is recorded: a skipped
    // key is left with the caller.
    void add_key(int line, std::string&& key);
    // The closing line of a block ("@epilogue").
    void add_end_key(int line, std::string&& key);
    // A statement whose body runs up to the line before end_line, closed on
    // end_line; one plain entry when end_line is not after first_line.
    void add_block_keys(int first_line, int end_line, std::string&& key);
    void keep_comment_line(int line, std::string_view text, bool trailing);
    // The line without its leading spaces and tabs, in the recorder's dialect.
    void keep_verbatim_line(int line, std::string_view text);
    // The inner text of a comment block, one kept line per line from first_line.
    void keep_block_lines(int first_line, std::string_view text);
    // Whether a verbatim line with that number was kept. Kept lines come in
    // nondecreasing line order, so the walk back stops below the line.
    bool has_verbatim_line(int line) const noexcept;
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
