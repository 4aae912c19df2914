#pragma once
// HTML of labels and class members, parsed into a small tree with the in-body
// rules of HTML tree construction and written back through allow-lists of
// elements, attributes and URL schemes.

#include "diagram/text/html_conversions.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::html {

using NodeIndex = std::uint64_t;
inline constexpr NodeIndex kNoNode = static_cast<NodeIndex>(-1);

// Bounds on what one fragment may grow. Past the node limit the rest of the
// fragment is kept as plain text; start tags that would open an element
// deeper than the depth limit are left out, their content kept.
inline constexpr std::size_t kMaxFragmentNodes = 16384;
inline constexpr std::size_t kMaxOpenElements = 256;

struct Node {
    std::string name;  // empty for text, "#fragment" for the root
    std::vector<Attribute> attributes;
    std::string text;  // text nodes only
    std::vector<NodeIndex> children;
    NodeIndex parent = kNoNode;
};

bool is_void_element(std::string_view name) noexcept;
bool is_special_element(std::string_view name) noexcept;
bool is_formatting_element(std::string_view name) noexcept;

// Appends a parentless node, moving the name and attributes in.
NodeIndex create_node(std::vector<Node>& arena, std::string& name, std::vector<Attribute>& attributes);

struct TreeBuilder {
    std::vector<Node> nodes;
    std::vector<NodeIndex> open;        // bottom first; the root is never popped
    std::vector<NodeIndex> formatting;  // oldest first, no markers
    // Per node: whether it is on `open` / listed in `formatting` (a node is
    // at most once in each).
    std::vector<std::uint8_t> open_flag;
    std::vector<std::uint8_t> formatting_flag;
    // Set once the node limit is reached; from then on only text is taken.
    bool exhausted = false;

    TreeBuilder();

    NodeIndex current() const noexcept { return open.back(); }
    const std::string& name_of(NodeIndex i) const noexcept { return nodes[i].name; }
    bool is_open(NodeIndex i) const noexcept { return i < open_flag.size() && open_flag[i] != 0; }
    bool is_formatting(NodeIndex i) const noexcept { return i < formatting_flag.size() && formatting_flag[i] != 0; }

    NodeIndex clone_node(NodeIndex i);
    NodeIndex insert_element(std::string name, std::vector<Attribute> attributes);
    void insert_text(std::string_view text);
    // Text at the appropriate place, without reconstructing formatting.
    void insert_text_here(std::string_view text);
    void reconstruct_formatting();

    // Node insertion at the appropriate place for the target.
    void insert_at_appropriate_place(NodeIndex node, NodeIndex target);
    void detach(NodeIndex node);
    void append_child(NodeIndex parent, NodeIndex child);

    bool in_scope(std::string_view name) const;
    bool in_button_scope(std::string_view name) const;
    bool in_list_item_scope(std::string_view name) const;
    void generate_implied_end_tags(std::string_view except = {});
    void pop();
    void pop_until_popped(std::string_view name);
    void close_p_element();

    void push_open(NodeIndex i);
    void remove_from_open(NodeIndex i);
    void push_formatting(NodeIndex i);
    void remove_from_formatting(NodeIndex i);

    // Tree construction rules.
    void handle_start_tag(std::string name, std::vector<Attribute> attributes);
    void handle_end_tag(std::string_view name);
    void run_adoption_agency(std::string_view subject);
    void close_any_other_end_tag(std::string_view name);
};

// Escapes text for output: "&", "<", ">" always, a double quote in attribute
// mode, and a no-break space as "&nbsp;"; every other byte unchanged.
void append_escaped(std::string_view text, bool attribute_mode, std::string& out);

// True when a URL-bearing attribute with this value may be kept.
bool url_is_allowed(std::string_view value);

struct Serializer {
    const std::vector<Node>& nodes;
    std::string out;

    explicit Serializer(const std::vector<Node>& arena) : nodes(arena) {}
    void write_node(NodeIndex index);
};

// The fragment parsed and written back sanitised.
std::string sanitize_fragment(std::string_view text);

// The text unchanged when it holds no '<', else sanitize_fragment of it.
std::string sanitize_if_markup(std::string_view text);

}  // namespace diagram::html
