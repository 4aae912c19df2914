#pragma once

// Tokens of Mermaid class-diagram text, one at a time; comments and
// directives met on the way are kept on the side.

#include "diagram/parser/cursor.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::classdiag {

struct ScannerComment {
    int line = 0;
    std::string_view text;
    bool directive = false;
    bool trailing = false;
};

enum class ClassTokenKind : int {
    keyword = 0,
    annotation = 1,
    word = 2,
    arrow = 3,
    colon = 4,
    open_brace = 5,
    close_brace = 6,
    open_bracket = 7,
    close_bracket = 8,
    style_shorthand = 9,
    comma = 10,
    marker = 11,
    line_end = 12,
    end = 13,
    other = 14,
};

struct ClassToken {
    ClassTokenKind kind = ClassTokenKind::end;
    std::string_view text;
    int line = 1;
    int column = 1;
    bool quoted = false;
    // A backtick string (text without the backticks).
    bool backticked = false;
};

std::span<const std::string_view> class_keywords() noexcept;
bool is_class_keyword(std::string_view text) noexcept;

class ClassScanner {
public:
    explicit ClassScanner(std::string_view text) noexcept : cursor_(text) {}

    ClassToken next_token();
    // Inside a class body a "%%" after other text on its line is no comment.
    void set_whole_line_comments_only(bool on = true) noexcept { whole_line_comments_only_ = on; }
    bool at_line_start() const noexcept;
    void skip_lines(int count) noexcept { cursor_.skip_lines(count); }
    parser::CursorMark mark() const noexcept { return cursor_.mark(); }
    void restore(const parser::CursorMark& mark) noexcept { cursor_.restore(mark); }
    std::string_view text() const noexcept { return cursor_.text(); }
    int line() const noexcept { return cursor_.line; }
    const std::vector<ScannerComment>& comments() const noexcept { return comments_; }
    // Blanks skipped, the text up to the line end; the cursor stays before it.
    std::string_view rest_of_line() noexcept;
    // A block up to its "}", its lines trimmed and joined.
    std::string read_block_text();
    // A "~" directly at the cursor and the text up to the next "~" or line
    // end (the closing "~" included); empty when no "~" stands there.
    std::string_view take_adjacent_generic() noexcept;

private:
    ClassToken make(ClassTokenKind kind, std::size_t start, int line, int column, bool quoted = false) const;
    ClassToken take(ClassTokenKind kind, std::size_t length);
    ClassToken scan_quoted();
    ClassToken scan_backtick();
    ClassToken scan_annotation();
    bool scan_arrow(ClassToken& token);
    ClassToken scan_word();
    ClassToken word_or_other();
    void skip_generic() noexcept;
    ClassToken comment();
    bool code_before() const noexcept;
    void add_comment(const ScannerComment& comment);

    parser::Cursor cursor_;
    std::vector<ScannerComment> comments_;
    bool whole_line_comments_only_ = false;
};

}  // namespace diagram::classdiag
