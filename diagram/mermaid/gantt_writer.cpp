/*
 * Turns a GanttDiagramModel into a Mermaid gantt TextDocument. write_gantt_text fills the
 * document's parts in turn: header, title and accessibility, settings, then the sections with
 * their tasks through write_gantt_sections. What the Mermaid text cannot state does not stop the
 * writing; it is recorded as a note in the same document, so the caller gets the text and its
 * losses together. A setting whose value is empty or equal to the default tested here gets no
 * line.
 */
#include "diagram/mermaid/gantt_writer.hpp"

#include "diagram/gantt/gantt_text.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "gantt_writer_tasks.hpp"

#include <string>
#include <utility>
#include <vector>

namespace diagram::mermaid {
namespace {

using gantt::GanttDiagramModel;
using text::Statement;

// Relative to "config": with_config_value takes it as it is, while a lookup by front_matter_value
// needs the "config." prefix added.
constexpr std::string_view kTopAxisPath = "gantt.topAxis";

void note(text::TextDocument& document, std::string subject, std::string_view message) {
    text::WriteNote n;
    n.subject = std::move(subject);
    n.message = std::string(message);
    document.notes.push_back(std::move(n));
}

// The front matter text with a plain YAML value (not a quoted string) at the
// dotted key under "config".
std::string with_config_value(std::string_view front_matter, std::string_view dotted_key, std::string_view value) {
    parser::FrontMatterDocument doc = parser::parse_front_matter(front_matter);
    parser::FrontMatterNode& node = doc.ensure_config_path(dotted_key);
    // Whatever the node held before is cleared, so that the new value does not end up next to old
    // children or lines.
    node.children.clear();
    node.lines.clear();
    node.value = std::string(value);
    return parser::write_front_matter(doc);
}

// The front matter with the top axis as the model holds it; the key is
// added only when the axis is on, and turned off only where the text set it.
std::string front_matter_text(const GanttDiagramModel& model) {
    const std::string path = "config." + std::string(kTopAxisPath);
    const bool written_on = text::front_matter_value(model.front_matter, path) == "true";
    // When text and model agree, the front matter is returned as it stands, without being parsed
    // and written again. Any value but "true" counts as off: with the axis off, a missing key
    // stays missing, and only a "true" is rewritten to "false".
    if (model.top_axis == written_on) return model.front_matter;
    return with_config_value(model.front_matter, kTopAxisPath, model.top_axis ? "true" : "false");
}

// Facts of the chart that only PlantUML gantt text states, one note each.
void note_chart_losses(text::TextDocument& document, const GanttDiagramModel& m) {
    struct Loss {
        bool present;
        std::string subject;
        std::string_view message;
    };
    // A row is present only when the model differs from the default its condition tests, such as 4
    // for the least days of a first week, so an ordinary chart gives no notes. A new model field
    // that Mermaid cannot state needs a row here, or it is lost without a note. An empty subject
    // ties the note to no particular statement.
    const Loss losses[] = {
        {!m.diagram_name.empty(), "", "the diagram name is dropped"},
        {!m.project_start.empty(), text::setting_key("project"), "the project start is dropped"},
        {!m.today.empty(), text::setting_key("today"), "the day set as today is dropped"},
        {!m.today_colour.empty(), gantt::today_colour_key(), "the colour of today is dropped"},
        {m.print_scale != gantt::PrintScale::Daily || m.zoom > 1 ||
             m.week_numbering != gantt::WeekNumbering::Default,
         text::setting_key("printscale"), "the print scale, its week labels and the zoom are dropped"},
        {m.first_week_min_days != 4, text::setting_key("weeks"), "the least days of a first week are dropped"},
        {!m.print_from.empty() || !m.print_to.empty(), "", "the printed range is dropped"},
        {!m.day_states.empty(), "", "closed and open days are dropped"},
        {!m.coloured_days.empty(), "", "coloured days are dropped"},
        {!m.named_days.empty(), "", "named days are dropped"},
        {!m.resource_off_days.empty(), "", "the days off of resources are dropped"},
        {!m.separators.empty(), "", "separators are dropped"},
        {!m.language.empty(), text::setting_key("language"), "the language is dropped"},
        {m.hide_footbox || m.hide_resource_names || m.hide_resource_footbox, "",
         "hidden footboxes and resource names are shown"},
        {!m.column_visibility.empty(), "", "the shown and hidden table columns are dropped"},
        {!decorations_empty(m.decorations), "", "the header, footer, caption and legend are dropped"},
        {!m.style_lines.empty(), "", "style blocks are dropped"},
    };
    for (const Loss& loss : losses) {
        if (loss.present) note(document, loss.subject, loss.message);
    }
}

}  // namespace

// Calendar settings are compared with their defaults: a week_start of 0 and a weekend_start of 6
// write nothing, while a weekend_start of 5 writes a "weekend" line with that day's name. Several
// exclusions share one statement, joined with commas.
void write_gantt_calendar_settings(std::vector<Statement>& out, const GanttDiagramModel& model) {
    if (!model.excludes.empty()) {
        std::vector<std::string> days;
        days.reserve(model.excludes.size());
        for (const gantt::GanttExclusion& e : model.excludes) days.push_back(gantt::day_spec_text(e));
        out.push_back(gantt::setting_statement("excludes " + gantt::join_texts(days, ", ")));
    }
    if (!model.includes.empty()) {
        out.push_back(gantt::setting_statement("includes " + gantt::join_texts(model.includes, ", ")));
    }
    if (model.week_start != 0) {
        out.push_back(gantt::setting_statement("weekday " + std::string(gantt::weekday_name(model.week_start))));
    }
    if (model.weekend_start != 6) {
        out.push_back(gantt::setting_statement("weekend " + std::string(gantt::weekday_name(model.weekend_start))));
    }
    if (model.inclusive_end_dates) out.push_back(gantt::setting_statement("inclusiveEndDates"));
    // There is one todayMarker line, holding either "off" or a style. A hidden marker wins, and
    // its style is then not written.
    if (!model.today_marker_visible) {
        out.push_back(gantt::setting_statement("todayMarker off"));
    } else if (!model.today_marker_style.empty()) {
        out.push_back(gantt::setting_statement("todayMarker " + model.today_marker_style));
    }
}

text::TextDocument write_gantt_text(const GanttDiagramModel& model) {
    text::TextDocument document;

    const std::string front_matter = front_matter_text(model);
    // The notes list is passed in here, so anything added for the directives stands before the
    // notes on tasks and chart.
    const std::vector<text::MermaidDirective> directives = text::mermaid_directives(model.directives, document.notes);
    text::MermaidHeader header;
    header.front_matter = front_matter;
    header.directives = directives;
    header.keyword = "gantt";
    text::statements_of_part(document.parts, text::document_part::header) = text::mermaid_header_statements(header);

    std::vector<Statement>& title = text::statements_of_part(document.parts, text::document_part::title);
    if (!model.title.empty()) title.emplace_back(gantt::gantt_statement_kind::setting, "@title", "title " + model.title);
    if (std::optional<Statement> acc = text::accessibility_statements(model.acc_title, model.acc_descr)) {
        title.push_back(std::move(*acc));
    }

    std::vector<Statement>& settings = text::statements_of_part(document.parts, text::document_part::settings);
    // gantt_date_text formats the task dates with this same model.date_format, so the line and the
    // dates have to stay in step for the text to be read back correctly.
    if (!model.date_format.empty()) settings.push_back(gantt::setting_statement("dateFormat " + model.date_format));
    if (!model.axis_format.empty()) settings.push_back(gantt::setting_statement("axisFormat " + model.axis_format));
    if (!model.tick_interval.empty()) {
        settings.push_back(gantt::setting_statement("tickInterval " + model.tick_interval));
    }
    write_gantt_calendar_settings(settings, model);

    // The sections add their notes on tasks first, so the notes on the chart as a whole come last.
    write_gantt_sections(document, model);
    note_chart_losses(document, model);
    return document;
}

}  // namespace diagram::mermaid
