/*
 * Parses the whole text into a document, then walks it in a fixed order: the bounding box, the
 * objects, the spline mode and last the edges. The order matters, because y values are flipped
 * against the top of that box, and because read_objects fills the map from object id to name in
 * which read_edges looks up both ends. Some unusable members are skipped and leave the rest
 * standing; others throw, and read_graphviz_json then drops all it has gathered and reports
 * failure.
 */
#pragma once

// The Graphviz JSON reader as it was over a parsed nlohmann document, with
// the curve flattening it had: the oracle that the streaming reader must
// agree with.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>

#include "layout/graphviz/graphviz_json.hpp"
#include "util/json.hpp"

namespace layout::dom_oracle {

using nlohmann::json;
using layout::parse_float_list;



// One number at the start of text, as strtof would read it but without the
// locale; 0 when there is none.
inline float leading_number(std::string_view text) {
    float value = 0.0f;
    std::size_t start = 0;
    // from_chars accepts a minus sign but no plus sign, so one plus is stepped over. When it finds
    // no number it leaves value alone, which is how the 0 gets returned.
    if (!text.empty() && text[0] == '+') start = 1;
    std::from_chars(text.data() + start, text.data() + text.size(), value);
    return value;
}

// Turns an upward y into a downward one: with top at 100, y 30 becomes 70.
inline glm::vec2 flip(float x, float y, float top) { return {x, top - y}; }

inline float json_inches_as_points(const json& value, const char* key) {
    if (!value.is_object()) return 0.0f;
    const auto found = value.find(key);
    // A size given as a JSON number counts as absent; only text such as "0.5" is read, here as 36
    // points.
    if (found == value.end() || !found->is_string()) return 0.0f;
    return leading_number(found->get_ref<const std::string&>()) * 72.0f;
}

inline float point_segment_distance(glm::vec2 point, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 v = b - a;
    const float length2 = glm::dot(v, v);
    // Guards the division below: with both ends at nearly the same place the distance to a stands
    // in.
    if (length2 < 1e-9f) return glm::length(point - a);
    float t = glm::dot(point - a, v) / length2;
    // Clamping keeps the foot within the segment. A NaN fails both comparisons and passes through
    // unchanged.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return glm::length(point - (a + t * v));
}

inline void flatten_bezier_segment(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, int depth,
                                   std::vector<glm::vec2>& out) {
    // Flat enough means that both inner control points lie within half a unit of the chord. The
    // depth limit ends the recursion for curves that never get there, at 64 pieces for one
    // segment. Only the end point is appended, so the caller has to supply the start.
    if (depth >= 6 || (point_segment_distance(p1, p0, p3) <= 0.5f && point_segment_distance(p2, p0, p3) <= 0.5f)) {
        out.push_back(p3);
        return;
    }
    // Splits the curve at its middle by repeated averaging: m lies on the curve, p0, a, d, m
    // control the first half and m, e, c, p3 the second.
    const glm::vec2 a = (p0 + p1) * 0.5f;
    const glm::vec2 b = (p1 + p2) * 0.5f;
    const glm::vec2 c = (p2 + p3) * 0.5f;
    const glm::vec2 d = (a + b) * 0.5f;
    const glm::vec2 e = (b + c) * 0.5f;
    const glm::vec2 m = (d + e) * 0.5f;
    flatten_bezier_segment(p0, a, d, m, depth + 1, out);
    flatten_bezier_segment(m, e, c, p3, depth + 1, out);
}

inline std::vector<glm::vec2> flatten_bezier_path(const std::vector<glm::vec2>& points) {
    const std::size_t n = points.size();
    // Joined cubic segments share their end points, so a valid path has 4, 7, 10 and so on points.
    // Other counts come back unflattened.
    if (n < 4 || (n - 1) % 3 != 0) return points;
    std::vector<glm::vec2> out;
    out.reserve((n - 1) / 3 * 4 + 1);
    out.push_back(points[0]);
    for (std::size_t k = 0; k + 3 < n; k += 3) {
        flatten_bezier_segment(points[k], points[k + 1], points[k + 2], points[k + 3], 0, out);
    }
    return out;
}

// Thrown for a member that holds what Graphviz never writes there.
struct NotGraphviz {};

// Graphviz numbers its objects with integers; any other number (one too
// large for an integer, too) is no object id.
inline std::int64_t object_id(const json& value) {
    if (!value.is_number_integer()) throw NotGraphviz{};
    // Unsigned values count as integers too and are cast: 18446744073709551615 becomes -1, and an
    // edge end written as -1 finds it.
    return value.get<std::int64_t>();
}

// "e,x,y" and "s,x,y" tokens are arrow end points, not part of the path.
inline std::vector<glm::vec2> read_spline_text(std::string_view text, float top) {
    std::vector<glm::vec2> points;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        const std::string_view token = text.substr(start, i - start);
        // Spaces at the end of the text leave an empty token.
        if (token.empty()) continue;
        if (token.size() >= 2 && (token[0] == 's' || token[0] == 'e') && token[1] == ',') continue;
        float xy[2] = {0.0f, 0.0f};
        if (parse_float_list(token, xy, 2) == 2) points.push_back(flip(xy[0], xy[1], top));
    }
    return points;
}

inline std::vector<glm::vec2> read_draw_ops(const json& ops, float top, bool curved) {
    for (const auto& op : ops) {
        if (!op.is_object() || !op.contains("op") || !op.contains("points")) continue;
        const std::string name = op.at("op").get<std::string>();
        // Other operations are passed over before their points are looked at, so bad points in
        // them do no harm.
        if (name.size() != 1 || (name[0] != 'L' && name[0] != 'b' && name[0] != 'p')) continue;
        std::vector<glm::vec2> points;
        for (const auto& entry : op.at("points")) {
            if (!entry.is_array() || entry.size() < 2) continue;
            // Throws for text or null, which fails the whole read; entries that are too short were
            // merely skipped above.
            points.push_back(flip(entry[0].get<float>(), entry[1].get<float>(), top));
        }
        if (points.empty()) continue;
        // The first operation with a usable point supplies the whole path; later ones are not
        // read.
        return curved && name[0] == 'b' ? flatten_bezier_path(points) : points;
    }
    return {};
}

inline void read_objects(const json& objects, float top, GraphvizLayout& layout,
                  std::unordered_map<std::int64_t, std::string>& names) {
    for (const auto& element : objects) {
        const std::string name = element.contains("name") ? element.at("name").get<std::string>() : std::string();
        if (element.contains("pos") && element.at("pos").is_string()) {
            float xy[2] = {0.0f, 0.0f};
            // Skips the object before its id is looked at, so even an id of the wrong type passes
            // here.
            if (parse_float_list(element.at("pos").get_ref<const std::string&>(), xy, 2) < 2) continue;
            const float w = json_inches_as_points(element, "width");
            const float h = json_inches_as_points(element, "height");
            // The position is the centre of the node, and the box wants its upper left corner. A
            // repeated name overwrites the earlier box.
            layout.nodes[name] = NodeBox{{xy[0] - w / 2.0f, (top - xy[1]) - h / 2.0f}, {w, h}};
            if (element.contains("_gvid")) names[object_id(element.at("_gvid"))] = name;
            continue;
        }
        // The prefix alone has 8 characters and would leave an empty cluster id.
        if (name.size() <= 8 || !name.starts_with("cluster_")) continue;
        if (!element.contains("bb") || !element.at("bb").is_string()) continue;
        float bb[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (parse_float_list(element.at("bb").get_ref<const std::string&>(), bb, 4) != 4) continue;
        // The four numbers are left, bottom, right and top: "10,20,110,80" under a top of 100
        // gives corner (10, 20) and size (100, 60).
        layout.clusters[name.substr(8)] = GroupBox{{bb[0], top - bb[3]}, {bb[2] - bb[0], bb[3] - bb[1]}, 0};
    }
}

inline void read_edges(const json& edges, float top, bool curved, GraphvizLayout& layout,
                const std::unordered_map<std::int64_t, std::string>& names) {
    layout.edges.reserve(edges.size());
    for (const auto& element : edges) {
        if (!element.is_object() || !element.contains("tail") || !element.contains("head")) continue;
        const auto tail = names.find(object_id(element.at("tail")));
        const auto head = names.find(object_id(element.at("head")));
        // An edge with an unknown end is dropped before its drawing is read, so bad points there
        // cannot fail the text.
        if (tail == names.end() || head == names.end()) continue;
        std::vector<glm::vec2> path;
        if (element.contains("_draw_") && element.at("_draw_").is_array()) {
            path = read_draw_ops(element.at("_draw_"), top, curved);
        }
        if (path.empty() && element.contains("pos") && element.at("pos").is_string()) {
            path = read_spline_text(element.at("pos").get_ref<const std::string&>(), top);
            if (curved && !path.empty()) path = flatten_bezier_path(path);
        }
        // An edge without any readable path is still kept, with no points.
        layout.edges.push_back({tail->second, head->second, std::move(path)});
    }
}


inline GraphvizLayout read_graphviz_json(std::string_view text) {
    GraphvizLayout layout;
    // The last argument turns parse exceptions off; malformed text gives a discarded value
    // instead.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("objects")) {
        layout.failed = true;
        return layout;
    }
    try {
        float top = 0.0f;
        // Without four readable numbers top stays 0, and y values are simply negated.
        if (root.contains("bb") && root.at("bb").is_string()) {
            float bb[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (parse_float_list(root.at("bb").get_ref<const std::string&>(), bb, 4) == 4) top = bb[3];
        }
        std::unordered_map<std::int64_t, std::string> names;
        read_objects(root.at("objects"), top, layout, names);
        // Throws when the member is no string, even if the text has no edges at all.
        const std::string splines = root.contains("splines") ? root.at("splines").get<std::string>() : std::string();
        const bool curved = splines != "ortho";
        if (root.contains("edges") && root.at("edges").is_array()) read_edges(root.at("edges"), top, curved, layout, names);
    } catch (const json::exception&) {
        // A member of a type Graphviz never writes: the text is not Graphviz's.
        layout = GraphvizLayout{};
        layout.failed = true;
    } catch (const NotGraphviz&) {
        layout = GraphvizLayout{};
        layout.failed = true;
    }
    return layout;
}

}  // namespace layout::dom_oracle
