#pragma once

// Statement keys: special keys ("@acc", "@end", ...), plain names, and
// prefixed keys ("@relation:", "@member:a/b", ...). Compared as bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace diagram::text {

// 0 special, 1 plain, 2 to 22 the prefixed kinds in the order of the prefix
// table ("@relation:" 2 ... "@stream:" 22).
using StatementKeyKind = std::uint8_t;

namespace statement_key_kind {
inline constexpr StatementKeyKind special = 0;
inline constexpr StatementKeyKind plain = 1;
inline constexpr StatementKeyKind relation = 2;
inline constexpr StatementKeyKind link_style = 3;
inline constexpr StatementKeyKind member = 4;
inline constexpr StatementKeyKind attr = 5;
inline constexpr StatementKeyKind region = 6;
inline constexpr StatementKeyKind task = 7;
inline constexpr StatementKeyKind clause = 8;
inline constexpr StatementKeyKind section = 9;
inline constexpr StatementKeyKind directive = 10;
inline constexpr StatementKeyKind config = 11;
inline constexpr StatementKeyKind class_def = 12;
inline constexpr StatementKeyKind class_ = 13;
inline constexpr StatementKeyKind style = 14;
inline constexpr StatementKeyKind css_class = 15;
inline constexpr StatementKeyKind click = 16;
inline constexpr StatementKeyKind note = 17;
inline constexpr StatementKeyKind box = 18;
inline constexpr StatementKeyKind ctl = 19;
inline constexpr StatementKeyKind lane = 20;
inline constexpr StatementKeyKind setting = 21;
inline constexpr StatementKeyKind stream = 22;
}  // namespace statement_key_kind

struct ParsedStatementKey {
    StatementKeyKind kind = 0;
    std::string first;
    std::string second;
    bool ok = false;
};

std::string concat_views(std::string_view a, std::string_view b);

// The name, with one backslash in front when it begins with '\' or '@'.
std::string escape_leading_marker(std::string_view name);
// A backslash before every '\' and '/'.
std::string escape_key_part(std::string_view text);
// Every backslash that has a character after it removed; a final one kept.
std::string unescape_key_part(std::string_view text);
std::string two_part_key(std::string_view prefix, std::string_view first, std::string_view second);

std::string member_key(std::string_view owner, std::string_view member);
std::string attr_key(std::string_view entity, std::string_view attribute);
std::string region_key(std::string_view state, std::string_view region);
std::string clause_key(std::string_view first, std::string_view second);
std::string class_key(std::string_view node, std::string_view class_name);
std::string css_class_key(std::string_view first, std::string_view second);
std::string ctl_key(std::string_view first, std::string_view second);
std::string stream_key(std::uint64_t a, std::uint64_t b);

std::string relation_key(std::string_view name);
std::string link_style_key(std::string_view name);
std::string task_key(std::string_view name);
std::string section_key(std::string_view name);
std::string directive_key(std::string_view name);
std::string config_key(std::string_view name);
std::string class_def_key(std::string_view name);
std::string style_key(std::string_view name);
std::string click_key(std::string_view name);
std::string note_key(std::string_view name);
std::string box_key(std::string_view name);
std::string lane_key(std::string_view name);
std::string setting_key(std::string_view name);
// "@setting:linkStyle" + decimal n.
std::string link_style_setting_key(std::uint64_t n);

constexpr bool is_config_key(std::string_view key) noexcept {
    return key.size() >= 8 && key.substr(0, 8) == "@config:";
}

ParsedStatementKey parse_statement_key(std::string_view key);

}  // namespace diagram::text
