/*
 * Translates between Mermaid link tokens and a line style with two arrowheads. A single table
 * serves both directions: reading looks for the token, writing looks for the style and heads.
 * Heads that the table does not know are first reduced to ones it does, so writing can lose detail
 * but still yields a token.
 */
#include "diagram/mermaid/link_arrows.hpp"

namespace diagram::mermaid {

namespace {

using model::Arrowhead;
using model::LineStyle;

constexpr LinkArrow arrow(model::LineStyle s, Arrowhead a, Arrowhead b) { return LinkArrow{s, a, b}; }

constexpr Arrowhead N = Arrowhead::None;
constexpr Arrowhead F = Arrowhead::Filled;
constexpr Arrowhead X = Arrowhead::Cross;
constexpr Arrowhead O = Arrowhead::FilledCircle;

}  // namespace

// Solid, dashed and thick lines have 14 head pairs each, and the invisible link makes 43. Of the
// 16 possible pairs, a cross or circle at the start with nothing at the end is missing. The array
// size must follow the number of rows: with too few, the rest would be empty rows.
const std::array<LinkArrowRow, 43> link_arrow_table{{
    {"-->", arrow(model::LineStyle::Solid, N, F)},      {"-.->", arrow(model::LineStyle::Dashed, N, F)},
    {"==>", arrow(model::LineStyle::Thick, N, F)},      {"---", arrow(model::LineStyle::Solid, N, N)},
    {"-.-", arrow(model::LineStyle::Dashed, N, N)},     {"===", arrow(model::LineStyle::Thick, N, N)},
    {"<--", arrow(model::LineStyle::Solid, F, N)},      {"<-.-", arrow(model::LineStyle::Dashed, F, N)},
    {"<==", arrow(model::LineStyle::Thick, F, N)},      {"<-->", arrow(model::LineStyle::Solid, F, F)},
    {"<-.->", arrow(model::LineStyle::Dashed, F, F)},   {"<==>", arrow(model::LineStyle::Thick, F, F)},
    {"--x", arrow(model::LineStyle::Solid, N, X)},      {"-.-x", arrow(model::LineStyle::Dashed, N, X)},
    {"==x", arrow(model::LineStyle::Thick, N, X)},      {"--o", arrow(model::LineStyle::Solid, N, O)},
    {"-.-o", arrow(model::LineStyle::Dashed, N, O)},    {"==o", arrow(model::LineStyle::Thick, N, O)},
    {"x--x", arrow(model::LineStyle::Solid, X, X)},     {"x-.-x", arrow(model::LineStyle::Dashed, X, X)},
    {"x==x", arrow(model::LineStyle::Thick, X, X)},     {"o--o", arrow(model::LineStyle::Solid, O, O)},
    {"o-.-o", arrow(model::LineStyle::Dashed, O, O)},   {"o==o", arrow(model::LineStyle::Thick, O, O)},
    {"x-->", arrow(model::LineStyle::Solid, X, F)},     {"x-.->", arrow(model::LineStyle::Dashed, X, F)},
    {"x==>", arrow(model::LineStyle::Thick, X, F)},     {"o-->", arrow(model::LineStyle::Solid, O, F)},
    {"o-.->", arrow(model::LineStyle::Dashed, O, F)},   {"o==>", arrow(model::LineStyle::Thick, O, F)},
    {"x--o", arrow(model::LineStyle::Solid, X, O)},     {"x-.-o", arrow(model::LineStyle::Dashed, X, O)},
    {"x==o", arrow(model::LineStyle::Thick, X, O)},     {"o--x", arrow(model::LineStyle::Solid, O, X)},
    {"o-.-x", arrow(model::LineStyle::Dashed, O, X)},   {"o==x", arrow(model::LineStyle::Thick, O, X)},
    {"<--x", arrow(model::LineStyle::Solid, F, X)},     {"<-.-x", arrow(model::LineStyle::Dashed, F, X)},
    {"<==x", arrow(model::LineStyle::Thick, F, X)},     {"<--o", arrow(model::LineStyle::Solid, F, O)},
    {"<-.-o", arrow(model::LineStyle::Dashed, F, O)},   {"<==o", arrow(model::LineStyle::Thick, F, O)},
    {"~~~", arrow(model::LineStyle::Invisible, N, N)},
}};

// Only the exact spelling matches. A lengthened token such as ----> is not in the table and gives
// nullopt.
std::optional<LinkArrow> link_arrow_from_token(std::string_view token) noexcept {
    for (const LinkArrowRow& row : link_arrow_table) {
        if (row.token.size() == token.size() && row.token == token) return row.arrow;
    }
    return std::nullopt;
}

namespace {

// Maps each head to one of the four used in the table: round, square and diamond shapes become a
// filled circle, open, triangular and half heads a filled arrow.
Arrowhead reduce_head(Arrowhead head) noexcept {
    switch (head) {
        case Arrowhead::None: case Arrowhead::Filled: case Arrowhead::Cross: case Arrowhead::FilledCircle:
            return head;
        case Arrowhead::Circle: case Arrowhead::Lollipop: case Arrowhead::HollowDiamond:
        case Arrowhead::FilledDiamond: case Arrowhead::Square: case Arrowhead::CircledPlus:
        case Arrowhead::BallSocket:
            return Arrowhead::FilledCircle;
        case Arrowhead::Open: case Arrowhead::HollowTriangle: case Arrowhead::BarredTriangle:
        case Arrowhead::DottedTriangle: case Arrowhead::HalfArrowLeft: case Arrowhead::HalfArrowRight:
            return Arrowhead::Filled;
    }
    // Reached only for a value outside the listed enumerators.
    return Arrowhead::None;
}

}  // namespace

std::pair<Arrowhead, Arrowhead> normalize_link_heads(Arrowhead start, Arrowhead end) noexcept {
    Arrowhead a = reduce_head(start);
    Arrowhead b = reduce_head(end);
    // Drops exactly the pairs that have no row. A lollipop at the start and nothing at the end
    // first becomes a circle, then None, and is written as ---. A filled start head stays, because
    // <-- exists.
    if (b == Arrowhead::None && (a == Arrowhead::Cross || a == Arrowhead::FilledCircle)) a = Arrowhead::None;
    return {a, b};
}

std::string_view link_arrow_text(model::LineStyle line_style, Arrowhead start, Arrowhead end) noexcept {
    // The invisible link has one row, without heads, so the heads must be ignored before the
    // lookup.
    if (line_style == model::LineStyle::Invisible) return "~~~";
    // A dashed line from Square to Open becomes circle and filled arrow, which gives o-.->.
    auto [a, b] = normalize_link_heads(start, end);
    for (const LinkArrowRow& row : link_arrow_table) {
        if (row.arrow == LinkArrow{line_style, a, b}) return row.token;
    }
    // Fallback for a line style that has no rows in the table.
    return "-->";
}

}  // namespace diagram::mermaid
