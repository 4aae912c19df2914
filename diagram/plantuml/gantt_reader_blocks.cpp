// Document statements of the PlantUML gantt reader: title, header, footer,
// caption, legend, language, skinparam, style blocks and notes.

#include "gantt_reader_parser.hpp"

#include "diagram/plantuml/json_blocks.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

#include <string>

namespace diagram::parser::plantuml {
namespace {

// Turns the document-level statements of a gantt chart into model fields and attaches notes to
// tasks. read_block_statement looks at the first token and hands the statement to a handler, which
// takes the rest of the line from the tokenizer before skipping it. Blocks are collected straight
// from the source text by line offset, so the tokenizer must then be moved past them or their
// lines would be read again as statements. What reaches the model is also given a key in the
// recorder, while skinparam lines and refused notes are kept verbatim.
constexpr std::string_view kSecondNote = "the task has a note already; this note is kept as written";

}  // namespace

// A false result leaves the tokenizer where it was, so the caller can try other readers. True
// means the statement was taken, even when its block had no closing line and only a warning came
// of it.
bool GanttPumlParser::read_block_statement(const GanttToken& token) {
    if (is_word(token, "title")) {
        read_title(token);
        return true;
    }
    if (read_text_setting(token, "header", result.model.decorations.header)) return true;
    if (read_text_setting(token, "footer", result.model.decorations.footer)) return true;
    if (read_text_setting(token, "caption", result.model.decorations.caption)) return true;
    if (read_legend(token)) return true;
    if (is_word(token, "skinparam")) {
        skip_skinparam(token);
        return true;
    }
    if (is_word(token, "language")) {
        result.model.language = std::string(tokenizer.rest_of_line());
        recorder.add_key(token.line, diagram::text::setting_key("language"));
        skip_statement_rest();
        return true;
    }
    // Only the first seven characters are compared, so a longer word that begins with the tag
    // opens a style block too.
    if (token.kind == GanttTokenKind::word && token.text.size() >= 7 && token.text.substr(0, 7) == "<style>") {
        read_style_block(token);
        return true;
    }
    if (is_word(token, "note")) {
        read_note(token);
        return true;
    }
    return false;
}

void GanttPumlParser::read_title(const GanttToken& token) {
    const std::string_view rest = tokenizer.rest_of_line();
    skip_statement_rest();
    if (!rest.empty()) {
        result.model.title = diagram::plantuml::unescape_line_text(rest);
        recorder.add_key(token.line, "@title");
        return;
    }
    // A bare "title" opens the block the writer writes for a title of several
    // lines; with no "end title" after it, it is an empty title.
    const BlockLines block = collect_block_lines(text.size(), text, next_line_offset(token.line), "title");
    // This path does not use take_block, because a missing closer is no error for a title. The
    // tokenizer then stays just after the opener and the following lines are read as ordinary
    // statements.
    if (!block.found) {
        result.model.title.clear();
        recorder.add_key(token.line, "@title");
        return;
    }
    skip_block_lines(block);
    result.model.title = join_and_unescape_lines(block.lines);
    recorder.add_block_keys(token.line, token.line + static_cast<int>(block.consumed), "@title");
}

// The target is a reference into the model's decorations, which lets one routine serve header,
// footer and caption. When a block is not closed the target keeps its earlier value.
bool GanttPumlParser::read_text_setting(const GanttToken& token, std::string_view keyword, std::string& target) {
    if (!is_word(token, keyword)) return false;
    const std::string_view rest = tokenizer.rest_of_line();
    if (!rest.empty()) {
        target = diagram::plantuml::unescape_line_text(rest);
        recorder.add_key(token.line, diagram::text::setting_key(keyword));
        skip_statement_rest();
        return true;
    }
    skip_statement_rest();
    const BlockLines block = take_block(token, keyword);
    if (block.found) {
        target = join_and_unescape_lines(block.lines);
        recorder.add_block_keys(token.line, token.line + static_cast<int>(block.consumed),
                                diagram::text::setting_key(keyword));
    }
    return true;
}

bool GanttPumlParser::read_legend(const GanttToken& token) {
    if (!is_word(token, "legend")) return false;
    const std::string_view rest = tokenizer.rest_of_line();
    auto& decorations = result.model.decorations;
    // Text that is not made of position words can only be a one-line legend, so no block is looked
    // for.
    if (!rest.empty() && !is_position_words(rest)) {
        decorations.legend = diagram::plantuml::unescape_line_text(rest);
        recorder.add_key(token.line, "@legend");
        skip_statement_rest();
        return true;
    }
    skip_statement_rest();
    // Position words are ambiguous, so the closer is looked for first. If "right" is such a word,
    // "legend right" with a later "end legend" gives a placement; without the closer, "right" is
    // itself the legend text. After this test, take_block can fail only for a bare "legend".
    if (!rest.empty() && !collect_block_lines(text.size(), text, next_line_offset(token.line), "legend").found) {
        decorations.legend = diagram::plantuml::unescape_line_text(rest);
        recorder.add_key(token.line, "@legend");
        return true;
    }
    const BlockLines block = take_block(token, "legend");
    if (block.found) {
        decorations.legend_placement = parse_position_words(rest);
        decorations.legend = join_and_unescape_lines(block.lines);
        recorder.add_block_keys(token.line, token.line + static_cast<int>(block.consumed), "@legend");
    }
    return true;
}

// Words after "note" on the opener line are skipped without being looked at.
void GanttPumlParser::read_note(const GanttToken& token) {
    skip_statement_rest();
    const BlockLines block = take_block(token, "note");
    if (!block.found) return;
    const int end_line = token.line + static_cast<int>(block.consumed);
    diagram::gantt::GanttTask* task = find_task(last_created_task);
    // The block has been skipped by now, so its text cannot be taken for statements even though no
    // task receives it.
    if (task == nullptr) {
        result.diagnostics.push_back(
            make_swallowed_block_warning(token.line, end_line, "note with no task before it", trimmed_line(token.line)));
        return;
    }
    // The insert tests and marks in one step: second is false when the key was already in the set.
    if (!tasks_with_note.insert(task->key).second) {
        // One note per task: the first stays, this one is kept as written.
        for (int n = token.line; n <= end_line; ++n) keep_line(n);
        result.diagnostics.push_back(
            make_unrecognised_warning(token.line, token.column, kSecondNote, trimmed_line(token.line)));
        // The end line is set on the last diagnostic, so this must directly follow the push.
        result.diagnostics.back().end_line = end_line;
        return;
    }
    task->note = join_and_unescape_lines(block.lines);
    // The number is drawn only for an accepted note; a refused one uses none up.
    task->note_ordinal = take_seq();
    recorder.add_block_keys(token.line, end_line, diagram::text::note_key(task->key));
}

void GanttPumlParser::skip_skinparam(const GanttToken& token) {
    const std::string_view first = line_text(token.line);
    const std::size_t open = first.find('{');
    // Without an opening brace the balance is 0 and the loop below never runs. With nested braces
    // it may go 1, 2, 1, 0, and the line that brings it to 0 is still kept.
    int balance = open == std::string_view::npos ? 0 : brace_balance_from(first, open);
    keep_line(token.line);
    skip_statement_rest();
    const int count = static_cast<int>(lines.start_count());
    for (int line = token.line + 1; balance > 0 && line <= count; ++line) {
        // Like every block, it ends before the diagram's end marker.
        const std::string_view trimmed = trimmed_line(line);
        // Stopping before the marker is consumed leaves it for the main reader, and the positive
        // balance then leads to the warning below.
        if (trimmed.starts_with("@start") || trimmed.starts_with("@end")) break;
        keep_line(line);
        balance += brace_balance_from(line_text(line), 0);
        skip_to_offset(next_line_offset(line));
    }
    if (balance > 0) {
        result.diagnostics.push_back(make_missing_closer_warning(token.line, "}", trimmed_line(token.line)));
    }
}

void GanttPumlParser::read_style_block(const GanttToken& token) {
    reject_statement_rest();
    const BlockLines block = collect_lines_until(text.size(), text, next_line_offset(token.line), "</style>");
    if (!block.found) {
        result.diagnostics.push_back(make_missing_closer_warning(token.line, "</style>", trimmed_line(token.line)));
        return;
    }
    skip_block_lines(block);
    result.model.style_lines.push_back(join_trimmed_lines(block.lines));
    // The push has to come first, since the key is built from the list size: the first block gets
    // 1, the second 2.
    recorder.add_block_keys(token.line, token.line + static_cast<int>(block.consumed),
                            diagram::gantt::style_block_key(result.model.style_lines.size()));
}

// Moves the tokenizer only when the closer was found. Callers must test found before using the
// lines, but need not add a warning of their own.
BlockLines GanttPumlParser::take_block(const GanttToken& opener, std::string_view keyword) {
    BlockLines block = collect_block_lines(text.size(), text, next_line_offset(opener.line), keyword);
    if (block.found) {
        skip_block_lines(block);
        return block;
    }
    result.diagnostics.push_back(report_unclosed_block(opener.line, keyword, trimmed_line(opener.line)));
    return block;
}

}  // namespace diagram::parser::plantuml
