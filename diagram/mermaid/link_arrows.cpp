#include "diagram/mermaid/link_arrows.hpp"

namespace diagram::mermaid {

namespace {

using model::Arrowhead;
using model::LineStyle;

constexpr LinkArrow arrow(LineStyle s, Arrowhead a, Arrowhead b) { return LinkArrow{s, a, b}; }

constexpr Arrowhead N = Arrowhead::None;
constexpr Arrowhead F = Arrowhead::Filled;
constexpr Arrowhead X = Arrowhead::Cross;
constexpr Arrowhead O = Arrowhead::FilledCircle;

}  // namespace

const std::array<LinkArrowRow, 43> link_arrow_table{{
    {"-->", arrow(LineStyle::Solid, N, F)},      {"-.->", arrow(LineStyle::Dashed, N, F)},
    {"==>", arrow(LineStyle::Thick, N, F)},      {"---", arrow(LineStyle::Solid, N, N)},
    {"-.-", arrow(LineStyle::Dashed, N, N)},     {"===", arrow(LineStyle::Thick, N, N)},
    {"<--", arrow(LineStyle::Solid, F, N)},      {"<-.-", arrow(LineStyle::Dashed, F, N)},
    {"<==", arrow(LineStyle::Thick, F, N)},      {"<-->", arrow(LineStyle::Solid, F, F)},
    {"<-.->", arrow(LineStyle::Dashed, F, F)},   {"<==>", arrow(LineStyle::Thick, F, F)},
    {"--x", arrow(LineStyle::Solid, N, X)},      {"-.-x", arrow(LineStyle::Dashed, N, X)},
    {"==x", arrow(LineStyle::Thick, N, X)},      {"--o", arrow(LineStyle::Solid, N, O)},
    {"-.-o", arrow(LineStyle::Dashed, N, O)},    {"==o", arrow(LineStyle::Thick, N, O)},
    {"x--x", arrow(LineStyle::Solid, X, X)},     {"x-.-x", arrow(LineStyle::Dashed, X, X)},
    {"x==x", arrow(LineStyle::Thick, X, X)},     {"o--o", arrow(LineStyle::Solid, O, O)},
    {"o-.-o", arrow(LineStyle::Dashed, O, O)},   {"o==o", arrow(LineStyle::Thick, O, O)},
    {"x-->", arrow(LineStyle::Solid, X, F)},     {"x-.->", arrow(LineStyle::Dashed, X, F)},
    {"x==>", arrow(LineStyle::Thick, X, F)},     {"o-->", arrow(LineStyle::Solid, O, F)},
    {"o-.->", arrow(LineStyle::Dashed, O, F)},   {"o==>", arrow(LineStyle::Thick, O, F)},
    {"x--o", arrow(LineStyle::Solid, X, O)},     {"x-.-o", arrow(LineStyle::Dashed, X, O)},
    {"x==o", arrow(LineStyle::Thick, X, O)},     {"o--x", arrow(LineStyle::Solid, O, X)},
    {"o-.-x", arrow(LineStyle::Dashed, O, X)},   {"o==x", arrow(LineStyle::Thick, O, X)},
    {"<--x", arrow(LineStyle::Solid, F, X)},     {"<-.-x", arrow(LineStyle::Dashed, F, X)},
    {"<==x", arrow(LineStyle::Thick, F, X)},     {"<--o", arrow(LineStyle::Solid, F, O)},
    {"<-.-o", arrow(LineStyle::Dashed, F, O)},   {"<==o", arrow(LineStyle::Thick, F, O)},
    {"~~~", arrow(LineStyle::Invisible, N, N)},
}};

std::optional<LinkArrow> link_arrow_from_token(std::string_view token) noexcept {
    for (const LinkArrowRow& row : link_arrow_table) {
        if (row.token.size() == token.size() && row.token == token) return row.arrow;
    }
    return std::nullopt;
}

namespace {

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
    return Arrowhead::None;
}

}  // namespace

std::pair<Arrowhead, Arrowhead> normalize_link_heads(Arrowhead start, Arrowhead end) noexcept {
    Arrowhead a = reduce_head(start);
    Arrowhead b = reduce_head(end);
    if (b == Arrowhead::None && (a == Arrowhead::Cross || a == Arrowhead::FilledCircle)) a = Arrowhead::None;
    return {a, b};
}

std::string_view link_arrow_text(LineStyle line_style, Arrowhead start, Arrowhead end) noexcept {
    if (line_style == LineStyle::Invisible) return "~~~";
    auto [a, b] = normalize_link_heads(start, end);
    for (const LinkArrowRow& row : link_arrow_table) {
        if (row.arrow == LinkArrow{line_style, a, b}) return row.token;
    }
    return "-->";
}

}  // namespace diagram::mermaid
