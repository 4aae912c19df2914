/*
 * Builds the string keys that identify statements and takes them apart again. A generated key is a
 * prefix starting with @ and ending in a colon, followed by one part taken as it stands or by two
 * parts joined with a slash. The builders and the parser have to agree on the prefixes and on the
 * backslash escapes, or a key no longer reads back as the parts it was made from. Names without
 * such a prefix are plain keys.
 */
#include "diagram/text/statement_keys.hpp"

#include <array>
#include <charconv>

namespace diagram::text {

namespace {

// With two_parts set, the rest of the key is split at its first unescaped slash; otherwise it is
// one part and may hold slashes freely.
struct KeyPrefix {
    std::string_view prefix;
    bool two_parts;
};

// Searched in this order; the kind of entry i is i + 2.
constexpr std::array<KeyPrefix, 21> kPrefixes{{
    {"@relation:", false}, {"@linkStyle:", false}, {"@member:", true},   {"@attr:", true},
    {"@region:", true},    {"@task:", false},      {"@clause:", true},   {"@section:", false},
    {"@directive:", false}, {"@config:", false},   {"@classDef:", false}, {"@class:", true},
    {"@style:", false},    {"@cssClass:", true},   {"@click:", false},   {"@note:", false},
    {"@box:", false},      {"@ctl:", true},        {"@lane:", false},    {"@setting:", false},
    {"@stream:", true},
}};

// These match only as whole keys, and are tried before the prefixes.
constexpr std::array<std::string_view, 8> kSpecialKeys{"@acc",    "@end",      "@title",    "@header",
                                                       "@legend", "@prologue", "@epilogue", "@direction"};

void append_decimal(std::string& out, std::uint64_t n) {
    // The largest 64-bit value has 20 digits, so the conversion always fits and its error code
    // needs no test.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

}  // namespace

std::string concat_views(std::string_view a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
}

// Keeps a plain name from being read as a generated key: @title becomes \@title. A name that
// already starts with a backslash gets another, because the parser strips one from the front of a
// plain key. Later characters need no escape.
std::string escape_leading_marker(std::string_view name) {
    if (!name.empty() && (name.front() == '\\' || name.front() == '@')) return concat_views("\\", name);
    return std::string(name);
}

// Slash is escaped because it separates the parts, and backslash because it is the escape itself:
// a/b becomes a\/b.
std::string escape_key_part(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '/') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string unescape_key_part(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the escape and keeps the character after it, whatever that is. A lone backslash at
        // the end has nothing to protect and is kept.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out.push_back(text[i]);
    }
    return out;
}

// Both parts are escaped, so the one bare slash is the separator: prefix @member: with A/B and c
// gives @member:A\/B/c, which parses back to A/B and c.
std::string two_part_key(std::string_view prefix, std::string_view first, std::string_view second) {
    std::string out(prefix);
    out += escape_key_part(first);
    out.push_back('/');
    out += escape_key_part(second);
    return out;
}

std::string member_key(std::string_view a, std::string_view b) { return two_part_key("@member:", a, b); }
std::string attr_key(std::string_view a, std::string_view b) { return two_part_key("@attr:", a, b); }
std::string region_key(std::string_view a, std::string_view b) { return two_part_key("@region:", a, b); }
std::string clause_key(std::string_view a, std::string_view b) { return two_part_key("@clause:", a, b); }
std::string class_key(std::string_view a, std::string_view b) { return two_part_key("@class:", a, b); }
std::string css_class_key(std::string_view a, std::string_view b) { return two_part_key("@cssClass:", a, b); }
std::string ctl_key(std::string_view a, std::string_view b) { return two_part_key("@ctl:", a, b); }

// Digits never contain a slash or backslash, so no escaping is needed: 3 and 0 give @stream:3/0.
std::string stream_key(std::uint64_t a, std::uint64_t b) {
    std::string out = "@stream:";
    append_decimal(out, a);
    out.push_back('/');
    append_decimal(out, b);
    return out;
}

// The one-part keys from here on append the name unescaped, as the parser takes everything after
// their prefix literally.
std::string relation_key(std::string_view n) { return concat_views("@relation:", n); }
std::string link_style_key(std::string_view n) { return concat_views("@linkStyle:", n); }
std::string task_key(std::string_view n) { return concat_views("@task:", n); }
std::string section_key(std::string_view n) { return concat_views("@section:", n); }
std::string directive_key(std::string_view n) { return concat_views("@directive:", n); }
std::string config_key(std::string_view n) { return concat_views("@config:", n); }
std::string class_def_key(std::string_view n) { return concat_views("@classDef:", n); }
std::string style_key(std::string_view n) { return concat_views("@style:", n); }
std::string click_key(std::string_view n) { return concat_views("@click:", n); }
std::string note_key(std::string_view n) { return concat_views("@note:", n); }
std::string box_key(std::string_view n) { return concat_views("@box:", n); }
std::string lane_key(std::string_view n) { return concat_views("@lane:", n); }
std::string setting_key(std::string_view n) { return concat_views("@setting:", n); }

// Has no prefix of its own: 2 gives @setting:linkStyle2, which parses as a setting key whose first
// part is linkStyle2.
std::string link_style_setting_key(std::uint64_t n) {
    std::string digits;
    append_decimal(digits, n);
    return concat_views("@setting:linkStyle", digits);
}

// Tries special keys, then prefixes, then plain names. Callers must check ok: an empty key or an
// unknown one starting with @ fails without a kind being set here, while a two-part key lacking
// its separator fails with its kind already filled in.
ParsedStatementKey parse_statement_key(std::string_view key) {
    ParsedStatementKey out;
    for (std::string_view special : kSpecialKeys) {
        if (key == special) {
            out.kind = StatementKeyKind::special;
            out.first = std::string(key);
            out.ok = true;
            return out;
        }
    }
    for (std::size_t i = 0; i < kPrefixes.size(); ++i) {
        const KeyPrefix& p = kPrefixes[i];
        // The closing colon keeps similar prefixes apart, so @class: does not match a @classDef:
        // key. A key shorter than the prefix simply compares unequal.
        if (key.substr(0, p.prefix.size()) != p.prefix) continue;
        // Ties the table order to the enum: @relation: at index 0 gives 2 and @stream: at index 20
        // gives 22. Moving an entry means changing the enum with it.
        out.kind = static_cast<StatementKeyKind>(i + 2);
        std::string_view rest = key.substr(p.prefix.size());
        if (!p.two_parts) {
            out.first = std::string(rest);
            out.ok = true;
            return out;
        }
        for (std::size_t j = 0; j < rest.size(); ++j) {
            if (rest[j] == '\\') {
                // Steps over the escaped character, so the slash in A\/B/c that follows the
                // backslash is not taken for the separator.
                ++j;
                continue;
            }
            if (rest[j] == '/') {
                out.first = unescape_key_part(rest.substr(0, j));
                out.second = unescape_key_part(rest.substr(j + 1));
                out.ok = true;
                return out;
            }
        }
        out.ok = false;
        return out;
    }
    if (!key.empty() && key.front() != '@') {
        out.kind = StatementKeyKind::plain;
        // Removes just the one backslash that escape_leading_marker puts in front.
        out.first = std::string(key.front() == '\\' ? key.substr(1) : key);
        out.ok = true;
        return out;
    }
    out.ok = false;
    return out;
}

}  // namespace diagram::text
