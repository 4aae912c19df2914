/*
 * Reads an optional inline style that starts with '#'; a different first token is pushed back for
 * the next clause reader.
 */
#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/token_stream.hpp"

namespace diagram::parser::plantuml {

std::optional<InlineStyleSpec> read_color_clause(TokenStream& stream) {
    const Token hash = stream.next();
    if (hash.kind != TokenKind::hash) {
        stream.push_back(hash);
        return std::nullopt;
    }
    return parse_inline_style_spec(stream.scanner().take_color_spec());
}

}  // namespace diagram::parser::plantuml
