#include "fuzz/fuzz_support.hpp"
#include "util/query_params.hpp"

// Input: the parameter name, a line feed, then the text. A value found holds
// no "&" and stands in the text right after "name=" at a parameter start.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_support::as_text(data, size);
    const std::size_t split = input.find('\n');
    const std::string_view name = input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const std::string value = util::query_param_value(text, name);
    fuzz_support::Findings f;
    f.expect(value.find('&') == std::string::npos, "a value that runs over an \"&\"");
    if (!value.empty()) {
        const std::string pair = std::string(name) + "=" + value;
        bool found = false;
        for (std::size_t at = text.find(pair); at != std::string_view::npos && !found; at = text.find(pair, at + 1)) {
            const bool starts = at == 0 || text[at - 1] == '&' || (at == 1 && text[0] == '?');
            const std::size_t end = at + pair.size();
            found = starts && (end == text.size() || text[end] == '&');
        }
        f.expect(found, "a value that is no whole parameter of the text");
    }
    fuzz_support::require(f);
    return 0;
}
