// The chart-wide statements (project, calendar, display) and the dated
// calendar lines that stand among the task statements.

#include "diagram/gantt/gantt_text.hpp"
#include "diagram/plantuml/gantt_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace diagram::plantuml {

namespace {

using gantt::GanttDiagramModel;

// An int32 needs at most 11 characters with its sign, so the conversion always fits.
std::string decimal(std::int32_t value) {
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, r.ptr);
}

std::string_view scale_word(gantt::PrintScale scale) noexcept {
    switch (scale) {
        case gantt::PrintScale::Daily: return "daily";
        case gantt::PrintScale::Weekly: return "weekly";
        case gantt::PrintScale::Monthly: return "monthly";
        case gantt::PrintScale::Quarterly: return "quarterly";
        case gantt::PrintScale::Yearly: return "yearly";
    }
    // Reached only by a value outside the enum, and equal to the daily default.
    return "daily";
}

// Until the chart model's column words are shared, the table's names here.
std::string_view column_word(layout::gantt::puml::TaskColumn column) noexcept {
    switch (column) {
        case layout::gantt::puml::TaskColumn::Task: return "task";
        case layout::gantt::puml::TaskColumn::Start: return "start";
        case layout::gantt::puml::TaskColumn::End: return "end";
        case layout::gantt::puml::TaskColumn::Duration: return "duration";
    }
    return "task";
}

// "from", or "from to to" with the plural verb.
std::string days_text(const std::string& from, const std::string& to, std::string_view single_verb,
                      std::string_view plural_verb) {
    // The verbs bring their own leading blank, and a trailing one if more text follows. With " is"
    // and " are", A alone gives "A is", and A with B gives "A to B are".
    std::string out = from;
    if (to.empty()) {
        out += single_verb;
    } else {
        out += " to ";
        out += to;
        out += plural_verb;
    }
    return out;
}

// The body of a style block cut at line feeds; a final one opens no line.
std::vector<std::string> style_body_lines(const std::string& body) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty lines inside the body are kept: "a\n\nb\n" gives "a", "" and "b". An empty body gives
    // no lines at all.
    while (start < body.size()) {
        const std::size_t end = body.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(body.substr(start));
            break;
        }
        lines.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void write_print_scale(std::vector<text::Statement>& out, const GanttDiagramModel& m) {
    // The whole line is left out only when scale, zoom and week numbering are all at their
    // defaults. If one differs, the scale word is still written, as in "printscale daily zoom 2".
    if (m.print_scale == gantt::PrintScale::Daily && m.zoom == 1 && m.week_numbering == gantt::WeekNumbering::Default)
        return;
    std::string line = "printscale ";
    line += scale_word(m.print_scale);
    if (m.week_numbering == gantt::WeekNumbering::WithCalendarDate) {
        line += " with calendar date";
    } else if (m.week_numbering == gantt::WeekNumbering::NumberedFrom) {
        line += " with week numbering from " + decimal(m.week_numbering_from);
    }
    if (m.zoom != 1) line += " zoom " + decimal(m.zoom);
    out.push_back(gantt::setting_statement(std::move(line)));
}

void write_style_blocks(std::vector<text::Statement>& out, const GanttDiagramModel& m) {
    std::uint64_t n = 0;
    for (const std::string& body : m.style_lines) {
        // The running number, starting at 1, gives each style block of the chart a different key
        // argument.
        text::Statement s(gantt::gantt_statement_kind::setting, gantt::style_block_key(++n), "<style>");
        s.inner_lines = style_body_lines(body);
        s.closing = "</style>";
        s.opens_block = true;
        out.push_back(std::move(s));
    }
}

void write_calendar_lists(std::vector<text::Statement>& out, const GanttDiagramModel& m) {
    for (const gantt::GanttColumnVisibility& c : m.column_visibility) {
        std::string line = c.shown ? "show column " : "hide column ";
        line += column_word(c.column);
        out.push_back(gantt::setting_statement(std::move(line)));
    }
    for (const gantt::GanttNamedDays& d : m.named_days) {
        out.push_back(gantt::setting_statement(days_text(d.from, d.to, " is", " are") + " named [" + d.name + "]"));
    }
    for (const gantt::GanttColouredDays& d : m.coloured_days) {
        // A negative weekday marks an entry given by days from and to. Otherwise the weekday's
        // name is used, with the plural verb and without a range.
        std::string line = d.weekday < 0 ? days_text(d.from, d.to, " is", " are")
                                         : std::string(gantt::weekday_name(d.weekday)) + " are";
        line += " colored in " + d.colour;
        out.push_back(gantt::setting_statement(std::move(line)));
    }
}

}  // namespace

// Each setting is written only when it is set or differs from the default tested here, so an
// untouched model adds no statements. The order of the calls is the order of the text.
void write_gantt_settings(std::vector<text::Statement>& out, const GanttDiagramModel& m) {
    if (!m.project_start.empty()) out.push_back(gantt::setting_statement("project starts " + m.project_start));
    if (!m.language.empty()) out.push_back(gantt::setting_statement("language " + m.language));
    write_style_blocks(out, m);
    write_print_scale(out, m);
    // One statement holds both values, so changing either writes both. The defaults are week start
    // 1 and at least 4 days.
    if (m.week_start != 1 || m.first_week_min_days != 4) {
        std::string line = "weeks start on ";
        line += gantt::weekday_name(m.week_start);
        line += " and must have at least " + decimal(m.first_week_min_days) + " days";
        out.push_back(gantt::setting_statement(std::move(line)));
    }
    if (!m.today.empty()) out.push_back(gantt::setting_statement("today is " + m.today));
    // Does not depend on m.today: the colour is written even when no day is set.
    if (!m.today_colour.empty()) {
        out.emplace_back(gantt::gantt_statement_kind::setting, gantt::today_colour_key(),
                         "today is colored in " + m.today_colour);
    }
    if (m.hide_footbox) out.push_back(gantt::setting_statement("hide footbox"));
    if (m.hide_resource_names) out.push_back(gantt::setting_statement("hide resources names"));
    if (m.hide_resource_footbox) out.push_back(gantt::setting_statement("hide resources footbox"));
    write_calendar_lists(out, m);
    // The range needs both ends; with only one of them set nothing is written.
    if (!m.print_from.empty() && !m.print_to.empty()) {
        out.push_back(gantt::setting_statement("print between " + m.print_from + " and " + m.print_to));
    }
}

// Words the dated lines that stand among the tasks and gives each the ordinal of its source as
// seq. collect_entries then merges them with clauses and notes by that number.
std::vector<GanttLine> gantt_line_statements(const GanttDiagramModel& m) {
    std::vector<GanttLine> lines;
    // An upper limit, since merged weekdays make fewer lines than there are day states.
    lines.reserve(m.day_states.size() + m.resource_off_days.size() + m.separators.size());
    for (std::size_t i = 0; i < m.day_states.size(); ++i) {
        const gantt::GanttDayState& rule = m.day_states[i];
        std::string word = rule.open ? "open" : "closed";
        if (!rule.task.empty()) word += " for [" + rule.task + "]";
        std::string line;
        if (rule.weekday < 0) {
            // Both verbs end in a blank, as does the weekday branch, because the word open or
            // closed is joined on directly below.
            line = days_text(rule.from, rule.to, " is ", " are ");
        } else {
            // Weekdays read from one statement ("saturday and sunday are
            // closed") are written as one.
            line = std::string(gantt::weekday_name(rule.weekday));
            while (i + 1 < m.day_states.size()) {
                const gantt::GanttDayState& next = m.day_states[i + 1];
                // Only neighbours that agree in ordinal, state and task are merged, since the line
                // has one verb and one ending for them all. Two closed weekdays with ordinal 4
                // give one line; if the second is open or has ordinal 5, a new line starts.
                if (next.weekday < 0 || next.ordinal != rule.ordinal || next.open != rule.open ||
                    next.task != rule.task)
                    break;
                line += " and " + std::string(gantt::weekday_name(next.weekday));
                // Moves the outer loop past the merged entry, which would otherwise be written a
                // second time. rule still refers to the first of the group.
                ++i;
            }
            line += " are ";
        }
        lines.push_back({rule.ordinal, line + word});
    }
    for (const gantt::GanttResourceOff& off : m.resource_off_days) {
        std::string line = "{" + off.resource + "} is off on " + off.from;
        if (!off.to.empty()) line += " to " + off.to;
        lines.push_back({off.ordinal, std::move(line)});
    }
    for (const gantt::GanttDependency& point : m.separators) {
        // The short day form is turned off here, so a separator two days after the chart's start
        // reads "separator just 2 days after start", not "D+2".
        lines.push_back({point.ordinal, "separator just " + gantt_constraint_text(point, false)});
    }
    // Lines with the same ordinal stay in the order built above: day states, resource days off,
    // separators. The stable sort in collect_entries keeps that order in turn.
    std::stable_sort(lines.begin(), lines.end(), [](const GanttLine& a, const GanttLine& b) { return a.seq < b.seq; });
    return lines;
}

}  // namespace diagram::plantuml
