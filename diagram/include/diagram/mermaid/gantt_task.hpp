#pragma once
// The data of one Mermaid gantt task line: tags, id, start and end.

#include "diagram/parser/parse_error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser::gantt {

// 0 ms, 1 s, 2 m, 3 h, 4 d, 5 w, 6 M, 7 y.
struct TaskLength {
    std::uint8_t unit = 0;
    double amount = 0;

    friend bool operator==(const TaskLength&, const TaskLength&) = default;
};

struct TaskRef {
    std::string id;
    bool after = false;
    bool until = false;
    std::int32_t offset = 0;
    std::string text;
    bool resolved = false;

    friend bool operator==(const TaskRef&, const TaskRef&) = default;
};

struct TaskLink {
    std::string url;
    std::int32_t kind = 0;

    friend bool operator==(const TaskLink&, const TaskLink&) = default;
};

inline constexpr std::uint8_t kTagDone = 1;
inline constexpr std::uint8_t kTagActive = 2;
inline constexpr std::uint8_t kTagCrit = 4;
inline constexpr std::uint8_t kTagMilestone = 8;

// start_kind: 0 a start date, 1 after references, 3 no start of its own.
struct GanttTaskEntry {
    std::string id;
    std::string key;
    std::string name;
    std::uint8_t tags = 0;
    bool vert = false;
    std::int32_t start_kind = 2;
    std::string start_date;
    std::int32_t start_offset = 0;
    std::int32_t end_kind = 0;  // 1 an end date
    std::vector<TaskLength> lengths;
    std::string end_date;
    std::vector<TaskRef> refs;
    std::vector<TaskLink> links;
    std::string callback;
    std::int32_t row = -1;
};

struct TaskDataContext {
    std::string_view date_format = "YYYY-MM-DD";
    std::int32_t line = 0;
    std::vector<ParseError>* diagnostics = nullptr;
};

// data: already cut before any "%%" comment and trimmed.
void read_task_data(const TaskDataContext& context, std::string_view data, GanttTaskEntry& task);
void read_task_start(const TaskDataContext& context, std::string_view item, GanttTaskEntry& task);
// Pieces between spaces and commas, empty ones dropped; a tab stays in a word.
std::vector<std::string_view> split_words(std::string_view text);
// split_words of what follows the word and a blank; nothing when no word follows.
std::optional<std::vector<std::string_view>> words_after_prefix(std::string_view text, std::string_view word);

}  // namespace diagram::parser::gantt
