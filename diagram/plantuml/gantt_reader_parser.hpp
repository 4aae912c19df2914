#pragma once
// The state and statement handlers of one PlantUML gantt reading. The frame,
// blocks, shared operations and calendar statements live in gantt_reader*.cpp;
// the task statements in gantt_reader_tasks*.cpp.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/gantt/gantt_text.hpp"
#include "diagram/parser/line_index.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/gantt_reader.hpp"
#include "diagram/plantuml/gantt_scanner.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace diagram::parser::plantuml {

// One statement: its tokens from the first to the line end, comments left out.
using GanttStatement = std::vector<GanttToken>;

// ---- token tests ----

// A word whose text equals keyword byte for byte.
bool is_word(const GanttToken& token, std::string_view keyword) noexcept;
// The same with ASCII letters compared without regard to case.
bool is_word_ci(const GanttToken& token, std::string_view keyword) noexcept;

// ---- texts, numbers, units and dates ----

// Digits only, fitting int32; no sign.
std::optional<std::int32_t> parse_count(std::string_view text) noexcept;
// One of the 15 unit words, exactly.
bool is_duration_unit(std::string_view word) noexcept;
// The unit by the word's leading letters; day for anything else.
diagram::gantt::DurationUnit time_unit_of(std::string_view word) noexcept;
// Whole days: month 30, year 365, week 7, day 1; shorter units 0.
std::int32_t days_of(diagram::gantt::DurationUnit unit, std::int32_t count) noexcept;
// Starts with a digit, only digits, "-" and "/", at least one separator.
bool is_date_like(std::string_view text) noexcept;
// "YYYY-MM-DD" when the text reads as a date (day first when a run of four
// digits ends it and none begins it), else the text unchanged.
std::string normalise_date(std::string_view text);
// Token texts from index on, joined by single blanks.
std::string join_token_texts(const GanttStatement& tokens, std::size_t from);
// Each "/"-separated part through the colour-name normaliser.
std::string normalise_colour_text(std::string_view text);
// "D+n" or "D-n".
std::optional<std::int32_t> parse_day_offset(std::string_view word) noexcept;


class GanttPumlParser {
public:
    // Where a task stands in the model's sections.
    struct TaskPlace {
        std::size_t section = 0;
        std::size_t task = 0;
    };

    GanttPumlParser(std::string_view text, int skip_lines);
    GanttPumlParser(const GanttPumlParser&) = delete;
    GanttPumlParser& operator=(const GanttPumlParser&) = delete;

    void run();
    PumlGanttParseResult take_result();

    // ---- frame ----
    GanttStatement collect_statement_tokens(const GanttToken& first);
    void read_statement(const GanttStatement& statement);
    void dispatch_statement(const GanttStatement& statement);
    void report_unread_statement(const GanttToken& token);
    void read_comment(const GanttToken& token);
    std::string statement_key(const GanttStatement& statement, std::int32_t seq_before);
    std::string task_statement_key(std::int32_t seq_before);
    // Lines after the end marker on end_line: kept verbatim and reported.
    void keep_text_after_end(int end_line);

    // ---- block and document statements ----
    bool read_block_statement(const GanttToken& token);
    void read_title(const GanttToken& token);
    bool read_text_setting(const GanttToken& token, std::string_view keyword, std::string& target);
    bool read_legend(const GanttToken& token);
    void read_note(const GanttToken& token);
    void skip_skinparam(const GanttToken& token);
    void read_style_block(const GanttToken& token);
    // The block after the opener's line up to "end <keyword>"; found false
    // (with its warning) when no such line closes it.
    BlockLines take_block(const GanttToken& opener, std::string_view keyword);

    // ---- shared operations ----
    diagram::gantt::GanttSection& add_section(std::string name);
    diagram::gantt::GanttSection& current_section();
    diagram::gantt::GanttTask* find_task(std::string_view name);
    // The task's generated id ("t<n>"); empty when there is no such task.
    std::string task_id_of(std::string_view name);
    // The current sequence number; the counter moves on.
    std::int32_t take_seq() noexcept;
    void keep_line(int line);
    void skip_statement_rest();
    void diagnose_unread_rest(const GanttToken& token);
    void reject_statement_rest();
    bool has_code_before(const GanttToken& token) const;
    std::string_view block_comment_text(const GanttToken& token) const;
    std::string_view trimmed_line(int line) const;
    // The source line without its line end (and without a final CR).
    std::string_view line_text(int line) const;
    // The token as it stands in its line: a group with its brackets or braces.
    std::string_view source_text_of(const GanttToken& token) const;
    void skip_block_lines(const BlockLines& block);
    // Where the line after the given one starts (the text's end past the last).
    std::size_t next_line_offset(int line) const;
    // Whole lines are taken until the tokenizer stands at or past the offset.
    void skip_to_offset(std::size_t offset);
    void read_project(const GanttStatement& tokens);

    // ---- task statements ----
    void read_task_statement(const GanttStatement& tokens, std::size_t start, const std::string& predecessor);
    std::string declare_task(std::string_view text, std::string_view alias);
    void read_task_verbs(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    bool read_time_point(const GanttStatement& tokens, std::size_t& pos, bool sets_end,
                         diagram::gantt::GanttDependency& record);
    void read_link_style(const GanttStatement& tokens, std::size_t& pos, diagram::gantt::GanttDependency& record);
    void read_duration(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_starts(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_ends(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_happens(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_occurs(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_successor(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_is(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_resources(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_pause(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_link(const std::string& task, const GanttStatement& tokens, std::size_t& pos);
    void read_same_row(const std::string& task, const GanttStatement& tokens, std::size_t& pos);

    // ---- project, calendar, resource and display statements ----
    void read_print_scale(const GanttStatement& tokens);
    void read_zoom(const GanttStatement& tokens);
    void read_weeks(const GanttStatement& tokens);
    void read_print_range(const GanttStatement& tokens);
    void read_today(const GanttStatement& tokens);
    void read_hide(const GanttStatement& tokens);
    bool read_show(const GanttStatement& tokens);
    void read_label_on(const GanttToken& first);
    std::string read_colour(const GanttStatement& tokens, std::size_t i);

    // ---- days ----
    void read_weekday_statement(const GanttStatement& tokens);
    void read_date_statement(const GanttStatement& tokens);
    void read_resource_days_off(const GanttStatement& tokens);
    // The words after a weekday or date (and "to" date): rules, colours and names.
    void read_day_words(const GanttStatement& tokens, std::size_t i, diagram::gantt::GanttDayState rule,
                        bool date_form);

    // ---- sections and separators ----
    void read_section_heading(const GanttStatement& tokens);
    void read_separator(const GanttStatement& tokens);

    // ---- state ----
    std::string_view text;
    diagram::parser::LineIndex lines;
    GanttScanner tokenizer;
    PumlGanttParseResult result;
    // Task name (alias or bracketed text) to its place.
    std::unordered_map<std::string, TaskPlace> task_index;
    std::string last_created_task;
    // Cleared at each statement.
    std::string current_task;
    std::string created_task;
    // Tasks that find_task or declare_task met in the current statement, in
    // meeting order; the statement key looks only at them.
    std::vector<TaskPlace> statement_tasks;
    // Keys of the tasks that got a note; a second note is kept as written.
    std::unordered_set<std::string> tasks_with_note;
    std::int32_t next_seq = 0;
    std::size_t task_count = 0;
    std::size_t section_count = 0;
    diagram::gantt::GanttTextRecorder recorder;
};

}  // namespace diagram::parser::plantuml
