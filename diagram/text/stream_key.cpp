/*
 * Numbers directives and stream keys. A stream key joins a line number with a count that restarts
 * whenever the line changes.
 */
#include "diagram/text/stream_key.hpp"

#include <charconv>

namespace diagram::text {

namespace {

template <typename Int>
void append_decimal(std::string& out, Int value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, end);
}

}  // namespace

std::string directive_ordinal(std::uint64_t n) {
    std::string out = "d";
    append_decimal(out, n);
    return out;
}

std::string next_stream_key(StreamKeyCounter& counter, std::int32_t line) {
    std::int32_t p = line < 0 ? 0 : line;
    std::int64_t ordinal = 0;
    if (p == counter.current_line) {
        ordinal = counter.keys_on_line;
    } else {
        counter.current_line = p;
    }
    counter.keys_on_line = ordinal + 1;
    std::string out = "@stream:";
    append_decimal(out, p);
    out.push_back('/');
    append_decimal(out, ordinal);
    return out;
}

}  // namespace diagram::text
