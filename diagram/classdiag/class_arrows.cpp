#include "diagram/classdiag/class_arrows.hpp"

#include "diagram/parser/cursor.hpp"

#include <array>
#include <charconv>

namespace diagram::classdiag {
namespace {

using K = ClassRelationKind;

struct KindSpelling {
    K kind;
    ArrowSpelling spelling;
};

// Every spelling occurs once, so a spelling names its kind.
constexpr std::array<KindSpelling, 42> kSpellings{{
    {K::Inheritance, {"<|--", true, false, K::Link, false}},
    {K::Inheritance, {"--|>", false, false, K::Link, false}},
    {K::Inheritance, {"<|--|>", false, true, K::Link, false}},
    {K::Composition, {"*--", false, false, K::Link, false}},
    {K::Composition, {"--*", true, false, K::Link, false}},
    {K::Composition, {"*--*", false, true, K::Link, false}},
    {K::Composition, {"*-->", false, false, K::Association, false}},
    {K::Composition, {"<--*", true, false, K::Association, false}},
    {K::Aggregation, {"o--", false, false, K::Link, false}},
    {K::Aggregation, {"--o", true, false, K::Link, false}},
    {K::Aggregation, {"o--o", false, true, K::Link, false}},
    {K::Aggregation, {"o-->", false, false, K::Association, false}},
    {K::Aggregation, {"<--o", true, false, K::Association, false}},
    {K::Association, {"-->", false, false, K::Link, false}},
    {K::Association, {"<--", true, false, K::Link, false}},
    {K::Association, {"<-->", false, true, K::Link, false}},
    {K::Association, {"()--", true, false, K::Link, true}},
    {K::Association, {"--()", false, false, K::Link, true}},
    {K::Link, {"--", false, false, K::Link, false}},
    {K::Extension, {"^--", true, false, K::Link, false}},
    {K::Extension, {"--^", false, false, K::Link, false}},
    {K::Extension, {"^-->", true, false, K::Association, false}},
    {K::Extension, {"<--^", false, false, K::Association, false}},
    {K::CrossLink, {"x--", false, false, K::Link, false}},
    {K::CrossLink, {"--x", true, false, K::Link, false}},
    {K::CrossLink, {"x-->", false, false, K::Association, false}},
    {K::CrossLink, {"<--x", true, false, K::Association, false}},
    {K::Square, {"#--", false, false, K::Link, false}},
    {K::Square, {"--#", true, false, K::Link, false}},
    {K::Square, {"#-->", false, false, K::Association, false}},
    {K::Square, {"<--#", true, false, K::Association, false}},
    {K::Plus, {"+--", false, false, K::Link, false}},
    {K::Plus, {"--+", true, false, K::Link, false}},
    {K::Plus, {"+-->", false, false, K::Association, false}},
    {K::Plus, {"<--+", true, false, K::Association, false}},
    {K::Lollipop, {"()--()", false, true, K::Link, false}},
    {K::Lollipop, {"0--", false, false, K::Link, false}},
    {K::Lollipop, {"--0", true, false, K::Link, false}},
    {K::Lollipop, {"0--0", false, true, K::Link, false}},
    {K::ArrowTriangle, {"-->>", false, false, K::Link, false}},
    {K::ArrowTriangle, {"<<--", true, false, K::Link, false}},
    {K::ArrowTriangle, {"<<-->>", false, true, K::Link, false}},
}};

constexpr std::array<K, 5> kHeadKinds{K::Inheritance, K::Composition, K::Aggregation, K::Association, K::Lollipop};

bool is_line_pair(std::string_view text, std::size_t pos) noexcept {
    return pos + 1 < text.size() && text[pos] == text[pos + 1] && (text[pos] == '-' || text[pos] == '.');
}

// The spelling with every "." of its line read as "-".
std::string solid_spelling(std::string_view token) {
    std::string out(token);
    for (char& c : out)
        if (c == '.') c = '-';
    return out;
}

}  // namespace

ArrowLookup lookup_arrow_spelling(std::string_view spelling) noexcept {
    for (const KindSpelling& entry : kSpellings) {
        if (entry.spelling.text != spelling) continue;
        const ArrowSpelling& s = entry.spelling;
        return {entry.kind, s.target_first, s.both_ends, s.other_end, s.lollipop};
    }
    return {};
}

EndHead read_end_head(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return {};
    if (text.size() - pos >= 2) {
        const std::string_view two = text.substr(pos, 2);
        if (two == "<|" || two == "|>") return {true, 2, 0};
        if (two == "()") return {true, 2, 4};
    }
    switch (text[pos]) {
    case '<':
    case '>': return {true, 1, 3};
    case '*': return {true, 1, 1};
    case 'o': return {true, 1, 2};
    default: return {};
    }
}

std::string head_pair_spelling(EndHead left, EndHead right) {
    static constexpr std::array<std::string_view, 5> kLeft{"<|", "*", "o", "<", "()"};
    static constexpr std::array<std::string_view, 5> kRight{"|>", "*", "o", ">", "()"};
    std::string out;
    if (left.present && left.code < kLeft.size()) out += kLeft[left.code];
    out += "--";
    if (right.present && right.code < kRight.size()) out += kRight[right.code];
    return out;
}

ParsedArrow read_mermaid_arrow(std::string_view token) {
    ParsedArrow arrow;
    const EndHead left = read_end_head(token, 0);
    std::size_t at = 0;
    bool lined = false;
    EndHead found_left;
    if (left.present && is_line_pair(token, left.length)) {
        found_left = left;
        arrow.dotted = token[left.length] == '.';
        at = left.length + 2;
        lined = true;
    } else if (is_line_pair(token, 0)) {
        arrow.dotted = token[0] == '.';
        at = 2;
        lined = true;
    }
    if (lined) {
        EndHead right = read_end_head(token, at);
        if (right.present && right.length == 1 && token[at] == 'o' && at + 1 < token.size() &&
            parser::is_word_char(token[at + 1]))
            right = {};
        const std::size_t consumed = at + (right.present ? right.length : 0);
        if (consumed == token.size()) {
            const ArrowLookup pair = lookup_arrow_spelling(head_pair_spelling(found_left, right));
            const bool listed = pair.kind != K::Link || head_pair_spelling(found_left, right) == "--";
            if (listed) {
                arrow.kind = pair.kind;
                arrow.target_first = pair.target_first;
                arrow.both_ends = pair.both_ends;
                arrow.other_end = pair.other_end;
                arrow.lollipop = pair.lollipop;
                return arrow;
            }
            // Two heads that no spelling combines: the smaller code makes the
            // kind, the larger the marker at the other end.
            const std::uint8_t left_code = found_left.present ? found_left.code : 0;
            const std::uint8_t right_code = right.present ? right.code : 0;
            const ArrowLookup single = right_code < left_code ? lookup_arrow_spelling(head_pair_spelling({}, right))
                                                              : lookup_arrow_spelling(head_pair_spelling(found_left, {}));
            arrow.kind = single.kind;
            arrow.target_first = single.target_first;
            arrow.both_ends = single.both_ends;
            arrow.lollipop = single.lollipop;
            arrow.other_end = kHeadKinds[std::max(left_code, right_code) % kHeadKinds.size()];
            return arrow;
        }
    }
    arrow.dotted = token.find('.') != std::string_view::npos;
    const ArrowLookup whole = lookup_arrow_spelling(solid_spelling(token));
    arrow.kind = whole.kind;
    arrow.target_first = whole.target_first;
    arrow.both_ends = whole.both_ends;
    arrow.other_end = whole.other_end;
    arrow.lollipop = whole.lollipop;
    return arrow;
}

std::string lollipop_interface_id(std::string_view name, std::size_t attempt) {
    std::string id = "()";
    id += name;
    if (attempt > 1) {
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, attempt);
        (void)ec;
        id.push_back('#');
        id.append(buffer, end);
    }
    return id;
}

std::string add_lollipop_interface(ClassDiagramModel& model,
                                   std::unordered_map<std::string, std::size_t>& positions, std::string_view name) {
    std::string id;
    for (std::size_t attempt = 1;; ++attempt) {
        id = lollipop_interface_id(name, attempt);
        if (!positions.contains(id)) break;
    }
    positions.emplace(id, model.classes.size());
    ClassInfo& info = model.classes.emplace_back(id);
    info.label = std::string(name);
    info.figure = ClassFigure::Lollipop;
    return id;
}

}  // namespace diagram::classdiag
