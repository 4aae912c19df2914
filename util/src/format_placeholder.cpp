/*
 * Fills "{}" markers in a format string from left to right, copying the other text unchanged.
 * Inserted arguments are not scanned again, so a "{}" inside one stays as text.
 */
#include "util/format_placeholder.hpp"

namespace util {

std::string format_placeholder(std::string_view format, std::string_view argument) {
    std::size_t at = format.find("{}");
    if (at == std::string_view::npos) return std::string(format);
    std::string out;
    // The subtraction can't wrap, because finding the marker proves that format holds at least two
    // characters.
    out.reserve(format.size() - 2 + argument.size());
    out.append(format.substr(0, at));
    out.append(argument);
    out.append(format.substr(at + 2));
    return out;
}

std::string format_with_string(const char* format, const std::string& value) {
    // A string_view can't be built from a null pointer, so null is turned into an empty format
    // first.
    return format_placeholder(format ? std::string_view(format) : std::string_view(), value);
}

std::string format_placeholders(const char* format, std::string_view a, std::string_view b, const char* c,
                                const char* d) {
    std::string out;
    if (format == nullptr) return out;
    const std::string_view text(format);
    int filled = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Once four markers are filled, further ones are copied literally.
        if (filled < 4 && text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}') {
            switch (filled++) {
                case 0: out.append(a); break;
                case 1: out.append(b); break;
                case 2:
                    // A null argument ends the output at its marker, dropping the rest:
                    // "{}-{}-{}!" with "a", "b" and null gives "a-b-".
                    if (c == nullptr) return out;
                    out.append(c);
                    break;
                default:
                    if (d == nullptr) return out;
                    out.append(d);
                    break;
            }
            i += 2;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

}  // namespace util
