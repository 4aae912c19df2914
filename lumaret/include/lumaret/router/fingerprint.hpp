#pragma once

#include <cstdint>

#include "lumaret/router/records.hpp"

// 64-bit FNV-1a fingerprints that label trace records. Every value is fed as
// one little-endian 64-bit word; both zeros feed 0 and every NaN the
// canonical quiet NaN, so equal inputs give equal values on every platform.
namespace lumaret::router {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xCBF29CE484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;

std::uint64_t fnv_mix(std::uint64_t hash, std::uint64_t value);
std::uint64_t fnv_mix(std::uint64_t hash, std::uint32_t value);
std::uint64_t fnv_mix(std::uint64_t hash, float value);
std::uint64_t fnv_mix(std::uint64_t hash, double value);

// Scene, configuration, mode, budget and the normalised selection; not the
// label, the trace tags, nor the order or repeats of the selected ids.
std::uint64_t request_fingerprint(const Scene& scene, const Config& config, const RouteRequest& request);
std::uint64_t request_fingerprint(const Scene& scene, const Config& config, const RouteRequest& request,
                                  const EdgeSelection& selection);

}  // namespace lumaret::router
