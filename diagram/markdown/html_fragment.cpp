/*
 * Turns markup text into a repaired tree and writes it back as filtered HTML. Tokens go one by one
 * to TreeBuilder, which keeps its nodes in one vector addressed by index, next to a stack of open
 * elements and a list of active formatting elements, each mirrored by a per-node flag. Start and
 * end tags change these lists by HTML's parsing rules, closing, reopening or moving elements where
 * tags are missing or badly nested. Near the node limit the builder is marked exhausted, and later
 * text and line breaks are gathered without markup. A Serializer then writes the root's children.
 */
#include "diagram/markdown/html_fragment.hpp"

#include "diagram/text/html_tokenizer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace diagram::html {
namespace {

// Matches exact bytes, so names must arrive in lower case to be found in these lists.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name) noexcept {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Content inserted directly into one of these is moved out in front of the table, unless it is
// itself one of the table parts in the next list.
constexpr std::array<std::string_view, 5> kFosterTargets{"table", "tbody", "tfoot", "thead", "tr"};
constexpr std::array<std::string_view, 6> kNeverFostered{"tbody", "thead", "tfoot", "tr", "td", "th"};
constexpr std::array<std::string_view, 10> kImpliedEndTags{"dd", "dt", "li", "optgroup", "option",
                                                           "p",  "rb", "rp", "rt",       "rtc"};
// A search through the open elements stops at these, so an end tag inside a table cell cannot
// close an element outside the cell.
constexpr std::array<std::string_view, 9> kScopeBoundaries{"td",     "th",      "html",    "table",   "applet",
                                                           "object", "caption", "marquee", "template"};

// These act as blocks: they end the search for a matching li, dd, dt or inline end tag, and the
// adoption agency takes the first one above a formatting element as the place to split.
constexpr std::array<std::string_view, 83> kSpecial{
    "address",  "applet",   "area",      "article",  "aside",    "base",     "basefont", "bgsound", "blockquote",
    "body",     "br",       "button",    "caption",  "center",   "col",      "colgroup", "dd",      "details",
    "dir",      "div",      "dl",        "dt",       "embed",    "fieldset", "figcaption", "figure", "footer",
    "form",     "frame",    "frameset",  "h1",       "h2",       "h3",       "h4",       "h5",      "h6",
    "head",     "header",   "hgroup",    "hr",       "html",     "iframe",   "img",      "input",   "keygen",
    "li",       "link",     "listing",   "main",     "marquee",  "menu",     "meta",     "nav",     "noembed",
    "noframes", "noscript", "object",    "ol",       "p",        "param",    "plaintext", "pre",    "script",
    "search",   "section",  "select",    "source",   "style",    "summary",  "table",    "tbody",   "td",
    "template", "textarea", "tfoot",     "th",       "thead",    "title",    "tr",       "track",   "ul",
    "wbr",      "xmp",
};

constexpr std::array<std::string_view, 14> kFormatting{"a",    "b",     "big",    "code",   "em", "font", "i",
                                                       "nobr", "s",     "small",  "strike", "strong", "tt", "u"};

// Start tags that end an open p. The same tags do not reopen formatting elements around
// themselves; that waits until text or another tag arrives inside them.
constexpr std::array<std::string_view, 39> kClosePStart{
    "address", "article", "aside",   "blockquote", "center", "details", "dialog",  "dir",     "div",     "dl",
    "fieldset", "figcaption", "figure", "footer", "header", "hgroup",  "main",    "menu",    "nav",     "ol",
    "p",       "search",  "section", "summary",    "ul",     "h1",      "h2",      "h3",      "h4",      "h5",
    "h6",      "pre",     "listing", "form",       "table",  "hr",      "xmp",     "plaintext", "li",
};

constexpr std::array<std::string_view, 31> kCloseByNameEnd{
    "address", "article", "aside",   "blockquote", "button", "center",  "details", "dialog", "dir",  "div", "dl",
    "fieldset", "figcaption", "figure", "footer",  "header", "hgroup",  "listing", "main",   "menu", "nav", "ol",
    "pre",     "search",  "section", "summary",    "ul",     "form",    "li",      "dd",     "dt",
};

constexpr std::array<std::string_view, 5> kTableEnd{"table", "tbody", "tfoot", "thead", "tr"};

constexpr std::array<std::string_view, 10> kRawTextStart{"xmp",      "style",    "title",    "iframe", "script",
                                                         "noembed",  "textarea", "noframes", "noscript", "plaintext"};

// The digit range keeps out other two-letter names such as "hr".
bool is_heading(std::string_view n) noexcept {
    return n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6';
}

// Room kept below the node limit for one token's own nodes (an element with
// implied parents, or one adoption agency run of at most 8 × 4 clones).
constexpr std::size_t kNodesPerToken = 40;

}  // namespace

bool is_special_element(std::string_view name) noexcept { return listed(kSpecial, name); }
bool is_formatting_element(std::string_view name) noexcept { return listed(kFormatting, name); }

// Takes over both arguments and leaves them empty. The push may reallocate the arena, so any
// reference to a node or its children taken earlier is invalid afterwards; indices stay good.
NodeIndex create_node(std::vector<Node>& arena, std::string& name, std::vector<Attribute>& attributes) {
    Node node;
    node.name = std::move(name);
    node.attributes = std::move(attributes);
    name.clear();
    attributes.clear();
    arena.push_back(std::move(node));
    return arena.size() - 1;
}

// Node 0 is the root and the bottom of the open stack. It is never popped, so there is a current
// element at all times, and its name matches no tag list.
TreeBuilder::TreeBuilder() {
    std::string root = "#fragment";
    std::vector<Attribute> none;
    create_node(nodes, root, none);
    push_open(0);
}

// Name and attributes are copied to locals first, because create_node grows the vector they come
// from. Text, children and parent are not copied.
NodeIndex TreeBuilder::clone_node(NodeIndex i) {
    std::string name = nodes[i].name;
    std::vector<Attribute> attributes = nodes[i].attributes;
    return create_node(nodes, name, attributes);
}

// The flag vector is grown here as nodes are added, so is_open can only be trusted while each
// change to the stack also updates the flag.
void TreeBuilder::push_open(NodeIndex i) {
    if (open_flag.size() < nodes.size()) open_flag.resize(nodes.size(), 0);
    open.push_back(i);
    open_flag[i] = 1;
}

void TreeBuilder::remove_from_open(NodeIndex i) {
    // The search starts above the root, so the root cannot be removed; a node that is not open is
    // left alone.
    const auto it = std::find(open.begin() + 1, open.end(), i);
    if (it == open.end()) return;
    open.erase(it);
    open_flag[i] = 0;
}

void TreeBuilder::push_formatting(NodeIndex i) {
    if (formatting_flag.size() < nodes.size()) formatting_flag.resize(nodes.size(), 0);
    formatting.push_back(i);
    formatting_flag[i] = 1;
}

void TreeBuilder::remove_from_formatting(NodeIndex i) {
    const auto it = std::find(formatting.begin(), formatting.end(), i);
    if (it == formatting.end()) return;
    formatting.erase(it);
    formatting_flag[i] = 0;
}

void TreeBuilder::pop() {
    if (open.size() <= 1) return;
    open_flag[open.back()] = 0;
    open.pop_back();
}

void TreeBuilder::detach(NodeIndex node) {
    const NodeIndex parent = nodes[node].parent;
    if (parent == kNoNode) return;
    auto& siblings = nodes[parent].children;
    const auto it = std::find(siblings.begin(), siblings.end(), node);
    if (it != siblings.end()) siblings.erase(it);
    nodes[node].parent = kNoNode;
}

// Detaching first keeps a node in the children of one parent at a time.
void TreeBuilder::append_child(NodeIndex parent, NodeIndex child) {
    detach(child);
    nodes[parent].children.push_back(child);
    nodes[child].parent = parent;
}

namespace {

struct Location {
    NodeIndex parent = 0;
    std::size_t position = 0;  // index in the parent's children
};

// Where a node goes for a target: the end of the target, or before the
// topmost open table when the node is fostered.
Location appropriate_place(const TreeBuilder& b, NodeIndex target, bool fosterable) {
    // Example: for text after "<table>" the target is the table, so the place is the table's own
    // index in its parent, and the text ends up in front of it.
    if (fosterable && listed(kFosterTargets, b.name_of(target))) {
        for (std::size_t i = b.open.size(); i-- > 1;) {
            const NodeIndex t = b.open[i];
            if (b.name_of(t) != "table") continue;
            const NodeIndex parent = b.nodes[t].parent;
            if (parent == kNoNode) break;
            const auto& siblings = b.nodes[parent].children;
            const auto at = std::find(siblings.begin(), siblings.end(), t);
            return {parent, static_cast<std::size_t>(at - siblings.begin())};
        }
        // No open table with a parent was found, so the node goes to the end of the root.
        return {0, b.nodes[0].children.size()};
    }
    return {target, b.nodes[target].children.size()};
}

}  // namespace

void TreeBuilder::insert_at_appropriate_place(NodeIndex node, NodeIndex target) {
    // Must come before the place is computed: removing the node later could shift the position
    // within the same parent.
    detach(node);
    // An empty name marks a text node, which may be fostered like most elements.
    const bool fosterable = nodes[node].name.empty() || !listed(kNeverFostered, nodes[node].name);
    const Location at = appropriate_place(*this, target, fosterable);
    auto& children = nodes[at.parent].children;
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at.position), node);
    nodes[node].parent = at.parent;
}

// The element is left open, so a caller adding a void element has to pop it at once.
NodeIndex TreeBuilder::insert_element(std::string name, std::vector<Attribute> attributes) {
    const NodeIndex node = create_node(nodes, name, attributes);
    insert_at_appropriate_place(node, current());
    push_open(node);
    return node;
}

void TreeBuilder::insert_text_here(std::string_view text) {
    if (text.empty()) return;
    const Location at = appropriate_place(*this, current(), true);
    const auto& children = nodes[at.parent].children;
    if (at.position > 0) {
        Node& before = nodes[children[at.position - 1]];
        // Adjacent text is merged into one node. In "<table>a<tr>b" both letters are moved before
        // the table and form the single text "ab".
        if (before.name.empty()) {
            before.text.append(text);
            return;
        }
    }
    std::string none;
    std::vector<Attribute> no_attributes;
    const NodeIndex node = create_node(nodes, none, no_attributes);
    nodes[node].text.assign(text);
    // The children are looked up again because create_node may have moved the nodes.
    auto& receiving = nodes[at.parent].children;
    receiving.insert(receiving.begin() + static_cast<std::ptrdiff_t>(at.position), node);
    nodes[node].parent = at.parent;
}

void TreeBuilder::insert_text(std::string_view text) {
    if (text.empty()) return;
    reconstruct_formatting();
    insert_text_here(text);
}

// Reopens formatting elements that were closed without their own end tag. Entries after the last
// open one are cloned in order, each nested in the one before. With b open and i and u closed, k
// becomes 1 and two clones are made.
void TreeBuilder::reconstruct_formatting() {
    if (formatting.empty() || is_open(formatting.back())) return;
    std::size_t k = formatting.size() - 1;
    while (k > 0 && !is_open(formatting[k - 1])) --k;
    const std::size_t count = formatting.size() - k;
    // The extra margin leaves room for the element that the caller may add next.
    if (nodes.size() + count + kNodesPerToken > kMaxFragmentNodes) {
        exhausted = true;
        return;
    }
    // Too deep for the clones: the content is still inserted, just without this formatting, and
    // the builder is not marked exhausted.
    if (open.size() + count > kMaxOpenElements) return;
    for (std::size_t j = k; j < formatting.size(); ++j) {
        const NodeIndex clone = clone_node(formatting[j]);
        insert_at_appropriate_place(clone, current());
        push_open(clone);
        if (formatting_flag.size() < nodes.size()) formatting_flag.resize(nodes.size(), 0);
        // The clone takes the old entry's slot, which keeps the list order, and the flag moves
        // with it.
        formatting_flag[formatting[j]] = 0;
        formatting_flag[clone] = 1;
        formatting[j] = clone;
    }
}

namespace {

// Looks from the innermost element outwards. The name is compared before the boundaries, so a
// boundary such as "table" can itself be found; reaching the root means not in scope.
template <std::size_t N>
bool in_scope_with(const TreeBuilder& b, std::string_view name, const std::array<std::string_view, N>& extra) {
    for (std::size_t i = b.open.size(); i-- > 0;) {
        const std::string& n = b.name_of(b.open[i]);
        if (n == name) return true;
        if (i == 0 || listed(kScopeBoundaries, n) || listed(extra, n)) return false;
    }
    return false;
}

constexpr std::array<std::string_view, 0> kNoExtra{};
constexpr std::array<std::string_view, 1> kButtonExtra{"button"};
// With these as boundaries, an end tag for li inside a nested list does not close the li around
// that list.
constexpr std::array<std::string_view, 2> kListItemExtra{"ol", "ul"};

}  // namespace

bool TreeBuilder::in_scope(std::string_view name) const { return in_scope_with(*this, name, kNoExtra); }
bool TreeBuilder::in_button_scope(std::string_view name) const { return in_scope_with(*this, name, kButtonExtra); }
bool TreeBuilder::in_list_item_scope(std::string_view name) const {
    return in_scope_with(*this, name, kListItemExtra);
}

// Closes elements whose end tag may be omitted, from the top down, and stops at the first other
// element or at the excepted name, which the caller closes itself.
void TreeBuilder::generate_implied_end_tags(std::string_view except) {
    while (open.size() > 1) {
        const std::string& n = name_of(current());
        if (!listed(kImpliedEndTags, n) || n == except) return;
        pop();
    }
}

// Pops up to and including the nearest match. With no match it would empty the stack down to the
// root, so callers first make sure that the element is open.
void TreeBuilder::pop_until_popped(std::string_view name) {
    while (open.size() > 1) {
        const bool hit = name_of(current()) == name;
        pop();
        if (hit) return;
    }
}

void TreeBuilder::close_p_element() {
    generate_implied_end_tags("p");
    pop_until_popped("p");
}

// The order matters: elements that the new tag ends are closed first, then missing table parts are
// added, then formatting is reopened, and only then is the element inserted. A tag refused by the
// node or depth limit leaves the tree unchanged.
void TreeBuilder::handle_start_tag(std::string name, std::vector<Attribute> attributes) {
    if (exhausted) return;
    if (nodes.size() + kNodesPerToken > kMaxFragmentNodes) {
        exhausted = true;
        return;
    }
    const bool is_void = is_void_element(name);
    // An element with its implied tbody and tr must stay below the depth limit.
    if (!is_void && open.size() + 3 > kMaxOpenElements) return;

    std::vector<Attribute> unique;
    unique.reserve(attributes.size());
    // The first of several attributes with one name wins: id=1 id=2 keeps 1.
    for (Attribute& a : attributes) {
        const bool seen =
            std::any_of(unique.begin(), unique.end(), [&](const Attribute& u) { return u.name == a.name; });
        if (!seen) unique.push_back(std::move(a));
    }

    if (name == "li" || name == "dd" || name == "dt") {
        // A new item closes the previous one of the same name, even through an open p, div or
        // address. In "<li><p>a<li>" both p and li are closed, while in "<li><ul><li>" the ul
        // stops the search and the inner item stays nested.
        for (std::size_t i = open.size(); i-- > 1;) {
            const std::string& n = name_of(open[i]);
            if (n == name) {
                generate_implied_end_tags(name);
                pop_until_popped(name);
                break;
            }
            if (is_special_element(n) && n != "address" && n != "div" && n != "p") break;
        }
    }

    const bool close_p = listed(kClosePStart, name);
    if (close_p && in_button_scope("p")) close_p_element();

    if (name == "a") {
        for (std::size_t i = formatting.size(); i-- > 0;) {
            const NodeIndex entry = formatting[i];
            if (name_of(entry) != "a") continue;
            // Closes the earlier link, since links do not nest. The adoption agency can return
            // early, for instance when a table lies above the link, so the entry is then taken off
            // both lists directly; if it is already gone, the two calls do nothing.
            run_adoption_agency("a");
            remove_from_formatting(entry);
            remove_from_open(entry);
            break;
        }
    }

    // A heading directly inside a heading becomes its sibling instead.
    if (is_heading(name) && is_heading(name_of(current()))) pop();

    if (name == "tr" || name == "td" || name == "th") {
        // The reference c must not be read after insert_element, which may reallocate the nodes.
        // For "<table><td>" this step adds tbody and tr before the cell.
        const std::string& c = name_of(current());
        if (c == "table") {
            insert_element("tbody", {});
            if (name != "tr") insert_element("tr", {});
        } else if (c == "tbody" && name != "tr") {
            insert_element("tr", {});
        }
    }

    if (!close_p) reconstruct_formatting();
    // Decided now because the name is moved away on the next line.
    const bool formatting_element = is_formatting_element(name);
    const NodeIndex node = insert_element(std::move(name), std::move(unique));
    if (is_void) pop();
    if (formatting_element) push_formatting(node);
}

// Formatting tags go to the adoption agency, which can split elements. Most other known tags need
// a match in scope and are ignored without one; the remaining names get the plain stack search.
void TreeBuilder::handle_end_tag(std::string_view name) {
    if (exhausted) return;
    if (nodes.size() + kNodesPerToken > kMaxFragmentNodes) {
        exhausted = true;
        return;
    }
    if (is_formatting_element(name)) {
        run_adoption_agency(name);
    } else if (name == "p") {
        // An end tag for p without an open p produces an empty p, so one is inserted just to be
        // closed.
        if (!in_button_scope("p")) {
            if (open.size() + 1 > kMaxOpenElements) return;
            insert_element("p", {});
        }
        close_p_element();
    } else if (is_heading(name)) {
        static constexpr std::array<std::string_view, 6> kHeadings{"h1", "h2", "h3", "h4", "h5", "h6"};
        // Any heading end tag closes the nearest open heading: "<h1>a</h3>" ends the h1.
        const bool any = std::any_of(kHeadings.begin(), kHeadings.end(), [&](std::string_view h) { return in_scope(h); });
        if (!any) return;
        generate_implied_end_tags();
        while (open.size() > 1) {
            const bool hit = is_heading(name_of(current()));
            pop();
            if (hit) break;
        }
    } else if (name == "li") {
        if (!in_list_item_scope("li")) return;
        generate_implied_end_tags("li");
        pop_until_popped("li");
    } else if (listed(kCloseByNameEnd, name) || listed(kTableEnd, name)) {
        if (!in_scope(name)) return;
        generate_implied_end_tags(name);
        pop_until_popped(name);
    } else {
        close_any_other_end_tag(name);
    }
}

// Handles names without a rule of their own, such as span. A special element above the match makes
// the tag have no effect: in "<span><div></span>" the div stays open. Index 0 is the root, so
// found can use 0 for no match.
void TreeBuilder::close_any_other_end_tag(std::string_view name) {
    std::size_t found = 0;
    for (std::size_t i = open.size(); i-- > 1;) {
        const std::string& n = name_of(open[i]);
        if (n == name) {
            found = i;
            break;
        }
        if (is_special_element(n)) return;
    }
    if (found == 0) return;
    generate_implied_end_tags(name);
    while (open.size() > found) pop();
}

namespace {

// Returns the list's size when the node is absent.
std::size_t index_in(const std::vector<NodeIndex>& list, NodeIndex node) {
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), node) - list.begin());
}

}  // namespace

// Closes a formatting element even when blocks were opened inside it. "<b>1<p>2</b>3" becomes
// "<b>1</b><p><b>2</b>3</p>": the first round moves p out of b and wraps its content in a clone of
// b, and the second round closes that clone.
void TreeBuilder::run_adoption_agency(std::string_view subject) {
    if (name_of(current()) == subject && !is_formatting(current())) {
        pop();
        return;
    }
    for (int outer = 0; outer < 8; ++outer) {
        NodeIndex f = kNoNode;
        for (std::size_t i = formatting.size(); i-- > 0;) {
            if (name_of(formatting[i]) == subject) {
                f = formatting[i];
                break;
            }
        }
        if (f == kNoNode) {
            close_any_other_end_tag(subject);
            return;
        }
        // The element was already closed but still waits to be reopened; dropping the entry
        // prevents that.
        if (!is_open(f)) {
            remove_from_formatting(f);
            return;
        }
        const std::size_t f_pos = index_in(open, f);
        for (std::size_t i = open.size(); i-- > f_pos + 1;) {
            if (listed(kScopeBoundaries, name_of(open[i]))) return;
        }
        // Looks for the outermost special element above f. As f sits above the root, 0 can mean
        // none.
        std::size_t b_pos = 0;
        for (std::size_t i = f_pos + 1; i < open.size(); ++i) {
            if (is_special_element(name_of(open[i]))) {
                b_pos = i;
                break;
            }
        }
        // No block inside, so everything down to f is closed. In "<b>x<i>y</b>z" the i is closed
        // too but stays in the formatting list, so z gets a fresh i.
        if (b_pos == 0) {
            while (open.size() > f_pos) pop();
            remove_from_formatting(f);
            return;
        }
        const NodeIndex furthest = open[b_pos];
        const NodeIndex common = open[f_pos - 1];
        // The bookmark is the slot where the clone of f will go; it moves down by one whenever an
        // entry before it is removed.
        std::size_t bookmark = index_in(formatting, f);

        NodeIndex last = furthest;
        std::size_t node_pos = b_pos;
        // Walks from the block down to f and rebuilds the chain between them. At most the three
        // nearest formatting elements are cloned; the others are taken off the open stack but keep
        // their place in the tree.
        for (int counter = 1;; ++counter) {
            --node_pos;
            NodeIndex node = open[node_pos];
            if (node == f) break;
            if (counter > 3 && is_formatting(node)) {
                if (index_in(formatting, node) < bookmark) --bookmark;
                remove_from_formatting(node);
            }
            if (!is_formatting(node)) {
                open_flag[node] = 0;
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(node_pos));
                continue;
            }
            const NodeIndex clone = clone_node(node);
            if (open_flag.size() < nodes.size()) open_flag.resize(nodes.size(), 0);
            if (formatting_flag.size() < nodes.size()) formatting_flag.resize(nodes.size(), 0);
            const std::size_t fmt_pos = index_in(formatting, node);
            // The clone replaces the original at the same index in both lists, so later end tags
            // and reopening act on the clone.
            formatting[fmt_pos] = clone;
            formatting_flag[node] = 0;
            formatting_flag[clone] = 1;
            open[node_pos] = clone;
            open_flag[node] = 0;
            open_flag[clone] = 1;
            node = clone;
            if (last == furthest) bookmark = fmt_pos + 1;
            append_child(node, last);
            last = node;
        }

        insert_at_appropriate_place(last, common);

        const NodeIndex e = clone_node(f);
        // A copy is needed, because append_child removes each child from the very list being
        // walked.
        const std::vector<NodeIndex> moved = nodes[furthest].children;
        for (NodeIndex child : moved) append_child(e, child);
        append_child(furthest, e);

        if (index_in(formatting, f) < bookmark) --bookmark;
        remove_from_formatting(f);
        if (formatting_flag.size() < nodes.size()) formatting_flag.resize(nodes.size(), 0);
        formatting.insert(formatting.begin() + static_cast<std::ptrdiff_t>(std::min(bookmark, formatting.size())), e);
        formatting_flag[e] = 1;

        remove_from_open(f);
        if (open_flag.size() < nodes.size()) open_flag.resize(nodes.size(), 0);
        // Looked up after f is removed, since that shifts the block down by one. The clone then
        // sits directly above the block as its innermost open element.
        const std::size_t after_b = index_in(open, furthest) + 1;
        open.insert(open.begin() + static_cast<std::ptrdiff_t>(after_b), e);
        open_flag[e] = 1;
    }
}

std::string sanitize_fragment(std::string_view text) {
    TreeBuilder builder;
    const std::vector<Token> tokens = tokenize(text);
    std::string rest;  // text taken once the node limit is reached
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (builder.exhausted) {
            if (t.kind == TokenKind::text || t.kind == TokenKind::unlisted_ref) rest += t.text;
            if (t.kind == TokenKind::line_break) rest += '\n';
            continue;
        }
        switch (t.kind) {
            case TokenKind::text:
            case TokenKind::unlisted_ref: builder.insert_text(t.text); break;
            case TokenKind::start_tag: builder.handle_start_tag(t.name, parse_attributes(t.attributes)); break;
            case TokenKind::end_tag: builder.handle_end_tag(t.name); break;
            // The name check on the current element also covers a start tag that was refused by a
            // limit: its raw content is then discarded instead of landing in the parent.
            case TokenKind::raw: {
                // Kept only as the content of the raw-text element just opened.
                if (k == 0 || tokens[k - 1].kind != TokenKind::start_tag || !listed(kRawTextStart, tokens[k - 1].name) ||
                    builder.name_of(builder.current()) != tokens[k - 1].name)
                    break;
                if (tokens[k - 1].name == "textarea") {
                    builder.insert_text(to_plain_text(t.text));
                } else {
                    builder.insert_text(t.text);
                }
                break;
            }
            case TokenKind::line_break:
                // A break token holding a bare newline stays a text newline; any other becomes a
                // br element.
                if (t.text == "\n") {
                    builder.insert_text("\n");
                } else {
                    builder.handle_start_tag("br", {});
                }
                break;
        }
    }
    // Bypasses formatting reconstruction, which could add clones beyond the limit. An empty rest
    // adds nothing.
    builder.insert_text_here(rest);
    Serializer serializer(builder.nodes);
    for (NodeIndex child : builder.nodes[0].children) serializer.write_node(child);
    // The string is a member, so without std::move it would be copied.
    return std::move(serializer.out);
}

// Text without "<" comes back unchanged and is not escaped: "a & b" stays as it is, whereas the
// fragment path would write "a &amp; b".
std::string sanitize_if_markup(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::string(text);
    return sanitize_fragment(text);
}

}  // namespace diagram::html
