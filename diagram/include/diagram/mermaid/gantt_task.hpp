#pragma once
// Reading the data of one Mermaid gantt task line: tags, id, start and end.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/parser/parse_error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser::gantt {

struct TaskDataContext {
    std::string_view date_format = "YYYY-MM-DD";
    std::int32_t line = 0;
    std::vector<ParseError>* diagnostics = nullptr;
};

// data: already cut before any "%%" comment and trimmed.
void read_task_data(const TaskDataContext& context, std::string_view data, diagram::gantt::GanttTask& task);
void read_task_start(const TaskDataContext& context, std::string_view item, diagram::gantt::GanttTask& task);
// Pieces between spaces and commas, empty ones dropped; a tab stays in a word.
std::vector<std::string_view> split_words(std::string_view text);
// split_words of what follows the word and a blank; nothing when no word follows.
std::optional<std::vector<std::string_view>> words_after_prefix(std::string_view text, std::string_view word);

}  // namespace diagram::parser::gantt
