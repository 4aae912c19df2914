/*
 * Cuts style lists into key and value pieces and gathers the text of accDescr blocks in braces.
 * The declaration readers share split_declarations, so they agree on which commas separate pieces.
 * For blocks, acc_descr_block_start finds where the content begins, and read_brace_block takes it
 * up to the first closing brace and joins its trimmed, decoded lines.
 */
#include "diagram/mermaid/statement_text.hpp"

#include "diagram/text/label_text.hpp"
#include "util/text.hpp"
#include "util/unicode.hpp"

namespace diagram::parser {

namespace {

// Trims again after each removed semicolon, so "a; ;" comes down to "a".
std::string_view strip_trailing_semicolons(std::string_view text) noexcept {
    text = util::trim_ascii(text);
    while (!text.empty() && text.back() == ';') text = util::trim_ascii(text.substr(0, text.size() - 1));
    return text;
}

// Splits at the first colon, so "a:b:c" has the value "b:c". Without a colon, key and value stay
// empty; a blank piece, as between two commas, is dropped.
void add_piece(std::vector<DeclarationPiece>& out, std::string_view raw) {
    std::string_view piece = util::trim_ascii(raw);
    if (piece.empty()) return;
    DeclarationPiece p;
    p.text = piece;
    if (std::size_t colon = piece.find(':'); colon != std::string_view::npos) {
        p.key = util::trim_ascii(piece.substr(0, colon));
        p.value = util::trim_ascii(piece.substr(colon + 1));
    }
    out.push_back(p);
}

}  // namespace

// A comma separates only outside parentheses and without a backslash before it:
// "fill:rgb(1,2,3),stroke:red;" gives two pieces. The backslash stays in the piece.
std::vector<DeclarationPiece> split_declarations(std::string_view text) {
    text = strip_trailing_semicolons(text);
    std::vector<DeclarationPiece> out;
    int depth = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // An unmatched closing parenthesis is ignored, so later commas still split.
            if (depth > 0) --depth;
        } else if (c == ',' && depth <= 0 && (i == 0 || text[i - 1] != '\\')) {
            add_piece(out, text.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    // The end of the text ends the last piece, also after a backslash.
    add_piece(out, text.substr(begin));
    return out;
}

std::vector<StyleDeclaration> parse_style_declarations(std::string_view text) {
    std::vector<StyleDeclaration> out;
    for (const DeclarationPiece& p : split_declarations(text)) {
        if (p.key.empty()) continue;
        out.push_back({std::string(p.key), std::string(p.value)});
    }
    return out;
}

// A piece such as ":red" also counts as unnamed. The result is empty when there is no such piece.
std::string_view first_unnamed_declaration(std::string_view text) {
    for (const DeclarationPiece& p : split_declarations(text)) {
        if (p.key.empty()) return p.text;
    }
    return {};
}

std::string trim_statement_tail(std::string_view text) { return std::string(strip_trailing_semicolons(text)); }

std::string decode_trimmed_label(std::string_view text) {
    return decode_label_text(util::trim_ascii(text), LabelTextMode::plain);
}

// Returns the offset of the content, or 0 for no block, which cannot clash with a real offset
// because the brace sits at 8 or later. "accDescr { Hi }" gives 11.
std::size_t acc_descr_block_start(std::string_view text) noexcept {
    if (text.size() <= 8 || text.substr(0, 8) != "accDescr") return 0;
    std::size_t i = 8;
    while (i < text.size()) {
        std::size_t n = util::unicode_space_length(text, i);
        if (n == 0) break;
        i += n;
    }
    if (i >= text.size() || text[i] != '{') return 0;
    ++i;
    while (i < text.size()) {
        std::size_t n = util::unicode_space_length(text, i);
        if (n == 0) break;
        i += n;
    }
    return i;
}

// Blank lines vanish, and a line feed goes only between kept lines.
void append_block_line(std::string& accumulated, std::string_view line) {
    line = util::trim_ascii(line);
    if (line.empty()) return;
    if (!accumulated.empty()) accumulated.push_back('\n');
    accumulated += decode_label_text(line, LabelTextMode::plain);
}

std::string join_block_lines(std::string_view text) {
    std::string out;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t lf = text.find('\n', begin);
        if (lf == std::string_view::npos) {
            append_block_line(out, text.substr(begin));
            break;
        }
        append_block_line(out, text.substr(begin, lf - begin));
        begin = lf + 1;
    }
    return out;
}

// Braces do not nest. Without a closing brace the block takes the rest of the text and closed is
// not set.
BraceBlock read_brace_block(std::string_view text, std::size_t start) {
    BraceBlock block;
    // Clamped because substr throws on a start past the end.
    if (start > text.size()) start = text.size();
    std::size_t k = text.find('}', start);
    if (k == std::string_view::npos) {
        block.text = join_block_lines(text.substr(start));
        block.end = text.size();
        return block;
    }
    block.text = join_block_lines(text.substr(start, k - start));
    block.end = k + 1;
    block.closed = true;
    return block;
}

std::string take_brace_block(Cursor& cursor) {
    BraceBlock block = read_brace_block(cursor.text(), cursor.pos);
    while (cursor.pos < block.end && !cursor.at_end()) cursor.advance();
    return std::move(block.text);
}

}  // namespace diagram::parser
