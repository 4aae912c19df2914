/*
 * Packs a time and ten random bytes into a 26-character text of base-32 letters, and checks texts
 * of that form. generate_ulid draws the bytes and hands them to encode_ulid; is_ulid tests against
 * the same alphabet.
 */
#include "model/ulid.hpp"

namespace model {
namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

}  // namespace

std::string encode_ulid(std::int64_t time_ms, const std::array<std::uint8_t, 10>& random_bytes) {
    std::string out(26, '0');
    const auto time = static_cast<std::uint64_t>(time_ms);
    // Five bits a letter from bit 49 down: the shift is 45 for the first letter and 0 for the
    // tenth.
    for (int i = 0; i < 10; ++i) out[static_cast<std::size_t>(i)] = kAlphabet[(time >> (45 - 5 * i)) & 31];
    std::uint32_t bits = 0;
    int held = 0;
    std::size_t pos = 26;
    // Filled from the right: 80 bits give 16 letters, so pos ends at 10, just after the time.
    for (int b = 9; b >= 0; --b) {
        bits |= static_cast<std::uint32_t>(random_bytes[static_cast<std::size_t>(b)]) << held;
        held += 8;
        while (held >= 5) {
            out[--pos] = kAlphabet[bits & 31];
            bits >>= 5;
            held -= 5;
        }
    }
    return out;
}

std::string generate_ulid(std::int64_t time_ms, std::mt19937& engine) {
    std::array<std::uint8_t, 10> bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(engine() >> 24);
    return encode_ulid(time_ms, bytes);
}

bool is_ulid(std::string_view text) {
    if (text.size() != 26) return false;
    for (const char c : text) {
        bool found = false;
        for (const char* a = kAlphabet; *a != '\0'; ++a) {
            if (*a == c) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace model
