#pragma once

// A pull reader of JSON text that builds no document tree: the caller walks
// the values in text order and reads or skips each one. Strict JSON (RFC
// 8259) as nlohmann's parser takes it: an optional UTF-8 byte order mark,
// no comments, strings of well-formed UTF-8 with their escapes and surrogate
// pairs checked, numbers by the grammar, nothing after the value but white
// space. Containers nest at most max_depth deep.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace util {

enum class JsonKind : std::uint8_t { none, object, array, string, number, boolean, null };

// A number as its text reads: an integer that fits is kept exactly, as
// signed when it has a minus sign and as unsigned otherwise; anything else
// is a finite double.
struct JsonNumber {
    enum class Form : std::uint8_t { signed_integer, unsigned_integer, real };
    Form form = Form::unsigned_integer;
    std::int64_t signed_value = 0;
    std::uint64_t unsigned_value = 0;
    double real_value = 0.0;

    bool is_integer() const { return form != Form::real; }
    // An integer as a signed one; an unsigned one above INT64_MAX wraps.
    std::int64_t as_int64() const;
    // Converted from the form it holds; a double outside float's range is
    // infinite.
    float as_float() const {
        if (form == Form::signed_integer) return static_cast<float>(signed_value);
        if (form == Form::unsigned_integer) return static_cast<float>(unsigned_value);
        return static_cast<float>(real_value);
    }
};

class JsonScanner {
public:
    static constexpr int kDefaultMaxDepth = 512;

    explicit JsonScanner(std::string_view text, int max_depth = kDefaultMaxDepth);

    // The kind of the value at the cursor, none where no value starts or
    // after an error. Reads nothing.
    JsonKind peek() {
        if (failed_) return JsonKind::none;
        skip_space();
        return pos_ == end_ ? JsonKind::none : kKindOfFirstByte[static_cast<unsigned char>(*pos_)];
    }

    // Containers. After enter_object, next_member gives each key in turn
    // and leaves the cursor on its value, which the caller reads or skips;
    // it returns false at the closing brace (consumed) or on an error.
    // Arrays work the same way with next_item.
    bool enter_object();
    bool next_member(std::string_view& key);
    bool enter_array();
    bool next_item() { return next_in(JsonKind::array, ']'); }

    // Inside an array, reads its next items while each is an array of two
    // numbers in the plain form (no exponent, at most 18 digits), up to
    // max_pairs of them, into xy as x, y, x, y, … converted as
    // JsonNumber::as_float converts them. Returns how many it read; it stops
    // before the first item of another form, which next_item then takes, or
    // before the closing bracket. Never fails: what it does not read is left
    // as it was.
    std::size_t next_number_pairs(float* xy, std::size_t max_pairs);

    // Scalars. A string view stays valid until the next call.
    bool read_string(std::string_view& out);
    bool read_number(JsonNumber& out);
    bool read_boolean(bool& out);
    bool read_null();

    // Passes over one value of any kind, checking it as it goes.
    bool skip();

    // True when the text held one value and only white space follows it,
    // up to the end or to a NUL byte, which ends the text as in C.
    bool finish();

    bool failed() const { return failed_; }
    // Where the first error was found, as a byte offset.
    std::size_t error_offset() const { return error_offset_; }

private:
    static constexpr auto kKindOfFirstByte = [] {
        std::array<JsonKind, 256> kinds{};
        kinds['{'] = JsonKind::object;
        kinds['['] = JsonKind::array;
        kinds['"'] = JsonKind::string;
        kinds['-'] = JsonKind::number;
        for (char c = '0'; c <= '9'; ++c) kinds[static_cast<unsigned char>(c)] = JsonKind::number;
        kinds['t'] = JsonKind::boolean;
        kinds['f'] = JsonKind::boolean;
        kinds['n'] = JsonKind::null;
        return kinds;
    }();

    static bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    // The first byte at or after p that is no white space, or end.
    static const char* skip_space(const char* p, const char* end) {
        constexpr std::uint64_t kSpaces = (1ull << ' ') | (1ull << '\n') | (1ull << '\r') | (1ull << '\t');
        while (p < end) {
            const auto c = static_cast<unsigned char>(*p);
            if (c > ' ' || ((kSpaces >> c) & 1u) == 0) break;
            ++p;
        }
        return p;
    }
    void skip_space() { pos_ = skip_space(pos_, end_); }

    // Past the comma before the next member or item, or past the closing
    // bracket of the innermost container.
    bool next_in(JsonKind kind, char close) {
        if (failed_) return false;
        if (open_.empty() || open_.back() != kind) return fail();
        skip_space();
        if (pos_ == end_) return fail();
        if (*pos_ == close) {
            ++pos_;
            open_.pop_back();
            first_ = false;
            return false;
        }
        if (first_) {
            first_ = false;
            return true;
        }
        if (*pos_ != ',') return fail();
        ++pos_;
        return true;
    }

    bool fail();
    bool open(char bracket, JsonKind kind);
    bool scan_string(std::string* decoded, std::string_view& out);
    bool scan_escape(std::string* decoded);
    bool scan_number(std::string_view& token, bool& integral, bool& exponent);
    bool scan_literal(std::string_view word);

    const char* begin_;
    const char* pos_;
    const char* end_;
    std::size_t max_depth_;
    std::vector<JsonKind> open_;  // the containers around the cursor
    bool first_ = false;          // no member or item read yet in the innermost one
    bool failed_ = false;
    std::size_t error_offset_ = 0;
    std::string key_;    // keys that hold escapes, decoded
    std::string value_;  // string values that hold escapes, decoded
};

}  // namespace util
