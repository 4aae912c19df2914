#pragma once

// Counted notices of what a notation cannot say, and the warnings readers
// give about preprocessor text a rewrite would change.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::text {

struct NoticeWording {
    std::string_view one;   // the count is 1
    std::string_view many;  // any other count
};

// "<count> <wording>".
std::string counted_notice(std::uint64_t count, NoticeWording wording);
// The count of names and, in parentheses, the first three of them.
std::string counted_notice_with_names(const std::vector<std::string>& names, NoticeWording wording);

enum class PreprocessorNotice : std::uint8_t {
    separator_after_separated_name = 0,
    second_separator = 1,
    variable_assigned_again = 2,
    undef_keeps_definitions = 3,
    macro_defined_again = 4,
    name_used_before_definition = 5,
};

// Empty for values above the table.
std::string_view preprocessor_notice_text(PreprocessorNotice notice) noexcept;

}  // namespace diagram::text
