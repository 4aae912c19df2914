/*
 * Turns the text of one class diagram into a ClassDiagramReading: statement methods take tokens
 * from one shared scanner and write their results to out_. A method is handed what its caller has
 * already taken and pulls the following tokens itself, so the order of next_token calls is also
 * the path through the grammar. Classes travel between methods as positions in out_.model.classes,
 * which stay usable when the list grows. Reading a class body or a namespace swaps
 * statement_context_ and puts the old value back afterwards. Token lines count from 1, while
 * parameters called line0 take that line less one.
 */
#pragma once

// The working state of one reading of Mermaid class-diagram text.

#include "diagram/classdiag/class_reader.hpp"
#include "diagram/classdiag/class_scanner.hpp"
#include "diagram/parser/included_content.hpp"
#include "diagram/parser/line_index.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::classdiag::reading {

class ClassReader {
public:
    ClassReader(std::string_view text, std::span<const std::int32_t> line_claims);

    ClassDiagramReading run(std::int32_t skip_lines, std::string_view default_title);

private:
    // Bookkeeping.
    ClassToken next_token() { return scanner_.next_token(); }
    std::string_view line_text(std::int32_t line) const;
    bool is_claimed(std::int32_t line) const { return line >= 1 && line < static_cast<std::int32_t>(claimed_.size()) && claimed_[line]; }
    bool caller_claims(std::int32_t line) const { return line_claims_.is_claimed(line); }
    void add_error(std::int32_t line, std::int32_t column, std::string message);
    void add_partially_read(const ClassToken& token);
    void finish_statement();
    void record_statement(std::int32_t line, std::string key, bool closes_block = false);
    void record_statement_span(std::int32_t first_line, std::int32_t last_line, std::string key, std::string text,
                               bool closes_block);
    // Returns an index into out_.model.classes. Style, CSS class and click statements pass -1 as
    // line0; declarations and relations pass the token line less one.
    std::size_t ensure_class(std::string_view id, std::int32_t line0);
    void set_class_line(std::int32_t line0, std::string_view id);
    std::string decode_label(std::string_view text, std::uint8_t mode, std::int32_t line);
    // The token's text widened over its quotes or backticks, as written.
    std::size_t written_begin(const ClassToken& token) const;
    std::size_t written_end(const ClassToken& token) const;

    // Document.
    void read_front_matter_and_trivia(std::int32_t skip_lines);
    bool read_header();
    void read_statements();
    void read_comments();
    void read_statement(const ClassToken& first);
    bool keyword_starts_relation();
    void read_direction();
    void read_accessibility(const ClassToken& keyword);

    // Relations and members by colon.
    void read_name_statement(const ClassToken& first);
    void read_member_by_colon(std::size_t class_position, std::int32_t line);
    void read_relation(const ClassToken& first, std::string first_name, std::string card_left, const ClassToken& arrow);

    // Classes, bodies and annotations.
    std::string read_class_statement(std::int32_t line, std::int32_t column);
    void read_class_body(std::size_t class_position, const std::string& key, std::int32_t line, std::int32_t column);
    // True when the member line closed the body.
    bool read_body_member(std::size_t class_position, const ClassToken& first, const std::string& key,
                          const std::string& outer_context);
    void add_member(std::size_t class_position, structure::ClassMember member, std::int32_t line);
    void add_member_text(std::size_t class_position, std::string_view text, std::int32_t line,
                         structure::ClassifierKind classifier);
    void read_annotation_statement(const ClassToken& annotation);

    // Namespaces and notes.
    void read_namespace(const ClassToken& keyword);
    void bind_class(const std::string& id, std::size_t namespace_position, const ClassToken& keyword);
    void read_note(std::int32_t line);

    // Style and interaction statements.
    void read_style();
    void read_class_def();
    void read_css_class();
    void read_click(const ClassToken& keyword);
    void read_link_form(std::size_t class_position);
    void read_callback(std::size_t class_position, std::string_view text);

    // A view, not a copy: the text must outlive the reader, and member text is cut straight out of
    // it by offset.
    std::string_view text_;
    ClassScanner scanner_;
    parser::LineIndex lines_;
    parser::LineClaims line_claims_;
    ClassDiagramReading out_;
    parser::CoveredLines covered_;
    std::vector<bool> claimed_;
    // Key of the class body or namespace being read; the code that sets it restores the enclosing
    // value.
    std::string statement_context_;
    std::int32_t statement_line_ = 0;
    std::unordered_map<std::string, std::size_t> class_positions_;
    // Class id to the position of the single namespace that holds it. A later declaration
    // elsewhere overwrites the entry.
    std::unordered_map<std::string, std::size_t> class_namespaces_;
    // Notes read so far per target, for their keys.
    std::unordered_map<std::string, std::size_t> notes_per_target_;
};

// Name of a word: the text before its generic part.
std::string_view name_of(std::string_view text) noexcept;

// Keywords pass as names too, so a class may share its name with one. Empty text is refused.
inline bool is_name_token(const ClassToken& token) noexcept {
    return (token.kind == ClassTokenKind::word || token.kind == ClassTokenKind::keyword) && !token.text.empty();
}
// Unlike is_name_token, this takes empty text and refuses keywords, as labels, URLs and tooltips
// need.
inline bool is_text_token(const ClassToken& token) noexcept { return token.kind == ClassTokenKind::word; }
// The end of the text counts as a line end, so loops that run to the line end also stop on an
// unterminated last line.
inline bool ends_line(const ClassToken& token) noexcept {
    return token.kind == ClassTokenKind::line_end || token.kind == ClassTokenKind::end;
}

}  // namespace diagram::classdiag::reading
