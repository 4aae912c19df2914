#include "diagram/statediag/state_lexer.hpp"

#include <array>

namespace diagram::parser::statediag {

namespace {

constexpr std::array<std::string_view, 18> kMermaidKeywords{
    "state", "statediagram", "statediagram-v2", "direction", "note", "as", "right", "left", "of",
    "hide", "scale", "acctitle", "accdescr", "click", "href", "classdef", "class", "style",
};
constexpr std::array<std::string_view, 18> kPlantUmlKeywords{
    "state", "direction", "note", "as", "right", "left", "of", "hide", "scale",
    "click", "href", "classdef", "class", "style", "frame", "on", "link", "end",
};

}  // namespace

StateCursor::StateCursor(std::string_view text, StateLexMode mode) noexcept : cursor_(text), mode_(mode) {}

void StateCursor::skip_chars(std::int64_t n) noexcept {
    for (std::int64_t i = 0; i < n && !cursor_.at_end(); ++i) cursor_.advance();
}

void StateCursor::advance_by(std::size_t n) noexcept {
    for (std::size_t i = 0; i < n && !cursor_.at_end(); ++i) cursor_.advance();
}

void StateCursor::skip_spacing() noexcept {}

std::string_view StateCursor::line_rest() const noexcept {
    const std::string_view rest = text().substr(cursor_.pos);
    return rest.substr(0, rest.find('\n'));
}

void StateCursor::skip_lines(int n) noexcept { cursor_.skip_lines(n); }

Token next_token(StateCursor& cursor) {
    Token token;
    token.line = cursor.line();
    token.column = cursor.column();
    return token;
}

Token peek_token(StateCursor& cursor) {
    const parser::CursorMark mark = cursor.raw().mark();
    Token token = next_token(cursor);
    cursor.raw().restore(mark);
    return token;
}

Token next_reference_token(StateCursor& cursor) { return next_token(cursor); }

Token TokenStream::next() {
    if (pushed_) {
        Token token = *pushed_;
        pushed_.reset();
        return token;
    }
    return next_token(*cursor_);
}

void TokenStream::push_back(const Token& token) noexcept { pushed_ = token; }

TokenKind TokenStream::peek_kind() {
    if (pushed_) return pushed_->kind;
    return peek_token(*cursor_).kind;
}

std::optional<Token> TokenStream::take_pushed() noexcept {
    std::optional<Token> token = pushed_;
    pushed_.reset();
    return token;
}

std::span<const std::string_view> keyword_table(StateLexMode mode) noexcept {
    if (mode == StateLexMode::PlantUml) return kPlantUmlKeywords;
    return kMermaidKeywords;
}

std::span<const std::string_view> stereotype_words(StateLexMode) noexcept { return {}; }

diagram::statediag::StateKind stereotype_kind(std::string_view, StateLexMode) noexcept {
    return diagram::statediag::StateKind::Normal;
}

std::optional<Endpoint> endpoint_of(const Token&) noexcept { return std::nullopt; }

}  // namespace diagram::parser::statediag
