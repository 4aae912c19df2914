#include "util/json_scanner.hpp"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "util/unicode.hpp"

namespace util {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the well-formed UTF-8 sequence at p (lead byte 0x80 or above),
// 0 when there is none: no overlong forms, no surrogates, nothing above
// U+10FFFF, nothing cut off by the end.
std::size_t utf8_length(const char* p, const char* end) {
    const auto byte = [&](std::size_t k) -> unsigned { return static_cast<unsigned char>(p[k]); };
    const auto available = static_cast<std::size_t>(end - p);
    const unsigned lead = byte(0);
    const auto tail = [&](std::size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
    if (lead >= 0xC2 && lead <= 0xDF) return available >= 2 && tail(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (available < 3 || !tail(1) || !tail(2)) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;
        if (lead == 0xED && byte(1) > 0x9F) return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (available < 4 || !tail(1) || !tail(2) || !tail(3)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;
        if (lead == 0xF4 && byte(1) > 0x8F) return 0;
        return 4;
    }
    return 0;
}

// The first byte at or after p that a string cannot hold as it is: a quote,
// a backslash, a control byte or the lead of a multi-byte sequence.
const char* plain_run_end(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // As signed bytes, those from 0x80 up are below 0x20 too.
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                             _mm_cmplt_epi8(bytes, space));
        const int mask = _mm_movemask_epi8(special);
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
        ++p;
    }
    return p;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A double that from_chars finds out of range: one that underflows reads as
// strtod reads it (zero), one that overflows is infinite.
double out_of_range_double(std::string_view token) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string copy(token);
    return strtod_l(copy.c_str(), nullptr, c_locale);
}

constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// read_short_number a digit at a time.
const char* read_short_number_bytewise(const char* p, const char* end, JsonNumber& out) {
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* const digits = p;
    std::uint64_t mantissa = 0;
    while (p < end && is_digit(*p) && p - digits < 18) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
    const auto whole = p - digits;
    if (whole == 0 || (whole > 1 && *digits == '0')) return nullptr;
    int scale = 0;
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        while (p < end && is_digit(*p) && (p - fraction) + whole < 18) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
        }
        scale = static_cast<int>(p - fraction);
        if (scale == 0) return nullptr;
    }
    if (p < end && (is_digit(*p) || *p == '.' || *p == 'e' || *p == 'E')) return nullptr;
    if (scale == 0) {
        if (negative) {
            out.form = JsonNumber::Form::signed_integer;
            out.signed_value = -static_cast<std::int64_t>(mantissa);
        } else {
            out.form = JsonNumber::Form::unsigned_integer;
            out.unsigned_value = mantissa;
        }
    } else {
        if (mantissa > (std::uint64_t{1} << 53)) return nullptr;
        const double value = static_cast<double>(mantissa) / kPowersOfTen[scale];
        out.form = JsonNumber::Form::real;
        out.real_value = negative ? -value : value;
    }
    return p;
}

// The run of digits that the eight bytes at p start with: its length, and
// its value when it is shorter than eight.
int digit_run(const char* p, std::uint64_t& value) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    // The top bit of each byte that is no digit; a borrow or carry only
    // reaches the bytes after the first such one.
    const std::uint64_t non_digits =
        ((bytes + 0x4646464646464646u) | (bytes - 0x3030303030303030u)) & 0x8080808080808080u;
    if (non_digits == 0) return 8;
    const int count = __builtin_ctzll(non_digits) / 8;
    if (count == 0) return 0;
    // The digits' values moved up behind leading zeros, then combined in
    // pairs, fours and the eight.
    std::uint64_t digits = (bytes - 0x3030303030303030u) << (8 * (8 - count));
    digits = digits * 10 + (digits >> 8);
    digits = (((digits & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
              (((digits >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
             32;
    value = digits & 0xFFFFFFFFu;
    return count;
}

// float(double(mantissa) / 10^scale), for a mantissa below 2^53 and a
// scale from 1 to 18, without the division where it can be spared: the
// product with the rounded inverse lies within 3 units in the last place of
// the rounded quotient, so both round to the same float unless the bits a
// float drops come that close to half a float's unit.
constexpr double kInversePowersOfTen[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,
                                          1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18};

float quotient_as_float(std::uint64_t mantissa, int scale) {
    const double product = static_cast<double>(mantissa) * kInversePowersOfTen[scale];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &product, sizeof bits);
    constexpr std::uint64_t kDropped = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 28;
    constexpr std::uint64_t kMargin = 8;
    if ((bits & kDropped) - (kHalf - kMargin) <= 2 * kMargin) {
        return static_cast<float>(static_cast<double>(mantissa) / kPowersOfTen[scale]);
    }
    return static_cast<float>(product);
}

// The common number at p, a minus sign or a digit before end: up to 18
// digits, with a fraction or none, and no exponent. The end of its text, or
// null for a number of another form, which the general path reads. Parts of
// fewer than eight digits are read eight bytes at a time. With kFloat the
// number goes to value as JsonNumber::as_float converts it, and a fraction
// only there.
template <bool kFloat = false>
[[gnu::always_inline]] inline const char* read_short_number(const char* p, const char* end, JsonNumber& out,
                                                            float* value = nullptr) {
    static constexpr std::uint64_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    const auto general = [&] {
        const char* const after = read_short_number_bytewise(p, end, out);
        if (kFloat && after) *value = out.as_float();
        return after;
    };
    const bool negative = *p == '-';
    const char* q = negative ? p + 1 : p;
    if (end - q < 16) return general();
    std::uint64_t whole = 0;
    const int whole_digits = digit_run(q, whole);
    if (whole_digits == 0 || (whole_digits > 1 && *q == '0')) return nullptr;
    if (whole_digits == 8) return general();
    q += whole_digits;
    if (*q != '.') {
        if (*q == 'e' || *q == 'E') return nullptr;
        if (negative) {
            out.form = JsonNumber::Form::signed_integer;
            out.signed_value = -static_cast<std::int64_t>(whole);
        } else {
            out.form = JsonNumber::Form::unsigned_integer;
            out.unsigned_value = whole;
        }
        if (kFloat) *value = out.as_float();
        return q;
    }
    ++q;
    std::uint64_t fraction = 0;
    const int scale = digit_run(q, fraction);
    if (scale == 0) return nullptr;
    if (scale == 8) return general();
    q += scale;
    if (*q == '.' || *q == 'e' || *q == 'E') return nullptr;
    const std::uint64_t mantissa = whole * kScales[scale] + fraction;
    out.form = JsonNumber::Form::real;
    if (kFloat) {
        const float magnitude = quotient_as_float(mantissa, scale);
        *value = negative ? -magnitude : magnitude;
    } else {
        const double quotient = static_cast<double>(mantissa) / kPowersOfTen[scale];
        out.real_value = negative ? -quotient : quotient;
    }
    return q;
}

}  // namespace

std::int64_t JsonNumber::as_int64() const {
    if (form == Form::signed_integer) return signed_value;
    if (form == Form::unsigned_integer) return static_cast<std::int64_t>(unsigned_value);
    return static_cast<std::int64_t>(real_value);
}

JsonScanner::JsonScanner(std::string_view text, int max_depth)
    : begin_(text.data()),
      pos_(text.data()),
      end_(text.data() + text.size()),
      max_depth_(max_depth > 0 ? static_cast<std::size_t>(max_depth) : 0) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") pos_ += 3;
}

bool JsonScanner::fail() {
    if (!failed_) {
        failed_ = true;
        error_offset_ = static_cast<std::size_t>(pos_ - begin_);
    }
    return false;
}

bool JsonScanner::open(char bracket, JsonKind kind) {
    if (failed_) return false;
    skip_space();
    if (pos_ == end_ || *pos_ != bracket || open_.size() >= max_depth_) return fail();
    ++pos_;
    open_.push_back(kind);
    first_ = true;
    return true;
}

bool JsonScanner::enter_object() { return open('{', JsonKind::object); }
bool JsonScanner::enter_array() { return open('[', JsonKind::array); }

bool JsonScanner::next_member(std::string_view& key) {
    if (!next_in(JsonKind::object, '}')) return false;
    skip_space();
    if (pos_ == end_ || *pos_ != '"') return fail();
#if defined(__SSE2__)
    // Most keys are short and plain: their closing quote is the first byte
    // of the sixteen after the opening one that a string cannot hold as it is.
    if (end_ - pos_ > 16) {
        const char* const start = pos_ + 1;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))),
                         _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        const int length = mask != 0 ? __builtin_ctz(mask) : 16;
        if (length < 16 && start[length] == '"') {
            key = std::string_view(start, static_cast<std::size_t>(length));
            pos_ = start + length + 1;
        } else if (!scan_string(&key_, key)) {
            return fail();
        }
    } else if (!scan_string(&key_, key)) {
        return fail();
    }
#else
    if (!scan_string(&key_, key)) return fail();
#endif
    skip_space();
    if (pos_ == end_ || *pos_ != ':') return fail();
    ++pos_;
    return true;
}

std::size_t JsonScanner::next_number_pairs(float* xy, std::size_t max_pairs) {
    if (failed_ || open_.empty() || open_.back() != JsonKind::array || open_.size() >= max_depth_) return 0;
    const auto space = [this](const char* p) { return skip_space(p, end_); };
    const auto number = [&](const char*& p, float& value) {
        p = space(p);
        JsonNumber read;
        const char* const after =
            p < end_ && (*p == '-' || is_digit(*p)) ? read_short_number<true>(p, end_, read, &value) : nullptr;
        if (!after) return false;
        p = space(after);
        return true;
    };
    std::size_t count = 0;
    while (count < max_pairs) {
        const char* p = space(pos_);
        if (!first_) {
            if (p == end_ || *p != ',') break;
            p = space(p + 1);
        }
        if (p == end_ || *p != '[') break;
        ++p;
        float x = 0.0f;
        float y = 0.0f;
        if (!number(p, x) || p == end_ || *p != ',') break;
        ++p;
        if (!number(p, y) || p == end_ || *p != ']') break;
        pos_ = p + 1;
        first_ = false;
        xy[2 * count] = x;
        xy[2 * count + 1] = y;
        ++count;
    }
    return count;
}

bool JsonScanner::read_string(std::string_view& out) {
    if (peek() != JsonKind::string) return fail();
    return scan_string(&value_, out);
}

bool JsonScanner::read_number(JsonNumber& out) {
    if (peek() != JsonKind::number) return fail();
    if (const char* const after = read_short_number(pos_, end_, out)) {
        pos_ = after;
        return true;
    }
    std::string_view token;
    bool integral = false;
    bool exponent = false;
    if (!scan_number(token, integral, exponent)) return false;
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (integral) {
        if (token.front() == '-') {
            const auto read = std::from_chars(first, last, out.signed_value);
            if (read.ec == std::errc() && read.ptr == last) {
                out.form = JsonNumber::Form::signed_integer;
                return true;
            }
        } else {
            const auto read = std::from_chars(first, last, out.unsigned_value);
            if (read.ec == std::errc() && read.ptr == last) {
                out.form = JsonNumber::Form::unsigned_integer;
                return true;
            }
        }
    }
    double value = 0.0;
    const auto read = std::from_chars(first, last, value);
    if (read.ec == std::errc::result_out_of_range) value = out_of_range_double(token);
    else if (read.ec != std::errc() || read.ptr != last) return fail();
    if (!std::isfinite(value)) return fail();
    out.form = JsonNumber::Form::real;
    out.real_value = value;
    return true;
}

bool JsonScanner::read_boolean(bool& out) {
    if (peek() != JsonKind::boolean) return fail();
    out = *pos_ == 't';
    return scan_literal(out ? "true" : "false");
}

bool JsonScanner::read_null() {
    if (peek() != JsonKind::null) return fail();
    return scan_literal("null");
}

bool JsonScanner::scan_literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - pos_) < word.size() || std::string_view(pos_, word.size()) != word) {
        return fail();
    }
    pos_ += word.size();
    return true;
}

// At the opening quote. Without a buffer the string is only checked, and out
// is its raw text.
bool JsonScanner::scan_string(std::string* decoded, std::string_view& out) {
    ++pos_;
    const char* const start = pos_;
    const char* run = pos_;
    bool escaped = false;
    for (;;) {
        pos_ = plain_run_end(pos_, end_);
        if (pos_ == end_) return fail();
        const auto c = static_cast<unsigned char>(*pos_);
        if (c == '"') break;
        if (c < 0x20) return fail();
        if (c >= 0x80) {
            const std::size_t length = utf8_length(pos_, end_);
            if (length == 0) return fail();
            pos_ += length;
            continue;
        }
        if (decoded) {
            if (!escaped) decoded->clear();
            decoded->append(run, pos_);
            escaped = true;
        }
        if (!scan_escape(decoded)) return false;
        run = pos_;
    }
    if (escaped) {
        decoded->append(run, pos_);
        out = *decoded;
    } else {
        out = std::string_view(start, static_cast<std::size_t>(pos_ - start));
    }
    ++pos_;
    return true;
}

// At a backslash; appends what the escape stands for when there is a buffer.
bool JsonScanner::scan_escape(std::string* decoded) {
    ++pos_;
    if (pos_ == end_) return fail();
    const char c = *pos_++;
    char plain = 0;
    switch (c) {
    case '"': plain = '"'; break;
    case '\\': plain = '\\'; break;
    case '/': plain = '/'; break;
    case 'b': plain = '\b'; break;
    case 'f': plain = '\f'; break;
    case 'n': plain = '\n'; break;
    case 'r': plain = '\r'; break;
    case 't': plain = '\t'; break;
    case 'u': break;
    default: --pos_; return fail();
    }
    if (c != 'u') {
        if (decoded) decoded->push_back(plain);
        return true;
    }
    const auto hex4 = [this](std::uint32_t& out) {
        if (end_ - pos_ < 4) return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const int digit = hex_value(pos_[k]);
            if (digit < 0) return false;
            out = out * 16 + static_cast<std::uint32_t>(digit);
        }
        pos_ += 4;
        return true;
    };
    std::uint32_t code_point = 0;
    if (!hex4(code_point) || (code_point >= 0xDC00 && code_point <= 0xDFFF)) return fail();
    if (code_point >= 0xD800 && code_point <= 0xDBFF) {
        std::uint32_t low = 0;
        if (end_ - pos_ < 2 || pos_[0] != '\\' || pos_[1] != 'u') return fail();
        pos_ += 2;
        if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return fail();
        code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00);
    }
    if (decoded) append_utf8(*decoded, code_point);
    return true;
}

// At a minus sign or a digit: the token by JSON's grammar. integral tells
// that it has neither fraction nor exponent.
bool JsonScanner::scan_number(std::string_view& token, bool& integral, bool& exponent) {
    const char* const start = pos_;
    if (*pos_ == '-') ++pos_;
    if (pos_ == end_ || !is_digit(*pos_)) return fail();
    if (*pos_++ != '0') {
        while (pos_ < end_ && is_digit(*pos_)) ++pos_;
    }
    integral = true;
    exponent = false;
    if (pos_ < end_ && *pos_ == '.') {
        ++pos_;
        if (pos_ == end_ || !is_digit(*pos_)) return fail();
        while (pos_ < end_ && is_digit(*pos_)) ++pos_;
        integral = false;
    }
    if (pos_ < end_ && (*pos_ == 'e' || *pos_ == 'E')) {
        ++pos_;
        if (pos_ < end_ && (*pos_ == '+' || *pos_ == '-')) ++pos_;
        if (pos_ == end_ || !is_digit(*pos_)) return fail();
        while (pos_ < end_ && is_digit(*pos_)) ++pos_;
        integral = false;
        exponent = true;
    }
    token = std::string_view(start, static_cast<std::size_t>(pos_ - start));
    return true;
}

bool JsonScanner::skip() {
    const std::size_t outer = open_.size();
    std::string_view ignored;
    const auto space = [this] {
        pos_ = skip_space(pos_, end_);
        return pos_ < end_;
    };
    const auto key = [&] {
        if (!space() || *pos_ != '"' || !scan_string(nullptr, ignored)) return fail();
        if (!space() || *pos_ != ':') return fail();
        ++pos_;
        return true;
    };
    if (failed_) return false;
    for (;;) {
        // A value at the cursor.
        if (!space()) return fail();
        switch (*pos_) {
        case '{':
        case '[': {
            const bool object = *pos_ == '{';
            if (open_.size() >= max_depth_) return fail();
            ++pos_;
            if (!space()) return fail();
            if (*pos_ == (object ? '}' : ']')) {
                ++pos_;
                break;
            }
            open_.push_back(object ? JsonKind::object : JsonKind::array);
            if (object && !key()) return false;
            continue;
        }
        case '"':
            if (!scan_string(nullptr, ignored)) return false;
            break;
        case 't':
            if (!scan_literal("true")) return false;
            break;
        case 'f':
            if (!scan_literal("false")) return false;
            break;
        case 'n':
            if (!scan_literal("null")) return false;
            break;
        default: {
            if (*pos_ != '-' && !is_digit(*pos_)) return fail();
            // Only a number with an exponent or of many digits can be too
            // large for a double, which makes the text no JSON.
            bool integral = false;
            bool exponent = false;
            const char* const start = pos_;
            if (!scan_number(ignored, integral, exponent)) return false;
            if (exponent || ignored.size() > 300) {
                pos_ = start;
                JsonNumber number;
                if (!read_number(number)) return false;
            }
        }
        }
        // After a value: on to the next one inside, closing the containers
        // that end.
        for (;;) {
            if (open_.size() == outer) {
                first_ = false;
                return true;
            }
            if (!space()) return fail();
            const bool object = open_.back() == JsonKind::object;
            if (*pos_ == ',') {
                ++pos_;
                if (object && !key()) return false;
                break;
            }
            if (*pos_ != (object ? '}' : ']')) return fail();
            ++pos_;
            open_.pop_back();
        }
    }
}

bool JsonScanner::finish() {
    if (failed_ || !open_.empty()) return false;
    skip_space();
    return pos_ == end_ || *pos_ == '\0';
}

}  // namespace util
