/*
 * Encodes, generates and checks ULIDs; the caller supplies both the clock value and the random
 * engine.
 */
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace model {

std::string encode_ulid(std::int64_t time_ms, const std::array<std::uint8_t, 10>& random_bytes);
std::string generate_ulid(std::int64_t time_ms, std::mt19937& engine);
bool is_ulid(std::string_view text);

}  // namespace model
