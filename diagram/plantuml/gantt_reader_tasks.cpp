// Task statements of the PlantUML gantt reader: declaring and finding tasks,
// "then" chains, the verb loop and the time points that the start, end and
// milestone verbs, "today" and separators read.

#include "gantt_reader_parser.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace diagram::parser::plantuml {

namespace {

using diagram::gantt::ConstrainedEnd;
using diagram::gantt::DurationUnit;
using diagram::gantt::GanttDependency;
using diagram::gantt::GanttTask;
using diagram::gantt::TaskStartKind;

// A position past the end is simply no bracket, which lets callers look ahead without a bounds
// test of their own.
bool is_bracket(const GanttStatement& tokens, std::size_t pos) noexcept {
    return pos < tokens.size() && tokens[pos].kind == GanttTokenKind::bracket_group;
}

// Gives nullopt for the end of the statement, for a token that is not a word and for a word that
// is not all digits. Any of these ends the amount loop in read_time_point.
std::optional<std::int32_t> number_at(const GanttStatement& tokens, std::size_t pos) noexcept {
    if (pos >= tokens.size() || tokens[pos].kind != GanttTokenKind::word) return std::nullopt;
    return parse_count(tokens[pos].text);
}

// Offsets are summed wide and kept within int32 so that "before" can negate
// them: a huge count must not wrap into a date on the other side of day 0.
std::int32_t clamp_days(std::int64_t value) noexcept {
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, -limit, limit));
}

}  // namespace

// Takes "D+5" as 5 and "D-3" as -3, with a capital D only. The digits are parsed without the sign,
// so "D+-3" is refused and the count being negated is not negative itself.
std::optional<std::int32_t> parse_day_offset(std::string_view word) noexcept {
    if (word.size() < 3 || word[0] != 'D' || (word[1] != '+' && word[1] != '-')) return std::nullopt;
    const auto count = parse_count(word.substr(2));
    if (!count) return std::nullopt;
    return word[1] == '-' ? -*count : *count;
}

// Handles "[text]" or "[text] as [alias]" followed by verbs. The predecessor is the task a "then"
// chain continues from, and is empty for a plain statement.
void GanttPumlParser::read_task_statement(const GanttStatement& tokens, std::size_t start,
                                          const std::string& predecessor) {
    if (!is_bracket(tokens, start)) return;
    const std::string_view text = tokens[start].text;
    std::string_view alias;
    std::size_t pos = start + 1;
    if (start + 2 < tokens.size() && is_word(tokens[start + 1], "as") && is_bracket(tokens, start + 2)) {
        alias = tokens[start + 2].text;
        pos = start + 3;
    }
    // The alias, if there is one, becomes the name under which the task is indexed and referred
    // to; the bracket text then serves only as its label.
    const std::string name(alias.empty() ? text : alias);
    // Must be asked before declare_task, which adds the name and would make each task look old.
    // Only a new task becomes created_task and gets the link to the predecessor; one declared
    // earlier keeps its dependencies as they are.
    const bool existed = task_index.contains(name);
    current_task = declare_task(text, alias);
    if (!existed) {
        created_task = name;
        if (!predecessor.empty()) {
            if (GanttTask* task = find_task(name)) {
                GanttDependency after;
                after.task = predecessor;
                after.at_end = true;
                after.ordinal = take_seq();
                task->dependencies.push_back(std::move(after));
                task->start_kind = TaskStartKind::AfterTasks;
            }
        }
    }
    read_task_verbs(name, tokens, pos);
}

// Finds or creates. A name already indexed is returned as it is, without changing its label or
// section, and still counts as used by this statement. A new task goes to the end of the latest
// section.
std::string GanttPumlParser::declare_task(std::string_view text, std::string_view alias) {
    std::string name(alias.empty() ? text : alias);
    if (const auto found = task_index.find(name); found != task_index.end()) {
        statement_tasks.push_back(found->second);
        return name;
    }
    // Called for its side effect: it makes sure a section exists, without which back() below would
    // be undefined.
    current_section();
    auto& sections = result.model.sections;
    GanttTask task;
    task.id = name;
    task.key = diagram::gantt::task_id(++task_count);
    task.label = std::string(text);
    sections.back().tasks.push_back(std::move(task));
    // A place is a pair of indexes, taken after the push, so it stays right when the vectors grow.
    // Inserting or removing tasks or sections anywhere but at the end would break the places
    // stored in task_index.
    const TaskPlace place{sections.size() - 1, sections.back().tasks.size() - 1};
    task_index.emplace(name, place);
    statement_tasks.push_back(place);
    last_created_task = name;
    return name;
}

// Each reader gets the position just after its verb and moves it past what it used. A reader that
// gives up leaves the position on the word it could not take, and the next round reports that word
// unless it is a verb. A reader that has already reported sets the position to the end, so the
// tail is not reported twice.
void GanttPumlParser::read_task_verbs(const std::string& task, const GanttStatement& tokens, std::size_t& pos) {
    using Reader = void (GanttPumlParser::*)(const std::string&, const GanttStatement&, std::size_t&);
    struct Verb {
        std::string_view word;
        Reader reader;
    };
    static constexpr Verb verbs[] = {
        {"requires", &GanttPumlParser::read_duration}, {"lasts", &GanttPumlParser::read_duration},
        {"starts", &GanttPumlParser::read_starts},     {"ends", &GanttPumlParser::read_ends},
        {"happens", &GanttPumlParser::read_happens},   {"occurs", &GanttPumlParser::read_occurs},
        {"is", &GanttPumlParser::read_is},             {"on", &GanttPumlParser::read_resources},
        {"pauses", &GanttPumlParser::read_pause},      {"links", &GanttPumlParser::read_link},
        {"displays", &GanttPumlParser::read_same_row}, {"->", &GanttPumlParser::read_successor},
    };
    while (pos < tokens.size()) {
        while (pos < tokens.size() && is_word(tokens[pos], "and")) ++pos;
        if (pos >= tokens.size()) return;
        const auto verb = std::find_if(std::begin(verbs), std::end(verbs),
                                       [&](const Verb& v) { return is_word(tokens[pos], v.word); });
        if (verb == std::end(verbs)) {
            diagnose_unread_rest(tokens[pos]);
            return;
        }
        // Stepping over the verb before the call ensures progress even if the reader takes
        // nothing.
        ++pos;
        (this->*(verb->reader))(task, tokens, pos);
    }
}

// Reads "D+n", "start" or a task reference, the last two with optional amounts before them. False
// with the position at the end means that words ran out, which the caller reports; false earlier
// leaves the odd word to the verb loop. The record may be partly filled by then, so the verb
// readers drop it.
bool GanttPumlParser::read_time_point(const GanttStatement& tokens, std::size_t& pos, bool sets_end,
                                      GanttDependency& record) {
    record.constrains = sets_end ? ConstrainedEnd::End : ConstrainedEnd::Start;
    if (pos >= tokens.size()) {
        record.weeks = 0;
        return false;
    }
    if (tokens[pos].kind == GanttTokenKind::word) {
        if (const auto offset = parse_day_offset(tokens[pos].text)) {
            // An empty task name marks a point that is tied to no task; "start" without a task
            // does the same below.
            record.task.clear();
            record.days = *offset;
            ++pos;
            read_link_style(tokens, pos, record);
            return true;
        }
    }

    std::int64_t weeks = 0;
    std::int64_t days = 0;
    bool working = false;
    // Each round takes one amount, so "1 week and 2 days after [A]" gives weeks 1 and days 2. A
    // statement that ends inside an amount fails at once, because a time point needs something to
    // refer to.
    while (const auto count = number_at(tokens, pos)) {
        if (++pos >= tokens.size()) return false;
        if (is_word(tokens[pos], "working")) {
            working = true;
            if (++pos >= tokens.size()) return false;
        }
        const GanttToken& unit_word = tokens[pos];
        if (unit_word.kind == GanttTokenKind::word && is_duration_unit(unit_word.text)) {
            const DurationUnit unit = time_unit_of(unit_word.text);
            // Weeks are kept apart from days in the record. Other units are turned into days by
            // their size for a count of 1, then multiplied in 64 bits: 2 months add 30 * 2 = 60,
            // and units below a day add 0.
            if (unit == DurationUnit::Week) {
                weeks += *count;
            } else {
                days += std::int64_t{days_of(unit, 1)} * *count;
            }
            ++pos;
        }
        if (pos >= tokens.size()) return false;
        if (!is_word(tokens[pos], "and")) break;
        if (++pos >= tokens.size()) return false;
    }

    if (pos >= tokens.size()) return false;
    if (is_word(tokens[pos], "after")) {
        ++pos;
    } else if (is_word(tokens[pos], "before")) {
        ++pos;
        // The sign is applied to the sums, so "1 week and 2 days before [A]" moves both parts
        // back: weeks -1 and days -2.
        weeks = -weeks;
        days = -days;
    }
    record.weeks = clamp_days(weeks);
    if (pos >= tokens.size()) return false;

    if (is_word(tokens[pos], "start")) {
        record.task.clear();
        record.days = clamp_days(days);
        record.working_days = working;
        ++pos;
        read_link_style(tokens, pos, record);
        return true;
    }
    if (!is_bracket(tokens, pos)) return false;
    record.task = std::string(tokens[pos].text);
    record.at_end = true;
    ++pos;
    // "[A]" alone and "[A]'s" followed by neither keyword both anchor at the task's end; only
    // "[A]'s start" changes that.
    if (pos < tokens.size() && is_word(tokens[pos], "'s")) {
        ++pos;
        if (pos < tokens.size() && is_word(tokens[pos], "start")) {
            record.at_end = false;
            ++pos;
        } else if (pos < tokens.size() && is_word(tokens[pos], "end")) {
            record.at_end = true;
            ++pos;
        }
    }
    record.days = clamp_days(days);
    record.working_days = working;
    read_link_style(tokens, pos, record);
    return true;
}

// The style is what stands between "with" and "link": "with blue dotted link" stores "blue
// dotted". If no "link" follows, the position stays on "with" and the record is untouched, so the
// verb loop reports the phrase.
void GanttPumlParser::read_link_style(const GanttStatement& tokens, std::size_t& pos, GanttDependency& record) {
    if (pos >= tokens.size() || !is_word(tokens[pos], "with")) return;
    std::size_t link = pos + 1;
    while (link < tokens.size() && !is_word(tokens[link], "link")) ++link;
    if (link >= tokens.size()) return;
    std::string style;
    for (std::size_t i = pos + 1; i < link; ++i) {
        style += tokens[i].text;
        if (i + 1 < link && !style.empty()) style += ' ';
    }
    record.link_style = std::move(style);
    pos = link + 1;
}

}  // namespace diagram::parser::plantuml
