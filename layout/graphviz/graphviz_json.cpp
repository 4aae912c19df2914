#include "layout/graphviz/graphviz_json.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/geometric.hpp>

#include "util/json_scanner.hpp"

namespace layout {

namespace {

using util::JsonKind;
using util::JsonNumber;
using util::JsonScanner;

bool is_separator(char c) { return c == ' ' || c == ','; }

// A key against a name known at compile time, compared without a call.
template <std::size_t N>
bool is(std::string_view key, const char (&name)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// std::from_chars for a float. The short fixed-point numbers Graphviz
// writes in its strings (at most nine digits, a value below 2^24 before the
// point moves) are worked out as one float division of two exact floats,
// which rounds as from_chars does; any other text goes to from_chars.
std::from_chars_result read_float(const char* first, const char* last, float& value) {
    static constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
    const bool negative = first != last && *first == '-';
    const char* p = first + (negative ? 1 : 0);
    std::uint32_t mantissa = 0;
    int digits = 0;
    for (; p != last && is_digit(*p) && digits < 9; ++digits, ++p) {
        mantissa = mantissa * 10 + static_cast<std::uint32_t>(*p - '0');
    }
    int scale = 0;
    if (digits > 0 && p != last && *p == '.') {
        const char* q = p + 1;
        for (; q != last && is_digit(*q) && digits < 9; ++digits, ++scale, ++q) {
            mantissa = mantissa * 10 + static_cast<std::uint32_t>(*q - '0');
        }
        if (scale > 0) p = q;
    }
    const bool plain = digits > 0 && mantissa <= (std::uint32_t{1} << 24) &&
                       (p == last || (!is_digit(*p) && *p != '.' && *p != 'e' && *p != 'E'));
    if (!plain) return std::from_chars(first, last, value);
    const float magnitude = static_cast<float>(mantissa) / kPowersOfTen[scale];
    value = negative ? -magnitude : magnitude;
    return {p, std::errc()};
}

// One number at the start of text, as strtof would read it but without the
// locale; 0 when there is none.
float leading_number(std::string_view text) {
    float value = 0.0f;
    std::size_t start = 0;
    if (!text.empty() && text[0] == '+') start = 1;
    read_float(text.data() + start, text.data() + text.size(), value);
    return value;
}

glm::vec2 flip(float x, float y, float top) { return {x, top - y}; }

// flatten_bezier_path over a stretch of points.
std::vector<glm::vec2> flatten_points(const glm::vec2* points, const glm::vec2* end);

// "e,x,y" and "s,x,y" tokens are arrow end points, not part of the path.
std::vector<glm::vec2> read_spline_text(std::string_view text, float top) {
    std::vector<glm::vec2> points;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        const std::string_view token = text.substr(start, i - start);
        if (token.empty()) continue;
        if (token.size() >= 2 && (token[0] == 's' || token[0] == 'e') && token[1] == ',') continue;
        float xy[2] = {0.0f, 0.0f};
        if (parse_float_list(token, xy, 2) == 2) points.push_back(flip(xy[0], xy[1], top));
    }
    return points;
}

// The text is read in one pass; what depends on members that may come later
// (the drawing's top, the splines, the node ids) is kept as read and
// settled at the end. A member that appears twice counts with its last
// value, and the values of an object where an array belongs count in the
// order of their keys, as for a parsed document.

// Members of an object taken as a list: sorted by key, the last of equal
// keys kept.
template <class T>
std::vector<T> values_in_key_order(std::vector<std::pair<std::string, T>>& members) {
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> values;
    values.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
        values.push_back(std::move(members[i].second));
    }
    return values;
}

// Each element of an array, or each member value of an object, read by
// read_one into elements; a value of any other kind holds no elements.
template <class T, class ReadOne>
void read_elements(JsonScanner& in, ReadOne read_one, std::vector<T>& elements) {
    elements.clear();
    const JsonKind kind = in.peek();
    if (kind == JsonKind::array) {
        in.enter_array();
        while (in.next_item()) elements.push_back(read_one(in));
    } else if (kind == JsonKind::object) {
        std::vector<std::pair<std::string, T>> members;
        in.enter_object();
        std::string_view key;
        while (in.next_member(key)) {
            std::string name(key);
            members.emplace_back(std::move(name), read_one(in));
        }
        elements = values_in_key_order(members);
    } else {
        in.skip();
    }
}

template <class T, class ReadOne>
std::vector<T> read_elements(JsonScanner& in, ReadOne read_one) {
    std::vector<T> elements;
    read_elements(in, read_one, elements);
    return elements;
}

// A string member, or one of another kind.
struct TextMember {
    bool present = false;
    bool text = false;
    std::string value;
};

void read_text_member(JsonScanner& in, TextMember& member) {
    member.present = true;
    member.text = in.peek() == JsonKind::string;
    member.value.clear();
    std::string_view value;
    if (!member.text) in.skip();
    else if (in.read_string(value)) member.value.assign(value);
}

// Up to max_count numbers of a string member; count is 0 for another kind.
struct NumberListMember {
    bool text = false;
    std::size_t count = 0;
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

void read_number_list_member(JsonScanner& in, NumberListMember& member, std::size_t max_count) {
    member = NumberListMember{};
    std::string_view value;
    if (in.peek() != JsonKind::string) {
        in.skip();
        return;
    }
    if (!in.read_string(value)) return;
    member.text = true;
    member.count = parse_float_list(value, member.values, max_count);
}

// Graphviz numbers its objects with integers; any other number (one too
// large for an integer, too), or a member of another kind, is no object id.
struct ObjectId {
    bool present = false;
    bool integer = false;
    std::int64_t value = 0;
};

void read_object_id(JsonScanner& in, ObjectId& id) {
    id = ObjectId{true, false, 0};
    if (in.peek() != JsonKind::number) {
        in.skip();
        return;
    }
    JsonNumber number;
    if (in.read_number(number) && number.is_integer()) {
        id.integer = true;
        id.value = number.as_int64();
    }
}

// What one element of "objects" adds: a node, a cluster or nothing; bad for
// a member that Graphviz never writes with that kind.
struct ObjectRead {
    enum class Kind : std::uint8_t { nothing, node, cluster, bad };
    Kind kind = Kind::nothing;
    std::string name;
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // a node's x, y; a cluster's bb
    float width = 0.0f;
    float height = 0.0f;
    bool has_id = false;
    std::int64_t id = 0;
};

ObjectRead read_object(JsonScanner& in) {
    ObjectRead read;
    if (in.peek() != JsonKind::object) {
        in.skip();
        return read;
    }
    TextMember name;
    NumberListMember pos;
    NumberListMember bb;
    ObjectId id;
    in.enter_object();
    std::string_view key;
    while (in.next_member(key)) {
        if (is(key, "name")) {
            read_text_member(in, name);
        } else if (is(key, "pos")) {
            read_number_list_member(in, pos, 2);
        } else if (is(key, "bb")) {
            read_number_list_member(in, bb, 4);
        } else if (is(key, "width") || is(key, "height")) {
            float& size = is(key, "width") ? read.width : read.height;
            std::string_view value;
            size = 0.0f;
            if (in.peek() != JsonKind::string) in.skip();
            else if (in.read_string(value)) size = leading_number(value) * 72.0f;
        } else if (is(key, "_gvid")) {
            read_object_id(in, id);
        } else {
            in.skip();
        }
    }
    if (name.present && !name.text) {
        read.kind = ObjectRead::Kind::bad;
        return read;
    }
    read.name = std::move(name.value);
    if (pos.text) {
        if (pos.count < 2) return read;
        if (id.present && !id.integer) {
            read.kind = ObjectRead::Kind::bad;
            return read;
        }
        read.kind = ObjectRead::Kind::node;
        read.numbers[0] = pos.values[0];
        read.numbers[1] = pos.values[1];
        read.has_id = id.present;
        read.id = id.value;
        return read;
    }
    if (read.name.size() <= 8 || !read.name.starts_with("cluster_") || !bb.text || bb.count != 4) return read;
    read.kind = ObjectRead::Kind::cluster;
    std::copy(bb.values, bb.values + 4, read.numbers);
    return read;
}

// The path of the first drawing operation that is a line ("L"), a Bezier
// curve ("b") or a polygon ("p") with points, in Graphviz's coordinates.
struct DrawRead {
    enum class Kind : std::uint8_t { nothing, path, bad };
    Kind kind = Kind::nothing;
    char op = 0;
    // The path's stretch of the list all points are read into.
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The points of every operation read, in one list for the whole text.
using PointList = std::vector<glm::vec2>;

// One entry of "points": a point when it is an array of two or more whose
// first two are numbers (or booleans); bad when they are of another kind.
struct PointRead {
    enum class Kind : std::uint8_t { nothing, point, bad };
    Kind kind = Kind::nothing;
    glm::vec2 point{0.0f, 0.0f};
};

PointRead read_point(JsonScanner& in) {
    PointRead read;
    if (in.peek() != JsonKind::array) {
        in.skip();
        return read;
    }
    in.enter_array();
    std::size_t count = 0;
    bool bad = false;
    float xy[2] = {0.0f, 0.0f};
    while (in.next_item()) {
        if (count < 2) {
            const JsonKind kind = in.peek();
            if (kind == JsonKind::number) {
                JsonNumber number;
                if (in.read_number(number)) xy[count] = number.as_float();
            } else if (kind == JsonKind::boolean) {
                bool flag = false;
                if (in.read_boolean(flag)) xy[count] = flag ? 1.0f : 0.0f;
            } else {
                in.skip();
                bad = true;
            }
        } else {
            in.skip();
        }
        ++count;
    }
    if (count < 2) return read;
    read.kind = bad ? PointRead::Kind::bad : PointRead::Kind::point;
    read.point = {xy[0], xy[1]};
    return read;
}

struct PointsRead {
    bool bad = false;
    std::size_t begin = 0;  // in the list of all points
    std::size_t end = 0;
};

PointsRead read_points(JsonScanner& in, PointList& all) {
    PointsRead read;
    read.begin = all.size();
    const auto take = [&read, &all](const PointRead& entry) {
        if (entry.kind == PointRead::Kind::bad) read.bad = true;
        if (entry.kind == PointRead::Kind::point) all.push_back(entry.point);
    };
    if (in.peek() == JsonKind::array) {
        // The usual form, read straight into the list: runs of plain pairs
        // at once, any other entry on its own.
        constexpr std::size_t kRun = 32;
        float xy[2 * kRun];
        in.enter_array();
        for (;;) {
            const std::size_t count = in.next_number_pairs(xy, kRun);
            for (std::size_t k = 0; k < count; ++k) all.emplace_back(xy[2 * k], xy[2 * k + 1]);
            if (count == kRun) continue;
            if (!in.next_item()) break;
            take(read_point(in));
        }
    } else {
        for (const PointRead& entry : read_elements<PointRead>(in, read_point)) take(entry);
    }
    if (read.bad) all.resize(read.begin);
    read.end = all.size();
    return read;
}

// One operation object of a "_draw_" list, judged as the list is read.
DrawRead read_draw_op(JsonScanner& in, PointList& all) {
    const std::size_t mark = all.size();
    const DrawRead judged = [&] {
        TextMember op;
        bool has_points = false;
        PointsRead points;
        in.enter_object();
        std::string_view key;
        while (in.next_member(key)) {
            if (is(key, "op")) {
                read_text_member(in, op);
            } else if (is(key, "points")) {
                has_points = true;
                points = read_points(in, all);
            } else {
                in.skip();
            }
        }
        DrawRead read;
        if (!op.present || !has_points) return read;
        if (!op.text) {
            read.kind = DrawRead::Kind::bad;
            return read;
        }
        if (op.value != "L" && op.value != "b" && op.value != "p") return read;
        if (points.bad) {
            read.kind = DrawRead::Kind::bad;
            return read;
        }
        if (points.begin == points.end) return read;
        read.kind = DrawRead::Kind::path;
        read.op = op.value[0];
        read.begin = points.begin;
        read.end = points.end;
        return read;
    }();
    // Only the path keeps its points.
    if (judged.kind != DrawRead::Kind::path) all.resize(mark);
    return judged;
}

// The operations after the one that gives the path, or after a bad one, are
// only checked.
DrawRead read_draw_ops(JsonScanner& in, PointList& all) {
    DrawRead read;
    in.enter_array();
    while (in.next_item()) {
        if (read.kind != DrawRead::Kind::nothing || in.peek() != JsonKind::object) {
            in.skip();
            continue;
        }
        read = read_draw_op(in, all);
    }
    return read;
}

// One element of "edges", kept until the node ids are known.
struct EdgeRead {
    bool object = false;
    ObjectId tail;
    ObjectId head;
    DrawRead draw;
    bool pos_text = false;
    // A string without escapes stays a view into the text; pos holds one
    // that had to be decoded (a view into it would not survive a move).
    std::string_view pos_view;
    std::string pos;
};

EdgeRead read_edge(JsonScanner& in, std::string_view text, PointList& all) {
    EdgeRead read;
    if (in.peek() != JsonKind::object) {
        in.skip();
        return read;
    }
    read.object = true;
    in.enter_object();
    std::string_view key;
    while (in.next_member(key)) {
        if (is(key, "tail")) {
            read_object_id(in, read.tail);
        } else if (is(key, "head")) {
            read_object_id(in, read.head);
        } else if (is(key, "_draw_")) {
            read.draw = DrawRead{};
            if (in.peek() == JsonKind::array) read.draw = read_draw_ops(in, all);
            else in.skip();
        } else if (is(key, "pos")) {
            read.pos_text = in.peek() == JsonKind::string;
            read.pos_view = {};
            read.pos.clear();
            std::string_view value;
            if (!read.pos_text) {
                in.skip();
            } else if (in.read_string(value)) {
                if (value.data() >= text.data() && value.data() + value.size() <= text.data() + text.size())
                    read.pos_view = value;
                else
                    read.pos.assign(value);
            }
        } else {
            in.skip();
        }
    }
    return read;
}

struct RootRead {
    NumberListMember bb;
    bool has_objects = false;
    std::vector<ObjectRead> objects;
    TextMember splines;
    std::vector<EdgeRead> edges;
    PointList points;  // of the edges' paths

    // Empty again, keeping the lists' room for the next text.
    void clear() {
        bb = NumberListMember{};
        has_objects = false;
        objects.clear();
        splines = TextMember{};
        edges.clear();
        points.clear();
    }
};

bool read_root(JsonScanner& in, std::string_view text, RootRead& root) {
    if (!in.enter_object()) return false;
    std::string_view key;
    while (in.next_member(key)) {
        if (is(key, "bb")) {
            read_number_list_member(in, root.bb, 4);
        } else if (is(key, "objects")) {
            root.has_objects = true;
            read_elements(in, read_object, root.objects);
        } else if (is(key, "splines")) {
            read_text_member(in, root.splines);
        } else if (is(key, "edges")) {
            root.edges.clear();
            if (in.peek() != JsonKind::array) {
                in.skip();
                continue;
            }
            in.enter_array();
            while (in.next_item()) root.edges.push_back(read_edge(in, text, root.points));
        } else {
            in.skip();
        }
    }
    return !in.failed();
}

// What was read, in layout coordinates; false when a member holds what
// Graphviz never writes there.
bool settle(RootRead& root, GraphvizLayout& layout) {
    const float top = root.bb.text && root.bb.count == 4 ? root.bb.values[3] : 0.0f;
    // Graphviz numbers its objects from 0: those ids index a list, any
    // other goes to a map.
    std::vector<const std::string*> names_by_id(root.objects.size(), nullptr);
    std::unordered_map<std::int64_t, const std::string*> other_names;
    const auto name_of = [&](std::int64_t id) -> const std::string*& {
        if (id >= 0 && static_cast<std::uint64_t>(id) < names_by_id.size()) return names_by_id[static_cast<std::size_t>(id)];
        return other_names[id];
    };
    layout.nodes.reserve(root.objects.size());
    for (ObjectRead& object : root.objects) {
        if (object.kind == ObjectRead::Kind::bad) return false;
        if (object.kind == ObjectRead::Kind::node) {
            const float w = object.width;
            const float h = object.height;
            layout.nodes[object.name] =
                NodeBox{{object.numbers[0] - w / 2.0f, (top - object.numbers[1]) - h / 2.0f}, {w, h}};
            if (object.has_id) name_of(object.id) = &object.name;
        } else if (object.kind == ObjectRead::Kind::cluster) {
            const float* bb = object.numbers;
            layout.clusters[object.name.substr(8)] = GroupBox{{bb[0], top - bb[3]}, {bb[2] - bb[0], bb[3] - bb[1]}, 0};
        }
    }
    if (root.splines.present && !root.splines.text) return false;
    const bool curved = root.splines.value != "ortho";
    layout.edges.reserve(root.edges.size());
    for (EdgeRead& edge : root.edges) {
        if (!edge.object || !edge.tail.present || !edge.head.present) continue;
        if (!edge.tail.integer || !edge.head.integer) return false;
        const std::string* const tail = name_of(edge.tail.value);
        const std::string* const head = name_of(edge.head.value);
        if (!tail || !head) continue;
        if (edge.draw.kind == DrawRead::Kind::bad) return false;
        std::vector<glm::vec2> path;
        if (edge.draw.kind == DrawRead::Kind::path) {
            glm::vec2* const first = root.points.data() + edge.draw.begin;
            glm::vec2* const last = root.points.data() + edge.draw.end;
            for (glm::vec2* p = first; p != last; ++p) *p = flip(p->x, p->y, top);
            if (curved && edge.draw.op == 'b') {
                path = flatten_points(first, last);
            } else {
                path.assign(first, last);
            }
        } else if (edge.pos_text) {
            path = read_spline_text(edge.pos.empty() ? edge.pos_view : std::string_view(edge.pos), top);
            if (curved && !path.empty()) path = flatten_bezier_path(path);
        }
        layout.edges.push_back({*tail, *head, std::move(path)});
    }
    return true;
}

}  // namespace

std::size_t parse_float_list(std::string_view text, float* out, std::size_t max_count) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (count < max_count) {
        while (i < text.size() && is_separator(text[i])) ++i;
        if (i >= text.size()) break;
        std::size_t start = i;
        if (text[start] == '+') ++start;
        float value = 0.0f;
        const auto result = read_float(text.data() + start, text.data() + text.size(), value);
        out[count++] = result.ec == std::errc() ? value : 0.0f;
        if (result.ec != std::errc()) break;
        i = static_cast<std::size_t>(result.ptr - text.data());
    }
    return count;
}

GraphvizLayout read_graphviz_json(std::string_view text) {
    GraphvizLayout layout;
    JsonScanner in(text);
    // What is read first is kept from call to call, so that its lists grow
    // only for a larger text than any before; the room of a very large one
    // is given back.
    thread_local RootRead root;
    root.clear();
    const bool read = in.peek() == JsonKind::object && read_root(in, text, root) && in.finish() && root.has_objects;
    if (!read || !settle(root, layout)) {
        layout = GraphvizLayout{};
        layout.failed = true;
    }
    constexpr std::size_t kKeptPoints = std::size_t{1} << 18;
    constexpr std::size_t kKeptRecords = std::size_t{1} << 14;
    if (root.points.capacity() > kKeptPoints || root.edges.capacity() > kKeptRecords ||
        root.objects.capacity() > kKeptRecords) {
        root = RootRead{};
    } else {
        root.clear();
    }
    return layout;
}

float point_segment_distance(glm::vec2 point, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 v = b - a;
    const float length2 = glm::dot(v, v);
    if (length2 < 1e-9f) return glm::length(point - a);
    float t = glm::dot(point - a, v) / length2;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return glm::length(point - (a + t * v));
}

namespace {

// The largest square whose root, as sqrtf rounds it, is at most half a
// point: a squared distance compares with it as the distance with 0.5.
const float kHalfPointSquared = [] {
    float bound = 0.25f;
    while (std::sqrt(std::nextafter(bound, 1.0f)) <= 0.5f) bound = std::nextafter(bound, 1.0f);
    return bound;
}();

// point_segment_distance(point, a, a + v) <= 0.5f, with the chord's terms
// worked out once for both control points.
bool within_half_point(glm::vec2 point, glm::vec2 a, glm::vec2 v, float length2) {
    glm::vec2 d = point - a;
    if (length2 >= 1e-9f) {
        float t = glm::dot(d, v) / length2;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        d = point - (a + t * v);
    }
    return glm::dot(d, d) <= kHalfPointSquared;
}

// Both inner control points lie within half a point of the chord.
bool is_flat(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3) {
    const glm::vec2 v = p3 - p0;
    const float length2 = glm::dot(v, v);
    return within_half_point(p1, p0, v, length2) && within_half_point(p2, p0, v, length2);
}

}  // namespace

void flatten_bezier_segment(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, int depth,
                            std::vector<glm::vec2>& out) {
    if (depth >= 6 || is_flat(p0, p1, p2, p3)) {
        out.push_back(p3);
        return;
    }
    const glm::vec2 a = (p0 + p1) * 0.5f;
    const glm::vec2 b = (p1 + p2) * 0.5f;
    const glm::vec2 c = (p2 + p3) * 0.5f;
    const glm::vec2 d = (a + b) * 0.5f;
    const glm::vec2 e = (b + c) * 0.5f;
    const glm::vec2 m = (d + e) * 0.5f;
    flatten_bezier_segment(p0, a, d, m, depth + 1, out);
    flatten_bezier_segment(m, e, c, p3, depth + 1, out);
}

namespace {

std::vector<glm::vec2> flatten_points(const glm::vec2* points, const glm::vec2* end) {
    const auto n = static_cast<std::size_t>(end - points);
    if (n < 4 || (n - 1) % 3 != 0) return {points, end};
    // Flattened in a buffer kept from call to call, which holds the most a
    // segment can give (64 points) without growing, then copied to size.
    thread_local std::vector<glm::vec2> buffer;
    buffer.clear();
    buffer.reserve((n - 1) / 3 * 64 + 1);
    buffer.push_back(points[0]);
    for (std::size_t k = 0; k + 3 < n; k += 3) {
        flatten_bezier_segment(points[k], points[k + 1], points[k + 2], points[k + 3], 0, buffer);
    }
    return {buffer.begin(), buffer.end()};
}

}  // namespace

std::vector<glm::vec2> flatten_bezier_path(const std::vector<glm::vec2>& points) {
    return flatten_points(points.data(), points.data() + points.size());
}

}  // namespace layout
