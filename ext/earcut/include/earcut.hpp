#pragma once

// Ear-clipping triangulation of a polygon with holes.
//
//   std::vector<std::vector<std::array<double, 2>>> polygon = {outer, hole1, ...};
//   std::vector<std::uint32_t> indices = mapbox::earcut<std::uint32_t>(polygon);
//
// The first ring is the outer boundary, every further ring a hole; orientation
// does not matter. The result is a flat list of index triples into the
// concatenation of all rings' points (ring 0's points first). Duplicate and
// collinear points are dropped, holes are left uncovered, and degenerate or
// non-finite input gives fewer triangles (possibly none), never a failure.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace mapbox {
namespace util {

// Reads coordinate I (0 = x, 1 = y) of a point. Works for tuple-like points
// (std::array, std::pair) and for points with x and y members; specialise it
// for other point types.
template <std::size_t I, typename T, typename = void>
struct nth {
  static double get(const T& p) {
    using std::get;
    return static_cast<double>(get<I>(p));
  }
};

template <std::size_t I, typename T>
struct nth<I, T,
           std::void_t<decltype(std::declval<const T&>().x),
                       decltype(std::declval<const T&>().y)>> {
  static double get(const T& p) {
    if constexpr (I == 0)
      return static_cast<double>(p.x);
    else
      return static_cast<double>(p.y);
  }
};

}  // namespace util

namespace detail {

// `xy` holds x, y pairs of all rings in order; `ring_ends[k]` is one past the
// last point of ring k. Appends index triples to `out`.
void triangulate_rings(const std::vector<double>& xy,
                       const std::vector<std::size_t>& ring_ends,
                       std::vector<std::uint32_t>& out);

}  // namespace detail

template <typename N = std::uint32_t, typename Polygon>
std::vector<N> earcut(const Polygon& polygon) {
  static_assert(std::is_integral_v<N>, "indices must be integers");
  std::vector<double> xy;
  std::vector<std::size_t> ring_ends;
  for (const auto& ring : polygon) {
    for (const auto& point : ring) {
      using P = std::decay_t<decltype(point)>;
      xy.push_back(util::nth<0, P>::get(point));
      xy.push_back(util::nth<1, P>::get(point));
    }
    ring_ends.push_back(xy.size() / 2);
  }
  const std::size_t count = xy.size() / 2;
  // Indices that would not fit the index type give no triangles.
  if (count > static_cast<std::size_t>(std::numeric_limits<N>::max()) ||
      count > std::numeric_limits<std::uint32_t>::max())
    return {};

  std::vector<std::uint32_t> indices;
  detail::triangulate_rings(xy, ring_ends, indices);
  if constexpr (std::is_same_v<N, std::uint32_t>) {
    return indices;
  } else {
    return std::vector<N>(indices.begin(), indices.end());
  }
}

}  // namespace mapbox
