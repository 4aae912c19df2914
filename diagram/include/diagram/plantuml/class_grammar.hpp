#pragma once

// The PlantUML class grammar: the document loop, the statement readers it
// tries in turn, and the per-document state they share (the class and
// package registry, qualified names, open blocks and class bodies).

#include "diagram/classdiag/class_model.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/plantuml/scanner.hpp"
#include "diagram/plantuml/token_stream.hpp"
#include "diagram/text/trivia.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace diagram::parser::plantuml {

// What a reading of one class diagram gives.
struct ClassParseResult {
    classdiag::ClassDiagramModel model;
    std::vector<ParseError> diagnostics;  // in the order they were raised
    // One per recorded statement, ordered by first line (ties keep their
    // recording order). Lines are 1-based; `parent_key` holds the scope.
    std::vector<text::StatementSpan> statements;
    // Lines of statements kept without a span of their own (1-based).
    std::vector<std::int32_t> line_claims;
    std::vector<text::TriviaLine> trivia;
    // 0-based line to the id of the class first named on it.
    std::map<std::int32_t, std::string> class_at_line;
    // 0-based line to the text kept for the first relation written on it.
    std::map<std::int32_t, std::string> relation_at_line;
    // Setting and document statements kept as written, one per statement.
    std::vector<std::string> raw_lines;
};

// Kind of an open "{" block.
enum class BlockKind : std::uint8_t { package = 0, together = 1 };

struct LastNote {
    std::size_t index = 0;
    std::size_t classes_when_set = 0;  // number of classes when it was set
};

// Per-document state of one reading; every statement reader gets it. The
// text must outlive it.
struct ClassGrammarState {
    explicit ClassGrammarState(std::string_view text);
    ClassGrammarState(const ClassGrammarState&) = delete;
    ClassGrammarState& operator=(const ClassGrammarState&) = delete;
    ~ClassGrammarState();

    // Records the span of a setting statement just read: "@direction" when
    // the direction changed, else "@directive:d<n>" for the first kept text
    // (includes excepted).
    void after_statement(const Token& first, std::size_t raw_lines_before, diagram::Direction direction_before);

    StatementScanner scanner;
    TokenStream reader;
    ClassParseResult result;
    std::unordered_map<std::string, std::size_t> class_index;    // class id -> position
    std::unordered_map<std::string, std::size_t> package_index;  // package id -> position
    bool in_class_body = false;
    std::size_t body_class = 0;  // position of the class of the last class statement
    std::string body_owner;      // id of the class whose body is open
    std::vector<std::size_t> package_stack;   // open package blocks, innermost last
    std::vector<std::size_t> together_stack;  // open together groups, innermost last
    std::vector<BlockKind> block_stack;       // every open block, innermost last
    std::optional<std::size_t> last_relation;
    std::optional<LastNote> last_note;
    std::int32_t statement_line = 0;  // line of the statement being read (1-based)
    bool separator_set = false;       // a "set separator" statement was read
    std::unordered_set<std::int32_t> claimed_lines;

    // "@startuml" seen; the setting reader updates it.
    bool started = false;
    // The setting reader's direction, copied into the model after each statement.
    DirectionKind direction = DirectionKind::top_to_bottom;
    // Line of the class statement whose body is open (1-based).
    std::int32_t body_line = 0;
    // No line after this one closes a class body (0: not known yet).
    std::int32_t no_body_closer_after = 0;

    // "!pragma useIntermediatePackages false" among raw_lines; the lines are
    // looked at once each, as they come.
    bool keeps_package_paths();
    // Positions of the classes with a display name, for simple-name references.
    const std::vector<std::size_t>* classes_named(std::string_view display_name);
    // The display-name index is rebuilt on its next use.
    void forget_display_names() noexcept;

private:
    std::size_t pragma_lines_seen_ = 0;
    bool keeps_package_paths_ = false;
    std::size_t named_classes_seen_ = 0;
    std::unordered_map<std::string, std::vector<std::size_t>, diagram::text::hash_key, diagram::text::key_equal> classes_by_name_;
};

using ClassStatementHandler = bool (*)(const Token& first, ClassGrammarState& state);

ClassParseResult parse_class_diagram(std::string_view text);

// The grammar's 48 keywords, built once.
std::span<const std::string_view> class_keywords();

// The statement readers, in the order the document loop tries them. Each
// returns false with nothing consumed when the statement is not its own.
bool handle_document_statement(const Token& first, ClassGrammarState& state);
bool handle_closing_brace(const Token& first, ClassGrammarState& state);
bool handle_together_statement(const Token& first, ClassGrammarState& state);
bool handle_note_statement(const Token& first, ClassGrammarState& state);
bool handle_package_statement(const Token& first, ClassGrammarState& state);
bool handle_class_statement(const Token& first, ClassGrammarState& state);
bool handle_association_class(const Token& first, ClassGrammarState& state);
bool handle_member_statement(const Token& first, ClassGrammarState& state);
bool handle_relation_statement(const Token& first, ClassGrammarState& state);

inline constexpr std::array<ClassStatementHandler, 9> kClassStatementHandlers{
    &handle_document_statement, &handle_closing_brace,    &handle_together_statement,
    &handle_note_statement,     &handle_package_statement, &handle_class_statement,
    &handle_association_class,  &handle_member_statement, &handle_relation_statement,
};

inline std::span<const ClassStatementHandler> class_statement_handlers() noexcept { return kClassStatementHandlers; }

// The statement looks like a relation (tried before the setting reader).
bool is_relation_statement(const Token& first, ClassGrammarState& state);

// Class body lines while a body is open.
void read_class_body_line(const Token& first, ClassGrammarState& state);
// "Unclosed class body for '<id>'" at the body's opening line.
void report_unclosed_body(ClassGrammarState& state);

// --- Statement records, comments and rewinds ---------------------------------

// Records {first, last, key, scope, closing} and claims its lines; nothing
// when first_line is not positive or already claimed.
void record_statement_span(ClassGrammarState& state, std::int32_t first_line, std::int32_t last_line,
                           const std::string& key, bool closing);
// A statement over several lines: its body, then its closing line; one
// line when last_line is not past first_line.
void record_block_spans(ClassGrammarState& state, std::int32_t first_line, std::int32_t last_line,
                        const std::string& key);
// Closes the innermost package or together block at the statement line, or
// warns "unmatched block delimiter" when none is open.
void close_innermost_block(ClassGrammarState& state);
// Back to the mark, with nothing pending.
void rewind_to(const ScanMark& mark, ClassGrammarState& state);
// The token's line from its column, trimmed.
std::string_view statement_text_at(const Token& token, const ClassGrammarState& state);
// "together" and the rest of the token's line, trailing blanks dropped.
std::string together_line_text(const Token& token, const ClassGrammarState& state);
// The keyword as the list writes it, then the rest of its line with
// trailing blanks dropped; the line is consumed.
std::string keyword_and_rest(const Token& token, ClassGrammarState& state);
void read_block_comment(const Token& token, ClassGrammarState& state);
void read_line_comment(const Token& token, ClassGrammarState& state);
// Either of the two, by the comment's opener.
void read_comment(const Token& token, ClassGrammarState& state);

// --- Class and package registry ------------------------------------------------

// A class name as declared: its id, the last segment written and the
// position of its package.
struct DeclaredName {
    std::string id;
    std::string name;
    std::optional<std::size_t> package;
};

bool is_known_id(const ClassGrammarState& state, std::string_view id);
std::size_t add_package(ClassGrammarState& state, classdiag::ClassNamespace&& package);
// Drops the class and its id from packages, together groups and the line map.
void remove_class(ClassGrammarState& state, std::string_view id);
// line: 0-based, negative for none.
std::size_t ensure_class(ClassGrammarState& state, const DeclaredName& name, std::string_view kind,
                         std::int32_t line);

// --- Qualified names ---------------------------------------------------------

struct SplitName {
    std::string package_id;  // empty at the top level
    std::string_view leaf;   // into the caller's name
};

std::string qualify_name(std::string_view prefix, std::string_view separator, std::string_view name);
// Only with a non-empty separator; makes every package of the path.
SplitName split_qualified_name(ClassGrammarState& state, std::string_view name);
DeclaredName resolve_declared_name(ClassGrammarState& state, std::string_view name);
// The existing class or package the name refers to; none when ambiguous.
std::optional<std::string> resolve_class_reference(ClassGrammarState& state, std::string_view name);
// line: 0-based, negative for none.
std::string resolve_or_create_class(ClassGrammarState& state, std::string_view name, std::string_view kind,
                                    std::int32_t line);
std::size_t declare_package(ClassGrammarState& state, std::string_view name, bool quoted,
                            classdiag::ClassNamespace&& record);

// --- Block scopes ------------------------------------------------------------

void open_package_block(ClassGrammarState& state, std::size_t package_position);
void open_together_block(ClassGrammarState& state);
// The open class body's owner, else the innermost block's key, else empty.
std::string current_scope_name(const ClassGrammarState& state);

// --- Class headers -------------------------------------------------------------

struct ClassHeader {
    std::string name;
    std::string label;
    std::string kind;  // kind word of the keyword, or the first stereotype
    classdiag::ClassFigure shape = classdiag::ClassFigure::None;
    std::string generics;
    std::optional<diagram::StereotypeSpot> spot;
    std::string stereotype;
    std::vector<std::string> tags;
    std::string colour;  // "#" parts joined by one space
    structure::MemberVisibility visibility = structure::MemberVisibility::None;
    std::vector<std::string> extends;
    std::vector<std::string> implements;
};

void collect_class_keyword_words(std::vector<std::string_view>& words);
// One "<<...>>" group after the cursor, split at the commas outside
// parentheses, each stereotype trimmed; none (nothing consumed) when no
// closed group follows.
std::optional<std::vector<std::string>> read_stereotype_group(ClassGrammarState& state);
std::optional<ClassHeader> parse_class_keyword(const Token& first, ClassGrammarState& state);
std::string read_generic_parameters(ClassGrammarState& state);
void parse_inheritance_clauses(ClassHeader& header, ClassGrammarState& state);
void parse_class_decorations(ClassHeader& header, ClassGrammarState& state);
void append_unique(std::vector<std::string>& destination, std::vector<std::string>&& source);

// line: 0-based.
std::size_t commit_class_header(ClassHeader&& header, std::int32_t line, ClassGrammarState& state);
void claim_class_line(std::size_t class_position, std::int32_t line, ClassGrammarState& state);
std::string resolve_name_or_raw(std::string_view name, ClassGrammarState& state);
bool parse_inline_class_declaration(const Token& first, std::int32_t line, ClassGrammarState& state);
bool read_class_statement(const Token& first, ClassGrammarState& state);
// The rest of a block's opening line (0-based).
void read_inline_block_rest(std::int32_t line, ClassGrammarState& state);

// --- Members -------------------------------------------------------------------

std::string next_member_id(const std::vector<structure::ClassMember>& members);
void append_member(structure::ClassMember&& member, std::vector<structure::ClassMember>& members);
// line: 1-based.
void add_member_line(std::string_view text, const std::string& owner, std::int32_t line, ClassGrammarState& state,
                     std::vector<structure::ClassMember>& members);

}  // namespace diagram::parser::plantuml
