/*
 * Reads PlantUML titles and named blocks, and moves the cursor past a block only when its end was
 * found.
 */
#include "diagram/plantuml/titles.hpp"

#include "diagram/text/plantuml_label_text.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

BlockLines collect_block_from_next_line(diagram::parser::Cursor& cursor, int statement_line,
                                        std::string_view block_name) {
    const std::string_view text = cursor.text();
    const std::size_t lf = text.find('\n', cursor.pos);
    const std::size_t start = lf == std::string_view::npos ? text.size() : lf + 1;
    BlockLines block = collect_block_lines(text.size(), text, start, block_name);
    if (block.found) cursor.restore(block.next, statement_line + static_cast<int>(block.consumed) + 1, 1);
    return block;
}

BlockLines collect_block_from_cursor(diagram::parser::Cursor& cursor, std::string_view block_name) {
    const std::string_view text = cursor.text();
    BlockLines block = collect_block_lines(text.size(), text, cursor.pos, block_name);
    // Here the block starts on the cursor's own line, so no extra line is added.
    if (block.found) cursor.restore(block.next, cursor.line + static_cast<int>(block.consumed), 1);
    return block;
}

void read_title(StatementScanner& scanner, int statement_line, std::string& title,
                std::vector<diagram::parser::ParseError>& diagnostics) {
    diagram::parser::Cursor& cursor = scanner.cursor();
    // Blanks after the keyword do not make a one-line title of nothing.
    std::size_t ahead = cursor.pos;
    const std::string_view text = cursor.text();
    while (ahead < text.size() && (text[ahead] == ' ' || text[ahead] == '\t')) ++ahead;
    // Testing '\r' as well lets CRLF text open a block. At the end of the text there is no line
    // break, so that case goes to the one-line branch below.
    if (ahead < text.size() && (text[ahead] == '\n' || text[ahead] == '\r')) {
        const BlockLines block = collect_block_from_next_line(cursor, statement_line, "title");
        if (block.found) {
            title = join_and_unescape_lines(block.lines);
        } else {
            // The cursor has not moved past anything here, so the lines of the unclosed block are
            // still to be read.
            diagnostics.push_back(report_unclosed_block(statement_line, "title", scanner.line_text(statement_line)));
        }
        return;
    }
    const std::string line = scanner.read_line();
    title = diagram::plantuml::unescape_line_text(util::trim_ascii(line));
}

}  // namespace diagram::parser::plantuml
