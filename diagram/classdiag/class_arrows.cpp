/*
 * Translates between the written arrows of class relations and their kinds, for Mermaid and
 * PlantUML. One table lists the spellings, canonical arrows and head glyphs per kind; the two
 * readers bring a token into the table's form, look it up, and deal with combinations of heads the
 * table does not list. The writing side picks a canonical arrow, turns it round for mirrored
 * relations and adds a second head where reading gives it back. The last functions name, find and
 * add the interfaces that stand for lollipops.
 */
#include "diagram/classdiag/class_arrows.hpp"

#include "diagram/classdiag/class_queries.hpp"
#include "diagram/parser/cursor.hpp"
#include "diagram/plantuml/arrow_patterns.hpp"
#include "diagram/text/arrow_spelling.hpp"

#include <algorithm>

#include <array>
#include <charconv>

namespace diagram::classdiag {
namespace {

using K = ClassRelationKind;

using S = ArrowSpelling;

// row_of indexes this table by the numeric value of the kind, so the rows must keep the order of
// the enum. Spellings are written with a solid "--"; dotted arrows are converted before the
// lookup. They fill their array from the front, because the searches stop at the first empty
// entry.
constexpr std::array<RelationKindInfo, 11> kKindTable{{
    {K::Inheritance,
     {S{"<|--", true, false, K::Link, false}, S{"--|>", false, false, K::Link, false},
      S{"<|--|>", false, true, K::Link, false}},
     "<|--", "<|--|>", "<|--", "<|--|>", 1, false, "<|", "|>", true},
    {K::Composition,
     {S{"*--", false, false, K::Link, false}, S{"--*", true, false, K::Link, false},
      S{"*--*", false, true, K::Link, false}, S{"*-->", false, false, K::Association, false},
      S{"<--*", true, false, K::Association, false}},
     "*--", "*--*", "*--", "*--*", 3, true, "*", "*", false},
    {K::Aggregation,
     {S{"o--", false, false, K::Link, false}, S{"--o", true, false, K::Link, false},
      S{"o--o", false, true, K::Link, false}, S{"o-->", false, false, K::Association, false},
      S{"<--o", true, false, K::Association, false}},
     "o--", "o--o", "o--", "o--o", 4, true, "o", "o", false},
    {K::Association,
     {S{"-->", false, false, K::Link, false}, S{"<--", true, false, K::Link, false},
      S{"<-->", false, true, K::Link, false}, S{"()--", true, false, K::Link, true},
      S{"--()", false, false, K::Link, true}},
     "-->", "<-->", "-->", "<-->", 2, false, "<", ">", false},
    {K::Link, {S{"--", false, false, K::Link, false}}, "--", "--", "--", "--", std::nullopt, false, "", "", false},
    {K::Extension,
     {S{"^--", true, false, K::Link, false}, S{"--^", false, false, K::Link, false},
      S{"^-->", true, false, K::Association, false}, S{"<--^", false, false, K::Association, false}},
     "^--", "", "<|--", "", 1, false, "^", "^", true},
    {K::CrossLink,
     {S{"x--", false, false, K::Link, false}, S{"--x", true, false, K::Link, false},
      S{"x-->", false, false, K::Association, false}, S{"<--x", true, false, K::Association, false}},
     "x--", "", "--", "", 5, true, "x", "x", false},
    {K::Square,
     {S{"#--", false, false, K::Link, false}, S{"--#", true, false, K::Link, false},
      S{"#-->", false, false, K::Association, false}, S{"<--#", true, false, K::Association, false}},
     "#--", "", "--", "", 9, true, "#", "#", false},
    {K::Plus,
     {S{"+--", false, false, K::Link, false}, S{"--+", true, false, K::Link, false},
      S{"+-->", false, false, K::Association, false}, S{"<--+", true, false, K::Association, false}},
     "+--", "", "--", "", 10, true, "+", "+", false},
    {K::Lollipop,
     {S{"()--()", false, true, K::Link, false}, S{"0--", false, false, K::Link, false},
      S{"--0", true, false, K::Link, false}, S{"0--0", false, true, K::Link, false}},
     "0--", "0--0", "--", "()--()", 6, true, "0", "0", false},
    {K::ArrowTriangle,
     {S{"-->>", false, false, K::Link, false}, S{"<<--", true, false, K::Link, false},
      S{"<<-->>", false, true, K::Link, false}},
     "-->>", "<<-->>", "-->", "<-->", 0, false, "<<", ">>", false},
}};

// A kind beyond the table gives nullptr. The functions built on this answer with a plain "--", no
// glyph, no marker or false in that case.
const RelationKindInfo* row_of(K kind) noexcept {
    const auto code = static_cast<std::size_t>(kind);
    return code < kKindTable.size() ? &kKindTable[code] : nullptr;
}

// Indexed by the code that read_end_head assigns. That numbering also selects the glyphs in
// head_pair_spelling, so the three places have to change together.
constexpr std::array<K, 5> kHeadKinds{K::Inheritance, K::Composition, K::Aggregation, K::Association, K::Lollipop};

// A line is two equal characters, "--" or ".."; a mixed "-." does not count. The bounds test lets
// callers pass a position at or past the end.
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

std::span<const RelationKindInfo> relation_kind_table() noexcept { return kKindTable; }

const RelationKindInfo* find_arrow_spelling(std::string_view spelling) noexcept {
    for (const RelationKindInfo& row : kKindTable)
        for (const ArrowSpelling& s : row.spellings) {
            if (s.text.empty()) break;
            if (s.text == spelling) return &row;
        }
    return nullptr;
}

// Text that is not listed gives a default ArrowLookup and no error. A caller that must tell the
// two apart uses find_arrow_spelling or, like read_mermaid_arrow, checks the kind against the
// spelling.
ArrowLookup lookup_arrow_spelling(std::string_view spelling) noexcept {
    for (const RelationKindInfo& row : kKindTable)
        for (const ArrowSpelling& s : row.spellings) {
            if (s.text.empty()) break;
            if (s.text == spelling) return {row.kind, s.target_first, s.both_ends, s.other_end, s.lollipop};
        }
    return {};
}

std::string_view mermaid_arrow(ClassRelationKind kind) noexcept {
    const RelationKindInfo* row = row_of(kind);
    return row ? row->mermaid_arrow : "--";
}

std::string_view mermaid_arrow_both_ends(ClassRelationKind kind) noexcept {
    const RelationKindInfo* row = row_of(kind);
    if (!row) return "--";
    // A kind without a spelling for both ends falls back to its one-sided arrow, so the second
    // head is lost in the text but the result is still an arrow.
    return row->mermaid_arrow_both.empty() ? row->mermaid_arrow : row->mermaid_arrow_both;
}

std::string_view plantuml_arrow(ClassRelationKind kind) noexcept {
    const RelationKindInfo* row = row_of(kind);
    return row ? row->plantuml_arrow : "--";
}

std::string_view plantuml_arrow_both_ends(ClassRelationKind kind) noexcept {
    const RelationKindInfo* row = row_of(kind);
    if (!row) return "--";
    return row->plantuml_arrow_both.empty() ? row->plantuml_arrow : row->plantuml_arrow_both;
}

std::optional<std::int32_t> end_marker_of(ClassRelationKind kind) noexcept {
    const RelationKindInfo* row = row_of(kind);
    return row ? row->end_marker : std::nullopt;
}

bool marker_at_source(ClassRelationKind kind) noexcept {
    const RelationKindInfo* row = row_of(kind);
    return row && row->marker_at_source;
}

std::string_view head_glyph_of(ClassRelationKind kind, bool right_end) noexcept {
    const RelationKindInfo* row = row_of(kind);
    if (!row) return {};
    return right_end ? row->right_glyph : row->left_glyph;
}

// A smaller set of glyphs than in head_glyph_of: Extension shares the triangle of Inheritance,
// ArrowTriangle becomes a plain arrowhead, Lollipop is written "()", and kinds such as CrossLink
// get none.
std::string_view head_glyph_for(ClassRelationKind kind, bool right_end) noexcept {
    switch (kind) {
    case K::Inheritance:
    case K::Extension: return right_end ? "|>" : "<|";
    case K::Composition: return "*";
    case K::Aggregation: return "o";
    case K::Association:
    case K::ArrowTriangle: return right_end ? ">" : "<";
    case K::Lollipop: return "()";
    default: return {};
    }
}

// An arrow with heads at both ends has no preferred side, so it counts as not target first
// whatever its kind.
bool canonical_target_first(const ClassRelation& relation) noexcept {
    if (relation.bidirectional) return false;
    const RelationKindInfo* row = row_of(relation.kind);
    return row && row->target_first;
}

bool marker_at_second(const ClassRelation& relation) noexcept {
    // The marker stands at the second written end in two cases: it belongs to the source and the
    // relation is written reversed, or it belongs to the target and the relation is written
    // forwards. Equality of the two flags covers both.
    return marker_at_source(relation.kind) == is_relation_written_reversed(relation);
}

std::string orient_arrow_text(std::string_view arrow, const ClassRelation& relation) {
    std::string out(arrow);
    if (!relation.mirrored) return out;
    // Reversing the characters alone would leave the brackets pointing the wrong way, so they are
    // swapped afterwards: "<|--" becomes "--|<" and then "--|>". Heads such as "*" and "o" need no
    // swap.
    std::reverse(out.begin(), out.end());
    for (char& c : out) {
        switch (c) {
        case '(': c = ')'; break;
        case ')': c = '('; break;
        case '<': c = '>'; break;
        case '>': c = '<'; break;
        default: break;
        }
    }
    return out;
}

// A class takes precedence over a namespace with the same id, so the classes are asked first.
// Passing the index spares the scan over all classes for each end; with a null pointer the answer
// is found by that scan.
bool relation_names_namespace(const ClassDiagramModel& model, const ClassRelation& relation,
                              const std::unordered_map<std::string, const ClassInfo*>* classes) noexcept {
    auto names_namespace = [&model, classes](const std::string& end) {
        if (model.namespaces.empty()) return false;
        if (classes) {
            if (classes->contains(end)) return false;
        } else {
            for (const ClassInfo& c : model.classes)
                if (c.id == end) return false;
        }
        return find_namespace(model, end) != nullptr;
    };
    return names_namespace(relation.from) || names_namespace(relation.to);
}

EndHead read_end_head(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size()) return {};
    if (text.size() - pos >= 2) {
        // Two-character heads have to be tried first, or "<|" would be read as a plain "<" of
        // length 1. Either orientation is accepted at either end, so the caller decides from the
        // position which side the head is on.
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

// Rebuilds the table's spelling from the two head codes. An absent head adds nothing, so code 1 on
// the left and code 3 on the right give "*-->", and no heads at all give "--".
std::string head_pair_spelling(EndHead left, EndHead right) {
    static constexpr std::array<std::string_view, 5> kLeft{"<|", "*", "o", "<", "()"};
    static constexpr std::array<std::string_view, 5> kRight{"|>", "*", "o", ">", "()"};
    std::string out;
    if (left.present && left.code < kLeft.size()) out += kLeft[left.code];
    out += "--";
    if (right.present && right.code < kRight.size()) out += kRight[right.code];
    return out;
}

// Reads a left head, a line and a right head and looks up the normalised pair. For "*..>" the
// heads are codes 1 and 3 and the line is dotted, so "*-->" is looked up: Composition with
// Association at the other end.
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
        // An "o" directly followed by a word character is the start of a name and not a head.
        // relation_arrow_length_at applies the same test, and the two have to agree.
        if (right.present && right.length == 1 && token[at] == 'o' && at + 1 < token.size() &&
            parser::is_word_char(token[at + 1]))
            right = {};
        const std::size_t consumed = at + (right.present ? right.length : 0);
        // Tokens with anything left over go to the whole-token lookup below. That is how "-->>" is
        // found: one ">" is read as a head here and the second remains.
        if (consumed == token.size()) {
            const ArrowLookup pair = lookup_arrow_spelling(head_pair_spelling(found_left, right));
            // "--" is the one spelling listed for Link, so a Link answer for any other text means
            // the lookup found nothing.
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
    // Reached by spellings whose heads read_end_head does not know, such as "x--" or "0..", and by
    // those it reads just in part. Any dot makes the arrow dotted, and the lookup then uses the
    // solid form.
    arrow.dotted = token.find('.') != std::string_view::npos;
    const ArrowLookup whole = lookup_arrow_spelling(solid_spelling(token));
    arrow.kind = whole.kind;
    arrow.target_first = whole.target_first;
    arrow.both_ends = whole.both_ends;
    arrow.other_end = whole.other_end;
    arrow.lollipop = whole.lollipop;
    return arrow;
}

namespace {

void take_lookup(ParsedArrow& arrow, const ArrowLookup& found) noexcept {
    arrow.kind = found.kind;
    arrow.target_first = found.target_first;
    arrow.both_ends = found.both_ends;
    arrow.other_end = found.other_end;
    arrow.lollipop = found.lollipop;
}

// The table writes every line as "--".
std::string table_spelling(std::string_view core) { return normalize_arrow_runs(solid_spelling(core)); }

}  // namespace

// Lets the shared PlantUML matcher take the token apart, then looks for the kind in three steps:
// the table, the table with a double head removed, and the circles the matcher reports. A later
// step is needed just where an earlier one could not express the arrow.
ParsedArrow read_plantuml_arrow(std::string_view token) {
    namespace pu = parser::plantuml;
    ParsedArrow arrow;
    const pu::ArrowMatch scan = pu::match_arrow(token, 0, pu::ArrowMatchMode::loose);
    // The match has to cover the whole token. Otherwise the raw text is looked up as it stands,
    // without being converted to a solid line first.
    if (!scan.found || scan.length != token.size()) {
        arrow.dotted = has_dotted_line(token);
        take_lookup(arrow, lookup_arrow_spelling(token));
        return arrow;
    }
    arrow.left_head = static_cast<std::uint8_t>(scan.left_cardinality);
    arrow.has_left_head = scan.has_left_cardinality ? 1 : 0;
    arrow.right_head = static_cast<std::uint8_t>(scan.right_cardinality);
    arrow.has_right_head = scan.has_right_cardinality ? 1 : 0;
    arrow.dotted = scan.dotted;

    const std::string core = table_spelling(scan.text);
    // The full spelling goes first, because "-->>" and "<<--" are entries of their own and must
    // not be split into a line and an extra head.
    if (find_arrow_spelling(core)) {
        take_lookup(arrow, lookup_arrow_spelling(core));
    } else {
        // A ">>" or "<<" head added to another kind's spelling.
        const bool tail_head = core.size() >= 2 && core.ends_with(">>") && !core.starts_with("<<");
        const bool front_head = core.size() >= 2 && core.starts_with("<<") && !core.ends_with(">>");
        if (tail_head || front_head) {
            const std::string_view rest =
                tail_head ? std::string_view(core).substr(0, core.size() - 2) : std::string_view(core).substr(2);
            if (find_arrow_spelling(rest)) {
                const ArrowLookup found = lookup_arrow_spelling(rest);
                // A plain line leaves no second kind to combine with, and a spelling with two
                // heads has no free end, so both are left to the code below.
                if (found.kind != K::Link && !found.both_ends) {
                    arrow.kind = found.kind;
                    arrow.target_first = found.target_first;
                    arrow.lollipop = found.lollipop;
                    arrow.other_end =
                        scan.circle_before || scan.circle_after ? K::Lollipop : K::ArrowTriangle;
                    return arrow;
                }
            }
        }
    }

    // A circle on a plain line makes the whole arrow a Lollipop; on an arrow that already has a
    // kind it just marks the other end. The values for a plain line match the table's "0--",
    // "0--0" and "--0" entries, so both routes give the same result.
    if (scan.circle_before) {
        if (arrow.kind == K::Link) {
            arrow.kind = K::Lollipop;
            arrow.target_first = false;
            arrow.both_ends = scan.circle_after;
            arrow.other_end = K::Link;
            arrow.lollipop = false;
        } else {
            arrow.other_end = K::Lollipop;
        }
    } else if (scan.circle_after) {
        if (arrow.kind == K::Link) {
            arrow.kind = K::Lollipop;
            arrow.target_first = true;
            arrow.both_ends = false;
            arrow.other_end = K::Link;
            arrow.lollipop = false;
        } else {
            arrow.other_end = K::Lollipop;
        }
    }
    return arrow;
}

std::size_t relation_arrow_length_at(std::string_view text, int pos, ArrowNotation notation) noexcept {
    // The position is signed, so a negative one is refused before the cast would turn it into a
    // huge index. 0 means that no arrow starts here.
    if (pos < 0 || static_cast<std::size_t>(pos) >= text.size()) return 0;
    const auto at = static_cast<std::size_t>(pos);
    switch (notation) {
        case ArrowNotation::plantuml:
            return parser::plantuml::arrow_length_strict(text, at);
        case ArrowNotation::mermaid: {
            std::size_t end = at;
            const EndHead left = read_end_head(text, at);
            if (left.present && is_line_pair(text, at + left.length)) end = at + left.length + 2;
            else if (is_line_pair(text, at)) end = at + 2;
            else return 0;
            // Measures a prefix and ignores what follows: "--o B" gives 3, while "--order" gives
            // 2, because the "o" there begins a word and must stay in the text for the next token.
            const EndHead right = read_end_head(text, end);
            const bool word_after_o =
                right.present && text[end] == 'o' && end + 1 < text.size() && parser::is_word_char(text[end + 1]);
            if (right.present && !word_after_o) end += right.length;
            return end - at;
        }
    }
    return 0;
}

// Puts the head for co_head at the end opposite to the main marker. For a Composition "*--"
// written forwards the marker is on the left, so an Association head goes to the right and makes
// "*-->".
std::string add_other_end_head(std::string_view arrow, const ClassRelation& relation) {
    if (relation.co_head == K::Link || relation.bidirectional) return std::string(arrow);
    const bool target_first = is_relation_written_reversed(relation);
    const bool at_source = marker_at_source(relation.kind);
    // The comparison is true when the free end is on the right, so it selects the glyph's
    // orientation here and, inverted, the place to attach it below.
    const std::string_view glyph = head_glyph_of(relation.co_head, target_first != at_source);
    if (glyph.empty()) return std::string(arrow);
    std::string out;
    if (target_first == at_source) {
        out.append(glyph);
        out.append(arrow);
    } else {
        out.append(arrow);
        out.append(glyph);
    }
    if (relation.co_head == K::Lollipop) return out;
    // Reads the result back and keeps it just if both kinds survive, in either role. Otherwise the
    // arrow is returned without the second head, as extra characters could turn it into a
    // different relation. Lollipop heads return before this check.
    const ParsedArrow back = read_plantuml_arrow(out);
    const bool same = back.kind == relation.kind && back.other_end == relation.co_head;
    const bool crosswise = back.kind == relation.co_head && back.other_end == relation.kind;
    return same || crosswise ? out : std::string(arrow);
}

// The first attempt has no number, so "Foo" gives "()Foo", then "()Foo#2", "()Foo#3" and so on.
// The number keeps interfaces with the same name apart.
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

const ClassInfo* find_lollipop_interface(const std::unordered_map<std::string, const ClassInfo*>& classes,
                                         std::string_view id) {
    auto found = classes.find(std::string(id));
    // The id alone is not enough: an entry with this id but another figure gives nullptr, as does
    // an entry that holds a null pointer.
    if (found == classes.end() || !found->second || found->second->figure != ClassFigure::Lollipop) return nullptr;
    return found->second;
}

std::string add_lollipop_interface(ClassDiagramModel& model,
                                   std::unordered_map<std::string, std::size_t>& positions, std::string_view name) {
    std::string id;
    // Tries numbered ids until one is free, so positions must hold the ids of all classes in the
    // model or an id could be given out twice.
    for (std::size_t attempt = 1;; ++attempt) {
        id = lollipop_interface_id(name, attempt);
        if (!positions.contains(id)) break;
    }
    // This must come before emplace_back: the size at this moment is the index the new class is
    // about to get. Swapping the two would record a position one too high.
    positions.emplace(id, model.classes.size());
    ClassInfo& info = model.classes.emplace_back(id);
    // The label keeps the bare name while the id may carry a number, so two interfaces named "Foo"
    // show the same text under different ids.
    info.label = std::string(name);
    info.figure = ClassFigure::Lollipop;
    return id;
}

}  // namespace diagram::classdiag
