/*
 * Turns a Gantt model into flat text lines that can be compared as text. gantt_semantic_lines
 * passes one list through the settings, calendar and task writers and then sorts it, so the order
 * in which they append does not reach the result. Lines that state facts start with G, while the
 * sequence of sections and tasks goes into one line that starts with O. Style lines, directives
 * and task clauses carry an index or ordinal of their own, because sorting would otherwise lose
 * their sequence.
 */
#include "model/dumps/gantt_lines.hpp"

#include "diagram/css_color.hpp"

#include <algorithm>
#include <utility>

namespace diagram::text {
namespace {

using diagram::gantt::GanttDiagramModel;
using diagram::gantt::GanttTask;

std::string flag(bool value) { return value ? "1" : "0"; }

// Prints an enum as its underlying number, so renumbering an enum changes the dump even when the
// model is the same. The cast to a 64-bit integer keeps a char-sized enum from being printed as a
// character.
template <class Enum>
std::string code(Enum value) {
    return decimal(static_cast<std::int64_t>(value));
}

// Records the order in which the clauses of a task were written, which the fixed layout of
// task_line cannot show. A start with ordinal 0, a duration with 1 and one dependency with 2 give
// "S L C0 ", including the trailing blank.
std::string clause_order_text(const GanttTask& task) {
    std::vector<std::pair<std::int32_t, std::string>> clauses;
    if (!task.duration.empty()) clauses.emplace_back(task.duration_ordinal, "L");
    // A start counts as a clause only when it is a date; the other start kinds still show through
    // the start code in task_line.
    if (task.start_kind == diagram::gantt::TaskStartKind::Date) clauses.emplace_back(task.start_ordinal, "S");
    if (!task.end_text.empty()) clauses.emplace_back(task.end_ordinal, "E");
    for (std::size_t i = 0; i < task.dependencies.size(); ++i) {
        // The number after C is the index in the dependency list, which ties the clause to the
        // constraint fields that task_line writes in the same order.
        clauses.emplace_back(task.dependencies[i].ordinal, "C" + decimal_unsigned(i));
    }
    // The sort has to be stable: clauses with equal ordinals then stay in the order L, S, E, C,
    // and the text is the same on each run.
    std::stable_sort(clauses.begin(), clauses.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& [ordinal, label] : clauses) out += label + " ";
    return out;
}

// Puts a whole task on one line with the section name in front, so a task that moves to another
// section changes its line. Lists such as dependencies, resources and pauses add one field per
// entry in stored order and add nothing when empty.
std::string task_line(const std::string& section, const GanttTask& t) {
    std::string line = "G task " + section + " | " + t.id + " | " + t.label;
    line += " | " + decimal_unsigned(t.tags) + " | " + flag(t.vert);
    line += " | start " + code(t.start_kind) + ":" + t.start_text;
    line += " | duration " + code(t.end_kind) + ":" + t.end_text;
    // Each part follows the end text as amount, the letter u and the unit code, so an amount of
    // 2.5 with unit code 1 adds ":2.500000u1".
    for (const auto& part : t.duration) line += ":" + fixed_six(part.amount) + "u" + code(part.unit);
    for (const auto& d : t.dependencies) line += " | constraint " + gantt_moment_text(d);
    line += " | " + decimal(t.completion) + " | " + gantt_color_text(t.colour);
    for (const auto& r : t.resources) line += " | resource " + r.resource + ":" + decimal(r.load_percent);
    for (const auto& l : t.links) line += " | link " + l.url + " @" + decimal(l.ordinal);
    line += " | click " + t.click_callback;
    for (const auto& p : t.pauses) line += " | pause " + p.day;
    line += " | note " + t.note + " | " + flag(t.deleted) + " | same row " + t.same_row_as;
    line += " | order " + clause_order_text(t);
    return line;
}

}  // namespace

// Writes the colour as stored, followed by its four parsed channels. Text that does not parse gets
// four zeros, the same as fully transparent black; the raw text in front keeps the two apart.
std::string gantt_color_text(std::string_view colour) {
    const glm::vec4 c =
        diagram::parse_css_color(colour, diagram::CssColorMode::HexOrName).value_or(glm::vec4(0.0f));
    return std::string(colour) + "(" + fixed_six(c.r) + "," + fixed_six(c.g) + "," + fixed_six(c.b) + "," +
           fixed_six(c.a) + ")";
}

// Shared by task constraints and separators, so a change to this layout changes both kinds of
// line.
std::string gantt_moment_text(const diagram::gantt::GanttDependency& m) {
    return m.task + "|" + flag(m.at_end) + "|" + code(m.constrains) + "|" + decimal(m.days) + "|" + decimal(m.weeks) +
           "|" + flag(m.working_days) + "|" + m.link_style + "|" + flag(m.happens);
}

void gantt_setting_lines(const GanttDiagramModel& m, SemanticLines& lines) {
    lines.push_back("G source " + code(m.notation));
    lines.push_back("G front matter " + normalize_front_matter(m.front_matter));
    lines.push_back("G title " + m.title + " | " + m.acc_title + " | " + m.acc_descr);
    lines.push_back("G name " + m.diagram_name);
    lines.push_back("G formats " + m.date_format + " | " + m.axis_format + " | " + m.tick_interval);
    lines.push_back("G calendar " + decimal(m.week_start) + " " + decimal(m.weekend_start) + " " +
                    flag(m.inclusive_end_dates) + " " + flag(m.top_axis));
    // Excludes and includes carry no index: after the sort their order is gone, but a repeated
    // entry still gives a repeated line.
    for (const auto& e : m.excludes) {
        lines.push_back("G exclude " + code(e.kind) + " " + decimal(e.weekday) + " " + e.date + " " + e.text);
    }
    for (const std::string& include : m.includes) lines.push_back("G include " + include);
    lines.push_back("G project " + m.project_start + " | today " + m.today + " " + flag(m.today_marker_visible) + " " +
                    m.today_marker_style + " " + gantt_color_text(m.today_colour));
    lines.push_back("G print " + code(m.print_scale) + " " + code(m.week_numbering) + " " +
                    decimal(m.week_numbering_from) + " " + decimal(m.first_week_min_days) + " " + decimal(m.zoom) +
                    " " + m.print_from + " " + m.print_to);
    lines.push_back("G misc " + m.language + " " + flag(m.hide_footbox) + " " + flag(m.hide_resource_names) + " " +
                    flag(m.hide_resource_footbox));
    // The index keeps the sequence of style lines visible after sorting. It sorts as text, so 10
    // lands before 2, which does no harm because the number itself still tells the place.
    for (std::size_t i = 0; i < m.style_lines.size(); ++i) {
        lines.push_back("G style " + decimal_unsigned(i) + " " + m.style_lines[i]);
    }
    const auto& d = m.decorations;
    lines.push_back("G chrome " + d.header + " | " + d.footer + " | " + d.caption + " | " + d.legend + " | " +
                    code(d.legend_placement.vertical) + code(d.legend_placement.horizontal));
}

void gantt_calendar_lines(const GanttDiagramModel& m, SemanticLines& lines) {
    for (const auto& r : m.day_states) {
        lines.push_back("G open close " + r.from + " " + r.to + " " + decimal(r.weekday) + " " + flag(r.open) + " " +
                        r.task);
    }
    for (const auto& c : m.coloured_days) {
        lines.push_back("G colored " + c.from + " " + c.to + " " + decimal(c.weekday) + " " + gantt_color_text(c.colour));
    }
    for (const auto& n : m.named_days) lines.push_back("G named " + n.from + " " + n.to + " " + n.name);
    for (const auto& v : m.resource_off_days) lines.push_back("G vacation " + v.resource + " " + v.from + " " + v.to);
    for (const auto& s : m.separators) lines.push_back("G separator " + gantt_moment_text(s));
}

void gantt_task_lines(const GanttDiagramModel& m, SemanticLines& lines) {
    // Sections Design (Draft, Review) and Build (Code) give "O gantt [Design] Draft Review [Build]
    // Code". This line alone holds the sequence of sections and tasks, and reduce_dump_lines keeps
    // it while dropping the G lines.
    std::string order = "O gantt";
    for (const auto& section : m.sections) {
        order += " [" + section.name + "]";
        for (const GanttTask& t : section.tasks) {
            order += " " + t.label;
            lines.push_back(task_line(section.name, t));
        }
    }
    lines.push_back(std::move(order));
    // A place states its position through its home and the key it stands before, so these lines
    // need no index to survive the sort.
    for (const StatementPlace& p : m.statement_places) {
        lines.push_back("G place " + p.key + " in " + p.home + " before " + p.before);
    }
    for (std::size_t i = 0; i < m.directives.size(); ++i) {
        lines.push_back("G directive " + decimal_unsigned(i) + " " + m.directives[i].text);
    }
    for (const TriviaEntry& e : m.trivia.entries) {
        lines.push_back("G trivia " + decimal_unsigned(e.kind) + " " + decimal_unsigned(e.placement) + " " + e.key +
                        " | " + e.text);
    }
}

SemanticLines gantt_semantic_lines(const GanttDiagramModel& m) {
    SemanticLines lines;
    gantt_setting_lines(m, lines);
    gantt_calendar_lines(m, lines);
    gantt_task_lines(m, lines);
    // Sorting comes last because diff_semantic_lines walks two lists in step and needs both in
    // ascending order.
    sort_semantic_lines(lines);
    return lines;
}

}  // namespace diagram::text
