/*
 * Encodes bytes as base64 text and turns data URIs back into bytes. decode_data_uri splits the URI
 * at its first comma and hands the payload to the base64 or the percent decoder, according to how
 * the header ends. Both decoders check the caller's byte limit before they append, so a result
 * cannot outgrow it. Malformed input comes back as a failed ReadResult with a message, without the
 * bytes decoded so far.
 */
#include "ui2/assets/base64.hpp"

#include <algorithm>
#include <cstdint>

namespace ui2::assets {

std::string encode_base64(const void* data, std::size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (const std::size_t rest = size - i; rest > 0) {
        // The missing bytes count as zero, which leaves the unused low bits clear as the decoder
        // below demands. The single byte 0x4D gives the indices 19 and 16, hence "TQ==".
        const std::uint32_t v = (in[i] << 16) | (rest == 2 ? in[i + 1] << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace ui2::assets

namespace ui2::assets {
namespace {

// Both markers are negative, apart from the digit values 0 to 63, so one sign test can catch
// either.
constexpr int kPad = -2;
constexpr int kBad = -1;

int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return kPad;
    return kBad;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

ReadResult failure(const char* message) {
    ReadResult r;
    r.status = ReadStatus::failed;
    r.error = message;
    return r;
}

ReadResult decode_base64_payload(std::string_view in, uint64_t limit) {
    const std::size_t m = in.size();
    // Refuses a hopeless length before reserving memory. The last group may hold a single byte,
    // hence the one extra group: a limit of 4 admits two groups, while three would decode to at
    // least 7 bytes. Dividing instead of multiplying keeps a huge limit from overflowing.
    if (m % 4 != 0 || m / 4 > limit / 3 + 1) return failure("Invalid or oversized base64 data");
    ReadResult r;
    r.bytes.reserve(static_cast<std::size_t>(std::min<uint64_t>(limit, m / 4 * 3)));
    for (std::size_t q = 0; q < m; q += 4) {
        const bool last = q + 4 == m;
        const int v0 = base64_value(in[q]);
        const int v1 = base64_value(in[q + 1]);
        const int v2 = base64_value(in[q + 2]);
        const int v3 = base64_value(in[q + 3]);
        if (v0 == kPad || v1 == kPad) return failure("Invalid base64 padding");
        if (v0 == kBad || v1 == kBad) return failure("Invalid base64 data");
        std::size_t count = 3;
        if (v2 == kPad) {
            if (!last) return failure("Invalid base64 padding");
            if (v3 != kPad) return failure("Invalid base64 data");
            // Two digits carry 12 bits for one byte, so the low four must be zero. "TQ==" passes
            // and "TR==" does not, which leaves one accepted spelling for each byte.
            if ((v1 & 0xF) != 0) return failure("Noncanonical base64 padding");
            count = 1;
        } else if (v2 == kBad) {
            return failure("Invalid base64 data");
        } else if (v3 == kPad) {
            if (!last) return failure("Invalid base64 padding");
            // Three digits carry 18 bits for two bytes; here the low two must be zero.
            if ((v2 & 0x3) != 0) return failure("Noncanonical base64 padding");
            count = 2;
        } else if (v3 == kBad) {
            return failure("Invalid base64 data");
        }
        // The size never exceeds the limit, so this subtraction cannot wrap.
        if (limit - r.bytes.size() < count) return failure("Data URI exceeds byte limit");
        const uint32_t bits = (uint32_t(v0) << 18) | (uint32_t(v1) << 12) | (uint32_t(v2 < 0 ? 0 : v2) << 6) |
                              uint32_t(v3 < 0 ? 0 : v3);
        r.bytes.push_back(static_cast<uint8_t>(bits >> 16));
        if (count > 1) r.bytes.push_back(static_cast<uint8_t>(bits >> 8));
        if (count > 2) r.bytes.push_back(static_cast<uint8_t>(bits));
    }
    return r;
}

ReadResult decode_percent_payload(std::string_view in, uint64_t limit) {
    ReadResult r;
    r.bytes.reserve(static_cast<std::size_t>(std::min<uint64_t>(limit, in.size())));
    for (std::size_t i = 0; i < in.size();) {
        uint8_t byte = static_cast<uint8_t>(in[i]);
        if (in[i] == '%') {
            // Both digits must lie inside the input: a payload ending in "%4" is refused, while
            // "%2F" gives 2 * 16 + 15 = 47. Other characters, '+' included, pass through
            // unchanged.
            const int hi = i + 2 < in.size() ? hex_value(in[i + 1]) : -1;
            const int lo = i + 2 < in.size() ? hex_value(in[i + 2]) : -1;
            if (hi < 0 || lo < 0) return failure("Invalid percent encoding");
            byte = static_cast<uint8_t>(hi * 16 + lo);
            i += 3;
        } else {
            ++i;
        }
        if (r.bytes.size() >= limit) return failure("Data URI exceeds byte limit");
        r.bytes.push_back(byte);
    }
    return r;
}

}  // namespace

ReadResult decode_data_uri(std::string_view uri, uint64_t byte_limit) {
    const std::size_t comma = uri.find(',');
    if (uri.size() < 5 || !uri.starts_with("data:") || comma == std::string_view::npos)
        return failure("Malformed data URI");
    const std::string_view header = uri.substr(0, comma);
    const std::string_view payload = uri.substr(comma + 1);
    // The match is case-sensitive and must stand right before the comma. The rest of the header is
    // not examined.
    if (header.ends_with(";base64")) return decode_base64_payload(payload, byte_limit);
    return decode_percent_payload(payload, byte_limit);
}

}  // namespace ui2::assets
