#pragma once

// Statement keys: special keys ("@acc", "@end", ...), plain names, and
// prefixed keys ("@relation:", "@member:a/b", ...). Compared as bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace diagram::text {

// A special key, a plain name, or one of the prefixed kinds in the order of
// the prefix table ("@relation:" ... "@stream:").
enum class StatementKeyKind : std::uint8_t {
    special = 0,
    plain = 1,
    relation = 2,
    link_style = 3,
    member = 4,
    attr = 5,
    region = 6,
    task = 7,
    clause = 8,
    section = 9,
    directive = 10,
    config = 11,
    class_def = 12,
    class_ = 13,
    style = 14,
    css_class = 15,
    click = 16,
    note = 17,
    box = 18,
    ctl = 19,
    lane = 20,
    setting = 21,
    stream = 22,
};

struct ParsedStatementKey {
    StatementKeyKind kind = StatementKeyKind::special;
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
