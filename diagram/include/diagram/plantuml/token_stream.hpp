#pragma once

// A token stream over the statement scanner with one pushed-back token, and
// the readers of the small clauses several statements share. A reader that
// does not find its clause pushes the look-ahead token back.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/cursor.hpp"
#include "diagram/plantuml/scanner.hpp"

namespace diagram::parser::plantuml {

struct InlineStyleSpec;

class TokenStream {
public:
    explicit TokenStream(StatementScanner& scanner) noexcept : scanner_(&scanner) {}

    Token next();
    // Replaces a token already pending.
    void push_back(const Token& token) noexcept;
    std::optional<Token> take_pending() noexcept;
    // Drops the pending token and puts the scanner back at its first byte
    // (label mode off); a pending end_of_text leaves the scanner at the end.
    void rewind_pending() noexcept;
    bool has_pending() const noexcept { return has_pending_; }
    StatementScanner& scanner() noexcept { return *scanner_; }

private:
    StatementScanner* scanner_;
    Token pending_{};
    bool has_pending_ = false;
};

struct AliasClause {
    std::optional<std::string> name;
    std::optional<std::string> label;  // a quoted alias, escapes read
    bool parenthesised = false;
    bool has_as = false;
};

struct TagList {
    std::vector<std::string> tags;  // each "$" + name
    bool saw_tag_sign = false;
};

struct StereotypeClause {
    std::vector<std::string> stereotypes;
    bool closed = false;  // the last "<<" was closed by ">>"
};

// Tokens up to a line end or the end of the text (false) or "@enduml" (true), consumed.
bool skip_rest_of_statement(StatementScanner& scanner);
// "#" and the colour and style text after it.
std::optional<InlineStyleSpec> read_color_clause(TokenStream& stream);
// "as" and a quoted label, a name of the class, a word or a name in parentheses.
AliasClause read_alias_clause(TokenStream& stream, diagram::parser::TokenClass name_class);
TagList read_tags(TokenStream& stream);
std::optional<StereotypeClause> read_stereotype_clause(TokenStream& stream);
// Blanks skipped, then a double-quoted text that may span lines, escapes read.
std::optional<std::string> read_quoted_argument(StatementScanner& scanner);
// The text up to the closing character that balances, on one line, trimmed and unescaped.
std::optional<std::string> read_balanced_text(StatementScanner& scanner, char open, char close);
// "$ name" becomes "$name"; everything else is copied.
std::string join_variable_names(std::string_view text);

}  // namespace diagram::parser::plantuml
