/*
 * Turns arbitrary byte-string ids into names that hold no control bytes, backslashes or malformed
 * UTF-8, and turns such names back into the original ids. Checking and encoding are separate:
 * has_dot_safe_ids reports whether an input can be used as it is, and escape_input_ids returns a
 * copy in which each id and each reference to it is encoded alike, so lookups between them still
 * match. Names taken from an encoded copy go back through decode_graphviz_name; ids used verbatim
 * must not, since a literal "a%41" would come back as "aA".
 */
#include "layout/graphviz/graphviz_ids.hpp"

#include "util/unicode.hpp"

namespace layout {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// The parameter is unsigned because a signed char would make bytes from 0x80 up negative, and so
// less than 32.
bool is_plain_unsafe(unsigned char byte) { return byte < 32 || byte == '\\'; }

// Lowercase digits give -1, matching the uppercase-only output of append_escaped, so "%0a" is not
// taken for an escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void append_escaped(std::string& out, unsigned char byte) {
    out += '%';
    out += hex_digits[byte >> 4];
    out += hex_digits[byte & 0x0F];
}

}  // namespace

bool is_dot_safe_id(std::string_view id) {
    // A leading '%' is refused, but a later one is accepted: "50%" passes although escaping would
    // change it.
    if (!id.empty() && id.front() == '%') return false;
    for (std::size_t i = 0; i < id.size();) {
        const auto byte = static_cast<unsigned char>(id[i]);
        if (byte < 0x80) {
            if (is_plain_unsafe(byte)) return false;
            ++i;
            continue;
        }
        const auto decoded = util::decode_utf8(id, i);
        if (!decoded.valid) return false;
        i += decoded.length;
    }
    return true;
}

std::string escape_graphviz_id(std::string_view id) {
    std::string out;
    out.reserve(id.size());
    for (std::size_t i = 0; i < id.size();) {
        const auto byte = static_cast<unsigned char>(id[i]);
        if (byte < 0x80) {
            // '%' is escaped too, as "%25", so that each '%' in the output starts a real escape
            // and decoding is unambiguous.
            if (is_plain_unsafe(byte) || byte == '%') {
                append_escaped(out, byte);
            } else {
                out += static_cast<char>(byte);
            }
            ++i;
            continue;
        }
        const auto decoded = util::decode_utf8(id, i);
        if (!decoded.valid) {
            // Only one byte is escaped before decoding is tried again at the next, so a stray 0xFF
            // becomes "%FF" and valid text after it survives.
            append_escaped(out, byte);
            ++i;
            continue;
        }
        out.append(id.substr(i, decoded.length));
        i += decoded.length;
    }
    return out;
}

std::string unescape_graphviz_id(std::string_view id) {
    std::string out;
    out.reserve(id.size());
    for (std::size_t i = 0; i < id.size();) {
        // Both digits must be present; a cut-off "%4" is copied as plain text.
        if (id[i] == '%' && i + 2 < id.size()) {
            const int high = hex_value(id[i + 1]);
            const int low = hex_value(id[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += id[i];
        ++i;
    }
    return out;
}

std::string encode_graphviz_name(std::string_view id) {
    std::string escaped = escape_graphviz_id(id);
    // The '~' keeps a name from starting with '%'. An id that itself starts with '~' gets a second
    // one, "~a" becoming "~~a", because decoding strips exactly one.
    if (!escaped.empty() && (escaped.front() == '%' || escaped.front() == '~')) escaped.insert(0, 1, '~');
    return escaped;
}

std::string decode_graphviz_name(std::string_view name) {
    if (!name.empty() && name.front() == '~') name.remove_prefix(1);
    return unescape_graphviz_id(name);
}

bool has_dot_safe_ids(const LayoutInput& input) {
    for (const auto& node : input.nodes) {
        if (!is_dot_safe_id(node.id)) return false;
    }
    for (const auto& edge : input.edges) {
        if (!is_dot_safe_id(edge.source) || !is_dot_safe_id(edge.target)) return false;
    }
    for (const auto& group : input.groups) {
        if (!is_dot_safe_id(group.id)) return false;
        if (group.parent && !is_dot_safe_id(*group.parent)) return false;
        for (const auto& member : group.members) {
            if (!is_dot_safe_id(member)) return false;
        }
    }
    for (const auto& pair : input.node_pairs) {
        if (!is_dot_safe_id(pair.first) || !is_dot_safe_id(pair.second)) return false;
    }
    for (const auto& constraint : input.rank_constraints) {
        if (!is_dot_safe_id(constraint.from) || !is_dot_safe_id(constraint.to)) return false;
    }
    for (const auto& [id, position] : input.node_index) {
        if (!is_dot_safe_id(id)) return false;
    }
    return true;
}

LayoutInput escape_input_ids(const LayoutInput& input) {
    LayoutInput out = input;
    for (auto& node : out.nodes) node.id = encode_graphviz_name(node.id);
    for (auto& edge : out.edges) {
        edge.source = encode_graphviz_name(edge.source);
        edge.target = encode_graphviz_name(edge.target);
    }
    for (auto& group : out.groups) {
        group.id = encode_graphviz_name(group.id);
        if (group.parent) group.parent = encode_graphviz_name(*group.parent);
        for (auto& member : group.members) member = encode_graphviz_name(member);
    }
    for (auto& pair : out.node_pairs) {
        pair.first = encode_graphviz_name(pair.first);
        pair.second = encode_graphviz_name(pair.second);
    }
    for (auto& constraint : out.rank_constraints) {
        constraint.from = encode_graphviz_name(constraint.from);
        constraint.to = encode_graphviz_name(constraint.to);
    }
    // The copied index is still keyed by the unencoded ids, so it is rebuilt after the nodes are
    // renamed.
    out.node_index.clear();
    for (std::size_t i = 0; i < out.nodes.size(); ++i) out.node_index.emplace(out.nodes[i].id, i);
    return out;
}

}  // namespace layout
