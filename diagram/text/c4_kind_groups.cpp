#include "diagram/text/c4_kind_groups.hpp"

namespace diagram {

namespace {

std::size_t skip_blanks(std::string_view s, std::size_t i) noexcept {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i;
}

}  // namespace

bool bang_flag_is_one(std::string_view line, std::string_view flag) noexcept {
    std::size_t i = skip_blanks(line, 0);
    if (i >= line.size() || line[i] != '!') return false;
    ++i;
    if (line.substr(i, flag.size()) != flag) return false;
    i = skip_blanks(line, i + flag.size());
    if (i >= line.size() || line[i] != '=') return false;
    i = skip_blanks(line, i + 1);
    return i < line.size() && line[i] == '1';
}

}  // namespace diagram
