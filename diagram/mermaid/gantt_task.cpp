/*
 * Reads the comma-separated data of a task line into a GanttTask. read_task_data takes the tags
 * off the front and then assigns what is left by position from the back: the last item is the end,
 * the one before it the start, and the one before that the id. "after" and "until" lists become
 * dependencies, while dates are stored as ISO text whatever format the chart uses. An item that
 * cannot be read gives a warning through the context and leaves the task's field as it was.
 */
#include "diagram/mermaid/gantt_task.hpp"

#include "diagram/gantt/gantt_dates.hpp"
#include "util/text.hpp"

#include <array>
#include <charconv>

namespace diagram::parser::gantt {
namespace {

using diagram::gantt::ConstrainedEnd;
using diagram::gantt::DurationUnit;
using diagram::gantt::GanttDependency;
using diagram::gantt::GanttDurationPart;
using diagram::gantt::GanttTask;
using diagram::gantt::TaskStartKind;

// "after a" ties this task's start to the end of a, and "until a" ties this task's end to a with
// at_end false. mermaid_states_constraint accepts just these two combinations when the task is
// written back.
GanttDependency reference(std::string_view id, bool after) {
    GanttDependency d;
    d.task = std::string(id);
    d.at_end = after;
    d.constrains = after ? ConstrainedEnd::Start : ConstrainedEnd::End;
    return d;
}

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

void warn(const TaskDataContext& context, std::string message) {
    // Without a diagnostics list the warning is dropped and reading goes on the same way.
    if (!context.diagnostics) return;
    ParseError e;
    e.line = context.line;
    e.column = 0;
    e.message = std::move(message);
    e.severity = Severity::Warning;
    e.end_line = context.line;
    e.kind = ParseErrorKind::PartiallyRead;
    context.diagnostics->push_back(std::move(e));
}

// Digits, optionally '.' and digits, then a unit suffix.
std::optional<GanttDurationPart> read_length(std::string_view item) {
    using U = DurationUnit;
    // Case matters here: 'm' is minutes and 'M' is months.
    static constexpr std::array<std::pair<char, U>, 7> kUnits{
        {{'s', U::Second}, {'m', U::Minute}, {'h', U::Hour}, {'d', U::Day}, {'w', U::Week}, {'M', U::Month}, {'y', U::Year}}};
    std::string_view number;
    GanttDurationPart out;
    // "ms" has to be tested before the single letters: "5ms" would otherwise match 's', leave "5m"
    // as the number and be refused.
    if (item.size() >= 2 && item.substr(item.size() - 2) == "ms") {
        number = item.substr(0, item.size() - 2);
        out.unit = U::Millisecond;
    } else if (!item.empty()) {
        bool found = false;
        for (const auto& [c, unit] : kUnits) {
            if (item.back() == c) {
                out.unit = unit;
                found = true;
            }
        }
        if (!found) return std::nullopt;
        number = item.substr(0, item.size() - 1);
    }
    std::size_t i = 0;
    while (i < number.size() && is_digit(number[i])) ++i;
    if (i == 0) return std::nullopt;
    // "1.5d" leaves "1.5", which passes, while "1." has no digit after the point and is refused.
    // Checking the characters first also keeps out forms that from_chars would take, such as a
    // leading minus.
    if (i < number.size()) {
        if (number[i] != '.') return std::nullopt;
        const std::size_t frac = ++i;
        while (i < number.size() && is_digit(number[i])) ++i;
        if (i == frac || i != number.size()) return std::nullopt;
    }
    if (std::from_chars(number.data(), number.data() + number.size(), out.amount).ec != std::errc()) return std::nullopt;
    return out;
}

bool is_x_format(std::string_view format) noexcept {
    const std::string_view f = util::trim_ascii(format);
    return f == "X" || f == "x";
}

}  // namespace

// Runs of spaces and commas yield no empty words. A tab does not separate words, and the results
// are views into the text passed in.
std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == ',') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != ',') ++j;
        out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// The word must be followed by a space or tab and at least one more word: "after a b" gives {a,
// b}, while "after" alone and "afterwards" give nothing and are left to be tried as something
// else.
std::optional<std::vector<std::string_view>> words_after_prefix(std::string_view text, std::string_view word) {
    if (text.size() <= word.size() || text.substr(0, word.size()) != word) return std::nullopt;
    const char next = text[word.size()];
    if (next != ' ' && next != '\t') return std::nullopt;
    std::vector<std::string_view> words = split_words(text.substr(word.size() + 1));
    if (words.empty()) return std::nullopt;
    return words;
}

void read_task_start(const TaskDataContext& context, std::string_view item, GanttTask& task) {
    if (auto words = words_after_prefix(item, "after")) {
        task.start_kind = TaskStartKind::AfterTasks;
        for (std::string_view w : *words) task.dependencies.push_back(reference(w, true));
        return;
    }
    std::optional<std::int64_t> moment = diagram::gantt::parse_date(item, context.date_format);
    // The ISO form is a fallback for dates that do not fit the chart's format. It is not tried
    // under X or x, so there an item that parse_date refuses ends in the warning, and start_kind
    // keeps the value the caller set.
    if (!moment && !is_x_format(context.date_format)) moment = diagram::gantt::parse_iso_datetime(item);
    if (moment) {
        task.start_kind = TaskStartKind::Date;
        task.start_text = diagram::gantt::format_iso_datetime(*moment);
        return;
    }
    warn(context, "'" + std::string(item) + "' is not a date in format '" + std::string(context.date_format) + "'");
}

void read_task_data(const TaskDataContext& context, std::string_view data, GanttTask& task) {
    std::vector<std::string_view> items;
    // An empty item between two commas is kept, because the meaning of an item depends on its
    // position. Splitting comes before anything else, so an "after" list can only be separated by
    // spaces here.
    for (std::size_t begin = 0;;) {
        const std::size_t comma = data.find(',', begin);
        items.push_back(util::trim_ascii(data.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin)));
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
    }
    // Empty data still yields one empty item from the loop above; it counts as no data.
    if (items.size() == 1 && items[0].empty()) items.clear();
    std::size_t first = 0;
    // Tags are recognised only before the first item that is not a tag. In "crit, a1, done, 3d"
    // only crit is a tag; a1 becomes the id and "done" is read as the start.
    for (; first < items.size(); ++first) {
        const std::string_view item = items[first];
        if (item == "done") {
            task.tags |= diagram::gantt::kTaskDone;
        } else if (item == "active") {
            task.tags |= diagram::gantt::kTaskActive;
        } else if (item == "crit") {
            task.tags |= diagram::gantt::kTaskCritical;
        } else if (item == "milestone") {
            task.tags |= diagram::gantt::kTaskMilestone;
        } else if (item == "vert") {
            task.vert = true;
        } else {
            break;
        }
    }
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(first));
    // Set before the early return, so a task with only tags, or with no data, follows the one
    // before it.
    task.start_kind = TaskStartKind::AfterPrevious;
    if (items.empty()) return;
    if (items.size() > 3) {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, items.size());
        warn(context, "task data has " + std::string(digits, r.ptr) + " items; the first three are read");
        items.resize(3);
    }
    // With two items the first is a start, never an id: a name can be given only together with a
    // start. The writer depends on this when it decides which names to write.
    if (items.size() == 3) task.id = std::string(items[0]);
    if (items.size() >= 2) read_task_start(context, items[items.size() - 2], task);
    // An "until" list is tried first, then a date in the chart's format, then a length, so an item
    // that fits both of the last two is taken as a date. An empty end is accepted without a
    // warning.
    const std::string_view end = items.back();
    if (end.empty()) return;
    if (auto words = words_after_prefix(end, "until")) {
        for (std::string_view w : *words) task.dependencies.push_back(reference(w, false));
        return;
    }
    if (auto moment = diagram::gantt::parse_date(end, context.date_format)) {
        task.end_kind = diagram::gantt::TaskEndKind::Date;
        task.end_text = diagram::gantt::format_iso_datetime(*moment);
        return;
    }
    if (auto length = read_length(end)) {
        task.duration.push_back(*length);
        return;
    }
    warn(context, "'" + std::string(end) + "' is neither a date nor a length; the task ends where it starts");
}

}  // namespace diagram::parser::gantt
