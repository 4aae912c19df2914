/*
 * Turns a PlantUML Gantt text into a model, diagnostics and a record of which line holds which
 * statement. The run loop deals with comments, directives and start and end markers itself, and
 * gathers the tokens of other statements up to the line end. dispatch_statement then picks a
 * reader by the first token, and statement_key names the line from what that reader changed.
 * current_task, created_task and statement_tasks carry this from reader to key, so they are
 * cleared before each dispatch. Lines that can't be read are kept as written, not keyed.
 */
#include "diagram/plantuml/gantt_reader.hpp"

#include "diagram/diagram_type.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/frame.hpp"
#include "gantt_reader_parser.hpp"
#include "diagram/plantuml/preprocess.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/text/gantt_clauses.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace diagram::parser::plantuml {
namespace {

using diagram::gantt::GanttTask;

constexpr std::string_view kTextAfterEnd = "text after the end of the diagram is not read";

// Both dispatch_statement and statement_key rely on this test, so a heading gets a section key
// exactly when it was sent to the heading reader.
bool starts_with_dashes(const GanttToken& t) noexcept {
    return t.kind == GanttTokenKind::word && t.text.size() >= 2 && t.text.substr(0, 2) == "--";
}

}  // namespace

PumlGanttParseResult parse_plantuml_gantt(std::string_view text, int skip_lines) {
    GanttPumlParser parser(text, skip_lines);
    parser.run();
    // The parser's result is moved out here, so later additions must go to this local and not to
    // the parser.
    PumlGanttParseResult result = parser.take_result();
    preprocess_lines(text, result.diagnostics);
    // Searches the whole text, including lines the parser was told to skip, so a start line among
    // them still gives the name.
    result.model.diagram_name = start_line_name(text);
    return result;
}

GanttPumlParser::GanttPumlParser(std::string_view source, int skip_lines)
    : text(source), lines(source), tokenizer(source) {
    result.model.week_start = 1;
    recorder.dialect = diagram::text::Dialect::plantuml;
    // Skipped lines are read and dropped, not cut from the source, so line numbers still count
    // from the top of the full text. A count beyond the text stops at its end.
    for (int i = 0; i < skip_lines && !tokenizer.at_end(); ++i) tokenizer.take_line();
}

// Leaves the parser's own result moved-from, so call it once, after run.
PumlGanttParseResult GanttPumlParser::take_result() { return std::move(result); }

void GanttPumlParser::run() {
    for (;;) {
        const GanttToken t = tokenizer.next_token();
        if (t.kind == GanttTokenKind::end_of_text) break;
        if (t.kind == GanttTokenKind::line_end) continue;
        if (t.kind == GanttTokenKind::comment) {
            read_comment(t);
            continue;
        }
        // The whole line is tested, not the token. A '!' line that doesn't match a setting isn't
        // dropped; it goes on to the statement path below.
        const std::string_view trimmed = trimmed_line(t.line);
        if (!trimmed.empty() && trimmed.front() == '!' && setting_statement_matches(trimmed)) {
            keep_line(t.line);
            skip_statement_rest();
            continue;
        }
        if (is_word(t, "@startuml") || is_word(t, "@startgantt")) {
            recorder.add_key(t.line, "@prologue");
            skip_statement_rest();
            continue;
        }
        // The first end marker stops the reading. Its own line is finished before the text after
        // it is gathered, so that text is never parsed as statements.
        if (is_word(t, "@endgantt") || is_word(t, "@enduml")) {
            recorder.add_end_key(t.line, "@epilogue");
            skip_statement_rest();
            keep_text_after_end(t.line);
            break;
        }
        // Blocks get the first chance, before the line's tokens are collected. True means the
        // statement is finished; otherwise the same token starts an ordinary one.
        if (t.kind == GanttTokenKind::word && read_block_statement(t)) continue;
        read_statement(collect_statement_tokens(t));
    }
    result.model.notation = diagram::gantt::GanttNotation::PlantUml;
    const std::size_t style_count = result.model.style_lines.size();
    // Style blocks are numbered from 1, so with two style lines the keys for 1 and 2 are accepted
    // and any other key gives no value.
    const diagram::text::StatementClassifier style_blocks =
        [style_count](std::string_view key) -> std::optional<std::uint8_t> {
        for (std::size_t n = 1; n <= style_count; ++n) {
            if (key == diagram::gantt::style_block_key(n)) return 0;
        }
        return std::nullopt;
    };
    // Needs the keys of all statements, so it runs after the loop, and it reads the recorder's
    // spans before hand_over passes its contents to the result.
    result.model.statement_places =
        diagram::text::read_statement_places(DiagramType::PlantumlGantt, recorder.keys.spans, style_blocks);
    recorder.hand_over(result.keys, result.kept_lines);
}

void GanttPumlParser::keep_text_after_end(int end_line) {
    // A second diagram or stray text after the end marker: kept as written so
    // that a rewrite of the document does not drop it.
    int first = 0;
    int last = 0;
    const int count = static_cast<int>(lines.start_count());
    for (int n = end_line + 1; n <= count; ++n) {
        if (trimmed_line(n).empty()) continue;
        if (first == 0) first = n;
        last = n;
        keep_line(n);
    }
    while (!tokenizer.at_end()) tokenizer.take_line();
    if (first == 0) return;
    result.diagnostics.push_back(make_swallowed_block_warning(first, last, kTextAfterEnd, trimmed_line(first)));
}

// Consumes the line end too. Comments met on the way are recorded at once and left out, so the
// readers can address tokens by fixed index.
GanttStatement GanttPumlParser::collect_statement_tokens(const GanttToken& first) {
    GanttStatement out{first};
    for (;;) {
        const GanttToken t = tokenizer.next_token();
        if (t.kind == GanttTokenKind::line_end || t.kind == GanttTokenKind::end_of_text) break;
        if (t.kind == GanttTokenKind::comment) {
            read_comment(t);
            continue;
        }
        out.push_back(t);
    }
    return out;
}

void GanttPumlParser::read_statement(const GanttStatement& statement) {
    if (statement.empty()) return;
    current_task.clear();
    created_task.clear();
    statement_tasks.clear();
    // Taken before the dispatch, so that clauses this statement adds can be told from older ones
    // by their sequence number.
    const std::int32_t seq_before = next_seq;
    dispatch_statement(statement);
    const int line = statement.front().line;
    // The dispatch may have kept the line as written, as report_unread_statement can; such a line
    // gets no key, so it isn't recorded twice.
    if (recorder.has_verbatim_line(line)) return;
    recorder.add_key(line, statement_key(statement, seq_before));
}

// The first token decides, and the first match wins. Some keywords are matched with is_word_ci and
// others with is_word, so a new keyword needs the same choice in statement_key if it is tested
// there.
void GanttPumlParser::dispatch_statement(const GanttStatement& s) {
    const GanttToken& t = s.front();
    if (t.kind == GanttTokenKind::bracket_group) {
        // The task group is at index 0 and there is no predecessor; the "then" form below passes
        // index 1 and the task created last.
        read_task_statement(s, 0, std::string());
        return;
    }
    if (t.kind == GanttTokenKind::brace_group) {
        read_resource_days_off(s);
        return;
    }
    if (t.kind != GanttTokenKind::word || t.text.size() < 2) {
        report_unread_statement(t);
        return;
    }
    if (is_word_ci(t, "project")) return read_project(s);
    if (is_word_ci(t, "today")) return read_today(s);
    if (is_word(t, "scale") || is_word(t, "zoom")) return read_zoom(s);
    if (is_word_ci(t, "separator")) return read_separator(s);
    if (starts_with_dashes(t)) return read_section_heading(s);
    // "label" alone isn't enough: without "on" as the second token the statement falls through to
    // the tests below.
    if (is_word_ci(t, "label") && s.size() >= 2 && is_word(s[1], "on")) return read_label_on(t);
    if (is_word_ci(t, "print")) return read_print_range(s);
    if (is_word(t, "weeks")) return read_weeks(s);
    if (is_word(t, "printscale") || is_word(t, "projectscale")) return read_print_scale(s);
    if (is_word(t, "hide")) return read_hide(s);
    if (is_word(t, "show")) {
        if (!read_show(s)) report_unread_statement(t);
        return;
    }
    if (is_word(t, "then")) {
        if (s.size() >= 2 && s[1].kind == GanttTokenKind::bracket_group) {
            // A copy: declaring the task moves last_created_task on.
            const std::string predecessor = last_created_task;
            read_task_statement(s, 1, predecessor);
        } else {
            report_unread_statement(t);
        }
        return;
    }
    if (diagram::gantt::weekday_index(t.text) >= 0) return read_weekday_statement(s);
    if (is_date_like(t.text)) return read_date_statement(s);
    report_unread_statement(t);
}

void GanttPumlParser::report_unread_statement(const GanttToken& token) {
    ParseError warning = make_unread_statement_warning(token.line, token.column, true, line_text(token.line));
    // The kind is checked before the warning is moved away. Only an unrecognised statement is kept
    // as written; with another kind the line stays open for a key in read_statement.
    if (warning.kind == ParseErrorKind::Unrecognised) keep_line(token.line);
    result.diagnostics.push_back(std::move(warning));
}

void GanttPumlParser::read_comment(const GanttToken& token) {
    switch (token.comment_kind) {
    case GanttCommentKind::block:
        recorder.keep_block_lines(token.line, block_comment_text(token));
        return;
    case GanttCommentKind::line:
        recorder.keep_comment_line(token.line, token.text, has_code_before(token));
        return;
    case GanttCommentKind::unclosed_block: {
        const int count = static_cast<int>(lines.start_count());
        int last_text = last_content_line(lines);
        const int end_line = std::max(token.line, last_text);
        result.diagnostics.push_back(
            make_swallowed_block_warning(token.line, end_line, "unterminated block comment", trimmed_line(token.line)));
        const int after = last_text + 1;
        if (after <= count) {
            const std::string_view next = trimmed_line(after);
            if (next.size() > 3 && next.substr(0, 4) == "@end") recorder.add_end_key(after, "@epilogue");
        }
        return;
    }
    case GanttCommentKind::none:
        return;
    }
}

// Call it after the dispatch, since task and section keys come from the state and model the reader
// left behind. An empty string means that no key could be found.
std::string GanttPumlParser::statement_key(const GanttStatement& s, std::int32_t seq_before) {
    const GanttToken& t = s.front();
    if (t.kind == GanttTokenKind::bracket_group || is_word(t, "then")) return task_statement_key(seq_before);
    if (is_word_ci(t, "today") && s.size() >= 3 && is_word(s[2], "colored")) {
        return diagram::gantt::today_colour_key();
    }
    if (starts_with_dashes(t)) {
        if (result.model.sections.empty()) return {};
        // The heading has just been read, so its section is taken to be the last one in the model.
        return diagram::text::section_key(result.model.sections.back().key);
    }
    // These spellings share one key, so they count as the same setting whichever word was written.
    if (is_word(t, "zoom") || is_word(t, "scale") || is_word(t, "projectscale")) {
        return diagram::text::gantt_setting_key("printscale");
    }
    return diagram::text::gantt_setting_key(trimmed_line(t.line));
}

// Tries three answers in turn: the task itself if this statement created it, then a new clause on
// the current task, then a new clause on another task the statement met.
std::string GanttPumlParser::task_statement_key(std::int32_t seq_before) {
    if (current_task.empty()) return {};
    const auto found = task_index.find(current_task);
    if (found == task_index.end()) return {};
    const GanttTask& current = result.model.sections[found->second.section].tasks[found->second.task];
    if (created_task == current_task) return diagram::text::task_key(current.key);
    const auto first_clause_from = [seq_before](const GanttTask& task) -> std::optional<std::string> {
        for (diagram::text::GanttTaskClause& c : diagram::text::gantt_task_clauses(task)) {
            // With seq_before at 7, a clause numbered 5 is older and is passed over, while one
            // numbered 7 was added by this statement. The first match in clause order wins, not
            // the lowest number.
            if (c.seq >= seq_before) return std::move(c.key);
        }
        return std::nullopt;
    };
    if (auto key = first_clause_from(current)) return diagram::text::clause_key(current.key, *key);
    // Only the tasks this statement met can have gained a clause; taken in
    // section and task order, as a walk over every task would meet them.
    std::vector<TaskPlace> met = statement_tasks;
    std::stable_sort(met.begin(), met.end(), [](const TaskPlace& a, const TaskPlace& b) {
        // Section comes before task: section 1, task 4 sorts ahead of section 2, task 0.
        return a.section != b.section ? a.section < b.section : a.task < b.task;
    });
    for (const TaskPlace& place : met) {
        const GanttTask& task = result.model.sections[place.section].tasks[place.task];
        if (auto key = first_clause_from(task)) return diagram::text::clause_key(task.key, *key);
    }
    return {};
}

}  // namespace diagram::parser::plantuml
