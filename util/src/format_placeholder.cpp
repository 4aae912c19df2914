#include "util/format_placeholder.hpp"

namespace util {

std::string format_placeholder(std::string_view format, std::string_view argument) {
    std::size_t at = format.find("{}");
    if (at == std::string_view::npos) return std::string(format);
    std::string out;
    out.reserve(format.size() - 2 + argument.size());
    out.append(format.substr(0, at));
    out.append(argument);
    out.append(format.substr(at + 2));
    return out;
}

std::string format_with_string(const char* format, const std::string& value) {
    return format_placeholder(format ? std::string_view(format) : std::string_view(), value);
}

}  // namespace util
