#include "earcut.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mapbox::detail {
namespace {

// Rings larger than this use a z-order index for the ear test.
constexpr std::size_t kHashThreshold = 80;
// Upper bound on segment tests spent looking for splitting diagonals, so that
// badly self-intersecting input cannot take unbounded time.
constexpr long long kSplitBudget = 50'000'000;

struct Node {
  std::uint32_t index = 0;  // position in the caller's point list
  double x = 0.0;
  double y = 0.0;
  int prev = -1;
  int next = -1;
  int prev_z = -1;
  int next_z = -1;
  std::uint32_t z = 0;
  bool removed = false;
};

class Triangulator {
 public:
  explicit Triangulator(std::vector<std::uint32_t>& out) : out_(out) {}

  void run(const std::vector<double>& xy, const std::vector<std::size_t>& ring_ends);

 private:
  struct Job {
    int start;
    int stage;  // 0 plain, 1 after filtering, 2 after curing, then split
  };

  // Node access; indices stay valid while the node vector grows.
  Node& n(int i) { return nodes_[static_cast<std::size_t>(i)]; }
  int next(int i) const { return nodes_[static_cast<std::size_t>(i)].next; }
  int prev(int i) const { return nodes_[static_cast<std::size_t>(i)].prev; }
  bool equal(int a, int b) { return n(a).x == n(b).x && n(a).y == n(b).y; }
  // Twice the signed area of the triangle a, b, c (positive: counter-clockwise).
  double area(int a, int b, int c) {
    const Node& p = n(a);
    const Node& q = n(b);
    const Node& r = n(c);
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  }

  int insert_after(std::uint32_t index, double x, double y, int last);
  int copy_node(int of);
  void remove(int i);
  int build_ring(const std::vector<double>& xy, std::size_t begin, std::size_t end,
                 bool counter_clockwise);
  int filter(int start, int end = -1);

  int leftmost(int start);
  int eliminate_hole(int hole, int outer);
  int find_bridge(int hole, int outer);
  int split(int a, int b);

  void index_ring(int start);
  std::uint32_t z_order(double x, double y) const;

  void clip(Job job);
  bool is_ear(int ear);
  bool is_ear_hashed(int ear);
  // A candidate ear a, b, c (b the tip) and its bounding box.
  struct Ear {
    int a, b, c;
    double min_x, min_y, max_x, max_y;
  };
  Ear make_ear(int ear);
  bool blocks(const Ear& e, int p);
  int cure_intersections(int start);
  void split_search(int start);

  bool locally_inside(int a, int b);
  bool middle_inside(int a, int b);
  bool point_in_ring(int start, double x, double y);
  bool intersects(int p1, int q1, int p2, int q2);
  bool intersects_ring(int a, int b);
  bool valid_diagonal(int a, int b);
  void emit(int a, int b, int c);

  std::vector<std::uint32_t>& out_;
  std::vector<Node> nodes_;
  std::vector<Job> jobs_;
  bool hashed_ = false;
  double min_x_ = 0.0;
  double min_y_ = 0.0;
  double inv_size_ = 0.0;
  long long split_budget_ = kSplitBudget;
};

// True when p lies inside or on triangle a, b, c (either orientation).
bool in_triangle(double ax, double ay, double bx, double by, double cx, double cy,
                 double px, double py) {
  const double d1 = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  const double d2 = (cx - bx) * (py - by) - (cy - by) * (px - bx);
  const double d3 = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
  return (d1 >= 0.0 && d2 >= 0.0 && d3 >= 0.0) || (d1 <= 0.0 && d2 <= 0.0 && d3 <= 0.0);
}

int sign(double v) { return (v > 0.0) - (v < 0.0); }

bool on_segment(double px, double py, double qx, double qy, double rx, double ry) {
  return qx <= std::max(px, rx) && qx >= std::min(px, rx) && qy <= std::max(py, ry) &&
         qy >= std::min(py, ry);
}

// Spreads the low 16 bits of v over the even bits of the result.
std::uint32_t spread_bits(std::uint32_t v) {
  v &= 0x0000FFFFu;
  v = (v | (v << 8)) & 0x00FF00FFu;
  v = (v | (v << 4)) & 0x0F0F0F0Fu;
  v = (v | (v << 2)) & 0x33333333u;
  v = (v | (v << 1)) & 0x55555555u;
  return v;
}

void Triangulator::run(const std::vector<double>& xy,
                       const std::vector<std::size_t>& ring_ends) {
  if (ring_ends.empty()) return;
  for (double v : xy)
    if (!std::isfinite(v)) return;

  std::size_t total = xy.size() / 2;
  nodes_.reserve(total + 2 * ring_ends.size() + 8);

  int outer = build_ring(xy, 0, ring_ends[0], true);
  if (outer < 0) return;
  outer = filter(outer);
  if (next(outer) == prev(outer)) return;

  std::vector<int> holes;
  for (std::size_t k = 1; k < ring_ends.size(); ++k) {
    int hole = build_ring(xy, ring_ends[k - 1], ring_ends[k], false);
    if (hole < 0) continue;
    hole = filter(hole);
    if (next(hole) == prev(hole)) continue;  // fewer than three points
    holes.push_back(leftmost(hole));
  }
  // Left to right, so that a bridge never crosses a hole not yet merged.
  std::sort(holes.begin(), holes.end(), [this](int a, int b) {
    if (n(a).x != n(b).x) return n(a).x < n(b).x;
    if (n(a).y != n(b).y) return n(a).y < n(b).y;
    return n(a).index < n(b).index;
  });
  for (int hole : holes) outer = eliminate_hole(hole, outer);

  std::size_t ring_size = 0;
  int p = outer;
  do {
    ++ring_size;
    p = next(p);
  } while (p != outer);

  if (ring_size > kHashThreshold) {
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = max_x;
    min_x_ = std::numeric_limits<double>::infinity();
    min_y_ = min_x_;
    for (std::size_t i = 0; i < total; ++i) {
      min_x_ = std::min(min_x_, xy[2 * i]);
      min_y_ = std::min(min_y_, xy[2 * i + 1]);
      max_x = std::max(max_x, xy[2 * i]);
      max_y = std::max(max_y, xy[2 * i + 1]);
    }
    const double size = std::max(max_x - min_x_, max_y - min_y_);
    inv_size_ = size > 0.0 && std::isfinite(size) ? 32767.0 / size : 0.0;
    hashed_ = inv_size_ > 0.0;
  }

  jobs_.push_back({outer, 0});
  while (!jobs_.empty()) {
    Job job = jobs_.back();
    jobs_.pop_back();
    clip(job);
  }
}

int Triangulator::insert_after(std::uint32_t index, double x, double y, int last) {
  Node node;
  node.index = index;
  node.x = x;
  node.y = y;
  const int i = static_cast<int>(nodes_.size());
  nodes_.push_back(node);
  if (last < 0) {
    n(i).prev = i;
    n(i).next = i;
  } else {
    const int after = next(last);
    n(i).next = after;
    n(i).prev = last;
    n(after).prev = i;
    n(last).next = i;
  }
  return i;
}

int Triangulator::copy_node(int of) {
  Node node;
  node.index = n(of).index;
  node.x = n(of).x;
  node.y = n(of).y;
  nodes_.push_back(node);
  return static_cast<int>(nodes_.size()) - 1;
}

void Triangulator::remove(int i) {
  Node& node = n(i);
  n(node.next).prev = node.prev;
  n(node.prev).next = node.next;
  if (node.prev_z >= 0) n(node.prev_z).next_z = node.next_z;
  if (node.next_z >= 0) n(node.next_z).prev_z = node.prev_z;
  node.prev_z = node.next_z = -1;
  node.removed = true;
}

int Triangulator::build_ring(const std::vector<double>& xy, std::size_t begin,
                             std::size_t end, bool counter_clockwise) {
  if (end <= begin) return -1;
  double sum = 0.0;
  for (std::size_t i = begin, j = end - 1; i < end; j = i++)
    sum += (xy[2 * j] - xy[2 * i]) * (xy[2 * i + 1] + xy[2 * j + 1]);
  // sum is twice the signed area: positive for a counter-clockwise ring.
  const bool forward = counter_clockwise == (sum > 0.0);
  int last = -1;
  if (forward) {
    for (std::size_t i = begin; i < end; ++i)
      last = insert_after(static_cast<std::uint32_t>(i), xy[2 * i], xy[2 * i + 1], last);
  } else {
    for (std::size_t i = end; i-- > begin;)
      last = insert_after(static_cast<std::uint32_t>(i), xy[2 * i], xy[2 * i + 1], last);
  }
  return last;
}

// Drops duplicate and collinear points from start up to end (the whole ring
// when end is not given). Returns a node still in the ring.
int Triangulator::filter(int start, int end) {
  if (start < 0) return start;
  if (end < 0) end = start;
  int p = start;
  bool again;
  do {
    again = false;
    if (next(p) == prev(p)) break;  // two nodes or fewer: nothing to keep apart
    if (equal(p, next(p)) || area(prev(p), p, next(p)) == 0.0) {
      const int before = prev(p);
      remove(p);
      p = end = before;
      again = true;
    } else {
      p = next(p);
    }
  } while (again || p != end);
  return end;
}

int Triangulator::leftmost(int start) {
  int p = start;
  int best = start;
  do {
    if (n(p).x < n(best).x || (n(p).x == n(best).x && n(p).y < n(best).y)) best = p;
    p = next(p);
  } while (p != start);
  return best;
}

int Triangulator::eliminate_hole(int hole, int outer) {
  // A hole outside the polygon (or inside a hole merged before) takes no part.
  if (!point_in_ring(outer, n(hole).x, n(hole).y)) return outer;
  const int bridge = find_bridge(hole, outer);
  if (bridge < 0) return outer;
  const int other = split(bridge, hole);
  int result = filter(other, next(other));
  if (!n(bridge).removed) result = filter(bridge, next(bridge));
  return result;
}

// Finds a vertex of the outer ring that the hole's leftmost point sees, by
// casting a ray to the left and taking the nearest edge it hits.
int Triangulator::find_bridge(int hole, int outer) {
  const double hx = n(hole).x;
  const double hy = n(hole).y;
  double qx = -std::numeric_limits<double>::infinity();
  int m = -1;
  int p = outer;
  do {
    const int q = next(p);
    const double py = n(p).y;
    const double qy = n(q).y;
    if (((hy <= py && hy >= qy) || (hy <= qy && hy >= py)) && qy != py) {
      const double x = n(p).x + (hy - py) * (n(q).x - n(p).x) / (qy - py);
      if (x <= hx && x > qx) {
        qx = x;
        m = n(p).x < n(q).x ? p : q;
      }
    }
    p = q;
  } while (p != outer);
  if (m < 0) return -1;

  // Vertices inside the triangle (hole point, hit point, m) may hide m; of
  // those, take the one at the smallest angle to the ray.
  const double mx = n(m).x;
  const double my = n(m).y;
  const double ax = hy < my ? hx : qx;
  const double cx = hy < my ? qx : hx;
  double best_tan = std::numeric_limits<double>::infinity();
  int best = m;
  p = m;
  do {
    const Node& v = n(p);
    if (hx >= v.x && v.x >= mx && hx != v.x) {
      if (in_triangle(ax, hy, mx, my, cx, hy, v.x, v.y)) {
        const double t = std::fabs(hy - v.y) / (hx - v.x);
        if (locally_inside(p, hole) &&
            (t < best_tan || (t == best_tan && v.x > n(best).x))) {
          best = p;
          best_tan = t;
        }
      }
    }
    p = next(p);
  } while (p != m);
  return best;
}

// Joins a and b by a pair of coincident edges. When a and b are on one ring
// this cuts it in two; when b is on a hole it merges the hole into a's ring.
// Returns the copy of b.
int Triangulator::split(int a, int b) {
  const int a2 = copy_node(a);
  const int b2 = copy_node(b);
  const int an = next(a);
  const int bp = prev(b);
  n(a).next = b;
  n(b).prev = a;
  n(a2).next = an;
  n(an).prev = a2;
  n(b2).next = a2;
  n(a2).prev = b2;
  n(bp).next = b2;
  n(b2).prev = bp;
  return b2;
}

std::uint32_t Triangulator::z_order(double x, double y) const {
  auto cell = [this](double v, double origin) {
    double c = (v - origin) * inv_size_;
    if (!(c >= 0.0)) c = 0.0;
    if (c > 32767.0) c = 32767.0;
    return static_cast<std::uint32_t>(c);
  };
  return spread_bits(cell(x, min_x_)) | (spread_bits(cell(y, min_y_)) << 1);
}

void Triangulator::index_ring(int start) {
  std::vector<int> ring;
  int p = start;
  do {
    n(p).z = z_order(n(p).x, n(p).y);
    ring.push_back(p);
    p = next(p);
  } while (p != start);
  std::sort(ring.begin(), ring.end(), [this](int a, int b) {
    return n(a).z != n(b).z ? n(a).z < n(b).z : a < b;
  });
  for (std::size_t i = 0; i < ring.size(); ++i) {
    n(ring[i]).prev_z = i > 0 ? ring[i - 1] : -1;
    n(ring[i]).next_z = i + 1 < ring.size() ? ring[i + 1] : -1;
  }
}

void Triangulator::emit(int a, int b, int c) {
  out_.push_back(n(a).index);
  out_.push_back(n(b).index);
  out_.push_back(n(c).index);
}

void Triangulator::clip(Job job) {
  int ear = job.start;
  if (ear < 0 || n(ear).removed) return;
  if (job.stage == 0 && hashed_) index_ring(ear);

  int stop = ear;
  while (prev(ear) != next(ear)) {
    const int before = prev(ear);
    const int after = next(ear);
    if (hashed_ ? is_ear_hashed(ear) : is_ear(ear)) {
      emit(before, ear, after);
      remove(ear);
      // Skipping one vertex gives fewer slivers.
      ear = next(after);
      stop = ear;
      continue;
    }
    ear = after;
    if (ear == stop) {
      // A full pass found no ear.
      if (job.stage == 0) {
        jobs_.push_back({filter(ear), 1});
      } else if (job.stage == 1) {
        jobs_.push_back({cure_intersections(filter(ear)), 2});
      } else {
        split_search(ear);
      }
      return;
    }
  }
}

// True when p is a reflex or flat vertex inside the ear's triangle, which
// keeps it from being an ear.
Triangulator::Ear Triangulator::make_ear(int ear) {
  Ear e;
  e.a = prev(ear);
  e.b = ear;
  e.c = next(ear);
  const Node& pa = n(e.a);
  const Node& pb = n(e.b);
  const Node& pc = n(e.c);
  e.min_x = std::min(pa.x, std::min(pb.x, pc.x));
  e.min_y = std::min(pa.y, std::min(pb.y, pc.y));
  e.max_x = std::max(pa.x, std::max(pb.x, pc.x));
  e.max_y = std::max(pa.y, std::max(pb.y, pc.y));
  return e;
}

bool Triangulator::blocks(const Ear& e, int p) {
  const Node& v = n(p);
  if (v.x < e.min_x || v.x > e.max_x || v.y < e.min_y || v.y > e.max_y) return false;
  const Node& pa = n(e.a);
  const Node& pb = n(e.b);
  const Node& pc = n(e.c);
  if (!in_triangle(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y, v.x, v.y)) return false;
  if (equal(p, e.a) || equal(p, e.b) || equal(p, e.c)) return false;
  return area(prev(p), p, next(p)) <= 0.0;
}

bool Triangulator::is_ear(int ear) {
  if (area(prev(ear), ear, next(ear)) <= 0.0) return false;
  const Ear e = make_ear(ear);
  for (int p = next(e.c); p != e.a; p = next(p))
    if (blocks(e, p)) return false;
  return true;
}

bool Triangulator::is_ear_hashed(int ear) {
  if (area(prev(ear), ear, next(ear)) <= 0.0) return false;
  const Ear e = make_ear(ear);
  const std::uint32_t min_z = z_order(e.min_x, e.min_y);
  const std::uint32_t max_z = z_order(e.max_x, e.max_y);
  for (int p = n(ear).next_z; p >= 0 && n(p).z <= max_z; p = n(p).next_z)
    if (p != e.a && p != e.c && blocks(e, p)) return false;
  for (int p = n(ear).prev_z; p >= 0 && n(p).z >= min_z; p = n(p).prev_z)
    if (p != e.a && p != e.c && blocks(e, p)) return false;
  return true;
}

// Where two edges around a vertex cross (a local twist), cuts off the
// triangle between them.
int Triangulator::cure_intersections(int start) {
  int p = start;
  do {
    if (next(next(p)) == prev(p) || next(p) == prev(p)) break;  // three nodes or fewer
    const int a = prev(p);
    const int b = next(next(p));
    if (!equal(a, b) && intersects(a, p, next(p), b) && locally_inside(a, b) &&
        locally_inside(b, a)) {
      emit(a, p, b);
      const int pn = next(p);
      remove(p);
      remove(pn);
      p = start = b;
    }
    p = next(p);
  } while (p != start);
  return filter(p);
}

// Last resort: cuts the ring along a diagonal and triangulates both halves.
void Triangulator::split_search(int start) {
  int a = start;
  do {
    for (int b = next(next(a)); b != prev(a); b = next(b)) {
      if (split_budget_ <= 0) return;
      if (n(a).index != n(b).index && valid_diagonal(a, b)) {
        const int c = split(a, b);
        const int first = filter(a, next(a));
        const int second = filter(c, next(c));
        jobs_.push_back({first, 0});
        jobs_.push_back({second, 0});
        return;
      }
    }
    a = next(a);
  } while (a != start);
  // No diagonal: the rest of this ring stays uncovered.
}

bool Triangulator::locally_inside(int a, int b) {
  // The interior at a runs counter-clockwise from the edge to next(a) to the
  // edge to prev(a).
  if (area(prev(a), a, next(a)) < 0.0)
    return area(a, prev(a), b) <= 0.0 || area(a, b, next(a)) <= 0.0;
  return area(a, next(a), b) > 0.0 && area(a, b, prev(a)) > 0.0;
}

bool Triangulator::middle_inside(int a, int b) {
  return point_in_ring(a, (n(a).x + n(b).x) / 2.0, (n(a).y + n(b).y) / 2.0);
}

// Even-odd crossing test against the ring through start.
bool Triangulator::point_in_ring(int start, double mx, double my) {
  bool inside = false;
  int p = start;
  do {
    const Node& u = n(p);
    const Node& v = n(next(p));
    if (((u.y > my) != (v.y > my)) && v.y != u.y &&
        mx < (v.x - u.x) * (my - u.y) / (v.y - u.y) + u.x)
      inside = !inside;
    p = next(p);
  } while (p != start);
  return inside;
}

bool Triangulator::intersects(int p1, int q1, int p2, int q2) {
  const int o1 = sign(area(p1, q1, p2));
  const int o2 = sign(area(p1, q1, q2));
  const int o3 = sign(area(p2, q2, p1));
  const int o4 = sign(area(p2, q2, q1));
  if (o1 != o2 && o3 != o4) return true;
  auto on = [this](int p, int q, int r) {
    return on_segment(n(p).x, n(p).y, n(q).x, n(q).y, n(r).x, n(r).y);
  };
  if (o1 == 0 && on(p1, p2, q1)) return true;
  if (o2 == 0 && on(p1, q2, q1)) return true;
  if (o3 == 0 && on(p2, p1, q2)) return true;
  if (o4 == 0 && on(p2, q1, q2)) return true;
  return false;
}

bool Triangulator::intersects_ring(int a, int b) {
  const std::uint32_t ia = n(a).index;
  const std::uint32_t ib = n(b).index;
  int p = a;
  do {
    const int q = next(p);
    --split_budget_;
    if (n(p).index != ia && n(q).index != ia && n(p).index != ib && n(q).index != ib &&
        intersects(p, q, a, b))
      return true;
    p = q;
  } while (p != a);
  return false;
}

bool Triangulator::valid_diagonal(int a, int b) {
  if (n(next(a)).index == n(b).index || n(prev(a)).index == n(b).index) return false;
  if (intersects_ring(a, b)) return false;
  if (equal(a, b))
    return area(prev(a), a, next(a)) > 0.0 && area(prev(b), b, next(b)) > 0.0;
  return locally_inside(a, b) && locally_inside(b, a) && middle_inside(a, b);
}

}  // namespace

void triangulate_rings(const std::vector<double>& xy,
                       const std::vector<std::size_t>& ring_ends,
                       std::vector<std::uint32_t>& out) {
  Triangulator(out).run(xy, ring_ends);
}

}  // namespace mapbox::detail
