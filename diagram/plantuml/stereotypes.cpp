/*
 * Takes PlantUML stereotype text apart. One half cuts `<<...>>` groups out of a text; the other
 * reads a spot such as `(C,#FF0000)` at the start of a group's body and separates it from the
 * words after it. The spot readers share parse_stereotype_spot, whose `valid` flag tells them
 * whether to use its parts or the whole trimmed text.
 */
#include "diagram/plantuml/stereotypes.hpp"

#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

// Locale-free white space of the C library's "C" locale.
bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_name_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

std::size_t skip_space(std::string_view t, std::size_t i) {
    while (i < t.size() && is_c_space(t[i])) ++i;
    return i;
}

}  // namespace

// The first group must start at offset 0, and only spaces or tabs may part the groups. For `<<a>>
// <<b>> x` the items are a and b, and `end` is 11, just past the last `>>`.
StereotypeList split_stereotypes(std::string_view text) {
    StereotypeList list;
    std::size_t pos = 0;
    while (pos + 2 <= text.size() && text.compare(pos, 2, "<<") == 0) {
        std::size_t body = pos + 2;
        std::size_t close = body < text.size() ? text.find(">>", body) : std::string_view::npos;
        // An unclosed group takes the rest of the text as the last item.
        if (close == std::string_view::npos) {
            list.items.push_back(util::trim_ascii(text.substr(body)));
            list.end = text.size();
            list.closed = false;
            break;
        }
        list.items.push_back(util::trim_ascii(text.substr(body, close - body)));
        list.end = close + 2;
        pos = list.end;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    }
    return list;
}

// Unlike split_stereotypes, finds a group anywhere, keeps the blanks inside it and gives nothing
// when it is unclosed.
std::string_view first_stereotype(std::string_view text) {
    std::size_t open = text.find("<<");
    if (open == std::string_view::npos) return {};
    std::size_t close = text.find(">>", open + 2);
    if (close == std::string_view::npos) return {};
    return text.substr(open + 2, close - open - 2);
}

StereotypeSpot parse_stereotype_spot(std::string_view stereotype) {
    StereotypeSpot spot;
    std::string_view t = util::trim_ascii(stereotype);
    // The shortest spot has three bytes, as in `(C)`.
    if (t.size() <= 2 || t[0] != '(' || is_c_space(t[1])) return spot;

    // UTF-8 continuation bytes have 10 as their top bits; passing over them keeps a multi-byte
    // character whole.
    std::size_t i = 2;
    while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) ++i;
    if (i >= t.size()) return spot;
    std::string_view character = t.substr(1, i - 1);

    std::string_view color;
    std::size_t j = skip_space(t, i);
    if (j < t.size() && t[j] == ',') {
        j = skip_space(t, j + 1);
        std::size_t start = j;
        if (j < t.size() && t[j] == '#') {
            ++j;
            while (j < t.size() && is_hex(t[j])) ++j;
            // Seven is the '#' plus six hex digits, so `#F00` is refused.
            if (j - start != 7) return spot;
        } else {
            while (j < t.size() && is_name_char(t[j])) ++j;
            if (j == start) return spot;
        }
        color = t.substr(start, j - start);
        j = skip_space(t, j);
        if (j >= t.size() || t[j] != ')') return spot;
    } else {
        if (t[i] != ')') return spot;
        j = i;
    }

    std::size_t after = j + 1;
    // One comma after the bracket is dropped: `(C,red), Entity` leaves `Entity`.
    if (after < t.size() && t[after] == ',') ++after;
    spot.character = character;
    spot.color = color;
    spot.rest = util::trim_ascii(t.substr(after));
    spot.valid = true;
    return spot;
}

StereotypeSpotText read_stereotype_spot(std::string_view stereotype) {
    StereotypeSpotText out;
    StereotypeSpot spot = parse_stereotype_spot(stereotype);
    if (spot.valid) {
        out.spot = diagram::StereotypeSpot{std::string(spot.character), std::string(spot.color)};
        out.rest = spot.rest;
    } else {
        out.rest = util::trim_ascii(stereotype);
    }
    return out;
}

std::string_view text_after_spot(std::string_view stereotype) {
    StereotypeSpot spot = parse_stereotype_spot(stereotype);
    return spot.valid ? spot.rest : util::trim_ascii(stereotype);
}

}  // namespace diagram::parser::plantuml
