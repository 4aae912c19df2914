/*
 * Turns gantt chart text into a model, a list of diagnostics and a record of which source line
 * belongs to which statement. Front matter is taken first, then tokens are read up to the header,
 * and after it one loop sends each statement to the keyword, comment or task path. These paths
 * share one cursor and one result, and they depend on source order: a task joins the latest
 * section, uses the date format in force at that point, and can be clicked only by a later line. A
 * closing step merges in what the front matter says.
 */
#include "diagram/mermaid/gantt_reader.hpp"

#include <algorithm>

#include "diagram/mermaid/gantt_scanner.hpp"
#include "diagram/mermaid/statement_text.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/style/resolved_style.hpp"
#include "diagram/style/style_definition.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/css_color.hpp"
#include "util/text.hpp"

namespace diagram::parser::gantt {
namespace {

using K = GanttTokenKind;

constexpr std::string_view kTopAxisNote =
    "topAxis in the body stops mermaid.js from drawing the chart; the text writes it in the front matter config";
constexpr std::string_view kTrailingTaskCommentNote =
    "mermaid.js reads a trailing %% comment as task data; the text writes it on a line of its own";
constexpr std::string_view kEarlyClickMessage = "mermaid.js draws a click on a task defined before it only";

// Good for one run only, since run moves the result out and the counters are not reset.
class GanttReader {
public:
    GanttReader(std::string_view text, const LineIndex* lines)
        : text_(text), lines_(line_index_for(text, lines, own_lines_)), cursor_(open_scanner(text)) {}

    // A null front means the front matter is read here. When it is unterminated, no lines are
    // skipped and neither its body nor its diagnostics are taken over, so the scan starts at the
    // top of the text.
    GanttParseResult run(const FrontMatter* front) {
        const FrontMatter fm = front != nullptr ? *front : read_front_matter(lines_);
        if (!fm.unterminated) {
            result_.model.front_matter = fm.body;
            result_.diagnostics.insert(result_.diagnostics.end(), fm.diagnostics.begin(), fm.diagnostics.end());
            // Has to happen before find_header, which would otherwise meet the front matter lines
            // as ordinary tokens and count them as content ahead of the header.
            if (fm.line_count > 0) skip_scanner_lines(cursor_, fm.line_count);
            for (text::StatementSpan& s : text::collect_front_matter_spans(lines_)) {
                recorder_.keys.spans.push_back(std::move(s));
            }
        }
        // Without a header no statement is read, yet finish still runs, so the title from the
        // front matter and the recorded lines reach the caller.
        if (find_header()) statement_loop();
        finish(fm);
        return std::move(result_);
    }

private:
    // Comments and directives ahead of the header are kept, while other tokens are passed over and
    // remembered in seen_other. Text with nothing but comments and blank lines returns false
    // without an error.
    bool find_header() {
        bool seen_other = false;
        while (true) {
            const GanttToken t = next_token(cursor_);
            switch (t.kind) {
                case K::End:
                    if (seen_other) {
                        ParseError e;
                        e.line = 1;
                        e.column = 1;
                        e.message = "Missing 'gantt' header";
                        e.severity = Severity::Error;
                        e.kind = ParseErrorKind::Syntax;
                        result_.diagnostics.push_back(std::move(e));
                    }
                    return false;
                case K::Comment: read_comment(t); break;
                case K::Newline: break;
                default:
                    if (t.kind == K::Keyword && t.keyword == "gantt") {
                        // Drops whatever follows the header word on its line, so it is not read as
                        // the first statement.
                        take_line_rest(cursor_);
                        recorder_.add_key(t.line, "@header");
                        return true;
                    }
                    seen_other = true;
                    break;
            }
        }
    }

    void statement_loop() {
        while (true) {
            const GanttToken t = next_token(cursor_);
            if (t.kind == K::End) return;
            if (t.kind == K::Newline) continue;
            if (t.kind == K::Comment) {
                read_comment(t);
                continue;
            }
            // A refused keyword falls through to read_task_line, so a task may start with a
            // keyword. This works because the refusing paths only peek at the rest of the line.
            if (t.kind == K::Keyword && read_keyword_line(t)) {
                after_keyword_statement(t);
                continue;
            }
            read_task_line(t);
        }
    }

    // The accessibility forms first, then the other keyword statements.
    bool read_keyword_line(const GanttToken& t) {
        const bool title = t.keyword == "accTitle";
        const bool descr = t.keyword == "accDescr";
        if (title || descr) {
            const std::string_view rest = util::trim_ascii_left(peek_line_rest(cursor_));
            if (!rest.empty() && rest.front() == ':') {
                const std::string_view value = take_line_rest(cursor_).substr(1);
                (title ? result_.model.acc_title : result_.model.acc_descr) = decode_trimmed_label(value);
                return true;
            }
            // The block may run over several lines; after_keyword_statement then records the extra
            // ones. Text behind the closing brace is discarded.
            if (!rest.empty() && rest.front() == '{' && descr) {
                result_.model.acc_descr = join_block_lines(take_braced_block(cursor_));
                take_line_rest(cursor_);
                return true;
            }
        }
        return read_keyword_statement(t);
    }

    bool read_keyword_statement(const GanttToken& t) {
        const std::string_view k = t.keyword;
        if (k == "inclusiveEndDates" || k == "topAxis") {
            // These flags take no value. With "topAxis : 3d" the rest is not blank, so the line is
            // refused and becomes a task named topAxis.
            if (!util::trim_ascii(peek_line_rest(cursor_)).empty()) return false;
            (k == "topAxis" ? result_.model.top_axis : result_.model.inclusive_end_dates) = true;
            return true;
        }
        static constexpr std::string_view kValued[] = {"title",    "click",      "weekday",    "weekend",
                                                       "section",  "excludes",   "includes",   "dateFormat",
                                                       "axisFormat", "todayMarker", "tickInterval"};
        bool valued = false;
        for (std::string_view v : kValued) valued = valued || v == k;
        if (!valued) return false;
        const std::string_view rest = peek_line_rest(cursor_);
        // A blank must follow the keyword directly. "title: 3d" is refused here and read as a task
        // named title, and a bare "section" ends up as an unrecognised statement.
        if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t')) return false;
        const std::string_view value = take_line_rest(cursor_);
        if (k == "title") {
            result_.model.title = std::string(value);
        } else if (k == "click") {
            read_click(value);
        } else if (k == "weekday") {
            const std::int32_t day = diagram::gantt::weekday_index(value);
            // An unknown day leaves the earlier setting alone, but the line still counts as
            // handled.
            if (day >= 0) result_.model.week_start = day;
        } else if (k == "weekend") {
            const std::int32_t day = diagram::gantt::weekday_index(value);
            if (day == 5 || day == 6) result_.model.weekend_start = day;
        } else if (k == "section") {
            // The key stays empty until after_keyword_statement fills it through sections.back(),
            // so nothing may add a section between the two.
            result_.model.sections.push_back(diagram::gantt::GanttSection{std::string(value), {}, {}});
        } else if (k == "excludes") {
            // Repeated excludes and includes lines add up, whereas a repeated dateFormat or
            // axisFormat replaces the earlier value.
            for (std::string_view w : split_words(value)) result_.model.excludes.push_back(diagram::gantt::parse_exclusion(w));
        } else if (k == "includes") {
            for (std::string_view w : split_words(value)) result_.model.includes.emplace_back(w);
        } else if (k == "dateFormat") {
            result_.model.date_format = std::string(value);
        } else if (k == "axisFormat") {
            result_.model.axis_format = std::string(value);
        } else if (k == "todayMarker") {
            if (value == "off") {
                result_.model.today_marker_visible = false;
            } else {
                read_today_marker(value);
            }
        } else {
            // Reached by tickInterval alone, the one kValued entry without a branch. A keyword
            // added to that list needs its own branch, or its value lands here.
            result_.model.tick_interval = std::string(value);
        }
        return true;
    }

    // Needs an id, an action and at least one more word. An unknown id is passed over silently
    // here, because after_keyword_statement looks it up again and gives the warning.
    void read_click(std::string_view value) {
        const std::vector<std::string_view> words = split_words(value);
        if (words.size() < 3) return;
        diagram::gantt::GanttTask* task = last_task_with_id(words[0]);
        if (!task) return;
        // The words are views into value, so pointer distance gives the offset. In "a1 call run(a,
        // b)" the action starts at 3 and is 4 long, so the tail starts at 7 and keeps its inner
        // spaces as "run(a, b)".
        const std::size_t tail_at = static_cast<std::size_t>(words[1].data() - value.data()) + words[1].size();
        const std::string_view tail = util::trim_ascii_left(value.substr(tail_at));
        if (iequals_ascii(words[1], "href")) {
            task->links.push_back(diagram::gantt::GanttTaskLink{std::string(strip_double_quotes(tail)), 0});
        } else if (iequals_ascii(words[1], "call")) {
            task->click_callback = std::string(tail);
        }
    }

    void read_today_marker(std::string_view value) {
        result_.model.today_marker_style = diagram::format_style_declarations(diagram::parse_style_declarations(value));
        for (const DeclarationPiece& d : split_declarations(value)) {
            if (d.key == "stroke-width") {
                const float w = parse_stroke_width(d.value);
                // A width of zero or less clears the stored width instead of being kept.
                result_.model.today_marker_stroke_width = w > 0 ? std::optional<float>(w) : std::nullopt;
            } else if (d.key == "opacity") {
                result_.model.today_marker_opacity = util::parse_float(d.value);
            } else if (d.key == "stroke") {
                result_.model.today_marker_stroke = parse_css_color(d.value, CssColorMode::Css);
            }
        }
    }

    // Searches backwards, so of several tasks with the same id the latest wins. The pointer goes
    // into a vector and is valid only until sections or tasks are added.
    diagram::gantt::GanttTask* last_task_with_id(std::string_view id) {
        for (auto s = result_.model.sections.rbegin(); s != result_.model.sections.rend(); ++s) {
            for (auto t = s->tasks.rbegin(); t != s->tasks.rend(); ++t) {
                if (t->id == id) return &*t;
            }
        }
        return nullptr;
    }

    // Runs after the statement has changed the model, as it reads the new section and the tasks so
    // far to choose the key for the line.
    void after_keyword_statement(const GanttToken& t) {
        const std::string_view k = t.keyword;
        const std::string_view line = util::trim_ascii(line_text(t.line));
        if (k == "topAxis") result_.diagnostics.push_back(make_note_diagnostic(t.line, 0, std::string(kTopAxisNote)));
        std::string key;
        if (k == "section") {
            result_.model.sections.back().key = diagram::gantt::section_id(++section_count_);
            key = text::section_key(result_.model.sections.back().key);
        } else if (k == "title") {
            key = "@title";
        } else if (k == "accTitle" || k == "accDescr") {
            key = "@acc";
        } else if (k == "click") {
            // Cuts the keyword off the trimmed line and keeps the first word after it: "click a1
            // call f" gives "a1". With no such task so far the key stays empty, which leads to the
            // warning below.
            std::string_view after = util::trim_ascii_left(line.substr(std::min(t.text.size(), line.size())));
            after = after.substr(0, after.find_first_of(" \t"));
            if (const diagram::gantt::GanttTask* task = last_task_with_id(after)) key = text::click_key(task->key);
        } else {
            key = text::gantt_setting_key(line);
        }
        if (key.empty()) {
            result_.diagnostics.push_back(make_unrecognised_warning(t.line, t.column, kEarlyClickMessage, line));
            recorder_.keep_verbatim_line(t.line, line_text(t.line));
            return;
        }
        recorder_.add_key(t.line, std::move(key));
        for (std::int32_t l = t.line + 1; l <= scanner_line(cursor_); ++l) recorder_.keys.repeated_lines.push_back(l);
    }

    void read_task_line(const GanttToken& t) {
        const std::string_view raw = line_text(t.line);
        // The task is read from the raw line, not from tokens, so the cursor must jump past it or
        // the loop would read the rest of the line again.
        cursor_.skip_to_line_end();
        const std::string_view line = util::trim_ascii(raw);
        // Only the first colon splits name from data, so "Build : a1, 2024-01-01 10:00, 3d" keeps
        // the time intact in the data.
        const std::size_t colon = line.find(':');
        if (line.empty() || colon == std::string_view::npos) {
            result_.diagnostics.push_back(make_unrecognised_statement_warning(t.line, t.column, raw));
            recorder_.keep_verbatim_line(t.line, raw);
            return;
        }
        const std::string_view name = util::trim_ascii(line.substr(0, colon));
        std::string_view data = line.substr(colon + 1);
        std::string_view comment;
        const std::size_t marks = data.find("%%");
        if (marks != std::string_view::npos) {
            comment = util::trim_ascii(data.substr(marks + 2));
            data = data.substr(0, marks);
        }
        data = util::trim_ascii(data);
        if (name.empty()) {
            ParseError e;
            e.line = t.line;
            e.column = t.column;
            e.message = "Task name is empty";
            e.severity = Severity::Error;
            e.kind = ParseErrorKind::Syntax;
            result_.diagnostics.push_back(std::move(e));
            // Leaves before any counter moves, so a nameless line does not shift the keys of later
            // tasks.
            return;
        }
        // Tasks ahead of the first section line get an untitled section, which sections.back()
        // below relies on. It uses up a number, so the first written section is then the second.
        if (result_.model.sections.empty()) {
            result_.model.sections.push_back(diagram::gantt::GanttSection{{}, diagram::gantt::section_id(++section_count_), {}});
        }
        diagram::gantt::GanttTask task;
        task.label = std::string(name);
        task.key = diagram::gantt::task_id(++task_count_);
        TaskDataContext context;
        // Takes the format as it stands now, so a later dateFormat line affects only the tasks
        // after it.
        context.date_format = result_.model.date_format.empty() ? std::string_view("YYYY-MM-DD") : result_.model.date_format;
        context.line = t.line;
        context.diagnostics = &result_.diagnostics;
        read_task_data(context, data, task);
        // Counts only tasks without an id of their own. If the first of three tasks has one, the
        // other two get default names 1 and 2, while their keys use 2 and 3.
        if (task.id.empty()) task.id = diagram::gantt::mermaid_default_task_name(++generated_count_);
        if (!comment.empty()) {
            recorder_.keep_comment_line(t.line, comment, true);
            result_.diagnostics.push_back(make_note_diagnostic(t.line, 0, std::string(kTrailingTaskCommentNote)));
        }
        // The key must be read before the task is moved into its section on the next line.
        recorder_.add_key(t.line, text::task_key(task.key));
        result_.model.sections.back().tasks.push_back(std::move(task));
    }

    void read_comment(const GanttToken& t) {
        if (t.directive) {
            // Directives work on the front matter already in the model, so run has to assign it
            // before the first token is read.
            std::string key = absorb_directive(t.text, result_.model.front_matter, result_.model.directives);
            recorder_.add_key(t.line, std::move(key));
            return;
        }
        const std::string_view line = line_text(t.line);
        // Token columns count from 1. In "section A %% note" the marks are at column 11, so the 10
        // characters before them are checked; a non-blank one makes the comment trailing, while
        // mere indentation does not.
        const std::size_t column = static_cast<std::size_t>(t.column > 0 ? t.column - 1 : 0);
        const std::string_view before = line.substr(0, std::min(column, line.size()));
        const bool trailing = before.find_first_not_of(" \t") != std::string_view::npos;
        if (trailing) result_.diagnostics.push_back(make_mermaid_trailing_comment_note(t.line));
        recorder_.keep_comment_line(t.line, t.text, trailing);
    }

    // Comes last because directives may still have changed the front matter. A topAxis of "true"
    // there switches the flag on, but no other value switches off one set in the body. A title in
    // the body wins over the front matter title.
    void finish(const FrontMatter& fm) {
        if (auto top = text::front_matter_value(result_.model.front_matter, "config.gantt.topAxis"); top && *top == "true") {
            result_.model.top_axis = true;
        }
        if (result_.model.title.empty()) result_.model.title = std::string(fm.title_text());
        if (!result_.model.front_matter.empty()) result_.model.front_matter = set_front_matter_title(result_.model.front_matter, "");
        recorder_.hand_over(result_.statement_keys, result_.trivia_lines);
    }

    std::string_view line_text(std::int32_t line) const { return lines_.line(static_cast<std::size_t>(line)); }

    std::string_view text_;
    // Must stay declared before lines_, whose initialiser is handed this member; members are built
    // in order of declaration.
    std::optional<LineIndex> own_lines_;
    const LineIndex& lines_;
    Cursor cursor_;
    GanttParseResult result_;
    diagram::gantt::GanttTextRecorder recorder_;
    // Shared by written and implied sections, so both draw their keys from one sequence.
    std::uint64_t section_count_ = 0;
    std::uint64_t task_count_ = 0;
    std::uint64_t generated_count_ = 0;
};

}  // namespace

// A caller that has already read the front matter can pass it to avoid a second read; null is
// allowed.
GanttParseResult parse_gantt(std::string_view text, const FrontMatter* front, const LineIndex* lines) {
    GanttReader reader(text, lines);
    return reader.run(front);
}

}  // namespace diagram::parser::gantt
