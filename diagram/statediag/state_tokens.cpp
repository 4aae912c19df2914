#include "diagram/statediag/state_tokens.hpp"

namespace diagram::parser::statediag {

std::int32_t first_text_column(std::string_view line_text) noexcept {
    const std::size_t at = line_text.find_first_not_of(" \t");
    return at == std::string_view::npos ? 1 : static_cast<std::int32_t>(at + 1);
}

void finish_statement(StateCursor&, diagram::statediag::StateModelBuilder&) {}
void finish_statement(TokenStream&, diagram::statediag::StateModelBuilder&) {}
std::string read_text_to_line_end(StateCursor&) { return {}; }
std::string read_label_text(StateCursor&) { return {}; }
std::string read_acc_descr_block(StateCursor&) { return {}; }
std::string normalize_line_breaks(std::string_view text) { return std::string(text); }
std::string trim_and_normalize_line_breaks(std::string_view text) { return std::string(text); }

bool is_word_token(const Token& token) noexcept {
    return token.kind == TokenKind::Keyword || token.kind == TokenKind::Identifier;
}

}  // namespace diagram::parser::statediag
