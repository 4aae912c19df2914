; C base.

(comment) @comment

[
  (string_literal)
  (raw_string_literal)
] @string

(number_literal) @number

[
  (true)
  (false)
  (null)
] @constant

[
  (type_identifier)
  (primitive_type)
  (sized_type_specifier)
] @type

(identifier) @variable

(field_identifier) @property

(call_expression
  function: (identifier) @function)
(function_declarator
  declarator: (identifier) @function)
(function_declarator
  declarator: (field_identifier) @function)

; C++.

(auto) @type

((namespace_identifier) @type
 (#match? @type "^[A-Z]"))

(call_expression
  function: (qualified_identifier
    name: (identifier) @function))
(function_declarator
  declarator: (qualified_identifier
    name: (identifier) @function))

(template_function
  name: (identifier) @function)
(template_method
  name: (field_identifier) @function)

(this) @variable.builtin

[
  "if" "else" "while" "for" "return" "switch" "case" "break" "continue"
  "struct" "enum" "namespace" "using" "template" "typename" "const" "static"
  "nullptr" "new" "delete" "try" "catch" "throw" "class" "virtual" "override"
  "public" "private" "protected" "co_await" "co_return" "co_yield"
  "constexpr" "constinit" "consteval" "explicit" "final" "friend" "mutable"
  "concept" "requires"
] @keyword
