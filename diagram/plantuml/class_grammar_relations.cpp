#include "diagram/plantuml/class_grammar.hpp"

// Placeholders until the relation and association class readers land.
namespace diagram::parser::plantuml {

bool is_relation_statement(const Token&, ClassGrammarState&) { return false; }

bool handle_association_class(const Token&, ClassGrammarState&) { return false; }

bool handle_relation_statement(const Token&, ClassGrammarState&) { return false; }

}  // namespace diagram::parser::plantuml
